// Indexed face set blocks: polygon lines, node-reference modes, the binary record's optional
// fields, and the messages of the parse and read passes.
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

namespace {

// The cast is unchecked and rests on the lookup by the matching type. The tests assert a
// successful parse before they call this.
QLMIndexedFaceSetBlock* ifs(QLMParser& parser, int iID = 1) {
  return static_cast<QLMIndexedFaceSetBlock*>(parser.GetBlockByID(QLM_INDEXEDFACESET, iID));
}

// Flattens the block into "references | starts", so that one string compare covers both arrays.
// Two triangles sharing an edge might give "0 1 2 2 1 3 | 0 3". The arrays hold the result of
// ReadBlockData, so a parsed block has to be read first.
std::string polygons(QLMIndexedFaceSetBlock* p) {
  std::string s;
  for (int i = 0; i < p->GetNumConnects(); ++i) s += std::to_string(p->GetConnectsArray()[i]) + " ";
  s += "|";
  for (int k = 0; k < p->GetNumPolygons(); ++k) s += " " + std::to_string(p->GetPolygonStartsArray()[k]);
  // The third part appears only if the block keeps polygon IDs, so an expected text without it
  // also checks that none were stored.
  if (p->GetPolygonIDsArray().GetNumItems() > 0) {
    s += " |";
    for (int k = 0; k < p->GetNumPolygons(); ++k) s += " " + std::to_string(p->GetPolygonIDsArray()[k]);
  }
  return s;
}

const char* kIfsNodes = "*NODES 1\n0 0 0\n1 0 0\n1 1 0\n";
const char* kNodesWithIDs = "*NODES 1\n%WITH_ID\n10 0 0 0\n20 1 0 0\n30 1 1 0\n";

}  // namespace

// A negative reference ends its polygon. Indices count from 1 in the file and from 0 in memory, so
// "1, 2, -3" becomes 0 1 2, while IDs keep their values and 10 20 -30 becomes 10 20 30. In the
// last case the comment line does not disturb the data, and the second polygon starts at 3, behind
// the three references of the first.
TEST(QlmIFSBlock, PolygonLinesInTheModes) {
  testsupport::TempDir dir;
  struct {
    const char* pszNodes;
    const char* pszBlock;
    const char* pszExpected;
  } const kCases[] = {
      {kIfsNodes, "*INDEXEDFACESET 1\n%NODES #1\n1, 2, -3\n", "0 1 2 | 0"},
      {kIfsNodes, "*INDEXEDFACESET 1\n%NODES #1\n%WITH_ID\n7 1 2 -3\n", "0 1 2 | 0 | 7"},
      {kIfsNodes, "*INDEXEDFACESET 1\n%NODES #1\n%MAP_NODE_IDS\n10 20 -30\n", "10 20 30 | 0"},
      // Without a mode the node block decides.
      {kNodesWithIDs, "*INDEXEDFACESET 1\n%NODES #1\n10 20 -30\n", "10 20 30 | 0"},
      {kIfsNodes, "*INDEXEDFACESET 1\n%NODES #1\n1 2 -3\n# a comment\n3 -1\n", "0 1 2 2 0 | 0 3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBlock);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string(c.pszNodes) + c.pszBlock, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    ASSERT_TRUE(ifs(*parser)->ReadBlockData()) << error_text(*ifs(*parser));
    EXPECT_EQ(polygons(ifs(*parser)), c.pszExpected);
  }
}

// The mode and the ID directive are written although nothing sets them here. The references 2 1 3
// go out as "3 2 -4": each is raised by one, then the last one is negated.
TEST(QlmIFSBlock, AsciiFormWritten) {
  testsupport::TempDir dir;
  const std::string path = dir.file("ifs.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [](QLMParser& p) {
    auto* pBlock = new QLMIndexedFaceSetBlock(nullptr, 2);
    pBlock->SetNodeBlockID(1);
    pBlock->SetPartName(QLString("Lid"));
    pBlock->SetDescription(QLString("top"));
    pBlock->SetPartID(3);
    // A polygon reaches to the next start, the last one to the number of references: 0 to 2 and 3
    // to 5 here.
    const int aiConnects[] = {0, 1, 2, 2, 1, 3}, aiStarts[] = {0, 3};
    pBlock->SetPolygons(aiConnects, 6, aiStarts, 2);
    return add_and_write(p, pBlock);
  }));
  EXPECT_EQ(testsupport::read_file(path),
            "*QLM-1.00\n\n*INDEXEDFACESET 2\n%NODES #1\n%NAME \"Lid\"\n%DESCRIPTION \"top\"\n%NO_ID\n"
            "%MAP_NODE_INDICES\n%PART_ID 3\n1 2 -3 \n3 2 -4 \n\n");
}

TEST(QlmIFSBlock, AFileWithoutAModeIsWrittenWithTheModeItsReferencesTake) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, std::string(kNodesWithIDs) + "*INDEXEDFACESET 1\n%NODES #1\n10 20 -30\n", &bOk);
  ASSERT_TRUE(bOk);
  QLMIndexedFaceSetBlock* p = ifs(*parser);
  ASSERT_TRUE(p->ReadBlockData());
  // 255 stands for a mode that was not given. Reading resolves the references but leaves this
  // value as it is, so the writer has to decide again.
  EXPECT_EQ(p->GetReferNodesByIDs(), 255);
  // Written into a file whose node block has IDs too.
  const std::string path = dir.file("again.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& out) {
    auto* pNodes = new QLMNodeBlock(nullptr, 1);
    const float af[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const int ai[] = {10, 20, 30};
    pNodes->SetNodes(af, 3, ai);
    auto* pCopy = new QLMIndexedFaceSetBlock(nullptr, 1);
    pCopy->SetNodeBlockID(1);
    pCopy->SetReferNodesByIDs(255);
    // The arrays still belong to the block of the first parser, which therefore has to live until
    // this write is done.
    pCopy->SetPolygons(p->GetConnectsArray().GetData(), 3, p->GetPolygonStartsArray().GetData(), 1);
    // The node block goes first, so that its IDs are known when the face set without a mode is
    // written.
    return add_and_write(out, pNodes) && add_and_write(out, pCopy);
  }));
  const std::string text = testsupport::read_file(path);
  EXPECT_NE(text.find("%MAP_NODE_IDS\n10 20 -30 \n"), std::string::npos) << text;
}

TEST(QlmIFSBlock, TheBinaryRecordsOptionalFields) {
  testsupport::TempDir dir;
  // The record size counts its two size words: 8 + 4 for the node block + 80 for the name + 12 for
  // the colour + 12 for three integers = 116. The part ID makes it 120 and the reference mode 124.
  // At 132 two more words follow, which the reader has to skip to find the data.
  for (int iRecord : {116, 120, 124, 132}) {
    SCOPED_TRACE(iRecord);
    Bytes b;
    b.header(1).i(1001).i(1).i(16).i(36).i(0).i(3).f(0).f(0).f(0).f(1).f(0).f(0).f(1).f(1).f(0).i(-999);
    // With 116 the first colour component is -1 while the others are valid; that alone makes
    // GetColor return null.
    b.i(1006).i(1).i(iRecord).i(12).i(1).name("Cap").f(iRecord == 116 ? -1.0f : 0.0f).f(0.5f).f(1).i(0).i(1).i(3);
    if (iRecord > 116) b.i(8);
    if (iRecord > 120) b.i(0);
    // Runs only for 132, with k = 124 and 128, and so adds two words.
    for (int k = 124; k < iRecord; k += 4) b.i(77);
    b.i(1).i(2).i(-3).i(-999);
    const std::string path = dir.file("rec.qlm");
    testsupport::write_file(path, b.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMIndexedFaceSetBlock* p = ifs(*parser);
    // These values come from the record and are there after the parse, before ReadBlockData. A
    // field the record is too short for takes its default: -1 for the part ID, 255 for the mode.
    EXPECT_EQ(p->GetPartID(), iRecord > 116 ? 8 : -1);
    EXPECT_EQ(p->GetReferNodesByIDs(), iRecord > 120 ? 0 : 255);
    EXPECT_EQ(p->GetColor() != nullptr, iRecord != 116);
    // The record's name lands in the description; the part name falls back on it.
    EXPECT_EQ(std::string(~p->GetPartName()), "Cap");
    EXPECT_EQ(std::string(~p->GetInfoString()), "*INDEXEDFACESET - ID: 1\nName: \nPart ID: " +
                                                    std::to_string(iRecord > 116 ? 8 : -1));
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(polygons(p), "0 1 2 | 0");
  }
}

TEST(QlmIFSBlock, BinaryRoundTripWithIDs) {
  testsupport::TempDir dir;
  for (Form form : {Form::kBinary, Form::kCompressed}) {
    const std::string path = dir.file("rt.qlm");
    ASSERT_TRUE(write_file(path, form, write_rich));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk);
    QLMIndexedFaceSetBlock* p = ifs(*parser, 3);
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    // The polygons have three and four references, so a reader that assumed triangles would fail
    // here. As IDs, the references come back without the shift by one.
    EXPECT_EQ(polygons(p), "11 12 13 11 13 14 15 | 0 3 | 70 71");
    EXPECT_EQ(p->GetReferNodesByIDs(), 1);
    EXPECT_EQ(p->GetPartID(), 4);
  }
}

// Rows with bParses false fail in the parse pass. The last row parses, because a node block may
// stand behind the face set that refers to it; its absence shows only in ReadBlockData.
TEST(QlmIFSBlock, MessagesOfTheParseAndReadPasses) {
  testsupport::TempDir dir;
  struct {
    const char* pszBody;
    bool bParses;
    const char* pszText;
  } const kCases[] = {
      {"*INDEXEDFACESET 1\n%NODES 1\n1 2 -3\n", false, "No node block ID specified in %NODES. Missing #ID."},
      {"*INDEXEDFACESET 1\n%NODES #-2\n1 2 -3\n", false,
       "No valid node block is referenced in the header of *INDEXEDFACESET."},
      {"*INDEXEDFACESET 1\n%NODES #1\n%FOO\n1 2 -3\n", false, "Illegal token found"},
      {"*INDEXEDFACESET 1\n%NODES #1\n1 2 -3\n%NAME \"x\"\n", false, "A directive (%XX) was found in the data section."},
      {"*INDEXEDFACESET 1\n%NODES #1\n*NODES 1\n0 0 0\n", false, "No data in indexed face set block."},
      {"*INDEXEDFACESET 1\n%NODES #1\n%WITH_ID\n7\n", false, "A polygon without node references was found."},
      {"*INDEXEDFACESET 1\n%NODES #4\n1 2 -3\n*NODES 1\n0 0 0\n", true,
       "IFS block #1 refers to node block #4. The node block is not found."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, c.pszBody, &bOk);
    ASSERT_EQ(bOk, c.bParses) << error_text(*parser);
    if (!bOk) {
      // Messages of the parse pass also name the block, so the type and ID are compared together
      // with the text.
      EXPECT_NE(error_text(*parser).find(std::string(c.pszText) + "\nBlock Type: *INDEXEDFACESET. ID: 1"),
                std::string::npos)
          << error_text(*parser);
      continue;
    }
    EXPECT_FALSE(ifs(*parser)->ReadBlockData());
    EXPECT_NE(error_text(*ifs(*parser)).find(c.pszText), std::string::npos) << error_text(*ifs(*parser));
  }
  // At the end of the file a block without polygons is accepted and reads as empty.
  bool bOk = false;
  auto parser = parse_ascii(dir, std::string(kIfsNodes) + "*INDEXEDFACESET 1\n%NODES #1\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  ASSERT_TRUE(ifs(*parser)->ReadBlockData());
  EXPECT_EQ(ifs(*parser)->GetNumPolygons(), 0);
}

// The end markers must agree with the counts of the record. The first row declares two polygons
// but closes one, the second never closes its polygon, and the third ends in the smallest int,
// whose negation does not fit an int.
TEST(QlmIFSBlock, WrongCountsOfABinaryFile) {
  testsupport::TempDir dir;
  struct {
    int iPolygons, iConnects;
    std::vector<int> values;
    const char* pszText;
  } const kCases[] = {
      {2, 3, {1, 2, -3}, "Internal error. Wrong number of connectivities."},
      {1, 3, {1, 2, 3}, "Internal error. Wrong number of connectivities."},
      {1, 3, {1, 2, static_cast<int>(0x80000000u)}, "Internal error. Wrong number of connectivities."},
  };
  for (const auto& c : kCases) {
    Bytes b;
    b.header(1).i(1001).i(1).i(16).i(12).i(0).i(1).f(0).f(0).f(0).i(-999);
    b.i(1006).i(1).i(124).i(static_cast<int>(4 * c.values.size())).i(1).name("").f(-1).f(-1).f(-1);
    b.i(0).i(c.iPolygons).i(c.iConnects).i(-1).i(0);
    for (int v : c.values) b.i(v);
    b.i(-999);
    const std::string path = dir.file("counts.qlm");
    testsupport::write_file(path, b.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    // The byte sizes are consistent, so the parse accepts the file; the counts are checked against
    // the data in ReadBlockData.
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_FALSE(ifs(*parser)->ReadBlockData());
    EXPECT_NE(error_text(*ifs(*parser)).find(c.pszText), std::string::npos) << error_text(*ifs(*parser));
  }
}

TEST(QlmIFSBlock, BuildingAndRefusedWrites) {
  QLMIndexedFaceSetBlock block(nullptr, 1);
  const int aiTri[] = {0, 1, 2};
  EXPECT_FALSE(block.SetNumPolygons(0, 3, false));
  // This reserves room for one polygon of three references. GetNumPolygons counts the polygons
  // added so far and stays 0 after the refused call.
  ASSERT_TRUE(block.SetNumPolygons(1, 3, false));
  EXPECT_FALSE(block.AddPolygon(aiTri, 3, 5));  // no room for IDs
  EXPECT_EQ(block.GetNumPolygons(), 0);
  EXPECT_TRUE(block.AddPolygon(aiTri, 3, -1));
  EXPECT_FALSE(block.AddPolygon(aiTri, 3, -1));  // no room left
  testsupport::TempDir dir;
  const std::string path = dir.file("w.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& p) {
    // The block lives on the stack, so it takes a further reference before the parser gets it; a
    // release must not delete it.
    block.AddRef();
    p.AddBlock(&block);
    QLIntArray ids;
    // A second ID list that does not match the polygons.
    auto* pBad = new QLMIndexedFaceSetBlock(nullptr, 2);
    pBad->SetNumPolygons(2, 6, true);
    pBad->AddPolygon(aiTri, 3, 1);
    pBad->AddPolygon(aiTri, 3, 2);
    const int aiStarts[] = {0, 3};
    pBad->SetPolygons(aiTri, 3, aiStarts, 1);  // frees the IDs: a consistent block again
    EXPECT_TRUE(add_and_write(p, pBad));
    return block.WriteBlock();
  }));
  QLMIndexedFaceSetBlock idBlock(nullptr, 3);
  // As an index, 0 would be stored as 1. As an ID it is stored unchanged, and negating 0 gives no
  // end marker.
  idBlock.SetReferNodesByIDs(1);
  const int aiZero[] = {0, 4, 5};
  const int aiStart[] = {0};
  idBlock.SetPolygons(aiZero, 3, aiStart, 1);
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& p) {
    idBlock.AddRef();
    p.AddBlock(&idBlock);
    EXPECT_FALSE(idBlock.WriteBlock());  // node ID 0 cannot be told from a polygon's end
    // The refusal is expected, so the callback still reports success and write_file can finish.
    return true;
  }));
  EXPECT_NE(error_text(idBlock).find("The node reference 0 cannot be written"), std::string::npos);
  // The shortest face set record takes 116 bytes, so a file of 16 holds no record of the refused
  // block.
  EXPECT_EQ(testsupport::read_file(path).size(), 16u);
}
