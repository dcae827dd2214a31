// The weak stand-in of NONLI_NDT (nonli_data.h): the default threshold, settable by tests.
#include "program/analysis/nonli_data.h"

namespace ktr {

__attribute__((weak)) float& NONLI_NDT() {
  static float ndt = 1.0e-5f;
  return ndt;
}

}  // namespace ktr
