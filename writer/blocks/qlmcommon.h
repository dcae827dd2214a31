// QLMCommon: the type codes that the programming interface and the binary file share (element
// types, cross-section types) mapped to and from the library's internal codes, and the step
// search of the step blocks.
#pragma once

#include "writer/foundation/qltypes.h"

class QLMCommon {
 public:
  // Interface element type to internal type (21 "Unknown" for a code without a type).
  static int ElementTypeFromAPI(int iCode);
  // Internal element type to interface code (999 for a type without a code).
  static int ElementTypeToAPI(int iType);
  // Cross-section types are the same codes on both sides: 0 to 8 and -999 ("NONE"); any other
  // code becomes -999.
  static int CrossSectionTypeToQLM(int iCode);
  static int CrossSectionTypeFromQLM(int iType);
  // The index of the step that holds at step value iIndex (step number iIndex + 1): in an
  // ascending list the last step whose number is at most iIndex + 1, in any other list the
  // first with exactly that number; -1 when none.
  static int FindStepIndex(int iIndex, const QLint* piStepNumbers, int iNumSteps);
};
