// The fronts of the states and of moving geometry: state information, matrix results and the
// step-wise transformation block that names them.
#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/blocks/qlmstateinfoblock.h"
#include "writer/blocks/qlmtransformationresultblocks.h"

// ---- QLMAStateInfoBlock

QLMAStateInfoBlock::QLMAStateInfoBlock()
    : QLMABlock(1), m_pStateInfoBlock(qlma_new_block<QLMTessraStateInfoBlock>(1)) {
  QLASSERT_TEXT(m_pStateInfoBlock, "(m_pStateInfoBlock)");
}
QLMA_FRONT_BLOCK(QLMAStateInfoBlock, m_pStateInfoBlock, QLM_TESSRASTATEINFO)

int QLMAStateInfoBlock::SetStepData(int iStep, const char* pszStepName, float fRefValue, int iRefType) {
  QLMA_NEED(m_pStateInfoBlock, QLMAERR_ALLOC_ERROR);
  // Looking the step up first keeps one entry per step: a second call for step 3 overwrites the
  // name and values of the first instead of adding another entry.
  QLMStateInfo* pInfo = m_pStateInfoBlock->GetStateInfoByStep(iStep);
  if (!pInfo) {
    pInfo = new (std::nothrow) QLMStateInfo();
    if (!pInfo) return QLMAERR_ALLOC_ERROR;
    // Once the entry is added the block owns it. If adding fails it still belongs to this method,
    // which has to delete it.
    if (!m_pStateInfoBlock->AddStateInfo(pInfo)) {
      delete pInfo;
      return QLMAERR_ALLOC_ERROR;
    }
  }
  // Reached by both a found and a new entry, so the fields are filled in one place. The step
  // number also serves as the state ID.
  pInfo->m_iStateID = iStep;
  pInfo->m_iStep = iStep;
  pInfo->m_sName = qlma_text(pszStepName);
  pInfo->m_fRefValue = fRefValue;
  pInfo->m_iRefType = iRefType;
  return QLMAERR_OK;
}

int QLMAStateInfoBlock::GetNumStateInfos() const {
  QLMA_DATA(m_pStateInfoBlock, 0);
  return m_pStateInfoBlock->GetNumStateInfos();
}

// Reads by position, from 0 to the count less one, not by step number; the step number comes back
// through piStep. Each output pointer may be null when the caller does not need that value.
int QLMAStateInfoBlock::GetStateInfo(int iIndex, int* piStep, const char** ppszStepName, float* pfRefValue,
                                     int* piRefType) const {
  QLMA_DATA(m_pStateInfoBlock, QLMAERR_INVALID_PARAMETERS);
  if (iIndex < 0 || iIndex >= m_pStateInfoBlock->GetNumStateInfos()) return QLMAERR_INVALID_PARAMETERS;
  const QLMStateInfo* pInfo = static_cast<const QLMTessraStateInfoBlock*>(m_pStateInfoBlock)->GetStateInfo(iIndex);
  QLASSERT(pInfo);
  if (!pInfo) return QLMAERR_INVALID_PARAMETERS;
  if (piStep) *piStep = pInfo->m_iStep;
  if (ppszStepName) *ppszStepName = ~pInfo->m_sName;
  if (pfRefValue) *pfRefValue = pInfo->m_fRefValue;
  if (piRefType) *piRefType = pInfo->m_iRefType;
  return QLMAERR_OK;
}

// Looks up by step number, not by position. An unknown step gives the text "N/A" rather than a
// null pointer, so a step really named "N/A" looks the same.
const char* QLMAStateInfoBlock::GetStepName(int iStep) const {
  QLMA_DATA(m_pStateInfoBlock, "N/A");
  const QLMStateInfo* p = static_cast<const QLMTessraStateInfoBlock*>(m_pStateInfoBlock)->GetStateInfoByStep(iStep);
  return p ? ~p->m_sName : "N/A";
}

float QLMAStateInfoBlock::GetStepRefValue(int iStep) const {
  QLMA_DATA(m_pStateInfoBlock, QL_UNDEFINED_FLOAT);
  const QLMStateInfo* p = static_cast<const QLMTessraStateInfoBlock*>(m_pStateInfoBlock)->GetStateInfoByStep(iStep);
  return p ? p->m_fRefValue : QL_UNDEFINED_FLOAT;
}

// Here -1 stands for an unknown step, so it is ambiguous if -1 was also stored as a type.
int QLMAStateInfoBlock::GetStepRefType(int iStep) const {
  QLMA_DATA(m_pStateInfoBlock, -1);
  const QLMStateInfo* p = static_cast<const QLMTessraStateInfoBlock*>(m_pStateInfoBlock)->GetStateInfoByStep(iStep);
  return p ? p->m_iRefType : -1;
}

// ---- QLMAMatrixResultBlock

QLMAMatrixResultBlock::QLMAMatrixResultBlock(int iBlockID)
    : QLMABlock(iBlockID), m_pTransformationResultBlock(qlma_new_block<QLMTransformationResultBlock>(iBlockID)) {
  QLASSERT_TEXT(m_pTransformationResultBlock, "(m_pTransformationResultBlock)");
}
QLMA_FRONT_BLOCK(QLMAMatrixResultBlock, m_pTransformationResultBlock, QLM_TRANSFORMATIONRESULT)

void QLMAMatrixResultBlock::SetMapToElementBlockID(int iElementBlockID) {
  if (m_pTransformationResultBlock) m_pTransformationResultBlock->SetMapToElementBlockID(iElementBlockID);
}

int QLMAMatrixResultBlock::SetMatrix(const float* pfMatrix12) {
  QLMA_NEED(m_pTransformationResultBlock, QLMAERR_ALLOC_ERROR);
  if (!pfMatrix12) return QLMAERR_INVALID_PARAMETERS;
  QLMatrix4 m;
  // Widens four rows of three to a 4 by 4 matrix whose last column is 0, 0, 0, 1. For row 3 the
  // input items 9 to 11 go to v[12] to v[14], and v[15] becomes 1.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) m.v[4 * i + j] = pfMatrix12[3 * i + j];
    m.v[4 * i + 3] = i == 3 ? 1.0f : 0.0f;
  }
  return m_pTransformationResultBlock->SetMatrix(m) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

namespace {

QLMatrix4 identity() {
  QLMatrix4 m(0.0f);
  // In a 4 by 4 array stored by rows the diagonal lies five places apart, at v[0], v[5], v[10] and
  // v[15].
  for (int i = 0; i < 4; ++i) m.v[5 * i] = 1.0f;
  return m;
}

}  // namespace

// Changes one item by copying the matrix, editing the copy and storing it whole. If none is stored
// yet the copy starts as the identity, so the items not set stay meaningful. Row 3, column 0
// writes v[12]; column 3 is refused, which keeps the last column fixed.
int QLMAMatrixResultBlock::SetMatrixItem(int iRow, int iColumn, float fValue) {
  QLMA_NEED(m_pTransformationResultBlock, QLMAERR_ALLOC_ERROR);
  if (iRow < 0 || iRow > 3 || iColumn < 0 || iColumn > 2) return QLMAERR_INVALID_PARAMETERS;
  const QLMatrix4* pStored = m_pTransformationResultBlock->GetMatrix();
  QLMatrix4 m = pStored ? *pStored : identity();
  m.v[4 * iRow + iColumn] = fValue;
  return m_pTransformationResultBlock->SetMatrix(m) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMAMatrixResultBlock::GetMapToElementBlockID() const {
  return m_pTransformationResultBlock ? m_pTransformationResultBlock->GetMapToElementBlockID() : -1;
}

// Points at the widened matrix, four floats to a row, not at the twelve that SetMatrix took in.
// With no matrix stored the result is nullptr.
const float* QLMAMatrixResultBlock::GetMatrix() const {
  QLMA_DATA(m_pTransformationResultBlock, nullptr);
  const QLMatrix4* p = m_pTransformationResultBlock->GetMatrix();
  return p ? p->v : nullptr;
}

float QLMAMatrixResultBlock::GetMatrixElement(int iRow, int iColumn) const {
  QLMA_DATA(m_pTransformationResultBlock, QL_UNDEFINED_FLOAT);
  if (iRow < 0 || iRow > 3 || iColumn < 0 || iColumn > 2) return QL_UNDEFINED_FLOAT;
  const QLMatrix4* p = m_pTransformationResultBlock->GetMatrix();
  // Without a stored matrix this answers as the identity, matching where SetMatrixItem starts: (1,
  // 1) gives 1 and (3, 0) gives 0.
  return p ? p->v[4 * iRow + iColumn] : (iRow == iColumn ? 1.0f : 0.0f);
}

// ---- QLMATransformationBlock

QLMA_RESULT_STEP_FRONT(QLMATransformationBlock, m_pTransformationBlock, QLMTessraTransformationBlock,
                       QLM_TESSRATRANSFORMATION, "Transformation result %d")

int QLMATransformationBlock::GetNumMatrixBlocks(int iStepIndex) const {
  // Takes a step index, not a step number. The count belongs with the list that GetMatrixBlocks
  // gives for the same index.
  QLMA_DATA(m_pTransformationBlock, QLMAERR_INVALID_PARAMETERS);
  return qlma_num_step_blocks(m_pTransformationBlock, iStepIndex);
}
const int* QLMATransformationBlock::GetMatrixBlocks(int iStepIndex) const {
  QLMA_DATA(m_pTransformationBlock, nullptr);
  return qlma_step_blocks(m_pTransformationBlock, iStepIndex);
}
