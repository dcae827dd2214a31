// IHEX elastic stiffness and the Gauss-point results, with the B^T D B accumulations that the
// other stiffness variants share.
//
// For isotropic D the 3 x 3 block of nodes a, b is lambda a b^T + mu b a^T + mu (a.b) I, with a
// and b the global gradients of N_a and N_b. The stiffness is formed from the nine sums
// S_pr(a, b) = sum over the points of w det J a_p b_r (dense 20 x 20 products), the upper
// triangle assembled from them and mirrored.
#include <cstring>

#include "program/elements/ihex.h"
#include "program/elements/ihex_tables.h"
#include "program/run/vector_utils.h"

namespace ktr::ihex {

void add_btdb_upper(const double g[60], const double d[36], double w, double k[3600]) {
  // db[b][r][c]: column r of D B_b, scaled by w.
  double db[20][3][6];
  for (int b = 0; b < 20; ++b) {
    const double nx = g[3 * b], ny = g[3 * b + 1], nz = g[3 * b + 2];
    for (int c = 0; c < 6; ++c) {
      db[b][0][c] = w * (d[c + 0] * nx + d[c + 18] * ny + d[c + 24] * nz);
      db[b][1][c] = w * (d[c + 6] * ny + d[c + 18] * nx + d[c + 30] * nz);
      db[b][2][c] = w * (d[c + 12] * nz + d[c + 24] * nx + d[c + 30] * ny);
    }
  }
  for (int b = 0; b < 20; ++b)
    for (int a = 0; a <= b; ++a) {
      const double nx = g[3 * a], ny = g[3 * a + 1], nz = g[3 * a + 2];
      for (int r = 0; r < 3; ++r) {
        const double* v = db[b][r];
        double* col = k + 60 * (3 * b + r) + 3 * a;
        col[0] += nx * v[0] + ny * v[3] + nz * v[4];
        col[1] += ny * v[1] + nx * v[3] + nz * v[5];
        col[2] += nz * v[2] + nx * v[4] + ny * v[5];
      }
    }
}

void add_bar_upper(const double g[60], const double t[6], double w, double k[3600]) {
  double v[60];
  for (int a = 0; a < 20; ++a) {
    const double nx = g[3 * a], ny = g[3 * a + 1], nz = g[3 * a + 2];
    v[3 * a] = t[0] * nx + t[3] * ny + t[4] * nz;
    v[3 * a + 1] = t[1] * ny + t[3] * nx + t[5] * nz;
    v[3 * a + 2] = t[2] * nz + t[4] * nx + t[5] * ny;
  }
  for (int j = 0; j < 60; ++j) {
    const double s = w * v[j];
    const int last = 3 * (j / 3) + 2;   // rows up to the end of the column's own node block
    for (int i = 0; i <= last; ++i) k[i + 60 * j] += v[i] * s;
  }
}

void mirror_upper(double k[3600]) {
  for (int j = 1; j < 60; ++j)
    for (int i = 0; i < j; ++i) k[j + 60 * i] = k[i + 60 * j];
}

int stiffness_iso(const RuleTable& rule, const double x[60], double lambda, double mu,
                  double k[3600], double& bad_det) {
  std::memset(k, 0, 3600 * sizeof(double));
  double s[9][20][20] = {};
  for (int gp = 0; gp < rule.points; ++gp) {
    const auto& d = rule.d[gp];
    double aji[9];
    const double det = jacobian_inverse(x, d[0].data(), d[1].data(), d[2].data(), aji);
    if (!(det > 0.0)) {
      bad_det = det;
      return gp + 1;
    }
    const double c = rule.weight[gp] * det;
    double gr[3][20], cg[3][20];
    for (int n = 0; n < 20; ++n)
      for (int q = 0; q < 3; ++q) {
        gr[q][n] = aji[q] * d[0][n] + aji[q + 3] * d[1][n] + aji[q + 6] * d[2][n];
        cg[q][n] = c * gr[q][n];
      }
    for (int p = 0; p < 3; ++p)
      for (int r = 0; r < 3; ++r)
        for (int a = 0; a < 20; ++a) {
          const double ca = cg[p][a];
          double* row = s[3 * p + r][a];
          for (int b = 0; b < 20; ++b) row[b] += ca * gr[r][b];
        }
  }
  for (int b = 0; b < 20; ++b)
    for (int a = 0; a <= b; ++a) {
      const double dot = mu * (s[0][a][b] + s[4][a][b] + s[8][a][b]);
      for (int r = 0; r < 3; ++r) {
        double* col = k + 60 * (3 * b + r) + 3 * a;
        for (int p = 0; p < 3; ++p)
          col[p] = lambda * s[3 * p + r][a][b] + mu * s[3 * r + p][a][b] + (p == r ? dot : 0.0);
      }
    }
  mirror_upper(k);
  return 0;
}

}  // namespace ktr::ihex

namespace ktr {

void IHEX_STIF_LIN(std::string_view opt, const double x[60], double e, double nu, double k[3600]) {
  double d[36];
  DMATR_ISO(e, nu, d);
  const bool reduced = opt.substr(0, 4) == "REDU";
  double det = 0.0;
  if (ihex::stiffness_iso(reduced ? ihex::rule8() : ihex::rule27(), x, d[6], d[21], k, det) != 0)
    ihex::det_stop(reduced ? "***ERROR met in subroutine IHEX_STIF_LIN, reduced integration  "
                           : "***ERROR met in subroutine IHEX_STIF_LIN, full integration  ",
                   det);
}

void IHEX_STRA_GP(const double x[60], const double u[60], double eps[48]) {
  const auto& rule = ihex::rule8();
  for (int gp = 0; gp < 8; ++gp) {
    const auto& d = rule.d[gp];
    double aji[9], g[60];
    ihex::jacobian_inverse(x, d[0].data(), d[1].data(), d[2].data(), aji);
    ihex::global_derivatives(aji, d[0].data(), d[1].data(), d[2].data(), g);
    ihex::strains(g, u, eps + 6 * gp);
  }
}

void IHEX_STRE_GP(const double x[60], const double u[60], double e, double nu, double sig[48]) {
  double d[36], eps[48];
  DMATR_ISO(e, nu, d);
  IHEX_STRA_GP(x, u, eps);
  for (int gp = 0; gp < 8; ++gp)
    for (int i = 0; i < 6; ++i) {
      double s = 0.0;
      for (int j = 0; j < 6; ++j) s += d[i + 6 * j] * eps[j + 6 * gp];
      sig[i + 6 * gp] = s;
    }
}

}  // namespace ktr
