// The indexed face set block ("*INDEXEDFACESET", type 5): one surface part as polygons over
// the nodes of one node block, with a part name, description, part ID and optional colour.
#pragma once

#include "writer/blocks/qlmpartblock.h"

// References are kept positive and are either node IDs or node indices from 0, depending on the
// reference mode. The end marks of the file exist only in the file.
class QLMIndexedFaceSetBlock : public QLMPartBlock {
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

  // This and the other array getters answer from the loaded data, so they report nothing for a
  // block that is parsed but not yet read.
  int GetNumPolygons() const { return m_aiPolygonStarts.GetNumItems(); }
  int GetNumConnects() const { return m_aiConnects.GetNumItems(); }
  void GetConnects(QLIntArray* paiConnects) const { *paiConnects = m_aiConnects; }
  void GetPolygonStarts(QLIntArray* paiStarts) const { *paiStarts = m_aiPolygonStarts; }
  void GetPolygonIDs(QLIntArray* paiIDs) const { *paiIDs = m_aiPolygonIDs; }
  // Refers to the block's own array, which ClearData empties.
  const QLIntArray& GetConnectsArray() const { return m_aiConnects; }
  const QLIntArray& GetPolygonStartsArray() const { return m_aiPolygonStarts; }
  const QLIntArray& GetPolygonIDsArray() const { return m_aiPolygonIDs; }

  bool SetNumPolygons(int iNumPolygons, int iNumConnects, bool bWithIDs);
  bool AddPolygon(const QLint* piNodes, int iNumNodes, int iPolygonID);
  bool SetPolygons(const QLint* piConnects, int iNumConnects, const QLint* piPolygonStarts,
                   int iNumPolygons);

 private:
  QLIntArray m_aiConnects;
  QLIntArray m_aiPolygonStarts;
  QLIntArray m_aiPolygonIDs;
  // Counts found by ParseBlock, used to size and check the read; building a block in memory does
  // not set them.
  int m_iNumPolygons;
  int m_iNumConnects;
};
