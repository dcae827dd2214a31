// Numbered units on files written by the tests in their own temporary folder.
#include "platform/units.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "support/temp_dir.h"
#include "support/full_device.h"

namespace {

using namespace plat;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

OpenSpec seq(const std::string& path, OpenStatus st, Action act = Action::ReadWrite) {
  OpenSpec s;
  s.path = path;
  s.status = st;
  s.action = act;
  return s;
}

OpenSpec direct(const std::string& path, OpenStatus st, int recl, Action act = Action::ReadWrite) {
  OpenSpec s = seq(path, st, act);
  s.form = Form::Unformatted;
  s.access = Access::Direct;
  s.recl_words = recl;
  return s;
}

class Units : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int u : {12, 20, 21, 30, 99, 999}) unit_close(u);
  }
  TempDir dir;
};

TEST_F(Units, OpenStatusesFollowTheirRules) {
  std::string f = dir.file("a.txt");
  EXPECT_EQ(unit_open(20, seq(f, OpenStatus::Old)), IOS_NO_FILE);
  EXPECT_EQ(unit_open(20, seq(f, OpenStatus::Append)), IOS_NO_FILE);
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::New)), IOS_OK);
  EXPECT_TRUE(unit_is_open(20));
  EXPECT_EQ(unit_path(20), f);
  EXPECT_EQ(unit_write_line(20, "one"), IOS_OK);
  EXPECT_EQ(unit_close(20), IOS_OK);
  EXPECT_FALSE(unit_is_open(20));
  EXPECT_EQ(read_file(f), "one\n");

  EXPECT_EQ(unit_open(20, seq(f, OpenStatus::New)), IOS_FILE_EXISTS);
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Append)), IOS_OK);
  unit_write_line(20, "two");
  unit_close(20);
  EXPECT_EQ(read_file(f), "one\ntwo\n");

  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Replace)), IOS_OK);
  unit_write_line(20, "three");
  unit_close(20);
  EXPECT_EQ(read_file(f), "three\n");

  std::string g = dir.file("b.txt");
  ASSERT_EQ(unit_open(21, seq(g, OpenStatus::Unknown)), IOS_OK);  // made
  unit_close(21);
  EXPECT_TRUE(file_exists(g));
  ASSERT_EQ(unit_open(21, seq(g, OpenStatus::Unknown)), IOS_OK);  // found
  EXPECT_EQ(unit_close(21, CloseStatus::Delete), IOS_OK);
  EXPECT_FALSE(file_exists(g));

  // Every file the process made is on record, "a.txt" once per creation.
  auto made = files_created();
  EXPECT_NE(std::find(made.begin(), made.end(), f), made.end());
  EXPECT_NE(std::find(made.begin(), made.end(), g), made.end());
}

TEST_F(Units, UnitTableRules) {
  std::string f = dir.file("a.txt"), g = dir.file("b.txt");
  write_file(f, "x\n");
  write_file(g, "y\n");
  EXPECT_EQ(unit_open(-1, seq(f, OpenStatus::Old)), IOS_BAD_UNIT);
  EXPECT_EQ(unit_open(MAX_UNIT + 1, seq(f, OpenStatus::Old)), IOS_BAD_UNIT);
  ASSERT_EQ(unit_open(999, seq(f, OpenStatus::Old)), IOS_OK);
  EXPECT_EQ(unit_of_file(f), 999);
  EXPECT_EQ(unit_open(999, seq(g, OpenStatus::Old)), IOS_ALREADY_OPEN);
  // A second reader of the file is fine; a writer is not.
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Old)), IOS_OK);
  std::string l1, l2;
  EXPECT_EQ(unit_read_line(20, l1), IOS_OK);
  EXPECT_EQ(unit_read_line(999, l2), IOS_OK);
  EXPECT_EQ(l1, "x");
  EXPECT_EQ(l2, "x");
  EXPECT_EQ(unit_open(21, seq(f, OpenStatus::Replace)), IOS_FILE_IN_USE);
  EXPECT_EQ(unit_open(21, seq(f, OpenStatus::Append)), IOS_FILE_IN_USE);
  unit_close(20);
  unit_open(20, seq(g, OpenStatus::Old));
  unit_write_line(20, "written");
  EXPECT_EQ(unit_open(21, seq(g, OpenStatus::Old)), IOS_FILE_IN_USE);
  unit_close(20);
  // The same file again on its own unit is reconnected with the new properties.
  EXPECT_EQ(unit_open(999, direct(f, OpenStatus::Old, 1)), IOS_OK);
  EXPECT_EQ(unit_recl_words(999), 1);
  EXPECT_EQ(unit_close(999), IOS_OK);
  EXPECT_EQ(unit_of_file(f), -1);
  EXPECT_EQ(unit_close(998), IOS_OK);  // not open: no error
  std::string line;
  EXPECT_EQ(unit_read_line(998, line), IOS_NOT_OPEN);
  EXPECT_EQ(unit_open(20, direct(f, OpenStatus::Old, 0)), IOS_BAD_RECL);
  EXPECT_EQ(unit_open(20, seq(dir.file("n.txt"), OpenStatus::New, Action::Read)), IOS_BAD_SPEC);
  EXPECT_EQ(unit_open(20, seq(dir.path(), OpenStatus::Old)), IOS_OPEN_FAILED);
  EXPECT_EQ(unit_open(20, seq("", OpenStatus::Old)), IOS_OPEN_FAILED);
  ASSERT_EQ(unit_open(20, seq(dir.file("w.txt"), OpenStatus::New, Action::Write)), IOS_OK);
  EXPECT_EQ(unit_read_line(20, line), IOS_WRITE_ONLY);
  unit_close(20);
  EXPECT_TRUE(unit_is_open(5));
  EXPECT_TRUE(unit_is_open(6));
}

TEST_F(Units, TextWithoutLineEndAndFlush) {
  std::string f = dir.file("p.txt");
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::New)), IOS_OK);
  unit_write_text(20, " Give input file name: ");
  unit_write_text(20, "x");
  unit_write_line(20, "");
  unit_write_line(20, "second");
  EXPECT_EQ(read_file(f), "") << "buffered until flushed";
  ASSERT_EQ(unit_flush(20), IOS_OK);
  EXPECT_EQ(read_file(f), " Give input file name: x\nsecond\n");
  unit_flush_all();
  EXPECT_EQ(unit_flush(21), IOS_NOT_OPEN);
}

TEST_F(Units, FormattedRecordsCrLastLineAndDeclaredLength) {
  std::string f = dir.file("in.inp");
  write_file(f, "first\r\n\nthird line\r\nno newline");
  ASSERT_EQ(unit_open(12, seq(f, OpenStatus::Old, Action::Read)), IOS_OK);
  std::string line;
  std::vector<std::string> got;
  while (unit_read_line(12, line) == IOS_OK) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "", "third line", "no newline"}));
  EXPECT_LT(unit_read_line(12, line), 0);
  EXPECT_LT(unit_read_line(12, line), 0);  // stays at the end

  ASSERT_EQ(unit_rewind(12), IOS_OK);
  ASSERT_EQ(unit_read_line(12, line, 8), IOS_OK);
  EXPECT_EQ(line, "first   ");
  ASSERT_EQ(unit_read_line(12, line, 8), IOS_OK);
  EXPECT_EQ(line, "        ");
  ASSERT_EQ(unit_read_line(12, line, 5), IOS_OK);
  EXPECT_EQ(line, "third");
  EXPECT_EQ(unit_write_line(12, "x"), IOS_READ_ONLY);
  unit_close(12);
}

TEST_F(Units, LongLinesAndManyLinesAcrossBufferRefills) {
  std::string f = dir.file("big.txt");
  std::string text, longline(300000, 'L');
  text += longline + "\n";
  for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\r\n";
  write_file(f, text);
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Old)), IOS_OK);
  std::string line;
  ASSERT_EQ(unit_read_line(20, line), IOS_OK);
  EXPECT_EQ(line, longline);
  int n = 0;
  bool all_match = true;
  while (unit_read_line(20, line) == IOS_OK) {
    all_match = all_match && line == "line " + std::to_string(n);
    ++n;
  }
  EXPECT_EQ(n, 100000);
  EXPECT_TRUE(all_match);
}

// A line read with a declared length holds no more than that in memory, whatever the line's
// length; a line past 1 MiB (or one that never ends) is refused.
TEST_F(Units, OverlongLinesInBoundedMemory) {
  std::string f = dir.file("long.inp");
  write_file(f, std::string(600000, 'x') + "\n" + std::string(8, 'y') + "\r\nnext\n" +
                    std::string(3 << 20, 'z'));
  ASSERT_EQ(unit_open(12, seq(f, OpenStatus::Old, Action::Read)), IOS_OK);
  std::string line;
  ASSERT_EQ(unit_read_line(12, line, 8), IOS_OK);
  EXPECT_EQ(line, "xxxxxxxx");
  EXPECT_LT(line.capacity(), 1000u);
  ASSERT_EQ(unit_read_line(12, line, 8), IOS_OK);  // the CR just past the length still ends it
  EXPECT_EQ(line, "yyyyyyyy");
  ASSERT_EQ(unit_read_line(12, line, 8), IOS_OK);
  EXPECT_EQ(line, "next    ");
  EXPECT_EQ(unit_read_line(12, line, 8), IOS_REC_TOO_LONG);
  EXPECT_EQ(unit_read_line(12, line), IOS_REC_TOO_LONG);  // the rest is over 1 MiB too
  unit_close(12);

  ASSERT_EQ(unit_open(13, seq("/dev/zero", OpenStatus::Old, Action::Read)), IOS_OK);
  std::string zero;
  EXPECT_EQ(unit_read_line(13, zero, 164), IOS_REC_TOO_LONG);
  EXPECT_LT(zero.capacity(), 1000u);
  unit_close(13);
}

// The text skipped past the declared length is told apart from blanks: the reader names a
// line whose end it did not read.
TEST_F(Units, TheCutTellsSkippedText) {
  std::string f = dir.file("cut.inp");
  write_file(f, "abcdefgh\r\nabcdefgh \t \r\nabcdefghX\nabcdefgh     X\nabc\n" +
                    std::string(70000, 'q') + "\n");
  ASSERT_EQ(unit_open(12, seq(f, OpenStatus::Old, Action::Read)), IOS_OK);
  std::string line;
  std::vector<bool> cuts;
  bool cut = true;
  while (unit_read_line(12, line, 8, cut) == IOS_OK) cuts.push_back(cut);
  EXPECT_EQ(cuts, (std::vector<bool>{false, false, true, true, false, true}));
  unit_close(12);
}

// The line number of the line just read, for messages: across read-window refills, after a
// backspace and a rewind; -1 for units that have no lines.
TEST_F(Units, LinesBeforeThePosition) {
  std::string f = dir.file("l.txt");
  std::string text;
  for (int i = 1; i <= 30000; ++i) text += "line " + std::to_string(i) + "\n";
  write_file(f, text);
  ASSERT_EQ(unit_open(21, seq(f, OpenStatus::Old, Action::Read)), IOS_OK);
  EXPECT_EQ(unit_lines_before(21), 0);
  std::string line;
  for (int i = 1; i <= 20000; ++i) unit_read_line(21, line);
  EXPECT_EQ(line, "line 20000");
  EXPECT_EQ(unit_lines_before(21), 20000);
  ASSERT_EQ(unit_backspace(21), IOS_OK);
  EXPECT_EQ(unit_lines_before(21), 19999);
  unit_rewind(21);
  unit_read_line(21, line);
  EXPECT_EQ(unit_lines_before(21), 1);
  unit_close(21);
  EXPECT_EQ(unit_lines_before(21), -1);   // not open
  ASSERT_EQ(unit_open(22, direct(dir.file("d.bin"), OpenStatus::New, 4)), IOS_OK);
  EXPECT_EQ(unit_lines_before(22), -1);
  unit_close(22);
}

TEST_F(Units, BackspaceAndWriteAfterRead) {
  std::string f = dir.file("s.txt");
  write_file(f, "a\nbb\nccc\n");
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Old)), IOS_OK);
  std::string line;
  unit_read_line(20, line);
  unit_read_line(20, line);
  EXPECT_EQ(line, "bb");
  ASSERT_EQ(unit_backspace(20), IOS_OK);
  unit_read_line(20, line);
  EXPECT_EQ(line, "bb");
  // Read to the end; one backspace goes back in front of the end, the next to "ccc".
  unit_read_line(20, line);
  EXPECT_LT(unit_read_line(20, line), 0);
  unit_backspace(20);
  EXPECT_LT(unit_read_line(20, line), 0);
  unit_backspace(20);
  unit_backspace(20);
  unit_read_line(20, line);
  EXPECT_EQ(line, "ccc");
  // A write in the middle ends the file there.
  unit_rewind(20);
  unit_read_line(20, line);
  ASSERT_EQ(unit_write_line(20, "new"), IOS_OK);
  unit_close(20);
  EXPECT_EQ(read_file(f), "a\nnew\n");
  // Writing from the start of an old file replaces it from there on.
  write_file(f, "a\nbb\nccc\n");
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Old)), IOS_OK);
  unit_write_line(20, "z");
  unit_close(20);
  EXPECT_EQ(read_file(f), "z\n");
  write_file(f, "a\nnew\n");
  // Backspace at the start does nothing.
  ASSERT_EQ(unit_open(20, seq(f, OpenStatus::Old)), IOS_OK);
  EXPECT_EQ(unit_backspace(20), IOS_OK);
  unit_read_line(20, line);
  EXPECT_EQ(line, "a");
  unit_close(20);
}

TEST_F(Units, ScratchFilesVanish) {
  std::string tmpdir = dir.file("tmp");
  ASSERT_EQ(mkdir(tmpdir.c_str(), 0700), 0);
  std::string old = getenv_str("TMPDIR");
  setenv("TMPDIR", tmpdir.c_str(), 1);
  OpenSpec s;
  s.status = OpenStatus::Scratch;
  ASSERT_EQ(unit_open(20, s), IOS_OK);
  s.form = Form::Unformatted;
  s.access = Access::Direct;
  s.recl_words = 4;
  ASSERT_EQ(unit_open(21, s), IOS_OK);
  if (old.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", old.c_str(), 1);
  EXPECT_TRUE(list_dir(tmpdir, "*").empty()) << "no name is left in the folder";
  unit_write_line(20, "abc");
  unit_rewind(20);
  std::string line;
  ASSERT_EQ(unit_read_line(20, line), IOS_OK);
  EXPECT_EQ(line, "abc");
  int w[4] = {1, 2, 3, 4}, r[4] = {};
  ASSERT_EQ(unit_write_rec(21, 3, w, sizeof w), IOS_OK);
  ASSERT_EQ(unit_read_rec(21, 3, r, sizeof r), IOS_OK);
  EXPECT_EQ(r[3], 4);
  EXPECT_EQ(unit_close(20, CloseStatus::Keep), IOS_OK);
  EXPECT_EQ(unit_close(21), IOS_OK);
}

TEST_F(Units, DirectRecordsZeroFillAndEnds) {
  std::string f = dir.file("d.dat");
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::New, 4)), IOS_OK);
  std::int32_t w2[2] = {7, -8};
  ASSERT_EQ(unit_write_rec(30, 3, w2, sizeof w2), IOS_OK);  // short: zero-filled
  EXPECT_EQ(unit_rec_count(30), 3);
  EXPECT_EQ(unit_file_size(30), 48);
  std::int32_t r[4] = {9, 9, 9, 9};
  ASSERT_EQ(unit_read_rec(30, 3, r, sizeof r), IOS_OK);
  EXPECT_EQ(r[0], 7);
  EXPECT_EQ(r[1], -8);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(r[3], 0);
  ASSERT_EQ(unit_read_rec(30, 1, r, sizeof r), IOS_OK);  // never written: zeros
  EXPECT_EQ(r[0] | r[1] | r[2] | r[3], 0);
  EXPECT_EQ(unit_read_rec(30, 4, r, sizeof r), IOS_PAST_END);
  EXPECT_EQ(unit_read_rec(30, 0, r, sizeof r), IOS_BAD_RECORD);
  std::int32_t big[5] = {};
  EXPECT_EQ(unit_write_rec(30, 1, big, sizeof big), IOS_REC_TOO_LONG);
  std::string line;
  EXPECT_EQ(unit_read_line(30, line), IOS_WRONG_ACCESS);
  EXPECT_EQ(unit_close(30), IOS_OK);
  // Little-endian words at (n-1)*4*recl.
  std::string bytes = read_file(f);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes.substr(32, 8), std::string("\x07\x00\x00\x00\xf8\xff\xff\xff", 8));

  // Read-only open: reads work, writes refused, the file is untouched.
  chmod(f.c_str(), 0444);
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::Old, 4, Action::Read)), IOS_OK);
  ASSERT_EQ(unit_read_rec(30, 3, r, 8), IOS_OK);
  EXPECT_EQ(unit_write_rec(30, 1, w2, sizeof w2), IOS_READ_ONLY);
  unit_close(30);
  // Read-write on a read-only file falls back to reading (when not root).
  if (geteuid() != 0) {
    ASSERT_EQ(unit_open(30, direct(f, OpenStatus::Old, 4)), IOS_OK);
    EXPECT_EQ(unit_write_rec(30, 1, w2, sizeof w2), IOS_READ_ONLY);
    unit_close(30);
  }
  chmod(f.c_str(), 0644);
}

TEST_F(Units, SeveralDirectRecordsInOneTransfer) {
  std::string f = dir.file("m.dat");
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::New, 2)), IOS_OK);
  const std::int32_t w[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(unit_write_recs(30, 2, w, 3), IOS_OK);   // records 2, 3 and 4
  EXPECT_EQ(unit_rec_count(30), 4);
  std::int32_t r[2] = {9, 9};
  ASSERT_EQ(unit_read_rec(30, 3, r, sizeof r), IOS_OK);
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], 4);
  ASSERT_EQ(unit_read_rec(30, 1, r, sizeof r), IOS_OK);   // never written: zeros
  EXPECT_EQ(r[0] | r[1], 0);
  std::int32_t all[8] = {};
  ASSERT_EQ(unit_read_recs(30, 1, all, 4), IOS_OK);   // records 1 to 4 in one read
  EXPECT_EQ(std::vector<std::int32_t>(all, all + 8), (std::vector<std::int32_t>{0, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(unit_read_recs(30, 4, all, 2), IOS_PAST_END);
  EXPECT_EQ(unit_read_recs(30, 0, all, 1), IOS_BAD_RECORD);
  EXPECT_EQ(unit_write_recs(30, 0, w, 1), IOS_BAD_RECORD);
  EXPECT_EQ(unit_write_recs(30, 7, w, 0), IOS_OK);
  EXPECT_EQ(unit_rec_count(30), 4);
  EXPECT_EQ(unit_close(30), IOS_OK);
  ASSERT_EQ(unit_open(31, OpenSpec{f, OpenStatus::Old}), IOS_OK);
  EXPECT_EQ(unit_write_recs(31, 1, w, 1), IOS_WRONG_ACCESS);
  unit_close(31);
}

// A unit with early writeback keeps every record as written, across stretches of more than
// one push, records written out of order and again, and short records after long ones (the
// padding of a short record is zeros, never the bytes of the record before); a scratch unit
// and a unit not open take the call as a no-op.
TEST_F(Units, EarlyWritebackKeepsEveryRecord) {
  std::string f = dir.file("push.dat");
  constexpr int kWords = 1024;                       // 4 KiB records
  constexpr int kRecords = 6000;                     // 24 MB: more than one push
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::New, kWords)), IOS_OK);
  unit_push_writeback(30);
  unit_push_writeback(31);                           // not open
  std::vector<std::int32_t> rec(kWords);
  auto word = [](int r, int k) { return r * 7919 + k; };
  auto fill = [&](int r) {
    for (int k = 0; k < kWords; ++k) rec[static_cast<std::size_t>(k)] = word(r, k);
  };
  for (int r = kRecords; r >= 1; r -= 2) {           // the even records from the end
    fill(r);
    ASSERT_EQ(unit_write_rec(30, r, rec.data(), sizeof(std::int32_t) * kWords), IOS_OK);
  }
  for (int r = 1; r <= kRecords; r += 2) {           // the odd ones short: 3 words, after a full record
    fill(r);
    ASSERT_EQ(unit_write_rec(30, r, rec.data(), 3 * sizeof(std::int32_t)), IOS_OK);
  }
  fill(2);
  rec[5] = -1;
  ASSERT_EQ(unit_write_rec(30, 2, rec.data(), sizeof(std::int32_t) * kWords), IOS_OK);   // again
  EXPECT_EQ(unit_close(30), IOS_OK);
  const std::string bytes = read_file(f);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kRecords) * kWords * 4);
  std::vector<std::int32_t> all(bytes.size() / 4);
  std::memcpy(all.data(), bytes.data(), bytes.size());
  int wrong = 0;
  for (int r = 1; r <= kRecords; ++r)
    for (int k = 0; k < kWords; ++k) {
      const std::int32_t want = r % 2 == 1 ? (k < 3 ? word(r, k) : 0) : r == 2 && k == 5 ? -1 : word(r, k);
      wrong += all[static_cast<std::size_t>(r - 1) * kWords + static_cast<std::size_t>(k)] != want;
    }
  EXPECT_EQ(wrong, 0);

  ASSERT_EQ(unit_open(32, direct("", OpenStatus::Scratch, 2)), IOS_OK);
  unit_push_writeback(32);
  const std::int32_t w[2] = {4, 5};
  ASSERT_EQ(unit_write_rec(32, 1, w, sizeof w), IOS_OK);
  std::int32_t r2[2] = {};
  ASSERT_EQ(unit_read_rec(32, 1, r2, sizeof r2), IOS_OK);
  EXPECT_EQ(r2[1], 5);
  unit_close(32);
}

// A window of records reads as many whole records as the file holds: the end of the file as
// the unit knew it, grown by another writer since, or cut short meanwhile.
TEST_F(Units, UpToSeveralRecordsInOneTransfer) {
  std::string f = dir.file("w.dat");
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::New, 2)), IOS_OK);
  const std::int32_t w[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(unit_write_recs(30, 1, w, 4), IOS_OK);
  std::int32_t got[12] = {};
  std::size_t n = 99;
  struct Case {
    std::int64_t first;
    std::size_t max, want;
    int status;
  };
  for (const Case& c : {Case{1, 3, 3, IOS_OK}, Case{2, 6, 3, IOS_OK}, Case{4, 1, 1, IOS_OK}, Case{5, 2, 0, IOS_PAST_END},
                        Case{0, 1, 0, IOS_BAD_RECORD}, Case{3, 0, 0, IOS_OK}}) {
    EXPECT_EQ(unit_read_recs_upto(30, c.first, got, c.max, n), c.status) << "from " << c.first;
    EXPECT_EQ(n, c.want) << "from " << c.first;
    if (n > 0) {
      EXPECT_EQ(got[0], w[2 * (c.first - 1)]) << "from " << c.first;
    }
  }
  ASSERT_EQ(unit_flush(30), IOS_OK);
  {
    std::ofstream more(f, std::ios::binary | std::ios::app);   // records 5 and 6 by another writer
    const std::int32_t x[4] = {9, 10, 11, 12};
    more.write(reinterpret_cast<const char*>(x), sizeof x);
  }
  ASSERT_EQ(unit_read_recs_upto(30, 4, got, 6, n), IOS_OK);
  EXPECT_EQ(std::vector<std::int32_t>(got, got + 2 * n), (std::vector<std::int32_t>{7, 8, 9, 10, 11, 12}));
  ASSERT_EQ(truncate(f.c_str(), 28), 0);   // record 4 cut short, the unit knowing 6
  ASSERT_EQ(unit_read_recs_upto(30, 2, got, 4, n), IOS_OK);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(unit_read_recs_upto(30, 4, got, 2, n), IOS_PAST_END);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(unit_close(30), IOS_OK);
  EXPECT_EQ(unit_read_recs_upto(30, 1, got, 1, n), IOS_NOT_OPEN);
}

// The record reader of another thread reads what unit_read_recs reads and fails wherever it
// does (past the end, a record cut short); it is had only for a direct unit that may be read.
TEST_F(Units, RecordReaderOfAnotherThread) {
  std::string f = dir.file("t.dat");
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::New, 2)), IOS_OK);
  const std::int32_t w[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(unit_write_recs(30, 1, w, 4), IOS_OK);
  RecReader r;
  ASSERT_EQ(unit_rec_reader(30, r), IOS_OK);
  EXPECT_EQ(r.recl, 8u);
  std::int32_t got[6] = {}, want[6] = {};
  int st = -1;
  std::thread([&] { st = rec_reader_read(r, 2, got, 3); }).join();
  ASSERT_EQ(st, IOS_OK);
  ASSERT_EQ(unit_read_recs(30, 2, want, 3), IOS_OK);
  EXPECT_EQ(std::vector<std::int32_t>(got, got + 6), std::vector<std::int32_t>(want, want + 6));
  EXPECT_EQ(rec_reader_read(r, 4, got, 2), IOS_PAST_END);
  EXPECT_EQ(unit_read_recs(30, 4, got, 2), IOS_PAST_END);
  EXPECT_EQ(rec_reader_read(r, 0, got, 1), IOS_BAD_RECORD);
  ASSERT_EQ(unit_flush(30), IOS_OK);
  ASSERT_EQ(truncate(f.c_str(), 28), 0);   // record 4 cut short
  EXPECT_NE(rec_reader_read(r, 3, got, 2), IOS_OK);
  EXPECT_NE(unit_read_recs(30, 3, got, 2), IOS_OK);
  EXPECT_EQ(rec_reader_read(r, 3, got, 1), IOS_OK);
  EXPECT_EQ(unit_close(30), IOS_OK);
  EXPECT_EQ(unit_rec_reader(30, r), IOS_NOT_OPEN);
  EXPECT_EQ(r.fd, -1);
  ASSERT_EQ(unit_open(31, OpenSpec{f, OpenStatus::Old}), IOS_OK);
  EXPECT_EQ(unit_rec_reader(31, r), IOS_WRONG_ACCESS);
  unit_close(31);
}

// A slice of a record moves alone: the words around it stay as they were.
TEST_F(Units, PartsOfADirectRecord) {
  std::string f = dir.file("p.dat");
  ASSERT_EQ(unit_open(30, direct(f, OpenStatus::New, 4)), IOS_OK);
  const std::int32_t w[4] = {1, 2, 3, 4};
  ASSERT_EQ(unit_write_rec(30, 2, w, sizeof w), IOS_OK);
  const std::int32_t mid[2] = {-5, -6};
  ASSERT_EQ(unit_write_rec_part(30, 2, 4, mid, sizeof mid), IOS_OK);
  std::int32_t r[4] = {};
  ASSERT_EQ(unit_read_rec(30, 2, r, sizeof r), IOS_OK);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], -5);
  EXPECT_EQ(r[2], -6);
  EXPECT_EQ(r[3], 4);
  std::int32_t p = 0;
  ASSERT_EQ(unit_read_rec_part(30, 2, 12, &p, 4), IOS_OK);
  EXPECT_EQ(p, 4);
  EXPECT_EQ(unit_read_rec_part(30, 2, 12, r, 8), IOS_REC_TOO_LONG);   // past the record
  EXPECT_EQ(unit_write_rec_part(30, 2, 17, mid, 0), IOS_REC_TOO_LONG);
  EXPECT_EQ(unit_read_rec_part(30, 3, 0, &p, 4), IOS_PAST_END);
  EXPECT_EQ(unit_read_rec_part(30, 0, 0, &p, 4), IOS_BAD_RECORD);
  EXPECT_EQ(unit_rec_count(30), 2);
  EXPECT_EQ(unit_close(30), IOS_OK);
}

TEST_F(Units, DirectOffsetsBeyond2GiB) {
  std::string f = dir.file("sparse.dat");
  ASSERT_EQ(unit_open(99, direct(f, OpenStatus::New, 1024)), IOS_OK);  // 4 KiB records
  const std::int64_t rec = (std::int64_t(3) << 30) / 4096 + 5;          // past 3 GiB
  std::vector<std::int32_t> w(1024), r(1024);
  for (int i = 0; i < 1024; ++i) w[i] = i * 3 + 1;
  ASSERT_EQ(unit_write_rec(99, rec, w.data(), 4096), IOS_OK);
  EXPECT_EQ(unit_rec_count(99), rec);
  ASSERT_EQ(unit_read_rec(99, rec, r.data(), 4096), IOS_OK);
  EXPECT_EQ(r, w);
  ASSERT_EQ(unit_read_rec(99, rec - 1000, r.data(), 4096), IOS_OK);  // inside the hole
  EXPECT_EQ(r, std::vector<std::int32_t>(1024, 0));
  unit_close(99);
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, rec * 4096);
  EXPECT_GT(st.st_size, std::int64_t(1) << 31);
}

TEST_F(Units, UnformattedSequentialFrames) {
  std::string f = dir.file("u.bin");
  OpenSpec s = seq(f, OpenStatus::New);
  s.form = Form::Unformatted;
  ASSERT_EQ(unit_open(20, s), IOS_OK);
  ASSERT_EQ(unit_write_urec(20, "abc", 3), IOS_OK);
  ASSERT_EQ(unit_write_urec(20, "", 0), IOS_OK);
  std::string big(200000, 'z');
  ASSERT_EQ(unit_write_urec(20, big.data(), big.size()), IOS_OK);
  EXPECT_EQ(unit_write_line(20, "x"), IOS_WRONG_FORM);
  ASSERT_EQ(unit_rewind(20), IOS_OK);
  std::string rec;
  ASSERT_EQ(unit_read_urec(20, rec), IOS_OK);
  EXPECT_EQ(rec, "abc");
  ASSERT_EQ(unit_read_urec(20, rec), IOS_OK);
  EXPECT_EQ(rec, "");
  ASSERT_EQ(unit_read_urec(20, rec), IOS_OK);
  EXPECT_EQ(rec, big);
  EXPECT_LT(unit_read_urec(20, rec), 0);
  unit_backspace(20);  // in front of the end
  unit_backspace(20);  // in front of the big record
  unit_backspace(20);  // in front of the empty one
  ASSERT_EQ(unit_read_urec(20, rec), IOS_OK);
  EXPECT_EQ(rec, "");
  unit_close(20);
  EXPECT_EQ(read_file(f).substr(0, 11), std::string("\x03\0\0\0abc\x03\0\0\0", 11));

  // Damaged frames: a length beyond the file and a trailer that does not match.
  write_file(f, std::string("\xff\xff\x00\x00" "abc", 7));
  s = seq(f, OpenStatus::Old);
  s.form = Form::Unformatted;
  ASSERT_EQ(unit_open(20, s), IOS_OK);
  EXPECT_EQ(unit_read_urec(20, rec), IOS_BAD_FRAME);
  unit_close(20);
  write_file(f, std::string("\x03\0\0\0abc\x04\0\0\0", 11));
  ASSERT_EQ(unit_open(20, s), IOS_OK);
  EXPECT_EQ(unit_read_urec(20, rec), IOS_BAD_FRAME);
  unit_close(20);
  // A whole record followed by stray bytes: the record, then a damaged frame.
  write_file(f, std::string("\x03\0\0\0abc\x03\0\0\0\x01\x02", 13));
  ASSERT_EQ(unit_open(20, s), IOS_OK);
  EXPECT_EQ(unit_read_urec(20, rec), IOS_OK);
  EXPECT_EQ(unit_read_urec(20, rec), IOS_BAD_FRAME);
}

TEST_F(Units, WriteFailureIsReported) {
  // /dev/full takes no byte: the failure shows at the write that flushes or at the close.
  SKIP_WITHOUT_FULL_DEVICE();
  ASSERT_EQ(unit_open(20, direct("/dev/full", OpenStatus::Old, 4)), IOS_OK);
  int w[4] = {};
  EXPECT_EQ(unit_write_rec(20, 1, w, sizeof w), IOS_WRITE_FAILED);
  unit_close(20);
  ASSERT_EQ(unit_open(20, seq("/dev/full", OpenStatus::Old)), IOS_OK);
  EXPECT_EQ(unit_write_line(20, "text"), IOS_OK);  // buffered
  EXPECT_EQ(unit_close(20), IOS_WRITE_FAILED);
}

TEST_F(Units, PaddedNamesAndStandardStreams) {
  std::string f = dir.file("pad.txt");
  ASSERT_EQ(unit_open(20, seq(f + "     ", OpenStatus::New)), IOS_OK);
  EXPECT_EQ(unit_path(20), f);
  unit_close(20);
  EXPECT_TRUE(file_exists(f));

  // Standard input: read where it stands, CR stripped, end of input negative. The prompt
  // written to unit 6 without a line end comes out before the read.
  std::string out = dir.file("stdout.txt");
  EXPECT_EXIT(
      {
        int p[2];
        if (pipe(p) != 0) std::exit(2);
        if (write(p[1], "answer\r\nlast", 12) != 12) std::exit(2);
        close(p[1]);
        dup2(p[0], 0);
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        std::string line;
        unit_write_text(6, " Give input file name: ");
        bool ok = unit_read_line(5, line) == IOS_OK && line == "answer";
        ok = ok && unit_read_line(5, line) == IOS_OK && line == "last";
        ok = ok && unit_read_line(5, line) < 0;
        ok = ok && unit_write_line(5, "x") == IOS_READ_ONLY && unit_rewind(5) == IOS_CANNOT_POSITION;
        unit_write_line(6, ok ? " fine" : " wrong");
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(out), " Give input file name:  fine\n");
}

}  // namespace
