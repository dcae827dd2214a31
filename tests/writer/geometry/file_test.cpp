// File classes: mode texts, open errors, byte-swapped round trips, byte-order detection, the
// binary test, chunked line reads with our text mode, and line-end conversion.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/temp_dir.h"
#include "writer/foundation/qlstringarray.h"
#include "writer/geometry/qlfile.h"

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

namespace {
// Passing false leaves the error in place: OpenErrorsAndKeepExisting reads the code here first and
// then still gets the message of the same failure from GetError.
int error_code(QLFile& f) { return f.GetErrorCode(false); }

// The count takes in "." and ".." where the folder lists them, so compare two counts of one folder
// rather than reading a single count as a number of files. A folder that cannot be opened counts
// as 0.
int count_entries(const std::string& sDir) {
  int n = 0;
  if (DIR* p = opendir(sDir.c_str())) {
    while (readdir(p)) ++n;
    closedir(p);
  }
  return n;
}
}  // namespace

TEST(QLFileModes, ModeTextTable) {
  struct Case {
    QLuint uiMode;
    const char* pszText;
    bool bRetry;
  };
  // "wb" would empty an existing file, so write with keep-existing asks for "r+b" instead. That
  // mode fails on a missing file, and bRetry tells the caller that a second, creating open is then
  // due. Read and write without QL_FILE_CREATE must not create anything, so its retry flag stays
  // false even with keep-existing.
  const Case cases[] = {
      {QL_FILE_READ, "rb", false},
      {QL_FILE_WRITE, "wb", false},
      {QL_FILE_WRITE | QL_FILE_KEEP_EXISTING, "r+b", true},
      {QL_FILE_READ | QL_FILE_WRITE, "r+b", false},
      {QL_FILE_READ | QL_FILE_WRITE | QL_FILE_KEEP_EXISTING, "r+b", false},
      {QL_FILE_READ | QL_FILE_WRITE | QL_FILE_CREATE, "w+b", false},
      {QL_FILE_READ | QL_FILE_WRITE | QL_FILE_CREATE | QL_FILE_KEEP_EXISTING, "r+b", true},
      {QL_FILE_APPEND, "ab", false},
      {QL_FILE_APPEND | QL_FILE_WRITE, "ab", false},
      {QL_FILE_APPEND | QL_FILE_READ, "a+b", false},
      {QL_FILE_WRITE | QL_FILE_TEXT, "wt", false},
      {QL_FILE_APPEND | QL_FILE_TEXT, "at", false},
      {QL_FILE_READ | QL_FILE_UNICODE | QL_FILE_UTF16LE, "rb,ccs=UNICODE,ccs=UTF-16LE", false},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of the expected value, so a GetModeText that leaves it unset
    // fails the check below.
    bool bRetry = !c.bRetry;
    EXPECT_STREQ(~QLFile::GetModeText(c.uiMode, &bRetry), c.pszText) << c.uiMode;
    EXPECT_EQ(bRetry, c.bRetry) << c.uiMode;
  }
  EXPECT_TRUE(QLFile::IsValidAccessMode(QL_FILE_APPEND));
  // The text flag says nothing about reading, writing or appending, so on its own it is no access
  // mode. The next check adds a bit outside the accepted set to an otherwise good mode, which
  // makes the whole mode invalid.
  EXPECT_FALSE(QLFile::IsValidAccessMode(QL_FILE_TEXT));
  EXPECT_FALSE(QLFile::IsValidAccessMode(QL_FILE_READ | 0x100));
}

TEST(QLFileModes, OpenErrorsAndKeepExisting) {
  TempDir tmp;
  const QLString sMissing(tmp.file("missing.bin").c_str());
  // These flags map to "r+b" with no retry, so a missing file is an error here and is not created.
  QLFile f(sMissing, QL_FILE_READ | QL_FILE_WRITE);
  EXPECT_FALSE(f.Open());
  EXPECT_EQ(error_code(f), QL_ERR_FILE_OPEN);
  QLError err;
  f.GetError(&err, false);
  EXPECT_STREQ(~err.GetMessage(), ~(QLString("Error opening file ") + sMissing +
                                    " for reading and writing"));

  // Append mode creates a missing file, so the failure has to come from the missing folder
  // "nodir". The message for this mode ends after the name, with no "for ..." part.
  QLFile app(QLString(tmp.file("nodir/x").c_str()), QL_FILE_APPEND);
  EXPECT_FALSE(app.Open());
  app.GetError(&err, false);
  EXPECT_STREQ(~err.GetMessage(), ~(QLString("Error opening file ") + tmp.file("nodir/x").c_str()));

  // An empty name gets the general QL_ERR_FILE, which callers can tell from the QL_ERR_FILE_OPEN
  // of a name that was tried and failed.
  QLFile empty(QLString(""), QL_FILE_READ);
  EXPECT_FALSE(empty.Open());
  EXPECT_EQ(error_code(empty), QL_ERR_FILE);

  // Write + keep existing: a missing file is created, an existing one keeps its bytes.
  const std::string sKeep = tmp.file("keep.bin");
  {
    // The inner scope matters: k is destroyed at its end, which puts the six bytes on disk before
    // the same file is opened again.
    QLFile k(QLString(sKeep.c_str()), QL_FILE_WRITE | QL_FILE_KEEP_EXISTING);
    ASSERT_TRUE(k.Open());
    EXPECT_EQ(k.Write("abcdef", 1, 6), 6);
  }
  {
    QLFile k(QLString(sKeep.c_str()), QL_FILE_WRITE | QL_FILE_KEEP_EXISTING);
    ASSERT_TRUE(k.Open());
    // Writing starts at offset 0 of the kept file, so "XY" replaces "ab" and the other four bytes
    // stay: "XYcdef".
    EXPECT_EQ(k.Write("XY", 1, 2), 2);
  }
  EXPECT_EQ(read_file(sKeep), "XYcdef");
  // An existing file that cannot be opened for writing is never truncated by the retry.
  write_file(sKeep, "precious");
  // With mode 0444 the "r+b" open fails although the file exists, which is a different case from
  // the missing file that the retry is meant for.
  chmod(sKeep.c_str(), 0444);
  if (access(sKeep.c_str(), W_OK) != 0) {  // not when the tests run as root
    QLFile k(QLString(sKeep.c_str()), QL_FILE_WRITE | QL_FILE_KEEP_EXISTING);
    EXPECT_FALSE(k.Open());
    EXPECT_EQ(read_file(sKeep), "precious");
  }
}

TEST(QLFileModes, FullPathIsLexical) {
  QLString s;
  EXPECT_FALSE(QLFile::MakeFullPath(QLString(""), &s));
  // The path is worked out on its text alone, so none of these folders has to exist: a, b, then
  // ".." drops b, c is added, "." is skipped, and d.txt ends it.
  ASSERT_TRUE(QLFile::MakeFullPath(QLString("/a/b/../c/./d.txt"), &s));
  EXPECT_STREQ(~s, "/a/c/d.txt");
  ASSERT_TRUE(QLFile::MakeFullPath(QLString("/a\\b\\..\\x"), &s));
  EXPECT_STREQ(~s, "/a/x");
  QLString sCwd;
  ASSERT_TRUE(QLFile::GetCurrentDir(&sCwd));
  // A relative name is put behind the current directory, so the expected text is built from
  // GetCurrentDir and not from a fixed path.
  ASSERT_TRUE(QLFile::MakeFullPath(QLString("no/such/file"), &s));
  EXPECT_STREQ(~s, ~(sCwd + "/no/such/file"));
}

TEST(QLFileStreams, NotOpenErrors) {
  // The constructor only stores name and mode. Until Open succeeds, a call returns its neutral
  // result (0 items, false) and records an error that replaces the one before.
  QLFile f(QLString("x"), QL_FILE_READ);
  char buf[4];
  EXPECT_EQ(f.Read(buf, 1, 4), 0);
  EXPECT_EQ(error_code(f), QL_ERR_FILE_NOT_OPEN);
  // IsEOF answers true without a stream, so a loop that runs until the end of the file stops
  // instead of spinning. Its error code is the position error, not the not-open one.
  EXPECT_TRUE(f.IsEOF());
  EXPECT_EQ(error_code(f), QL_ERR_FILE_POSITION);
  EXPECT_FALSE(f.Flush());
  EXPECT_EQ(error_code(f), QL_ERR_FILE_NOT_OPEN);
  QLBinaryFile b(QLString("x"), QL_FILE_READ, false);
  int i;
  EXPECT_FALSE(b.ReadInt(&i));
  EXPECT_EQ(b.GetErrorCode(false), QL_ERR_FILE_NOT_OPEN);
}

TEST(QLFileStreams, SwapBytes) {
  unsigned char a4[] = {0x68, 0x87, 0x03, 0x00};
  // The arguments are the buffer, the item size and the number of items. Bytes are reversed in
  // place inside each item, while the items keep their order.
  QLSwapBytes(a4, 4, 1);
  EXPECT_EQ(0, std::memcmp(a4, "\x00\x03\x87\x68", 4));
  unsigned char a2[] = {1, 2, 3, 4, 5, 6};
  // Three items of two bytes: {1,2} {3,4} {5,6} become {2,1} {4,3} {6,5}.
  QLSwapBytes(a2, 2, 3);
  EXPECT_EQ(0, std::memcmp(a2, "\x02\x01\x04\x03\x06\x05", 6));
  unsigned char a1[] = {1, 2, 3};
  QLSwapBytes(a1, 1, 3);
  EXPECT_EQ(0, std::memcmp(a1, "\x01\x02\x03", 3));
  // An item of 33 bytes is left as it is. A reversal would have put 32 at index 0 and 0 at index
  // 32, so looking at the two ends is enough.
  unsigned char a33[33];
  for (int i = 0; i < 33; ++i) a33[i] = static_cast<unsigned char>(i);
  QLSwapBytes(a33, 33, 1);
  EXPECT_EQ(a33[0], 0);
  EXPECT_EQ(a33[32], 32);
  unsigned char a8[] = {1, 2, 3, 4, 5, 6, 7, 8};
  QLSwapBytes(a8, 8, 1);
  EXPECT_EQ(0, std::memcmp(a8, "\x08\x07\x06\x05\x04\x03\x02\x01", 8));
}

TEST(QLFileStreams, ByteSwappedRoundTrips) {
  TempDir tmp;
  const QLString sName(tmp.file("swapped.bin").c_str());
  {
    QLBinaryFile w(sName, QL_FILE_WRITE, true);
    ASSERT_TRUE(w.Open());
    // 231272 is 0x00038768. A little-endian machine holds it as 68 87 03 00, and swapping writes
    // 00 03 87 68.
    EXPECT_TRUE(w.WriteInt(231272));
    EXPECT_TRUE(w.WriteFloat(1.5f));
    EXPECT_TRUE(w.WriteInt(-2));
    const int aiRaw[2] = {7, 8};
    EXPECT_EQ(w.Write(aiRaw, 4, 2), 2);  // written as they are
  }
  // On disk: the big-endian images, then the two raw little-endian ints.
  const std::string sBytes = read_file(~sName);
  // Three swapped values and two raw ints of 4 bytes each make 20.
  ASSERT_EQ(sBytes.size(), 20u);
  // The explicit length is needed because the image starts with a zero byte; built from the bare
  // literal, the string would be empty.
  EXPECT_EQ(sBytes.substr(0, 4), std::string("\x00\x03\x87\x68", 4));
  EXPECT_EQ(sBytes.substr(4, 4), std::string("\x3f\xc0\x00\x00", 4));  // 1.5f
  EXPECT_EQ(sBytes.substr(8, 4), std::string("\xff\xff\xff\xfe", 4));
  EXPECT_EQ(sBytes.substr(12, 4), std::string("\x07\x00\x00\x00", 4));

  QLBinaryFile r(sName, QL_FILE_READ, false);
  ASSERT_TRUE(r.Open());
  // The file is opened without swapping, so the answer must come from its first four bytes.
  // Detection leaves the stream at the start, and ReadInt below gets the same four bytes again as
  // the first value.
  EXPECT_TRUE(QLFile::DetectByteSwap(r.GetFilePointer(), 231272, 231272));
  r.SetSwapBytes(true);
  int i = 0;
  float f = 0;
  ASSERT_TRUE(r.ReadInt(&i));
  EXPECT_EQ(i, 231272);
  ASSERT_TRUE(r.ReadFloat(&f));
  EXPECT_EQ(f, 1.5f);
  int aiBack[3] = {0, 0, 0};
  EXPECT_EQ(r.Read(aiBack, 4, 3), 3);  // Read swaps every item read
  EXPECT_EQ(aiBack[0], -2);
  // Write stored 7 unswapped as 07 00 00 00, but Read swaps it to 0x07000000. On a swapping file,
  // a block written with Write therefore does not come back unchanged through Read.
  EXPECT_EQ(aiBack[1], 0x07000000);
  // At the end: false without an error; a short count without an error.
  EXPECT_FALSE(r.ReadInt(&i));
  EXPECT_FALSE(r.HasError());
  EXPECT_TRUE(r.SeekToStart());
  EXPECT_TRUE(r.SkipBytes(12));
  // From offset 12 only 8 of the 20 bytes remain, so two of the three requested ints are
  // delivered.
  EXPECT_EQ(r.Read(aiBack, 4, 3), 2);
  EXPECT_FALSE(r.HasError());
  EXPECT_EQ(r.GetFileLength(), 20);
  QLFilePos pos = -1;
  EXPECT_TRUE(r.GetPosition(&pos));
  EXPECT_EQ(pos, 20);
  // A negative count steps back: 20 - 8 = 12.
  EXPECT_TRUE(r.SkipBytes(-8));
  EXPECT_TRUE(r.GetPosition(&pos));
  EXPECT_EQ(pos, 12);
}

// Values written one at a time are gathered before they reach the stream, and every other
// way to the file sees them all, in the order written: positions, lengths, block writes, the
// stream itself, reads after a seek. Past the gathering buffer too (64 kB).
TEST(QLFileStreams, ValuesWrittenOneAtATimeReachTheFileInOrder) {
  TempDir tmp;
  const QLString sName(tmp.file("values.bin").c_str());
  // With QL_FILE_CREATE the mode is "w+b": the file starts empty, and one stream serves both the
  // writes and the later read.
  QLBinaryFile f(sName, QL_FILE_READ | QL_FILE_WRITE | QL_FILE_CREATE, true);
  ASSERT_TRUE(f.Open());
  ASSERT_TRUE(f.WriteInt(1));
  ASSERT_TRUE(f.WriteFloat(2.0f));
  QLFilePos pos = -1;
  // Both values may still be waiting in the gathering buffer, and the position has to count them:
  // 2 * 4 = 8.
  ASSERT_TRUE(f.GetPosition(&pos));
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(f.GetFileLength(), 8);
  ASSERT_TRUE(f.WriteInt(3));
  const int aiRaw[1] = {4};
  EXPECT_EQ(f.Write(aiRaw, 4, 1), 1);
  ASSERT_TRUE(f.WriteInt(5));
  // GetFilePointer has to hand over the gathered values before it returns the stream, or 'x' would
  // land in the file ahead of value 5.
  std::fputc('x', f.GetFilePointer());   // straight onto the stream, after value 5
  const int kMany = 40000;               // 160 kB: the buffer fills twice
  for (int k = 0; k < kMany; ++k) ASSERT_TRUE(f.WriteInt(k));
  // A C stream needs a positioning call between writing and reading. This one also goes back to
  // offset 4, where the second value, 2.0f, starts.
  ASSERT_TRUE(f.SetPosition(4));
  float v = 0;
  ASSERT_TRUE(f.ReadFloat(&v));
  EXPECT_EQ(v, 2.0f);
  f.Close();
  const std::string sBytes = read_file(~sName);
  // Five 4-byte values and the single 'x' make the 21 bytes ahead of the long run.
  ASSERT_EQ(sBytes.size(), 21u + 4u * kMany);
  // The values 1, 2.0f, 3 and 5 are big-endian, while the 4 came through Write and is
  // little-endian. In "\x05x" the escape ends before 'x', which is no hex digit.
  EXPECT_EQ(sBytes.substr(0, 21), std::string("\0\0\0\x01\x40\0\0\0\0\0\0\x03\x04\0\0\0\0\0\0\x05x", 21));
  // One flag gathers the result, so a broken run gives one failure and not up to 40000.
  bool all = true;
  for (int k = 0; k < kMany; ++k) {
    const unsigned u = static_cast<unsigned>(k);
    // Shifting builds the big-endian image from the value itself, without using QLSwapBytes, the
    // function that a mistake could share.
    const char want[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                          static_cast<char>(u >> 8), static_cast<char>(u)};
    all = all && sBytes.compare(21 + 4 * static_cast<std::size_t>(k), 4, want, 4) == 0;
  }
  EXPECT_TRUE(all);
  // Destroyed without a Close: the values still reach the file.
  {
    // Plain write mode empties the file, so the four bytes checked afterwards cannot be left over
    // from the long run above.
    QLBinaryFile g(sName, QL_FILE_WRITE, false);
    ASSERT_TRUE(g.Open());
    ASSERT_TRUE(g.WriteInt(9));
  }
  EXPECT_EQ(read_file(~sName), std::string("\x09\0\0\0", 4));
}

TEST(QLFileStreams, PositionsBeyondFourGigabytes) {
  TempDir tmp;
  const QLString sName(tmp.file("big.bin").c_str());
  const QLint64 iFar = 5000000000LL;  // above 2^32: needs 64-bit offsets
  QLBinaryFile f(sName, QL_FILE_READ | QL_FILE_WRITE | QL_FILE_CREATE, false);
  ASSERT_TRUE(f.Open());
  // Seeking past the end does not lengthen the file; the WriteInt below does, to 5000000004 bytes.
  ASSERT_TRUE(f.SetPosition(iFar));
  QLFilePos pos = 0;
  ASSERT_TRUE(f.GetPosition(&pos));
  EXPECT_EQ(pos, iFar);
  ASSERT_TRUE(f.WriteInt(77));  // one value out there: a sparse file
  EXPECT_EQ(QLFile::GetFileLength(f.GetFilePointer()), iFar + 4);
  // Stepping back over the value also provides the positioning call that the stream needs between
  // the write and the read.
  ASSERT_TRUE(f.SkipBytes(-4));
  int i = 0;
  ASSERT_TRUE(f.ReadInt(&i));
  EXPECT_EQ(i, 77);
  // Going to the start first makes SeekToEnd cover the whole distance, so the position checked
  // next is not simply where the last read stopped.
  ASSERT_TRUE(f.SeekToStart());
  ASSERT_TRUE(f.SeekToEnd());
  ASSERT_TRUE(f.GetPosition(&pos));
  EXPECT_EQ(pos, iFar + 4);
  f.Close();
  EXPECT_EQ(QLFile::GetFileLength(~sName), iFar + 4);
}

TEST(QLFileStreams, DetectByteSwapRanges) {
  TempDir tmp;
  const std::string sName = tmp.file("magic.bin");
  const int iNative = 231272;
  // The bytes are copied from an int in memory, so the file is in native order on any machine.
  write_file(sName, std::string(reinterpret_cast<const char*>(&iNative), 4) + "rest");
  std::FILE* p = std::fopen(sName.c_str(), "rb");
  ASSERT_NE(p, nullptr);
  // Starting at offset 3 shows that detection goes to the start by itself; four bytes taken from
  // here would mix the number with "rest".
  std::fseek(p, 3, SEEK_SET);
  EXPECT_FALSE(QLFile::DetectByteSwap(p, 231272, 231272));  // native order: no swap
  EXPECT_EQ(std::ftell(p), 0);                               // left at the start
  int iSwapped = iNative;
  QLSwapBytes(&iSwapped, 4, 1);
  // The range limits are inclusive and must be in order, so the two values are sorted. With both
  // readings inside the range, swapping wins.
  const int lo = std::min(iNative, iSwapped), hi = std::max(iNative, iSwapped);
  EXPECT_TRUE(QLFile::DetectByteSwap(p, lo, hi));  // both orders in range
  EXPECT_FALSE(QLFile::DetectByteSwap(p, 0, 5));   // neither
  std::fclose(p);
  write_file(sName, "ab");
  p = std::fopen(sName.c_str(), "rb");
  // The range covers every int, so any four bytes would fit and only the short file can explain
  // the false. The lower limit is written as a difference because 2147483648 does not fit an int.
  EXPECT_FALSE(QLFile::DetectByteSwap(p, -2147483647 - 1, 2147483647));  // too short
  std::fclose(p);
}

TEST(QLFileStreams, BinaryTest) {
  TempDir tmp;
  std::string sText;
  // Bytes 32 to 254 with tab, CR and LF make up the text set. One byte outside it, such as 255, 0
  // or 0x0b, makes the file binary if it lies in the part that is looked at.
  for (int c = 32; c <= 254; ++c) sText += static_cast<char>(c);
  sText += "\t\r\n";
  struct Case {
    std::string sBytes;
    bool bBinary;
  };
  const Case cases[] = {
      {"", false},
      {sText, false},
      {sText + std::string(1, '\xff'), true},
      {std::string(5, 'a') + std::string(1, '\0'), true},
      {std::string(1024, 'a') + std::string(1, '\0'), false},  // beyond the first 1024 bytes
      {std::string("a\x0b"), true},
  };
  for (const Case& c : cases) {
    const std::string sName = tmp.file("b.dat");
    write_file(sName, c.sBytes);
    // f is not opened first: IsBinaryFile gets at the content by itself. The static form below
    // runs on an open stream and has to agree with it.
    QLFile f(QLString(sName.c_str()), QL_FILE_READ);
    EXPECT_EQ(f.IsBinaryFile(), c.bBinary) << c.sBytes.size();
    std::FILE* p = std::fopen(sName.c_str(), "rb");
    EXPECT_EQ(QLFile::IsBinaryStream(p), c.bBinary);
    std::fclose(p);
  }
  QLFile missing(QLString(tmp.file("none").c_str()), QL_FILE_READ);
  // False is also the answer for a text file, so a caller has to look at the error code to notice
  // that nothing was read.
  EXPECT_FALSE(missing.IsBinaryFile());
  EXPECT_EQ(missing.GetErrorCode(false), QL_ERR_FILE_READ);
}

TEST(QLFileStreams, DetachKeepsStreamOpen) {
  TempDir tmp;
  const QLString sName(tmp.file("d.bin").c_str());
  std::FILE* p = nullptr;
  {
    QLBinaryFile f(sName, QL_FILE_WRITE, true);
    ASSERT_TRUE(f.Open());
    // Detaching passes the stream to the caller and resets f, so the destructor has nothing to
    // close. From here on the test must call fclose itself.
    p = f.DetachFilePointer();
    EXPECT_EQ(f.GetFilePointer(), nullptr);
    EXPECT_FALSE(f.GetSwapBytes());
    EXPECT_TRUE(f.GetFileName().IsEmpty());
  }
  EXPECT_EQ(std::fwrite("ok", 1, 2, p), 2u);  // still open
  EXPECT_EQ(std::fclose(p), 0);
  EXPECT_EQ(read_file(~sName), "ok");
}

TEST(QLASCIIFileReads, ChunkedLinesAndLimits) {
  TempDir tmp;
  const std::string sName = tmp.file("lines.txt");
  const std::string sLong(3000, 'x');
  write_file(sName, sLong + "\r\nsecond\nthird");
  QLASCIIFile f(QLString(sName.c_str()), QL_FILE_READ);
  ASSERT_TRUE(f.Open());
  QLString s;
  // ReadLinePart leaves the rest of a long line in the stream: 2000 of the 3000 characters come
  // now, and the next call gets the other 1000 with the line end.
  ASSERT_TRUE(f.ReadLinePart(&s, 2000));
  EXPECT_EQ(s.Length(), 2000);
  ASSERT_TRUE(f.ReadLinePart(&s, 2000));
  EXPECT_EQ(std::string(~s), std::string(1000, 'x') + "\n");  // the CR before the LF dropped
  // A limit of -1 reads the line whole, whatever its length. A last line without a line end is
  // returned as it stands, and the call after it gives false without an error.
  ASSERT_TRUE(f.ReadLine(&s, -1));
  EXPECT_STREQ(~s, "second\n");
  ASSERT_TRUE(f.ReadLine(&s, -1));
  EXPECT_STREQ(~s, "third");
  EXPECT_FALSE(f.ReadLine(&s, -1));
  EXPECT_FALSE(f.HasError());

  // Opening the file again while it is open starts over at its first byte.
  ASSERT_TRUE(f.Open());
  // Unlike ReadLinePart, ReadLine with a limit drops what is left of the line, so the next call
  // starts at "second".
  ASSERT_TRUE(f.ReadLine(&s, 2000));
  EXPECT_EQ(s.Length(), 2000);
  ASSERT_TRUE(f.ReadLine(&s, -1));
  EXPECT_STREQ(~s, "second\n");

  // The char form: one chunk, the rest of the line skipped.
  ASSERT_TRUE(f.Open());
  // The limit passed below counts characters without the terminating zero, so a limit of 10 needs
  // 11 bytes.
  char buf[11];
  ASSERT_TRUE(f.ReadLine(buf, 10));
  EXPECT_STREQ(buf, "xxxxxxxxxx");
  ASSERT_TRUE(f.ReadLine(buf, 10));
  EXPECT_STREQ(buf, "second\n");
}

TEST(QLASCIIFileReads, CrAtChunkBoundary) {
  TempDir tmp;
  const std::string sName = tmp.file("edge.txt");
  // The CR of the first line ends the 1023-character chunk, its LF starts the next.
  write_file(sName, std::string(1022, 'a') + "\r\nb\r\n");
  QLASCIIFile f(QLString(sName.c_str()), QL_FILE_READ);
  ASSERT_TRUE(f.Open());
  QLStringArray lines;
  // When the first chunk is full, the LF that would mark its last CR as part of a line end has not
  // been read yet. The CR still has to go once the chunks are joined.
  ASSERT_TRUE(f.ReadLines(&lines, -1));
  ASSERT_EQ(lines.GetNumItems(), 2);
  EXPECT_EQ(std::string(~lines[0]), std::string(1022, 'a') + "\n");
  EXPECT_STREQ(~lines[1], "b\n");
  // A limit of 0 reads nothing, succeeds and leaves the array as it was.
  EXPECT_TRUE(f.ReadLines(&lines, 0));
  EXPECT_EQ(lines.GetNumItems(), 2);
}

TEST(QLASCIIFileReads, CrLfFillingAChunk) {
  TempDir tmp;
  const std::string sName = tmp.file("full.txt");
  // 1021 characters and CR LF fill the 1023-character chunk exactly.
  write_file(sName, std::string(1021, 'c') + "\r\nnext\r\nlast");
  QLASCIIFile f(QLString(sName.c_str()), QL_FILE_READ);
  ASSERT_TRUE(f.Open());
  QLStringArray lines;
  // The first chunk is full and also ends its line, so the text that follows must open a new item
  // and not be joined to the first.
  ASSERT_TRUE(f.ReadLines(&lines, -1));
  ASSERT_EQ(lines.GetNumItems(), 3);
  EXPECT_EQ(std::string(~lines[0]), std::string(1021, 'c') + "\n");
  EXPECT_STREQ(~lines[1], "next\n");
  EXPECT_STREQ(~lines[2], "last");
  // Text-mode item reads drop the CR before an LF too.
  ASSERT_TRUE(f.SeekToStart());
  // Skipping counts bytes in the file, so this stops just before the CR.
  ASSERT_TRUE(f.SkipBytes(1021));
  char buf[6] = {};
  // Six bytes (CR, LF and "next") are used up to deliver five characters, and the returned count
  // is that of the characters delivered.
  EXPECT_EQ(f.Read(buf, 1, 5), 5);
  EXPECT_EQ(std::string(buf, 5), "\nnext");
}

TEST(QLASCIIFileReads, WordsNumbersAndBoundedWord) {
  TempDir tmp;
  const std::string sName = tmp.file("words.txt");
  write_file(sName, "  12 3.5e2\r\n averyveryverylongword next");
  QLASCIIFile f(QLString(sName.c_str()), QL_FILE_READ);
  ASSERT_TRUE(f.Open());
  int i = 0;
  float x = 0;
  char word[8];
  ASSERT_TRUE(f.ReadInt(&i));
  EXPECT_EQ(i, 12);
  ASSERT_TRUE(f.ReadFloat(&x));
  EXPECT_EQ(x, 350.0f);
  // Seven characters and the terminating zero fill the buffer. The rest of the word stays in the
  // stream, so the next calls continue with "ryveryl" and then "ongword".
  ASSERT_TRUE(f.ReadWord(word, sizeof(word)));
  EXPECT_STREQ(word, "averyve");  // bounded by the buffer
  ASSERT_TRUE(f.ReadWord(word, sizeof(word)));
  EXPECT_STREQ(word, "ryveryl");
  EXPECT_FALSE(f.ReadInt(&i));  // "ongword" is no number
}

TEST(QLASCIIFileWrites, LinesAndFormatted) {
  TempDir tmp;
  const QLString sName(tmp.file("out.txt").c_str());
  {
    QLASCIIFile f(sName, QL_FILE_WRITE);
    // The class adds the text flag to whatever mode it is given.
    EXPECT_EQ(f.GetAccessMode(), QL_FILE_WRITE | QL_FILE_TEXT);
    ASSERT_TRUE(f.Open());
    EXPECT_TRUE(f.WriteLine(QLString("one")));
    EXPECT_TRUE(f.WriteString(QLString("two ")));
    EXPECT_TRUE(f.WriteLineFormatted("%d-%s", 3, "x"));
    EXPECT_TRUE(f.WriteFormatted("%.2f", 1.5));
  }
  // WriteLine and WriteLineFormatted add the line end; WriteString and WriteFormatted write just
  // their text.
  EXPECT_EQ(read_file(~sName), "one\ntwo 3-x\n1.50");
  {
    QLASCIIFile log(sName, QL_FILE_APPEND);
    ASSERT_TRUE(log.Open());
    EXPECT_TRUE(log.SeekToEnd());
    EXPECT_TRUE(log.WriteString(QLString("!")));
  }
  EXPECT_EQ(read_file(~sName), "one\ntwo 3-x\n1.50!");
  // Lengths and the end count what is still in the stream's buffer.
  QLBinaryFile rw(sName, QL_FILE_READ | QL_FILE_WRITE, false);
  ASSERT_TRUE(rw.Open());
  ASSERT_TRUE(rw.SeekToEnd());
  ASSERT_TRUE(rw.WriteInt(5));
  // The 17 characters of text and the 4-byte int make 21, before anything has been flushed by
  // hand.
  EXPECT_EQ(QLFile::GetFileLength(rw.GetFilePointer()), 21);
  ASSERT_TRUE(rw.SeekToEnd());
  QLFilePos pos = 0;
  ASSERT_TRUE(rw.GetPosition(&pos));
  EXPECT_EQ(pos, 21);
}

TEST(QLASCIIFileConvert, LineEnds) {
  TempDir tmp;
  const std::string sName = tmp.file("conv.txt");
  QLString sError;
  write_file(sName, "a\r\nb\nc\rd\n");
  ASSERT_TRUE(QLASCIIFile::ConvertToDOS(QLString(sName.c_str()), &sError));
  // A lone CR, as between c and d, is no line end here and stays; an LF without a CR gets one.
  EXPECT_EQ(read_file(sName), "a\r\nb\r\nc\rd\r\n");  // an existing CR LF is not doubled
  ASSERT_TRUE(QLASCIIFile::ConvertToUnix(QLString(sName.c_str()), &sError));
  // The lone CR goes as well, joining c and d, so converting to DOS and back does not always
  // restore the text.
  EXPECT_EQ(read_file(sName), "a\nb\ncd\n");  // every CR dropped

  write_file(sName, "");
  EXPECT_TRUE(QLASCIIFile::ConvertToDOS(QLString(sName.c_str()), &sError));
  EXPECT_EQ(read_file(sName), "");

  write_file(sName, std::string("bin\0ary", 7));
  // The zero byte makes the file binary, so the conversion is refused before anything is written.
  EXPECT_FALSE(QLASCIIFile::ConvertToUnix(QLString(sName.c_str()), &sError));
  EXPECT_STREQ(~sError, ~(QLString("The file '") + sName.c_str() + "' is not an ASCII file."));
  EXPECT_EQ(read_file(sName), std::string("bin\0ary", 7));

  EXPECT_FALSE(QLASCIIFile::ConvertToUnix(QLString(tmp.file("none").c_str()), &sError));
  EXPECT_NE(std::string(~sError).find("File open error"), std::string::npos);

  // The new text goes to a file beside the old one. When that file cannot be made (here its
  // name would be too long for the folder), the old file stays exactly as it was and nothing
  // is left behind.
  const std::string sLong = tmp.file(std::string(250, 'n'));
  write_file(sLong, "keep\nme\n");
  const int iEntriesBefore = count_entries(tmp.path());
  // The text left from the failure above is cleared, so the check below can only see a message
  // from this call.
  sError = "";
  EXPECT_FALSE(QLASCIIFile::ConvertToDOS(QLString(sLong.c_str()), &sError));
  EXPECT_FALSE(sError.IsBlank());
  EXPECT_EQ(read_file(sLong), "keep\nme\n");
  EXPECT_EQ(count_entries(tmp.path()), iEntriesBefore);
  // A file's permission bits survive the rewrite.
  write_file(sName, "x\n");
  chmod(sName.c_str(), 0640);
  ASSERT_TRUE(QLASCIIFile::ConvertToDOS(QLString(sName.c_str()), &sError));
  struct stat st;
  ASSERT_EQ(stat(sName.c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(read_file(sName), "x\r\n");
}
