// STEP files: one per construction stage, unit 99 + the stage's file index, records of 720
// words. Record 1 the 13 header counts, 2 to 8 as the DEC-file's header records, then the
// step records, the design-section blocks, the section results per step, the node records,
// the node displacements per step and the element stresses per step. The process-wide STEP
// file state below is the file in use; the record routines work on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"
#include "program/common/part_index.h"
#include "program/common/part_tab.h"
#include "program/run/text.h"

namespace ktr {

inline constexpr int STEP_RECL = 720;
inline constexpr int STEP_HEAD_WORDS = 13;

// Step record, 212 bytes (word = byte offset / 4).
struct StepRec : WordRecord<53> {
  static constexpr int kStage = 0, kText = 1, kName = 21, kKind = 41, kIdent = 42;
  static constexpr int kLimName = 44, kLimCode = 46;
  static constexpr int kFirstSec = 47, kNSec = 48, kFirstNode = 49, kNNode = 50;
  static constexpr int kFirstStress = 51, kNStress = 52;
  static StepRec empty();
  std::string_view name() const { return text(kName, 80); }
};
static_assert(sizeof(StepRec) == 212);
// A step whose record fields (first records and counts, words 48 to 53) are all 0 was never
// stored: its stage wrote no results under it.
inline bool step_stored(const StepRec& r) {
  for (int w = StepRec::kFirstSec; w <= StepRec::kNStress; ++w)
    if (r.word_i(w) != 0) return true;
  return false;
}

// STEP_SECMAP: (part, F position, H position) -> design-section index, -1 where none.
struct StepSecMap : PartIndex {};

struct StepState {
  int unit = 0, recl = 0;
  int S = 0, P = 0, N = 0, M = 0, nsr = 0;
  int next_free = 0;
  Name nf_path, of_path, nf_name, of_name;
  int new_flag = -1;    // 1 NF= path given, -1 none, 0 scratch made
  Item doc;             // record 2
  int nfof_count = 0;   // NF= and OF= items of the run
  int reloc = 0, srloc = 0, telay = 0, reres = 0;   // header words 5-8
  std::vector<StepRec> depr;   // STEPDEPR_ARR
  StepRec cur;                 // STEP_CUR
  StepSecMap secmap;           // STEP_SECMAP
  std::vector<int32_t> nodrec; // STEP_NODREC
  std::array<uint32_t, 25> drec{};   // STEP_DREC
  std::array<uint32_t, 8> ndis{};    // node displacement buffer
  std::vector<PartRecord> dec_part;  // DEC_PART of the stage model
};
StepState& step_state();
void step_state_reset();
// Takes the counts S, P, N, M and NSR from the words of record 1 (words 1, 3, 4, 9 and 10).
void step_take_counts(const uint32_t* w);

// Record arithmetic (K elements of the in-house model).
long long step_rec_step(int i);
long long step_rec_section(int n);
long long step_rec_node(int k);
long long step_first_result(int i);
long long step_first_ndis(int i);
long long step_first_stress(int i, int k_elems);

// The STEPFI statement, the creation of the STEP file and its updates.
struct Items;

}  // namespace ktr
