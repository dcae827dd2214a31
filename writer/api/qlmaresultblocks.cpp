// The result fronts: result blocks (the values) and the step-wise scalar, vector and
// displacement blocks that name them.
#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/blocks/qlmresultstepblocks.h"

// ---- QLMAResultBlock

QLMAResultBlock::QLMAResultBlock(int iBlockID, int iDimension, int iResultMapping, int bWithIDs)
    : QLMABlock(iBlockID), m_pResultBlock(qlma_new_block<QLMResultBlock>(iBlockID)), m_bWithIDs(bWithIDs) {
  QLASSERT_TEXT(m_pResultBlock, "(m_pResultBlock)");
  QLASSERT((iDimension == 1) || (iDimension == 3));
  QLASSERT((iResultMapping >= QLMA_RESMAP_NODE) && (iResultMapping <= QLMA_RESMAP_ELEMENT_FACE_NODE));
  // Dimension and mapping are set once, here. The dimension then decides which calls the block
  // accepts: the 1D and 3D setters and adders compare theirs with it.
  if (!m_pResultBlock) return;
  m_pResultBlock->SetDimension(iDimension);
  m_pResultBlock->SetResultMapping(iResultMapping);
}
QLMA_FRONT_BLOCK(QLMAResultBlock, m_pResultBlock, QLM_RESULTS)

void QLMAResultBlock::SetMapToBlockID(int iBlockID) {
  QLMA_NEED(m_pResultBlock, );
  m_pResultBlock->SetMapToBlockID(iBlockID);
}

namespace {

int set_results(QLMResultBlock* pBlock, int bWithIDs, int iDimension, const float* pfValues, int n,
                const int* piIDs) {
  QLMA_NEED(pBlock, QLMAERR_ALLOC_ERROR);
  // The two sides are equal exactly when IDs and flag disagree: null IDs on a block made with IDs,
  // or IDs given to a block made without. Both cases are refused before the values are looked at.
  if ((piIDs == nullptr) == (bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  if (!pfValues || n <= 0) return QLMAERR_INVALID_PARAMETERS;
  // The dimension comes from the method called, so SetResults3D on a block of dimension 1 stops
  // here and the block keeps its contents.
  if (pBlock->GetDimension() != iDimension) return QLMAERR_INVALID_RESULT_DIMENSION;
  return pBlock->SetResults(pfValues, n, piIDs) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int add_result(QLMResultBlock* pBlock, int bWithIDs, int iDimension, const QLVector& v, int iID) {
  QLMA_NEED(pBlock, QLMAERR_ALLOC_ERROR);
  // The same rule as in set_results, with a negative ID standing for none. An ID of 0 counts as
  // given, so it is accepted with the flag and refused without it.
  if ((iID < 0) == (bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  if (pBlock->GetDimension() != iDimension) return QLMAERR_INVALID_RESULT_DIMENSION;
  // Both rooms first: a value never goes in without the ID it came with.
  if (!pBlock->HasRoomForResult(iID >= 0)) return QLMAERR_NOT_ENOUGH_ALLOCATED;
  // For dimension 1 only v.x is used; the caller fills the other two components with zeros.
  const bool bOk = iDimension == 1 ? pBlock->AddResult(v.x, iID) : pBlock->AddResult3D(v, iID);
  return bOk ? QLMAERR_OK : QLMAERR_NOT_ENOUGH_ALLOCATED;
}

}  // namespace

// The forms without IDs pass null, so they work only on a block made without IDs.
int QLMAResultBlock::SetResults1D(const float* pfValues, int iNumResults) {
  return set_results(m_pResultBlock, m_bWithIDs, 1, pfValues, iNumResults, nullptr);
}
int QLMAResultBlock::SetResults1D(const float* pfValues, int iNumResults, const int* piItemIDs) {
  return set_results(m_pResultBlock, m_bWithIDs, 1, pfValues, iNumResults, piItemIDs);
}
int QLMAResultBlock::SetResults3D(const float* pfValues, int iNumResults) {
  return set_results(m_pResultBlock, m_bWithIDs, 3, pfValues, iNumResults, nullptr);
}
int QLMAResultBlock::SetResults3D(const float* pfValues, int iNumResults, const int* piItemIDs) {
  return set_results(m_pResultBlock, m_bWithIDs, 3, pfValues, iNumResults, piItemIDs);
}

int QLMAResultBlock::SetNumResults(int iNumResults) {
  QLMA_NEED(m_pResultBlock, QLMAERR_ALLOC_ERROR);
  // At least one result must be asked for; 0 is refused and does not clear the block.
  if (iNumResults < 1) return QLMAERR_INVALID_PARAMETERS;
  return m_pResultBlock->SetNumResults(iNumResults, m_bWithIDs == 1, false) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// -1 marks the missing ID, so on a block made with IDs this form returns
// QLMAERR_IDS_NOT_ALLOCATED.
int QLMAResultBlock::AddResult(float fValue) { return AddResult(fValue, -1); }
int QLMAResultBlock::AddResult(float fValue, int iItemID) {
  return add_result(m_pResultBlock, m_bWithIDs, 1, QLVector(fValue, 0, 0), iItemID);
}
int QLMAResultBlock::AddResult(float fX, float fY, float fZ) { return AddResult(fX, fY, fZ, -1); }
int QLMAResultBlock::AddResult(float fX, float fY, float fZ, int iItemID) {
  return add_result(m_pResultBlock, m_bWithIDs, 3, QLVector(fX, fY, fZ), iItemID);
}

int QLMAResultBlock::GetResultMapping() const {
  QLMA_DATA(m_pResultBlock, -1);
  return m_pResultBlock->GetResultMapping();
}
int QLMAResultBlock::GetMapToBlockID() const {
  QLMA_DATA(m_pResultBlock, -1);
  return m_pResultBlock->GetMapToBlockID(-1);
}
int QLMAResultBlock::GetNumResults() const {
  QLMA_DATA(m_pResultBlock, 0);
  // The count is given only once qlma_ready succeeds and is 0 otherwise. GetDimension and
  // GetResultMapping make no such call.
  return qlma_ready(m_pResultBlock) ? m_pResultBlock->GetNumResults() : 0;
}
int QLMAResultBlock::GetDimension() const {
  QLMA_DATA(m_pResultBlock, 0);
  return m_pResultBlock->GetDimension();
}
int QLMAResultBlock::HasMapToItemIDs() const {
  QLMA_DATA(m_pResultBlock, 0);
  return m_pResultBlock->HasMapToItemIDs() ? 1 : 0;
}

const float* QLMAResultBlock::GetResults() const {
  QLMA_DATA(m_pResultBlock, nullptr);
  // The held arrays are asked for only after qlma_ready has succeeded, since the count and the
  // pointer must describe the same data.
  if (!qlma_ready(m_pResultBlock)) return nullptr;
  const int n = m_pResultBlock->GetNumResults();
  if (m_pResultBlock->GetDimension() == 1) return qlma_items(m_pResultBlock->GetHeldResults(), n);
  // Values are held in a 1D or a 3D array, so any other dimension has nothing to return.
  if (m_pResultBlock->GetDimension() != 3) return nullptr;
  const QLVector* p = qlma_items(m_pResultBlock->GetHeldResults3D(), n);
  // The vectors are handed out as a flat run of floats x, y, z: result i starts at float 3 * i, so
  // result 2 starts at float 6. The test of p avoids taking a member's address through null. The
  // caller needs GetDimension to know the step.
  return p ? &p->x : nullptr;
}

const int* QLMAResultBlock::GetMapToItemIDs() const {
  QLMA_DATA(m_pResultBlock, nullptr);
  if (!qlma_ready(m_pResultBlock)) return nullptr;
  // Sized by the number of results, so entry i is the item ID of result i in both dimensions.
  return qlma_items(m_pResultBlock->GetHeldItemIDs(), m_pResultBlock->GetNumResults());
}

// ---- the step-wise results

QLMA_RESULT_STEP_FRONT(QLMAScalarBlock, m_pScalarBlock, QLMTessraScalarBlock, QLM_TESSRASCALAR, "Scalar result %d")
QLMA_RESULT_STEP_FRONT(QLMAVectorBlock, m_pVectorBlock, QLMTessraVectorBlock, QLM_TESSRAVECTOR, "Vector result %d")
QLMA_RESULT_STEP_FRONT(QLMADisplacementBlock, m_pDisplacementBlock, QLMTessraDisplacementBlock,
                       QLM_TESSRADISPLACEMENT, "Displacement result %d")

QLMA_RESULT_BLOCK_LISTS(QLMAScalarBlock, m_pScalarBlock)
QLMA_RESULT_BLOCK_LISTS(QLMAVectorBlock, m_pVectorBlock)
QLMA_RESULT_BLOCK_LISTS(QLMADisplacementBlock, m_pDisplacementBlock)

// The result sections of the scalar and vector blocks.
void QLMAScalarBlock::SetResultSectionID(int iSectionID) {
  // Without a block the call does nothing and reports nothing; the vector and displacement setters
  // below behave alike.
  if (m_pScalarBlock) m_pScalarBlock->SetResultSectionID(iSectionID);
}
int QLMAScalarBlock::GetResultSectionID() const {
  QLMA_DATA(m_pScalarBlock, -1);
  return m_pScalarBlock->GetResultSectionID();
}
void QLMAVectorBlock::SetResultSectionID(int iSectionID) {
  if (m_pVectorBlock) m_pVectorBlock->SetResultSectionID(iSectionID);
}
int QLMAVectorBlock::GetResultSectionID() const {
  QLMA_DATA(m_pVectorBlock, -1);
  return m_pVectorBlock->GetResultSectionID();
}

void QLMADisplacementBlock::SetRelativeDisplacementResults(int bRelative) {
  // Any nonzero value switches the flag on, so 2 reads back as 1.
  if (m_pDisplacementBlock) m_pDisplacementBlock->SetRelativeDisplacementResults(bRelative != 0);
}
int QLMADisplacementBlock::GetRelativeDisplacementResults() const {
  // A missing block gives 0, the same answer as a flag that is off.
  return m_pDisplacementBlock && m_pDisplacementBlock->GetRelativeDisplacementResults() ? 1 : 0;
}
