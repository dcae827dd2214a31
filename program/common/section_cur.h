// SECTION_CUR: the 408-byte work record of the current design section. It opens every
// design-section record of the DEC-file and is the design-section block of a STEP file, so
// its word numbers (0-based, byte offset / 4) are those of the file layout.
#pragma once

#include <string>
#include <string_view>

#include "program/common/word_record.h"

namespace ktr {

struct SectionCurRecord : WordRecord<102> {
  static constexpr int kKind = 0;          // 0 none, 1 cut from elements, >1 extended
  static constexpr int kPart = 1;          // 8 characters, words 1-2
  static constexpr int kFSection = 3;
  static constexpr int kHSection = 4;
  static constexpr int kOlcSection = 5;    // number on its OLC-file, 0 without one
  static constexpr int kDesignNo = 6;      // design-section number
  static constexpr int kDesignFlag = 7;    // -1 when the section is to be designed
  static constexpr int kThickness = 8;     // TH (m)
  static constexpr int kGradients = 9;     // T11, T12, T21, T22 (words 9-12)
  static constexpr int kRelayValues = 13;  // two values of the rebar layers (13-14)
  static constexpr int kThicknessCoef = 15;
  static constexpr int kArea = 16;         // m2
  static constexpr int kCoords = 17;       // X, Y, Z (17-19)
  static constexpr int kAxes = 20;         // three vectors (20-28)
  static constexpr int kModelWord = 29;    // set by the design-model routines
  static constexpr int kElemCount = 30;    // then the element numbers (31-39)
  static constexpr int kMaxElems = 9;
  static constexpr int kConcreteSet = 40;  // set number of the ordered design code
  static constexpr int kCmpnlSet = 41;     // set number of the CMPNL table
  static constexpr int kStirrups = 42;     // stirrup location and type (42-57)
  static constexpr int kRebarCount = 58;   // layers valid in RLAY_SEC
  static constexpr int kRebarLimits = 59;  // face 1 and face 2 (59-60)
  static constexpr int kTendonCount = 61;  // layers valid in TLAY_SEC
  static constexpr int kStiffness = 62;    // 6 x 6 secant stiffness (62-97)
  static constexpr int kAnalysis = 98;     // further analysis words (98-101)

  std::string_view part() const { return text(kPart, 8); }
  int f_section() const { return word_i(kFSection); }
  int h_section() const { return word_i(kHSection); }
  float thickness() const { return word_f(kThickness); }
  float thickness_coef() const { return word_f(kThicknessCoef); }
  int concrete_set() const { return word_i(kConcreteSet); }
  int cmpnl_set() const { return word_i(kCmpnlSet); }
  int kind() const { return word_i(kKind); }
  bool design_flag() const { return word_i(kDesignFlag) != 0; }

  // Start of a run: part name blank, design flag true, element count 1, all else 0.
  static SectionCurRecord initial();
};
static_assert(sizeof(SectionCurRecord) == 408);

SectionCurRecord& SECTION_CUR();
// The thread's current section record: a design worker binds the record of its section's
// work (nullptr: the run's own record, the default of every thread).
void bind_section_cur(SectionCurRecord* r);

// "           PART=<part, 8> FS=<I4> HS=<I4>": the line that names a section in the stops of
// the section checks.
std::string section_part_line(const SectionCurRecord& sc);

}  // namespace ktr
