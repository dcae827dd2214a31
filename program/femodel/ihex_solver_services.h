// The in-house solver's tables that the solid-element kernels read beyond the model
// (YQ_MODEL), the equation system (EQ_SYS), NL_ELM (eltab.h) and the EBEAR records
// (found_ebear.h): the contact records (contact.cpp), the free-strain direction selector and
// the design case being analysed (set by yqsol_nli.cpp), and the record length of INIST.NLI.
#pragma once

#include <cstdint>
#include <vector>

#include "program/common/word_record.h"
#include "program/femodel/eltab.h"
#include "program/femodel/eq_system.h"
#include "program/femodel/found_ebear.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_model.h"

namespace ktr {

// CELM: eight words per contact element (records 1 to NCELM): word 1 the contact state
// (1 closed, 0 open), 2 the internal element, 4 to 6 the contact direction (reals).
struct CelmRec : WordRecord<8> {
  int32_t wi(int k) const { return word_i(k - 1); }
  float wf(int k) const { return word_f(k - 1); }
  void set_wi(int k, int32_t v) { set_i(k - 1, v); }
  void set_wf(int k, float v) { set_f(k - 1, v); }
};
std::vector<CelmRec>& CELM();

// Free-strain direction selector of the current design case: 0 both in-plane directions,
// 1 direction 1 only, 2 direction 2 only.
int& FSTR_DIR();

// The design case the solver analyses (1 to the number of design cases, 0 before the first):
// its block in the DRES blocks of the current design section holds the section's water
// pressures. YQSOL_MAN sets it before each case's analysis.
int& DECAS_CUR_NO();

}  // namespace ktr
