// Scalar, vector and displacement blocks: ASCII step sections, the forms written, the binary
// records' optional fields, the step queries, result mappings and the reference check.
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

namespace {

// Type and ID are both needed: blocks of different types may share an ID, as the three blocks with
// ID 5 in one file below do. iType must be one of the three step block types, since the cast is
// unchecked.
QLMTessraResultStepBlock* step_block(QLMParser& parser, int iType, int iID = 5) {
  return static_cast<QLMTessraResultStepBlock*>(parser.GetBlockByID(iType, iID));
}

// Writes each step as its number, a slash, its state ID and then its result block IDs, so step 4
// with state 3 and block 11 becomes "[4/3 11]".
std::string steps(QLMTessraResultStepBlock* p) {
  std::string s;
  for (int i = 0; i < p->GetNumSteps(); ++i) {
    const QLMResultStep* st = p->GetStepConst(i);
    s += "[" + std::to_string(st->iStepNumber) + "/" + std::to_string(st->iStateID);
    for (int k = 0; k < st->aiResultBlockIDs.GetNumItems(); ++k) s += " " + std::to_string(st->aiResultBlockIDs[k]);
    s += "]";
  }
  return s;
}

// Sets the number and the block IDs and leaves state, name and time at their defaults. The caller
// owns the step until AddStep accepts it.
QLMResultStep* result_step(int iNumber, std::initializer_list<int> ids) {
  auto* p = new QLMResultStep();
  p->iStepNumber = iNumber;
  for (int id : ids) p->aiResultBlockIDs.Append(id);
  return p;
}

}  // namespace

// Lines before any %STEP belong to step 1, and a range such as 4-6 is spelled out. Without a state
// in the file, the state ID equals the step number. An empty step is kept in the middle ("[2/2]"),
// but a first step still without IDs vanishes when another %STEP follows: %STEP 2 and then %STEP 5
// leave only step 5.
TEST(QlmResultStepBlocks, AsciiStepSections) {
  testsupport::TempDir dir;
  struct {
    const char* pszBody;
    const char* pszSteps;
  } const kCases[] = {
      {"1 2 4-6\n", "[1/1 1 2 4 5 6]"},
      {"", "[1/1]"},
      {"%STEP 3\n1\n%STEP 7\n2\n", "[3/3 1][7/7 2]"},
      {"1\n%STEP 2\n%STEP 3\n4\n", "[1/1 1][2/2][3/3 4]"},
      {"%STEP 2\n%STEP 5\n1\n", "[5/5 1]"},
      // A repeated number is dropped with its lines; the block still parses.
      {"%STEP 1\n1\n%STEP 1\n9\n%STEP 2\n2\n", "[1/1 1][2/2 2]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    // The node block behind the section gives even the empty body a following block to end at.
    auto parser = parse_ascii(dir, std::string("*TESSRASCALAR 5\n") + c.pszBody + "*NODES 1\n0 0 0\n", &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMTessraResultStepBlock* p = step_block(*parser, QLM_TESSRASCALAR);
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    EXPECT_EQ(steps(p), c.pszSteps);
    // The steps must be emptied here, since the second read fills the same block again.
    p->ClearData();
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(steps(p), c.pszSteps);  // read again, not twice as many IDs
  }
}

TEST(QlmResultStepBlocks, DirectivesOfTheFamily) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir,
                            "*TESSRASCALAR 5\n%NAME \"S\"\n%DESCRIPTION #4\n%RESULT_ID #8\n%SECTION_ID #2\n"
                            "%SCALE_FACTOR 2.5\n%OFFSET 0.5\n1\n"
                            "*TESSRAVECTOR 5\n%OFFSET 1 2\n%YVALUES\n%DEFORMATION\n1\n"
                            "*TESSRADISPLACEMENT 5\n%DESCRIPTION \"moves #3\"\n%RELATIVE\n1\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* pScalar = static_cast<QLMTessraScalarBlock*>(step_block(*parser, QLM_TESSRASCALAR));
  // After %DESCRIPTION, a bare #4 is an ID, while the quoted text "moves #3" of the displacement
  // block stays text in spite of its number sign.
  EXPECT_EQ(pScalar->GetDescriptionID(), 4);
  EXPECT_EQ(pScalar->GetResultID(), 8);
  EXPECT_EQ(pScalar->GetResultSectionID(), 2);
  EXPECT_EQ(pScalar->GetScaleFactor(), 2.5f);
  EXPECT_EQ(pScalar->GetOffset(), 0.5f);
  auto* pVector = static_cast<QLMTessraVectorBlock*>(step_block(*parser, QLM_TESSRAVECTOR));
  // The directive gives only two numbers; the third component stays 0.
  EXPECT_EQ(pVector->GetVectorOffset(), QLVector(1, 2, 0));
  // Naming %YVALUES alone switches the x values off, so the directives choose the components and
  // do not add to a full set.
  EXPECT_FALSE(pVector->GetXValues());
  EXPECT_TRUE(pVector->GetYValues());
  EXPECT_TRUE(pVector->GetDeformation());
  auto* pDisp = static_cast<QLMTessraDisplacementBlock*>(step_block(*parser, QLM_TESSRADISPLACEMENT));
  EXPECT_TRUE(pDisp->GetRelativeDisplacementResults());
  EXPECT_EQ(std::string(~pDisp->GetDescription()), "moves #3");
  EXPECT_EQ(pDisp->GetScaleFactor(), 1.0f);
  // The displacement block knows no scale factor directive; no block knows "%FOO".
  for (const char* pszBody : {"*TESSRADISPLACEMENT 5\n%SCALE_FACTOR 2\n", "*TESSRAVECTOR 5\n%FOO\n"}) {
    parser = parse_ascii(dir, pszBody, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find("Illegal directive found.\nBlock Type: "), std::string::npos);
  }
}

TEST(QlmResultStepBlocks, AsciiFormsWritten) {
  testsupport::TempDir dir;
  const std::string path = dir.file("w.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [](QLMParser& p) {
    auto* pScalar = new QLMTessraScalarBlock(nullptr, 5);
    pScalar->SetName(QLString("Stress"));
    pScalar->SetResultSectionID(2);
    // This ID has no line in the ASCII form and is lost on the way, as the read at the end shows.
    pScalar->SetResultID(9);
    QLMResultStep* p1 = result_step(1, {11, 12});
    p1->sName = "Dead load";
    // A time of 0 counts as set and is written as "%STEPTIME 0". The step of the displacement
    // block keeps its default time and gets no such line.
    p1->fTime = 0;
    pScalar->AddStep(p1);
    auto* pDisp = new QLMTessraDisplacementBlock(nullptr, 6);
    // A step without result blocks can be written too: its %STEP line stands alone. What is
    // refused is a block without steps.
    pDisp->AddStep(result_step(2, {}));
    return add_and_write(p, pScalar) && add_and_write(p, pDisp);
  }));
  EXPECT_EQ(testsupport::read_file(path),
            "*QLM-1.00\n\n*TESSRASCALAR 5\n%NAME \"Stress (Section 2)\"\n%STEP 1\n%STEPNAME \"Dead load\"\n"
            "%STEPTIME 0\n11, 12\n\n*TESSRADISPLACEMENT 6\n%ABSOLUTE\n%STEP 2\n\n");
  // Read back: the section is part of the name, result and section IDs are unset.
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  auto* pScalar = static_cast<QLMTessraScalarBlock*>(step_block(*parser, QLM_TESSRASCALAR));
  EXPECT_EQ(std::string(~pScalar->GetName()), "Stress (Section 2)");
  EXPECT_EQ(pScalar->GetResultSectionID(), -1);
  // With no result ID of its own, the block answers with its block ID, 5.
  EXPECT_EQ(pScalar->GetResultID(), 5);
}

TEST(QlmResultStepBlocks, BinaryRecordsOfEveryLength) {
  testsupport::TempDir dir;
  // Scalar records of 92, 104 and 112 bytes; displacement records of 92 and 108.
  struct {
    int iTypeWord, iRecord;
    const char* pszExpected;
  } const kCases[] = {
      {1010, 92, "result 5 section -1 states 0 [4/4 11]"},
      {1010, 104, "result 8 section 2 states 1 [4/3 11]"},
      {1010, 112, "result 8 section 2 states 1 [4/3 11]"},
      {1032, 92, "result 5 scale 1 relative 0 states 0 [4/4 11]"},
      {1032, 108, "result 8 scale 2.5 relative 1 states 1 [4/3 11]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.iRecord);
    // A record has room for the states flag only if it goes beyond 100 bytes for a scalar block or
    // 96 for a displacement block. Each step then carries a state ID, which makes the section 100
    // bytes instead of 96.
    const bool bStates = c.iRecord > (c.iTypeWord == 1010 ? 100 : 96);
    Bytes b;
    // The shortest record is 92 bytes: its size, the section size, a name of 80 bytes and the
    // number of steps. The blanks around the name must be gone after reading.
    b.header(1).i(c.iTypeWord).i(5).i(c.iRecord).i(bStates ? 100 : 96).name(" Von Mises ").i(1);
    // A scalar record goes on with result ID, section ID and states flag, 12 bytes up to 104. A
    // displacement record adds 16 bytes up to 108: the result ID 8, the scale factor 2.5 and two
    // flags that are both 1. Fields a short record lacks keep their defaults: the block ID as
    // result ID, section -1, scale 1 and not relative.
    if (c.iRecord > 92) {
      if (c.iTypeWord == 1010)
        b.i(8).i(2).i(1);
      else
        b.i(8).i(1).f(2.5f).i(1);
    }
    // Fills a record beyond its known fields, for the 112-byte scalar record with two words of 99.
    // They must be skipped, or the step would begin with number 99.
    for (int k = (c.iTypeWord == 1010 ? 104 : 108); k < c.iRecord; k += 4) b.i(99);
    // One step: number 4, an 80-byte name, the time and the number of result blocks, then the
    // state ID if there is one, and the single ID 11. That makes 4 + 80 + 4 + 4 + 4 = 96 bytes, or
    // 100 with the state.
    b.i(4).name("").f(1.0f).i(1);
    if (bStates) b.i(3);
    b.i(11).i(-999);
    const std::string path = dir.file("r.qlm");
    testsupport::write_file(path, b.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    // Subtracting 1001 from the type word gives the block type: 1010 is type 9 and 1032 is type
    // 31.
    QLMTessraResultStepBlock* p = step_block(*parser, c.iTypeWord - 1001);
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    std::string s = "result " + std::to_string(p->GetResultID());
    if (c.iTypeWord == 1010) {
      s += " section " + std::to_string(static_cast<QLMTessraScalarBlock*>(p)->GetResultSectionID());
    } else {
      auto* pd = static_cast<QLMTessraDisplacementBlock*>(p);
      char a[16];
      // Formatted with %g to get "1" and "2.5"; std::to_string would add trailing zeros.
      std::snprintf(a, sizeof(a), "%g", pd->GetScaleFactor());
      s += std::string(" scale ") + a + " relative " + std::to_string(pd->GetRelativeDisplacementResults());
    }
    s += " states " + std::to_string(p->GetWithStateIDs()) + " " + steps(p);
    EXPECT_EQ(s, c.pszExpected);
    EXPECT_EQ(std::string(~p->GetName()), "Von Mises");
  }
}

TEST(QlmResultStepBlocks, StepQueriesAndResultMappings) {
  testsupport::TempDir dir;
  const std::string path = dir.file("m.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [](QLMParser& p) {
    for (int id : {1, 2}) {
      auto* pResult = new QLMResultBlock(nullptr, id);
      pResult->SetResultMapping(id == 1 ? QLM_RESMAP_NODE : QLM_RESMAP_ELEMENT);
      pResult->SetMapToBlockID(1);
      const float f = 1;
      pResult->SetResults(&f, 1, nullptr);
      if (!add_and_write(p, pResult)) return false;
    }
    auto* pScalar = new QLMTessraScalarBlock(nullptr, 5);
    pScalar->AddStep(result_step(1, {1}));
    pScalar->AddStep(result_step(5, {1}));
    // The only step that refers to block 2, the one mapped to elements, and the last one, so a
    // search over all steps has to reach the end to find it.
    pScalar->AddStep(result_step(10, {2, 1}));
    return add_and_write(p, pScalar);
  }));
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  auto* p = static_cast<QLMTessraScalarBlock*>(step_block(*parser, QLM_TESSRASCALAR));
  ASSERT_TRUE(p->ReadBlockData());
  // The argument is counted from 0 and step numbers from 1, so 4 asks for step 5. Between steps
  // the one before it holds: 3 asks for step 4 and gets step 1 at index 0, and 100 gets the last
  // step. Negative values give -1.
  const int kValues[][2] = {{0, 0}, {3, 0}, {4, 1}, {8, 1}, {9, 2}, {100, 2}, {-1, -1}};
  for (const auto& v : kValues) EXPECT_EQ(p->GetStepIndex(v[0]), v[1]) << v[0];
  EXPECT_EQ(p->GetNumResultBlocksAtStep(9), 2);
  EXPECT_EQ(p->GetNumResultBlocksAtStep(-1), -1);
  // The IDs keep the order in which they were added, 2 before 1. An index past the end gives -1.
  EXPECT_EQ(p->GetResultBlockIDAtStep(9, 0), 2);
  EXPECT_EQ(p->GetResultBlockIDAtStep(9, 2), -1);
  // Every step: every step index, the last one included.
  EXPECT_TRUE(p->HasResultMapping(QLM_RESMAP_ELEMENT, -1));
  // The argument 4 leads to step 5, which has only block 1, and that is mapped to nodes. Here -1
  // stands for all steps, whereas the queries above treat it as invalid.
  EXPECT_FALSE(p->HasResultMapping(QLM_RESMAP_ELEMENT, 4));
  EXPECT_TRUE(p->HasResultMapping(QLM_RESMAP_NODE, 0));
  EXPECT_FALSE(p->HasResultMapping(QLM_RESMAP_FACE, -1));
  EXPECT_TRUE(p->CheckReferences());
  EXPECT_EQ(std::string(~p->GetInfoString()),
            "*TESSRASCALAR - ID: 5\nName: \nResultID: -1, SectionID: -1\nNum Steps: 3\n"
            "%STEP Idx:1 - State:1, StepNum:1, Name:\n1, \n"
            "%STEP Idx:2 - State:5, StepNum:5, Name:\n1, \n"
            "%STEP Idx:3 - State:10, StepNum:10, Name:\n2, 1, ");
  // Steps numbered 5 and 2: only exact matches.
  QLMTessraScalarBlock unordered(nullptr, 1);
  unordered.AddStep(result_step(5, {}));
  unordered.AddStep(result_step(2, {}));
  EXPECT_EQ(unordered.GetStepIndex(1), 0);  // kept sorted: 2 then 5
  QLMResultStep* pDuplicate = result_step(5, {});
  // A refused step is not taken over: it stays with the caller, who must delete it. Deleting an
  // accepted step would free what the block still uses.
  EXPECT_FALSE(unordered.AddStep(pDuplicate));
  EXPECT_NE(error_text(unordered).find("Step already defined"), std::string::npos);
  EXPECT_EQ(unordered.GetNumSteps(), 2);
  delete pDuplicate;
}

TEST(QlmResultStepBlocks, CheckReferencesAndMessages) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, "*TESSRASCALAR 5\n%STEP 3\n7\n", &bOk);
  ASSERT_TRUE(bOk);
  QLMTessraResultStepBlock* p = step_block(*parser, QLM_TESSRASCALAR);
  // Before the data is read the block knows of no steps, so the missing block 7 goes unnoticed.
  // Only a check after ReadBlockData covers the references.
  EXPECT_TRUE(p->CheckReferences());
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_FALSE(p->CheckReferences());
  EXPECT_NE(error_text(*p).find("Results block (*RESULTS) with ID = 7 not found in file. Referenced in step 3"),
            std::string::npos);
  QLMTessraVectorBlock unparsed(nullptr, 1);
  EXPECT_FALSE(unparsed.CheckReferences());
  EXPECT_NE(error_text(unparsed).find("Block not parsed.\nBlock Type: *TESSRAVECTOR. ID: 1"), std::string::npos);
  for (int iType : {1010, 1011, 1032}) {
    Bytes b;
    // A record stating no steps, with an empty section. It passes the parse and is refused when
    // the data is read.
    b.header(1).i(iType).i(5).i(92).i(0).name("").i(0).i(-999);
    testsupport::write_file(dir.file("none.qlm"), b.str());
    parser = parse(dir.file("none.qlm"), &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_FALSE(step_block(*parser, iType - 1001)->ReadBlockData());
  }
  // The parser still holds the file of the loop's last pass, type word 1032, so this is the
  // displacement block's message. The scalar message needs the file built anew below.
  EXPECT_NE(error_text(*step_block(*parser, QLM_TESSRADISPLACEMENT)).find("No steps in displacement result block"),
            std::string::npos);
  Bytes b;
  b.header(1).i(1010).i(5).i(92).i(0).name("").i(0).i(-999);
  testsupport::write_file(dir.file("none.qlm"), b.str());
  parser = parse(dir.file("none.qlm"), &bOk);
  EXPECT_FALSE(step_block(*parser, QLM_TESSRASCALAR)->ReadBlockData());
  EXPECT_NE(error_text(*step_block(*parser, QLM_TESSRASCALAR)).find("No steps in scalar result block"),
            std::string::npos);
  ASSERT_TRUE(write_file(dir.file("w.qlm"), Form::kAscii, [](QLMParser& out) {
    auto* pEmpty = new QLMTessraVectorBlock(nullptr, 1);
    pEmpty->AddRef();
    out.AddBlock(pEmpty);
    EXPECT_FALSE(pEmpty->WriteBlock());
    EXPECT_NE(error_text(*pEmpty).find("No steps in block"), std::string::npos);
    pEmpty->Release();
    // The refused block does not make the writing of the file fail, so the file is completed and
    // can be shown to hold nothing but its header.
    return true;
  }));
  EXPECT_EQ(testsupport::read_file(dir.file("w.qlm")), "*QLM-1.00\n\n");
}
