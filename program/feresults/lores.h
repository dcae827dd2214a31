// LORES: the load resultants of the OLCs (per OLC up to six global components, real and for
// wave load cases imaginary) that the equilibrium load cases balance and the load-resultant
// table prints. They come from LORES data lines (typed, copied from the solver listing or
// included from a LORES.INP of an earlier run) or, with "LORES KLN=", from the resultants of
// the attached KLN file, rebuilt at EXECD by LORES_KLN; PRI=OLC also writes them to
// LORES.INP so that a later run can include them with INCDF.
//
//   int k = ktr::LORES_RET(olc);              // first record of the OLC, 0 when none
//   const ktr::LoresRec& r = ktr::lores_table()(k);
#pragma once

#include "program/run/text.h"
#include <cstdint>
#include <string>

#include "program/run/stat_table.h"

namespace ktr {

struct LoresRec {
  std::int32_t lc = 0;        // OLC number (0: a KLN row without an OLC)
  std::int32_t complex = 0;   // 1: the imaginary components are given
  double re[6] = {};          // components 1..6 in the order of the data line
  double im[6] = {};          // (from the KLN file: FX, FY, FZ in kN, MX, MY, MZ in kNm)
};

// The load-resultant table ("LORES_DMA-1", "LORES_DMA-2").
const StatTable<LoresRec>& lores_table();
// The first record with that load-case number; 0 when none.
int LORES_RET(int lc);
// The component count m that every data line must have (0 = not yet known).
int lores_components();
// The KLN request (KLN=) and the print requests PRI=OLC and PRI=ALC; "INI" keeps them.
bool lores_kln_request();
bool lores_pri_olc();
bool lores_pri_alc();

// The table replaced by the given records and the component count set (the in-house solver's
// rebuild from its reaction resultants, and tests).
void lores_replace(const LoresRec* recs, int count, int components);

// EXECD with KLN=: the table rebuilt from the load resultants of the attached KLN file (one
// record per result-case row), the component count 6; then LORES_INP with PRI=OLC and
// LORES_PRI with PRI=ALC.
void LORES_KLN();
// Lists the OLC resultants and writes them as LORES data lines to LORES.INP (LORES_<OLC-file
// base name>.INP when an OLC-file name is set), in the work folder.
void LORES_INP();
// Lists every load-resultant row of the KLN file.
void LORES_PRI();
// The name of the file LORES_INP writes; "" when the OLC-file name gives no plain file name.
std::string lores_inp_name();

// The selection of a KLN superelement whose load resultants cannot be read: the KLN request
// is cleared and the stored LORES data are dropped, so that none are used.
void LORES_COUNT_CLEAR();

// The statement reader (the one reader signature of program/run/readers.h).
void LORES_DMA(int count, Items& items, int len);

}  // namespace ktr
