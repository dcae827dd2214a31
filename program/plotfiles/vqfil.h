// VQFIL: the QLM plot files of a run. Each statement names a plot file (FN=), one part of the
// design model (PA=, blank for all parts, REM for the remaining FE elements, FOU for the
// elastic-foundation faces) with its F- and H-section ranges, and the options of the file;
// statements with the same file name make one file of several parts. The reader only stores
// the records; the plot-file drivers make the files after a design run or a stage.
#pragma once

#include <cstdint>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct VqfilRec {
  Text<64> file;                 // FN=
  reader::Area area;             // PA= (blank: all parts), FS= and HS= (0: the part's bound)
  Text<164> request;             // PI= (blank: every default item)
  std::int32_t ez = 0;           // EZ= (stored only)
  std::int32_t per_case = -1;    // -1 per-case and peak values, 0 peak values only (PV=)
  std::int32_t load_case = 0;    // -1: the load case is reported for peaks (LC=)
  std::int32_t binary = 1;       // BI=: odd binary and compressed, even ASCII
  std::int32_t temperature = -1; // -1 include temperature forces, 0 exclude (TFM=)
  float rebtol = 10.0f;          // REBTOL= (mm2)
  float tentol = 100.0f;         // TENTOL= (mm2)
  float thitol = 10.0f;          // THITOL= (mm)
  std::int32_t timeit = 0;       // -1: time report (TIMEIT)
  std::int32_t thilab = -1;      // -1 thickness labels on (THILAB=)
  std::int32_t stage = 0;        // CS= (0: a plot file of the design run)
  std::int32_t reblab = -1;      // -1 rebar labels on (REBLAB=)
  std::int32_t numlev = 64;      // NUMLEV=: legend levels
};

// The VQFIL table ("VQFIL_DMA-1", "VQFIL_DMA-2"); "INI" empties it.
StatTable<VqfilRec>& VQFIL_TABLE();

// The construction-stage driver's view of the table: the number of records and the CS= of
// record r (1-based).
int vqfil_count();
int vqfil_stage(int r);

// The statement reader (the one reader signature of program/run/readers.h).
void VQFIL_DMA(int count, Items& items, int len);

}  // namespace ktr
