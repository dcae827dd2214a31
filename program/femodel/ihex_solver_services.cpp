/*
 * Keeps the contact records and two selectors as shared statics, starting empty and at zero.
 */
#include "program/femodel/ihex_solver_services.h"

namespace ktr {

std::vector<CelmRec>& CELM() {
  static std::vector<CelmRec> t;
  return t;
}

int& FSTR_DIR() {
  static int d = 0;
  return d;
}
int& DECAS_CUR_NO() {
  static int k = 0;
  return k;
}

}  // namespace ktr
