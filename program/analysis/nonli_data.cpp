/*
 * Holds one program-wide integer, zero until a caller assigns through the reference.
 */
#include "program/analysis/nonli_data.h"

namespace ktr {

int& NONLI_NSR() {
  static int n = 0;
  return n;
}

}  // namespace ktr
