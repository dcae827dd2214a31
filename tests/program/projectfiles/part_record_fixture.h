// A row of the design-part table (name, first and last F- and H-section) for the tests of the
// design index and its walks.
#pragma once

#include "program/common/part_tab.h"

namespace dec_test {

inline ktr::PartRecord part(const char* name, int f1, int f2, int h1, int h2) {
  ktr::PartRecord p;
  p.set_text(ktr::PartRecord::kName, 8, name);
  p.set_i(ktr::PartRecord::kFFrom, f1);
  p.set_i(ktr::PartRecord::kFTo, f2);
  p.set_i(ktr::PartRecord::kHFrom, h1);
  p.set_i(ktr::PartRecord::kHTo, h2);
  return p;
}

}  // namespace dec_test
