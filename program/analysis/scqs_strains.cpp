// SCQS_STR4 and SCQS_STR1: strains, curvatures and transverse shear strains of the design
// sections of a layered 8-node shell from its node displacements (degenerated shell: the
// geometry and the displacements interpolated from the nodes and the nodal normals scaled by
// the half-thickness, two rotations per node about the nodal tangents).
//
// At an in-plane point two points on the normal at zeta = -g and +g give the membrane and
// transverse shear strains as their mean and the curvatures as their difference over the
// distance g t_s between them in a section of the OLC-file's thickness t_s. A section's
// OLC-file record is found by its part, F- and H-section from its DEC-file record.
#include <cmath>

#include "program/analysis/scqs.h"
#include "program/analysis/scqs_geom.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

// This routine's 1/sqrt(3), one unit in the last place below the double nearest to it: the
// thickness coordinate of the two points and the divisor of the curvatures.
constexpr double kG = 0.5773502691896257;
constexpr int GSEC_POINT = 91, GSEC_THICK = 1481;

struct PointStrain {
  double eps[5];   // eps1, eps2, gam12, gam13, gam23 in the point axes
  double e1[3], e2[3], e3[3];
};

inline double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The displacement per unit zeta that the rotations of node i give: h_i (beta_i V1_i - alpha_i
// V2_i), alpha and beta the rotation components about the nodal tangents (the one about the
// normal is not used).
void rotation_terms(const float u[48], const float t[8], double w[8][3]) {
  const ScqsAxes& ax = SCQS_AXES();
  for (std::size_t i = 0; i < 8; ++i) {
    const double th[3] = {u[24 + i], u[32 + i], u[40 + i]};
    const double a = dot(th, ax.V1[i].data()), b = dot(th, ax.V2[i].data()), h = 0.5 * static_cast<double>(t[i]);
    for (std::size_t c = 0; c < 3; ++c) w[i][c] = h * (b * ax.V1[i][c] - a * ax.V2[i][c]);
  }
}

void point_strains(const float xyz[24], const float u[48], const float t[8], const double w[8][3],
                   const scqs::Rows& r, double zeta, PointStrain& p) {
  double jinv[9];
  scqs::inverse_jacobian(xyz, t, r, zeta, jinv);
  scqs::point_axes(xyz, r, p.e1, p.e2, p.e3);
  // Derivatives of the displacement along xi and eta; the one along zeta enters the transverse
  // shear strains alone, through R below.
  double d[2][3] = {}, rr[3] = {};
  for (std::size_t k = 0; k < 8; ++k)
    for (std::size_t m = 0; m < 3; ++m) {
      const double v = static_cast<double>(u[8 * m + k]) + zeta * w[k][m];
      d[0][m] += r.dxi[k] * v;
      d[1][m] += r.deta[k] * v;
      rr[m] += r.n[k] * w[k][m];
    }
  // G(k, m) = du_m/dx_k; L(a, b) = ea . (G^T eb).
  double g[3][3];
  for (int k = 0; k < 3; ++k)
    for (int m = 0; m < 3; ++m) g[k][m] = jinv[k] * d[0][m] + jinv[k + 3] * d[1][m];
  const double* e[3] = {p.e1, p.e2, p.e3};
  double l[3][3];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m) s += e[a][m] * g[k][m] * e[b][k];
      l[a][b] = s;
    }
  const double c = jinv[6] * p.e3[0] + jinv[7] * p.e3[1] + jinv[8] * p.e3[2];
  p.eps[0] = l[0][0];
  p.eps[1] = l[1][1];
  p.eps[2] = l[0][1] + l[1][0];
  p.eps[3] = l[0][2] + l[2][0] + c * dot(rr, p.e1);
  p.eps[4] = l[1][2] + l[2][1] + c * dot(rr, p.e2);
}

// The eight results of the section of the current OLC-file record from its two points, in
// the section's axes; false when one is not finite.
bool section_block(const PointStrain& lo, const PointStrain& hi, float out[8]) {
  const GsecRec& g = olc().gsec;
  const double ts = g.wf(GSEC_THICK);
  double x[3], y[3], n[3];
  for (int c = 0; c < 3; ++c) {
    x[c] = g.wf(GsecRec::AXES + c);
    y[c] = g.wf(GsecRec::AXES + 3 + c);
    n[c] = g.wf(GsecRec::AXES + 6 + c);
  }
  const double f = 1.0 / (ts * kG);
  double m[3], q[3];
  for (int c = 0; c < 3; ++c) {
    m[c] = 0.5 * (lo.eps[c] + hi.eps[c]);
    q[c] = (lo.eps[c] - hi.eps[c]) * f;
  }
  const double s13 = 0.5 * (lo.eps[3] + hi.eps[3]), s23 = 0.5 * (lo.eps[4] + hi.eps[4]);
  double t[9], xe1 = 0, xe2 = 0, ye1 = 0, ye2 = 0;
  TMAT2_COS_D(x, y, lo.e1, lo.e2, t, xe1, xe2, ye1, ye2);
  const double sg = dot(n, lo.e3);
  double v[8];
  for (int r = 0; r < 3; ++r) {
    v[r] = t[r] * m[0] + t[r + 3] * m[1] + t[r + 6] * m[2];
    v[3 + r] = sg * (t[r] * q[0] + t[r + 3] * q[1] + t[r + 6] * q[2]);
  }
  v[6] = sg * (s13 * xe1 + s23 * xe2);
  v[7] = sg * (s13 * ye1 + s23 * ye2);
  if (!scqs::all_finite(v, 8)) return false;
  for (int k = 0; k < 8; ++k) out[k] = static_cast<float>(v[k]);
  return true;
}

}  // namespace

void SCQS_STR4(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]) {
  static constexpr std::string_view kName = "SCQS_STR4";
  SCQS_NODE_AXES(xyz);
  double w[8][3];
  rotation_terms(u, t, w);
  PointStrain p[8];
  for (int k = 0; k < 8; ++k) point_strains(xyz, u, t, w, scqs::gauss_rows(k % 4 + 1), k < 4 ? -kG : kG, p[k]);
  for (int k = 0; k < 32; ++k) d[k] = 0.0f;
  for (int j = 0; j < 4; ++j) {
    GET_DSEC(s[j], kName);
    scqs::olc_section_of_current(kName);
    const int k = olc().gsec.wi(GSEC_POINT);
    if (k < 1 || k > 4) scqs::point_stop(kName, k, scqs::from_olc(s[j]));
    scqs::check_thickness(kName, olc().gsec.wf(GSEC_THICK), scqs::from_olc(s[j]));
    if (!section_block(p[k - 1], p[k + 3], d + 8 * j))
      scqs::not_finite_stop(kName, "the strains and curvatures of the section are", scqs::from_olc(s[j]));
  }
}

void SCQS_STR1(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]) {
  static constexpr std::string_view kName = "SCQS_STR1";
  SCQS_NODE_AXES(xyz);
  double w[8][3];
  rotation_terms(u, t, w);
  PointStrain lo, hi;
  point_strains(xyz, u, t, w, scqs::centre_rows(), -kG, lo);
  point_strains(xyz, u, t, w, scqs::centre_rows(), kG, hi);
  GET_DSEC(s[0], kName);
  scqs::olc_section_of_current(kName);
  scqs::check_thickness(kName, olc().gsec.wf(GSEC_THICK), scqs::from_olc(s[0]));
  if (!section_block(lo, hi, d))
    scqs::not_finite_stop(kName, "the strains and curvatures of the section are", scqs::from_olc(s[0]));
}

}  // namespace ktr
