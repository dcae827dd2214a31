/*
 * Evaluates the solved shell state of a section and packs it into its result record. CLAY_RES
 * gives the principal concrete values of one layer, and RLAY_RES the bar stresses at the cracks,
 * including what the concrete hands over there. gm_result_compose calls CLAY_RES for the layers in
 * turn and then RLAY_RES, which also leaves stirrup values on the layer records; the governing
 * stirrup layer is picked from these afterwards, so that order matters. The strains come from
 * GM_SHELL and GM_LAYERS and must be those of the case in GM_CASE.
 */
#include "program/generalmethod/gm_results.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_kernel.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_shell.h"
#include "program/generalmethod/gm_work.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

constexpr double kDeg = 180.0 / M_PI;

ClayRec& gm_results_layer(int i) { return GM_LAYERS().clay[static_cast<std::size_t>(i - 1)]; }

void put_f(GmResultRecord& r, int w, double v) { r[static_cast<std::size_t>(w)] = std::bit_cast<std::uint32_t>(static_cast<float>(v)); }
void put_text4(GmResultRecord& r, int w, std::string_view s) {
  // Right-adjusted, blank-filled.
  std::string t(trimmed(s).substr(0, 4));
  t.insert(0, 4 - t.size(), ' ');
  std::memcpy(&r[static_cast<std::size_t>(w)], t.data(), 4);
}

// Limit state 1 divides by MFU and 2 by MFA; other codes leave the strength undivided.
double factor(int ls, const CmpgmRec& s) {
  return ls == 1 ? s.word_f(CmpgmRec::MFU) : (ls == 2 ? s.word_f(CmpgmRec::MFA) : 1.0);
}

// The bar coordinate shifted by the tolerances, as the shell response places it.
float shifted(float z) {
  const DeparBlock& dp = DEPAR_BLOCK();
  const float tol = dp.real(DeparBlock::kZTol) + 0.5f * tolerance_in_use();
  if (z > 0.0f) z = z - tol;
  if (z < 0.0f) z = z + tol;
  return z;
}

}  // namespace

void CLAY_RES(int c, int li, double out[3][9], double strains[4]) {
  (void)c;
  const GmLayers& g = GM_LAYERS();
  const GmShell& sh = GM_SHELL();
  CMPGM_LOAD_CUR(GM_CASE().concrete_set);
  const CmpgmRec& s = GM_SET_CUR();
  const double gam = factor(GM_CASE().ls, s);
  const double ftc = s.word_f(CmpgmRec::FTC) / gam, epu = s.word_f(CmpgmRec::UEP), ept = s.word_f(CmpgmRec::EPT);
  const ClayRec& l = gm_results_layer(li);
  double e[6], z;
  // The two outer layers are evaluated at the section faces instead of their middles, with the
  // plane-section strains and no thickness or transverse shear strain. Inner layers use the
  // strains stored by the solution, their shear being shape factor times mean shear strain.
  if (li == 1 || li == g.nlay) {
    const double h = SECTION_CUR().thickness();
    z = li == 1 ? -0.5 * h : 0.5 * h;
    e[0] = sh.x[0] - z * sh.x[3];
    e[1] = sh.x[1] - z * sh.x[4];
    e[2] = 0.0;
    e[3] = sh.x[2] - z * sh.x[5];
    e[4] = e[5] = 0.0;
  } else {
    z = l[ClayRec::kZ];
    e[0] = l[ClayRec::kEps];
    e[1] = l[ClayRec::kEps + 1];
    e[2] = l[ClayRec::kEps + 2];
    e[3] = l[ClayRec::kEps + 3];
    e[4] = l[ClayRec::kShape13] * sh.x[6];
    e[5] = l[ClayRec::kShape23] * sh.x[7];
  }
  for (int k = 0; k < 4; ++k) strains[k] = e[k];
  double w[3], o[36], sig[6], sec[3], cap[3], soft[3];
  PRINC3_DP(e, w, o);
  LAYER_PSTR(li, w, sig, sec, cap, soft);
  const double* v = GM_PDIR();
  for (int j = 0; j < 3; ++j) {
    double d[3];
    // Tiny components are set to zero so that a direction along the thickness reports alfa = 0 and
    // not the angle of rounding noise.
    for (int k = 0; k < 3; ++k) d[k] = std::fabs(v[3 * j + k]) < 1e-6 ? 0.0 : v[3 * j + k];
    double alfa = kDeg * std::atan2(d[1], d[0]);
    // A principal direction has no sense, so the angle is folded into -90 to 90 degrees: d = (-1,
    // 1) gives 135 and is reported as -45.
    if (alfa > 90.0) alfa -= 180.0;
    if (alfa < -90.0) alfa += 180.0;
    const double theta = kDeg * std::atan2(d[2], std::sqrt(d[0] * d[0] + d[1] * d[1]));
    double su, eu, ureps;
    if (w[j] < 0.0) {
      su = soft[j];
      eu = 1000.0 * epu;
      ureps = w[j] / epu;
    } else {
      su = ftc;
      eu = 1000.0 * ept;
      ureps = w[j] / ept;
    }
    double ursig = su != 0.0 ? sig[j] / su : 0.0;
    if (w[j] >= 0.0 && !(ftc > 0.0)) ursig = 0.0;
    const double row[9] = {z, alfa, theta, sig[j], su, ursig, 1000.0 * w[j], eu, ureps};
    for (int k = 0; k < 9; ++k) out[j][k] = row[k];
  }
}

// Works in stages: bar stresses at the average strain, sums over four bar groups, the tension and
// crack shear that the cracked layers hand to these groups, and the share of each bar. Bars that
// are not in tension get no share. The results go by bar index, so a bar without area leaves its
// row as the caller cleared it.
void RLAY_RES(float rebar[30][7], float tendon[30]) {
  (void)tendon;
  const GmShell& sh = GM_SHELL();
  const GmLayers& g = GM_LAYERS();
  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, 30);
  const int ls = GM_CASE().ls;
  const double* x = sh.x;
  float A[4] = {}, R[4] = {}, M[4] = {};
  int group[30] = {};
  float eps_of[30] = {}, sig_of[30] = {}, fsu_of[30] = {};
  for (int j = 0; j < nr; ++j) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
    const float a = r.area();
    if (!(a > 0.0f)) continue;
    const double z = r.x3(), c = r.d1(), s = r.d2();
    const auto eps = static_cast<float>((x[0] - z * x[3]) * c * c + (x[1] - z * x[4]) * s * s + (x[2] - z * x[5]) * c * s);
    RebarResult rr{};
    REBAR_STR(r.material(), ls, eps, rr);
    const float sig = rr[0], fsy = rr[3], fsu = rr[4];
    float* e = rebar[j];
    e[0] = eps;
    e[1] = sig;
    e[2] = e[3] = 0.0f;
    e[4] = sig;
    // The total starts as the average stress, so the rows are complete when the function returns
    // early for fibre concrete or an uncracked section.
    e[5] = fsu;
    e[6] = sig / fsu;
    eps_of[j] = eps;
    sig_of[j] = sig;
    fsu_of[j] = fsu;
    if (eps > 0.0f) {
      const bool one = s * s <= c * c;
      // Groups 0 and 1 are direction 1 below and above mid-depth, 2 and 3 the same for direction
      // 2. A bar mainly along 2 at z = 0.4 gets gi = 3 and group 4, since group 0 marks a bar left
      // out.
      const int gi = (one ? 0 : 2) + (z < 0.0 ? 0 : 1);
      const auto q = static_cast<float>(one ? c * c : s * s);
      group[j] = gi + 1;
      A[gi] += a * q;
      // R is the force the group can still take before its bars reach fsy, counted as zero for a
      // bar already beyond it.
      R[gi] += std::max(0.0f, (fsy - sig) * a) * q;
      M[gi] += a * q * static_cast<float>(z);
    }
  }
  CMPGM_LOAD_CUR(GM_CASE().concrete_set);
  const CmpgmRec& set = GM_SET_CUR();
  if (set.word_i(CmpgmRec::GR) == 0) return;
  const double epc = set.word_f(CmpgmRec::EPC);
  auto layer_vector = [&](int i, double e[6]) {
    const ClayRec& l = gm_results_layer(i);
    e[0] = l[ClayRec::kEps];
    e[1] = l[ClayRec::kEps + 1];
    e[2] = l[ClayRec::kEps + 2];
    e[3] = l[ClayRec::kEps + 3];
    e[4] = l[ClayRec::kShape13] * x[6];
    e[5] = l[ClayRec::kShape23] * x[7];
  };
  int b = 0, en = 0;
  for (int i = 1; i <= g.nlay; ++i) {
    double e[6], w[3], o[36];
    layer_vector(i, e);
    PRINC3_DP(e, w, o);
    if (w[2] > epc) {
      // The largest principal strain decides whether a layer is cracked; b and en end as the first
      // and last such layer.
      if (b == 0) b = i;
      en = i;
    }
  }
  if (b == 0) return;
  const float zb = static_cast<float>(gm_results_layer(b)[ClayRec::kZ]), ze = static_cast<float>(gm_results_layer(en)[ClayRec::kZ]);
  // Each group acts at its area centroid. An empty group takes the outermost cracked layer on its
  // side instead, so that the lever arm below still exists.
  const float c1 = A[0] > 0 ? M[0] / A[0] : zb, c2 = A[1] > 0 ? M[1] / A[1] : ze, c3 = A[2] > 0 ? M[2] / A[2] : zb,
              c4 = A[3] > 0 ? M[3] / A[3] : ze;
  // Bars and cracked layers all at one height give no lever: no tension or shear to share.
  const float f12 = c2 != c1 ? 1.0f / (c2 - c1) : 0.0f, f34 = c4 != c3 ? 1.0f / (c4 - c3) : 0.0f;
  float T[4] = {}, S[4] = {}, D[4] = {};
  const SectionCurRecord& sc = SECTION_CUR();
  const double ar = sc.word_f(StirrupWords::kArea), esk = sc.word_f(StirrupWords::kModulus),
               fsy_st = sc.word_f(StirrupWords::kYield);
  const double gst = ls == 1 ? sc.word_f(StirrupWords::kMfu) : (ls == 2 ? sc.word_f(StirrupWords::kMfa) : 1.0);
  for (int i = 1; i <= g.nlay; ++i) {
    ClayRec& l = gm_results_layer(i);
    double e[6], w[3], o[36], sig[6], sec[3], cap[3], soft[3];
    layer_vector(i, e);
    PRINC3_DP(e, w, o);
    LAYER_PSTR(i, w, sig, sec, cap, soft);
    // Cleared before the crack test, so an uncracked layer cannot keep stirrup values from an
    // earlier evaluation.
    for (int k = 0; k < 7; ++k) l[ClayRec::kStirrup + k] = 0.0;
    if (!(w[0] > epc || w[1] > epc || w[2] > epc)) continue;
    const double* v = GM_PDIR();
    const float z = static_cast<float>(l[ClayRec::kZ]), t = static_cast<float>(l[ClayRec::kT]);
    // Lever rule between the two group centroids. With c1 = -0.4, c2 = 0.4, z = -0.2 and t = 0.1
    // the weights times f12 are 0.075 and 0.025, which add up to t.
    const float w1 = (c2 - z) * t, w2 = (z - c1) * t, w3 = (c4 - z) * t, w4 = (z - c3) * t;
    const bool in_range = i >= g.first_stirrup && i <= g.last_stirrup;
    for (int k = 0; k < 3; ++k) {
      const double vmax = cap[k];
      if (!(vmax > 0.0)) continue;
      const auto f = static_cast<float>(sig[k]);
      const double l1 = std::fabs(v[3 * k]), l2 = std::fabs(v[3 * k + 1]), l3 = std::fabs(v[3 * k + 2]);
      const bool z1 = l1 < 0.01, z2 = l2 < 0.01, z3 = l3 < 0.01;
      // The crack normal selects the case: along direction 1, along 2, along the thickness,
      // inclined to the thickness (stirrups cross the crack), or oblique within the plane. A
      // cosine below 0.01 counts as zero. The order matters, as the later branches divide by
      // cosines that the earlier ones have shown to be large enough.
      if (z2 && z3) {
        if (A[0] > 0) T[0] += w1 * f * f12;
        if (A[1] > 0) T[1] += w2 * f * f12;
      } else if (z1 && z3) {
        if (A[2] > 0) T[2] += w3 * f * f34;
        if (A[3] > 0) T[3] += w4 * f * f34;
      } else if (z1 && z2) {
        // Along the thickness: no contribution.
      } else if (!z3) {
        double tau1 = 0.0, tau2 = 0.0;
        if (in_range) {
          const double rho = std::max(ar, 1e-6), save = esk * l[ClayRec::kEps + 2], sftc = f / rho;
          double kk = 0.0;
          if (sftc > 0.0) {
            // Limits the crack shear by what the stirrups can balance. When capv governs, kk
            // becomes save + sftc and the total stirrup stress is zero. With l1 = l3, rho = 0.002,
            // save = sftc = 200000 kPa and vmax = 300 kPa the limit is 800, so vmax governs, kk is
            // 150000 and the total 250000 kPa.
            const double capv = l3 * rho * (save + sftc);
            if (l1 > l2) {
              const double vv = std::min(vmax, capv / l1);
              tau1 = l3 * vv / l1;
              kk = l1 * vv / (l3 * rho);
            } else {
              const double vv = std::min(vmax, capv / l2);
              tau2 = l3 * vv / l2;
              kk = l2 * vv / (l3 * rho);
            }
          }
          const double tot = save + sftc - kk, ult = fsy_st / gst;
          const double words[7] = {1000.0 * l[ClayRec::kEps + 2], save, sftc, -kk, tot, ult, tot / ult};
          for (int q = 0; q < 7; ++q) l[ClayRec::kStirrup + q] = words[q];
        }
        if (A[0] > 0) {
          T[0] += w1 * f * f12;
          S[0] += w1 * static_cast<float>(tau1) * f12;
        }
        if (A[1] > 0) {
          T[1] += w2 * f * f12;
          S[1] += w2 * static_cast<float>(tau1) * f12;
        }
        if (A[2] > 0) {
          T[2] += w3 * f * f34;
          S[2] += w3 * static_cast<float>(tau2) * f34;
        }
        if (A[3] > 0) {
          T[3] += w4 * f * f34;
          S[3] += w4 * static_cast<float>(tau2) * f34;
        }
      } else {
        // Both cosines are at least 0.01 here. A crack normal whose cosines differ by more than
        // the factor 2.5 adds neither tension nor shear to the groups.
        const double r = std::max(l1 / l2, l2 / l1);
        if (r > 2.5) continue;
        // Shear along the crack relieves one direction and loads the other, hence the opposite
        // signs; at 45 degrees they are -vmax and +vmax. D collects this as a reserve and enters S
        // through k below.
        const auto q1 = static_cast<float>(-vmax * l2 / l1), q2 = static_cast<float>(vmax * l1 / l2);
        if (A[0] > 0) {
          T[0] += w1 * f * f12;
          D[0] += w1 * q1 * f12;
        }
        if (A[1] > 0) {
          T[1] += w2 * f * f12;
          D[1] += w2 * q1 * f12;
        }
        if (A[2] > 0) {
          T[2] += w3 * f * f34;
          D[2] += w3 * q2 * f34;
        }
        if (A[3] > 0) {
          T[3] += w4 * f * f34;
          D[3] += w4 * q2 * f34;
        }
      }
    }
  }
  bool exceeded = false;
  // The crack shear in D is mobilized when at least one group would otherwise go beyond its yield
  // reserve.
  for (int q = 0; q < 4; ++q) exceeded |= T[q] + S[q] > R[q];
  if (exceeded) {
    float k = 0.0f;
    for (int j = 0; j < nr; ++j) {
      const int gi = group[j] - 1;
      if (gi < 0 || !(eps_of[j] > 1e-6f)) continue;
      float m = fsu_of[j] - ((S[gi] + T[gi]) / A[gi] + sig_of[j]);
      // Only a bar short of strength moves k, and only through a crack-shear term it has.
      if (!(m < 0.0f)) continue;
      const float d = D[gi] / A[gi];
      if (d == 0.0f) continue;
      // m is the stress shortage, a negative number, and d the full crack-shear stress of the
      // group. A shortage of -50000 with d = -100000 gives k = 0.5, so S changes by -50000 and
      // closes the gap. k stays within -1 and 1, the full shear in either sense.
      m /= d;
      k = d > 0.0f ? std::max(std::min(k, m), -1.0f) : std::min(std::max(k, m), 1.0f);
    }
    for (int q = 0; q < 4; ++q) S[q] += k * D[q];
  }
  for (int j = 0; j < nr; ++j) {
    const int gi = group[j] - 1;
    if (gi < 0 || !(eps_of[j] > 1e-6f)) continue;
    float* e = rebar[j];
    e[2] = T[gi] / A[gi];
    e[3] = S[gi] / A[gi];
    e[4] = sig_of[j] + e[2] + e[3];
    e[6] = e[4] / fsu_of[j];
  }
}

// Fills the record from zero, so a block without a fitting value, such as compression in a section
// fully in tension, stays zero. On a failed response the utilization words alone are set, to the
// value UFai, and the strains are not evaluated.
void gm_result_compose(int c, int status, GmResultRecord& rec) {
  rec.fill(0u);
  rec[0] = static_cast<std::uint32_t>(status);
  const GmLayers& g = GM_LAYERS();
  const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
  if (status != 0) {
    // These are the last words of the six concrete blocks, starting at 1, 8, 15, 22, 29 and 36.
    // The bar blocks have 11 words from 43 on, so the second bar starts at 54 and has its ratio at
    // 64; word 412 is the stirrup ratio.
    for (int w : {7, 14, 21, 28, 35, 42}) put_f(rec, w, ufai);
    for (int j = 0; j < 30; ++j) put_f(rec, 43 + 11 * j + 10, ufai);
    put_f(rec, 412, ufai);
    return;
  }
  // Compression blocks end with the stress ratio and tension blocks with the strain ratio, so the
  // nine values of CLAY_RES are reordered and two of them dropped.
  auto put_comp = [&](int base, const double* d) {
    const double v[7] = {d[0], d[1], d[2], d[6], d[3], d[4], d[5]};
    for (int k = 0; k < 7; ++k) put_f(rec, base + k, v[k]);
  };
  auto put_tens = [&](int base, const double* d) {
    const double v[7] = {d[0], d[1], d[2], d[3], d[6], d[7], d[8]};
    for (int k = 0; k < 7; ++k) put_f(rec, base + k, v[k]);
  };
  double out[3][9], strains[4];
  auto face = [&](int li, int comp_base, int tens_base) {
    CLAY_RES(c, li, out, strains);
    int ci = -1, ti = -1;
    for (int j = 0; j < 3; ++j) {
      // At a face the largest compressive stress is chosen, whereas the inner layers below are
      // compared by stress ratio. Tension goes by strain ratio in both.
      if (out[j][3] < 0.0 && (ci < 0 || out[j][3] < out[ci][3])) ci = j;
      if (out[j][6] > 0.0 && out[j][8] > 0.0 && (ti < 0 || out[j][8] > out[ti][8])) ti = j;
    }
    if (ci >= 0) put_comp(comp_base, out[ci]);
    if (ti >= 0) put_tens(tens_base, out[ti]);
  };
  face(1, 1, 22);
  double best_c = 0.0, best_t = 0.0;
  for (int li = 2; li <= g.nlay - 1; ++li) {
    CLAY_RES(c, li, out, strains);
    for (int j = 0; j < 3; ++j) {
      if (out[j][3] < 0.0 && out[j][5] > best_c) {
        best_c = out[j][5];
        put_comp(8, out[j]);
      }
      if (out[j][6] > 0.0 && out[j][8] > best_t) {
        best_t = out[j][8];
        put_tens(29, out[j]);
      }
    }
  }
  face(g.nlay, 15, 36);
  float rebar[30][7] = {}, tendon[30] = {};
  RLAY_RES(rebar, tendon);
  const RlaySec& rl = RLAY_SEC();
  for (int j = 0; j < std::min(rl.count, 30); ++j) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
    const int b = 43 + 11 * j;
    put_text4(rec, b, r.label());
    put_f(rec, b + 1, r.area());
    put_f(rec, b + 2, shifted(r.x3()));
    put_f(rec, b + 3, r.angle());
    put_f(rec, b + 4, 1000.0 * rebar[j][0]);
    for (int k = 1; k < 7; ++k) put_f(rec, b + 4 + k, rebar[j][k]);
  }
  const SectionCurRecord& sc = SECTION_CUR();
  put_text4(rec, 403, sc.text(StirrupWords::kLabel, 4));
  put_f(rec, 404, sc.word_f(StirrupWords::kArea));
  int gov = 0;
  double best = 0.0;
  // The governing layer has the largest stress ratio; if no ratio is positive, the largest stirrup
  // strain decides. A first_stirrup of 0 means no layer lies above the lowest bar, and the loop
  // ends at once.
  for (int word : {ClayRec::kStirrup + 6, ClayRec::kStirrup}) {
    for (int i = g.first_stirrup; i <= g.last_stirrup && i >= 1; ++i)
      if (gm_results_layer(i)[word] > best) {
        best = gm_results_layer(i)[word];
        gov = i;
      }
    if (gov != 0) break;
  }
  if (gov != 0) {
    put_f(rec, 405, gm_results_layer(gov)[ClayRec::kZ]);
    for (int k = 0; k < 7; ++k) put_f(rec, 406 + k, gm_results_layer(gov)[ClayRec::kStirrup + k]);
  }
}

void RESULT_CRE(int n, int c, int status) {
  GmResultRecord rec;
  gm_result_compose(c, status, rec);
  gm_result_put(gm_result_number(n, c), rec);
}

void gm_result_clear(int n, int c) { gm_result_put(gm_result_number(n, c), GmResultRecord{}); }

}  // namespace ktr
