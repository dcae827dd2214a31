#include "program/plotfiles/plot_step.h"

#include <string>

#include "program/plotdata/elem_xtr.h"
#include "program/plotdata/step_read.h"
#include "program/plotfiles/vqfil_exe.h"
#include "program/projectfiles/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/stages/stage_data.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_tables.h"

namespace ktr {

namespace {

void warn(const std::string& text) {
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, text);
  MESS_PRI(2);
  ++run_info().warnings;
}

}  // namespace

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
      files.assign(1, std::move(f));
    }
    const Text<8>& pa = s.area.part;
    if (pa == "REM" || pa == "FOU") {
      if (files.empty()) {
        warn("***WARNING :  VQFIL ... PA=" + pa.str() + " is given before any plot file; the part is left out");
        continue;
      }
      VqPart q;
      q.name = pa.raw();
      files.front().parts.push_back(std::move(q));
    }
  }
  return files;
}

int stage_plot_cases(int k) {
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  if (k < 1 || static_cast<std::size_t>(k) > t.size()) return 0;
  const StepcsRec& r = t[static_cast<std::size_t>(k - 1)];
  const int n1 = std::clamp(rec_i(r, stpcs::NSTORE), 0, stpcs::MAX_RANGES);
  const int n2 = std::clamp(rec_i(r, stpcs::NRANGES2), 0, stpcs::MAX_RANGES);
  const long long n = RANGE_COUNT(ranges_of(r, stpcs::STORE, n1)) + RANGE_COUNT(ranges_of(r, stpcs::RANGES2, n2));
  return static_cast<int>(std::clamp<long long>(n, 0, 1 << 30));
}

void VQFIL_STP(int k) {
  if (stage_hook(&StageSolutionHooks::vqfil, k)) return;
  if (VQFIL_TABLE().empty()) {
    warn("***WARNING :  No files are requested in VQFIL");
    return;
  }
  const int stage = STAGE_STATE().stage_no;
  const int ncases = stage_plot_cases(k);
  VQPL() = stage_plot_file(VQFIL_TABLE(), step_state().dec_part, stage);
  if (VQPL().empty()) {
    warn("***WARNING : no plot file was made in step " + i_field(4, stage));
    return;
  }
  Vqplf& f = VQPL().front();
  {
    PlotStepScope scope(ncases);
    int status = 0;
    ELEM_XTR(f.parts, status);
    if (status < 0) {
      MessBuf& mb = mess_buf();
      mb.set(1, "");
      mb.set(2, " ELEM_XTR called from VQFIL_STP ");
      MESS_PRI(2);
      ERROR_STOP(2);
    }
    if (f.parts.empty())
      warn("***WARNING :  QLM plot file " + f.file.str() + " has no parts to plot; it is not written");
    else
      VQFIL_EXE(f);
  }
  VQPL().clear();
}

}  // namespace ktr
