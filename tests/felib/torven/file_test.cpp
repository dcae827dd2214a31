// TORVEN files built from scratch: layout of a new file, reopening, the ".bak" rule, a
// byte-swapped copy and damaged copies.
#include <fcntl.h>

#include <algorithm>
#include <limits>

#include "dhs_fixture.h"

using namespace drevel;

namespace {

std::vector<i64> ramp(i64 n, i64 base) {
  std::vector<i64> v(static_cast<std::size_t>(n));
  for (i64 i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = base + 7 * i - (i % 3) * 1000000007LL;
  return v;
}

class FileTest : public DhsTest {
 protected:
  // a.KLN: the catalogue page and 3000 integers from word 1025.
  void make_file(const std::string& name = "a.KLN") {
    ASSERT_EQ(open(1, name, "NEW"), "EMPTY") << joined();
    i64 f = 1;
    i64 a = IAMI03(f, 3000);
    ASSERT_EQ(a, 1025);
    std::vector<i64> v = ramp(3000, 5);
    MAWI02(1, a, 3000, v.data());
    ASSERT_EQ(a, 4025);
    MACL02(1);
    ASSERT_EQ(dhs().IERR, 0) << joined();
  }
  std::string copy_with(const std::string& from, const std::string& to,
                        const std::function<void(std::vector<unsigned char>&)>& edit) {
    std::vector<unsigned char> b = bytes(from);
    edit(b);
    put_bytes(to, b);
    return to;
  }
};

TEST_F(FileTest, NewFileHasTheHeaderChainAndAccountOnItsFirstSector) {
  start();
  make_file();
  std::vector<unsigned char> b = bytes("a.KLN");
  // Catalogue page plus data words 1025..4024, written as whole pages of 1024 words.
  ASSERT_EQ(b.size(), 4u * 8192u);
  EXPECT_EQ(unit(b, 1), 2051);                     // 8 characters in 3 units
  EXPECT_EQ(chars(b, 2, 8), "TORVEN  ");
  EXPECT_EQ(unit(b, 4), 7);
  EXPECT_EQ(unit(b, 5), 0);
  EXPECT_EQ(unit(b, 6), 1);                        // one word per value
  EXPECT_EQ(unit(b, 7), 2);                        // 8-byte integers
  EXPECT_EQ(unit(b, 8), 4024);                     // end of written data, low half
  EXPECT_EQ(unit(b, 9), 0);
  EXPECT_EQ(unit(b, 10), 0);
  EXPECT_EQ(unit(b, 11), 2051);
  EXPECT_EQ(chars(b, 12, 8), "FILENAME");
  std::string name = path("a.KLN");
  std::size_t nch = name.size(), nu = (nch - 1) / 4 + 2;
  EXPECT_EQ(unit(b, 14), static_cast<std::int32_t>(nu + 1));
  EXPECT_EQ(unit(b, 15), static_cast<std::int32_t>(nu + 256 * nch));
  EXPECT_EQ(chars(b, 16, nch), name);
  std::size_t al = 15 + nu;
  EXPECT_EQ(chars(b, al + 1, 8), "ALLOCATE");
  EXPECT_EQ(unit(b, al + 3), 21);
  std::size_t acc = al + 4;   // ten 8-byte words as unit pairs, low half first
  auto word = [&](int w) { return static_cast<i64>(static_cast<std::uint32_t>(unit(b, acc + 2 * (w - 1)))) |
                                  (static_cast<i64>(unit(b, acc + 2 * (w - 1) + 1)) << 32); };
  EXPECT_EQ(word(1), 2);                           // writable account
  EXPECT_EQ(word(2), static_cast<i64>(acc));       // its own unit address
  EXPECT_EQ(word(3), 0);
  EXPECT_EQ(word(4), 0);
  EXPECT_EQ(word(5), 1025 + 3072);                 // 3000 words rounded to three sectors
  EXPECT_EQ(word(6), MXPHYS_DA + 1);               // may grow to the largest file
  EXPECT_EQ(word(7), 1025);
  std::size_t iend = acc + 20;
  EXPECT_EQ(unit(b, iend), 2051);
  EXPECT_EQ(chars(b, iend + 1, 8), "IEND    ");
  EXPECT_EQ(unit(b, iend + 3), 5);
  for (int i = 4; i <= 7; ++i) EXPECT_EQ(unit(b, iend + static_cast<std::size_t>(i)), 0);
}

TEST_F(FileTest, ReopenedFileReadsBackAndAllocatesAfterItsData) {
  start();
  make_file();
  EXPECT_EQ(open(1, "a.KLN", "OLD"), "OLD") << joined();
  std::vector<i64> got(3000);
  i64 p = 1025;
  MARI02(1, p, 3000, got.data());
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(got, ramp(3000, 5));
  i64 f = 1;
  EXPECT_EQ(IAMI03(f, 10), 4097);
  // Values past the end of written data are refused.
  p = 4025;
  MARI02(1, p, 1, got.data());
  EXPECT_EQ(dhs().IERR, -3);
  dhs().IERR = 0;
  // So are addresses and counts that no file holds (a damaged address word near 2^63 made
  // the transfer's word arithmetic overflow before).
  std::vector<std::int32_t> units(4);
  for (i64 far : {std::numeric_limits<i64>::max(), std::numeric_limits<i64>::max() - 1, i64{1} << 60}) {
    p = far;
    MARS02(1, p, 3, units.data());
    EXPECT_EQ(dhs().IERR, -3) << far;
    dhs().IERR = 0;
    p = far;
    MARI02(1, p, 1, got.data());
    EXPECT_EQ(dhs().IERR, -3) << far;
    dhs().IERR = 0;
    p = 1025;
    MARS02(1, p, far, units.data());
    EXPECT_EQ(dhs().IERR, -3) << far;
    dhs().IERR = 0;
  }
  MACL02(1);
  // A file created and closed without data opens OLD as EMPTY.
  ASSERT_EQ(open(2, "e.KLN", "NEW"), "EMPTY");
  MACL02(2);
  EXPECT_EQ(open(2, "e.KLN", "OLD"), "EMPTY");
  // The same file number twice.
  i64 mnws = 1;
  std::string fn = path("e.KLN"), st = "OLD     ";
  MAOP02(2, mnws, 1, fn, st);
  EXPECT_EQ(dhs().IERR, -208);
}

TEST_F(FileTest, NewOnAnExistingNameKeepsTheOldFileAsBak) {
  start();
  make_file();
  std::vector<unsigned char> old = bytes("a.KLN");
  put_bytes("a.KLN.bak", {1, 2, 3});   // an older backup is replaced
  ASSERT_EQ(open(1, "a.KLN", "NEW"), "EMPTY");
  MACL02(1);
  EXPECT_EQ(bytes("a.KLN.bak"), old);
  EXPECT_EQ(bytes("a.KLN").size(), 8192u);
}

TEST_F(FileTest, SwappedCopyIsDetectedAndOnlyRead) {
  start(4, 0);
  make_file();
  // The file as a machine of the other byte order writes it: integer units reversed, text
  // characters in their order, 8-byte integers reversed as a whole.
  std::size_t nch = path("a.KLN").size(), nu = (nch - 1) / 4 + 2, al = 15 + nu, iend = al + 24;
  std::vector<std::size_t> text = {2, 3, 12, 13, al + 1, al + 2, iend + 1, iend + 2};
  for (std::size_t u = 16; u < 16 + nu - 1; ++u) text.push_back(u);
  copy_with("a.KLN", "b.KLN", [&](std::vector<unsigned char>& b) {
    for (std::size_t u = 1; 4 * u <= 8192; ++u)
      if (std::find(text.begin(), text.end(), u) == text.end()) std::reverse(b.begin() + 4 * (u - 1), b.begin() + 4 * u);
    for (std::size_t i = 8192; i + 8 <= b.size(); i += 8) std::reverse(b.begin() + i, b.begin() + i + 8);
  });
  lines.clear();
  EXPECT_EQ(open(2, "b.KLN", "OLD"), "OLD") << joined();
  EXPECT_TRUE(has(" File is swapped, only read access is allowed."));
  EXPECT_TRUE(has("Only Reading is allowed from existing file "));
  EXPECT_TRUE(has(" File is swapped (autodetect)"));
  EXPECT_LT(W(indu_of(2) + D_LIMIT), 0);
  // The descriptor itself is read-only: no write can reach the swapped file.
  EXPECT_EQ(::fcntl(static_cast<int>(W(indu_of(2) + D_HANDLE)), F_GETFL) & O_ACCMODE, O_RDONLY);
  std::vector<i64> got(3000);
  i64 p = 1025;
  MARI02(2, p, 3000, got.data());
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(got, ramp(3000, 5));
  p = 1025;
  MAWI02(2, p, 1, got.data());
  EXPECT_EQ(dhs().IERR, -219);
  dhs().IERR = 0;
  MACL02(2);
  // The file on disk is unchanged.
  std::vector<unsigned char> b = bytes("b.KLN");
  EXPECT_EQ(b.size(), bytes("a.KLN").size());
  // Opened READ the same file is read without the OLD notice; a native file is native.
  lines.clear();
  EXPECT_EQ(open(2, "b.KLN", "READ"), "READ");
  EXPECT_FALSE(has(" File is swapped, only read access is allowed."));
  EXPECT_TRUE(has(" File is swapped (autodetect)"));
  MACL02(2);
  lines.clear();
  EXPECT_EQ(open(3, "a.KLN", "READ"), "READ");
  EXPECT_TRUE(has(" File is native"));
}

TEST_F(FileTest, DamagedCopiesGiveAnErrorStatus) {
  start();
  make_file();
  std::vector<unsigned char> good = bytes("a.KLN");
  std::size_t nch = path("a.KLN").size(), nu = (nch - 1) / 4 + 2;
  std::size_t iend = 15 + nu + 4 + 20;   // unit of the IEND record
  auto set_unit = [](std::vector<unsigned char>& b, std::size_t u, std::int32_t v) {
    std::memcpy(b.data() + 4 * (u - 1), &v, 4);
  };
  auto iext_to = [&](std::int32_t target) {
    return [&, target](std::vector<unsigned char>& b) {
      std::memcpy(b.data() + 4 * iend, "IEXT    ", 8);
      set_unit(b, iend + 3, 5);
      set_unit(b, iend + 4, 0);
      set_unit(b, iend + 5, target);
      set_unit(b, iend + 6, 0);
    };
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> edit;
    const char* want;
  } cases[] = {
      {"truncated", [](std::vector<unsigned char>& b) { b.resize(9000); }, "lies beyond the file's"},
      {"too short", [](std::vector<unsigned char>& b) { b.resize(24); }, "too short to hold a catalogue"},
      {"not TORVEN", [](std::vector<unsigned char>& b) { std::memcpy(b.data() + 4, "KESTRUN ", 8); }, "does not begin with a TORVEN kind record"},
      {"bad length", [&](std::vector<unsigned char>& b) { set_unit(b, 14, 100000); }, "has the impossible length"},
      {"bad width", [&](std::vector<unsigned char>& b) { set_unit(b, 7, 3); }, "cannot be processed by this library version."},
      {"loop", iext_to(11), "the record chain loops"},
      {"outside", iext_to(2000000000), "points outside the file"},
      {"bad account", [&](std::vector<unsigned char>& b) { set_unit(b, 15 + nu + 4 + 8, 3); }, "Allocation account in file is damaged."},
  };
  i64 k = 2;
  for (const Case& c : cases) {
    std::string name = std::string("bad") + std::to_string(k) + ".KLN";
    copy_with("a.KLN", name, c.edit);
    lines.clear();
    dhs().IERR = 0;
    std::string st = open(k > 4 ? 4 : k, name, "OLD");
    EXPECT_EQ(st, "ERROR") << c.what << "\n" << joined();
    EXPECT_TRUE(has(c.want)) << c.what;
    EXPECT_LT(dhs().IERR, 0) << c.what;
    dhs().IERR = 0;
    MACL02(k > 4 ? 4 : k);
    dhs().IERR = 0;
    ++k;
  }
  EXPECT_EQ(bytes("a.KLN"), good);
}

TEST_F(FileTest, DirectFilesMoveWholeSectors) {
  start();
  i64 mnws = -512;
  std::string f = path("d.DAT"), st = "NEW     ";
  MAOP02(1, mnws, 1, f, st);
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(mnws, -512);
  std::vector<i64> v = ramp(10, 1), got(10);
  i64 p = 2;
  MAWT02(1, p, 10, v.data());
  EXPECT_EQ(dhs().IERR, -5);
  dhs().IERR = 0;
  p = 513;
  MAWT02(1, p, 10, v.data());
  EXPECT_EQ(p, 1025);
  p = 513;
  MARD02(1, p, 10, got.data());
  EXPECT_EQ(p, 1025);
  EXPECT_EQ(got, v);
  p = 7;
  MARD02(1, p, 0, got.data());
  EXPECT_EQ(p, 7);
  EXPECT_EQ(dhs().IERR, 0);
}

}  // namespace

namespace {

TEST_F(FileTest, ReadsContinueIntoTheExtensionFile) {
  start();
  ASSERT_EQ(open(1, "a.KLN", "NEW"), "EMPTY");
  std::vector<i64> v = ramp(100, 1), w = ramp(50, 900000);
  i64 p = 1025;
  MAWT02(1, p, 100, v.data());
  MACL02(1);
  ASSERT_EQ(open(2, "b.KLN", "NEW"), "EMPTY");
  p = 1025;
  MAWT02(2, p, 50, w.data());
  MACL02(2);
  // Replace the end record of a.KLN by an EXTEND record naming b.KLN, limit 1124 words.
  std::size_t nch = path("a.KLN").size(), nu = (nch - 1) / 4 + 2, iend = 15 + nu + 24;
  std::vector<unsigned char> b = bytes("a.KLN");
  std::string ext = path("b.KLN");
  std::int32_t t[22];
  i64 n = 0, tn = pack_text(ext, t, n);
  std::vector<std::int32_t> rec = {2051, 0, 0, static_cast<std::int32_t>(5 + tn), 1124, 0, 0, 0};
  rec.insert(rec.end(), t, t + tn);
  std::memcpy(b.data() + 4 * (iend - 1), rec.data(), 4 * rec.size());
  std::memcpy(b.data() + 4 * iend, "EXTEND  ", 8);
  put_bytes("a.KLN", b);
  lines.clear();
  EXPECT_EQ(open(1, "a.KLN", "OLD"), "ERROR");
  EXPECT_TRUE(has("     Extension file control packet not defined."));
  dhs().IERR = 0;
  MACL02(1);
  dhs().IERR = 0;
  reserve_extension(1, 3, 33);
  EXPECT_EQ(open(1, "a.KLN", "OLD"), "EXTEND") << joined();
  std::vector<i64> got(50);
  p = 1100;
  MARD02(1, p, 50, got.data());
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(p, 1150);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(75 + i)]);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(got[static_cast<std::size_t>(25 + i)], w[static_cast<std::size_t>(i)]);
  p = 1150;
  MARD02(1, p, 30, got.data());
  EXPECT_EQ(dhs().IERR, -3);   // beyond the extension's data
  dhs().IERR = 0;
  MACL02(1);
  EXPECT_LT(W(indu_of(1) + D_EXT), 0);
  EXPECT_EQ(W(indu_of(3) + D_LIMIT), 0);
}

}  // namespace
