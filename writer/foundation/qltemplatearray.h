// QLTemplateArray: the growable array of pointers and plain records (block lists, the
// handle table, property lists, the hash table's block list).
//
// Elements are moved as raw bytes, so only trivially copyable element types are allowed.
// Growth: the stored grow-by, or when that is 0 one eighth of the elements in use, at least
// 4 and at most 1024. kReportAllocErrors: whether a failed allocation is also reported
// through the library's allocation report (the hash table's instance only returns false).
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "writer/foundation/qldebug.h"

#include "writer/foundation/qlobject.h"

template <class T, bool kReportAllocErrors = true>
class QLTemplateArray {
  static_assert(std::is_trivially_copyable_v<T>, "QLTemplateArray moves its elements as raw bytes");

 public:
  QLTemplateArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
  ~QLTemplateArray() { delete[] reinterpret_cast<unsigned char*>(m_pData); }
  QLTemplateArray(const QLTemplateArray&) = delete;
  QLTemplateArray& operator=(const QLTemplateArray&) = delete;

  int GetSize() const { return m_nSize; }
  int GetMaxSize() const { return m_nMaxSize; }
  int GetGrowBy() const { return m_nGrowBy; }
  T* GetData() { return m_pData; }
  const T* GetData() const { return m_pData; }

  T& ElementAt(int nIndex) {
    QLASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize) return outside_element();
    return m_pData[nIndex];
  }
  const T& ElementAt(int nIndex) const {
    QLASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize) return outside_element();
    return m_pData[nIndex];
  }
  T GetAt(int nIndex) const { return ElementAt(nIndex); }
  T& operator[](int nIndex) { return ElementAt(nIndex); }
  const T& operator[](int nIndex) const { return ElementAt(nIndex); }

  bool SetSize(int nNewSize, int nGrowBy = -1) {
    QLASSERT(nNewSize >= 0);
    if (nGrowBy != -1) m_nGrowBy = nGrowBy;
    if (nNewSize < 0) return false;
    if (nNewSize == 0) {
      delete[] reinterpret_cast<unsigned char*>(m_pData);
      m_pData = nullptr;
      m_nSize = m_nMaxSize = 0;
      return true;
    }
    if (!m_pData) {
      T* pNew = allocate(nNewSize, __LINE__);
      if (!pNew) return false;
      construct(pNew, 0, nNewSize);
      m_pData = pNew;
      m_nSize = m_nMaxSize = nNewSize;
      return true;
    }
    if (nNewSize <= m_nMaxSize) {
      if (nNewSize > m_nSize) construct(m_pData, m_nSize, nNewSize);
      m_nSize = nNewSize;
      return true;
    }
    int nGrow = m_nGrowBy;
    if (nGrow == 0) nGrow = std::clamp(m_nSize / 8, 4, 1024);
    long long nNewMaxL = static_cast<long long>(m_nMaxSize) + nGrow;
    if (nNewMaxL < nNewSize) nNewMaxL = nNewSize;
    if (nNewMaxL > 0x7fffffffLL) return false;
    const int nNewMax = static_cast<int>(nNewMaxL);
    QLASSERT(nNewMax >= m_nMaxSize);
    T* pNew = allocate(nNewMax, __LINE__);
    if (!pNew) return false;
    QLASSERT(nNewSize > m_nSize);
    std::memcpy(static_cast<void*>(pNew), static_cast<const void*>(m_pData),
                sizeof(T) * static_cast<size_t>(m_nSize));
    construct(pNew, m_nSize, nNewSize);
    delete[] reinterpret_cast<unsigned char*>(m_pData);
    m_pData = pNew;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
    return true;
  }

  bool SetAtGrow(int nIndex, const T& newElement) {
    QLASSERT(nIndex >= 0);
    if (nIndex < 0) return false;
    if (nIndex >= m_nSize) {
      const T copy = newElement;  // may refer into the storage that SetSize replaces
      if (nIndex == 0x7fffffff || !SetSize(nIndex + 1, -1)) return false;
      m_pData[nIndex] = copy;
      return true;
    }
    m_pData[nIndex] = newElement;
    return true;
  }

  int Add(const T& newElement) {
    const int nIndex = m_nSize;
    return SetAtGrow(nIndex, newElement) ? nIndex : -1;
  }

  bool InsertAt(int nIndex, const T& newElement, int nCount = 1) {
    QLASSERT(nIndex >= 0);
    QLASSERT(nCount > 0);
    if (nIndex < 0 || nCount <= 0) return false;
    const T copy = newElement;
    if (nIndex < m_nSize) {
      const int nOld = m_nSize;
      if (nOld > 0x7fffffff - nCount || !SetSize(nOld + nCount, -1)) return false;
      std::memmove(static_cast<void*>(m_pData + nIndex + nCount),
                   static_cast<const void*>(m_pData + nIndex),
                   sizeof(T) * static_cast<size_t>(nOld - nIndex));
      construct(m_pData, nIndex, nIndex + nCount);
    } else {
      if (nIndex > 0x7fffffff - nCount || !SetSize(nIndex + nCount, -1)) return false;
    }
    for (int i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
    return true;
  }

  int RemoveAt(int nIndex, int nCount = 1) {
    QLASSERT(nIndex >= 0);
    QLASSERT(nCount >= 0);
    QLASSERT(nIndex + nCount <= m_nSize);
    if (nIndex < 0 || nCount <= 0 || nIndex > m_nSize || nCount > m_nSize - nIndex) return m_nSize;
    std::memmove(static_cast<void*>(m_pData + nIndex),
                 static_cast<const void*>(m_pData + nIndex + nCount),
                 sizeof(T) * static_cast<size_t>(m_nSize - nIndex - nCount));
    m_nSize -= nCount;
    return m_nSize;
  }

  void RemoveAll() { SetSize(0, -1); }

 private:
  // An index outside the elements is a broken precondition: it reaches a zeroed scratch
  // element instead of memory outside the storage.
  static T& outside_element() {
    static T scratch;
    std::memset(static_cast<void*>(&scratch), 0, sizeof(T));
    return scratch;
  }
  static T* allocate(int n, int iLine) {
    unsigned char* pRaw = new (std::nothrow) unsigned char[sizeof(T) * static_cast<size_t>(n)];
    if (!pRaw) {
      if constexpr (kReportAllocErrors) QLReportAllocError("", __FILE__, iLine);
      return nullptr;
    }
    return reinterpret_cast<T*>(pRaw);
  }
  // New elements start zero-filled, then default-constructed in place.
  static void construct(T* p, int nFrom, int nTo) {
    if (nTo <= nFrom) return;
    std::memset(static_cast<void*>(p + nFrom), 0, sizeof(T) * static_cast<size_t>(nTo - nFrom));
    for (int i = nFrom; i < nTo; ++i) ::new (static_cast<void*>(p + i)) T();
  }

  T* m_pData;
  int m_nSize;
  int m_nMaxSize;
  int m_nGrowBy;
};
