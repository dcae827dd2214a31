// PART_TAB: the parts of the shell-section model. It is PN_OLC, the part table of the
// attached OLC-files (olc_layout.h): one row of the eleven words of an OLC-file part record.
#pragma once

#include <vector>

#include "program/materials/word_record.h"

namespace ktr {

// Word numbers below are 0-based word offsets (kName ...); the 1-based layout words are
// reached through wi()/set_wi(): 1-2 name, 3 first F, 4 last F, 5 first H, 6 last H,
// 7 first section within its file, 8 file index, 9 reserved, 10 element set, 11 section
// count of an element-set part.
struct PartRecord : WordRecord<11> {
  static constexpr int kName = 0;  // 8 characters, words 0-1
  static constexpr int kFFrom = 2, kFTo = 3, kHFrom = 4, kHTo = 5;
  int32_t wi(int word) const { return word_i(word - 1); }
  void set_wi(int word, int32_t v) { set_i(word - 1, v); }
  std::string_view name() const { return text(kName, 8); }
  void set_name(std::string_view s) { set_text(kName, 8, s); }
};
static_assert(sizeof(PartRecord) == 44);

// The same table as PN_OLC().
std::vector<PartRecord>& PART_TAB();

}  // namespace ktr
