/*
 * Finds the strains of a shell section under its eight section forces by nested iterations.
 * RESPO8_SHE sets start strains and then alternates RESPO8_SOL, a Newton iteration on the eight
 * section strains, with SHEARS_PRO, which derives the shear stress profile and the matching layer
 * shear strains. They share GM_SHELL and the layer records: RESPO8_SOL leaves the stiffness, layer
 * tangents and bar stiffnesses that SHEARS_PRO reads, and SHEARS_PRO returns shape factors for the
 * next RESPO8_SOL. Layers are evaluated in groups, but their results are applied in layer order.
 */
#include "program/generalmethod/gm_shell.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/edit.h"
#include "program/checks/respo.h"
#include "program/generalmethod/gm_kernel.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_record.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/common/section_cur.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

using gm::rec_f;
using gm::rec_set_f;
using gm::rec_set_i;
using plat::A;
using plat::F;
using plat::I;


ClayRec& layer(int i) { return GM_LAYERS().clay[static_cast<std::size_t>(i - 1)]; }

// Layers solved side by side in the Newton pass (their CLAY_ZEQ passes in step).
constexpr int kGroup = 4;
// Strain states per evaluation: the five steps of the tangent of a group's layers.
constexpr int kLanes = 5 * kGroup;

// Section-axes stresses at n strain vectors e (n <= kLanes), state j of layer li[j].
void layer_stresses(const int* li, int n, const double (*e)[6], double (*sig)[6]) {
  // Lanes may belong to different layers or be several states of one layer; all share the concrete
  // set and limit state of the case. stiff holds kLanes entries, so n must not exceed that.
  const GmCase& c = GM_CASE();
  CMPGM_LOAD_CUR(c.concrete_set);
  const std::vector<ClayRec>& clay = GM_LAYERS().clay;
  float stiff[kLanes];
  for (int j = 0; j < n; ++j) stiff[j] = static_cast<float>(clay[static_cast<std::size_t>(li[j] - 1)][ClayRec::kStiffening]);
  layer_section_stresses(GM_SET_CUR(), c.ls, stiff, n, e, sig);
}

bool in_stirrup_range(int i) {
  const GmLayers& g = GM_LAYERS();
  return i >= g.first_stirrup && i <= g.last_stirrup;
}

void copy6(const double* from, double* to) { std::copy(from, from + 6, to); }

// The effective thickness tolerance of the section (P_TOL percent of h when given).
float thickness_tolerance() {
  return section_tolerance(SECTION_CUR().thickness());
}

// The text is padded to a fixed 164 characters and stays in GM_SHELL until RESPO8_SHE prints it as
// a line of its warning.
void set_fail(std::string_view text) {
  std::string& f = GM_SHELL().fail;
  f.assign(text);
  f.resize(164, ' ');
}

}  // namespace


namespace {

// The layer's stiffness t B^T D B from its tangent d (5 x 5, stored on the layer).
void layer_tangent(ClayRec& c, const double d[25], double k[64]) {
  const double z = c[ClayRec::kZ], t = c[ClayRec::kT];
  // SHEARS_PRO reads this stored tangent to turn strain changes into stress changes, so it must
  // belong to the same state as the section stiffness.
  for (int n = 0; n < 25; ++n) c[ClayRec::kTangent + n] = d[n];
  // t B^T D B with the rows of B: (1,0,0,-z,0,0,0,0), (0,1,0,0,-z,0,0,0), (0,0,1,0,0,-z,0,0),
  // (0,...,phi13,0), (0,...,0,phi23).
  double b[5][8] = {};
  b[0][0] = 1.0;
  b[0][3] = -z;
  b[1][1] = 1.0;
  b[1][4] = -z;
  b[2][2] = 1.0;
  b[2][5] = -z;
  b[3][6] = c[ClayRec::kShape13];
  b[4][7] = c[ClayRec::kShape23];
  // Column q of B has one entry, in row kRow[q]; with finite terms each sum below is 0.0 plus
  // that one product (the other products are zeros), so only it is formed. A term that is not
  // finite makes the zeros NaN: then the full sums.
  static constexpr int kRow[8] = {0, 1, 2, 0, 1, 2, 3, 4};
  bool finite = std::isfinite(z) && std::isfinite(b[3][6]) && std::isfinite(b[4][7]);
  for (int n = 0; n < 25; ++n) finite = finite && std::isfinite(d[n]);
  double db[5][8];
  if (finite) {
    for (int r = 0; r < 5; ++r)
      for (int q = 0; q < 8; ++q) {
        // k ends up holding t times d, times -z for each curvature involved. With z = 0.2, t =
        // 0.05 and a first term of 3e7 the entries are 1.5e6 for eps1 with eps1, -3e5 for eps1
        // with the first curvature and 6e4 for that curvature with itself.
        db[r][q] = 0.0 + d[r + 5 * kRow[q]] * b[kRow[q]][q];
        finite = finite && std::isfinite(db[r][q]);
      }
  }
  if (finite) {
    for (int p = 0; p < 8; ++p)
      for (int q = 0; q < 8; ++q) k[p + 8 * q] = t * (0.0 + b[kRow[p]][p] * db[kRow[p]][q]);
    return;
  }
  for (int r = 0; r < 5; ++r)
    for (int q = 0; q < 8; ++q) {
      double v = 0.0;
      for (int m = 0; m < 5; ++m) v += d[r + 5 * m] * b[m][q];
      db[r][q] = v;
    }
  for (int p = 0; p < 8; ++p)
    for (int q = 0; q < 8; ++q) {
      double v = 0.0;
      for (int r = 0; r < 5; ++r) v += b[r][p] * db[r][q];
      k[p + 8 * q] = t * v;
    }
}

// CLAY_ZEQ of one layer step by step: the state a step evaluates (a pass evaluates the state,
// then, unless it balances, its step in eps3) and what it makes of the stresses, so that the
// steps of several layers share one evaluation.
struct ZeqSteps {
  // kOnce evaluates a single time, kIterate evaluates the current eps3, kStep a slightly larger
  // one for the slope, kBest returns to the best eps3 found, and kDone takes no further part.
  enum State { kOnce, kIterate, kStep, kBest, kDone };
  State state = kDone;
  int layer = 0, pass = 0;
  double best = 0.0, best_r = -1.0, r = 0.0;
  double sig3 = 0.0;

  void start(int i, double eps[6]) {
    layer = i;
    pass = 0;
    state = kOnce;
    // Without stirrup stiffness there is nothing to balance the thickness stress, so eps3 is zero.
    // A layer outside the stirrup range keeps the eps3 it came with and is evaluated once.
    if (GM_SHELL().kz < 1.0)
      eps[2] = 0.0;
    else if (in_stirrup_range(i))
      state = kIterate;
    best = eps[2];
    best_r = -1.0;
  }
  // The state the step evaluates, into e (its layer into li).
  void states(double eps[6], double e[6], int& li) {
    if (state == kBest) eps[2] = best;
    copy6(eps, e);
    if (state == kStep) e[2] = eps[2] + 1e-6;
    li = layer;
  }
  // Takes its stresses; true when done, with sig the stresses at eps.
  bool take(double eps[6], const double s[6], double sig[6]) {
    const double kz = GM_SHELL().kz;
    if (state == kStep) {
      // Newton step on kz * eps3 + sig3 = 0 with the slope from the 1e-6 difference. For kz = 4e5,
      // a concrete slope of 3e7 and r = 3040 kPa, eps3 changes by -3040 / 3.04e7 = -1e-4.
      eps[2] += r / ((sig3 - s[2]) * 1e6 - kz);
      // Ten passes without balance: the best of them.
      state = pass++ == 9 ? kBest : kIterate;
      return false;
    }
    copy6(s, sig);
    // kOnce and kBest end here: their stresses count whatever the balance is. A layer that did not
    // converge thus returns the smallest residual it reached, without raising an error.
    if (state != kIterate) {
      state = kDone;
      return true;
    }
    r = kz * eps[2] + sig[2];
    if (best_r < 0.0 || std::fabs(r) < best_r) {
      best_r = std::fabs(r);
      best = eps[2];
    }
    // Balance means a residual below 1 kPa between stirrups and concrete across the thickness.
    if (std::fabs(r) < 1.0) {
      state = kDone;
      return true;
    }
    sig3 = sig[2];
    state = kStep;
    return false;
  }
};

// CLAY_ZEQ of n layers li[] (n <= kGroup) at eps[j], their passes side by side.
void clay_zeq_group(const int* li, int n, double (*eps)[6], double (*sig)[6]) {
  ZeqSteps z[kGroup];
  for (int j = 0; j < n; ++j) z[j].start(li[j], eps[j]);
  for (;;) {
    double e[kGroup][6], s[kGroup][6];
    int lane_layer[kGroup] = {}, at[kGroup], lanes = 0;
    for (int j = 0; j < n; ++j) {
      // Active layers are packed into consecutive lanes, and at[j] remembers where the stresses of
      // layer j will be. Finished layers take no lane, so one slow layer does not cause the others
      // to be evaluated again.
      at[j] = lanes;
      if (z[j].state == ZeqSteps::kDone) continue;
      z[j].states(eps[j], e[lanes], lane_layer[lanes]);
      ++lanes;
    }
    if (lanes == 0) return;
    layer_stresses(lane_layer, lanes, e, s);
    for (int j = 0; j < n; ++j)
      if (z[j].state != ZeqSteps::kDone) z[j].take(eps[j], s[at[j]], sig[j]);
  }
}

// LAYER_STIF of n layers li[] (n <= kGroup) solved together.
void layer_stif_group(const int* li, int n, double (*eps)[6], double (*f)[8], double (*k)[64]) {
  double sig[kGroup][6];
  clay_zeq_group(li, n, eps, sig);
  // The tangent by forward differences over (eps1, eps2, gamma12, gamma13, gamma23).
  static constexpr int kStrain[5] = {0, 1, 3, 4, 5};
  double e[kLanes][6], s[kLanes][6];
  int lane_layer[kLanes] = {};
  for (int j = 0; j < n; ++j)
    for (int col = 0; col < 5; ++col) {
      double* ej = e[5 * j + col];
      copy6(eps[j], ej);
      // eps3 stays at its balanced value during these steps. Lane 5 * j + col holds one step:
      // layer 2 of the group with col = 3 is lane 13, a step in gamma13.
      ej[kStrain[col]] += 1e-8;
      lane_layer[5 * j + col] = li[j];
    }
  layer_stresses(lane_layer, 5 * n, e, s);
  for (int j = 0; j < n; ++j) {
    ClayRec& c = layer(li[j]);
    const double z = c[ClayRec::kZ], t = c[ClayRec::kT];
    const double* sj = sig[j];
    // The balanced eps3 is stored as the start value for the next pass; RESPO8_SOL does not change
    // it when it updates the layer strains.
    c[ClayRec::kEps + 2] = eps[j][2];
    // Since a layer's strain is eps - z * curvature, its moment terms carry the factor -z as well.
    // The last two are the transverse shear stresses.
    const double fs[8] = {sj[0], sj[1], sj[3], -z * sj[0], -z * sj[1], -z * sj[3], sj[4], sj[5]};
    for (int r = 0; r < 8; ++r) f[j][r] = t * fs[r];
    double d[25];
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row < 5; ++row) d[row + 5 * col] = (s[5 * j + col][kStrain[row]] - sj[kStrain[row]]) * 1e8;
    layer_tangent(c, d, k[j]);
  }
}

}  // namespace

void CLAY_ZEQ(int i, double eps[6], double sig[6]) {
  // A group of one: the plain arrays are viewed as arrays with a single row, so the balanced eps3
  // appears directly in the caller's eps[2].
  clay_zeq_group(&i, 1, reinterpret_cast<double(*)[6]>(eps), reinterpret_cast<double(*)[6]>(sig));
}

void LAYER_STIF(int i, double eps[6], double f[8], double k[64]) {
  layer_stif_group(&i, 1, reinterpret_cast<double(*)[6]>(eps), reinterpret_cast<double(*)[8]>(f),
                   reinterpret_cast<double(*)[64]>(k));
}

// Water pressure acts in those principal directions whose strain exceeds the cracking strain. The
// columns of o turn it back into section axes, from which rows 0, 1 and 3 are used. For p = 300
// kPa in one crack normal to direction 1, t = 0.05 and z = -0.4, the force is 15 and the moment 6.
void WATER_FOR(double f[6]) {
  const GmLayers& g = GM_LAYERS();
  CMPGM_LOAD_CUR(GM_CASE().concrete_set);
  const double epc = GM_SET_CUR().word_f(CmpgmRec::EPC);
  for (int k = 0; k < 6; ++k) f[k] = 0.0;
  for (int i = 1; i <= g.nlay; ++i) {
    const ClayRec& c = layer(i);
    const double e[6] = {c[ClayRec::kEps], c[ClayRec::kEps + 1], c[ClayRec::kEps + 2], c[ClayRec::kEps + 3],
                         c[ClayRec::kGamma13], c[ClayRec::kGamma23]};
    double w[3], o[36];
    PRINC3_DP(e, w, o);
    const double p = c[ClayRec::kWater];
    double s[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
      if (w[k] > epc) {
        s[0] += p * o[0 + 6 * k];
        s[1] += p * o[1 + 6 * k];
        s[2] += p * o[3 + 6 * k];
      }
    const double z = c[ClayRec::kZ], t = c[ClayRec::kT];
    for (int k = 0; k < 3; ++k) {
      f[k] += t * s[k];
      f[3 + k] += -z * t * s[k];
    }
  }
}

// Starts from sh.x and the strains already on the layers, so both must describe the same state on
// entry. Each pass sums bar, tendon and layer forces and stiffnesses, compares them with the loads
// in words 11 to 18, and solves for a correction until the residual is small.
void RESPO8_SOL(bool water, DresRec& rec, int& status) {
  status = 0;
  GmShell& sh = GM_SHELL();
  GmLayers& g = GM_LAYERS();
  const float ttol = thickness_tolerance(), ztol = DEPAR_BLOCK().real(DeparBlock::kZTol);
  const double h = SECTION_CUR().thickness();
  const double dsig = DEPAR_BLOCK().real(DeparBlock::kDSig);
  const int ls = GM_CASE().ls;
  double x[8];
  std::copy(sh.x, sh.x + 8, x);
  double loads[8];
  for (int k = 0; k < 8; ++k) loads[k] = rec_f(rec, 11 + k);
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  for (int pass = 0;; ++pass) {
    double fs[8] = {}, kk[64] = {};
    // Adds one bar with force n and stiffness v in its direction (c, s). Its strain is a weighted
    // sum of the membrane strains and -z times the curvatures, so the same weights distribute
    // force and stiffness.
    auto add_bar = [&](double z, double c, double s, double n, double v) {
      const double a[3] = {c * c, s * s, c * s};
      for (int p = 0; p < 3; ++p) {
        fs[p] += n * a[p];
        fs[3 + p] += -z * n * a[p];
        for (int q = 0; q < 3; ++q) {
          const double m = v * a[p] * a[q];
          kk[p + 8 * q] += m;
          kk[p + 8 * (3 + q)] += -z * m;
          kk[(3 + p) + 8 * q] += -z * m;
          kk[(3 + p) + 8 * (3 + q)] += z * z * m;
        }
      }
    };
    for (int j = 0; j < rl.count; ++j) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
      const float area = r.area();
      if (!(area > 0.0f)) continue;
      float z = r.x3();
      if (z > 0.0f) z = z - ztol - 0.5f * ttol;
      if (z < 0.0f) z = z + ztol + 0.5f * ttol;
      const double c = r.d1(), s = r.d2(), gg = r.slope(), u = 1.0 + gg * gg;
      // Slope gg out of the plane gives the factor u = 1 + gg * gg on the strain. The in-plane
      // force is divided by sqrt(u), and its derivative, with u from the strain, is multiplied by
      // sqrt(u). For gg = 0.75, u = 1.5625: the strain factor is 1.5625, the force factor 0.8 and
      // the stiffness factor 1.25.
      const auto br = static_cast<float>((x[0] - z * x[3]) * c * c + (x[1] - z * x[4]) * s * s +
                                         (x[2] - z * x[5]) * c * s);
      RebarResult rr{};
      RMPGM_STR(r.material(), ls, static_cast<float>(u * br), rr);
      const double su = std::sqrt(u);
      if (static_cast<std::size_t>(j) < g.rlst.size()) g.rlst[static_cast<std::size_t>(j)] = rr[1] * area * su;
      add_bar(z, c, s, rr[0] * area / su, rr[1] * area * su);
    }
    for (int j = 0; j < tl.count; ++j) {
      const TlayRec& r = tl.rec[static_cast<std::size_t>(j)];
      const float area = r.word_f(TlayRec::AREA);
      if (!(area > 0.0f)) continue;
      const double z = r.word_f(TlayRec::X3), c = r.word_f(TlayRec::C), s = r.word_f(TlayRec::S),
                   gg = r.word_f(TlayRec::TB), u = 1.0 + gg * gg;
      const auto br = static_cast<float>((x[0] - z * x[3]) * c * c + (x[1] - z * x[4]) * s * s +
                                         (x[2] - z * x[5]) * c * s);
      std::array<float, 5> tr{};
      TEMAT_STR(r.word_i(TlayRec::MAT), 1, r.word_f(TlayRec::EP0), static_cast<float>(u * br), tr);
      const double su = std::sqrt(u);
      add_bar(z, c, s, (tr[0] - tr[4]) * area / su, tr[1] * area * su);
    }
    // The water forces are recomputed in each pass because they depend on which directions are
    // cracked at the current strains. Words 19 to 26 of the record keep the last values.
    double wf[8] = {};
    if (water) {
      double w6[6];
      WATER_FOR(w6);
      for (int k = 0; k < 6; ++k) wf[k] = w6[k];
      for (int k = 0; k < 8; ++k) rec_set_f(rec, 19 + k, static_cast<float>(wf[k]));
    }
    // The layers in groups solved together, their terms added layer by layer.
    for (int i0 = 1; i0 <= g.nlay; i0 += kGroup) {
      const int n = std::min(kGroup, g.nlay - i0 + 1);
      int li[kGroup];
      double e[kGroup][6], lf[kGroup][8], lk[kGroup][64];
      for (int j = 0; j < n; ++j) {
        li[j] = i0 + j;
        const ClayRec& c = layer(i0 + j);
        // The transverse shear strains are rebuilt from the mean values and the shape factors, so
        // x[6] and x[7] scale a profile that stays fixed during this iteration.
        const double ej[6] = {c[ClayRec::kEps], c[ClayRec::kEps + 1], c[ClayRec::kEps + 2], c[ClayRec::kEps + 3],
                              x[6] * c[ClayRec::kShape13], x[7] * c[ClayRec::kShape23]};
        copy6(ej, e[j]);
      }
      layer_stif_group(li, n, e, lf, lk);
      for (int j = 0; j < n; ++j) {
        for (int m = 0; m < 64; ++m) kk[m] += lk[j][m];
        for (int m = 0; m < 8; ++m) fs[m] += lf[j][m];
      }
    }
    double r[8];
    for (int n = 0; n < 8; ++n) r[n] = loads[n] + wf[n] - fs[n];
    // SHEARS_PRO solves with this stiffness later. It is copied before the solution below, from
    // the same evaluation that gave the layer tangents.
    std::copy(kk, kk + 64, sh.k);
    ++sh.newton;
    // Converts the residual forces and moments into a principal stress at a face, to be compared
    // with the tolerance dsig. With h = 0.5, a residual of 3 kN/m and 0.3 kNm/m gives 6 + 7.2 =
    // 13.2 kPa. The two transverse shear residuals are not part of this test.
    auto face = [&](double sign) {
      const double s11 = r[0] / h + sign * 6.0 * r[3] / (h * h), s22 = r[1] / h + sign * 6.0 * r[4] / (h * h),
                   s12 = r[2] / h + sign * 6.0 * r[5] / (h * h);
      const double c = 0.5 * (s11 + s22), q = std::sqrt(s12 * s12 + 0.25 * (s11 - s22) * (s11 - s22));
      return std::max(std::fabs(c + q), std::fabs(c - q));
    };
    if (dsig > std::max(face(1.0), face(-1.0))) {
      std::copy(x, x + 8, sh.x);
      return;
    }
    // The hundredth evaluation without balance ends the iteration; the last strains are still
    // handed back.
    if (pass == 99) {
      status = -1;
      set_fail("   for developer : too many Newton corrections in RESPO8_SOL");
      std::copy(x, x + 8, sh.x);
      return;
    }
    int st = 0;
    MATR_SOLVE_D(8, 1, kk, r, st);
    if (st < 0) {
      set_fail("   for developer : solver error met in RESPO8_SHE");
      status = st;
      return;
    }
    // r was the residual and now holds the strain correction. The layer strains are updated along
    // with x, because the next pass reads eps1, eps2 and gamma12 from the layers and not from x.
    for (int n = 0; n < 8; ++n) x[n] += r[n];
    for (int i = 1; i <= g.nlay; ++i) {
      ClayRec& c = layer(i);
      const double z = c[ClayRec::kZ];
      c[ClayRec::kEps] = x[0] - z * x[3];
      c[ClayRec::kEps + 1] = x[1] - z * x[4];
      c[ClayRec::kEps + 3] = x[2] - z * x[5];
    }
  }
}

// Finds the positive root t of g t^4 + f t^3 + q t - l = 0, where shears_sec uses t as the tangent
// of the principal strain angle. kz and e2m are divisors and must not be zero. status is -1 when
// no root is bracketed or Newton does not settle.
void SHEARS_ROOT(double e_phi, double tau, double sig1, double e2m, double kz, double& t, int& status) {
  status = 0;
  const double e = 1.0 / e2m;
  double f = e_phi - e * sig1, g = tau * e, q = sig1 / kz + e * sig1, l = tau / kz + tau * e;
  const double m = f + g + q - l;
  // A negative value at t = 1 means the root lies above 1. Putting t = 1 / v and changing the sign
  // gives a quartic of the same form whose root lies between 0 and 1, so one search serves both
  // cases; the last line turns v back into t.
  if (m < 0.0) {
    const double nf = -q, ng = l, nq = e * sig1 - e_phi, nl = -g;
    f = nf;
    g = ng;
    q = nq;
    l = nl;
  } else {
    l = -l;
  }
  auto P = [&](double v) { return g * v * v * v * v + f * v * v * v + q * v + l; };
  double prev = l, v = 0.0;
  bool found = false;
  for (int k = 1; k <= 10; ++k) {
    const double u = 0.1 * k, pu = k == 10 ? f + g + q + l : P(u);
    if (pu > 0.0) {
      // Linear interpolation within the tenth where the sign changes gives the Newton start. With
      // P = -2 at 0.3 and 6 at 0.4 it is 0.4 - 0.1 * 6 / 8 = 0.325.
      v = u - 0.1 * pu / (pu - prev);
      found = true;
      break;
    }
    prev = pu;
  }
  if (!found) {
    status = -1;
    return;
  }
  int steps = 0;
  do {
    v = v - P(v) / (4.0 * g * v * v * v + 3.0 * f * v * v + q);
    if (++steps > 101) {
      status = -1;
      return;
    }
  } while (std::fabs(P(v)) > 1e-6);
  t = m < 0.0 ? 1.0 / v : v;
}

namespace {
// SHEARS_SEC without its stop: false where it stops (the layer then unchanged).
bool shears_sec(int i) {
  ClayRec& c = layer(i);
  const GmShell& sh = GM_SHELL();
  const GmLayers& gl = GM_LAYERS();
  // Four profile stresses per layer: tau13 at the lower and upper boundary, then tau23 likewise.
  // Their means are the stresses the layer has to carry.
  const double* ct = gl.ctau.data() + 4 * (i - 1);
  const double t13 = 0.5 * (ct[0] + ct[1]), t23 = 0.5 * (ct[2] + ct[3]);
  const double tt = std::sqrt(t13 * t13 + t23 * t23);
  CMPGM_LOAD_CUR(GM_CASE().concrete_set);
  const CmpgmRec& set = GM_SET_CUR();
  const double ecn = set.word_f(CmpgmRec::ECN), epc = set.word_f(CmpgmRec::EPC);
  const double v[6] = {c[ClayRec::kEps], c[ClayRec::kEps + 1], c[ClayRec::kEps + 2], c[ClayRec::kEps + 3],
                       c[ClayRec::kGamma13] + t13 / (0.5 * ecn), c[ClayRec::kGamma23] + t23 / (0.5 * ecn)};
  // The trial strains add the elastic shear strain of the profile stress to the present one. If no
  // principal value passes the cracking strain the layer counts as uncracked.
  double w[3], o[36];
  PRINC3_DP(v, w, o);
  if (w[0] < epc && w[1] < epc && w[2] < epc) {
    double ov[6] = {};
    // O maps principal stresses; applied to the trial strains it gives only a start value,
    // which the Newton of SHEARS_TAN corrects to its 10 kPa like any other start.
    for (int r = 0; r < 6; ++r)
      for (int q = 0; q < 6; ++q) ov[r] += o[r + 6 * q] * v[q];
    c[ClayRec::kGamma13] = ov[4];
    c[ClayRec::kGamma23] = ov[5];
    return true;
  }
  // Without stirrup stiffness the crack model has nothing to balance: keep the start values.
  if (!(tt > 1.0) || sh.kz < 1.0) return true;
  // Reduces the cracked layer to the plane spanned by the direction of the resultant shear and the
  // thickness: e_phi is the strain along it, wz the thickness strain and gamma the shear between
  // them.
  const double phi = std::atan2(t23, t13), cp = std::cos(phi), sp = std::sin(phi);
  const double e_phi = c[ClayRec::kEps] * cp * cp + c[ClayRec::kEps + 1] * sp * sp + c[ClayRec::kEps + 3] * cp * sp;
  double gamma = c[ClayRec::kGamma13] * cp + c[ClayRec::kGamma23] * sp;
  double wz = c[ClayRec::kEps + 2];
  const double r1 = c[ClayRec::kInvCrack], r2 = c[ClayRec::kInvCrack + 1], r3 = c[ClayRec::kInvCrack + 2];
  for (int pass = 0; pass < 100; ++pass) {
    const double th = 0.5 * std::atan2(gamma, e_phi - wz), cth = std::cos(th), sth = std::sin(th);
    const auto e1 = static_cast<float>(sth * sth * wz + cth * cth * e_phi + sth * cth * gamma);
    const auto e2 = static_cast<float>(cth * cth * wz + sth * sth * e_phi - sth * cth * gamma);
    // Leaving here, or after 100 passes, keeps the layer's former shear strains, which then serve
    // as the start of the corrections in SHEARS_TAN.
    if (e1 < 0.0f) return true;
    // The inverse spacings are combined by direction cosines. For shear along direction 1, inverse
    // spacings of 2.5 and 5 and an angle of 45 degrees, the sum is 2.5 + 3.54 = 6.04 and the
    // spacing about 0.166 m.
    const auto sc = static_cast<float>(1.0 / (std::fabs(cp) * r1 + std::fabs(sp) * r2 + std::fabs(sth) * r3));
    ConcreteResult a, b;
    const auto water = static_cast<float>(c[ClayRec::kWater]), stiff = static_cast<float>(c[ClayRec::kStiffening]);
    cmpgm_soft(set, GM_CASE().ls, water, e1, e2, stiff, sc, a);
    cmpgm_soft(set, GM_CASE().ls, water, e2, e1, stiff, sc, b);
    const double sig1 = a[0], e2m = b[2];
    double t = 0.0;
    int st = 0;
    SHEARS_ROOT(e_phi, tt, sig1, e2m, sh.kz, t, st);
    if (st != 0) return false;
    // The concrete tension alone can carry the shear, so the stirrups need no strain and the
    // present gamma is kept.
    if (tt < t * sig1) {
      c[ClayRec::kGamma13] = gamma * cp;
      c[ClayRec::kGamma23] = gamma * sp;
      return true;
    }
    // Vertical balance gives the stirrup strain. With tt = 1500, t = 0.5, sig1 = 1000 kPa and kz =
    // 4e5 it is (3000 - 1000) / 4e5 = 0.005. The new gamma then follows from the doubled angle,
    // and the pass repeats until it settles.
    wz = std::max((tt / t - sig1) / sh.kz, 0.0);
    const double gp = std::tan(2.0 * std::atan(t)) * (e_phi - wz);
    if (std::fabs(gp - gamma) < 1e-6) {
      c[ClayRec::kGamma13] = gp * cp;
      c[ClayRec::kGamma23] = gp * sp;
      return true;
    }
    gamma = gp;
  }
  return true;
}

// Layers whose SHEARS_TAN corrections are solved side by side.
constexpr int kTanGroup = 8;
// A layer in its kSteps phase uses two lanes, so eight layers need up to 16 of the 20 available.
static_assert(2 * kTanGroup <= kLanes);

// The corrections of one layer in SHEARS_TAN: CLAY_ZEQ at the state, then its steps in
// gamma13 and gamma23 until the shear stresses match the profile's within 10 kPa.
struct TanSteps {
  enum Phase { kZeq, kSteps, kBalanced, kSingular, kTooMany, kDropped };
  Phase phase = kZeq;
  ZeqSteps z;
  double e[6] = {}, s[6] = {};
  double t13 = 0.0, t23 = 0.0;
  int corr = 0;

  bool busy() const { return phase == kZeq || phase == kSteps; }
  int states(double (*st)[6], int* li) {
    if (phase == kZeq) {
      z.states(e, st[0], li[0]);
      return 1;
    }
    copy6(e, st[0]);
    copy6(e, st[1]);
    st[0][4] = e[4] + 1e-6;
    st[1][5] = e[5] + 1e-6;
    li[0] = li[1] = z.layer;
    return 2;
  }
  void take(const double (*ss)[6]) {
    // First eps3 is balanced at the current shear strains, and only then are the stresses compared
    // with the profile. s thus holds the stresses at e when the differences of the next phase are
    // formed.
    if (phase == kZeq) {
      if (!z.take(e, ss[0], s)) return;
      const double d13 = t13 - s[4], d23 = t23 - s[5];
      if (std::sqrt(d23 * d23 + d13 * d13) < 10.0)
        phase = kBalanced;
      else
        phase = corr == 100 ? kTooMany : kSteps;
      return;
    }
    const double d13 = t13 - s[4], d23 = t23 - s[5];
    const double* sa = ss[0];
    const double* sb = ss[1];
    const double j11 = (sa[4] - s[4]) * 1e6, j21 = (sa[5] - s[5]) * 1e6, j12 = (sb[4] - s[4]) * 1e6,
                 j22 = (sb[5] - s[5]) * 1e6;
    const double det = j22 * j11 - j12 * j21;
    if (det == 0.0) {
      phase = kSingular;
      return;
    }
    // Cramer's rule for the two shear corrections. With slopes of 1e7, no coupling and 500 kPa
    // missing in tau13, gamma13 grows by 5e-5. The thickness balance is lost by this change, hence
    // the restart with kZeq.
    e[4] += (j22 * d13 - j12 * d23) / det;
    e[5] += (j11 * d23 - j21 * d13) / det;
    ++corr;
    z.start(z.layer, e);
    phase = kZeq;
  }
};
}  // namespace

void SHEARS_SEC(int i) {
  if (shears_sec(i)) return;
  mess_buf().set(2, " ***ERROR in subr SHEARS_SEC :");
  ERROR_STOP(2);
}

void SHEARS_TAN(int& status) {
  status = 0;
  GmLayers& g = GM_LAYERS();
  for (int i0 = 1; i0 <= g.nlay;) {
    // The layers of a group, one after the other as alone: SHEARS_SEC of each (a layer where
    // it stops ends the group, so that the stop comes after the layers before it), then their
    // corrections side by side; the first layer that fails ends the work as alone (the layers
    // after it as they were before their SHEARS_SEC).
    TanSteps t[kTanGroup];
    double before[kTanGroup][2];
    int n = 0;
    for (; n < kTanGroup && i0 + n <= g.nlay; ++n) {
      const int i = i0 + n;
      ClayRec& c = layer(i);
      before[n][0] = c[ClayRec::kGamma13];
      before[n][1] = c[ClayRec::kGamma23];
      // The break leaves the stopped layer out of this group. It becomes the first layer of the
      // next one, where n stays 0 and SHEARS_SEC repeats the work and ends the run.
      if (!shears_sec(i)) break;
      TanSteps& tj = t[n];
      const double* ct = g.ctau.data() + 4 * (i - 1);
      tj.t13 = 0.5 * (ct[0] + ct[1]);
      tj.t23 = 0.5 * (ct[2] + ct[3]);
      const double e[6] = {c[ClayRec::kEps], c[ClayRec::kEps + 1], c[ClayRec::kEps + 2], c[ClayRec::kEps + 3],
                           c[ClayRec::kGamma13], c[ClayRec::kGamma23]};
      copy6(e, tj.e);
      tj.z.start(i, tj.e);
    }
    if (n == 0) SHEARS_SEC(i0);  // stops
    for (;;) {
      double st[2 * kTanGroup][6], ss[2 * kTanGroup][6];
      int lane_layer[2 * kTanGroup] = {}, at[kTanGroup], lanes = 0;
      for (int j = 0; j < n; ++j) {
        at[j] = lanes;
        if (t[j].busy()) lanes += t[j].states(st + lanes, lane_layer + lanes);
      }
      if (lanes == 0) break;
      layer_stresses(lane_layer, lanes, st, ss);
      for (int j = 0; j < n; ++j)
        if (t[j].busy()) t[j].take(ss + at[j]);
      // Behind a failed layer nothing counts: its work ends.
      for (int j = 0; j < n; ++j)
        if (!t[j].busy() && t[j].phase != TanSteps::kBalanced) {
          // A failure in a later layer can still be overtaken by one in an earlier layer, because
          // the layers before it go on working. The layer reported is therefore the first failing
          // one in layer order.
          for (int k = j + 1; k < n; ++k) t[k].phase = TanSteps::kDropped;
          break;
        }
    }
    for (int j = 0; j < n; ++j) {
      const int i = i0 + j;
      ClayRec& c = layer(i);
      if (t[j].phase != TanSteps::kBalanced) {
        plat::Line l;
        l << A(t[j].phase == TanSteps::kSingular ? " determinant=0 subr. SHEARS_TAN, LAY="
                                                 : " too many loops subr. SHEARS_TAN, LAY=")
          << I(3, i);
        set_fail(l.str());
        status = -1;
        for (int k = j + 1; k < n; ++k) {
          layer(i0 + k)[ClayRec::kGamma13] = before[k][0];
          layer(i0 + k)[ClayRec::kGamma23] = before[k][1];
        }
        return;
      }
      // Results are written after the whole group has ended, so on a failure the layers before the
      // failed one hold their new strains and those behind it get their old ones back.
      c[ClayRec::kEps + 2] = t[j].e[2];
      c[ClayRec::kGamma13] = t[j].e[4];
      c[ClayRec::kGamma23] = t[j].e[5];
    }
    i0 += n;
  }
}

// Derives the shear stress profile from the change of the in-plane stresses along the section,
// then fits the layer shear strains to it. It needs the stiffness, tangents and bar stiffnesses
// left by RESPO8_SOL, so it must follow a successful solution.
void SHEARS_PRO(int& status) {
  status = 0;
  GmShell& sh = GM_SHELL();
  GmLayers& g = GM_LAYERS();
  ++sh.profiles;
  // The shear forces stand in the places of the two bending moments because a shear force is the
  // change of moment per metre. x therefore becomes the change of the section strains per metre.
  double x[8] = {0, 0, 0, sh.v[0], sh.v[1], 0, 0, 0};
  int st = 0;
  MATR_SOLVE_D(8, 1, sh.k, x, st);
  if (st < 0) {
    status = st;
    set_fail("   for developer : solver error met in SHEARS_PRO");
    return;
  }
  double* ct = g.ctau.data();
  // The profile starts at zero, as the lower face carries no shear stress.
  ct[0] = ct[2] = 0.0;
  const RlaySec& rl = RLAY_SEC();
  for (int i = 1; i <= g.nlay; ++i) {
    const ClayRec& c = layer(i);
    const double z = c[ClayRec::kZ], t = c[ClayRec::kT];
    const double de[5] = {x[0] - z * x[3], x[1] - z * x[4], x[2] - z * x[5], c[ClayRec::kShape13] * x[6],
                          c[ClayRec::kShape23] * x[7]};
    double ds11 = 0.0, ds22 = 0.0;
    for (int m = 0; m < 5; ++m) {
      ds11 += c[ClayRec::kTangent + 0 + 5 * m] * de[m];
      ds22 += c[ClayRec::kTangent + 1 + 5 * m] * de[m];
    }
    double* row = ct + 4 * (i - 1);
    // The stress change over the layer thickness adds to the shear stress: 8000 kPa per metre over
    // t = 0.05 raises it by 400 kPa from the lower to the upper boundary.
    row[1] = row[0] + t * ds11;
    row[3] = row[2] + t * ds22;
    if (i < g.nlay) {
      double a1 = 0.0, a2 = 0.0;
      for (int j = 0; j < rl.count; ++j) {
        const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
        // Bars enter at the boundary between layers i and i + 1, as a jump between the upper value
        // of one and the lower value of the next. The loop looks at boundaries 2 to nlay.
        if (g.ilay[static_cast<std::size_t>(j)] != i + 1 || !(r.area() > 0.0f)) continue;
        const double cj = r.d1(), sj = r.d2(), gj = r.slope(), zj = r.x3();
        const double fj = (1.0 + gj * gj) * g.rlst[static_cast<std::size_t>(j)] *
                          (cj * cj * (x[0] - zj * x[3]) + sj * sj * (x[1] - zj * x[4]) + cj * sj * (x[2] - zj * x[5]));
        a1 += cj * cj * fj;
        a2 += sj * sj * fj;
      }
      row[4] = row[1] + a1;
      row[6] = row[3] + a2;
    }
  }
  sh.profiled = true;
  SHEARS_TAN(status);
  if (status < 0) return;
  double s13 = 0.0, s23 = 0.0;
  for (int i = 1; i <= g.nlay; ++i) {
    const ClayRec& c = layer(i);
    s13 += c[ClayRec::kT] * c[ClayRec::kGamma13];
    s23 += c[ClayRec::kT] * c[ClayRec::kGamma23];
  }
  const double h = SECTION_CUR().thickness();
  // The mean shear strain becomes the section strain and the ratio to it the shape factor: gamma13
  // = 0.003 with a mean of 0.002 gives 1.5. A sum near zero cannot be divided by, so mean and
  // shape stay as they were.
  if (std::fabs(s13) > 1e-6) {
    sh.x[6] = s13 / h;
    for (int i = 1; i <= g.nlay; ++i) layer(i)[ClayRec::kShape13] = layer(i)[ClayRec::kGamma13] / sh.x[6];
  }
  if (std::fabs(s23) > 1e-6) {
    sh.x[7] = s23 / h;
    for (int i = 1; i <= g.nlay; ++i) layer(i)[ClayRec::kShape23] = layer(i)[ClayRec::kGamma23] / sh.x[7];
  }
}

// Returns from inside the loop when the response has converged. Leaving the loop by a break, or a
// failed first solution, leads to the warning at the end, which sets word 9 of the record to 1 and
// status to -1.
void RESPO8_SHE(int c, DresRec& rec, int& status) {
  status = 0;
  GmShell& sh = GM_SHELL();
  GmLayers& g = GM_LAYERS();
  const SectionCurRecord& sc = SECTION_CUR();
  sh.fail.assign(164, ' ');
  sh.newton = sh.profiles = 0;
  sh.profiled = false;
  float loads[8];
  for (int k = 0; k < 8; ++k) loads[k] = rec_f(rec, 11 + k);
  sh.v[0] = loads[6];
  sh.v[1] = loads[7];
  CMPGM_LOAD_CUR(GM_CASE().concrete_set);
  const int gr = GM_SET_CUR().word_i(CmpgmRec::GR), fr = GM_SET_CUR().word_i(CmpgmRec::FR);
  const float ttol = thickness_tolerance();
  sh.te = sc.thickness() - ttol;
  const float ar = sc.word_f(StirrupWords::kArea);
  sh.kz = static_cast<double>(ar) * sc.word_f(StirrupWords::kModulus);
  // Without stirrups kz is zero and the thickness balance cannot carry shear, so a shear force
  // above 1 in either direction ends the run with a message.
  if (ar == 0.0f && (std::fabs(loads[6]) > 1.0f || std::fabs(loads[7]) > 1.0f)) {
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.set(2, " *** ERROR in MCFT calculations");
    plat::Line l3, l4;
    l3 << A("      Shear forces present: V1=") << F(9, 1, loads[6]) << A(" AND V2=") << F(9, 1, loads[7]);
    l4 << A("      But no stirrup specified for section:  PA=") << A(sc.part(), 8) << A("  FS=") << I(4, sc.f_section())
       << A("  HS=") << I(4, sc.h_section());
    mb.set(3, l3);
    mb.set(4, l4);
    mb.set(5, "     Please include stirrup by use of SRTYP & SRLOC");
    mb.blank(6);
    ERROR_STOP(6);
  }
  const bool shear = loads[6] != 0.0f || loads[7] != 0.0f;
  for (double& v : sh.x) v = 0.0;
  // A normal-weight grade starts from the strains that RESPO finds.
  if (gr > 0) {
    int st = 0;
    float strains[12] = {}, values[8] = {};
    RESPO(c, loads, st, strains, values);
    if (st < 0) {
      mess_buf().set(2, " ***ERROR met for MCFT: first iteration failed");
      ERROR_STOP(2);
    }
    for (int k = 0; k < 6; ++k) sh.x[k] = strains[k];
  }
  // Fibre concrete starts from an elastic plate of thickness te. For example N1 = 3000 kN/m alone,
  // with a modulus of 3e7 kPa and te = 0.5, gives eps1 = 2e-4 and eps2 = -nu times that.
  if (fr > 0) {
    const double e = DEPAR_BLOCK().real(DeparBlock::kEMod), nu = DEPAR_BLOCK().real(DeparBlock::kPRat);
    const double t = sh.te, t3 = t * t * t;
    sh.x[0] = (loads[0] - nu * loads[1]) / (e * t);
    sh.x[1] = (loads[1] - nu * loads[0]) / (e * t);
    sh.x[2] = (2.0 + 2.0 * nu) * loads[2] / (e * t);
    sh.x[3] = 12.0 * (loads[3] - nu * loads[4]) / (e * t3);
    sh.x[4] = 12.0 * (loads[4] - nu * loads[3]) / (e * t3);
    sh.x[5] = 12.0 * (2.0 + 2.0 * nu) * loads[5] / (e * t3);
  }
  const float p1 = rec_f(rec, 5), p2 = rec_f(rec, 7);
  for (int i = 1; i <= g.nlay; ++i) {
    ClayRec& l = layer(i);
    const double z = l[ClayRec::kZ];
    const auto zeta = static_cast<float>(z / sh.te);
    // Linear between p1 at zeta = -0.5 and p2 at 0.5: with 200 and 100 the middle of the section
    // gets 150.
    l[ClayRec::kWater] = (zeta + 0.5f) * p2 + (0.5f - zeta) * p1;
    l[ClayRec::kEps] = sh.x[0] - z * sh.x[3];
    l[ClayRec::kEps + 1] = sh.x[1] - z * sh.x[4];
    l[ClayRec::kEps + 2] = 0.0;
    l[ClayRec::kEps + 3] = sh.x[2] - z * sh.x[5];
    l[ClayRec::kShape13] = l[ClayRec::kShape23] = 0.0;
    if (in_stirrup_range(i)) {
      // Start profile before any stress profile is known: a parabola with 1.5 at mid-depth and 0
      // at zeta = -0.5 and 0.5, whose mean over that depth is 1. Layers outside the stirrup range
      // start with shape 0.
      l[ClayRec::kShape13] = l[ClayRec::kShape23] = 1.5 - 6.0 * static_cast<double>(zeta) * zeta;
      l[ClayRec::kGamma13] = l[ClayRec::kGamma23] = 0.0;
      for (int k = 0; k < 7; ++k) l[ClayRec::kStirrup + k] = 0.0;
    }
  }
  sh.water = false;
  int st = 0;
  // The first solution leaves the water out. It is added once the shear profile has settled, so
  // that the pressure meets a crack pattern already found under the loads.
  RESPO8_SOL(false, rec, st);
  if (st >= 0) {
    double gprev = 0.0;
    for (int pass = 0;; ++pass) {
      // Stored before SHEARS_PRO replaces the two mean shear strains, so the record holds the
      // strains that the last RESPO8_SOL balanced.
      rec_set_f(rec, 38, static_cast<float>(sh.x[6]));
      rec_set_f(rec, 39, static_cast<float>(sh.x[7]));
      for (int k = 0; k < 6; ++k) rec_set_f(rec, 40 + k, static_cast<float>(sh.x[k]));
      double gnew = gprev;
      bool settled = true;
      if (shear) {
        SHEARS_PRO(st);
        if (st < 0) break;
        gnew = 0.0;
        for (int i = 1; i <= g.nlay; ++i) {
          const ClayRec& l = layer(i);
          gnew = std::max(gnew, std::hypot(l[ClayRec::kGamma13], l[ClayRec::kGamma23]));
        }
        if (pass + 1 > 100) {
          set_fail("   for developer : too many shear profile loops in MCFT3D_SHE");
          st = -1;
          break;
        }
        // The profile has settled when the largest layer shear strain changes by no more than 1e-5
        // between passes. Without shear forces there is no profile and the first pass counts as
        // settled.
        settled = std::fabs(gnew - gprev) <= 1e-5;
      }
      if (settled) {
        // Switching the water on demands another solution and another settled pass. The flag makes
        // this happen once, after which the next settled pass returns.
        if ((p1 != 0.0f || p2 != 0.0f) && !sh.water) {
          sh.water = true;
        } else {
          return;
        }
      }
      RESPO8_SOL(sh.water, rec, st);
      if (st < 0) break;
      gprev = gnew;
    }
  }
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "***WARNING : iteration failure in subr. RESPO8_SHE");
  mb.set(3, sh.fail);
  plat::Line l4;
  l4 << A("             PA=") << A(sc.part(), 8) << A("  FS=") << I(4, sc.f_section()) << A("  HS=")
     << I(4, sc.h_section()) << A("  DEC=") << I(4, c);
  mb.set(4, l4);
  MESS_PRI(4);
  count_warning();
  rec_set_i(rec, 9, 1);
  status = -1;
}

}  // namespace ktr
