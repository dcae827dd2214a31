// The geometry block ("*TESSRAGEOMETRY", type 7): per step, the element and indexed face set
// blocks that form the model, with a geometry ID per step.
#pragma once

#include "writer/blocks/qlmstepblock.h"
#include "writer/foundation/qlcolor.h"

class QLMTessraGeometryBlock : public QLMStepBlockBase {
 public:
  QLMTessraGeometryBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraGeometryBlock() override;

  QLString GetInfoString() override;
  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override;
  void ClearData() override;
  int GetNumSteps() const override { return m_apSteps.Size(); }
  const QLMStep* GetStepBaseConst(int iStepIndex) const override { return GetStepConst(iStepIndex); }
  QLMStep* GetStepBase(int iStepIndex) override { return GetStep(iStepIndex); }

  void SetName(const QLString& sName) { m_sName = sName; }
  // The name, or the description when the name is blank.
  QLString GetName() const { return m_sName.IsBlank() ? m_sDescription : m_sName; }
  QLMGeometryStep* GetStep(int iStepIndex);
  const QLMGeometryStep* GetStepConst(int iStepIndex) const;
  // Takes the step (the block owns it) at its place by number; a number present is refused.
  bool AddStep(QLMGeometryStep* pStep);
  int GetNumElementBlocks(int iStepIndex) const;
  int GetNumIFSBlocks(int iStepIndex) const;
  void GetGeometryIDs(QLIntArray* piGeometryIDs) const;
  int GetGeometryIDOfElementBlock(int iElementBlockID) const;

  // Parts of a step: its indexed face sets (0 .. nIFS-1), then its element blocks. iStep is a
  // step value (step number - 1); a negative one in GetPartName, GetPartID and GetPartColor
  // stands for the step with the most parts.
  int GetPartIFSBlockID(int iStep, int k) const;
  int GetPartElementBlockID(int iStep, int k) const;
  int GetMaxNumParts(int* piStepIndex) const;
  QLString& GetPartName(QLString& sName, int k, int iStep) const;
  int GetPartID(int k, int iStep) const;
  bool GetPartColor(QLColor* pColor, int k, int iStep) const;
  int GetPartNodeBlockID(int iStep, int k) const;
  void ClearPartData(int iStep, int k);

 private:
  // The part k of the step at index iStepIndex: its block type (5 or 6) and block ID; false
  // when the step or the part does not exist.
  bool FindPart(int iStepIndex, int k, int* piType, int* piBlockID) const;
  // The step index that GetPartName, GetPartID and GetPartColor use for a step value.
  int PartStepIndex(int iStep) const;
  QLMBlock* GetPartBlock(int iStepIndex, int k) const;
  bool ReadAsciiSteps();
  bool ReadBinarySteps();

  QLString m_sName;
  QLString m_sDescription;
  int m_iDescriptionID;
  QLMStepList<QLMGeometryStep> m_apSteps;
  bool m_bWithStateIDs;
  bool m_bWithGeometryIDs;
};
