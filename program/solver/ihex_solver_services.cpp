// Weak stand-ins of the solver's tables of ihex_solver_services.h: empty tables.
#include "program/solver/ihex_solver_services.h"

namespace ktr {

__attribute__((weak)) std::vector<CelmRec>& CELM() {
  static std::vector<CelmRec> t;
  return t;
}
__attribute__((weak)) int& FSTR_DIR() {
  static int d = 0;
  return d;
}

}  // namespace ktr
