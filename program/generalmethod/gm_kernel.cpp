#include "program/generalmethod/gm_kernel.h"

#include <cmath>

#include "program/run/dense_solvers.h"

namespace ktr {

namespace {
double g_pdir[9];
long long g_eigen = 0;

// dsyev's blocked work size for n = 3 is (block + 2) * 3; 64 per column covers any block.
constexpr int kWork = 3 * 66;

// Each axis with its largest-magnitude component positive, so directions never flip between
// neighbouring strain states.
void orient(double v[9]) {
  for (int k = 0; k < 3; ++k) {
    double* c = v + 3 * k;
    int m = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(c[i]) > std::fabs(c[m])) m = i;
    if (c[m] < 0.0)
      for (int i = 0; i < 3; ++i) c[i] = -c[i];
  }
}
}  // namespace

double* GM_PDIR() { return g_pdir; }
long long& gm_eigen_solves() { return g_eigen; }

void PRINC3_DP(const double eps[6], double w[3], double o[36]) {
  double* a = g_pdir;
  a[0] = eps[0];
  a[1] = 0.0;
  a[2] = 0.0;
  a[3] = 0.5 * eps[3];
  a[4] = eps[1];
  a[5] = 0.0;
  a[6] = 0.5 * eps[4];
  a[7] = 0.5 * eps[5];
  a[8] = eps[2];
  const int n = 3, lda = 3, lwork = kWork;
  double work[kWork];
  int info = 0;
  // A failure of the eigenvalue routine is not examined: on a 3 x 3 tensor of finite strains
  // the QL iteration always converges.
  dsyev_("V", "U", &n, a, &lda, w, work, &lwork, &info, 1, 1);
  ++g_eigen;
  orient(a);
  TRANS6_DP(o);
}

void TRANS6_DP(double o[36]) { trans6(g_pdir, o); }

void trans6(const double v[9], double o[36]) {
  // Column k of v is (x_k, y_k, z_k); row r of o is one section stress component.
  const double* x[3] = {v, v + 3, v + 6};
  auto set_row = [&](int r, int p, int q) {
    const double a1 = x[0][p], a2 = x[1][p], a3 = x[2][p];
    const double b1 = x[0][q], b2 = x[1][q], b3 = x[2][q];
    o[r + 0] = a1 * b1;
    o[r + 6] = a2 * b2;
    o[r + 12] = a3 * b3;
    o[r + 18] = a1 * b2 + a2 * b1;  // 2 x1 x2 on the diagonal rows
    o[r + 24] = a1 * b3 + a3 * b1;
    o[r + 30] = a2 * b3 + a3 * b2;
  };
  set_row(0, 0, 0);
  set_row(1, 1, 1);
  set_row(2, 2, 2);
  set_row(3, 0, 1);
  set_row(4, 0, 2);
  set_row(5, 1, 2);
}

void layer_pstr(const CmpgmRec& set, int ls, const ClayRec& layer, const double v[9],
                const double w[3], double sig[6], double sec[3], double cap[3], double soft[3]) {
  const double c1 = layer[ClayRec::kInvCrack], c2 = layer[ClayRec::kInvCrack + 1],
               c3 = layer[ClayRec::kInvCrack + 2];
  const auto water = static_cast<float>(layer[ClayRec::kWater]);
  const auto stiff = static_cast<float>(layer[ClayRec::kStiffening]);
  ConcreteResult r;
  for (int k = 0; k < 3; ++k) {
    const auto ek = static_cast<float>(w[k]);
    const double ei = w[(k + 1) % 3], ej = w[(k + 2) % 3];
    float lateral = 0.0f;
    float crack = 0.0f;
    if (ek > 0.0f) {
      const double* d = v + 3 * k;
      const double s = std::fabs(d[0]) * c1 + std::fabs(d[1]) * c2 + std::fabs(d[2]) * c3;
      crack = s > 0.0 ? static_cast<float>(1.0 / s) : 0.0f;
    } else if (ei > 0.0 && ej > 0.0) {
      lateral = static_cast<float>(std::sqrt(ei * ei + ej * ej));
    } else if (ei > 0.0) {
      lateral = static_cast<float>(ei);
    } else if (ej > 0.0) {
      lateral = static_cast<float>(ej);
    }
    cmpgm_soft(set, ls, water, ek, lateral, stiff, crack, r);
    sig[k] = r[0];
    sec[k] = ek != 0.0f ? static_cast<double>(r[0]) / static_cast<double>(ek) : r[2];
    cap[k] = ek > 0.0f ? r[4] : 0.0;
    soft[k] = ek > 0.0f ? 0.0 : r[3];
  }
  sig[3] = sig[4] = sig[5] = 0.0;
}

void LAYER_PSTR(int layer, const double w[3], double sig[6], double sec[3], double cap[3],
                double soft[3]) {
  const GmCase& c = GM_CASE();
  CMPGM_LOAD_CUR(c.concrete_set);
  layer_pstr(GM_SET_CUR(), c.ls, GM_LAYERS().clay[static_cast<std::size_t>(layer - 1)], g_pdir, w,
             sig, sec, cap, soft);
}

}  // namespace ktr
