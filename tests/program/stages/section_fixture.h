// The current design section of the section-response and table tests: part P, F-section 3,
// H-section 2, 0.5 m thick, concrete set 1 of NS3473 (CMPNS GR=B45), no layers.
#pragma once

#include "../materials/mat_fixture.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"

namespace stage_test {

inline ktr::SectionCurRecord& ns3473_section() {
  using ktr::SectionCurRecord;
  ktr::testing::statement("CMPNS ID=1 GR=B45");
  ktr::set_D_COD(ktr::DCOD_NS3473);
  SectionCurRecord& s = ktr::SECTION_CUR();
  s = SectionCurRecord::initial();
  s.set_text(SectionCurRecord::kPart, 8, "P");
  s.set_i(SectionCurRecord::kFSection, 3);
  s.set_i(SectionCurRecord::kHSection, 2);
  s.set_f(SectionCurRecord::kThickness, 0.5f);
  s.set_i(SectionCurRecord::kConcreteSet, 1);
  ktr::RLAY_SEC() = {};
  ktr::TLAY_SEC() = {};
  return s;
}

}  // namespace stage_test
