#include "program/materials/reader_util.h"

#include <array>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr::matread {

bool grade_at(const Item& it, int col, int& grade) {
  std::string_view f = it.raw().substr(static_cast<std::size_t>(col), 3);
  // A blank field is refused before the read. The grade is written only on success, so a failed
  // call leaves the caller's value alone.
  if (trimmed(f).empty()) return false;
  long long v = 0;
  if (!read_int_field(f, 3, v)) return false;
  grade = static_cast<int>(v);
  return true;
}

std::vector<std::string> grade_note(const Item& it) {
  const std::string_view v = it.view();
  std::string example;
  // Builds the accepted spelling from the key, the class letter and up to three digits after it:
  // GR=C35/45 gives GR=C35. Without a digit there, the line shows the two fixed examples instead.
  if (v.size() > 4 && v[3] != ' ') {
    std::size_t end = 4;
    while (end < v.size() && end < 7 && v[end] >= '0' && v[end] <= '9') ++end;
    if (end > 4) example = std::string(v.substr(0, end));
  }
  std::string line = "    GR= takes a class letter and the grade after it, a whole number of at most three digits";
  line += example.empty() ? " (GR=C35, GR=B45)" : ": " + std::string(v) + " is written " + example;
  return {line};
}

std::string first7(const Item& it) { return std::string(it.raw().substr(0, 7)); }

std::string field_e(std::string_view key, float v, std::string_view text) {
  plat::Line l;
  l << plat::X(6) << plat::A(key) << plat::E(10, 3, v) << plat::A(text);
  return l.str();
}

std::string field_f(std::string_view key, float v, int d, std::string_view text) {
  plat::Line l;
  l << plat::X(6) << plat::A(key) << plat::F(10, d, v) << plat::A(text);
  return l.str();
}

std::string range_line(int from, int to, std::string_view key, std::string_view text) {
  plat::Line l;
  l << plat::X(6);
  // Both forms fill eleven columns after the key (8 blanks and "all", or 3 + 1 + 3 + 4), so the
  // texts behind them line up.
  if (from == 0 && to == 0)
    l << plat::A(key) << plat::A("        all");
  else
    l << plat::A(key) << plat::I(3, from) << plat::A("-") << plat::I(3, to) << plat::X(4);
  l << plat::A(text);
  return l.str();
}

std::string part_line(std::string_view part, std::string_view text) {
  std::string s(6, ' ');
  // An eight-character part name ends in the same column as "all": 7 + 8 and 12 + 3 both make 15.
  if (trimmed(part).empty()) s += "PA =        all";
  else s.append("PA =   ").append(part);
  return s.append(text);
}

void item_stop(std::string_view head, const Item& it, std::string_view l3, std::string_view l4) {
  MessBuf& mb = mess_buf();
  mb.set(2, head, first7(it));
  mb.set(3, l3);
  int n = 3;
  if (!l4.empty()) mb.set(++n, l4);
  ERROR_STOP(n);
}

void range_check(const Item& it, std::string_view head, const ItemRange& r, float v) {
  // Both ends of the range are legal values.
  if (v < r.lo || v > r.hi) item_stop(head, it, r.l3, r.l4);
}

void set_stop(std::string_view head, int id, std::string_view l3, std::string_view l4) {
  MessBuf& mb = mess_buf();
  plat::Line l2;
  l2 << plat::A(head) << plat::I(3, id);
  mb.set(2, l2);
  mb.set(3, l3);
  mb.set(4, l4);
  ERROR_STOP(4);
}

void epo_stop(std::string_view head, int id, float epo, float limit) {
  plat::Line l3, l4;
  l3 << plat::A(" Epo is out of range      : ") << plat::F(10, 6, epo);
  l4 << plat::A(" must be <= -FCN/ECN      : ") << plat::F(10, 6, limit);
  set_stop(head, id, l3.str(), l4.str());
}
void epu_stop(std::string_view head, int id, float epu, float epo) {
  plat::Line l3, l4;
  l3 << plat::A(" Epu is out of range      : ") << plat::F(10, 6, epu);
  l4 << plat::A(" must be <= Epo           : ") << plat::F(10, 6, epo);
  set_stop(head, id, l3.str(), l4.str());
}
void check_value(bool bad, std::string_view head, int id, std::string_view key, float v, int d,
                 std::string_view limit) {
  // The caller works out the condition, so a legal value returns before any text is built.
  if (!bad) return;
  plat::Line l3;
  l3 << plat::A(key);
  if (d < 0) l3 << plat::E(10, 3, v);
  else l3 << plat::F(10, d, v);
  set_stop(head, id, l3.str(), limit);
}

}  // namespace ktr::matread
