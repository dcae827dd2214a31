// Input lines read as the read loop reads them (at most 164 characters, split into items, the
// statement word looked up) and handed to the statement readers a harness accepts; the other
// lines are passed over, so an input stays on the readers under test.
#pragma once

#include <algorithm>
#include <string_view>

#include "program/drivers/dispatch.h"
#include "program/run/items.h"

namespace kfuzz {

template <class Accept>
void read_statements(std::string_view text, Accept&& accept) {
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
    if (accept(word)) ktr::DISPATCH(word, count, items, ktr::ITEM_LEN);
  }
}

}  // namespace kfuzz
