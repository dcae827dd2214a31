// The step base and the geometry block: step look-ups, ASCII step sections, the binary step
// records, unique geometry IDs, the part queries and the reference checks.
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

namespace {

QLMTessraGeometryBlock* geometry(QLMParser& parser) {
  return static_cast<QLMTessraGeometryBlock*>(parser.GetBlockByID(QLM_TESSRAGEOMETRY, 1));
}

// The step is allocated here and handed to AddStep, which owns it from then on if it succeeds. If
// AddStep refuses, the caller still has to delete it.
QLMGeometryStep* step(int iNumber) {
  auto* p = new QLMGeometryStep();
  p->iStepNumber = iNumber;
  return p;
}

// Prints each step as number/state, g with the geometry ID, i with the face set IDs and e with the
// element block IDs. Step 2 with face set 4 and element block 2 gives "[2/2 g2 i 4 e 2]".
std::string steps(QLMTessraGeometryBlock* p) {
  std::string s;
  for (int i = 0; i < p->GetNumSteps(); ++i) {
    const QLMGeometryStep* st = p->GetStepConst(i);
    s += "[" + std::to_string(st->iStepNumber) + "/" + std::to_string(st->iStateID) + " g" +
         std::to_string(st->iGeometryID) + " i";
    for (int k = 0; k < st->aiIFSBlockIDs.GetNumItems(); ++k) s += " " + std::to_string(st->aiIFSBlockIDs[k]);
    s += " e";
    for (int k = 0; k < st->aiElementBlockIDs.GetNumItems(); ++k) s += " " + std::to_string(st->aiElementBlockIDs[k]);
    s += "]";
  }
  return s;
}

}  // namespace

TEST(QlmGeometryBlock, StepLookUps) {
  QLMTessraGeometryBlock block(nullptr, 1);
  // An empty block inserts at 0 and has -1 as its last step number.
  EXPECT_EQ(block.GetStepInsertIndex(4), 0);
  EXPECT_EQ(block.GetLastStepNumber(), -1);
  for (int n : {1, 2, 3}) ASSERT_TRUE(block.AddStep(step(n)));
  EXPECT_EQ(block.GetIndexOfStepNumber(2), 1);
  QLMTessraGeometryBlock tens(nullptr, 1);
  tens.AddStep(step(20));
  // Steps are kept in order of their numbers, not of arrival: 10 goes in front, and 20 moves to
  // index 1.
  tens.AddStep(step(10));
  EXPECT_EQ(tens.GetIndexOfStepNumber(20), 1);
  EXPECT_EQ(tens.GetIndexOfStepNumber(15), -1);
  EXPECT_EQ(tens.GetIndexOfStepNumber(25), -1);
  QLMTessraGeometryBlock odd(nullptr, 1);
  odd.AddStep(step(1));
  odd.AddStep(step(3));
  EXPECT_EQ(odd.GetStepInsertIndex(2), 1);
  // The insert index lies behind a step of the same number: with steps 1 and 3, the value 3 gives
  // 2, the same as 7.
  EXPECT_EQ(odd.GetStepInsertIndex(3), 2);
  EXPECT_EQ(odd.GetStepInsertIndex(7), 2);
  QLMTessraGeometryBlock fives(nullptr, 1);
  fives.AddStep(step(1));
  fives.AddStep(step(5));
  // Pairs of step value and expected index for steps 1 and 5. Unlike GetIndexOfStepNumber, this
  // look-up takes values that no step has: 3 lies midway and goes to the earlier step, 4 is nearer
  // to 5, 40 goes to the last step, and a negative value gives -1.
  const int kValues[][2] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {40, 1}, {-1, -1}};
  for (const auto& v : kValues) EXPECT_EQ(fives.GetStepIndex(v[0]), v[1]) << v[0];
  QLIntArray numbers;
  fives.GetStepNumbers(&numbers);
  EXPECT_EQ(numbers.GetNumItems(), 2);
  EXPECT_EQ(fives.GetLastStepNumber(), 5);
  // A number that is present is refused; the caller keeps the step.
  QLMGeometryStep* pDuplicate = step(5);
  EXPECT_FALSE(fives.AddStep(pDuplicate));
  EXPECT_NE(error_text(fives).find("Step 5 in geometry block (ID 1) already defined"), std::string::npos);
  delete pDuplicate;
}

TEST(QlmGeometryBlock, AsciiStepSections) {
  testsupport::TempDir dir;
  // The defaults behind the expected strings: the state ID follows the step number, data before
  // any %STEP belongs to step 1, and IDs without a section keyword are face sets. A section stays
  // in force across %STEP, so in the fourth case the 2 after "%STEP 2" is an element block. A step
  // left without data is dropped, as step 4 is before step 6. A lone step keeps geometry ID -1,
  // while several unset ones are numbered from 1.
  struct {
    const char* pszBody;
    const char* pszSteps;
  } const kCases[] = {
      {"%STEP 3\n%ELEMENTS\n1\n", "[3/3 g-1 i e 1]"},
      {"%ELEMENTS\n1-3, 7\n", "[1/1 g-1 i e 1 2 3 7]"},
      {"1-3, 7\n", "[1/1 g-1 i 1 2 3 7 e]"},
      {"%STEP 1\n%ELEMENTS\n1\n%STEP 2\n2\n%INDEXEDFACESET\n4\n", "[1/1 g1 i e 1][2/2 g2 i 4 e 2]"},
      {"%STEP 4\n%STEP 6\n1\n", "[6/6 g-1 i 1 e]"},
      // Sections out of order go to the steps of their numbers.
      {"%STEP 5\n%ELEMENTS\n5\n%STEP 2\n2\n", "[2/2 g1 i e 2][5/5 g2 i e 5]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*TESSRAGEOMETRY 1\n") + c.pszBody, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    ASSERT_TRUE(geometry(*parser)->ReadBlockData()) << error_text(*geometry(*parser));
    EXPECT_EQ(steps(geometry(*parser)), c.pszSteps);
  }
  // Starts as true, so the check below shows that the parse itself has cleared the flag.
  bool bOk = true;
  // The repeated step number already fails in the parse; no read is needed to find it.
  auto parser = parse_ascii(dir, "*TESSRAGEOMETRY 1\n%STEP 2\n1\n%STEP 2\n3\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("Step 2 in geometry block (ID 1) already defined"), std::string::npos);
  parser = parse_ascii(dir, "*TESSRAGEOMETRY 1\n%FOO\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("Illegal directive found.\nBlock Type: *TESSRAGEOMETRY. ID: 1"),
            std::string::npos);
}

TEST(QlmGeometryBlock, UniqueGeometryIDs) {
  testsupport::TempDir dir;
  // Unset IDs are filled in silently, since the file claimed nothing. Two steps that both give 5
  // are renumbered to 1 and 2 with one warning. A single step cannot clash, so its ID stays unset.
  struct {
    const char* pszBody;
    const char* pszSteps;
    size_t nMessages;
  } const kCases[] = {
      {"%STEP 1\n1\n%STEP 2\n2\n", "[1/1 g1 i 1 e][2/2 g2 i 2 e]", 0},
      {"%STEP 1\n%GEOMETRY_ID 5\n1\n%STEP 2\n%GEOMETRY_ID 5\n2\n", "[1/1 g1 i 1 e][2/2 g2 i 2 e]", 1},
      {"%STEP 1\n1\n", "[1/1 g-1 i 1 e]", 0},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.file("g.qlm");
    testsupport::write_file(path, std::string("*QLM-1.00\n*TESSRAGEOMETRY 1\n") + c.pszBody);
    QLMParser parser(0, QLString(path.c_str()));
    Messages messages;
    // The messages are attached before the parse, so a warning is caught whichever of the two
    // passes raises it.
    messages.attach(parser);
    ASSERT_TRUE(parser.ParseFile(nullptr));
    ASSERT_TRUE(geometry(parser)->ReadBlockData());
    EXPECT_EQ(steps(geometry(parser)), c.pszSteps);
    ASSERT_EQ(messages.warnings.size(), c.nMessages);
    if (c.nMessages) {
      EXPECT_EQ(messages.warnings[0], "Non-unique Geometry IDs used. IDs are reassigned.");
    }
  }
  QLMTessraGeometryBlock single(nullptr, 1);
  single.AddStep(step(4));
  QLIntArray ids;
  single.GetGeometryIDs(&ids);
  EXPECT_EQ(ids[0], 4);  // an unset geometry ID reports the step number
}

TEST(QlmGeometryBlock, AsciiFormWritten) {
  testsupport::TempDir dir;
  const std::string path = dir.file("w.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [](QLMParser& p) {
    auto* pBlock = new QLMTessraGeometryBlock(nullptr, 1);
    pBlock->SetName(QLString("Bridge"));
    QLMGeometryStep* p1 = step(1);
    // A time of 0 counts as set and is written as %STEPTIME 0. The second step sets no time and
    // gets no such line.
    p1->fTime = 0.0f;
    // Ten IDs are one more than fits on a line: the writer breaks after nine, leaving the comma
    // and blank at the line end, and puts 10 on the next line.
    for (int id = 1; id <= 10; ++id) p1->aiElementBlockIDs.Append(id);
    // Added after the element blocks, yet the face sets come first in the file: the writer's order
    // is fixed and does not depend on the order of the calls.
    p1->aiIFSBlockIDs.Append(40);
    pBlock->AddStep(p1);
    QLMGeometryStep* p2 = step(2);
    p2->sName = "Final";
    p2->iGeometryID = 8;
    p2->aiElementBlockIDs.Append(3);
    pBlock->AddStep(p2);
    return add_and_write(p, pBlock);
  }));
  EXPECT_EQ(testsupport::read_file(path),
            "*QLM-1.00\n\n*TESSRAGEOMETRY 1\n%NAME \"Bridge\"\n%STEP 1\n%STEPTIME 0\n%INDEXEDFACESET\n40\n"
            "%ELEMENTS\n1, 2, 3, 4, 5, 6, 7, 8, 9, \n10\n%STEP 2\n%STEPNAME \"Final\"\n%GEOMETRY_ID 8\n"
            "%ELEMENTS\n3\n\n");
}

TEST(QlmGeometryBlock, BinaryRecordsWithoutTheStateAndGeometryFlags) {
  testsupport::TempDir dir;
  Bytes b;
  // 92 bytes are the length, the data size, an 80-byte name and the step count; the full record of
  // 100 bytes has two more words as flags. The blanks around the name are trimmed on reading.
  b.header(1).i(1008).i(1).i(92).i(112).name("  Stages  ").i(1);
  // The data size of 112 is the step number, the 80-byte name, the time, four words and two IDs: 4
  // + 80 + 4 + 16 + 8. Element blocks precede face sets, so 3 is the element block and 4 the face
  // set.
  b.i(7).name("Seven").f(2.0f).i(1).i(1).i(0).i(-1).i(3).i(4).i(-999);
  const std::string path = dir.file("g.qlm");
  testsupport::write_file(path, b.str());
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMTessraGeometryBlock* p = geometry(*parser);
  EXPECT_EQ(std::string(~p->GetName()), "Stages");
  EXPECT_EQ(p->GetStepConst(0)->iStepNumber, 1);  // provisional until read
  ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
  // With no flags in the record the step has neither a state nor a geometry ID of its own, and
  // both are taken from the step number, 7.
  EXPECT_EQ(steps(p), "[7/7 g7 i 4 e 3]");
  EXPECT_EQ(std::string(~p->GetStepConst(0)->sName), "Seven");
}

TEST(QlmGeometryBlock, PartQueries) {
  testsupport::TempDir dir;
  const std::string path = dir.file("parts.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [](QLMParser& p) {
    auto* pNodes = new QLMNodeBlock(nullptr, 0);
    const float af[] = {0, 0, 0};
    pNodes->SetNodes(af, 1, nullptr);
    if (!add_and_write(p, pNodes)) return false;
    for (int id : {4, 5}) {
      auto* pIFS = new QLMIndexedFaceSetBlock(nullptr, id);
      // Node block 0 is used on purpose, to show that 0 is a usable ID here and not a mark for a
      // missing block.
      pIFS->SetNodeBlockID(0);
      pIFS->SetPartName(QLString::Formatted("Face %d", id));
      // Part IDs 104 and 105 cannot be confused with the block IDs 4 and 5 or with the part IDs 1
      // to 3 of the element blocks.
      pIFS->SetPartID(100 + id);
      const int aiRef[] = {0}, aiStart[] = {0};
      pIFS->SetPolygons(aiRef, 1, aiStart, 1);
      if (!add_and_write(p, pIFS)) return false;
    }
    for (int id : {1, 2, 3}) {
      auto* pElements = new QLMElementBlock(nullptr, id);
      pElements->SetNodeBlockID(0);
      pElements->SetPartName(QLString::Formatted("Part %d", id));
      pElements->SetPartID(id);
      const int aiPoint[] = {0};
      pElements->AddElements(18, aiPoint, 1, nullptr, -1, -1);
      if (!add_and_write(p, pElements)) return false;
    }
    auto* pGeometry = new QLMTessraGeometryBlock(nullptr, 1);
    QLMGeometryStep* p1 = step(1);
    p1->aiElementBlockIDs.Append(1);
    pGeometry->AddStep(p1);
    // Parts of a step are numbered with the face sets first and the element blocks after them. In
    // this step face sets 4 and 5 are parts 0 and 1, and element blocks 1, 2 and 3 are parts 2, 3
    // and 4.
    QLMGeometryStep* p3 = step(3);
    for (int id : {4, 5}) p3->aiIFSBlockIDs.Append(id);
    for (int id : {1, 2, 3}) p3->aiElementBlockIDs.Append(id);
    pGeometry->AddStep(p3);
    return add_and_write(p, pGeometry);
  }));
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMTessraGeometryBlock* p = geometry(*parser);
  ASSERT_TRUE(p->ReadBlockData());
  // Step value 2 is step 3 (step 1 holds only for the step value 0 and 1).
  EXPECT_EQ(p->GetPartIFSBlockID(2, 1), 5);
  EXPECT_EQ(p->GetPartElementBlockID(2, 2), 1);
  // Part 5 is one past the last of the five parts, and part 2 in the line below is an element
  // block and no face set; both give -1.
  EXPECT_EQ(p->GetPartElementBlockID(2, 5), -1);
  EXPECT_EQ(p->GetPartIFSBlockID(2, 2), -1);
  EXPECT_EQ(p->GetPartElementBlockID(0, 0), 1);
  int iIndex = -1;
  // Step 3 has the most parts, 2 face sets and 3 element blocks. The index set is its position in
  // the block, 1, and not its number.
  EXPECT_EQ(p->GetMaxNumParts(&iIndex), 5);
  EXPECT_EQ(iIndex, 1);
  QLString sName;
  // Part 4 less the two face sets is the third element block, so the name is "Part 3".
  EXPECT_EQ(std::string(~p->GetPartName(sName, 4, 2)), "Part 3");
  // A negative step is the step with the most parts, taken as a step index.
  EXPECT_EQ(std::string(~p->GetPartName(sName, 1, -1)), "Face 5");
  EXPECT_EQ(p->GetPartID(0, -1), 104);
  EXPECT_EQ(p->GetPartID(3, 2), 2);
  EXPECT_EQ(p->GetPartID(9, 2), -1);
  QLColor color;
  // No colour was set on the face set that is part 0, so the query fails.
  EXPECT_FALSE(p->GetPartColor(&color, 0, 2));
  // Node block 0 is a node block like any other.
  EXPECT_EQ(p->GetPartNodeBlockID(2, 0), 0);
  // The two unset geometry IDs were made unique: 1 and 2.
  EXPECT_EQ(p->GetGeometryIDOfElementBlock(2), 2);
  EXPECT_EQ(p->GetGeometryIDOfElementBlock(9), -1);
  // The argument is a step index here: index 1 is step 3 with its two face sets. Index 7 does not
  // exist and counts 0.
  EXPECT_EQ(p->GetNumIFSBlocks(1), 2);
  EXPECT_EQ(p->GetNumElementBlocks(7), 0);
  auto* pPart = static_cast<QLMElementBlock*>(parser->GetBlockByID(QLM_ELEMENTS, 1));
  ASSERT_TRUE(pPart->ReadBlockData());
  // Step value 2 and part 2 lead to element block 1, the one read just above, so its data must be
  // dropped again.
  p->ClearPartData(2, 2);
  EXPECT_FALSE(pPart->IsRead());
  EXPECT_TRUE(p->CheckReferences());
}

TEST(QlmGeometryBlock, ReferenceChecksAndReadAndWriteMessages) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, "*TESSRAGEOMETRY 1\n%STEP 4\n%INDEXEDFACESET\n9\n%ELEMENTS\n8\n", &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_TRUE(geometry(*parser)->CheckReferences());  // parsed, not read: nothing looked at
  ASSERT_TRUE(geometry(*parser)->ReadBlockData());
  EXPECT_FALSE(geometry(*parser)->CheckReferences());
  EXPECT_NE(error_text(*geometry(*parser)).find(
                "Indexed face set (*INDEXEDFACESET) with ID = 9 not found in file. Referenced in step 4"),
            std::string::npos);
  // The face set is left out this time, so that the missing element block is what the check runs
  // into.
  parser = parse_ascii(dir, "*TESSRAGEOMETRY 1\n%STEP 4\n%ELEMENTS\n8\n", &bOk);
  ASSERT_TRUE(geometry(*parser)->ReadBlockData());
  EXPECT_FALSE(geometry(*parser)->CheckReferences());
  EXPECT_NE(error_text(*geometry(*parser)).find(
                "Element block (*ELEMENTS) with ID = 8 not found in file. Referenced in step 4"),
            std::string::npos);
  parser = parse_ascii(dir, "*TESSRAGEOMETRY 1\n%DESCRIPTION #3\n1\n", &bOk);
  // The description is named in the block's header, so this reference is checked after the parse
  // alone, without a read.
  EXPECT_FALSE(geometry(*parser)->CheckReferences());
  EXPECT_NE(error_text(*geometry(*parser)).find("Description block (*DESCRIPTION) with ID = 3 not found in file."),
            std::string::npos);
  QLMTessraGeometryBlock unparsed(nullptr, 1);
  EXPECT_FALSE(unparsed.CheckReferences());
  EXPECT_NE(error_text(unparsed).find("Geometry block not parsed."), std::string::npos);
  // A binary block whose record gives no step.
  Bytes b;
  // A full record of 100 bytes with a step count and a data size of 0. It is well formed, so the
  // parse accepts it and the read is what refuses a block without steps.
  b.header(1).i(1008).i(1).i(100).i(0).name("").i(0).i(1).i(1).i(-999);
  testsupport::write_file(dir.file("none.qlm"), b.str());
  parser = parse(dir.file("none.qlm"), &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_FALSE(geometry(*parser)->ReadBlockData());
  EXPECT_NE(error_text(*geometry(*parser)).find("No steps in geometry block"), std::string::npos);
  ASSERT_TRUE(write_file(dir.file("w.qlm"), Form::kBinary, [](QLMParser& p) {
    auto* pEmpty = new QLMTessraGeometryBlock(nullptr, 1);
    // This reference keeps the block alive for the error text, whatever the parser does with its
    // own, and is given back by the Release below.
    pEmpty->AddRef();
    p.AddBlock(pEmpty);
    EXPECT_FALSE(pEmpty->WriteBlock());
    EXPECT_NE(error_text(*pEmpty).find("No steps in block\nBlock Type: *TESSRAGEOMETRY. ID: 1"),
              std::string::npos);
    pEmpty->Release();
    // Success is returned although the write was refused, as the refusal is what the test expects.
    return true;
  }));
}
