// The walk of a result section over the section points of one part, spread over the plot
// file's helpers where it can be: each point read (GET_XSEC) and its values made and stored
// at its position, so that the values are those of the serial walk whichever thread makes
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "program/plotfiles/vqfil_exe.h"

namespace ktr {

// point(j, ref, keep): reads section point j (0-based, list position ref) and makes its
// values, storing them (at position j only) when keep is set; with keep clear it only takes
// the records that point leaves, as the serial walk does before the next point.
using PlotPoint = std::function<void(std::size_t j, std::int64_t ref, bool keep)>;

// Every point of part p, as the serial walk: on one design thread, in a construction step,
// with the General Method's layer records or where the plot data store does not hold every
// point of the part, one point after another on this thread. Else the points but the last
// run in runs of consecutive points on the helpers and this thread, each run with records of
// its own taken from the run's (and first the point before it, not kept); then the last one
// on this thread (the one before it first), so that the run's records are left as the serial
// walk leaves them. A run that stops, throws or puts a line is not taken: reset() clears what
// the walk stores and the serial walk runs again, with its lines and its stop.
void spread_points(PlotFrame& fr, int p, const PlotPoint& point, const std::function<void()>& reset);

// The points of a run, at least (a walk of fewer than two runs stays on this thread).
inline constexpr std::size_t kPlotPointRun = 32;

}  // namespace ktr
