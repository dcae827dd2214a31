// The in-house solver's tables that the solid-element kernels read beyond the model
// (YQ_MODEL), the equation system (EQ_SYS), NL_ELM (eltab.h) and the EBEAR records
// (solver_services.h): the contact records and the free-strain direction selector. The solver builds them; until its own header declares them, each has a weak
// stand-in (an empty table) in ihex_solver_services.cpp, and the solver's definitions replace
// them when it lands. Keep these signatures as they stand: a definition that differs would
// leave the stand-in in use.
#pragma once

#include <cstdint>
#include <vector>

#include "program/materials/word_record.h"
#include "program/solver/eltab.h"
#include "program/solver/eqsys.h"
#include "program/solver/nli_records.h"
#include "program/solver/solver_model.h"
#include "program/solver/solver_services.h"

namespace ktr {

// INIST.NLI (unit NLI_INIST): 160 reals per design section, 100 slices, 30 rebar, 30 tendons.
constexpr int INIST_WORDS = 160;

// CELM: eight words per contact element; word 1 the contact state (0 inactive).
struct CelmRec : WordRecord<8> {
  int32_t wi(int k) const { return word_i(k - 1); }
};
std::vector<CelmRec>& CELM();

// Free-strain direction selector of the current design case: 0 both in-plane directions,
// 1 direction 1 only, 2 direction 2 only.
int& FSTR_DIR();

}  // namespace ktr
