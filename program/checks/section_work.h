// The work of one design section: what the engines of a design loop read and write for the
// section they solve (its record, its rebar and tendon layers, its design-section tables, the
// layer results, RESPO's work data, the current design case and its DECAS record, the
// section's thickness tolerance, the OLC record its fatigue cases read and the one its layers
// are made with), and the loop that solves sections side by side on the design threads.
//
// The engines reach these records through their accessors (SECTION_CUR, RLAY_SEC, TLAY_SEC,
// dec_tables, LAYER_RESULTS, respo_work, DECAS_CUR, the design-case cursor,
// section_tolerance, olc_folc and olc_section_ahead); each accessor serves the work its thread
// has bound, and the run's own records on a thread that has bound none, so the serial callers
// are unchanged.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "program/checks/desig_cal.h"
#include "program/checks/layer_results.h"
#include "program/checks/respo.h"
#include "program/common/dec_olc.h"
#include "program/common/decas_record.h"
#include "program/common/design_parameters.h"
#include "program/common/rlay_sec.h"
#include "program/common/section_cur.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/design_case_table.h"
#include "program/run/messages.h"

namespace ktr {

// Records of its own that an engine above the section checks keeps for the section it solves
// (the General Method's layer model and responses): made by that engine at its first use in a
// work and reached through section_work_bound(); the loop hands it back with the other records.
struct SectionWorkPart {
  virtual ~SectionWorkPart() = default;
  // The run's own records take what the section left (the end of the loop, or its stop).
  virtual void leave_run_records() = 0;
};

// The records a section starts from, as the run's own records stand when it starts
// (take_run_records); a slot of the loop made later copies them whole from the loop's first.
struct SectionRunRecords {
  SectionCurRecord sc = SectionCurRecord::initial();
  RlaySec rlay;
  TlaySec tlay;
  DecTables tables;
  LayerVector layers{};
  RespoWork respo;
  DecasRec decas = DecasRec::defaults();
  CaseCursor cursor;
  SectionTolerance tolerance;
  OlcSectionAhead olc_section;   // the section's OLC record, when its loop has read it ahead
};

struct SectionWork : SectionRunRecords {
  FatigueAhead fatigue;
  std::unique_ptr<SectionWorkPart> part;
};

// Fills w's run records with the run's own records as they stand now (what the serial loop
// starts a section with); read, not changed, so a helper may call it while the run's thread
// waits.
void take_run_records(SectionWork& w);
// Binds every accessor of the calling thread to w (nullptr: back to the run's own records).
void bind_section_work(SectionWork* w);
namespace section_work_detail {
extern thread_local constinit SectionWork* bound;
}
// The work the calling thread has bound (in a solve, and in a read or write of the loop on
// more than one thread); nullptr on a thread that works on the run's own records. Inline: the
// General Method's accessors ask for it in their inner loops.
inline SectionWork* section_work_bound() { return section_work_detail::bound; }

// The loop over design sections 1 .. n:
//   read(i)   on the run's thread, in section order (GET_DSEC and what goes with it);
//   solve(i)  on a design thread, with the section's work bound and its listing lines kept;
//   write(i)  on the run's thread, in section order, after the section's lines are printed.
// The listing and the files are those of the serial loop for every thread count: the lines
// of a section are printed in section order, its records are written in section order, and
// the thickness tolerance and the records each section leaves are the serial run's. A stop in
// section k ends the run as the serial loop would: sections 1 .. k-1 written, the lines of
// section k before its stop printed, then the stop; nothing of later sections.
// threads <= 1: one section after another on the run's thread, with the run's own records.
// ahead: the sections in flight (read, being solved, or solved and waiting for their write) a
// design thread, at least 1. The write of a section waits for every section before it, so a
// section that takes far longer than the others holds up as many after it as the window has:
// a loop of single sections (the design modes) keeps many, one whose items are large blocks
// of sections few (the default).
inline constexpr int kAheadPerThread = 4;
void design_sections(int n, int threads, const std::function<void(int)>& read,
                     const std::function<void(int)>& solve, const std::function<void(int)>& write,
                     int ahead = kAheadPerThread);
// The same loop over the sections of a list, in the list's order (each section at most once;
// a pass over some of the sections): the stop and the records are those of the serial loop
// over the list.
void design_sections(const std::vector<int>& sections, int threads, const std::function<void(int)>& read,
                     const std::function<void(int)>& solve, const std::function<void(int)>& write,
                     int ahead = kAheadPerThread);

}  // namespace ktr
