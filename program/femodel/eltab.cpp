/*
 * Holds the element-kind table and the solver's element table as function-local statics, made on
 * the first call and shared by reference. ELTAB_INI has to run before the kinds are read; type
 * codes it does not fill keep zero nodes and DOFs.
 */
#include "program/femodel/eltab.h"

namespace ktr {

std::array<EltabEntry, 31>& ELTAB() {
  static std::array<EltabEntry, 31> t;
  return t;
}

void ELTAB_INI() {
  auto& t = ELTAB();
  t = {};
  auto put = [&](int code, std::string_view name, int nodes, int dofs) {
    t[static_cast<std::size_t>(code)].name = Text<8>(name);
    t[static_cast<std::size_t>(code)].nodes = nodes;
    t[static_cast<std::size_t>(code)].dofs = dofs;
  };
  put(15, "beam-2  ", 2, 6);
  put(20, "solid-20", 20, 3);
  put(23, "beam-3  ", 3, 6);
  put(28, "shell-8 ", 8, 6);
  put(30, "solid-15", 15, 3);
}

std::string_view kind_name(int index) {
  static const char* const names[] = {"solid-8 ", "solid-6 ", "solid-20", "solid-15", "shell-4 ",
                                      "shell-3 ", "shell-8 ", "shell-6 ", "sandw-8 ", "sandw-6 "};
  // Index 3 reads names[2], "solid-20"; an index outside 1 to 10 gives eight blanks.
  if (index < 1 || index > 10) return "        ";
  return names[index - 1];
}

std::vector<int32_t>& NL_ELM() {
  static std::vector<int32_t> t;
  return t;
}

}  // namespace ktr
