// QLArray: the bookkeeping shared by every typed array of the writer library (item count,
// allocated slots, grow step, shared-storage flag) and the storage contract that each typed
// array implements for its own element type.
//
// QLArrayImpl holds the storage and growth code once, as templates over the element type;
// every typed array keeps its own data member and forwards to it, so that the growth rule,
// the handling of shared storage and the checks are the same for the whole family.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

#include "writer/foundation/qldebug.h"

// The storage code below works on a QLArray reference; its reports name the members as the
// typed arrays themselves do, e.g. "(m_iNumItems < m_iNumAllocated)".
#if QL_DEBUG_ASSERTS
#define QL_ARRAY_CHECK(expr, text) ((expr) ? (void)0 : QLAssertFailed(__FILE__, __LINE__, text))
#else
#define QL_ARRAY_CHECK(expr, text) ((void)0)
#endif

class QLArray {
 public:
  QLArray() : m_iNumItems(0), m_iNumAllocated(0), m_iGrowStep(-1), m_bSharedData(false) {}
  virtual ~QLArray() {}

  virtual bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) = 0;
  virtual bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) = 0;
  virtual void Free() = 0;

  int GetNumItems() const { return m_iNumItems; }
  int GetNumAllocated() const { return m_iNumAllocated; }
  bool IsSharedData() const { return m_bSharedData; }

  // Sets the count without touching the storage. A count outside 0..slots is a broken
  // precondition; it is clamped so that no later access leaves the storage.
  QLArray& SetNumItems(int iNumItems) {
    QLASSERT(iNumItems >= 0);
    QLASSERT(iNumItems <= m_iNumAllocated);
    m_iNumItems = std::clamp(iNumItems, 0, m_iNumAllocated);
    return *this;
  }

  // The step used when growing: the stored one, or when negative one eighth of the
  // allocated slots, at least 4 and at most 1024.
  int GetGrowStep() const {
    if (m_iGrowStep >= 0) return m_iGrowStep;
    return std::clamp(m_iNumAllocated / 8, 4, 1024);
  }
  int GetStoredGrowStep() const { return m_iGrowStep; }

 protected:
  int m_iNumItems;
  int m_iNumAllocated;
  int m_iGrowStep;
  bool m_bSharedData;

  friend struct QLArrayImpl;
  friend class QLIntStringArray;
  friend class QLResultIDArray;
  friend class QLPartKeyArray;
};

// Storage code shared by the typed arrays. T is the element type; trivially copyable
// elements are moved as bytes, others (QLString) by assignment.
struct QLArrayImpl {
  template <class T>
  static T* new_block(int n) {
    if (n < 1) return nullptr;
    return new (std::nothrow) T[static_cast<size_t>(n)];
  }

  template <class T>
  static void copy_items(T* pDst, const T* pSrc, int n) {
    if (n <= 0 || pDst == pSrc) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(pDst, pSrc, sizeof(T) * static_cast<size_t>(n));
    } else if (pDst < pSrc) {
      for (int i = 0; i < n; ++i) pDst[i] = pSrc[i];
    } else {
      for (int i = n - 1; i >= 0; --i) pDst[i] = pSrc[i];
    }
  }

  // Slots to grow to: the rule's target, but never fewer than the slots needed (a stored
  // grow step of 0 would otherwise grow too little).
  static int grow_target(int iRuleSize, int iNeeded) { return std::max(iRuleSize, iNeeded); }

  template <class T>
  static bool Alloc(QLArray& a, T*& p, int iNumItems, int iGrowStep, bool bSetNumItems) {
    QLASSERT(iNumItems > 0);
    QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
    if (a.m_bSharedData) return false;  // never free or replace lent storage
    if (iNumItems < 0) iNumItems = 0;
    if (iNumItems != a.m_iNumAllocated) {
      delete[] p;
      p = new_block<T>(iNumItems);
      if (iNumItems > 0 && !p) {
        a.m_iNumAllocated = a.m_iNumItems = 0;
        return false;
      }
    }
    a.m_iGrowStep = iGrowStep;
    a.m_iNumAllocated = iNumItems;
    a.m_iNumItems = bSetNumItems ? iNumItems : 0;
    return true;
  }

  // bGrowStepOnNewBlock: the string array stores the grow step only when it makes a new
  // block, and a size of -1 always makes one.
  template <class T>
  static bool Resize(QLArray& a, T*& p, int iNewSize, int iGrowStep, bool bSetNumItems,
                     bool bStringRules = false) {
    QLASSERT((iNewSize > 0) || (iNewSize == -1));
    QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
    if (!bStringRules) a.m_iGrowStep = iGrowStep;
    if (a.m_bSharedData || iNewSize < -1) return false;
    const bool bMinusOne = (iNewSize == -1);
    if (bMinusOne) iNewSize = a.m_iNumItems;
    if (iNewSize != a.m_iNumAllocated || (bStringRules && bMinusOne)) {
      if (iNewSize == 0) {
        a.Free();
        if (bStringRules) a.m_iGrowStep = iGrowStep;
        return true;
      }
      T* pNew = new_block<T>(iNewSize);
      if (!pNew) return false;
      copy_items(pNew, p, std::min(a.m_iNumAllocated, iNewSize));
      delete[] p;
      p = pNew;
      a.m_iNumAllocated = iNewSize;
      a.m_iNumItems = std::clamp(a.m_iNumItems, 0, iNewSize);
      if (bStringRules) a.m_iGrowStep = iGrowStep;
    }
    if (bSetNumItems) a.m_iNumItems = a.m_iNumAllocated;
    return true;
  }

  template <class T>
  static void Free(QLArray& a, T*& p) {
    if (!a.m_bSharedData) delete[] p;
    p = nullptr;
    a.m_bSharedData = false;
    a.m_iNumAllocated = a.m_iNumItems = 0;
  }

  template <class T>
  static void Attach(QLArray& a, T*& p, T* pData, int iNumItems) {
    QLASSERT(pData);
    QLASSERT(iNumItems > 0);
    a.Free();
    if (!pData || iNumItems <= 0) return;
    p = pData;
    a.m_iNumAllocated = a.m_iNumItems = iNumItems;
  }

  template <class T>
  static void AttachShared(QLArray& a, T*& p, T* pData, int iNumItems) {
    Attach(a, p, pData, iNumItems);
    if (p) a.m_bSharedData = true;
  }

  template <class T>
  static T* Detach(QLArray& a, T*& p) {
    T* pData = p;
    p = nullptr;
    a.m_iNumAllocated = a.m_iNumItems = 0;
    return pData;
  }

  template <class T>
  static int SetAll(QLArray& a, T* p, const T& v) {
    for (int i = 0; i < a.m_iNumAllocated; ++i) p[i] = v;
    return a.m_iNumAllocated;
  }

  // SetValues from a buffer: grows to exactly the end when needed.
  template <class T>
  static bool SetValues(QLArray& a, T*& p, const T* pData, int iNumItems, int iStartDstIndex,
                        bool bWholeArrayShortcut) {
    QLASSERT(pData);
    QLASSERT(iNumItems >= 0);
    QLASSERT(iStartDstIndex >= 0);
    if ((!pData && iNumItems > 0) || iNumItems < 0 || iStartDstIndex < 0) return false;
    if (bWholeArrayShortcut && iNumItems > 0 && iStartDstIndex == 0 && iNumItems == a.m_iNumItems &&
        p) {
      copy_items(p, pData, iNumItems);
      return true;
    }
    if (iStartDstIndex > INT_MAX - iNumItems) return false;
    const int iEnd = iStartDstIndex + iNumItems;
    if (iEnd > a.m_iNumAllocated) {
      // The source may lie inside this array's storage: keep it alive across the resize.
      if (p && pData >= p && pData < p + a.m_iNumAllocated) {
        T* pCopy = new_block<T>(iNumItems);
        if (!pCopy) return false;
        copy_items(pCopy, pData, iNumItems);
        const bool bOk = SetValues(a, p, pCopy, iNumItems, iStartDstIndex, false);
        delete[] pCopy;
        return bOk;
      }
      if (!a.Resize(iEnd, a.m_iGrowStep, false)) return false;
    }
    copy_items(p + iStartDstIndex, pData, iNumItems);
    a.m_iNumItems = std::max(a.m_iNumItems, iEnd);
    return true;
  }

  template <class T>
  static bool Add(QLArray& a, T* p, const T& v) {
    QL_ARRAY_CHECK(a.m_iNumItems < a.m_iNumAllocated, "(m_iNumItems < m_iNumAllocated)");
    if (a.m_iNumItems >= a.m_iNumAllocated) return false;
    p[a.m_iNumItems++] = v;
    return true;
  }

  template <class T>
  static bool AddBuffer(QLArray& a, T* p, const T* pValues, int iNumItems) {
    QLASSERT(pValues || iNumItems == 0);
    QLASSERT(iNumItems >= 0);
    QL_ARRAY_CHECK((a.m_iNumItems + iNumItems) <= a.m_iNumAllocated,
                   "((m_iNumItems + iNumItems) <= m_iNumAllocated)");
    if (iNumItems <= 0) return iNumItems == 0;
    if (!pValues || iNumItems > a.m_iNumAllocated - a.m_iNumItems) return false;
    copy_items(p + a.m_iNumItems, pValues, iNumItems);
    a.m_iNumItems += iNumItems;
    return true;
  }

  template <class T>
  static bool SetGrow(QLArray& a, T*& p, int iIndex, const T& v) {
    QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
    QLASSERT(iIndex >= 0);
    if (iIndex < 0) return false;
    if (iIndex >= a.m_iNumAllocated) {
      if (a.m_bSharedData) return false;
      if (iIndex > INT_MAX - 1025) return false;
      const T vCopy = v;  // v may be an item of this array
      if (!a.Resize(grow_target(iIndex + a.GetGrowStep(), iIndex + 1), a.m_iGrowStep, false))
        return false;
      a.m_iNumItems = std::max(a.m_iNumItems, iIndex + 1);
      p[iIndex] = vCopy;
      return true;
    }
    a.m_iNumItems = std::max(a.m_iNumItems, iIndex + 1);
    p[iIndex] = v;
    return true;
  }

  // Makes room for n more items behind the count (Append of an array).
  static bool ensure_room_for_append(QLArray& a, int n) {
    if (n <= 0) return true;
    if (a.m_iNumItems > INT_MAX - n - 1025) return false;
    if (a.m_iNumAllocated < a.m_iNumItems + n) {
      QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
      if (a.m_bSharedData) return false;
      return a.Resize(a.m_iNumItems + n + a.GetGrowStep(), a.m_iGrowStep, false);
    }
    return true;
  }

  template <class T>
  static bool AppendBuffer(QLArray& a, T*& p, const T* pValues, int n) {
    QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
    if (n <= 0) return n == 0;
    if (!pValues) return false;
    if (a.m_iNumAllocated < a.m_iNumItems + n && p && pValues >= p &&
        pValues < p + a.m_iNumAllocated) {
      T* pCopy = new_block<T>(n);
      if (!pCopy) return false;
      copy_items(pCopy, pValues, n);
      const bool bOk = AppendBuffer(a, p, pCopy, n);
      delete[] pCopy;
      return bOk;
    }
    if (!ensure_room_for_append(a, n)) return false;
    return AddBuffer(a, p, pValues, n);
  }

  template <class T>
  static bool Insert(QLArray& a, T*& p, int iIndex, const T& v) {
    QLASSERT(iIndex >= 0);
    QL_ARRAY_CHECK(iIndex <= a.m_iNumItems, "(iIndex <= m_iNumItems)");
    if (iIndex < 0 || iIndex > a.m_iNumItems) return false;
    if (iIndex == a.m_iNumItems) return SetGrow(a, p, a.m_iNumItems, v);
    const T vCopy = v;
    if (a.m_iNumItems >= a.m_iNumAllocated) {
      QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
      if (a.m_bSharedData || a.m_iNumItems > INT_MAX - 1025) return false;
      if (!a.Resize(grow_target(a.m_iNumItems + a.GetGrowStep(), a.m_iNumItems + 1), a.m_iGrowStep,
                    false))
        return false;
    }
    copy_items(p + iIndex + 1, p + iIndex, a.m_iNumItems - iIndex);
    p[iIndex] = vCopy;
    ++a.m_iNumItems;
    return true;
  }

  template <class T>
  static bool InsertBuffer(QLArray& a, T*& p, int iStartIndex, const T* pValues, int n) {
    QLASSERT(iStartIndex >= 0);
    QL_ARRAY_CHECK(iStartIndex <= a.m_iNumItems, "(iStartIndex <= m_iNumItems)");
    if (iStartIndex < 0 || iStartIndex > a.m_iNumItems || n < 0) return false;
    if (iStartIndex == a.m_iNumItems) return AppendBuffer(a, p, pValues, n);
    if (n == 0) return true;
    if (!pValues) return false;
    if (p && pValues >= p && pValues < p + a.m_iNumAllocated) {
      T* pCopy = new_block<T>(n);
      if (!pCopy) return false;
      copy_items(pCopy, pValues, n);
      const bool bOk = InsertBuffer(a, p, iStartIndex, pCopy, n);
      delete[] pCopy;
      return bOk;
    }
    if (a.m_iNumItems > INT_MAX - n - 1025) return false;
    if (a.m_iNumItems + n >= a.m_iNumAllocated) {
      QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
      if (a.m_bSharedData && a.m_iNumItems + n > a.m_iNumAllocated) return false;
      if (!a.m_bSharedData && !a.Resize(a.m_iNumItems + n + a.GetGrowStep(), a.m_iGrowStep, false))
        return false;
    }
    copy_items(p + iStartIndex + n, p + iStartIndex, a.m_iNumItems - iStartIndex);
    copy_items(p + iStartIndex, pValues, n);
    a.m_iNumItems += n;
    return true;
  }

  // Remove: -1 (bMinusOneMeansEnd) means up to the last item. Returns the new count.
  template <class T>
  static int Remove(QLArray& a, T* p, int iStartIndex, int iNumItems, bool bMinusOneMeansEnd) {
    QLASSERT(iStartIndex >= 0);
    if (bMinusOneMeansEnd && iNumItems == -1) iNumItems = a.m_iNumItems - iStartIndex;
    QLASSERT(iNumItems >= 0);
    QL_ARRAY_CHECK(iStartIndex + iNumItems <= a.GetNumItems(),
                   "(iStartIndex + iNumItems <= GetNumItems())");
    if (iStartIndex < 0 || iNumItems <= 0 || iStartIndex > a.m_iNumItems ||
        iNumItems > a.m_iNumItems - iStartIndex)
      return a.m_iNumItems;
    copy_items(p + iStartIndex, p + iStartIndex + iNumItems,
               a.m_iNumItems - iStartIndex - iNumItems);
    a.m_iNumItems -= iNumItems;
    return a.m_iNumItems;
  }

  template <class T>
  static void ShiftIn(QLArray& a, T* p, const T& v) {
    QL_ARRAY_CHECK(a.m_iNumItems > 0, "(m_iNumItems > 0)");
    if (a.m_iNumItems <= 0) return;
    const T vCopy = v;
    copy_items(p, p + 1, a.m_iNumItems - 1);
    p[a.m_iNumItems - 1] = vCopy;
  }

  template <class T>
  static void Reverse(QLArray& a, T* p) {
    if (!p) return;
    for (int i = 0, j = a.m_iNumItems - 1; i < j; ++i, --j) std::swap(p[i], p[j]);
  }

  // operator=: copies all of the source's slots. bTakeGrowStep: the int arrays take the
  // source's grow step, the others keep their own.
  template <class T>
  static void Assign(QLArray& a, T*& p, const QLArray& o, const T* po, bool bTakeGrowStep) {
    QL_ARRAY_CHECK(!a.m_bSharedData, "(!m_bSharedData)");
    QL_ARRAY_CHECK(&a != &o, "(this != &other)");
    if (&a == &o || a.m_bSharedData) return;
    if (o.m_iNumAllocated < 1 || !po) {
      a.Free();
      return;
    }
    if (!a.Alloc(o.m_iNumAllocated, bTakeGrowStep ? o.m_iGrowStep : a.m_iGrowStep, true)) return;
    copy_items(p, po, o.m_iNumAllocated);
    a.m_iNumAllocated = o.m_iNumAllocated;
    a.m_iNumItems = o.m_iNumItems;
    if (bTakeGrowStep) a.m_iGrowStep = o.m_iGrowStep;
  }

  static bool valid_index(const QLArray& a, int iIndex) {
    QLASSERT(iIndex >= 0);
    QL_ARRAY_CHECK(iIndex < a.m_iNumItems, "(iIndex < m_iNumItems)");
    return iIndex >= 0 && iIndex < a.m_iNumItems;
  }

  // Resolves (start, count) with a negative count meaning to the end; false when the range
  // is not inside the items.
  static bool resolve_range(const QLArray& a, int iStartIndex, int& iNumItems) {
    QL_ARRAY_CHECK(iStartIndex >= 0 && iStartIndex < a.m_iNumItems,
                   "(iStartIndex >= 0 && iStartIndex < m_iNumItems)");
    if (iNumItems < 0) iNumItems = a.m_iNumItems - iStartIndex;
    QL_ARRAY_CHECK(iStartIndex + iNumItems <= a.m_iNumItems,
                   "(iStartIndex + iNumItems <= m_iNumItems)");
    return iStartIndex >= 0 && iStartIndex < a.m_iNumItems && iNumItems >= 0 &&
           iNumItems <= a.m_iNumItems - iStartIndex;
  }
};
