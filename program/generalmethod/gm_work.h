// The General Method's work on one section: the layer model, the design case's concrete set
// and limit state, the membrane and the shell responses, the principal directions of the last
// layer state, the section's work-file record and the result records it leaves for the
// RES-file. The run keeps one; a design thread's section keeps its own in its SectionWork
// (made from the run's at its first use there), so that sections are solved side by side.
#pragma once

#include <cstdint>
#include <vector>

#include "program/checks/section_work.h"
#include "program/feresults/gm_result_record.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_membrane.h"
#include "program/generalmethod/gm_shell.h"

namespace ktr {

struct GmWork : SectionWorkPart {
  GmLayers layers;
  GmCase kase;
  GmMembrane membrane;
  GmShell shell;
  double pdir[9] = {};                 // the principal direction matrix of the last PRINC3_DP
  std::vector<std::uint32_t> rec;      // one work-file record
  // The section's result records not yet on the RES-file, and their record numbers (a section
  // solved apart writes them with the section, in section order).
  std::vector<GmResultRecord> results;
  std::vector<long long> numbers;
  std::size_t nresults = 0;
  // The section as the verification printout read it (its layer model and what GET_DSEC
  // reads: the section record, its layers and its design-section tables): each design case of
  // the printout starts from it.
  struct Read {
    GmLayers layers;
    SectionCurRecord sc = SectionCurRecord::initial();
    RlaySec rlay;
    TlaySec tlay;
    std::vector<DecRlayWords> rlay_slots;
    std::vector<DecTlayWords> tlay_slots;
    std::vector<DresRec> dres;
    std::vector<TresRec> tres;
  } ver;

  // The kept result records to the RES-file, in the order they were made: a run of
  // consecutive record numbers (the design cases of a section) in one transfer.
  void write_results();
  // The run's work takes this one; the results it still holds go to the RES-file.
  void leave_run_records() override;
};

// The work of the section the calling thread solves: the one its SectionWork holds, else the run's.
GmWork& gm_work();

// The record of a result to the RES-file: at once on the run's work, kept for the section's
// write in a section solved apart.
void gm_result_put(long long number, const GmResultRecord& rec);
// The kept result records of the current work to the RES-file, in the order they were made.
void gm_results_write();

}  // namespace ktr
