// TELOC: tendon layer locations: a layer type placed on a location area with a direction
// angle, an inclination and the face its offset refers to.
#pragma once

#include <string_view>
#include <vector>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct TelocRec : WordRecord<14> {
  enum Word : int { ID = 0, TT = 1, FA = 2, RP = 3, AL = 4, TB = 5, PA = 6, FS = 8, HS = 10 };
  static TelocRec defaults();
};
static_assert(sizeof(TelocRec) == 56);

SetTable<TelocRec>& teloc_table();

void TELOC_DMA(int count, Items& items, int len);

// Positions of the TELOC sets that apply to the section, in input order (an index by part
// keeps this from scanning every set for every section).
void teloc_applying(std::string_view part, int f, int h, std::vector<int>& out);
// Brings the index teloc_applying reads up to date (it is made again when the sets change):
// on one thread before teloc_applying runs on several.
void teloc_index();

}  // namespace ktr
