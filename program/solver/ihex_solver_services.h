// The in-house solver's model tables that the solid-element kernels read and write. The solver
// builds them; until its own header declares them, each has a weak stand-in (an empty table)
// in ihex_solver_services.cpp, and the solver's definitions replace them when it lands. Keep
// these signatures as they stand: a definition that differs would leave the stand-in in use.
#pragma once

#include <cstdint>
#include <vector>

#include "program/materials/word_record.h"

namespace ktr {

// Scratch units of the element records and of the section free strains.
constexpr int GELMT_UNIT = 45;   // GELMT.NLI: 24 words per internal element, words 5-24 nodes
constexpr int INIST_UNIT = 60;   // INIST.NLI: 160 reals per design section
constexpr int GELMT_WORDS = 24;
constexpr int INIST_WORDS = 160;

// NODC: x, y, z of node n at [3(n-1)], m.
std::vector<double>& NODC();
// LDIS: ux, uy, uz of node n at [3(n-1)], m.
std::vector<double>& LDIS();
// MISO: five words per material m at [5(m-1)]: E (kPa), nu, density, -, thermal expansion.
std::vector<float>& MISO();
// NL_ELM: ten words per internal element e at [10(e-1)]: 1 kind, 2 design sections (0-4),
// 3-6 their numbers, 7 material model, 8 joint state / CELM / EBEAR record, 9 position in the
// sections' element lists, 10 material number.
std::vector<int32_t>& NL_ELM();

// EBEAR record: word 1 active flag, 2-3 element numbers, 4-6 normal axis, 7 EMO, 8 GMO, 9 ARE,
// 10 EPI, 11 threshold (1-based words).
struct EbearRec : WordRecord<12> {
  int32_t wi(int k) const { return word_i(k - 1); }
  float wf(int k) const { return word_f(k - 1); }
};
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
