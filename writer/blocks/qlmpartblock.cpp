/*
 * Parses, reads and writes what the part blocks have in common. ParsePartDirective handles one
 * text directive and tells its caller through 1, 0 or -1 how to go on. ReadPartRecordHead and
 * WritePartRecordHead handle the same fields in the same order, so a change to one needs the
 * matching change in the other. RefersByIDs then settles how the node references are to be
 * understood.
 */
#include "writer/blocks/qlmpartblock.h"

#include <new>

#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmparser.h"

QLMPartBlock::QLMPartBlock(QLMParser* pParser, int iBlockID, int iNodeBlockID,
                           const char* pszNoNodeHash, bool bDescriptionID)
    : QLMBlock(pParser, iBlockID),
      m_iDescriptionID(0),
      m_iPartID(-1),
      m_iNodeBlockID(iNodeBlockID),
      m_pColor(nullptr),
      m_bWithIDs(false),
      m_ubReferNodesByIDs(0),
      m_pszNoNodeHash(pszNoNodeHash),
      m_bDescriptionID(bDescriptionID) {
  m_sName = "";
  m_sDescription = "";
}

QLMPartBlock::~QLMPartBlock() { delete m_pColor; }

// The colour object is made at first use, so a null m_pColor means no colour. A failed allocation
// passes without an error here, while MakeColor records one.
void QLMPartBlock::SetColor(const QLColor& color) {
  if (!m_pColor) m_pColor = new (std::nothrow) QLColor();
  if (m_pColor) *m_pColor = color;
}

bool QLMPartBlock::MakeColor(float fRed, float fGreen, float fBlue) {
  if (!m_pColor) m_pColor = new (std::nothrow) QLColor();
  if (!m_pColor) return SetBlockError("Error Allocation memory");
  *m_pColor = QLColor(fRed, fGreen, fBlue);
  return true;
}

// Mode 255 is settled at the time of the call, so the node block must be known to the parser by
// then. Without a parser or that block the answer is false, meaning indices.
bool QLMPartBlock::RefersByIDs() const {
  if (m_ubReferNodesByIDs == 1) return true;
  if (m_ubReferNodesByIDs != 255 || !m_pParser) return false;
  const QLMNodeBlock* pNodes =
      static_cast<const QLMNodeBlock*>(m_pParser->GetBlockByID(QLM_NODES, m_iNodeBlockID));
  return pNodes && pNodes->HasNodeIDs();
}

int QLMPartBlock::ParsePartDirective(const QLString& sWord, QLString& sLine) {
  if (sWord == "%NO_ID") {
    m_bWithIDs = false;
  } else if (sWord == "%WITH_ID") {
    m_bWithIDs = true;
  } else if (sWord == "%NAME") {
    m_sName = GetQuotedString(sLine);
  } else if (sWord == "%DESCRIPTION") {
    if (m_bDescriptionID && sLine.Find('#', 0) >= 0)
      m_iDescriptionID = GetReferencedID(sLine);
    else
      m_sDescription = GetQuotedString(sLine);
  } else if (sWord == "%NODES") {
    if (sLine.Find('#', 0) < 0) {
      SetParseError(m_pszNoNodeHash);
      return -1;
    }
    m_iNodeBlockID = GetReferencedID(sLine);
  } else if (sWord == "%COLORS") {
    // GetNextWord takes words off the line in turn. Separate statements fix the order red, green,
    // blue, which function arguments would leave open.
    const float fRed = sLine.GetNextWord().ToFloat(0.0f);
    const float fGreen = sLine.GetNextWord().ToFloat(0.0f);
    const float fBlue = sLine.GetNextWord().ToFloat(0.0f);
    if (!MakeColor(fRed, fGreen, fBlue)) return -1;
  } else if (sWord == "%PART_ID") {
    m_iPartID = sLine.GetRemainder().ToInt(0);
  } else if (sWord == "%MAP_NODE_IDS") {
    m_ubReferNodesByIDs = 1;
  } else if (sWord == "%MAP_NODE_INDICES") {
    m_ubReferNodesByIDs = 0;
  } else {
    return 0;
  }
  return 1;
}

bool QLMPartBlock::ReadPartRecordHead(int iMinRecordSize, QLint* piRecordSize, QLint* piDataLength) {
  m_pParser->ResetByteCount();
  *piRecordSize = m_pParser->ReadInt();
  *piDataLength = m_pParser->ReadInt();
  if (!CheckHeaderSize(*piRecordSize, iMinRecordSize)) return false;
  m_iNodeBlockID = m_pParser->ReadInt();
  m_sDescription = m_pParser->ReadString();
  const float fRed = m_pParser->ReadFloat();
  const float fGreen = m_pParser->ReadFloat();
  const float fBlue = m_pParser->ReadFloat();
  m_bWithIDs = m_pParser->ReadInt() == 1;
  // A negative red, such as the -1 from WritePartRecordHead, means no colour and leaves m_pColor
  // as it was.
  return fRed < 0.0f || MakeColor(fRed, fGreen, fBlue);
}

bool QLMPartBlock::WritePartRecordHead(int iRecordSize, int iDataLength, bool bWithIDs) {
  // The call stands left of && so that the later fields are still written after a failure, which
  // bOk carries to the end.
  bool bOk = m_pParser->WriteInt(iRecordSize);
  bOk = m_pParser->WriteInt(iDataLength) && bOk;
  bOk = m_pParser->WriteInt(m_iNodeBlockID) && bOk;
  bOk = m_pParser->WriteName80(m_sName) && bOk;
  // The colour comes only from files: the writers put out none.
  for (int k = 0; k < 3; ++k) bOk = m_pParser->WriteFloat(-1.0f) && bOk;
  return m_pParser->WriteInt(bWithIDs ? 1 : 0) && bOk;
}
