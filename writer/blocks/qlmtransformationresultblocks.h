// Moving geometry: the transformation-result block ("*TRANSFORMATIONRESULT", type 25: one
// transformation matrix and the element or indexed face set block it moves) and the Tessra
// transformation block ("*TESSRATRANSFORMATION", type 26: per step the transformation-result
// blocks that apply, a member of the step-block family of the scalar and vector blocks).
//
// The matrix is a QLMatrix4 (column-major): the file holds, for i = 0 to 3, the three values
// v[4i], v[4i + 1], v[4i + 2] (the images of the axes, then the translation); v[3], v[7] and
// v[11] are 0 and v[15] is 1 after every read. The binary form stores these twelve values
// behind the record as they are, never as a data section.
#pragma once

#include "writer/blocks/qlmresultstepblocks.h"
#include "writer/foundation/qlmatrix4.h"

class QLMTransformationResultBlock : public QLMBlock {
 public:
  QLMTransformationResultBlock(QLMParser* pParser, int iBlockID);
  ~QLMTransformationResultBlock() override;

  QLString GetInfoString() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return 1; }
  void ClearData() override;

  // Null until a matrix is set or read.
  const QLMatrix4* GetMatrix() const { return m_pMatrix; }
  // A copy of all 16 values; false when the matrix cannot be allocated.
  bool SetMatrix(const QLMatrix4& matrix);
  int GetMapToElementBlockID() const { return m_iMapToElementBlockID; }
  void SetMapToElementBlockID(int iBlockID) { m_iMapToElementBlockID = iBlockID; }
  int GetMapToIFSBlockID() const { return m_iMapToIFSBlockID; }
  void SetMapToIFSBlockID(int iBlockID) { m_iMapToIFSBlockID = iBlockID; }

 private:
  QLMatrix4* m_pMatrix;
  int m_iMapToIFSBlockID;
  int m_iMapToElementBlockID;
};

class QLMTessraTransformationBlock : public QLMTessraResultStepBlock {
 public:
  QLMTessraTransformationBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraTransformationBlock() override;

  QLString GetInfoString() override;

  // Of the step that holds at step value iStep: its number of transformation-result blocks
  // (-1 when no step holds there) and its i-th block ID (-1 when none).
  int GetNumMatrixBlocks(int iStep) const { return GetNumResultBlocksAtStep(iStep); }
  int GetMatrixBlockID(int iStep, int i) const { return GetResultBlockIDAtStep(iStep, i); }

 protected:
  bool ParseFamilyDirective(const QLString& /*sWord*/, QLString& /*sLine*/) override { return false; }
  bool DescriptionTakesID() const override { return false; }
  void WriteFamilyLines() override;
  void ReadRecordTail(int iLimit) override;
  bool WriteRecordTail() override;
  QLString GetFamilyInfo() const override { return QLString(""); }
  int ReferencedType() const override { return QLM_TRANSFORMATIONRESULT; }
  const char* ReferencedWhat() const override {
    return "Transformation results block (*TRANSFORMATIONRESULT)";
  }
  bool RepeatedStepFails() const override { return true; }
};
