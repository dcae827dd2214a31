// The design-case data that the design-case files store and restore: the DEPAR block, the
// design-case counts by limit state, the counts of design, fatigue and wave cases, the DECAS
// records and the BAS combination table. The readers DEPAR, DECAS, BASCO and the design-case
// checks fill them; the project files only store, restore and read them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/materials/word_record.h"

namespace ktr {

// DEPAR_BLOCK: 19 words, written whole to DEC-file record 4. Word numbers 1-based.
struct DeparBlock {
  std::array<int32_t, 19> w{};
  static constexpr int kDCod = 16, kDesignMode = 17, kTresFlag = 18;
  int32_t& word(int k) { return w[static_cast<size_t>(k - 1)]; }
  int32_t word(int k) const { return w[static_cast<size_t>(k - 1)]; }
};
DeparBlock& DEPAR_BLOCK();
// Back to the state after DEPAR "INI": all 0 but D_COD 1 and the design mode -1.
void DEPAR_BLOCK_INI();
void set_design_mode(int mode);
int tres_flag();

// LS_COUNTS: design cases with limit-state code 0 (none), 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS.
std::array<int32_t, 6>& LS_COUNTS();

// Counts of the run (set by the design-case checks, restored by an attach, totalled by a
// merge): NDC ordinary design cases, NFAT fatigue design cases, wave cases.
struct DesignCounts {
  int ndc = 0, nfat = 0, nwave = 0;
};
DesignCounts& design_counts();

// One DECAS record (420 bytes). Word numbers 0-based.
struct DecasRec : WordRecord<105> {
  static constexpr int kKind = 0;       // 1 ILC .. 6 BLC, 7 RESTART
  static constexpr int kCrack = 1;      // DCW= crack-width set identity
  static constexpr int kLimit = 2;      // 0 none, 1 ULS .. 5 FLS
  static constexpr int kNVers = 3, kVerMask = 4, kNPhase = 5;
  static constexpr int kPorosity = 6, kFsfac = 7, kWpare = 8, kTight = 9;
  static constexpr int kFurther140 = 10, kFurther208 = 11, kBasWord = 12;
  static constexpr int kBasBytes = 13;  // 16 bytes (13-16)
  static constexpr int kCarried = 24;   // real carried into word 2 of the DRES blocks
  static constexpr int kNTrip = 25;
  static constexpr int kTriplets = 26;  // 10 x (from, to, step), 26-55
  static constexpr int kPhases = 56;    // 24 phase angles, 56-79
  static constexpr int kText = 80;      // TXT=, 80 characters, 80-99
  static DecasRec defaults();
};
static_assert(sizeof(DecasRec) == 420);
std::vector<DecasRec>& decas_table();

// BAS combination table: row per BAS identity (first and last term, word 4: versions
// involved) and the 7-word terms, 1-based.
struct BasRow {
  int first = 0, last = 0, versions = 0;
};
// Restart columns of a term: the BAS combination that owns it, the construction stage, the
// STEP-file number, the step record and step number, the restart flag and the factor.
struct BasRestart {
  int owner = 0, stage = 0, step_file = 0, step_record = 0, step = 0, flag = 0;
  float factor = 0.0f;
};
struct BasTable {
  std::vector<BasRow> rows;                      // rows[id - 1]
  std::vector<std::array<int32_t, 7>> terms;     // terms[t - 1]
  std::vector<BasRestart> restart;               // restart[t - 1] (empty: no restart terms)
  const BasRow* row(int id) const {
    return (id >= 1 && id <= static_cast<int>(rows.size())) ? &rows[static_cast<size_t>(id - 1)]
                                                             : nullptr;
  }
};
BasTable& BAS_TAB();

}  // namespace ktr
