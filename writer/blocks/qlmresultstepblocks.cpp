/*
 * Reads, holds and writes blocks that list, step by step, the IDs of the result blocks to show, in
 * a shared base with scalar, vector and displacement kinds on top. ParseBlock creates the steps,
 * and ReadBlockData later fills in their names, times and ID lists, so the step list must exist
 * before the data is read. The base handles the common part and calls the derived class for its
 * own directives, text lines and the tail of the binary record. Reader and writer of a tail must
 * keep the same field order.
 */
#include "writer/blocks/qlmresultstepblocks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "writer/blocks/qlmparser.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/foundation/qldebug.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// The fields common to the kinds: record size, data length, an 80-byte name and the step count, 4
// + 4 + 80 + 4 = 92. What follows them is the tail of the kind.
constexpr int kMinRecordSize = 92;
// One step: number, 80-byte name, time and ID count, 4 + 80 + 4 + 4 = 92. A state ID, when the
// file has them, makes it 96; the result block IDs come on top.
constexpr int kMinStepRecordSize = 92;
const char* const kQlmresultstepblocksReadError = "Error reading data section of a block into memory";
}  // namespace

// The message is kept as a pointer, not copied, so it must outlive the block; the derived classes
// pass string literals. iRecordSize is the full record size of the kind, tail included.
QLMTessraResultStepBlock::QLMTessraResultStepBlock(QLMParser* pParser, int iBlockID,
                                                   int iBlockType, int iRecordSize,
                                                   const char* pszNoStepsMessage)
    : QLMStepBlockBase(pParser, iBlockID),
      m_iDescriptionID(0),
      m_fScaleFactor(1.0f),
      m_iResultID(-1),
      m_iResultSectionID(-1),
      m_bWithStateIDs(false),
      m_iRecordSize(iRecordSize),
      m_pszNoStepsMessage(pszNoStepsMessage) {
  m_iBlockType = iBlockType;
  m_sName = "";
  m_sDescription = "";
}

QLMTessraResultStepBlock::~QLMTessraResultStepBlock() { m_apSteps.Clear(); }

QLMResultStep* QLMTessraResultStepBlock::GetStep(int iStepIndex) {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  return m_apSteps.At(iStepIndex);
}

const QLMResultStep* QLMTessraResultStepBlock::GetStepConst(int iStepIndex) const {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  return m_apSteps.At(iStepIndex);
}

// The step number must be set before the call, since the list is sorted by it. When the call
// returns false the step still belongs to the caller, which has to delete it.
bool QLMTessraResultStepBlock::AddStep(QLMResultStep* pStep) { return m_apSteps.AddSorted(this, pStep); }

// Gives -1 for a step number that does not exist and 0 for a step without IDs.
int QLMTessraResultStepBlock::GetNumResultBlocksAtStep(int iStep) const {
  const int i = GetStepIndex(iStep);
  return i < 0 ? -1 : m_apSteps.At(i)->aiResultBlockIDs.GetNumItems();
}

// iStep is a step number, while k is a position in that step's list, counted from 0.
int QLMTessraResultStepBlock::GetResultBlockIDAtStep(int iStep, int k) const {
  const int i = GetStepIndex(iStep);
  if (i < 0) return -1;
  const QLIntArray& ids = m_apSteps.At(i)->aiResultBlockIDs;
  return (k >= 0 && k < ids.GetNumItems()) ? ids[k] : -1;
}

// Looks through the ID lists, so for a block from a file it finds nothing until ReadBlockData has
// filled them. IDs without a result block in the parser are passed over.
bool QLMTessraResultStepBlock::AnyResultMapping(int iMapping, int iStep) const {
  if (!m_pParser) return false;
  auto step_has = [&](int iIndex) {
    // GetStepIndex gives a negative index for an unknown step number; it ends here as "no".
    if (iIndex < 0 || iIndex >= GetNumSteps()) return false;
    const QLIntArray& ids = m_apSteps.At(iIndex)->aiResultBlockIDs;
    for (int k = 0; k < ids.GetNumItems(); ++k) {
      const QLMBlock* p = m_pParser->GetBlockByID(QLM_RESULTS, ids[k]);
      // The cast holds because the block was looked up by the type QLM_RESULTS.
      if (p && static_cast<const QLMResultBlock*>(p)->GetResultMapping() == iMapping) return true;
    }
    return false;
  };
  // Every step means every step index; a step value is looked up.
  if (iStep == -1) {
    for (int i = 0; i < GetNumSteps(); ++i)
      if (step_has(i)) return true;
    return false;
  }
  return step_has(GetStepIndex(iStep));
}

QLString QLMTessraResultStepBlock::GetInfoString() {
  QLString s = QLMBlock::GetInfoString();
  s += QLString::Formatted("\nName: %s", ~m_sName);
  s += GetFamilyInfo();
  s += QLString::Formatted("\nNum Steps: %d", GetNumSteps());
  AppendStepInfo(&s, "\n%%STEP Idx:%d - State:%d, StepNum:%d, Name:%s\n");
  return s;
}

// Shows at most the first three steps, and nothing before the data is read. The format must take
// three ints and a string, in that order.
void QLMTessraResultStepBlock::AppendStepInfo(QLString* ps, const char* pszStepFormat) const {
  if (!m_bRead) return;
  // Collected in one growing text: the ID lists may be long.
  std::string sSteps;
  // The longest item, "-2147483648, ", has 13 characters, so the length snprintf returns always
  // lies within the buffer.
  char szItem[64];
  for (int i = 0; i < GetNumSteps() && i < 3; ++i) {
    const QLMResultStep* p = m_apSteps.At(i);
    const QLString sLine = QLString::Formatted(pszStepFormat, i + 1, p->iStateID, p->iStepNumber, ~p->sName);
    sSteps += ~sLine;
    for (int k = 0; k < p->aiResultBlockIDs.GetNumItems(); ++k)
      sSteps.append(szItem, static_cast<size_t>(std::snprintf(szItem, sizeof(szItem), "%d, ",
                                                                p->aiResultBlockIDs[k])));
  }
  *ps += sSteps.c_str();
}

// The steps themselves stay; only their ID lists go. ReadBlockData refuses a block without steps,
// so removing them here would prevent a later read.
void QLMTessraResultStepBlock::ClearData() {
  for (int i = 0; i < GetNumSteps(); ++i) m_apSteps.At(i)->aiResultBlockIDs.Free();
  m_bRead = false;
}

bool QLMTessraResultStepBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Block not parsed.");
  // Before the data is read the ID lists are empty, so there is nothing to check and the block
  // passes.
  if (!m_bRead || !m_pParser) return true;
  for (int i = 0; i < GetNumSteps(); ++i) {
    const QLMResultStep* p = m_apSteps.At(i);
    for (int k = 0; k < p->aiResultBlockIDs.GetNumItems(); ++k)
      if (!m_pParser->GetBlockByID(ReferencedType(), p->aiResultBlockIDs[k]))
        return SetBlockError(QLString::Formatted(
            "%s with ID = %d not found in file. Referenced in step %d", ReferencedWhat(),
            p->aiResultBlockIDs[k], p->iStepNumber));
  }
  return true;
}

// Sets up one step object per step, but leaves the ID lists to ReadBlockData. In a binary file the
// number of steps comes from the record; in a text file the step lines have to be followed.
bool QLMTessraResultStepBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  // Both are reset so that a repeated parse does not add to the steps of an earlier one.
  m_bWithStateIDs = false;
  m_apSteps.Clear();
  if (m_pParser->IsBinaryFile()) {
    // ReadRecordTail decides by the byte count whether a field is still inside the record, so
    // counting must start exactly at the record's first byte.
    m_pParser->ResetByteCount();
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kMinRecordSize)) return false;
    m_sName = m_pParser->ReadString();
    const QLint iNumSteps = m_pParser->ReadInt();
    // The tail is read up to the smaller of the file's size and the size known here. For a scalar
    // block with a record of 96 bytes, 92 are used so far, so one tail field is read and the other
    // two keep their defaults.
    ReadRecordTail(iRecordSize < m_iRecordSize ? iRecordSize : m_iRecordSize);
    if (!m_pParser->Skip(iRecordSize - m_iRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    m_sName.Trim();
    const int iStepBytes = kMinStepRecordSize + (m_bWithStateIDs ? 4 : 0);
    // One step object per counted step: the count must rest on bytes the section holds.
    if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(iNumSteps) * iStepBytes)) return false;
    if (!CheckSectionCount(iNumSteps, iStepBytes, "steps")) return false;
    // The steps are only created here; ReadBinarySteps replaces their numbers with those in the
    // file.
    if (!m_apSteps.MakeNumbered(iNumSteps)) return SetAllocError(QLM_BLOCK_LOC);
    m_bParsed = true;
    return true;
  }
  QLString sLine = m_pParser->ReadLine();
  // A text block may start with IDs before any %STEP line, so step 1 is made in advance to receive
  // them.
  QLMResultStep* pStep = new (std::nothrow) QLMResultStep();
  if (!pStep) return SetAllocError(QLM_BLOCK_LOC);
  pStep->iStepNumber = 1;
  pStep->iStateID = 1;
  if (!AddStep(pStep)) {
    delete pStep;
    return SetAllocError(QLM_BLOCK_LOC);
  }
  m_iInitialStepNumber = 1;
  // Tells whether an ID line has been seen. Until then %STEP renumbers the step made in advance;
  // afterwards it adds one. "%STEP 5", IDs, "%STEP 7", IDs thus gives steps 5 and 7, with no step
  // 1 left over.
  bool bData = false;
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%DESCRIPTION") {
        if (DescriptionTakesID() && sLine.Find('#', 0) >= 0)
          m_iDescriptionID = GetReferencedID(sLine);
        else
          m_sDescription = GetQuotedString(sLine);
      } else if (sWord == "%RESULT_ID") {
        m_iResultID = GetReferencedID(sLine);
      } else if (sWord == "%STEP") {
        const int n = sLine.GetNextWord().ToInt(0);
        if (bData) {
          pStep = new (std::nothrow) QLMResultStep();
          if (!pStep) return SetAllocError(QLM_BLOCK_LOC);
          pStep->iStepNumber = n;
          if (!AddStep(pStep)) {
            // A repeated number: its lines belong to no step (the error stays recorded),
            // or the pass fails where the kind refuses it.
            delete pStep;
            if (RepeatedStepFails()) return false;
            pStep = nullptr;
          }
        } else {
          m_iInitialStepNumber = n;
        }
        // The text form has no state ID of its own, so the step number serves as both. The pointer
        // is null after a repeated number that was tolerated.
        if (pStep) {
          pStep->iStepNumber = n;
          pStep->iStateID = n;
        }
      } else if (sWord == "%STEPNAME" || sWord == "%STEPTIME") {
        // read in the lazy pass
      } else if (!ParseFamilyDirective(sWord, sLine)) {
        // A word known neither to the base nor to the derived class ends the parse.
        return SetParseError("Illegal directive found.");
      }
    } else {
      bData = true;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

// Goes over the same lines as ParseBlock, with the walk telling which of the existing steps each
// line belongs to. No steps are created here.
bool QLMTessraResultStepBlock::ReadAsciiSteps() {
  QLMStepSectionWalk walk(this);
  QLIntArray aiScratch;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    // Fetched again for each line, because a %STEP line moves the walk on. It may be null, in
    // which case names and times are ignored.
    auto* pStep = static_cast<QLMResultStep*>(walk.Current());
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STEP") {
        walk.OnStepLine(sLine.GetNextWord().ToInt(0));
      } else if (sWord == "%STEPNAME") {
        if (pStep) pStep->sName = GetQuotedString(sLine);
      } else if (sWord == "%STEPTIME") {
        if (pStep) pStep->fTime = sLine.GetNextWord().ToFloat(0.0f);
      }
    } else {
      walk.OnIDLine();
      // The line was read only to see what it is; ReadIDList has to start with it, so it is handed
      // back.
      m_pParser->UnreadLine();
      aiScratch.Free();
      // IDs that belong to no step still have to be read to get past them, so they go into the
      // scratch array.
      if (!ReadIDList(pStep ? &pStep->aiResultBlockIDs : &aiScratch)) return false;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  return true;
}

bool QLMTessraResultStepBlock::ReadBinarySteps() {
  if (!SkipHeader()) return SetParseError("Error skipping header");
  QLMSectionGuard guard(m_pParser);
  const int iStepBytes = kMinStepRecordSize + (m_bWithStateIDs ? 4 : 0);
  if (!LoadSection(GetNumSteps(), iStepBytes, kQlmresultstepblocksReadError)) return false;
  for (int i = 0; i < GetNumSteps(); ++i) {
    QLMResultStep* p = m_apSteps.At(i);
    // The failure count is noted so that one comparison after the fixed fields covers all their
    // reads.
    const int iMark = m_pParser->GetFailureCount();
    p->iStepNumber = m_pParser->ReadInt();
    p->sName = m_pParser->ReadString();
    p->fTime = m_pParser->ReadFloat();
    const QLint nIDs = m_pParser->ReadInt();
    // Without state IDs in the file, or with a negative one, the step number is used as the state
    // ID.
    p->iStateID = m_bWithStateIDs ? m_pParser->ReadInt() : p->iStepNumber;
    if (p->iStateID < 0) p->iStateID = p->iStepNumber;
    // The ID count is checked against the section before memory is allocated for it, so a damaged
    // count cannot ask for more than the file holds.
    if (m_pParser->GetFailureCount() != iMark || nIDs < 0 || !CheckSectionBytes(nIDs, 4))
      return SetParseError(kQlmresultstepblocksReadError);
    if (nIDs > 0) {
      if (!p->aiResultBlockIDs.Alloc(nIDs, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
      if (!m_pParser->ReadInts(p->aiResultBlockIDs.GetDataMutable(), nIDs))
        return SetParseError(kQlmresultstepblocksReadError);
    }
  }
  m_pParser->EndReadDataSection();
  return true;
}

bool QLMTessraResultStepBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (GetNumSteps() == 0) return SetBlockError(m_pszNoStepsMessage);
  // An earlier read may have failed after filling some lists; emptying them lets this one start
  // afresh.
  for (int i = 0; i < GetNumSteps(); ++i) m_apSteps.At(i)->aiResultBlockIDs.Free();
  if (!(m_pParser->IsAsciiFile() ? ReadAsciiSteps() : ReadBinarySteps())) return false;
  m_bRead = true;
  return true;
}

bool QLMTessraResultStepBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumSteps();
  if (n == 0) return SetBlockError("No steps in block");
  // The size is worked out before the header is written, so a block that is too large leaves
  // nothing in the file.
  const QLint64 iBytes = QLMFileStepTable::BinaryBytes(m_apSteps, true);
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    WriteFamilyLines();
    QLMFileStepTable::WriteSteps(this, m_apSteps, true);
    return FinishAsciiBlock();
  }
  // The steps go into the data section first. The record, which must state the length of that
  // section, is written by the function passed to FinishBinaryBlock.
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  QLMFileStepTable::WriteSteps(this, m_apSteps, true);
  return FinishBinaryBlock([&](int iDataLength) {
    // The same order as in ParseBlock: the common 92 bytes, then the tail of the derived class.
    bool bOk = m_pParser->WriteInt(m_iRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    bOk = m_pParser->WriteInt(n) && bOk;
    return WriteRecordTail() && bOk;
  });
}

// ---------------------------------------------------------------------------------------------
// Scalar and vector

QLMTessraScalarBlock::QLMTessraScalarBlock(QLMParser* pParser, int iBlockID)
    : QLMTessraScalarBlock(pParser, iBlockID, QLM_TESSRASCALAR, "No steps in scalar result block") {
  SetClassName("QLMTessraScalarBlock");
}

// Also the base constructor for vector blocks, whose record is the same: 92 common bytes and three
// 4-byte tail fields make 104.
QLMTessraScalarBlock::QLMTessraScalarBlock(QLMParser* pParser, int iBlockID, int iBlockType,
                                           const char* pszNoSteps)
    : QLMTessraResultStepBlock(pParser, iBlockID, iBlockType, 104, pszNoSteps), m_fOffset(0.0f) {}

QLMTessraScalarBlock::~QLMTessraScalarBlock() {}

// Returning false means the word is unknown, which makes ParseBlock fail.
bool QLMTessraScalarBlock::ParseFamilyDirective(const QLString& sWord, QLString& sLine) {
  if (sWord == "%SECTION_ID") {
    m_iResultSectionID = GetReferencedID(sLine);
  } else if (sWord == "%SCALE_FACTOR") {
    m_fScaleFactor = sLine.GetNextWord().ToFloat(0.0f);
  } else if (sWord == "%OFFSET") {
    m_fOffset = sLine.GetNextWord().ToFloat(0.0f);
  } else {
    return false;
  }
  return true;
}

void QLMTessraScalarBlock::WriteFamilyLines() {
  // A blank name leaves out the line altogether, and the section number with it. Otherwise the
  // name "Stress" with section 2 becomes "Stress (Section 2)"; section 0 counts as a section, a
  // negative one does not.
  if (m_sName.IsBlank()) return;
  // The ASCII form has no section field: the section travels inside the name.
  if (m_iResultSectionID >= 0)
    m_pParser->WriteLineFormatted("%%NAME \"%s (Section %d)\"", ~m_sName, m_iResultSectionID);
  else
    m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
}

void QLMTessraScalarBlock::ReadRecordTail(int iLimit) {
  // These defaults stand for fields that a shorter record lacks: no result, no section, no state
  // IDs.
  QLint iResultID = -1, iSectionID = -1, iWithStateIDs = 0;
  if (m_pParser->GetByteCount() < iLimit) iResultID = m_pParser->ReadInt();
  if (m_pParser->GetByteCount() < iLimit) iSectionID = m_pParser->ReadInt();
  if (m_pParser->GetByteCount() < iLimit) iWithStateIDs = m_pParser->ReadInt();
  m_iResultID = iResultID;
  m_iResultSectionID = iSectionID;
  // Only the low byte of the flag counts: 1 means yes, 256 means no.
  m_bWithStateIDs = (iWithStateIDs & 0xff) != 0;
}

bool QLMTessraScalarBlock::WriteRecordTail() {
  bool bOk = m_pParser->WriteInt(m_iResultID);
  bOk = m_pParser->WriteInt(m_iResultSectionID) && bOk;
  // The 1 is the state ID flag, which a later ReadRecordTail needs to expect 96 bytes per step and
  // not 92.
  return m_pParser->WriteInt(1) && bOk;
}

QLString QLMTessraScalarBlock::GetFamilyInfo() const {
  return QLString::Formatted("\nResultID: %d, SectionID: %d", m_iResultID, m_iResultSectionID);
}

QLMTessraVectorBlock::QLMTessraVectorBlock(QLMParser* pParser, int iBlockID)
    : QLMTessraScalarBlock(pParser, iBlockID, QLM_TESSRAVECTOR, "No steps in vector result block"),
      m_vOffset(0.0f, 0.0f, 0.0f),
      m_bXValues(false),
      m_bYValues(false),
      m_bZValues(false),
      m_bDeformation(false) {
  SetClassName("QLMTessraVectorBlock");
}

QLMTessraVectorBlock::~QLMTessraVectorBlock() {}

// %OFFSET is caught here because it has three components in a vector block; words not handled here
// go on to the scalar version.
bool QLMTessraVectorBlock::ParseFamilyDirective(const QLString& sWord, QLString& sLine) {
  if (sWord == "%OFFSET") {
    // The words are taken in separate statements because the order in which call arguments are
    // evaluated is not fixed, and x, y and z could change places.
    const float x = sLine.GetNextWord().ToFloat(0.0f);
    const float y = sLine.GetNextWord().ToFloat(0.0f);
    const float z = sLine.GetNextWord().ToFloat(0.0f);
    m_vOffset = QLVector(x, y, z);
  } else if (sWord == "%XVALUES" || sWord == "%YVALUES" || sWord == "%ZVALUES") {
    // Setting all three makes the choice exclusive: the last of these directives in the block
    // wins.
    m_bXValues = sWord == "%XVALUES";
    m_bYValues = sWord == "%YVALUES";
    m_bZValues = sWord == "%ZVALUES";
  } else if (sWord == "%DEFORMATION") {
    m_bDeformation = true;
  } else if (sWord == "%VECTOR_VALUES") {
    m_bDeformation = false;
  } else {
    return QLMTessraScalarBlock::ParseFamilyDirective(sWord, sLine);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Displacement

QLMTessraDisplacementBlock::QLMTessraDisplacementBlock(QLMParser* pParser, int iBlockID)
    : QLMTessraResultStepBlock(pParser, iBlockID, QLM_TESSRADISPLACEMENT, 108,
                               "No steps in displacement result block"),
      m_bRelativeDisplacementResults(false) {
  SetClassName("QLMTessraDisplacementBlock");
}

QLMTessraDisplacementBlock::~QLMTessraDisplacementBlock() {}

bool QLMTessraDisplacementBlock::ParseFamilyDirective(const QLString& sWord, QLString& /*sLine*/) {
  if (sWord == "%RELATIVE")
    m_bRelativeDisplacementResults = true;
  else if (sWord == "%ABSOLUTE")
    m_bRelativeDisplacementResults = false;
  else
    return false;
  return true;
}

void QLMTessraDisplacementBlock::WriteFamilyLines() {
  if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
  // Written even when the name is blank, so the text always states which of the two modes applies.
  m_pParser->WriteLine(QLString(m_bRelativeDisplacementResults ? "%RELATIVE" : "%ABSOLUTE"));
}

// Four tail fields make the record 92 + 16 = 108 bytes. The state ID flag comes second here, not
// third as in scalar blocks, so the two tails cannot share a reader. A field beyond iLimit keeps
// its default, such as a scale factor of 1.
void QLMTessraDisplacementBlock::ReadRecordTail(int iLimit) {
  QLint iResultID = -1, iWithStateIDs = 0, iRelative = 0;
  float fScale = 1.0f;
  if (m_pParser->GetByteCount() < iLimit) iResultID = m_pParser->ReadInt();
  if (m_pParser->GetByteCount() < iLimit) iWithStateIDs = m_pParser->ReadInt();
  if (m_pParser->GetByteCount() < iLimit) fScale = m_pParser->ReadFloat();
  if (m_pParser->GetByteCount() < iLimit) iRelative = m_pParser->ReadInt();
  m_iResultID = iResultID;
  m_bWithStateIDs = (iWithStateIDs & 0xff) != 0;
  m_fScaleFactor = fScale;
  m_bRelativeDisplacementResults = (iRelative & 0xff) != 0;
}

// Must follow the field order of ReadRecordTail above; the 1 is the state ID flag.
bool QLMTessraDisplacementBlock::WriteRecordTail() {
  bool bOk = m_pParser->WriteInt(m_iResultID);
  bOk = m_pParser->WriteInt(1) && bOk;
  bOk = m_pParser->WriteFloat(m_fScaleFactor) && bOk;
  return m_pParser->WriteInt(m_bRelativeDisplacementResults ? 1 : 0) && bOk;
}

QLString QLMTessraDisplacementBlock::GetFamilyInfo() const {
  return QLString::Formatted("\nResultID: %d\nDefault Scale Factor: %f\nRelative results: %d",
                             m_iResultID, m_fScaleFactor, m_bRelativeDisplacementResults ? 1 : 0);
}
