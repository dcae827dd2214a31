// The STFOR table (additional longitudinal forces from shear) as the design-case checks read
// it: the number of records and the identity number (first field) of each. The STFOR reader of
// the design run defines them; until it lands, weak stand-ins (stfor_standin.cpp) report an
// empty table.
#pragma once

namespace ktr {

// Records of the table (0 when no STFOR statement was given).
int stfor_count();
// The identity of record k (1 .. count).
int stfor_identity(int k);

}  // namespace ktr
