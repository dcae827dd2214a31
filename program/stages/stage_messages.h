// The message helpers of the stage analysis: a block of lines printed through MESS_BUF, the
// error stop of a block, an I field, and the NL_ELM word of an element.
#pragma once

#include <initializer_list>
#include <string>

namespace ktr {

// Prints the lines as one block; an empty text is a blank line.
void stage_print(std::initializer_list<std::string> lines);
// The lines as lines 2.. of an error block (line 1 blank), then ERROR_STOP.
[[noreturn]] void stage_stop(std::initializer_list<std::string> lines);
// v right-aligned in w characters (asterisks when it does not fit).
std::string i_field(int w, long long v);
// NL_ELM word w of element e; 0 for an element the table does not hold.
int nl_word(int w, int e);

}  // namespace ktr
