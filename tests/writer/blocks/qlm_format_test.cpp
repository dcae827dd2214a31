// The QLM container byte for byte: a model written in the three forms against the bytes that
// the record tables give, the stored/compressed threshold of the data sections, and files of
// the other byte order that must read the same as their native twins.
#include <bzlib.h>
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

namespace {

// EXPECT is used because a gtest ASSERT returns without a value and so does not compile in a
// function that returns a string.
std::string write_model_file(const testsupport::TempDir& dir, Form form) {
  const std::string path = dir.file(std::string("model.") + form_name(form));
  EXPECT_TRUE(write_file(path, form, write_model));
  return path;
}

// On failure the error text takes the place of the description, so callers must look at the flag
// before they trust the string; printed in a failure message, it names the cause.
std::string read_all(const std::string& path, bool* pbOk) {
  auto parser = parse(path, pbOk);
  if (!*pbOk) return error_text(*parser);
  return describe(*parser);
}

std::string bzip_ok(const std::string& s) {
  // bzip2 asks for room of the input size plus one per cent plus 600 bytes. Twice the size plus
  // 600 covers that, also for an empty input.
  std::string out(s.size() * 2 + 600, '\0');
  unsigned int n = static_cast<unsigned int>(out.size());
  // The length goes in as capacity and comes out as the size used, hence the resize below. The
  // library takes a non-const source but does not write to it. Block size 9 and work factor 30
  // must match the writer's settings, since the streams are compared byte for byte.
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &n, const_cast<char*>(s.data()),
                                     static_cast<unsigned int>(s.size()), 9, 0, 30),
            BZ_OK);
  out.resize(n);
  return out;
}

}  // namespace

TEST(QlmFormat, TheModelInEachFormIsTheBytesOfTheRecordTables) {
  testsupport::TempDir dir;
  EXPECT_EQ(testsupport::read_file(write_model_file(dir, Form::kAscii)), model_ascii());
  EXPECT_EQ(testsupport::read_file(write_model_file(dir, Form::kBinary)), model_binary(false, false));
  EXPECT_EQ(testsupport::read_file(write_model_file(dir, Form::kCompressed)), model_binary(true, false));
}

TEST(QlmFormat, TheHeadersAloneOfTheThreeForms) {
  testsupport::TempDir dir;
  const std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c");
  auto none = [](QLMParser&) { return true; };
  ASSERT_TRUE(write_file(a, Form::kAscii, none));
  ASSERT_TRUE(write_file(b, Form::kBinary, none));
  ASSERT_TRUE(write_file(c, Form::kCompressed, none));
  EXPECT_EQ(testsupport::read_file(a), "*QLM-1.00\n\n");
  // The length is given because the bytes contain zeros, at which a plain literal would end. They
  // are four little-endian words: 231272, -160871, 251271 and the form, 1.
  EXPECT_EQ(testsupport::read_file(b), std::string("\x68\x87\x03\x00\x99\x8B\xFD\xFF\x87\xD5\x03\x00\x01\x00\x00\x00", 16));
  // The compressed form has 2 as its fourth word and two further words, 4 and 1, which makes 24
  // bytes.
  EXPECT_EQ(testsupport::read_file(c),
            std::string("\x68\x87\x03\x00\x99\x8B\xFD\xFF\x87\xD5\x03\x00\x02\x00\x00\x00"
                        "\x04\x00\x00\x00\x01\x00\x00\x00",
                        24));
}

TEST(QlmFormat, AllFormsReadTheSameValues) {
  testsupport::TempDir dir;
  bool bOk = false;
  std::string sAscii = read_all(write_model_file(dir, Form::kAscii), &bOk);
  ASSERT_TRUE(bOk) << sAscii;
  // An ASCII text block reads back with the line end of its last line.
  const std::string sEnd = "03:02:01\n'";
  // This must hold before the replace below, which would throw if given npos as its position.
  ASSERT_NE(sAscii.find(sEnd), std::string::npos);
  sAscii.replace(sAscii.find(sEnd), sEnd.size(), "03:02:01'");
  // The flag is not asserted for these two: a failed parse returns its error text, which cannot
  // equal the description.
  EXPECT_EQ(read_all(write_model_file(dir, Form::kBinary), &bOk), sAscii);
  EXPECT_EQ(read_all(write_model_file(dir, Form::kCompressed), &bOk), sAscii);
  // What the model holds, read back.
  EXPECT_NE(sAscii.find("*NODES 1: #1 0,0,0 #2 1,0,0 #3 1,1,0 #4 0,1,0"), std::string::npos) << sAscii;
  EXPECT_NE(sAscii.find("*ELEMENTS 1: name=Wall part=7 nodes=1 [type 4 cs -1 dir -1: #100 0 1 2 3]"),
            std::string::npos)
      << sAscii;
  EXPECT_NE(sAscii.find("*RESULTS 1: dim 1 map 0 to 1 0.5 1.5 2.5 3.5"), std::string::npos) << sAscii;
  EXPECT_NE(sAscii.find("*TESSRASTATEINFO 1: [1 step 1 'Load 1' 0.25 ref 2 group 0 parent -1]"),
            std::string::npos)
      << sAscii;
}

// The swapped twin holds the same values with the bytes of its words reversed. Comparing the
// descriptions covers the parse as well as the block data, for stored and for compressed files.
TEST(QlmFormat, FilesOfTheOtherByteOrderReadTheSame) {
  testsupport::TempDir dir;
  for (bool bCompressed : {false, true}) {
    const std::string native = dir.file("native"), swapped = dir.file("swapped");
    testsupport::write_file(native, model_binary(bCompressed, false));
    testsupport::write_file(swapped, model_binary(bCompressed, true));
    bool bOk1 = false, bOk2 = false;
    const std::string a = read_all(native, &bOk1);
    const std::string b = read_all(swapped, &bOk2);
    ASSERT_TRUE(bOk1 && bOk2) << a << b;
    EXPECT_EQ(a, b);
    // The comparison above would also pass if both files were in native order, so a further parser
    // confirms that the second one really is swapped.
    QLMParser p(0, QLString(swapped.c_str()));
    ASSERT_TRUE(p.ParseFile(nullptr));
    EXPECT_TRUE(p.IsSwapBytes());
  }
}

TEST(QlmFormat, ACompressedSectionOfTheOtherByteOrder) {
  // 400 nodes: a section of 6400 bytes, compressed as the other machine wrote it.
  testsupport::TempDir dir;
  for (bool bSwap : {false, true}) {
    Bytes sec(bSwap);
    for (int i = 0; i < 400; ++i) sec.f(static_cast<float>(i)).f(0.25f * i).f(-1.0f * i).f(7.0f);
    Bytes sec4(bSwap);  // drop the fourth float of each node: 12 bytes a node
    for (int i = 0; i < 400; ++i) sec4.f(static_cast<float>(i)).f(0.25f * i).f(-1.0f * i);
    // The floats are put into the other byte order before compression, so the reader has to
    // decompress first and swap the result afterwards.
    const std::string stream = bzip_ok(sec4.str());
    Bytes file(bSwap);
    file.header(2, 1);
    // The data size covers the compressed stream and the 4-byte word before it, which gives the
    // size after decompression: 400 * 12 = 4800.
    file.i(1001).i(1).i(16).i(static_cast<int>(stream.size()) + 4).i(0).i(400);
    file.i(400 * 12).raw(stream.data(), stream.size()).i(-999);
    const std::string path = dir.file(bSwap ? "swapped" : "native");
    testsupport::write_file(path, file.str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    auto* pNodes = static_cast<QLMNodeBlock*>(parser->GetBlockByID(QLM_NODES, 1));
    ASSERT_TRUE(pNodes->ReadBlockData()) << error_text(*pNodes);
    ASSERT_EQ(pNodes->GetNumItems(), 400);
    // The last node is checked because it depends on the whole section being unpacked: x is 399, y
    // is 0.25 * 399 = 99.75 and z is -399.
    EXPECT_EQ(pNodes->GetNodes()[399].x, 399.0f);
    EXPECT_EQ(pNodes->GetNodes()[399].y, 0.25f * 399);
    EXPECT_EQ(pNodes->GetNodes()[399].z, -399.0f);
  }
}

TEST(QlmFormat, SectionsUpTo4096BytesAreStoredLargerOnesCompressed) {
  testsupport::TempDir dir;
  // The empty text, the largest section that is still stored and the first size that is
  // compressed.
  for (int n : {0, 4096, 4097}) {
    const std::string text(static_cast<size_t>(n), 'q');
    const std::string path = dir.file("s" + std::to_string(n));
    ASSERT_TRUE(write_file(path, Form::kCompressed, [&](QLMParser& p) {
      auto* pBlock = new QLMInternalStringBlock(nullptr, 5);
      pBlock->SetString(QLString(text.c_str()));
      return add_and_write(p, pBlock);
    }));
    Bytes expect;
    expect.header(2, 1).i(1022).i(5);
    if (n <= 4096) {
      // A stored section has -1 where a compressed one gives its unpacked size, so the reader can
      // tell them apart. The data size counts that word: 0 bytes of text give 4, 4096 give 4100.
      expect.i(8).i(n + 4).i(-1).raw(text.data(), text.size());
    } else {
      const std::string stream = bzip_ok(text);
      // The size word is 4097, the text length before compression, while the data size follows the
      // much shorter stream.
      expect.i(8).i(static_cast<int>(stream.size()) + 4).i(4097).raw(stream.data(), stream.size());
    }
    expect.i(-999);
    EXPECT_EQ(testsupport::read_file(path), expect.str()) << n;
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk);
    auto* pBlock = static_cast<QLMInternalStringBlock*>(parser->GetBlockByID(QLM_INTERNALSTRING, 5));
    ASSERT_TRUE(pBlock->ReadBlockData());
    EXPECT_EQ(std::string(~pBlock->GetString()), text);
  }
}

TEST(QlmFormat, TheVersionTextOfAGivenTime) {
  // One-digit parts are padded to two digits, so 3, 2, 1 gives 03:02:01. The second time has two
  // digits throughout and needs no padding.
  EXPECT_EQ(std::string(~QLMGetVersionText(QLDateTime{2026, 5, 4, 3, 2, 1, 0})), kVersionText);
  EXPECT_EQ(std::string(~QLMGetVersionText(QLDateTime{1999, 12, 31, 23, 59, 58, 0})),
            "QLM Writer Version info:\n APP_INFO: Tessra QLM Writer: 1.3-6\n TESSRA_API_VER: 2.4-21\n"
            " EXPORT_DATE: 1999-12-31 23:59:58");
}
