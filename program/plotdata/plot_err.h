// The error end of a plot file: when the writer library refuses a step, PLOT_ERR prints one
// block naming the writer's status and message, the plot file and part being written, the
// last design section read and the writing step (its site number), and ends the run.
#pragma once

#include <optional>
#include <string_view>

#include "program/run/text.h"

namespace ktr {

// What is being written; both blank until the plot writer sets them.
struct PlotErrorContext {
  Text<64> file;
  Text<8> part;
};
PlotErrorContext& plot_error_context();

// status: the writer's status; message: its message text; site: the step that failed (the
// block has no DEBUG-location line without one).
[[noreturn]] void PLOT_ERR(int status, std::string_view message, std::optional<int> site = std::nullopt);

}  // namespace ktr
