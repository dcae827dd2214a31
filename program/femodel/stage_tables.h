// The tables of the construction-stage analysis: the word numbers of the STEPCS, STEPCO and
// STEPEL records, the boundary-condition file list, the tables the initialisation builds
// (STEPLC, N_STEPCOMBS, STEP_UNIT, STEPCOMB_COUNT), the stage arrays of the loop (BCNF, SDIS,
// STEPDIST, NSNOD and the counters of an event) and the restart table RESTART_FILE_INFO.
// The element tables the kernels read (CELM_STP, STEPEL_TAB, SNOD_STP, CSTR_LAY,
// STRE_LAY_CHG) are declared in ihex_stage_services.h, the STEP-file tables (STEPCS_SETS,
// STEPCO_SETS, COMBMAP, STAGE_STATE) in stage_data.h; all are defined in stage_tables.cpp.
//
// The current-stage variables live in STAGE_STATE, where the STEP-file routines read them:
//   CUR_STAGE_IDX  = STAGE_STATE().file_index   (position of the stage in STEPCS_SETS)
//   CUR_STAGE_CS   = STAGE_STATE().stage_no     (its stage number)
//   CUR_STAGE_NCOMB = STAGE_STATE().steps       (step records of its STEP file)
//   CUR_STEPCOMB   = COMBMAP().current, also STAGE_STATE().pass (set_cur_stepcomb)
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"
#include "program/run/items.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"
#include "program/femodel/ihex_stage_services.h"
#include "program/femodel/stage_data.h"

namespace ktr {

// STEPCS record words (1-based).
namespace stpcs {
inline constexpr int CS = 1, TYPE = 2, DAY = 3, INTERVAL = 4, STORE = 5, NSTORE = 35,
                     RANGES2 = 36, NRANGES2 = 66, FLAG_IDA = 67, FLAG_IDD = 68, TMP = 69,
                     CANT = 70, SUBSTEPS = 71, TAB = 72, QLM = 113, LS = 129, PA = 130,
                     NFS = 132, NHS = 133, FS = 134, HS = 164, NENR = 194, ENR = 195, TXT = 225;
inline constexpr int TAB_LEN = 164, QLM_LEN = 64, TXT_LEN = 32, MAX_RANGES = 10;
}  // namespace stpcs

// STEPCO record words (1-based).
namespace stpco {
inline constexpr int CS = 1, CSG = 2, IDA = 3, IDD = 4, LF = 5, GTYP = 6, BAS = 7, OLC = 8, LS = 9,
                     TXT = 10, COMB = 18, STAGE = 19;
}  // namespace stpco

// STEPEL record words (1-based).
namespace stepel {
inline constexpr int CS = 1, STAGE = 2, ELS = 3, LAR = 4, TID = 5, NTID = 35, ALL = 36,
                     ELS_OUT = 37, LAR_OUT = 38, BCF = 39, RH = 40, CTY = 41, FACS = 42, AGES = 43,
                     AGEC = 44, AGE_FACTOR = 45, SHA = 46, SHC = 47, TFAC = 48, FCM = 49, CRI = 50;
}  // namespace stepel

// 1-based word access of the stage records.
template <int N>
inline int32_t rec_i(const WordRecord<N>& r, int k) { return r.word_i(k - 1); }
template <int N>
inline float rec_f(const WordRecord<N>& r, int k) { return r.word_f(k - 1); }
template <int N>
inline void set_rec_i(WordRecord<N>& r, int k, int32_t v) { r.set_i(k - 1, v); }
template <int N>
inline void set_rec_f(WordRecord<N>& r, int k, float v) { r.set_f(k - 1, v); }
// The n (first, last, step) triples of a record from word k.
template <int N>
inline std::vector<Range> ranges_of(const WordRecord<N>& r, int k, int n) {
  std::vector<Range> v;
  for (int i = 0; i < n && i < stpcs::MAX_RANGES; ++i)
    v.push_back({rec_i(r, k + 3 * i), rec_i(r, k + 3 * i + 1), rec_i(r, k + 3 * i + 2)});
  return v;
}

// Appends r to a statement table whose first record takes room for `first` records and whose
// room doubles when it is full; a failed allocation ends the run through ALLOC_ERR with
// label1 (first room) or label2 (growth). The records already stored do not change.
template <class Rec>
void table_append(std::vector<Rec>& t, const Rec& r, std::size_t first, std::string_view label1,
                  std::string_view label2) {
  if (t.size() == t.capacity()) {
    const bool grow = t.capacity() > 0;
    const std::size_t cap = grow ? 2 * t.capacity() : (first > 0 ? first : 1);
    std::string_view label = grow ? label2 : label1;
    if (static_cast<std::int64_t>(cap) > stat_table_byte_limit() / static_cast<std::int64_t>(sizeof(Rec)))
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    try {
      t.reserve(cap);
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    }
  }
  t.push_back(r);
}
// Empties a statement table: no records and no room ("INI").
template <class Rec>
void table_ini(std::vector<Rec>& t) {
  std::vector<Rec>().swap(t);
}

// The step of a range, a step of 0 taken as one towards its last value, and its number of
// values ((last - first + step) / step, none when below 1).
inline int range_step(const Range& r) { return r.step != 0 ? r.step : (r.to < r.from ? -1 : 1); }
inline long long range_values(const Range& r) {
  const int step = range_step(r);
  const long long n = (static_cast<long long>(r.to) - r.from + step) / step;
  return n > 0 ? n : 0;
}

// The stage type of a STEPCS record, its four characters as stored.
inline std::string_view stage_type(const StepcsRec& r) { return r.text(stpcs::TYPE - 1, 4); }
inline bool stage_is(const StepcsRec& r, std::string_view four) { return stage_type(r) == four; }
// A stage of type S, C or L runs a stage routine; any other type (G1, G2, P, B, a lower-case
// letter) runs none: it applies no load and stores no results of its own.
inline bool stage_runs(const StepcsRec& r) { return stage_is(r, "S   ") || stage_is(r, "C   ") || stage_is(r, "L   "); }

// The STEPEL record of defaults (every TID= word -1, RH 70, CTY N, FACS 1, AGES 3, AGEC 28,
// age factor 1, TFAC 1.4, FCM 53 MPa, linear creep).
StepelRec stepel_defaults();

// The boundary-condition files of STEPEL BCFILE=, at most 10 in a run ("INI" keeps them).
inline constexpr int MAX_BC_FILES = 10;
struct BcFile {
  int32_t flag = 0;
  Item name;
};
std::vector<BcFile>& BCFILE_LIST();

// STEPLC: one record per STEPCO record: 1 CS, 2 CSG, 3 stage index, 4 combination number,
// 5 not used, 6 IDA, 7 OLC, 8 BAS, 9 LF (real), 10 gravity flag, 11 live-load stage number.
namespace steplc {
inline constexpr int CS = 1, CSG = 2, STAGE = 3, COMB = 4, IDA = 6, OLC = 7, BAS = 8, LF = 9,
                     GRAVITY = 10, LIVE = 11;
}  // namespace steplc
struct SteplcRec : WordRecord<11> {};
std::vector<SteplcRec>& STEPLC();
// Identities the STORE= ranges of each stage cover, and the unit of each stage's STEP file.
std::vector<int32_t>& N_STEPCOMBS();
std::vector<int32_t>& STEP_UNIT();
int& STEPCOMB_COUNT();

inline void set_cur_stepcomb(int c) {
  COMBMAP().current = c;
  STAGE_STATE().pass = c;
}
inline int cur_stepcomb() { return COMBMAP().current; }

// Stage arrays of a step combination (besides the equation system's vectors and the element
// tables): the support forces (3 per BNBCD record), the displacements accumulated over the
// stages (3 per node), the two node-displacement records of the STEP file (IDA, IDD) and the
// number of stage nodes.
std::vector<double>& BCNF();
std::vector<double>& SDIS();
std::array<NodeDispRow, 2>& STEPDIST();
int& NSNOD();
// ACC_DISP: the monitored displacements (X, Y, Z) summed over the stages whose solution ran
// more than once, for the whole run.
std::array<float, 3>& ACC_DISP();

// What the structural events of a step combination keep: the elements activated so far, the
// sections of kind 1 introduced (for the STEP file) and the tendon flag (-1 when the event
// activated tendon layers).
struct StageCounters {
  int activated = 0;
  int introduced = 0;
  int tendon_flag = 0;
};
StageCounters& stage_counters();

// RESTART_FILE_INFO: one row per BAS term, columns 1-8 at [0..7]: BAS identity, RESTART=
// number, stage CS, last design case, STEP unit, step record, TYP code, STEP-file number.
using RestartRow = std::array<int32_t, 8>;
std::vector<RestartRow>& RESTART_FILE_INFO();

// Every table of this header and of ihex_stage_services.h back to its state at start-up
// (the statement tables and BCFILE_LIST excepted).
void stage_tables_reset();

}  // namespace ktr
