// The element-kind table ELTAB and the solver's element table NL_ELM. NL_ELM_CRE, which makes
// NL_ELM, and the integration check INTEG_CHE are program/solver/nl_elm_cre.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/run/text.h"

namespace ktr {

struct EltabEntry {
  Text<8> name;
  int nodes = 0;
  int dofs = 0;
};
// Indexed by the T-file type code, 0 to 30.
std::array<EltabEntry, 31>& ELTAB();
void ELTAB_INI();

// The kind names of the OLC-file section records, index 1 to 10 ("solid-20" is 3).
std::string_view kind_name(int index);

// NL_ELM: 10 words per element (element e's word w at [10(e-1) + w-1]): 1 kind index
// (3 solid-20, 4 solid-15), 2 number of design sections, 3-6 their numbers, 7 stiffness
// kind, 8 EBEAR record or contact index, 9 position in the first section's element list,
// 10 material number.
// One reading for the solver, the element kernels and the stages:
// - words 3-6 hold the design-section numbers in the order NL_ELM_CRE meets them, which is
//   ascending (it walks the design sections from 1 up);
// - word 7 is the material behaviour of the element's sections (NlElmModel below). A contact
//   element is elastic: its stiffness is the elastic one (its modulus changed by age and creep
//   inside the stages, IHEX_STIF_RED), and the load and force kernels take K U for it;
// - word 9 is the element's position in the element list of every section that crosses it
//   (IHEX_SECTION_CHE stops a model where a later section lists it elsewhere).
enum NlElmModel : int { NL_LINEAR = 0, NL_VARIABLE = 1, NL_CONTACT = 2, NL_JOINT = 3, NL_BEARING = 4 };
inline constexpr int NL_ELM_WORDS = 10;
std::vector<int32_t>& NL_ELM();
inline int32_t& nl_elm(int word, int e) {
  return NL_ELM()[static_cast<std::size_t>(NL_ELM_WORDS * (e - 1) + word - 1)];
}

}  // namespace ktr
