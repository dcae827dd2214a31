// BASCO: the BAS combinations. The reader leaves a flat list of terms (one per load-case
// number, in input order); at EXECD, BASCO_CRE indexes it by BAS identity in the BAS
// combination table and checks every reference, cycle and nesting depth, so that the
// evaluation, the accounts and the design-case files can trust the table.
#pragma once

#include "program/run/text.h"
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "program/common/word_record.h"
#include "program/run/items.h"
#include "program/run/stat_table.h"

namespace ktr {

// Load-case kind codes, looked up by name in this order.
enum LoadKind : int { KIND_ILC = 1, KIND_OLC, KIND_ELC, KIND_BAS, KIND_PLC, KIND_BLC, KIND_RESTART };
// Type codes of a term.
enum TermType : int { TYPE_ORDINARY = 1, TYPE_REAL_WAVE, TYPE_IMAG_WAVE, TYPE_FSFAC };

// One BAS term: seven words (0-based).
struct BasTerm : WordRecord<7> {
  static constexpr int kId = 0;      // BAS identity 1..99999999
  static constexpr int kKind = 1;    // load-case kind code
  static constexpr int kNumber = 2;  // load-case number (the nested identity for kind 4)
  static constexpr int kLdfac = 3;   // LDFAC identity, 0 none
  static constexpr int kFactor = 4;  // fixed factor (real), 0.0 with LDF=
  static constexpr int kType = 5;    // type code
  static constexpr int kStep = 6;    // construction-stage step of a RESTART term

  int id() const { return word_i(kId); }
  int kind() const { return word_i(kKind); }
  int number() const { return word_i(kNumber); }
  int ldfac() const { return word_i(kLdfac); }
  float factor() const { return word_f(kFactor); }
  int type() const { return word_i(kType); }
  int step() const { return word_i(kStep); }

  // (0, 0, 0, 0, 1.0, 1, 0).
  static BasTerm defaults();
};
static_assert(sizeof(BasTerm) == 28);

inline constexpr int BAS_ID_MAX = 99999999;

// The BAS term list ("BASCO_STO-1", "BASCO_STO-2").
StatTable<BasTerm>& basco_terms();
// The largest BAS identity ever stored (not reset by "INI").
int basco_largest_id();
// Appends one term per load-case number of the ranges (from the working term, field 3 set per
// number). status -1 (nothing stored) when the identity or the kind code is below 1.
void BASCO_STO(std::span<const Range> ranges, const BasTerm& work, int& status);

// One row of the BAS combination table.
struct BasRow {
  int first = 0;  // first term in the term list; 0: no such combination
  int last = 0;   // last term
  int elc = 0;    // 1: an ELC term, directly or nested
  int wave = 0;   // 1: a complex-wave OLC or ELC, or a term of type R or I, directly or nested
  int fsfac = 0;  // 1: a term of type F, directly or nested
  int restart = 0;  // the first RESTART term (its index in the term list), directly or nested; 0: none
};

// The BAS combination table: one row per BAS identity that has terms, found in constant time
// by identity; identities without terms have no row (all five columns 0).
class BasTable {
 public:
  void clear();
  // The row of identity id, nullptr when the combination has no terms.
  const BasRow* row(int id) const;
  BasRow* row(int id);
  // The position of the row of identity id among the rows (0-based), -1 when it has none, and
  // the row at a position.
  int position(int id) const;
  BasRow& at(int pos) { return rows_[static_cast<std::size_t>(pos)]; }
  const BasRow& at(int pos) const { return rows_[static_cast<std::size_t>(pos)]; }
  // A new row for identity id, all columns 0 (BASCO_CRE, and tests).
  BasRow& add_row(int id);
  // Number of rows, and their identities in the order they were added.
  int size() const { return static_cast<int>(rows_.size()); }
  std::span<const int32_t> ids() const { return ids_; }
  // Bytes held by the table (rows, identities and the index).
  std::size_t bytes() const;

  // Restart columns of a term (construction-stage restarts): the BAS combination that owns
  // it, the construction stage, the STEP-file number, the step record and step number, the
  // restart flag and the factor. Filled by the construction-stage restart.
  struct Restart {
    int owner = 0, stage = 0, step_file = 0, step_record = 0, step = 0, flag = 0;
    float factor = 0.0f;
  };
  std::vector<Restart> restart;  // restart[t - 1] (empty: no restart terms)

  // The first OLC term the walk met while the run has no OLC load cases (its combination
  // and OLC number; 0, 0: none): BASCO_OLC_CHE stops on it.
  struct MissingOlc {
    int bas = 0, olc = 0;
  };
  MissingOlc missing_olc;

 private:
  std::unordered_map<int32_t, int32_t> index_;  // identity -> row position
  std::vector<BasRow> rows_;
  std::vector<int32_t> ids_;
};
using BasRestart = BasTable::Restart;
BasTable& BAS_TAB();

// Builds the BAS combination table from the term list and checks every combination: the
// terms of one identity in one block, every referenced ILC, OLC, ELC, BAS, PLC and BLC
// present, no cycle and at most 15 nested levels. Returns only when all is consistent,
// otherwise the run stops. EXECD calls it when the term list is not empty.
void BASCO_CRE();
// BASCO_CRE in two steps, so that EXECD can check the restart terms between them: the build
// and the walk, which passes an OLC term over when the run has no OLC load cases at all and
// keeps the first such term (BasTable::missing_olc); and the stop on that term.
void BASCO_BUILD();
void BASCO_OLC_CHE();

// A RESTART= term adds a stored construction stage to the design cases of the BAS combination
// that holds it, and only where the run reads the STEP files (the linear in-house analysis);
// every other road passes the term over, so the design would take the stage as forces of 0.
// Stops the run, naming the BASCO ID and the term, when a design case (a DECAS BAS= record)
// designs a combination that holds a restart term the run will not read: directly when
// step_files_read is false (road: what the run has instead, for the message) or when the term
// names no stage (CS=), and always when it is reached only through a BAS term or designed in
// a fatigue case (LS=FLS). Needs BAS_TAB as BASCO_CRE built it.
void BASCO_RESTART_CHE(bool step_files_read, std::string_view road);

// The statement reader (the one reader signature of program/run/readers.h).
void BASCO_DMA(int count, Items& items, int len);

}  // namespace ktr
