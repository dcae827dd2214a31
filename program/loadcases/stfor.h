// The STFOR table (additional longitudinal forces from shear) as the design-case checks read
// it: the number of records, the identity number (first field) of each, and the moments of the
// set that applies to the current section. The STFOR reader of
// the design run defines them; until it lands, weak stand-ins (stfor_standin.cpp) report an
// empty table.
#pragma once

namespace ktr {

// Records of the table (0 when no STFOR statement was given).
int stfor_count();
// The identity of record k (1 .. count).
int stfor_identity(int k);
// MMAX (mm[0]) and MMIN (mm[1]) of the set with identity id that applies to the current
// section (SECTION_CUR); no applying set ends the run naming the identity and the section.
void STFOR_RET(int id, float mm[2]);

}  // namespace ktr
