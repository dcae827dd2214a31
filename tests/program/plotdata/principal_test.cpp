// The principal values of the vector results and the peak rule of the peak blocks, against
// hand values.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_peak.h"
#include "program/plotdata/principal.h"

using namespace ktr;

namespace {

// Axes turned 30 degrees about z: e1 = (c, s, 0), e2 = (-s, c, 0), so a direction along e1
// and one along e2 are told apart in every component.
const float c30 = std::sqrt(3.0f) / 2.0f, s30 = 0.5f;
const PlotAxes kAxes = {c30, s30, 0.0f, -s30, c30, 0.0f};

std::array<float, 3> mix(float u, float v) {   // u·e1 + v·e2
  return {u * kAxes[0] + v * kAxes[3], u * kAxes[1] + v * kAxes[4], u * kAxes[2] + v * kAxes[5]};
}

TEST(PlotPrincipal, ValuesAndDirectionsOfTheFamily) {
  using Fn = void (*)(float, float, float, const PlotAxes&, PrincipalValue&);
  const float h = std::sqrt(0.5f);
  struct Row {
    const char* what;
    Fn fn;
    float a, b, c;
    float value;
    std::array<float, 2> along;   // direction in (e1, e2)
  };
  const std::vector<Row> rows = {
      {"max, no shear", PRINC_MAX, 3, 1, 0, 3, {1, 0}},
      {"min, no shear", PRINC_MIN, 3, 1, 0, 1, {0, 1}},
      // Equal normals, shear inside the tolerance: angle 0, the tie goes to e2.
      {"max, shear in tolerance", PRINC_MAX, 2, 2, 0.0005f, 2, {0, 1}},
      {"max, pure shear", PRINC_MAX, 0, 0, 1, 1, {h, h}},
      {"min, pure shear", PRINC_MIN, 0, 0, 1, -1, {-h, h}},
      {"dir-ang, engineering shear", PRINC_DIR_ANG, 0, 0, 1, 0.5f, {h, h}},
      {"dir-ang2, engineering shear", PRINC_DIR_ANG2, 0, 0, 1, -0.5f, {-h, h}},
      // Tensor (2000, 1000, 400): centre 1500, radius sqrt(500² + 400²) = 640.3124; the larger
      // value along (1, 0.3507811) normalised (the eigenvector of the matrix).
      {"max, membrane", PRINC_MAX, 2000, 1000, 400, 2140.3124f, {0.9436283f, 0.3310069f}},
      {"min, membrane", PRINC_MIN, 2000, 1000, 400, 859.6876f, {-0.3310069f, 0.9436283f}},
      // Engineering shear 800 is the same tensor.
      {"dir-ang, membrane", PRINC_DIR_ANG, 2000, 1000, 800, 2140.3124f, {0.9436283f, 0.3310069f}},
      // Normals equal and shear 0.0005 (engineering): not within "exactly", so the angle is
      // 45 degrees and the larger value 2.00025 lies along (e1 + e2)/sqrt 2.
      {"dir-ang, tiny shear", PRINC_DIR_ANG, 2, 2, 0.0005f, 2.00025f, {h, h}},
      {"dir-ang, zero state", PRINC_DIR_ANG, 0, 0, 0, 0, {0, 1}},
  };
  for (const Row& r : rows) {
    PrincipalValue out{};
    r.fn(r.a, r.b, r.c, kAxes, out);
    EXPECT_NEAR(out[0], r.value, 2e-4f * std::max(1.0f, std::fabs(r.value))) << r.what;
    const auto d = mix(r.along[0], r.along[1]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i + 1)], d[static_cast<std::size_t>(i)], 2e-5f) << r.what << " component " << i;
  }
}

TEST(PlotPrincipal, AxisRotationOfShearVectors) {
  struct Row {
    float x, y, value;
    std::array<float, 2> along;
  };
  const std::vector<Row> rows = {
      {0, 2, 2, {0, 1}},
      {0, 0, 0, {1, 0}},            // zero vector: 0 along e1
      {3, -4, 5, {0.6f, -0.8f}},
      {-1, 0, 1, {-1, 0}},          // never negative: the direction turns round
  };
  for (const Row& r : rows) {
    PrincipalValue out{};
    AXIS_ROT(r.x, r.y, kAxes, out);
    EXPECT_NEAR(out[0], r.value, 1e-5f);
    const auto d = mix(r.along[0], r.along[1]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i + 1)], d[static_cast<std::size_t>(i)], 1e-6f);
  }
}

TEST(PlotPeak, FirstCaseSetsStrictlyBetterReplacesTiesKeepTheEarlier) {
  struct Step {
    bool first;
    float value, state;
    bool taken;
  };
  struct Row {
    PeakRule rule;
    std::vector<Step> steps;
    float value, state;
  };
  const std::vector<Row> rows = {
      {PeakRule::max, {{true, 1.0f, 3, true}, {false, 2.0f, 4, true}, {false, 2.0f, 5, false}}, 2.0f, 4},
      {PeakRule::min, {{true, 1.0f, 3, true}, {false, 2.0f, 4, false}, {false, -1.0f, 5, true}}, -1.0f, 5},
      // A stale larger value left by an earlier part or section never survives the first case.
      {PeakRule::max, {{false, 9.0f, 7, true}, {true, 0.5f, 3, true}, {false, 0.5f, 4, false}}, 0.5f, 3},
      {PeakRule::max, {{true, -3.0f, 3, true}, {false, -2.0f, 4, true}}, -2.0f, 4},
  };
  for (const Row& r : rows) {
    PeakRow row;
    row.reset(2, true, "PDC_ARR");
    for (const Step& s : r.steps) {
      const float dir[3] = {s.value, s.state, 0.0f};
      EXPECT_EQ(plot_peak_update(row, 1, s.first, r.rule, s.value, s.state, dir), s.taken);
    }
    EXPECT_EQ(row.value[1], r.value);
    EXPECT_EQ(row.state[1], r.state);
    EXPECT_EQ(row.dir[3], r.value);   // the direction travels with the value
    EXPECT_EQ(row.dir[4], r.state);
    EXPECT_EQ(row.value[0], 0.0f);    // other points untouched
  }
  // A point outside the row is never written.
  PeakRow row;
  row.reset(1, false, "PDC_ARR");
  EXPECT_FALSE(plot_peak_update(row, 1, true, PeakRule::max, 1.0f, 3.0f));
}

TEST(PlotPeak, GoverningStateFollowsTheLoadSequence) {
  const std::vector<int> saved = PLOT_SEQ();
  PLOT_SEQ() = {1, 2, 2, 2};   // cases 2 to 4 share one load case
  EXPECT_EQ(plot_peak_state(1), 3.0f);
  EXPECT_EQ(plot_peak_state(3), 4.0f);
  EXPECT_EQ(plot_peak_state(4), 4.0f);
  PLOT_SEQ().clear();          // no sequence: the case itself
  EXPECT_EQ(plot_peak_state(5), 7.0f);
  PLOT_SEQ() = saved;
}

}  // namespace
