// The stops of the section and node record routines of the project files (DEC-, STEP- and
// OLC-file): a number outside the file and a failed transfer. `first` is line 2 of the block:
// the routine and, for a transfer, the key of the record number that follows it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ktr {

// A section index outside 1..last.
[[noreturn]] void section_range_stop(std::string_view first, int n, int last, std::string_view location);
// Lines 2 to 5 of a failed transfer of section record rec; section_io_stop adds the stop.
void section_io_lines(std::string_view first, long long rec, int ios, std::string_view location);
[[noreturn]] void section_io_stop(std::string_view first, long long rec, int ios, std::string_view location);
// A node number k (in a field of `width`) outside 1..last; `cause`, when given, the lines after
// the block that say where the number came from.
[[noreturn]] void node_range_stop(std::string_view first, int k, int width, int last,
                                  std::initializer_list<std::string> cause = {});
[[noreturn]] void node_io_stop(std::string_view first, long long rec, int ios);

}  // namespace ktr
