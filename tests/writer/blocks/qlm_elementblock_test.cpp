// Element blocks: groups from ASCII keywords and from AddElements, node references in both
// modes, the binary record's optional fields, the reference checks and the messages.
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

namespace {

// The cast is unchecked and relies on the type constant in the look-up to give a block of the
// matching class.
QLMElementBlock* elements(QLMParser& parser, int iID = 1) {
  return static_cast<QLMElementBlock*>(parser.GetBlockByID(QLM_ELEMENTS, iID));
}

// Each group prints as type, count and the flat list of its node references. Two beams 0-1 and 1-2
// in one group give "[0:2 0 1 1 2]".
std::string groups(QLMElementBlock* p) {
  std::string s;
  for (int g = 0; g < p->GetNumElementGroups(); ++g) {
    const QLMElementGroup* pg = p->GetElementGroup(g);
    s += "[" + std::to_string(pg->iType) + ":" + std::to_string(pg->iNumElements);
    for (int i = 0; i < pg->aiElementNodes.GetNumItems(); ++i) s += " " + std::to_string(pg->aiElementNodes[i]);
    s += "]";
  }
  return s;
}

// Four nodes without IDs, so that references to them are taken as indices unless a test says
// otherwise.
const char* kQlmElementblockNodes = "*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

}  // namespace

TEST(QlmElementBlock, GroupsOfAnAsciiBlock) {
  testsupport::TempDir dir;
  // With no type keyword, eight references make one element of type 9. The first case names nodes
  // 5 to 8 although the block has four, and reading accepts that. An empty first group gives way
  // to the next keyword, so %QUADS then %TRIANGLES leaves type 2 alone, while an empty group after
  // a filled one stays as "[4:0]". A %CROSSECTIONS line between two beams does not split their
  // group.
  struct {
    const char* pszData;
    const char* pszGroups;
  } const kCases[] = {
      {"1 2 3 4 5 6 7 8\n", "[9:1 0 1 2 3 4 5 6 7]"},
      {"%QUADS\n%TRIANGLES\n1 2 3\n", "[2:1 0 1 2]"},
      {"%QUADS\n1 2 3 4\n%QUADS\n%TRIANGLES\n1 2 3\n", "[4:1 0 1 2 3][4:0][2:1 0 1 2]"},
      {"%BEAMS\n1 2\n%CROSSECTIONS #5\n2 3\n", "[0:2 0 1 1 2]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszData);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string(kQlmElementblockNodes) + "*ELEMENTS 1\n%NODES #1\n" + c.pszData, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    ASSERT_TRUE(elements(*parser)->ReadBlockData()) << error_text(*elements(*parser));
    EXPECT_EQ(groups(elements(*parser)), c.pszGroups);
  }
  // Right after its directives at the end of the file: one empty group of type 9.
  bool bOk = false;
  auto parser = parse_ascii(dir, std::string(kQlmElementblockNodes) + "*ELEMENTS 1\n%NODES #1\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  // ReadBlockData has not been called here: the empty group already exists after the parse.
  EXPECT_EQ(groups(elements(*parser)), "[9:0]");
}

TEST(QlmElementBlock, GroupsFromAddElements) {
  const int aiQuad[] = {0, 1, 2, 3}, aiTri[] = {0, 1, 2}, aiID[] = {7};
  QLMElementBlock block(nullptr, 1);
  EXPECT_TRUE(block.AddElements(4, aiQuad, 1, nullptr, -1, -1));
  EXPECT_TRUE(block.AddElements(2, aiTri, 1, nullptr, -1, -1));
  // The type matches the first group, but triangles came in between. Elements join the last group
  // or open a new one, so this makes a third group.
  EXPECT_TRUE(block.AddElements(4, aiQuad, 1, nullptr, -1, -1));
  EXPECT_EQ(block.GetNumElementGroups(), 3);
  QLMElementBlock cs(nullptr, 2);
  cs.AddElements(4, aiQuad, 1, nullptr, 1, -1);
  // Type and missing IDs agree with the call before; the differing fifth argument, 1 against 2, is
  // enough to open a second group.
  cs.AddElements(4, aiQuad, 1, nullptr, 2, -1);
  EXPECT_EQ(cs.GetNumElementGroups(), 2);
  // IDs for a group that holds elements without IDs, and the "Unknown" type.
  EXPECT_FALSE(block.AddElements(4, aiQuad, 1, aiID, -1, -1));
  EXPECT_EQ(block.GetErrorCode(true), QL_ERR_ID_MISMATCH);
  // The refused call added nothing: the count is still the quad, the triangle and the quad.
  EXPECT_EQ(block.GetNumElements(), 3);
  EXPECT_FALSE(block.AddElements(21, aiQuad, 1, nullptr, -1, -1));
  EXPECT_EQ(block.GetErrorCode(true), QL_ERR_ILLEGAL_ELEMENT_TYPE);
  // 4 + 3 + 4 node references, with neither refused call leaving any behind.
  EXPECT_EQ(block.GetNumElementNodes(), 11);
}

TEST(QlmElementBlock, IDsAndTheirQueries) {
  const int aiQuads[] = {0, 1, 2, 3, 3, 2, 1, 0}, aiQuadIDs[] = {10, 11};
  const int aiTri[] = {0, 1, 2}, aiTriID[] = {12};
  QLMElementBlock block(nullptr, 1);
  EXPECT_FALSE(block.HasElementIDs());
  block.AddElements(4, aiQuads, 2, aiQuadIDs, -1, -1);
  block.AddElements(2, aiTri, 1, aiTriID, -1, -1);
  EXPECT_TRUE(block.HasElementIDs());
  // Element indices run on across the groups: the quads are 0 and 1, the triangle is 2. Index 3 is
  // past the end and gives -1, as does an ID that no element has.
  EXPECT_EQ(block.GetElementID(2), 12);
  EXPECT_EQ(block.GetElementID(3), -1);
  EXPECT_EQ(block.GetElementIndex(11), 1);
  EXPECT_EQ(block.GetElementIndex(12), 2);
  EXPECT_EQ(block.GetElementIndex(99), -1);
  QLIntArray ids;
  ASSERT_TRUE(block.GetElementIDs(&ids));
  ASSERT_EQ(ids.GetNumItems(), 3);
  EXPECT_EQ(ids[2], 12);
  // The first group with elements decides whether the block has IDs.
  QLMElementBlock mixed(nullptr, 2);
  // The triangle without an ID comes first, so the block counts as having none even though both
  // quads after it carry theirs.
  mixed.AddElements(2, aiTri, 1, nullptr, -1, -1);
  mixed.AddElements(4, aiQuads, 2, aiQuadIDs, -1, -1);
  EXPECT_FALSE(mixed.HasElementIDs());
}

TEST(QlmElementBlock, ReferencesByIndexAreOneBasedInFiles) {
  testsupport::TempDir dir;
  bool bOk = false;
  // Without a mode directive: IDs when the node block has them, else indices.
  auto parser = parse_ascii(dir, std::string(kQlmElementblockNodes) + "*ELEMENTS 1\n%NODES #1\n%QUADS\n1 2 3 4\n", &bOk);
  ASSERT_TRUE(bOk);
  ASSERT_TRUE(elements(*parser)->ReadBlockData());
  // The nodes have no IDs, so 1 2 3 4 in the file are one-based indices and are held as 0 1 2 3.
  EXPECT_EQ(groups(elements(*parser)), "[4:1 0 1 2 3]");
  parser = parse_ascii(dir,
                       "*NODES 1\n%WITH_ID\n5 0 0 0\n6 1 0 0\n7 1 1 0\n8 0 1 0\n*ELEMENTS 1\n%NODES #1\n"
                       "%QUADS\n5 6 7 8\n",
                       &bOk);
  ASSERT_TRUE(bOk);
  ASSERT_TRUE(elements(*parser)->ReadBlockData());
  // These nodes have IDs, so 5 6 7 8 are IDs and are kept as they are, with nothing subtracted.
  EXPECT_EQ(groups(elements(*parser)), "[4:1 5 6 7 8]");
}

TEST(QlmElementBlock, TheBinaryRecordsOptionalFields) {
  testsupport::TempDir dir;
  // 112 bytes is the short record: length, data size, node block, an 80-byte name, three colour
  // floats and two more words. 124 adds three words, and 130 adds six bytes beyond those, which
  // the reader has to skip.
  for (int iRecord : {112, 124, 130}) {
    SCOPED_TRACE(iRecord);
    Bytes b;
    b.header(1).i(1001).i(1).i(16).i(48).i(0).i(4);
    for (int k = 0; k < 12; ++k) b.f(0);
    b.i(-999);
    // The data size depends on the group header: 2 words and 4 references are 24 bytes, 5 words
    // and 4 references are 36. A red value of -1 stands for no colour, so the block has one in the
    // 124 case alone.
    b.i(1007).i(1).i(iRecord).i(iRecord == 112 ? 24 : 36).i(1).name("Roof").f(iRecord == 124 ? 0.0f : -1.0f).f(1).f(1);
    b.i(0).i(1);
    if (iRecord > 112) b.i(1).i(6).i(0);
    if (iRecord == 130) b.raw("abcdef", 6);
    // The long group header starts with its own length, 20 bytes. Types are one-based in the file,
    // so 5 reads back as type 4.
    if (iRecord > 112) b.i(20).i(5).i(1).i(3).i(4);
    else b.i(5).i(1);
    b.i(1).i(2).i(3).i(4).i(-999);
    const std::string path = dir.file("rec.qlm");
    testsupport::write_file(path, b.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMElementBlock* p = elements(*parser);
    EXPECT_EQ(p->GetPartID(), iRecord == 112 ? -1 : 6);
    // The short record has no reference mode, which shows as 255. The nodes carry no IDs, so its
    // references still end up as indices, just like those of the longer records with mode 0.
    EXPECT_EQ(p->GetReferNodesByIDs(), iRecord == 112 ? 255 : 0);
    EXPECT_EQ(p->GetColor() != nullptr, iRecord == 124);
    EXPECT_EQ(std::string(~p->GetPartName()), "Roof");
    // The one name in the record serves as both part name and description, while the Name line of
    // the info string below stays empty.
    EXPECT_EQ(std::string(~p->GetDescription()), "Roof");
    EXPECT_EQ(p->GetNumItems(), 0);  // known only once read
    EXPECT_EQ(p->GetNumElementGroups(), 1);
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    EXPECT_EQ(groups(p), "[4:1 0 1 2 3]");
    EXPECT_EQ(p->GetElementGroup(0)->iCrossSectionBlockID, iRecord == 112 ? -1 : 3);
    EXPECT_EQ(std::string(~p->GetInfoString()),
              "*ELEMENTS - ID: 1\nName: \nPart ID: " + std::to_string(p->GetPartID()) +
                  "\nNode Block ID: #1\nNum Elements: 1\nNum Element Nodes: 4\nNum Element Groups: 1");
  }
}

TEST(QlmElementBlock, ColoursOfAnAsciiBlock) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, std::string(kQlmElementblockNodes) + "*ELEMENTS 1\n%NODES #1\n%COLORS 1 0.5\n1 2 3 4 1 2 3 4\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  const QLColor* pColor = elements(*parser)->GetColor();
  ASSERT_NE(pColor, nullptr);
  // Two components are given for three; the missing blue becomes 0.
  EXPECT_EQ(*pColor, QLColor(1, 0.5f, 0));
}

TEST(QlmElementBlock, ReferenceChecks) {
  testsupport::TempDir dir;
  struct {
    const char* pszBody;
    const char* pszText;
  } const kCases[] = {
      {"*ELEMENTS 1\n%NODES #0\n1 2 3 4 1 2 3 4\n", "No node block is specified in *ELEMENTS block."},
      {"*ELEMENTS 1\n%NODES #3\n1 2 3 4 1 2 3 4\n", "Node block (*NODES) with id = 3 not found in file"},
      {"*NODES 3\n0 0 0\n*ELEMENTS 1\n%NODES #3\n%DESCRIPTION #4\n1 1 1 1 1 1 1 1\n",
       "Description block (*DESCRIPTION) with id = 4 not found in file"},
  };
  for (const auto& c : kCases) {
    bool bOk = false;
    auto parser = parse_ascii(dir, c.pszBody, &bOk);
    // The default reader lets broken references through the parse, so they come to light when
    // CheckReferences is called.
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_FALSE(elements(*parser)->CheckReferences());
    EXPECT_NE(error_text(*elements(*parser)).find(std::string(c.pszText) + "\nBlock Type: *ELEMENTS. ID: 1"),
              std::string::npos)
        << error_text(*elements(*parser));
    // With the strict reader the parse itself ends in the reference check.
    QLMParser strict(0, QLString(dir.file("ascii.qlm").c_str()));
    strict.SetReaderFlag(false);
    EXPECT_FALSE(strict.ParseFile(nullptr));
    EXPECT_NE(error_text(strict).find(c.pszText), std::string::npos) << error_text(strict);
  }
  // No parser and no parse stand behind this block; the check refuses it before it looks at any
  // reference.
  QLMElementBlock unparsed(nullptr, 1);
  EXPECT_FALSE(unparsed.CheckReferences());
  EXPECT_NE(error_text(unparsed).find("Element Block not parsed"), std::string::npos);
}

TEST(QlmElementBlock, MessagesOfTheParseAndReadPasses) {
  testsupport::TempDir dir;
  // Declared outside the loop, so the warnings of all four cases add up in one list. The size
  // check below then shows that the %FOO% case warned once and the others not at all.
  Messages messages;
  struct {
    const char* pszBody;
    const char* pszText;
  } const kCases[] = {
      {"*ELEMENTS 1\n%NODES 1\n1 2 3 4 1 2 3 4\n", "No node block ID specified in %NODES. Missing #"},
      {"*ELEMENTS 1\n%NODES #1\n*NODES 1\n0 0 0\n", "No data in element block"},
      {"*ELEMENTS 1\n%NODES #1\n%QUADS\n1 2 3 4\n%FOO%\n", "Unknown element type identifier found in block: %FOO%"},
      {"*ELEMENTS 1\n%NAME \"x\"\n1 2 3 4 1 2 3 4\n", "No valid node block is referenced in the header of *ELEMENTS."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    const std::string path = dir.file("m.qlm");
    // The header line is written by hand because the messages must be attached before ParseFile
    // runs.
    testsupport::write_file(path, std::string("*QLM-1.00\n") + c.pszBody);
    QLMParser parser(0, QLString(path.c_str()));
    messages.attach(parser);
    EXPECT_FALSE(parser.ParseFile(nullptr));
    EXPECT_NE(error_text(parser).find(std::string(c.pszText) + "\nBlock Type: *ELEMENTS. ID: 1"), std::string::npos)
        << error_text(parser);
  }
  // The size is asserted first, as the next line would otherwise index an empty list.
  ASSERT_EQ(messages.warnings.size(), 1u);
  EXPECT_EQ(messages.warnings[0], "Unknown element type identifier found in block.");
  // A group record of 19 bytes in a binary file.
  Bytes b;
  b.header(1).i(1001).i(1).i(16).i(12).i(0).i(1).f(0).f(0).f(0).i(-999);
  b.i(1007).i(1).i(124).i(24).i(1).name("").f(-1).f(-1).f(-1).i(0).i(1).i(1).i(-1).i(0);
  // The header's five words take 20 bytes, so a stated length of 19 is too short. The data size of
  // 24 is correct, which is why the parse succeeds and the error appears when the block is read.
  b.i(19).i(18).i(1).i(-1).i(-1).i(1).i(-999);
  const std::string path = dir.file("g.qlm");
  testsupport::write_file(path, b.str());
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  EXPECT_FALSE(elements(*parser)->ReadBlockData());
  EXPECT_NE(error_text(*elements(*parser)).find("Illegal header size found.\nBlock Type: *ELEMENTS. ID: 1"),
            std::string::npos)
      << error_text(*elements(*parser));
}

TEST(QlmElementBlock, RefusedWritesLeaveNothingInTheFile) {
  testsupport::TempDir dir;
  const std::string path = dir.file("w.qlm");
  QLMElementBlock noNodes(nullptr, 1);
  const int aiQuad[] = {0, 1, 2, 3};
  noNodes.AddElements(4, aiQuad, 1, nullptr, -1, -1);
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& p) {
    // The block lives on the stack, so it must not be destroyed through its reference count. The
    // extra reference keeps the count up, and the error text can still be asked for once the
    // parser is gone.
    noNodes.AddRef();
    p.AddBlock(&noNodes);
    EXPECT_FALSE(noNodes.WriteBlock());
    // The fill function reports success although the write was refused, so that write_file
    // finishes and the remaining file can be compared.
    return true;
  }));
  EXPECT_NE(error_text(noNodes).find("No node block defined\nBlock Type: *ELEMENTS. ID: 1"), std::string::npos);
  // The refusal comes before any output: not even the keyword line of the block follows the file
  // header.
  EXPECT_EQ(testsupport::read_file(path), "*QLM-1.00\n\n");
}
