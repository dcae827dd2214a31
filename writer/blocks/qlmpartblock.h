// QLMPartBlock: what the two kinds of part blocks share, the indexed face set (type 5) and the
// element block (type 6): the part's name, description, part ID and colour, the node block
// whose nodes they use, the node-reference mode and the with-IDs flag; their common directives
// and the head of their binary record.
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qlcolor.h"

class QLMPartBlock : public QLMBlock {
 public:
  ~QLMPartBlock() override;

  void SetPartName(const QLString& sName) { m_sName = sName; }
  // The name, or the description when the name is empty (a binary record's name lands there).
  const QLString& GetPartName() const { return m_sName.IsEmpty() ? m_sDescription : m_sName; }
  void SetDescription(const QLString& sDescription) { m_sDescription = sDescription; }
  const QLString& GetDescription() const { return m_sDescription; }
  int GetDescriptionID() const { return m_iDescriptionID; }
  void SetPartID(int iPartID) { m_iPartID = iPartID; }
  int GetPartID() const { return m_iPartID; }
  void SetNodeBlockID(int iID) { m_iNodeBlockID = iID; }
  int GetNodeBlockID() const { return m_iNodeBlockID; }
  // 0 node indices, 1 node IDs, 255 as the node block says.
  void SetReferNodesByIDs(int iMode) { m_ubReferNodesByIDs = static_cast<QLubyte>(iMode); }
  QLubyte GetReferNodesByIDs() const { return m_ubReferNodesByIDs; }
  const QLColor* GetColor() const { return m_pColor; }
  void SetColor(const QLColor& color);

 protected:
  // pszNoNodeHash: the block's message for a "%NODES" line without "#"; bDescriptionID:
  // "%DESCRIPTION" with "#" names a description block.
  QLMPartBlock(QLMParser* pParser, int iBlockID, int iNodeBlockID, const char* pszNoNodeHash,
               bool bDescriptionID);
  // Whether the references are node IDs (else 0-based node indices) for this block.
  bool RefersByIDs() const;
  // A directive of the part blocks: 1 taken, 0 none of them, -1 a failure (recorded).
  int ParsePartDirective(const QLString& sWord, QLString& sLine);
  // The record's first fields: sizes (the size checked against iMinRecordSize), node block ID,
  // name (into the description), colour (red 0 or more) and the with-IDs word.
  bool ReadPartRecordHead(int iMinRecordSize, QLint* piRecordSize, QLint* piDataLength);
  bool WritePartRecordHead(int iRecordSize, int iDataLength, bool bWithIDs);

  QLString m_sName;
  QLString m_sDescription;
  int m_iDescriptionID;
  int m_iPartID;
  int m_iNodeBlockID;
  QLColor* m_pColor;
  bool m_bWithIDs;
  QLubyte m_ubReferNodesByIDs;

 private:
  bool MakeColor(float fRed, float fGreen, float fBlue);
  const char* m_pszNoNodeHash;
  bool m_bDescriptionID;
};
