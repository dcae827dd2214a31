// The block base: directive helpers, ASCII ID lists, the value readers and their presets, the
// record-size check and the error forms.
#include <gtest/gtest.h>

#include "qlm_test_util.h"

using namespace qlmtest;

namespace {

// A block that parses by noting its position and exposes the base's shared operations.
class ProbeBlock : public QLMBlock {
 public:
  // The type is set here because the error texts are built from it: the tests below expect "*USER"
  // together with the ID given to the constructor.
  ProbeBlock(QLMParser* pParser, int iID) : QLMBlock(pParser, iID) { m_iBlockType = QLM_USER; }
  bool ParseBlock() override {
    if (!StoreFilePosition()) return false;
    m_bParsed = true;
    return true;
  }
  bool ReadBlockData() override { return true; }
  bool WriteBlock() override { return false; }
  int GetNumItems() override { return 0; }
  void ClearData() override {}
  using QLMBlock::CheckHeaderSize;
  using QLMBlock::ReadCommaSeparatedData;
  using QLMBlock::ReadFloatValues;
  using QLMBlock::ReadIDList;
  using QLMBlock::ReadIntValues;
  using QLMBlock::ReadVectorValues;
  using QLMBlock::SetBlockError;
  using QLMBlock::SetParseError;
  using QLMBlock::SkipHeader;
  using QLMBlock::SkipToBlockEnd;
  using QLMBlock::WriteIDList;
  // Marks the block as parsed without calling ParseBlock, so the value readers get past their
  // "Block not parsed" check and read from wherever the test has placed the parser.
  void SetParsed() { m_bParsed = true; }
};

// A parser reading the text as an ASCII file positioned behind its header line.
std::unique_ptr<QLMParser> ascii_reader(const testsupport::TempDir& dir, const std::string& body) {
  const std::string path = dir.file("probe.qlm");
  testsupport::write_file(path, "*QLM-1.00\n" + body);
  auto parser = std::make_unique<QLMParser>(0, QLString(path.c_str()));
  parser->ParseFile(nullptr);  // opens the file; the walk itself does not matter here
  // The bodies often start with plain data lines instead of a block, which makes the walk fail.
  // Its error must go, because SetParseError would append the parser's pending text to the block's
  // own message.
  parser->ClearError();
  // Back to the start and then one line on, so the next read gets the first line of the body.
  parser->SetFilePos(0);
  parser->ReadLine();  // the header line
  return parser;
}

}  // namespace

TEST(QlmBlockBase, DirectiveHelpers) {
  EXPECT_EQ(std::string(~QLMBlock::GetQuotedString(QLString("%NAME \"Wall A\" rest"))), "Wall A");
  EXPECT_EQ(std::string(~QLMBlock::GetQuotedString(QLString("%NAME Wall"))), "");
  // A quote that is never closed counts as no name at all, the same empty result as a line without
  // quotes.
  EXPECT_EQ(std::string(~QLMBlock::GetQuotedString(QLString("%NAME \"open"))), "");
  EXPECT_EQ(QLMBlock::GetReferencedID(QLString("%NODES #12")), 12);
  // The number counts only behind a "#". A missing "#" and an unreadable number both give 0, so a
  // caller cannot tell the two apart.
  EXPECT_EQ(QLMBlock::GetReferencedID(QLString("%NODES 12")), 0);
  EXPECT_EQ(QLMBlock::GetReferencedID(QLString("%NODES #x")), 0);
  // The first "#" decides: 7 is taken and the 9 behind it is ignored.
  EXPECT_EQ(QLMBlock::GetReferencedID(QLString("%PER_NODE abc #7#9")), 7);
  // The range 1-3 gives three IDs and the single 7 one more, 4 in all.
  EXPECT_EQ(QLMBlock::CountCommaSeparatedIDs(QLString("1-3, 7\n")), 4);
  // The descending range 5-3 adds nothing, and -5 counts as a range starting at 0, so the six IDs
  // are 0 to 5. The reading test below expands the same text.
  EXPECT_EQ(QLMBlock::CountCommaSeparatedIDs(QLString("5-3 -5")), 6);
  // A range that is too long is answered with -1 instead of a count, so callers must check the
  // sign before they allocate.
  EXPECT_EQ(QLMBlock::CountCommaSeparatedIDs(QLString("1-2000000000")), -1);
}

TEST(QlmBlockBase, ReadIDListExpandsRangesUpToTheNextDirective) {
  testsupport::TempDir dir;
  auto parser = ascii_reader(dir, "1-3, 7\n5-3 -5\n%ELEMENTS\n");
  ProbeBlock block(parser.get(), 1);
  QLIntArray ids;
  ASSERT_TRUE(block.ReadIDList(&ids));
  const int kExpected[] = {1, 2, 3, 7, 0, 1, 2, 3, 4, 5};
  // Must stop the test on a mismatch, since the loop below indexes ten entries.
  ASSERT_EQ(ids.GetNumItems(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ids[i], kExpected[i]);
  // The directive that ends the list has to stay unread, or the block's parser would miss it. The
  // next ReadLine must still return it.
  EXPECT_EQ(std::string(~parser->ReadLine()), "%ELEMENTS\n");
}

TEST(QlmBlockBase, ReadCommaSeparatedDataWantsExactlyTheCount) {
  testsupport::TempDir dir;
  auto parser = ascii_reader(dir, "4, 5, 6\n");
  ProbeBlock block(parser.get(), 2);
  int ai[4] = {};
  // The line has three values and four are wanted. A differing count fails the call, it does not
  // leave a partly filled array counted as success.
  EXPECT_FALSE(block.ReadCommaSeparatedData(ai, 4));
  EXPECT_NE(error_text(block).find("ReadCommaSeparatedData: Internal error. To many values found.\n"
                                   "Block Type: *USER. ID: 2"),
            std::string::npos)
      << error_text(block);
  // Goes back to the data line, so that the second call sees the same three values and differs
  // only in the count it asks for.
  parser->SetFilePos(0);
  parser->ReadLine();
  EXPECT_TRUE(block.ReadCommaSeparatedData(ai, 3));
  EXPECT_EQ(ai[2], 6);
}

TEST(QlmBlockBase, WriteIDListPutsNineThenTenIDsALine) {
  testsupport::TempDir dir;
  // The first line takes nine IDs and each later one ten, so 21 IDs split into 9, 10 and 2. A line
  // that is followed by more IDs keeps its trailing ", " before the break, while the last ID is
  // followed by the line end alone. An empty list writes nothing, not even a line end.
  struct {
    int n;
    const char* pszText;
  } const kCases[] = {
      {0, ""},
      {9, "1, 2, 3, 4, 5, 6, 7, 8, 9\n"},
      {10, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n10\n"},
      {21, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n10, 11, 12, 13, 14, 15, 16, 17, 18, 19, \n20, 21\n"},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.file("ids");
    ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& p) {
      ProbeBlock block(&p, 1);
      QLIntArray ids;
      for (int i = 1; i <= c.n; ++i) ids.Append(i);
      block.WriteIDList(ids);
      return true;
    }));
    EXPECT_EQ(testsupport::read_file(path), std::string("*QLM-1.00\n\n") + c.pszText) << c.n;
  }
}

TEST(QlmBlockBase, ShortAsciiLinesGetThePresetNotStaleMemory) {
  testsupport::TempDir dir;
  auto parser = ascii_reader(dir, "7\n8 1.5\n1 2\n");
  ProbeBlock block(parser.get(), 1);
  block.SetParsed();
  QLFloatArray values;
  values.Alloc(2, -1, true);
  // 42 stands for stale memory: a slot that the reader skipped would still show it, while a slot
  // it preset shows the undefined value.
  values.SetAll(42.0f);
  QLIntArray ids;
  ids.Alloc(2, -1, true);
  ids.SetAll(42);
  // One value for each of two items, with an ID in front. The line "7" has only the ID, so its
  // value stays at the preset; "8 1.5" fills both.
  ASSERT_TRUE(block.ReadFloatValues(&values, 1, 2, &ids));
  EXPECT_EQ(ids[0], 7);
  EXPECT_EQ(values[0], QL_UNDEFINED_FLOAT);
  EXPECT_EQ(ids[1], 8);
  EXPECT_EQ(values[1], 1.5f);
  QLVectorArray vectors;
  vectors.Alloc(1, -1, true);
  vectors[0] = QLVector(42, 42, 42);
  // Reading goes on at the third line, "1 2". No ID array is passed, so the 1 is taken as x and
  // not as an ID, and z is left at the preset.
  ASSERT_TRUE(block.ReadVectorValues(&vectors, 1, nullptr));
  EXPECT_EQ(vectors[0].x, 1.0f);
  EXPECT_EQ(vectors[0].y, 2.0f);
  EXPECT_EQ(vectors[0].z, QL_UNDEFINED_FLOAT);
}

TEST(QlmBlockBase, IntItemsScannedOrWordByWord) {
  testsupport::TempDir dir;
  // Up to 8 values a line are scanned (a comma ends the scan); more are read as words, where
  // commas separate and a missing or unreadable word gives 0.
  auto parser = ascii_reader(dir, "5 1 2,3\n1,2,3,4,5,6,7,8,x\n");
  ProbeBlock block(parser.get(), 1);
  block.SetParsed();
  int aiIDs[1] = {-9}, ai3[3] = {9, 9, 9}, ai9[9];
  // From "5 1 2,3" the 5 goes to the ID and 1 and 2 to the values. The scan ends at the comma, so
  // the third value becomes 0, neither 3 nor the 9 it held before.
  ASSERT_TRUE(block.ReadIntValues(ai3, 3, 1, aiIDs));
  EXPECT_EQ(aiIDs[0], 5);
  EXPECT_EQ(ai3[0], 1);
  EXPECT_EQ(ai3[1], 2);
  EXPECT_EQ(ai3[2], 0);
  // Nine values take the word-by-word path, where the commas of the second line only separate. The
  // last word, x, is not a number and gives 0.
  ASSERT_TRUE(block.ReadIntValues(ai9, 9, 1, nullptr));
  EXPECT_EQ(ai9[7], 8);
  EXPECT_EQ(ai9[8], 0);
  // The array form reallocates its target.
  parser->SetFilePos(0);
  parser->ReadLine();
  QLIntArray arr;
  // The first line again, this time without an ID array: its 5 now counts as the first value. The
  // array starts empty and ends with 2 * 1 entries.
  ASSERT_TRUE(block.ReadIntValues(&arr, 2, 1, nullptr));
  EXPECT_EQ(arr.GetNumItems(), 2);
  EXPECT_EQ(arr[0], 5);
}

TEST(QlmBlockBase, ValueReaderErrors) {
  testsupport::TempDir dir;
  auto parser = ascii_reader(dir, "1\n");
  ProbeBlock block(parser.get(), 4);
  int ai[1];
  float af[1];
  EXPECT_FALSE(block.ReadIntValues(ai, 1, 1, nullptr));
  EXPECT_NE(error_text(block).find("Block not parsed\nBlock Type: *USER. ID: 4"), std::string::npos);
  // Errors chain, so each one is cleared before the next call; otherwise an older error would
  // remain below the new one.
  block.ClearError();
  block.SetParsed();
  EXPECT_FALSE(block.ReadIntValues(ai, 1, 0, nullptr));
  EXPECT_NE(error_text(block).find("No nodes in block. Cannot read block"), std::string::npos);
  block.ClearError();
  QLIntArray arr;
  EXPECT_FALSE(block.ReadIntValues(&arr, 0, 1, nullptr));
  EXPECT_NE(error_text(block).find("No values in block. Cannot read block"), std::string::npos);
  block.ClearError();
  // This form answers a first count of 0 with the text about nodes, whereas the integer array form
  // above gives the one about values.
  EXPECT_FALSE(block.ReadFloatValues(af, 0, 1, nullptr));
  EXPECT_NE(error_text(block).find("No nodes in block. Cannot read block"), std::string::npos);
  block.ClearError();
  // More items than lines: a read error, not values from the next block.
  EXPECT_FALSE(block.ReadIntValues(ai, 1, 2, nullptr));
  EXPECT_EQ(error_code(block), QL_ERR_FILE_READ);
  EXPECT_NE(error_text(block).find("The block's data lines end after 1 of 2 items"), std::string::npos)
      << error_text(block);
}

TEST(QlmBlockBase, BinaryValueReadsStopAtTheEndOfTheFile) {
  testsupport::TempDir dir;
  const std::string path = dir.file("short.qlm");
  // A node block whose count claims two nodes, and whose section holds one and a half.
  Bytes b;
  // The record announces 18 bytes of data: 12 for one whole vector and 6 of a second one, followed
  // by the end marker -999.
  b.header(1).i(1001).i(1).i(16).i(18).i(0).i(1).f(1).f(2).f(3).raw("ab\0\0\0\0", 6).i(-999);
  testsupport::write_file(path, b.str());
  QLMParser parser(0, QLString(path.c_str()));
  ASSERT_TRUE(parser.ParseFile(nullptr)) << error_text(parser);
  // The file header takes 16 bytes, the type word and the ID 4 each.
  parser.SetFilePos(16 + 8);  // behind type word and ID of the node block
  ProbeBlock block(&parser, 3);
  block.SetParsed();
  // The order matters: the record has to be passed first, so that the 18 bytes loaded next are the
  // data and not the record.
  ASSERT_TRUE(block.SkipHeader());
  ASSERT_TRUE(parser.ReadDataSection(18));
  QLVectorArray v;
  v.Alloc(2, -1, true);
  // Two vectors need 24 bytes and the section has 18. The read must fail there and not fill the
  // second vector from the marker behind the section.
  EXPECT_FALSE(block.ReadVectorValues(&v, 2, nullptr));
  EXPECT_EQ(error_code(block), QL_ERR_FILE_READ);
  parser.EndReadDataSection();
}

TEST(QlmBlockBase, RecordSizesFromTheClasssToThe1024Bytes) {
  ProbeBlock block(nullptr, 1);
  // Both limits belong to the legal range: 16 and 1024 pass, while 15 and 1025 are refused.
  EXPECT_TRUE(block.CheckHeaderSize(16, 16));
  EXPECT_TRUE(block.CheckHeaderSize(1024, 16));
  EXPECT_FALSE(block.CheckHeaderSize(1025, 16));
  EXPECT_NE(error_text(block).find("Illegal header size found.\nBlock Type: *USER. ID: 1"), std::string::npos);
  block.ClearError();
  EXPECT_FALSE(block.CheckHeaderSize(15, 16));
  EXPECT_FALSE(block.SkipToBlockEnd(0));  // no parser: not a binary file
}

TEST(QlmBlockBase, ErrorFormsCarryTheTypeAndIDAndTheParsersPendingText) {
  QLMParser parser(0, QLString(""));
  ProbeBlock block(&parser, 12);
  block.SetBlockError(QLString("first"));
  EXPECT_EQ(block.GetErrorCode(), QL_ERR_QLM);
  QLError error;
  // Reading the error this way leaves it in the block; at the end of the test it is still found
  // chained below the second one.
  block.GetError(&error, false);
  EXPECT_EQ(std::string(~error.GetMessage()), "first\nBlock Type: *USER. ID: 12");
  parser.RecordError(QLString("%x\nN/A\n1"), QL_ERR_FILE_READ, QLString("Read past the end of the file"));
  // The block's own text and its type line come first, then the text that was pending in the
  // parser.
  block.SetParseError(QLString("second"));
  block.GetError(&error, false);
  EXPECT_EQ(std::string(~error.GetMessage()),
            "second\nBlock Type: *USER. ID: 12\nFile read error\nRead past the end of the file");
  EXPECT_FALSE(parser.HasError());  // taken over by the block
  ASSERT_NE(error.GetNext(), nullptr);  // the earlier error chained below
  EXPECT_EQ(std::string(~error.GetNext()->GetMessage()), "first\nBlock Type: *USER. ID: 12");
}
