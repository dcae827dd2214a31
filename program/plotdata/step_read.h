// The construction-step road of the plot data: a plot file of one construction stage reads
// its design sections from the stage's STEP file instead of the design-case file. While such
// a file is prepared and written the step mode is on: the plot section list holds STEP-file
// section indices, the step records of the file's result states are held in STEPDEPR_ARR
// (the step file state's `depr`), and GET_XSEC loads a point's section block and, for every
// state, the step's result record put into a design-case block as the check kernels read it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/common/step_layout.h"

namespace ktr {

// Step mode: on, and the number of result states of the file (the stage's cases).
struct PlotStepMode {
  bool on = false;
  int states = 0;
};
PlotStepMode& plot_step_mode();
inline bool plot_step_on() { return plot_step_mode().on; }

// Turns step mode on for its lifetime and restores what it found: the mode, the step
// records of the STEP file state and the design-section record pointer.
class PlotStepScope {
 public:
  explicit PlotStepScope(int states);
  ~PlotStepScope();
  PlotStepScope(const PlotStepScope&) = delete;
  PlotStepScope& operator=(const PlotStepScope&) = delete;

 private:
  PlotStepMode saved_;
  std::vector<StepRec> depr_;
  StepRec cur_;
};

// STEPDEPR_ARR: step records 1 .. S of the current STEP file (GET_STEPLC, location label
// "ELEM_XTR_STEPDEPR_1").
void plot_step_records(int states);
// The step record of state c made the current load-case record, as GET_STEPLC(c) reads it,
// from STEPDEPR_ARR (no file read); a state outside it stops the run naming the location.
void plot_step_state(int c, std::string_view location);

// The section block of the STEP section at list position `ref` into SECTION_CUR.
void PLOT_STEP_RD(std::int64_t ref, std::string_view location);
// The STEP result record of that section for the current state; -1 reads nothing.
void PLOT_STEP_RD2(std::int64_t ref, std::string_view location);
// The current STEP result record into design-case block 1 of the design-section record
// (words 2, 4, 5, 6-13, 14-19 into 1, 4, 9, 11-18, 40-45; words 32-39 set to 0; the others
// kept), and makes block 1 the current design case. The location is not used.
void SECREC_SET(std::string_view location);

// In step mode, GET_XSEC's read of the point at `ref`: its section block and layers, and
// design-case block c (1 .. states) holding what block 1 holds after SECREC_SET for state c,
// block 1 cleared before the first state.
void plot_step_point(std::int64_t ref, std::string_view location);
// The rebar and tendon layers of the loaded STEP section, which its STEP section block does
// not carry: those of the same section (part, F, H) of the design-case file, none when it has
// no such section. SECTION_CUR stays the STEP section block.
void plot_step_layers(std::string_view location);
// Makes design-case block c the current one for the check kernels (step mode only).
void plot_step_case(int c);

// The displacement of external node `number` in state c from the STEP file: its node record
// (from the STEP node table) gives the node's index among the state's displacement records.
// False when the node has no record. A node number beyond the table or an index outside the
// state's displacement records stops the run naming the STEP file, record and node.
bool plot_step_node_disp(std::int64_t number, int c, std::array<float, 3>& u);

// SEQ of a construction-step plot file over its states, keyed by characters 85 to 164 of
// their step records.
void LSEQ_CRE2(int lc, int states);

// The limit-state code, tightness reference and the state's case text (characters 85 to
// 164) of state c; 0 or blanks outside STEPDEPR_ARR.
int plot_step_ls(int c);
int plot_step_tight_ref(int c);
std::string_view plot_step_text(int c);

}  // namespace ktr
