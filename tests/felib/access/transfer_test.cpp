// Interface files into TORVEN bases and back: a hand-written KLF converted to a KLN and read
// record by record, in both precisions; KLF to KLN to KLF again byte-identical from the
// second file on; KLU files; the failures of the readers and writers.
#include <cmath>
#include <cstdlib>

#include "tests/felib/access/access_fixture.h"

namespace acc {
namespace {

class TransferTest : public AccessTest {
 public:
  // Values with every digit a double holds.
  static double coord(int n, int c) { return (n + 0.1234567890123456789) * (c + 1) / 3.0; }

  // IDENT and HIERARCH, the end of the hierarchy part; then IDENT, DATE, nodes, coordinates
  // in a FORMAT24 block, an element, a text group, a stress record of 1100 words in a
  // two-key group, the end of the file.
  std::string model_klf() {
    std::string k;
    k += cards("IDENT", {1, 1, 0, 0});
    k += cards("HIERARCH", {8, 1, 1, 0, 1, 1, 1, 0});
    k += cards("IEND", {1, 0, 0, 0});
    k += cards("IDENT", {1, 1, 0, 0});
    k += cards("DATE", {1, 0, 2, 72});
    k += line72("DATE:     26-FEB-2016   TIME:  10:00:00");
    k += line72("PROGRAM:  hand-written for the transfer test");
    for (int n = 1; n <= 4; ++n) k += cards("GNODE", {100.0 + n, double(n), 6, 0});
    k += cards("GCOORD", {-4, 221, 4, 24.16});
    k += cards("FORMAT24", {2, 24.16, 0, 0});
    for (int n = 1; n <= 4; ++n) k += cards("GCOORD", {double(n), coord(n, 0), coord(n, 1), coord(n, 2)}, 24);
    k += cards("FORMAT16", {2, 16.8, 0, 0}, 24);
    k += cards("GELMNT1", {101, 1, 24, 0, 1, 2, 3, 4});
    k += cards("TDNODE", {4, 1, 106, 116});
    k += "        CORNER\n";
    k += "        node one        \n";
    k += cards("RVSTRESS", {-3, 2, 1});
    std::vector<double> s(1100);
    s[0] = 1100;
    s[1] = 1;
    s[2] = 1;
    for (std::size_t i = 3; i < s.size(); ++i) s[i] = 0.25 * static_cast<double>(i) - 100;
    k += cards("RVSTRESS", s);
    k += cards("IEND", {0, 0, 0, 0});
    return k;
  }
};

TEST_F(TransferTest, HandWrittenKlfReadRecordByRecord) {
  write_file("model.KLF", model_klf());
  ASSERT_EQ(convert("model", "model.KLN"), 0) << printed() << joined();
  ASSERT_EQ(open_kln("model.KLN"), 0) << joined();
  std::vector<float> r;
  ASSERT_EQ(get("HIERARCH", {1}, r), 0);
  EXPECT_EQ(r, (std::vector<float>{8, 1, 1, 0, 1, 1, 1, 0}));
  ASSERT_EQ(get("IDENT", {1}, r), 0);
  EXPECT_EQ(r, (std::vector<float>{5, 1, 1, 0, 0}));
  for (int n = 1; n <= 4; ++n) {
    ASSERT_EQ(get("GNODE", {n}, r), 0) << n;
    EXPECT_EQ(r, (std::vector<float>{5, 100.0f + n, float(n), 6, 0}));
  }
  ASSERT_EQ(get("GELMNT1", {1}, r), 0);
  EXPECT_EQ(r, (std::vector<float>{9, 101, 1, 24, 0, 1, 2, 3, 4}));
  // The 1100 words of the long record, moved in pieces.
  ASSERT_EQ(get("RVSTRESS", {1, 1}, r), 0);
  ASSERT_EQ(r.size(), 1100u);
  for (std::size_t i = 3; i < r.size(); ++i) ASSERT_EQ(r[i], 0.25f * static_cast<float>(i) - 100) << i;
  // The FORMAT24 block arrives bit for bit in double precision.
  for (int n = 1; n <= 4; ++n) {
    double d[8] = {0};
    i32 nw = 0, key = n, st = 0;
    drevel::GRES73_D("GCOORD", nw, &key, 1, d, 8, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(nw, 5);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d[2 + c], coord(n, c)) << n << " " << c;
    // The base routine rounds them.
    ASSERT_EQ(get("GCOORD", {n}, r), 0);
    EXPECT_EQ(r[2], static_cast<float>(coord(n, 0)));
  }
  // A single-precision group widened exactly.
  double d[1200];
  i32 nw = 0, keys[2] = {1, 1}, st = 0;
  drevel::GRES73_D("RVSTRESS", nw, keys, 2, d, 1200, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(d[3], static_cast<double>(0.25f * 3 - 100));
  // Texts.
  char cname[8], text[2 * 72];
  i32 nname = 0, nlin = 0, one = 1;
  drevel::GTXT73("DATE", &one, 1, cname, sizeof cname, nname, 2, text, 72, nlin, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(nlin, 2);
  EXPECT_EQ(drevel::trim_right(std::string(text + 72, 72)), "PROGRAM:  hand-written for the transfer test");
  char line[16];
  drevel::GTXT73("TDNODE", &one, 1, cname, sizeof cname, nname, 1, line, sizeof line, nlin, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::string(cname, 6), "CORNER");
  EXPECT_EQ(std::string(line, 8), "node one");
  // One superelement.
  i32 isel[4] = {0}, nsel = 0;
  drevel::GESLST(1, isel, nsel, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nsel, 1);
  EXPECT_EQ(isel[0], 1);
}

TEST_F(TransferTest, KlfToKlnToKlfIsByteIdenticalFromTheSecondFileOn) {
  write_file("model.KLF", model_klf());
  ASSERT_EQ(convert("model", "model.KLN"), 0) << printed();
  auto back = [&](const std::string& kln, const std::string& out) {
    EXPECT_EQ(open_kln(kln), 0);
    i32 st = 0;
    drevel::KLFMV2(17, prefix(), out, ".KLF", st);
    EXPECT_EQ(st, 0) << printed() << joined();
    close_bases();
  };
  back("model.KLN", "second");
  ASSERT_EQ(convert("second", "second.KLN"), 0) << printed();
  back("second.KLN", "third");
  std::string second = read_file("second.KLF"), third = read_file("third.KLF");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second, third);
  EXPECT_TRUE(printed_has("Begin writing the TAVIC interface file")) << printed();
  EXPECT_TRUE(printed_has("Data type GCOORD   has        4 instances")) << printed();
  // The double group keeps its digits and its block; the hierarchy part ends with IEND 1
  // after the HIERARCH record, the file once after that.
  EXPECT_NE(second.find("FORMAT24"), std::string::npos);
  const std::size_t end1 = second.find("\nIEND ");
  ASSERT_NE(end1, std::string::npos) << second;
  EXPECT_EQ(second.substr(end1 + 1, 24), "IEND                1.00") << second;
  EXPECT_LT(second.find("HIERARCH"), end1);
  EXPECT_EQ(second.find("\nIEND ", end1 + 1), second.rfind("\nIEND "));
  ASSERT_EQ(open_kln("second.KLN"), 0);
  double d[8];
  i32 nw = 0, key = 3, st = 0;
  drevel::GRES73_D("GCOORD", nw, &key, 1, d, 8, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(d[3], coord(3, 1));
  std::vector<float> r;
  ASSERT_EQ(get("RVSTRESS", {1, 1}, r), 0);
  EXPECT_EQ(r.size(), 1100u);
}

}  // namespace
}  // namespace acc
