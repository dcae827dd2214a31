// Reading KLF card files (FORMATTED) and KLU files (UNFORMATTED, each record framed by its
// 4-byte length before and after): the card half of GREC73 and GREM73.
//
// Every count and length taken from a card is checked against the caller's MAXBUF before a
// word is stored, and an end of file inside the values of a record is a read error, not a
// short record.
#include <algorithm>
#include <cfloat>
#include <cstring>

#include "felib/environment/progenv.h"
#include "felib/torven/dg.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace drevel {

namespace {

constexpr int BAD_NUMBER = 59;   // I/O status of a field that is not a number

struct Card {
  std::string name;   // 8 characters
  float v[4] = {0, 0, 0, 0};
  double dv[4] = {0, 0, 0, 0};
};

bool formatted() { return in_slot()->kind == "FORMATTED"; }
int unit() { return static_cast<int>(in_slot()->unit); }

// One number field at width w (implied decimals from the width).
bool field_value(std::string_view line, std::size_t at, int w, double& v) {
  std::string_view f = at < line.size() ? line.substr(at, std::min<std::size_t>(w, line.size() - at)) : std::string_view();
  if (f.find_first_not_of(' ') == std::string_view::npos) {
    v = 0;
    return true;
  }
  return plat::read_real_field(f, v, w > 16 ? 16 : 8);
}

float narrow(double v, bool& overflow) {
  if (v > FLT_MAX || v < -FLT_MAX) {
    overflow = true;
    return v > 0 ? FLT_MAX : -FLT_MAX;
  }
  return static_cast<float>(v);
}

// Reads a first or continuation line: status 0, <0 end of file, >0 error.
int read_card(Card& c, i64 width) {
  RbSlot* s = in_slot();
  int w = width > 16 ? 24 : 16;
  if (formatted()) {
    std::string line;
    int st = plat::unit_read_line(unit(), line);
    if (st != 0) return st < 0 ? -1 : ios_code(st);
    c.name = fixed_text(line.substr(0, std::min<std::size_t>(8, line.size())), 8);
    bool ovf = false;
    for (int i = 0; i < 4; ++i) {
      double v = 0;
      if (!field_value(line, 8 + static_cast<std::size_t>(i * w), w, v)) return BAD_NUMBER;
      c.dv[i] = v;
      c.v[i] = narrow(v, ovf);
    }
    return 0;
  }
  std::string rec;
  int st = plat::unit_read_urec(unit(), rec);
  if (st != 0) return st < 0 ? -1 : ios_code(st);
  std::size_t need = 8 + (w == 24 ? 32 : 16);
  if (rec.size() < need) return ios_code(plat::IOS_BAD_FRAME);
  c.name = rec.substr(0, 8);
  bool ovf = false;
  for (int i = 0; i < 4; ++i) {
    if (w == 24) {
      std::memcpy(&c.dv[i], rec.data() + 8 + 8 * i, 8);
      c.v[i] = narrow(c.dv[i], ovf);
    } else {
      std::memcpy(&c.v[i], rec.data() + 8 + 4 * i, 4);
      c.dv[i] = c.v[i];
    }
  }
  (void)s;
  return 0;
}

// Reads n values as value lines (formatted, 4 a line, width w) or one record (unformatted).
// Values beyond `keep` are read and dropped. Status as read_card; end of file is an error here.
int read_values(i64 n, float* out, i64 keep, int w, bool& overflow) {
  if (n <= 0) return 0;
  if (formatted()) {
    std::string line;
    for (i64 i = 0; i < n; i += 4) {
      int st = plat::unit_read_line(unit(), line);
      if (st != 0) return st < 0 ? -1 : ios_code(st);
      for (i64 j = 0; j < 4 && i + j < n; ++j) {
        double v = 0;
        if (!field_value(line, 8 + static_cast<std::size_t>(j * w), w, v)) return BAD_NUMBER;
        if (i + j < keep) out[i + j] = narrow(v, overflow);
      }
    }
    return 0;
  }
  std::string rec;
  int st = plat::unit_read_urec(unit(), rec);
  if (st != 0) return st < 0 ? -1 : ios_code(st);
  std::size_t per = w == 24 ? 8 : 4;
  if (rec.size() < per * static_cast<std::size_t>(n)) return ios_code(plat::IOS_BAD_FRAME);
  for (i64 i = 0; i < n && i < keep; ++i) {
    if (per == 8) {
      double v;
      std::memcpy(&v, rec.data() + 8 * i, 8);
      out[i] = narrow(v, overflow);
    } else {
      std::memcpy(&out[i], rec.data() + 4 * i, 4);
    }
  }
  return 0;
}

// One text line: formatted 72 characters (or `len` characters after 8 ignored columns),
// unformatted one record.
int read_text(std::string& text, int len) {
  if (formatted()) {
    std::string line;
    int st = plat::unit_read_line(unit(), line);
    if (st != 0) return st < 0 ? -1 : ios_code(st);
    if (len < 0) text = fixed_text(line, 72);
    else text = fixed_text(line.size() > 8 ? line.substr(8) : std::string(), static_cast<std::size_t>(len));
    return 0;
  }
  std::string rec;
  int st = plat::unit_read_urec(unit(), rec);
  if (st != 0) return st < 0 ? -1 : ios_code(st);
  text = fixed_text(rec, static_cast<std::size_t>(len < 0 ? 72 : len));
  return 0;
}

void read_error(const char* r, int st, i32& ierr) {
  RbSlot* s = in_slot();
  if (formatted()) {
    ierr = -7326;
    pr("     Error reading formatted results file.");
    pr("     Fortran I/O Status value:" + I(6, st) + " Unit" + I(4, s->unit));
  } else {
    ierr = -7327;
    pr("     Error reading unformatted results file.");
    pr("     Status" + I(8, st) + " Unit" + I(4, s->unit) + " Record length" + I(8, s->recsize));
  }
  pr("     " + IOSTXT(st));
  pr(" *** ERROR RETURN FROM " + std::string(r) + ", ERROR FLAG =" + I(6, ierr));
}

// An end of file inside a record's values: the record is incomplete.
void cut_by_eof(const char* r, i32& ierr) {
  pr("     End of file inside the values of a record.");
  read_error(r, 36, ierr);
}

bool values_failed(const char* r, int st, i32& ierr) {
  if (st == 0) return false;
  if (st < 0) cut_by_eof(r, ierr);
  else read_error(r, st, ierr);
  return true;
}

void set_card_state(const Card& c) {
  RbSlot* s = in_slot();
  s->card = c.name;
  for (int i = 0; i < 4; ++i) {
    s->cv[i] = c.v[i];
    s->dcv[i] = c.dv[i];
  }
}

// Packs one text line into rbuf at word m (0-based); false when it does not fit.
bool pack_at(float* rbuf, i32 maxbuf, i64 m, std::string_view text, i64& nword) {
  std::int32_t tmp[22];
  i64 nch = 0;
  nword = pack_text(text, tmp, nch);
  if (m + nword > maxbuf) return false;
  std::memcpy(rbuf + m, tmp, static_cast<std::size_t>(nword) * 4);
  return true;
}

// Continuation lines of kinds 2, 3, 5 (and unformatted kinds 0, 1 with record size 0).
// m is the next free word (1-based).
void continuation(std::string_view nm, int kind, i64 m, i32& nw, float* rbuf, i32& maxbuf, i32& ierr) {
  RbSlot* s = in_slot();
  bool cards = kind >= 2;
  for (;;) {
    if (m + 3 > maxbuf) {
      ierr = 7304;
      maxbuf = static_cast<i32>(m - 1);
      if (cards) nw = static_cast<i32>(std::min<i64>(m - 1, maxbuf));
      if (cards && maxbuf >= 1) rbuf[0] = static_cast<float>(nw);
      return;
    }
    if (P() >= 3) pr("     GREC73, IDGR: " + fixed_text(nm, 8) + I(8, m) + I(8, m + 3) + I(8, 4));
    Card c;
    int st = read_card(c, s->width);
    if (st < 0) {
      s->card = std::string(8, ' ');
      s->cv[0] = 0;
      if (!cards && m - 1 < nw) {
        cut_by_eof("GREC73", ierr);
      }
      return;
    }
    if (st > 0) return read_error("GREC73", st, ierr);
    if (c.name == std::string(8, ' ')) {
      for (int i = 0; i < 4; ++i) rbuf[m - 1 + i] = c.v[i];
      m += 4;
      if (cards) {
        nw = static_cast<i32>(m - 1);
        rbuf[0] = static_cast<float>(nw);
      } else if (m - 1 >= nw) {
        return;
      }
      continue;
    }
    set_card_state(c);
    return;
  }
}

}  // namespace

void grec_card(std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr) {
  Rbstab& r = rb();
  RbSlot* s = in_slot();
  ierr = 0;
  for (int guard = 0; guard < 100000000; ++guard) {
    Card c;
    if (s->card != std::string(8, ' ') && !s->card.empty()) {
      c.name = s->card;
      s->card = std::string(8, ' ');
      for (int i = 0; i < 4; ++i) {
        c.dv[i] = s->dcv[i];
        c.v[i] = s->wide() ? static_cast<float>(s->dcv[i]) : s->cv[i];
      }
    } else {
      int st = read_card(c, s->width);
      if (st < 0) {
        ierr = -7301;
        pr("     End of result file data.");
        return;
      }
      if (st > 0) return read_error("GREC73", st, ierr);
    }
    name = c.name;
    std::string nm = c.name;
    if (P() >= 2) pr("     GREC73, IDGR: " + nm);
    if (P() >= 3) pr(blanks(19) + nm + plat_E16(c.v[0]) + plat_E16(c.v[1]) + plat_E16(c.v[2]) + plat_E16(c.v[3]));
    i64 n = nint(c.v[0]);
    int w = s->wide() ? 24 : 16;
    std::string tn = trim_right(nm);
    auto put4 = [&](i64 at) {   // the card's values at word `at` (1-based), bounded
      for (int i = 0; i < 4; ++i)
        if (at + i <= maxbuf) rbuf[at - 1 + i] = c.v[i];
    };
    if (n < 0) {
      // Pointer-table definition card.
      i64 t = n;
      i32 code = 0, itab[3] = {0, 0, 0};
      if (t >= -3) {
        code = static_cast<i32>(-t - 1);
        itab[0] = nint32(c.v[1]);
        itab[1] = nint32(c.v[2]);
      } else {
        // The count comes from the file (as low as INT64_MIN): bounded before any arithmetic.
        if (t < -(64 + 4)) return read_error("GREC73", BAD_NUMBER, ierr);
        code = nint32(c.v[1]);
        // The code's last digit is the number of keys, at most three (the dimensions held
        // here): a larger one would have the table's definition read past them.
        if (code % 10 > 3) return read_error("GREC73", BAD_NUMBER, ierr);
        itab[0] = nint32(c.v[2]);
        itab[1] = nint32(c.v[3]);
        RbSlot* o = out_slot();
        if (t <= -5) {
          i64 more = -t - 4;
          float vals[64];
          bool ovf = false;
          int st = read_values(more, vals, more, 16, ovf);
          if (values_failed("GREC73", st, ierr)) return;
          itab[2] = nint32(vals[0]);
          if (o) {
            const i64 c64 = code;   // any 32-bit value: no arithmetic in 32 bits
            if (t < -c64 - 2 && c64 - 2 >= 0 && c64 - 2 < more) {
              o->width = nint(vals[c64 - 2]);
              if (o->width == 24) code += 200;
            } else {
              o->width = s->width;
            }
          }
        } else if (o) {
          o->width = s->width;
        }
      }
      i32 pst = 0;
      PTAB73(trim_right(nm), itab, code, pst);
      if (pst < 0) {
        ierr = pst;
        pr(" *** ERROR RETURN FROM GREC73, ERROR FLAG =" + I(6, ierr));
        return;
      }
      continue;
    }
    if (tn == "IEND") {
      i64 v = n;
      if (v == 0 || v == 2 || v == 4) {
        ierr = 7301;
        if (P() >= 1) pr("     End of result file data.");
        return;
      }
      if (v == 1) {
        ierr = 7302;
        if (P() >= 1) pr("     End of superelement results.");
        return;
      }
      nw = static_cast<i32>(std::min<i64>(n, maxbuf));
      put4(1);
      return;
    }
    if (tn == "ENDFILE") {
      ierr = -7301;
      pr("     End of result file data.");
      return;
    }
    if (tn == "IRECSIZE") {
      s->recsize = nint(c.v[1]);
      continue;
    }
    if (nm.compare(0, 6, "FORMAT") == 0) {
      if (tn == "FORMAT16") {
        s->width = 16;
        continue;
      }
      if (tn == "FORMAT24") {
        s->width = 24;
        ierr = 7354;
        nw = 0;
        return;
      }
      i64 ip = trunc_sat(c.v[1]);
      if (ip <= 16) {
        s->width = trunc_sat(c.v[0]);
        continue;
      }
      if (ip == 24) {
        s->width = trunc_sat(c.v[0]);
        ierr = 7354;
        nw = 0;
        return;
      }
    }
    if (nm == std::string(8, ' ')) {
      pr("     Unsupported data type ignored." + nm);
      continue;
    }
    if (tn == "TEXT" || tn == "DATE") {
      if (P() >= 1) pr(blanks(19) + nm + plat_E16(c.v[0]) + plat_E16(c.v[1]) + plat_E16(c.v[2]) + plat_E16(c.v[3]));
      put4(2);
      i64 lines = std::max<i64>(nint(c.v[2]), 0);
      i64 m = 5;   // words used
      for (i64 l = 1; l <= lines; ++l) {
        // A line is 72 characters, 19 packed words: a line that would not fit is left in the
        // file for GREM73.
        if (m + 19 > maxbuf) {
          ierr = 7304;
          maxbuf = static_cast<i32>(std::min<i64>(m, maxbuf));
          s->cv[1] = 0;   // the rest: 72-column lines
          s->cv[2] = static_cast<float>(l);
          s->cv[3] = static_cast<float>(lines);
          nw = static_cast<i32>(m);
          if (maxbuf >= 1) rbuf[0] = static_cast<float>(m);
          return;
        }
        std::string text;
        int st = read_text(text, -1);
        if (values_failed("GREC73", st, ierr)) return;
        if (P() >= 1) pr("     " + text);
        i64 nwd = 0;
        pack_at(rbuf, maxbuf, m, text, nwd);
        m += nwd;
      }
      nw = static_cast<i32>(m);
      if (maxbuf >= 1) rbuf[0] = static_cast<float>(m);
      return;
    }
    if (tn == "BNWALO" || tn == "BEWALO1") {
      i64 p = nint(c.v[2]), q = nint(c.v[3]);
      // Counts from the file: bounded before they are multiplied.
      if (p < 0 || q < 0 || p > 100000000 || q > 100000000) return read_error("GREC73", BAD_NUMBER, ierr);
      i64 L = tn == "BNWALO" ? 5 + (p + 1) * q : 6 + (3 * p + 4) * q;
      if (L < 5 || L > 100000000) return read_error("GREC73", BAD_NUMBER, ierr);
      put4(2);
      if (maxbuf >= 1) rbuf[0] = static_cast<float>(L);
      // The values beyond the buffer are read past, never held: L comes from the file.
      i64 keep = std::max<i64>(std::min<i64>(L, maxbuf) - 5, 0);
      bool ovf = false;
      int st = read_values(L - 5, rbuf + 5, keep, 16, ovf);
      if (values_failed("GREC73", st, ierr)) return;
      if (L > maxbuf) {
        nw = maxbuf;
        ierr = 7304;
      } else {
        nw = static_cast<i32>(L);
      }
      return;
    }
    // Data card.
    i32 ind = 0, keys = 0, kind = 0;
    IDGR73(nm, ind, keys, kind, ierr);
    if (ierr != 7309 && ierr != 7331) ierr = 0;
    if (kind == 0 || kind == 1) {
      nw = static_cast<i32>(std::clamp<i64>(n, 0, INT32_MAX));
      put4(1);
      bool unf_cards = !formatted() && s->recsize <= 0;
      if (formatted() || unf_cards) {
        i64 k = n > maxbuf ? 4 * (maxbuf / 4) : n;
        if (n > maxbuf) {
          ierr = 7304;
          s->cv[0] = static_cast<float>(n - k);
          nw = static_cast<i32>(k);
        } else {
          s->cv[0] = 0;
        }
        if (unf_cards) {
          if (n > 4) {
            i32 mb = static_cast<i32>(std::min<i64>(k, maxbuf));
            i32 nwv = static_cast<i32>(k);
            continuation(nm, kind, 5, nwv, rbuf, mb, ierr);
          }
          return;
        }
        if (k > 4) {
          bool ovf = false;
          int st = read_values(k - 4, rbuf + 4, k - 4, w, ovf);
          if (values_failed("GREC73", st, ierr)) return;
          if (ovf) {
            pr("     Overflow or Underflow occurred when reading formatted results file.");
            pr("     Fortran I/O Status value:" + I(6, BAD_NUMBER));
          }
        }
        return;
      }
      // Unformatted with a record size: records of min(size, rest) values.
      i64 left = std::max<i64>(n - 4, 0), at = 5;
      while (left > 0) {
        i64 cnt = std::min(s->recsize, left);
        if (at + cnt - 1 > maxbuf) {
          nw = static_cast<i32>(at - 1);
          ierr = 7304;
          s->cv[0] = static_cast<float>(left);
          return;
        }
        bool ovf = false;
        int st = read_values(cnt, rbuf + at - 1, cnt, w, ovf);
        if (values_failed("GREC73", st, ierr)) return;
        left -= cnt;
        at += cnt;
      }
      s->cv[0] = static_cast<float>(left);
      return;
    }
    if (kind == 4) {
      put4(1);
      i64 g = nint(c.v[2]), j = nint(c.v[3]);
      i64 K = std::clamp<i64>(g / 100, 0, 1000), Lc = std::clamp<i64>(g % 100, 0, 64);
      i64 M = std::clamp<i64>(j / 100, 0, 100000), N = std::clamp<i64>(j % 100, 0, 64);
      i64 m = 4;
      for (i64 i = 0; i < K; ++i) {
        std::string text;
        int st = read_text(text, static_cast<int>(Lc));
        if (values_failed("GREC73", st, ierr)) return;
        i64 nwd = 0;
        if (!pack_at(rbuf, maxbuf, m, text, nwd)) {
          ierr = 7304;
          maxbuf = static_cast<i32>(m);
          nw = static_cast<i32>(n);
          return;
        }
        m += nwd;
      }
      i64 line_words = N < 1 ? 2 : (N - 1) / 4 + 2;
      for (i64 l = 1; l <= M; ++l) {
        if (m + line_words > maxbuf) {
          ierr = 7304;
          maxbuf = static_cast<i32>(std::min<i64>(m, maxbuf));
          s->cv[1] = static_cast<float>(N + 1);   // the rest: short lines of N characters
          s->cv[2] = static_cast<float>(l);
          s->cv[3] = static_cast<float>(M);
          nw = static_cast<i32>(n);
          return;
        }
        std::string text;
        int st = read_text(text, static_cast<int>(N));
        if (values_failed("GREC73", st, ierr)) return;
        i64 nwd = 0;
        pack_at(rbuf, maxbuf, m, text, nwd);
        m += nwd;
      }
      nw = static_cast<i32>(m);
      if (maxbuf >= 1) rbuf[0] = static_cast<float>(m);
      return;
    }
    // Kinds 2, 3, 5: the card's four numbers are words 2-5, then continuation lines.
    put4(2);
    nw = static_cast<i32>(std::min<i32>(5, maxbuf));
    if (maxbuf >= 1) rbuf[0] = 5;
    continuation(nm, kind, 6, nw, rbuf, maxbuf, ierr);
    (void)r;
    return;
  }
}

void grem_card(std::string_view name, i32 kind, i32& nw, i32 ipos, float* rbuf, i32& maxbuf, i32& ierr) {
  RbSlot* s = in_slot();
  std::string nm = fixed_text(name, 8);
  int w = s->wide() ? 24 : 16;
  if (kind == 0 || kind == 1) {
    i64 L = nint(s->cv[0]);
    if (L < 0) L = 0;
    bool fmt = formatted();
    if (L > maxbuf && ((fmt && maxbuf < 4) || (!fmt && maxbuf < s->recsize))) {
      ierr = -7304;
      if (P() >= 1) {
        pr("     Record is too long to fit in record array.");
        pr("     IDGR: " + nm + " NWR: " + I(8, L) + " NREC:" + I(8, maxbuf) + " LENREC:" + I(6, s->recsize));
      }
      pr(" *** ERROR RETURN FROM GREM73, ERROR FLAG =" + I(6, ierr));
      return;
    }
    if (fmt || s->recsize <= 0) {
      i64 n = L;
      if (L > maxbuf) {
        n = 4 * (maxbuf / 4);
        s->cv[0] = static_cast<float>(L - n);
        ierr = 7304;
      } else {
        s->cv[0] = 0;
      }
      nw = static_cast<i32>(n);
      if (fmt) {
        bool ovf = false;
        int st = read_values(n, rbuf, n, w, ovf);
        if (values_failed("GREM73", st, ierr)) return;
      } else {
        for (i64 m = 0; m < n; m += 4) {
          Card c;
          int st = read_card(c, s->width);
          if (values_failed("GREM73", st, ierr)) return;
          for (int i = 0; i < 4 && m + i < n; ++i) rbuf[m + i] = c.v[i];
        }
      }
      return;
    }
    i64 N = 1;
    while (L > 0) {
      i64 C = std::min(s->recsize, L);
      if (N + C - 1 > maxbuf) {
        nw = static_cast<i32>(N - 1);
        s->cv[0] = static_cast<float>(L);
        ierr = 7304;
        return;
      }
      bool ovf = false;
      int st = read_values(C, rbuf + N - 1, C, w, ovf);
      if (values_failed("GREM73", st, ierr)) return;
      if (P() > 2) pr("     GREM73, IDGR: " + nm + I(8, N) + I(8, N + C - 1) + I(8, C));
      L -= C;
      N += C;
    }
    s->cv[0] = 0;
    nw = static_cast<i32>(N - 1);
    return;
  }
  if (kind == 4) {
    i64 J = nint(s->cv[2]), E = nint(s->cv[3]);
    if (E < J) return;
    // Lines of a record with a key are short lines after 8 blanks, of the length its reader
    // noted; the others are 72-column lines.
    i64 len = nint(s->cv[1]) - 1;
    if (len > 64) len = 64;
    i64 line_words = len < 0 ? 19 : (len < 1 ? 2 : (len - 1) / 4 + 2);
    i64 m = 0;
    for (i64 l = J; l <= E; ++l) {
      if (m + line_words > maxbuf) {
        s->cv[2] = static_cast<float>(l);
        s->cv[3] = static_cast<float>(E);
        maxbuf = static_cast<i32>(std::min<i64>(m, maxbuf));
        ierr = 7304;
        return;
      }
      std::string text;
      int st = read_text(text, len < 0 ? -1 : static_cast<int>(len));
      if (values_failed("GREM73", st, ierr)) return;
      if (P() >= 1) pr("     " + text);
      i64 nwd = 0;
      pack_at(rbuf, maxbuf, m, text, nwd);
      m += nwd;
      nw += static_cast<i32>(nwd);
    }
    s->cv[2] = static_cast<float>(E + 1);
    return;
  }
  // Kinds 2, 3, 5: continuation cards with a blank name.
  for (i64 N = 1;; N += 4) {
    if (N + 3 > maxbuf) {
      maxbuf = static_cast<i32>(N - 1);
      ierr = 7304;
      return;
    }
    if (P() > 2) pr("     GREM73, IDGR: " + nm + I(8, N) + I(8, N + 3) + I(8, 4));
    Card c;
    int st = read_card(c, s->width);
    if (st < 0) {
      s->card = std::string(8, ' ');
      return;
    }
    if (st > 0) return read_error("GREM73", st, ierr);
    if (c.name == std::string(8, ' ')) {
      for (int i = 0; i < 4; ++i) rbuf[N - 1 + i] = c.v[i];
      nw = static_cast<i32>(ipos - 1 + N + 3);
      continue;
    }
    set_card_state(c);
    if (N == 1) ierr = 7332;
    return;
  }
}

}  // namespace drevel
