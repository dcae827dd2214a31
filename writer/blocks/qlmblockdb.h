// QLMBlockDB: the blocks of one QLM file, one list per block type, each in strictly ascending
// order of block ID. The database holds one reference on every listed block; a block added
// with the type and ID of a listed one replaces it.
#pragma once

#include "writer/blocks/qlmtypes.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qltemplatearray.h"

class QLMBlock;

class QLMBlockDB : public QLObject {
 public:
  QLMBlockDB();
  ~QLMBlockDB() override;
  QLMBlockDB(const QLMBlockDB&) = delete;
  QLMBlockDB& operator=(const QLMBlockDB&) = delete;

  void RemoveAllBlocks();
  // True when the block is in its list; *pbDuplicate is set (never cleared) when it replaced
  // a listed block of the same type and ID.
  bool AddBlock(QLMBlock* pBlock, bool* pbDuplicate);
  QLMBlock* GetBlock(int iIndex) const;
  QLMBlock* GetBlockByType(int iBlockType, int iIndex) const;
  QLMBlock* GetBlockByID(int iBlockType, int iBlockID) const;
  int FindBlockIndex(int iBlockType, int iBlockID) const;
  // Where a block of that ID belongs in its list, or -1 when one has it.
  int FindInsertIndex(int iBlockType, int iBlockID) const;
  int GetNumBlocks() const { return m_iNumBlocks; }
  int GetNumBlocksByType(int iBlockType) const;
  int GetNextFreeBlockID(int iBlockType) const;

 private:
  static int find_exact(const QLTemplateArray<QLMBlock*>& list, int iBlockID);
  static bool valid_type(int iBlockType) {
    return iBlockType >= 0 && iBlockType < QLM_NUM_BLOCK_TYPES;
  }
  QLTemplateArray<QLMBlock*> m_aBlocks[QLM_NUM_BLOCK_TYPES];
  int m_iNumBlocks;  // the sum of the lists' sizes, kept so that counting is O(1)
};
