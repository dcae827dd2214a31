// The indexed face set block ("*INDEXEDFACESET", type 5): one surface part as polygons over
// the nodes of one node block, with a part name, description, part ID and optional colour.
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qlcolor.h"

class QLMIndexedFaceSetBlock : public QLMBlock {
 public:
  QLMIndexedFaceSetBlock(QLMParser* pParser, int iBlockID);
  ~QLMIndexedFaceSetBlock() override;

  QLString GetInfoString() override;
  bool CheckReferences() override { return true; }
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override;
  void ClearData() override;

  void SetPartName(const QLString& sName) { m_sName = sName; }
  // The name, or the description when the name is empty (a binary record's name lands there).
  const QLString& GetPartName() const { return m_sName.IsEmpty() ? m_sDescription : m_sName; }
  void SetDescription(const QLString& sDescription) { m_sDescription = sDescription; }
  const QLString& GetDescription() const { return m_sDescription; }
  void SetPartID(int iPartID) { m_iPartID = iPartID; }
  int GetPartID() const { return m_iPartID; }
  void SetNodeBlockID(int iID) { m_iNodeBlockID = iID; }
  int GetNodeBlockID() const { return m_iNodeBlockID; }
  // 0 node indices, 1 node IDs, 255 as the node block says.
  void SetReferNodesByIDs(int iMode) { m_ubReferNodesByIDs = static_cast<QLubyte>(iMode); }
  QLubyte GetReferNodesByIDs() const { return m_ubReferNodesByIDs; }
  const QLColor* GetColor() const { return m_pColor; }
  void SetColor(const QLColor& color);

  int GetNumPolygons() const { return m_aiPolygonStarts.GetNumItems(); }
  int GetNumConnects() const { return m_aiConnects.GetNumItems(); }
  void GetConnects(QLIntArray* paiConnects) const { *paiConnects = m_aiConnects; }
  void GetPolygonStarts(QLIntArray* paiStarts) const { *paiStarts = m_aiPolygonStarts; }
  void GetPolygonIDs(QLIntArray* paiIDs) const { *paiIDs = m_aiPolygonIDs; }
  const QLIntArray& GetConnectsArray() const { return m_aiConnects; }
  const QLIntArray& GetPolygonStartsArray() const { return m_aiPolygonStarts; }
  const QLIntArray& GetPolygonIDsArray() const { return m_aiPolygonIDs; }

  bool SetNumPolygons(int iNumPolygons, int iNumConnects, bool bWithIDs);
  bool AddPolygon(const QLint* piNodes, int iNumNodes, int iPolygonID);
  bool SetPolygons(const QLint* piConnects, int iNumConnects, const QLint* piPolygonStarts,
                   int iNumPolygons);

 private:
  // Whether the references are node IDs (else 0-based node indices) for this block.
  bool RefersByIDs() const;

  QLString m_sName;
  QLString m_sDescription;
  int m_iPartID;
  int m_iNodeBlockID;
  QLColor* m_pColor;
  QLIntArray m_aiConnects;
  QLIntArray m_aiPolygonStarts;
  QLIntArray m_aiPolygonIDs;
  bool m_bWithIDs;
  int m_iNumPolygons;
  int m_iNumConnects;
  QLubyte m_ubReferNodesByIDs;
};
