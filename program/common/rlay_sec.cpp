#include "program/common/rlay_sec.h"

namespace ktr {

RlaySec& RLAY_SEC() {
  static RlaySec layers;
  return layers;
}

}  // namespace ktr
