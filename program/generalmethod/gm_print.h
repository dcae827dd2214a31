// Two print helpers of the General Method's listings (the verification printout and the TAB=DR
// blocks): the "**" marker of a row beyond its threshold and a group of lines printed at once.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/run/messages.h"

namespace ktr {

// "**" in columns col and col + 1 (1-based), the line padded with blanks up to col - 1.
inline void gm_mark(plat::Line& l, int col) {
  std::string& s = l.text();
  if (s.size() < static_cast<std::size_t>(col - 1)) s.resize(static_cast<std::size_t>(col - 1), ' ');
  s += "**";
}

// The lines as message lines 1, 2, ... printed with one MESS_PRI; an empty text is a blank line.
inline void gm_print_group(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int k = 0;
  for (std::string_view s : lines) {
    ++k;
    if (s.empty()) mb.blank(k);
    else mb.set(k, s);
  }
  MESS_PRI(k);
}

}  // namespace ktr
