// The parts of the shell-section model (OLC-file), as far as the material data read them:
// name, F-section range and H-section range of each part.
#pragma once

#include <vector>

#include "program/materials/word_record.h"

namespace ktr {

struct PartRecord : WordRecord<11> {
  static constexpr int kName = 0;  // 8 characters, words 0-1
  static constexpr int kFFrom = 2, kFTo = 3, kHFrom = 4, kHTo = 5;
};
static_assert(sizeof(PartRecord) == 44);

std::vector<PartRecord>& PART_TAB();

}  // namespace ktr
