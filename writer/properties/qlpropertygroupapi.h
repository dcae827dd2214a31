// QLPropertyGroupAPI: the property group of a properties block: a QLPropertyGroup whose group
// type is the property class (QL_CT_...) and which holds the class's context IDs, the IDs of
// the viewer object that the settings belong to. SetClassType sizes the context to the class
// (every entry unset until given); a group is written only with a valid context.
#pragma once

#include "writer/geometry/qlpropertygroup.h"
#include "writer/properties/qlapiproperties.h"

// A context ID not given yet; every other value (2147483647 too) counts as given.
inline constexpr int QL_CONTEXT_UNSET = 2147483646;

class QLPropertyGroupAPI : public QLPropertyGroup {
 public:
  QLPropertyGroupAPI();
  ~QLPropertyGroupAPI() override;

  using QLPropertyGroup::Copy;
  // The other group's context IDs, then the base group's deep copy.
  virtual bool Copy(const QLPropertyGroupAPI& other);

  // Stores the class and sizes the context to its number of IDs, all unset (empty for a
  // class without a fixed number); false when the context cannot be allocated (it is then
  // empty).
  bool SetClassType(int iClassType);
  int GetClassType() const { return GetGroupType(); }

  int GetNumContextIDs() const { return m_aiContext.GetNumItems(); }
  // QL_CONTEXT_UNSET for an index outside the context.
  int GetContextID(int iIndex) const;
  // False, with nothing changed, for an index outside the context.
  bool SetContextID(int iIndex, int iID);
  // The whole context replaced by a copy (of the same length, as the class has).
  void SetContextIDs(const QLIntArray& aiContext);
  QLIntArray& GetContextIDs() { return m_aiContext; }
  const QLIntArray& GetContextIDs() const { return m_aiContext; }
  // User classes only: a context of n IDs, all unset; false for other classes or when memory
  // fails.
  bool SetNumContextIDs(int iNumIDs);
  // A class with a fixed number of IDs holds that many, none unset; a user class any.
  bool IsContextValid() const;

  // Sub-groups that are API groups: a negative group ID becomes the next free one.
  bool AddGroup(QLPropertyGroupAPI* pGroup);
  // A new API group with the ID and the class as its group type (no context yet), added.
  QLPropertyGroupAPI* CreateGroup(int iID, int iClassType);
  // The sub-group as an API group (null when it is none or is absent).
  QLPropertyGroupAPI* GetGroup(int iIndex);
  const QLPropertyGroupAPI* GetGroupConst(int iIndex) const;
  QLPropertyGroupAPI* GetGroupByID(int iID, int iGroupType);
  const QLPropertyGroupAPI* GetGroupByIDConst(int iID, int iGroupType) const;

 private:
  QLIntArray m_aiContext;
};
