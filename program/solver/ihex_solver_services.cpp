// Weak stand-ins of the solver's tables of ihex_solver_services.h: empty tables.
#include "program/solver/ihex_solver_services.h"

namespace ktr {

__attribute__((weak)) std::vector<EbearRec>& EBEAR_TAB() {
  static std::vector<EbearRec> t;
  return t;
}
__attribute__((weak)) int EBEAR_COUNT() { return static_cast<int>(EBEAR_TAB().size()); }
__attribute__((weak)) int32_t EBEAR_I(int b, int word) {
  return EBEAR_TAB()[static_cast<size_t>(b - 1)].word_i(word - 1);
}
__attribute__((weak)) float EBEAR_F(int b, int word) {
  return EBEAR_TAB()[static_cast<size_t>(b - 1)].word_f(word - 1);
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
