// Writing KLF card files (FORMATTED) and KLU files (UNFORMATTED): the card half of PRES73,
// PREM73, PTAB73 and PTXT73, and of the members of explicit precision of PRES73 and PREM73
// (one path, the buffer's element type a parameter).
//
// Numbers are written in the base's field width (16 or 24) in every card form, so that the
// reader, which reads all cards after a FORMAT24 card 24 wide, gets back what was written.
// The caller's buffer is never changed: short groups are padded in a copy.
#include <algorithm>
#include <cstring>

#include "felib/torven/dg.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace drevel {

namespace {

bool fmt_out() { return out_slot()->kind == "FORMATTED"; }
int ounit() { return static_cast<int>(out_slot()->unit); }
bool wide_out() { return out_slot()->wide(); }

std::string num(double v, bool wide) {
  std::string s;
  if (wide) plat::put_E(s, 24, 16, v, 1);
  else plat::put_E(s, 16, 8, v, 1);
  return s;
}

// The fixed form of end and format cards, in the base's field width: the reader takes every
// card after a FORMAT24 card 24 columns a number. The double member writes 8 decimals.
std::string f162(double v, bool wide, int decimals = 2) {
  std::string s;
  plat::put_F(s, wide ? 24 : 16, decimals, v);
  return s;
}

// Formatted: one card of a name (or 8 blanks) and up to four values; `fixed` > 0 writes them
// in the fixed form with that many decimals.
template <class T>
int card_line(std::string_view name, const T* v, i64 n, int fixed = 0) {
  std::string l = fixed_text(name, 8);
  for (i64 i = 0; i < n; ++i) l += fixed > 0 ? f162(v[i], wide_out(), fixed) : num(v[i], wide_out());
  return plat::unit_write_line(ounit(), l);
}

// Unformatted: a name and four values (4-byte reals, or 8-byte reals on a wide base); missing
// values are zeros, in the record only: the caller's buffer is left alone.
template <class T>
int card_rec(std::string_view name, const T* v, i64 n, bool force_wide = false) {
  bool w = force_wide || wide_out();
  std::string rec = fixed_text(name, 8);
  for (i64 i = 0; i < 4; ++i) {
    double d = i < n ? v[i] : 0.0;
    if (w) {
      rec.append(reinterpret_cast<const char*>(&d), 8);
    } else {
      float f = static_cast<float>(d);
      rec.append(reinterpret_cast<const char*>(&f), 4);
    }
  }
  return plat::unit_write_urec(ounit(), rec.data(), rec.size());
}

template <class T>
int values_rec(const T* v, i64 n) {
  std::string rec;
  rec.reserve(static_cast<std::size_t>(n) * 8);
  for (i64 i = 0; i < n; ++i) {
    if (wide_out()) {
      double d = v[i];
      rec.append(reinterpret_cast<const char*>(&d), 8);
    } else {
      float f = static_cast<float>(v[i]);
      rec.append(reinterpret_cast<const char*>(&f), 4);
    }
  }
  return plat::unit_write_urec(ounit(), rec.data(), rec.size());
}

// Continuation cards or records of the values v[0..n-1], four a card.
template <class T>
int continuation_cards(const T* v, i64 n) {
  for (i64 i = 0; i < n; i += 4) {
    i64 k = std::min<i64>(4, n - i);
    int st = fmt_out() ? card_line("", v + i, k) : card_rec("", v + i, k);
    if (st != 0) return st;
  }
  return 0;
}

int write_status(const std::string& r, int st, i32& ierr) {
  if (st == 0) return 0;
  ierr = fmt_out() ? -7316 : -7317;
  pr(fmt_out() ? "     Error writing to formatted results file." : "     Error writing to unformatted results file.");
  pr("     Fortran I/O Status value:" + I(6, st));
  pr(" *** ERROR RETURN FROM " + r + ", ERROR FLAG =" + I(6, ierr));
  return st;
}

// Unpacks the packed text at rbuf word m (0-based, within n words). Returns false when the
// text would run past n.
// The 4-byte words of a line follow one another from the first byte of word m, whatever the
// buffer's precision (as the readers pack them).
template <class T>
bool unpack_at(const T* rbuf, i64 n, i64 m, std::string& text, i64& nchar, i64& nword) {
  if (m >= n) return false;
  std::int32_t tmp[22] = {0};
  i64 avail = std::min<i64>(n - m, 21);
  std::memcpy(tmp, rbuf + m, static_cast<std::size_t>(avail) * 4);
  text = unpack_text(tmp, avail, nchar, nword);
  if (nword < 1 || m + nword > n) return false;
  text.resize(static_cast<std::size_t>(std::max<i64>(nchar, 0)), ' ');
  return true;
}

void resolve(std::string_view name, i32& keys, i32& kind, i32& ierr) {
  i32 ind = 0;
  IDGR73(name, ind, keys, kind, ierr);
  if (ierr == 7331 || ierr == 7309) ierr = 0;
}

// Text lines of a text record from word `from` (0-based), lines first..total, none read past
// word n; the continuation state goes to the output slot's continuation words (word 2 says
// which line form the rest takes: 1 the short lines after 8 blanks, 0 the 72-column lines).
template <class T>
void text_lines(const std::string& r, const T* rbuf, i64 n, i64 from, i64 first, i64 total, i32& limit, i32& ierr,
                bool eight_x, i64 record_words) {
  RbSlot* o = out_slot();
  i64 m = from;
  for (i64 l = first; l <= total; ++l) {
    std::string text;
    i64 nch = 0, nwd = 0;
    if (!unpack_at(rbuf, n, m, text, nch, nwd)) {
      // The caller's words end before the record does: the rest follows through PREM73.
      if (n >= record_words) break;   // the record itself ends early
      ierr = 7304;
      limit = static_cast<i32>(m);
      o->cv[1] = eight_x ? 1.0f : 0.0f;
      o->cv[2] = static_cast<float>(l);
      o->cv[3] = static_cast<float>(total);
      return;
    }
    int st;
    if (fmt_out()) st = plat::unit_write_line(ounit(), eight_x ? blanks(8) + text : fixed_text(text, 72));
    else st = plat::unit_write_urec(ounit(), (eight_x ? text : fixed_text(text, 72)).data(), eight_x ? text.size() : 72);
    if (write_status(r, st, ierr)) return;
    m += nwd;
    if (l < total && m + nwd > limit) {
      ierr = 7304;
      limit = static_cast<i32>(m);
      o->cv[1] = eight_x ? 1.0f : 0.0f;
      o->cv[2] = static_cast<float>(l + 1);
      o->cv[3] = static_cast<float>(total);
      return;
    }
  }
}

}  // namespace

template <class T>
void pres_card_t(Member mem, std::string_view name, i32 nw, const T* rbuf, i32& maxbuf, i32& ierr) {
  RbSlot* o = out_slot();
  std::string nm = fixed_text(name, 8);
  std::string tn = trim_right(nm);
  o->card = nm;
  i32 keys = 0, kind = 0;
  bool special = tn == "IRECSIZE" || tn == "IEND" || nm.compare(0, 6, "FORMAT") == 0;
  if (!special) resolve(name, keys, kind, ierr);
  i64 n = std::min(maxbuf, nw);
  if (n < 0) n = 0;
  i64 w1 = n >= 1 ? nint(rbuf[0]) : 0;
  if (P() > 2) pr("     PRES73, IDGR: " + nm + I(8, 1) + I(8, n) + I(8, n));
  if (fmt_out()) {
    if (kind != 4 && w1 > maxbuf) {
      n = (kind <= 1) ? 4 * (maxbuf / 4) : 4 * ((maxbuf - 1) / 4) + 1;
      maxbuf = static_cast<i32>(n);
      ierr = 7304;
    }
    int st = 0;
    if (special || kind <= 1) {
      bool fixed2 = tn == "IEND" || nm.compare(0, 6, "FORMAT") == 0;
      st = card_line(nm, rbuf, std::min<i64>(n, 4), fixed2 ? (mem == Member::D ? 8 : 2) : 0);
      if (st == 0 && n > 4) st = continuation_cards(rbuf + 4, n - 4);
      // The reader changes its field width at a format card: the writer follows it, so that
      // the cards after it are read as they were written.
      if (st == 0 && nm.compare(0, 6, "FORMAT") == 0) {
        if (tn == "FORMAT16") o->width = 16;
        else if (tn == "FORMAT24") o->width = 24;
        else if (n >= 2 && (trunc_sat(rbuf[1]) <= 16 || trunc_sat(rbuf[1]) == 24))
          o->width = trunc_sat(rbuf[0]);
      }
    } else if (kind == 4) {
      if (keys == 0) {
        st = card_line(nm, rbuf + 1, std::min<i64>(std::max<i64>(n - 1, 0), 4));
        if (write_status("PRES73", st, ierr)) return;
        i64 lines = n >= 4 ? nint(rbuf[3]) : 0;
        text_lines("PRES73", rbuf, n, 5, 1, lines, maxbuf, ierr, false, nw);
        return;
      }
      if (keys == 1) {
        const T head[4] = {4, n >= 2 ? rbuf[1] : T(0), n >= 3 ? rbuf[2] : T(0), n >= 4 ? rbuf[3] : T(0)};
        std::string l = nm;
        for (T v : head) l += num(v, wide_out());
        st = plat::unit_write_line(ounit(), l);
        if (write_status("PRES73", st, ierr)) return;
        i64 g = nint(head[2]), j = nint(head[3]);
        // Every line that the caller's words hold; a record cut there reports 7304.
        text_lines("PRES73", rbuf, n, 4, 1, std::clamp<i64>(g / 100, 0, 1) + std::clamp<i64>(j / 100, 0, 100000),
                   maxbuf, ierr, true, nw);
        return;
      }
      return;
    } else {
      // Kinds 2, 3, 5: the fields only, word 1 is not written.
      st = card_line(nm, rbuf + 1, std::clamp<i64>(n - 1, 0, 4));
      if (st == 0 && n > 5) st = continuation_cards(rbuf + 5, n - 5);
    }
    write_status("PRES73", st, ierr);
    return;
  }
  // UNFORMATTED.
  int st = 0;
  if (tn == "IRECSIZE") {
    o->recsize = n >= 2 ? nint(rbuf[1]) : 0;
    i64 len = std::min<i64>(std::max<i64>(w1, 4), n);
    st = card_rec(nm, rbuf, std::min<i64>(len, 4));
    if (st == 0 && len > 4) st = values_rec(rbuf + 4, len - 4);
    write_status("PRES73", st, ierr);
    return;
  }
  if (tn == "IEND" || nm.compare(0, 6, "FORMAT") == 0) {
    st = card_rec(nm, rbuf, std::min<i64>(n, 4));
    if (nm.compare(0, 6, "FORMAT") == 0 && n >= 2) o->width = nint(rbuf[1]);
    write_status("PRES73", st, ierr);
    return;
  }
  if (kind <= 1) {
    i64 len = std::min<i64>(std::max<i64>(w1, 0), nw);
    i64 m = std::min<i64>(maxbuf, len);
    bool cut = maxbuf < nw;
    st = card_rec(nm, rbuf, std::min<i64>(m, 4));
    i64 at = 4;
    if (o->recsize <= 0) {
      // Continuation records of a name and four values.
      i64 upto = cut ? 4 + 4 * ((m - 4) / 4) : m;
      if (st == 0 && upto > 4) st = continuation_cards(rbuf + 4, upto - 4);
      if (cut && st == 0) {
        maxbuf = static_cast<i32>(std::max<i64>(upto, 4));
        ierr = 7304;
      }
    } else {
      while (st == 0 && at < m) {
        i64 cnt = std::min<i64>(o->recsize, m - at);
        if (cut && cnt < o->recsize) break;
        st = values_rec(rbuf + at, cnt);
        at += cnt;
      }
      if (cut && st == 0) {
        maxbuf = static_cast<i32>(at);
        ierr = 7304;
      }
    }
    write_status("PRES73", st, ierr);
    return;
  }
  if (kind == 4) {
    if (keys == 0) {
      st = card_rec(nm, rbuf + 1, std::clamp<i64>(n - 1, 0, 4));
      if (write_status("PRES73", st, ierr)) return;
      i64 lines = n >= 4 ? nint(rbuf[3]) : 0;
      text_lines("PRES73", rbuf, n, 5, 1, lines, maxbuf, ierr, false, nw);
      return;
    }
    if (keys == 1) {
      st = card_rec(nm, rbuf, std::min<i64>(n, 4));
      if (write_status("PRES73", st, ierr)) return;
      i64 g = n >= 3 ? nint(rbuf[2]) : 0, j = n >= 4 ? nint(rbuf[3]) : 0;
      text_lines("PRES73", rbuf, n, 4, 1, std::clamp<i64>(g / 100, 0, 1) + std::clamp<i64>(j / 100, 0, 100000),
                 maxbuf, ierr, true, nw);
      return;
    }
  }
  if (w1 > maxbuf) {
    n = 4 * ((maxbuf - 1) / 4) + 1;
    ierr = 7304;
    maxbuf = static_cast<i32>(n);
  }
  st = card_rec(nm, rbuf + 1, std::clamp<i64>(n - 1, 0, 4));
  o->card = std::string(8, ' ');
  if (st == 0 && n > 5) st = continuation_cards(rbuf + 5, n - 5);
  write_status("PRES73", st, ierr);
}

template <class T>
void prem_card_t(Member mem, std::string_view name, i32 nw, const T* rbuf, i32& nval, i32& ierr) {
  RbSlot* o = out_slot();
  std::string nm = fixed_text(name, 8);
  if (!fmt_out()) o->card = std::string(8, ' ');
  i32 keys = 0, kind = 0;
  resolve(name, keys, kind, ierr);
  if ((!fmt_out() && trim_right(nm) == "IRECSIZE") || (mem == Member::D && kind == 4)) {
    ierr = -7339;
    pr("     Impossible data group type. IDGR: " + nm);
    pr(" *** ERROR RETURN FROM PREM73, ERROR FLAG =" + I(6, ierr));
    return;
  }
  int st = 0;
  if (kind == 4) {
    i64 first = nint(o->cv[2]), total = nint(o->cv[3]);
    text_lines("PREM73", rbuf, std::max(nval, 0), 0, first, total, nval, ierr, o->cv[1] > 0.5f, nw);
    return;
  }
  i64 n = nw;
  if (!fmt_out() && kind <= 1 && o->recsize > 0) {
    if (nw > nval) {
      n = o->recsize * (nval / o->recsize);
      nval = static_cast<i32>(n);
      ierr = 7304;
    }
    for (i64 at = 0; st == 0 && at < n;) {
      i64 cnt = std::min<i64>(o->recsize, n - at);
      st = values_rec(rbuf + at, cnt);
      if (P() > 2) pr("     PREM73, IDGR: " + nm + I(8, at + 1) + I(8, at + cnt) + I(8, cnt));
      at += cnt;
    }
  } else {
    // The members call a piece that fills the buffer exactly cut too on a formatted file.
    if (nw > nval || (mem != Member::Base && fmt_out() && nw == nval && nw > 0)) {
      n = 4 * (nval / 4);
      nval = static_cast<i32>(n);
      ierr = 7304;
    }
    st = continuation_cards(rbuf, n);
  }
  write_status("PREM73", st, ierr);
}

void ptab_card(std::string_view idgr, const i32* itab, i32 ntab, i32& ierr) {
  RbSlot* o = out_slot();
  int p = std::max(1, static_cast<int>(ntab / 100));
  int n = ntab % 10;
  if (fmt_out() && p == 1 && fixed_code(idgr) >= 0) return;
  float v[16] = {0};
  int L = 4;
  if (n < 0) {
    v[0] = static_cast<float>(-1 - n);
    v[1] = static_cast<float>(itab[0]);
  } else if (p == 2) {
    L = std::max(n + 3, 4);
    v[0] = static_cast<float>(-L);
    v[1] = static_cast<float>(ntab);
    for (int i = 0; i < std::max(n, 1); ++i) v[2 + i] = static_cast<float>(itab[i]);
    v[n + 2] = 24.16f;
  } else {
    L = std::max(n + 2, 4);
    v[0] = static_cast<float>(-L);
    v[1] = static_cast<float>(ntab % 100);
    for (int i = 0; i < std::max(n, 1); ++i) v[2 + i] = static_cast<float>(itab[i]);
  }
  std::string nm = fixed_text(idgr, 8);
  int st = 0;
  if (fmt_out()) {
    std::string l = nm;
    // The definition card in the width in force; its value line is always 16 columns a number.
    for (int i = 0; i < 4; ++i) l += num(v[i], wide_out());
    st = plat::unit_write_line(ounit(), l);
    if (st == 0 && L > 4) {
      std::string c = blanks(8);
      for (int i = 4; i < L; ++i) c += num(v[i], false);
      st = plat::unit_write_line(ounit(), c);
    }
  } else {
    // The first record in the width in force (the reader takes 8-byte values on a wide base);
    // the further values always as 4-byte reals.
    st = card_rec(nm, v, 4);
    if (st == 0 && L > 4) st = plat::unit_write_urec(ounit(), v + 4, static_cast<std::size_t>(L - 4) * 4);
  }
  if (st == 0 && p == 2) {
    bool was_wide = o->wide();
    if (fmt_out()) {
      std::string l = "FORMAT24";
      std::string f1, f2;
      plat::put_F(f1, 8, 2, 2.0);
      plat::put_F(f2, 8, 2, 24.16);
      if (!was_wide) l += blanks(8) + f1 + blanks(8) + f2 + blanks(8) + "    0.00" + blanks(8) + "    0.00";
      else l += blanks(8) + f1 + blanks(8) + f2 + blanks(16) + blanks(8) + "    0.00" + blanks(8) + "    0.00";
      st = plat::unit_write_line(ounit(), l);
    } else {
      float fv[4] = {2.0f, 24.16f, 0, 0};
      o->width = 16;
      st = card_rec("FORMAT24", fv, 4, was_wide);
    }
    o->width = 24;
  }
  if (st != 0) write_status("PTAB73", st, ierr);
  if (P() >= 2) pr("     Pointer table information stored. IDGR: " + nm + I(8, ntab) + I8s(itab, std::max(1, n)));
}

void ptxt_card(std::string_view name, const i32* iref, i32 nref, std::string_view cname, i32 nname,
               const char* text, std::size_t text_len, i32 nlin, i32& ierr) {
  std::string nm = fixed_text(name, 8);
  i32 ind = 0, keys = 0, kind = 0;
  IDGR73(name, ind, keys, kind, ierr);
  i32 lookup = ierr;
  if (ierr == 7331) {
    kind = 4;
    keys = 1;
  }
  auto line_of = [&](i32 m) { return std::string_view(text + static_cast<std::size_t>(m) * text_len, text_len); };
  if (kind != 4) {
    ierr = -7301;
    pr("     Impossible data group type.");
    pr(" *** ERROR RETURN FROM PTXT73, ERROR FLAG =" + I(6, ierr));
    return;
  }
  int st = 0;
  if (keys == 0) {
    const float head[4] = {static_cast<float>(iref[0]), nref == 1 ? 0.0f : static_cast<float>(iref[1]),
                           static_cast<float>(nlin), static_cast<float>(text_len)};
    if (fmt_out()) {
      std::string l = nm;
      for (float v : head) l += num(v, wide_out());
      st = plat::unit_write_line(ounit(), l);
      for (i32 m = 0; st == 0 && m < nlin; ++m) {
        std::string_view t = line_of(m);
        std::string f = t.size() >= 72 ? std::string(t.substr(0, 72)) : blanks(static_cast<int>(72 - t.size())) + std::string(t);
        st = plat::unit_write_line(ounit(), f);
      }
    } else {
      // The reader takes the first 8 characters as the name: a shorter name is padded.
      st = card_rec(fixed_text(name, 8), head, 4);
      if (P() > 2) pr("     PTXT73, IDGR: " + nm);
      for (i32 m = 0; st == 0 && m < nlin; ++m) st = plat::unit_write_urec(ounit(), line_of(m).data(), text_len);
    }
    if (write_status("PTXT73", st, ierr)) return;
    ierr = lookup == 7331 || lookup == 7309 ? lookup : 0;
    return;
  }
  if (keys != 1) return;
  std::size_t L = std::min<std::size_t>(cname.size(), 64), T = std::min<std::size_t>(text_len, 64);
  if (fmt_out()) {
    const float head[4] = {4.0f, static_cast<float>(iref[0]), nname > 0 ? static_cast<float>(100 * nname + L) : 0.0f,
                           nlin > 0 ? static_cast<float>(100 * nlin + T) : 0.0f};
    std::string l = nm;
    for (float v : head) l += num(v, wide_out());
    st = plat::unit_write_line(ounit(), l);
    for (i32 k = 0; st == 0 && k < nname; ++k) st = plat::unit_write_line(ounit(), blanks(8) + std::string(cname.substr(0, L)));
    for (i32 m = 0; st == 0 && m < nlin; ++m)
      st = plat::unit_write_line(ounit(), blanks(8) + std::string(line_of(m).substr(0, T)));
    if (write_status("PTXT73", st, ierr)) return;
    ierr = lookup == 7331 || lookup == 7309 ? lookup : 0;
    return;
  }
  // UNFORMATTED one-key: packed and handed to the record writer.
  std::vector<float> rec(1152, 0.0f);
  i64 m = 4;
  auto put = [&](std::string_view t) {
    std::int32_t tmp[22];
    i64 nch = 0;
    i64 k = pack_text(t, tmp, nch);
    if (m + k > 1152) return false;
    std::memcpy(rec.data() + m, tmp, static_cast<std::size_t>(k) * 4);
    m += k;
    return true;
  };
  for (i32 k = 0; k < nname; ++k)
    if (!put(cname.substr(0, L))) break;
  for (i32 l = 0; l < nlin; ++l)
    if (!put(line_of(l).substr(0, T))) break;
  rec[0] = static_cast<float>(m);
  rec[1] = static_cast<float>(iref[0]);
  rec[2] = nname > 0 ? static_cast<float>(100 * nname + L) : 0.0f;
  rec[3] = nlin > 0 ? static_cast<float>(100 * nlin + T) : 0.0f;
  i32 limit = 1024;
  PRES73(name, static_cast<i32>(m), rec.data(), limit, ierr);
}

// After an IEND record the last-name field is blank again.
void pres_card(Member m, std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr) {
  pres_card_t(m, name, nw, rbuf, maxbuf, ierr);
  if (trim_right(out_slot()->card) == "IEND") out_slot()->card = std::string(8, ' ');
}
void pres_card(Member m, std::string_view name, i32 nw, const double* rbuf, i32& maxbuf, i32& ierr) {
  pres_card_t(m, name, nw, rbuf, maxbuf, ierr);
  if (trim_right(out_slot()->card) == "IEND") out_slot()->card = std::string(8, ' ');
}
void prem_card(Member m, std::string_view name, i32 nw, const float* rbuf, i32& nval, i32& ierr) {
  prem_card_t(m, name, nw, rbuf, nval, ierr);
}
void prem_card(Member m, std::string_view name, i32 nw, const double* rbuf, i32& nval, i32& ierr) {
  prem_card_t(m, name, nw, rbuf, nval, ierr);
}

}  // namespace drevel
