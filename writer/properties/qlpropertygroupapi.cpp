#include "writer/properties/qlpropertygroupapi.h"

#include <new>

#include "writer/foundation/qldebug.h"

QLPropertyGroupAPI::QLPropertyGroupAPI() : QLPropertyGroup(-1, -1) { SetClassName("QLPropertyGroupAPI"); }

QLPropertyGroupAPI::~QLPropertyGroupAPI() {}

bool QLPropertyGroupAPI::Copy(const QLPropertyGroupAPI& other) {
  QLASSERT(this != &other);
  if (this == &other) return true;
  m_aiContext = other.m_aiContext;
  if (m_aiContext.GetNumItems() != other.m_aiContext.GetNumItems()) return false;
  return QLPropertyGroup::Copy(other);
}

bool QLPropertyGroupAPI::SetClassType(int iClassType) {
  SetGroupType(iClassType);
  const int n = QLAPIProperties::GetNumContextIDs(iClassType);
  if (n <= 0) {
    m_aiContext.Free();
    return true;
  }
  if (!m_aiContext.Alloc(n, 0, true)) {
    m_aiContext.Free();
    return false;
  }
  m_aiContext.SetAll(QL_CONTEXT_UNSET);
  return true;
}

int QLPropertyGroupAPI::GetContextID(int iIndex) const {
  QLASSERT((iIndex >= 0) && iIndex < m_aiContext.GetNumItems());
  if (iIndex < 0 || iIndex >= m_aiContext.GetNumItems()) return QL_CONTEXT_UNSET;
  return m_aiContext[iIndex];
}

bool QLPropertyGroupAPI::SetContextID(int iIndex, int iID) {
  QLASSERT_TEXT((iIndex >= 0) && iIndex < m_aiContext.GetNumItems(),
                "((iIndex >= 0) && iIndex < m_aiContext.GetNumItems())");
  if (iIndex < 0 || iIndex >= m_aiContext.GetNumItems()) return false;
  m_aiContext[iIndex] = iID;
  return true;
}

void QLPropertyGroupAPI::SetContextIDs(const QLIntArray& aiContext) {
  QLASSERT_TEXT(m_aiContext.GetNumItems() == aiContext.GetNumItems(),
                "(m_aiContext.GetNumItems() == aiContext.GetNumItems())");
  if (&aiContext == &m_aiContext) return;
  if (aiContext.GetNumItems() == 0)
    m_aiContext.Free();
  else
    m_aiContext = aiContext;
}

bool QLPropertyGroupAPI::SetNumContextIDs(int iNumIDs) {
  QLASSERT_TEXT(GetClassType() >= QL_CT_USER_CLASS_BASE, "(GetClassType() >= QL_CT_USER_CLASS_BASE)");
  if (GetClassType() < QL_CT_USER_CLASS_BASE || iNumIDs < 0) return false;
  if (iNumIDs == 0) {
    m_aiContext.Free();
    return true;
  }
  if (!m_aiContext.Alloc(iNumIDs, 0, true)) return false;
  m_aiContext.SetAll(QL_CONTEXT_UNSET);
  return true;
}

bool QLPropertyGroupAPI::IsContextValid() const {
  const int iClass = GetClassType();
  if (iClass < QL_CT_USER_CLASS_BASE && m_aiContext.GetNumItems() != QLAPIProperties::GetNumContextIDs(iClass))
    return false;
  for (int i = 0; i < m_aiContext.GetNumItems(); ++i)
    if (m_aiContext[i] == QL_CONTEXT_UNSET) return false;
  return true;
}

bool QLPropertyGroupAPI::AddGroup(QLPropertyGroupAPI* pGroup) {
  QLASSERT(pGroup);
  if (!pGroup) return false;
  if (pGroup->GetID() < 0) pGroup->SetID(GetNextFreeGroupID());
  return QLPropertyGroup::AddGroup(pGroup);
}

QLPropertyGroupAPI* QLPropertyGroupAPI::CreateGroup(int iID, int iClassType) {
  QLPropertyGroupAPI* p = new (std::nothrow) QLPropertyGroupAPI();
  if (!p) {
    QLReportAllocError("QLPropertyGroupAPI::CreateGroup", __FILE__, __LINE__);
    return nullptr;
  }
  p->SetID(iID);
  p->SetGroupType(iClassType);
  if (!AddGroup(p)) {
    delete p;
    return nullptr;
  }
  return p;
}

QLPropertyGroupAPI* QLPropertyGroupAPI::GetGroup(int iIndex) {
  return dynamic_cast<QLPropertyGroupAPI*>(QLPropertyGroup::GetGroup(iIndex));
}

const QLPropertyGroupAPI* QLPropertyGroupAPI::GetGroupConst(int iIndex) const {
  return dynamic_cast<const QLPropertyGroupAPI*>(QLPropertyGroup::GetGroup(iIndex));
}

QLPropertyGroupAPI* QLPropertyGroupAPI::GetGroupByID(int iID, int iGroupType) {
  return dynamic_cast<QLPropertyGroupAPI*>(QLPropertyGroup::GetGroupByID(iID, iGroupType));
}

const QLPropertyGroupAPI* QLPropertyGroupAPI::GetGroupByIDConst(int iID, int iGroupType) const {
  return dynamic_cast<const QLPropertyGroupAPI*>(QLPropertyGroup::GetGroupByID(iID, iGroupType));
}
