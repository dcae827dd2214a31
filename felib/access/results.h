// Small result routines: combined result records, duplicate result definitions, the line
// through two points and a search in an integer list.
#pragma once

#include <string_view>

#include "felib/torven/dg.h"

namespace drevel {

// The record of data group NAME (two keys: result case, element) of element IELNO for a
// combination of NCMB basic result cases, CMB(3, NCMB) = (reference, factor, phase in radians).
// IERR 0; the read status of a basic record; -1 or -2 when words 4 or 5 of the basic records
// differ; 7304 when the combined record is longer than MAXBUF (its first MAXBUF words written).
void GRESCB(std::string_view name, i32& nw, i32 ielno, const float* cmb, i32 ncmb, i32 icmplx, float* rbuf,
            i32 maxbuf, i32& ierr);

// Duplicate definitions of RDSTRESS, RDFORCES, RDSTRAIN and RDNODRES: reported (IPACK 0), the
// result records re-pointed to the first of each set of equal definitions (1), the duplicates
// then deleted (2 or more). IERR 0, or the TORVEN status that ended the search.
void RDSRCH(i32 ipack, i32& ierr);

void LINEX(float y1, float y2, float x1, float x2, float& a, float& b);
// Position (1..N) of the first entry of LIST equal to IVAL; 0 when none.
i32 IGINDX(i32 ival, i32 n, const i32* list);

}  // namespace drevel
