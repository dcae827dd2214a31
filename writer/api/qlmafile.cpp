// QLMAFile: the status codes' names, creating, appending, opening, closing and writing a QLM
// file through its parser, the fetches that wrap a stored block in a new front, and the debug
// error output.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <vector>

#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/api/qlmahandles.h"
#include "writer/blocks/qlmblockdb.h"
#include "writer/blocks/qlmparser.h"
#include "writer/blocks/qlmpropertiesblock.h"
#include "writer/blocks/qlmstringblocks.h"
#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlerror.h"
#include "writer/geometry/qlfile.h"
#include "writer/properties/qlapiproperties.h"

// The block IDs that a file held when AppendFile opened it, per type in ascending order: the
// blocks written after it take free IDs, and an ID that the file holds is refused as in one
// sitting (a reader would let the later block replace the earlier one).
struct QLMAFileAppendIDs {
  // Both look-ups rest on the ascending order: Holds searches by halving and NextID takes the last
  // entry as the largest. An unsorted list could let a used ID through.
  std::vector<int> aiIDs[QLM_NUM_BLOCK_TYPES];

  // The range test keeps an unknown type from indexing past the array; such a type holds nothing.
  // With 1, 4 and 7 stored, 4 is held and 5 is not.
  bool Holds(int iType, int iID) const {
    return iType >= 0 && iType < QLM_NUM_BLOCK_TYPES &&
           std::binary_search(aiIDs[iType].begin(), aiIDs[iType].end(), iID);
  }
  // The ID after the largest of the type (0 when there is none); -1 when none is left.
  int NextID(int iType) const {
    // A 0 cannot lower the number that the parser proposes, since AddAndWrite takes the larger of
    // the two.
    if (iType < 0 || iType >= QLM_NUM_BLOCK_TYPES || aiIDs[iType].empty()) return 0;
    const int iLast = aiIDs[iType].back();
    // INT_MAX is tested first because adding 1 to it would overflow. A largest ID of 7 gives 8; a
    // largest of -5 gives -4, which is raised to 0 because AddAndWrite takes a negative ID as not
    // yet assigned.
    return iLast == INT_MAX ? -1 : std::max(iLast + 1, 0);
  }
};

// A static switch, so it acts on all file objects at once, and on the element front, which reports
// through ShowDebugError too. Off until SetOutputDebugError turns it on.
int QLMAFile::sm_bOutputDebugError = 0;

namespace {

struct CodeName {
  int iCode;
  const char* pszName;
};
// Searched from the top by GetErrorMessageFromErrorCode, so the order matters only if two entries
// share a code: the first would win. A code without an entry here is reported as "N/A".
const CodeName kCodeNames[] = {
    {QLMAERR_OK, "QLMAERR_OK"},
    {QLMAERR_ALLOC_ERROR, "QLMAERR_ALLOC_ERROR"},
    {QLMAERR_INVALID_FILE_FORMAT, "QLMAERR_INVALID_FILE_FORMAT"},
    {QLMAERR_ERROR_CREATING_FILE, "QLMAERR_ERROR_CREATING_FILE"},
    {QLMAERR_FILE_NOT_CREATED, "QLMAERR_FILE_NOT_CREATED"},
    {QLMAERR_ERROR_CLOSING_FILE, "QLMAERR_ERROR_CLOSING_FILE"},
    {QLMAERR_FILE_WRITE_ERROR, "QLMAERR_FILE_WRITE_ERROR"},
    {QLMAERR_INVALID_PARAMETERS, "QLMAERR_INVALID_PARAMETERS"},
    {QLMAERR_NOT_ENOUGH_ALLOCATED, "QLMAERR_NOT_ENOUGH_ALLOCATED"},
    {QLMAERR_IDS_NOT_ALLOCATED, "QLMAERR_IDS_NOT_ALLOCATED"},
    {QLMAERR_ILLEGAL_ELEMENT_TYPE, "QLMAERR_ILLEGAL_ELEMENT_TYPE"},
    {QLMAERR_ID_MISMATCH, "QLMAERR_ID_MISMATCH"},
    {QLMAERR_BLOCK_ID_USED, "QLMAERR_BLOCK_ID_USED"},
    {QLMAERR_INVALID_RESULT_DIMENSION, "QLMAERR_INVALID_RESULT_DIMENSION"},
    {QLMAERR_INVALID_RESULT_TYPE, "QLMAERR_INVALID_RESULT_TYPE"},
    {QLMAERR_INVALID_PROPERTY_CLASS, "QLMAERR_INVALID_PROPERTY_CLASS"},
    {QLMAERR_CANNOT_CREATE_EXPRESS_FILE, "QLMAERR_CANNOT_CREATE_EXPRESS_FILE"},
    {QLMAERR_INVALID_OBJECT_HANDLE, "QLMAERR_INVALID_OBJECT_HANDLE"},
    {QLMAERR_ERROR_OPENING_FILE, "QLMAERR_ERROR_OPENING_FILE"},
    {QLMAERR_FILE_NOT_OPEN, "QLMAERR_FILE_NOT_OPEN"},
    {QLMAERR_INVALID_BLOCK_INDEX, "QLMAERR_INVALID_BLOCK_INDEX"},
    {QLMAERR_FILE_READ_ERROR, "QLMAERR_FILE_READ_ERROR"},
    {QLMAERR_NO_DATA, "QLMAERR_NO_DATA"},
    {QLMAERR_PROPERTY_NOT_FOUND, "QLMAERR_PROPERTY_NOT_FOUND"},
    {QLMAERR_PROPERTY_ILLEGAL_TYPE, "QLMAERR_PROPERTY_ILLEGAL_TYPE"},
};

// The IDs of every block of a file, by a parse of its block heads (no values are read). False
// when the file cannot be parsed; a file of a header alone holds none.
bool read_block_ids(const char* pszFileName, QLMAFileAppendIDs* pIDs) {
  // A parser of its own, so that reading the old blocks leaves the file object's output parser
  // untouched. It goes away on return; only the copied numbers remain.
  QLMParser reader(0, QLString(pszFileName));
  if (!reader.ParseFile(nullptr)) return reader.GetErrorCode(false) == QL_ERR_QLM_NO_BLOCKS;
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t) {
    const int n = reader.GetNumBlocksByType(t);
    pIDs->aiIDs[t].reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pIDs->aiIDs[t].push_back(reader.GetBlockByType(t, i)->GetBlockID());
  }
  return true;
}

// A properties class that has no context of its own below the user classes (106, and numbers
// the registry does not know) cannot describe a viewer object.
bool unwritable_properties(QLMBlock* pBlock) {
  // This test has to come first: it is what makes the cast to the properties block below valid.
  if (pBlock->GetType() != QLM_PROPERTIES) return false;
  const int iClass = static_cast<QLMPropertiesBlock*>(pBlock)->GetPropertyGroup()->GetClassType();
  // User classes pass without a look at the registry. For the rest a negative context count marks
  // the class as unwritable, while a count of 0 is accepted.
  return iClass < QL_CT_USER_CLASS_BASE && QLAPIProperties::GetNumContextIDs(iClass) < 0;
}

}  // namespace

// There is no parser until a create, append or open call makes one, which is why the other methods
// test m_pParser before they use it.
QLMAFile::QLMAFile() : m_pParser(nullptr), m_pAppendIDs(nullptr) { QLMANoteLiveObject(this, QLMA_KIND_FILE); }

QLMAFile::~QLMAFile() {
  // The object leaves the live list before its members are deleted, so no handle leads to a
  // half-destroyed file.
  QLMAForgetLiveObject(this);
  delete m_pParser;
  delete m_pAppendIDs;
}

// The common start of creating, appending and opening, which lets one file object be used for
// several files in turn. The old parser and the old append IDs go together: IDs left from an
// earlier file would be refused in the next one. If memory fails, m_pParser is null and later
// calls see no file.
int QLMAFile::MakeParser() {
  delete m_pParser;
  delete m_pAppendIDs;
  m_pAppendIDs = nullptr;
  m_pParser = new (std::nothrow) QLMParser(0, QLString(""));
  return m_pParser ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// Any nonzero flag counts as set, and a null name becomes the empty text. The version block is
// written at once, so the result is also that of the first write.
int QLMAFile::CreateQLMFile(const char* pszFileName, int bBinary, int bCompressed) {
  if (MakeParser() != QLMAERR_OK) return QLMAERR_ALLOC_ERROR;
  m_pParser->SetOutputFileName(qlma_text(pszFileName));
  if (!m_pParser->CreateFile(bBinary != 0, bCompressed != 0)) return QLMAERR_ERROR_CREATING_FILE;
  return WriteVersionInfo();
}

int QLMAFile::CreateNewQLMFile(const char* pszFileName, int bBinary, int bCompressed) {
  if (MakeParser() != QLMAERR_OK) return QLMAERR_ALLOC_ERROR;
  m_pParser->SetOutputFileName(qlma_text(pszFileName));
  // This is what sets the method apart from CreateQLMFile. It has to be set before CreateFile,
  // which acts on it.
  m_pParser->SetOutputNew(true);
  if (!m_pParser->CreateFile(bBinary != 0, bCompressed != 0)) return QLMAERR_ERROR_CREATING_FILE;
  return WriteVersionInfo();
}

// The arguments are ignored and no parser is made, so a file already open in this object is not
// disturbed.
int QLMAFile::CreateExpressFile(const char*, int, int) { return QLMAERR_CANNOT_CREATE_EXPRESS_FILE; }

// The version block has no front, so it goes straight to AddAndWrite and not through WriteBlock.
int QLMAFile::WriteVersionInfo() {
  QLASSERT_TEXT(m_pParser, "(m_pParser)");
  if (!m_pParser) return QLMAERR_ALLOC_ERROR;
  QLMInternalStringBlock* pBlock = QLMMakeVersionBlock(nullptr);
  if (!pBlock) return QLMAERR_ALLOC_ERROR;
  const int iResult = AddAndWrite(pBlock);
  // The local reference is given back whether or not the write worked; the result was taken
  // before.
  pBlock->Release();
  return iResult;
}

int QLMAFile::AppendFile(const char* pszFileName) {
  // Tested before MakeParser, so that a null name or a missing file leaves the object's present
  // parser in place.
  if (!pszFileName || !QLFile::FileExists(pszFileName, 3)) return QLMAERR_ERROR_OPENING_FILE;
  if (MakeParser() != QLMAERR_OK) return QLMAERR_ALLOC_ERROR;
  auto* pIDs = new (std::nothrow) QLMAFileAppendIDs();
  if (!pIDs) return QLMAERR_ALLOC_ERROR;
  // The file's blocks first: a file that cannot be read whole is not written to.
  if (!read_block_ids(pszFileName, pIDs)) {
    delete pIDs;
    return QLMAERR_ERROR_OPENING_FILE;
  }
  // From here the file object owns the IDs; the next MakeParser or the destructor deletes them,
  // also when the append below fails.
  m_pAppendIDs = pIDs;
  return m_pParser->AppendFile(QLString(pszFileName)) ? QLMAERR_OK : QLMAERR_ERROR_OPENING_FILE;
}

// The parser outlives the closing and is deleted by the next MakeParser or the destructor.
// WriteBlock therefore asks for an output file and not just for a parser.
int QLMAFile::CloseFile() {
  if (!m_pParser) return QLMAERR_FILE_NOT_CREATED;
  return m_pParser->CloseFile() ? QLMAERR_OK : QLMAERR_ERROR_CLOSING_FILE;
}

// The descriptor and the status codes share one return value: 0 or above from the parser is the
// descriptor itself, anything below becomes an error code.
int QLMAFile::DuplicateDescriptor() {
  if (!m_pParser) return QLMAERR_FILE_NOT_CREATED;
  if (!m_pParser->HasOutputFile()) return QLMAERR_ERROR_CLOSING_FILE;
  const int fd = m_pParser->DuplicateOutputDescriptor();
  return fd >= 0 ? fd : QLMAERR_ERROR_CLOSING_FILE;
}

int QLMAFile::WriteBlock(QLMABlock* pBlock) {
  // A file opened for reading or closed takes no block: nothing enters its database.
  if (!m_pParser || !m_pParser->HasOutputFile()) return QLMAERR_FILE_NOT_CREATED;
  if (!pBlock) return QLMAERR_INVALID_PARAMETERS;
  QLMBlock* pInternal = pBlock->GetQLMBlock();
  // A front has no internal block when its constructor ran out of memory, hence the allocation
  // error.
  if (!pInternal) return QLMAERR_ALLOC_ERROR;
  // Refused before AddAndWrite, so the block gets no ID and does not enter the database.
  if (unwritable_properties(pInternal)) return QLMAERR_INVALID_PROPERTY_CLASS;
  return AddAndWrite(pInternal);
}

// Settles the ID, enters the block in the parser's database and writes it, in that order.
// WriteBlock is given no file, so the block must belong to the parser before it can write itself.
int QLMAFile::AddAndWrite(QLMBlock* pBlock) {
  const int iType = pBlock->GetType();
  if (pBlock->GetBlockID() < 0) {
    int iID = m_pParser->GetNextBlockID(iType);
    // The parser does not know the IDs that the file held before the append, so the larger
    // proposal wins. If it offers 1 and the file's largest ID of the type is 7, the block gets 8.
    if (m_pAppendIDs) iID = std::max(iID, m_pAppendIDs->NextID(iType));
    if (iID < 0) return QLMAERR_ALLOC_ERROR;
    pBlock->SetBlockID(iID);
  } else if (m_pAppendIDs && m_pAppendIDs->Holds(iType, pBlock->GetBlockID())) {
    return QLMAERR_ALLOC_ERROR;
  }
  if (!m_pParser->AddBlock(pBlock)) return QLMAERR_ALLOC_ERROR;
  // Cleared so that a reason found after a failed write belongs to this write and not to an
  // earlier one.
  m_pParser->ClearSystemError();
  if (!pBlock->WriteBlock()) {
    // The system's reason goes back to the caller in errno (the debug output may use it).
    const int iReason = m_pParser->GetSystemError();
    ShowDebugError(pBlock);
    errno = iReason;
    return QLMAERR_FILE_WRITE_ERROR;
  }
  return QLMAERR_OK;
}

// Opening only parses the file; the values of a block are read when Fetch asks for them through
// qlma_ready.
int QLMAFile::OpenQLMFile(const char* pszFileName) {
  if (MakeParser() != QLMAERR_OK) return QLMAERR_ALLOC_ERROR;
  m_pParser->SetFileName(qlma_text(pszFileName));
  return m_pParser->ParseFile(nullptr) ? QLMAERR_OK : QLMAERR_ERROR_OPENING_FILE;
}

// The test is for a parser, not for a file opened to read, so a file being written can count its
// blocks as well.
int QLMAFile::GetNumBlocks() const { return m_pParser ? m_pParser->GetNumBlocks() : QLMAERR_FILE_NOT_OPEN; }

int QLMAFile::GetNumBlocksByType(int iBlockType) const {
  return m_pParser ? m_pParser->GetNumBlocksByType(iBlockType) : QLMAERR_FILE_NOT_OPEN;
}

// Each successful call makes a new front, which the caller has to delete. Two fronts of one index
// share the same internal block.
QLMABlock* QLMAFile::GetBlock(int iIndex) {
  return m_pParser ? Fetch(m_pParser->GetBlock(iIndex)) : nullptr;
}

QLMABlock* QLMAFile::GetBlockByType(int iBlockType, int iIndex) {
  return m_pParser ? Fetch(m_pParser->GetBlockByType(iBlockType, iIndex)) : nullptr;
}

QLMABlock* QLMAFile::GetBlockByID(int iBlockType, int iBlockID) {
  return m_pParser ? Fetch(m_pParser->GetBlockByID(iBlockType, iBlockID)) : nullptr;
}

QLMABlock* QLMAFile::Fetch(QLMBlock* pBlock) {
  // The values are read before a front is made, so a block whose data cannot be read comes back as
  // null and not as an empty front.
  if (!pBlock || !qlma_ready(pBlock)) return nullptr;
  return CreateBlock(pBlock->GetType(), pBlock);
}

// The constructor makes a front with an empty block of its own, which SetQLMBlock then exchanges
// for the stored one. The counts and flags passed in the switch are therefore fillers and say
// nothing about the stored block.
QLMABlock* QLMAFile::CreateBlock(int iBlockType, QLMBlock* pBlock) {
  const int iID = pBlock->GetBlockID();
  QLMABlock* pFront = nullptr;
  switch (iBlockType) {
    case QLM_NODES: pFront = new (std::nothrow) QLMANodeBlock(iID, 0); break;
    case QLM_INDEXEDFACESET: pFront = new (std::nothrow) QLMAIndexedFaceSetBlock(iID, 0); break;
    case QLM_ELEMENTS: pFront = new (std::nothrow) QLMAElementBlock(iID, 0, 0); break;
    case QLM_TESSRAGEOMETRY: pFront = new (std::nothrow) QLMAGeometryBlock(); break;
    case QLM_RESULTS: pFront = new (std::nothrow) QLMAResultBlock(iID, 1, QLMA_RESMAP_NODE, 0); break;
    case QLM_TESSRASCALAR: pFront = new (std::nothrow) QLMAScalarBlock(iID); break;
    case QLM_TESSRAVECTOR: pFront = new (std::nothrow) QLMAVectorBlock(iID); break;
    case QLM_2DPLOTSERIES: pFront = new (std::nothrow) QLMA2DPlotCurvesBlock(iID); break;
    case QLM_INTERNALSTRING: pFront = new (std::nothrow) QLMAInternalStringBlock(iID); break;
    case QLM_TRANSFORMATIONRESULT: pFront = new (std::nothrow) QLMAMatrixResultBlock(iID); break;
    case QLM_TESSRATRANSFORMATION: pFront = new (std::nothrow) QLMATransformationBlock(iID); break;
    case QLM_CROSSECTIONS: pFront = new (std::nothrow) QLMACrossSectionBlock(iID); break;
    case QLM_DIRECTIONS: pFront = new (std::nothrow) QLMADirectionsBlock(iID); break;
    case QLM_PROPERTIES: pFront = new (std::nothrow) QLMAPropertiesBlockSimple(100); break;
    case QLM_TESSRASTATEINFO: pFront = new (std::nothrow) QLMAStateInfoBlock(); break;
    case QLM_TESSRADISPLACEMENT: pFront = new (std::nothrow) QLMADisplacementBlock(iID); break;
    case QLM_SET: pFront = new (std::nothrow) QLMASetBlock(iID, 0); break;
    case QLM_2DPLOTDATA: pFront = new (std::nothrow) QLMA2DPlotDataBlock(iID); break;
    // A block type without a front is answered like a missing block, with null.
    default: return nullptr;
  }
  if (!pFront) return nullptr;
  pFront->SetQLMBlock(pBlock);
  // SetQLMBlock returns nothing and refuses a block by leaving the front unchanged, so comparing
  // the pointers is how a refusal shows.
  if (pFront->GetQLMBlock() != pBlock) {
    delete pFront;
    return nullptr;
  }
  return pFront;
}

void QLMAFile::SetOutputDebugError(int bOn) { sm_bOutputDebugError = bOn; }

void QLMAFile::ShowDebugError(const char* pszText) {
  if (!sm_bOutputDebugError || !pszText) return;
  // The text is passed as an argument and not as the format, so a percent sign in a part or file
  // name prints as it is.
  QLDebugConsolePrintf("%s", pszText);
}

// The error is fetched from the holder even when the output is switched off; the switch is tested
// only in the text version called at the end.
void QLMAFile::ShowDebugError(QLErrorBase* pErrorHolder) {
  if (!pErrorHolder) return;
  QLError error;
  pErrorHolder->GetError(&error, true);
  ShowDebugError(~error.GetErrorText(false, 0));
}

// The result points to a string constant: it stays valid for the whole run and must not be freed.
const char* QLMAFile::GetErrorMessageFromErrorCode(int iErrorCode) {
  for (const CodeName& c : kCodeNames)
    if (c.iCode == iErrorCode) return c.pszName;
  return "N/A";
}
