// The fronts of beam cross-sections and directions, free texts, and results at free
// positions (plain and step-wise).
#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/blocks/qlmbeamblocks.h"
#include "writer/blocks/qlmpositionresultblocks.h"
#include "writer/blocks/qlmstringblocks.h"

// ---- QLMACrossSectionBlock: record 0 of the block

namespace {

// A block read from a file may hold no record at all.
const QLMCrossSection* record0(const QLMCrossections* p) {
  // The pointer leads into the block's own record, so it is meant for immediate reading. The
  // getters below turn the null of an empty block into their defaults.
  return p->GetNumCrossSections() > 0 ? p->GetCrossSection(0) : nullptr;
}

}  // namespace

QLMACrossSectionBlock::QLMACrossSectionBlock(int iBlockID)
    : QLMABlock(iBlockID), m_pCrossSectionBlock(qlma_new_block<QLMCrossections>(iBlockID)) {
  // If the block could not be made, the front still exists with a null member, and its methods
  // answer through their first line.
  QLASSERT_TEXT(m_pCrossSectionBlock, "(m_pCrossSectionBlock)");
  // One record is made at once, since the setters below write to record 0 and do not add one.
  if (m_pCrossSectionBlock) m_pCrossSectionBlock->SetNumCrossections(1);
}
QLMA_FRONT_BLOCK(QLMACrossSectionBlock, m_pCrossSectionBlock, QLM_CROSSECTIONS)

void QLMACrossSectionBlock::SetCrossSectionType(int iType) {
  // The second argument is what the method returns when there is no block; it is empty here
  // because the method returns nothing.
  QLMA_NEED(m_pCrossSectionBlock, );
  if (m_pCrossSectionBlock->GetNumCrossSections() > 0) m_pCrossSectionBlock->SetCrossSectionType(iType, 0);
}

int QLMACrossSectionBlock::SetCrossSectionParameters(const float* pfParameters, int iNumParameters) {
  QLMA_NEED(m_pCrossSectionBlock, QLMAERR_ALLOC_ERROR);
  // No parameters at all is valid, and then the pointer may be null. A null pointer is refused
  // only when there is something to read from it.
  if (iNumParameters < 0 || (iNumParameters > 0 && !pfParameters)) return QLMAERR_INVALID_PARAMETERS;
  QLFloatArray af;
  if (!af.SetValues(pfParameters, iNumParameters, 0)) return QLMAERR_ALLOC_ERROR;
  // A block without a record gives invalid parameters and not an allocation error, because nothing
  // failed to be allocated: there is no record to hold the values.
  if (m_pCrossSectionBlock->GetNumCrossSections() < 1) return QLMAERR_INVALID_PARAMETERS;
  return m_pCrossSectionBlock->SetCrossSectionParameters(af, 0) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMACrossSectionBlock::GetCrossSectionType() const {
  QLMA_DATA(m_pCrossSectionBlock, QLM_CS_NONE);
  const QLMCrossSection* p = record0(m_pCrossSectionBlock);
  // An empty block and a missing one both answer QLM_CS_NONE.
  return p ? p->iType : QLM_CS_NONE;
}

int QLMACrossSectionBlock::GetNumCrossSectionParameters() const {
  QLMA_DATA(m_pCrossSectionBlock, 0);
  const QLMCrossSection* p = record0(m_pCrossSectionBlock);
  return p ? p->afParameters.GetNumItems() : 0;
}

const float* QLMACrossSectionBlock::GetCrossSectionParameters() const {
  QLMA_DATA(m_pCrossSectionBlock, nullptr);
  const QLMCrossSection* p = record0(m_pCrossSectionBlock);
  // The pointer goes with GetNumCrossSectionParameters: both read record 0, so the count holds for
  // this array as long as the parameters are not set in between.
  return p ? qlma_items(p->afParameters, p->afParameters.GetNumItems()) : nullptr;
}

// ---- QLMADirectionsBlock: direction 0 of the block

QLMADirectionsBlock::QLMADirectionsBlock(int iBlockID)
    : QLMABlock(iBlockID), m_pDirectionBlock(qlma_new_block<QLMDirections>(iBlockID)) {
  QLASSERT_TEXT(m_pDirectionBlock, "(m_pDirectionBlock)");
  // As with the cross-section, the single entry is made here because SetDirection writes to entry
  // 0 and skips a block that has none.
  if (m_pDirectionBlock) m_pDirectionBlock->SetNumDirections(1);
}
QLMA_FRONT_BLOCK(QLMADirectionsBlock, m_pDirectionBlock, QLM_DIRECTIONS)

void QLMADirectionsBlock::SetDirection(float fX, float fY, float fZ) {
  QLMA_NEED(m_pDirectionBlock, );
  if (m_pDirectionBlock->GetNumDirections() > 0) m_pDirectionBlock->SetDirection(QLVector(fX, fY, fZ), 0);
}

void QLMADirectionsBlock::GetDirection(float* pfX, float* pfY, float* pfZ) const {
  QLMA_DATA(m_pDirectionBlock, );
  // All three or nothing: one null pointer leaves the other two values untouched as well.
  if (!pfX || !pfY || !pfZ) return;
  const QLVector v =
      m_pDirectionBlock->GetNumDirections() > 0 ? m_pDirectionBlock->GetDirection(0) : QLVector(0, 0, 0);
  *pfX = v.x;
  *pfY = v.y;
  *pfZ = v.z;
}

// ---- QLMAInternalStringBlock

QLMAInternalStringBlock::QLMAInternalStringBlock(int iBlockID)
    : QLMABlock(iBlockID), m_pInternalStringBlock(qlma_new_block<QLMInternalStringBlock>(iBlockID)) {
  QLASSERT_TEXT(m_pInternalStringBlock, "(m_pInternalStringBlock)");
}
QLMA_FRONT_BLOCK(QLMAInternalStringBlock, m_pInternalStringBlock, QLM_INTERNALSTRING)

void QLMAInternalStringBlock::SetString(const char* pszText) {
  QLMA_NEED(m_pInternalStringBlock, );
  m_pInternalStringBlock->SetString(qlma_text(pszText));
}

const char* QLMAInternalStringBlock::GetString() const {
  QLMA_DATA(m_pInternalStringBlock, "");
  // The ~ of QLString gives its characters as a C string.
  return ~m_pInternalStringBlock->GetString();
}

// ---- QLMAPositionResultBlock

QLMAPositionResultBlock::QLMAPositionResultBlock(int iBlockID, int iDimension, int iMapToElementBlockID)
    : QLMABlock(iBlockID), m_pResultBlock(qlma_new_block<QLMPositionResultBlock>(iBlockID)), m_iAddPosition(0) {
  QLASSERT_TEXT(m_pResultBlock, "(m_pResultBlock)");
  QLASSERT((iDimension == 1) || (iDimension == 3));
  // Without a block there is nothing to set up; the later calls report an allocation error.
  if (!m_pResultBlock) return;
  m_pResultBlock->SetMapping(QLM_ITEMREFERENCE_IDS);
  m_pResultBlock->SetMapToBlockID(iMapToElementBlockID);
  // The dimension has to stand before any result is stored, since sizing and storing both choose
  // between single values and vectors by it.
  m_pResultBlock->SetDimension(iDimension);
}
QLMA_FRONT_BLOCK(QLMAPositionResultBlock, m_pResultBlock, QLM_POSITIONRESULTS)

namespace {

// Keeps values of one kind out of a block of the other: a 1D call on a block of dimension 3 is
// refused before anything is resized or written.
bool dimension_ok(const QLMPositionResultBlock* p, int iDimension) { return p->GetDimension() == iDimension; }

// Room for n results with element IDs, every entry set: a result that is never given is
// written as the undefined value at the origin, never as whatever the memory held.
bool size_results(QLMPositionResultBlock* p, int n) {
  if (!p->SetNumResults(n, true, true)) return false;
  const QLVector vUndefined(QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT);
  for (int i = 0; i < n; ++i) {
    p->SetPosition(i, QLVector(0, 0, 0));
    // An ID of -1 marks an entry that was never given. AddResult refuses negative IDs, so it
    // cannot produce this mark itself.
    p->SetID(i, -1);
    if (p->GetDimension() == 1) {
      p->SetResult1D(i, QL_UNDEFINED_FLOAT, -1);
    } else {
      p->SetResult3D(i, vUndefined, -1);
      p->SetArrowStyle(i, QLM_ARROW_NORMAL);
    }
  }
  return true;
}

// One result at index i: position, element ID, value (for vectors with the normal arrow).
bool store_result(QLMPositionResultBlock* p, int i, const float* pfPosition, const float* pfValue, int iID) {
  // The position is written first. When a later part fails, the entry is left half filled, but the
  // add position has not moved, so the next AddResult writes the same entry again.
  if (!p->SetPosition(i, QLVector(pfPosition[0], pfPosition[1], pfPosition[2]))) return false;
  if (p->GetDimension() == 1) return p->SetResult1D(i, pfValue[0], iID);
  return p->SetResult3D(i, QLVector(pfValue[0], pfValue[1], pfValue[2]), iID) &&
         p->SetArrowStyle(i, QLM_ARROW_NORMAL);
}

// Shared by both SetResults forms. The arguments and the dimension are checked before the block is
// resized, so a refused call leaves the old results in place. It does not touch the add position;
// SetNumResults is what resets that.
int set_position_results(QLMPositionResultBlock* p, int iDimension, const float* pfPositions,
                         const float* pfValues, int n, const int* piIDs) {
  QLMA_NEED(p, QLMAERR_ALLOC_ERROR);
  if (!pfPositions || !pfValues || !piIDs || n < 1) return QLMAERR_INVALID_PARAMETERS;
  if (!dimension_ok(p, iDimension)) return QLMAERR_INVALID_RESULT_DIMENSION;
  if (!size_results(p, n)) return QLMAERR_ALLOC_ERROR;
  // Positions advance by 3 floats and values by the dimension. For result 2 the position starts at
  // float 6, and the value at float 6 for vectors or at float 2 for single values. The size_t
  // factors keep large offsets from overflowing int.
  for (int i = 0; i < n; ++i)
    if (!store_result(p, i, pfPositions + 3 * static_cast<size_t>(i),
                      pfValues + static_cast<size_t>(iDimension) * i, piIDs[i]))
      return QLMAERR_ALLOC_ERROR;
  return QLMAERR_OK;
}

// Shared by both AddResult forms, with the front's position passed by pointer so that it moves on
// only after success. After SetNumResults(2), two calls fill entries 0 and 1 and the third answers
// that not enough was allocated.
int add_position_result(QLMPositionResultBlock* p, int* piAddPosition, int iDimension, const float* pfPosition,
                        const float* pfValue, int iID) {
  QLMA_NEED(p, QLMAERR_ALLOC_ERROR);
  if (!dimension_ok(p, iDimension)) return QLMAERR_INVALID_RESULT_DIMENSION;
  if (iID < 0) return QLMAERR_ID_MISMATCH;
  if (*piAddPosition >= p->GetNumResults()) return QLMAERR_NOT_ENOUGH_ALLOCATED;
  if (!store_result(p, *piAddPosition, pfPosition, pfValue, iID)) return QLMAERR_ALLOC_ERROR;
  ++*piAddPosition;
  return QLMAERR_OK;
}

}  // namespace

int QLMAPositionResultBlock::SetNumResults(int iNumResults) {
  QLMA_NEED(m_pResultBlock, QLMAERR_ALLOC_ERROR);
  if (iNumResults < 1) return QLMAERR_INVALID_PARAMETERS;
  if (!size_results(m_pResultBlock, iNumResults)) return QLMAERR_ALLOC_ERROR;
  // Reset only once the resizing has worked, so that the next AddResult starts at the first of the
  // fresh entries.
  m_iAddPosition = 0;
  return QLMAERR_OK;
}

int QLMAPositionResultBlock::SetResults1D(const float* pfPositions, const float* pfValues, int iNumResults,
                                          const int* piElementIDs) {
  return set_position_results(m_pResultBlock, 1, pfPositions, pfValues, iNumResults, piElementIDs);
}

int QLMAPositionResultBlock::SetResults3D(const float* pfPositions, const float* pfValues, int iNumResults,
                                          const int* piElementIDs) {
  return set_position_results(m_pResultBlock, 3, pfPositions, pfValues, iNumResults, piElementIDs);
}

int QLMAPositionResultBlock::AddResult(float fX, float fY, float fZ, float fValue, int iElementID) {
  const float afPosition[3] = {fX, fY, fZ};
  // A single value is passed as an array of one float, which is all that is read for dimension 1.
  return add_position_result(m_pResultBlock, &m_iAddPosition, 1, afPosition, &fValue, iElementID);
}

// Told apart from the form above by its number of arguments: three value components instead of one
// value.
int QLMAPositionResultBlock::AddResult(float fX, float fY, float fZ, float fVX, float fVY, float fVZ,
                                       int iElementID) {
  const float afPosition[3] = {fX, fY, fZ}, afValue[3] = {fVX, fVY, fVZ};
  return add_position_result(m_pResultBlock, &m_iAddPosition, 3, afPosition, afValue, iElementID);
}

// ---- QLMAElementPositionResultBlock

QLMA_RESULT_STEP_FRONT(QLMAElementPositionResultBlock, m_pElementPositionResultBlock,
                       QLMTessraPositionResultBlock, QLM_TESSRAPOSITIONRESULT, "Scalar result %d")
QLMA_RESULT_BLOCK_LISTS(QLMAElementPositionResultBlock, m_pElementPositionResultBlock)
