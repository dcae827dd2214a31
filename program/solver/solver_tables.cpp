// Weak stand-ins of the solver's model tables: empty until the solver's own definitions
// replace them.
#include "program/solver/solver_tables.h"

namespace ktr {

__attribute__((weak)) std::vector<double>& NODC() {
  static std::vector<double> t;
  return t;
}
__attribute__((weak)) std::vector<std::array<float, 5>>& MISO() {
  static std::vector<std::array<float, 5>> t;
  return t;
}
__attribute__((weak)) std::vector<int32_t>& NL_ELM() {
  static std::vector<int32_t> t;
  return t;
}
__attribute__((weak)) std::vector<double>& LDIS() {
  static std::vector<double> t;
  return t;
}

}  // namespace ktr
