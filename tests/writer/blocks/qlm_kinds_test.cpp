// The kinds of plots, transformations, beams, properties and sets byte for byte: one block of
// each written in the three forms against the bytes of the record tables, read back the same
// in every form and byte order, written again after a read; and the read-only kinds from
// hand-written files.
#include <gtest/gtest.h>

#include <algorithm>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// Returns the description when the parse succeeds and the parser's error text when it fails. The
// two share one return value, so a caller has to look at *pbOk before comparing; the tests also
// stream the string into the assertion to show why a parse failed.
std::string read_kinds(const std::string& path, bool* pbOk) {
  auto parser = parse(path, pbOk);
  if (!*pbOk) return error_text(*parser);
  return describe_kinds(*parser);
}

// The blocks of a parsed file written again, in the form given.
bool rewrite(const std::string& from, const std::string& to, Form form) {
  // Stops at the first block that cannot be read or written and returns false, so a single block
  // that refuses to be written makes the whole rewrite fail.
  bool bOk = false;
  auto source = parse(from, &bOk);
  if (!bOk) return false;
  return write_file(to, form, [&](QLMParser& p) {
    for (int i = 0; i < source->GetNumBlocks(); ++i) {
      QLMBlock* pBlock = source->GetBlock(i);
      // The data is read while the block still belongs to the source parser; after SetParser(&p)
      // it would be tied to the file being written.
      if (!pBlock->ReadBlockData()) return false;
      // The block changes hands: it is written by the new parser, as a block made in memory.
      pBlock->SetParser(&p);
      const bool bWritten = pBlock->WriteBlock();
      // Handed back before the result is tested, so the block points at its own parser again on
      // the failing path as well.
      pBlock->SetParser(source.get());
      if (!bWritten) return false;
    }
    return true;
  });
}

}  // namespace

// One write_kinds feeds all three files, so a difference from the expected bytes lies in how a
// form is written and not in the data. The first flag of kinds_binary selects the compressed
// layout, the second the swapped byte order.
TEST(QlmKinds, EachKindInEachFormIsTheBytesOfItsRecordTables) {
  testsupport::TempDir dir;
  const std::string a = dir.file("a.qlm"), b = dir.file("b.qlm"), c = dir.file("c.qlm");
  ASSERT_TRUE(write_file(a, Form::kAscii, write_kinds));
  ASSERT_TRUE(write_file(b, Form::kBinary, write_kinds));
  ASSERT_TRUE(write_file(c, Form::kCompressed, write_kinds));
  EXPECT_EQ(testsupport::read_file(a), kinds_ascii());
  EXPECT_EQ(testsupport::read_file(b), kinds_binary(false, false));
  EXPECT_EQ(testsupport::read_file(c), kinds_binary(true, false));
}

// The text read from the plain binary file is the reference: the compressed, swapped and ASCII
// files are each compared with it, and the spot checks tie the reference itself to known values.
TEST(QlmKinds, EveryFormAndByteOrderReadsTheSameValues) {
  testsupport::TempDir dir;
  const std::string b = dir.file("b.qlm");
  ASSERT_TRUE(write_file(b, Form::kBinary, write_kinds));
  bool bOk = false;
  const std::string sBinary = read_kinds(b, &bOk);
  ASSERT_TRUE(bOk) << sBinary;
  // Equal texts prove little if both hold the same read error, so the reference must first be free
  // of the word that marks one.
  EXPECT_EQ(sBinary.find("unreadable"), std::string::npos) << sBinary;
  // Spot checks of the description against the values the blocks were made with.
  for (const char* pszPart :
       {"*TESSRAVISIBILITY 3: name=Vis visible 1 [step 1 'Dead' 0.5: 1 2] [step 4 '' 3.40282347e+38:]",
        "[A -1,-1,-1: 1/2 3/4] [B 1,0,0: 5/6]", "[time type 1: 0 1] [u type 0: 1.5 2.5]",
        "[#7 0,0,0 1,0,0 style 3] [#8 1,2,3 0,0.5,0 style 1]", "name=PR result 5 [step 1 '' 3.40282347e+38: 6]",
        "*TRANSFORMATIONRESULT 9: ifs -1 elem 0 1 2 3 0 4 5 6 0 7 8 9 0 10 11 12 1",
        "[step 1 'S1' 0: 9] state 1", "[type 6: 1 2 3 4 e0,0,0 e0,0.100000001,0 e0,0,0 yz 0,0.0500000007]",
        "*PROPERTIES 13: class 108 context 1 4 0 5001=3 5002=abc", "*PROPERTIES 14: class 127 context 1",
        "[#0: 0 4] [#2: 1]", "name=EP elements 0 100 200"})
    EXPECT_NE(sBinary.find(pszPart), std::string::npos) << pszPart << "\n" << sBinary;
  // ASCII is left out here because its file lacks the properties blocks; it gets its own
  // comparison at the end of the test.
  for (Form form : {Form::kCompressed}) {
    const std::string path = dir.file(form_name(form));
    ASSERT_TRUE(write_file(path, form, write_kinds));
    EXPECT_EQ(read_kinds(path, &bOk), sBinary);
  }
  // These files are built directly from expected bytes, so reading the swapped order is tested
  // without a writer that produces it.
  for (bool bCompressed : {false, true}) {
    const std::string path = dir.file(bCompressed ? "cs.qlm" : "s.qlm");
    testsupport::write_file(path, kinds_binary(bCompressed, true));
    EXPECT_EQ(read_kinds(path, &bOk), sBinary) << "swapped, compressed " << bCompressed;
  }
  // The ASCII file holds every kind but the properties blocks, which read the same.
  const std::string a = dir.file("a.qlm");
  ASSERT_TRUE(write_file(a, Form::kAscii, write_kinds));
  std::string sAscii = read_kinds(a, &bOk);
  ASSERT_TRUE(bOk) << sAscii;
  std::string sWithoutProperties;
  // Walks the text line by line, each line keeping its '\n'. This relies on the last line ending
  // in '\n' too: find then always succeeds, and j + 1 reaches size() and ends the loop.
  for (size_t i = 0, j; i < sBinary.size(); i = j + 1) {
    j = sBinary.find('\n', i);
    const std::string line = sBinary.substr(i, j - i + 1);
    // rfind with position 0 can match only at the start of the line, so this is a prefix test and
    // drops both properties blocks, IDs 13 and 14.
    if (line.rfind("*PROPERTIES", 0) != 0) sWithoutProperties += line;
  }
  EXPECT_EQ(sAscii, sWithoutProperties);
}

TEST(QlmKinds, ABlockReadIsWrittenAgainByteForByte) {
  testsupport::TempDir dir;
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    SCOPED_TRACE(form_name(form));
    const std::string first = dir.file("first.qlm"), second = dir.file("second.qlm");
    ASSERT_TRUE(write_file(first, form, write_kinds));
    // The Tessra position-result block writes the steps given to write, not those read.
    ASSERT_FALSE(rewrite(first, second, form));
    bool bOk = false;
    auto parser = parse(first, &bOk);
    ASSERT_TRUE(bOk);
    QLMBlock* pBlock = parser->GetBlockByID(QLM_TESSRAPOSITIONRESULT, 8);
    ASSERT_TRUE(pBlock->ReadBlockData());
    // The read does deliver two items. The "No steps in block" error below therefore comes from
    // the write, which looks at other steps than the ones just read.
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_FALSE(pBlock->WriteBlock());
    EXPECT_NE(error_text(*pBlock).find("No steps in block\nBlock Type: *TESSRAPOSITIONRESULT. ID: 8"), std::string::npos);
  }
  // Without it, every other kind is written back as it was.
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    SCOPED_TRACE(form_name(form));
    const std::string first = dir.file("first.qlm"), second = dir.file("second.qlm");
    // Written in the order of the block database (by type, both properties types as one).
    std::vector<Kind> sorted = kinds();
    // Type words 1030 and 1036 share one list in the block database, so both map to 1030 and
    // compare as equal.
    auto list_of = [](const Kind& k) { return k.iTypeWord == 1036 ? 1030 : k.iTypeWord; };
    // The sort has to be stable: kinds that compare equal, such as 1030 and 1036, keep the order
    // they have in kinds(). rewrite goes through blocks by index, so any other order in the first
    // file would break the byte comparison.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Kind& a, const Kind& b) { return list_of(a) < list_of(b); });
    ASSERT_TRUE(write_file(first, form, [&](QLMParser& p) {
      for (const Kind& k : sorted) {
        // Leaves out kinds without an ASCII text when the file is ASCII, and in every form type
        // 1024, the position-result block that cannot be written back.
        if ((!k.pszAscii && p.IsAsciiFile()) || k.iTypeWord == 1024) continue;
        if (!add_and_write(p, k.make())) return false;
      }
      return true;
    }));
    ASSERT_TRUE(rewrite(first, second, form));
    // Compared as a bool, so a mismatch in the binary forms does not print both files into the
    // test log.
    EXPECT_TRUE(testsupport::read_file(second) == testsupport::read_file(first));
  }
}

TEST(QlmKinds, TheReadOnlyKindsFromHandWrittenFiles) {
  testsupport::TempDir dir;
  const std::string a = dir.file("ro.qlm");
  testsupport::write_file(a, kReadOnlyAscii);
  bool bOk = false;
  const std::string s = read_kinds(a, &bOk);
  ASSERT_TRUE(bOk) << s;
  // 3.40282347e+38 is the largest float at nine digits and stands here for a step that has no
  // time. It differs from 0, which step 1 of the commands block really holds.
  EXPECT_EQ(s,
            "*COLORS 1: #7 1,0.501960814,0 #8 0,0,1\n"
            "*MATERIALS 2: 0.200000003,0.200000003,0.200000003 1,0,0 0,0,0 0,0,0 0 0.5\n"
            "*DESCRIPTION 3: 'First line\nSecond line\n' lines 2\n"
            // A "%STEP" line leaves its step without a time until "%STEPTIME" gives one.
            "*TRANSFORMATIONS 4: name=T ids 1 [step 1 'first' 3.40282347e+38 elem #5 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1 "
            "ifs #6 0 1 0 0 -1 0 0 0 0 0 1 0 0 0 0 1] [step 3 '' 2 elem #5 1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1]\n"
            "*VIEWPOINTS 5: name= [step 1 '' 3.40282347e+38 0,0,10 0,0,0 0,1,0] [step 2 'side' 1.5 10,0,0 0,0,0 "
            "0,0,1]\n"
            "*TESSRACOMMANDS 6: name=C startup 1 [step 1 '' 0 'zoom all\n'] [step 2 '' 3.40282347e+38 'rotate 90\n' "
            "'show legend\n']\n");
  // The two kinds with a binary form, from hand-built bytes in both byte orders.
  for (bool bSwap : {false, true}) {
    const std::string b = dir.file("ro.bin");
    testsupport::write_file(b, read_only_binary(bSwap));
    EXPECT_EQ(read_kinds(b, &bOk),
              "*TRANSFORMATIONS 4: name=T ids 1 [step 1 'first' 0 elem #5 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1] "
              "[step 3 '' 3.40282347e+38 ifs #6 0 1 0 0 -1 0 0 0 0 0 1 0 0 0 0 1]\n"
              "*VIEWPOINTS 5: name=Views [step 1 '' 0 0,0,10 0,0,0 0,1,0] [step 2 'side' 1.5 10,0,0 0,0,0 0,0,1]\n")
        << "swapped " << bSwap;
  }
}

TEST(QlmKinds, TheReadOnlyKindsRefuseToBeWritten) {
  testsupport::TempDir dir;
  const std::string a = dir.file("ro.qlm");
  testsupport::write_file(a, kReadOnlyAscii);
  bool bOk = false;
  auto parser = parse(a, &bOk);
  ASSERT_TRUE(bOk);
  const std::string out = dir.file("out.qlm");
  struct {
    int iType, iID;
    const char* pszText;
  } const kCases[] = {
      {QLM_TRANSFORMATIONS, 4, "QLMTransformationBlock::WriteBlock, not implemented yet\nBlock Type: *TRANSFORMATIONS. ID: 4"},
      {QLM_VIEWPOINTS, 5, "QLMViewpointBlock::WriteBlock, not implemented yet\nBlock Type: *VIEWPOINTS. ID: 5"},
      {QLM_TESSRACOMMANDS, 6, "QLMTessraCommandBlock::WriteBlock, not implemented yet\nBlock Type: *TESSRACOMMANDS. ID: 6"},
  };
  // The blocks are borrowed from the parsed file and are not read beforehand, so the refusal does
  // not depend on their data. Each one gets its own parser back before its error is checked.
  for (const auto& c : kCases) {
    ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& p) {
      QLMBlock* pBlock = parser->GetBlockByID(c.iType, c.iID);
      pBlock->SetParser(&p);
      EXPECT_FALSE(pBlock->WriteBlock());
      pBlock->SetParser(parser.get());
      EXPECT_NE(error_text(*pBlock).find(c.pszText), std::string::npos) << error_text(*pBlock);
      // Reports success although the block refused, so that write_file completes and the content
      // of the output can be checked.
      return true;
    }));
    // Only the file header and its empty line are there: a refused write must not leave a keyword
    // or part of a block behind.
    EXPECT_EQ(testsupport::read_file(out), "*QLM-1.00\n\n");
  }
}

TEST(QlmKinds, AFileThatGrowsBetweenTheTwoPassesIsNeverReadBeyondTheFirstPass) {
  testsupport::TempDir dir;
  // Each case holds the text seen by the parse pass, the longer text found when the data is read,
  // and the error expected. The longer text starts with the shorter one, so the block still begins
  // at the same place and only the amount of data has changed.
  struct {
    const char* pszFirst;
    const char* pszSecond;
    const char* pszText;
  } const kCases[] = {
      {"*TESSRAVISIBILITY 1\n1\n", "*TESSRAVISIBILITY 1\n1\n%STEP 2\n2\n", "More steps found than the parse pass counted."},
      {"*TESSRACOMMANDS 1\na\n", "*TESSRACOMMANDS 1\na\nb\n", "More command lines found than the parse pass counted."},
      {"*2DPLOTSERIES 1\n1 2\n", "*2DPLOTSERIES 1\n1 2\n%SERIES\n3 4\n", "More series found than the parse pass counted."},
      {"*VIEWPOINTS 1\n0 0 1\n0 0 0\n0 1 0\n", "*VIEWPOINTS 1\n0 0 1\n0 0 0\n0 1 0\n1 1 1\n",
       "More values found than the parse pass counted."},
      {"*TRANSFORMATIONS 1\n1 0 0\n0 1 0\n0 0 1\n0 0 0\n",
       "*TRANSFORMATIONS 1\n1 0 0\n0 1 0\n0 0 1\n0 0 0\n%STEP 2\n1 0 0\n0 1 0\n0 0 1\n0 0 0\n",
       "More steps found than the parse pass counted."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszFirst);
    const std::string path = dir.file("g.qlm");
    testsupport::write_file(path, std::string("*QLM-1.00\n") + c.pszFirst);
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    // The file is replaced while the parser lives on with its counts from the first text. For the
    // commands case it counted one line, "a"; the read then meets "b" as well and must fail
    // instead of storing a second line.
    testsupport::write_file(path, std::string("*QLM-1.00\n") + c.pszSecond);
    QLMBlock* p = parser->GetBlock(0);
    EXPECT_FALSE(p->ReadBlockData());
    EXPECT_NE(error_text(*p).find(c.pszText), std::string::npos) << error_text(*p);
  }
}
