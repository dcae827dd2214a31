// The record tables of the crack-width statements (CRWNS, CRWEC, CRWOS) and the tightness
// criteria (TIGHT) as the design-case checks read them: the number of records and the
// identity number (first field) of each. The readers of these statements define them; until
// they land, weak stand-ins (check_tables_standin.cpp) report empty tables.
#pragma once

namespace ktr {

enum class CheckTable { crwns, crwec, crwos, tight };

// Records of the table (0 when none was given).
int check_table_count(CheckTable table);
// The identity of record k (1 .. count).
int check_table_identity(CheckTable table, int k);

}  // namespace ktr
