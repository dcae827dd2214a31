// IHEX_RLOA of a distorted layered element against a plain point-by-point evaluation written
// out here: at every layer and concrete point the natural point by IHEX_EDGE_PNT, strain, det J
// and global derivatives by IHEX_SHAP_DER, the frames by TMAT6, the laws, the single-precision
// weights and the sum of w B^T sigma over the 20 nodes. Turned section axes, inclined bars, an
// inactive tendon, each section's own free strains, cracked and compressed points; outside the
// stages and with a stored reference state. Then the held sections: the same vector, no section
// read, and a change of the section seen only once the hold is dropped; and the read calls a
// call makes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "ihex_forces_fixture.h"
#include "support/proc_io.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_frame.h"
#include "program/materials/rmpnl.h"
#include "program/materials/tmpnl.h"
#include "program/run/vector_utils.h"

using namespace ihex_test;

namespace {

using testsupport::read_calls;

// A turned, tilted orthonormal frame: e1, e2 in the section plane, e3 across it.
void turned_axes(float e[3][3]) {
  const double a = 0.5, b = 0.2;
  const double e1[3] = {std::cos(a), std::sin(a), 0.0};
  const double e3[3] = {-std::sin(b) * std::sin(a), std::sin(b) * std::cos(a), std::cos(b)};
  const double e2[3] = {e3[1] * e1[2] - e3[2] * e1[1], e3[2] * e1[0] - e3[0] * e1[2], e3[0] * e1[1] - e3[1] * e1[0]};
  for (int i = 0; i < 3; ++i) {
    e[0][i] = float(e1[i]);
    e[1][i] = float(e2[i]);
    e[2][i] = float(e3[i]);
  }
}

class IhexRloaPoints : public IhexForces {
 protected:
  int npt = 7;   // concrete points of the element
  static constexpr float kZ1 = -0.3f, kZ2 = 0.4f, kT = 0.9f;
  int iel = 0;
  float axes[3][3];
  std::array<std::vector<float>, 5> fsec;   // the free-strain record of each section, its own

  void TearDown() override {
    ktr::IHEX_RLOA_HOLD(0);
    IhexForces::TearDown();
  }

  // With points concrete points and extra_bars more bars across the element (inclined, in
  // both directions; from the eleventh on at the places of the first ten); without layers, no
  // bars and no tendons at all.
  void build(int points = 7, int extra_bars = 0, bool layers = true) {
    npt = points;
    // A tensile strength the sections' factors scale: points crack at strains that differ from
    // section to section.
    ktr::cmpnl_table().ini(4);
    ktr::CmpnlRec cr = ktr::CmpnlRec::defaults();
    ktr::cmpnl_from_fcm(cr, 53000.0);
    cr.set_f(ktr::CmpnlRec::FTM, 3000.0f);
    ktr::cmpnl_table().append(cr, 4);
    std::array<int32_t, 10> w{0, 4, 1, 2, 3, 4, 1, 0, 1, 0};
    iel = add_element(distorted(), 3.3e7f, 0.2f, w);
    turned_axes(axes);
    for (int s = 1; s <= 4; ++s) {
      std::vector<float>& fs = fsec[static_cast<size_t>(s)];
      fs.assign(160, 0.0f);
      for (int k = 0; k < 160; ++k) fs[static_cast<size_t>(k)] = 2.0e-5f * float((k * 7 + 2 * s) % 5) - 3.0e-5f;
      auto sec = make_section(s, kT, s, {{iel, npt, 3, kZ1, kZ2, kZLines[s - 1][0], kZLines[s - 1][1]}});
      sec.cur.set_i(ktr::SectionCurRecord::kOlcSection, s);
      sec.cur.set_i(ktr::SectionCurRecord::kCmpnlSet, 1);
      // Each section its own tension factor: a line's concrete points take their section's.
      static constexpr float kTension[4] = {1.0f, 0.25f, 0.6f, 0.1f};
      sec.cur.set_f(ktr::SectionCurRecord::kThicknessCoef, kTension[s - 1]);
      sec.cur.set_f(ktr::SectionCurRecord::kRelayValues, 0.12f);
      sec.cur.set_f(ktr::SectionCurRecord::kRelayValues + 1, 0.08f);
      sec.step = sec.cur;
      for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i) sec.gsec.set_wf(1504 + 3 * a + i, axes[a][i]);
      sec.rlay = {rebar(7.9e-4f, -0.25f, 1.0f, 0.0f, 0.0f), rebar(5.0e-4f, 0.1f * float(s) - 0.2f, 0.6f, 0.8f, 0.15f),
                  rebar(1.0e-6f, 0.0f, 0.0f, 1.0f, 0.0f), rebar(6.0e-4f, 0.4f, 0.0f, 1.0f, -0.1f),
                  rebar(6.0e-4f, 0.45f, 1.0f, 0.0f, 0.0f)};
      for (int i = 0; i < extra_bars; ++i)
        sec.rlay.push_back(rebar(4.0e-4f + 2.0e-5f * float(i), -0.29f + 0.065f * float(i % 10), float(i % 2),
                                 float(1 - i % 2), 0.03f * float(i % 3) - 0.02f));
      sec.tlay = {tendon(1.5e-3f, -0.05f, 0.8f, 0.6f, 0.05f, 1, 4.0e-3f), tendon(1.0e-3f, 0.2f, 1.0f, 0.0f, 0.0f, 0, 4.0e-3f),
                  tendon(1.2e-3f, 0.3f, 0.0f, 1.0f, -0.08f, 1, 3.0e-3f)};
      if (!layers) {
        sec.rlay.clear();
        sec.tlay.clear();
      }
      sections.secs[s] = sec;
      write_floats(ktr::NLI_INIST, s, fs);
    }
    size_vectors();
    // Strains of some 1e-4: tension and cracks in parts of the element, compression elsewhere.
    displace(iel, [](const double* p) {
      return std::array<double, 3>{2.0e-4 * std::sin(p[0] + 0.5 * p[1]) + 1.0e-4 * p[2],
                                   -1.5e-4 * p[0] * p[2] + 0.5e-4 * p[1], 1.0e-4 * (p[1] * p[1] - p[2]) + 0.3e-4 * p[0]};
    });
  }

  // The element's stored state for a run with stages: U0 on unit 74, sigma0 and eps0 on unit 75.
  void stored_state(std::vector<float>& u0, std::vector<float>& lay) {
    u0.assign(60, 0.0f);
    for (int i = 0; i < 60; ++i) u0[static_cast<size_t>(i)] = float(4.0e-5 * std::cos(1.3 * i) + 1.0e-5);
    lay.assign(720, 0.0f);
    for (int r = 0; r < 240; ++r) {
      lay[static_cast<size_t>(r)] = float(-800.0 + 37.0 * ((r * 11) % 13));
      lay[static_cast<size_t>(240 + r)] = float(-2.0e-5 + 5.0e-6 * ((r * 5) % 7));
    }
    write_floats(74, iel, u0);
    write_floats(75, iel, lay);
  }

  // w B^T sig at the natural point p of the element added to f.
  static void add_point(const Coords& x, const double p[3], const double sig[6], double w, double f[60]) {
    double eps[6], dxi[20], deta[20], dzeta[20], detj, aji[9];
    const double zero[60] = {};
    ktr::IHEX_SHAP_DER(x.data(), zero, p, eps, dxi, deta, dzeta, detj, aji);
    for (int n = 0; n < 20; ++n) {
      double g[3];
      for (int b = 0; b < 3; ++b) g[b] = aji[b] * dxi[n] + aji[b + 3] * deta[n] + aji[b + 6] * dzeta[n];
      f[3 * n] += w * (g[0] * sig[0] + g[1] * sig[3] + g[2] * sig[4]);
      f[3 * n + 1] += w * (g[1] * sig[1] + g[0] * sig[3] + g[2] * sig[5]);
      f[3 * n + 2] += w * (g[2] * sig[2] + g[0] * sig[4] + g[1] * sig[5]);
    }
  }

  // The internal force vector written out point by point, outside the stages (is = 0); with
  // stored, the reference state of u0 and lay.
  std::array<double, 60> by_points(bool stored, const std::vector<float>& u0f, const std::vector<float>& lay) {
    Coords x{};
    double u[60], u0[60] = {}, ut[60];
    for (int i = 0; i < 60; ++i) {
      x[static_cast<size_t>(i)] = ktr::YQ_MODEL().NODC[static_cast<size_t>(60 * (iel - 1) + i)];
      u[i] = ktr::EQ_SYS().LDIS[static_cast<size_t>(60 * (iel - 1) + i)];
      if (stored) u0[i] = u0f[static_cast<size_t>(i)];
      ut[i] = u[i] + u0[i];
    }
    double fr[60] = {}, fc[60] = {};
    for (int s = 1; s <= 4; ++s) {
      const auto& sec = sections.secs[s];
      const std::vector<float>& fs = fsec[static_cast<size_t>(s)];
      ktr::SECTION_CUR() = sec.cur;   // the concrete law takes its tension factor there
      const int a = kZLines[s - 1][0], b = kZLines[s - 1][1];
      const float zm = (kZ1 + kZ2) / 2.0f, h = kZ2 - kZ1;
      auto natural = [&](float z, double p[3]) {
        const float d = (z - zm) * 1.7320508f / h;
        ktr::IHEX_EDGE_PNT(a, b, 0.5f - d, 0.5f + d, p);
      };
      auto strain = [&](const double p[3], const double* v, double eps[6], double& detj) {
        double dxi[20], deta[20], dzeta[20], aji[9];
        ktr::IHEX_SHAP_DER(x.data(), v, p, eps, dxi, deta, dzeta, detj, aji);
      };
      // Bars and tendons in the element (z1 <= z < z2 here, the element alone in its stack
      // is closed at z2), rebar first.
      auto layer = [&](bool tnd, int j, float area, float z, float d1, float d2, float tb, float ep) {
        const double cd = 1.0 / std::sqrt(1.0 + double(tb) * double(tb));
        const float c = float(cd), sn = float(double(tb) * cd);
        float uu[3], r1[3], r2[3], r3[3];
        for (int i = 0; i < 3; ++i) {
          uu[i] = d1 * axes[0][i] + d2 * axes[1][i];
          r1[i] = c * uu[i] + sn * axes[2][i];
          r2[i] = d1 * axes[1][i] - d2 * axes[0][i];
          r3[i] = c * axes[2][i] - sn * uu[i];
        }
        float t[36];
        ktr::TMAT6(r1, r2, r3, t);
        double p[3], eps[6], detj;
        natural(z, p);
        auto along = [&](const double* e) {
          double v = 0.0;
          for (int q = 0; q < 6; ++q) v += double(t[6 * q]) * e[q];
          return v;
        };
        float eref = 0.0f;
        if (stored) {
          strain(p, u0, eps, detj);
          eref = float(along(eps));
        }
        strain(p, ut, eps, detj);
        const float free = fs[static_cast<size_t>((tnd ? 130 : 100) + j)];
        const float ecur = float(along(eps) - double(free));
        std::array<float, 3> r0{}, rc{};
        if (tnd) {
          ktr::TMPNL_STR(1, ep, eref - free, r0);
          ktr::TMPNL_STR(1, ep, ecur, rc);
        } else {
          ktr::RMPNL_STR(1, eref, r0);
          ktr::RMPNL_STR(1, ecur, rc);
        }
        const double ds = double(rc[0]) - double(r0[0]);
        double sig[6];
        for (int q = 0; q < 6; ++q) sig[q] = ds * double(t[6 * q]);
        add_point(x, p, sig, double(float(double(area) * 2.0 * detj / double(h))), fr);
      };
      for (size_t j = 0; j < sec.rlay.size(); ++j) {
        const ktr::RlayRec& r = sec.rlay[j];
        const float area = r.word_f(10), z = r.word_f(ktr::RlayRec::kX3);
        if (area > 1.0e-6f && z >= kZ1 && z <= kZ2)
          layer(false, int(j), area, z, r.word_f(13), r.word_f(14), r.word_f(15), 0.0f);
      }
      for (size_t j = 0; j < sec.tlay.size(); ++j) {
        const ktr::TlayRec& r = sec.tlay[j];
        const float area = r.word_f(ktr::TlayRec::AREA), z = r.word_f(ktr::TlayRec::X3);
        if (area > 0.0f && z >= kZ1 && z <= kZ2 && r.word_i(ktr::TlayRec::ZERO) > 0)
          layer(true, int(j), area, z, r.word_f(ktr::TlayRec::C), r.word_f(ktr::TlayRec::S), r.word_f(ktr::TlayRec::TB),
                r.word_f(ktr::TlayRec::EP0));
      }
      // Concrete points at the middles of npt slices.
      float tm[36];
      ktr::TMAT6(axes[0], axes[1], axes[2], tm);
      for (int k = 1; k <= npt; ++k) {
        const float d = h / float(npt), z = float(k) * d + kZ1 - d / 2.0f;
        const int zone = (z < 0.12f - kT / 2.0f || z > kT / 2.0f - 0.08f) ? 2 : 1;
        double p[3], eps[6], detj;
        natural(z, p);
        strain(p, u, eps, detj);
        ktr::Vec6 el{}, sg{};
        for (int r = 0; r < 6; ++r)
          for (int q = 0; q < 6; ++q) el[static_cast<size_t>(r)] += double(tm[r + 6 * q]) * eps[q];
        const float free = fs[static_cast<size_t>(3 + k - 1)];
        el[0] -= free;
        el[1] -= free;
        const size_t row = static_cast<size_t>(60 * (s - 1) + 6 * (k - 1));
        if (stored)
          for (int r = 0; r < 6; ++r) el[static_cast<size_t>(r)] = double(lay[240 + row + static_cast<size_t>(r)]) + el[static_cast<size_t>(r)];
        ktr::CMPNL_STR(1, zone, el, sg);
        double ds[6], sig[6] = {};
        for (int r = 0; r < 6; ++r) ds[r] = sg[static_cast<size_t>(r)] - (stored ? double(lay[row + static_cast<size_t>(r)]) : 0.0);
        for (int r = 0; r < 6; ++r)
          for (int q = 0; q < 6; ++q) sig[r] += double(tm[q + 6 * r]) * ds[q];
        const float w2 = 2.0f / float(npt);
        add_point(x, p, sig, double(float(detj * double(w2))), fc);
      }
    }
    std::array<double, 60> f{};
    for (int i = 0; i < 60; ++i) f[static_cast<size_t>(i)] = fr[i] + fc[i];
    return f;
  }

  std::array<double, 60> rloa() {
    size_vectors();
    ktr::IHEX_RLOA(0, iel);
    auto f = element_part(ktr::EQ_SYS().DLOA, iel);
    for (double& v : f) v = -v;
    return f;
  }

  static void expect_close(const std::array<double, 60>& got, const std::array<double, 60>& want, const char* what) {
    double big = 0.0;
    for (double v : want) big = std::max(big, std::fabs(v));
    ASSERT_GT(big, 1.0);
    for (size_t i = 0; i < 60; ++i) EXPECT_NEAR(got[i], want[i], 1e-12 * big) << what << " entry " << i;
  }
};

}  // namespace

TEST_F(IhexRloaPoints, DistortedLayeredElementPointByPoint) {
  build();
  const std::vector<float> none;
  // Some concrete points crack, others stay in compression: the laws' paths both taken.
  const auto plain = rloa();
  expect_close(plain, by_points(false, none, none), "no stages");
  // A run with stages, outside them: U0 and the stored concrete state are the reference.
  stages({"S"});
  std::vector<float> u0, lay;
  stored_state(u0, lay);
  const auto staged = rloa();
  expect_close(staged, by_points(true, u0, lay), "stored state");
}

TEST_F(IhexRloaPoints, FullBatchesOfPointsAndLayersPointByPoint) {
  // Ten concrete points and fourteen layers on each line: the points and layers fill every lane
  // of a batch, the layers a second batch.
  build(10, 9);
  const std::vector<float> none;
  expect_close(rloa(), by_points(false, none, none), "no stages");
  stages({"S"});
  std::vector<float> u0, lay;
  stored_state(u0, lay);
  expect_close(rloa(), by_points(true, u0, lay), "stored state");
}

// A line's layers and concrete points share batches of twenty lanes: lines without layers, with
// layers that fill a batch alone and leave one for the next, with a batch past its last point.
struct LineCounts {
  int points, extra_bars;
  bool layers;
  friend void PrintTo(const LineCounts& c, std::ostream* os) {
    *os << c.points << " points, " << (c.layers ? 5 + c.extra_bars : 0) << " layers";
  }
};
class IhexRloaLineCounts : public IhexRloaPoints, public ::testing::WithParamInterface<LineCounts> {};

TEST_P(IhexRloaLineCounts, PointByPoint) {
  const LineCounts lc = GetParam();
  build(lc.points, lc.extra_bars, lc.layers);
  const std::vector<float> none;
  expect_close(rloa(), by_points(false, none, none), "no stages");
  ktr::IHEX_RLOA_HOLD(1);
  expect_close(rloa(), by_points(false, none, none), "held");
  ktr::IHEX_RLOA_HOLD(0);
  stages({"S"});
  std::vector<float> u0, lay;
  stored_state(u0, lay);
  expect_close(rloa(), by_points(true, u0, lay), "stored state");
}

// Layers taken per line: 5 + extra_bars with layers (three bars and two tendons of build()).
INSTANTIATE_TEST_SUITE_P(Counts, IhexRloaLineCounts,
                         ::testing::Values(LineCounts{1, 0, false},     // one point, no layers
                                           LineCounts{10, 0, false},    // ten points, no layers
                                           LineCounts{1, 0, true},      // five layers and a point in one set
                                           LineCounts{3, 16, true},     // 21 layers: 20, then 1 and 3 points
                                           LineCounts{10, 15, true},    // 20 layers, then 10 points
                                           LineCounts{10, 24, true}),   // 29 layers: 20, then 9 and 10 points
                         [](const ::testing::TestParamInfo<LineCounts>& i) {
                           return std::to_string(i.param.points) + "Points" +
                                  std::to_string(i.param.layers ? 5 + i.param.extra_bars : 0) + "Layers";
                         });

TEST_F(IhexRloaPoints, HeldSectionsGiveTheSameForcesWithoutReading) {
  build();
  const auto plain = rloa();
  ktr::IHEX_RLOA_HOLD(1);
  EXPECT_EQ(rloa(), plain);   // the first call takes and holds the sections
  const int reads = sections.reads;
  EXPECT_EQ(rloa(), plain);   // the second reads none of them
  EXPECT_EQ(sections.reads, reads);
  // The held sections stand until the hold is dropped: a changed bar area shows only then.
  for (int s = 1; s <= 4; ++s) sections.secs[s].rlay[0].set_f(10, 1.6e-3f);
  EXPECT_EQ(rloa(), plain);
  ktr::IHEX_RLOA_HOLD(0);
  const auto changed = rloa();
  EXPECT_GT(std::fabs(changed[0] - plain[0]) + std::fabs(changed[30] - plain[30]), 1e-3);
  // Without the hold every call reads its sections again.
  const int before = sections.reads;
  rloa();
  EXPECT_EQ(sections.reads, before + 4);
  // Held sections belong to the stage index they were taken for: each stage reads its own.
  stages({"S", "S"});
  ktr::SNOD_STP().resize(20);
  for (int n = 1; n <= 20; ++n) ktr::SNOD_STP()[static_cast<size_t>(n - 1)] = n;
  ktr::IHEX_RLOA_HOLD(1);
  const int order[5][2] = {{1, 4}, {1, 0}, {2, 4}, {2, 0}, {0, 4}};   // stage index, reads
  for (const auto& c : order) {
    const int r0 = sections.reads;
    size_vectors();
    ktr::IHEX_RLOA(c[0], iel);
    EXPECT_EQ(sections.reads - r0, c[1]) << "stage index " << c[0];
  }
}

// A call takes all its sections before it integrates them: two of an element's sections that
// fall on one held slot (numbers 64 apart) must both stand until the call has used them.
TEST_F(IhexRloaPoints, SectionsOnOneHeldSlotBothStandInTheirCall) {
  build();
  const auto plain = rloa();
  const int moved = 1 + ktr::ihex::kHeldSlots;
  sections.secs[moved] = sections.secs.at(2);
  sections.secs.erase(2);
  write_floats(ktr::NLI_INIST, moved, fsec[2]);
  ktr::NL_ELM()[static_cast<size_t>(10 * (iel - 1) + 3)] = moved;   // the element's second section
  EXPECT_EQ(rloa(), plain);
  ktr::IHEX_RLOA_HOLD(1);
  EXPECT_EQ(rloa(), plain);
  EXPECT_EQ(rloa(), plain);   // section 1 from its held slot, its neighbour taken again
}

TEST_F(IhexRloaPoints, FreeStrainsOfTheSectionsInOneTransfer) {
  build();
  const auto plain = rloa();
  if (read_calls() == 0) GTEST_SKIP() << "no read counts from the system";
  // The reads of the count itself.
  long r0 = read_calls();
  const long own = read_calls() - r0;
  // The element record, then the four sections' free-strain records (1 to 4) together.
  size_vectors();
  r0 = read_calls();
  ktr::IHEX_RLOA(0, iel);
  EXPECT_EQ(read_calls() - r0 - own, 2);
  // Held sections and the held element record: the second call of the sweep reads nothing.
  ktr::IHEX_RLOA_HOLD(1);
  EXPECT_EQ(rloa(), plain);
  size_vectors();
  r0 = read_calls();
  ktr::IHEX_RLOA(0, iel);
  EXPECT_EQ(read_calls() - r0 - own, 0);
  EXPECT_EQ(element_part(ktr::EQ_SYS().DLOA, iel)[7], -plain[7]);
  ktr::IHEX_RLOA_HOLD(0);
  // Inside the stages the free strains are not read.
  stages({"S"});
  ktr::SNOD_STP().resize(20);
  for (int n = 1; n <= 20; ++n) ktr::SNOD_STP()[static_cast<size_t>(n - 1)] = n;
  size_vectors();
  r0 = read_calls();
  ktr::IHEX_RLOA(1, iel);
  EXPECT_EQ(read_calls() - r0 - own, 3);   // the stage records of units 74 and 75, the element record
}

// A section taken from the free-strain records held over a sweep, or from the block of a call's
// sections, holds every value that its stack's concrete points and its layers read: here a
// second element of the stack has its points past the element's own (offset 20, 4 points), and
// each pass writes records of new values, so that none is left from an earlier section.
TEST_F(IhexRloaPoints, SectionsHoldTheFreeStrainsTheirPointsAndLayersRead) {
  build();
  for (int s = 1; s <= 4; ++s) {
    ktr::GsecRec& g = sections.secs[s].gsec;
    g.set_wi(ktr::GsecRec::NELEM, 2);
    g.set_wi(ktr::GsecRec::ELEM_INT + 1, iel + 1);
    g.set_wi(37, 4);
    g.set_wi(38, 20);
    g.set_wf(57, kZ2);
    g.set_wf(58, kZ2 + 0.2f);
    g.set_wi(137, kZLines[s - 1][0]);
    g.set_wi(160, kZLines[s - 1][1]);
  }
  const ktr::ihex::Kernel k("IHEX_TEST");
  static ktr::ihex::HeldSection local;
  static ktr::ihex::FreeStrainBlock block;
  for (int pass = 1; pass <= 2; ++pass)
    for (const bool held : {true, false}) {
      for (int s = 1; s <= 4; ++s) {
        std::vector<float>& fs = fsec[static_cast<size_t>(s)];
        for (int i = 0; i < 160; ++i) fs[static_cast<size_t>(i)] = float(1000 * pass + 100 * s + i) * 1.0e-7f + (held ? 0.0f : 5.0e-5f);
        write_floats(ktr::NLI_INIST, s, fs);
      }
      ktr::IHEX_RLOA_HOLD(held ? 1 : 0);
      const int ms[4] = {1, 2, 3, 4};
      ktr::ihex::read_free_strain_block(ms, 4, 0, block);
      ASSERT_EQ(block.count, held ? 0 : 4);
      for (int m = 1; m <= 4; ++m) {
        const ktr::ihex::HeldSection& hs = ktr::ihex::section_for(k, iel, m, 0, true, local, &block);
        const std::vector<float>& want = fsec[static_cast<size_t>(m)];
        auto expect = [&](int from, int count) {
          for (int i = from; i < from + count; ++i)
            EXPECT_EQ(hs.fs[i], want[static_cast<size_t>(i)]) << "pass " << pass << " held " << held << " section " << m << " value " << i;
        };
        expect(0, 24);    // the two elements' points
        expect(100, 5);   // the rebar layers
        expect(130, 3);   // the tendon layers
      }
      ktr::IHEX_RLOA_HOLD(0);
    }
}

TEST_F(IhexRloaPoints, FramesFollowTheSectionsOfEachCall) {
  // What a call keeps of the last sections it took (the axes' TMAT6, the layers' frames) must not
  // stand for sections of other axes or layers of another direction, held or not.
  build();
  const std::vector<float> none;
  const auto plain = rloa();
  auto set_axes = [&](float e[3][3]) {
    for (int s = 1; s <= 4; ++s)
      for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i) sections.secs[s].gsec.set_wf(1504 + 3 * a + i, e[a][i]);
  };
  const float turned[3][3] = {{axes[1][0], axes[1][1], axes[1][2]},
                              {-axes[0][0], -axes[0][1], -axes[0][2]},
                              {axes[2][0], axes[2][1], axes[2][2]}};
  float first[3][3];
  std::copy(&axes[0][0], &axes[0][0] + 9, &first[0][0]);
  for (int hold = 0; hold <= 1; ++hold) {
    ktr::IHEX_RLOA_HOLD(hold);
    // A bar of another direction at the same place, the axes unchanged.
    for (int s = 1; s <= 4; ++s) sections.secs[s].rlay[1] = rebar(5.0e-4f, 0.1f * float(s) - 0.2f, 0.8f, -0.6f, -0.1f);
    const auto bar = rloa();
    expect_close(bar, by_points(false, none, none), "another bar direction");
    // The axes turned, the layers unchanged.
    ktr::IHEX_RLOA_HOLD(hold);
    std::copy(&turned[0][0], &turned[0][0] + 9, &axes[0][0]);
    set_axes(axes);
    const auto turn = rloa();
    expect_close(turn, by_points(false, none, none), "turned axes");
    EXPECT_EQ(rloa(), turn);
    // Back to the first sections: the first call's very vector.
    ktr::IHEX_RLOA_HOLD(hold);
    std::copy(&first[0][0], &first[0][0] + 9, &axes[0][0]);
    set_axes(axes);
    for (int s = 1; s <= 4; ++s) sections.secs[s].rlay[1] = rebar(5.0e-4f, 0.1f * float(s) - 0.2f, 0.6f, 0.8f, 0.15f);
    EXPECT_EQ(rloa(), plain) << "hold " << hold;
  }
}
