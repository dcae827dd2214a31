// The public interface as a caller has it: qlma.hpp and the shared library, nothing else. Every
// front is written into a binary, a compressed and an ASCII file and read back through the
// fetches with the values it was given. Built twice, against libquillmark.so and against
// libquillmarkd.so (QLMA_TEST_DEBUG_LIBRARY), which must behave alike, but for the debug
// library's reports of broken preconditions on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "writer/api/qlma.hpp"
#include "writer/api/qlmf.h"

#ifndef QLMA_TEST_DEBUG_LIBRARY
// The build for the debug library defines this as nonzero. It is tested in a plain if, not with
// #ifdef, so it needs a value in both builds, and the branches for both libraries are compiled
// each time.
#define QLMA_TEST_DEBUG_LIBRARY 0
#endif

namespace {

// This is the largest finite float, so it can be compared with ==, which a NaN could not. The test
// expects it where a curve has no point.
const float U = 3.4028235e38f;  // the library's undefined value

// A folder of the test's own, removed with what it holds.
class Folder {
 public:
  // mkdtemp replaces the six X characters in the string's own buffer, so s holds the real path
  // afterwards. path_ is set only on success; if it stays empty, the destructor removes nothing.
  Folder() {
    const char* pszTmp = getenv("TMPDIR");
    std::string s = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/qlma_stest.XXXXXX";
    if (mkdtemp(s.data())) path_ = s;
  }
  // The overload taking an error_code reports a failed removal without throwing, which matters
  // because an exception leaving a destructor would end the program.
  ~Folder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  std::string file(const char* pszName) const { return path_ + "/" + pszName; }

 private:
  std::string path_;
};

// What a call writes on standard error.
class StderrCapture {
 public:
  // path_ is built from folder_, so folder_ must stay declared before it: members are initialised
  // in the order of their declaration. The flush comes before the switch so that text buffered
  // earlier still reaches the original standard error.
  StderrCapture() : path_(folder_.file("stderr.txt")) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = open(path_.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    // The redirection works on descriptor 2 itself, not on a stream object, so it also catches
    // what the shared library writes. Once descriptor 2 refers to the file, fd is a spare and can
    // be closed.
    dup2(fd, 2);
    close(fd);
  }
  // Ends the capture and returns what was caught. The flush must come before descriptor 2 is
  // restored, or buffered text would land on the original stream and be absent from the result.
  // Output written after this call is no longer captured.
  std::string text() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Restores standard error when a test leaves before calling text(), for instance through a
  // failed ASSERT. The members are destroyed after this body, so the folder still exists while
  // text() reads the file.
  ~StderrCapture() {
    if (saved_ >= 0) text();
  }

 private:
  Folder folder_;
  std::string path_;
  int saved_ = -1;
};

// The forms map onto the two flags of CreateQLMFile (binary, compressed): kBinary gives 1, 0,
// kCompressed gives 1, 1 and kAscii gives 0, 0.
enum class Form { kBinary, kCompressed, kAscii };
// The names also become the last part of the parameterised tests' names, where gtest accepts only
// letters, digits and underscores.
const char* form_name(Form f) { return f == Form::kBinary ? "binary" : f == Form::kCompressed ? "compressed" : "ascii"; }

// Writes the front and deletes it, as a caller does.
int write(QLMAFile& file, QLMABlock* pBlock) {
  // The result is kept until the block is deleted, which happens whether or not the write
  // succeeded. The caller's pointer is dead after this call.
  const int i = file.WriteBlock(pBlock);
  delete pBlock;
  return i;
}

// A file with one block of every front.
void write_every_front(QLMAFile& file, Form form) {
  {
    // Four corners of a unit square as x, y, z triples. The IDs 11 to 14 differ from the indices 0
    // to 3, so a mix-up of the two would show when reading. The blocks that follow refer to this
    // one by its block ID, 1.
    auto* p = new QLMANodeBlock(1, 1);
    const float af[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const int ai[] = {11, 12, 13, 14};
    ASSERT_EQ(p->SetNodes(af, 4, ai), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMANodeBlock(2, 0);
    // The count is announced before the nodes are added one at a time, the other way to fill the
    // block that SetNodes fills in one call. This block carries no IDs, so its reader must get a
    // null ID array.
    ASSERT_EQ(p->SetNumNodes(3), QLMAERR_OK);
    ASSERT_EQ(p->AddNode(0.5f, 0.25f, -1.0f), QLMAERR_OK);
    ASSERT_EQ(p->AddNode(2, 0, 0), QLMAERR_OK);
    ASSERT_EQ(p->AddNode(2, 3, 0), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAElementBlock(1, 1, 0);
    p->SetNodeBlockID(1);
    p->SetPartName("Wall");
    p->SetPartID(7);
    // The connectivity holds node indices, not the IDs 11 to 14. The two groups add up to 3
    // elements and 4 + 2 * 2 = 8 element nodes, the totals checked after reading.
    const int aiQuad[] = {0, 1, 2, 3}, aiQuadID[] = {100};
    const int aiBeams[] = {0, 1, 1, 2}, aiBeamIDs[] = {101, 102};
    ASSERT_EQ(p->AddElements(5, aiQuad, 1, aiQuadID), QLMAERR_OK);
    ASSERT_EQ(p->AddElementsWithCrossSection(17, aiBeams, 2, aiBeamIDs, 1, 1), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAIndexedFaceSetBlock(3, 0);
    p->SetNodeBlockID(2);
    p->SetPartName("Skin");
    p->SetPartID(4);
    // Two polygons with 3 + 4 = 7 connections in total. Node block 2 has only three nodes, so the
    // second polygon repeats index 0 to reach four.
    ASSERT_EQ(p->SetNumPolygons(2, 7), QLMAERR_OK);
    const int aiTri[] = {0, 1, 2}, aiQuad[] = {0, 2, 1, 0};
    ASSERT_EQ(p->AddPolygon(aiTri, 3), QLMAERR_OK);
    ASSERT_EQ(p->AddPolygon(aiQuad, 4), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAGeometryBlock();
    p->SetName("Model");
    // Neither Add call names a step, and both entries are read back under step 1. The array call
    // below puts its one block in step 3, leaving a gap at step 2 that the step lookup is tested
    // with.
    ASSERT_EQ(p->AddGeometryElementBlock(1), QLMAERR_OK);
    ASSERT_EQ(p->AddGeometryIFSBlock(3), QLMAERR_OK);
    const int ai[] = {1};
    ASSERT_EQ(p->SetGeometryElementBlocks(ai, 1, 3), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAResultBlock(1, 1, QLMA_RESMAP_NODE, 1);
    p->SetMapToBlockID(1);
    // These values are exact in binary floating point and short in decimal, so they can be
    // compared with == after passing through the ASCII file too. The item IDs repeat those of node
    // block 1.
    const float af[] = {0.5f, 1.5f, -2.25f, 1e6f};
    const int ai[] = {11, 12, 13, 14};
    ASSERT_EQ(p->SetResults1D(af, 4, ai), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAResultBlock(2, 3, QLMA_RESMAP_ELEMENT, 0);
    p->SetMapToBlockID(1);
    ASSERT_EQ(p->SetNumResults(3), QLMAERR_OK);
    // The triples are (0, 0.5, -0), (1, 0.5, -0.125) and (2, 0.5, -0.25). The negative zero of the
    // first still equals the 0 expected by the check, whether or not a file keeps its sign.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(p->AddResult(1.0f * i, 0.5f, -0.125f * i), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAScalarBlock(1);
    p->SetName("Stress");
    p->SetResultID(12);
    p->SetResultSectionID(2);
    // The same result block serves steps 1 and 2: a step refers to a block by ID, so the block
    // itself is written once.
    ASSERT_EQ(p->AddResultBlock(1, 1), QLMAERR_OK);
    ASSERT_EQ(p->AddResultBlock(1, 2), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAVectorBlock(1);
    p->SetName("Flow");
    const int ai[] = {2};
    ASSERT_EQ(p->SetResultBlocks(ai, 1, 1), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMADisplacementBlock(1);
    p->SetRelativeDisplacementResults(1);
    ASSERT_EQ(p->AddResultBlock(2, 1), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAStateInfoBlock();
    ASSERT_EQ(p->SetStepData(1, "Load 1", 0.25f, 2), QLMAERR_OK);
    ASSERT_EQ(p->SetStepData(2, "Load 2", 0.5f, 2), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAMatrixResultBlock(1);
    p->SetMapToElementBlockID(1);
    // Twelve values, three for each of four rows. The reader gets sixteen, with a fourth column
    // filled in.
    const float af[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(p->SetMatrix(af), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMATransformationBlock(1);
    p->SetName("Moves");
    ASSERT_EQ(p->AddResultBlock(1, 1), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMASetBlock(10, 1);
    p->SetName("Corner");
    // The items are IDs of elements in element block 1: 100 is its quad and 101 its first beam.
    const int ai[] = {100, 101};
    ASSERT_EQ(p->AddItems(ai, 2, 1), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMA2DPlotCurvesBlock(1);
    p->SetXAxisName("time");
    p->SetYAxisName("u");
    // The number of curves is set before any curve is named or filled by its index. Curve 0 then
    // gets three points in one call and curve 1 a single point, so the curves differ in length.
    ASSERT_EQ(p->SetNumCurves(2), QLMAERR_OK);
    p->SetCurveName(0, "first");
    p->SetCurveName(1, "second");
    const float afX[] = {0, 1, 2}, afY[] = {0.5f, 1.5f, 2.5f};
    ASSERT_EQ(p->SetCurveValues(0, afX, afY, 3), QLMAERR_OK);
    ASSERT_EQ(p->AddCurveValue(1, 4, 8), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMA2DPlotDataBlock(1);
    ASSERT_EQ(p->SetNumVariables(2), QLMAERR_OK);
    ASSERT_EQ(p->SetVariableName(0, "t"), QLMAERR_OK);
    ASSERT_EQ(p->SetVariableType(0, 1), QLMAERR_OK);
    ASSERT_EQ(p->SetVariableName(1, "v"), QLMAERR_OK);
    for (int r = 0; r < 3; ++r) {
      // Each AddRow opens a row, and the value calls after it fill that row by variable index.
      // Variable 1 thus collects 0, -2 and -4.
      ASSERT_EQ(p->AddRow(), QLMAERR_OK);
      ASSERT_EQ(p->SetVariableValue(0, 0.5f * r), QLMAERR_OK);
      ASSERT_EQ(p->SetVariableValue(1, -2.0f * r), QLMAERR_OK);
    }
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAPropertiesBlockSimple(108);
    ASSERT_EQ(p->SetResultID(1, 0), QLMAERR_OK);
    ASSERT_EQ(p->AddInt(5001, 3), QLMAERR_OK);
    ASSERT_EQ(p->AddFloat(5002, 2.5f), QLMAERR_OK);
    ASSERT_EQ(p->AddString(5003, "legend"), QLMAERR_OK);
    const int ai[] = {4, 5, 6};
    ASSERT_EQ(p->AddIntArray(5004, ai, 3), QLMAERR_OK);
    ASSERT_EQ(p->AddByteColor(5005, 10, 20, 30), QLMAERR_OK);
    // Properties blocks exist in binary files only.
    ASSERT_EQ(write(file, p), form == Form::kAscii ? QLMAERR_FILE_WRITE_ERROR : QLMAERR_OK);
  }
  {
    auto* p = new QLMACrossSectionBlock(1);
    p->SetCrossSectionType(2);
    const float af[] = {0.5f, 0.25f, 0.0625f, 0.0625f, 0, 0};
    ASSERT_EQ(p->SetCrossSectionParameters(af, 6), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMADirectionsBlock(1);
    p->SetDirection(0, 0, 1);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAInternalStringBlock(5);
    p->SetString("free text");
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAPositionResultBlock(1, 1, 1);
    ASSERT_EQ(p->SetNumResults(2), QLMAERR_OK);
    ASSERT_EQ(p->AddResult(0.5f, 0.5f, 0, 7.5f, 100), QLMAERR_OK);
    ASSERT_EQ(p->AddResult(1, 0.5f, 0, -7.5f, 100), QLMAERR_OK);
    // Room was reserved for two results, so the third is refused with an error and not stored by
    // growing the block. The block must still be writable after the refusal.
    ASSERT_EQ(p->AddResult(1, 1, 0, 1, 100), QLMAERR_NOT_ENOUGH_ALLOCATED);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
  {
    auto* p = new QLMAElementPositionResultBlock(1);
    ASSERT_EQ(p->AddResultBlock(1, 1), QLMAERR_OK);
    ASSERT_EQ(write(file, p), QLMAERR_OK);
  }
}

// Fetches a block and hands its ownership to the caller. A block of another type than T is deleted
// here and the result is null, as it is when the file gives no block, since delete on null does
// nothing. Callers check with ASSERT_TRUE before using the pointer.
template <class T>
std::unique_ptr<T> fetch(QLMAFile& file, int iType, int iID) {
  QLMABlock* p = file.GetBlockByID(iType, iID);
  T* pTyped = dynamic_cast<T*>(p);
  if (!pTyped) delete p;
  return std::unique_ptr<T>(pTyped);
}

// Copies n values so that arrays are compared by content. A null pointer gives an empty vector, so
// a missing array shows up as a failed comparison and not as a crash.
std::vector<float> floats(const float* p, int n) { return p ? std::vector<float>(p, p + n) : std::vector<float>(); }
std::vector<int> ints(const int* p, int n) { return p ? std::vector<int>(p, p + n) : std::vector<int>(); }

// Blocks are looked up by their numeric type and ID, and each is released at the end of its own
// scope. The two flavours of the check differ only where the ASCII form stores less or stores it
// differently.
void check_every_front(QLMAFile& file, Form form) {
  const bool bBinary = form != Form::kAscii;
  EXPECT_EQ(file.GetNumBlocksByType(0), 2);
  {
    // No test code writes a string block with ID 40001: the library adds it to the file itself.
    // rfind with position 0 tests for a prefix, so what follows the first two lines is left open.
    auto p = fetch<QLMAInternalStringBlock>(file, 21, 40001);
    ASSERT_TRUE(p);
    EXPECT_EQ(std::string(p->GetString()).rfind("QLM Writer Version info:\n APP_INFO: Tessra QLM Writer: 1.3-6\n", 0), 0u);
  }
  {
    auto p = fetch<QLMANodeBlock>(file, 0, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetBlockID(), 1);
    ASSERT_EQ(p->GetNumNodes(), 4);
    EXPECT_EQ(floats(p->GetNodes(), 12), (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(ints(p->GetNodeIDs(), 4), (std::vector<int>{11, 12, 13, 14}));
  }
  {
    auto p = fetch<QLMANodeBlock>(file, 0, 2);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNumNodes(), 3);
    EXPECT_EQ(floats(p->GetNodes(), 9), (std::vector<float>{0.5f, 0.25f, -1, 2, 0, 0, 2, 3, 0}));
    EXPECT_EQ(p->GetNodeIDs(), nullptr);
  }
  {
    auto p = fetch<QLMAElementBlock>(file, 6, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetNodeBlockID(), 1);
    EXPECT_STREQ(p->GetPartName(), "Wall");
    EXPECT_EQ(p->GetPartID(), 7);
    EXPECT_EQ(p->GetNumElements(), 3);
    EXPECT_EQ(p->GetNumElementNodes(), 8);
    EXPECT_EQ(p->HasElementIDs(), 1);
    EXPECT_EQ(p->GetReferNodesByIDs(), 0);
    ASSERT_EQ(p->GetNumElementGroups(), 2);
    int iType = 0, nElements = 0, nNodes = 0;
    ASSERT_EQ(p->GetElementGroupInfo(0, &iType, &nElements, &nNodes), QLMAERR_OK);
    // The last number is the node count of the whole group, not of one element: one quad has 4,
    // and the two beams below also have 2 * 2 = 4.
    EXPECT_EQ(std::vector<int>({iType, nElements, nNodes}), std::vector<int>({5, 1, 4}));
    ASSERT_EQ(p->GetElementGroupInfo(1, &iType, &nElements, &nNodes), QLMAERR_OK);
    // Type 17 is the second code of two-node beams: it comes back as 1.
    EXPECT_EQ(std::vector<int>({iType, nElements, nNodes}), std::vector<int>({1, 2, 4}));
    // The caller supplies the storage, sized from the group's info: 4 node indices and 2 element
    // IDs for group 1.
    std::vector<int> nodes(4), ids(2);
    ASSERT_EQ(p->GetElementGroup(1, nodes.data(), ids.data()), QLMAERR_OK);
    EXPECT_EQ(nodes, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(ids, (std::vector<int>{101, 102}));
  }
  {
    auto p = fetch<QLMAIndexedFaceSetBlock>(file, 5, 3);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetNodeBlockID(), 2);
    EXPECT_STREQ(p->GetPartName(), "Skin");
    EXPECT_EQ(p->GetPartID(), 4);
    EXPECT_EQ(p->GetNumPolygons(), 2);
    EXPECT_EQ(p->GetNumConnects(), 7);
  }
  {
    auto p = fetch<QLMAGeometryBlock>(file, 7, 1);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNumSteps(), 2);
    EXPECT_EQ(p->GetStepNumber(0), 1);
    EXPECT_EQ(p->GetStepNumber(1), 3);
    EXPECT_EQ(ints(p->GetElementBlocks(0), p->GetNumElementBlocks(0)), std::vector<int>{1});
    // A step without geometry of its own takes the latest earlier one: step 2 falls back to step 1
    // at index 0, and step 5 to step 3 at index 1.
    EXPECT_EQ(p->GetStepIndex(2), 0);
    EXPECT_EQ(p->GetStepIndex(5), 1);
  }
  {
    auto p = fetch<QLMAResultBlock>(file, 8, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetDimension(), 1);
    EXPECT_EQ(p->GetResultMapping(), QLMA_RESMAP_NODE);
    EXPECT_EQ(p->GetMapToBlockID(), 1);
    ASSERT_EQ(p->GetNumResults(), 4);
    EXPECT_EQ(p->HasMapToItemIDs(), 1);
    EXPECT_EQ(floats(p->GetResults(), 4), (std::vector<float>{0.5f, 1.5f, -2.25f, 1e6f}));
    EXPECT_EQ(ints(p->GetMapToItemIDs(), 4), (std::vector<int>{11, 12, 13, 14}));
  }
  {
    auto p = fetch<QLMAResultBlock>(file, 8, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetDimension(), 3);
    EXPECT_EQ(p->GetResultMapping(), QLMA_RESMAP_ELEMENT);
    ASSERT_EQ(p->GetNumResults(), 3);
    EXPECT_EQ(floats(p->GetResults(), 9), (std::vector<float>{0, 0.5f, 0, 1, 0.5f, -0.125f, 2, 0.5f, -0.25f}));
    EXPECT_EQ(p->GetMapToItemIDs(), nullptr);
  }
  {
    auto p = fetch<QLMAScalarBlock>(file, 9, 1);
    ASSERT_TRUE(p);
    // The ASCII form carries neither ID: the section travels in the name.
    EXPECT_STREQ(p->GetName(), bBinary ? "Stress" : "Stress (Section 2)");
    if (bBinary) {
      EXPECT_EQ(p->GetResultID(), 12);
      EXPECT_EQ(p->GetResultSectionID(), 2);
    }
    ASSERT_EQ(p->GetNumSteps(), 2);
    // The argument is an index into the steps, so 1 means step 2 here.
    EXPECT_EQ(ints(p->GetResultBlocks(1), p->GetNumResultBlocks(1)), std::vector<int>{1});
  }
  {
    auto p = fetch<QLMAVectorBlock>(file, 10, 1);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetName(), "Flow");
    EXPECT_EQ(ints(p->GetResultBlocks(0), p->GetNumResultBlocks(0)), std::vector<int>{2});
  }
  {
    auto p = fetch<QLMADisplacementBlock>(file, 31, 1);
    ASSERT_TRUE(p);
    // The writer set no name on this block, so the name read back is the library's default.
    EXPECT_STREQ(p->GetName(), "Displacement result 1");
    EXPECT_EQ(p->GetRelativeDisplacementResults(), 1);
    EXPECT_EQ(ints(p->GetResultBlocks(0), p->GetNumResultBlocks(0)), std::vector<int>{2});
  }
  {
    auto p = fetch<QLMAStateInfoBlock>(file, 30, 1);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNumStateInfos(), 2);
    // These getters take the step number, unlike the step indices used for geometry and results: 2
    // finds the second entry and 1 the first.
    EXPECT_STREQ(p->GetStepName(2), "Load 2");
    EXPECT_EQ(p->GetStepRefValue(1), 0.25f);
    EXPECT_EQ(p->GetStepRefType(2), 2);
  }
  {
    auto p = fetch<QLMAMatrixResultBlock>(file, 25, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetMapToElementBlockID(), 1);
    // Each row of three comes back with a fourth value, 0 for the first three rows and 1 for the
    // last, making a 4 by 4 matrix. The input 1, 2, 3 becomes 1, 2, 3, 0 and 10, 11, 12 becomes
    // 10, 11, 12, 1.
    EXPECT_EQ(floats(p->GetMatrix(), 16), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  }
  {
    auto p = fetch<QLMATransformationBlock>(file, 26, 1);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetName(), "Moves");
    EXPECT_EQ(ints(p->GetMatrixBlocks(0), p->GetNumMatrixBlocks(0)), std::vector<int>{1});
  }
  {
    auto p = fetch<QLMASetBlock>(file, 32, 0);  // the first free ID of its type
    ASSERT_TRUE(p);
    // The set's ID is a value stored in the block and separate from the block ID, which is 0 in
    // the fetch above.
    EXPECT_EQ(p->GetSetID(), 10);
    EXPECT_STREQ(p->GetSetName(), "Corner");
    EXPECT_EQ(p->GetItemsSpecifiedAsIDs(), 1);
    ASSERT_EQ(p->GetNumGroups(), 1);
    EXPECT_EQ(p->GetMapToElementBlockID(0), 1);
    EXPECT_EQ(ints(p->GetItems(0), p->GetNumItems(0)), (std::vector<int>{100, 101}));
  }
  {
    auto p = fetch<QLMA2DPlotCurvesBlock>(file, 15, 1);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetName(), "Plot 1");
    EXPECT_STREQ(p->GetXAxisName(), "time");
    EXPECT_STREQ(p->GetYAxisName(), "u");
    ASSERT_EQ(p->GetNumCurves(), 2);
    EXPECT_STREQ(p->GetCurveName(1), "second");
    EXPECT_EQ(floats(p->GetCurveValuesY(0), p->GetNumCurveValues(0)), (std::vector<float>{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(p->GetCurveValueX(1, 0), 4.0f);
    // Curve 1 has one point, at index 0. Asking for index 1 gives the undefined value, although
    // curve 0 does have a point there.
    EXPECT_EQ(p->GetCurveValueY(1, 1), U);
  }
  {
    auto p = fetch<QLMA2DPlotDataBlock>(file, 33, 1);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNumVariables(), 2);
    ASSERT_EQ(p->GetNumRows(), 3);
    EXPECT_STREQ(p->GetVariableName(1), "v");
    EXPECT_EQ(p->GetVariableType(0), 1);
    EXPECT_EQ(floats(p->GetVariableData(1), 3), (std::vector<float>{0, -2, -4}));
  }
  if (bBinary) {
    auto p = fetch<QLMAPropertiesBlockSimple>(file, 29, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetClass(), 108);
    // The writer made five Add calls. The count is two higher, and SetResultID is the only other
    // call it made on the block.
    EXPECT_EQ(p->GetNumProperties(), 7);
    int i = 0;
    float f = 0;
    EXPECT_EQ(p->GetInt(5001, &i), QLMAERR_OK);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(p->GetFloat(5002, &f), QLMAERR_OK);
    EXPECT_EQ(f, 2.5f);
    // The length excludes the terminator, so the buffer below needs 6 + 1 characters. This is an
    // ASSERT because GetString is given no buffer size: a longer string must stop the test before
    // the copy.
    ASSERT_EQ(p->GetStringLength(5003), 6);
    char sz[7];
    EXPECT_EQ(p->GetString(5003, sz), QLMAERR_OK);
    EXPECT_STREQ(sz, "legend");
    std::vector<int> ai(static_cast<size_t>(p->GetIntArrayLength(5004)));
    EXPECT_EQ(p->GetIntArray(5004, ai.data()), QLMAERR_OK);
    EXPECT_EQ(ai, (std::vector<int>{4, 5, 6}));
    unsigned char r = 0, g = 0, b = 0;
    EXPECT_EQ(p->GetByteColor(5005, &r, &g, &b), QLMAERR_OK);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));
  } else {
    // The ASCII write of this block was refused, and the refusal must leave no trace of the block
    // in the file.
    EXPECT_EQ(file.GetNumBlocksByType(29), 0);
  }
  {
    auto p = fetch<QLMACrossSectionBlock>(file, 27, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCrossSectionType(), 2);
    EXPECT_EQ(floats(p->GetCrossSectionParameters(), p->GetNumCrossSectionParameters()),
              (std::vector<float>{0.5f, 0.25f, 0.0625f, 0.0625f, 0, 0}));
  }
  {
    auto p = fetch<QLMADirectionsBlock>(file, 28, 1);
    ASSERT_TRUE(p);
    // The start values differ from all the expected ones, so a component that GetDirection left
    // alone would be noticed.
    float x = -1, y = -1, z = -1;
    p->GetDirection(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({0, 0, 1}));
  }
  {
    auto p = fetch<QLMAInternalStringBlock>(file, 21, 5);
    ASSERT_TRUE(p);
    // The ASCII form returns the text with a line end added.
    EXPECT_STREQ(p->GetString(), bBinary ? "free text" : "free text\n");
  }
  // Position results are written through their fronts; reading gives no front for them.
  EXPECT_EQ(file.GetNumBlocksByType(22), 1);
  EXPECT_EQ(file.GetNumBlocksByType(23), 1);
  EXPECT_EQ(file.GetBlockByType(22, 0), nullptr);
  EXPECT_EQ(file.GetBlockByType(23, 0), nullptr);
}

class QlmaRoundTrip : public ::testing::TestWithParam<Form> {};

TEST_P(QlmaRoundTrip, EveryFrontReadsBackWithItsValues) {
  Folder folder;
  const std::string path = folder.file("every.qlm");
  const Form form = GetParam();
  {
    // The inner scope destroys the writing object before a new one opens the path, so the values
    // checked come from the file and not from memory.
    QLMAFile file;
    ASSERT_EQ(file.CreateQLMFile(path.c_str(), form != Form::kAscii, form == Form::kCompressed), QLMAERR_OK);
    write_every_front(file, form);
    ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
  }
  QLMAFile file;
  // The reader is not told the form: one call must recognise binary, compressed and ASCII files
  // alike.
  ASSERT_EQ(file.OpenQLMFile(path.c_str()), QLMAERR_OK);
  check_every_front(file, form);
  // A second fetch reads the stored block again, the first one's data having gone with it.
  check_every_front(file, form);
}

// The last argument names each instance after its form, as in
// Forms/QlmaRoundTrip.EveryFrontReadsBackWithItsValues/ascii, so a failure shows which form broke.
INSTANTIATE_TEST_SUITE_P(Forms, QlmaRoundTrip, ::testing::Values(Form::kBinary, Form::kCompressed, Form::kAscii),
                         [](const ::testing::TestParamInfo<Form>& info) { return form_name(info.param); });

// The debug library reports a broken precondition on standard error and carries on; the
// release library says nothing. Both refuse what the precondition guards.
TEST(QlmaSharedLibrary, BrokenPreconditionsAreReportedByTheDebugLibraryOnly) {
  // The capture starts before the block with the unsupported dimension 2 is built, so a report is
  // caught whether the constructor or the setter makes it.
  StderrCapture capture;
  QLMAResultBlock result(1, 2, QLMA_RESMAP_NODE, 0);
  const float af[] = {1, 2, 3};
  const int iSet = result.SetResults1D(af, 1);
  QLMANodeBlock nodes(1, 0);
  nodes.SetQLMBlock(result.GetQLMBlock());  // a block of another type: refused
  // The capture ends before the checks, so standard error is back in place when they run. Both
  // refusals must have happened by now.
  const std::string sText = capture.text();
  EXPECT_EQ(iSet, QLMAERR_INVALID_RESULT_DIMENSION);
  // After the refusal each front still has its own block: type 0 for the nodes and 8 for the
  // results.
  EXPECT_EQ(nodes.GetBlockType(), 0);
  EXPECT_EQ(result.GetBlockType(), 8);
  if (QLMA_TEST_DEBUG_LIBRARY) {
    EXPECT_NE(sText.find("Assertion failed: ((iDimension == 1) || (iDimension == 3))"), std::string::npos) << sText;
    EXPECT_NE(sText.find("Assertion failed: (pBlock->GetType() == QLM_NODES)"), std::string::npos) << sText;
  } else {
    EXPECT_EQ(sText, "");
  }
}

// A QLMF routine given a null address refuses it with QLMAERR_INVALID_PARAMETERS in both
// libraries; only the debug library reports it on standard error.
TEST(QlmaSharedLibrary, MissingFortranAddressesAreReportedByTheDebugLibraryOnly) {
  StderrCapture capture;
  const int iFile = 1, iZero = 0;
  // The routine follows the Fortran convention: arguments are passed by address, and the length of
  // the string comes last, by value, 5 for x.qlm. The third argument is the missing address.
  EXPECT_EQ(QLMFFILECREATEFILE(&iFile, &iZero, nullptr, "x.qlm", 5), QLMAERR_INVALID_PARAMETERS);
  const std::string sText = capture.text();
  if (QLMA_TEST_DEBUG_LIBRARY)
    EXPECT_NE(sText.find("Assertion failed"), std::string::npos) << sText;
  else
    EXPECT_EQ(sText, "");
}

// Debug output goes to standard error while it is switched on, the text as it stands.
TEST(QlmaSharedLibrary, DebugErrorOutputGoesToStandardError) {
  StderrCapture capture;
  // Output has not been switched on yet, so this text must not appear in the capture.
  QLMAFile::ShowDebugError("hidden");
  QLMAFile::SetOutputDebugError(1);
  // The %d checks that the text is not used as a format string, where it would be replaced by a
  // number. The library adds the line end looked for below.
  QLMAFile::ShowDebugError("100%d done");
  QLMAFile file;
  Folder folder;
  ASSERT_EQ(file.CreateQLMFile(folder.file("e.qlm").c_str(), 1, 0), QLMAERR_OK);
  QLMAResultBlock result(1, 1, QLMA_RESMAP_NODE, 0);
  const float af[] = {1};
  ASSERT_EQ(result.SetResults1D(af, 1), QLMAERR_OK);
  // The values were accepted, but SetMapToBlockID was never called. The missing reference is found
  // only at the write, which fails and puts the reason in the debug output.
  EXPECT_EQ(file.WriteBlock(&result), QLMAERR_FILE_WRITE_ERROR);  // no map-to block
  // The switch is static and so shared by the whole process. It is turned off again so that later
  // tests do not inherit the output.
  QLMAFile::SetOutputDebugError(0);
  const std::string sText = capture.text();
  EXPECT_EQ(sText.find("hidden"), std::string::npos);
  EXPECT_NE(sText.find("100%d done\n"), std::string::npos);
  EXPECT_NE(sText.find("QLM error\nNo map to block ID (node or element) specified."), std::string::npos) << sText;
}

}  // namespace
