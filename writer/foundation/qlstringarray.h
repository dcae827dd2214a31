// QLStringArray: the typed array of QLString items (series names, units, variable names).
// Items are copied by QLString assignment; every allocated slot is a live string (null until
// assigned). Adds case-optional searches, best match by position, prefix searches on sorted
// arrays, splitting a text into items and joining items into a text.
#pragma once

#include "writer/foundation/qlarray.h"
#include "writer/foundation/qlstring.h"

class QLIntArray;

class QLStringArray : public QLArray {
 public:
  QLStringArray() : m_psData(nullptr) {}
  QLStringArray(const QLStringArray& other) : QLArray(), m_psData(nullptr) { *this = other; }
  ~QLStringArray() override { QLStringArray::Free(); }
  // Copies every allocated slot; the target keeps its own grow step.
  QLStringArray& operator=(const QLStringArray& other);
  bool operator==(const QLStringArray& other) const;
  bool operator!=(const QLStringArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  // The block must come from new QLString[iNumItems].
  void Attach(QLString* pData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_psData, pData, iNumItems);
  }
  void AttachShared(QLString* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_psData, pData, iNumItems);
  }
  QLString* Detach() { return QLArrayImpl::Detach(*this, m_psData); }
  const QLString* GetData() const { return m_psData; }

  const QLString& operator[](int iIndex) const { return item(iIndex); }
  QLString& operator[](int iIndex) { return item(iIndex); }
  QLString& Get(int iIndex) { return item(iIndex); }
  const QLString& Get(int iIndex) const { return item(iIndex); }
  void Set(int iIndex, const QLString& sValue) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_psData[iIndex] = sValue;
  }

  bool Add(const QLString& sValue) { return QLArrayImpl::Add(*this, m_psData, sValue); }
  bool Add(const QLStringArray& asValues);
  bool SetGrow(int iIndex, const QLString& sValue) {
    return QLArrayImpl::SetGrow(*this, m_psData, iIndex, sValue);
  }
  bool Append(const QLString& sValue) { return SetGrow(m_iNumItems, sValue); }
  bool Append(const QLStringArray& asValues);
  bool Insert(int iIndex, const QLString& sValue) {
    return QLArrayImpl::Insert(*this, m_psData, iIndex, sValue);
  }
  bool Insert(int iStartIndex, const QLStringArray& asValues);
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_psData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(const QLString& sValue) { QLArrayImpl::ShiftIn(*this, m_psData, sValue); }
  int SetAll(const QLString& sValue);
  bool SetValues(const QLString* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_psData, pData, iNumItems, iStartDstIndex, false);
  }

  void Sort(bool bSkipIfSorted);
  bool IsSorted() const;
  int* GetSortedIndices(bool bCheckSorted) const;
  bool Unique(bool bIsSorted);

  int Find(const QLString& sValue, int iStartIndex, bool bCaseSensitive) const;
  int FindSubString(const QLString& sText, int iStartIndex, bool bCaseSensitive,
                    int* piCharIdx) const;
  int FindBestMatch(const QLString& sText, int* piNumMatches) const;
  int BinarySearch(const QLString& sValue, int iCharCount, int iStartIndex, int iStopIndex) const;
  int FindRange(const QLString& sValue, int iCharCount, int iStartIndex, int iStopIndex,
                int* piNumHits) const;

  bool Split(QLString sText, const QLString& sSeparator, bool bTrim, bool bKeepEmpty);
  bool SplitQuoted(QLString sText, char cSeparator, bool bTrim, bool bKeepEmpty);
  QLString Join(const QLString& sSeparator) const;
  QLString JoinPadded(const QLIntArray& aiWidths, const QLString& sSeparator, char cPadChar,
                      bool bPadAtEnd, bool bTruncate) const;

 protected:
  QLString* m_psData;

 private:
  QLString& item(int iIndex) const;
};

// Ignores its first argument; the text of sValue ("" for a null string).
const char* QLGetStringKey(const void* pUnused, const QLString& sValue);
