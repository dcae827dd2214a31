/*
 * Makes the plot file of one construction stage. VQFIL_STP builds the request list from the
 * statements of the current stage, stores it in the shared VQPL list, writes its first entry
 * inside a PlotStepScope and empties the list again. stage_plot_cases supplies the case count for
 * that scope.
 */
#include "program/plotfiles/plot_step.h"

#include <algorithm>
#include <string>

#include "program/plotdata/step_read.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/femodel/stage_data.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

std::vector<Vqplf> stage_plot_file(const StatTable<VqfilRec>& statements, std::span<const PartRecord> parts, int stage) {
  std::vector<Vqplf> files;
  for (const VqfilRec& s : statements) {
    if (s.stage != stage) continue;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const PartRecord& part = parts[p];
      if (!plot_part_selected(s, part)) continue;
      Vqplf f;
      f.file = std::string(s.file.raw().substr(0, 32));
      f.binary = s.binary;
      f.request = s.request.raw();
      f.per_case = s.per_case;
      f.load_case = s.load_case;
      take_options(f, s);
      VqPart q;
      q.name = part.name();
      q.ranges.push_back(plot_part_range(s, part));
      q.model_index = static_cast<int>(p) + 1;
      f.parts.push_back(std::move(q));
      // assign keeps a single entry, so a later selected part or statement of the stage replaces
      // the earlier one.
      files.assign(1, std::move(f));
    }
    plot_add_rem_fou(files, s);
  }
  return files;
}

int stage_plot_cases(int k) {
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  // k counts from 1; a number outside the table has no cases.
  if (k < 1 || static_cast<std::size_t>(k) > t.size()) return 0;
  const StepcsRec& r = t[static_cast<std::size_t>(k - 1)];
  // The stored counts are clamped so that no more than MAX_RANGES ranges are asked for, whatever
  // the record holds.
  const int n1 = std::clamp(rec_i(r, stpcs::NSTORE), 0, stpcs::MAX_RANGES);
  const int n2 = std::clamp(rec_i(r, stpcs::NRANGES2), 0, stpcs::MAX_RANGES);
  const long long n = RANGE_COUNT(ranges_of(r, stpcs::STORE, n1)) + RANGE_COUNT(ranges_of(r, stpcs::RANGES2, n2));
  // Summed as long long and capped at 2^30, so the result fits an int.
  return static_cast<int>(std::clamp<long long>(n, 0, 1 << 30));
}

void VQFIL_STP(int k) {
  // A hook that returns true takes the place of the whole routine, warnings included.
  if (stage_hook(&StageSolutionHooks::vqfil, k)) return;
  if (VQFIL_TABLE().empty()) {
    plot_warning("***WARNING :  No files are requested in VQFIL");
    return;
  }
  const int stage = STAGE_STATE().stage_no;
  const int ncases = stage_plot_cases(k);
  VQPL() = stage_plot_file(VQFIL_TABLE(), step_state().dec_part, stage);
  if (VQPL().empty()) {
    plot_warning("***WARNING : no plot file was made in step " + i_field(4, stage));
    return;
  }
  Vqplf& f = VQPL().front();
  {
    // The inner block ends the scope right after the writing, before VQPL is cleared; f refers
    // into VQPL, so the list must stay untouched until then.
    PlotStepScope scope(ncases);
    plot_write_file(f, "VQFIL_STP");
  }
  VQPL().clear();
}

}  // namespace ktr
