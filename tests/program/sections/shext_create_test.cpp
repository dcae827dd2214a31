// SHEXT_CRE on a new OLC-file of the OLC tests' model source: the extrapolated sections are
// the weighted sums of their basic sections in every force, the thickness and the geometry.
#include <gtest/gtest.h>

#include <string>

#include "program/projectfiles/olc_fixture.h"
#include "program/run/readers.h"
#include "program/sections/shext.h"

namespace {

using ktr::GsecRec;
using olc_test::force;

void shext(const std::string& line) {
  ktr::Items items;
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::SHEXT_DMA(count, items, 164);
}

// The source's sections, then the extrapolated ones.
class ExtSource : public olc_test::TestSource {
 public:
  void generate_sections() override {
    TestSource::generate_sections();
    ktr::SHEXT_CRE();
  }
};

class ShextCreate : public ::testing::Test {
 protected:
  void SetUp() override {
    ktr::olc_reset();
    ktr::set_olc_model_source(&src);
    olc_test::statement("OLCFI INI");
    shext("SHEXT INI");
    // Part ROOF: F 1-5, H 1-2, section n at x = F, y = H; two real loads.
    src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, 0, 0, 0}};
    src.add_part("ROOF", 1, 5, 1, 2);
  }
  void TearDown() override {
    shext("SHEXT INI");
    ktr::set_olc_model_source(nullptr);
    ktr::olc_reset();
  }
  // Section (ROOF, f, h) read back: its number and record.
  GsecRec section(int f, int h, int& n) {
    GsecRec g;
    ktr::olc().cur_olc = 0;   // each capture closes the file: the look-up opens it again
    auto c = ktr_test::capture_listing([&] {
      ktr::GET_GSEC_PFH("ROOF", f, h, n, "TEST");
      g = ktr::olc().gsec;
      for (int k = 0; k < 16; ++k) forces_[static_cast<std::size_t>(k)] = ktr::olc().folc[static_cast<std::size_t>(k)];
    });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return g;
  }
  ktr_test::WorkDir dir;
  ExtSource src;
  std::array<float, 16> forces_{};
};

// Section numbers of the source: n = 2 (F - 1) + H.
int number(int f, int h) { return 2 * (f - 1) + h; }

TEST_F(ShextCreate, FactorsAndDistanceGiveTheWeightedSums) {
  // H 1: the given factors; H 2: one spacing beyond F = 2 on the straight line of the
  // reference points, weights 1, -3, 3.
  shext("SHEXT PA=ROOF EFS=1,4,3,2 HS=1-1 FACT=1.6,-1.0,0.4");
  shext("SHEXT PA=ROOF EFS=1,4,3,2 HS=2 DIST=1.0");
  ktr::olc_reset();
  olc_test::statement("OLCFI NF=a.olc");
  auto c = ktr_test::capture_listing([] { ktr::OLC_STATUS(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // The generated F = 1 is made again, with the "defined twice" warning.
  EXPECT_TRUE(olc_test::has_line(c.lines, "*** WARNING: PART= ROOF     FS=    1 HS=    1 is defined twice, ignored!"))
      << ktr_test::joined(c.lines);
  ktr::olc().cur_olc = 0;
  const float weights[2][3] = {{1.6f, -1.0f, 0.4f}, {1.0f, -3.0f, 3.0f}};
  for (int h = 1; h <= 2; ++h) {
    SCOPED_TRACE(h);
    int n = 0;
    const GsecRec g = section(1, h, n);
    const float* w = weights[h - 1];
    EXPECT_EQ(g.kind(), 2);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(g.wf(1478 + j), w[j], 1e-5);
    // x of the reference point: the weighted F = 4, 3, 2.
    EXPECT_NEAR(g.wf(GsecRec::XYZ), w[0] * 4 + w[1] * 3 + w[2] * 2, 1e-4);
    EXPECT_NEAR(g.wf(GsecRec::XYZ + 1), static_cast<float>(h), 1e-4);
    EXPECT_EQ(g.wi(GsecRec::SUPEL), 1);
    EXPECT_EQ(g.wi(GsecRec::NPOINT), 0);
    for (int col = 1; col <= 2; ++col)
      for (int q = 0; q < 8; ++q) {
        const float want = w[0] * force(1, number(4, h), col, q) + w[1] * force(1, number(3, h), col, q) +
                           w[2] * force(1, number(2, h), col, q);
        EXPECT_NEAR(forces_[static_cast<std::size_t>(8 * (col - 1) + q)], want, 2e-2f) << "column " << col << " force " << q;
      }
  }
}

TEST_F(ShextCreate, ExtrapolatedBasicSectionMakesKindThreeAndMissingBasicStops) {
  shext("SHEXT PA=ROOF EFS=1,4,3,2 HS=1-2 FACT=1.6,-1.0,0.4");
  shext("SHEXT PA=ROOF EFS=5,1,2,3 HS=1-2 FACT=0.5,0.25,0.25");
  ktr::olc_reset();
  olc_test::statement("OLCFI NF=a.olc");
  auto c = ktr_test::capture_listing([] { ktr::OLC_STATUS(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ktr::olc().cur_olc = 0;
  int n = 0;
  EXPECT_EQ(section(5, 2, n).kind(), 3);
  EXPECT_EQ(section(2, 2, n).kind(), 1);

  // A basic section that was never made.
  src.skip_generation = true;
  shext("SHEXT INI");
  shext("SHEXT PA=ROOF EFS=1,4,3,2 HS=2 FACT=1,0,0");
  ktr::olc_reset();
  olc_test::statement("OLCFI INI");
  olc_test::statement("OLCFI NF=b.olc");
  c = ktr_test::capture_listing([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in SHEXT data statement:",
                                           "    referenced basic section does not exist:",
                                           "    part=ROOF     FS=     4 HS=     2"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
