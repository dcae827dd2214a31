// Transformation results and Tessra transformations: the matrix rows, the map IDs written, the
// checks before writing, strict rows, the steps of the family, the short binary records, the
// reference check and the description.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// Checks the two transformation blocks in both directions: blocks built in memory are written and
// the file's text or size compared, and ASCII text or hand-assembled binary words are parsed and
// queried. A parse makes the blocks known to the parser, and the tests fetch them by type and ID
// through unchecked casts, so a lookup belongs after a successful parse. Matrix values are asked
// for after ReadBlockData, which loads them separately from the parse. A refused write leaves its
// reason on the block, a refused parse on the parser.
QLMTransformationResultBlock* matrix_block(QLMParser& parser, int iID = 1) {
  return static_cast<QLMTransformationResultBlock*>(parser.GetBlockByID(QLM_TRANSFORMATIONRESULT, iID));
}
QLMTessraTransformationBlock* moves(QLMParser& parser, int iID = 1) {
  return static_cast<QLMTessraTransformationBlock*>(parser.GetBlockByID(QLM_TESSRATRANSFORMATION, iID));
}

// Puts 1 to 12 into the first three places of each group of four, so i = 2, j = 1 sets v[9] to 8.
// Distinct values make a swapped row or column show up in the comparisons.
QLMatrix4 twelve() {
  QLMatrix4 m(0.0f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) m.v[4 * i + j] = static_cast<float>(3 * i + j + 1);
  m.v[15] = 1.0f;
  return m;
}

}  // namespace

TEST(QlmTransformations, MatrixRowsAndMapIDs) {
  testsupport::TempDir dir;
  struct {
    // -1 means no mapping and leaves out the matching ID line. 0 counts as an ID, so the pair 0, 0
    // has both mappings set and is refused.
    int iIFS, iElements;
    const char* pszAscii;  // null: refused
  } const kCases[] = {
      {-1, 3, "*TRANSFORMATIONRESULT 1\n%ELEMENT_BLOCK_ID #3\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n\n"},
      {2, -1, "*TRANSFORMATIONRESULT 1\n%IFS_BLOCK_ID #2\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n\n"},
      {-1, -1, "*TRANSFORMATIONRESULT 1\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n\n"},
      {0, 0, nullptr},
  };
  for (const auto& c : kCases) {
    auto* p = new QLMTransformationResultBlock(nullptr, 1);
    p->SetMapToIFSBlockID(c.iIFS);
    p->SetMapToElementBlockID(c.iElements);
    p->SetMatrix(twelve());
    const std::string path = dir.file("t.qlm");
    ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& w) {
      EXPECT_EQ(add_and_write(w, p), c.pszAscii != nullptr);
      if (!c.pszAscii) {
        // add_and_write has already released its own reference; p can still be asked for its error
        // because the parser holds the added block while this callback runs.
        EXPECT_NE(error_text(*p).find("A transformation result moves an element block or an indexed face set "
                                      "block, not both"),
                  std::string::npos);
      }
      // Answering true even for the refused block lets write_file report just whether the file was
      // created and closed.
      return true;
    }));
    EXPECT_EQ(testsupport::read_file(path), std::string("*QLM-1.00\n\n") + (c.pszAscii ? c.pszAscii : ""));
    if (!c.pszAscii) continue;
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk);
    ASSERT_TRUE(matrix_block(*parser)->ReadBlockData());
    const float* v = matrix_block(*parser)->GetMatrix()->v;
    // Each file row of three fills the first three places of a group of four; the fourth places
    // are completed with 0, 0, 0 and 1.
    const float kExpected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(v[i], kExpected[i]) << i;
    // The description prints the matrix transposed against the file: its first line takes v[0],
    // v[4], v[8] and v[12], which are 1, 4, 7 and 10.
    EXPECT_EQ(std::string(~matrix_block(*parser)->GetInfoString()),
              std::string("*TRANSFORMATIONRESULT - ID: 1\nIFS block ID: ") + std::to_string(c.iIFS) +
                  "\nElement block ID: " + std::to_string(c.iElements) +
                  "\n 1.000000  4.000000  7.000000  10.000000\n 2.000000  5.000000  8.000000  11.000000\n"
                  " 3.000000  6.000000  9.000000  12.000000\n 0.000000  0.000000  0.000000  1.000000");
    matrix_block(*parser)->ClearData();
    EXPECT_EQ(matrix_block(*parser)->GetMatrix(), nullptr);
  }
  // Both map IDs, or no matrix: nothing is written, with a reason.
  auto* p = new QLMTransformationResultBlock(nullptr, 4);
  const std::string path = dir.file("t.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& w) {
    EXPECT_FALSE(add_and_write(w, p));
    EXPECT_NE(error_text(*p).find("No matrix in block\nBlock Type: *TRANSFORMATIONRESULT. ID: 4"), std::string::npos);
    return true;
  }));
  // 16 bytes are four 32-bit words, as many as Bytes::header writes for version 1, so no part of
  // the refused block reached the file.
  EXPECT_EQ(testsupport::read_file(path).size(), 16u);
}

TEST(QlmTransformations, StrictRowsAndStoredValues) {
  testsupport::TempDir dir;
  const std::string path = dir.file("s.qlm");
  testsupport::write_file(path, "*QLM-1.00\n*TRANSFORMATIONRESULT 1\n1 2\n4 5 6\n7 8 9\n10 11 12\n");
  bool bOk = false;
  auto lenient = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  ASSERT_TRUE(matrix_block(*lenient)->ReadBlockData());
  // The first row has two values, and its missing third one reads as 0 while the following rows
  // keep their places.
  EXPECT_EQ(matrix_block(*lenient)->GetMatrix()->v[2], 0.0f);
  QLMParser strict(0, QLString(path.c_str()));
  // The flag has to be set before ParseFile, because the row length is judged during the parse and
  // not at ReadBlockData.
  strict.SetReaderFlag(false);
  EXPECT_FALSE(strict.ParseFile(nullptr));
  EXPECT_NE(error_text(strict).find("Error in matrix. \nEach line must contain 3 values."), std::string::npos);
  // The hook keeps a pointer to this object, so it is declared before the parser that reports into
  // it and outlives it.
  Messages messages;
  testsupport::write_file(path, "*QLM-1.00\n*TRANSFORMATIONRESULT 1\n%SCALE 2\n1 2 3\n");
  QLMParser shown(0, QLString(path.c_str()));
  messages.attach(shown);
  ASSERT_TRUE(shown.ParseFile(nullptr));
  EXPECT_EQ(messages.warnings, std::vector<std::string>{"Unknown Identifier found in transformation result block."});
  // The twelve values are no data section: a record claiming fewer bytes than a matrix fails.
  Bytes b;
  b.header(2, 1).i(1026).i(1).i(16).i(44).i(-1).i(0);
  // Eleven floats are exactly the 44 bytes claimed in the record, while twelve matrix values need
  // 48. The end marker is therefore where the length says, and the size check is what fails.
  for (int k = 0; k < 11; ++k) b.f(1.0f);
  b.i(-999);
  testsupport::write_file(path, b.str());
  auto parser = parse(path, &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("cannot hold 12 matrix values."), std::string::npos) << error_text(*parser);
}

TEST(QlmTransformations, TessraSteps) {
  testsupport::TempDir dir;
  // IDs without a "%STEP" line form step 1. Of two "%STEP" lines with no IDs between them the
  // later number wins, but repeating a number whose step already has IDs is an error.
  struct {
    const char* pszBody;
    std::string sSteps;  // empty: the parse fails with "Step already defined"
  } const kCases[] = {
      {"5 6\n", "[step 1 '' 3.40282347e+38: 5 6] state 1"},
      {"%STEP 2\n%STEP 5\n7\n", "[step 5 '' 3.40282347e+38: 7] state 5"},
      {"%STEP 3\n1\n%STEP 3\n2\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*TESSRATRANSFORMATION 1\n") + c.pszBody, &bOk);
    if (c.sSteps.empty()) {
      EXPECT_FALSE(bOk);
      EXPECT_NE(error_text(*parser).find("Step already defined"), std::string::npos) << error_text(*parser);
      continue;
    }
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_NE(describe_kinds(*parser).find(c.sSteps), std::string::npos) << describe_kinds(*parser);
  }
  bool bOk = false;
  auto parser = parse_ascii(dir, "*TESSRATRANSFORMATION 1\n%DESCRIPTION \"moving #2\"\n%STEP 1\n9\n%STEP 3\n8\n%STEP 7\n8\n", &bOk);
  ASSERT_TRUE(bOk);
  QLMTessraTransformationBlock* p = moves(*parser);
  EXPECT_EQ(std::string(~p->GetName()), "moving #2");  // the description stands in for the name
  EXPECT_EQ(p->GetResultID(), 1);
  ASSERT_TRUE(p->ReadBlockData());
  // The argument is a step value, not an index: 4 lies between steps 3 and 7, so step 3 answers,
  // which has index 1 and the single ID 8.
  EXPECT_EQ(p->GetNumMatrixBlocks(4), 1);
  EXPECT_EQ(p->GetMatrixBlockID(4, 0), 8);
  EXPECT_EQ(p->GetMatrixBlockID(4, 1), -1);
  EXPECT_EQ(p->GetStepIndex(4), 1);
  EXPECT_EQ(p->GetNumMatrixBlocks(-1), -1);
  // The file holds no matrix block at all, so the lookup of ID 9 from step 1 is among the failures
  // reported.
  EXPECT_FALSE(p->CheckReferences());
  EXPECT_NE(error_text(*p).find("Transformation results block (*TRANSFORMATIONRESULT) with ID = 9 not found in file. "
                                "Referenced in step 1"),
            std::string::npos)
      << error_text(*p);
  // The description shows an empty name and result ID -1, although GetName and GetResultID
  // answered with fallbacks above. Its Idx counts from 1, whereas GetStepIndex counts from 0.
  EXPECT_EQ(std::string(~p->GetInfoString()),
            "*TESSRATRANSFORMATION - ID: 1\nName: \nNum Steps: 3\nResult ID: -1\nSTEP Idx:1, State:1, StepNum:1, "
            "Name:\n9, \nSTEP Idx:2, State:3, StepNum:3, Name:\n8, \nSTEP Idx:3, State:7, StepNum:7, Name:\n8, ");
  parser = parse_ascii(dir, "*TESSRATRANSFORMATION 1\n%SCALE_FACTOR 2\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("Illegal directive found."), std::string::npos);
}

TEST(QlmTransformations, TessraShortAndLongRecords) {
  testsupport::TempDir dir;
  const float U = QL_UNDEFINED_FLOAT;
  struct {
    int iRecord;
    const char* pszExpected;
  } const kCases[] = {
      {92, "result 1 [step 4 '' 3.40282347e+38: 9] state 4"},
      {100, "result 6 [step 4 '' 3.40282347e+38: 9] state 2"},
      {120, "result 6 [step 4 '' 3.40282347e+38: 9] state 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.iRecord);
    // The step takes 4 + 80 + 4 + 4 bytes before its single ID, which makes 96; a state word
    // raises the data length to 100.
    const bool bStates = c.iRecord >= 100;
    Bytes b;
    b.header(1).i(1027).i(1).i(c.iRecord).i(bStates ? 100 : 96).name("M").i(1);
    // The short record ends at the step count. The result ID then falls back to the block's own ID
    // 1, and the state to the step number 4.
    if (c.iRecord > 92) b.i(6).i(1);
    // Pads the 120 byte record with five words and the 100 byte one with none. Both expect the
    // same text, so the surplus must be skipped by the record length.
    for (int k = 100; k < c.iRecord; k += 4) b.i(77);
    b.i(4).name("").f(U).i(1);
    if (bStates) b.i(2);
    b.i(9).i(-999);
    const std::string path = dir.file("t.qlm");
    testsupport::write_file(path, b.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_NE(describe_kinds(*parser).find(c.pszExpected), std::string::npos) << describe_kinds(*parser);
  }
  // Without steps nothing is read or written.
  auto* p = new QLMTessraTransformationBlock(nullptr, 2);
  const std::string path = dir.file("t.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& w) {
    EXPECT_FALSE(add_and_write(w, p));
    return true;
  }));
  EXPECT_EQ(testsupport::read_file(path), "*QLM-1.00\n\n");
}
