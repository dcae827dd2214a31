// SCQS_GPL4 and SCQS_GPL1: the nodal forces and moments of an in-plane stress at one point of
// a layered 8-node shell, the transpose of the in-plane rows of the degenerated shell's
// strain-displacement matrix applied to the stress (the zeta derivatives along the point axes
// are not taken).
#include <cassert>

#include "program/analysis/scqs.h"
#include "program/elements/quad8_tables.h"

namespace ktr {

namespace {

void node_values(const Quad8Tables::Row& dxi, const Quad8Tables::Row& deta, std::size_t k, double zeta,
                 const float thck[8], const double s[3], double* out) {
  const ScqsMat3& pa = SCQS_PAXES();
  const ScqsMat3& pd = SCQS_PDERIV();
  const ScqsAxes& ax = SCQS_AXES();
  const double gx = pd[0][0] * dxi[k] + pd[0][1] * deta[k];
  const double gy = pd[1][0] * dxi[k] + pd[1][1] * deta[k];
  const double a = gx * s[0] + gy * s[2], b = gy * s[1] + gx * s[2];
  double g[3];
  for (std::size_t c = 0; c < 3; ++c) g[c] = a * pa[0][c] + b * pa[1][c];
  const double h = zeta * static_cast<double>(thck[k]) / 2.0;
  const double* v1 = ax.V1[k].data();
  const double* v2 = ax.V2[k].data();
  const double fa = -h * (g[0] * v2[0] + g[1] * v2[1] + g[2] * v2[2]);
  const double fb = h * (g[0] * v1[0] + g[1] * v1[1] + g[2] * v1[2]);
  for (std::size_t c = 0; c < 3; ++c) {
    out[c] = g[c];
    out[3 + c] = fb * v2[c] + fa * v1[c];
  }
}

}  // namespace

void SCQS_GPL4(int point, double zeta, const float thck[8], const double s[3], double g[48]) {
  assert(point >= 1 && point <= 4);
  const auto p = static_cast<std::size_t>(point - 1);
  for (std::size_t k = 0; k < 8; ++k)
    node_values(QUAD8_TABLES.dxi_gp[p], QUAD8_TABLES.deta_gp[p], k, zeta, thck, s, g + 6 * k);
}

void SCQS_GPL1(double zeta, const float thck[8], const double s[3], double g[48]) {
  for (int k = 0; k < 48; ++k) g[k] = 0.0;
  for (std::size_t k = 1; k < 8; k += 2) node_values(QUAD8_TABLES.dxi_c, QUAD8_TABLES.deta_c, k, zeta, thck, s, g + 6 * k);
}

}  // namespace ktr
