// The reader of a section point's design section: the section at a position of the plot
// section list loaded into SECTION_CUR, its design-case blocks, its fatigue records and its
// rebar and tendon layers (GET_XSEC), from the plot data store where it holds the kind, else
// from the design-case and fatigue files. The location label names the plot section in the file readers'
// error reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace ktr {

// In step mode (program/plotdata/step_read.h) the section comes from the STEP file with its
// states' results in the design-case blocks.
// ref: a position in the plot section list (1-based). A position outside the list stops the
// run naming the location.
void GET_XSEC(std::int64_t ref, std::string_view location);

}  // namespace ktr
