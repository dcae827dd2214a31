// The element-kind table ELTAB, the solver's element table NL_ELM and the integration check.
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
inline constexpr int NL_ELM_WORDS = 10;
std::vector<int32_t>& NL_ELM();
inline int32_t& nl_elm(int word, int e) {
  return NL_ELM()[static_cast<std::size_t>(NL_ELM_WORDS * (e - 1) + word - 1)];
}
void NL_ELM_CRE();

// "REDU" when the model has few enough free DOFs for the reduced rule; stops otherwise.
void INTEG_CHE(std::string& option);

}  // namespace ktr
