// The error end of the material statements and look-ups: the lines are the message lines 2..N
// of the error stop (line 1 is the blank line the stop puts first).
#pragma once

#include <string>
#include <vector>

namespace ktr {

[[noreturn]] void materials_stop(const std::vector<std::string>& lines);

// The lines of the last stop (for tests).
std::vector<std::string>& materials_last_stop();

}  // namespace ktr
