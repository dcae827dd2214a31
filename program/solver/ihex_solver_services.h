// The in-house solver's tables that the solid-element kernels read beyond those of
// solver_tables.h: the bearing and contact records, the free-strain direction selector and the
// free-strain unit. The solver builds them; until its own header declares them, each has a weak
// stand-in (an empty table) in ihex_solver_services.cpp, and the solver's definitions replace
// them when it lands. Keep these signatures as they stand: a definition that differs would
// leave the stand-in in use.
#pragma once

#include <cstdint>
#include <vector>

#include "program/materials/word_record.h"
#include "program/solver/solver_tables.h"

namespace ktr {

// The scratch unit of the section free strains: INIST.NLI, 160 reals per design section.
constexpr int INIST_UNIT = 60;
constexpr int INIST_WORDS = 160;

// EBEAR records: their count and word `word` (1-based) of record b as an integer or a real:
// word 1 active flag, 2-3 element numbers, 4-6 normal axis, 7 EMO, 8 GMO, 9 ARE, 10 EPI,
// 11 threshold. The stand-ins read EBEAR_TAB, the table the tests fill.
int EBEAR_COUNT();
int32_t EBEAR_I(int b, int word);
float EBEAR_F(int b, int word);
using EbearRec = WordRecord<12>;
std::vector<EbearRec>& EBEAR_TAB();
// CELM: eight words per contact element; word 1 the contact state (0 inactive).
struct CelmRec : WordRecord<8> {
  int32_t wi(int k) const { return word_i(k - 1); }
};
std::vector<CelmRec>& CELM();

// Free-strain direction selector of the current design case: 0 both in-plane directions,
// 1 direction 1 only, 2 direction 2 only.
int& FSTR_DIR();

}  // namespace ktr
