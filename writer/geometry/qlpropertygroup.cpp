#include "writer/geometry/qlpropertygroup.h"

#include <new>

#include "writer/foundation/qldebug.h"

QLPropertyGroup::QLPropertyGroup(int iID, int iGroupType)
    : m_iGroupType(iGroupType), m_iID(iID),
      m_papGroups(new (std::nothrow) QLPropertyGroupIPArray) {
  SetClassName("QLPropertyGroup");
  QLASSERT(m_papGroups);
  if (!m_papGroups) QLReportAllocError("QLPropertyGroup", __FILE__, __LINE__);
}

QLPropertyGroup::~QLPropertyGroup() {
  delete m_papGroups;
  m_papGroups = nullptr;
}

void QLPropertyGroup::SetID(int iID) {
  QLASSERT(iID >= 0);
  m_iID = iID;
}

// ---- values
QLPropertyValue* QLPropertyGroup::GetValue(int iIndex) {
  QLASSERT_TEXT(iIndex >= 0 && iIndex < m_apValues.GetSize(),
                "(iIndex >= 0 && iIndex < m_apValues.GetSize())");
  QLPropertyValue* p = m_apValues[iIndex];
  QLASSERT_TEXT(p, "(m_apValues[iIndex])");
  return p;
}

const QLPropertyValue* QLPropertyGroup::GetValue(int iIndex) const {
  return const_cast<QLPropertyGroup*>(this)->GetValue(iIndex);
}

int QLPropertyGroup::FindValueIndex(int iID, int iStartIndex) const {
  QLASSERT(iID != -1);
  for (int i = iStartIndex < 0 ? 0 : iStartIndex; i < m_apValues.GetSize(); ++i)
    if (m_apValues[i] && m_apValues[i]->HasID(iID)) return i;
  return -1;
}

QLPropertyValue* QLPropertyGroup::GetValueByID(int iID) {
  QLASSERT(iID >= 0);
  const int i = FindValueIndex(iID, 0);
  return i < 0 ? nullptr : m_apValues[i];
}

const QLPropertyValue* QLPropertyGroup::GetValueByID(int iID) const {
  return const_cast<QLPropertyGroup*>(this)->GetValueByID(iID);
}

int QLPropertyGroup::GetNumValuesByID(int iID) const {
  int n = 0;
  for (int i = 0; i < m_apValues.GetSize(); ++i)
    if (m_apValues[i] && m_apValues[i]->HasID(iID)) ++n;
  return n;
}

QLPropertyValue* QLPropertyGroup::GetOrCreateValue(int iPropertyID, bool bReuse) {
  QLASSERT(iPropertyID != -1);
  if (iPropertyID == -1) return nullptr;
  if (bReuse && iPropertyID >= 0) {
    QLPropertyValue* p = GetValueByID(iPropertyID);
    if (p) return p;
  }
  QLPropertyValue* p = new (std::nothrow) QLPropertyValue(iPropertyID);
  if (!p) {
    QLReportAllocError("QLPropertyGroup::GetOrCreateValue", __FILE__, __LINE__);
    return nullptr;
  }
  if (m_apValues.Add(p) < 0) {
    delete p;
    return nullptr;
  }
  return p;
}

int QLPropertyGroup::RemoveValue(int iIndex) {
  QLASSERT_TEXT(iIndex >= 0 && iIndex < m_apValues.GetSize(),
                "(iIndex >= 0 && iIndex < m_apValues.GetSize())");
  if (iIndex < 0 || iIndex >= m_apValues.GetSize()) return m_apValues.GetSize();
  return m_apValues.RemoveAt(iIndex, 1, true);
}

bool QLPropertyGroup::RemoveValues(int iID) {
  QLASSERT(iID != -1);
  bool bRemoved = false;
  int i = FindValueIndex(iID, 0);
  while (i >= 0) {
    RemoveValue(i);
    bRemoved = true;
    i = FindValueIndex(iID, i);
  }
  return bRemoved;
}

void QLPropertyGroup::RemoveAllValues() { m_apValues.SetSize(0, -1); }

#define QLPG_ADD(NAME, ARG, SETTER)                                  \
  bool QLPropertyGroup::NAME(int iPropertyID, ARG value, bool bReuse) { \
    QLPropertyValue* p = GetOrCreateValue(iPropertyID, bReuse);       \
    return p ? p->SETTER(value) : false;                              \
  }
QLPG_ADD(AddInt, int, SetInt)
QLPG_ADD(AddFloat, float, SetFloat)
QLPG_ADD(AddBool, bool, SetBool)
QLPG_ADD(AddVector, const QLVector&, SetVector)
QLPG_ADD(AddMatrix4, const QLMatrix4&, SetMatrix4)
QLPG_ADD(AddString, const QLString&, SetString)
QLPG_ADD(AddByteColor, const QLByteColor&, SetByteColor)
QLPG_ADD(AddResultID, const QLResultID&, SetResultID)
QLPG_ADD(AddRefPointer, QLRefCountClass*, SetRefPointer)
QLPG_ADD(AddRGBAColor, const QLRGBAColor&, SetRGBAColor)
QLPG_ADD(AddPartItem, const QLPartItem&, SetPartItem)
#undef QLPG_ADD

bool QLPropertyGroup::AddColor(int iPropertyID, const float* pfColor, bool bReuse) {
  QLASSERT(pfColor);
  if (!pfColor) return false;
  QLASSERT((pfColor[0] >= 0.0f) && (pfColor[0] <= 1.0f));
  QLASSERT((pfColor[1] >= 0.0f) && (pfColor[1] <= 1.0f));
  QLASSERT((pfColor[2] >= 0.0f) && (pfColor[2] <= 1.0f));
  uint8_t ub[3];
  for (int i = 0; i < 3; ++i) {
    const float f = pfColor[i] * 255.0f;
    // Outside 0..1 (a broken precondition) the byte is clamped rather than left to overflow.
    const int iv = f <= 0.0f ? 0 : (f >= 255.0f ? 255 : static_cast<int>(f));
    ub[i] = static_cast<uint8_t>(iv & 0xff);
  }
  return AddByteColor(iPropertyID, QLByteColor(ub[0], ub[1], ub[2]), bReuse);
}

bool QLPropertyGroup::AddIntArray(int iPropertyID, const QLIntArray* paiValues) {
  if (!paiValues) return false;
  for (int i = 0; i < paiValues->GetNumItems(); ++i) {
    QLPropertyValue* p = GetOrCreateValue(iPropertyID, false);
    if (!p || !p->SetInt((*paiValues)[i])) return false;
  }
  return true;
}

bool QLPropertyGroup::AddStringArray(int iPropertyID, const QLStringArray* pasValues) {
  if (!pasValues) return false;
  for (int i = 0; i < pasValues->GetNumItems(); ++i) {
    QLPropertyValue* p = GetOrCreateValue(iPropertyID, false);
    if (!p || !p->SetString((*pasValues)[i])) return false;
  }
  return true;
}

bool QLPropertyGroup::AddResArray(int iPropertyID, const QLResultIDArray* paValues) {
  if (!paValues) return false;
  for (int i = 0; i < paValues->GetNumItems(); ++i) {
    QLPropertyValue* p = GetOrCreateValue(iPropertyID, false);
    if (!p || !p->SetResultID(paValues->Get(i))) return false;
  }
  return true;
}

#define QLPG_GET(NAME, TYPE)                                        \
  TYPE QLPropertyGroup::NAME(int iID, TYPE tDefault) const {        \
    const QLPropertyValue* p = GetValueByID(iID);                   \
    return p ? p->NAME() : tDefault;                                \
  }
QLPG_GET(GetInt, int)
QLPG_GET(GetFloat, float)
QLPG_GET(GetBool, bool)
#undef QLPG_GET
#define QLPG_GETREF(NAME, TYPE)                                           \
  TYPE QLPropertyGroup::NAME(int iID, const TYPE& tDefault) const {       \
    const QLPropertyValue* p = GetValueByID(iID);                         \
    return p ? p->NAME() : tDefault;                                      \
  }
QLPG_GETREF(GetVector, QLVector)
QLPG_GETREF(GetMatrix4, QLMatrix4)
QLPG_GETREF(GetString, QLString)
QLPG_GETREF(GetByteColor, QLByteColor)
QLPG_GETREF(GetResultID, QLResultID)
QLPG_GETREF(GetPartItem, QLPartItem)
#undef QLPG_GETREF

bool QLPropertyGroup::GetIntArray(int iID, QLIntArray* paiValues) const {
  QLASSERT(paiValues);
  if (!paiValues) return false;
  paiValues->Free();
  for (int i = 0; i < m_apValues.GetSize(); ++i) {
    const QLPropertyValue* p = m_apValues[i];
    if (!p || !p->HasID(iID)) continue;
    if (p->GetDataType() != QL_PT_INT) return false;
    if (!paiValues->Append(p->GetInt())) return false;
  }
  return true;
}

bool QLPropertyGroup::GetResArray(int iID, QLResultIDArray* paValues) const {
  QLASSERT(paValues);
  if (!paValues) return false;
  paValues->Free();
  for (int i = 0; i < m_apValues.GetSize(); ++i) {
    const QLPropertyValue* p = m_apValues[i];
    if (!p || !p->HasID(iID)) continue;
    if (p->GetDataType() != QL_PT_RESULT_ID) return false;
    if (!paValues->Append(p->GetResultID())) return false;
  }
  return true;
}

// ---- sub-groups
QLPropertyGroup* QLPropertyGroup::GetGroup(int iIndex) {
  QLASSERT_TEXT(iIndex >= 0 && iIndex < GetNumGroups(),
                "(iIndex >= 0 && iIndex < m_papGroups->GetSize())");
  if (iIndex < 0 || iIndex >= GetNumGroups()) return nullptr;
  QLPropertyGroup* p = (*m_papGroups)[iIndex];
  QLASSERT_TEXT(p, "((*m_papGroups)[iIndex])");
  return p;
}

const QLPropertyGroup* QLPropertyGroup::GetGroup(int iIndex) const {
  return const_cast<QLPropertyGroup*>(this)->GetGroup(iIndex);
}

bool QLPropertyGroup::AddGroup(QLPropertyGroup* pGroup) {
  QLASSERT(pGroup);
  if (!pGroup || !m_papGroups) return false;
  return m_papGroups->Add(pGroup) >= 0;
}

QLPropertyGroup* QLPropertyGroup::CreateGroup(int iID, int iGroupType) {
  QLPropertyGroup* p = new (std::nothrow) QLPropertyGroup(iID, iGroupType);
  if (!p) {
    QLReportAllocError("QLPropertyGroup::CreateGroup", __FILE__, __LINE__);
    return nullptr;
  }
  if (!AddGroup(p)) {
    delete p;
    return nullptr;
  }
  return p;
}

int QLPropertyGroup::FindGroupIndex(int iID, int iGroupType, int iStartIndex) const {
  QLASSERT(iID != -1 || iGroupType != -1);
  for (int i = iStartIndex < 0 ? 0 : iStartIndex; i < GetNumGroups(); ++i) {
    const QLPropertyGroup* p = (*m_papGroups)[i];
    if (!p) continue;
    if ((iID == -1 || p->m_iID == iID) && (iGroupType == -1 || p->m_iGroupType == iGroupType))
      return i;
  }
  return -1;
}

QLPropertyGroup* QLPropertyGroup::GetGroupByID(int iID, int iGroupType) {
  const int i = FindGroupIndex(iID, iGroupType, 0);
  return i < 0 ? nullptr : (*m_papGroups)[i];
}

const QLPropertyGroup* QLPropertyGroup::GetGroupByID(int iID, int iGroupType) const {
  return const_cast<QLPropertyGroup*>(this)->GetGroupByID(iID, iGroupType);
}

bool QLPropertyGroup::GetGroupsByType(QLPropertyGroupIPArray* papGroups, int iGroupType) const {
  QLASSERT(papGroups);
  QLASSERT(iGroupType != -1);
  if (!papGroups) return false;
  papGroups->SetSize(0, -1);
  for (int i = 0; i < GetNumGroups(); ++i) {
    QLPropertyGroup* p = (*m_papGroups)[i];
    if (p && p->m_iGroupType == iGroupType && papGroups->Add(p) < 0) return false;
  }
  return true;
}

int QLPropertyGroup::GetNextFreeGroupID() const {
  int iMax = -1;
  for (int i = 0; i < GetNumGroups(); ++i) {
    const QLPropertyGroup* p = (*m_papGroups)[i];
    if (p && p->m_iID > iMax) iMax = p->m_iID;
  }
  return iMax + 1;
}

int QLPropertyGroup::RemoveGroup(int iIndex) {
  QLASSERT_TEXT(iIndex >= 0 && iIndex < GetNumGroups(),
                "(iIndex >= 0 && iIndex < m_papGroups->GetSize())");
  if (iIndex < 0 || iIndex >= GetNumGroups()) return GetNumGroups();
  return m_papGroups->RemoveAt(iIndex, 1, true);
}

bool QLPropertyGroup::RemoveGroups(int iID, int iGroupType) {
  QLASSERT((iID != -1) || (iGroupType != -1));
  bool bRemoved = false;
  int i = FindGroupIndex(iID, iGroupType, 0);
  while (i >= 0) {
    RemoveGroup(i);
    bRemoved = true;
    i = FindGroupIndex(iID, iGroupType, i);
  }
  return bRemoved;
}

void QLPropertyGroup::RemoveAllGroups() {
  if (m_papGroups) m_papGroups->SetSize(0, -1);
}

bool QLPropertyGroup::Copy(const QLPropertyGroup& other) {
  QLASSERT(this != &other);
  if (this == &other) return true;
  RemoveAllGroups();
  RemoveAllValues();
  m_iGroupType = other.m_iGroupType;
  m_iID = other.m_iID;
  for (int i = 0; i < other.GetNumGroups(); ++i) {
    QLPropertyGroup* pNew = new (std::nothrow) QLPropertyGroup(-1, -1);
    if (!pNew) return false;
    if (!pNew->Copy(*other.GetGroup(i)) || !AddGroup(pNew)) {
      delete pNew;
      return false;
    }
  }
  for (int i = 0; i < other.GetNumValues(); ++i) {
    QLPropertyValue* pNew = new (std::nothrow) QLPropertyValue(-1);
    if (!pNew) return false;
    *pNew = *other.GetValue(i);
    if (m_apValues.Add(pNew) < 0) {
      delete pNew;
      return false;
    }
  }
  return true;
}
