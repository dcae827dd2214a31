// The base of the fronts and the fronts of the model geometry: nodes, elements, indexed face
// sets and the geometry block's steps.
#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/api/qlmahandles.h"
#include "writer/blocks/qlmcommon.h"
#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmgeometryblock.h"
#include "writer/blocks/qlmifsblock.h"
#include "writer/blocks/qlmnodeblock.h"

// ---- QLMABlock

QLMABlock::QLMABlock(int iBlockID) : m_iBlockID(iBlockID) { QLMANoteLiveObject(this, QLMA_KIND_BLOCK); }
// The base destructor runs after that of the derived front, so the internal block has already been
// given back when the front leaves the live list.
QLMABlock::~QLMABlock() { QLMAForgetLiveObject(this); }
// The front's own number, set at construction. It is not read from the internal block, so an ID
// that AddAndWrite assigns to the block does not show here.
int QLMABlock::GetBlockID() const { return m_iBlockID; }

// Asks the internal block through the virtual GetQLMBlock, so it cannot be used from this class's
// constructor or destructor. -1 means that the front has no block.
int QLMABlock::GetBlockType() const {
  const QLMBlock* pBlock = GetQLMBlock();
  QLASSERT_TEXT(pBlock, "(pBlock)");
  return pBlock ? pBlock->GetType() : -1;
}

// Fronts replace this through QLMA_FRONT_BLOCK. One that did not would ignore the block, which
// CreateBlock notices because GetQLMBlock does not return the block it passed.
void QLMABlock::SetQLMBlock(QLMBlock*) { QLASSERT(0); }

// ---- QLMANodeBlock

QLMANodeBlock::QLMANodeBlock(int iBlockID, int bWithIDs)
    : QLMABlock(iBlockID), m_pNodeBlock(qlma_new_block<QLMNodeBlock>(iBlockID)), m_bWithIDs(bWithIDs) {
  // A constructor cannot return a status, so a failed allocation is only asserted here; the
  // setters report it later as QLMAERR_ALLOC_ERROR.
  QLASSERT_TEXT(m_pNodeBlock, "(m_pNodeBlock)");
}
// Exchanging the block leaves m_bWithIDs as it was: a fetched front keeps the 0 given by
// CreateBlock even when the stored nodes have IDs. The getters therefore ask the block and not the
// flag.
QLMA_FRONT_BLOCK(QLMANodeBlock, m_pNodeBlock, QLM_NODES)

int QLMANodeBlock::SetNodes(const float* pfCoordinates, int iNumNodes) {
  // A front made with IDs refuses this form, because the null ID array contradicts its flag.
  return SetNodes(pfCoordinates, iNumNodes, nullptr);
}

int QLMANodeBlock::SetNodes(const float* pfCoordinates, int iNumNodes, const int* piNodeIDs) {
  QLMA_NEED(m_pNodeBlock, QLMAERR_ALLOC_ERROR);
  // True when the array and the flag disagree. With the flag set and no IDs both sides are true,
  // without the flag but with IDs both are false; either way the call is refused.
  if ((piNodeIDs == nullptr) == (m_bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  if (!pfCoordinates || iNumNodes <= 0) return QLMAERR_INVALID_PARAMETERS;
  return m_pNodeBlock->SetNodes(pfCoordinates, iNumNodes, piNodeIDs) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// Makes the room that AddNode fills, with room for IDs if the front was made for them, so it has
// to be called before the first AddNode.
int QLMANodeBlock::SetNumNodes(int iNumNodes) {
  QLMA_NEED(m_pNodeBlock, QLMAERR_ALLOC_ERROR);
  return m_pNodeBlock->SetNumNodes(iNumNodes, m_bWithIDs != 0) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// -1 stands for a node without an ID, which is accepted only by a front made without IDs.
int QLMANodeBlock::AddNode(float fX, float fY, float fZ) { return AddNode(fX, fY, fZ, -1); }

int QLMANodeBlock::AddNode(float fX, float fY, float fZ, int iNodeID) {
  QLMA_NEED(m_pNodeBlock, QLMAERR_ALLOC_ERROR);
  // The same agreement as in SetNodes, with the sign in place of the pointer: ID 12 passes when
  // the flag is set, -1 when it is not. 0 is a valid ID.
  if ((iNodeID < 0) == (m_bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  // The flag belongs to the front, the ID room to the block. Before SetNumNodes has run, or after
  // the block was exchanged, the two can differ.
  if (iNodeID >= 0 && !m_pNodeBlock->HasNodeIDs()) return QLMAERR_IDS_NOT_ALLOCATED;
  // Both rooms are looked at first: a node never goes in without the ID it came with.
  const QLVectorArray& nodes = m_pNodeBlock->GetNodes();
  const QLIntArray& ids = m_pNodeBlock->GetNodeIDs();
  // The arrays are not enlarged here. With room for 3 nodes the fourth call finds 3 >= 3 and is
  // refused, and the 3 nodes stay as they were.
  if (nodes.GetNumItems() >= nodes.GetNumAllocated() ||
      (iNodeID >= 0 && ids.GetNumItems() >= ids.GetNumAllocated()))
    return QLMAERR_NOT_ENOUGH_ALLOCATED;
  return m_pNodeBlock->AddNode(QLVector(fX, fY, fZ), iNodeID) ? QLMAERR_OK : QLMAERR_NOT_ENOUGH_ALLOCATED;
}

int QLMANodeBlock::GetNumNodes() const {
  // A count of 0 can also mean that there is no block or that its values could not be read.
  QLMA_DATA(m_pNodeBlock, 0);
  return qlma_ready(m_pNodeBlock) ? m_pNodeBlock->GetNodes().GetNumItems() : 0;
}

// Hands out the vectors as a flat run of floats, x, y, z for each node, which holds only while
// QLVector is three floats in a row. The pointer leads into the block's data, which the destructor
// of the front empties, so the caller must copy what it wants to keep.
const float* QLMANodeBlock::GetNodes() const {
  QLMA_DATA(m_pNodeBlock, nullptr);
  if (!qlma_ready(m_pNodeBlock)) return nullptr;
  const QLVectorArray& a = m_pNodeBlock->GetNodes();
  const QLVector* p = qlma_items(a, a.GetNumItems());
  return p ? &p->x : nullptr;
}

const int* QLMANodeBlock::GetNodeIDs() const {
  QLMA_DATA(m_pNodeBlock, nullptr);
  if (!qlma_ready(m_pNodeBlock)) return nullptr;
  // As many IDs as nodes are demanded, because the caller reads one per node. 5 nodes with 4 IDs
  // or none give null.
  return qlma_items(m_pNodeBlock->GetNodeIDs(), m_pNodeBlock->GetNodes().GetNumItems());
}

// ---- QLMAElementBlock

QLMAElementBlock::QLMAElementBlock(int iBlockID, int bWithIDs, int bReferNodesByIDs)
    : QLMABlock(iBlockID), m_pElementBlock(qlma_new_block<QLMElementBlock>(iBlockID)), m_bWithIDs(bWithIDs) {
  QLASSERT_TEXT(m_pElementBlock, "(m_pElementBlock)");
  // Only the value 1 switches this on; 2 counts as 0, unlike bWithIDs, where any nonzero value is
  // taken as set.
  if (m_pElementBlock) m_pElementBlock->SetReferNodesByIDs(bReferNodesByIDs == 1 ? 1 : 0);
}
QLMA_FRONT_BLOCK(QLMAElementBlock, m_pElementBlock, QLM_ELEMENTS)

void QLMAElementBlock::SetNodeBlockID(int iNodeBlockID) {
  // Without a block the ID is dropped silently, since the method has no result to report it with.
  if (m_pElementBlock) m_pElementBlock->SetNodeBlockID(iNodeBlockID);
}
void QLMAElementBlock::SetPartName(const char* pszName) {
  // The empty second argument turns the macro's return into a plain one, as a void method needs.
  QLMA_NEED(m_pElementBlock, );
  m_pElementBlock->SetPartName(qlma_text(pszName));
}
void QLMAElementBlock::SetPartID(int iPartID) {
  QLMA_NEED(m_pElementBlock, );
  m_pElementBlock->SetPartID(iPartID);
}

namespace {

// The adding methods of the element front: IDs against the front's flag, the arguments, the
// element type, then the block (whose failure text goes to the debug output).
int add_elements(QLMElementBlock* pBlock, int bWithIDs, int iElementType, const int* piElementNodes,
                 int iNumElements, const int* piElementIDs, int iCrossSectionBlockID, int iDirectionsBlockID) {
  QLMA_NEED(pBlock, QLMAERR_ALLOC_ERROR);
  // The flag and the ID array must agree, as for nodes. This comes before the other argument
  // checks, so a disagreement is what the caller hears of first.
  if ((piElementIDs != nullptr) != (bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  if (!piElementNodes || iNumElements < 0) return QLMAERR_INVALID_PARAMETERS;
  const int iType = QLMCommon::ElementTypeFromAPI(iElementType);
  // Checked ahead of the empty count below, so an illegal type is reported even when no elements
  // come with it.
  if (iType == 21) return QLMAERR_ILLEGAL_ELEMENT_TYPE;
  // Nothing to add is a success, but the node array must not be null even then.
  if (iNumElements == 0) return QLMAERR_OK;
  if (pBlock->AddElements(iType, piElementNodes, iNumElements, piElementIDs, iCrossSectionBlockID,
                          iDirectionsBlockID))
    return QLMAERR_OK;
  QLError error;
  // The code is taken into a local error before ShowDebugError fetches the error from the block
  // again with the other flag value. An ID mismatch keeps its own code; other failures become an
  // allocation error.
  pBlock->GetError(&error, false);
  QLMAFile::ShowDebugError(pBlock);
  return error.GetErrorCode() == QL_ERR_ID_MISMATCH ? QLMAERR_ID_MISMATCH : QLMAERR_ALLOC_ERROR;
}

}  // namespace

int QLMAElementBlock::AddElements(int iElementType, const int* piElementNodes, int iNumElements) {
  // Null means no element IDs, and the two -1 mean no cross section block and no directions block.
  return add_elements(m_pElementBlock, m_bWithIDs, iElementType, piElementNodes, iNumElements, nullptr, -1, -1);
}

int QLMAElementBlock::AddElements(int iElementType, const int* piElementNodes, int iNumElements,
                                  const int* piElementIDs) {
  // The ID array may be null here if the front was made without IDs.
  return add_elements(m_pElementBlock, m_bWithIDs, iElementType, piElementNodes, iNumElements, piElementIDs,
                      -1, -1);
}

int QLMAElementBlock::AddElement(int iElementType, const int* piElementNodes) {
  return AddElement(iElementType, piElementNodes, -1);
}

int QLMAElementBlock::AddElement(int iElementType, const int* piElementNodes, int iElementID) {
  // The sign is compared with the flag before a negative ID is turned into a null array below.
  if ((iElementID < 0) == (m_bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  // The address of the parameter serves as an array of one ID.
  return AddElements(iElementType, piElementNodes, 1, iElementID < 0 ? nullptr : &iElementID);
}

int QLMAElementBlock::AddElementsWithCrossSection(int iElementType, const int* piElementNodes,
                                                  int iNumElements, const int* piElementIDs,
                                                  int iCrossSectionBlockID, int iDirectionsBlockID) {
  // The -1 that means none in the plain adding methods is refused here: both blocks have to be
  // named, and 0 is a valid ID for either.
  if (iCrossSectionBlockID < 0 || iDirectionsBlockID < 0) return QLMAERR_INVALID_PARAMETERS;
  return add_elements(m_pElementBlock, m_bWithIDs, iElementType, piElementNodes, iNumElements, piElementIDs,
                      iCrossSectionBlockID, iDirectionsBlockID);
}

int QLMAElementBlock::AddElementWithCrossSection(int iElementType, const int* piElementNodes, int iElementID,
                                                 int iCrossSectionBlockID, int iDirectionsBlockID) {
  // Tested before the element ID, so when both are wrong the caller gets the invalid parameter
  // code.
  if (iCrossSectionBlockID < 0 || iDirectionsBlockID < 0) return QLMAERR_INVALID_PARAMETERS;
  if ((iElementID < 0) == (m_bWithIDs != 0)) return QLMAERR_IDS_NOT_ALLOCATED;
  return AddElementsWithCrossSection(iElementType, piElementNodes, 1, iElementID < 0 ? nullptr : &iElementID,
                                     iCrossSectionBlockID, iDirectionsBlockID);
}

// The node block ID and the part ID are answered without calling qlma_ready, so asking for them
// does not start a read. -1 is the answer without a block.
int QLMAElementBlock::GetNodeBlockID() const { return m_pElementBlock ? m_pElementBlock->GetNodeBlockID() : -1; }
int QLMAElementBlock::GetPartID() const { return m_pElementBlock ? m_pElementBlock->GetPartID() : -1; }
const char* QLMAElementBlock::GetPartName() const {
  // A missing block or a failed read gives the empty text and not null, so the result can be
  // printed directly.
  QLMA_DATA(m_pElementBlock, "");
  return ~m_pElementBlock->GetPartName();
}
int QLMAElementBlock::GetNumElements() const {
  QLMA_DATA(m_pElementBlock, 0);
  return m_pElementBlock->GetNumElements();
}
int QLMAElementBlock::GetNumElementNodes() const {
  QLMA_DATA(m_pElementBlock, 0);
  return m_pElementBlock->GetNumElementNodes();
}
int QLMAElementBlock::HasElementIDs() const {
  QLMA_DATA(m_pElementBlock, 0);
  return m_pElementBlock->HasElementIDs() ? 1 : 0;
}
int QLMAElementBlock::GetReferNodesByIDs() const {
  QLMA_DATA(m_pElementBlock, 0);
  // Reduced to 0 or 1 by the same rule as in the constructor: only a stored 1 counts as yes.
  return m_pElementBlock->GetReferNodesByIDs() == 1 ? 1 : 0;
}
int QLMAElementBlock::GetNumElementGroups() const {
  QLMA_DATA(m_pElementBlock, 0);
  // Sets the range of the group index in the two methods below, which runs from 0 to this count
  // less 1.
  return m_pElementBlock->GetNumElementGroups();
}

// To be called before GetElementGroup, which is given no array lengths: the two counts from here
// tell the caller how much to allocate. The type goes back through the inverse of the conversion
// used when adding, so the caller sees its own numbering.
int QLMAElementBlock::GetElementGroupInfo(int iGroupIndex, int* piElementType, int* piNumElements,
                                          int* piNumElementNodes) const {
  QLMA_DATA(m_pElementBlock, QLMAERR_ALLOC_ERROR);
  if (iGroupIndex < 0 || iGroupIndex >= m_pElementBlock->GetNumElementGroups()) return QLMAERR_INVALID_PARAMETERS;
  QLASSERT_TEXT(piElementType && piNumElements && piNumElementNodes,
                "(piElementType && piNumElements && piNumElementNodes)");
  // All three results are required, and nothing is written to any of them when one is null.
  if (!piElementType || !piNumElements || !piNumElementNodes) return QLMAERR_INVALID_PARAMETERS;
  const QLMElementGroup* pGroup = m_pElementBlock->GetElementGroup(iGroupIndex);
  *piElementType = QLMCommon::ElementTypeToAPI(pGroup->iType);
  *piNumElements = pGroup->iNumElements;
  *piNumElementNodes = pGroup->aiElementNodes.GetNumItems();
  return QLMAERR_OK;
}

// Copies into arrays of the caller. A group of 2 elements with 8 node entries needs 8 ints for the
// nodes and, if IDs are wanted, 2 for the IDs.
int QLMAElementBlock::GetElementGroup(int iGroupIndex, int* piElementNodes, int* piElementIDs) const {
  QLMA_DATA(m_pElementBlock, QLMAERR_ALLOC_ERROR);
  if (iGroupIndex < 0 || iGroupIndex >= m_pElementBlock->GetNumElementGroups()) return QLMAERR_INVALID_PARAMETERS;
  QLASSERT_TEXT(piElementNodes, "(piElementNodes)");
  if (!piElementNodes) return QLMAERR_INVALID_PARAMETERS;
  const QLMElementGroup* pGroup = m_pElementBlock->GetElementGroup(iGroupIndex);
  const QLIntArray& nodes = pGroup->aiElementNodes;
  for (int i = 0; i < nodes.GetNumItems(); ++i) piElementNodes[i] = nodes[i];
  // IDs are copied only when the group holds one per element.
  const int* pIDs = qlma_items(pGroup->aiElementIDs, pGroup->iNumElements);
  // A null ID array means that the caller does not want them. If the group has none, the array is
  // left untouched and the result is still QLMAERR_OK, so HasElementIDs should be asked first.
  if (piElementIDs && pIDs)
    for (int i = 0; i < pGroup->iNumElements; ++i) piElementIDs[i] = pIDs[i];
  return QLMAERR_OK;
}

// ---- QLMAIndexedFaceSetBlock

QLMAIndexedFaceSetBlock::QLMAIndexedFaceSetBlock(int iBlockID, int bReferNodesByIDs)
    : QLMABlock(iBlockID), m_pIFSBlock(qlma_new_block<QLMIndexedFaceSetBlock>(iBlockID)) {
  QLASSERT_TEXT(m_pIFSBlock, "(m_pIFSBlock)");
  // As in the element front, only the value 1 makes the faces refer to nodes by ID.
  if (m_pIFSBlock) m_pIFSBlock->SetReferNodesByIDs(bReferNodesByIDs == 1 ? 1 : 0);
}
QLMA_FRONT_BLOCK(QLMAIndexedFaceSetBlock, m_pIFSBlock, QLM_INDEXEDFACESET)

void QLMAIndexedFaceSetBlock::SetNodeBlockID(int iNodeBlockID) {
  QLMA_NEED(m_pIFSBlock, );
  m_pIFSBlock->SetNodeBlockID(iNodeBlockID);
}
void QLMAIndexedFaceSetBlock::SetPartName(const char* pszName) {
  QLMA_NEED(m_pIFSBlock, );
  m_pIFSBlock->SetPartName(qlma_text(pszName));
}
void QLMAIndexedFaceSetBlock::SetPartID(int iPartID) {
  QLMA_NEED(m_pIFSBlock, );
  m_pIFSBlock->SetPartID(iPartID);
}

int QLMAIndexedFaceSetBlock::SetPolygons(const int* piConnects, int iNumConnects, const int* piPolygonStarts,
                                         int iNumPolygons) {
  QLMA_NEED(m_pIFSBlock, QLMAERR_ALLOC_ERROR);
  // Empty input is an error here, while the element front accepts a count of 0.
  if (!piConnects || !piPolygonStarts || iNumConnects < 1 || iNumPolygons < 1) return QLMAERR_INVALID_PARAMETERS;
  return m_pIFSBlock->SetPolygons(piConnects, iNumConnects, piPolygonStarts, iNumPolygons) ? QLMAERR_OK
                                                                                           : QLMAERR_ALLOC_ERROR;
}

int QLMAIndexedFaceSetBlock::SetNumPolygons(int iNumPolygons, int iNumConnects) {
  QLMA_NEED(m_pIFSBlock, QLMAERR_ALLOC_ERROR);
  if (iNumPolygons < 1 || iNumConnects < 1) return QLMAERR_INVALID_PARAMETERS;
  // Makes the room for AddPolygon, both for the polygons and for their node entries together. Two
  // triangles and a quadrilateral need 3 polygons and 10 connects.
  return m_pIFSBlock->SetNumPolygons(iNumPolygons, iNumConnects, false) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMAIndexedFaceSetBlock::AddPolygon(const int* piPolygonNodes, int iNumNodes) {
  QLMA_NEED(m_pIFSBlock, QLMAERR_ALLOC_ERROR);
  if (!piPolygonNodes || iNumNodes < 1) return QLMAERR_INVALID_PARAMETERS;
  // A failure is reported as missing room, so SetNumPolygons has to come before the first polygon
  // and be given large enough totals.
  return m_pIFSBlock->AddPolygon(piPolygonNodes, iNumNodes, -1) ? QLMAERR_OK : QLMAERR_NOT_ENOUGH_ALLOCATED;
}

// Like their element counterparts, these two answer without starting a read.
int QLMAIndexedFaceSetBlock::GetNodeBlockID() const { return m_pIFSBlock ? m_pIFSBlock->GetNodeBlockID() : -1; }
int QLMAIndexedFaceSetBlock::GetPartID() const { return m_pIFSBlock ? m_pIFSBlock->GetPartID() : -1; }
const char* QLMAIndexedFaceSetBlock::GetPartName() const {
  QLMA_DATA(m_pIFSBlock, "");
  return ~m_pIFSBlock->GetPartName();
}
int QLMAIndexedFaceSetBlock::GetNumPolygons() const {
  QLMA_DATA(m_pIFSBlock, 0);
  return m_pIFSBlock->GetNumPolygons();
}
int QLMAIndexedFaceSetBlock::GetNumConnects() const {
  QLMA_DATA(m_pIFSBlock, 0);
  return m_pIFSBlock->GetNumConnects();
}
int QLMAIndexedFaceSetBlock::GetReferNodesByIDs() const {
  QLMA_DATA(m_pIFSBlock, 0);
  // A 0 may also stand for a block whose values could not be read.
  return m_pIFSBlock->GetReferNodesByIDs() == 1 ? 1 : 0;
}

// ---- QLMAGeometryBlock

namespace {

// The element (bElements) or indexed face set list of a step, the step made when there is
// none; a step made by an adding call takes its number as geometry ID.
QLIntArray* geometry_list(QLMTessraGeometryBlock* pBlock, int iStep, bool bElements, bool bAdding) {
  // Element blocks and face sets of one step number share a single step, so whichever call comes
  // first makes it and the other finds it.
  bool bMade = false;
  QLMGeometryStep* pStep = qlma_step_by_number<QLMGeometryStep>(pBlock, iStep, &bMade);
  if (!pStep) return nullptr;
  // A step that already exists keeps its geometry ID. Adding a block to a new step 3 sets the ID
  // to 3; a step made by a setting call keeps the value from its constructor.
  if (bMade && bAdding) pStep->iGeometryID = iStep;
  // The list lies inside the step, which the geometry block owns, so the caller fills it in place
  // and must not delete it.
  return bElements ? &pStep->aiElementBlockIDs : &pStep->aiIFSBlockIDs;
}

int set_geometry_list(QLMTessraGeometryBlock* pBlock, const int* piIDs, int n, int iStep, bool bElements) {
  QLMA_NEED(pBlock, QLMAERR_ALLOC_ERROR);
  // A count of 0 is allowed, even with a null array, and empties the list; for a step number not
  // yet present it makes a step with empty lists. The result-step blocks differ, as they refuse a
  // count below 1.
  if (n < 0 || (n > 0 && !piIDs)) return QLMAERR_INVALID_PARAMETERS;
  QLIntArray* pList = geometry_list(pBlock, iStep, bElements, false);
  // The old list is freed before the new values go in, so after an allocation failure the former
  // IDs are gone.
  return pList ? qlma_set_ids(pList, piIDs, n) : QLMAERR_ALLOC_ERROR;
}

int add_geometry_block(QLMTessraGeometryBlock* pBlock, int iID, int iStep, bool bElements) {
  QLMA_NEED(pBlock, QLMAERR_ALLOC_ERROR);
  QLIntArray* pList = geometry_list(pBlock, iStep, bElements, true);
  // Appends without looking for the ID in the list, so adding block 4 twice lists it twice.
  return pList ? qlma_add_id(pList, iID) : QLMAERR_ALLOC_ERROR;
}

}  // namespace

QLMAGeometryBlock::QLMAGeometryBlock()
    : QLMABlock(1), m_pTessraGeometryBlock(qlma_new_block<QLMTessraGeometryBlock>(1)) {
  // The front and its block both start with the fixed ID 1, so there is no ID argument.
  QLASSERT_TEXT(m_pTessraGeometryBlock, "(m_pTessraGeometryBlock)");
}
QLMA_FRONT_BLOCK(QLMAGeometryBlock, m_pTessraGeometryBlock, QLM_TESSRAGEOMETRY)

void QLMAGeometryBlock::SetName(const char* pszName) {
  QLMA_NEED(m_pTessraGeometryBlock, );
  m_pTessraGeometryBlock->SetName(qlma_text(pszName));
}
int QLMAGeometryBlock::SetGeometryIFSBlocks(const int* piBlockIDs, int iNumBlocks) {
  // The forms without a step use step number 1, which is a number and not an index.
  return SetGeometryIFSBlocks(piBlockIDs, iNumBlocks, 1);
}
int QLMAGeometryBlock::SetGeometryIFSBlocks(const int* piBlockIDs, int iNumBlocks, int iStep) {
  // The last argument picks the list: false for face sets, true for element blocks.
  return set_geometry_list(m_pTessraGeometryBlock, piBlockIDs, iNumBlocks, iStep, false);
}
int QLMAGeometryBlock::AddGeometryIFSBlock(int iBlockID) { return AddGeometryIFSBlock(iBlockID, 1); }
int QLMAGeometryBlock::AddGeometryIFSBlock(int iBlockID, int iStep) {
  return add_geometry_block(m_pTessraGeometryBlock, iBlockID, iStep, false);
}
int QLMAGeometryBlock::SetGeometryElementBlocks(const int* piBlockIDs, int iNumBlocks) {
  return SetGeometryElementBlocks(piBlockIDs, iNumBlocks, 1);
}
int QLMAGeometryBlock::SetGeometryElementBlocks(const int* piBlockIDs, int iNumBlocks, int iStep) {
  return set_geometry_list(m_pTessraGeometryBlock, piBlockIDs, iNumBlocks, iStep, true);
}
int QLMAGeometryBlock::AddGeometryElementBlock(int iBlockID) { return AddGeometryElementBlock(iBlockID, 1); }
int QLMAGeometryBlock::AddGeometryElementBlock(int iBlockID, int iStep) {
  return add_geometry_block(m_pTessraGeometryBlock, iBlockID, iStep, true);
}

int QLMAGeometryBlock::GetNumSteps() const {
  QLMA_DATA(m_pTessraGeometryBlock, 0);
  return m_pTessraGeometryBlock->GetNumSteps();
}
int QLMAGeometryBlock::GetNumElementBlocks(int iStepIndex) const {
  QLMA_DATA(m_pTessraGeometryBlock, QLMAERR_INVALID_PARAMETERS);
  // The index counts from 0 and is not the step number: with steps 1, 5 and 9, index 1 is step 5.
  // A bad index and a failed read give the same code.
  if (iStepIndex < 0 || iStepIndex >= m_pTessraGeometryBlock->GetNumSteps()) return QLMAERR_INVALID_PARAMETERS;
  return m_pTessraGeometryBlock->GetStepConst(iStepIndex)->aiElementBlockIDs.GetNumItems();
}
int QLMAGeometryBlock::GetStepNumber(int iStepIndex) const {
  QLMA_DATA(m_pTessraGeometryBlock, QLMAERR_INVALID_PARAMETERS);
  return qlma_step_number(m_pTessraGeometryBlock, iStepIndex);
}
int QLMAGeometryBlock::GetStepIndex(int iStep) const {
  QLMA_DATA(m_pTessraGeometryBlock, -1);
  // Takes a step number and gives the index of the step in force there, not just of an exact
  // match. With steps 1 and 5, step 3 still falls to index 0; a number below 1 gives -1.
  return qlma_step_index(m_pTessraGeometryBlock, iStep);
}
const int* QLMAGeometryBlock::GetElementBlocks(int iStepIndex) const {
  QLMA_DATA(m_pTessraGeometryBlock, nullptr);
  if (iStepIndex < 0 || iStepIndex >= m_pTessraGeometryBlock->GetNumSteps()) return nullptr;
  const QLIntArray& a = m_pTessraGeometryBlock->GetStepConst(iStepIndex)->aiElementBlockIDs;
  // An empty list also gives null, so GetNumElementBlocks is needed to tell it from a bad index.
  // The pointer leads into the step's own list, and a later set or add call on that step may make
  // it invalid.
  return qlma_items(a, a.GetNumItems());
}
