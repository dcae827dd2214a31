// Results at free positions: the position-result block ("*POSITIONRESULTS", type 22: per
// result a position and a scalar or a vector with its arrow style, optionally an item ID of
// the element block the positions map to) and the Tessra position-result block
// ("*TESSRAPOSITIONRESULT", type 23: per step the result blocks that hold the position
// results of that step). The latter keeps two stores: the steps given to write (AddStep) and
// the steps read from a file (its QLMFileStepTable).
#pragma once

#include "writer/blocks/qlmstepblock.h"
#include "writer/foundation/qlcolor.h"
#include "writer/foundation/qlvectorarray.h"

// Item reference of each position result.
enum : int {
  QLM_ITEMREFERENCE_NONE = 0,
  QLM_ITEMREFERENCE_IDS = 1,
  QLM_ITEMREFERENCE_INDICES = 2,
};

// Arrow styles of vector results; a style outside the table is written as its number.
enum : int {
  QLM_ARROW_NORMAL = 1,
  QLM_ARROW_REVERSE = 2,
  QLM_ARROW_DOUBLE = 3,
  QLM_ARROW_NORMAL_OUTLINE = 4,
  QLM_ARROW_SYMMETRIC = 101,
  QLM_ARROW_SYMMETRIC_REVERSE = 102,
  QLM_ARROW_SYMMETRIC_DOUBLE = 103,
  QLM_ARROW_SYMMETRIC_LINE = 104,
  QLM_ARROW_SYMMETRIC_BARRED_LINE = 105,
};
// The name of a style ("UNKNOWN" for a value outside the table) and the style of a name
// (compared upper-cased; 999 for a name outside the table).
const char* QLMArrowStyleName(int iStyle);
int QLMArrowStyleFromName(const QLString& sName);

class QLMPositionResultBlock : public QLMBlock {
 public:
  QLMPositionResultBlock(QLMParser* pParser, int iBlockID);
  ~QLMPositionResultBlock() override;

  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_iNumResults; }
  void ClearData() override;

  void SetDimension(int iDimension) { m_iDimension = iDimension; }
  int GetDimension() const { return m_iDimension; }
  void SetMapping(int iMappingType) { m_iMappingType = iMappingType; }
  int GetMapping() const { return m_iMappingType; }
  // Item references are held with mapping types 1 (IDs) and 2 (indices).
  bool HasItemReferences() const {
    return m_iMappingType == QLM_ITEMREFERENCE_IDS || m_iMappingType == QLM_ITEMREFERENCE_INDICES;
  }
  void SetMapToBlockID(int iBlockID) { m_iMapToBlockID = iBlockID; }
  int GetMapToBlockID() const { return m_iMapToBlockID; }
  int GetMapToBlockType() const { return m_iMapToBlockType; }
  void SetGlobalPositions(bool bGlobal) { m_bGlobalPositions = bGlobal; }
  bool GetGlobalPositions() const { return m_bGlobalPositions; }
  void SetGlobalResults(bool bGlobal) { m_bGlobalResults = bGlobal; }
  bool GetGlobalResults() const { return m_bGlobalResults; }
  void SetVectorColor(const QLByteColor& color) { m_VectorColor = color; }
  const QLByteColor& GetVectorColor() const { return m_VectorColor; }
  void SetScalingFactor(float fFactor) { m_fScalingFactor = fFactor; }
  float GetScalingFactor() const { return m_fScalingFactor; }

  int GetNumResults() const { return m_iNumResults; }
  // Room for n results of the block's dimension (with IDs, room for them too); bSetCount:
  // the arrays hold n entries at once. False for n below 1 or when memory fails.
  bool SetNumResults(int n, bool bWithIDs, bool bSetCount);
  // The index setters write an entry of the arrays that SetNumResults made; false for an
  // index outside them. An ID below 0 leaves the entry's ID as it is.
  bool SetID(int iIndex, int iID);
  bool SetPosition(int iIndex, const QLVector& vPosition);
  bool SetResult1D(int iIndex, float fValue, int iID);
  bool SetResult3D(int iIndex, const QLVector& vValue, int iID);
  bool SetArrowStyle(int iIndex, int iStyle);
  const QLIntArray& GetIDs() const { return m_aiIDs; }
  const QLVectorArray& GetPositions() const { return m_aPositions; }
  const QLFloatArray& GetValues() const { return m_afValues; }
  const QLVectorArray& GetVectorValues() const { return m_aVectorValues; }
  const QLIntArray& GetArrowStyles() const { return m_aiArrowStyles; }

 private:
  // What WriteBlock needs, checked before anything is written; false with the error set.
  bool CheckWritable();
  int ResultBytes() const;

  int m_iDimension;
  int m_iNumResults;
  int m_iMapToBlockType;
  int m_iMapToBlockID;
  int m_iMappingType;
  bool m_bGlobalPositions;
  bool m_bGlobalResults;
  QLByteColor m_VectorColor;
  float m_fScalingFactor;
  QLIntArray m_aiIDs;
  QLVectorArray m_aPositions;
  QLFloatArray m_afValues;
  QLVectorArray m_aVectorValues;
  QLIntArray m_aiArrowStyles;
};

class QLMTessraPositionResultBlock : public QLMStepBlockBase {
 public:
  QLMTessraPositionResultBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraPositionResultBlock() override;

  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  // The number of steps in the file.
  int GetNumItems() override { return m_fileSteps.GetNumSteps(); }
  void ClearData() override;
  // The steps to write (a block read from a file holds none of them).
  int GetNumSteps() const override { return m_apSteps.Size(); }
  const QLMStep* GetStepBaseConst(int iStepIndex) const override { return GetStepConst(iStepIndex); }
  QLMStep* GetStepBase(int iStepIndex) override { return GetStep(iStepIndex); }

  void SetName(const QLString& sName) { m_sName = sName; }
  const QLString& GetName() const { return m_sName; }
  void SetDescription(const QLString& sDescription) { m_sDescription = sDescription; }
  const QLString& GetDescription() const { return m_sDescription; }
  int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
  void SetResultID(int iResultID) { m_iResultID = iResultID; }
  // The result ID, or the block ID when none is set.
  int GetResultID() const { return m_iResultID >= 0 ? m_iResultID : m_iBlockID; }

  QLMResultStep* GetStep(int iStepIndex);
  const QLMResultStep* GetStepConst(int iStepIndex) const;
  // Takes the step (the block owns it) at its place by number; a number that is present is
  // refused with "Step already defined" and the caller keeps the record.
  bool AddStep(QLMResultStep* pStep) { return m_apSteps.AddSorted(this, pStep); }

  // The steps read from the file.
  int GetNumFileSteps() const { return m_fileSteps.GetNumSteps(); }
  int GetFileStepIDCount(int iStepIndex) const { return m_fileSteps.GetIDCount(iStepIndex); }
  // The step at the index while the block is read, else null.
  const QLMResultStep* GetFileStep(int iStepIndex) const;

 private:
  QLString m_sName;
  QLString m_sDescription;
  int m_iDescriptionBlockID;
  int m_iResultID;
  QLMStepList<QLMResultStep> m_apSteps;
  QLMFileStepTable m_fileSteps;
};
