// The read loop's view of a fuzz input, for the harnesses of statement readers: each line (at
// most 164 characters) split into items, the statement word cut to six characters and
// upper-cased; blank and comment lines passed over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "program/run/items.h"

namespace kfuzz {

// Calls f(word, count, items) for each statement line of the text.
template <class F>
void for_each_statement(std::string_view text, F&& f) {
  ktr::Items items;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, std::min<std::size_t>(end - pos, ktr::ITEM_LEN));
    pos = end + 1;
    int count = 0;
    ktr::LINE_SPLIT(line, items, count);
    if (count == 0) continue;
    ktr::Word6 word(items(1).raw().substr(0, 6));
    ktr::UPCASE_KEY(6, word.span());
    f(word, count, items);
  }
}

}  // namespace kfuzz
