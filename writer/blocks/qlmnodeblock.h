// The node block ("*NODES", type 0): node coordinates with optional node IDs, which element,
// indexed-face-set and result blocks name by block ID; and the unknown block that passes over
// the viewer's opaque blocks ("*PARTATTRIBUTES", "*SETTINGS", "*ITEMS").
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qlintindex.h"

class QLMNodeBlock : public QLMBlock {
 public:
  QLMNodeBlock(QLMParser* pParser, int iBlockID);
  ~QLMNodeBlock() override;

  QLString GetInfoString() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override;
  void ClearData() override;

  // x, y, z of each node (and its ID when piNodeIDs is given), from position 0 on.
  bool SetNodes(const float* pfNodes, int iNumNodes, const QLint* piNodeIDs);
  bool SetNodes(const QLVectorArray& aNodes, const QLIntArray* paiNodeIDs);
  // Room for exactly iNumNodes nodes (and IDs), to be filled by AddNode.
  bool SetNumNodes(int iNumNodes, bool bWithIDs);
  bool AddNode(const QLVector& node, int iNodeID);
  const QLVectorArray& GetNodes() const;
  QLVectorArray& GetNodes();
  const QLIntArray& GetNodeIDs() const;
  QLIntArray& GetNodeIDs();
  bool HasNodeIDs() const;
  // The position of the node with that ID (without IDs the ID is the position); -1 if none.
  int GetNodeIndex(int iNodeID);

 private:
  bool m_bWithIDs;
  int m_iNumNodes;
  QLVectorArray m_aNodes;
  QLIntArray m_aiNodeIDs;
  QLIntLookup* m_paiSortedIDs;
};

class QLMUnknownBlock : public QLMBlock {
 public:
  QLMUnknownBlock(QLMParser* pParser, int iBlockID, int iTypeNumber);
  ~QLMUnknownBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override { return false; }
  // Record size plus data length of a binary block; -1 for a block of an ASCII file.
  int GetNumItems() override;
  void ClearData() override {}
  int GetTypeNumber() const { return m_iTypeNumber; }

 private:
  int m_iRecordSize;
  int m_iTypeNumber;
};
