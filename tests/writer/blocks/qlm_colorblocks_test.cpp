// Colour, material and description blocks: what their lines read as, their error texts, the
// colours written back as floats, and their refusal in binary files.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

template <class T>
T* block_of(QLMParser& parser, int iType, int iID) {
  return static_cast<T*>(parser.GetBlockByID(iType, iID));
}

}  // namespace

TEST(QlmColorBlocks, ColourLinesByteAndFloat) {
  testsupport::TempDir dir;
  // Byte values are divided by 255, so 128 becomes 0.501960814. Values under %FLOAT_COLORS are
  // taken as they are and clamped to the range 0 to 1: 1.5 gives 1 and -0.2 gives 0.
  struct {
    const char* pszBody;
    const char* pszColours;
  } const kCases[] = {
      {"255 128 0\n", " 1,0.501960814,0"},
      {"%FLOAT_COLORS\n1.5 0.5 -0.2\n", " 1,0.5,0"},
      {"%WITH_ID\n%FLOAT_COLORS\n3 0.25 0.5 1\n4 1 1 1\n", " #3 0.25,0.5,1 #4 1,1,1"},
      // A colour line short of a value reads the undefined value for it, which clamps to 1.
      {"%FLOAT_COLORS\n0.5 0.5\n", " 0.5,0.5,1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*COLORS 1\n") + c.pszBody, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_EQ(describe_kinds(*parser), std::string("*COLORS 1:") + c.pszColours + "\n");
  }
  // No colour lines: the block parses with no colours and cannot be read.
  bool bOk = false;
  // The next block follows right behind the directive, so the colour block ends before its first
  // data line.
  auto parser = parse_ascii(dir, "*COLORS 1\n%WITH_ID\n*NODES 1\n0 0 0\n", &bOk);
  ASSERT_TRUE(bOk);
  auto* p = block_of<QLMColorBlock>(*parser, QLM_COLORS, 1);
  EXPECT_EQ(p->GetNumItems(), 0);
  EXPECT_FALSE(p->ReadBlockData());
  EXPECT_NE(error_text(*p).find("Cannot read block"), std::string::npos) << error_text(*p);
  // Strict reading counts the values of each line.
  const std::string path = dir.file("strict.qlm");
  testsupport::write_file(path, "*QLM-1.00\n*COLORS 1\n%WITH_ID\n1 0.5 0.5\n");
  QLMParser strict(0, QLString(path.c_str()));
  // Must be set before ParseFile, which does the counting. The line "1 0.5 0.5" has an ID and two
  // components, three values where four are required; the short line in the table above passes
  // because the flag was left as it was.
  strict.SetReaderFlag(false);
  EXPECT_FALSE(strict.ParseFile(nullptr));
  EXPECT_NE(error_text(strict).find("Each line must contain 4 values when using %WITH_ID"), std::string::npos);
}

TEST(QlmColorBlocks, ColoursReadAsBytesAreWrittenBackAsFloats) {
  testsupport::TempDir dir;
  bool bOk = false;
  // 51 / 255 is 0.2 and 255 / 255 is 1. The written text is "0.2", and reading that back gives the
  // nearest float, shown as 0.200000003.
  auto parser = parse_ascii(dir, "*COLORS 2\n%WITH_ID\n7 255 51 0\n", &bOk);
  ASSERT_TRUE(bOk);
  auto* p = block_of<QLMColorBlock>(*parser, QLM_COLORS, 2);
  // Not read yet: nothing to write.
  const std::string out = dir.file("out.qlm");
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    // A block reads and writes through the parser it is set to. It is lent to the writing parser
    // for this one call and then handed back, because the later ReadBlockData needs the source
    // file.
    p->SetParser(&w);
    EXPECT_FALSE(p->WriteBlock());
    p->SetParser(parser.get());
    // The refused block is not a failure of the file, so the writing itself still has to end well.
    return true;
  }));
  EXPECT_NE(error_text(*p).find("No colours read: the block cannot be written\nBlock Type: *COLORS. ID: 2"),
            std::string::npos);
  ASSERT_TRUE(p->ReadBlockData());
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    p->SetParser(&w);
    // The result is kept in a variable so that the parser is handed back whether or not the
    // writing succeeded.
    const bool b = p->WriteBlock();
    p->SetParser(parser.get());
    return b;
  }));
  // The values held run from 0 to 1: a reread must not divide them by 255 again.
  EXPECT_EQ(testsupport::read_file(out), "*QLM-1.00\n\n*COLORS 2\n%WITH_ID\n%FLOAT_COLORS\n7 1 0.2 0\n");
  auto again = parse(out, &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_EQ(describe_kinds(*again), "*COLORS 2: #7 1,0.200000003,0\n");
}

TEST(QlmColorBlocks, MaterialsAndTheirErrors) {
  testsupport::TempDir dir;
  bool bOk = false;
  // The first block sets nothing but alpha and so shows the defaults: ambient 0.2, diffuse 0.8,
  // specular, emissive and shininess 0. In the second block the later %AMBIENT replaces the
  // earlier one, and alpha shows its default of 1. Specular and emissive values above 1 are kept,
  // not clamped as the colours are.
  auto parser = parse_ascii(dir, "*MATERIALS 1\n%ALPHA 0.5\n*MATERIALS 2\n%AMBIENT 1 1 1\n%AMBIENT 0 0.5 0\n"
                                 "%SPECULAR 1 2 3\n%EMISSIVE 4 5 6\n%SHININESS 0.25\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  EXPECT_EQ(describe_kinds(*parser),
            "*MATERIALS 1: 0.200000003,0.200000003,0.200000003 0.800000012,0.800000012,0.800000012 0,0,0 0,0,0 0 0.5\n"
            "*MATERIALS 2: 0,0.5,0 0.800000012,0.800000012,0.800000012 1,2,3 4,5,6 0.25 1\n");
  const std::string out = dir.file("out.qlm");
  auto* p = block_of<QLMMaterialBlock>(*parser, QLM_MATERIALS, 2);
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    p->SetParser(&w);
    const bool b = p->WriteBlock();
    p->SetParser(parser.get());
    return b;
  }));
  // All six directives are written, including %DIFFUSE and %ALPHA, which the source block never
  // set. The output therefore does not depend on the reader's defaults.
  EXPECT_EQ(testsupport::read_file(out),
            "*QLM-1.00\n\n*MATERIALS 2\n%AMBIENT 0 0.5 0\n%DIFFUSE 0.8 0.8 0.8\n%SPECULAR 1 2 3\n%EMISSIVE 4 5 6\n"
            "%SHININESS 0.25\n%ALPHA 1\n");
  // Each directive wants its exact number of parameters: too few, too many and none at all give
  // the same text. A data line without a directive is as unknown to this block as a directive of
  // another name.
  struct {
    const char* pszBody;
    const char* pszText;
  } const kErrors[] = {
      {"%DIFFUSE 1 0\n", "Not 3 parameters to %DIFFUSE section"},
      {"%AMBIENT 1 0 0 0\n", "Not 3 parameters to %AMBIENT section"},
      {"%SPECULAR\n", "Not 3 parameters to %SPECULAR section"},
      {"%EMISSIVE 1\n", "Not 3 parameters to %EMISSIVE section"},
      {"%ALPHA 1 2\n", "Not 1 parameter to %ALPHA section"},
      {"%SHININESS\n", "Not 1 parameter to %SHININESS section"},
      {"1 2 3\n", "Unknown Identifier found in block."},
      {"%COLOR 1 2 3\n", "Unknown Identifier found in block."},
  };
  for (const auto& e : kErrors) {
    SCOPED_TRACE(e.pszBody);
    parser = parse_ascii(dir, std::string("*MATERIALS 3\n") + e.pszBody, &bOk);
    EXPECT_FALSE(bOk);
    // The type and the ID are searched for together with the text, which shows that the message
    // comes from the block and was passed on to the parser.
    EXPECT_NE(error_text(*parser).find(std::string(e.pszText) + "\nBlock Type: *MATERIALS. ID: 3"), std::string::npos)
        << error_text(*parser);
  }
  parser = parse_ascii(dir, "*COLORS 3\n%BYTES\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("Unknown Identifier found in block.\nBlock Type: *COLORS. ID: 3"), std::string::npos);
}

TEST(QlmColorBlocks, Descriptions) {
  testsupport::TempDir dir;
  bool bOk = false;
  // Words behind %BEGIN and %END on the same line are no part of the text. The node block behind
  // shows that parsing goes on after %END.
  auto parser = parse_ascii(dir, "*DESCRIPTION 4\n%BEGIN here\nOne\nTwo words\n%END of it\n*NODES 1\n0 0 0\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* p = block_of<QLMDescriptionBlock>(*parser, QLM_DESCRIPTION, 4);
  EXPECT_EQ(std::string(~p->GetText()), "One\nTwo words\n");
  // The items of a description are its lines.
  EXPECT_EQ(p->GetNumItems(), 2);
  ASSERT_TRUE(p->ReadBlockData());
  const std::string out = dir.file("out.qlm");
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    p->SetParser(&w);
    const bool b = p->WriteBlock();
    p->SetParser(parser.get());
    return b;
  }));
  // The text's own line end leaves an empty line before "%END", which reading passes over.
  EXPECT_EQ(testsupport::read_file(out), "*QLM-1.00\n\n*DESCRIPTION 4\n%BEGIN\nOne\nTwo words\n\n%END\n");
  auto again = parse(out, &bOk);
  ASSERT_TRUE(bOk);
  // Since the added empty line is dropped on reading, the text stays the same over a round trip
  // and does not grow with each save.
  EXPECT_EQ(std::string(~block_of<QLMDescriptionBlock>(*again, QLM_DESCRIPTION, 4)->GetText()), "One\nTwo words\n");
  // An element block's reference to a description block finds it.
  parser = parse_ascii(dir, "*DESCRIPTION 4\n%BEGIN\n%END\n", &bOk);
  ASSERT_TRUE(bOk);
  // A description without lines is legal and has no items.
  EXPECT_EQ(block_of<QLMDescriptionBlock>(*parser, QLM_DESCRIPTION, 4)->GetNumItems(), 0);
  // The second case runs into the end of the file and the third into the keyword of the next
  // block. Both are reported as a missing %END, so a text never swallows the block behind it.
  struct {
    const char* pszBody;
    const char* pszText;
  } const kErrors[] = {
      {"Text\n%END\n", "%BEGIN not found in *DESCRIPTION block"},
      {"%BEGIN\nText\n", "No end of description block found. Missing %END"},
      {"%BEGIN\nText\n*NODES 1\n0 0 0\n", "No end of description block found. Missing %END"},
  };
  for (const auto& e : kErrors) {
    SCOPED_TRACE(e.pszBody);
    parser = parse_ascii(dir, std::string("*DESCRIPTION 5\n") + e.pszBody, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find(std::string(e.pszText) + "\nBlock Type: *DESCRIPTION. ID: 5"), std::string::npos)
        << error_text(*parser);
  }
}

TEST(QlmColorBlocks, TheAsciiKindsAreRefusedInBinaryFiles) {
  testsupport::TempDir dir;
  for (int iTypeWord : {1003, 1004, 1005, 1015}) {
    SCOPED_TRACE(iTypeWord);
    const std::string path = dir.file("b.qlm");
    Bytes b;
    // The block is well formed, with a record of 8 bytes, no data and the marker in place, so only
    // its kind can be the reason for the refusal.
    b.header(1).i(iTypeWord).i(1).i(8).i(0).i(-999);
    testsupport::write_file(path, b.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    EXPECT_FALSE(bOk);
    // Type words start at 1001, so the word 1003 is block type 2 and gives the keyword *COLORS.
    EXPECT_NE(error_text(*parser).find(std::string(QLMBlockTypeKeyword(iTypeWord - 1001)) +
                                       " blocks exist in ASCII files only."),
              std::string::npos)
        << error_text(*parser);
  }
  // Nor are they written into one.
  bool bOk = false;
  auto parser = parse_ascii(dir, "*COLORS 1\n1 1 1\n*MATERIALS 2\n*DESCRIPTION 3\n%BEGIN\n%END\n", &bOk);
  ASSERT_TRUE(bOk);
  const std::string out = dir.file("out.qlm");
  ASSERT_TRUE(write_file(out, Form::kBinary, [&](QLMParser& w) {
    for (int t : {QLM_COLORS, QLM_MATERIALS, QLM_DESCRIPTION}) {
      QLMBlock* p = parser->GetBlockByType(t, 0);
      // Read first, because a colour block that has not been read refuses to be written for that
      // reason alone, which would hide the refusal checked here.
      p->ReadBlockData();
      p->SetParser(&w);
      EXPECT_FALSE(p->WriteBlock());
      p->SetParser(parser.get());
      EXPECT_NE(error_text(*p).find("blocks exist in ASCII files only."), std::string::npos);
    }
    return true;
  }));
  // Only the 16 bytes of the file header: a refused block must fail before it has written its type
  // word or ID.
  EXPECT_EQ(testsupport::read_file(out).size(), 16u);
}
