// RLAY_SEC: the rebar layers of the current design section (22-word records and a count),
// filled by the rebar layer creation. The material data read word 8 (rebar material set
// identity, RETYP MP=) and word 11 (the layer's 3-coordinate from the mid-plane, m).
#pragma once

#include <vector>

#include "program/materials/word_record.h"

namespace ktr {

struct RlayRec : WordRecord<22> {
  static constexpr int kMaterial = 8;
  static constexpr int kX3 = 11;
};
static_assert(sizeof(RlayRec) == 88);

struct RlaySec {
  int count = 0;
  std::vector<RlayRec> rec;  // at least count records
};

RlaySec& RLAY_SEC();

}  // namespace ktr
