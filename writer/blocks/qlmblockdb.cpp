#include "writer/blocks/qlmblockdb.h"

#include "writer/blocks/qlmblock.h"

QLMBlockDB::QLMBlockDB() : m_iNumBlocks(0) { SetClassName("QLMBlockDB"); }

QLMBlockDB::~QLMBlockDB() { RemoveAllBlocks(); }

void QLMBlockDB::RemoveAllBlocks() {
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t) {
    QLTemplateArray<QLMBlock*>& list = m_aBlocks[t];
    for (int i = 0; i < list.GetSize(); ++i) {
      if (!list[i]) continue;
      // A block that someone else still holds outlives this database, and may outlive its
      // parser: it forgets the parser, so that it never reads through a parser that is gone.
      if (list[i]->GetRefCount() > 1) list[i]->SetParser(nullptr);
      list[i]->Release();
    }
    list.SetSize(0);
  }
  m_iNumBlocks = 0;
}

int QLMBlockDB::FindInsertIndex(int iBlockType, int iBlockID) const {
  if (!valid_type(iBlockType)) return -1;
  const QLTemplateArray<QLMBlock*>& list = m_aBlocks[iBlockType];
  const int n = list.GetSize();
  if (n == 0) return 0;
  if (list[n - 1]->GetBlockID() < iBlockID) return n;  // files written in ID order append
  if (iBlockID < list[0]->GetBlockID()) return 0;
  int lo = 0, hi = n;  // the first position whose ID is not below iBlockID
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (list[mid]->GetBlockID() < iBlockID)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < n && list[lo]->GetBlockID() == iBlockID) return -1;
  return lo;
}

int QLMBlockDB::find_exact(const QLTemplateArray<QLMBlock*>& list, int iBlockID) {
  int lo = 0, hi = list.GetSize() - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int iID = list[mid]->GetBlockID();
    if (iID == iBlockID) return mid;
    if (iID < iBlockID)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

int QLMBlockDB::FindBlockIndex(int iBlockType, int iBlockID) const {
  if (!valid_type(iBlockType)) return -1;
  const QLTemplateArray<QLMBlock*>& list = m_aBlocks[iBlockType];
  const int n = list.GetSize();
  if (iBlockID < 0 || n == 0) return -1;
  // IDs that count up from 0 or from 1 are found without a search.
  if (iBlockID < n && list[iBlockID]->GetBlockID() == iBlockID) return iBlockID;
  if (iBlockID > 0 && iBlockID <= n && list[iBlockID - 1]->GetBlockID() == iBlockID)
    return iBlockID - 1;
  return find_exact(list, iBlockID);
}

bool QLMBlockDB::AddBlock(QLMBlock* pBlock, bool* pbDuplicate) {
  if (!pBlock) return false;
  const int iType = pBlock->GetType();
  if (!valid_type(iType)) return false;
  pBlock->AddRef();
  QLTemplateArray<QLMBlock*>& list = m_aBlocks[iType];
  int iInsert = FindInsertIndex(iType, pBlock->GetBlockID());
  if (iInsert < 0) {
    const int iOld = find_exact(list, pBlock->GetBlockID());
    if (pbDuplicate) *pbDuplicate = true;
    QLMBlock* pOld = list[iOld];
    list.RemoveAt(iOld, 1);
    --m_iNumBlocks;
    if (pOld != pBlock) pOld->Release();
    else pBlock->Release();  // the same block again: the reference it held goes
    iInsert = FindInsertIndex(iType, pBlock->GetBlockID());
  }
  if (!list.InsertAt(iInsert, pBlock)) {
    pBlock->Release();
    return false;
  }
  ++m_iNumBlocks;
  return true;
}

QLMBlock* QLMBlockDB::GetBlock(int iIndex) const {
  if (iIndex < 0) return nullptr;
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t) {
    const int n = m_aBlocks[t].GetSize();
    if (iIndex < n) return m_aBlocks[t][iIndex];
    iIndex -= n;
  }
  return nullptr;
}

QLMBlock* QLMBlockDB::GetBlockByType(int iBlockType, int iIndex) const {
  if (!valid_type(iBlockType)) return nullptr;
  if (iIndex < 0 || iIndex >= m_aBlocks[iBlockType].GetSize()) return nullptr;
  return m_aBlocks[iBlockType][iIndex];
}

QLMBlock* QLMBlockDB::GetBlockByID(int iBlockType, int iBlockID) const {
  const int i = FindBlockIndex(iBlockType, iBlockID);
  return i < 0 ? nullptr : m_aBlocks[iBlockType][i];
}

int QLMBlockDB::GetNumBlocksByType(int iBlockType) const {
  return valid_type(iBlockType) ? m_aBlocks[iBlockType].GetSize() : 0;
}

int QLMBlockDB::GetNextFreeBlockID(int iBlockType) const {
  if (!valid_type(iBlockType)) return 0;
  const int n = m_aBlocks[iBlockType].GetSize();
  if (n == 0) return 0;
  // The list ascends: its last block has the largest ID.
  const int iLast = m_aBlocks[iBlockType][n - 1]->GetBlockID();
  if (iLast < 0) return 0;
  return iLast == 0x7fffffff ? iLast : iLast + 1;
}
