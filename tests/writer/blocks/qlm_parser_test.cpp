// The parser: creating and appending, the header checks, the walk over block heads in both
// forms, the checks after a parse, ReadFile, the messages, the write checks and the read
// primitives' bounds.
#include <gtest/gtest.h>

#include <bzlib.h>

#include "qlm_model.h"
#include "writer/foundation/qlprogress.h"
#include "support/full_device.h"

using namespace qlmtest;

namespace {

// Stops when asked for its first percentage.
class AbortingProgress : public QLProgress {
 public:
  bool IsAborted() override { return true; }
};

}  // namespace

// Two failures are kept apart: without a name the error is "File not found", while a name that
// cannot be opened gives an open or creation error with the path in its text.
TEST(QlmParser, CreatingAndOpeningFail) {
  testsupport::TempDir dir;
  QLMParser parser(0, QLString(""));
  // A name of blanks counts as no name.
  parser.SetOutputFileName(QLString("   "));
  EXPECT_FALSE(parser.CreateFile(true, false));
  EXPECT_EQ(error_code(parser), QL_ERR_NO_FILENAME);
  QLMParser noFolder(0, QLString(""));
  // The folder does not exist, so the file can be neither created here nor opened further down.
  const std::string bad = dir.file("missing/x.qlm");
  noFolder.SetOutputFileName(QLString(bad.c_str()));
  EXPECT_FALSE(noFolder.CreateFile(true, false));
  EXPECT_EQ(error_text(noFolder), "File creation error\nError creating QLM file: " + bad + " (mode: wb)");
  QLMParser unnamed(0, QLString(""));
  EXPECT_FALSE(unnamed.ParseFile(nullptr));
  EXPECT_EQ(error_text(unnamed), "File not found\nQLM Parser: No file specified.");
  QLMParser missing(0, QLString(bad.c_str()));
  EXPECT_FALSE(missing.ParseFile(nullptr));
  EXPECT_EQ(error_text(missing), "File open error\nError opening QLM file : " + bad);
  QLMParser closed(0, QLString(""));
  EXPECT_FALSE(closed.ReadHeader());
  EXPECT_EQ(error_code(closed), QL_ERR_FILE_NOT_OPEN);
  EXPECT_FALSE(closed.CloseFile());
  EXPECT_FALSE(closed.WriteLine(QLString("nowhere")));  // no output: nothing happens
}

// AppendFile is not told the form: it takes it from the header of the existing file, which here
// holds no blocks yet. A block appended in another form could not be read back.
TEST(QlmParser, AppendingTakesTheFormOfTheFile) {
  testsupport::TempDir dir;
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    SCOPED_TRACE(form_name(form));
    const std::string path = dir.file(std::string("append.") + form_name(form));
    ASSERT_TRUE(write_file(path, form, [](QLMParser&) { return true; }));
    QLMParser parser(0, QLString(""));
    ASSERT_TRUE(parser.AppendFile(QLString(path.c_str()))) << error_text(parser);
    EXPECT_EQ(parser.IsCompressed(), form == Form::kCompressed);
    auto* pText = new QLMInternalStringBlock(nullptr, 1);
    pText->SetString(QLString(std::string(5000, 'x').c_str()));  // a section above 4096 bytes
    ASSERT_TRUE(add_and_write(parser, pText));
    ASSERT_TRUE(parser.CloseFile());
    bool bOk = false;
    auto reader = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*reader);
    auto* p = static_cast<QLMInternalStringBlock*>(reader->GetBlockByID(QLM_INTERNALSTRING, 1));
    ASSERT_TRUE(p->ReadBlockData());
    // The binary forms store the length of the text and return exactly 5000 characters. The ASCII
    // form gives one more, so its length is not exact.
    EXPECT_EQ(p->GetString().Length(), form == Form::kAscii ? 5001 : 5000);
    if (form == Form::kCompressed) {
      // The appended section is a bzip2 stream behind the prefix 5000.
      const std::string bytes = testsupport::read_file(path);
      int iPrefix;
      // The prefix stands at byte 40: 24 bytes of file header for the compressed form, then 16
      // bytes of block head, which are type, ID, header length and data length.
      std::memcpy(&iPrefix, bytes.data() + 24 + 16, 4);
      EXPECT_EQ(iPrefix, 5000);
    }
  }
}

// Each refusal must leave the parser without an output file, or a later write could still reach
// the file that was turned down.
TEST(QlmParser, AppendingIsRefusedWhereItWouldSpoilTheFile) {
  testsupport::TempDir dir;
  QLMParser unnamed(0, QLString(""));
  EXPECT_FALSE(unnamed.AppendFile(QLString("")));
  EXPECT_EQ(error_text(unnamed), "File not found\nQLM Parser: No file specified.");
  const std::string missing = dir.file("missing.qlm");
  QLMParser parser(0, QLString(""));
  EXPECT_FALSE(parser.AppendFile(QLString(missing.c_str())));
  EXPECT_EQ(error_text(parser), "File open error\nAppend: File not found: " + missing);
  const std::string broken = dir.file("broken.qlm");
  testsupport::write_file(broken, "not a QLM file\n");
  QLMParser header(0, QLString(""));
  EXPECT_FALSE(header.AppendFile(QLString(broken.c_str())));
  EXPECT_NE(error_text(header).find("QLM File : \"" + broken + "\"has an error in the header."), std::string::npos);
  EXPECT_FALSE(header.HasOutputFile());
  // A file of the other byte order cannot take this machine's blocks.
  const std::string swapped = dir.file("swapped.qlm");
  // The second argument gives the other byte order. Such a file is accepted by IsQLMFile, so it is
  // the appending alone that is refused here, and the file must stay the same byte for byte.
  testsupport::write_file(swapped, model_binary(false, true));
  QLMParser other(0, QLString(""));
  EXPECT_FALSE(other.AppendFile(QLString(swapped.c_str())));
  EXPECT_EQ(error_code(other), QL_ERR_UNSUPPORTED_FORMAT);
  EXPECT_NE(error_text(other).find("Append: File written in the other byte order"), std::string::npos);
  EXPECT_FALSE(other.HasOutputFile());
  EXPECT_EQ(testsupport::read_file(swapped), model_binary(false, true));
}

TEST(QlmParser, AsciiBlockHeads) {
  testsupport::TempDir dir;
  const std::string path = dir.file("heads.qlm");
  testsupport::write_file(path,
                          "*QLM-1.00\n\n! comment\n*NODES\n0 0 0\n   \n; comment\n1 1 1\n*QLM-1.00\n"
                          "*FOO 3\ndata of FOO\n*NODES 4\n0 0 0\n*UNKNOWN 2\nx\n*NODES 2\n0 0 0\n");
  // A head without a number gets ID 0, and blank lines and comments between values do not count,
  // which leaves two nodes. The repeated file header is passed over. *FOO and *UNKNOWN bring one
  // warning each, so three node blocks remain: 0, 4 and 2.
  QLMParser parser(0, QLString(path.c_str()));
  Messages messages;
  messages.attach(parser);
  ASSERT_TRUE(parser.ParseFile(nullptr)) << error_text(parser);
  EXPECT_EQ(parser.GetNumBlocks(), 3);
  auto* p0 = static_cast<QLMNodeBlock*>(parser.GetBlockByID(QLM_NODES, 0));
  ASSERT_NE(p0, nullptr);
  ASSERT_TRUE(p0->ReadBlockData());
  EXPECT_EQ(p0->GetNumItems(), 2);
  ASSERT_EQ(messages.warnings.size(), 2u);
  // The line number counts blank and comment lines too: *FOO is the tenth line of the file.
  EXPECT_EQ(messages.warnings[0], "An unknown block was found in the file.\nLine: 10: *FOO 3\n");
  EXPECT_TRUE(parser.ReadFile(nullptr)) << error_text(parser);
  bool bOk = true;
  auto letter = parse_ascii(dir, "NODES 1\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_EQ(error_text(*letter), "QLM error\nBlock Not Found. \nLine: 2\nContents: NODES 1\n");
}

TEST(QlmParser, BinaryBlockHeads) {
  testsupport::TempDir dir;
  Bytes b;
  // An unknown type can be stepped over because the head gives its lengths: 12 bytes of header,
  // counted from the length word itself, then 4 bytes of data and the closing -999.
  b.header(1).i(1200).i(8).i(12).i(4).i(0).i(0).i(-999);  // a later kind of block
  b.i(1001).i(1).i(16).i(0).i(0).i(0).i(-999);
  // One node: 12 bytes of data, node count 1. The later block takes the place of the earlier one,
  // so the count stays at 1 and x is 5. A replacement is reported as information, not as a
  // warning.
  b.i(1001).i(1).i(16).i(12).i(0).i(1).f(5).f(6).f(7).i(-999);  // the same ID again
  const std::string path = dir.file("heads.qlm");
  testsupport::write_file(path, b.str());
  QLMParser parser(0, QLString(path.c_str()));
  Messages messages;
  messages.attach(parser);
  ASSERT_TRUE(parser.ParseFile(nullptr)) << error_text(parser);
  ASSERT_EQ(messages.warnings.size(), 1u);
  EXPECT_EQ(messages.warnings[0], "An unknown block was found in the file.\nBlock Type: 1200, ID: 8.");
  ASSERT_EQ(messages.infos.size(), 1u);
  EXPECT_EQ(messages.infos[0], "Duplicate block replaced: Blocktype: *NODES, ID: 1");
  EXPECT_EQ(parser.GetNumBlocks(), 1);
  auto* p = static_cast<QLMNodeBlock*>(parser.GetBlockByID(QLM_NODES, 1));
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetNodes()[0].x, 5.0f);
  EXPECT_TRUE(parser.ReadFile(nullptr)) << error_text(parser);
}

TEST(QlmParser, AnEmbeddedHeaderIsSkippedByItsOwnVersion) {
  testsupport::TempDir dir;
  for (int iVersion : {0, 1, 2}) {
    Bytes b;
    b.header(1).i(1001).i(1).i(16).i(0).i(0).i(0).i(-999);
    // The outer header is version 1 throughout, so the length of the embedded one has to follow
    // from its own version word. A wrong length would make the walk take the middle of a header
    // for a block type.
    b.i(231272).i(-160871).i(251271).i(iVersion);
    // The length 8 covers the two words behind it. Skipping just the flag would leave 123 to be
    // read as the next block type.
    if (iVersion == 2) b.i(8).i(0).i(123);  // uncompressed, a longer compression header
    b.i(1001).i(2).i(16).i(0).i(0).i(0).i(-999);
    testsupport::write_file(dir.file("e.qlm"), b.str());
    bool bOk = false;
    auto parser = parse(dir.file("e.qlm"), &bOk);
    ASSERT_TRUE(bOk) << iVersion << error_text(*parser);
    EXPECT_EQ(parser->GetNumBlocks(), 2);
  }
}

TEST(QlmParser, ChecksAfterTheParse) {
  testsupport::TempDir dir;
  bool bOk = false;
  // The parse returns true and still sets an error, so the return value alone does not tell
  // whether this check has passed.
  auto parser = parse_ascii(dir, "*TESSRAGEOMETRY 1\n1\n*TESSRAGEOMETRY 2\n2\n", &bOk);
  EXPECT_TRUE(bOk);
  EXPECT_EQ(error_code(*parser), QL_ERR_QLM);
  EXPECT_NE(error_text(*parser).find("More than one *TESSRAGEOMETRY block specified. A QLM file should only "
                                     "contain one *TESSRAGEOMETRY block with ID = 1."),
            std::string::npos);
  const std::string path = dir.file("model.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, write_model));
  QLMParser aborted(0, QLString(path.c_str()));
  AbortingProgress progress;
  // An aborted parse keeps none of its blocks: the count is 0 although the model file has some.
  EXPECT_FALSE(aborted.ParseFile(&progress));
  EXPECT_EQ(error_code(aborted), QL_ERR_ABORTED);
  EXPECT_EQ(aborted.GetNumBlocks(), 0);
  const std::string unicode = dir.file("bom.qlm");
  // The first two bytes alone mark the file as Unicode. The text behind them is plain 8-bit, and
  // with the mark in front the first line is not accepted as a header.
  testsupport::write_file(unicode, "\xFF\xFE*QLM-1.00\n*NODES 1\n0 0 0\n");
  QLMParser bom(0, QLString(unicode.c_str()));
  EXPECT_FALSE(bom.ParseFile(nullptr));  // a text file, read with the ordinary line reader
  EXPECT_TRUE(bom.IsUnicode());
  EXPECT_EQ(error_code(bom), QL_ERR_QLM_HEADER);
}

TEST(QlmParser, ReadFileReadsEveryBlockAndGoesOnBehindEach) {
  testsupport::TempDir dir;
  // The result block reads its one value and stops before the trailing directive: the next
  // head stands behind the block all the same.
  const std::string body = "*NODES 1\n0 0 0\n*RESULTS 1\n%PER_NODE #1\n1.5\n%WITH_ID\n*NODES 2\n1 1 1\n";
  const std::string path = dir.file("read.qlm");
  // The result block has one value per node and node block 1 has one node, so a single value
  // completes it.
  testsupport::write_file(path, "*QLM-1.00\n" + body);
  QLMParser parser(0, QLString(path.c_str()));
  ASSERT_TRUE(parser.ReadFile(nullptr)) << error_text(parser);  // parses first
  EXPECT_TRUE(parser.GetBlockByID(QLM_NODES, 2)->IsRead());
  EXPECT_TRUE(parser.GetBlockByID(QLM_RESULTS, 1)->IsRead());
  // A block that cannot be read stops ReadFile with 1105 and the block's text.
  testsupport::write_file(path, "*QLM-1.00\n*NODES 1\n0 0 0\n*INDEXEDFACESET 1\n%NODES #3\n1 -2\n");
  QLMParser bad(0, QLString(path.c_str()));
  EXPECT_FALSE(bad.ReadFile(nullptr));
  EXPECT_EQ(error_code(bad), QL_ERR_FILE_READ);
  EXPECT_NE(error_text(bad).find("Error reading block. \nLine: 6"), std::string::npos) << error_text(bad);
  EXPECT_NE(error_text(bad).find("IFS block #1 refers to node block #3. The node block is not found."),
            std::string::npos);
}

TEST(QlmParser, IsQLMFile) {
  testsupport::TempDir dir;
  // This parser has no file of its own, as the check works on the name passed in. A missing file
  // gives plain false, like one with a wrong start.
  QLMParser parser(0, QLString(""));
  const std::string a = dir.file("a"), b = dir.file("b"), s = dir.file("s"), g = dir.file("g");
  ASSERT_TRUE(write_file(a, Form::kAscii, write_model));
  ASSERT_TRUE(write_file(b, Form::kCompressed, write_model));
  testsupport::write_file(s, model_binary(false, true));
  testsupport::write_file(g, std::string("\x01\x02\x03\x04garbage", 11));
  EXPECT_TRUE(parser.IsQLMFile(QLString(a.c_str())));
  EXPECT_TRUE(parser.IsQLMFile(QLString(b.c_str())));
  EXPECT_TRUE(parser.IsQLMFile(QLString(s.c_str())));
  EXPECT_FALSE(parser.IsQLMFile(QLString(g.c_str())));
  EXPECT_FALSE(parser.IsQLMFile(QLString(dir.file("none").c_str())));
}

TEST(QlmParser, ReadPrimitivesStayInsideTheirBounds) {
  testsupport::TempDir dir;
  const std::string path = dir.file("p.qlm");
  // The length 6 must be given because the text holds zero bytes and would otherwise end after the
  // first. The file is 22 bytes long: 16 of header, one whole word and half of another.
  testsupport::write_file(path, model_binary(false, false).substr(0, 16) + std::string("\1\0\0\0\2\0", 6));
  QLMParser parser(0, QLString(path.c_str()));
  EXPECT_FALSE(parser.ParseFile(nullptr));  // a type word and two bytes
  // Error texts add up, so they are cleared before each step whose exact text or state is
  // compared. The file stays open after the failed parse, which the reads below rely on.
  parser.ClearError();
  parser.SetFilePos(16);
  bool bEOF = false;
  EXPECT_EQ(parser.ReadInt(&bEOF), 1);
  EXPECT_EQ(parser.ReadInt(&bEOF), 0);  // two bytes are not a word
  EXPECT_FALSE(bEOF);
  EXPECT_EQ(error_text(parser), "File read error\nRead past the end of the file");
  parser.ClearError();
  // Position 22 is 16 + 6, the exact end. Only there does the flag report the end of the file;
  // with two bytes left, as above, it stays false and an error is set.
  parser.SetFilePos(22);
  EXPECT_EQ(parser.ReadInt(&bEOF), 0);
  EXPECT_TRUE(bEOF);  // at the very end: the end of the file, no error
  EXPECT_FALSE(parser.HasError());
  EXPECT_EQ(parser.ReadInt(), 0);  // without the flag it is a read error
  EXPECT_EQ(error_code(parser), QL_ERR_FILE_READ);
  parser.ClearError();
  EXPECT_FALSE(parser.Skip(1));
  EXPECT_EQ(error_text(parser), "File read error\nSkip past the end of the file");
  parser.ClearError();
  // Skipping nothing is allowed even at the end of the file.
  EXPECT_TRUE(parser.Skip(0));
  EXPECT_FALSE(parser.ReadDataSection(8));
  EXPECT_EQ(error_text(parser), "File read error\nError reading data section of a block into memory");
}

TEST(QlmParser, ACompressedSectionIsLoadedWithItsUncompressedLength) {
  testsupport::TempDir dir;
  const std::string data(10000, 'd');
  std::string stream(12000, '\0');
  unsigned int n = static_cast<unsigned int>(stream.size());
  ASSERT_EQ(BZ2_bzBuffToBuffCompress(stream.data(), &n, const_cast<char*>(data.data()), 10000, 9, 0, 30), BZ_OK);
  stream.resize(n);
  Bytes b;
  // The section follows the file header directly, without a block head. That is why the result of
  // ParseFile is not looked at: the call is needed to open the file and learn from the header that
  // it is compressed.
  b.header(2, 1).i(10000).raw(stream.data(), stream.size());
  testsupport::write_file(dir.file("c.qlm"), b.str());
  QLMParser parser(0, QLString(dir.file("c.qlm").c_str()));
  parser.ParseFile(nullptr);
  parser.ClearError();
  parser.SetFilePos(24);
  int iSize = 0;
  // The length passed in is the one in the file, so it includes the 4 bytes of the prefix. The
  // size handed back is that of the unpacked data.
  ASSERT_TRUE(parser.ReadDataSection(static_cast<int>(stream.size()) + 4, &iSize)) << error_text(parser);
  EXPECT_EQ(iSize, 10000);
  EXPECT_EQ(parser.GetSectionBytesLeft(), 10000);
  // Four letters d, each 0x64, give the same number in either byte order.
  EXPECT_EQ(parser.ReadInt(), 0x64646464);
  parser.EndReadDataSection();
  // The same stream behind a prefix that claims one byte less.
  Bytes shorter;
  shorter.header(2, 1).i(9999).raw(stream.data(), stream.size());
  testsupport::write_file(dir.file("c.qlm"), shorter.str());
  QLMParser claim(0, QLString(dir.file("c.qlm").c_str()));
  claim.ParseFile(nullptr);
  claim.ClearError();
  claim.SetFilePos(24);
  // The stream unpacks to 10000 bytes and the prefix allows 9999, so the section is refused rather
  // than cut short.
  EXPECT_FALSE(claim.ReadDataSection(static_cast<int>(stream.size()) + 4, &iSize));
  EXPECT_EQ(error_code(claim), QL_ERR_FILE_READ);
}

TEST(QlmParser, WritesThatDoNotReachTheFileAreReported) {
  SKIP_WITHOUT_FULL_DEVICE();
  for (Form form : {Form::kAscii, Form::kBinary}) {
    SCOPED_TRACE(form_name(form));
    QLMParser parser(0, QLString(""));
    parser.SetOutputFileName(QLString("/dev/full"));
    // The device refuses data when it is really written out. WriteBlock therefore has to push the
    // buffer out itself, or the loss would not be known when it returns.
    ASSERT_TRUE(parser.CreateFile(form != Form::kAscii, false));  // buffered: nothing reached the device
    auto* pNodes = new QLMNodeBlock(nullptr, 1);
    const float af[] = {1, 2, 3};
    pNodes->SetNodes(af, 1, nullptr);
    // The test's own reference keeps the block alive, so its error text can be read after the
    // failed write.
    pNodes->AddRef();
    ASSERT_TRUE(parser.AddBlock(pNodes));
    EXPECT_FALSE(pNodes->WriteBlock());
    EXPECT_NE(error_text(*pNodes).find("Error writing data block to file\nBlock Type: *NODES. ID: 1\nFile write error"),
              std::string::npos)
        << error_text(*pNodes);
    pNodes->Release();
  }
}

TEST(QlmParser, TheDataSectionHoldsWhatTheBlockAnnounced) {
  testsupport::TempDir dir;
  QLMParser parser(0, QLString(""));
  parser.SetOutputFileName(QLString(dir.file("s.qlm").c_str()));
  ASSERT_TRUE(parser.CreateFile(true, true));
  ASSERT_TRUE(parser.BeginDataSection(8));
  EXPECT_TRUE(parser.WriteInt(1));
  int iWritten = 0;
  // Eight bytes were announced and one word of four was written. A short section would shift
  // whatever follows it, so closing it fails.
  EXPECT_FALSE(parser.EndDataSection(&iWritten));
  EXPECT_EQ(error_code(parser), QL_ERR_INCONSISTENT_DATA);
  parser.ClearError();
  ASSERT_TRUE(parser.BeginDataSection(4));
  EXPECT_TRUE(parser.WriteInt(1));
  EXPECT_FALSE(parser.WriteInt(2));  // no room left
  EXPECT_TRUE(parser.EndDataSection(&iWritten));
  // The 8 bytes are the 4-byte length prefix and the one word as it is: a bzip2 stream would be
  // longer than the word. The refused second word has not spoiled the section.
  EXPECT_EQ(iWritten, 8);
  EXPECT_TRUE(parser.FlushBlockBuffer());
}

TEST(QlmParser, NameFields) {
  testsupport::TempDir dir;
  const std::string path = dir.file("n.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [](QLMParser& p) {
    p.WriteString(QLString(std::string(100, 'x').c_str()));
    p.WriteString(QLString("abc"));
    return true;
  }));
  // A name field is 80 bytes wide. A longer string is cut at 80 and has no closing zero, so a
  // reader must go by the width; a shorter one is filled up, here with 77 zeros.
  EXPECT_EQ(testsupport::read_file(path).substr(16), std::string(80, 'x') + "abc" + std::string(77, '\0'));
}

TEST(QlmParser, DumpFileOfAFileWithoutBlocks) {
  testsupport::TempDir dir;
  const std::string path = dir.file("empty.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [](QLMParser&) { return true; }));
  QLMParser parser(0, QLString(path.c_str()));
  // The result is false, yet the text file is written and can be read once the call returns.
  EXPECT_FALSE(parser.DumpFile(false));
  const std::string text = testsupport::read_file(path + ".txt");
  EXPECT_NE(text.find("### No blocks!\n"), std::string::npos) << text;
  EXPECT_EQ(error_code(parser), QL_ERR_QLM_NO_BLOCKS);
  const std::string colours = dir.file("c.qlm");
  // This head is known to the parser, so it is listed as a block, but no block object can be made
  // for it. The dump notes this in the text and fails.
  testsupport::write_file(colours, "*QLM-1.00\n*DUMMY1 1\n1 0 0\n");
  QLMParser noClass(0, QLString(colours.c_str()));
  EXPECT_FALSE(noClass.DumpFile(false));
  EXPECT_NE(testsupport::read_file(colours + ".txt").find("**** Block: 1: *DUMMY1, ID: 1\n### Alloc error 1\n"),
            std::string::npos);
  EXPECT_EQ(error_code(noClass), QL_ERR_QLM_ILLEGAL_BLOCK_TYPE);
}
