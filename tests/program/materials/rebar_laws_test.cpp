// Rebar laws per design code at hand-checked points: elastic, yield, hardening and beyond the
// ultimate strain, in tension and compression.
#include <functional>

#include "tests/program/materials/mat2_fixture.h"

namespace ktr {
namespace {

using testing::near_rel;
using RebarLaws = testing::Mat2Run;

struct RebarWant {
  int ls;
  float eps;
  std::array<double, 5> r;  // stress, tangent, secant, fyd, fud
};

template <class Law>
void check_law(const Law& law, const std::vector<RebarWant>& wants) {
  for (const RebarWant& w : wants) {
    RebarResult r{};
    law(w.ls, w.eps, r);
    for (int k = 0; k < 5; ++k)
      EXPECT_TRUE(near_rel(r[static_cast<std::size_t>(k)], w.r[static_cast<std::size_t>(k)], 2e-6))
          << "ls " << w.ls << " eps " << w.eps << " word " << k + 1;
  }
}

TEST_F(RebarLaws, Ns3473) {
  // Default set: FSY = FSK = 500000, ESK 2.0E8, ULS factor 1.25 -> fyd 400000, eps-y 0.0025.
  RmpnsRec s = RmpnsRec::defaults();
  auto law = [&](int ls, float e, RebarResult& r) { rmpns_law(s, ls, e, r); };
  check_law(law, {{1, 0.001f, {160000, 1.6e8, 1.6e8, 400000, 400000}},
              {1, -0.004f, {-400000, 0, 1.0e8, 400000, 400000}},
              {1, -0.001f, {-160000, 1.6e8, 1.6e8, 400000, 400000}},
              // SLS: factor 1, ultimate strain EPS = eps-y: above it the line through the origin.
              {3, 0.003f, {600000, 2.0e8, 2.0e8, 500000, 500000}},
              // FLS takes MFF 1.1.
              {5, 0.0025f, {500000 / 1.1, 2.0e8 / 1.1, 2.0e8 / 1.1, 500000 / 1.1, 500000 / 1.1}}});
  // Hardening with FSK 550000: fud 440000; 0.006 lies 7/15 of the way from 0.0025 to 0.01.
  s.set_f(RmpnsRec::FSK, 550000.0f);
  const double sig = 400000.0 + 7.0 / 15.0 * 40000.0;
  check_law(law, {{1, 0.006f, {sig, 4.4e7, sig / 0.006, 400000, 440000}},
              {1, 0.02f, {880000, 4.4e7, 4.4e7, 400000, 440000}}});
  // A compression capacity factor of 0.8 scales the compressive side only.
  s.set_f(RmpnsRec::CCF, 0.8f);
  check_law(law, {{1, -0.001f, {-128000, 1.28e8, 1.28e8, 400000, 400000}},
              {1, -0.01f, {-320000, 0, 3.2e7, 320000, 320000}}});
}

TEST_F(RebarLaws, QvrTakesItsOwnPairs) {
  RmposRec s = RmposRec::defaults();
  s.set_f(RmposRec::MFF, 1.2f);
  // FLS (MFF 1.2) and SLS (MFS 1.0) from words 9 and 11.
  RebarResult r{};
  rmpos_law(s, 5, 0.001f, r);
  EXPECT_TRUE(near_rel(r[0], 0.001 * (500000 / 1.2) / 0.0025));
  rmpos_law(s, 3, 0.001f, r);
  EXPECT_TRUE(near_rel(r[0], 200000));
  // Every range with the pairs apart: FLS (1.2, EPF 0.02) gives fyd 416666.67, fud 458333.33;
  // SLS and CRW (1.0, EPS 0.004) give 500000 and 550000; eps-y 0.0025 in both.
  s.set_f(RmposRec::FSK, 550000.0f);
  s.set_f(RmposRec::EPF, 0.02f);
  s.set_f(RmposRec::EPS, 0.004f);
  const double fy = 500000 / 1.2, fu = 550000 / 1.2;
  auto law = [&](int ls, float e, RebarResult& q) { rmpos_law(s, ls, e, q); };
  check_law(law, {{5, 0.001f, {166666.667, 1.6666667e8, 1.6666667e8, fy, fu}},
              // 0.01 lies 0.0075/0.0175 of the way along the hardening line.
              {5, 0.01f, {434523.810, 22916666.7, 43452381.0, fy, fu}},
              {5, 0.03f, {687500, 22916666.7, 22916666.7, fy, fu}},
              {5, -0.005f, {-fy, 0, fy / 0.005, fy, fy}},
              {3, 0.003f, {516666.667, 1.375e8, 516666.667 / 0.003, 500000, 550000}},
              {4, 0.005f, {687500, 1.375e8, 1.375e8, 500000, 550000}}});
}

TEST_F(RebarLaws, Ec2) {
  RmpecRec s = RmpecRec::defaults();
  s.set_f(RmpecRec::FSK, 540000.0f);
  // fyd = 500000/1.15 = 434782.609, fud = 469565.217, eps-yd = 0.00217391.
  const double fyd = 434782.609, fud = 469565.217;
  // 0.005 lies 13/36 of the way from eps-yd to 0.01: 434782.609 + 13/36 * 34782.609.
  const double h = 447342.995;
  auto law = [&](int ls, float e, RebarResult& r) { rmpec_law(s, ls, e, r); };
  check_law(law, {{1, 0.002f, {400000, 2.0e8, 2.0e8, fyd, fud}},
              {1, 0.005f, {h, h / 0.005, h / 0.005, fyd, fud}},
              {1, 0.02f, {939130.43, 46956521.7, 46956521.7, fyd, fud}},
              {1, -0.001f, {-200000, 2.0e8, 2.0e8, fyd, fud}},
              {1, -0.003f, {-fyd, fyd / 0.003, fyd / 0.003, fyd, fud}},
              // ALS: factor 1.0.
              {2, 0.002f, {400000, 2.0e8, 2.0e8, 500000, 540000}}});
}

TEST_F(RebarLaws, GeneralMethod) {
  RmpgmRec s = RmpgmRec::defaults();  // FSY 500000, ESH 0.007, EPU 0.04, ESK 2.0E8
  s.set_f(RmpgmRec::FSU, 550000.0f);
  s.set_f(RmpgmRec::MFU, 1.0f);
  s.set_f(RmpgmRec::MFA, 1.1f);
  auto law = [&](int ls, float e, RebarResult& r) { rmpgm_law(s, ls, e, r); };
  check_law(law, {{1, 0.001f, {200000, 2.0e8, 2.0e8, 500000, 550000}},
              {1, 0.003f, {500000, 500000 / 0.003, 500000 / 0.003, 500000, 550000}},
              // r = 0.5: FSY + 0.75 (FSU - FSY).
              {1, 0.0235f, {537500, 537500 / 0.0235, 537500 / 0.0235, 500000, 550000}},
              {1, 0.04f, {550000, 13750000, 13750000, 500000, 550000}},
              {1, -0.004f, {-500000, 1.25e8, 1.25e8, 500000, 550000}},
              // ALS divides everything by 1.1; FLS is characteristic (factors 0 do not matter).
              {2, 0.001f, {200000 / 1.1, 2.0e8 / 1.1, 2.0e8 / 1.1, 500000 / 1.1, 550000 / 1.1}},
              {5, 0.003f, {500000, 500000 / 0.003, 500000 / 0.003, 500000, 550000}}});
}

TEST_F(RebarLaws, DispatchByCode) {
  testing::run_ok({"RMPNS ID=1 GR=500", "RMPEC ID=1 GR=500", "RMPGM ID=1 GR=500", "RMPOS ID=1 GR=500"});
  const struct {
    DesignCode code;
    double stress;
  } cases[] = {{DCOD_NS3473, 160000}, {DCOD_EC2, 200000}, {DCOD_GM, 200000}, {DCOD_QVR, 160000}};
  for (const auto& c : cases) {
    set_D_COD(c.code);
    RebarResult r{};
    REBAR_STR(1, 1, 0.001f, r);
    EXPECT_TRUE(near_rel(r[0], c.stress)) << design_code_word(c.code);
  }
  set_D_COD(design_code_of_word(4));
  RebarResult r{7, 7, 7, 7, 7};
  REBAR_STR(1, 1, 0.001f, r);
  EXPECT_EQ(r[0], 7.0f);
}

TEST_F(RebarLaws, StopsInsteadOfWrongSets) {
  // Two stored sets and an identity neither has.
  testing::run_ok({"RMPNS ID=1", "RMPNS ID=2", "RMPGM ID=3 FSY=500.E3"});
  ktr_test::Captured c = ktr_test::capture_listing([] {
    RebarResult r{};
    RMPNS_STR(9, 1, 0.001f, r);
  });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR met concerning rebar material property sets:",
                                           "          wanted set No.      9"}))
      << ktr_test::joined(c.lines);
  // RMPGM without factors has no ULS law.
  c = ktr_test::capture_listing([] {
    RebarResult r{};
    RMPGM_STR(3, 1, 0.001f, r);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"          RMPGM set No.      3 : material factor of limit state  1 is not > 0"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// A modulus, yield strength or ultimate strain given as 0 would give infinite or silently zero
// stresses (ESK=0: no stiffness at all): each law stops and names the set and the value.
TEST_F(RebarLaws, ZeroValuesStop) {
  const struct {
    std::function<void()> call;
    const char* want;
  } cases[] = {
      {[] {
         RmpnsRec s = RmpnsRec::defaults();
         s.set_i(RmpnsRec::ID, 2);
         s.set_f(RmpnsRec::ESK, 0.0f);
         RebarResult r{};
         rmpns_law(s, 1, 0.001f, r);
       },
       "          RMPNS set No.      2 : ESK is not > 0"},
      {[] {
         RmposRec s = RmposRec::defaults();
         s.set_f(RmposRec::FSY, 0.0f);
         RebarResult r{};
         rmpos_law(s, 3, 0.0f, r);
       },
       "          RMPOS set No.      0 : FSY is not > 0"},
      {[] {
         RmpecRec s = RmpecRec::defaults();
         s.set_f(RmpecRec::FYK, 0.0f);
         RebarResult r{};
         rmpec_law(s, 1, 0.001f, r);
       },
       "          RMPEC set No.      0 : FYK is not > 0"},
      {[] {
         RmpgmRec s = RmpgmRec::defaults();
         s.set_f(RmpgmRec::EPU, 0.0f);
         RebarResult r{};
         rmpgm_law(s, 5, 0.01f, r);
       },
       "          RMPGM set No.      0 : EPU is not > 0"},
      {[] {
         RmpnlRec s = RmpnlRec::defaults();
         s.set_i(RmpnlRec::ID, 4);
         s.set_f(RmpnlRec::ESK, 0.0f);
         std::array<float, 3> r{};
         rmpnl_law(s, 0.001f, r);
       },
       "          RMPNL set No.      4 : ESK is not > 0"},
      {[] {
         TmpnlRec s = TmpnlRec::defaults();
         s.set_f(TmpnlRec::EPU, 0.0f);
         std::array<float, 3> r{};
         tmpnl_law(s, 0.001f, r);
       },
       "          TMPNL set No.      0 : EPU is not > 0"},
  };
  for (const auto& c : cases) {
    ktr_test::Captured r = ktr_test::capture_listing(c.call);
    EXPECT_EQ(r.status, 1) << c.want;
    EXPECT_TRUE(testing::has_line(r, c.want)) << ktr_test::joined(r.lines);
  }
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// The edge cases of the laws: a zero strain, an ultimate strain not above the yield strain,
// the pairs of the limit states without their own, and the set a look-up takes.
TEST_F(RebarLaws, EdgeCases) {
  // A zero strain: no stress, the elastic slopes, no division by the strain.
  {
    RebarResult r{};
    rmpns_law(RmpnsRec::defaults(), 1, 0.0f, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[1], 1.6e8f);
    EXPECT_FLOAT_EQ(r[2], 1.6e8f);
    rmpec_law(RmpecRec::defaults(), 1, 0.0f, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[1], 2.0e8f);
    rmpgm_law(RmpgmRec::defaults(), 5, 0.0f, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[2], 2.0e8f);
    rmpos_law(RmposRec::defaults(), 3, 0.0f, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[1], 2.0e8f);
  }
  // EPU 0.002 below eps-y 0.0025: every strain above eps-y takes the line through the origin.
  RmpnsRec s = RmpnsRec::defaults();
  s.set_f(RmpnsRec::EPU, 0.002f);
  check_law([&](int ls, float e, RebarResult& r) { rmpns_law(s, ls, e, r); },
        {{1, 0.003f, {600000, 2.0e8, 2.0e8, 400000, 400000}}, {1, 0.0025f, {400000, 1.6e8, 1.6e8, 400000, 400000}}});
  // EC2 has no FLS pair: FLS takes the SLS pair (factor 1.0).
  check_law([&](int ls, float e, RebarResult& r) { rmpec_law(RmpecRec::defaults(), ls, e, r); },
        {{5, 0.002f, {400000, 2.0e8, 2.0e8, 500000, 500000}}});
  // General Method, CRW: the SLS factor divides.
  RmpgmRec g = RmpgmRec::defaults();
  g.set_f(RmpgmRec::FSU, 550000.0f);
  g.set_f(RmpgmRec::MFS, 1.25f);
  check_law([&](int ls, float e, RebarResult& r) { rmpgm_law(g, ls, e, r); },
        {{4, 0.001f, {160000, 1.6e8, 1.6e8, 400000, 440000}}});
  // No set stored: the defaults; one stored set serves every identity.
  set_D_COD(DCOD_NS3473);
  RebarResult r{};
  REBAR_STR(7, 1, 0.001f, r);
  EXPECT_FLOAT_EQ(r[0], 160000.0f);
  testing::run_ok({"RMPNS ID=2 FSY=400.E3 FSK=400.E3"});
  REBAR_STR(7, 1, 0.001f, r);
  EXPECT_FLOAT_EQ(r[3], 320000.0f);
  EXPECT_FLOAT_EQ(r[0], 0.001f * 320000.0f / 0.002f);
}

}  // namespace
}  // namespace ktr
