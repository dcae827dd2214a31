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

// The crack-width sets of a design code: their table, their print (the marked sets of one
// identity, every marked set for a selection below 1) and BS (beta) and W0 of face 1 of a set
// for the current design section. One row a code in check_tables.cpp; a code without crack
// widths (the General Method) has none.
struct CrackSets {
  DesignCode code;
  bool given = false;  // the code has crack-width sets (CRWNS, CRWEC, CRWOS)
  CheckTable table = CheckTable::crwns;
  void (*print)(int selected) = nullptr;
  void (*face1)(int id, float& beta, float& w0) = nullptr;
};
// The sets of the code; nullptr for a code without crack-width sets or a word that is no code.
const CrackSets* crack_sets(DesignCode code);

// The crack-width sets of design code d_cod: CRWNS, CRWEC, CRWOS; 0 for another.
int crack_statement_count(DesignCode d_cod);

}  // namespace ktr
