// Small helpers shared by the material statement readers: item values, the syntax stop,
// printing of text blocks and the location lines of the data sheets.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/run/text.h"

namespace ktr::matread {

// Prints the lines through the message buffer, in blocks.
void print_lines(std::span<const std::string_view> lines);
void print_line(std::string_view line);
// Prints the composed lines 1..n of a block (a vector of texts).
void print_block(std::span<const std::string> lines);

// Ends the run with " <first>" and the item as the two message lines.
[[noreturn]] void syntax_stop(std::string_view first, const Item& item);

// The same with the item on the message line itself (one message line).
[[noreturn]] void syntax_stop_inline(std::string_view first, const Item& item);

// Values behind "=". False when the parser's status is negative.
bool int_item(const Item& it, int& v);
bool range_item(const Item& it, int& from, int& to);
bool realp_item(const Item& it, float& v);
bool real_item(const Item& it, float& v);
// The three characters from 0-based column `col`, read as an integer.
bool grade_at(const Item& it, int col, int& grade);
// The eight characters after "PA=".
std::string_view part_of(const Item& it);
// The first seven characters of the item.
std::string first7(const Item& it);

// A key and its value in a data-sheet line: six blanks, the key, the value, the text.
std::string data_line(std::string_view key, const plat::Line& value, std::string_view text);

}  // namespace ktr::matread
