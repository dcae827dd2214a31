// The fronts in the debug build: a broken precondition is reported with its expression and the
// call goes on as in the release build (refused where the release build refuses it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "writer/api/qlma.hpp"
#include "writer/foundation/qldebug.h"

namespace {

// The handler is a plain function that can carry no state, so the reports are gathered in a
// global.
std::vector<std::string> g_reports;
// Keeps just the text and drops the first two arguments, so the expected lists contain expressions
// alone.
void collect(const char*, int, const char* pszText) { g_reports.push_back(pszText); }

// Starts each test with an empty list and puts the previous handler back even when an ASSERT
// leaves the test early.
struct Reports {
  Reports() : pOld(QLSetAssertHandler(collect)) { g_reports.clear(); }
  ~Reports() { QLSetAssertHandler(pOld); }
  QLAssertHandler pOld;
};

TEST(QlmaDebugBuild, BrokenPreconditionsAreReportedAndRefused) {
  Reports reports;
  // Two arguments are out of range, dimension 2 and mapping 7. Both are reported, so one
  // constructor call gives the first two entries of the list below.
  QLMAResultBlock result(1, 2, 7, 0);
  QLMANodeBlock nodes(1, 0);
  nodes.SetQLMBlock(result.GetQLMBlock());
  nodes.SetQLMBlock(nullptr);
  QLMAElementBlock elements(1, 0, 0);
  const int ai[] = {0, 1};
  ASSERT_EQ(elements.AddElement(1, ai), QLMAERR_OK);
  int iType = 0;
  // One of the three addresses is given and two are null, which is enough for the report and the
  // refusal.
  EXPECT_EQ(elements.GetElementGroupInfo(0, &iType, nullptr, nullptr), QLMAERR_INVALID_PARAMETERS);
  QLMACrossSectionBlock cs(1);
  cs.SetCrossSectionType(9);
  EXPECT_EQ(cs.GetCrossSectionType(), -999);
  // Still a node block: neither the result block nor the null replaced what it holds.
  EXPECT_EQ(nodes.GetBlockType(), 0);
  EXPECT_EQ(g_reports, (std::vector<std::string>{
                           "((iDimension == 1) || (iDimension == 3))",
                           "((iResultMapping >= QLMA_RESMAP_NODE) && (iResultMapping <= QLMA_RESMAP_ELEMENT_FACE_NODE))",
                           "(pBlock->GetType() == QLM_NODES)",
                           "(pBlock)",
                           "(piElementType && piNumElements && piNumElementNodes)",
                           "(0)",
                       }));
}

// A whole file written and read through the fronts gives no report.
TEST(QlmaDebugBuild, AFileWithoutReports) {
  Reports reports;
  testsupport::TempDir dir;
  const std::string path = dir.file("d.qlm");
  {
    QLMAFile file;
    ASSERT_EQ(file.CreateQLMFile(path.c_str(), 1, 1), QLMAERR_OK);
    QLMANodeBlock nodes(1, 1);
    const float af[] = {0, 0, 0, 1, 0, 0};
    const int ai[] = {1, 2};
    ASSERT_EQ(nodes.SetNodes(af, 2, ai), QLMAERR_OK);
    ASSERT_EQ(file.WriteBlock(&nodes), QLMAERR_OK);
    QLMAElementBlock elements(1, 0, 1);
    elements.SetNodeBlockID(1);
    ASSERT_EQ(elements.AddElement(1, ai), QLMAERR_OK);
    ASSERT_EQ(file.WriteBlock(&elements), QLMAERR_OK);
    ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
  }
  QLMAFile file;
  ASSERT_EQ(file.OpenQLMFile(path.c_str()), QLMAERR_OK);
  // Fetches and deletes a front for every block, so that reading each of them is covered by the
  // check for reports.
  for (int i = 0; i < file.GetNumBlocks(); ++i) delete file.GetBlock(i);
  QLMABlock* p = file.GetBlockByID(0, 1);
  ASSERT_TRUE(p);
  EXPECT_EQ(static_cast<QLMANodeBlock*>(p)->GetNodeIDs()[1], 2);
  delete p;
  // The streamed text is evaluated only when the check fails, so front() isn't called on an empty
  // list.
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

}  // namespace
