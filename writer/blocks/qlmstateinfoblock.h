// The state-info block ("*TESSRASTATEINFO", type 30): the states (result steps) of a file,
// each with a state ID, its step, a display name, a reference value and its kind, a group
// flag and an optional parent state.
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qltemplatearray.h"

enum : int {
  QLM_REF_TIME = 0,
  QLM_REF_FREQUENCY = 1,
  QLM_REF_LOADCASE = 2,
  QLM_REF_OTHER = 3,
};

struct QLMStateInfo {
  int m_iStateID = -1;
  int m_iStep = -1;
  QLString m_sName = "";
  float m_fRefValue = QL_UNDEFINED_FLOAT;
  int m_iRefType = QLM_REF_TIME;
  bool m_bGroup = false;
  int m_iParentID = -1;
};

class QLMTessraStateInfoBlock : public QLMBlock {
 public:
  QLMTessraStateInfoBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraStateInfoBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override;
  void ClearData() override;

  int GetNumStateInfos() const { return m_apStateInfo.GetSize(); }
  QLMStateInfo* GetStateInfo(int iIndex);
  const QLMStateInfo* GetStateInfo(int iIndex) const;
  QLMStateInfo* GetStateInfoByStep(int iStep);
  const QLMStateInfo* GetStateInfoByStep(int iStep) const;
  QLMStateInfo* GetStateInfoByID(int iStateID);
  const QLMStateInfo* GetStateInfoByID(int iStateID) const;
  int FindStateInfoIndex(int iStateID) const;
  // Takes the record (the block owns it); false when the list cannot grow.
  bool AddStateInfo(QLMStateInfo* pStateInfo);
  int GetLastStep() const;
  int GetNextFreeStateID() const;

 private:
  void DeleteStateInfos();

  int m_iNumStateInfosInFile;
  QLTemplateArray<QLMStateInfo*> m_apStateInfo;
};
