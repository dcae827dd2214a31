// The fronts' rules, front by front: IDs against the front's flag, reserved room, dimensions,
// element types, step search, indices outside the block (refused in both builds), and what the
// getters hand out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "writer/api/qlma.hpp"
#include "writer/blocks/qlmgeometryblock.h"
#include "writer/blocks/qlmpositionresultblocks.h"
#include "writer/blocks/qlmpropertiesblock.h"
#include "writer/blocks/qlmresultblock.h"

namespace {

// The largest finite float. The getters below return it where there is no value: an index outside
// the block, a step without a record, a matrix column that is not stored. It is compared with
// exact equality, so this literal must round to the same float as the one the fronts use.
const float U = 3.4028235e38f;

// Copies what a getter points to, so that a whole array is compared in one expectation. A null
// pointer gives an empty vector and n is not looked at, so a missing array fails the comparison
// and does not crash the test. For any other pointer, n must not exceed what it holds.
std::vector<float> floats(const float* p, int n) { return p ? std::vector<float>(p, p + n) : std::vector<float>(); }
// The int form is often called with a count getter as n. That getter may return an error code
// instead of a count, which does no harm as long as the pointer getter returns null for the same
// index.
std::vector<int> ints(const int* p, int n) { return p ? std::vector<int>(p, p + n) : std::vector<int>(); }

// ---- the base

TEST(QlmaBlockBase, SetQLMBlockTakesOnlyABlockOfItsType) {
  QLMANodeBlock nodes(1, 0);
  QLMBlock* pOwn = nodes.GetQLMBlock();
  // A setter that released the old block before it took the new one would bring the count to 0
  // here, and the two checks below would read a destroyed block.
  nodes.SetQLMBlock(pOwn);  // the block it holds: alive, held once
  EXPECT_EQ(nodes.GetQLMBlock(), pOwn);
  EXPECT_EQ(pOwn->GetRefCount(), 1);
  QLMAResultBlock result(1, 1, 0, 0);
  // A block of another type and a null pointer are both refused without a return code. The node
  // front keeps its own block, and the result block's count stays 1, so a refusal takes no
  // reference.
  nodes.SetQLMBlock(result.GetQLMBlock());
  nodes.SetQLMBlock(nullptr);
  EXPECT_EQ(nodes.GetQLMBlock(), pOwn);
  EXPECT_EQ(result.GetQLMBlock()->GetRefCount(), 1);
  QLMANodeBlock other(2, 0);
  // Two fronts now share one block, hence the count of 2. The block was made under ID 1, yet this
  // front goes on reporting 2, the ID it was constructed with.
  other.SetQLMBlock(pOwn);
  EXPECT_EQ(pOwn->GetRefCount(), 2);
  EXPECT_EQ(other.GetBlockID(), 2);
  EXPECT_EQ(other.GetBlockType(), 0);
}

// Builds twenty fronts through the base class and checks type and ID on the front, then the ID
// again on the block it holds. Expectations are paired with fronts by position alone, so a front
// added to the list needs its pair at the same place in kExpected.
TEST(QlmaBlockBase, IDsAndTypesOfEveryFront) {
  // The fronts are destroyed through pointers to the base class, which therefore needs a virtual
  // destructor.
  std::vector<std::unique_ptr<QLMABlock>> fronts;
  fronts.emplace_back(new QLMANodeBlock(3, 0));
  fronts.emplace_back(new QLMAIndexedFaceSetBlock(3, 0));
  fronts.emplace_back(new QLMAElementBlock(3, 0, 0));
  fronts.emplace_back(new QLMAGeometryBlock());
  fronts.emplace_back(new QLMAResultBlock(3, 1, 0, 0));
  fronts.emplace_back(new QLMAScalarBlock(3));
  fronts.emplace_back(new QLMAVectorBlock(3));
  fronts.emplace_back(new QLMA2DPlotCurvesBlock(3));
  fronts.emplace_back(new QLMAInternalStringBlock(3));
  fronts.emplace_back(new QLMAPositionResultBlock(3, 1, 1));
  fronts.emplace_back(new QLMAElementPositionResultBlock(3));
  fronts.emplace_back(new QLMAMatrixResultBlock(3));
  fronts.emplace_back(new QLMATransformationBlock(3));
  fronts.emplace_back(new QLMACrossSectionBlock(3));
  fronts.emplace_back(new QLMADirectionsBlock(3));
  fronts.emplace_back(new QLMAPropertiesBlockSimple(108));
  fronts.emplace_back(new QLMAStateInfoBlock());
  fronts.emplace_back(new QLMADisplacementBlock(3));
  fronts.emplace_back(new QLMASetBlock(3, 0));
  fronts.emplace_back(new QLMA2DPlotDataBlock(3));
  // Each pair is block type, then block ID. Most constructors were given 3 as the ID and report
  // it. Types 7 and 30 take no ID and report 1. Types 29 and 32 report -1, because their first
  // argument is a property class or a set ID: the set built with 3 has block ID -1.
  const std::vector<std::pair<int, int>> kExpected = {
      {0, 3}, {5, 3}, {6, 3}, {7, 1}, {8, 3}, {9, 3}, {10, 3}, {15, 3}, {21, 3}, {22, 3},
      {23, 3}, {25, 3}, {26, 3}, {27, 3}, {28, 3}, {29, -1}, {30, 1}, {31, 3}, {32, -1}, {33, 3}};
  // This has to stop the test on a mismatch, because the loop runs over the fronts and would
  // otherwise read past the end of kExpected.
  ASSERT_EQ(fronts.size(), kExpected.size());
  for (size_t i = 0; i < fronts.size(); ++i) {
    EXPECT_EQ(fronts[i]->GetBlockType(), kExpected[i].first) << i;
    EXPECT_EQ(fronts[i]->GetBlockID(), kExpected[i].second) << i;
    EXPECT_EQ(fronts[i]->GetQLMBlock()->GetBlockID(), kExpected[i].second) << i;
  }
}

// ---- nodes

TEST(QlmaNodeBlock, IDsMustMatchTheFrontsFlag) {
  const float af[] = {0, 0, 0};
  const int ai[] = {4};
  // The second argument is the flag: 1 means that each node comes with an ID, 0 that none does. A
  // mismatch gives the same error code in both directions.
  QLMANodeBlock withIDs(1, 1), without(2, 0);
  // Room is reserved first, so that the refusals below can only come from the flag and not from a
  // full block.
  ASSERT_EQ(withIDs.SetNumNodes(1), QLMAERR_OK);
  ASSERT_EQ(without.SetNumNodes(1), QLMAERR_OK);
  EXPECT_EQ(withIDs.AddNode(0, 0, 0), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(withIDs.SetNodes(af, 1), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(without.AddNode(0, 0, 0, 4), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(without.SetNodes(af, 1, ai), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(withIDs.GetNumNodes(), 0);
  EXPECT_EQ(without.GetNumNodes(), 0);
}

TEST(QlmaNodeBlock, RoomArgumentsAndReplacement) {
  QLMANodeBlock nodes(1, 0);
  // AddNode does not make room by itself; without an earlier SetNumNodes even the first node is
  // refused.
  EXPECT_EQ(nodes.AddNode(0, 0, 0), QLMAERR_NOT_ENOUGH_ALLOCATED);
  // Zero nodes is an allocation error here, while SetNumResults(0) on a result front is an invalid
  // parameter. Callers that compare codes must keep the two apart.
  EXPECT_EQ(nodes.SetNumNodes(0), QLMAERR_ALLOC_ERROR);
  ASSERT_EQ(nodes.SetNumNodes(2), QLMAERR_OK);
  EXPECT_EQ(nodes.AddNode(1, 0, 0), QLMAERR_OK);
  EXPECT_EQ(nodes.AddNode(2, 0, 0), QLMAERR_OK);
  EXPECT_EQ(nodes.AddNode(3, 0, 0), QLMAERR_NOT_ENOUGH_ALLOCATED);
  EXPECT_EQ(nodes.GetNumNodes(), 2);
  const float af8[24] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8};
  const float af5[15] = {};
  EXPECT_EQ(nodes.SetNodes(af5, 0), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(nodes.SetNodes(nullptr, 5), QLMAERR_INVALID_PARAMETERS);
  // SetNodes, unlike AddNode, makes its own room: eight nodes go into a block that had room for
  // two.
  ASSERT_EQ(nodes.SetNodes(af8, 8), QLMAERR_OK);
  ASSERT_EQ(nodes.SetNodes(af5, 5), QLMAERR_OK);  // the first five replaced, the rest kept
  ASSERT_EQ(nodes.GetNumNodes(), 8);
  // Offset 12 is node 4, at three floats a node. The window therefore shows the last replaced node
  // as zeros, followed by nodes 5 to 7 with their old values 6, 7 and 8.
  EXPECT_EQ(floats(nodes.GetNodes() + 12, 12), (std::vector<float>{0, 0, 0, 6, 6, 6, 7, 7, 7, 8, 8, 8}));
  EXPECT_EQ(nodes.GetNodeIDs(), nullptr);
  QLMANodeBlock empty(2, 0);
  EXPECT_EQ(empty.GetNodes(), nullptr);
}

TEST(QlmaNodeBlock, ANodeNeverGoesInWithoutItsID) {
  QLMANodeBlock nodes(1, 1);
  ASSERT_EQ(nodes.SetNumNodes(1), QLMAERR_OK);
  EXPECT_EQ(nodes.AddNode(0, 0, 0, 5), QLMAERR_OK);
  // The only place is taken, so node and ID are refused together. The count and the ID list below
  // show that neither was stored.
  EXPECT_EQ(nodes.AddNode(1, 0, 0, 6), QLMAERR_NOT_ENOUGH_ALLOCATED);
  EXPECT_EQ(nodes.GetNumNodes(), 1);
  EXPECT_EQ(ints(nodes.GetNodeIDs(), 1), std::vector<int>{5});
  // A block whose ID room is full while node room is left refuses before it adds the node.
  QLMANodeBlock other(2, 1);
  const float af[] = {0, 0, 0, 1, 1, 1};
  const int ai[] = {7, 8};
  ASSERT_EQ(other.SetNodes(af, 2, ai), QLMAERR_OK);
  EXPECT_EQ(other.AddNode(2, 2, 2, 9), QLMAERR_NOT_ENOUGH_ALLOCATED);
  EXPECT_EQ(other.GetNumNodes(), 2);
}

// ---- elements

TEST(QlmaElementBlock, ElementTypes) {
  // One element type to try. An iReadBack of -1 marks a type that must be refused and must leave
  // no group behind.
  struct Case {
    int iType;
    int iResult;
    int iReadBack;  // the group's type afterwards
  };
  // 0 names no type, 17 is the second code of two-node beams (read back as 1), 21 the
  // thirteen-node pyramid, 22 the sixteen-node hexahedron.
  const std::vector<Case> kCases = {
      {0, QLMAERR_ILLEGAL_ELEMENT_TYPE, -1}, {17, QLMAERR_OK, 1}, {21, QLMAERR_OK, 21}, {1, QLMAERR_OK, 1},
      {22, QLMAERR_OK, 22}, {23, QLMAERR_ILLEGAL_ELEMENT_TYPE, -1}, {999, QLMAERR_ILLEGAL_ELEMENT_TYPE, -1},
      {-1, QLMAERR_ILLEGAL_ELEMENT_TYPE, -1},
  };
  // AddElement gets no array length; the element type decides how many indices belong to the
  // element. The array must therefore cover the largest type accepted below, the one with sixteen
  // nodes.
  const int aiNodes[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (const Case& c : kCases) {
    // A new front for each case, so that group 0 can only be the one this case has made.
    QLMAElementBlock elements(1, 0, 0);
    EXPECT_EQ(elements.AddElement(c.iType, aiNodes), c.iResult) << c.iType;
    int iType = -1, n = 0, nNodes = 0;
    if (c.iReadBack < 0) {
      EXPECT_EQ(elements.GetNumElementGroups(), 0) << c.iType;
      continue;
    }
    ASSERT_EQ(elements.GetElementGroupInfo(0, &iType, &n, &nNodes), QLMAERR_OK);
    EXPECT_EQ(iType, c.iReadBack);
    EXPECT_EQ(n, 1);
  }
}

TEST(QlmaElementBlock, GroupsIDsAndArguments) {
  const int aiBeam[] = {0, 1}, aiTri[] = {0, 1, 2};
  // The second argument says whether elements carry IDs, the third whether their nodes are
  // referred to by ID. Here elements have no IDs, but nodes are named by theirs.
  QLMAElementBlock elements(1, 0, 1);
  EXPECT_EQ(elements.GetReferNodesByIDs(), 1);
  EXPECT_EQ(elements.AddElement(1, aiBeam), QLMAERR_OK);
  EXPECT_EQ(elements.AddElement(1, aiBeam), QLMAERR_OK);
  EXPECT_EQ(elements.AddElement(3, aiTri), QLMAERR_OK);
  EXPECT_EQ(elements.AddElement(1, aiBeam), QLMAERR_OK);
  // A group is a run of equal elements, not a collection by type: beam, beam, then triangle, then
  // beam give three groups, since the last beam does not go back to group 0. The node count is 2 +
  // 2 + 3 + 2 = 9.
  EXPECT_EQ(elements.GetNumElementGroups(), 3);
  EXPECT_EQ(elements.GetNumElements(), 4);
  EXPECT_EQ(elements.GetNumElementNodes(), 9);
  // The last two arguments are the IDs of two further blocks, and both must be given. This call
  // lacks the first and the next one the second, and both are refused. The -1 before them only
  // means that the element has no ID.
  EXPECT_EQ(elements.AddElementWithCrossSection(1, aiBeam, -1, -1, 2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(elements.AddElementsWithCrossSection(1, aiBeam, 1, nullptr, 2, -1), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(elements.AddElementWithCrossSection(1, aiBeam, -1, 2, 3), QLMAERR_OK);
  EXPECT_EQ(elements.GetNumElementGroups(), 4);  // other blocks, a group of their own
  // The front was made without element IDs, so an element that brings one is refused, just as a
  // node is.
  EXPECT_EQ(elements.AddElement(1, aiBeam, 5), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(elements.AddElements(1, nullptr, 1), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(elements.AddElements(1, aiBeam, -1), QLMAERR_INVALID_PARAMETERS);
  // Zero elements count as success and start no empty group: there are still four afterwards. A
  // null array or a negative count is an error.
  EXPECT_EQ(elements.AddElements(1, aiBeam, 0), QLMAERR_OK);
  EXPECT_EQ(elements.GetNumElementGroups(), 4);
  int iType = 0, n = 0, nNodes = 0;
  // The groups are 0 to 3, so 4 is the first index outside. A null output pointer is refused as
  // well, even when the group exists.
  EXPECT_EQ(elements.GetElementGroupInfo(4, &iType, &n, &nNodes), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(elements.GetElementGroupInfo(-1, &iType, &n, &nNodes), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(elements.GetElementGroupInfo(0, &iType, nullptr, &nNodes), QLMAERR_INVALID_PARAMETERS);
  // The buffers start with values that are no results. The -7 entries must survive the call below,
  // which shows that the ID buffer is left alone for a group without IDs. Group 0 needs four node
  // entries, two beams of two nodes; the caller has to size the buffer, as the call takes no
  // length.
  int aiCopy[4] = {-1, -1, -1, -1}, aiIDs[2] = {-7, -7};
  EXPECT_EQ(elements.GetElementGroup(4, aiCopy, nullptr), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(elements.GetElementGroup(0, nullptr, nullptr), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(elements.GetElementGroup(0, aiCopy, aiIDs), QLMAERR_OK);
  EXPECT_EQ(std::vector<int>(aiCopy, aiCopy + 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(std::vector<int>(aiIDs, aiIDs + 2), (std::vector<int>{-7, -7}));  // the group has none

  QLMAElementBlock withIDs(2, 1, 0);
  EXPECT_EQ(withIDs.AddElement(1, aiBeam), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(withIDs.AddElements(1, aiBeam, 1), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(withIDs.AddElement(1, aiBeam, 8), QLMAERR_OK);
  EXPECT_EQ(withIDs.HasElementIDs(), 1);
  // A front without IDs on the same block: elements without IDs in a group with IDs.
  QLMAElementBlock plain(2, 0, 0);
  // Both fronts now work on one block but keep their own flags. The element passes the check of
  // the plain front, whose flag is 0, and is refused by the group that has IDs. That is why the
  // code is a mismatch and not QLMAERR_IDS_NOT_ALLOCATED.
  plain.SetQLMBlock(withIDs.GetQLMBlock());
  EXPECT_EQ(plain.AddElement(1, aiBeam), QLMAERR_ID_MISMATCH);
  EXPECT_FALSE(plain.GetQLMBlock()->HasError());  // the text went to the debug output
  EXPECT_EQ(withIDs.GetNumElements(), 1);
  // The name is set through one front and read through the other, since it lives in the shared
  // block. A null name is stored as an empty text.
  plain.SetPartName(nullptr);
  EXPECT_STREQ(withIDs.GetPartName(), "");
}

// ---- indexed face sets

TEST(QlmaIndexedFaceSetBlock, RoomAndArguments) {
  QLMAIndexedFaceSetBlock ifs(1, 1);
  const int ai[] = {0, 1, 2};
  EXPECT_EQ(ifs.GetReferNodesByIDs(), 1);
  EXPECT_EQ(ifs.AddPolygon(ai, 3), QLMAERR_NOT_ENOUGH_ALLOCATED);
  // Two rooms are reserved at once, one for polygons and one for the node references of all
  // polygons together. Both must be positive.
  EXPECT_EQ(ifs.SetNumPolygons(0, 6), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(ifs.SetNumPolygons(2, 0), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(ifs.SetNumPolygons(2, 6), QLMAERR_OK);
  EXPECT_EQ(ifs.AddPolygon(ai, 3), QLMAERR_OK);
  // A refused polygon uses up no room: the next triangle still fits as the second one and fills 2
  // polygons and 6 connects exactly.
  EXPECT_EQ(ifs.AddPolygon(nullptr, 3), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(ifs.AddPolygon(ai, 3), QLMAERR_OK);
  EXPECT_EQ(ifs.AddPolygon(ai, 3), QLMAERR_NOT_ENOUGH_ALLOCATED);
  EXPECT_EQ(ifs.GetNumPolygons(), 2);
  EXPECT_EQ(ifs.GetNumConnects(), 6);
  const int aiStarts[] = {0};
  EXPECT_EQ(ifs.SetPolygons(ai, 3, nullptr, 1), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(ifs.SetPolygons(ai, 3, aiStarts, 0), QLMAERR_INVALID_PARAMETERS);
  // One polygon with three connects that starts at position 0. Like SetNodes, the call overwrites
  // from the front and does not shorten the block.
  EXPECT_EQ(ifs.SetPolygons(ai, 3, aiStarts, 1), QLMAERR_OK);
  EXPECT_EQ(ifs.GetNumPolygons(), 2);  // the first replaced, the second kept
}

// ---- steps: the geometry block and the step search

TEST(QlmaGeometryBlock, StepsAndTheStepSearch) {
  QLMAGeometryBlock geometry;
  // The arguments are block ID and step number. Step 3 is entered before step 1, yet index 0 is
  // step 1 below: steps are kept sorted by number, so an index may change its step when a lower
  // one is added.
  ASSERT_EQ(geometry.AddGeometryElementBlock(5, 3), QLMAERR_OK);
  ASSERT_EQ(geometry.AddGeometryElementBlock(6, 1), QLMAERR_OK);
  ASSERT_EQ(geometry.GetNumSteps(), 2);
  EXPECT_EQ(geometry.GetStepNumber(0), 1);
  EXPECT_EQ(geometry.GetStepNumber(1), 3);
  EXPECT_EQ(geometry.GetStepNumber(2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(geometry.GetStepNumber(-1), QLMAERR_INVALID_PARAMETERS);
  // Pairs of step number and expected index. The search finds the step itself or else the nearest
  // one below it: with steps 1 and 3, step 2 gives index 0 and step 10 gives index 1. Below the
  // first step the result is -1. The two ends of the int range must work without overflow.
  const std::vector<std::pair<int, int>> kSearch = {{2, 0}, {3, 1}, {10, 1}, {1, 0}, {0, -1}, {-5, -1},
                                                    {-2147483647 - 1, -1}, {2147483647, 1}};
  for (const auto& [iStep, iIndex] : kSearch) EXPECT_EQ(geometry.GetStepIndex(iStep), iIndex) << iStep;
  EXPECT_EQ(geometry.GetNumElementBlocks(2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(geometry.GetElementBlocks(2), nullptr);
  EXPECT_EQ(ints(geometry.GetElementBlocks(1), geometry.GetNumElementBlocks(1)), std::vector<int>{5});
  const int ai[] = {8, 9};
  // The Set form also creates a missing step: step 4 comes into being here with blocks 8 and 9.
  ASSERT_EQ(geometry.SetGeometryElementBlocks(ai, 2, 4), QLMAERR_OK);
  ASSERT_EQ(geometry.AddGeometryElementBlock(7, 5), QLMAERR_OK);
  ASSERT_EQ(geometry.AddGeometryElementBlock(10, 4), QLMAERR_OK);
  // Both calls are refused for their arguments. A null array is accepted only together with a
  // count of 0, as the next call shows, and that call still creates step 6.
  EXPECT_EQ(geometry.SetGeometryIFSBlocks(nullptr, 1, 4), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(geometry.SetGeometryIFSBlocks(ai, -1, 4), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(geometry.SetGeometryIFSBlocks(nullptr, 0, 6), QLMAERR_OK);  // an empty list
  // The cast is not checked at run time. It holds because a geometry front keeps a geometry block,
  // and SetQLMBlock takes no other type.
  const auto* pBlock = static_cast<const QLMTessraGeometryBlock*>(geometry.GetQLMBlock());
  ASSERT_EQ(geometry.GetNumSteps(), 5);
  // A step created by AddGeometryElementBlock gets its own number as geometry ID, one created by a
  // Set call gets -1. Step 4 was created by a Set call and keeps its -1, although block 10 was
  // added to it later.
  const std::vector<int> kGeometryIDs = {1, 3, -1, 5, -1};  // steps 1, 3, 4, 5, 6
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pBlock->GetStepConst(i)->iGeometryID, kGeometryIDs[i]) << i;
  // Adding to a step appends to the list that was set before: 8 and 9 from the Set call, then 10.
  EXPECT_EQ(ints(geometry.GetElementBlocks(2), geometry.GetNumElementBlocks(2)), (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(geometry.GetElementBlocks(4), nullptr);  // a step without element blocks
  // The forms without a step work on step 1.
  ASSERT_EQ(geometry.AddGeometryIFSBlock(3), QLMAERR_OK);
  EXPECT_EQ(pBlock->GetStepConst(0)->aiIFSBlockIDs.GetNumItems(), 1);
}

// ---- results

TEST(QlmaResultBlock, RoomDimensionsAndArguments) {
  // The arguments are block ID, values per result, mapping, and whether each result carries an
  // item ID.
  QLMAResultBlock result(1, 1, QLMA_RESMAP_NODE, 0);
  EXPECT_EQ(result.AddResult(2.5f), QLMAERR_NOT_ENOUGH_ALLOCATED);
  ASSERT_EQ(result.SetNumResults(2), QLMAERR_OK);
  EXPECT_EQ(result.AddResult(1.0f), QLMAERR_OK);
  EXPECT_EQ(result.AddResult(2.0f), QLMAERR_OK);
  EXPECT_EQ(result.AddResult(3.0f), QLMAERR_NOT_ENOUGH_ALLOCATED);
  EXPECT_EQ(result.GetNumResults(), 2);
  const float af[] = {1, 2, 3, 4, 5, 6};
  // The dimension is fixed by the constructor. The three-component forms are refused on a front of
  // dimension 1, and further down the one-component form on a front of dimension 3.
  EXPECT_EQ(result.SetResults3D(af, 2), QLMAERR_INVALID_RESULT_DIMENSION);
  EXPECT_EQ(result.AddResult(1, 2, 3), QLMAERR_INVALID_RESULT_DIMENSION);
  EXPECT_EQ(result.SetNumResults(0), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(result.SetResults1D(af, 0), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(result.SetResults1D(nullptr, 2), QLMAERR_INVALID_PARAMETERS);
  const float af5[] = {1, 2, 3, 4, 5}, af3[] = {7, 8, 9};
  ASSERT_EQ(result.SetResults1D(af5, 5), QLMAERR_OK);
  // The first call makes the block grow to five values, beyond the room of two. This one replaces
  // the first three only, which leaves 7, 8, 9, 4, 5.
  ASSERT_EQ(result.SetResults1D(af3, 3), QLMAERR_OK);
  EXPECT_EQ(floats(result.GetResults(), result.GetNumResults()), (std::vector<float>{7, 8, 9, 4, 5}));
  EXPECT_EQ(result.GetMapToItemIDs(), nullptr);
  EXPECT_EQ(result.GetMapToBlockID(), -1);
  result.SetMapToBlockID(4);
  EXPECT_EQ(result.GetMapToBlockID(), 4);

  QLMAResultBlock vectors(2, 3, QLMA_RESMAP_ELEMENT_NODE, 0);
  EXPECT_EQ(vectors.SetResults1D(af, 2), QLMAERR_INVALID_RESULT_DIMENSION);
  ASSERT_EQ(vectors.SetResults3D(af, 2), QLMAERR_OK);
  EXPECT_EQ(vectors.GetResultMapping(), QLMA_RESMAP_ELEMENT_NODE);
  EXPECT_EQ(floats(vectors.GetResults(), 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // A dimension other than 1 or 3 takes no values.
  QLMAResultBlock odd(3, 2, QLMA_RESMAP_NODE, 0);
  EXPECT_EQ(odd.SetResults1D(af, 1), QLMAERR_INVALID_RESULT_DIMENSION);
  EXPECT_EQ(odd.SetResults3D(af, 1), QLMAERR_INVALID_RESULT_DIMENSION);
  EXPECT_EQ(odd.GetResults(), nullptr);
}

TEST(QlmaResultBlock, ItemIDs) {
  QLMAResultBlock result(1, 1, QLMA_RESMAP_NODE, 1);
  const float af[] = {1, 2, 3, 4, 5};
  const int ai5[] = {10, 11, 12, 13, 14}, ai3[] = {20, 21, 22};
  EXPECT_EQ(result.SetResults1D(af, 1), QLMAERR_IDS_NOT_ALLOCATED);
  // No room has been reserved yet, but the code names the missing ID: the flag is checked before
  // the room.
  EXPECT_EQ(result.AddResult(2.5f), QLMAERR_IDS_NOT_ALLOCATED);
  ASSERT_EQ(result.SetNumResults(1), QLMAERR_OK);
  EXPECT_EQ(result.AddResult(2.5f, 7), QLMAERR_OK);
  EXPECT_EQ(result.AddResult(3.5f, 8), QLMAERR_NOT_ENOUGH_ALLOCATED);
  EXPECT_EQ(result.GetNumResults(), 1);
  EXPECT_EQ(ints(result.GetMapToItemIDs(), 1), std::vector<int>{7});
  EXPECT_EQ(result.HasMapToItemIDs(), 1);
  // Three values with three IDs over five: exactly three IDs are taken.
  ASSERT_EQ(result.SetResults1D(af, 5, ai5), QLMAERR_OK);
  ASSERT_EQ(result.SetResults1D(af, 3, ai3), QLMAERR_OK);
  EXPECT_EQ(ints(result.GetMapToItemIDs(), 5), (std::vector<int>{20, 21, 22, 13, 14}));
  // IDs for fewer values than the block holds: no pointer to read past them.
  auto* pBlock = static_cast<QLMResultBlock*>(result.GetQLMBlock());
  const float af7[7] = {};
  ASSERT_TRUE(pBlock->SetResults(af7, 7, nullptr));
  EXPECT_EQ(result.GetNumResults(), 7);
  EXPECT_EQ(result.GetMapToItemIDs(), nullptr);
}

TEST(QlmaResultStepFronts, NamesIDsAndSteps) {
  // Without further calls the result ID equals the block ID, and the name is made from the kind of
  // result and that ID.
  QLMAScalarBlock scalar(4);
  EXPECT_STREQ(scalar.GetName(), "Scalar result 4");
  EXPECT_EQ(scalar.GetResultID(), 4);
  EXPECT_EQ(scalar.GetResultSectionID(), -1);
  EXPECT_EQ(scalar.GetNumSteps(), 0);
  EXPECT_EQ(scalar.GetStepIndex(1), -1);
  scalar.SetResultID(12);
  EXPECT_EQ(scalar.GetResultID(), 12);
  // An empty name is kept as it is; the front does not return to its default name.
  scalar.SetName("");
  EXPECT_STREQ(scalar.GetName(), "");
  // Blocks added under the same step collect in the order of the calls, and steps are sorted by
  // number. Step 1 comes last but takes index 0, so blocks 10 and 11 of step 2 are found at index
  // 1.
  ASSERT_EQ(scalar.AddResultBlock(10, 2), QLMAERR_OK);
  ASSERT_EQ(scalar.AddResultBlock(11, 2), QLMAERR_OK);
  ASSERT_EQ(scalar.AddResultBlock(20, 1), QLMAERR_OK);
  EXPECT_EQ(scalar.GetNumSteps(), 2);
  EXPECT_EQ(scalar.GetStepNumber(0), 1);
  EXPECT_EQ(scalar.GetNumResultBlocks(1), 2);
  EXPECT_EQ(ints(scalar.GetResultBlocks(1), 2), (std::vector<int>{10, 11}));
  const int ai[] = {5, 6};
  // Set replaces the blocks of step 2, where Add would have appended to them.
  ASSERT_EQ(scalar.SetResultBlocks(ai, 2, 2), QLMAERR_OK);
  EXPECT_EQ(ints(scalar.GetResultBlocks(1), scalar.GetNumResultBlocks(1)), (std::vector<int>{5, 6}));
  // Neither refused call may leave an empty step 7 behind, hence the count of 2 below. A count of
  // 0 is an error here, whereas the geometry front accepts an empty list.
  EXPECT_EQ(scalar.SetResultBlocks(nullptr, 2, 7), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(scalar.SetResultBlocks(ai, 0, 7), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(scalar.GetNumSteps(), 2);
  EXPECT_EQ(scalar.GetNumResultBlocks(2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(scalar.GetResultBlocks(-1), nullptr);

  QLMAVectorBlock vector(2);
  EXPECT_STREQ(vector.GetName(), "Vector result 2");
  vector.SetResultSectionID(3);
  EXPECT_EQ(vector.GetResultSectionID(), 3);
  QLMADisplacementBlock displacement(6);
  EXPECT_STREQ(displacement.GetName(), "Displacement result 6");
  EXPECT_EQ(displacement.GetRelativeDisplacementResults(), 0);
  displacement.SetRelativeDisplacementResults(1);
  EXPECT_EQ(displacement.GetRelativeDisplacementResults(), 1);
  QLMATransformationBlock transformation(3);
  EXPECT_STREQ(transformation.GetName(), "Transformation result 3");
  EXPECT_EQ(transformation.GetResultID(), 3);
  EXPECT_EQ(transformation.SetResultBlocks(ai, 0, 1), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(transformation.AddResultBlock(9, 4), QLMAERR_OK);
  // Blocks entered with AddResultBlock are read back as matrix blocks. The index is that of the
  // step list, so the only step, number 4, is at index 0.
  EXPECT_EQ(transformation.GetNumMatrixBlocks(0), 1);
  EXPECT_EQ(transformation.GetMatrixBlocks(1), nullptr);
}

// ---- states and matrices

TEST(QlmaStateInfoBlock, RecordsInTheOrderOfTheirSteps) {
  QLMAStateInfoBlock states;
  EXPECT_EQ(states.GetNumStateInfos(), 0);
  // An unknown step is answered with stand-alone defaults and not with an error code, so callers
  // have to compare with these values to notice it.
  EXPECT_STREQ(states.GetStepName(1), "N/A");
  EXPECT_EQ(states.GetStepRefValue(1), U);
  EXPECT_EQ(states.GetStepRefType(1), -1);
  // The refusal comes from the index, as there is no record yet. Null outputs alone are allowed:
  // the same call succeeds below for an existing record.
  EXPECT_EQ(states.GetStateInfo(0, nullptr, nullptr, nullptr, nullptr), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(states.SetStepData(2, "B", 0.5f, 1), QLMAERR_OK);
  ASSERT_EQ(states.SetStepData(1, "A", 0.25f, 0), QLMAERR_OK);
  int iStep = 0, iType = 0;
  const char* pszName = nullptr;
  float f = 0;
  // Records stay in the order in which they were first set. Step 2 was set first and is record 0,
  // although step 1 exists; this differs from the step lists of geometry and result fronts, which
  // are sorted by number.
  ASSERT_EQ(states.GetStateInfo(0, &iStep, &pszName, &f, &iType), QLMAERR_OK);
  EXPECT_EQ(iStep, 2);
  EXPECT_STREQ(pszName, "B");
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(iType, 1);
  ASSERT_EQ(states.GetStateInfo(1, &iStep, &pszName, nullptr, nullptr), QLMAERR_OK);
  EXPECT_EQ(iStep, 1);
  EXPECT_STREQ(pszName, "A");
  // Setting a known step again overwrites its record and adds none, so there are still two.
  ASSERT_EQ(states.SetStepData(2, "C", 0.75f, 3), QLMAERR_OK);
  EXPECT_EQ(states.GetNumStateInfos(), 2);
  EXPECT_STREQ(states.GetStepName(2), "C");
  EXPECT_EQ(states.GetStateInfo(1, nullptr, nullptr, nullptr, nullptr), QLMAERR_OK);
  EXPECT_EQ(states.GetStateInfo(2, nullptr, nullptr, nullptr, nullptr), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(states.GetStateInfo(-1, nullptr, nullptr, nullptr, nullptr), QLMAERR_INVALID_PARAMETERS);
}

TEST(QlmaMatrixResultBlock, TwelveValuesAndTheIdentity) {
  QLMAMatrixResultBlock matrix(1);
  EXPECT_EQ(matrix.GetMatrix(), nullptr);
  // A matrix position and the value expected there before anything has been set.
  struct Element {
    int iRow, iColumn;
    float f;
  };
  // An unset matrix reads as the identity although GetMatrix returns null. Rows run from 0 to 3
  // and columns from 0 to 2; row 3 is the translation row, and column 3 is not stored and gives
  // the undefined value.
  for (const Element& e : std::vector<Element>{{3, 2, 0}, {1, 1, 1}, {0, 0, 1}, {3, 0, 0}, {0, 3, U}, {4, 0, U},
                                               {-1, 0, U}, {0, -1, U}})
    EXPECT_EQ(matrix.GetMatrixElement(e.iRow, e.iColumn), e.f) << e.iRow << " " << e.iColumn;
  // The fourth column cannot be written, and a refused write does not bring the matrix into being:
  // GetMatrix still returns null.
  EXPECT_EQ(matrix.SetMatrixItem(0, 3, 1.0f), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(matrix.GetMatrix(), nullptr);
  // The first accepted item creates the matrix as an identity and then changes the one value. Row
  // 3, column 0 is entry 3 * 4 + 0 = 12 of the sixteen handed out.
  ASSERT_EQ(matrix.SetMatrixItem(3, 0, 5.0f), QLMAERR_OK);
  EXPECT_EQ(floats(matrix.GetMatrix(), 16), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}));
  const float af[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(matrix.SetMatrix(nullptr), QLMAERR_INVALID_PARAMETERS);
  // Twelve values are read, four rows of three, while the getter returns sixteen and fills the
  // fourth column with 0, 0, 0, 1. Element (2, 1) is therefore af[2 * 3 + 1], which is 8.
  ASSERT_EQ(matrix.SetMatrix(af), QLMAERR_OK);
  EXPECT_EQ(floats(matrix.GetMatrix(), 16), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  EXPECT_EQ(matrix.GetMatrixElement(2, 1), 8.0f);
  EXPECT_EQ(matrix.GetMapToElementBlockID(), -1);
}

// ---- sets and 2D plots

TEST(QlmaSetBlock, GroupsByElementBlock) {
  // The first argument is the set's own ID and not a block ID, which stays -1.
  QLMASetBlock set(10, 1);
  EXPECT_EQ(set.GetSetID(), 10);
  EXPECT_EQ(set.GetItemsSpecifiedAsIDs(), 1);
  EXPECT_EQ(set.GetBlockID(), -1);
  // The arguments are item and element block. Items of the same element block share a group: 5, 6
  // and 7 go to the group of block 3, and 9 opens a second one for block 4.
  ASSERT_EQ(set.AddItem(5, 3), QLMAERR_OK);
  const int ai[] = {6, 7};
  ASSERT_EQ(set.AddItems(ai, 2, 3), QLMAERR_OK);
  ASSERT_EQ(set.AddItem(9, 4), QLMAERR_OK);
  EXPECT_EQ(set.AddItems(nullptr, 2, 3), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(set.AddItems(ai, -1, 3), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(set.GetNumGroups(), 2);
  EXPECT_EQ(set.GetMapToElementBlockID(0), 3);
  EXPECT_EQ(set.GetNumItems(0), 3);
  EXPECT_EQ(set.GetItem(0, 2), 7);
  EXPECT_EQ(set.GetItem(1, 0), 9);
  struct Bad {
    int iGroup, iItem;
  };
  // Groups 0 and 1 hold three items and one. So (0, 3) and (1, 1) lie one past the end, and the
  // others have a group or an item that does not exist.
  for (const Bad& b : std::vector<Bad>{{1, 1}, {2, 0}, {-1, 0}, {0, -1}, {0, 3}})
    EXPECT_EQ(set.GetItem(b.iGroup, b.iItem), QLMAERR_INVALID_PARAMETERS) << b.iGroup << " " << b.iItem;
  EXPECT_EQ(set.GetNumItems(2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(set.GetMapToElementBlockID(2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(set.GetItems(2), nullptr);
  EXPECT_EQ(set.GetTotalNumItems(), 4);
  QLMASetBlock two(10, 2);
  // The flag reads back as 0 or 1: a 2 given to the constructor becomes 1.
  EXPECT_EQ(two.GetItemsSpecifiedAsIDs(), 1);
  set.SetName("Edge");
  EXPECT_STREQ(set.GetSetName(), "Edge");
}

TEST(Qlma2DPlotCurvesBlock, CurvesAndIndicesOutside) {
  QLMA2DPlotCurvesBlock curves(7);
  EXPECT_STREQ(curves.GetName(), "Plot 7");
  EXPECT_EQ(curves.GetNumCurves(), 0);
  // A curve that does not exist has 0 values and no error code, unlike a group outside a set, so a
  // loop over its values simply does nothing.
  EXPECT_EQ(curves.GetNumCurveValues(0), 0);
  EXPECT_EQ(curves.GetCurveValueX(0, 0), U);
  ASSERT_EQ(curves.SetNumCurves(2), QLMAERR_OK);
  ASSERT_EQ(curves.AddCurveValue(1, 1.5f, 2.5f), QLMAERR_OK);
  // The same point again is stored again; equal values are not merged, and the count below is 2.
  ASSERT_EQ(curves.AddCurveValue(1, 1.5f, 2.5f), QLMAERR_OK);
  EXPECT_EQ(curves.GetNumCurveValues(1), 2);
  EXPECT_EQ(curves.GetCurveValueY(1, 1), 2.5f);
  EXPECT_EQ(curves.GetCurveValueY(1, 2), U);
  EXPECT_EQ(curves.GetCurveValueY(2, 0), U);
  EXPECT_EQ(curves.GetCurveValueX(1, -1), U);
  // Indices outside the curves: refused, the block unchanged.
  const float af[] = {1, 2};
  EXPECT_EQ(curves.AddCurveValue(2, 0, 0), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(curves.AddCurveValue(-1, 0, 0), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(curves.SetCurveValues(2, af, af, 2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(curves.SetCurveValues(0, nullptr, af, 2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(curves.SetCurveValues(0, af, af, -1), QLMAERR_INVALID_PARAMETERS);
  // This setter's result is not looked at here. That nothing was stored shows in GetCurveName(2),
  // which is still null.
  curves.SetCurveName(2, "none");
  curves.SetCurveName(0, "first");
  EXPECT_STREQ(curves.GetCurveName(0), "first");
  EXPECT_EQ(curves.GetCurveName(2), nullptr);
  EXPECT_EQ(curves.GetNumCurveValues(5), 0);
  EXPECT_EQ(curves.GetCurveValuesX(5), nullptr);
  EXPECT_EQ(curves.GetCurveValuesY(-1), nullptr);
  EXPECT_EQ(curves.GetCurveValuesX(0), nullptr);  // a curve without values
  ASSERT_EQ(curves.SetCurveValues(0, af, af, 2), QLMAERR_OK);
  // A count of 0 is a valid way to empty a curve, even with arrays given, while -1 was refused
  // above.
  ASSERT_EQ(curves.SetCurveValues(0, af, af, 0), QLMAERR_OK);
  EXPECT_EQ(curves.GetNumCurveValues(0), 0);
  ASSERT_EQ(curves.SetNumCurves(0), QLMAERR_OK);
  EXPECT_EQ(curves.GetNumCurves(), 0);
  EXPECT_EQ(curves.GetNumCurveValues(1), 0);
  // A negative number of curves is treated like 0 and reported as success.
  ASSERT_EQ(curves.SetNumCurves(-3), QLMAERR_OK);
  EXPECT_EQ(curves.GetNumCurves(), 0);
}

TEST(Qlma2DPlotDataBlock, RowsVariablesAndIndicesOutside) {
  QLMA2DPlotDataBlock data(4);
  EXPECT_STREQ(data.GetName(), "Plot 4");
  ASSERT_EQ(data.SetNumVariables(2), QLMAERR_OK);
  // SetVariableValue names no row. It needs one made by AddRow, and before that there is nowhere
  // to put the value.
  EXPECT_EQ(data.SetVariableValue(0, 1.0f), QLMAERR_NOT_ENOUGH_ALLOCATED);
  ASSERT_EQ(data.AddRow(), QLMAERR_OK);
  EXPECT_EQ(data.SetVariableValue(0, 1.0f), QLMAERR_OK);
  // The arguments are variable and row. Variable 1 has received nothing in row 0, so it reads as
  // the undefined value and not as 0.
  EXPECT_EQ(data.GetVariableValue(1, 0), U);
  EXPECT_EQ(data.GetVariableValue(0, 0), 1.0f);
  EXPECT_EQ(data.GetNumRows(), 1);
  ASSERT_EQ(data.AddRow(), QLMAERR_OK);
  const float af[] = {5, 6, 7};
  // Three values do not fit two rows. The call does not add a row and writes nothing: the old 1.0
  // is still in row 0.
  EXPECT_EQ(data.SetAllVariableValues(0, af, 3), QLMAERR_ALLOC_ERROR);
  EXPECT_EQ(data.GetVariableValue(0, 0), 1.0f);
  EXPECT_EQ(data.SetAllVariableValues(0, af, 2), QLMAERR_OK);
  EXPECT_EQ(floats(data.GetVariableData(0), data.GetNumRows()), (std::vector<float>{5, 6}));
  EXPECT_EQ(data.GetVariableName(5), nullptr);
  EXPECT_EQ(data.GetVariableType(-1), 0);
  // Indices outside the variables: refused in both builds, the block unchanged.
  for (int iBad : {2, -1, 100}) {
    // The variables are 0 and 1, so 2 is the first index outside. Setters answer with a code, the
    // data getter with null, and the value getter with the undefined value.
    EXPECT_EQ(data.SetVariableName(iBad, "x"), QLMAERR_INVALID_PARAMETERS) << iBad;
    EXPECT_EQ(data.SetVariableType(iBad, 1), QLMAERR_INVALID_PARAMETERS) << iBad;
    EXPECT_EQ(data.SetVariableValue(iBad, 1), QLMAERR_INVALID_PARAMETERS) << iBad;
    EXPECT_EQ(data.SetAllVariableValues(iBad, af, 2), QLMAERR_INVALID_PARAMETERS) << iBad;
    EXPECT_EQ(data.GetVariableData(iBad), nullptr) << iBad;
    EXPECT_EQ(data.GetVariableValue(iBad, 0), U) << iBad;
  }
  EXPECT_EQ(data.SetAllVariableValues(1, nullptr, 2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(data.GetVariableValue(0, 2), U);
  ASSERT_EQ(data.SetVariableName(1, "v"), QLMAERR_OK);
  ASSERT_EQ(data.SetVariableType(1, 2), QLMAERR_OK);
  EXPECT_STREQ(data.GetVariableName(1), "v");
  EXPECT_EQ(data.GetVariableType(1), 2);
  ASSERT_EQ(data.SetNumRows(0), QLMAERR_OK);
  EXPECT_EQ(data.GetNumRows(), 0);
  EXPECT_EQ(data.GetVariableData(0), nullptr);
  ASSERT_EQ(data.SetNumVariables(0), QLMAERR_OK);
  // Without variables both row calls succeed, yet the row count stays 0. A result of QLMAERR_OK is
  // thus no proof that a row exists.
  EXPECT_EQ(data.AddRow(), QLMAERR_OK);
  EXPECT_EQ(data.SetNumRows(3), QLMAERR_OK);
  EXPECT_EQ(data.GetNumRows(), 0);
}

// ---- properties

std::vector<int> context(const QLMAPropertiesBlock& block) {
  // The cast is unchecked and relies on a properties front holding a properties block.
  const auto* p = static_cast<const QLMPropertiesBlock*>(block.GetQLMBlock());
  const QLIntArray& a = p->GetPropertyGroup()->GetContextIDs();
  // Returns a copy, so that the result does not change with the next setter call on the same
  // front. An array without items gives an empty vector.
  return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(QlmaPropertiesBlock, TheContextSettersOfTheirClasses) {
  // The entry found in a context where no setter has filled in an ID yet.
  const int U2 = 2147483646;
  QLMAPropertiesBlockSimple scalar(108);
  EXPECT_EQ(scalar.GetClass(), 108);
  // The contexts that are not empty start with 1 in these tests, and the setters fill the entries
  // after it: SetResultID(4, 0) turns the two placeholders into 4 and 0.
  EXPECT_EQ(context(scalar), (std::vector<int>{1, U2, U2}));
  EXPECT_EQ(scalar.SetResultID(4, 0), QLMAERR_OK);
  EXPECT_EQ(context(scalar), (std::vector<int>{1, 4, 0}));
  // Class 108 has no part in its context. The refused setter must leave the entries as they were,
  // which the next line checks.
  EXPECT_EQ(scalar.SetPartID(3), QLMAERR_INVALID_PROPERTY_CLASS);
  EXPECT_EQ(context(scalar), (std::vector<int>{1, 4, 0}));
  QLMAPropertiesBlockSimple level(111);
  EXPECT_EQ(level.SetLegendLevelID(0, 4, 0, -1), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(level.SetLegendLevelID(0, 4, 0, 2), QLMAERR_OK);
  EXPECT_EQ(context(level), (std::vector<int>{1, 0, 4, 0, 2}));
  QLMAPropertiesBlockSimple legend(110);
  // The same arguments gave QLMAERR_INVALID_PARAMETERS on class 111. Here the class does not fit
  // either, and its code wins: the class is checked before the values.
  EXPECT_EQ(legend.SetLegendLevelID(0, 4, 0, -1), QLMAERR_INVALID_PROPERTY_CLASS);
  EXPECT_EQ(legend.SetLegendID(1, 2, 3), QLMAERR_OK);
  EXPECT_EQ(context(legend), (std::vector<int>{1, 1, 2, 3}));
  QLMAPropertiesBlockSimple part(119);
  EXPECT_EQ(part.SetPartID(9), QLMAERR_OK);
  EXPECT_EQ(context(part), (std::vector<int>{1, 0, -1, 9}));
  // With two arguments the last one is still the last entry, and the one before it replaces the 0
  // that the short form puts in the second place.
  EXPECT_EQ(part.SetPartID(2, 9), QLMAERR_OK);
  EXPECT_EQ(context(part), (std::vector<int>{1, 2, -1, 9}));
  // 114 is left out on purpose: it refuses SetItemID, as the check after the loop shows.
  for (int iClass : {112, 113, 115, 116, 117, 118}) {
    QLMAPropertiesBlockSimple item(iClass);
    EXPECT_EQ(item.SetItemID(6), QLMAERR_OK) << iClass;
    EXPECT_EQ(context(item), (std::vector<int>{1, 6})) << iClass;
  }
  QLMAPropertiesBlockSimple clipping(114);
  EXPECT_EQ(clipping.SetItemID(6), QLMAERR_INVALID_PROPERTY_CLASS);
  QLMAPropertiesBlockSimple user(500);
  EXPECT_EQ(context(user), std::vector<int>{});
  QLMAPropertiesBlockSimple none(106);
  EXPECT_EQ(context(none), std::vector<int>{});
}

TEST(QlmaPropertiesBlock, ValuesByIDAndType) {
  QLMAPropertiesBlockSimple block(108);
  int i = 0;
  float f = 0;
  ASSERT_EQ(block.AddInt(5001, 3), QLMAERR_OK);
  // The same ID with another type replaces the int and adds no second property. The type changes
  // with it, so GetInt on this ID now fails.
  ASSERT_EQ(block.AddFloat(5001, 2.5f), QLMAERR_OK);
  EXPECT_EQ(block.GetNumProperties(), 1);
  EXPECT_EQ(block.GetPropertyType(0), 2);
  EXPECT_EQ(block.GetPropertyID(0), 5001);
  EXPECT_EQ(block.GetInt(5001, &i), QLMAERR_PROPERTY_ILLEGAL_TYPE);
  EXPECT_EQ(block.GetFloat(5001, &f), QLMAERR_OK);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(block.GetInt(7777, &i), QLMAERR_PROPERTY_NOT_FOUND);
  // The ID does not exist, but the null pointer is reported: outputs are checked before the
  // search.
  EXPECT_EQ(block.GetInt(7777, nullptr), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(block.GetInt(5001, nullptr), QLMAERR_INVALID_PARAMETERS);
  const int ai[] = {4, 5, 6};
  ASSERT_EQ(block.AddIntArray(6001, ai, 3), QLMAERR_OK);
  // Adding an array under an existing ID appends to it, so twice three items give a length of 6.
  // Each item counts as a property of its own: 1 + 6 = 7.
  ASSERT_EQ(block.AddIntArray(6001, ai, 3), QLMAERR_OK);
  EXPECT_EQ(block.GetIntArrayLength(6001), 6);
  EXPECT_EQ(block.GetNumProperties(), 7);
  std::vector<int> got(6);
  ASSERT_EQ(block.GetIntArray(6001, got.data()), QLMAERR_OK);
  EXPECT_EQ(got, (std::vector<int>{4, 5, 6, 4, 5, 6}));
  // A single value under an array's ID overwrites the first item and leaves the other five, so
  // this is no way to clear an array.
  ASSERT_EQ(block.AddInt(6001, 9), QLMAERR_OK);
  ASSERT_EQ(block.GetIntArray(6001, got.data()), QLMAERR_OK);
  EXPECT_EQ(got, (std::vector<int>{9, 5, 6, 4, 5, 6}));
  EXPECT_EQ(block.GetIntArray(6001, nullptr), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(block.AddInt(6002, 1), QLMAERR_OK);
  const int aiOne[] = {2};
  ASSERT_EQ(block.AddIntArray(6002, aiOne, 1), QLMAERR_OK);
  ASSERT_EQ(block.AddFloat(6003, 1.0f), QLMAERR_OK);
  // The ID already holds a float, and the int is still accepted beside it. The conflict only shows
  // on reading, when GetIntArray meets an item of the wrong type.
  ASSERT_EQ(block.AddIntArray(6003, aiOne, 1), QLMAERR_OK);
  EXPECT_EQ(block.GetIntArray(6003, got.data()), QLMAERR_PROPERTY_ILLEGAL_TYPE);
  // A missing array has codes of its own: QLMAERR_NO_DATA on reading and a length of 0, where
  // GetInt reports QLMAERR_PROPERTY_NOT_FOUND.
  EXPECT_EQ(block.GetIntArray(6099, got.data()), QLMAERR_NO_DATA);
  EXPECT_EQ(block.GetIntArrayLength(6099), 0);
  EXPECT_EQ(block.AddIntArray(6004, nullptr, 2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(block.AddIntArray(6004, ai, 0), QLMAERR_OK);
  EXPECT_EQ(block.AddResArray(6004, ai, -1, nullptr), QLMAERR_ALLOC_ERROR);
  const int aiRes[] = {10, 11};
  // Sections may be left out. Each is then stored as -1, as the second read below shows, and the
  // reader may leave them out too.
  ASSERT_EQ(block.AddResArray(7001, aiRes, 2, nullptr), QLMAERR_OK);
  int aiGotRes[2] = {0, 0}, aiSections[2] = {0, 0};
  ASSERT_EQ(block.GetResArray(7001, aiGotRes, nullptr), QLMAERR_OK);
  EXPECT_EQ(std::vector<int>(aiGotRes, aiGotRes + 2), (std::vector<int>{10, 11}));
  ASSERT_EQ(block.GetResArray(7001, aiGotRes, aiSections), QLMAERR_OK);
  EXPECT_EQ(std::vector<int>(aiSections, aiSections + 2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(block.GetResArrayLength(7001), 2);
  // 256 reads back as 0, and its low eight bits are zero. Not every nonzero int counts as true
  // here, so callers should pass 0 or 1.
  ASSERT_EQ(block.AddBool(42, 256), QLMAERR_OK);
  EXPECT_EQ(block.GetBool(42, &i), QLMAERR_OK);
  EXPECT_EQ(i, 0);
  ASSERT_EQ(block.AddBool(42, 1), QLMAERR_OK);
  EXPECT_EQ(block.GetBool(42, &i), QLMAERR_OK);
  EXPECT_EQ(i, 1);
  ASSERT_EQ(block.AddString(43, ""), QLMAERR_OK);
  EXPECT_EQ(block.GetStringLength(43), 0);
  // Filled with a character other than the terminator, to prove that GetString writes one for an
  // empty text. GetStringLength gives 0 for it, so a buffer needs one char more than that length.
  char sz[2] = {'x', 'x'};
  EXPECT_EQ(block.GetString(43, sz), QLMAERR_OK);
  EXPECT_EQ(sz[0], '\0');
  EXPECT_EQ(block.GetStringLength(42), QLMAERR_PROPERTY_ILLEGAL_TYPE);
  EXPECT_EQ(block.GetStringLength(44), QLMAERR_PROPERTY_NOT_FOUND);
  EXPECT_EQ(block.GetPropertyID(block.GetNumProperties()), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(block.GetPropertyType(-1), QLMAERR_INVALID_PARAMETERS);
  const float afVector[] = {1, 2, 3};
  float afMatrix[16] = {};
  // Sixteen different values, so that a transposed or shifted matrix would not pass the
  // comparison.
  for (int k = 0; k < 16; ++k) afMatrix[k] = static_cast<float>(k);
  ASSERT_EQ(block.AddVector(50, afVector), QLMAERR_OK);
  ASSERT_EQ(block.AddMatrix4(51, afMatrix), QLMAERR_OK);
  ASSERT_EQ(block.AddResultID(52, 8, 2), QLMAERR_OK);
  EXPECT_EQ(block.AddVector(50, nullptr), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(block.AddMatrix4(51, nullptr), QLMAERR_INVALID_PARAMETERS);
  float x = 0, y = 0, z = 0, afGot[16] = {};
  // One null component is enough to refuse the whole vector. GetResultID is less strict: the
  // section may be null, the result may not.
  EXPECT_EQ(block.GetVector(50, &x, &y, nullptr), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(block.GetVector(50, &x, &y, &z), QLMAERR_OK);
  EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
  ASSERT_EQ(block.GetMatrix4(51, afGot), QLMAERR_OK);
  EXPECT_EQ(std::vector<float>(afGot, afGot + 16), std::vector<float>(afMatrix, afMatrix + 16));
  int iResult = 0, iSection = 0;
  EXPECT_EQ(block.GetResultID(52, nullptr, &iSection), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(block.GetResultID(52, &iResult, nullptr), QLMAERR_OK);
  EXPECT_EQ(iResult, 8);
  unsigned char r = 0, g = 0, b = 0;
  EXPECT_EQ(block.GetByteColor(53, &r, &g, &b), QLMAERR_PROPERTY_NOT_FOUND);
  EXPECT_EQ(block.GetByteColor(53, &r, nullptr, &b), QLMAERR_INVALID_PARAMETERS);
}

// ---- beams, texts and position results

TEST(QlmaCrossSectionAndDirections, RecordZero) {
  QLMACrossSectionBlock cs(3);
  cs.SetCrossSectionType(2);
  const float af[] = {0.5f, 0.3f, 0.02f, 0.02f, 0, 0};
  ASSERT_EQ(cs.SetCrossSectionParameters(af, 6), QLMAERR_OK);
  EXPECT_EQ(cs.GetCrossSectionType(), 2);
  EXPECT_EQ(cs.GetNumCrossSectionParameters(), 6);
  EXPECT_EQ(cs.GetCrossSectionParameters()[1], 0.3f);
  cs.SetCrossSectionType(12);
  // A type of 12 is not kept, and the getter answers -999 instead of the 2 that was set before.
  EXPECT_EQ(cs.GetCrossSectionType(), -999);
  EXPECT_EQ(cs.SetCrossSectionParameters(nullptr, 2), QLMAERR_INVALID_PARAMETERS);
  // A count of 0 empties the list, and the getter then returns null. A null array with a positive
  // count is refused instead.
  EXPECT_EQ(cs.SetCrossSectionParameters(af, 0), QLMAERR_OK);
  EXPECT_EQ(cs.GetNumCrossSectionParameters(), 0);
  EXPECT_EQ(cs.GetCrossSectionParameters(), nullptr);

  QLMADirectionsBlock directions(1);
  directions.SetDirection(0, 0, 1);
  float x = -1, y = -1, z = -1;
  directions.GetDirection(&x, &y, &z);
  EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({0, 0, 1}));
  float x2 = 7, z2 = 7;
  // With one null pointer nothing is written at all: the other two outputs keep their 7.
  directions.GetDirection(&x2, nullptr, &z2);
  EXPECT_EQ(x2, 7.0f);
  EXPECT_EQ(z2, 7.0f);

  QLMAInternalStringBlock text(40001);
  EXPECT_STREQ(text.GetString(), "");
  text.SetString("abc");
  EXPECT_STREQ(text.GetString(), "abc");
  text.SetString(nullptr);
  EXPECT_STREQ(text.GetString(), "");
}

TEST(QlmaPositionResultBlock, DimensionsIDsAndRoom) {
  // The arguments are block ID, dimension and the ID of the block the results map to, which is
  // read back from the block as 2 below.
  QLMAPositionResultBlock positions(5, 1, 2);
  EXPECT_EQ(positions.AddResult(0, 0, 0, 1.5f, 7), QLMAERR_NOT_ENOUGH_ALLOCATED);
  ASSERT_EQ(positions.SetNumResults(2), QLMAERR_OK);
  EXPECT_EQ(positions.AddResult(0, 0, 0, 1.5f, 7), QLMAERR_OK);
  // The number of arguments selects the form: three components instead of one value, which does
  // not fit dimension 1.
  EXPECT_EQ(positions.AddResult(0, 0, 0, 1, 2, 3, 7), QLMAERR_INVALID_RESULT_DIMENSION);
  // Each position result needs an ID, and -1 counts as none. The refused call takes no room, so
  // the next result still fits as the second.
  EXPECT_EQ(positions.AddResult(0, 0, 0, 1.5f, -1), QLMAERR_ID_MISMATCH);
  EXPECT_EQ(positions.AddResult(1, 0, 0, 2.5f, 8), QLMAERR_OK);
  EXPECT_EQ(positions.AddResult(2, 0, 0, 3.5f, 9), QLMAERR_NOT_ENOUGH_ALLOCATED);  // the block is full
  EXPECT_EQ(positions.SetNumResults(0), QLMAERR_INVALID_PARAMETERS);
  const auto* pBlock = static_cast<const QLMPositionResultBlock*>(positions.GetQLMBlock());
  EXPECT_EQ(pBlock->GetNumResults(), 2);
  EXPECT_EQ(pBlock->GetIDs()[1], 8);
  EXPECT_EQ(pBlock->GetMapping(), 1);
  EXPECT_EQ(pBlock->GetMapToBlockID(), 2);
  const float afPos[] = {0, 0, 0, 1, 1, 1}, afValues[] = {1, 2, 3, 4, 5, 6};
  const int aiIDs[] = {3, 4};
  EXPECT_EQ(positions.SetResults1D(afPos, afValues, 0, aiIDs), QLMAERR_INVALID_PARAMETERS);
  // IDs are required here too. The stored ID 8 is checked next, to show that the refused calls
  // have replaced nothing.
  EXPECT_EQ(positions.SetResults1D(afPos, afValues, 2, nullptr), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(pBlock->GetIDs()[1], 8);
  EXPECT_EQ(positions.SetResults3D(afPos, afValues, 2, aiIDs), QLMAERR_INVALID_RESULT_DIMENSION);
  // A new room: unset results are the undefined value, never what the memory held.
  ASSERT_EQ(positions.SetNumResults(3), QLMAERR_OK);
  // Only the first of three places is filled after the new reservation, so index 2 must show the
  // defaults for value and ID.
  EXPECT_EQ(positions.AddResult(0, 0, 0, 1.5f, 7), QLMAERR_OK);
  EXPECT_EQ(pBlock->GetValues()[2], U);
  EXPECT_EQ(pBlock->GetIDs()[2], -1);

  QLMAPositionResultBlock vectors(6, 3, 2);
  EXPECT_EQ(vectors.SetResults1D(afPos, afValues, 2, aiIDs), QLMAERR_INVALID_RESULT_DIMENSION);
  ASSERT_EQ(vectors.SetResults3D(afPos, afValues, 2, aiIDs), QLMAERR_OK);
  const auto* pVectors = static_cast<const QLMPositionResultBlock*>(vectors.GetQLMBlock());
  // The second vector is 4, 5, 6. Arrow styles are not part of the call, yet each result gets
  // style 1.
  EXPECT_EQ(pVectors->GetVectorValues()[1].z, 6.0f);
  EXPECT_EQ(pVectors->GetArrowStyles()[0], 1);
  EXPECT_EQ(pVectors->GetArrowStyles()[1], 1);
  // A dimension of 2 can be constructed, but no form that stores values accepts it.
  QLMAPositionResultBlock odd(7, 2, 2);
  EXPECT_EQ(odd.SetResults1D(afPos, afValues, 2, aiIDs), QLMAERR_INVALID_RESULT_DIMENSION);
  EXPECT_EQ(odd.SetResults3D(afPos, afValues, 2, aiIDs), QLMAERR_INVALID_RESULT_DIMENSION);
  EXPECT_EQ(odd.AddResult(0, 0, 0, 1, 7), QLMAERR_INVALID_RESULT_DIMENSION);
}

TEST(QlmaElementPositionResultBlock, StepsInNumberOrder) {
  QLMAElementPositionResultBlock block(8);
  EXPECT_STREQ(block.GetName(), "Scalar result 8");
  EXPECT_EQ(block.GetResultID(), 8);
  block.SetResultID(3);
  EXPECT_EQ(block.GetResultID(), 3);
  ASSERT_EQ(block.AddResultBlock(101, 5), QLMAERR_OK);
  ASSERT_EQ(block.AddResultBlock(102, 5), QLMAERR_OK);
  const int ai[] = {201};
  // Step 2 is entered after step 5 and still becomes index 0, as the steps are sorted by number
  // here as well.
  ASSERT_EQ(block.SetResultBlocks(ai, 1, 2), QLMAERR_OK);
  EXPECT_EQ(block.GetNumSteps(), 2);
  EXPECT_EQ(block.GetStepNumber(0), 2);
  EXPECT_EQ(block.GetStepNumber(1), 5);
  EXPECT_EQ(block.GetNumResultBlocks(1), 2);
  EXPECT_EQ(ints(block.GetResultBlocks(1), 2), (std::vector<int>{101, 102}));
  // The search follows the rule of the geometry front: with steps 2 and 5, step 4 falls back to
  // index 0, step 9 to index 1, and step 1 has nothing below it and gives -1.
  const std::vector<std::pair<int, int>> kSearch = {{5, 1}, {4, 0}, {1, -1}, {9, 1}, {2, 0}};
  for (const auto& [iStep, iIndex] : kSearch) EXPECT_EQ(block.GetStepIndex(iStep), iIndex) << iStep;
  EXPECT_EQ(block.GetStepNumber(2), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(block.GetResultBlocks(2), nullptr);
  EXPECT_EQ(block.SetResultBlocks(ai, 0, 3), QLMAERR_INVALID_PARAMETERS);
  block.SetName("Cracks");
  EXPECT_STREQ(block.GetName(), "Cracks");
}

}  // namespace
