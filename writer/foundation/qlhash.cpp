/*
 * Stores ints in chained buckets whose entries are carved from separately allocated blocks. A
 * block is never moved once allocated, so bucket heads and pNext links can point straight into it.
 * Init has to succeed before anything can be added; Add then takes the next unused entry and links
 * it into a bucket, and GetFirst gives the start of a chain to walk. Entries are not released one
 * by one, only all together by RemoveAll. QLGetUniqueIntsHashed runs this whole cycle on a local
 * table, while QLHashString is independent of it.
 */
#include "writer/foundation/qlhash.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlsort.h"

QLIntHashTable::QLIntHashTable()
    : m_ppTable(nullptr),
      m_iHashBufferSize(10000),
      m_iNewHashIndex(0),
      m_iHashSize(0),
      m_iMaxElements(0) {}

QLIntHashTable::~QLIntHashTable() { RemoveAll(); }

// Invalidates every entry pointer handed out by GetFirst. The block size is left alone, so the
// table can go through Init again.
void QLIntHashTable::RemoveAll() {
  for (int i = 0; i < m_apBuffers.GetSize(); ++i) delete[] m_apBuffers[i];
  m_apBuffers.SetSize(0);
  delete[] m_ppTable;
  m_ppTable = nullptr;
  m_iNewHashIndex = m_iHashSize = m_iMaxElements = 0;
}

int QLIntHashTable::GetBlockSize(int iBlock) const {
  if (iBlock < 0 || iBlock >= m_apBuffers.GetSize()) return 0;
  // The last block of a limited table holds just the remainder. A limit of 25000 gives 24999 %
  // 10000 + 1 = 5000; subtracting 1 first makes a limit of 20000 give a full 10000 and not 0.
  if (m_iMaxElements > 0 && iBlock == m_apBuffers.GetSize() - 1)
    return (m_iMaxElements - 1) % m_iHashBufferSize + 1;
  return m_iHashBufferSize;
}

// A positive iMaxElements allocates all blocks now. -1 means no limit, with blocks allocated by
// Add as needed. With 0 or another negative value Init succeeds, but Add refuses everything.
bool QLIntHashTable::Init(int iMaxElements, int iHashSize) {
  RemoveAll();
  // Set after RemoveAll, which zeroes both fields.
  m_iHashSize = iHashSize;
  m_iMaxElements = iMaxElements;
  if (iHashSize <= 0) {
    RemoveAll();
    return false;
  }
  m_ppTable = new (std::nothrow) QLIntHashEntry*[static_cast<size_t>(iHashSize)];
  if (!m_ppTable) {
    RemoveAll();
    return false;
  }
  for (int i = 0; i < iHashSize; ++i) m_ppTable[i] = nullptr;
  if (iMaxElements > 0) {
    const int iNumBlocks = (iMaxElements - 1) / m_iHashBufferSize + 1;
    if (!m_apBuffers.SetSize(iNumBlocks)) {
      RemoveAll();
      return false;
    }
    for (int b = 0; b < iNumBlocks; ++b) {
      const int iSize =
          (b == iNumBlocks - 1) ? (iMaxElements - 1) % m_iHashBufferSize + 1 : m_iHashBufferSize;
      QLIntHashEntry* pBlock = new (std::nothrow) QLIntHashEntry[static_cast<size_t>(iSize)]();
      if (!pBlock) {
        RemoveAll();
        return false;
      }
      m_apBuffers[b] = pBlock;
    }
  }
  m_iNewHashIndex = 0;
  return true;
}

bool QLIntHashTable::Add(int iHashIndex, int iValue) {
  QLASSERT(m_ppTable);
  QLASSERT(iHashIndex >= 0 && iHashIndex < m_iHashSize);
  QLASSERT((m_iMaxElements == -1) || (m_iNewHashIndex < m_iMaxElements));
  // Checked in every build: a bucket outside the table, or an entry beyond the limit (the
  // last preallocated block is only as long as the limit needs), would be written outside.
  if (!m_ppTable || iHashIndex < 0 || iHashIndex >= m_iHashSize) return false;
  if (m_iMaxElements != -1 && m_iNewHashIndex >= m_iMaxElements) return false;
  // Without a limit, this stops the entry counter before the increment below could overflow.
  if (m_iNewHashIndex == 0x7fffffff) return false;
  // Entry 12345 lies in block 1 at position 2345.
  const int iBlock = m_iNewHashIndex / m_iHashBufferSize;
  const int iPos = m_iNewHashIndex % m_iHashBufferSize;
  if (iBlock >= m_apBuffers.GetSize()) {
    QLIntHashEntry* pBlock =
        new (std::nothrow) QLIntHashEntry[static_cast<size_t>(m_iHashBufferSize)]();
    // A block that could not be registered is not yet owned by the table, so it is deleted here.
    // RemoveAll then drops the earlier entries as well, not just the new one.
    if (!pBlock || m_apBuffers.Add(pBlock) < 0) {
      delete[] pBlock;
      RemoveAll();
      return false;
    }
  }
  QLIntHashEntry& e = m_apBuffers[iBlock][iPos];
  e.iValue = iValue;
  // Linking at the head needs no walk, and the chain therefore runs from newest to oldest.
  // Duplicates are not looked for: adding 5 twice stores two entries.
  e.pNext = m_ppTable[iHashIndex];
  m_ppTable[iHashIndex] = &e;
  ++m_iNewHashIndex;
  return true;
}

bool QLIntHashTable::AddValue(int iValue) {
  QLASSERT(iValue >= 0);
  if (iValue < 0 || m_iHashSize <= 0) return false;
  return Add(iValue % m_iHashSize, iValue);
}

const QLIntHashEntry* QLIntHashTable::GetFirst(int iHashIndex) const {
  QLASSERT(iHashIndex >= 0 && iHashIndex < m_iHashSize);
  if (!m_ppTable || iHashIndex < 0 || iHashIndex >= m_iHashSize) return nullptr;
  return m_ppTable[iHashIndex];
}

// Replaces the contents of paiValues, newest value first. A bucket outside the table gives an
// empty list and true; false after a failed Append leaves the values copied so far.
bool QLIntHashTable::GetValues(int iHashIndex, QLIntArray* paiValues) const {
  QLASSERT(paiValues);
  if (!paiValues) return false;
  paiValues->SetNumItems(0);
  for (const QLIntHashEntry* e = GetFirst(iHashIndex); e; e = e->pNext)
    if (!paiValues->Append(e->iValue)) return false;
  return true;
}

// Element j of the result counts the buckets whose chain has j entries, with empty buckets at 0.
// Values 1, 4, 7 and 2 in 3 buckets make chains of 0, 3 and 1, so the counts are 1, 1, 0, 1 and
// the return value is 4.
int QLIntHashTable::GetStatistics(QLIntArray* paiChainLengthCounts) const {
  QLIntArray aiCounts;
  if (!aiCounts.Alloc(m_iNewHashIndex + 1, -1, true)) return 0;
  aiCounts.ZeroAll();
  int iTotal = 0;
  int iLongest = 0;
  for (int b = 0; b < m_iHashSize && m_ppTable; ++b) {
    int j = 0;
    for (const QLIntHashEntry* e = m_ppTable[b]; e; e = e->pNext) ++j;
    iTotal += j;
    if (j > iLongest) iLongest = j;
    if (j <= m_iNewHashIndex) aiCounts[j] = aiCounts[j] + 1;
  }
  if (paiChainLengthCounts) paiChainLengthCounts->SetValues(aiCounts, iLongest + 1, 0, 0);
  return iTotal;
}

// Pass null for piUniqueValues to get just the count; otherwise it needs room for up to iNumItems
// values. For 5, 3, 5, 8 and hash size 0, four buckets are used and the output is 8, 5, 3.
int QLGetUniqueIntsHashed(const int* piArray, int iNumItems, int iHashSize, int* piUniqueValues) {
  if (!piArray || iNumItems <= 0) return -1;
  for (int i = 0; i < iNumItems; ++i) {
    QLASSERT(piArray[i] >= 0);
    if (piArray[i] < 0) return -1;  // no bucket for a negative value
  }
  const int iSize = (iHashSize > 0 && iHashSize < iNumItems) ? iHashSize : iNumItems;
  QLIntHashTable table;
  if (!table.Init(iNumItems, iSize)) return -1;
  for (int i = 0; i < iNumItems; ++i) table.AddValue(piArray[i]);
  int* piWork = new (std::nothrow) int[static_cast<size_t>(iNumItems)];
  if (!piWork) return -1;
  int iCount = 0;
  for (int b = 0; b < iSize; ++b) {
    int n = 0;
    for (const QLIntHashEntry* e = table.GetFirst(b); e; e = e->pNext) piWork[n++] = e->iValue;
    if (n == 0) continue;
    // Sorted ints are the same whichever sort made them: a long chain (many values with one
    // remainder) takes the standard sort instead of a quadratic insertion sort.
    if (n <= 32)
      QLInsertionSortInts(piWork, n);
    else
      std::sort(piWork, piWork + n);
    // Equal values share a bucket, so removing repeats within each bucket is enough to make the
    // whole output distinct.
    iCount += QLGetUniqueFromSorted(piWork, n, piUniqueValues ? piUniqueValues + iCount : nullptr);
  }
  delete[] piWork;
  return iCount;
}

uint32_t QLHashString(const char* pszValue, int iLength) {
  QLASSERT(pszValue);
  QLASSERT(iLength >= 0);
  if (!pszValue || iLength <= 0) return 0;
  uint32_t h = 0;
  uint32_t a = 63689u;
  const uint32_t b = 378551u;
  for (int i = 0; i < iLength; ++i) {
    // The cast fixes the result on platforms where plain char is unsigned: byte 0xE9 counts as -23
    // everywhere. The arithmetic is unsigned, so wrapping at 32 bits is well defined.
    const int c = static_cast<signed char>(pszValue[i]);
    h = h * a + static_cast<uint32_t>(c);
    a = a * b;
  }
  return h;
}
