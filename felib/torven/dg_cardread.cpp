// Reading KLF card files (FORMATTED) and KLU files (UNFORMATTED, each record framed by its
// 4-byte length before and after): the card half of GREC73 and GREM73 and of their members of
// explicit precision. A double buffer receives formatted fields with every digit they hold,
// 8-byte values as they are and 4-byte values widened; a held card's numbers come back in the
// precision the file gives (4-byte at width 16).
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
constexpr int NAMED_VALUES = 61;   // a card with a name where a record's values go on

struct Card {
  std::string name;   // 8 characters
  float v[4] = {0, 0, 0, 0};
  double dv[4] = {0, 0, 0, 0};
};

// A card's number i in the buffer's precision.
inline float card_value(const Card& c, int i, float*) { return c.v[i]; }
inline double card_value(const Card& c, int i, double*) { return c.dv[i]; }
template <class T>
T val(const Card& c, int i) {
  return card_value(c, i, static_cast<T*>(nullptr));
}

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

// Card files opened and not read yet (a handful at most).
std::vector<i64>& units_at_start() {
  static std::vector<i64> u;
  return u;
}

// The next card line of the input slot's card file: at the file's start past a byte-order
// mark and blank lines.
int read_card_line(std::string& line) {
  int st = plat::unit_read_line(unit(), line);
  std::vector<i64>& fresh = units_at_start();
  if (fresh.empty()) return st;
  const auto it = std::find(fresh.begin(), fresh.end(), in_slot()->unit);
  if (it == fresh.end()) return st;
  fresh.erase(it);
  return st == 0 ? skip_to_first_card(unit(), line) : st;
}

// Reads a first or continuation line: status 0, <0 end of file, >0 error.
int read_card(Card& c, i64 width) {
  RbSlot* s = in_slot();
  int w = width > 16 ? 24 : 16;
  if (formatted()) {
    std::string line;
    int st = read_card_line(line);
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
template <class T>
int read_values(i64 n, T* out, i64 keep, int w, bool& overflow) {
  if (n <= 0) return 0;
  if (formatted()) {
    std::string line;
    for (i64 i = 0; i < n; i += 4) {
      int st = plat::unit_read_line(unit(), line);
      if (st != 0) return st < 0 ? -1 : ios_code(st);
      // A record's count that disagrees with its cards meets the next record's card here.
      if (line.find_first_not_of(' ') < std::min<std::size_t>(8, line.size())) {
        pr("     Card " + fixed_text(line.substr(0, std::min<std::size_t>(8, line.size())), 8) +
           " stands among the values of a record: its count disagrees with its cards.");
        return NAMED_VALUES;
      }
      for (i64 j = 0; j < 4 && i + j < n; ++j) {
        double v = 0;
        if (!field_value(line, 8 + static_cast<std::size_t>(j * w), w, v)) return BAD_NUMBER;
        if (i + j < keep) {
          if constexpr (sizeof(T) == 8) out[i + j] = v;
          else out[i + j] = narrow(v, overflow);
        }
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
      if constexpr (sizeof(T) == 8) out[i] = v;
      else out[i] = narrow(v, overflow);
    } else {
      float v;
      std::memcpy(&v, rec.data() + 4 * i, 4);
      out[i] = v;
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

// The error report of the reader R; the members name no unit in the formatted case.
void read_error(const std::string& r, int st, i32& ierr, Member m = Member::Base) {
  RbSlot* s = in_slot();
  if (formatted()) {
    ierr = -7326;
    pr("     Error reading formatted results file.");
    if (m == Member::Base) pr("     Fortran I/O Status value:" + I(6, st) + " Unit" + I(4, s->unit));
    else pr("     Fortran I/O Status value:" + I(6, st));
  } else {
    ierr = -7327;
    pr("     Error reading unformatted results file.");
    pr("     Status" + I(8, st) + " Unit" + I(4, s->unit) + " Record length" + I(8, s->recsize));
  }
  pr("     " + IOSTXT(st));
  pr(" *** ERROR RETURN FROM " + r + ", ERROR FLAG =" + I(6, ierr));
}

// An end of file inside a record's values: the record is incomplete.
void cut_by_eof(const std::string& r, i32& ierr, Member m = Member::Base) {
  pr("     End of file inside the values of a record.");
  read_error(r, 36, ierr, m);
}

bool values_failed(const std::string& r, int st, i32& ierr, Member m = Member::Base) {
  if (st == 0) return false;
  if (st < 0) cut_by_eof(r, ierr, m);
  else read_error(r, st, ierr, m);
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

// Packs one text line into rbuf at word m (0-based); false when it does not fit. The 4-byte
// words of the line follow one another from the first byte of word m whatever the buffer's
// precision, and m advances by their number.
template <class T>
bool pack_at(T* rbuf, i32 maxbuf, i64 m, std::string_view text, i64& nword) {
  std::int32_t tmp[22];
  i64 nch = 0;
  nword = pack_text(text, tmp, nch);
  if (m + nword > maxbuf) return false;
  std::memcpy(rbuf + m, tmp, static_cast<std::size_t>(nword) * 4);
  return true;
}

// Continuation lines of kinds 2, 3, 5 (and unformatted kinds 0, 1 with record size 0).
// m is the next free word (1-based).
// A card that cannot be read names the record at fault in FAULT: its own name, or the name of
// the next record's card met here.
template <class T>
void continuation(const std::string& rn, Member mem, std::string_view nm, int kind, i64 m, i32& nw, T* rbuf,
                  i32& maxbuf, i32& ierr, std::string& fault) {
  RbSlot* s = in_slot();
  bool cards = kind >= 2;
  for (;;) {
    if (m + 3 > maxbuf) {
      ierr = 7304;
      maxbuf = static_cast<i32>(m - 1);
      if (cards) nw = static_cast<i32>(std::min<i64>(m - 1, maxbuf));
      if (cards && maxbuf >= 1) rbuf[0] = static_cast<T>(nw);
      return;
    }
    if (P() >= 3) pr("     " + rn + ", IDGR: " + fixed_text(nm, 8) + I(8, m) + I(8, m + 3) + I(8, 4));
    Card c;
    int st = read_card(c, s->width);
    if (st < 0) {
      s->card = std::string(8, ' ');
      s->cv[0] = 0;
      if (!cards && m - 1 < nw) {
        cut_by_eof(rn, ierr, mem);
      }
      return;
    }
    if (st > 0) {
      if (!c.name.empty() && c.name != std::string(8, ' ')) fault = c.name;
      return read_error(rn, st, ierr, mem);
    }
    if (c.name == std::string(8, ' ')) {
      for (int i = 0; i < 4; ++i) rbuf[m - 1 + i] = val<T>(c, i);
      m += 4;
      if (cards) {
        nw = static_cast<i32>(m - 1);
        rbuf[0] = static_cast<T>(nw);
      } else if (m - 1 >= nw) {
        return;
      }
      continue;
    }
    set_card_state(c);
    return;
  }
}

// A card file asks for pointer-table room by its definition cards and its records' keys; more
// than the file could fill is refused before any of it is made.
bool table_within_limit(std::string_view nm, i32 code, const i32* itab, i32& ierr) {
  const int keys = ((code % 10) + 10) % 10;
  const i64 size[3] = {itab[0], itab[1], itab[2]};
  if (card_table_room(nm, keys, size)) return true;
  ierr = -7335;
  std::string l = "     Maximum reference value exceeded. IDGR: " + fixed_text(nm, 8) + " NTAB:" + I(8, code) + " ITAB:";
  for (int k = 0; k < std::clamp(keys, 1, 3); ++k) l += I(12, itab[k]);
  pr(l);
  pr(" *** ERROR RETURN FROM GREC73, ERROR FLAG =" + I(6, ierr));
  return false;
}

}  // namespace

void card_file_at_start(i64 unit, bool at_start) {
  std::vector<i64>& fresh = units_at_start();
  fresh.erase(std::remove(fresh.begin(), fresh.end(), unit), fresh.end());
  if (at_start) fresh.push_back(unit);
}

int skip_to_first_card(int unit, std::string& line) {
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  int st = 0;
  while (line.find_first_not_of(" \t") == std::string::npos) {
    st = plat::unit_read_line(unit, line);
    if (st != 0) return st;
  }
  return st;
}

i64 card_file_bytes() {
  RbSlot* s = in_slot();
  if (!s) return -1;
  if (s->bytes < 0) s->bytes = plat::unit_file_size(static_cast<int>(s->unit));
  return s->bytes;
}

i64 card_table_limit() { return std::max<i64>(1000000, 100 * std::max<i64>(card_file_bytes(), 0)); }

bool card_table_room(std::string_view name, int keys, const i64* size) {
  const RbSlot* o = out_slot();
  if (!o) return true;
  Rbstab& r = rb();
  const std::uint64_t key = name_key(name);
  // Entries of a table grown to at least the given sizes (its highest keys and allocation).
  auto entries = [](const i64* h, int k, const i64* at_least) {
    const i64 dims[3][3] = {{h[NWALL], h[NWTAB], 1}, {h[15], h[13], 1}, {h[16], h[14], 1}};
    double n = 1;
    for (int d = 0; d < std::clamp(k, 1, 3); ++d) {
      i64 m = std::max({dims[d][0], dims[d][1], dims[d][2]});
      if (at_least) m = std::max(m, at_least[d]);
      n *= static_cast<double>(m);
    }
    return n;
  };
  const i64 none[19] = {};
  double total = 0;
  bool own = false;
  for (int s = 1; s <= r.ngroup; ++s) {
    const i64* h = hw(s);
    if (h[IFTAB] != o->unit || r.name[s] == name_key("")) continue;
    if (r.name[s] == key) {
      own = true;
      total += entries(h, keys, size);
    } else {
      total += entries(h, hkeys(s), nullptr);
    }
  }
  if (!own) total += entries(none, keys, size);
  return total <= 1000000.0 || total <= static_cast<double>(card_table_limit());
}

template <class T>
void grec_card_t(Member mem, std::string& name, i32& nw, T* rbuf, i32& maxbuf, i32& ierr) {
  Rbstab& r = rb();
  RbSlot* s = in_slot();
  ierr = 0;
  const bool dbl = mem == Member::D;
  const std::string rn = mem == Member::R ? "GREC73_R" : "GREC73";
  for (int guard = 0; guard < 100000000; ++guard) {
    Card c;
    if (s->card != std::string(8, ' ') && !s->card.empty()) {
      c.name = s->card;
      s->card = std::string(8, ' ');
      // A held card keeps the precision of the file's field width.
      for (int i = 0; i < 4; ++i) {
        c.dv[i] = s->wide() ? s->dcv[i] : s->cv[i];
        c.v[i] = s->wide() ? static_cast<float>(s->dcv[i]) : s->cv[i];
      }
    } else {
      int st = read_card(c, s->width);
      if (st < 0) {
        ierr = -7301;
        pr("     End of result file data.");
        return;
      }
      if (st > 0) {
        if (!c.name.empty()) name = c.name;   // the card at fault
        return read_error(rn, st, ierr, mem);
      }
    }
    name = c.name;
    std::string nm = c.name;
    const std::string before = s->last_card;
    if (nm != std::string(8, ' ')) s->last_card = nm;
    if (P() >= 2) pr("     " + rn + ", IDGR: " + nm);
    if (P() >= 3)
      pr(blanks(mem == Member::R ? 21 : 19) + nm + plat_E16(val<T>(c, 0)) + plat_E16(val<T>(c, 1)) +
         plat_E16(val<T>(c, 2)) + plat_E16(val<T>(c, 3)));
    i64 n = nint(c.v[0]);
    int w = s->wide() ? 24 : 16;
    std::string tn = trim_right(nm);
    auto put4 = [&](i64 at) {   // the card's values at word `at` (1-based), bounded
      for (int i = 0; i < 4; ++i)
        if (at + i <= maxbuf) rbuf[at - 1 + i] = val<T>(c, i);
    };
    // A negative first number is a pointer-table definition; the single member reads it as
    // data on a formatted file when the group is registered or of kind 2, 3 or 4.
    bool definition = n < 0;
    if (definition && mem == Member::R && formatted()) {
      i32 ind = 0, keys = 0, kind = 0, st = 0;
      IDGR73(nm, ind, keys, kind, st);
      if (st == 0 || kind == 2 || kind == 3 || kind == 4) definition = false;
    }
    if (definition) {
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
          // Bounded before it is negated: a count read as -3e38 is INT64_MIN.
          if (t < -68) return read_error(rn, BAD_NUMBER, ierr, mem);
          i64 more = -t - 4;
          float vals[64];
          bool ovf = false;
          int st = read_values(more, vals, more, 16, ovf);
          if (values_failed(rn, st, ierr, mem)) return;
          itab[2] = nint32(vals[0]);
          if (o) {
            const i64 c64 = code;   // any 32-bit value: no arithmetic in 32 bits
            // The width is word c + 3 of the definition: one of the card's own four numbers
            // (words 1 to 4) or one of the values that follow it (words 5 on).
            const i64 w = c64 + 3;
            if (t < -c64 - 2 && w >= 1 && w <= 4 + more) {
              o->width = w <= 4 ? nint(c.dv[w - 1]) : nint(vals[w - 5]);
              if (o->width == 24) code += 200;
            } else {
              o->width = s->width;
            }
          }
        } else if (o) {
          o->width = s->width;
        }
      }
      if (!table_within_limit(nm, code, itab, ierr)) return;
      i32 pst = 0;
      PTAB73(trim_right(nm), itab, code, pst);
      if (pst < 0) {
        ierr = pst;
        pr(" *** ERROR RETURN FROM " + rn + ", ERROR FLAG =" + I(6, ierr));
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
      // A record holds at most 2^31 - 1 values: a larger size is no size (and would overflow).
      s->recsize = std::clamp<i64>(nint(c.v[1]), 0, INT32_MAX);
      continue;
    }
    if (nm.compare(0, 6, "FORMAT") == 0) {
      // 7354 tells the caller that what follows is in the other precision than its buffer's:
      // the single members report the switch to width 24, the double member the switch to 16.
      auto switched = [&](i64 width, bool to_wide) {
        s->width = width;
        if (to_wide == dbl) return false;
        ierr = 7354;
        nw = 0;
        return true;
      };
      if (tn == "FORMAT16") {
        if (switched(16, false)) return;
        continue;
      }
      if (tn == "FORMAT24") {
        if (switched(24, true)) return;
        continue;
      }
      i64 ip = trunc_sat(c.v[1]);
      if (ip <= 16) {
        if (switched(trunc_sat(c.v[0]), false)) return;
        continue;
      }
      if (ip == 24) {
        if (switched(trunc_sat(c.v[0]), true)) return;
        continue;
      }
    }
    if (nm == std::string(8, ' ')) {
      pr("     Unsupported data type ignored." + nm);
      // Most often the record before it is one word short of its values: say where.
      std::string where = " in ";
      if (formatted()) {
        const i64 line = plat::unit_lines_before(unit());
        if (line > 0) where = " at line " + std::to_string(line) + " of ";
      }
      pr("     A card without a name" + where + plat::unit_path(unit()) +
         (before.empty() ? std::string() : " (after card " + trim_right(before) + ")") +
         " is left out: is a count one short?");
      ++r.dropped;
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
          if (maxbuf >= 1) rbuf[0] = static_cast<T>(m);
          return;
        }
        std::string text;
        int st = read_text(text, -1);
        if (values_failed(rn, st, ierr, mem)) return;
        if (P() >= 1) pr("     " + text);
        i64 nwd = 0;
        pack_at(rbuf, maxbuf, m, text, nwd);
        m += nwd;
      }
      nw = static_cast<i32>(m);
      if (maxbuf >= 1) rbuf[0] = static_cast<T>(m);
      return;
    }
    if (tn == "BNWALO" || tn == "BEWALO1") {
      i64 p = nint(c.v[2]), q = nint(c.v[3]);
      // Counts from the file: bounded before they are multiplied.
      if (p < 0 || q < 0 || p > 100000000 || q > 100000000) return read_error("GREC73", BAD_NUMBER, ierr);
      i64 L = tn == "BNWALO" ? 5 + (p + 1) * q : 6 + (3 * p + 4) * q;
      const i64 bytes = card_file_bytes();
      if (L < 5 || L > 100000000 || (bytes >= 0 && L - 5 > bytes / 4)) return read_error(rn, BAD_NUMBER, ierr, mem);
      put4(2);
      if (maxbuf >= 1) rbuf[0] = static_cast<T>(L);
      // The values beyond the buffer are read past, never held: L comes from the file.
      i64 keep = std::max<i64>(std::min<i64>(L, maxbuf) - 5, 0);
      bool ovf = false;
      int st = read_values(L - 5, rbuf + 5, keep, 16, ovf);
      if (values_failed(rn, st, ierr, mem)) return;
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
      // The length makes room for the whole record wherever it goes: a length the file could
      // not hold (every value takes 4 bytes at least) is a count at odds with the file.
      const i64 bytes = n > 4 ? card_file_bytes() : -1;
      if (n > 4 && bytes >= 0 && n - 4 > bytes / 4) {
        pr("     Record " + nm + " of" + I(12, n) + " words is longer than its file.");
        return read_error(rn, NAMED_VALUES, ierr, mem);
      }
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
            continuation(rn, mem, nm, kind, 5, nwv, rbuf, mb, ierr, name);
          }
          return;
        }
        if (k > 4) {
          bool ovf = false;
          int st = read_values(k - 4, rbuf + 4, k - 4, w, ovf);
          if (values_failed(rn, st, ierr, mem)) return;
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
        if (values_failed(rn, st, ierr, mem)) return;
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
        if (values_failed(rn, st, ierr, mem)) return;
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
        if (values_failed(rn, st, ierr, mem)) return;
        i64 nwd = 0;
        pack_at(rbuf, maxbuf, m, text, nwd);
        m += nwd;
      }
      nw = static_cast<i32>(m);
      if (maxbuf >= 1) rbuf[0] = static_cast<T>(m);
      return;
    }
    // Kinds 2, 3, 5: the card's four numbers are words 2-5, then continuation lines.
    put4(2);
    nw = static_cast<i32>(std::min<i32>(5, maxbuf));
    if (maxbuf >= 1) rbuf[0] = 5;
    continuation(rn, mem, nm, kind, 6, nw, rbuf, maxbuf, ierr, name);
    (void)r;
    return;
  }
}

template <class T>
void grem_card_t(Member mem, std::string_view name, i32 kind, i32& nw, i32 ipos, T* rbuf, i32& maxbuf, i32& ierr) {
  RbSlot* s = in_slot();
  const std::string rn = member_name("GREM73", mem);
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
      pr(" *** ERROR RETURN FROM " + rn + ", ERROR FLAG =" + I(6, ierr));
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
        if (values_failed(rn, st, ierr, mem)) return;
      } else {
        for (i64 m = 0; m < n; m += 4) {
          Card c;
          int st = read_card(c, s->width);
          if (values_failed(rn, st, ierr, mem)) return;
          for (int i = 0; i < 4 && m + i < n; ++i) rbuf[m + i] = val<T>(c, i);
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
      if (values_failed(rn, st, ierr, mem)) return;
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
      if (values_failed(rn, st, ierr, mem)) return;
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
    if (st > 0) return read_error(rn, st, ierr, mem);
    if (c.name == std::string(8, ' ')) {
      for (int i = 0; i < 4; ++i) rbuf[N - 1 + i] = val<T>(c, i);
      nw = static_cast<i32>(ipos - 1 + N + 3);
      continue;
    }
    set_card_state(c);
    if (N == 1) ierr = 7332;
    return;
  }
}

void grec_card(Member m, std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr) {
  grec_card_t(m, name, nw, rbuf, maxbuf, ierr);
}
void grec_card(Member m, std::string& name, i32& nw, double* rbuf, i32& maxbuf, i32& ierr) {
  grec_card_t(m, name, nw, rbuf, maxbuf, ierr);
}
void grem_card(Member m, std::string_view name, i32 kind, i32& nw, i32 ipos, float* rbuf, i32& maxbuf, i32& ierr) {
  grem_card_t(m, name, kind, nw, ipos, rbuf, maxbuf, ierr);
}
void grem_card(Member m, std::string_view name, i32 kind, i32& nw, i32 ipos, double* rbuf, i32& maxbuf,
               i32& ierr) {
  grem_card_t(m, name, kind, nw, ipos, rbuf, maxbuf, ierr);
}

}  // namespace drevel
