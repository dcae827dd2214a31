/*
 * Keeps one layer table, made at the first call, for all callers.
 */
#include "program/sections/rlay_sec.h"

namespace ktr {

RlaySec& RLAY_SEC() {
  static RlaySec layers;
  return layers;
}

}  // namespace ktr
