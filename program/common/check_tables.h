// The record tables of the crack-width statements (CRWNS, CRWEC, CRWOS) and the tightness
// criteria (TIGHT) as the design-case checks and the design model read them: the number of
// records and the identity (first field) of each, and the number of crack-width sets of a
// design code. The crack-width sets also travel in the headers of the DEC-file and the STEP
// file (record 6), through the set kinds registered in program/projectfiles/check_set_kinds.cpp.
#pragma once

#include "program/common/design_code.h"

namespace ktr {

enum class CheckTable { crwns, crwec, crwos, tight };

// Records of the table (0 when none was given).
int check_table_count(CheckTable table);
// The identity of record k (1 .. count).
int check_table_identity(CheckTable table, int k);

// The crack-width sets of design code d_cod: CRWNS, CRWEC, CRWOS; 0 for another.
int crack_statement_count(DesignCode d_cod);

}  // namespace ktr
