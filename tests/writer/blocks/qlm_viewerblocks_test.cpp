// Transformation, viewpoint and command blocks: their value counts and error texts, their
// steps and lists, the reference check, the viewpoint query, and damaged binary forms.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// Feeds ASCII bodies and hand-built binary images to the parser and checks whether they parse,
// which error text results and what the parsed blocks answer. Wrong value counts and unknown
// directives already fail the parse, while an impossible count inside a data section of the right
// length comes to light at ReadBlockData, with the error on the block instead of the parser.
// Parsing alone gives the step counts; step contents and the IDs to be looked up need the read.
// The transformation bodies are put together from a unit rotation in three lines and a translation
// as the fourth.
std::string matrix(const char* pszTranslation = "1 2 3") {
  return std::string("1 0 0\n0 1 0\n0 0 1\n") + pszTranslation + "\n";
}

}  // namespace

TEST(QlmViewerBlocks, TransformationValueCounts) {
  testsupport::TempDir dir;
  const std::string m = matrix();
  // A matrix is 12 values on four lines, or 13 with its block ID on a line of its own. Nine values
  // followed by "%STEP 2" give the "for matrix in each step" text. The 15 values that end the
  // block, one matrix and a stray line, give the "for each step" text, so the wording tells where
  // the count was checked.
  struct {
    std::string sBody;
    const char* pszError;  // null: parses
  } const kCases[] = {
      {"%WITH_ID\n%STEP 1\n5\n" + m + "6\n" + m + "%STEP 2\n5\n" + m, nullptr},
      {"%WITH_ID\n%STEP 1\n5\n" + m + "6\n1 0 0\n0 1 0\n0 0 1\n%STEP 2\n5\n" + m,
       "12 or 13 values must be specified for matrix in each step."},
      {"%STEP 1\n1 0 0\n0 1 0\n0 0 1\n%STEP 2\n" + m, "12 or 13 values must be specified for matrix in each step."},
      {"%STEP 1\n" + m + "1 0 0\n", "12 or 13 values must be specified for each step."},
      {"%STEP 1\n1 0\n", "3 values must be specified on each line."},
      {"%WITH_ID\n%STEP 1\n5 6\n", "The block ID must be specifed on a separate line."},
      {"%STEP 1\n%MATRIX\n", "Illegal directive found."},
      // Value lines before any "%STEP" line make the first step.
      {m, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, "*TRANSFORMATIONS 1\n" + c.sBody, &bOk);
    EXPECT_EQ(bOk, c.pszError == nullptr) << error_text(*parser);
    if (c.pszError) {
      // The text is searched and not compared whole, since error_text returns the error together
      // with its chain. The block type and ID must follow the reason directly.
      EXPECT_NE(error_text(*parser).find(std::string(c.pszError) + "\nBlock Type: *TRANSFORMATIONS. ID: 1"),
                std::string::npos)
          << error_text(*parser);
    }
  }
}

TEST(QlmViewerBlocks, TransformationStepsListsAndTimes) {
  testsupport::TempDir dir;
  bool bOk = false;
  // Block 1 gets three steps: the lines before any "%STEP" line, step 2 with one matrix in each of
  // its two lists, and step 3. Block 2 ends up with one step.
  auto parser = parse_ascii(dir,
                            "*TRANSFORMATIONS 1\n" + matrix("7 8 9") + "%STEP 2\n%STEPTIME 0.5\n%INDEXEDFACESET\n" +
                                matrix() + "%ELEMENTS\n" + matrix("4 5 6") + "%STEP 3\n" + matrix("0 0 0") +
                                "*TRANSFORMATIONS 2\n%STEP 4\n%STEP 5\n" + matrix(),
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* p = static_cast<QLMTransformationBlock*>(parser->GetBlockByID(QLM_TRANSFORMATIONS, 1));
  // The number of steps is known from the parse, but the steps themselves are null until
  // ReadBlockData.
  EXPECT_EQ(p->GetNumItems(), 3);
  EXPECT_EQ(p->GetStep(0), nullptr);
  ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
  // Steps not named by a "%STEP" line keep the time of their place; "%STEP" without
  // "%STEPTIME" leaves the time undefined.
  EXPECT_EQ(p->GetStep(0)->iStepNumber, 1);
  EXPECT_EQ(p->GetStep(0)->fTime, 0.0f);
  EXPECT_EQ(p->GetStep(1)->iStepNumber, 2);
  EXPECT_EQ(p->GetStep(1)->fTime, 0.5f);
  EXPECT_EQ(p->GetStep(2)->fTime, QL_UNDEFINED_FLOAT);
  // The flag picks the list: false is the "%ELEMENTS" list, as the translation 4 5 6 fetched below
  // shows, and true the "%INDEXEDFACESET" list. Matrices without either directive count as
  // elements. An index past the last step gives 0.
  EXPECT_EQ(p->GetNumTransformations(0, false), 1);
  EXPECT_EQ(p->GetNumTransformations(1, true), 1);
  EXPECT_EQ(p->GetNumTransformations(1, false), 1);
  EXPECT_EQ(p->GetNumTransformations(2, false), 1);
  EXPECT_EQ(p->GetNumTransformations(3, false), 0);
  int id = 0;
  QLMatrix4 m;
  ASSERT_TRUE(p->GetTransformation(1, false, 0, &id, &m));
  // Without "%WITH_ID" the transformation has no block ID, which is reported as -1.
  EXPECT_EQ(id, -1);
  // The fourth file line lands in v[12] to v[14]. The file has no fourth column, so v[3] and v[15]
  // are filled in as 0 and 1.
  EXPECT_EQ(m.v[12], 4.0f);
  EXPECT_EQ(m.v[14], 6.0f);
  EXPECT_EQ(m.v[15], 1.0f);
  EXPECT_EQ(m.v[3], 0.0f);
  // The element list of step 2 has one entry, so index 1 is refused, just like a negative step.
  EXPECT_FALSE(p->GetTransformation(1, false, 1, &id, &m));
  EXPECT_FALSE(p->GetTransformation(-1, false, 0, &id, &m));
  // Two "%STEP" lines before the first value line name one step.
  auto* p2 = static_cast<QLMTransformationBlock*>(parser->GetBlockByID(QLM_TRANSFORMATIONS, 2));
  EXPECT_EQ(p2->GetNumItems(), 1);
  ASSERT_TRUE(p2->ReadBlockData());
  EXPECT_EQ(p2->GetStep(0)->iStepNumber, 5);
  // Clearing drops the steps but leaves the block readable again; the count of 1 after the second
  // read shows that nothing is added twice.
  p->ClearData();
  EXPECT_EQ(p->GetStep(0), nullptr);
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetNumTransformations(1, true), 1);
}

TEST(QlmViewerBlocks, TransformationReferences) {
  testsupport::TempDir dir;
  // Supplies element block 5 and the nodes it refers to, but no indexed face set. The same ID 5 is
  // therefore found from the element list and missing from the other one.
  const std::string sTail = "*NODES 1\n0 0 0\n*ELEMENTS 5\n%NODES #1\n%POINTS\n1\n";
  struct {
    std::string sBody;
    const char* pszError;
  } const kCases[] = {
      {"%WITH_ID\n5\n" + matrix(), nullptr},
      {"%WITH_ID\n%INDEXEDFACESET\n5\n" + matrix(), "Indexed face set block (*INDEXEDFACESET) with ID = 5 not found in file."},
      {"%WITH_ID\n6\n" + matrix(), "Element block (*ELEMENTS) with ID = 6 not found in file."},
      {"%INDEXEDFACESET\n" + matrix(), nullptr},  // without IDs nothing is looked up
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, "*TRANSFORMATIONS 1\n" + c.sBody + sTail, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMBlock* p = parser->GetBlockByID(QLM_TRANSFORMATIONS, 1);
    // Holds even for the cases with a missing block, because the IDs are not loaded yet. The check
    // means something after ReadBlockData.
    EXPECT_TRUE(p->CheckReferences());
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(p->CheckReferences(), c.pszError == nullptr);
    if (c.pszError) {
      EXPECT_NE(error_text(*p).find(c.pszError), std::string::npos) << error_text(*p);
    }
  }
}

TEST(QlmViewerBlocks, Viewpoints) {
  testsupport::TempDir dir;
  // A step is exactly three lines of three values. Six values before the next "%STEP" line and a
  // fourth line are both errors. So is a "%STEP" line with nothing after it, which transformation
  // and command blocks accept when another "%STEP" line follows.
  struct {
    const char* pszBody;
    const char* pszError;
  } const kCases[] = {
      {"%STEP 1\n0 0 1\n0 0 0\n0 1 0\n%STEP 2\n1 0 0\n0 0 0\n0 0 1\n", nullptr},
      {"%STEP 1\n0 0 1\n0 0 0\n0 1 0\n1 1 1\n", "9 values (3 vectors) must be specified for each step."},
      {"%STEP 1\n0 0 1\n0 0 0\n%STEP 2\n0 0 1\n0 0 0\n0 1 0\n", "9 values (3 vectors) must be specified for each step."},
      {"%STEP 1\n0 0 1\n0 0 0\n0 1 0\n%STEP 2\n", "9 values (3 vectors) must be specified for each step."},
      {"%STEP 1\n0 0\n", "3 values must be specified on each line."},
      {"%NAME \"V\"\n", "Illegal directive found."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*VIEWPOINTS 2\n") + c.pszBody, &bOk);
    EXPECT_EQ(bOk, c.pszError == nullptr) << error_text(*parser);
    if (c.pszError) {
      EXPECT_NE(error_text(*parser).find(std::string(c.pszError) + "\nBlock Type: *VIEWPOINTS. ID: 2"), std::string::npos)
          << error_text(*parser);
      continue;
    }
    auto* p = static_cast<QLMViewpointBlock*>(parser->GetBlockByID(QLM_VIEWPOINTS, 2));
    QLVector eye, vrp, vup;
    // Steps are addressed by index from 0, so 1 is "%STEP 2" and 2 is already past the end.
    EXPECT_TRUE(p->GetViewpoint(1, &eye, &vrp, &vup));  // reads the block
    EXPECT_EQ(eye, QLVector(1, 0, 0));
    EXPECT_EQ(vup, QLVector(0, 0, 1));
    EXPECT_FALSE(p->GetViewpoint(2, &eye, &vrp, &vup));
    EXPECT_FALSE(p->GetViewpoint(-1, &eye, &vrp, &vup));
  }
}

TEST(QlmViewerBlocks, Commands) {
  testsupport::TempDir dir;
  bool bOk = false;
  // "%STEP 3" has no command before "%STEP 4" and vanishes, which leaves two steps. "%STEPNAME"
  // still names step 4 although it comes after that step's command line.
  auto parser = parse_ascii(dir,
                            "*TESSRACOMMANDS 1\n%STEP 3\n%STEP 4\nview   iso  \n%STEPNAME \"one\"\n%STEP 5\n"
                            "%STEPTIME 2\nzoom, all\n%STARTUP\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* p = static_cast<QLMTessraCommandBlock*>(parser->GetBlockByID(QLM_TESSRACOMMANDS, 1));
  EXPECT_TRUE(p->GetStartup());
  EXPECT_EQ(p->GetNumItems(), 2);
  EXPECT_EQ(p->GetNumCommands(0), 1);
  EXPECT_EQ(p->GetNumCommands(1), 1);
  EXPECT_EQ(p->GetNumCommands(2), 0);
  ASSERT_TRUE(p->ReadBlockData());
  // Command text is kept as it stands, with inner and trailing blanks and the line end. The step
  // without "%STEPTIME" shows the undefined time.
  EXPECT_EQ(describe_kinds(*parser),
            "*TESSRACOMMANDS 1: name= startup 1 [step 4 'one' 3.40282347e+38 'view   iso  \n'] "
            "[step 5 '' 2 'zoom, all\n']\n");
  struct {
    std::string sBody;
    const char* pszError;
  } const kCases[] = {
      {"%RUN\n", "Illegal directive found."},
      {std::string(""), nullptr},
  };
  for (const auto& c : kCases) {
    parser = parse_ascii(dir, "*TESSRACOMMANDS 1\n" + c.sBody, &bOk);
    EXPECT_EQ(bOk, c.pszError == nullptr);
    if (c.pszError) {
      EXPECT_NE(error_text(*parser).find(c.pszError), std::string::npos);
    }
  }
  for (int n : {10000, 10001}) {
    // The line "first" makes step 1 without a "%STEP" line, so the loop starts at 2 and the block
    // has n steps in total. 10000 is the largest number accepted.
    std::string body = "*TESSRACOMMANDS 1\nfirst\n";
    for (int i = 2; i <= n; ++i) body += "%STEP " + std::to_string(i) + "\nx\n";
    parser = parse_ascii(dir, body, &bOk);
    EXPECT_EQ(bOk, n == 10000) << n;
    if (!bOk) {
      EXPECT_NE(error_text(*parser).find("Too many steps in command block"), std::string::npos);
    }
  }
}

TEST(QlmViewerBlocks, DamagedBinaryForms) {
  testsupport::TempDir dir;
  const float U = QL_UNDEFINED_FLOAT;
  // bParses says which stage must fail: false for ParseFile, true for the later ReadBlockData. The
  // viewpoint cut short has two floats where nine are needed. Its length of 96 bytes matches what
  // is there, so the complaint is about the step and not about the end marker.
  struct {
    const char* pszName;
    std::function<Bytes()> make;
    bool bParses;
    const char* pszText;
  } const kCases[] = {
      {"transformation record of 92 bytes",
       [] { Bytes b; b.header(1).i(1013).i(1).i(92).i(0).name("").i(0).i(-999); return b; }, false,
       "Illegal header size found."},
      {"10^8 transformation steps",
       [] { Bytes b; b.header(1).i(1013).i(1).i(96).i(0).name("").i(0).i(100000000).i(-999); return b; }, false,
       "cannot hold 100000000 steps."},
      {"10^8 transformations in a step",
       [U] {
         Bytes b;
         // The data length of 96 is true to the bytes that follow: 4 + 80 + 4 and two counts of 4.
         // The parse can therefore step over the section, and the impossible count is met when the
         // data is read.
         b.header(1).i(1013).i(1).i(96).i(96).name("").i(0).i(1).i(1).name("").f(U).i(100000000).i(0).i(-999);
         return b;
       },
       true, "Error reading data section of a block into memory"},
      {"a viewpoint step cut short",
       [U] { Bytes b; b.header(1).i(1014).i(1).i(92).i(96).name("").i(1).i(1).name("").f(U).f(1).f(2).i(-999); return b; },
       false, "cannot hold 1 steps."},
      {"a data length beyond the file",
       [] { Bytes b; b.header(1).i(1014).i(1).i(92).i(4000).name("").i(1).i(-999); return b; }, false,
       "End of block marker not found at expected position."},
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
    // The failed read reports on the block, so its error is taken from there and not from the
    // parser.
    QLMBlock* p = parser->GetBlock(0);
    EXPECT_FALSE(p->ReadBlockData());
    EXPECT_NE(error_text(*p).find(c.pszText), std::string::npos) << error_text(*p);
  }
}
