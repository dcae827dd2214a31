// The result states of a plot file: 1 "Properties", 2 "Peak results" (more than one plot
// case), c + 2 for plot case c (per-case values on), then one state per load-factor identity
// (LF requested, LDFAC statements given, per-case values on), and the state-info block that
// names them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "program/plotfiles/plot_file.h"

namespace ktr {

struct PlotState {
  int number = 0;
  float ref = 0.0f;
  int type = 2;
  std::string name;
  bool operator==(const PlotState&) const = default;
};

struct PlotStates {
  std::vector<PlotState> states;
  int s0 = 1;                          // the last state before the load-factor states
  std::vector<std::int32_t> ldf_ids;   // the load-factor identities of the LDF states
};

// ncases plot cases whose texts case_text(c) gives (c from 1); per_case the file's per-case
// flag (non-zero on); ldfac_ids the distinct LDFAC identities in the order first given.
PlotStates plot_states(int ncases, int per_case, std::string_view request,
                       const std::function<std::string(int)>& case_text,
                       const std::vector<std::int32_t>& ldfac_ids);

// Writes the state-info block (sites 110 to 115).
void write_state_info(PlotFile& file, const PlotStates& s);

}  // namespace ktr
