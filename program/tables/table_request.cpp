// The request list, the current request and part, the selection tests and print helpers.
#include "program/tables/table_request.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

// Holds the stored requests, the current request and the current part as static state, and gives
// printers their selection tests and row output. TABLE_CUR_SET copies a stored request into the
// current one, and TABLE_PART_SET then narrows the part's ranges by the request it is handed. The
// selection tests read only their arguments, so they work on a request that was never stored. Rows
// are composed in one shared line and leave through the message buffer.
StatTable<TableRequest>& table_requests() {
  static StatTable<TableRequest> list("TABLE_DMA-1", "TABLE_DMA-3");
  return list;
}

namespace {
// A copy, not a reference: a change to the stored request shows here only after the next
// TABLE_CUR_SET.
TableRequest g_cur;
int g_cur_index = 0;
TablePartCur g_part;
}  // namespace

TableRequest& TABLE_CUR() { return g_cur; }
int table_cur_index() { return g_cur_index; }

void TABLE_CUR_SET(int index) {
  StatTable<TableRequest>& list = table_requests();
  if (index < 1 || index > list.count()) return;  // a request filled directly stays current
  g_cur = list(index);
  g_cur_index = index;
}

TablePartCur& TABLE_PART_CUR() { return g_part; }

void TABLE_PART_SET(std::string_view name, int f_first, int f_last, int h_first, int h_last,
                    const TableRequest& req) {
  TablePartCur& p = g_part;
  p.name = name;
  p.part_f_first = f_first;
  p.part_f_last = f_last;
  p.part_h_first = h_first;
  p.part_h_last = h_last;
  // The cut may leave an empty range: part 10..20 with FS= 30..40 gives first 30 and last 20, so a
  // loop from first to last prints nothing.
  p.f_first = req.fs_first > 0 ? std::max(f_first, req.fs_first) : f_first;
  p.f_last = req.fs_last > 0 ? std::min(f_last, req.fs_last) : f_last;
  p.h_first = req.hs_first > 0 ? std::max(h_first, req.hs_first) : h_first;
  p.h_last = req.hs_last > 0 ? std::min(h_last, req.hs_last) : h_last;
}

// "ILC12A" gives kind ILC, number 12, letter A; a key of three characters or fewer keeps number 0
// and no letter.
LcKey lc_key_parse(std::string_view key) {
  LcKey k;
  k.kind = key.substr(0, std::min<std::size_t>(3, key.size()));
  const std::size_t end = len_trim(key);
  if (end <= 3) return k;
  std::size_t i = 3;
  while (i < end && key[i] >= '0' && key[i] <= '9') ++i;
  // The number is an I5 field: at most the first five digits count.
  const std::size_t ndig = std::min<std::size_t>(i - 3, 5);
  std::int32_t v = 0;
  for (std::size_t j = 3; j < 3 + ndig; ++j) v = v * 10 + (key[j] - '0');
  k.number = v;
  // The scan has passed all digits, counted or not, so a sixth digit moves the letter to index 9
  // and it is dropped.
  if (i < end && i < 9 && key[i] >= 'A' && key[i] <= 'Z') k.letter = key[i];
  return k;
}

namespace {
// True when value is first + k * step for some k in 0 .. n - 1, n = (last - first + step) / step.
bool triplet_covers(const Range& t, std::int32_t value) {
  if (t.step == 0) return false;
  const long long step = t.step;
  // Worked in 64 bits so that extreme bounds cannot overflow. For 1, 10, 3 the count is (10 - 1 +
  // 3) / 3 = 4, covering 1, 4, 7 and 10; a negative step works the same way.
  const long long n = (static_cast<long long>(t.to) - t.from + step) / step;
  if (n <= 0) return false;
  const long long d = static_cast<long long>(value) - t.from;
  if (d % step != 0) return false;
  const long long k = d / step;
  return k >= 0 && k < n;
}
}  // namespace

bool TABLE_LC_SEL(const TableRequest& req, const LcKey& key) {
  if (req.lc_count <= 0) return true;
  const int ne = std::min(req.lc_count, TABLE_LC_MAX);
  for (int e = 0; e < ne; ++e) {
    const TableLcEntry& en = req.lc[e];
    if (!(en.kind == key.kind)) continue;
    const int nt = std::min(en.count, TABLE_TRIPLETS_MAX);
    for (int t = 0; t < nt; ++t) {
      if (!triplet_covers(en.triplets[t], key.number)) continue;
      if (en.letters.is_blank() || key.letter == '\0') return true;
      if (en.letters.raw().find(key.letter) != std::string_view::npos) return true;
      break;  // this entry matched the number but not the letter: try the next entry
    }
  }
  return false;
}

bool TABLE_LC_SEL(const TableRequest& req, std::string_view key) {
  if (req.lc_count <= 0) return true;
  return TABLE_LC_SEL(req, lc_key_parse(key));
}

bool TABLE_LS_SEL(const TableRequest& req, std::string_view ls) {
  if (req.ls.is_blank()) return true;
  return req.ls == Text<4>(ls);
}

bool TABLE_PHA_SEL(const TableRequest& req, int phase) {
  if (phase < 0 || req.pha_count <= 0) return true;
  const int n = std::min(req.pha_count, TABLE_PHASES_MAX);
  return std::find(req.pha, req.pha + n, phase) != req.pha + n;
}

// Each call returns the same line, so print or store a row before asking for the next.
plat::Line& table_row() {
  static plat::Line line;
  line.clear();
  return line;
}

void table_set(int k, const plat::Line& l) { mess_buf().set(k, std::string_view(l.str())); }

void table_print(std::string_view text) {
  // A table's row is laid out in the listing's 164 columns: cut there, not continued.
  mess_buf().set(1, text.substr(0, std::min<std::size_t>(text.size(), ITEM_LEN)));
  MESS_PRI(1);
}

void table_print(const plat::Line& l) { table_print(std::string_view(l.str())); }

void put_force(plat::Line& l, int w, double v, int decimals) {
  if (decimals == 3) {
    l << plat::F(w, 3, v);
    return;
  }
  // The bound keeps llround within the range of long long; NaN and infinity have no whole number
  // to print.
  if (!std::isfinite(v) || std::fabs(v) >= 1.0e17) {
    l.text().append(static_cast<std::size_t>(w), '*');
    return;
  }
  l << plat::I(w, std::llround(v));  // halves away from zero
}

void put_right(plat::Line& l, int w, std::string_view text) {
  // Cutting first keeps the count of leading blanks from going negative.
  text = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(w)));
  l << plat::X(w - static_cast<int>(text.size())) << text;
}

void table_not_available(std::string_view what) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR : table ").append(what).append(" is not available in this build"));
  ERROR_STOP(2);
}

}  // namespace ktr
