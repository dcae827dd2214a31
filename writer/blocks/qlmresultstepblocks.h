// The scalar ("*TESSRASCALAR", type 9), vector ("*TESSRAVECTOR", 10) and displacement
// ("*TESSRADISPLACEMENT", 31) blocks: one result quantity each, with a name and a result ID,
// listing per step the result blocks ("*RESULTS") that hold its values. One family:
// QLMTessraResultStepBlock carries what they share, each class its directives, its ASCII lines
// before the steps and the tail of its binary record.
#pragma once

#include "writer/blocks/qlmstepblock.h"

class QLMTessraResultStepBlock : public QLMStepBlockBase {
 public:
  ~QLMTessraResultStepBlock() override;

  QLString GetInfoString() override;
  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return GetNumSteps(); }
  void ClearData() override;
  int GetNumSteps() const override { return m_apSteps.Size(); }
  const QLMStep* GetStepBaseConst(int iStepIndex) const override { return GetStepConst(iStepIndex); }
  QLMStep* GetStepBase(int iStepIndex) override { return GetStep(iStepIndex); }

  void SetName(const QLString& sName) { m_sName = sName; }
  // The name, or the description when the name is empty.
  QLString GetName() const { return m_sName.IsEmpty() ? m_sDescription : m_sName; }
  const QLString& GetDescription() const { return m_sDescription; }
  int GetDescriptionID() const { return m_iDescriptionID; }
  void SetResultID(int iResultID) { m_iResultID = iResultID; }
  // The result ID, or the block ID when none is set.
  int GetResultID() const { return m_iResultID >= 0 ? m_iResultID : m_iBlockID; }
  bool GetWithStateIDs() const { return m_bWithStateIDs; }

  QLMResultStep* GetStep(int iStepIndex);
  const QLMResultStep* GetStepConst(int iStepIndex) const;
  // Takes the step (the block owns it) at its place by number; a number that is present is
  // refused with "Step already defined" and the caller keeps the record.
  bool AddStep(QLMResultStep* pStep);
  // Of the step that holds at step value iStep: its number of result block IDs (-1 when no
  // step holds there) and its k-th ID (-1 when none).
  int GetNumResultBlocksAtStep(int iStep) const;
  int GetResultBlockIDAtStep(int iStep, int k) const;

 protected:
  QLMTessraResultStepBlock(QLMParser* pParser, int iBlockID, int iBlockType, int iRecordSize,
                           const char* pszNoStepsMessage);

  // A "%" word of the family beyond the shared ones; false when the word is none of them.
  virtual bool ParseFamilyDirective(const QLString& sWord, QLString& sLine) = 0;
  // "%DESCRIPTION" with "#" names a description block (scalar, vector) or is text anyway.
  virtual bool DescriptionTakesID() const { return true; }
  // The ASCII lines before the steps.
  virtual void WriteFamilyLines() = 0;
  // The record fields behind the name and the step count: read while the byte count is
  // below iLimit (absent fields keep their defaults), written in full.
  virtual void ReadRecordTail(int iLimit) = 0;
  virtual bool WriteRecordTail() = 0;
  // The info lines between the name line and the number of steps.
  virtual QLString GetFamilyInfo() const = 0;
  // The kind of block the steps name, and the head of the text when one is missing.
  virtual int ReferencedType() const { return QLM_RESULTS; }
  virtual const char* ReferencedWhat() const { return "Results block (*RESULTS)"; }
  // Whether a repeated "%STEP" number of an ASCII block fails the parse pass (else the
  // step's lines are dropped).
  virtual bool RepeatedStepFails() const { return false; }
  // The first three steps of a read block, each in the format (index, state, number, name)
  // followed by its IDs.
  void AppendStepInfo(QLString* ps, const char* pszStepFormat) const;
  bool AnyResultMapping(int iMapping, int iStepIndex) const;

  QLString m_sName;
  QLString m_sDescription;
  int m_iDescriptionID;
  float m_fScaleFactor;
  int m_iResultID;
  int m_iResultSectionID;
  bool m_bWithStateIDs;
  QLMStepList<QLMResultStep> m_apSteps;

 private:
  bool ReadAsciiSteps();
  bool ReadBinarySteps();

  int m_iRecordSize;
  const char* m_pszNoStepsMessage;
};

class QLMTessraScalarBlock : public QLMTessraResultStepBlock {
 public:
  QLMTessraScalarBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraScalarBlock() override;

  void SetResultSectionID(int iSectionID) { m_iResultSectionID = iSectionID; }
  int GetResultSectionID() const { return m_iResultSectionID; }
  float GetScaleFactor() const { return m_fScaleFactor; }
  float GetOffset() const { return m_fOffset; }
  // Whether a result block of the mapping type is named at step value iStep, or at any
  // step when iStep is -1 (every step index is looked at).
  bool HasResultMapping(int iMapping, int iStep) const { return AnyResultMapping(iMapping, iStep); }

 protected:
  QLMTessraScalarBlock(QLMParser* pParser, int iBlockID, int iBlockType, const char* pszNoSteps);
  bool ParseFamilyDirective(const QLString& sWord, QLString& sLine) override;
  void WriteFamilyLines() override;
  void ReadRecordTail(int iLimit) override;
  bool WriteRecordTail() override;
  QLString GetFamilyInfo() const override;

  float m_fOffset;
};

class QLMTessraVectorBlock : public QLMTessraScalarBlock {
 public:
  QLMTessraVectorBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraVectorBlock() override;

  const QLVector& GetVectorOffset() const { return m_vOffset; }
  bool GetXValues() const { return m_bXValues; }
  bool GetYValues() const { return m_bYValues; }
  bool GetZValues() const { return m_bZValues; }
  bool GetDeformation() const { return m_bDeformation; }

 protected:
  bool ParseFamilyDirective(const QLString& sWord, QLString& sLine) override;

 private:
  QLVector m_vOffset;
  bool m_bXValues;
  bool m_bYValues;
  bool m_bZValues;
  bool m_bDeformation;
};

class QLMTessraDisplacementBlock : public QLMTessraResultStepBlock {
 public:
  QLMTessraDisplacementBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraDisplacementBlock() override;

  float GetScaleFactor() const { return m_fScaleFactor; }
  void SetScaleFactor(float fScale) { m_fScaleFactor = fScale; }
  bool GetRelativeDisplacementResults() const { return m_bRelativeDisplacementResults; }
  void SetRelativeDisplacementResults(bool bRelative) { m_bRelativeDisplacementResults = bRelative; }

 protected:
  bool ParseFamilyDirective(const QLString& sWord, QLString& sLine) override;
  bool DescriptionTakesID() const override { return false; }
  void WriteFamilyLines() override;
  void ReadRecordTail(int iLimit) override;
  bool WriteRecordTail() override;
  QLString GetFamilyInfo() const override;

 private:
  bool m_bRelativeDisplacementResults;
};
