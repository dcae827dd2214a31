// The visibility block ("*TESSRAVISIBILITY", type 11): per step the result blocks
// ("*RESULTS") that make up a visibility setting of the model, with a name, a description and
// the visibility of items that no result block covers. The steps are held as the file has
// them (QLMFileStepTable); a block to write gets them through SetNumSteps and SetStep. The
// ASCII form writes neither the description nor the default visibility.
#pragma once

#include "writer/blocks/qlmstepblock.h"

class QLMTessraVisibilityBlock : public QLMBlock {
 public:
  QLMTessraVisibilityBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraVisibilityBlock() override;

  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_steps.GetNumSteps(); }
  void ClearData() override;

  void SetName(const QLString& sName) { m_sName = sName; }
  const QLString& GetName() const { return m_sName; }
  const QLString& GetDescription() const { return m_sDescription; }
  int GetDescriptionID() const { return m_iDescriptionID; }
  bool GetDefaultVisible() const { return m_bDefaultVisible; }
  void SetDefaultVisible(bool bVisible) { m_bDefaultVisible = bVisible; }

  int GetNumSteps() const { return m_steps.GetNumSteps(); }
  // n steps to fill with SetStep (the steps held before are dropped); false when memory fails.
  bool SetNumSteps(int n);
  // False, with nothing changed, for an index outside the steps or when the IDs cannot be
  // copied.
  bool SetStep(int iStepIndex, int iStepNumber, const QLString& sName, float fTime,
               const QLIntArray& aiResultBlockIDs);
  // The step at the index while steps are held (read or set), else null.
  const QLMResultStep* GetStep(int iStepIndex) const;
  // Of the step that holds at step value iStep: its number of result block IDs (-1 when no
  // step holds there) and its k-th ID (-1 when none).
  int GetNumResultBlocksAtStep(int iStep) const;
  int GetResultBlockIDAtStep(int iStep, int k) const;

 private:
  QLString m_sName;
  QLString m_sDescription;
  int m_iDescriptionID;
  bool m_bDefaultVisible;
  QLMFileStepTable m_steps;
};
