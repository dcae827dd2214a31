// SHE_NS, SHE_OS, SHE_EC, SHE_UR_SEC and REB_FACE_UR.
#include "program/checks/shear_checks.h"

#include <algorithm>
#include <cmath>

#include "program/checks/design_records.h"
#include "program/checks/kernel_util.h"
#include "program/checks/layer_results.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/rebar_laws.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

using kernel::kDegPerRad;

float ufai() { return DEPAR_BLOCK().real(DeparBlock::kUFai); }

// The stirrups of the section: area per unit area and the design yield strength for ls
// (ULS by the ULS factor, every other state by the other one).
struct Stirrups {
  float asw = 0.0f, fsd = 0.0f;
};
Stirrups stirrups(int ls) {
  const SectionCurRecord& sc = SECTION_CUR();
  Stirrups s;
  s.asw = sc.word_f(StirrupWords::kArea);
  if (s.asw > 0.0f)
    s.fsd = sc.word_f(StirrupWords::kYield) /
            sc.word_f(ls == LS_ULS ? StirrupWords::kMfu : StirrupWords::kMfa);
  return s;
}

// The NS3473 method with the QVR-ST-C502 differences where `os` is set.
void she_nsos(bool os, int ls, const float F[8], const float e[6], ShearRecord& out) {
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  const float heff = h - kernel::thickness_tolerance(h);
  out.fill(0.0f);
  float fcn = 0.0f, ftn = 0.0f, mfu = 1.0f, mfa = 1.0f;
  if (os) {
    const CmposRec& c = kernel::concrete_set(cmpos_table(), sc.concrete_set(), CMPOS_RET);
    fcn = c.word_f(CmposRec::FCN);
    ftn = c.word_f(CmposRec::FTN);
    mfu = c.word_f(CmposRec::MFU);
    mfa = c.word_f(CmposRec::MFA);
  } else {
    const CmpnsRec& c = kernel::concrete_set(cmpns_table(), sc.concrete_set(), CMPNS_RET);
    fcn = c.word_f(CmpnsRec::FCN);
    ftn = c.word_f(CmpnsRec::FTN);
    mfu = c.word_f(CmpnsRec::MFU);
    mfa = c.word_f(CmpnsRec::MFA);
  }
  const float gc = ls == LS_ULS ? mfu : mfa;
  const float ftd = ftn / gc, fcd = (os ? 0.85f : 1.0f) * fcn / gc;
  const Stirrups st = stirrups(ls);
  const float N1 = F[0], N2 = F[1], N12 = F[2], M1 = F[3], M2 = F[4], M12 = F[5], V1 = F[6], V2 = F[7];
  const float V = std::sqrt(V1 * V1 + V2 * V2);

  bool single = N1 * N1 + N2 * N2 + N12 * N12 < 1.0f;
  float cV = 1.0f, sV = 0.0f;
  auto small = [](float a, float b, float c, float d) {
    return std::fabs(a) < 1.0e-6f && std::fabs(b) < 1.0e-6f && std::fabs(c) < 1.0e-6f && std::fabs(d) < 1.0e-6f;
  };
  if (V <= 0.001f) {
    cV = 1.0f;
  } else if (std::fabs(V1) < 0.001f && small(e[0], e[3], e[2], e[5])) {
    cV = 0.0f;
    sV = 1.0f;
    single = true;
  } else if (std::fabs(V2) < 0.001f && small(e[1], e[4], e[2], e[5])) {
    single = true;
  } else {
    cV = V1 / V;
    sV = V2 / V;
  }
  const float dir_v = std::atan2(sV, cV) * kDegPerRad;

  float u[2] = {0.0f, 0.0f};
  REB_FACE_UR(ls, e, u);
  const float umax = std::max(u[0], u[1]);

  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, static_cast<int>(rl.rec.size()));
  float zmin = 0.0f, zmax = 0.0f;
  for (int i = 0; i < nr; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    if (!(r.area() > 0.0f)) continue;
    zmin = std::min(zmin, r.x3());
    zmax = std::max(zmax, r.x3());
  }
  const float d1 = 0.5f * heff - zmin, d2 = 0.5f * heff + zmax;
  // One rule for both faces (and for the mid-plane case): kv at most 1.4.
  auto kv_of = [&](float d) { return st.asw > 0.0f ? 1.0f : std::min(std::max(1.5f - d, 1.0f), 1.4f); };
  const float kv1 = kv_of(d1), kv2 = kv_of(d2);
  const float thr = os ? 1.0e-6f : 0.001f;
  const float ulim_face = os ? 0.999f : 1.0f, ulim_mid = os ? 0.999f : 0.9999999f;

  float best_excess = -1.0f, ex_dir = 0.0f, ex_z = 0.0f, ex_u = 0.0f, ex_v = 0.0f;
  bool excess_found = false;
  float best_ratio = -1.0f, ra_dir = 0.0f, ra_u = 0.0f, ra_v = 0.0f;
  for (int i = 0; i <= 36; ++i) {
    if (i == 1 && single) break;
    float c = cV, s = sV, dir = dir_v;
    if (i > 0) {
      dir = static_cast<float>((i - 1) * 5);
      c = std::cos(dir / kDegPerRad);
      s = std::sin(dir / kDegPerRad);
    }
    const float Mt = M1 * c * c + M2 * s * s + 2.0f * s * c * M12;
    const float Nt = N1 * c * c + N2 * s * s + 2.0f * s * c * N12;
    const float Vt = V1 * c + V2 * s;
    const float sN = Nt / heff;
    float A1 = 0.0f, A2 = 0.0f;
    for (int k = 0; k < nr; ++k) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
      if (!(r.area() > 0.0f)) continue;
      const float p = r.d1() * c + r.d2() * s;
      const float a = r.area() * p * p * p * p;
      if (r.x3() < 0.0f) A1 += a;
      else if (r.x3() > 0.0f) A2 += a;
      else if (Mt > 0.0f) A1 += a;
      else if (Mt < 0.0f) A2 += a;
      else {
        A1 += 0.5f * a;
        A2 += 0.5f * a;
      }
    }
    const bool significant = std::fabs(sN) >= 0.001f * ftd;
    const float absV = std::fabs(Vt);
    const float cs = std::fabs(c) + std::fabs(s);
    float U = 0.0f, z = 0.0f;
    if (Mt > thr || Mt < -thr) {
      const bool f1 = Mt > thr;
      const float A = f1 ? A1 : A2, d = f1 ? d1 : d2, kv = f1 ? kv1 : kv2, uf = f1 ? u[0] : u[1];
      const float Vco = 0.3f * kv * std::min(ftd * d + 100000.0f * A / gc, 2.0f * ftd * d);
      z = 0.9f * d;
      if (!significant) {
        U = Vco;
      } else if (Nt > 0.0f) {
        U = uf < ulim_face ? std::max((1.0f - Nt / (1.5f * heff * ftd)) * Vco, (1.0f - uf / cs) * Vco) : 0.0f;
        if ((f1 ? Mt : -Mt) < Nt * 0.166f * heff) z = zmax - zmin;
      } else {
        const float raise = Nt * 0.133f * heff * absV / Mt;
        U = std::min(f1 ? Vco - raise : Vco + raise,
                     (0.25f * std::min(-sN, 0.4f * fcd) + kv * ftd) * std::max(0.7f * d, 0.666f * heff));
      }
    } else {
      const float d = A2 > A1 ? d2 : d1;
      const float kv = kv_of(d);
      const float Vco = 0.3f * kv * std::min(ftd * d + 100000.0f * (A1 + A2) / gc, 2.0f * ftd * d);
      z = 0.9f * d;
      if (!significant) {
        U = Vco;
      } else if (Nt > 0.0f) {
        U = umax < ulim_mid ? std::max((1.0f - Nt / (1.5f * heff * ftd)) * Vco, (1.0f - umax / cs) * Vco) : 0.0f;
        z = zmax - zmin;
      } else {
        U = std::max(0.7f * d, 0.666f * heff) * (0.25f * std::min(-sN, 0.4f * fcd) + kv * ftd);
      }
    }
    if (i == 0) {
      out[7] = dir_v;
      out[8] = V;
      out[9] = 0.3f * fcd * z;
      out[10] = V / out[9];
    }
    if (st.asw > 0.0f) {
      const float excess = absV - U;
      if (excess > best_excess) {
        best_excess = excess;
        excess_found = true;
        ex_dir = dir;
        ex_z = z;
        ex_u = U;
        ex_v = absV;
      }
      if (!(U > 0.0f)) continue;
    } else if (!(U > 0.0f)) {
      out[0] = dir;
      out[1] = absV;
      for (int w = 2; w <= 6; ++w) out[static_cast<std::size_t>(w)] = 0.0f;
      if (Vt != 0.0f) out[3] = 2.0f * ufai();
      return;
    }
    const float ratio = absV / U;
    if (ratio > best_ratio) {
      best_ratio = ratio;
      ra_dir = dir;
      ra_u = U;
      ra_v = absV;
    }
  }
  out[4] = st.asw;
  const bool stirrup_result = st.asw > 0.0f && excess_found && (os ? best_excess > 0.0f : best_excess >= 0.0f);
  if (stirrup_result) {
    out[0] = ex_dir;
    out[1] = ex_v;
    out[2] = ex_u;
    out[3] = ex_v == 0.0f ? 0.0f : 1.0f;
    out[5] = st.fsd * st.asw * ex_z;
    out[6] = best_excess / out[5];
  } else {
    out[0] = ra_dir;
    out[1] = ra_v;
    out[2] = ra_u;
    out[3] = best_ratio;
    out[5] = (!os && excess_found) ? st.fsd * st.asw * ex_z : 0.0f;
    out[6] = 0.0f;
  }
}

}  // namespace

void REB_FACE_UR(int ls, const float e[6], float out[2]) {
  const SectionCurRecord& sc = SECTION_CUR();
  kernel::thickness_tolerance(sc.thickness());
  out[0] = out[1] = 0.0f;
  const float d = kernel::layer_shift(ls);
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min({rl.count, static_cast<int>(rl.rec.size()), LAYER_SLOTS});
  LayerVector& lv = layer_vector();
  for (int i = 0; i < n; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    const float x3 = kernel::shifted_x3(r.x3(), d);
    const float c = r.d1(), s = r.d2(), t = r.slope();
    const float eps = (1.0f + t * t) * (c * c * (e[0] - x3 * e[3]) + s * s * (e[1] - x3 * e[4]) + s * c * (e[2] - x3 * e[5]));
    RebarResult rr{};
    REBAR_STR(r.material(), ls, eps, rr);
    LayerEntry& v = lv[static_cast<std::size_t>(i)];
    v[0] = x3;
    v[1] = rr[0];
    v[2] = rr[3];
  }
  for (int i = 0; i < n; ++i) {
    const LayerEntry& v = lv[static_cast<std::size_t>(i)];
    const float ratio = v[1] / v[2];
    if (v[0] < 0.0f && ratio > out[0]) out[0] = ratio;
    if (v[0] > 0.0f && ratio > out[1]) out[1] = ratio;
  }
}

void SHE_NS(int ls, const float forces[8], const float strains[6], ShearRecord& out) {
  she_nsos(false, ls, forces, strains, out);
}

void SHE_OS(int ls, const float forces[8], const float strains[6], ShearRecord& out) {
  she_nsos(true, ls, forces, strains, out);
}

void SHE_EC(int ls, const float F[8], ShearRecord& out) {
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  const float heff = h - kernel::thickness_tolerance(h);
  for (int w = 3; w < 11; ++w) out[static_cast<std::size_t>(w)] = 0.0f;
  const CmpecRec& cc = kernel::concrete_set(cmpec_table(), sc.concrete_set(), CMPEC_RET);
  const float FCK = cc.word_f(CmpecRec::FCK);
  const float gc = ls == LS_ULS ? cc.word_f(CmpecRec::MFU) : cc.word_f(CmpecRec::MFA);
  const float fcd = cc.word_f(CmpecRec::FCN) / gc;
  const Stirrups st = stirrups(ls);
  const float V1 = F[6], V2 = F[7];
  const float V = std::sqrt(V1 * V1 + V2 * V2);
  float c = 1.0f, s = 0.0f;
  if (V > 0.001f) {
    c = V1 / V;
    s = V2 / V;
  }
  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, static_cast<int>(rl.rec.size()));
  float A1 = 0.0f, S1 = 0.0f, A2 = 0.0f, S2 = 0.0f;
  for (int k = 0; k < nr; ++k) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
    if (!(r.area() > 0.0f)) continue;
    const float p = r.d1() * c + r.d2() * s;
    const float a = r.area() * p * p;
    if (r.x3() < 0.0f) {
      A1 += a;
      S1 += a * r.x3();
    } else if (r.x3() > 0.0f) {
      A2 += a;
      S2 += a * r.x3();
    }
  }
  const float z1 = A1 == 0.0f ? 0.0f : S1 / A1, z2 = A2 == 0.0f ? 0.0f : S2 / A2;
  const float Nf = F[0] * c * c + F[1] * s * s + 2.0f * s * c * F[2];
  const float Mf = F[3] * c * c + F[4] * s * s + 2.0f * s * c * F[5];
  const float scp = Nf / heff;
  float d = 0.0f, rho = 0.0f;
  if (Mf > 0.0f) {
    d = 0.5f * heff - z1;
    rho = A1 / d;
  } else if (Mf < 0.0f) {
    d = 0.5f * heff + z2;
    rho = A2 / d;
  } else {
    d = std::max(z2 - z1, 0.5f * heff);
    rho = 0.5f * (A1 + A2) / d;
  }
  rho = std::min(rho, 0.02f);
  const float fck = std::min(FCK, 65.0f);
  const float k = std::min(1.0f + std::sqrt(0.2f / d), 2.0f);
  const float vc = cc.word_f(CmpecRec::ETA1) * cc.word_f(CmpecRec::K2) * k *
                   std::pow(100.0f * fck * rho, 0.3333f) / gc;
  const float vmin = cc.word_f(CmpecRec::VMIN) * std::pow(k, 1.5f) * std::sqrt(fck);
  float delta = 0.0f;
  if (Nf > 0.0f) delta = -cc.word_f(CmpecRec::K1T) * d * scp;
  else if (Nf < 0.0f) delta = -cc.word_f(CmpecRec::K1C) * d * std::max(scp, -0.2f * fcd);
  const float vrdc = std::max(0.0f, 1000.0f * d * std::max(vc, vmin) + delta);
  const float z = std::fabs(Nf) < 0.001f ? std::max(z2 - z1, 0.9f * d) : z2 - z1;
  const float COT = cc.word_f(CmpecRec::COT);
  const float cot = scp > cc.word_f(CmpecRec::FT07) ? std::min(1.25f, COT) : COT;
  const float vrds = st.fsd * st.asw * z * cot;
  const float dir = std::atan2(s, c) * kDegPerRad;
  out[0] = dir;
  out[1] = V;
  out[2] = vrdc;
  out[4] = st.asw;
  out[5] = vrds;
  if (vrdc > V || (vrds == 0.0f && vrdc > 0.0f)) out[3] = V / vrdc;
  if (vrds > 0.0f && V > vrdc) out[6] = V / vrds;
  if (vrdc == 0.0f && vrds == 0.0f) out[3] = out[6] = 2.0f * ufai();
  const float nu = cc.word_f(CmpecRec::NU);
  float vmax = 0.0f;
  if (!(st.asw > 0.0f)) {
    vmax = nu * d * (0.5f - 0.002f * FCK) * fcd;
  } else {
    const float sc_ = -scp;
    float acw = 1.0f;
    if (sc_ <= 0.0f) acw = 1.0f;
    else if (sc_ <= 0.25f * fcd) acw = 1.0f + sc_ / fcd;
    else if (sc_ <= 0.5f * fcd) acw = 1.25f;
    else acw = 2.5f * (1.0f - sc_ / fcd);
    vmax = acw * z * nu * (1.0f - 0.004f * FCK) * fcd / (cot + 1.0f / cot);
  }
  out[7] = dir;
  out[8] = V;
  out[9] = vmax;
  out[10] = V / vmax;
}

namespace {
constexpr ShearKernel kShear[] = {
    {DCOD_NS3473, SHE_NS, false},
    {DCOD_EC2, [](int ls, const float F[8], const float*, ShearRecord& out) { SHE_EC(ls, F, out); }, true},
    {DCOD_GM},
    {DCOD_QVR, SHE_OS, false},
};
static_assert(every_code_has_row(kShear), "every design code has its row of shear kernels");
}  // namespace

const ShearKernel* shear_kernel(DesignCode code) {
  const ShearKernel* k = code_row(kShear, code);
  return k && k->check ? k : nullptr;
}

void SHE_UR_SEC(int dc, int mode, std::array<float, 5>& out) {
  out.fill(0.0f);
  const DresRec& r = dres_cur("SHE_UR_SEC");
  // A failed layered solution left zero strains: it is reported, never passed on them.
  if (dres::i(r, dres::kFail) > 0) {
    out[3] = ufai();
    return;
  }
  const ShearKernel* kernel = shear_kernel(D_COD());
  if (!design_code().shear || kernel == nullptr) return;
  const int ls = design_case_ls(dc);
  auto check = [&](const float F[8], const float e[6], ShearRecord& rec) { kernel->check(ls, F, e, rec); };
  auto fill = [&](const ShearRecord& rec, std::array<float, 5>& o) {
    if (mode == 1) o = {rec[0], rec[1], rec[2], rec[3], 0.0f};
    else if (mode == 2) o = {rec[7], rec[8], rec[9], rec[10], 0.0f};
    else o = {rec[1], rec[2], rec[5], rec[6], rec[0]};
  };
  float F[8], e[6];
  for (int j = 0; j < 8; ++j) F[j] = dres::f(r, dres::kForces + j) + dres::f(r, dres::kValues + j);
  for (int j = 0; j < 6; ++j) e[j] = dres::f(r, dres::kStrains + j);
  ShearRecord rec{};
  check(F, e, rec);
  fill(rec, out);
  if (!dres::has_effects(r)) return;
  const TresRec& t = tres_cur("SHE_UR_SEC");
  for (int j = 0; j < 8; ++j)
    F[j] = tres::f(t, tres::effects(2) + j) + dres::f(r, dres::kForces + j) + tres::f(t, tres::values(2) + j);
  for (int j = 0; j < 6; ++j) e[j] = tres::f(t, tres::strains(2) + j);
  check(F, e, rec);
  const float ur = mode == 1 ? rec[3] : (mode == 2 ? rec[10] : rec[6]);
  if (ur > out[3]) fill(rec, out);
}

}  // namespace ktr
