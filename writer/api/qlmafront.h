// What the fronts of qlma.hpp share inside the library: making, replacing and dropping their
// block, the guard of the block pointer, text arguments, and the step access of the step
// blocks (geometry, the result-step family, element position results).
#pragma once

#include <new>

#include "writer/api/qlma.hpp"
#include "writer/blocks/qlmblock.h"
#include "writer/blocks/qlmstepblock.h"
#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlstring.h"

// The front's block pointer, asserted in the debug build and tested in both: a front whose
// block could not be made answers `fail`.
#define QLMA_NEED(p, fail)                 \
  do {                                     \
    QLASSERT_TEXT((p), "(" #p ")");        \
    if (!(p)) return fail;                 \
  } while (0)

// A text argument: the empty text for null.
inline QLString qlma_text(const char* psz) { return QLString(psz ? psz : ""); }

// A new block with no parser and the ID, holding one reference for the front; null when memory
// fails.
template <class T>
T* qlma_new_block(int iBlockID) {
  T* p = new (std::nothrow) T(nullptr, iBlockID);
  if (p) p->AddRef();
  return p;
}

// The front's destructor: the block's data emptied (its parse information stays), the
// reference given back.
template <class T>
void qlma_drop_block(T*& p) {
  if (!p) return;
  p->ClearData();
  p->Release();
  p = nullptr;
}

// SetQLMBlock: the new block's reference first, so that the front's own block may be passed.
// A null block or one of another type would make the front misread it: refused in both
// builds, reported in the debug build.
template <class T>
void qlma_replace_block(T*& pMember, QLMBlock* pBlock, int iType, const char* pszTypeText) {
  QLASSERT_TEXT(pBlock, "(pBlock)");
  QLASSERT_TEXT(!pBlock || pBlock->GetType() == iType, pszTypeText);
  (void)pszTypeText;
  if (!pBlock || pBlock->GetType() != iType) return;
  pBlock->AddRef();
  if (pMember) pMember->Release();
  pMember = static_cast<T*>(pBlock);
}

// The three virtual operations of a front over its block member: the destructor empties the
// block's data and gives its reference back, GetQLMBlock, and SetQLMBlock for blocks of the type.
#define QLMA_FRONT_BLOCK(Class, Member, Type)                                                      \
  Class::~Class() { qlma_drop_block(Member); }                                                     \
  QLMBlock* Class::GetQLMBlock() const { return Member; }                                          \
  void Class::SetQLMBlock(QLMBlock* pBlock) {                                                      \
    qlma_replace_block(Member, pBlock, Type, "(pBlock->GetType() == " #Type ")");                  \
  }

// Whether a block's values are there to be handed out: a block made in memory holds them, a
// parsed one reads them now (again, when another front of the block emptied them).
inline bool qlma_ready(const QLMBlock* p) {
  return p && (!p->IsParsed() || const_cast<QLMBlock*>(p)->ReadBlockData());
}

// The getters' guard: the block pointer, then its values.
#define QLMA_DATA(p, fail)           \
  do {                               \
    QLMA_NEED(p, fail);              \
    if (!qlma_ready(p)) return fail; \
  } while (0)

// The first item of an array that holds at least n items, else null: getters never hand out a
// pointer that the caller could read past the data.
template <class TArray>
auto qlma_items(const TArray& a, int n) -> decltype(a.GetData()) {
  return (n > 0 && a.GetNumItems() >= n) ? a.GetData() : nullptr;
}

// ---- steps

// The step with that number, made (number only) and put at its place when there is none;
// *pbMade tells which. Null when memory fails.
template <class TStep, class TBlock>
TStep* qlma_step_by_number(TBlock* pBlock, int iStep, bool* pbMade) {
  *pbMade = false;
  const int i = pBlock->GetIndexOfStepNumber(iStep);
  if (i >= 0) return pBlock->GetStep(i);
  TStep* p = new (std::nothrow) TStep();
  if (!p) return nullptr;
  p->iStepNumber = iStep;
  if (!pBlock->AddStep(p)) {
    delete p;
    return nullptr;
  }
  *pbMade = true;
  return p;
}

// The step in force at a step number (-1 when none): the step search takes step values.
inline int qlma_step_index(const QLMStepBlockBase* pBlock, int iStep) {
  return iStep < 1 ? -1 : pBlock->GetStepIndex(iStep - 1);
}

inline int qlma_step_number(const QLMStepBlockBase* pBlock, int iStepIndex) {
  if (iStepIndex < 0 || iStepIndex >= pBlock->GetNumSteps()) return QLMAERR_INVALID_PARAMETERS;
  return pBlock->GetStepBaseConst(iStepIndex)->iStepNumber;
}

// Replaces a step list by n IDs (n 0 empties it), or appends one ID.
inline int qlma_set_ids(QLIntArray* paiList, const int* piIDs, int n) {
  paiList->Free();
  return paiList->SetValues(piIDs, n, 0) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}
inline int qlma_add_id(QLIntArray* paiList, int iID) {
  return paiList->Append(iID) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// The result-block lists of the step blocks whose steps are QLMResultStep (the result-step
// family and the element position results): set, add, count and hand out.
template <class TBlock>
int qlma_set_step_blocks(TBlock* pBlock, const int* piIDs, int n, int iStep) {
  if (!piIDs || n < 1) return QLMAERR_INVALID_PARAMETERS;
  bool bMade = false;
  QLMResultStep* pStep = qlma_step_by_number<QLMResultStep>(pBlock, iStep, &bMade);
  if (!pStep) return QLMAERR_ALLOC_ERROR;
  return qlma_set_ids(&pStep->aiResultBlockIDs, piIDs, n);
}

template <class TBlock>
int qlma_add_step_block(TBlock* pBlock, int iID, int iStep) {
  bool bMade = false;
  QLMResultStep* pStep = qlma_step_by_number<QLMResultStep>(pBlock, iStep, &bMade);
  if (!pStep) return QLMAERR_ALLOC_ERROR;
  return qlma_add_id(&pStep->aiResultBlockIDs, iID);
}

template <class TBlock>
int qlma_num_step_blocks(const TBlock* pBlock, int iStepIndex) {
  if (iStepIndex < 0 || iStepIndex >= pBlock->GetNumSteps()) return QLMAERR_INVALID_PARAMETERS;
  return pBlock->GetStepConst(iStepIndex)->aiResultBlockIDs.GetNumItems();
}

template <class TBlock>
const int* qlma_step_blocks(const TBlock* pBlock, int iStepIndex) {
  if (iStepIndex < 0 || iStepIndex >= pBlock->GetNumSteps()) return nullptr;
  const QLIntArray& a = pBlock->GetStepConst(iStepIndex)->aiResultBlockIDs;
  return qlma_items(a, a.GetNumItems());
}

// ---- the step-wise result fronts (scalar, vector, displacement, transformation, element
// position results): their shared methods, one set of bodies for the classes of qlma.hpp.

// The name, or the description when the name is empty.
template <class TBlock>
const char* qlma_step_block_name(const TBlock* p) {
  if (!p) return "";
  return p->GetName().IsEmpty() ? ~p->GetDescription() : ~p->GetName();
}

#define QLMA_RESULT_STEP_FRONT(Class, Member, Internal, Type, NameFormat)                            \
  Class::Class(int iBlockID) : QLMABlock(iBlockID), Member(qlma_new_block<Internal>(iBlockID)) {     \
    QLASSERT_TEXT(Member, "(" #Member ")");                                                          \
    if (Member) Member->SetName(QLString::Formatted(NameFormat, iBlockID));                          \
  }                                                                                                  \
  QLMA_FRONT_BLOCK(Class, Member, Type)                                                              \
  void Class::SetName(const char* pszName) {                                                         \
    if (Member) Member->SetName(qlma_text(pszName));                                                 \
  }                                                                                                  \
  void Class::SetResultID(int iResultID) {                                                           \
    if (Member) Member->SetResultID(iResultID);                                                      \
  }                                                                                                  \
  const char* Class::GetName() const { return qlma_step_block_name(Member); }                        \
  int Class::GetResultID() const {                                                                   \
    QLMA_NEED(Member, -1);                                                                           \
    return Member->GetResultID();                                                                    \
  }                                                                                                  \
  int Class::GetNumSteps() const {                                                                   \
    QLMA_DATA(Member, 0);                                                                            \
    return Member->GetNumSteps();                                                                    \
  }                                                                                                  \
  int Class::GetStepNumber(int iStepIndex) const {                                                   \
    QLMA_DATA(Member, QLMAERR_INVALID_PARAMETERS);                                                   \
    return qlma_step_number(Member, iStepIndex);                                                     \
  }                                                                                                  \
  int Class::GetStepIndex(int iStep) const {                                                         \
    QLMA_DATA(Member, -1);                                                                           \
    return qlma_step_index(Member, iStep);                                                           \
  }                                                                                                  \
  int Class::SetResultBlocks(const int* piIDs, int iNumBlocks, int iStep) {                          \
    QLMA_NEED(Member, QLMAERR_ALLOC_ERROR);                                                          \
    return qlma_set_step_blocks(Member, piIDs, iNumBlocks, iStep);                                   \
  }                                                                                                  \
  int Class::AddResultBlock(int iID, int iStep) {                                                    \
    QLMA_NEED(Member, QLMAERR_ALLOC_ERROR);                                                          \
    return qlma_add_step_block(Member, iID, iStep);                                                  \
  }

// The result-block lists.
#define QLMA_RESULT_BLOCK_LISTS(Class, Member)                                                         \
  int Class::GetNumResultBlocks(int iStepIndex) const {                                              \
    QLMA_DATA(Member, QLMAERR_INVALID_PARAMETERS);                                                   \
    return qlma_num_step_blocks(Member, iStepIndex);                                                 \
  }                                                                                                  \
  const int* Class::GetResultBlocks(int iStepIndex) const {                                          \
    QLMA_DATA(Member, nullptr);                                                                      \
    return qlma_step_blocks(Member, iStepIndex);                                                     \
  }

