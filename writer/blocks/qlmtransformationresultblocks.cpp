/*
 * Stores how geometry moves: one block holds a matrix and the ID of its target, the other names
 * the matrix blocks that apply at each step. For a matrix, ParseBlock takes the target IDs and
 * checks the data, then ReadBlockData returns to the stored position, fills a local matrix and
 * hands it to SetMatrix. The step block adds to its base class only its own directive lines,
 * record tail and info text.
 */
#include "writer/blocks/qlmtransformationresultblocks.h"

#include <new>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// Two size words and two block IDs of four bytes each; the matrix behind them is twelve floats, 12
// x 4 = 48 bytes.
constexpr int kQlmtransformationresultblocksRecordSize = 16;
constexpr int kMatrixBytes = 48;
constexpr int kQlmtransformationresultblocksTransformationRecordSize = 100;

// Completes the elements that no file holds, so both read forms must pass through here before
// SetMatrix.
void finish_matrix(QLMatrix4* p) {
  p->v[3] = p->v[7] = p->v[11] = 0.0f;
  p->v[15] = 1.0f;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Transformation results

QLMTransformationResultBlock::QLMTransformationResultBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_pMatrix(nullptr), m_iMapToIFSBlockID(-1), m_iMapToElementBlockID(-1) {
  SetClassName("QLMTransformationResultBlock");
  m_iBlockType = QLM_TRANSFORMATIONRESULT;
}

QLMTransformationResultBlock::~QLMTransformationResultBlock() { delete m_pMatrix; }

void QLMTransformationResultBlock::ClearData() {
  // The target IDs stay, since ReadBlockData does not read them again.
  delete m_pMatrix;
  m_pMatrix = nullptr;
  m_bRead = false;
}

bool QLMTransformationResultBlock::SetMatrix(const QLMatrix4& matrix) {
  // An existing matrix is overwritten in place, so a pointer from GetMatrix stays valid and shows
  // the new values.
  if (!m_pMatrix) m_pMatrix = new (std::nothrow) QLMatrix4(0.0f);
  if (!m_pMatrix) return false;
  for (int i = 0; i < 16; ++i) m_pMatrix->v[i] = matrix.v[i];
  return true;
}

QLString QLMTransformationResultBlock::GetInfoString() {
  QLString s = QLMBlock::GetInfoString();
  s += QLString::Formatted("\nIFS block ID: %d", m_iMapToIFSBlockID);
  s += QLString::Formatted("\nElement block ID: %d", m_iMapToElementBlockID);
  if (m_pMatrix) {
    const float* v = m_pMatrix->v;
    // Each printed line is a row of the column-major array: the first is v[0], v[4], v[8], v[12].
    // The translation thus stands in the last column, whereas in the file it is the fourth line.
    const char* const kFormats[4] = {"\n %8.6f  %8.6f  %8.6f  %8.6f\n", " %8.6f  %8.6f  %8.6f  %8.6f\n",
                                     " %8.6f  %8.6f  %8.6f  %8.6f\n", " %8.6f  %8.6f  %8.6f  %8.6f"};
    for (int j = 0; j < 4; ++j)
      s += QLString::Formatted(kFormats[j], v[j], v[4 + j], v[8 + j], v[12 + j]);
  }
  return s;
}

bool QLMTransformationResultBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kQlmtransformationresultblocksRecordSize)) return false;
    const QLint iIFS = m_pParser->ReadInt();
    const QLint iElements = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kQlmtransformationresultblocksRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    m_iMapToIFSBlockID = iIFS;
    m_iMapToElementBlockID = iElements;
    if (!SkipStoredToBlockEnd(iDataLength)) return false;
    if (!CheckSectionCount(12, 4, "matrix values")) return false;
    m_bParsed = true;
    return true;
  }
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%IFS_BLOCK_ID")
        m_iMapToIFSBlockID = GetReferencedID(sLine);
      else if (sWord == "%ELEMENT_BLOCK_ID")
        m_iMapToElementBlockID = GetReferencedID(sLine);
      else
        m_pParser->ShowMessage(QLString("Unknown Identifier found in transformation result block."), QLString(""));
    } else if (!m_pParser->GetReaderFlag() && sLine.CountWords() != 3) {
      // With the reader flag set, lines of any length pass and ReadBlockData copes with them;
      // without it, a blank line fails as well.
      return SetParseError("Error in matrix. \nEach line must contain 3 values.");
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

bool QLMTransformationResultBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  const bool bAscii = m_pParser->IsAsciiFile();
  if (!SkipHeader() && !bAscii) return SetParseError("Error skipping header");
  // Starts at zero, so rows that an ASCII block lacks stay 0 there. The block's own matrix is
  // untouched until all values have been read.
  QLMatrix4 m(0.0f);
  if (bAscii) {
    // The first four data lines are the rows; a missing value reads as 0.
    int iRow = 0;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      // Directives were handled by ParseBlock. Ignoring lines past the fourth keeps the index
      // within the 16 values. A fourth line "5 0 2" sets v[12] = 5, v[13] = 0 and v[14] = 2.
      if (!QLMLineStartsWith(sLine, '%') && iRow < 4) {
        m.v[4 * iRow] = sLine.GetFirstWord().ToFloat(0.0f);
        m.v[4 * iRow + 1] = sLine.GetNextWord().ToFloat(0.0f);
        m.v[4 * iRow + 2] = sLine.GetNextWord().ToFloat(0.0f);
        ++iRow;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    QLMSectionGuard guard(m_pParser);
    if (!LoadStoredSection(12, 4, "Error reading data section of a block into memory")) return false;
    float af[12];
    if (!m_pParser->ReadFloats(af, 12)) return SetParseError("Error reading data section of a block into memory");
    // Spreads the packed values out, leaving every fourth element for finish_matrix: af[10] is i =
    // 3, j = 1 and goes to v[13].
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) m.v[4 * i + j] = af[3 * i + j];
    m_pParser->EndReadDataSection();
  }
  finish_matrix(&m);
  if (!SetMatrix(m)) return SetAllocError(QLM_BLOCK_LOC);
  m_bRead = true;
  return true;
}

bool QLMTransformationResultBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  // This check and the next come before the header, so a refused block writes nothing. A block
  // with neither ID set is accepted, and in ASCII it gets no ID line.
  if (m_iMapToIFSBlockID >= 0 && m_iMapToElementBlockID >= 0)
    return SetBlockError("A transformation result moves an element block or an indexed face set block, not both");
  if (!m_pMatrix) return SetBlockError("No matrix in block");
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  const float* v = m_pMatrix->v;
  if (m_pParser->IsAsciiFile()) {
    if (m_iMapToIFSBlockID >= 0)
      m_pParser->WriteLineFormatted("%%IFS_BLOCK_ID #%d", m_iMapToIFSBlockID);
    else if (m_iMapToElementBlockID >= 0)
      m_pParser->WriteLineFormatted("%%ELEMENT_BLOCK_ID #%d", m_iMapToElementBlockID);
    for (int i = 0; i < 4; ++i) m_pParser->WriteLineFormatted("%g %g %g", v[4 * i], v[4 * i + 1], v[4 * i + 2]);
    return FinishAsciiBlock();
  }
  // The data length is fixed and the values follow as they are, so the record can go first and no
  // data section is opened.
  const QLint aiRecord[4] = {kQlmtransformationresultblocksRecordSize, kMatrixBytes, m_iMapToIFSBlockID, m_iMapToElementBlockID};
  bool bOk = m_pParser->WriteInts(aiRecord, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) bOk = m_pParser->WriteFloat(v[4 * i + j]) && bOk;
  // WriteBlockEnd stands first so that it is called even when an earlier write failed.
  if (!WriteBlockEnd() || !bOk) return SetParseError("Error writing data block to file");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Tessra transformations

QLMTessraTransformationBlock::QLMTessraTransformationBlock(QLMParser* pParser, int iBlockID)
    : QLMTessraResultStepBlock(pParser, iBlockID, QLM_TESSRATRANSFORMATION, kQlmtransformationresultblocksTransformationRecordSize,
                               "No steps in block") {
  SetClassName("QLMTessraTransformationBlock");
}

QLMTessraTransformationBlock::~QLMTessraTransformationBlock() {}

QLString QLMTessraTransformationBlock::GetInfoString() {
  QLString s = QLMBlock::GetInfoString();
  s += QLString::Formatted("\nName: %s", ~m_sName);
  s += QLString::Formatted("\nNum Steps: %d", GetNumSteps());
  s += QLString::Formatted("\nResult ID: %d", m_iResultID);
  AppendStepInfo(&s, "\nSTEP Idx:%d, State:%d, StepNum:%d, Name:%s\n");
  return s;
}

void QLMTessraTransformationBlock::WriteFamilyLines() {
  if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
  if (m_iResultID >= 0) m_pParser->WriteLineFormatted("%%RESULT_ID #%d", m_iResultID);
}

void QLMTessraTransformationBlock::ReadRecordTail(int iLimit) {
  QLint iResultID = -1, iWithStateIDs = 0;
  // A record may end before either field, which then keeps its default. At byte count 92 an iLimit
  // of 100 reads both, 96 only the result ID and 92 neither.
  if (m_pParser->GetByteCount() < iLimit) iResultID = m_pParser->ReadInt();
  if (m_pParser->GetByteCount() < iLimit) iWithStateIDs = m_pParser->ReadInt();
  m_iResultID = iResultID;
  // Only the lowest byte counts: 1 gives true, 256 gives false.
  m_bWithStateIDs = (iWithStateIDs & 0xff) != 0;
}

bool QLMTessraTransformationBlock::WriteRecordTail() {
  const bool bOk = m_pParser->WriteInt(m_iResultID);
  // The flag is 1 whatever m_bWithStateIDs holds, so the steps written with this record must carry
  // their state IDs.
  return m_pParser->WriteInt(1) && bOk;
}
