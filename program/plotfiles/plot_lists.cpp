/*
 * Looks values up in growing lists and adds the missing ones: keys, identities and labels share
 * one linear search that appends at the end, whereas levels are kept sorted, so an insertion
 * shifts the larger levels and their positions.
 */
#include "program/plotfiles/plot_lists.h"

#include <algorithm>

namespace ktr {

namespace {

template <class T>
int find_or_append(std::vector<T>& list, const T& key) {
  const auto at = std::find(list.begin(), list.end(), key);
  if (at != list.end()) return static_cast<int>(at - list.begin()) + 1;
  list.push_back(key);
  return static_cast<int>(list.size());
}

}  // namespace

int PLOT_KEY_ADD(std::vector<std::array<char, 8>>& list, const std::array<char, 8>& key) {
  return find_or_append(list, key);
}

int PLOT_ID_ADD(std::vector<std::int64_t>& list, std::int64_t id) { return find_or_append(list, id); }

int PLOT_LABEL_ADD(std::vector<std::string>& list, std::string_view text, int L) {
  const std::size_t n = L < 0 ? 0 : static_cast<std::size_t>(L);
  std::string key(text.substr(0, std::min(n, text.size())));
  key.resize(n, ' ');
  return find_or_append(list, key);
}

void PLOT_LEVEL_ADD(int& n, float value, float tol, std::vector<float>& levels) {
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) > levels.size()) n = static_cast<int>(levels.size());
  // A full array grows before anything is inserted, so slot n exists for the shift below.
  if (static_cast<std::size_t>(n) == levels.size()) levels.resize(levels.size() + 16, 0.0f);
  if (n == 0) {
    levels[0] = value;
    n = 1;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float d = levels[static_cast<std::size_t>(i)] - value;
    if ((d < 0.0f ? -d : d) < tol) return;
  }
  int at = 0;
  while (at < n && !(levels[static_cast<std::size_t>(at)] > value)) ++at;
  // Copied from the back because source and target overlap. Levels 1, 2, 4 with value 3: at is 2,
  // the 4 moves up one slot and n becomes 4.
  std::copy_backward(levels.begin() + at, levels.begin() + n, levels.begin() + n + 1);
  levels[static_cast<std::size_t>(at)] = value;
  ++n;
}

void PLOT_NAME_PACK(std::span<char> text) {
  const auto end = std::remove(text.begin(), text.end(), ' ');
  // std::remove leaves the tail unspecified, hence the fill: "A B C" becomes "ABC" and two blanks.
  std::fill(end, text.end(), ' ');
}

std::string PLOT_NAME_PACK(std::string_view text) {
  std::string s(text);
  PLOT_NAME_PACK(std::span<char>(s));
  return s;
}

}  // namespace ktr
