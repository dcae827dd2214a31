// The step records and the base of the step blocks: blocks that describe something changing
// from one result step to the next (geometry, scalar, vector and displacement results). A step
// block keeps its steps sorted by step number; a step value is the step number minus one, and
// a step holds from its number up to the next step's number.
#pragma once

#include <new>
#include <vector>

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qltemplatearray.h"

struct QLMStep {
  int iStepNumber = -1;
  QLString sName = "";
  float fTime = QL_UNDEFINED_FLOAT;
  int iStateID = -1;
};

struct QLMGeometryStep : QLMStep {
  int iGeometryID = -1;
  QLIntArray aiIFSBlockIDs;
  QLIntArray aiElementBlockIDs;
  // The geometry ID when set, else the step number.
  int GetGeometryID() const { return iGeometryID >= 0 ? iGeometryID : iStepNumber; }
};

struct QLMResultStep : QLMStep {
  QLIntArray aiResultBlockIDs;
};

class QLMStepBlockBase : public QLMBlock {
 public:
  QLMStepBlockBase(QLMParser* pParser, int iBlockID) : QLMBlock(pParser, iBlockID) {}
  ~QLMStepBlockBase() override {}

  virtual int GetNumSteps() const = 0;
  virtual const QLMStep* GetStepBaseConst(int iStepIndex) const = 0;
  virtual QLMStep* GetStepBase(int iStepIndex) = 0;

  int GetIndexOfStepNumber(int iStepNumber) const;
  QLMStep* GetStepByNumber(int iStepNumber);
  int GetStepInsertIndex(int iStepNumber) const;
  int GetLastStepNumber() const;
  void GetStepNumbers(QLIntArray* paiStepNumbers) const;
  // The index of the step that holds at step value iStep (step number iStep + 1), or -1.
  int GetStepIndex(int iStep) const;
  int GetInitialStepNumber() const { return m_iInitialStepNumber; }

 protected:
  // The number of the step that the lines before a block's first ID line belong to (the
  // first step of an ASCII block, possibly renumbered by "%STEP" lines): the lazy read finds
  // it by this number whatever its place among the sorted steps.
  int m_iInitialStepNumber = 1;
};

// The lazy read's walk over the step sections of an ASCII step block: the lines before the
// block's first ID line belong to its initial step; after it a "%STEP n" line begins the
// section of step n, found by its number whatever the order of the sections (a number met
// before, which the parse pass dropped, belongs to no step).
class QLMStepSectionWalk {
 public:
  explicit QLMStepSectionWalk(QLMStepBlockBase* pBlock);
  QLMStep* Current() const { return m_pStep; }
  void OnStepLine(int iNumber);
  void OnIDLine() { m_bIDSeen = true; }

 private:
  QLMStepBlockBase* m_pBlock;
  QLMStep* m_pStep;
  bool m_bIDSeen;
  std::vector<bool> m_abVisited;
};

// The owned, sorted step list of a step block.
template <class TStep>
class QLMStepList {
 public:
  QLMStepList() = default;
  ~QLMStepList() { Clear(); }
  QLMStepList(const QLMStepList&) = delete;
  QLMStepList& operator=(const QLMStepList&) = delete;

  int Size() const { return m_apSteps.GetSize(); }
  TStep* At(int i) const {
    QLASSERT((i >= 0) && (i < m_apSteps.GetSize()));
    return (i >= 0 && i < m_apSteps.GetSize()) ? m_apSteps[i] : nullptr;
  }
  bool InsertAt(int i, TStep* pStep) { return m_apSteps.InsertAt(i, pStep); }
  // Deletes the steps from the last to the first.
  void Clear() {
    for (int i = m_apSteps.GetSize() - 1; i >= 0; --i) delete m_apSteps[i];
    m_apSteps.SetSize(0);
  }
  // Replaces the list by n new steps numbered 1 to n (the parse pass of a binary block).
  bool MakeNumbered(int n) {
    Clear();
    if (n <= 0) return true;
    if (!m_apSteps.SetSize(0, n)) return false;
    for (int i = 0; i < n; ++i) {
      TStep* pStep = new (std::nothrow) TStep();
      if (!pStep) return false;
      pStep->iStepNumber = i + 1;
      if (m_apSteps.Add(pStep) < 0) {
        delete pStep;
        return false;
      }
    }
    return true;
  }

 private:
  QLTemplateArray<TStep*> m_apSteps;
};
