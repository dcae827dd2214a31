// The material sets of each design code as the tables, the plot files and the sections read
// them: the concrete statement's sets (count, print, tensile strength, grade) and the rebar
// statement's values. One row a code (code_sets.cpp); a new code adds its row there.
#pragma once

#include "program/common/design_code.h"

namespace ktr {

// The grade of a concrete set: its class number, its identity and whether it is lightweight.
struct ConcreteGrade {
  int grade = 0;
  int id = 0;
  bool light = false;
};

// The values of a rebar set: modulus, yield strength and the material factors MFU, MFA and MFF
// (0 for a code without one).
struct RebarSetValues {
  float modulus = 0.0f, yield = 0.0f, mfu = 0.0f, mfa = 0.0f, mff = 0.0f;
};

struct CodeSets {
  DesignCode code;
  int (*concrete_count)();            // the concrete sets given (CMPNS, CMPEC, CMPGM, CMPOS)
  void (*concrete_print)(int set);    // the stress/strain table of set `set` (1-based)
  // The tensile strength and MFS of concrete set `set` through the code's look-up (a set that
  // is not there stops as the look-up does); nullptr for a code whose response shows none.
  void (*concrete_tension)(int set, float& ft, float& mfs);
  ConcreteGrade (*concrete_grade)(int set);  // through the code's look-up
  // The first stored rebar set of identity `id`; false when there is none.
  bool (*rebar_values)(int id, RebarSetValues& v);
};

// The row of a code; nullptr for a word that is no code.
const CodeSets* code_sets(DesignCode code);

}  // namespace ktr
