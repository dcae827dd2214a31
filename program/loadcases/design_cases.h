// The design-case data that the design-case files store and restore: the DEPAR block, the
// design-case counts by limit state, the counts of design, fatigue and wave cases, the DECAS
// records and the BAS combination table. The readers DEPAR, DECAS, BASCO and the design-case
// checks fill them; the project files only store, restore and read them.
#pragma once

#include "program/common/design_counts.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"

