// Prism face loads: the consistent traction load of one face (IPRI_TRAC) against the
// closed-form splits of flat faces and the face areas, and the face-direction load
// (IPRI_FACE_LOAD) against its closed form; the checks of the face number and selector.
#include <gtest/gtest.h>

#include <cmath>

#include "ipri_model_fixture.h"
#include "program/elements/ipri.h"

namespace ktr {
namespace {

using namespace ipri_test;

class IpriTrac : public IpriModelTest {
 protected:
  // The prism's nodes become model nodes 101 to 115.
  std::array<int, 24> place(const Vec45& x) {
    std::array<int, 15> nodes{};
    for (int k = 0; k < 15; ++k) {
      nodes[k] = 101 + k;
      const double zero[3] = {0, 0, 0};
      set_node(101 + k, x.data() + 3 * k, zero);
    }
    return prism_record(7001, 3, nodes);
  }
  struct Out {
    int nodes[8];
    double f1[24], f2[24];
  };
  Out trac(int face, int kind, int second, const std::array<double, 8>& p1,
           const std::array<double, 8>& p2, const std::array<int, 24>& rec,
           const std::array<double, 48>& vals) {
    Out o;
    std::fill(o.nodes, o.nodes + 8, -1);
    std::fill(o.f1, o.f1 + 24, 99.0);
    std::fill(o.f2, o.f2 + 24, 99.0);
    IPRI_TRAC(face, kind, second, p1.data(), p2.data(), rec.data(), vals.data(), o.nodes, o.f1,
              o.f2);
    return o;
  }
};

std::array<double, 8> all8(double p) {
  std::array<double, 8> a;
  a.fill(p);
  return a;
}

// A prism sheared by (0.3, 0.2) over its height 1.5: all five faces are flat, the three
// quadrilaterals parallelograms.
Vec45 sheared_prism() {
  return mapped_prism([](double xi, double eta, double z) {
    const double s = 0.5 * (z + 1);
    return std::array<double, 3>{2 * xi + 0.3 * s, 1.5 * eta + 0.2 * s, 1.5 * s};
  });
}

void sub(const double* a, const double* b, double r[3]) {
  for (int c = 0; c < 3; ++c) r[c] = a[c] - b[c];
}
void cross(const double a[3], const double b[3], double r[3]) {
  r[0] = a[1] * b[2] - a[2] * b[1];
  r[1] = a[2] * b[0] - a[0] * b[2];
  r[2] = a[0] * b[1] - a[1] * b[0];
}

// Area and inward unit normal of a flat face from three of its corners and the prism's
// centroid.
void face_geometry(const Vec45& x, int c1, int c2, int c3, bool parallelogram, double& area,
                   double nin[3]) {
  double a[3], b[3], n[3];
  sub(&x[3 * (c2 - 1)], &x[3 * (c1 - 1)], a);
  sub(&x[3 * (c3 - 1)], &x[3 * (c1 - 1)], b);
  cross(a, b, n);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  area = parallelogram ? len : len / 2;
  double cen[3] = {0, 0, 0}, d[3];
  for (int k = 0; k < 15; ++k)
    for (int c = 0; c < 3; ++c) cen[c] += x[3 * k + c] / 15;
  sub(cen, &x[3 * (c1 - 1)], d);
  const double s = (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) > 0 ? 1 : -1;
  for (int c = 0; c < 3; ++c) nin[c] = s * n[c] / len;
}

TEST_F(IpriTrac, UniformPressureSplitsOnFlatFaces) {
  const Vec45 x = sheared_prism();
  const auto rec = place(x);
  const double p = 12.5;
  // Face, its three corners spanning it (for a parallelogram: one corner and its two
  // neighbours), whether it is a quadrilateral.
  struct Face {
    int face, c1, c2, c3;
    bool quad;
  };
  const Face faces[] = {{1, 3, 5, 12, true}, {2, 5, 1, 14, true}, {3, 1, 3, 10, true},
                        {4, 1, 3, 5, false}, {5, 10, 12, 14, false}};
  for (const Face& fc : faces) {
    double area, nin[3];
    face_geometry(x, fc.c1, fc.c2, fc.c3, fc.quad, area, nin);
    const Out o = trac(fc.face, 1, 0, all8(p), all8(0), rec, {});
    const int n = fc.quad ? 8 : 6;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(o.nodes[k], rec[3 + IPRI_FACE_NODES[fc.face - 1][k]]);
      const bool corner = k % 2 == 0;
      const double share = fc.quad ? (corner ? -1.0 / 12 : 1.0 / 3) : (corner ? 0.0 : 1.0 / 3);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(o.f1[3 * k + c], p * area * share * nin[c], 1e-12)
            << "face " << fc.face << " node " << k + 1 << " c " << c;
    }
    for (int i = 3 * n; i < 24; ++i) EXPECT_EQ(o.f1[i], 0.0);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(o.f2[i], 0.0);
    if (!fc.quad) {
      EXPECT_EQ(o.nodes[6], -1);
    }
  }
}

TEST_F(IpriTrac, ResultantsOfUnitPressureOnTheStraightPrism) {
  const auto rec = place(straight_prism());
  // Into the element: lower triangle up, upper down, the side faces towards the axis.
  const double want[5][3] = {{1, 0, 0}, {0, 1, 0}, {-1, -1, 0}, {0, 0, 0.5}, {0, 0, -0.5}};
  for (int face = 1; face <= 5; ++face) {
    const Out o = trac(face, 1, 0, all8(1), all8(0), rec, {});
    for (int c = 0; c < 3; ++c) {
      double s = 0;
      for (int k = 0; k < 8; ++k) s += o.f1[3 * k + c];
      EXPECT_NEAR(s, want[face - 1][c], 1e-13) << face << " " << c;
    }
  }
}

TEST_F(IpriTrac, TractionVectorsAndTheSecondSet) {
  const Vec45 x = sheared_prism();
  const auto rec = place(x);
  std::array<double, 48> vals{};
  for (int k = 0; k < 8; ++k) {
    vals[3 * k] = 2, vals[3 * k + 1] = -1, vals[3 * k + 2] = 4;            // set 1
    vals[24 + 3 * k] = -3, vals[24 + 3 * k + 1] = 0, vals[24 + 3 * k + 2] = 1;  // set 2
  }
  for (int face : {1, 4}) {
    double area, nin[3];
    if (face == 1)
      face_geometry(x, 3, 5, 12, true, area, nin);
    else
      face_geometry(x, 1, 3, 5, false, area, nin);
    const int n = ipri_face_node_count(face);
    // Kind 2 spreads each component like a uniform pressure; the normal plays no part.
    Out o = trac(face, 2, 1, all8(50), all8(60), rec, vals);
    double r1[3] = {0, 0, 0}, r2[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k) {
      const bool corner = k % 2 == 0;
      const double share = n == 8 ? (corner ? -1.0 / 12 : 1.0 / 3) : (corner ? 0.0 : 1.0 / 3);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(o.f1[3 * k + c], vals[c] * area * share, 1e-12);
        EXPECT_NEAR(o.f2[3 * k + c], vals[24 + c] * area * share, 1e-12);
        r1[c] += o.f1[3 * k + c];
        r2[c] += o.f2[3 * k + c];
      }
    }
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(r1[c], vals[c] * area, 1e-12);
      EXPECT_NEAR(r2[c], vals[24 + c] * area, 1e-12);
    }
    // A second-set indicator of 0 or less leaves the second vector zero, under both kinds.
    for (int kind : {1, 2})
      for (int second : {0, -1}) {
        o = trac(face, kind, second, all8(5), all8(7), rec, vals);
        for (double v : o.f2) EXPECT_EQ(v, 0.0);
      }
    // Kind 1, second set: its own pressures.
    o = trac(face, 1, 1, all8(2), all8(-6), rec, vals);
    for (int i = 0; i < 3 * n; ++i) EXPECT_NEAR(o.f2[i], -3 * o.f1[i], 1e-12);
  }
  // On a triangle, values 19-24 and 43-48 take no part.
  Out a = trac(4, 2, 1, all8(0), all8(0), rec, vals);
  std::array<double, 48> junk = vals;
  for (int i = 18; i < 24; ++i) junk[i] = junk[24 + i] = 1e6;
  Out b = trac(4, 2, 1, all8(0), all8(0), rec, junk);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(a.f1[i], b.f1[i]);
    EXPECT_EQ(a.f2[i], b.f2[i]);
  }
}

TEST_F(IpriTrac, LinearPressureOnAFlatFaceGivesItsIntegral) {
  // Pressure linear along the face's first edge on face 2 of the sheared prism: resultant
  // = inward normal x area x mean pressure; the mean of the corner values, as the
  // mid-side values are their means.
  const Vec45 x = sheared_prism();
  const auto rec = place(x);
  double area, nin[3];
  face_geometry(x, 5, 1, 14, true, area, nin);
  const std::array<double, 8> p = {1, 2, 3, 3, 3, 2, 1, 1};  // 1 at the edge 5-14, 3 at 1-10
  const Out o = trac(2, 1, 0, p, all8(0), rec, {});
  for (int c = 0; c < 3; ++c) {
    double s = 0;
    for (int k = 0; k < 8; ++k) s += o.f1[3 * k + c];
    EXPECT_NEAR(s, 2.0 * area * nin[c], 1e-12);
  }
}

TEST_F(IpriTrac, FaceNumberOutsideOneToFiveStopsNamingTheElement) {
  const auto rec = place(straight_prism());
  for (int face : {0, 6, -3}) {
    const auto c = run([&] { trac(face, 1, 0, all8(1), all8(0), rec, {}); });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(ktr_test::in_order(
        c.lines, {" ***ERROR found in subr. IPRI_TRAC",
                  "    15-node prism element No. :    7001   internal No. :       3",
                  "    face number out of range :" + std::string(12 - std::to_string(face).size(), ' ') +
                      std::to_string(face),
                  "    legal range is : 1 -         5", " Kestrun execution finished due to found error"}))
        << ktr_test::joined(c.lines);
  }
}

TEST_F(IpriTrac, NodeOutsideTheModelStops) {
  auto rec = place(straight_prism());
  rec[3 + 12] = 900;  // face 1 holds node 12
  const auto c = run([&] { trac(1, 1, 0, all8(1), all8(0), rec, {}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in subr. IPRI_TRAC",
                                           "    node No. out of range :         900",
                                           "    legal range is : 1 -       115"}))
      << ktr_test::joined(c.lines);
}

// IPRI_FACE_LOAD in closed form, with the shape functions and cross products of the test:
// kind 1 F(m, j) = 3 sum_g dA N_m n_j s_g, kind 2 F(m, j) = sum_g dA N_m sum_k N_k P(k, j).
Vec45 face_load_closed_form(const Vec45& x, const Vec45& p, int kind, int r) {
  const double g = 1 / std::sqrt(3.0);
  const double pts[6][3] = {{2.0 / 3, 1.0 / 6, -g}, {1.0 / 6, 2.0 / 3, -g}, {1.0 / 6, 1.0 / 6, -g},
                            {2.0 / 3, 1.0 / 6, g},  {1.0 / 6, 2.0 / 3, g},  {1.0 / 6, 1.0 / 6, g}};
  const int dirs[5][2] = {{1, 2}, {2, 1}, {2, 0}, {0, 1}, {1, 0}};
  Vec45 f{};
  for (const auto& pt : pts) {
    double t[3][3] = {}, nn[15];
    for (int k = 0; k < 15; ++k) {
      nn[k] = shape(k, pt[0], pt[1], pt[2]);
      for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 3; ++c) t[d][c] += dshape(k, d, pt[0], pt[1], pt[2]) * x[3 * k + c];
    }
    double n[3];
    cross(t[dirs[r - 1][0]], t[dirs[r - 1][1]], n);
    const double da = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& v : n) v = da > 0 ? v / da : 0;
    double s[3] = {0, 0, 0};
    for (int k = 0; k < 15; ++k)
      for (int j = 0; j < 3; ++j) s[j] += nn[k] * p[3 * k + j];
    for (int m = 0; m < 15; ++m)
      for (int j = 0; j < 3; ++j)
        f[3 * m + j] += kind == 1 ? 3 * da * nn[m] * n[j] * s[0] : da * nn[m] * s[j];
  }
  return f;
}

Vec45 face_load(const Vec45& x, const Vec45& p, int kind, int r) {
  Vec45 f;
  f.fill(77.0);
  IPRI_FACE_LOAD(x.data(), p.data(), kind, r, f.data());
  return f;
}

Vec45 nodal(double a, double b, double c) {
  Vec45 v{};
  for (int n = 0; n < 15; ++n) v[3 * n] = a, v[3 * n + 1] = b, v[3 * n + 2] = c;
  return v;
}

double sum_of(const Vec45& f, int c) {
  double s = 0;
  for (int n = 0; n < 15; ++n) s += f[3 * n + c];
  return s;
}

bool corner(int n) { return n == 0 || n == 2 || n == 4 || n == 9 || n == 11 || n == 13; }
bool mid_height(int n) { return n >= 6 && n <= 8; }

TEST(IpriFaceLoad, StraightPrismValues) {
  const Vec45 x = straight_prism();
  // Kind 2, r = 4, (1, 0, 0): x only, -2/3, 1 and 4/3, summing to 6.
  Vec45 f = face_load(x, nodal(1, 0, 0), 2, 4);
  for (int n = 0; n < 15; ++n) {
    EXPECT_NEAR(f[3 * n], corner(n) ? -2.0 / 3 : (mid_height(n) ? 4.0 / 3 : 1.0), 1e-14) << n;
    EXPECT_NEAR(f[3 * n + 1], 0, 1e-15);
    EXPECT_NEAR(f[3 * n + 2], 0, 1e-15);
  }
  EXPECT_NEAR(sum_of(f, 0), 6, 1e-13);
  // Kind 1, r = 4 and 5: z only, -2, 3, 4, summing to 18; r = 5 the opposite.
  for (int r : {4, 5}) {
    f = face_load(x, nodal(1, 0, 0), 1, r);
    const double sg = r == 4 ? 1 : -1;
    for (int n = 0; n < 15; ++n) {
      EXPECT_NEAR(f[3 * n + 2], sg * (corner(n) ? -2.0 : (mid_height(n) ? 4.0 : 3.0)), 1e-13);
      EXPECT_NEAR(f[3 * n], 0, 1e-15);
      EXPECT_NEAR(f[3 * n + 1], 0, 1e-15);
    }
    EXPECT_NEAR(sum_of(f, 2), sg * 18, 1e-12);
  }
  EXPECT_NEAR(sum_of(face_load(x, nodal(1, 0, 0), 1, 1), 0), 9, 1e-12);
  EXPECT_NEAR(sum_of(face_load(x, nodal(1, 0, 0), 1, 2), 0), -9, 1e-12);
  EXPECT_NEAR(sum_of(face_load(x, nodal(1, 0, 0), 1, 3), 1), 9, 1e-12);
  for (int r = 1; r <= 5; ++r)
    EXPECT_NEAR(sum_of(face_load(x, nodal(1, 0, 0), 2, r), 0), r <= 3 ? 3 : 6, 1e-12) << r;
  // Kind 1 reads only the first value of each node; other kinds give zeros.
  for (const Vec45& p : {nodal(0, 1, 0), nodal(0, 0, 1)})
    for (double v : face_load(x, p, 1, 4)) EXPECT_EQ(v, 0.0);
  for (int kind : {0, 3, -1})
    for (double v : face_load(x, nodal(1, 2, 3), kind, 2)) EXPECT_EQ(v, 0.0);
  // Coincident nodes give zeros (up to the rounding of the tangents, dA of order 1e-32).
  Vec45 same{};
  for (int n = 0; n < 15; ++n) same[3 * n] = 1, same[3 * n + 1] = 2, same[3 * n + 2] = 3;
  for (int kind : {1, 2})
    for (double v : face_load(same, nodal(1, 1, 1), kind, 1)) EXPECT_NEAR(v, 0.0, 1e-28);
}

TEST(IpriFaceLoad, ClosedFormOnADistortedPrism) {
  const Vec45 x = distorted_prism();
  Vec45 p{};
  for (int i = 0; i < 45; ++i) p[i] = std::sin(1.1 * i) + 0.5;
  for (int kind : {1, 2})
    for (int r = 1; r <= 5; ++r) {
      const Vec45 want = face_load_closed_form(x, p, kind, r);
      const Vec45 got = face_load(x, p, kind, r);
      for (int i = 0; i < 45; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << kind << " " << r << " " << i;
    }
  // Rows 1 and 2, 4 and 5: the same kind-2 result, opposite kind-1 results.
  for (const auto& pr : {std::array<int, 2>{1, 2}, std::array<int, 2>{4, 5}}) {
    const Vec45 a2 = face_load(x, p, 2, pr[0]), b2 = face_load(x, p, 2, pr[1]);
    const Vec45 a1 = face_load(x, p, 1, pr[0]), b1 = face_load(x, p, 1, pr[1]);
    for (int i = 0; i < 45; ++i) {
      EXPECT_NEAR(a2[i], b2[i], 1e-13);
      EXPECT_NEAR(a1[i], -b1[i], 1e-13);
    }
  }
}

TEST(IpriFaceLoad, SelectorOutsideOneToFiveStops) {
  ktr_test::WorkDir dir;
  const Vec45 x = straight_prism();
  for (int r : {0, 6}) {
    const auto c = ktr_test::capture_listing([&] { face_load(x, nodal(1, 0, 0), 1, r); });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(ktr_test::in_order(
        c.lines, {" ***ERROR found in subr. IPRI_FACE_LOAD",
                  "    face selector out of range :           " + std::to_string(r),
                  "    legal range is : 1 - 5", "    please contact program responsible",
                  " Kestrun execution finished due to found error"}))
        << ktr_test::joined(c.lines);
  }
}

}  // namespace
}  // namespace ktr
