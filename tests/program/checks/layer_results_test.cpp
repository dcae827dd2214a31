// REB_UR_SEC and TEN_UR_SEC: the layer result vector from the stored strains, the tolerance
// shift, the failed case, the variant passes, the General Method's RES-file record.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/units.h"
#include "program/checks/layer_results.h"
#include "program/checks/respo.h"
#include "program/feresults/resfi.h"
#include "program/materials/temat.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::Layer;
using checktest::statement;

class LayerResults : public checktest::Section {
 protected:
  void strains(int k, std::array<float, 6> e) {
    for (int j = 0; j < 6; ++j) dres::set_f(dres(k), dres::kStrains + j, e[static_cast<std::size_t>(j)]);
  }
  void variant_strains(int k, std::array<float, 6> e) {
    for (int j = 0; j < 6; ++j) tres::set_f(tres(k), tres::strains(1) + j, e[static_cast<std::size_t>(j)]);
  }
  const LayerResult& entry(int i) { return LAYER_RESULTS()[static_cast<std::size_t>(i)]; }
  std::array<int32_t, LAYER_SLOTS> flags{};
};

// Strain, stress, strength and utilization of a rebar layer from the section strains.
TEST_F(LayerResults, RebarLayerFromTheStrains) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1}, {2e-3f, 0.15f, 90, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}});
  strains(1, {1.0e-3f, -2.0e-4f, 0, 2.0e-3f, 0, 0});
  design_case_current(1);
  REB_UR_SEC(1, false, flags);
  const RmpnsRec& r = rmpns_table().set(1);
  const double es = r.word_f(RmpnsRec::ESK) / r.word_f(RmpnsRec::MFU);
  const double fud = r.word_f(RmpnsRec::FSK) / r.word_f(RmpnsRec::MFU);
  // Layer 1: eps1 - x3 kap1 = 1e-3 + 0.15 x 2e-3.
  const double e1 = 1.0e-3 + 0.15 * 2.0e-3;
  EXPECT_FLOAT_EQ(entry(0)[0], 1e-3f);
  EXPECT_FLOAT_EQ(entry(0)[1], -0.15f);
  EXPECT_FLOAT_EQ(entry(0)[2], 0.0f);
  EXPECT_NEAR(entry(0)[3], 1000 * e1, 1e-4);
  EXPECT_NEAR(entry(0)[4], es * e1, 1e-3 * es * e1);
  EXPECT_NEAR(entry(0)[5], fud, 1e-3);
  EXPECT_FLOAT_EQ(entry(0)[6], entry(0)[4] / entry(0)[5]);
  // Layer 2 along axis 2 in compression: a negative utilization.
  EXPECT_NEAR(entry(1)[2], 90.0f, 1e-4);
  EXPECT_NEAR(entry(1)[3], -0.2f, 1e-5);
  EXPECT_LT(entry(1)[6], 0.0f);
  for (int f : flags) EXPECT_EQ(f, 0);
}

// d = Z_TOL + T_TOL / 2 moves a layer toward the mid-plane by the sign of its stored x3, in
// ULS and ALS (and FLS under NS3473) only; P_TOL sets T_TOL first.
TEST_F(LayerResults, ToleranceShiftAndPercentTolerance) {
  section(0.4f, {{1e-3f, 0.02f, 0, 2}, {1e-3f, 0.0f, 0, 0}, {1e-3f, -0.1f, 0, 1}});
  cases({{LS_ULS}, {LS_SLS}, {LS_FLS}});
  set_real(DeparBlock::kZTol, 0.01f);
  set_real(DeparBlock::kTTol, 0.04f);
  design_case_current(1);
  REB_UR_SEC(1, false, flags);
  EXPECT_NEAR(entry(0)[1], -0.01f, 1e-7);
  EXPECT_EQ(entry(1)[1], 0.0f);
  EXPECT_NEAR(entry(2)[1], -0.07f, 1e-7);
  design_case_current(2);
  REB_UR_SEC(2, false, flags);
  EXPECT_FLOAT_EQ(entry(0)[1], 0.02f);
  set_real(DeparBlock::kPTol, 5.0f);
  design_case_current(1);
  REB_UR_SEC(1, false, flags);
  EXPECT_FLOAT_EQ(real(DeparBlock::kTTol), 0.02f);
  EXPECT_NEAR(entry(0)[1], 0.0f, 1e-7);
}

TEST_F(LayerResults, DirectionsAndAFailedCase) {
  section(0.4f, {{1e-3f, -0.1f, 0, 1}, {1e-3f, 0.1f, 0, 2, 0, 1, "B", 2}});
  RLAY_SEC().rec[0].set_f(RlayRec::kD1, -1.0f);
  RLAY_SEC().rec[0].set_f(RlayRec::kD2, 0.0f);
  RLAY_SEC().rec[1].set_f(RlayRec::kD1, 0.0f);
  RLAY_SEC().rec[1].set_f(RlayRec::kD2, -1.0f);
  cases({{LS_ULS}});
  strains(1, {1e-3f, 1e-3f, 0, 0, 0, 0});
  dres::set_i(dres(1), dres::kFail, 1);
  design_case_current(1);
  REB_UR_SEC(1, false, flags);
  EXPECT_FLOAT_EQ(entry(0)[2], 180.0f);
  EXPECT_FLOAT_EQ(entry(1)[2], -90.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(entry(i)[3], 0.0f);
    EXPECT_EQ(entry(i)[4], 0.0f);
    EXPECT_EQ(entry(i)[5], 0.0f);
    EXPECT_EQ(entry(i)[6], 10.0f);   // U_FAI
  }
}

// With additional effects the rebar-stress variant's strains give the rebar results.
TEST_F(LayerResults, RebarVariantReplacesThePlainResult) {
  section(0.4f, {{1e-3f, 0.0f, 0, 0}});
  cases({{LS_ULS}}, true);
  strains(1, {1e-3f, 0, 0, 0, 0, 0});
  variant_strains(1, {2e-3f, 0, 0, 0, 0, 0});
  design_case_current(1);
  REB_UR_SEC(1, false, flags);
  EXPECT_NEAR(entry(0)[3], 1.0f, 1e-5);   // no effects: the plain strains
  dres::set_f(dres(1), dres::kEffects + 1, 5.0f);
  REB_UR_SEC(1, false, flags);
  EXPECT_NEAR(entry(0)[3], 2.0f, 1e-5);
  for (int f : flags) EXPECT_EQ(f, 0);
  // A section without rebar layers leaves the vector as it was.
  section(0.4f, {});
  LAYER_RESULTS()[0][3] = 123.0f;
  REB_UR_SEC(1, false, flags);
  EXPECT_EQ(entry(0)[3], 123.0f);
}

// Tendons: the total strain; the variant wins where its utilization is larger (flagged), never
// in CRW or under EC2.
TEST_F(LayerResults, TendonsTakeTheLargerUtilization) {
  statement("TEMAT ID=1 FSY=1.6E6 ESK=2.E8");
  TEMAT_DEF_ALL();
  section(0.4f, {});
  TlaySec& tl = TLAY_SEC();
  tl.rec.assign(2, TlayRec{});
  for (int j = 0; j < 2; ++j) {
    tl.rec[j].set_i(TlayRec::MAT, 1);
    tl.rec[j].set_f(TlayRec::AREA, 1e-3f);
    tl.rec[j].set_f(TlayRec::EP0, 4e-3f);
    tl.rec[j].set_f(TlayRec::X3, j == 0 ? -0.1f : 0.1f);
    tl.rec[j].set_f(TlayRec::C, 1.0f);
  }
  tl.count = 2;
  cases({{LS_ULS}, {LS_CRW}}, true);
  for (int k = 1; k <= 2; ++k) {
    strains(k, {0, 0, 0, 1e-3f, 0, 0});    // layer 1 stretched, layer 2 shortened
    variant_strains(k, {0, 0, 0, -1e-3f, 0, 0});
    dres::set_f(dres(k), dres::kEffects, 1.0f);
  }
  design_case_current(1);
  TEN_UR_SEC(1, false, flags);
  EXPECT_NEAR(entry(0)[3], 1000 * (4e-3 + 1e-4), 1e-3);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_NEAR(entry(1)[3], 1000 * (4e-3 + 1e-4), 1e-3);
  std::array<float, 5> t{};
  TEMAT_STR(1, LS_ULS, 4e-3f, 1e-4f, t);
  EXPECT_FLOAT_EQ(entry(1)[4], t[0]);
  EXPECT_FLOAT_EQ(entry(1)[5], t[3]);
  design_case_current(2);
  TEN_UR_SEC(2, false, flags);
  EXPECT_EQ(flags[1], 0);
  EXPECT_NEAR(entry(1)[3], 1000 * (4e-3 - 1e-4), 1e-3);
  // Equal utilizations keep the first pass.
  variant_strains(1, {0, 0, 0, 1e-3f, 0, 0});
  design_case_current(1);
  TEN_UR_SEC(1, false, flags);
  EXPECT_EQ(flags[0], 0);
}

// The General Method's layer results are its own, read from the RES-file record of the section
// and design case.
TEST_F(LayerResults, GeneralMethodReadsItsResultRecord) {
  section(0.4f, {{1e-3f, -0.1f, 0, 1}, {1e-3f, 0.1f, 0, 2, 0, 1, "B", 2}});
  SECTION_CUR().set_i(SectionCurRecord::kDesignNo, 2);
  cases({{LS_ULS}, {LS_ULS}, {LS_ULS}});
  set_D_COD(DCOD_GM);
  RESFI_OPE();
  float rec[413] = {};
  for (int i = 0; i < 2; ++i)
    for (int w = 0; w < 11; ++w) rec[43 + 11 * i + w] = static_cast<float>(100 * i + w);
  // Section 2, design case 3: record (2 - 1) x 3 + 3 = 6.
  ASSERT_EQ(plat::unit_write_rec(RES_UNIT, 6, rec, sizeof rec), 0);
  design_case_current(3);
  REB_UR_SEC(3, false, flags);
  for (int i = 0; i < 2; ++i) {
    const float b = static_cast<float>(100 * i);
    const LayerResult want = {b + 1, b + 2, b + 3, b + 4, b + 8, b + 9, b + 10};
    EXPECT_EQ(entry(i), want) << i;
  }
  // A record the General Method did not write (here one past the last) reads as zeros and
  // the run goes on.
  design_case_current(1);
  SECTION_CUR().set_i(SectionCurRecord::kDesignNo, 5);
  ktr_test::Captured c = ktr_test::capture_listing([&] { REB_UR_SEC(1, false, flags); });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(entry(i), LayerResult{}) << i;
  // Without the RES-file the read fails and stops the run naming unit 37 and the record.
  plat::unit_close(RES_UNIT);
  c = ktr_test::capture_listing([&] { REB_UR_SEC(1, false, flags); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                           "    file unit No.                  =     37",
                                           "    file record No.                =     13",
                                           "    location text:      subr. REB_UR_SEC: result record of the General Method"}))
      << ktr_test::joined(c.lines);
}

// More layers than the 30 slots of the vector stop the run naming the section.
TEST_F(LayerResults, MoreThanThirtyLayersStop) {
  std::vector<Layer> many(31, Layer{1e-4f, -0.1f, 0, 1});
  section(0.4f, many);
  cases({{LS_ULS}});
  design_case_current(1);
  ktr_test::Captured c = ktr_test::capture_listing([&] { REB_UR_SEC(1, false, flags); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " ***ERROR: more than 30 rebar or tendon layers in a section (subr. REB_UR_SEC)",
                                           "           PART=S        FS=   1 HS=   1",
                                           "           rebar  layers :     31"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr
