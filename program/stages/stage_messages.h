// The message helpers of the stage analysis: a block of lines printed through MESS_BUF, the
// error stop of a block, an I field, and the NL_ELM word of an element.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "program/femodel/stage_data.h"

namespace ktr {

// Prints the lines as one block; an empty text is a blank line.
void stage_print(std::initializer_list<std::string> lines);
// The lines as lines 2.. of an error block (line 1 blank), then ERROR_STOP.
[[noreturn]] void stage_stop(std::initializer_list<std::string> lines);
// v right-aligned in w characters (asterisks when it does not fit).
std::string i_field(int w, long long v);
// The heading of a stage: a blank line, 70 dashes, " Enter construction stage: <CS> Name:
// <TXT>", the kind line, the time line and a blank line; the blanks after "=" and "-" are
// squeezed out of the first 120 characters of the stage line and the first 80 of the others.
void stage_heading(const StepcsRec& st, std::string_view kind, std::string_view time);
// A STEPCO record as a user writes it: "STEPCO CS=3 IDA=1 IDD=2 OLC=2", with CSG=, IDD=, LF=,
// TYP=G, BAS= and OLC= where they are given (not their defaults).
std::string stepco_text(const StepcoRec& r);
// NL_ELM word w of element e; 0 for an element the table does not hold.
int nl_word(int w, int e);

}  // namespace ktr
