// The SQL of DataBase.so (plugins/dabas_sqlite): the tables and the inserts, fixed texts
// whose values are all bound parameters. The benchmark's bare inserts use the same texts.
#pragma once

namespace dabas_sqlite {

// Holds the text behind each connection: connect runs kSchema inside the open transaction, then
// prepares the four inserts, which need the tables to exist. IF NOT EXISTS lets a second export
// into the same file pass over tables already there. The put functions bind by number, so a column
// moved here must move there too.
inline constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS section(id INTEGER PRIMARY KEY, export INTEGER NOT NULL,"
    " section INTEGER, part TEXT, fs INTEGER, hs INTEGER, thickness REAL, x REAL, y REAL,"
    " z REAL);"
    "CREATE TABLE IF NOT EXISTS sectional_forces(id INTEGER PRIMARY KEY,"
    " export INTEGER NOT NULL, section INTEGER, design_case INTEGER, n1 REAL, n2 REAL,"
    " n12 REAL, m1 REAL, m2 REAL, m12 REAL, v1 REAL, v2 REAL);"
    "CREATE TABLE IF NOT EXISTS sectional_result(id INTEGER PRIMARY KEY,"
    " export INTEGER NOT NULL, section INTEGER, forces INTEGER);"
    "CREATE TABLE IF NOT EXISTS design_case(id INTEGER PRIMARY KEY, export INTEGER NOT NULL,"
    " design_case INTEGER, key TEXT, limit_state TEXT, phase INTEGER);";

// ?7 to ?9 are bound in a loop from centre[0] to centre[2].
inline constexpr const char* kInsertSection =
    "INSERT INTO section(export, section, part, fs, hs, thickness, x, y, z)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
// Value k of the eight goes to ?(4 + k), so n1 is ?4 and v2 is ?11.
inline constexpr const char* kInsertForces =
    "INSERT INTO sectional_forces(export, section, design_case, n1, n2, n12, m1, m2, m12, v1,"
    " v2) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// ?3 is bound NULL when the record has no forces with a positive id.
inline constexpr const char* kInsertResult =
    "INSERT INTO sectional_result(export, section, forces) VALUES(?1, ?2, ?3)";
inline constexpr const char* kInsertCase =
    "INSERT INTO design_case(export, design_case, key, limit_state, phase)"
    " VALUES(?1, ?2, ?3, ?4, ?5)";

}  // namespace dabas_sqlite
