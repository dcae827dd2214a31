/*
 * Translates between the keywords and type words of the file, the codes of the programming
 * interface and the library's own type numbers, and finds the step for a step value. The
 * translations rest on constant tables and range checks, and unknown input gives a fixed fallback
 * value. No function here keeps state, so they can be called in any order.
 */
#include "writer/blocks/qlmcommon.h"

#include "writer/blocks/qlmtypes.h"
#include "writer/foundation/qldebug.h"

namespace {

// The index is the block type, in the same order as the creators in qlmblockfactory.cpp, so both
// tables must change together.
const char* const kKeywords[QLM_NUM_BLOCK_TYPES] = {
    "*NODES",           "*DUMMY1",           "*COLORS",
    "*MATERIALS",       "*DESCRIPTION",      "*INDEXEDFACESET",
    "*ELEMENTS",        "*TESSRAGEOMETRY",   "*RESULTS",
    "*TESSRASCALAR",    "*TESSRAVECTOR",     "*TESSRAVISIBILITY",
    "*TRANSFORMATIONS", "*VIEWPOINTS",       "*TESSRACOMMANDS",
    "*2DPLOTSERIES",    "*PARTATTRIBUTES",   "*SETTINGS",
    "*ITEMS",           "*TEXTURES",         "*USER",
    "*INTERNALSTRING",  "*POSITIONRESULTS",  "*TESSRAPOSITIONRESULT",
    "*DUMMY2",          "*TRANSFORMATIONRESULT", "*TESSRATRANSFORMATION",
    "*CROSSECTIONS",    "*DIRECTIONS",       "*PROPERTIES",
    "*TESSRASTATEINFO", "*TESSRADISPLACEMENT", "*SET",
    "*2DPLOTDATA",      "*ELEMENTPROPERTIES", "*PROPERTIES_NEW",
    "*UNKNOWN",
};

// Interface code -> internal type, for the codes 0 to 22; every other code is unknown (21).
const int kFromAPI[23] = {21, 0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12,
                          13, 14, 15, 16, 17, 0, 18, 6, 19, 20, 10};
// Internal type -> interface code, for the types 0 to 20; 21, 22 and the rest give 999.
const int kToAPI[21] = {1, 2, 3, 4, 5, 6, 19, 7, 8, 9, 22, 10, 11, 12, 13, 14, 15, 16, 18, 20, 21};

}  // namespace

const char* QLMBlockTypeKeyword(int iBlockType) {
  if (iBlockType < 0 || iBlockType >= QLM_NUM_BLOCK_TYPES) return kKeywords[QLM_UNKNOWN];
  return kKeywords[iBlockType];
}

int QLMBlockTypeFromKeyword(const QLString& sKeyword) {
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t)
    if (sKeyword == kKeywords[t]) return t;
  return QLM_UNKNOWN;
}

// The word is the base plus the type, so base plus 6 gives 6, the type of *ELEMENTS. Words past
// the known types up to the maximum count as unknown; words outside that range are illegal.
int QLMBlockTypeFromTypeWord(QLint iTypeWord) {
  if (iTypeWord >= QLM_TYPE_WORD_BASE && iTypeWord < QLM_TYPE_WORD_BASE + QLM_UNKNOWN)
    return iTypeWord - QLM_TYPE_WORD_BASE;
  if (iTypeWord >= QLM_TYPE_WORD_BASE + QLM_UNKNOWN && iTypeWord <= QLM_MAX_TYPE_WORD)
    return QLM_UNKNOWN;
  return QLM_ILLEGAL_BLOCK_TYPE;
}

// Codes 1 and 17 both give type 0, and ElementTypeToAPI turns 0 into 1, so a code of 17 does not
// survive reading and writing.
int QLMCommon::ElementTypeFromAPI(int iCode) {
  if (iCode < 0 || iCode > 22) return 21;
  return kFromAPI[iCode];
}

int QLMCommon::ElementTypeToAPI(int iType) {
  if (iType < 0 || iType > 20) return 999;
  return kToAPI[iType];
}

int QLMCommon::CrossSectionTypeToQLM(int iCode) {
  if ((iCode >= 0 && iCode <= 8) || iCode == -999) return iCode;
  QLASSERT(0);
  return -999;
}

int QLMCommon::CrossSectionTypeFromQLM(int iType) {
  if ((iType >= 0 && iType <= 8) || iType == -999) return iType;
  QLASSERT(0);
  return -999;
}

int QLMCommon::FindStepIndex(int iIndex, const QLint* piStepNumbers, int iNumSteps) {
  if (!piStepNumbers || iNumSteps <= 0 || iIndex < 0) return -1;
  // Added in 64 bits, since the largest int plus one would overflow.
  const QLint64 k = static_cast<QLint64>(iIndex) + 1;
  bool bAscending = true;
  for (int i = 1; i < iNumSteps && bAscending; ++i)
    if (piStepNumbers[i] < piStepNumbers[i - 1]) bAscending = false;
  // Equal neighbours still count as ascending; the bisection then finds the last of them.
  if (bAscending) {
    if (k < piStepNumbers[0]) return -1;
    // The last step whose number is at most k: a bisection over the ascending numbers.
    int lo = 0, hi = iNumSteps - 1;
    // The middle is rounded up: rounded down it would equal lo when two steps remain, and the loop
    // would not end. For the steps 1, 5, 9 and iIndex 5, k is 6: index 1 fits, index 2 does not,
    // and the result is 1.
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (piStepNumbers[mid] <= k)
        lo = mid;
      else
        hi = mid - 1;
    }
    return lo;
  }
  // Without an order there is no step that holds until the next one: for 5, 1, 9 a k of 5 gives
  // index 0 and a k of 6 gives -1.
  for (int i = 0; i < iNumSteps; ++i)
    if (piStepNumbers[i] == k) return i;
  return -1;
}
