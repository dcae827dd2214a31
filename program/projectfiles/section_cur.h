// The work record of the current design section, as far as the material selectors and laws
// read and write it. The record travels with the section onto the DEC-file.
#pragma once

#include <string_view>

#include "program/materials/word_record.h"

namespace ktr {

struct SectionCurRecord : WordRecord<64> {
  // Word numbers of the fields the materials use.
  static constexpr int kPart = 0;          // 8 characters, words 0-1
  static constexpr int kFSection = 2;
  static constexpr int kHSection = 3;
  static constexpr int kThickness = 7;     // m
  static constexpr int kThicknessCoef = 14;
  static constexpr int kConcreteSet = 39;  // set number of the ordered design code
  static constexpr int kCmpnlSet = 40;     // set number of the CMPNL table

  std::string_view part() const { return text(kPart, 8); }
  int f_section() const { return word_i(kFSection); }
  int h_section() const { return word_i(kHSection); }
  float thickness() const { return word_f(kThickness); }
  float thickness_coef() const { return word_f(kThicknessCoef); }
  int concrete_set() const { return word_i(kConcreteSet); }
  int cmpnl_set() const { return word_i(kCmpnlSet); }
};

SectionCurRecord& SECTION_CUR();

}  // namespace ktr
