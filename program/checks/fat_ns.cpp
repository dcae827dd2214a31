// FAT_NS: the NS3473 fatigue check of one fatigue case of the current section, with the
// principal strains, the cycle counting, the steel S-N damage and the shear capacity per
// direction.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/checks/fatigue_check.h"
#include "program/checks/fatigue_data.h"
#include "program/checks/fatigue_record.h"
#include "program/checks/respo.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpns.h"
#include "program/materials/concrete_result.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/rmpns.h"
#include "program/materials/rmpos.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/projectfiles/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRadPerDeg = kPi / 180.0f;
constexpr int kDirs = 18;
constexpr int kMaxLayers = 30;

// Strain of direction (C, S) at depth z of the strains s.
inline float dir_strain(const float s[6], float z, float C, float S) {
  return C * C * (s[0] - z * s[3]) + S * S * (s[1] - z * s[4]) + S * C * (s[2] - z * s[5]);
}

// The section line of the shear-capacity messages.
std::string section_line() {
  const SectionCurRecord& sc = SECTION_CUR();
  std::string l = "    Section id.    : PART=";
  plat::put_A(l, 8, sc.part());
  l += "   FS=";
  plat::put_I(l, 4, sc.f_section());
  l += "   HS=";
  plat::put_I(l, 4, sc.h_section());
  return l;
}

void no_capacity(bool with_blank) {
  MessBuf& mb = mess_buf();
  int n = 0;
  if (with_blank) mb.set(++n, "");
  mb.set(++n, " ***ERROR in shear fatigue : no shear capasity available");
  mb.set(++n, section_line());
  MESS_PRI(n);
}

[[noreturn]] void too_many_layers(const char* what, int n) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR in fatigue check : too many ").append(what).append(" layers in section"));
  mb.set(3, label_int("    layers found, max=30 :", 6, n));
  mb.set(4, section_line());
  ERROR_STOP(4);
}

// The layer coordinate moved toward the mid-plane by the tolerances.
inline float shifted(float z, float t_tol, float z_tol) {
  if (z > 0.0f) z = z - z_tol - 0.5f * t_tol;
  if (z < 0.0f) z = z + 0.5f * t_tol + z_tol;
  return z;
}

// The S-N exponent of concrete with the enhancement above X.
inline float enhanced(float log_n, float x) {
  return log_n > x ? log_n * (1.0f + 0.2f * (log_n - x)) : log_n;
}

// The damage of the steel history h (MPa) of one block: each counted cycle when the range
// exceeds dsig_l and at least 4 turning points are found, else one cycle of the full range.
// `peak_hits` is set when a counted peak (or the single cycle's upper value) reaches fy.
float history_damage(const float* h, int np, float smax, float smin, float dsig_l, float n, float c3, float c4,
                     float el, float fy, bool& yields) {
  const float dsig = std::fabs(smax - smin);
  double nf = 0.0;
  if (dsig > dsig_l && np >= 1) {
    float t[fatigue::MAX_PHASES];
    const int m = fatigue::turning_points(h, np, true, t);
    if (m >= 4) {
      fatigue::Cycle cy[fatigue::MAX_PHASES / 2 + 1];
      const int nc = fatigue::count_cycles(t, m, cy);
      float d = 0.0f;
      for (int i = 0; i < nc; ++i) {
        d += fatigue::steel_damage(cy[i].range, n, c3, c4, el, nf);
        if (cy[i].peak >= fy) yields = true;
      }
      return d;
    }
  }
  if (smax >= fy) yields = true;
  return fatigue::steel_damage(dsig, n, c3, c4, el, nf);
}

}  // namespace

// ---- kernels ------------------------------------------------------------------------------

void PSTRAIN_Z(float z, const float s[6], float out[3]) {
  const float a = s[0] - z * s[3];
  const float b = s[2] - z * s[5];
  const float c = s[1] - z * s[4];
  const float th = (b == 0.0f && a == c) ? 0.0f : 0.5f * std::atan2(b, a - c);
  const float co = std::cos(th), si = std::sin(th);
  const float g = co * co * a + si * si * c + si * co * b;
  const float q = si * si * a + co * co * c - si * co * b;
  if (q > g) {
    out[0] = g;
    out[1] = q;
    out[2] = th;
  } else {
    out[0] = q;
    out[1] = g;
    out[2] = th + 0.5f * kPi;
  }
}

namespace fatigue {

int turning_points(const float* h, int n, bool threshold, float* t) {
  int m = 0;
  for (int k = 0; k < n && m < MAX_PHASES; ++k) {
    const float prev = h[(k + n - 1) % n];
    const float next = h[(k + 1) % n];
    const float p = (h[k] - prev) * (next - h[k]);
    if (p < 0.0f && (!threshold || std::fabs(p) > 0.001f)) t[m++] = h[k];
  }
  return m;
}

int count_cycles(const float* t, int m, Cycle* out) {
  // t_0 = t_M and t_(M+1) = t_1, the turning points numbered from 1.
  const auto at = [&](int i) { return i == 0 ? t[m - 1] : (i == m + 1 ? t[0] : t[i - 1]); };
  const bool first_is_peak = t[0] > t[1];
  const int nc = m / 2;
  for (int i = 0; i < nc; ++i) {
    float peak, v1, v2;
    if (first_is_peak) {
      peak = at(2 * i + 1);
      v1 = at(2 * i);
      v2 = at(2 * i + 2);
    } else {
      peak = at(2 * i + 2);
      v1 = at(2 * i + 1);
      v2 = at(2 * i + 3);
    }
    const float lower = std::min(v1, v2);
    out[i] = Cycle{peak, lower, std::fabs(peak - lower)};
  }
  return nc;
}

float steel_damage(float r, float n, float c3, float c4, float el, double& n_fail) {
  // A constant stress has no cycle (and no logarithm).
  if (!(r > 0.0f)) {
    n_fail = 0.0;
    return 0.0f;
  }
  const float log_n = c3 - c4 * std::log10(r);
  n_fail = std::pow(10.0, static_cast<double>(log_n));
  if (log_n > el) return 0.0f;
  return static_cast<float>(static_cast<double>(n) / n_fail);
}

}  // namespace fatigue

void REB_RAT(int L, const float s[6], float& ratio) {
  const RlayRec& r = RLAY_SEC().rec[static_cast<std::size_t>(L - 1)];
  const float c = r.d1(), sn = r.d2(), t = r.slope();
  const float z = r.x3();
  const float eps = (c * c * (s[0] - z * s[3]) + sn * sn * (s[1] - z * s[4]) + c * sn * (s[2] - z * s[5])) *
                    (1.0f + t * t);
  ratio = 0.0f;
  if (D_COD() == DCOD_QVR) RMPOS_RAT(r.material(), eps, ratio);
  else RMPNS_RAT(r.material(), eps, ratio);
}

void FAT_SHE_NS(float As, float fsd, const float F[8], const float s[6], float h, float fcd, float ftd,
                float gamma, int& status, FatShear& out) {
  status = 0;
  const DeparBlock& dp = DEPAR_BLOCK();
  const float t_tol = dp.real(DeparBlock::kTTol), z_tol = dp.real(DeparBlock::kZTol);
  const RlaySec& rl = RLAY_SEC();
  const int nl = std::min(rl.count, static_cast<int>(rl.rec.size()));
  struct Lay {
    float area, z, c, s;
  };
  std::array<Lay, kMaxLayers> lay{};
  int nlay = 0;
  float z1 = 0.0f, z2 = 0.0f, rho1 = 0.0f, rho2 = 0.0f;
  for (int L = 1; L <= nl && nlay < kMaxLayers; ++L) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(L - 1)];
    if (!(r.area() > 0.0f)) continue;
    float ratio = 0.0f;
    REB_RAT(L, s, ratio);
    const float z = shifted(r.x3(), t_tol, z_tol);
    if (z < 0.0f) {
      z1 = std::min(z1, z);
      rho1 = std::max(rho1, ratio);
    } else if (z > 0.0f) {
      z2 = std::max(z2, z);
      rho2 = std::max(rho2, ratio);
    }
    lay[static_cast<std::size_t>(nlay++)] = Lay{r.area(), z, r.d1(), r.d2()};
  }
  const float d1 = 0.5f * h - z1, d2 = z2 + 0.5f * h;
  const float z12 = z2 - z1;
  const float k1 = As == 0.0f ? std::max(1.5f - d1, 1.0f) : 1.0f;
  const float k2 = As == 0.0f ? std::max(1.5f - d2, 1.0f) : 1.0f;
  const float rho_max = std::max(rho1, rho2);
  const float b_min = 0.666f * h;
  for (int j = 0; j < kDirs; ++j) {
    const float th = 10.0f * static_cast<float>(j) * kRadPerDeg;
    const float C = std::cos(th), S = std::sin(th);
    float A1 = 0.0f, A2 = 0.0f;
    for (int i = 0; i < nlay; ++i) {
      const Lay& l = lay[static_cast<std::size_t>(i)];
      const float p = l.c * C + l.s * S;
      const float a = l.area * p * p * p * p;
      if (l.z < 0.0f) A1 += a;
      else A2 += a;
    }
    const float N = F[0] * C * C + F[1] * S * S + 2.0f * F[2] * S * C;
    const float M = F[3] * C * C + F[4] * S * S + 2.0f * F[5] * S * C;
    const float V = F[6] * C + F[7] * S;
    const bool axial = std::fabs(N) / h >= 0.001f * ftd;
    const float sig_n = std::min(-N / h, 0.4f * fcd);
    // K only with a moment, L only with a tensile strength: neither divides by zero.
    const float K = M != 0.0f ? std::fabs(V) * 0.133f * h * h * sig_n / M : 0.0f;
    const float Lf = ftd > 0.0f ? 1.0f - N / (1.5f * ftd * h) : 0.0f;
    float Vc = 0.0f, z = 0.0f;
    const auto side = [&](float A, float d, float k, float rho, bool tension_test, float Ksigned) {
      Vc = std::min(A * 100000.0f / gamma + d * ftd, 2.0f * ftd * d) * 0.3f * k;
      z = 0.9f * d;
      if (!axial) return;
      if (N > 0.0f) {
        Vc = rho < 1.0f ? std::max(Lf * Vc, (1.0f - rho) * Vc) : 0.0f;
        z = tension_test ? z12 : 0.9f * d;
      } else {
        Vc = std::min(Vc + Ksigned, (0.25f * sig_n + k * ftd) * std::max(0.7f * d, b_min));
      }
    };
    if (M > 0.0f) {
      side(A1, d1, k1, rho1, M < N * 0.166f * h, K);
    } else if (M < 0.0f) {
      side(A2, d2, k2, rho2, -M < N * 0.166f * h, -K);
    } else {
      const float d = A1 >= A2 ? d1 : d2;
      const float k = As == 0.0f ? std::max(1.5f - d, 1.0f) : 1.0f;
      Vc = std::min((A1 + A2) * 100000.0f / gamma + d * ftd, 2.0f * ftd * d) * 0.3f * k;
      z = 0.9f * d;
      if (axial) {
        if (N > 0.0f) {
          Vc = rho_max < 1.0f ? std::max(Lf * Vc, (1.0f - rho_max) * Vc) : 0.0f;
          z = z12;
        } else {
          Vc = std::max(0.7f * d, b_min) * (0.25f * sig_n + k * ftd);
        }
      }
    }
    const float Vccd = 0.3f * fcd * z;
    float Vrd = 0.0f;
    if (As > 0.0f) Vrd += As * z * fsd;
    if (ftd != 0.0f) Vrd += Vc;
    if (!(Vrd > 0.0f) || !(Vccd > 0.0f)) {
      status = -1;
      return;
    }
    const std::size_t u = static_cast<std::size_t>(j);
    out.v[u] = V;
    out.vccd[u] = Vccd;
    out.ratio_c[u] = V / Vccd;
    out.vrd[u] = Vrd;
    out.ratio_t[u] = V / Vrd;
  }
}

// ---- the check ------------------------------------------------------------------------------

void FAT_NS(int k) {
  const int dc = design_counts().ndc + k;
  FatiEntry& e = fati_cur("FAT_NS");
  const SectionCurRecord& sc = SECTION_CUR();
  DeparBlock& dp = DEPAR_BLOCK();
  const FaparPar& fp = FAPAR_PAR();
  const float u_fat = dp.real(DeparBlock::kUFat);

  // Set-up.
  const float h = sc.thickness();
  float t = dp.real(DeparBlock::kTTol);
  if (dp.real(DeparBlock::kPTol) > 0.0f) {
    t = 0.01f * dp.real(DeparBlock::kPTol) * h;
    dp.set_real(DeparBlock::kTTol, t);
  }
  const float z_tol = dp.real(DeparBlock::kZTol);
  const float h_red = h - t;
  const float d_in = std::min(h_red, 0.3f);
  CmpnsRec con;
  CMPNS_RET(sc.concrete_set(), con);
  const float mff_c = con.word_f(CmpnsRec::MFF);
  const float fcd = con.word_f(CmpnsRec::FCN) / mff_c;
  float ftd = con.word_f(CmpnsRec::FTN) / mff_c;
  const float e_star = 0.8f * con.word_f(CmpnsRec::ECK) / mff_c;
  const float x_ct = fp.co[1] / (1.0f + 0.1f * fp.co[1]);
  const float dsig_l_reb = std::pow(10.0f, (fp.re[0] - fp.el) / fp.re[1]);
  const float dsig_l_sti = std::pow(10.0f, (fp.st[0] - fp.el) / fp.st[1]);
  const float As = sc.word_f(StirrupWords::kArea);
  const bool t_head = sc.word_i(StirrupWords::kTHead) == 1;
  const float fsd = As > 0.0f ? sc.word_f(StirrupWords::kYield) / sc.word_f(StirrupWords::kMff) : 0.0f;
  const float iwav = static_cast<float>(I_WAV());

  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  const int nrl = std::min(rl.count, static_cast<int>(rl.rec.size()));
  const int ntl = std::min(tl.count, static_cast<int>(tl.rec.size()));
  if (nrl > kMaxLayers) too_many_layers("rebar", nrl);
  if (ntl > kMaxLayers) too_many_layers("tendon", ntl);

  // Per-layer constants.
  std::array<float, kMaxLayers> fyd{}, z_reb{}, fpd{};
  for (int L = 0; L < nrl; ++L) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(L)];
    const SetTable<RmpnsRec>& rt = rmpns_table();
    int n = rt.first_with(RmpnsRec::ID, r.material());
    if (n == 0 && rt.count() > 0) n = 1;
    fyd[static_cast<std::size_t>(L)] =
        n > 0 ? 0.001f * rt.set(n).word_f(RmpnsRec::FSY) / rt.set(n).word_f(RmpnsRec::MFF) : INFINITY;
    z_reb[static_cast<std::size_t>(L)] = shifted(r.x3(), t, z_tol);
  }
  for (int T = 0; T < ntl; ++T) {
    std::array<float, 6> m{};
    TEMAT_RET(tl.rec[static_cast<std::size_t>(T)].word_i(TlayRec::MAT), m);
    fpd[static_cast<std::size_t>(T)] = 0.001f * m[0] / m[5];
  }

  std::array<float, 2> ms_con{};
  std::array<float, kMaxLayers> ms_reb{}, ms_ten{};
  std::array<bool, kMaxLayers> yld{};
  std::array<float, kDirs> ms_sht{}, ms_shc{};
  float ms_sti = 0.0f;
  bool shear_on = true;

  // Versions: the lowest and the next set bit of the REROV letters.
  const std::uint32_t grc = e.w[2];
  int v1 = 0, v2 = 0;
  for (int m = 1; m <= 30; ++m)
    if (grc & (1u << (m - 1))) {
      if (v1 == 0) v1 = m;
      else if (v2 == 0) v2 = m;
    }

  if (faver_section(sc.part(), sc.f_section(), sc.h_section())) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : the fatigue detail tables of FAVER sections are not available in this build");
    mb.set(3, section_line());
    ERROR_STOP(3);
  }

  const int bas_from = static_cast<int>(e.w[0]), bas_to = static_cast<int>(e.w[1]);
  const int np = std::clamp(static_cast<int>(e.w[3]), 0, fatigue::MAX_PHASES);
  std::array<float, fatigue::MAX_PHASES> phi{};
  for (int p = 0; p < np; ++p) phi[static_cast<std::size_t>(p)] = static_cast<float>(static_cast<int32_t>(e.w[4 + p]));

  const auto fail_all = [&] {
    fatrec::set(e, fatrec::kConcrete, u_fat);
    fatrec::set(e, fatrec::kConcrete + 1, u_fat);
    for (std::size_t L = 0; L < e.rlf.size() && L < static_cast<std::size_t>(nrl); ++L) {
      e.rlf[L] = u_fat;
      e.ers[L] = 0;   // no yield after a failed solution
    }
    for (std::size_t T = 0; T < e.tlf.size() && T < static_cast<std::size_t>(ntl); ++T) e.tlf[T] = u_fat;
    fatrec::set(e, fatrec::kShearT, u_fat);
    fatrec::set(e, fatrec::kShearC, u_fat);
    fatrec::set(e, fatrec::kStirrup, u_fat);
  };

  BasForces out{};
  std::array<std::array<float, 6>, fatigue::MAX_PHASES> st{};
  std::array<float, fatigue::MAX_PHASES> u{};
  for (int b = bas_from; b <= bas_to; ++b) {
    if (BAS_TAB().row(b) == nullptr) continue;
    BASCO_FOR(b, v1, out);
    const WavedRec* wd = WAVED_TAB().find(b);
    if (wd == nullptr) {
      MessBuf& mb = mess_buf();
      mb.set(2, "***ERROR found in WAVED/FATIG statement");
      std::string l = "   wave distribution not found : ";
      plat::put_I(l, 10, b);
      mb.set(3, l);
      ERROR_STOP(3);
    }
    for (int p = 1; p <= wd->nblk; ++p) {
      if (fp.nb > 0 && v2 != 0 && p > fp.nb) BASCO_FOR(b, v2, out);
      const float f = wd->blk[p - 1][0];
      const float n = wd->blk[p - 1][1];
      std::array<float, kDirs> t_max, t_min, c_max, c_min;
      t_max.fill(-1.0e6f);
      c_max.fill(-1.0e6f);
      t_min.fill(1.0e6f);
      c_min.fill(1.0e6f);

      for (int kp = 0; kp < np; ++kp) {
        const float a = phi[static_cast<std::size_t>(kp)] * kRadPerDeg;
        float F[8];
        for (int j = 0; j < 8; ++j)
          F[j] = out[BAS_G1 + j] + f * (out[BAS_G2 + j] * std::cos(a) + iwav * out[BAS_G3 + j] * std::sin(a));
        float strains[12] = {};
        float values[8] = {};
        int status = 0;
        RESPO(dc, F, status, strains, values);
        if (status < 0) {
          fail_all();
          return;
        }
        for (int j = 0; j < 8; ++j) F[j] += values[j];
        std::copy(strains + 6, strains + 12, st[static_cast<std::size_t>(kp)].begin());
        FatShear sh;
        bool checked = false;
        if (shear_on && std::hypot(F[6], F[7]) > 1.0f) {
          if (As > 0.0f) ftd = fp.cf * con.word_f(CmpnsRec::FTN) / mff_c;
          if (As == 0.0f && ftd == 0.0f) {
            no_capacity(true);
            shear_on = false;
          } else {
            int s2 = 0;
            FAT_SHE_NS(As, fsd, F, st[static_cast<std::size_t>(kp)].data(), h_red, fcd, ftd, mff_c, s2, sh);
            if (s2 < 0) {
              no_capacity(false);
              shear_on = false;
            } else {
              checked = true;
            }
          }
        }
        float uk = 0.0f;
        for (int j = 0; j < kDirs; ++j) {
          const std::size_t q = static_cast<std::size_t>(j);
          const float rt = checked ? sh.ratio_t[q] : 0.0f;
          const float rc = checked ? sh.ratio_c[q] : 0.0f;
          t_max[q] = std::max(t_max[q], rt);
          t_min[q] = std::min(t_min[q], rt);
          c_max[q] = std::max(c_max[q], rc);
          c_min[q] = std::min(c_min[q], rc);
          uk = std::max(uk, std::fabs(rt));
        }
        u[static_cast<std::size_t>(kp)] = uk;
      }
      if (np == 0) continue;

      // Concrete faces.
      for (int face = 0; face < 2; ++face) {
        const float zf = face == 0 ? -0.5f * h_red : 0.5f * h_red;
        const float zi = face == 0 ? zf + d_in : zf - d_in;
        int ks = 0;
        float eps_c = 0.0f, th = 0.0f;
        for (int kp = 0; kp < np; ++kp) {
          float ps[3];
          PSTRAIN_Z(zf, st[static_cast<std::size_t>(kp)].data(), ps);
          if (kp == 0 || ps[0] < eps_c) {
            eps_c = ps[0];
            th = ps[2];
            ks = kp;
          }
        }
        if (eps_c >= 0.0f) continue;
        const float C = std::cos(th), S = std::sin(th);
        const float eps_i = std::min(dir_strain(st[static_cast<std::size_t>(ks)].data(), zi, C, S), 0.0f);
        const float alpha = std::max(1.3f - 0.3f * std::max(eps_c, eps_i) / std::min(eps_c, eps_i), 1.0f);
        const float f_rd = alpha * fcd;
        float eps_max = 0.0f;
        for (int kp = 0; kp < np; ++kp) {
          const float v = dir_strain(st[static_cast<std::size_t>(kp)].data(), zf, C, S);
          if (kp == 0 || v > eps_max) eps_max = v;
        }
        const float s_max = eps_c * e_star;
        float s_min = eps_max * e_star;
        float log_n = 0.0f, x = 0.0f;
        if (s_min < 0.0f) {
          log_n = fp.co[0] * (1.0f + s_max / f_rd) / (1.0f + s_min / f_rd);
          x = fp.co[0] / (1.0f + s_min / f_rd + 0.1f * fp.co[0]);
        } else {
          s_min = 0.0f;
          log_n = fp.co[1] * (1.0f + s_max / f_rd);
          x = x_ct;
        }
        log_n = enhanced(log_n, x);
        ms_con[static_cast<std::size_t>(face)] += static_cast<float>(n / std::pow(10.0, static_cast<double>(log_n)));
      }

      // Rebar layers.
      std::array<float, fatigue::MAX_PHASES> hist{};
      for (int L = 0; L < nrl; ++L) {
        const RlayRec& r = rl.rec[static_cast<std::size_t>(L)];
        const float z = z_reb[static_cast<std::size_t>(L)];
        const float c = r.d1(), s = r.d2(), ts = r.slope();
        // The extremes start from the first phase: a fixed start value of 1000 MPa would stay
        // the minimum of a history that lies above it.
        float smax = 0.0f, smin = 0.0f;
        for (int kp = 0; kp < np; ++kp) {
          const float* q = st[static_cast<std::size_t>(kp)].data();
          const float eps =
              (c * c * (q[0] - z * q[3]) + s * s * (q[1] - z * q[4]) + c * s * (q[2] - z * q[5])) * (1.0f + ts * ts);
          RebarResult rr{};
          REBAR_STR(r.material(), LS_FLS, eps, rr);
          hist[static_cast<std::size_t>(kp)] = 0.001f * rr[0];
          smax = kp == 0 ? rr[0] : std::max(smax, rr[0]);
          smin = kp == 0 ? rr[0] : std::min(smin, rr[0]);
        }
        bool y = false;
        ms_reb[static_cast<std::size_t>(L)] += history_damage(hist.data(), np, 0.001f * smax, 0.001f * smin, dsig_l_reb,
                                                              n, fp.re[0], fp.re[1], fp.el,
                                                              fyd[static_cast<std::size_t>(L)], y);
        if (y) yld[static_cast<std::size_t>(L)] = true;
      }

      // Tendon layers: the coordinate without tolerances, no yield flag.
      for (int T = 0; T < ntl; ++T) {
        const TlayRec& r = tl.rec[static_cast<std::size_t>(T)];
        const float z = r.word_f(TlayRec::X3);
        const float c = r.word_f(TlayRec::C), s = r.word_f(TlayRec::S), ts = r.word_f(TlayRec::TB);
        float smax = 0.0f, smin = 0.0f;
        for (int kp = 0; kp < np; ++kp) {
          const float* q = st[static_cast<std::size_t>(kp)].data();
          const float eps =
              (c * c * (q[0] - z * q[3]) + s * s * (q[1] - z * q[4]) + c * s * (q[2] - z * q[5])) * (1.0f + ts * ts);
          std::array<float, 5> tr{};
          TEMAT_STR(r.word_i(TlayRec::MAT), LS_FLS, r.word_f(TlayRec::EP0), eps, tr);
          hist[static_cast<std::size_t>(kp)] = 0.001f * tr[0];
          smax = kp == 0 ? tr[0] : std::max(smax, tr[0]);
          smin = kp == 0 ? tr[0] : std::min(smin, tr[0]);
        }
        bool y = false;
        ms_ten[static_cast<std::size_t>(T)] += history_damage(hist.data(), np, 0.001f * smax, 0.001f * smin, dsig_l_reb,
                                                              n, fp.re[0], fp.re[1], fp.el,
                                                              fpd[static_cast<std::size_t>(T)], y);
      }

      if (!shear_on) continue;
      // Shear per direction.
      for (int j = 0; j < kDirs; ++j) {
        const std::size_t q = static_cast<std::size_t>(j);
        if (ftd > 0.0f) {
          const float a = t_max[q], bb = t_min[q];
          const float r_max = std::max(std::fabs(a), std::fabs(bb)), r_min = std::min(std::fabs(a), std::fabs(bb));
          float d = 0.0f;
          if (r_max > 1.0f) {
            d = u_fat;
          } else {
            float log_n, x;
            if (a * bb < 0.0f) {
              log_n = fp.sh[1] * (1.0f - r_max) / (1.0f + r_min);
              x = fp.sh[1] / (1.0f + 0.1f * fp.sh[1] - r_min);
            } else {
              log_n = r_max - r_min < 0.001f ? fp.sh[0] : fp.sh[0] * (1.0f - r_max) / (1.0f - r_min);
              x = fp.sh[0] / (1.0f - r_min + 0.1f * fp.sh[0]);
            }
            log_n = enhanced(log_n, x);
            d = static_cast<float>(n / std::pow(10.0, static_cast<double>(log_n)));
          }
          ms_sht[q] += d;
        }
        {
          const float a = c_max[q], bb = c_min[q];
          const float r_max = std::max(std::fabs(a), std::fabs(bb)), r_min = std::min(std::fabs(a), std::fabs(bb));
          float d = 0.0f;
          if (r_min > 0.95f) {
            d = u_fat;
          } else {
            float log_n, x;
            if (a * bb >= 0.0f) {
              log_n = fp.sh[0] * (1.0f - r_max) / (1.0f - r_min);
              x = fp.sh[0] / (1.0f - r_min + 0.1f * fp.sh[0]);
            } else {
              log_n = fp.sh[1] * (1.0f - r_max);
              x = fp.sh[1] / (1.0f + 0.1f * fp.sh[1]);
            }
            log_n = enhanced(log_n, x);
            d = static_cast<float>(n / std::pow(10.0, static_cast<double>(log_n)));
          }
          ms_shc[q] += d;
        }
      }

      // Stirrups.
      if (As > 0.0f) {
        const float sf = 0.001f * fsd;
        float umax = u[0], umin = u[0];
        for (int kp = 1; kp < np; ++kp) {
          umax = std::max(umax, u[static_cast<std::size_t>(kp)]);
          umin = std::min(umin, u[static_cast<std::size_t>(kp)]);
        }
        const float dsig = std::fabs(umax - umin) * sf;
        const auto cycle = [&](float r) {
          if (!(r > 0.0f)) return 0.0f;
          float log_n;
          if (!t_head) log_n = fp.st[0] - fp.st[1] * std::log10(r);
          else if (r > 316.0f) log_n = 19.6f - 6.0f * std::log10(r);
          else if (r > 104.0f) log_n = 18.6f - 5.6f * std::log10(r);
          else if (r > 76.0f) log_n = 22.6f - 7.6f * std::log10(r);
          else log_n = 10.0f;
          return log_n > fp.el ? 0.0f : static_cast<float>(n / std::pow(10.0, static_cast<double>(log_n)));
        };
        if (dsig > dsig_l_sti) {
          float hs[fatigue::MAX_PHASES], tp[fatigue::MAX_PHASES];
          for (int kp = 0; kp < np; ++kp) hs[kp] = u[static_cast<std::size_t>(kp)] * sf;
          const int m = fatigue::turning_points(hs, np, false, tp);
          if (m >= 4) {
            fatigue::Cycle cy[fatigue::MAX_PHASES / 2 + 1];
            const int nc = fatigue::count_cycles(tp, m, cy);
            for (int i = 0; i < nc; ++i) ms_sti += cycle(cy[i].range);
          } else if (m >= 1) {
            ms_sti += cycle(*std::max_element(tp, tp + m) - *std::min_element(tp, tp + m));
          } else {
            // Two flat halves give no turning point: the full range is the one cycle.
            ms_sti += cycle(dsig);
          }
        } else {
          ms_sti += cycle(dsig);
        }
      }
    }
  }

  // Storing.
  fatrec::set(e, fatrec::kConcrete, std::min(ms_con[0], fatigue::MINER_CAP));
  fatrec::set(e, fatrec::kConcrete + 1, std::min(ms_con[1], fatigue::MINER_CAP));
  for (std::size_t L = 0; L < e.rlf.size() && L < static_cast<std::size_t>(nrl); ++L) {
    e.rlf[L] = std::min(ms_reb[L], fatigue::MINER_CAP);
    e.ers[L] = yld[L] ? -1 : 0;
  }
  for (std::size_t T = 0; T < e.tlf.size() && T < static_cast<std::size_t>(ntl); ++T)
    e.tlf[T] = std::min(ms_ten[T], fatigue::MINER_CAP);
  if (!shear_on) {
    fatrec::set(e, fatrec::kShearT, u_fat);
    fatrec::set(e, fatrec::kShearC, u_fat);
    fatrec::set(e, fatrec::kStirrup, u_fat);
  } else {
    fatrec::set(e, fatrec::kShearT, std::min(*std::max_element(ms_sht.begin(), ms_sht.end()), fatigue::MINER_CAP));
    fatrec::set(e, fatrec::kShearC, std::min(*std::max_element(ms_shc.begin(), ms_shc.end()), fatigue::MINER_CAP));
    fatrec::set(e, fatrec::kStirrup, std::min(ms_sti, fatigue::MINER_CAP));
  }
}

}  // namespace ktr
