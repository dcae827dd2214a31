// The analysis model between the routines of the FE analysis runs: the counts and look-up
// tables that the T-file expansion (TFILE_EXP) and the T-file reader of the in-house solver
// (TFILE_REA) publish, the saved end card, the BEISTE load cases and the node thicknesses.
// The element table NL_ELM is the solver's (program/femodel/eltab.h) and the factor tables
// FLAG, RFAC and IFAC are YQ_ARRAYS' (program/femodel/solver_arrays.h): one table each for
// both roads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "program/analysis/cards.h"

namespace ktr {

inline constexpr int MBLC = 40;                // distinct BEISTE load cases
inline constexpr int ANALYSIS_LOAD_CASES = 1024;   // places of the factor tables
inline constexpr int MAX_MATERIAL_NO = 1000000;    // the material tables have a row for every number up to the largest

struct AnalysisModel {
  int N_NODES = 0, N_ELEMS = 0;   // GNODE and GELMNT1 cards (counting pass)
  int NODE_RANGE = 0;             // largest GNODE field 1
  int MAX_MATNO = 0;              // largest material number
  int N_MORSSOL = 0;              // MORSSOL cards, named and continuation
  int N_HEX20 = 0, N_PRI15 = 0;   // in-house road: 20-node and 15-node solids
  long long N_EQNS = 0;           // in-house road: 3 per node
  int N_NOSET = 0, N_ELSET = 0;   // in-house road: node and element sets
  int shell_elements = 0;         // GELMNT1 of type 26 to 29
  int solid_elements = 0;
  std::array<int, 4> shell_types{};   // types 26, 27, 28, 29
  Card end_card;                  // the T-file's IEND card as read
  bool end_card_read = false;
  Text<8> current_name;           // the record continuation cards join
  std::vector<std::int32_t> GELMT_INDX;   // element e at e-1: its GELMNT1 record
  std::vector<std::int32_t> GELRE_INDX;   // element e at e-1: its GELREF1 record
  std::vector<float> NL_THI;              // 8 node thicknesses per element
  std::array<std::int32_t, MBLC> beiste{};    // distinct BEISTE load cases
  int beiste_count = 0;
  int highest_fe_case = 0;        // the highest FE load-case number the tables hold
  // The model preparation of the external solver's road (MODEL_PRE):
  std::vector<std::int32_t> dsec_olc;     // design section n at n-1: its OLC section (global No.), 0 none
  std::vector<std::int32_t> morse_deck;   // element e at e-1: the first record of its MORSSEL deck, 0 none
  std::vector<char> material_read;        // material m at m-1: a MISOSEL card gave its values
  int misos_in_gener = 0;                 // GENER.NLI record before the first MISOSEL card (GENER_APP)
  // Design section n at n-1, once BEIST_CRE has read its shell section: the W row (1-4) of
  // its first stress point, negative when its orientation sign is not positive; 0 not read.
  std::vector<std::int8_t> beiste_face;
};
AnalysisModel& analysis_model();

}  // namespace ktr
