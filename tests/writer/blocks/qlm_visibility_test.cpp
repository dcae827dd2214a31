// The visibility block: its ASCII steps, the forms written, the default visibility, the step
// queries, the reference check and its damaged binary forms.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// Takes the visibility block through parsing, reading, writing and its queries, comparing steps as
// one line of text. Parsing counts the steps and takes in the block's name, description and
// default visibility; ReadBlockData then loads the steps with their IDs, and ClearData drops them
// again. Step queries and the reference check depend on that read. In the binary cases, damage to
// the record is refused by the parse and damage to an ID count by the read.
QLMTessraVisibilityBlock* vis(QLMParser& parser, int iID = 3) {
  return static_cast<QLMTessraVisibilityBlock*>(parser.GetBlockByID(QLM_TESSRAVISIBILITY, iID));
}

// Joins the steps in index order. GetStep answers null once the data is cleared, so the callers
// read the block first.
std::string vis_steps(QLMTessraVisibilityBlock* p) {
  std::string s;
  for (int i = 0; i < p->GetNumSteps(); ++i) s += qlmtest::steps(p->GetStep(i));
  return s;
}

}  // namespace

TEST(QlmVisibility, AsciiSteps) {
  testsupport::TempDir dir;
  const std::string U = "3.40282347e+38";
  // IDs before any "%STEP" line form step 1 with time 0, whereas a named step without "%STEPTIME"
  // has the undefined time. Two "%STEP" lines with no IDs between them leave the later number. A
  // range is expanded, so 5-8 becomes 5 6 7 8.
  struct {
    const char* pszBody;
    std::string sSteps;
  } const kCases[] = {
      {"1, 2\n3\n", "[step 1 '' 0: 1 2 3]"},
      {"%STEP 2\n%STEP 5\n7\n", "[step 5 '' " + U + ": 7]"},
      {"%STEP 1\n%STEP 2\n4\n", "[step 2 '' " + U + ": 4]"},
      {"%STEP 1\n1\n%STEP 2\n%STEPNAME \"two\"\n%STEPTIME 2.5\n5-8\n", "[step 1 '' " + U + ": 1][step 2 'two' 2.5: 5 6 7 8]"},
      // The IDs of one step may stand apart, around its other directives.
      {"%STEP 1\n1\n%STEPNAME \"one\"\n2\n", "[step 1 'one' " + U + ": 1 2]"},
      {"%NAME \"V\"\n%DESCRIPTION #4\n%DEFAULTINVISIBLE\n1\n", "[step 1 '' 0: 1]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*TESSRAVISIBILITY 3\n") + c.pszBody, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMTessraVisibilityBlock* p = vis(*parser);
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    EXPECT_EQ(vis_steps(p), c.sSteps);
    p->ClearData();
    EXPECT_EQ(p->GetStep(0), nullptr);
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(vis_steps(p), c.sSteps);  // read again, not twice as many IDs
  }
  bool bOk = false;
  auto parser = parse_ascii(dir, "*TESSRAVISIBILITY 3\n%NAME \"V\"\n%DESCRIPTION #4\n%DEFAULTINVISIBLE\n1\n"
                                 "*TESSRAVISIBILITY 4\n%DESCRIPTION \"text\"\n%DEFAULTVISIBLE\n",
                            &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_EQ(std::string(~vis(*parser)->GetName()), "V");
  EXPECT_EQ(vis(*parser)->GetDescriptionID(), 4);
  EXPECT_FALSE(vis(*parser)->GetDefaultVisible());
  EXPECT_EQ(std::string(~vis(*parser, 4)->GetDescription()), "text");
  EXPECT_TRUE(vis(*parser, 4)->GetDefaultVisible());
  // "%STEPS" is refused as well, so a directive that merely begins like "%STEP" is not taken for
  // it.
  for (const char* pszBody : {"%STEP 1\n%FOO\n", "%STEPS 2\n"}) {
    parser = parse_ascii(dir, std::string("*TESSRAVISIBILITY 3\n") + pszBody, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find("Illegal directive found.\nBlock Type: *TESSRAVISIBILITY. ID: 3"),
              std::string::npos);
  }
}

TEST(QlmVisibility, TenThousandStepsAtMost) {
  testsupport::TempDir dir;
  for (int n : {10000, 10001}) {
    std::string body = "*TESSRAVISIBILITY 3\n";
    // The ID line is needed in each step: consecutive "%STEP" lines without IDs would merge into
    // one step and the limit would never be reached.
    for (int i = 1; i <= n; ++i) body += "%STEP " + std::to_string(i) + "\n1\n";
    bool bOk = false;
    auto parser = parse_ascii(dir, body, &bOk);
    EXPECT_EQ(bOk, n == 10000) << n;
    if (bOk) {
      // The count is available from the parse, without reading the data.
      EXPECT_EQ(vis(*parser)->GetNumItems(), 10000);
    } else {
      EXPECT_NE(error_text(*parser).find("Too many steps in visibility block"), std::string::npos);
    }
  }
}

TEST(QlmVisibility, WrittenAndReadBack) {
  testsupport::TempDir dir;
  auto make = [](bool bVisible, std::initializer_list<int> first) {
    auto* p = new QLMTessraVisibilityBlock(nullptr, 3);
    p->SetDefaultVisible(bVisible);
    // The number of steps must be set first, since SetStep refuses an index outside it.
    p->SetNumSteps(2);
    p->SetStep(0, 1, QLString(std::string(100, 'n').c_str()), QL_UNDEFINED_FLOAT, int_array(first));
    p->SetStep(1, 2, QLString(""), 1.0f, int_array({9}));
    return p;
  };
  const std::string U = "3.40282347e+38";
  const std::string sName79(79, 'n'), sName100(100, 'n');
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    SCOPED_TRACE(form_name(form));
    const std::string path = dir.file("v.qlm");
    // The first step is given no IDs, which is where the ASCII and binary forms differ when read
    // back.
    ASSERT_TRUE(write_file(path, form, [&](QLMParser& p) { return add_and_write(p, make(false, {})); }));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMTessraVisibilityBlock* p = vis(*parser);
    ASSERT_TRUE(p->ReadBlockData());
    if (form == Form::kAscii) {
      // A first step without IDs merges with the next; the default visibility is not written.
      EXPECT_EQ(vis_steps(p), "[step 2 '' 1: 9]");
      EXPECT_TRUE(p->GetDefaultVisible());
    } else {
      // The binary forms keep the empty step and the default visibility, but 79 of the name's 100
      // characters.
      EXPECT_EQ(vis_steps(p), "[step 1 '" + sName79 + "' " + U + ":][step 2 '' 1: 9]");
      EXPECT_FALSE(p->GetDefaultVisible());
    }
  }
  const std::string path = dir.file("v.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& p) { return add_and_write(p, make(true, {4})); }));
  // ASCII keeps the whole name of 100 characters. Step 1 gets no "%STEPTIME" line because its time
  // is undefined, while step 2 gets one for 1.
  EXPECT_EQ(testsupport::read_file(path),
            "*QLM-1.00\n\n*TESSRAVISIBILITY 3\n%STEP 1\n%STEPNAME \"" + sName100 + "\"\n4\n%STEP 2\n%STEPTIME 1\n9\n\n");
  // The step queries take a step value: a step holds from its number to the next one's.
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  QLMTessraVisibilityBlock* p = vis(*parser);
  EXPECT_EQ(p->GetNumResultBlocksAtStep(0), -1);  // not read
  ASSERT_TRUE(p->ReadBlockData());
  // Value 0 lies below the first step number, 1, and still gives the first step; 7 lies past the
  // last and gives step 2 with ID 9. A negative value or an ID index out of range gives -1.
  EXPECT_EQ(p->GetNumResultBlocksAtStep(0), 1);
  EXPECT_EQ(p->GetResultBlockIDAtStep(0, 0), 4);
  EXPECT_EQ(p->GetResultBlockIDAtStep(0, 1), -1);
  EXPECT_EQ(p->GetResultBlockIDAtStep(0, -1), -1);
  EXPECT_EQ(p->GetResultBlockIDAtStep(7, 0), 9);
  EXPECT_EQ(p->GetNumResultBlocksAtStep(-1), -1);
  // No steps: nothing is written.
  auto* pEmpty = new QLMTessraVisibilityBlock(nullptr, 5);
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& w) {
    EXPECT_FALSE(add_and_write(w, pEmpty));
    return true;
  }));
  EXPECT_EQ(testsupport::read_file(path).size(), 16u);
  auto* pBlock = new QLMTessraVisibilityBlock(nullptr, 6);
  // No parser holds this block, so the test keeps it alive with its own reference until the
  // Release at the end.
  pBlock->AddRef();
  // A new block has no steps, so even index 0 is refused; after SetNumSteps(1) it is the one index
  // accepted.
  EXPECT_FALSE(pBlock->SetStep(0, 1, QLString(""), 0, QLIntArray()));
  pBlock->SetNumSteps(1);
  EXPECT_FALSE(pBlock->SetStep(1, 1, QLString(""), 0, QLIntArray()));
  EXPECT_FALSE(pBlock->SetStep(-1, 1, QLString(""), 0, QLIntArray()));
  EXPECT_TRUE(pBlock->SetStep(0, 1, QLString(""), 0, QLIntArray()));
  EXPECT_FALSE(pBlock->SetNumSteps(-1));
  pBlock->Release();
}

TEST(QlmVisibility, ReferencesAreCheckedOnceRead) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, "*TESSRAVISIBILITY 3\n%STEP 4\n8\n*RESULTS 8\n%DIMENSION 1\n%PER_NODE #1\n1\n", &bOk);
  ASSERT_TRUE(bOk);
  QLMTessraVisibilityBlock* p = vis(*parser);
  EXPECT_TRUE(p->CheckReferences());
  // Neither 8 nor 9 exists in this file. The message asked for below names 8, the first ID of step
  // 4.
  parser = parse_ascii(dir, "*TESSRAVISIBILITY 3\n%STEP 4\n8, 9\n", &bOk);
  ASSERT_TRUE(bOk);
  p = vis(*parser);
  EXPECT_TRUE(p->CheckReferences());  // parsed, not read: nothing looked up
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_FALSE(p->CheckReferences());
  EXPECT_NE(error_text(*p).find("Results block (*RESULTS) with ID = 8 not found in file. Referenced in step 4"),
            std::string::npos)
      << error_text(*p);
  // A block built in memory was never parsed, which is an error of its own and not the silent
  // success of a block parsed but not read.
  auto* pNew = new QLMTessraVisibilityBlock(nullptr, 1);
  pNew->AddRef();
  EXPECT_FALSE(pNew->CheckReferences());
  EXPECT_NE(error_text(*pNew).find("Block not parsed."), std::string::npos);
  pNew->Release();
}

TEST(QlmVisibility, DamagedBinaryBlocks) {
  testsupport::TempDir dir;
  const float U = QL_UNDEFINED_FLOAT;
  // A step with no IDs takes 4 + 80 + 4 + 4 = 92 bytes, the data length claimed in the two cases
  // with a bad ID count. The section fits the file, so these parse and fail at the read. The 100
  // byte record has one extra word, 7, which must be skipped, and its name loses the blanks around
  // it.
  struct {
    const char* pszName;
    std::function<Bytes()> make;
    bool bParses;
    const char* pszText;
  } const kCases[] = {
      {"record of 95 bytes",
       [] { Bytes b; b.header(1).i(1012).i(3).i(95).i(0).name("").i(1).i(0).i(-999); return b; }, false,
       "Illegal header size found."},
      {"10^9 steps",
       [] { Bytes b; b.header(1).i(1012).i(3).i(96).i(0).name("").i(1).i(1000000000).i(-999); return b; }, false,
       "cannot hold 1000000000 steps."},
      {"10^9 IDs in a step",
       [U] { Bytes b; b.header(1).i(1012).i(3).i(96).i(92).name("").i(1).i(1).i(1).name("").f(U).i(1000000000).i(-999); return b; },
       true, "Error reading data section of a block into memory"},
      {"negative ID count",
       [U] { Bytes b; b.header(1).i(1012).i(3).i(96).i(92).name("").i(1).i(1).i(1).name("").f(U).i(-1).i(-999); return b; },
       true, "Error reading data section of a block into memory"},
      {"a record of 100 bytes",
       [U] { Bytes b; b.header(1).i(1012).i(3).i(100).i(96).name(" V ").i(0).i(1).i(7).i(1).name("").f(U).i(1).i(5).i(-999); return b; },
       true, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string path = dir.file("d.qlm");
    testsupport::write_file(path, c.make().str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    EXPECT_EQ(bOk, c.bParses) << error_text(*parser);
    if (!bOk) {
      EXPECT_NE(error_text(*parser).find(c.pszText), std::string::npos) << error_text(*parser);
      continue;
    }
    QLMTessraVisibilityBlock* p = vis(*parser);
    // A null text marks the case that must read successfully. The word after its name is 0, which
    // comes back as default invisible.
    if (!c.pszText) {
      ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
      EXPECT_EQ(std::string(~p->GetName()), "V");
      EXPECT_FALSE(p->GetDefaultVisible());
      EXPECT_EQ(vis_steps(p), "[step 1 '' 3.40282347e+38: 5]");
      continue;
    }
    EXPECT_FALSE(p->ReadBlockData());
    EXPECT_NE(error_text(*p).find(c.pszText), std::string::npos) << error_text(*p);
    // A failed read must not leave a partly filled step behind.
    EXPECT_EQ(p->GetStep(0), nullptr);
  }
}
