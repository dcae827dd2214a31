// The record families in explicit precision (_R, _D): TORVEN bases in either precision, the
// cards and records they write on interface files, the cut records and their continuation,
// and what differs from the base routines.
#include <cmath>
#include <cstring>

#include "tests/felib/access/access_fixture.h"

namespace acc {
namespace {

constexpr int UNIT = 41;

class PrecisionTest : public AccessTest {
 public:
  void open_out(const std::string& name, bool formatted) { open_card_out(UNIT, name, formatted); }
  void close_out() { close_card_out(UNIT); }
  void open_in(const std::string& name, bool formatted) { open_card_in(UNIT, name, formatted); }
  void close_in() { close_card_in(UNIT); }
  std::vector<std::string> file_lines(const std::string& name) {
    std::vector<std::string> out;
    std::istringstream in(read_file(name));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static std::vector<float> seq(int n, float first = 1) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = first + static_cast<float>(i);
    return v;
  }
  // The values of the cards of a formatted file (every field after column 8).
  static std::vector<double> values(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::vector<double> v;
    for (std::size_t i = from; i < to; ++i)
      for (std::size_t at = 8; at + 16 <= lines[i].size(); at += 16) v.push_back(std::stod(lines[i].substr(at, 16)));
    return v;
  }
};

TEST_F(PrecisionTest, FormattedCardsOfEachKindAndTheirCuts) {
  open_out("f.KLF", true);
  std::vector<float> r = seq(10, 10);
  r[0] = 10;
  i32 mb = 10, st = 0;
  drevel::PRES73_R("RDRESREF", 10, r.data(), mb, st);   // kind 0 (a name of no fixed group)
  EXPECT_EQ(st, 0);
  drevel::PRES73_R("GNODE", 10, r.data(), mb, st);      // kind 3: word 1 is not written
  EXPECT_EQ(st, 0);
  // A kind-0 record of 2000 words cut at 1028 and continued: 243 cards of four values.
  std::vector<float> big = seq(2000);
  big[0] = 2000;
  mb = 1028;
  drevel::PRES73_R("RDRESREF", 2000, big.data(), mb, st);
  EXPECT_EQ(st, 7304);
  EXPECT_EQ(mb, 1028);
  i32 iref = 1, nval = 1024;
  drevel::PREM73_R("RDRESREF", 972, &iref, 1, 1029, big.data() + 1028, nval, st);
  EXPECT_EQ(st, 0);
  // A piece that fills the buffer exactly counts as cut.
  nval = 8;
  drevel::PREM73_R("RDRESREF", 8, &iref, 1, 1, big.data(), nval, st);
  EXPECT_EQ(st, 7304);
  // A kind-3 record of 2000 words cut at 1025.
  mb = 1025;
  drevel::PRES73_R("GNODE", 2000, big.data(), mb, st);
  EXPECT_EQ(st, 7304);
  EXPECT_EQ(mb, 1025);
  float iend[4] = {1, 0, 0, 0};
  mb = 4;
  drevel::PRES73_R("IEND", 4, iend, mb, st);
  EXPECT_EQ(drevel::out_slot()->card, "        ");
  double iendd[4] = {1, 0, 0, 0};
  drevel::PRES73_D("IEND", 4, iendd, mb, st);
  close_out();
  std::vector<std::string> l = file_lines("f.KLF");
  ASSERT_GE(l.size(), 7u + 257 + 2 + 2 + 256 + 2);
  EXPECT_EQ(l[0].substr(0, 8), "RDRESREF");
  EXPECT_EQ(values(l, 0, 3), (std::vector<double>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(l[2].size(), 8u + 2 * 16);
  EXPECT_EQ(l[3].substr(0, 8), "GNODE   ");
  EXPECT_EQ(values(l, 3, 6), (std::vector<double>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(l[5].size(), 8u + 16);
  // 1028 words on 257 cards, then 243 continuation cards end the record at word 2000.
  std::vector<double> v = values(l, 6, 6 + 257 + 243);
  ASSERT_EQ(v.size(), 2000u);
  EXPECT_EQ(v[1999], 2000.0);
  std::size_t at = 6 + 257 + 243 + 2;   // the two cards of the exact piece
  EXPECT_EQ(l[at].substr(0, 8), "GNODE   ");
  EXPECT_EQ(values(l, at, at + 256).back(), 1025.0);   // words 2 to 1025
  EXPECT_EQ(l[at + 256], "IEND                1.00            0.00            0.00            0.00");
  EXPECT_EQ(l[at + 257], "IEND          1.00000000      0.00000000      0.00000000      0.00000000");
}

TEST_F(PrecisionTest, AFailedContinuationCardIsReported) {
  write_file("ro.KLF", "");
  open_card_out(UNIT, "ro.KLF", true, true);
  std::vector<float> v = seq(8);
  i32 iref = 1, nval = 8, st = 0;
  drevel::PREM73_R("RDRESREF", 8, &iref, 1, 1, v.data(), nval, st);
  EXPECT_EQ(st, -7316);
  EXPECT_TRUE(has("     Error writing to formatted results file.")) << joined();
  EXPECT_TRUE(has(" *** ERROR RETURN FROM PREM73, ERROR FLAG = -7316"));
  close_card_out(UNIT);
}

TEST_F(PrecisionTest, UnformattedRecordsAndTheCallersBuffer) {
  open_out("u.KLU", false);
  float size[4] = {2, 1024, 0, 0};
  i32 mb = 4, st = 0;
  drevel::PRES73_R("IRECSIZE", 4, size, mb, st);
  // A kind-2 record of 7 words: its last group is padded in the record, not in the buffer.
  float g[8] = {7, 1, 2, 3, 4, 5, 6, -99};
  mb = 7;
  drevel::PRES73_R("GCOORD", 7, g, mb, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(g[7], -99.0f);
  // A continuation of 3 words with room for 100 writes 3.
  float w[100];
  for (float& x : w) x = 5;
  i32 iref = 1, nval = 100;
  drevel::PREM73_R("RDRESREF", 3, &iref, 1, 1, w, nval, st);
  EXPECT_EQ(st, 0);
  // FORMAT24 switches the records to 8-byte values.
  float f24[4] = {2, 24.16f, 0, 0};
  mb = 4;
  drevel::PRES73_R("FORMAT24", 4, f24, mb, st);
  EXPECT_EQ(drevel::out_slot()->width, 24);
  double d[5] = {5, 1, 1.0 / 3, 2, 3};
  mb = 5;
  drevel::PRES73_D("GCOORD", 5, d, mb, st);
  close_out();
  open_in("u.KLU", false);
  std::string rec;
  ASSERT_EQ(plat::unit_read_urec(UNIT, rec), 0);   // IRECSIZE
  ASSERT_EQ(plat::unit_read_urec(UNIT, rec), 0);
  EXPECT_EQ(rec.size(), 8u + 16);
  ASSERT_EQ(plat::unit_read_urec(UNIT, rec), 0);
  ASSERT_EQ(rec.size(), 8u + 16);
  float tail[4];
  std::memcpy(tail, rec.data() + 8, 16);
  EXPECT_EQ(tail[2], 0.0f);
  EXPECT_EQ(tail[3], 0.0f);
  ASSERT_EQ(plat::unit_read_urec(UNIT, rec), 0);
  EXPECT_EQ(rec.size(), 3u * 4);
  ASSERT_EQ(plat::unit_read_urec(UNIT, rec), 0);   // FORMAT24
  ASSERT_EQ(plat::unit_read_urec(UNIT, rec), 0);
  ASSERT_EQ(rec.size(), 8u + 32);
  double third;
  std::memcpy(&third, rec.data() + 16, 8);
  EXPECT_EQ(third, 1.0 / 3);
}

TEST_F(PrecisionTest, TorvenGroupsInEitherPrecision) {
  ASSERT_EQ(open73(1, "p.KLN", "NEW"), "EMPTY");
  i32 one = 1, also = 1, ist = 0;
  drevel::SRES73(one, "TORVEN", also, "TORVEN", 0, ist);
  // A single-precision group widened exactly, a double one kept bit for bit.
  float r[5] = {5, 1, 0.1f, 0.2f, 0.3f};
  i32 mb = 5, st = 0;
  drevel::PRES73_R("GCOORD", 5, r, mb, st);
  ASSERT_EQ(st, 0);
  i32 itab[3] = {4, 0, 0};
  drevel::PTAB73("RSUPTRAN", itab, 201, st);
  ASSERT_GE(st, 0);
  double d[6] = {6, 1, 1.0 / 3, std::sqrt(2.0), -1e-300, 1e300};
  mb = 6;
  drevel::PRES73_D("RSUPTRAN", 6, d, mb, st);
  ASSERT_EQ(st, 0);
  double out[8];
  i32 nw = 0, key = 1;
  drevel::GRES73_D("GCOORD", nw, &key, 1, out, 8, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out[2], static_cast<double>(0.1f));
  EXPECT_EQ(out[2], 0.100000001490116119384765625);
  drevel::GRES73_D("RSUPTRAN", nw, &key, 1, out, 8, st);
  EXPECT_EQ(nw, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], d[i]) << i;
  float f[8];
  drevel::GRES73_R("RSUPTRAN", nw, &key, 1, f, 8, st);
  EXPECT_EQ(f[2], static_cast<float>(1.0 / 3));
  // Growing a double record keeps its words exactly.
  double more[4] = {7, 8, 9, 10};
  i32 nval = 4;
  drevel::PREM73_D("RSUPTRAN", 10, &key, 1, 7, more, nval, st);
  EXPECT_EQ(st, 0);
  drevel::GREM73_D("RSUPTRAN", nw, &key, 1, 1, out, nval = 8, st);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[2], 1.0 / 3);
  EXPECT_EQ(out[3], std::sqrt(2.0));
  EXPECT_EQ(out[6], 7);
  // The single member does not chain 8-byte records; the double member does.
  itab[0] = 5;
  drevel::PTAB73("BNMASS", itab, 251, st);
  ASSERT_GE(st, 0);
  double m[4] = {4, 2, 1.5, 2.5};
  float mf[4] = {4, 2, 1.5f, 2.5f};
  mb = 4;
  drevel::PRES73_D("BNMASS", 4, m, mb, st);
  EXPECT_EQ(st, 0);
  drevel::PRES73_D("BNMASS", 4, m, mb, st);
  EXPECT_EQ(st, 0);
  lines.clear();
  drevel::PRES73_R("BNMASS", 4, mf, mb, st);
  EXPECT_EQ(st, 7307);
  EXPECT_TRUE(has("     Record is already established. IDGR:BNMASS")) << joined();
  // A key below 1 of a two-key group is outside the table for the members.
  itab[0] = 3;
  itab[1] = 3;
  drevel::PTAB73("RVSTRESS", itab, 2, st);
  float s[6] = {6, 1, 1, 4, 5, 6};
  mb = 6;
  drevel::PRES73_R("RVSTRESS", 6, s, mb, st);
  i32 keys[2] = {1, 0};
  nval = 2;
  drevel::PREM73_R("RVSTRESS", 6, keys, 2, 4, s, nval, st);
  EXPECT_EQ(st, 7305);
  drevel::PREM73("RVSTRESS", 6, keys, 2, 4, s, nval, st);
  EXPECT_EQ(st, -7336);
  // A record whose key word was overwritten is destroyed for every member; the members show
  // five words of it, the base routine six.
  keys[1] = 1;
  float seven = 7;
  nval = 1;
  drevel::PREM73("RVSTRESS", 6, keys, 2, 2, &seven, nval, st);
  ASSERT_EQ(st, 7304);   // one word of five
  auto record_lines = [&]() {
    int n = 0;
    for (const auto& l : lines) n += l.rfind("     RECORD:", 0) == 0;
    return n;
  };
  lines.clear();
  float fb[8];
  drevel::GRES73("RVSTRESS", nw, keys, 2, fb, 8, st);
  EXPECT_EQ(st, -7356);
  EXPECT_EQ(record_lines(), 2);
  lines.clear();
  drevel::GRES73_R("RVSTRESS", nw, keys, 2, fb, 8, st);
  EXPECT_EQ(st, -7356);
  EXPECT_EQ(record_lines(), 1);
  lines.clear();
  drevel::GRES73_D("RVSTRESS", nw, keys, 2, out, 8, st);
  EXPECT_EQ(st, -7356);
  EXPECT_EQ(record_lines(), 1);
  EXPECT_TRUE(has(" *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356")) << joined();
}

TEST_F(PrecisionTest, CardReadersOfEachPrecision) {
  std::string k;
  k += "GCOORD  " + std::string("12345.6789012345") + cards("", {0.5, 0, 0}).substr(8);
  k += cards("GNODE", {-3, 1, 6, 0});
  k += cards("FORMAT24", {2, 24.16, 0, 0});
  k += cards("GCOORD", {2, 1.0 / 3, 0, 0}, 24);
  k += cards("FORMAT16", {2, 16.8, 0, 0}, 24);
  k += cards("DATE", {1, 0, 1, 72}) + line72("one line");
  k += cards("GELMNT1", {1, 1, 24, 0, 1, 2, 3, 4});
  k += "GCOORD  " + std::string("12345.6789012345") + cards("", {0.5, 0, 0}).substr(8);
  k += cards("IEND", {0, 0, 0, 0});
  write_file("c.KLF", k);
  // The base reader: the precision switch to 24 is reported, the negative first number is a
  // table definition.
  open_in("c.KLF", true);
  std::string name(8, ' ');
  float f[40];
  i32 nw = 0, mb = 40, st = 0;
  drevel::GREC73_R(name, nw, f, mb, st);
  EXPECT_EQ(f[1], 12345.6789f);
  drevel::GREC73_R(name, nw, f, mb = 40, st);
  EXPECT_EQ(drevel::trim_right(name), "GNODE");   // kind 3: data, where GREC73 defines a table
  EXPECT_EQ(f[1], -3.0f);
  drevel::GREC73_R(name, nw, f, mb = 40, st);
  EXPECT_EQ(st, 7354);
  EXPECT_EQ(nw, 0);
  drevel::GREC73_R(name, nw, f, mb = 40, st);
  EXPECT_EQ(f[2], static_cast<float>(1.0 / 3));
  drevel::GREC73_R(name, nw, f, mb = 40, st);
  EXPECT_EQ(drevel::trim_right(name), "DATE");   // FORMAT16 read silently
  close_in();
  // The double reader the other way round, with every digit of a field it reads itself.
  open_in("c.KLF", true);
  double d[40];
  drevel::GREC73_D(name, nw, d, mb = 40, st);
  EXPECT_EQ(st, 7309);   // a fixed group without a table
  EXPECT_EQ(d[1], 12345.6789012345);
  drevel::GREC73(name, nw, f, mb = 40, st);   // the definition card, then FORMAT24
  EXPECT_EQ(st, 7354) << drevel::trim_right(name);
  drevel::GREC73_D(name, nw, d, mb = 40, st);
  EXPECT_EQ(st, 7309);
  EXPECT_EQ(d[2], 1.0 / 3);
  drevel::GREC73_D(name, nw, d, mb = 40, st);
  EXPECT_EQ(st, 7354);
  EXPECT_EQ(nw, 0);
  // A text group is not for a widened buffer; the file stays where it was.
  i32 key = 1;
  drevel::GREM73_D("DATE", nw, &key, 1, 6, d, mb = 40, st);
  EXPECT_EQ(st, -7339);
  EXPECT_TRUE(has("     Impossible data group type. IDGR: DATE")) << joined();
  EXPECT_TRUE(has(" *** ERROR RETURN FROM GREM73_D, ERROR FLAG = -7339"));
  drevel::GREC73(name, nw, f, mb = 40, st);
  EXPECT_EQ(drevel::trim_right(name), "DATE");
  // A card held by the look-ahead of the record before comes back in single precision.
  drevel::GREC73_D(name, nw, d, mb = 40, st);
  EXPECT_EQ(drevel::trim_right(name), "GELMNT1");
  drevel::GREC73_D(name, nw, d, mb = 40, st);
  EXPECT_EQ(drevel::trim_right(name), "GCOORD");
  EXPECT_EQ(d[1], static_cast<double>(12345.6789f));
  close_in();
  // A bad number: the single member's report names no unit.
  write_file("bad.KLF", "GCOORD       1.0000x000E+00\n");
  open_in("bad.KLF", true);
  lines.clear();
  drevel::GREC73_R(name, nw, f, mb = 40, st);
  EXPECT_EQ(st, -7326);
  EXPECT_TRUE(has("     Fortran I/O Status value:    59")) << joined();
  EXPECT_FALSE(has(" Unit"));
  EXPECT_TRUE(has(" *** ERROR RETURN FROM GREC73_R, ERROR FLAG = -7326"));
}

}  // namespace
}  // namespace acc
