// Sorting of integer tables held column by column in CD arrays (N 32-bit values per column).
#pragma once

#include "felib/torven/dg.h"

namespace drevel {

// Stable reorder of the N rows of the NCOL columns ICD by the first K columns (column 1 most
// significant). IWORK: two radix scratch arrays, the gather array and the permutation array.
// IERR is 0 on entry and on success.
void NSORTN(const i32* icd, i32 ncol, i32 k, const i32* iwork, i32 n, i32& ierr);
// Stable radix sort (base 16) of the N non-negative keys of IKEY, IIDX moved with them; IWK1 and
// IWK2 are scratch. IERR -1 for a negative key (nothing written).
void RSORTN(i32 ikey, i32 iidx, i32 iwk1, i32 iwk2, i32 n, i32& ierr);
// Block transfer: option 1 copies N values, options 2 and 3 write 1, 2, ..., N. IERR is left as
// it is on success.
void CDTRAN(i32 icdfrm, i32 icdto, i32 ipfrm, i32 ipto, i32 n, i32 iopt, i32& ierr);

}  // namespace drevel
