/*
 * Hands out references to two function-local statics, each built on first call.
 */
#include "program/loadcases/design_cases.h"

namespace ktr {

std::array<int32_t, 6>& LS_COUNTS() {
  static std::array<int32_t, 6> c{};
  return c;
}

DesignCounts& design_counts() {
  static DesignCounts c;
  return c;
}

}  // namespace ktr
