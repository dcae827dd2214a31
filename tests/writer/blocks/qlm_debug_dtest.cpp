// The blocks in the debug build: files of every form written and read without a single
// assertion report, and the reports of broken preconditions.
#include <gtest/gtest.h>

#include "../foundation/ql_capture.h"
#include "qlm_kinds.h"

using namespace qlmtest;

// The capture is set up before anything else, so reports from writing, parsing, reading and
// describing all gather in it. They are looked at once, after the last form.
TEST(QlmDebugBuild, ModelsRoundTripWithoutReports) {
  QLReportCapture capture;
  testsupport::TempDir dir;
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    for (auto fill : {write_model, write_rich}) {
      // One name serves all six files, three forms times two models; each pass writes its file
      // anew before parsing it.
      const std::string path = dir.file("m.qlm");
      ASSERT_TRUE(write_file(path, form, fill));
      bool bOk = false;
      auto parser = parse(path, &bOk);
      ASSERT_TRUE(bOk) << error_text(*parser);
      ASSERT_TRUE(parser->ReadFile(nullptr)) << error_text(*parser);
      // The text is thrown away. The call is made because it walks through the blocks and would
      // trigger their assertions.
      describe(*parser);
      for (int i = 0; i < parser->GetNumBlocks(); ++i) parser->GetBlock(i)->GetInfoString();
    }
  }
  // Each captured report becomes a failure of its own, so one run shows them all.
  for (const std::string& s : QLReportCapture::Texts()) ADD_FAILURE() << s;
}

TEST(QlmDebugBuild, BrokenPreconditionsAreReported) {
  QLReportCapture capture;
  QLMNodeBlock nodes(nullptr, 1);
  // Both halves of the precondition are broken, a null array and a count of -1. The report carries
  // the text of the condition itself, which is what the capture is searched for.
  EXPECT_FALSE(nodes.SetNodes(nullptr, -1, nullptr));
  EXPECT_TRUE(capture.Has("(pfNodes && (iNumNodes >= 0))"));
  testsupport::TempDir dir;
  const std::string path = dir.file("m.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, write_model));
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  // The file has been parsed but ReadFile was not called, so the nodes are not loaded yet and
  // asking for them is reported.
  static_cast<QLMNodeBlock*>(parser->GetBlockByID(QLM_NODES, 1))->GetNodes();
  EXPECT_TRUE(capture.Has("(!m_bParsed || m_bRead)"));
  QLMTessraGeometryBlock geometry(nullptr, 1);
  // A new block has no steps, so even index 0 is outside the range.
  geometry.GetStep(0);
  EXPECT_TRUE(capture.Has("((iStepIndex >= 0) && (iStepIndex < GetNumSteps()))"));
}

TEST(QlmDebugBuild, TheKindsOfTheSecondPartRoundTripWithoutReports) {
  QLReportCapture capture;
  testsupport::TempDir dir;
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    const std::string path = dir.file("k.qlm");
    ASSERT_TRUE(write_file(path, form, write_kinds));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    ASSERT_TRUE(parser->ReadFile(nullptr)) << error_text(*parser);
    describe_kinds(*parser);
    for (int i = 0; i < parser->GetNumBlocks(); ++i) parser->GetBlock(i)->GetInfoString();
  }
  const std::string path = dir.file("ro.qlm");
  // This text is put on disk as it stands instead of going through write_file and a fill function.
  testsupport::write_file(path, kReadOnlyAscii);
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  describe_kinds(*parser);
  for (const std::string& s : QLReportCapture::Texts()) ADD_FAILURE() << s;
}

TEST(QlmDebugBuild, IndicesOutsideAreReportedAndRefused) {
  QLReportCapture capture;
  QLM2DPlotSeriesBlock series(nullptr, 1);
  EXPECT_FALSE(series.AddValue(0, 1, 2));
  QLM2DPlotDataBlock table(nullptr, 1);
  EXPECT_FALSE(table.SetVariableValue(3, 1));
  QLMPositionResultBlock positions(nullptr, 1);
  EXPECT_FALSE(positions.SetPosition(0, QLVector(0, 0, 0)));
  auto* pGroup = new QLPropertyGroupAPI();
  // The group is counted by reference: this takes the reference that the Release below gives back,
  // so the object lives through the refused call.
  pGroup->AddRef();
  EXPECT_FALSE(pGroup->SetContextID(0, 1));
  EXPECT_TRUE(capture.Has("((iIndex >= 0) && iIndex < m_aiContext.GetNumItems())"));
  QLRefCountClass::Release(pGroup);
  // Four calls were refused above, so at least four reports are due. The bound leaves room for a
  // call that reports more than once.
  EXPECT_GE(QLReportCapture::Texts().size(), 4u);
}
