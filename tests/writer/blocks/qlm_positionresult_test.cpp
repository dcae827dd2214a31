// Position results and Tessra position results: arrow styles, the lines scanned, strict value
// counts, the checks before writing, the references, the step stores and damaged records.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// The static casts in both helpers hold because the block is looked up by the type constant that
// belongs to the class.
QLMPositionResultBlock* positions(QLMParser& parser, int iID = 1) {
  return static_cast<QLMPositionResultBlock*>(parser.GetBlockByID(QLM_POSITIONRESULTS, iID));
}
QLMTessraPositionResultBlock* tessra(QLMParser& parser, int iID = 1) {
  return static_cast<QLMTessraPositionResultBlock*>(parser.GetBlockByID(QLM_TESSRAPOSITIONRESULT, iID));
}

}  // namespace

TEST(QlmPositionResults, ArrowStyles) {
  // Each number must survive the way to its name and back. Names are matched without regard to
  // case; a number outside the table is named UNKNOWN and an unknown name gives 999.
  const int kStyles[] = {1, 2, 3, 4, 101, 102, 103, 104, 105};
  for (int s : kStyles) EXPECT_EQ(QLMArrowStyleFromName(QLString(QLMArrowStyleName(s))), s) << s;
  EXPECT_STREQ(QLMArrowStyleName(101), "SYMMERRIC_ARROW");
  EXPECT_STREQ(QLMArrowStyleName(7), "UNKNOWN");
  EXPECT_EQ(QLMArrowStyleFromName(QLString("double_arrow")), 3);
  EXPECT_EQ(QLMArrowStyleFromName(QLString("ARROW")), 999);
}

TEST(QlmPositionResults, LinesDirectivesAndStrictCounts) {
  testsupport::TempDir dir;
  // The largest float with nine digits, which marks a value that was never set. An unset result of
  // dimension 1 shows it four times: three coordinates and the value.
  const std::string U = "3.40282347e+38";
  // In the first case each line holds an index, three coordinates, three result values and perhaps
  // a style, given by name or number; without one the style is 1. The two other cases show that
  // results are counted by lines: there are two, although just the first gets its values.
  struct {
    const char* pszBody;
    std::string sResults;
  } const kCases[] = {
      {"%DIMENSION 3\n%MAP_INDEX\n2 1 1 1 0 0 1 reverse_arrow\n3 0 0 0 1 1 1 4\n4 0 0 0 1 1 1\n",
       "[#2 1,1,1 0,0,1 style 2] [#3 0,0,0 1,1,1 style 4] [#4 0,0,0 1,1,1 style 1]"},
      // A line that does not scan is passed over; its result keeps the undefined values.
      {"%DIMENSION 1\n1 2 3 4\nx y z\n", "[1,2,3 4] [" + U + "," + U + "," + U + " " + U + "]"},
      // A directive after the values ends them.
      {"%DIMENSION 1\n1 2 3 4\n%LOCAL_RESULTS\n5 6 7 8\n", "[1,2,3 4] [" + U + "," + U + "," + U + " " + U + "]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #2\n") + c.pszBody, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    const std::string s = describe_kinds(*parser);
    EXPECT_NE(s.find(c.sResults), std::string::npos) << s;
  }
  bool bOk = false;
  // The directive %COLOR is unknown but does not fail the parse, unlike an unknown directive in a
  // node block. With a listener attached, as further down, it comes out as a warning.
  auto parser = parse_ascii(dir, "*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #2\n%VECTORCOLOR 1 2\n%SCALINGFACTOR 0.5\n"
                                 "%LOCAL_POSITIONS\n%LOCAL_RESULTS\n%COLOR\n",
                            &bOk);
  ASSERT_TRUE(bOk);
  QLMPositionResultBlock* p = positions(*parser);
  EXPECT_EQ(p->GetMapToBlockType(), 1);
  // Two of three colour parts are given; the missing one becomes 255.
  EXPECT_EQ(p->GetVectorColor(), QLByteColor(1, 2, 255));
  EXPECT_EQ(p->GetScalingFactor(), 0.5f);
  EXPECT_FALSE(p->GetGlobalPositions());
  EXPECT_FALSE(p->GetGlobalResults());
  EXPECT_TRUE(p->ReadBlockData());
  Messages messages;
  const std::string shown = dir.file("shown.qlm");
  testsupport::write_file(shown, "*QLM-1.00\n*POSITIONRESULTS 1\n%COLOR\n1 2 3 4\n");
  QLMParser showing(0, QLString(shown.c_str()));
  messages.attach(showing);
  ASSERT_TRUE(showing.ParseFile(nullptr));
  EXPECT_EQ(messages.warnings, std::vector<std::string>{"Unknown identifier found in block."});
  // These do fail the parse: a dimension other than 1 or 3, and a block reference without the # in
  // front of its number.
  struct {
    const char* pszBody;
    const char* pszText;
  } const kErrors[] = {
      {"%DIMENSION 2\n", "Wrong number of dimensions. Only 1 and 3 accepted"},
      {"%MAPTO_ELEMENTS 2\n", "No element block ID specified in %MAPTO_ELEMENTS. Missing #ID."},
  };
  for (const auto& e : kErrors) {
    parser = parse_ascii(dir, std::string("*POSITIONRESULTS 1\n") + e.pszBody, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find(std::string(e.pszText) + "\nBlock Type: *POSITIONRESULTS. ID: 1"),
              std::string::npos);
  }
  // Strict reading counts the values of each result line.
  const std::string path = dir.file("strict.qlm");
  // A line holds three coordinates and one value per dimension, and with %MAP_ID an ID as well.
  // For dimension 1 that makes 5 values with IDs, where 4 are given, and 4 without, where 5 are
  // given.
  for (const auto& c : {std::make_pair("%MAP_ID\n1 0 0 0\n", "Each line must contain #dim + 4 values when using %WITH_ID"),
                        std::make_pair("1 0 0 0 5\n", "Each line must contain #dim + 3 values when using %NO_ID (default)")}) {
    testsupport::write_file(path, std::string("*QLM-1.00\n*POSITIONRESULTS 1\n%DIMENSION 1\n") + c.first);
    QLMParser strict(0, QLString(path.c_str()));
    // The flag must be set before the parse, since that is where the values are counted.
    strict.SetReaderFlag(false);
    EXPECT_FALSE(strict.ParseFile(nullptr));
    EXPECT_NE(error_text(strict).find(c.second), std::string::npos) << error_text(strict);
  }
}

TEST(QlmPositionResults, ChecksBeforeWriting) {
  testsupport::TempDir dir;
  // Each setter leaves one thing wrong, and where several are missing the first check speaks. The
  // case of dimension 2, for instance, has no map-to block either, but the dimension is named.
  struct {
    const char* pszName;
    std::function<void(QLMPositionResultBlock*)> set;
    const char* pszText;
  } const kCases[] = {
      {"no results", [](QLMPositionResultBlock*) {}, "No results in block"},
      {"dimension 2",
       [](QLMPositionResultBlock* p) {
         p->SetNumResults(1, false, true);
         p->SetDimension(2);
       },
       "Result has illegal dimension."},
      {"no map-to block", [](QLMPositionResultBlock* p) { p->SetNumResults(1, false, true); },
       "No map to block ID (element) specified."},
      {"IDs short",
       [](QLMPositionResultBlock* p) {
         p->SetMapToBlockID(1);
         p->SetNumResults(2, false, true);
         // The mapping asks for IDs, but the second argument above made no room for them.
         p->SetMapping(QLM_ITEMREFERENCE_IDS);
       },
       "Num IDs differs from num. results"},
      {"values short",
       [](QLMPositionResultBlock* p) {
         p->SetMapToBlockID(1);
         // With false as the last argument the count is set without any positions or values behind
         // it.
         p->SetNumResults(2, false, false);
       },
       "The block holds fewer positions or values than results"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    auto* p = new QLMPositionResultBlock(nullptr, 1);
    c.set(p);
    const std::string path = dir.file("p.qlm");
    ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& w) {
      // The checks run before the first byte goes out, so a refused block leaves the 16 bytes of
      // the file header. The lambda still returns true so that write_file ends the file normally.
      EXPECT_FALSE(add_and_write(w, p));
      EXPECT_NE(error_text(*w.GetBlockByID(QLM_POSITIONRESULTS, 1)).find(c.pszText), std::string::npos);
      return true;
    }));
    EXPECT_EQ(testsupport::read_file(path).size(), 16u);  // nothing of the block
  }
  // The index setters write only entries that exist.
  auto* p = new QLMPositionResultBlock(nullptr, 1);
  p->AddRef();
  EXPECT_FALSE(p->SetNumResults(0, false, true));
  // One result without IDs and of dimension 1, so the valid index is 0. An ID of -1 means none and
  // is accepted, while 3D values and arrow styles are refused for this dimension.
  ASSERT_TRUE(p->SetNumResults(1, false, true));
  EXPECT_FALSE(p->SetPosition(1, QLVector(0, 0, 0)));
  EXPECT_FALSE(p->SetResult1D(0, 1.0f, 5));  // no ID room
  EXPECT_TRUE(p->SetResult1D(0, 1.0f, -1));
  EXPECT_FALSE(p->SetResult3D(0, QLVector(0, 0, 0), -1));
  EXPECT_FALSE(p->SetArrowStyle(0, 2));
  EXPECT_FALSE(p->SetID(0, 3));
  p->Release();
  // A style outside the table is written as its number and reads back.
  auto* q = new QLMPositionResultBlock(nullptr, 2);
  // The 3D values and the style need dimension 3, so it is set before room is made for the result.
  q->SetDimension(3);
  q->SetMapToBlockID(1);
  q->SetNumResults(1, false, true);
  q->SetPosition(0, QLVector(0, 0, 0));
  q->SetResult3D(0, QLVector(1, 1, 1), -1);
  // The table has no name for 7. Written as UNKNOWN the style would be lost, so the number itself
  // goes into the file.
  q->SetArrowStyle(0, 7);
  const std::string path = dir.file("q.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& w) { return add_and_write(w, q); }));
  EXPECT_NE(testsupport::read_file(path).find("0 0 0 1 1 1 7\n"), std::string::npos);
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  ASSERT_TRUE(positions(*parser, 2)->ReadBlockData());
  EXPECT_EQ(positions(*parser, 2)->GetArrowStyles()[0], 7);
}

TEST(QlmPositionResults, References) {
  testsupport::TempDir dir;
  const std::string sNodes = "*NODES 2\n0 0 0\n", sElements = "*ELEMENTS 2\n%NODES #2\n%POINTS\n1\n";
  // The mapping decides what is looked up. With %MAP_NONE the number must be that of a node block,
  // and no element block is needed; with %MAP_ID an element block must exist; with %MAP_INDEX the
  // check passes without either.
  struct {
    std::string sFile;
    const char* pszError;
  } const kCases[] = {
      {"*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #2\n%MAP_NONE\n" + sElements, "Node block (*NODES) with id = 2not found in file"},
      {"*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #2\n%MAP_NONE\n" + sNodes, nullptr},
      {"*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #3\n%MAP_ID\n" + sNodes, "Element block (*ELEMENTS) with id = 3not found in file"},
      {"*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #3\n%MAP_INDEX\n", nullptr},
  };
  for (const auto& c : kCases) {
    bool bOk = false;
    auto parser = parse_ascii(dir, c.sFile, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    // The parse accepts all four files, so a caller has to ask for this check separately.
    EXPECT_EQ(positions(*parser)->CheckReferences(), c.pszError == nullptr);
    if (c.pszError) {
      EXPECT_NE(error_text(*positions(*parser)).find(c.pszError), std::string::npos) << error_text(*positions(*parser));
    }
  }
}

TEST(QlmPositionResults, TessraStepsAndStores) {
  testsupport::TempDir dir;
  bool bOk = false;
  // The 4 comes before any %STEP and so opens step 1, without a name and with time 0. The range
  // 5-6 stands for two IDs, which are counted in the parse, before the data is read.
  auto parser = parse_ascii(dir, "*TESSRAPOSITIONRESULT 1\n%NAME \"N\"\n%DESCRIPTION #3\n%RESULT_ID #7\n4\n%STEP 2\n"
                                 "%STEPNAME \"b\"\n%STEPTIME 1.5\n5-6\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMTessraPositionResultBlock* p = tessra(*parser);
  EXPECT_EQ(p->GetDescriptionBlockID(), 3);
  EXPECT_EQ(p->GetResultID(), 7);
  EXPECT_EQ(p->GetNumItems(), 2);
  // Steps from the file and steps to be written are kept in separate stores. This one counts the
  // steps to write, so it is 0 while the file has two.
  EXPECT_EQ(p->GetNumSteps(), 0);
  EXPECT_EQ(p->GetFileStepIDCount(1), 2);
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(steps(p->GetFileStep(0)) + steps(p->GetFileStep(1)), "[step 1 '' 0: 4][step 2 'b' 1.5: 5 6]");
  EXPECT_TRUE(p->CheckReferences() == false);
  EXPECT_NE(error_text(*p).find("Results block (*RESULTS) with ID = 4 not found in file. Referenced in step 1"),
            std::string::npos);
  // Step 2 gets no IDs before the next %STEP and is not kept, so the first file step is number 9.
  // It has no %STEPTIME, which leaves its time unset. Assigning the new parser also ends the life
  // of p.
  parser = parse_ascii(dir, "*TESSRAPOSITIONRESULT 1\n%STEP 2\n%STEP 9\n1\n", &bOk);
  ASSERT_TRUE(bOk);
  ASSERT_TRUE(tessra(*parser)->ReadBlockData());
  EXPECT_EQ(steps(tessra(*parser)->GetFileStep(0)), "[step 9 '' 3.40282347e+38: 1]");
  // An unknown directive is shown and fails the pass.
  Messages messages;
  const std::string path = dir.file("m.qlm");
  testsupport::write_file(path, "*QLM-1.00\n*TESSRAPOSITIONRESULT 1\n%FOO\n");
  QLMParser shown(0, QLString(path.c_str()));
  messages.attach(shown);
  EXPECT_FALSE(shown.ParseFile(nullptr));
  EXPECT_EQ(messages.warnings, std::vector<std::string>{"Unknown directive found."});
  EXPECT_NE(error_text(shown).find("Unknown directive found.\nBlock Type: *TESSRAPOSITIONRESULT. ID: 1"), std::string::npos);
  // The limit lies between the two numbers: 10000 steps are read, one more fails the parse.
  for (int n : {10000, 10001}) {
    std::string body = "*TESSRAPOSITIONRESULT 1\n";
    for (int i = 1; i <= n; ++i) body += "%STEP " + std::to_string(i) + "\n1\n";
    parser = parse_ascii(dir, body, &bOk);
    EXPECT_EQ(bOk, n == 10000);
    if (!bOk) {
      EXPECT_NE(error_text(*parser).find("Too many steps in Geometry block"), std::string::npos);
    }
  }
  // The steps to write: sorted by number, a number given twice refused.
  auto* q = new QLMTessraPositionResultBlock(nullptr, 2);
  q->AddRef();
  EXPECT_TRUE(q->AddStep(make_step(3, {1})));
  EXPECT_TRUE(q->AddStep(make_step(1, {2})));
  EXPECT_TRUE(q->AddStep(make_step(2, {3})));
  // AddStep takes over a step it accepts. A refused one still belongs to the caller, who has to
  // delete it.
  QLMResultStep* pTwice = make_step(2, {4});
  EXPECT_FALSE(q->AddStep(pTwice));
  delete pTwice;
  EXPECT_NE(error_text(*q).find("Step already defined"), std::string::npos);
  // The steps went in as 3, 1, 2 and are held as 1, 2, 3, which is also the order in the file
  // below.
  EXPECT_EQ(q->GetStepConst(0)->iStepNumber, 1);
  EXPECT_EQ(q->GetStepConst(2)->iStepNumber, 3);
  EXPECT_EQ(q->GetStepIndex(1), 1);
  // No result ID was set, so the block's own ID 2 stands in for it, and the file gets no line for
  // it.
  EXPECT_EQ(q->GetResultID(), 2);
  q->SetDescription(QLString("only a description"));
  const std::string out = dir.file("out.qlm");
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) { return w.AddBlock(q) && q->WriteBlock(); }));
  EXPECT_EQ(testsupport::read_file(out),
            "*QLM-1.00\n\n*TESSRAPOSITIONRESULT 2\n%DESCRIPTION \"only a description\"\n%STEP 1\n2\n%STEP 2\n3\n"
            "%STEP 3\n1\n\n");
  q->Release();
}
