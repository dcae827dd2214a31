// The result block ("*RESULTS", type 8): one set of result values (one or three components)
// of the items of another block, per node, element, face, element node, element face or
// element face node, with optional item IDs.
#pragma once

#include <memory>

#include "writer/blocks/qlmblock.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qlintindex.h"

enum : int {
  QLM_RESMAP_NODE = 0,
  QLM_RESMAP_ELEMENT = 1,
  QLM_RESMAP_FACE = 2,
  QLM_RESMAP_ELEMENT_NODE = 3,
  QLM_RESMAP_ELEMENT_FACE = 4,
  QLM_RESMAP_ELEMENT_FACE_NODE = 5,
};

class QLMResultBlock : public QLMBlock {
 public:
  QLMResultBlock(QLMParser* pParser, int iBlockID);
  ~QLMResultBlock() override;

  QLString GetInfoString() override;
  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  // Packs the block's binary data section as it stands, ahead of its write into a compressed
  // file: the write then takes the stream in place of packing it (when the section is still
  // those bytes) and forgets it. Touches nothing but the block: blocks may be packed on several
  // threads at once. False (nothing kept) when the memory cannot be had or bzip2 fails, or for
  // a section a compressed file stores unpacked.
  bool PackSection();
  int GetNumItems() override;
  void ClearData() override;

  void SetDimension(int iDimension) { m_iDimension = iDimension; }
  int GetDimension() const { return m_iDimension; }
  void SetResultMapping(int iMapping) { m_iResultMapping = iMapping; }
  int GetResultMapping() const { return m_iResultMapping; }
  void SetMapToBlockID(int iID) { m_iMapToBlockID = iID; }
  // The map-to block ID when iMapping is the block's mapping or -1, else -1.
  int GetMapToBlockID(int iMapping) const {
    return (iMapping == -1 || iMapping == m_iResultMapping) ? m_iMapToBlockID : -1;
  }
  int GetNumResults() const;
  bool HasMapToItemIDs() const;

  bool SetNumResults(int iNumResults, bool bWithIDs, bool bSetCounts);
  bool AddResult(float fValue, int iID);
  bool AddResult3D(const QLVector& value, int iID);
  bool SetResult(int iIndex, float fValue, int iID);
  bool SetResult3D(int iIndex, const QLVector& value, int iID);
  bool SetResults(const float* pfResults, int iNumResults, const QLint* piIDs);
  bool SetResults(const QLFloatArray& afResults, const QLIntArray* paiIDs);
  bool SetResults(const QLVectorArray& aResults, const QLIntArray* paiIDs);
  // The values as the block holds them (no read; for a block built in memory or read).
  const QLFloatArray& GetHeldResults() const { return m_afResults; }
  const QLVectorArray& GetHeldResults3D() const { return m_aResults3D; }
  const QLIntArray& GetHeldItemIDs() const { return m_aiMapToItemIDs; }
  // Whether AddResult finds room for one more value (and, with bWithID, its ID).
  bool HasRoomForResult(bool bWithID) const;
  // The values after ReadBlockData; null when they cannot be read or are of the other
  // dimension (or, for the IDs, when the block has none).
  const QLFloatArray* GetResults();
  const QLVectorArray* GetResults3D();
  const QLIntArray* GetMapToItemIDs();
  // The position of the result of an item ID (without IDs the ID is the position); -1 if none.
  int GetResultIndex(int iID);

 private:
  // Items i0 .. i1-1 of a section with item IDs into p: each ID, then its value(s).
  void PutItems(unsigned char* p, int i0, int i1) const;

  QLIntArray m_aiMapToItemIDs;
  QLFloatArray m_afResults;
  QLVectorArray m_aResults3D;
  bool m_bWithItemIDs;
  int m_iNumResults;
  int m_iDimension;
  int m_iMapToBlockID;
  int m_iResultMapping;
  QLIntLookup* m_paiSortedIDs;
  std::unique_ptr<QLMPackedSection> m_pPacked;
};
