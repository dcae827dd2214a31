// PART_TAB: the parts of the shell-section model. It is PN_OLC, the part table of the
// attached OLC-files (olc_layout.h): one row of the eleven words of an OLC-file part record.
#pragma once

#include <vector>

#include "program/common/word_record.h"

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
  // The 1-based positions of F- and H-section numbers in the part (outside 1 .. span when the
  // number is not in it), in 64 bits: the numbers and the part's firsts may come from a file
  // and lie as far apart as an int allows.
  long long f_pos(int f) const { return static_cast<long long>(f) - word_i(kFFrom) + 1; }
  long long h_pos(int h) const { return static_cast<long long>(h) - word_i(kHFrom) + 1; }
};
static_assert(sizeof(PartRecord) == 44);

// The same table as PN_OLC().
std::vector<PartRecord>& PART_TAB();

}  // namespace ktr
