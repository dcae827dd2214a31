// The construction-stage data that the STEP files are built from: the STEPCS and STEPCO
// records, the combination map, the state of the stage being analysed and the buffers the
// stage analysis fills before the STEP record routines write them. The stage statements and
// the stage driver fill them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "program/common/word_record.h"

namespace ktr {

// STEPCS record, 928 bytes (word numbers 1-based as in the layout: word 1 CS=, words 5-34
// STORE= triples, word 35 their count; the last 32 bytes the TXT= text; every word in
// stage_tables.h). defaults(): the record of a STEPCS statement without items.
struct StepcsRec : WordRecord<232> {
  int32_t word(int k) const { return word_i(k - 1); }
  void set_word(int k, int32_t v) { set_i(k - 1, v); }
  std::string_view txt() const { return text(224, 32); }
  static StepcsRec defaults();
};
static_assert(sizeof(StepcsRec) == 928);
std::vector<StepcsRec>& STEPCS_SETS();

// STEPCO record, 80 bytes: word 3 IDA=, word 4 IDD=, word 9 limit-state code, bytes 36-67
// the name (every word in stage_tables.h).
struct StepcoRec : WordRecord<20> {
  int32_t word(int k) const { return word_i(k - 1); }
  void set_word(int k, int32_t v) { set_i(k - 1, v); }
  std::string_view name() const { return text(9, 32); }
  static StepcoRec defaults();
};
static_assert(sizeof(StepcoRec) == 80);
std::vector<StepcoRec>& STEPCO_SETS();

// COMBMAP(c, 2) IDA= and COMBMAP(c, 3) IDD= of load combination c, and the current c.
struct CombMap {
  std::vector<std::array<int32_t, 3>> rows;   // rows[c - 1]
  int current = 0;
  int ida(int c) const { return rows[static_cast<size_t>(c - 1)][1]; }
  int idd(int c) const { return rows[static_cast<size_t>(c - 1)][2]; }
};
CombMap& COMBMAP();

struct StageState {
  int file_index = 1;   // position of the stage's STEPCS record
  int stage_no = 0;     // CS= of the stage
  int steps = 0;        // S
  int nsec = 0;         // design sections of the stage model
  int nnode = 0;        // nodes of the stage model
  int current_step = 0;
  int pass = 1;         // pass counter of the stage loop
  std::vector<int> step_file;   // STEP-file number per construction step
};
StageState& STAGE_STATE();

using StepResultRow = std::array<uint32_t, 25>;
std::array<StepResultRow, 2>& STEPDRES();
using StressLayers = std::array<float, 720>;
StressLayers& STRE_LAY();
using NodeDispRow = std::array<uint32_t, 8>;

}  // namespace ktr
