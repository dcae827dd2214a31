// Weak stand-in of the solver's element table: empty until the solver's own definition
// replaces it.
#include "program/solver/solver_tables.h"

namespace ktr {

__attribute__((weak)) std::vector<int32_t>& NL_ELM() {
  static std::vector<int32_t> t;
  return t;
}

}  // namespace ktr
