// The step records and the base of the step blocks: blocks that describe something changing
// from one result step to the next (geometry, scalar, vector and displacement results). A step
// block keeps its steps sorted by step number; a step value is the step number minus one, and
// a step holds from its number up to the next step's number.
#pragma once

#include <functional>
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
  // Records "Step already defined" (QLError 1200) on the block; false.
  bool RecordStepExists();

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

// The step directives of an ASCII read pass applied to a step: "%STEP n" (number n, no name,
// time undefined), "%STEPNAME" (the quoted text) and "%STEPTIME" (the number, 0 when none);
// false for any other word (the step may be null: nothing is set then).
bool QLMApplyStepDirective(const QLString& sWord, QLString& sLine, QLMStep* pStep);

// An owned list of records made with new (cross-sections, set groups, per-step records).
template <class T>
class QLMOwnedList {
 public:
  QLMOwnedList() = default;
  ~QLMOwnedList() { Clear(); }
  QLMOwnedList(const QLMOwnedList&) = delete;
  QLMOwnedList& operator=(const QLMOwnedList&) = delete;

  int Size() const { return m_ap.GetSize(); }
  T* At(int i) const {
    QLASSERT((i >= 0) && (i < m_ap.GetSize()));
    return (i >= 0 && i < m_ap.GetSize()) ? m_ap[i] : nullptr;
  }
  bool InsertAt(int i, T* p) { return m_ap.InsertAt(i, p); }
  // Takes the record; false (the caller keeps it) when the list cannot grow.
  bool Add(T* p) { return p && m_ap.Add(p) >= 0; }
  // Deletes the records from the last to the first.
  void Clear() {
    for (int i = m_ap.GetSize() - 1; i >= 0; --i) delete m_ap[i];
    m_ap.SetSize(0);
  }
  // n records: the first ones kept, new ones default-made, the rest deleted. False when
  // memory fails (the records made so far stay).
  bool Resize(int n) {
    if (n < 0) return false;
    for (int i = m_ap.GetSize() - 1; i >= n; --i) delete m_ap[i];
    if (n < m_ap.GetSize()) return m_ap.SetSize(n);
    while (m_ap.GetSize() < n) {
      T* p = new (std::nothrow) T();
      if (!p || m_ap.Add(p) < 0) {
        delete p;
        return false;
      }
    }
    return true;
  }

 private:
  QLTemplateArray<T*> m_ap;
};

// The owned, sorted step list of a step block.
template <class TStep>
class QLMStepList : public QLMOwnedList<TStep> {
 public:
  // Replaces the list by n new steps numbered 1 to n (the parse pass of a binary block).
  bool MakeNumbered(int n) {
    this->Clear();
    if (n <= 0) return true;
    if (!this->Resize(n)) return false;
    for (int i = 0; i < n; ++i) this->At(i)->iStepNumber = i + 1;
    return true;
  }
  // Takes the step at its place by number; a number that is present is refused (the caller
  // keeps the record) with "Step already defined" recorded on the block.
  bool AddSorted(QLMStepBlockBase* pBlock, TStep* pStep);
  // The step numbers in list order (for the step search).
  void GetNumbers(QLIntArray* paiNumbers) const {
    for (int i = 0; i < this->Size(); ++i) paiNumbers->Append(this->At(i)->iStepNumber);
  }
};

// The steps of the visibility and position-result blocks as a file holds them: per step a
// number, a name, a time and the IDs of the result blocks it names. The parse pass learns
// the number of steps and, in ASCII files, each step's ID count; the steps themselves exist
// while the block is read (or after Allocate, for a block to write).
//
// ASCII: after the block's own directives, "%STEP n", "%STEPNAME", "%STEPTIME" and ID lines
// (IDs and ranges "a-b"); the block starts with one step, and a "%STEP" line opens the next
// only once an ID line has been met (the "%STEP" lines before it renumber the first step).
// Binary: per step a record of 92 bytes (number, name, time, ID count) and the IDs.
class QLMFileStepTable {
 public:
  static constexpr int kMaxAsciiSteps = 10000;
  static constexpr int kStepRecordSize = 92;

  explicit QLMFileStepTable(QLMBlock* pOwner) : m_pOwner(pOwner) {}
  QLMFileStepTable(const QLMFileStepTable&) = delete;
  QLMFileStepTable& operator=(const QLMFileStepTable&) = delete;

  int GetNumSteps() const { return m_iNumSteps; }
  // The number of IDs that the parse pass (ASCII) or the data (binary) gave the step.
  int GetIDCount(int iStepIndex) const;
  bool HasSteps() const { return m_iNumSteps > 0 && m_steps.Size() == m_iNumSteps; }
  QLMResultStep* GetStep(int iStepIndex) const { return m_steps.At(iStepIndex); }
  // The index of the step that holds at step value iStep, -1 when none (or none are held).
  int FindStepIndex(int iStep) const;

  // n steps to fill (number i + 1, no name, time undefined, no IDs); false when memory fails.
  bool Allocate(int n);
  // Drops the steps; the count and the ID counts stay for the next read.
  void Clear() { m_steps.Clear(); }

  // The ASCII parse pass from the line after the block head: onDirective handles the "%"
  // words of the block itself (false stops the pass, its error recorded); pszTooManySteps
  // is the text for a step beyond kMaxAsciiSteps.
  bool ParseAscii(const std::function<bool(const QLString& sWord, QLString& sLine)>& onDirective,
                  const char* pszTooManySteps);
  // The binary parse pass behind the block's record: the data section stepped over and the
  // step count checked against it.
  bool ParseBinary(int iDataLength, QLint iNumSteps);
  // The read pass from the block's position: the ASCII lines, or the binary record passed
  // over and the data section.
  bool Read();
  // Every ID of every held step must name a block of iType; pszWhat is the head of the text
  // ("Results block (*RESULTS)").
  bool CheckReferences(int iType, const char* pszWhat) const;

  // The steps' bytes in a data section (a record of 92 bytes, 96 with the state ID, and the
  // IDs) and their writing in the form of the block's file, shared with the other step blocks.
  static QLint64 BinaryBytes(const QLMOwnedList<QLMResultStep>& steps, bool bWithStateIDs);
  static void WriteSteps(QLMBlock* pBlock, const QLMOwnedList<QLMResultStep>& steps, bool bWithStateIDs);
  const QLMOwnedList<QLMResultStep>& GetSteps() const { return m_steps; }

 private:
  bool ReadAscii();
  bool ReadBinary();

  QLMBlock* m_pOwner;
  int m_iNumSteps = 0;
  QLIntArray m_aiIDCounts;
  QLMStepList<QLMResultStep> m_steps;
};

template <class TStep>
bool QLMStepList<TStep>::AddSorted(QLMStepBlockBase* pBlock, TStep* pStep) {
  QLASSERT(pStep);
  if (!pStep) return false;
  if (pBlock->GetStepByNumber(pStep->iStepNumber)) return pBlock->RecordStepExists();
  return this->InsertAt(pBlock->GetStepInsertIndex(pStep->iStepNumber), pStep);
}
