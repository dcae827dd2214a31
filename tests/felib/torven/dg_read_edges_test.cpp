// Edges of the keyed reader (a one-key group read with two keys, a failed I/O system on
// entry), double-precision records that must not overlap in the file, and card-file lines
// that steer the reader (a blank-named line, a bare digit, an IEND card with 3).
#include <fstream>
#include "platform/edit.h"
#include "tests/felib/torven/dg_fixture.h"
namespace dgt {
namespace {
TEST_F(DgTest, KeyedReaderEdgesAndManyDoubleRecordsReadBackWhole) {
  ASSERT_EQ(open73(1, "p.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN");
  ASSERT_EQ(put("GCOORD", {5, 1, 1, 2, 3}), 0);
  std::vector<float> r;
  lines.clear();
  EXPECT_EQ(get("GCOORD", {1, 7}, r), 0);
  EXPECT_TRUE(has("Wrong number of Reference values.")) << joined();
  EXPECT_EQ(r.size(), 5u);
  lines.clear();
  drevel::dhs().IERR = -3;
  EXPECT_EQ(get("GCOORD", {1}, r), -7324) << joined();
  EXPECT_TRUE(has(" *** ERROR RETURN FROM GRES73, ERROR FLAG =")) << joined();
  drevel::dhs().IERR = 0;
  // Double records of several lengths one after the other: each one is given room for its
  // 8-byte words, so none overwrites the one before.
  i32 itab[3] = {50, 0, 0}, st = 0;
  drevel::PTAB73("RDDBL", itab, 201, st);
  ASSERT_EQ(st, 0) << joined();
  for (int k = 1; k <= 50; ++k) {
    std::vector<float> rec(static_cast<std::size_t>(3 + k % 7));
    rec[0] = static_cast<float>(rec.size());
    rec[1] = static_cast<float>(k);
    for (std::size_t i = 2; i < rec.size(); ++i) rec[i] = 1000.0f * k + static_cast<float>(i);
    ASSERT_EQ(put("RDDBL", rec), 0) << joined();
  }
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(open73(1, "p.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  for (int k = 1; k <= 50; ++k) {
    ASSERT_EQ(get("RDDBL", {k}, r), 0) << k;
    ASSERT_EQ(r.size(), static_cast<std::size_t>(3 + k % 7)) << k;
    EXPECT_EQ(r[1], static_cast<float>(k));
    for (std::size_t i = 2; i < r.size(); ++i) EXPECT_EQ(r[i], 1000.0f * k + static_cast<float>(i)) << k;
  }

}

TEST_F(DgTest, CardReaderSkipsBlankNamesAndScalesBareDigits) {
  {
    std::ofstream f(path("q.KLF"));
    auto fld = [](const char* t) { std::string s(t); return std::string(16 - s.size(), ' ') + s; };
    f << std::string(8, ' ') << fld("1.00000000E+00") << fld("2.00000000E+00") << "\n";
    f << "GCOORD  " << fld("5.00000000E+00") << fld("1.00000000E+00") << fld("1") << fld("4.00000000E+00") << "\n";
    f << "        " << fld("5.00000000E+00") << "\n";
    f << "IEND    " << fld("3.00000000E+00") << fld("0.0") << fld("0.0") << fld("0.0") << "\n";
  }
  plat::OpenSpec s;
  s.path = path("q.KLF");
  s.status = plat::OpenStatus::Old;
  s.form = plat::Form::Formatted;
  s.action = plat::Action::Read;
  ASSERT_EQ(plat::unit_open(44, s), 0);
  i32 a = 44, b = 0, ierr = 0;
  drevel::SRES73(a, "FORMATTED", b, "DEFAULT", 1, ierr);
  std::vector<float> buf(20);
  std::string nm(8, ' ');
  i32 nw = 0, maxbuf = 20;
  lines.clear();
  drevel::GREC73(nm, nw, buf.data(), maxbuf, ierr);
  EXPECT_TRUE(has("     Unsupported data type ignored.")) << joined();
  EXPECT_EQ(drevel::trim_right(nm), "GCOORD");
  EXPECT_EQ(ierr, 7309);
  EXPECT_EQ(nw, 9);
  EXPECT_FLOAT_EQ(buf[3], 1.0e-8f);
  maxbuf = 20;
  nm = std::string(8, ' ');
  drevel::GREC73(nm, nw, buf.data(), maxbuf, ierr);
  EXPECT_EQ(drevel::trim_right(nm), "IEND");
  EXPECT_EQ(ierr, 0) << joined();
  plat::unit_close(44);
}

}  // namespace
}  // namespace dgt
