// One input line through the tokenizer and the statement dispatch, as the read loop hands it
// on (no preprocessor words), and a reader called with given items. No test framework in
// here: the fuzz harnesses use it too.
#pragma once

#include <initializer_list>
#include <string>

#include "program/drivers/dispatch.h"
#include "program/run/items.h"

namespace ktr_test {

inline void dispatch_line(const std::string& line) {
  ktr::Items items;
  items.blank_all();
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::Word6 w(items(1).raw().substr(0, 6));
  ktr::UPCASE_KEY(6, w.span());
  ktr::DISPATCH(w, count, items, ktr::ITEM_LEN);
}

// A reader called with these items (the statement word first), as the dispatch calls it.
template <class Reader>
void call_reader(Reader reader, std::initializer_list<const char*> words) {
  ktr::Items it;
  it.blank_all();
  int n = 0;
  for (const char* w : words) it(++n) = w;
  reader(n, it, ktr::ITEM_LEN);
}

}  // namespace ktr_test
