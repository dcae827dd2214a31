// The prism's face routines: the consistent traction load of one face (IPRI_TRAC) and the
// face-direction load over the volume points (IPRI_FACE_LOAD).
#include <algorithm>

#include "program/elements/ipri.h"
#include "program/elements/ipri_geom.h"
#include "program/elements/ipri_records.h"
#include "program/elements/ipri_tables.h"
#include "program/elements/quad8_tables.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

// The 6-node triangle of the prism's triangular faces, laid out like the quadrilateral
// tables (eight columns, 7 and 8 zero): xi = L1 of face-local node 1, eta = L2 of node 3,
// L3 = 1 - xi - eta of node 5; N1 = L1 (2 L1 - 1), N2 = 4 L1 L2, N3 = L2 (2 L2 - 1),
// N4 = 4 L2 L3, N5 = L3 (2 L3 - 1), N6 = 4 L3 L1. Points (2/3,1/6), (1/6,2/3), (1/6,1/6),
// weight 1/6 each.
struct Tri6Tables {
  using Row = std::array<double, 8>;
  std::array<Row, 3> n_gp{}, dxi_gp{}, deta_gp{};
  std::array<Row, 6> dxi_node{}, deta_node{};
};

constexpr void tri6_eval(double l1, double l2, Tri6Tables::Row& n, Tri6Tables::Row& dxi,
                         Tri6Tables::Row& deta) {
  const double l3 = 1 - l1 - l2;
  n = {l1 * (2 * l1 - 1), 4 * l1 * l2, l2 * (2 * l2 - 1), 4 * l2 * l3, l3 * (2 * l3 - 1),
       4 * l3 * l1, 0, 0};
  dxi = {4 * l1 - 1, 4 * l2, 0, -4 * l2, 1 - 4 * l3, 4 * (l3 - l1), 0, 0};
  deta = {0, 4 * l1, 4 * l2 - 1, 4 * (l3 - l2), 1 - 4 * l3, -4 * l1, 0, 0};
}

constexpr Tri6Tables tri6_build() {
  Tri6Tables t;
  constexpr double pl1[3] = {2.0 / 3, 1.0 / 6, 1.0 / 6}, pl2[3] = {1.0 / 6, 2.0 / 3, 1.0 / 6};
  for (int g = 0; g < 3; ++g) tri6_eval(pl1[g], pl2[g], t.n_gp[g], t.dxi_gp[g], t.deta_gp[g]);
  constexpr double nl1[6] = {1, 0.5, 0, 0, 0, 0.5}, nl2[6] = {0, 0.5, 1, 0.5, 0, 0};
  for (int k = 0; k < 6; ++k) {
    Tri6Tables::Row n{};
    tri6_eval(nl1[k], nl2[k], n, t.dxi_node[k], t.deta_node[k]);
  }
  return t;
}

constexpr Tri6Tables IPRI_TRI6_TABLES = tri6_build();

// v = sum over the n face nodes of row[k] x_k.
void tangent(const std::array<double, 8>& row, const double xf[24], int n, double v[3]) {
  v[0] = v[1] = v[2] = 0;
  for (int k = 0; k < n; ++k) {
    v[0] += row[k] * xf[3 * k];
    v[1] += row[k] * xf[3 * k + 1];
    v[2] += row[k] * xf[3 * k + 2];
  }
}

// The face integration with the tables T of the face's shape (n nodes, npt points, point
// factor `wgt` times the surface Jacobian).
template <class T>
void face_load(const T& t, int n, int npt, double wgt, int kind, bool two, double sign,
               const double p1[8], const double p2[8], const double vals[48],
               const double xf[24], double f1[24], double f2[24]) {
  double t1[24] = {}, t2[24] = {};
  if (kind == 1) {
    for (int i = 0; i < n; ++i) {
      double a[3], b[3], e[3], len;
      tangent(t.dxi_node[i], xf, n, a);
      tangent(t.deta_node[i], xf, n, b);
      VEC_CROSS_D(a, b, e, len);
      for (int c = 0; c < 3; ++c) {
        t1[3 * i + c] = sign * p1[i] * e[c];
        if (two) t2[3 * i + c] = sign * p2[i] * e[c];
      }
    }
  } else {
    std::copy(vals, vals + 3 * n, t1);
    if (two) std::copy(vals + 24, vals + 24 + 3 * n, t2);
  }
  std::fill(f1, f1 + 24, 0.0);
  std::fill(f2, f2 + 24, 0.0);
  for (int g = 0; g < npt; ++g) {
    double a[3], b[3], e[3], jg;
    tangent(t.dxi_gp[g], xf, n, a);
    tangent(t.deta_gp[g], xf, n, b);
    VEC_CROSS_D(a, b, e, jg);
    const double fg = jg * wgt;
    const auto& nr = t.n_gp[g];
    double g1[3] = {0, 0, 0}, g2[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < 3; ++c) {
        g1[c] += nr[k] * t1[3 * k + c];
        g2[c] += nr[k] * t2[3 * k + c];
      }
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < 3; ++c) {
        f1[3 * k + c] += fg * nr[k] * g1[c];
        if (two) f2[3 * k + c] += fg * nr[k] * g2[c];
      }
  }
}

}  // namespace

void IPRI_TRAC(int face, int kind, int second, const double p1[8], const double p2[8],
               const int rec[24], const double vals[48], int nodes[8], double f1[24],
               double f2[24]) {
  if (face < 1 || face > 5)
    ipri_detail::element_stop("IPRI_TRAC", rec, "    face number out of range :", face, 5);
  const int n = ipri_face_node_count(face);
  double xf[24] = {};
  for (int k = 0; k < n; ++k) {
    const int m = IPRI_FACE_NODES[static_cast<std::size_t>(face - 1)][static_cast<std::size_t>(k)];
    ipri_detail::node_coords("IPRI_TRAC", rec, m, xf + 3 * k);
    nodes[k] = rec[3 + m];
  }
  const bool two = second > 0;
  // A positive pressure pushes on the face: a x b points out of the element on the
  // quadrilaterals and into it on the triangles of a positively numbered prism.
  if (n == 8)
    face_load(QUAD8_TABLES, 8, 4, 1.0, kind, two, -1.0, p1, p2, vals, xf, f1, f2);
  else
    face_load(IPRI_TRI6_TABLES, 6, 3, 1.0 / 6.0, kind, two, 1.0, p1, p2, vals, xf, f1, f2);
}

void IPRI_FACE_LOAD(const double x[45], const double p[45], int kind, int r, double f[45]) {
  if (r < 1 || r > 5) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR found in subr. IPRI_FACE_LOAD");
    mb.set(3, label_int("    face selector out of range :", 12, r));
    mb.set(4, "    legal range is : 1 - 5");
    mb.set(5, "    please contact program responsible");
    ERROR_STOP(5);
  }
  const auto& dir = IPRI_FACE_DIR[static_cast<std::size_t>(r - 1)];
  double out[45] = {};
  for (int g = 0; g < 6; ++g) {
    // The tangents along xi, eta and zeta are the rows of the Jacobian.
    double j[9];
    ipri_detail::jacobian(IPRI_DER6, g, x, j);
    const int a = dir[0] - 1, b = dir[1] - 1;
    const double ta[3] = {j[a], j[a + 3], j[a + 6]}, tb[3] = {j[b], j[b + 3], j[b + 6]};
    double nrm[3], da;
    VEC_CROSS_D(ta, tb, nrm, da);
    double s[3];
    ipri_interp6(g, p, s);
    if (kind == 1) {
      for (int m = 0; m < 15; ++m)
        for (int j = 0; j < 3; ++j) out[3 * m + j] += 3 * da * ipri_n6(g, m) * nrm[j] * s[0];
    } else if (kind == 2) {
      for (int m = 0; m < 15; ++m)
        for (int j = 0; j < 3; ++j) out[3 * m + j] += da * ipri_n6(g, m) * s[j];
    }
  }
  std::copy(out, out + 45, f);
}

}  // namespace ktr
