// IHEX load vectors: body forces, face tractions and isotropic free strains.
#include <cstring>

#include "program/elements/ihex.h"
#include "program/elements/ihex_tables.h"
#include "program/elements/quad8_tables.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/femodel/ihex_solver_services.h"

namespace ktr {

// F = M V with the unit-density consistent mass of the 2x2x2 rule, in its closed form
// F(k, d) = sum over g of det J_g N_k(g) sum over m of N_m(g) V(m, d): the directions do not
// couple, so the 60 x 60 matrix is never formed.
void IHEX_ACC_LOAD(const double x[60], const double v[60], double f[60]) {
  std::memset(f, 0, 60 * sizeof(double));
  const auto& rule = ihex::rule8();
  const auto& n = ihex::n8();
  for (int g = 0; g < 8; ++g) {
    const auto& d = rule.d[g];
    double aji[9];
    const double det = ihex::jacobian_inverse(x, d[0].data(), d[1].data(), d[2].data(), aji);
    double vg[3] = {0.0, 0.0, 0.0};
    for (int m = 0; m < 20; ++m)
      for (int c = 0; c < 3; ++c) vg[c] += n[g][m] * v[3 * m + c];
    for (int k = 0; k < 20; ++k) {
      const double s = det * n[g][k];
      for (int c = 0; c < 3; ++c) f[3 * k + c] += s * vg[c];
    }
  }
}

void IHEX_EPS0_LOAD(const double x[60], const float eps0[8], double e, double nu, double f[60]) {
  double dm[36];
  DMATR_ISO(e, nu, dm);
  // Each normal stress of (eps, eps, eps) is (D11 + 2 D12) eps.
  const double dsum = dm[0] + 2.0 * dm[6];
  std::memset(f, 0, 60 * sizeof(double));
  const auto& rule = ihex::rule8();
  for (int gp = 0; gp < 8; ++gp) {
    const auto& d = rule.d[gp];
    double aji[9], g[60];
    const double det = ihex::jacobian_inverse(x, d[0].data(), d[1].data(), d[2].data(), aji);
    ihex::global_derivatives(aji, d[0].data(), d[1].data(), d[2].data(), g);
    const double s = det * dsum * double(eps0[gp]);
    for (int i = 0; i < 60; ++i) f[i] += g[i] * s;
  }
}

namespace {

// Local node numbers of face nodes 1-8: corners 1, 3, 5, 7, mid-side nodes between.
constexpr int kFace[6][8] = {{7, 8, 1, 9, 13, 20, 19, 12},  {5, 11, 17, 16, 15, 10, 3, 4},
                             {1, 2, 3, 10, 15, 14, 13, 9},  {7, 12, 19, 18, 17, 11, 5, 6},
                             {7, 6, 5, 4, 3, 2, 1, 8},      {19, 20, 13, 14, 15, 16, 17, 18}};
// n = a_s x a_t at a point with the derivatives ds, dt; unit normal and length.
void face_normal(const double xf[8][3], const Quad8Tables::Row& ds, const Quad8Tables::Row& dt,
                 double m[3], double& len) {
  double as[3] = {0, 0, 0}, at[3] = {0, 0, 0};
  for (int j = 0; j < 8; ++j)
    for (int c = 0; c < 3; ++c) {
      as[c] += ds[j] * xf[j][c];
      at[c] += dt[j] * xf[j][c];
    }
  VEC_CROSS_D(as, at, m, len);
}

}  // namespace

void IHEX_TRAC(int face, int kind, int second, const double p1[8], const double p2[8],
               const int32_t rec[24], const double tv[48], int32_t nodes[8], double f1[24],
               double f2[24]) {
  if (face < 1 || face > 6) {
    auto& mb = mess_buf();
    mb.set(2, "***ERROR met in subroutine IHEX_TRAC ");
    mb.set(3, label_int("   face No. outside 1 to 6:  ", 6, face));
    mb.set(4, "   please contact program responsible ");
    ERROR_STOP(4);
  }
  const Quad8Tables& ft = QUAD8_TABLES;
  const std::vector<double>& nodc = YQ_MODEL().NODC;
  const long long nnode = static_cast<long long>(nodc.size() / 3);
  double xf[8][3];
  for (int j = 0; j < 8; ++j) {
    const int n = rec[kFace[face - 1][j] + 3];
    if (n < 1 || n > nnode) ihex::data_stop("IHEX_TRAC", "   node No. outside the node table:", n, 0, 0);
    nodes[j] = n;
    for (int c = 0; c < 3; ++c) xf[j][c] = nodc[static_cast<size_t>(3 * (n - 1) + c)];
  }
  const bool two = second > 0;
  double t1[24], t2[24];
  if (kind == 1) {
    for (int j = 0; j < 8; ++j) {
      double m[3], len;
      face_normal(xf, ft.dxi_node[j], ft.deta_node[j], m, len);
      for (int c = 0; c < 3; ++c) {
        t1[3 * j + c] = -p1[j] * m[c];
        t2[3 * j + c] = two ? -p2[j] * m[c] : 0.0;
      }
    }
  } else {
    for (int i = 0; i < 24; ++i) {
      t1[i] = tv[i];
      t2[i] = two ? tv[24 + i] : 0.0;
    }
  }
  std::memset(f1, 0, 24 * sizeof(double));
  std::memset(f2, 0, 24 * sizeof(double));
  for (int g = 0; g < 4; ++g) {
    double m[3], da;
    face_normal(xf, ft.dxi_gp[g], ft.deta_gp[g], m, da);
    const Quad8Tables::Row& n = ft.n_gp[g];
    double tau1[3] = {0, 0, 0}, tau2[3] = {0, 0, 0};
    for (int j = 0; j < 8; ++j)
      for (int c = 0; c < 3; ++c) {
        tau1[c] += n[j] * t1[3 * j + c];
        tau2[c] += n[j] * t2[3 * j + c];
      }
    for (int i = 0; i < 8; ++i)
      for (int c = 0; c < 3; ++c) {
        f1[3 * i + c] += da * n[i] * tau1[c];
        if (two) f2[3 * i + c] += da * n[i] * tau2[c];
      }
  }
}

}  // namespace ktr
