// The integer hash table (chained buckets, entries handed out from blocks of 10000), the
// distinct-value function built on it, and the string hash of name look-ups.
#pragma once

#include <cstdint>

#include "writer/foundation/qltemplatearray.h"

class QLIntArray;

struct QLIntHashEntry {
  int iValue;
  QLIntHashEntry* pNext;
};

class QLIntHashTable {
 public:
  QLIntHashTable();
  ~QLIntHashTable();
  QLIntHashTable(const QLIntHashTable&) = delete;
  QLIntHashTable& operator=(const QLIntHashTable&) = delete;

  bool Init(int iMaxElements, int iHashSize);
  void RemoveAll();
  // Puts iValue at the head of bucket iHashIndex. False (nothing stored) for a bucket
  // outside the table, a full table or a failed block allocation (the table is then
  // released, as after RemoveAll).
  bool Add(int iHashIndex, int iValue);
  // Add into bucket iValue mod hash size; negative values have no bucket and are refused.
  bool AddValue(int iValue);
  const QLIntHashEntry* GetFirst(int iHashIndex) const;
  bool GetValues(int iHashIndex, QLIntArray* paiValues) const;
  int GetStatistics(QLIntArray* paiChainLengthCounts) const;

  int GetHashSize() const { return m_iHashSize; }
  int GetNumEntries() const { return m_iNewHashIndex; }
  int GetNumBlocks() const { return m_apBuffers.GetSize(); }
  int GetBlockSize(int iBlock) const;

 private:
  QLIntHashEntry** m_ppTable;
  QLTemplateArray<QLIntHashEntry*, false> m_apBuffers;
  int m_iHashBufferSize;
  int m_iNewHashIndex;
  int m_iHashSize;
  int m_iMaxElements;
};

// The distinct values of an unsorted array of non-negative values, ordered by bucket
// (value mod hash size) and ascending within a bucket; -1 when the table or the work buffer
// cannot be had, for iNumItems <= 0 and for a negative value.
int QLGetUniqueIntsHashed(const int* piArray, int iNumItems, int iHashSize, int* piUniqueValues);

// The RS hash of the first iLength bytes (bytes taken as signed 8-bit numbers).
uint32_t QLHashString(const char* pszValue, int iLength);
