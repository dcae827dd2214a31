// The element block ("*ELEMENTS", type 6): the elements of one part in groups of one element
// type, over the nodes of one node block, with the part's name, ID and description and, per
// group, the IDs of a cross-section and a directions block.
#pragma once

#include "writer/blocks/qlmpartblock.h"
#include "writer/foundation/qltemplatearray.h"

struct QLMElementGroup {
  int iType = 22;  // internal element type; 22 "NULL" until known
  int iNumElements = 0;
  QLIntArray aiElementNodes;  // iNumElements x the type's node count
  QLIntArray aiElementIDs;    // one per element, or empty
  int iCrossSectionBlockID = -1;
  int iDirectionsBlockID = -1;
};

class QLMElementBlock : public QLMPartBlock {
 public:
  QLMElementBlock(QLMParser* pParser, int iBlockID);
  ~QLMElementBlock() override;

  QLString GetInfoString() override;
  bool CheckReferences() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override;
  void ClearData() override;

  // Appends elements of one internal type (0-based node indices or node IDs as the mode
  // says); consecutive calls with the same type and blocks extend one group.
  bool AddElements(int iType, const QLint* piElementNodes, int iNumElements,
                   const QLint* piElementIDs, int iCrossSectionBlockID, int iDirectionsBlockID);
  bool AddElementGroup(QLMElementGroup* pGroup);

  int GetNumElementGroups() const { return m_apElementGroups.GetSize(); }
  QLMElementGroup* GetElementGroup(int iEltGroupIdx) const;
  int GetNumElementsInGroup(int iEltGroupIdx) const;
  int GetNumElements() const;
  int GetNumElementNodes() const;
  bool HasElementIDs() const;
  int GetElementID(int iIndex) const;
  int GetElementIndex(int iElementID) const;
  bool GetElementIDs(QLIntArray* paiElementIDs);

 private:
  bool ReadElementGroupData(QLMElementGroup* pGroup);
  bool NewGroup(int iType);
  void DeleteGroups();

  bool m_bWithGroupRecords;
  QLTemplateArray<QLMElementGroup*> m_apElementGroups;
};
