// Weak stand-in of the OLC list until the FE-results subsystem (LOADC_CRE) defines it: an
// empty list, which tests may fill.
#include "program/feresults/olc_list.h"

namespace ktr {

__attribute__((weak)) OlcList& OLC_LIST() {
  static OlcList list;
  return list;
}

}  // namespace ktr
