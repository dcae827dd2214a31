// Weak stand-ins of the solver's model tables (ihex_solver_services.h): empty tables.
#include "program/solver/ihex_solver_services.h"

namespace ktr {

__attribute__((weak)) std::vector<double>& NODC() {
  static std::vector<double> t;
  return t;
}
__attribute__((weak)) std::vector<double>& LDIS() {
  static std::vector<double> t;
  return t;
}
__attribute__((weak)) std::vector<float>& MISO() {
  static std::vector<float> t;
  return t;
}
__attribute__((weak)) std::vector<int32_t>& NL_ELM() {
  static std::vector<int32_t> t;
  return t;
}
__attribute__((weak)) std::vector<EbearRec>& EBEAR_TAB() {
  static std::vector<EbearRec> t;
  return t;
}
__attribute__((weak)) std::vector<CelmRec>& CELM() {
  static std::vector<CelmRec> t;
  return t;
}
__attribute__((weak)) int& FSTR_DIR() {
  static int d = 0;
  return d;
}

}  // namespace ktr
