#include "writer/blocks/qlmgeometryblock.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmifsblock.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
constexpr int kQlmgeometryblockRecordSize = 100;
constexpr int kQlmgeometryblockMinRecordSize = 92;
constexpr int kStepRecordSize = 112;
constexpr int kMinStepRecordSize = 104;
const char* const kQlmgeometryblockReadError = "Error reading data section of a block into memory";
}  // namespace

QLMTessraGeometryBlock::QLMTessraGeometryBlock(QLMParser* pParser, int iBlockID)
    : QLMStepBlockBase(pParser, iBlockID),
      m_iDescriptionID(0),
      m_bWithStateIDs(false),
      m_bWithGeometryIDs(false) {
  SetClassName("QLMTessraGeometryBlock");
  m_iBlockType = QLM_TESSRAGEOMETRY;
  m_sName = "";
  m_sDescription = "";
}

QLMTessraGeometryBlock::~QLMTessraGeometryBlock() { m_apSteps.Clear(); }

QLMGeometryStep* QLMTessraGeometryBlock::GetStep(int iStepIndex) {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  return m_apSteps.At(iStepIndex);
}

const QLMGeometryStep* QLMTessraGeometryBlock::GetStepConst(int iStepIndex) const {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  return m_apSteps.At(iStepIndex);
}

bool QLMTessraGeometryBlock::AddStep(QLMGeometryStep* pStep) {
  QLASSERT(pStep);
  if (!pStep) return false;
  if (GetStepByNumber(pStep->iStepNumber))
    return AddError(QLM_BLOCK_LOC, QL_ERR_QLM, "Step %d in geometry block (ID %d) already defined",
                    pStep->iStepNumber, m_iBlockID);
  return m_apSteps.InsertAt(GetStepInsertIndex(pStep->iStepNumber), pStep);
}

int QLMTessraGeometryBlock::GetNumElementBlocks(int iStepIndex) const {
  if (iStepIndex < 0 || iStepIndex >= GetNumSteps()) return 0;
  return m_apSteps.At(iStepIndex)->aiElementBlockIDs.GetNumItems();
}

int QLMTessraGeometryBlock::GetNumIFSBlocks(int iStepIndex) const {
  if (iStepIndex < 0 || iStepIndex >= GetNumSteps()) return 0;
  return m_apSteps.At(iStepIndex)->aiIFSBlockIDs.GetNumItems();
}

void QLMTessraGeometryBlock::GetGeometryIDs(QLIntArray* piGeometryIDs) const {
  QLASSERT(piGeometryIDs);
  if (!piGeometryIDs) return;
  for (int i = 0; i < GetNumSteps(); ++i) piGeometryIDs->Append(m_apSteps.At(i)->GetGeometryID());
}

int QLMTessraGeometryBlock::GetGeometryIDOfElementBlock(int iElementBlockID) const {
  for (int i = 0; i < GetNumSteps(); ++i) {
    const QLMGeometryStep* p = m_apSteps.At(i);
    if (p->aiElementBlockIDs.Find(iElementBlockID, 0, true) >= 0) return p->GetGeometryID();
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Parts

bool QLMTessraGeometryBlock::FindPart(int iStepIndex, int k, int* piType, int* piBlockID) const {
  if (iStepIndex < 0 || iStepIndex >= GetNumSteps() || k < 0) return false;
  const QLMGeometryStep* p = m_apSteps.At(iStepIndex);
  const int nIFS = p->aiIFSBlockIDs.GetNumItems();
  if (k < nIFS) {
    *piType = QLM_INDEXEDFACESET;
    *piBlockID = p->aiIFSBlockIDs[k];
    return true;
  }
  if (k - nIFS < p->aiElementBlockIDs.GetNumItems()) {
    *piType = QLM_ELEMENTS;
    *piBlockID = p->aiElementBlockIDs[k - nIFS];
    return true;
  }
  return false;
}

int QLMTessraGeometryBlock::GetPartIFSBlockID(int iStep, int k) const {
  int iType, iID;
  if (!FindPart(GetStepIndex(iStep), k, &iType, &iID) || iType != QLM_INDEXEDFACESET) return -1;
  return iID;
}

int QLMTessraGeometryBlock::GetPartElementBlockID(int iStep, int k) const {
  int iType, iID;
  if (!FindPart(GetStepIndex(iStep), k, &iType, &iID) || iType != QLM_ELEMENTS) return -1;
  return iID;
}

int QLMTessraGeometryBlock::GetMaxNumParts(int* piStepIndex) const {
  int iMax = 0;
  for (int i = 0; i < GetNumSteps(); ++i) {
    const QLMGeometryStep* p = m_apSteps.At(i);
    const int n = p->aiIFSBlockIDs.GetNumItems() + p->aiElementBlockIDs.GetNumItems();
    if (n > iMax) {
      iMax = n;
      if (piStepIndex) *piStepIndex = i;
    }
  }
  return iMax;
}

int QLMTessraGeometryBlock::PartStepIndex(int iStep) const {
  // A negative step stands for the step with the most parts: that is a step index already,
  // not a step value to look up.
  if (iStep >= 0) return GetStepIndex(iStep);
  int iIndex = -1;
  GetMaxNumParts(&iIndex);
  return iIndex;
}

QLMBlock* QLMTessraGeometryBlock::GetPartBlock(int iStepIndex, int k) const {
  int iType, iID;
  if (!m_pParser || !FindPart(iStepIndex, k, &iType, &iID)) return nullptr;
  return m_pParser->GetBlockByID(iType, iID);
}

QLString& QLMTessraGeometryBlock::GetPartName(QLString& sName, int k, int iStep) const {
  sName = "";
  const QLMBlock* pBlock = GetPartBlock(PartStepIndex(iStep), k);
  if (pBlock && pBlock->GetType() == QLM_ELEMENTS)
    sName = static_cast<const QLMElementBlock*>(pBlock)->GetPartName();
  else if (pBlock && pBlock->GetType() == QLM_INDEXEDFACESET)
    sName = static_cast<const QLMIndexedFaceSetBlock*>(pBlock)->GetPartName();
  return sName;
}

int QLMTessraGeometryBlock::GetPartID(int k, int iStep) const {
  const QLMBlock* pBlock = GetPartBlock(PartStepIndex(iStep), k);
  if (pBlock && pBlock->GetType() == QLM_ELEMENTS)
    return static_cast<const QLMElementBlock*>(pBlock)->GetPartID();
  if (pBlock && pBlock->GetType() == QLM_INDEXEDFACESET)
    return static_cast<const QLMIndexedFaceSetBlock*>(pBlock)->GetPartID();
  return -1;
}

bool QLMTessraGeometryBlock::GetPartColor(QLColor* pColor, int k, int iStep) const {
  QLASSERT(pColor);
  if (!pColor) return false;
  const QLMBlock* pBlock = GetPartBlock(PartStepIndex(iStep), k);
  const QLColor* pPartColor = nullptr;
  if (pBlock && pBlock->GetType() == QLM_ELEMENTS)
    pPartColor = static_cast<const QLMElementBlock*>(pBlock)->GetColor();
  else if (pBlock && pBlock->GetType() == QLM_INDEXEDFACESET)
    pPartColor = static_cast<const QLMIndexedFaceSetBlock*>(pBlock)->GetColor();
  if (!pPartColor) return false;
  *pColor = *pPartColor;
  return true;
}

int QLMTessraGeometryBlock::GetPartNodeBlockID(int iStep, int k) const {
  const QLMBlock* pBlock = GetPartBlock(GetStepIndex(iStep), k);
  if (pBlock && pBlock->GetType() == QLM_ELEMENTS)
    return static_cast<const QLMElementBlock*>(pBlock)->GetNodeBlockID();
  if (pBlock && pBlock->GetType() == QLM_INDEXEDFACESET)
    return static_cast<const QLMIndexedFaceSetBlock*>(pBlock)->GetNodeBlockID();
  return 0;
}

void QLMTessraGeometryBlock::ClearPartData(int iStep, int k) {
  QLMBlock* pBlock = GetPartBlock(GetStepIndex(iStep), k);
  if (pBlock) pBlock->ClearData();
}

// ---------------------------------------------------------------------------------------------
// Block protocol

QLString QLMTessraGeometryBlock::GetInfoString() {
  QLString s = QLMBlock::GetInfoString();
  s += QLString::Formatted("\nName: %s\nNum Steps: %d", ~m_sName, GetNumSteps());
  if (!m_bRead) return s;
  // Collected in one growing text: the ID lists may be long.
  std::string sSteps;
  char szItem[64];
  auto append_ids = [&](const QLIntArray& ids) {
    for (int j = 0; j < ids.GetNumItems(); ++j)
      sSteps.append(szItem, static_cast<size_t>(std::snprintf(szItem, sizeof(szItem), "%d, ", ids[j])));
  };
  for (int i = 0; i < GetNumSteps() && i < 3; ++i) {
    const QLMGeometryStep* p = m_apSteps.At(i);
    sSteps += ~QLString::Formatted("\nSTEP Idx:%d - Geo:%d, State:%d, StepNum:%d, Name:%s", i + 1,
                                   p->iGeometryID, p->iStateID, p->iStepNumber, ~p->sName);
    if (p->aiIFSBlockIDs.GetNumItems() > 0) {
      sSteps += "\n%INDEXEDFACESET\n";
      append_ids(p->aiIFSBlockIDs);
    }
    if (p->aiElementBlockIDs.GetNumItems() > 0) {
      sSteps += "\n%ELEMENTS\n";
      append_ids(p->aiElementBlockIDs);
    }
  }
  s += sSteps.c_str();
  return s;
}

int QLMTessraGeometryBlock::GetNumItems() {
  if (!m_bParsed) return 0;
  QLint64 n = 0;
  for (int i = 0; i < GetNumSteps(); ++i)
    n += m_apSteps.At(i)->aiIFSBlockIDs.GetNumItems() + m_apSteps.At(i)->aiElementBlockIDs.GetNumItems();
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

void QLMTessraGeometryBlock::ClearData() {
  for (int i = 0; i < GetNumSteps(); ++i) {
    m_apSteps.At(i)->aiIFSBlockIDs.Free();
    m_apSteps.At(i)->aiElementBlockIDs.Free();
  }
  m_bRead = false;
}

bool QLMTessraGeometryBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Geometry block not parsed.");
  if (m_iDescriptionID > 0 && (!m_pParser || !m_pParser->GetBlockByID(QLM_DESCRIPTION, m_iDescriptionID)))
    return SetBlockError(QLString::Formatted(
        "Description block (*DESCRIPTION) with ID = %d not found in file.", m_iDescriptionID));
  if (!m_bRead || !m_pParser) return true;
  for (int i = 0; i < GetNumSteps(); ++i) {
    const QLMGeometryStep* p = m_apSteps.At(i);
    for (int j = 0; j < p->aiIFSBlockIDs.GetNumItems(); ++j)
      if (!m_pParser->GetBlockByID(QLM_INDEXEDFACESET, p->aiIFSBlockIDs[j]))
        return SetBlockError(QLString::Formatted(
            "Indexed face set (*INDEXEDFACESET) with ID = %d not found in file. Referenced in "
            "step %d",
            p->aiIFSBlockIDs[j], p->iStepNumber));
    for (int j = 0; j < p->aiElementBlockIDs.GetNumItems(); ++j)
      if (!m_pParser->GetBlockByID(QLM_ELEMENTS, p->aiElementBlockIDs[j]))
        return SetBlockError(QLString::Formatted(
            "Element block (*ELEMENTS) with ID = %d not found in file. Referenced in step %d",
            p->aiElementBlockIDs[j], p->iStepNumber));
  }
  return true;
}

bool QLMTessraGeometryBlock::ParseBlock() {
  m_bWithStateIDs = false;
  m_bWithGeometryIDs = false;
  if (!StoreFilePosition()) return false;
  m_apSteps.Clear();
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    QLMGeometryStep* pStep = new (std::nothrow) QLMGeometryStep();
    if (!pStep) return SetAllocError(QLM_BLOCK_LOC);
    pStep->iStepNumber = 1;
    pStep->iStateID = 1;
    if (!AddStep(pStep)) {
      delete pStep;
      return SetAllocError(QLM_BLOCK_LOC);
    }
    m_iInitialStepNumber = 1;
    bool bIDSeen = false;
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%DESCRIPTION") {
        if (sLine.Find('#', 0) >= 0)
          m_iDescriptionID = GetReferencedID(sLine);
        else
          m_sDescription = GetQuotedString(sLine);
      } else if (sWord == "%STEP") {
        const int n = sLine.GetNextWord().ToInt(0);
        if (bIDSeen) {
          pStep = new (std::nothrow) QLMGeometryStep();
          if (!pStep) return SetAllocError(QLM_BLOCK_LOC);
          pStep->iStepNumber = n;
          if (!AddStep(pStep)) {
            delete pStep;
            return false;
          }
        } else {
          m_iInitialStepNumber = n;
        }
        pStep->iStepNumber = n;
        pStep->iStateID = n;
      } else if (sWord == "%GEOMETRY_ID" || sWord == "%STEPNAME" || sWord == "%STEPTIME" ||
                 sWord == "%INDEXEDFACESET" || sWord == "%ELEMENTS") {
        // read in the lazy pass
      } else if (QLMLineStartsWith(sLine, '%')) {
        return SetParseError("Illegal directive found.");
      } else {
        bIDSeen = true;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    m_pParser->ResetByteCount();
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kQlmgeometryblockMinRecordSize)) return false;
    m_sName = m_pParser->ReadString();
    const QLint iNumSteps = m_pParser->ReadInt();
    const int iLimit = iRecordSize < kQlmgeometryblockRecordSize ? iRecordSize : kQlmgeometryblockRecordSize;
    QLint iStateFlag = 0, iGeometryFlag = 0;
    if (m_pParser->GetByteCount() < iLimit) iStateFlag = m_pParser->ReadInt();
    if (m_pParser->GetByteCount() < iLimit) iGeometryFlag = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kQlmgeometryblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    m_sName.Trim();
    m_bWithStateIDs = iStateFlag != 0;
    m_bWithGeometryIDs = iGeometryFlag != 0;
    const int iStepBytes =
        kMinStepRecordSize + (m_bWithStateIDs ? 4 : 0) + (m_bWithGeometryIDs ? 4 : 0);
    // One step object per counted step: the count must rest on bytes the section holds.
    if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(iNumSteps) * iStepBytes)) return false;
    if (!CheckSectionCount(iNumSteps, iStepBytes, "steps")) return false;
    if (!m_apSteps.MakeNumbered(iNumSteps)) return SetAllocError(QLM_BLOCK_LOC);
  }
  m_bParsed = true;
  return true;
}

bool QLMTessraGeometryBlock::ReadAsciiSteps() {
  QLMStepSectionWalk walk(this);
  bool bElements = false;
  QLIntArray aiScratch;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    auto* pStep = static_cast<QLMGeometryStep*>(walk.Current());
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STEP") {
        walk.OnStepLine(sLine.GetNextWord().ToInt(0));
      } else if (sWord == "%STEPNAME") {
        if (pStep) pStep->sName = GetQuotedString(sLine);
      } else if (sWord == "%STEPTIME") {
        if (pStep) pStep->fTime = sLine.GetNextWord().ToFloat(0.0f);
      } else if (sWord == "%GEOMETRY_ID") {
        if (pStep) pStep->iGeometryID = sLine.GetNextWord().ToInt(0);
      } else if (sWord == "%INDEXEDFACESET") {
        bElements = false;
      } else if (sWord == "%ELEMENTS") {
        bElements = true;
      }
    } else {
      walk.OnIDLine();
      m_pParser->UnreadLine();
      aiScratch.Free();
      QLIntArray* pList =
          pStep ? (bElements ? &pStep->aiElementBlockIDs : &pStep->aiIFSBlockIDs) : &aiScratch;
      if (!ReadIDList(pList)) return false;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  return true;
}

bool QLMTessraGeometryBlock::ReadBinarySteps() {
  if (!SkipHeader()) return SetParseError("Error skipping header");
  QLMSectionGuard guard(m_pParser);
  const int iStepBytes =
      kMinStepRecordSize + (m_bWithStateIDs ? 4 : 0) + (m_bWithGeometryIDs ? 4 : 0);
  if (!LoadSection(GetNumSteps(), iStepBytes, kQlmgeometryblockReadError)) return false;
  for (int i = 0; i < GetNumSteps(); ++i) {
    QLMGeometryStep* p = m_apSteps.At(i);
    const int iMark = m_pParser->GetFailureCount();
    p->iStepNumber = m_pParser->ReadInt();
    p->sName = m_pParser->ReadString();
    p->fTime = m_pParser->ReadFloat();
    const QLint nElements = m_pParser->ReadInt();
    const QLint nIFS = m_pParser->ReadInt();
    m_pParser->ReadInt();
    m_pParser->ReadInt();
    p->iStateID = m_bWithStateIDs ? m_pParser->ReadInt() : p->iStepNumber;
    p->iGeometryID = m_bWithGeometryIDs ? m_pParser->ReadInt() : p->iStepNumber;
    if (p->iStateID < 0) p->iStateID = p->iStepNumber;
    if (m_pParser->GetFailureCount() != iMark || nElements < 0 || nIFS < 0 ||
        !CheckSectionBytes(static_cast<QLint64>(nElements) + nIFS, 4))
      return SetParseError(kQlmgeometryblockReadError);
    if ((nElements > 0 && !p->aiElementBlockIDs.Alloc(nElements, -1, true)) ||
        (nIFS > 0 && !p->aiIFSBlockIDs.Alloc(nIFS, -1, true)))
      return SetAllocError(QLM_BLOCK_LOC);
    if ((nElements > 0 && !m_pParser->ReadInts(p->aiElementBlockIDs.GetDataMutable(), nElements)) ||
        (nIFS > 0 && !m_pParser->ReadInts(p->aiIFSBlockIDs.GetDataMutable(), nIFS)))
      return SetParseError(kQlmgeometryblockReadError);
  }
  m_pParser->EndReadDataSection();
  return true;
}

bool QLMTessraGeometryBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  const int n = GetNumSteps();
  if (n == 0) return SetBlockError("No steps in geometry block");
  for (int i = 0; i < n; ++i) {
    m_apSteps.At(i)->aiIFSBlockIDs.Free();
    m_apSteps.At(i)->aiElementBlockIDs.Free();
  }
  if (!(m_pParser->IsAsciiFile() ? ReadAsciiSteps() : ReadBinarySteps())) return false;
  // Geometry IDs must be unique: when two steps share one, every step is renumbered.
  QLIntArray aiIDs;
  if (!aiIDs.Alloc(n, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < n; ++i) aiIDs[i] = m_apSteps.At(i)->iGeometryID;
  aiIDs.Sort(true);
  bool bUnique = true, bAnySet = false;
  for (int i = 1; i < n; ++i)
    if (aiIDs[i] == aiIDs[i - 1]) {
      bUnique = false;
      if (aiIDs[i] >= 0) bAnySet = true;
    }
  if (!bUnique) {
    if (bAnySet)
      m_pParser->ShowMessage(QLString("Non-unique Geometry IDs used. IDs are reassigned."),
                             QLString(""));
    for (int i = 0; i < n; ++i) m_apSteps.At(i)->iGeometryID = i + 1;
  }
  m_bRead = true;
  return true;
}

bool QLMTessraGeometryBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumSteps();
  if (n == 0) return SetBlockError("No steps in block");
  QLint64 iBytes = 0;
  for (int i = 0; i < n; ++i)
    iBytes += kStepRecordSize + 4 * (static_cast<QLint64>(m_apSteps.At(i)->aiElementBlockIDs.GetNumItems()) +
                                     m_apSteps.At(i)->aiIFSBlockIDs.GetNumItems());
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    for (int i = 0; i < n; ++i) {
      const QLMGeometryStep* p = m_apSteps.At(i);
      m_pParser->WriteLineFormatted("%%STEP %d", p->iStepNumber);
      if (!p->sName.IsBlank()) m_pParser->WriteLineFormatted("%%STEPNAME \"%s\"", ~p->sName);
      if (!QLIsUndefined(p->fTime)) m_pParser->WriteLineFormatted("%%STEPTIME %g", p->fTime);
      if (p->iGeometryID >= 0) m_pParser->WriteLineFormatted("%%GEOMETRY_ID %d", p->iGeometryID);
      if (p->aiIFSBlockIDs.GetNumItems() > 0) {
        m_pParser->WriteLine(QLString("%INDEXEDFACESET"));
        WriteIDList(p->aiIFSBlockIDs);
      }
      if (p->aiElementBlockIDs.GetNumItems() > 0) {
        m_pParser->WriteLine(QLString("%ELEMENTS"));
        WriteIDList(p->aiElementBlockIDs);
      }
    }
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < n; ++i) {
    const QLMGeometryStep* p = m_apSteps.At(i);
    m_pParser->WriteInt(p->iStepNumber);
    m_pParser->WriteName80(p->sName);
    m_pParser->WriteFloat(p->fTime);
    m_pParser->WriteInt(p->aiElementBlockIDs.GetNumItems());
    m_pParser->WriteInt(p->aiIFSBlockIDs.GetNumItems());
    m_pParser->WriteInt(0);
    m_pParser->WriteInt(-1);
    m_pParser->WriteInt(p->iStateID);
    m_pParser->WriteInt(p->iGeometryID);
    m_pParser->WriteInts(p->aiElementBlockIDs.GetData(), p->aiElementBlockIDs.GetNumItems());
    m_pParser->WriteInts(p->aiIFSBlockIDs.GetData(), p->aiIFSBlockIDs.GetNumItems());
  }
  return FinishBinaryBlock([&](int iDataLength) {
    bool bOk = m_pParser->WriteInt(kQlmgeometryblockRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    bOk = m_pParser->WriteInt(n) && bOk;
    bOk = m_pParser->WriteInt(1) && bOk;
    bOk = m_pParser->WriteInt(1) && bOk;
    return bOk;
  });
}
