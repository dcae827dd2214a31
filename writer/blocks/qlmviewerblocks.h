// Three kinds that the library reads but never writes: the transformation block
// ("*TRANSFORMATIONS", type 12: per step 4 x 4 transformations of element and indexed face set
// blocks), the viewpoint block ("*VIEWPOINTS", type 13: per step a camera) and the command
// block ("*TESSRACOMMANDS", type 14: per step command lines of the viewer, ASCII only). Their
// steps share one model: a number, a name and a time each ("%STEP", "%STEPNAME",
// "%STEPTIME"). The "%STEP" lines before the first data line of a block all name its first
// step, and data lines before any "%STEP" line belong to that step as well; after the first
// data line each "%STEP" line opens the next step (in a command block only once the step
// before holds command lines).
#pragma once

#include "writer/blocks/qlmstepblock.h"
#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlstringarray.h"

// One transformation: the block it applies to (-1 when the block carries no IDs) and its
// matrix (column-major, as QLMatrix4: v[12..14] the translation).
struct QLMBlockTransformation {
  QLint iBlockID;
  float afMatrix[16];
  QLMatrix4 GetMatrix() const {
    QLMatrix4 m;
    for (int i = 0; i < 16; ++i) m.v[i] = afMatrix[i];
    return m;
  }
};
static_assert(sizeof(QLMBlockTransformation) == 68);
using QLMTransformationArray = QLTemplateArray<QLMBlockTransformation>;

struct QLMTransformationStep : QLMStep {
  QLMTransformationArray aElementTransformations;
  QLMTransformationArray aIFSTransformations;
};

class QLMTransformationBlock : public QLMBlock {
 public:
  QLMTransformationBlock(QLMParser* pParser, int iBlockID);
  ~QLMTransformationBlock() override;

  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;  // refused: the kind is read only
  int GetNumItems() override { return m_iNumSteps; }
  void ClearData() override;

  const QLString& GetName() const { return m_sName; }
  bool GetWithIDs() const { return m_bWithIDs; }
  int GetNumSteps() const { return m_iNumSteps; }
  // The step at the index while the block is read, else null.
  const QLMTransformationStep* GetStep(int iStepIndex) const;
  // The transformations of a step (bIFS: of indexed face set blocks, else of element blocks):
  // their number (0 for no such step) and one of them (false for an index outside).
  int GetNumTransformations(int iStepIndex, bool bIFS) const;
  bool GetTransformation(int iStepIndex, bool bIFS, int k, int* piBlockID, QLMatrix4* pMatrix) const;

 private:
  QLString m_sName;
  bool m_bWithIDs;
  int m_iNumSteps;
  QLMOwnedList<QLMTransformationStep> m_steps;
};

struct QLMViewpointStep : QLMStep {
  QLVector aVectors[3];  // eye point, view reference point, view-up vector
};

class QLMViewpointBlock : public QLMBlock {
 public:
  QLMViewpointBlock(QLMParser* pParser, int iBlockID);
  ~QLMViewpointBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;  // refused: the kind is read only
  int GetNumItems() override { return m_iNumSteps; }
  void ClearData() override;

  const QLString& GetName() const { return m_sName; }  // binary files only
  int GetNumSteps() const { return m_iNumSteps; }
  const QLMViewpointStep* GetStep(int iStepIndex) const;
  // Reads the block when needed; false for a step index outside 0 .. steps - 1.
  bool GetViewpoint(int iStep, QLVector* pEye, QLVector* pVRP, QLVector* pVUP);

 private:
  QLString m_sName;
  int m_iNumSteps;
  QLMOwnedList<QLMViewpointStep> m_steps;
};

struct QLMCommandStep : QLMStep {
  QLStringArray asCommands;  // each line as read, its line end kept
};

class QLMTessraCommandBlock : public QLMBlock {
 public:
  static constexpr int kMaxSteps = 10000;

  QLMTessraCommandBlock(QLMParser* pParser, int iBlockID);
  ~QLMTessraCommandBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;  // refused: the kind is read only
  int GetNumItems() override { return m_iNumSteps; }
  void ClearData() override;

  const QLString& GetName() const { return m_sName; }
  bool GetStartup() const { return m_bStartup; }
  int GetNumSteps() const { return m_iNumSteps; }
  // The number of command lines of a step (from the parse pass; 0 for an index outside).
  int GetNumCommands(int iStepIndex) const;
  const QLMCommandStep* GetStep(int iStepIndex) const;

 private:
  int m_iNumSteps;
  QLString m_sName;
  QLIntArray m_aiNumCommands;
  QLMOwnedList<QLMCommandStep> m_steps;
  bool m_bStartup;
};
