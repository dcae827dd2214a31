// The analysis load cases of the design: the LOADC statement collects the wanted analysis
// load cases (per run) and their OLC numbers; at EXECD, LOADC_CRE turns them and the result
// cases of the attached file into the OLC loads: LOADC_TAB (one record per OLC), OLC_LIST and
// OLC_POS (olc_list.h), ALC_COLUMN and the OLC counters, and prints "List of defined OLC
// loads:" when PRI= (or TAB=) was given. Without a LOADC request every result case becomes an
// OLC, numbered 1, 2, 3 ...
//
// Everything downstream addresses loads by OLC number:
//
//   const ktr::OlcList& list = ktr::OLC_LIST();
//   int p = list.position(olc);                 // 0: no such OLC
//   const ktr::LoadcRec& r = ktr::loadc_record(p);
//   int column = ktr::ALC_COLUMN(alc);          // first load column of an analysis load case
//
// LOADC_CRE rebuilds everything from the requests at each call, so a second EXECD gives the
// same OLCs again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/feresults/olc_list.h"
#include "program/run/text.h"

namespace ktr {

// One LOADC_TAB record (59 words).
struct LoadcRec {
  Text<80> description;      // words 1-20: LB=, printed as "Description"
  std::int32_t run = 1;      // 21
  std::int32_t olc = 0;      // 22
  std::int32_t alc = 0;      // 23: analysis load-case number
  std::int32_t ialc = 0;     // 24: internal load-case number of the result file
  std::int32_t spare = 0;    // 25
  std::int32_t wave = 0;     // 26: 1 for a complex (wave) load case
  std::int32_t column = 0;   // 27: first load column
  Text<80> name;             // words 28-47: printed as "Name"
  std::array<float, 12> rsum{};   // 48-59: load resultants (forces kN, moments kNm; real, imaginary)
};
static_assert(sizeof(LoadcRec) == 59 * 4);

// One LC= request: run, first and last analysis load-case number, first OLC number.
struct LoadcLcRow {
  std::int32_t run = 0, first = 0, last = 0, olc = 0;
};

struct OlcCounters {
  int olcs = 0;          // number of OLCs
  int largest = 0;       // largest OLC number (at most 99999)
  int columns = 0;       // OLC columns: OLCs plus WAVE OLCs
  int waves = 0;         // WAVE OLCs
  int largest_alc = 0;   // largest analysis load-case number
  int load_columns = 0;  // load columns
};

// The same tables under the names the in-house solver uses: LCNO the rows of OLC_LIST (run,
// IAlc, OLC, WAVE, first column, ALC), LCOL the first load column of each analysis load-case
// number as a dense table (LCOL()[a - 1], 0 when none; built from ALC_COLUMN when first asked
// for after LOADC_CRE), NLC the number of load columns.
std::vector<OlcListRow>& LCNO();
std::vector<std::int32_t>& LCOL();
int& NLC();

// LOADC_TAB after LOADC_CRE; positions 1..olc_counters().olcs.
int loadc_count();
const LoadcRec& loadc_record(int position);
const OlcCounters& olc_counters();
// ALC_COLUMN: the first load column of an analysis load-case number, 0 when none.
int ALC_COLUMN(int alc);

// The requests of the LOADC statements since the last "INI": the LC= rows and the explicit
// (ALC=, OLC=) records; the request count is their number (0: none).
int loadc_request_count();
const std::vector<LoadcLcRow>& loadc_lc_rows();
bool loadc_print_flag();

// Builds the OLC loads; `location` names the caller in the error messages.
void LOADC_CRE(std::string_view location);

// The statement reader (the one reader signature of program/run/readers.h).
void LOADC_DMA(int count, Items& items, int len);

}  // namespace ktr
