#include "writer/foundation/qlstringarray.h"

#include <new>

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlsort.h"

namespace {
QLString g_sOutside;
}  // namespace

QLString& QLStringArray::item(int iIndex) const {
  if (!QLArrayImpl::valid_index(*this, iIndex)) return g_sOutside = QLString();
  return m_psData[iIndex];
}

QLStringArray& QLStringArray::operator=(const QLStringArray& other) {
  QLArrayImpl::Assign(*this, m_psData, other, other.m_psData, false);
  return *this;
}

bool QLStringArray::operator==(const QLStringArray& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (!(m_psData[i] == other.m_psData[i])) return false;
  return true;
}

bool QLStringArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_psData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLStringArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_psData, iNewSize, iGrowStep, bSetNumItems, true);
}
void QLStringArray::Free() { QLArrayImpl::Free(*this, m_psData); }

bool QLStringArray::Add(const QLStringArray& asValues) {
  QLASSERT((m_iNumItems + asValues.GetNumItems()) <= m_iNumAllocated);
  return QLArrayImpl::AddBuffer(*this, m_psData, asValues.m_psData, asValues.m_iNumItems);
}
bool QLStringArray::Append(const QLStringArray& asValues) {
  return QLArrayImpl::AppendBuffer(*this, m_psData, asValues.m_psData, asValues.m_iNumItems);
}
bool QLStringArray::Insert(int iStartIndex, const QLStringArray& asValues) {
  return QLArrayImpl::InsertBuffer(*this, m_psData, iStartIndex, asValues.m_psData,
                                   asValues.m_iNumItems);
}

int QLStringArray::SetAll(const QLString& sValue) {
  QLASSERT(m_psData);
  const QLString sCopy(sValue);  // may be one of the slots
  return QLArrayImpl::SetAll(*this, m_psData, sCopy);
}

void QLStringArray::Sort(bool bSkipIfSorted) {
  if (m_iNumItems <= 0) return;
  if (bSkipIfSorted && IsSorted()) return;
  QLSortStrings(m_psData, m_iNumItems);
}

bool QLStringArray::IsSorted() const {
  QLASSERT(m_psData);
  for (int i = 0; i + 1 < m_iNumItems; ++i)
    if (m_psData[i] > m_psData[i + 1]) return false;
  return true;
}

int* QLStringArray::GetSortedIndices(bool bCheckSorted) const {
  QLASSERT(m_psData);
  if (m_iNumAllocated < 1) return nullptr;
  int* piIdx = new (std::nothrow) int[static_cast<size_t>(m_iNumAllocated)];
  if (!piIdx) return nullptr;
  if (m_iNumItems > 0) {
    if (bCheckSorted && IsSorted()) {
      QLSetIdentityIndices(piIdx, m_iNumItems);
    } else {
      QLSortIndices(m_psData, piIdx, m_iNumItems);
    }
  }
  return piIdx;
}

bool QLStringArray::Unique(bool bIsSorted) {
  if (m_iNumItems <= 0) return false;
  if (!bIsSorted) Sort(true);
  QLStringArray tmp;
  if (!tmp.Alloc(m_iNumItems, -1, false)) return false;
  tmp.Add(m_psData[0]);
  for (int i = 1; i < m_iNumItems; ++i)
    if (!(m_psData[i] == m_psData[i - 1])) tmp.Add(m_psData[i]);
  if (tmp.m_iNumItems < m_iNumItems) *this = tmp;
  return true;
}

int QLStringArray::Find(const QLString& sValue, int iStartIndex, bool bCaseSensitive) const {
  if (!m_psData || iStartIndex < 0) return -1;
  for (int i = iStartIndex; i < m_iNumItems; ++i) {
    if (bCaseSensitive ? (m_psData[i] == sValue) : (m_psData[i].CompareNoCase(sValue) == 0))
      return i;
  }
  return -1;
}

int QLStringArray::FindSubString(const QLString& sText, int iStartIndex, bool bCaseSensitive,
                                 int* piCharIdx) const {
  if (piCharIdx) *piCharIdx = -1;
  if (!m_psData || iStartIndex < 0) return -1;
  for (int i = iStartIndex; i < m_iNumItems; ++i) {
    QLASSERT(!m_psData[i].IsNull());
    if (m_psData[i].IsNull()) continue;
    const int p = m_psData[i].Find(sText, 0, true, bCaseSensitive);
    if (p >= 0) {
      if (piCharIdx) *piCharIdx = p;
      return i;
    }
  }
  return -1;
}

int QLStringArray::FindBestMatch(const QLString& sText, int* piNumMatches) const {
  if (piNumMatches) *piNumMatches = 0;
  int iIdxBestMatch = -1;
  int iSmallest = 2147483647;
  int iNumMatches = 0;
  int iLastHit = -1;
  for (;;) {
    int iCharIdx = 2147483647;
    const int iHit = FindSubString(sText, iLastHit + 1, false, &iCharIdx);
    if (iHit < 0) break;
    QLASSERT(iCharIdx >= 0);
    iLastHit = iHit;
    if (iCharIdx > iSmallest) continue;
    if (iCharIdx < iSmallest) {
      iIdxBestMatch = iHit;
      iSmallest = iCharIdx;
      iNumMatches = 1;
    } else {
      QLASSERT(iNumMatches > 0 && iIdxBestMatch >= 0);
      ++iNumMatches;
    }
  }
  QLASSERT((iIdxBestMatch == -1 && iNumMatches == 0) || (iIdxBestMatch >= 0 && iNumMatches > 0));
  if (piNumMatches) *piNumMatches = iNumMatches;
  return iIdxBestMatch;
}

int QLStringArray::BinarySearch(const QLString& sValue, int iCharCount, int iStartIndex,
                                int iStopIndex) const {
  QLASSERT(iCharCount >= -1);
  if (m_iNumItems <= 0) return -1;
  if (iStopIndex == -1) iStopIndex = m_iNumItems - 1;
  QLASSERT(m_psData);
  QLASSERT(iStartIndex >= 0 && iStartIndex < m_iNumItems);
  QLASSERT(iStopIndex >= 0 && iStopIndex < m_iNumItems);
  QLASSERT(iStopIndex >= iStartIndex);
  if (!m_psData || iStartIndex < 0 || iStopIndex >= m_iNumItems || iStopIndex < iStartIndex ||
      iCharCount < -1)
    return -1;
  int lo = iStartIndex;
  int hi = iStopIndex;
  int mid = lo;
  int r = 1;
  while (lo <= hi) {
    mid = lo + (hi - lo) / 2;
    r = sValue.Compare(m_psData[mid], iCharCount);
    if (r == 0) break;
    if (r < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return r == 0 ? mid : -1;
}

int QLStringArray::FindRange(const QLString& sValue, int iCharCount, int iStartIndex,
                             int iStopIndex, int* piNumHits) const {
  if (piNumHits) *piNumHits = 0;
  if (m_iNumItems <= 0) return -1;
  if (iStopIndex == -1) iStopIndex = m_iNumItems - 1;
  const int iHit = BinarySearch(sValue, iCharCount, iStartIndex, iStopIndex);
  if (iHit < 0) return -1;
  int iFirstHit = iHit;
  while (iFirstHit > iStartIndex && sValue.Compare(m_psData[iFirstHit - 1], iCharCount) == 0)
    --iFirstHit;
  int iLastHit = iHit;
  while (iLastHit < iStopIndex && sValue.Compare(m_psData[iLastHit + 1], iCharCount) == 0)
    ++iLastHit;
  QLASSERT(iFirstHit >= iStartIndex);
  QLASSERT(iLastHit <= iStopIndex);
  QLASSERT(iFirstHit <= iLastHit);
  if (piNumHits) *piNumHits = iLastHit - iFirstHit + 1;
  return iFirstHit;
}

bool QLStringArray::Split(QLString sText, const QLString& sSeparator, bool bTrim, bool bKeepEmpty) {
  bool bFound = false;
  QLString sToken = sText.GetFirstToken(sSeparator, &bFound);
  for (;;) {
    if (bTrim) sToken.Trim(false);
    if (bKeepEmpty || !sToken.IsBlank()) {
      if (!Append(sToken)) return false;
    }
    sToken = sText.GetNextToken(sSeparator, &bFound);
    if (sToken.IsBlank() && !bFound) break;
  }
  return true;
}

bool QLStringArray::SplitQuoted(QLString sText, char cSeparator, bool bTrim, bool bKeepEmpty) {
  bool bFound = false;
  QLString sToken = sText.GetFirstToken(cSeparator, '"', '"', &bFound);
  for (;;) {
    sToken.StripEnclosing('"', false);
    if (bTrim) sToken.Trim(false);
    if (bKeepEmpty || !sToken.IsBlank()) {
      if (!Append(sToken)) return false;
    }
    sToken = sText.GetNextToken(cSeparator, '"', '"', &bFound);
    if (sToken.IsBlank() && !bFound) break;
  }
  return true;
}

QLString QLStringArray::Join(const QLString& sSeparator) const {
  if (!m_psData || m_iNumItems <= 0) return QLString("");
  int iTotal = 0;
  for (int i = 0; i < m_iNumItems; ++i) iTotal += m_psData[i].Length();
  iTotal += (m_iNumItems - 1) * sSeparator.Length();
  QLString sResult(m_psData[0].IsNull() ? QLString("") : m_psData[0]);
  if (iTotal > 0) sResult.ResizeBuffer(iTotal + 1);  // one allocation for the whole text
  for (int i = 1; i < m_iNumItems; ++i) {
    sResult += sSeparator;
    sResult += m_psData[i];
  }
  return sResult;
}

QLString QLStringArray::JoinPadded(const QLIntArray& aiWidths, const QLString& sSeparator,
                                   char cPadChar, bool bPadAtEnd, bool bTruncate) const {
  QLString sResult("");
  if (!m_psData || m_iNumItems <= 0) return sResult;
  for (int i = 0; i < m_iNumItems; ++i) {
    QLString sItem(m_psData[i].IsNull() ? QLString("") : m_psData[i]);
    const int iWidth = i < aiWidths.GetNumItems() ? aiWidths[i] : 0;
    if (iWidth > 0) sItem.PadToLength(iWidth, cPadChar, bPadAtEnd, bTruncate);
    if (i != m_iNumItems - 1) sItem += sSeparator;
    sResult += sItem;
  }
  return sResult;
}

const char* QLGetStringKey(const void*, const QLString& sValue) { return ~sValue; }
