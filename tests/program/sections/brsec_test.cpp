// BRSEC and BRFOR: the records of section and location lines, and the BLC look-ups on
// factors set by hand (the load scaling that writes them comes later).
#include <gtest/gtest.h>

#include "program/feresults/olc_list.h"
#include "program/common/dec_olc.h"
#include "program/sections/brsec.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::expect_runs;
using lctest::LcRun;

using Brsec = LcRun;

TEST_F(Brsec, HelpExampleGivesOneSectionWithThreeLocations) {
  expect_runs({"BRSEC BS=1  B1=1,0,0  B2=0,1,0  OLC=1-6  TAB=", "BRSEC PA=PART1  HS=1  FS=1-48",
               "BRSEC PA=PART2  HS=1  FS=1-48", "BRSEC PA=PART3  HS=1  FS=1-48"});
  ASSERT_EQ(BRSEC_SETS().count(), 1);
  const BrsecRec& r = BRSEC_SETS()(1);
  EXPECT_EQ(r.bs, 1);
  EXPECT_EQ(r.print, "ON");
  EXPECT_EQ(r.b1[0], 1.0f);
  EXPECT_EQ(r.b2[1], 1.0f);
  EXPECT_EQ(r.olc_count, 6);
  EXPECT_EQ(r.olc[5], 6);
  ASSERT_EQ(r.locations, 3);
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(r.part[e], "PART" + std::to_string(e + 1));
    EXPECT_EQ(r.kind[e], 2);
    EXPECT_EQ(r.hs[e][0], 1);
    EXPECT_EQ(r.hs[e][1], 0);  // a single number leaves the second unchanged
    EXPECT_EQ(r.fs[e][0], 1);
    EXPECT_EQ(r.fs[e][1], 48);
  }
}

TEST_F(Brsec, LocationLines) {
  struct Case {
    std::string line;
    int kind, f1, f2, h1, h2;
  };
  for (const Case& c : {Case{"BRSEC PA=P1 FS=5 HS=1-10", 1, 5, 0, 1, 10},
                        Case{"BRSEC PA=P1 HS=1-10 FS=5", 1, 5, 0, 1, 10},
                        Case{"BRSEC PA=P1 FS=3", 1, 3, 0, 0, 0},
                        Case{"BRSEC PA=P1 HS=4 FS=2-9", 2, 2, 9, 4, 0}}) {
    SCOPED_TRACE(c.line);
    lctest::reset();
    expect_runs({"BRSEC BS=2 OLC=1", c.line});
    ASSERT_EQ(BRSEC_SETS().count(), 1);
    const BrsecRec& r = BRSEC_SETS()(1);
    ASSERT_EQ(r.locations, 1);
    EXPECT_EQ(r.kind[0], c.kind);
    EXPECT_EQ(r.fs[0][0], c.f1);
    EXPECT_EQ(r.fs[0][1], c.f2);
    EXPECT_EQ(r.hs[0][0], c.h1);
    EXPECT_EQ(r.hs[0][1], c.h2);
  }
  // A location line ending with anything else stores a second record with the same BS.
  lctest::reset();
  expect_runs({"BRSEC BS=2 OLC=1", "BRSEC PA=P1 FS=5 TAB="});
  ASSERT_EQ(BRSEC_SETS().count(), 2);
  EXPECT_EQ(BRSEC_SETS()(1).locations, 0);
  EXPECT_EQ(BRSEC_SETS()(2).bs, 2);
  EXPECT_EQ(BRSEC_SETS()(2).locations, 1);
  // A second PA= in a line discards what the line read before it: one entry takes effect.
  lctest::reset();
  expect_runs({"BRSEC BS=2", "BRSEC PA=P1 FS=5 PA=P2 HS=7"});
  EXPECT_EQ(BRSEC_SETS()(1).locations, 1);
  EXPECT_EQ(BRSEC_SETS()(1).part[0], "P2");
  EXPECT_EQ(BRSEC_SETS()(1).kind[0], 2);
  EXPECT_EQ(BRSEC_SETS()(1).fs[0][0], 0);
}

TEST_F(Brsec, OlcListAndCoordinateRanges) {
  expect_runs({"BRSEC BS=1 OLC=1-3,7", "BRSEC BS=2 OLC=0-3,5-4,2", "BRSEC BS=3 OLC=1-6-9",
               "BRSEC PA=P1 XR=9 YR=1,2 FS=1", "BRSEC PA=P2 ZR=3,4 FS=2"});
  EXPECT_EQ(std::vector<int>(BRSEC_SETS()(1).olc, BRSEC_SETS()(1).olc + 6), (std::vector<int>{1, 2, 3, 7, 0, 0}));
  EXPECT_EQ(BRSEC_SETS()(1).olc_count, 4);
  // 0-3 adds nothing (no OLC 0); 5-4 counts down.
  EXPECT_EQ(std::vector<int>(BRSEC_SETS()(2).olc, BRSEC_SETS()(2).olc + 4), (std::vector<int>{5, 4, 2, 0}));
  EXPECT_EQ(BRSEC_SETS()(2).olc_count, 3);
  EXPECT_EQ(BRSEC_SETS()(3).olc_count, 6);  // the step is not used
  const BrsecRec& r = BRSEC_SETS()(3);
  EXPECT_EQ(r.coord_flag, 1);
  EXPECT_EQ(r.axis_flag[0][0], 1);
  EXPECT_DOUBLE_EQ(r.axis_min[0][0], 8.99);
  EXPECT_DOUBLE_EQ(r.axis_max[0][0], 9.0);
  // One coordinate range per section: the later YR= and ZR= are read and ignored.
  EXPECT_EQ(r.axis_flag[1][0], 0);
  EXPECT_EQ(r.axis_flag[2][1], 0);
  EXPECT_EQ(r.locations, 2);
}

TEST_F(Brsec, BrforRecordsAndIni) {
  expect_runs({"BRFOR ID=3 BS=1 NF=1.E4 V2=12345 M3=-876.E3 TAB=", "BRFOR", "BRFOR BS=2-2 TM=1 M2=2 V3=3"});
  ASSERT_EQ(BRFOR_SETS().count(), 3);
  const BrforRec& a = BRFOR_SETS()(1);
  EXPECT_EQ(a.id, 3);
  EXPECT_EQ(a.bs, 1);
  EXPECT_EQ(a.print, "ON");
  EXPECT_EQ(a.target[0], 1.0e4);
  EXPECT_EQ(a.target[1], 12345.0);
  EXPECT_EQ(a.target[5], static_cast<double>(-876.0e3f));
  EXPECT_EQ(a.factor[0], 0.0);
  EXPECT_EQ(BRFOR_SETS()(2).id, 0);
  EXPECT_EQ(BRFOR_SETS()(3).bs, 2);
  EXPECT_EQ(BRFOR_SETS()(3).target[3], 1.0);
  expect_runs({"BRFOR ?", "BRSEC ??", "BRSEC INI", "BRFOR INI"});
  EXPECT_EQ(BRFOR_SETS().count(), 0);
  EXPECT_EQ(BRSEC_SETS().count(), 0);
}

// OLC number n has the section forces 10 n + c and the node displacements 100 n + c.
class FakeOlc : public OlcSource {
 public:
  bool olc_forces(int n, float re[8], float im[8]) override {
    for (int c = 0; c < 8; ++c) {
      re[c] = static_cast<float>(10 * n + c);
      im[c] = -1.0f;
    }
    return true;
  }
  bool olc_node_disp(int n, float re[6], float im[6]) override {
    for (int c = 0; c < 6; ++c) {
      re[c] = static_cast<float>(100 * n + c);
      im[c] = -1.0f;
    }
    return true;
  }
};

TEST_F(Brsec, BlcLookUpsOnHandSetFactors) {
  FakeOlc olc;
  set_olc_source(&olc);
  lctest::set_olc_list({{3, 0}, {7, 0}, {9, 0}});
  // BRSEC 1 with OLCs 3 and 7 (slot 3 empty); BRSEC 2 with OLCs 9, 3; two BRFOR of ID 5.
  expect_runs({"BRSEC BS=1 OLC=3,7", "BRSEC BS=2 OLC=9,3", "BRFOR ID=5 BS=1", "BRFOR ID=5 BS=2",
               "BRFOR ID=6 BS=4", "BRSEC BS=9 OLC=1"});
  int n = 9;
  BRSEC_CHE(n);  // only a BRSEC statement carries 9
  EXPECT_EQ(n, 0);
  n = 5;
  BRSEC_CHE(n);
  EXPECT_EQ(n, 5);
  // Before the load scaling builds BRFAC_BSI nothing resolves.
  std::array<float, 8> f{};
  BRSEC_RET(5, f);
  EXPECT_EQ(f, (std::array<float, 8>{}));
  BRFAC_BSI_CRE();
  BRFOR_SETS()(1).factor[0] = 2.0;
  BRFOR_SETS()(1).factor[1] = 0.5;
  BRFOR_SETS()(1).factor[2] = 100.0;  // slot 3 has no OLC: never used
  BRFOR_SETS()(2).factor[0] = 3.0;
  BRFOR_SETS()(2).factor[1] = -1.0;
  BRSEC_RET(5, f);
  for (int c = 0; c < 8; ++c) EXPECT_FLOAT_EQ(f[static_cast<std::size_t>(c)], 2.0f * (30 + c) + 0.5f * (70 + c)) << c;
  std::array<float, 18> d{};
  d.fill(7.0f);
  BRFOR_RET(5, d);
  for (int c = 0; c < 6; ++c) EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(c)], 2.0f * (300 + c) + 0.5f * (700 + c));
  for (int c = 6; c < 18; ++c) EXPECT_EQ(d[static_cast<std::size_t>(c)], 0.0f);
  // A BRFOR whose BS names no section, and an unknown BLC, give zeros.
  BRSEC_RET(6, f);
  EXPECT_EQ(f, (std::array<float, 8>{}));
  BRFOR_RET(8, d);
  EXPECT_EQ(d, (std::array<float, 18>{}));

  // BRFAC_OLC adds both BRFOR records of ID 5, per OLC position.
  std::vector<double> a1(8 * 3, 5.0), a2(8 * 3, 5.0);
  std::vector<std::int32_t> used(3, 0);
  const std::array<float, 8> c = {1, 2, 3, 4, 5, 6, 7, 8};
  BRFAC_OLC(5, c, 0.5f, 0.25f, a1, a2, used, 1, 1);
  EXPECT_EQ(used, (std::vector<std::int32_t>{1, 1, 1}));
  for (int j = 0; j < 8; ++j) {
    EXPECT_DOUBLE_EQ(a1[static_cast<std::size_t>(j)], (2.0 - 1.0) * c[static_cast<std::size_t>(j)]);      // OLC 3
    EXPECT_DOUBLE_EQ(a1[static_cast<std::size_t>(8 + j)], 0.5 * c[static_cast<std::size_t>(j)]);         // OLC 7
    EXPECT_DOUBLE_EQ(a1[static_cast<std::size_t>(16 + j)], 3.0 * c[static_cast<std::size_t>(j)]);        // OLC 9
    EXPECT_EQ(a2[static_cast<std::size_t>(j)], 0.0);
  }
  BRFAC_OLC(5, c, 0.5f, 0.25f, a1, a2, used, 2, 0);  // the real wave part: times q
  EXPECT_DOUBLE_EQ(a1[0], 1.0 + 0.5 * 1.0);
  BRFAC_OLC(5, c, 0.5f, 0.25f, a1, a2, used, 3, 0);  // the imaginary part: times r into a2
  EXPECT_DOUBLE_EQ(a2[16], 0.25 * 3.0);
  EXPECT_DOUBLE_EQ(a1[16], 3.0 + 0.5 * 3.0);
  set_olc_source(nullptr);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// BS= on a location line empties the locations: a later FS=, HS= or XR= of the line has no
// entry to go to and is refused (it used to be written before the first entry).
TEST_F(Brsec, LocationItemsAfterBs) {
  lctest::expect_stops({
      {{"BRSEC BS=1 OLC=1", "BRSEC PA=P BS=2 HS=1-2"},
       {"", " ***ERROR in BRSEC data statement syntax for item :", "HS=1-2",
        "    FS= and HS= have to follow PA= in a location line"}},
      {{"BRSEC BS=1 OLC=1", "BRSEC PA=P BS=2 XR=1,2"},
       {"", " ***ERROR in BRSEC data statement syntax for item :", "XR=1,2",
        "    XR=, YR= and ZR= have to follow PA= in a location line"}},
  });
}

}  // namespace
}  // namespace ktr
