// Two kinds that group elements: the set block ("*SET", type 32: a named element set whose
// items, element IDs or 0-based element indices, are held in one group per element block) and
// the element-properties block ("*ELEMENTPROPERTIES", type 34: one property ID per element of
// one element block).
#pragma once

#include "writer/blocks/qlmstepblock.h"

// The items of one element block in a set.
struct QLMSetBlockItems {
  int m_iMapToElementBlockID = -1;
  QLIntArray m_aiItems;
  int m_iNumItemsInFile = 0;  // the data lines an ASCII file gives the group
};

enum : int { QLM_SET_ITEM_ELEMENTS = 4 };

class QLMSetBlock : public QLMBlock {
 public:
  QLMSetBlock(QLMParser* pParser, int iBlockID);
  ~QLMSetBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return GetTotalNumItems(); }
  // The groups' items are dropped; the groups and their element block IDs stay.
  void ClearData() override;

  int GetSetID() const { return m_iSetID; }
  void SetSetID(int iSetID) { m_iSetID = iSetID; }
  QLString GetSetName() const { return m_sName; }
  void SetName(const QLString& sName) { m_sName = sName; }
  int GetItemType() const { return m_iItemType; }
  // Only element sets (4) exist: any other type is refused.
  bool SetItemType(int iItemType);
  bool GetItemsSpecifiedAsIDs() const { return m_bItemsSpecifiedAsIDs; }
  void SetItemsSpecifiedAsIDs(bool bIDs) { m_bItemsSpecifiedAsIDs = bIDs; }
  int GetGeometryID() const { return m_iGeometryID; }
  void SetGeometryID(int iGeometryID) { m_iGeometryID = iGeometryID; }

  int GetNumGroups() const { return m_apSetBlockItems.Size(); }
  // Null for an index outside the groups.
  QLMSetBlockItems* GetGroup(int iIndex);
  const QLMSetBlockItems* GetGroup(int iIndex) const;
  // Takes the group; false (the caller keeps it) when the list cannot grow.
  bool AddGroup(QLMSetBlockItems* pGroup);
  // Appends the items to the group of the element block (made when there is none yet).
  bool AddItems(const int* piItems, int iNumItems, int iElementBlockID);
  bool AddItem(int iItem, int iElementBlockID) { return AddItems(&iItem, 1, iElementBlockID); }
  // The total a file declares when it is 1 or more; 2147483647 while a parsed block is not
  // read; else the items of all groups.
  int GetTotalNumItems() const;

 private:
  int m_iSetID;
  QLString m_sName;
  int m_iItemType;
  bool m_bItemsSpecifiedAsIDs;
  int m_iGeometryID;
  int m_iTotalNumItems;
  QLMOwnedList<QLMSetBlockItems> m_apSetBlockItems;
};

class QLMElementPropertiesBlock : public QLMBlock {
 public:
  QLMElementPropertiesBlock(QLMParser* pParser, int iBlockID);
  ~QLMElementPropertiesBlock() override;

  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_iNumPropertyIDs; }
  // The IDs are dropped (their room stays); their count stays for the next read.
  void ClearData() override;

  // Copies the IDs; their number.
  int SetPropertyIDs(const QLIntArray* paiPropertyIDs);
  const QLIntArray& GetPropertyIDs() const { return m_aiPropertyIDs; }
  void SetElementBlockID(int iBlockID) { m_iElementBlockID = iBlockID; }
  int GetElementBlockID() const { return m_iElementBlockID; }
  void SetName(const QLString& sName) { m_sName = sName; }
  const QLString& GetName() const { return m_sName; }

 private:
  QLIntArray m_aiPropertyIDs;
  int m_iNumPropertyIDs;
  QLString m_sName;
  int m_iElementBlockID;
};
