/* Drevel interface routines of felib/access/: the library start-up and the unit/array table.
 * All arguments by reference. Valid C and C++. */
#pragma once

#include "felib/drevel_export.h"

DREVEL_EXTERN_C_BEGIN

/* Starts the library once per process: print unit IPRU, start report on IPRT (-1 silent),
 * NUNITS CD arrays (10 becomes 30), master and CD-file units MCUNIT(2), NMD MD-files on the
 * units MDUNIT. IERR 0, -1 for more than 99 MD-files, or the I/O system's error code. */
DREVEL_EXPORT void KLFTOL(const int32_t* ipru, const int32_t* iprt, int32_t* nunits, const int32_t* mcunit,
                          const int32_t* nmd, const int32_t* mdunit, int32_t* ierr);
/* Releases slot ISLOT (1..99, -1 all allocated) of the unit/array table. */
DREVEL_EXPORT void RSCR73(const int32_t* islot, int32_t* ierr);

DREVEL_EXTERN_C_END
