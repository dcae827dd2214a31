#include "writer/foundation/qlintindex.h"

#include <cstring>
#include <new>

#include "writer/foundation/qlsort.h"

QLIntLookup::QLIntLookup(const QLIntArray* paiArray)
    : m_paiArray(paiArray), m_piSortedIndex(nullptr), m_paiOwnedArray(nullptr) {}

QLIntLookup::QLIntLookup(const int* piValues, int iNumItems)
    : m_paiArray(nullptr), m_piSortedIndex(nullptr), m_paiOwnedArray(nullptr) {
  QLASSERT(piValues);
  QLASSERT(iNumItems > 0);
  m_paiOwnedArray = new (std::nothrow) QLIntArray;
  if (!m_paiOwnedArray) return;
  if (piValues && iNumItems > 0) m_paiOwnedArray->Attach(const_cast<int*>(piValues), iNumItems);
  m_paiArray = m_paiOwnedArray;
}

QLIntLookup::~QLIntLookup() {
  if (m_paiOwnedArray) {
    m_paiOwnedArray->Detach();  // the buffer stays the caller's
    delete m_paiOwnedArray;
  }
  delete[] m_piSortedIndex;
}

bool QLIntLookup::Build() {
  QLASSERT(m_paiArray);
  delete[] m_piSortedIndex;
  m_piSortedIndex = nullptr;
  if (!m_paiArray) return false;
  const int iSlots = m_paiArray->GetNumAllocated();
  const int n = m_paiArray->GetNumItems();
  if (iSlots < 1) return false;
  m_piSortedIndex = new (std::nothrow) int[static_cast<size_t>(iSlots)];
  if (!m_piSortedIndex) return false;
  if (n > 0) {
    if (QLIsSorted(m_paiArray->GetData(), n, nullptr)) {
      QLSetIdentityIndices(m_piSortedIndex, n);
    } else {
      QLSortIndices(m_paiArray->GetData(), m_piSortedIndex, n);
    }
  }
  return true;
}

int QLIntLookup::Find(int iValue) {
  QLASSERT(m_paiArray);
  if (!m_paiArray) return -1;
  if (!m_piSortedIndex && !Build()) return -1;
  const int n = m_paiArray->GetNumItems();
  if (n <= 0) return -1;
  const int k =
      QLBinarySearchIndexed(m_paiArray->GetData(), m_piSortedIndex, iValue, 0, n - 1, nullptr);
  return k >= 0 ? m_piSortedIndex[k] : -1;
}

QLIntIndexArray& QLIntIndexArray::operator=(const QLIntIndexArray& other) {
  QLASSERT(!m_bSharedData);
  QLASSERT(this != &other);
  if (this == &other || m_bSharedData) return *this;
  if (other.m_iNumAllocated < 1 || !other.m_piData) {
    Free();
    return *this;
  }
  if (!Alloc(other.m_iNumAllocated, -1, true)) return *this;
  std::memcpy(m_piData, other.m_piData, sizeof(int) * static_cast<size_t>(other.m_iNumAllocated));
  m_iNumAllocated = other.m_iNumAllocated;
  m_iNumItems = other.m_iNumItems;
  if (other.m_piIndices && other.m_iNumItems > 0) {
    m_piIndices = new (std::nothrow) int[static_cast<size_t>(other.m_iNumItems)];
    if (m_piIndices) m_iNumIndexed = other.m_iNumItems;
    if (m_piIndices)
      std::memcpy(m_piIndices, other.m_piIndices,
                  sizeof(int) * static_cast<size_t>(other.m_iNumItems));
  }
  return *this;
}

bool QLIntIndexArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  FreeIndex();
  return QLIntArray::Alloc(iNumItems, iGrowStep, bSetNumItems);
}

bool QLIntIndexArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  FreeIndex();
  return QLIntArray::Resize(iNewSize, iGrowStep, bSetNumItems);
}

void QLIntIndexArray::Free() {
  FreeIndex();
  QLIntArray::Free();
}

void QLIntIndexArray::FreeIndex() {
  delete[] m_piIndices;
  m_piIndices = nullptr;
  m_iNumIndexed = 0;
}

bool QLIntIndexArray::BuildIndex() {
  FreeIndex();
  m_piIndices = GetSortedIndices(true);
  if (m_piIndices) m_iNumIndexed = m_iNumItems;
  return m_piIndices != nullptr;
}

int QLIntIndexArray::FindIndexed(int iValue) {
  if (!m_piIndices && !BuildIndex()) return -1;
  return FindIndexedConst(iValue);
}

int QLIntIndexArray::FindIndexedConst(int iValue) const {
  QLASSERT(m_piIndices);
  const int n = m_iNumItems < m_iNumIndexed ? m_iNumItems : m_iNumIndexed;
  if (!m_piIndices || n <= 0) return -1;
  const int k = QLBinarySearchIndexed(m_piData, m_piIndices, iValue, 0, n - 1, nullptr);
  return k >= 0 ? m_piIndices[k] : -1;
}
