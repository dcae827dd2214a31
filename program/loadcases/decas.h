// DECAS: the design cases. One design-case record per load-case item of a DECAS line (the
// limit state, the source of the section forces and the data sets the checks need), kept in
// the DECAS table in input order. The design-case checks complete it, the design-case files
// expand it into single design cases, the design model and the crack-width look-ups read it.
#pragma once

#include "program/run/text.h"
#include "program/common/decas_record.h"
#include "program/run/stat_table.h"

namespace ktr {

// The DECAS table (count: STAT_COUNTS decas as well).
StatTable<DecasRec>& decas_table();
// Appends a design-case record ("DECAS_STO-1", "DECAS_STO-2").
void DECAS_STO(const DecasRec& rec);

// Cross-checks every design case against the data it refers to when a design run (mode 1) or
// the FE analyses (mode 2) start; completes empty version sets of ELC and BAS cases from the
// REROV versions; sets the counts of design_counts() (NDC, NFAT, wave cases) and adds to the
// limit-state counts LS_COUNTS(). Every finding stops the run.
void DECAS_CHE(int mode);

// The statement reader (the one reader signature of program/run/readers.h).
void DECAS_DMA(int count, Items& items, int len);

}  // namespace ktr
