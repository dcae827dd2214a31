// RESPO: the layered section response of the design run.
#include "program/checks/respo.h"
#include "program/common/walk_seal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <string>

#include "platform/edit.h"
#include "program/feresults/nonli.h"
#include "program/checks/design_records.h"
#include "program/checks/face_strain_est.h"
#include "program/checks/section_newton.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/concrete.h"
#include "program/materials/telay.h"
#include "program/materials/templ.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

using S = SectionCurRecord;

[[noreturn]] void thickness_stop(const SectionCurRecord& sc, float h, float tol) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR: the thickness tolerance is not below the section thickness (subr. RESPO)");
  mb.set(3, section_part_line(sc));
  mb.set(4, plat::Line() << "           thickness =" << plat::F(10, 4, h) << "   tolerance =" << plat::F(10, 4, tol));
  mb.set(5, "           check the section thickness and DEPAR T_TOL= / P_TOL=");
  ERROR_STOP(5);
}

[[noreturn]] void outside_stop(const SectionCurRecord& sc, const RlayRec& r, float x3, float h) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR found during calculation of stresses and strains :");
  mb.set(3, "         illegal value found for reinforcement location");
  mb.set(4, "         3-coor must be < 0.5*thic,  check RETYP/RELOC statements");
  mb.set(5, plat::Line() << "         ID       = " << plat::A(r.label(), 10));
  mb.set(6, plat::Line() << "         PART     = " << plat::A(sc.part(), 10));
  mb.set(7, plat::Line() << "         FS       = " << plat::I(10, sc.f_section()));
  mb.set(8, plat::Line() << "         HS       = " << plat::I(10, sc.h_section()));
  mb.set(9, plat::Line() << "         3-coor   = " << plat::F(10, 3, x3));
  mb.set(10, plat::Line() << "         0.5*thic = " << plat::F(10, 3, 0.5f * h));
  ERROR_STOP(10);
}

// The free thermal strains of the concrete layers for n layers and of every rebar and tendon
// layer of the section.
void thermal_strains(RespoWork& w, int dtl, int n) {
  LayeredSection& s = w.sec;
  const int nr = RLAY_SEC().count, nt = TLAY_SEC().count;
  std::fill_n(s.theta_c, LAYERED_MAX_CONCRETE, 0.0f);
  std::fill_n(w.theta_r, LAYERED_MAX_STEEL, 0.0f);
  std::fill_n(w.theta_t, LAYERED_MAX_STEEL, 0.0f);
  if (dtl > 0)
    TEMPL_SEC(dtl, n, std::span<float>(s.theta_c, static_cast<std::size_t>(n)),
              std::span<float>(w.theta_r, static_cast<std::size_t>(nr)),
              std::span<float>(w.theta_t, static_cast<std::size_t>(nt)));
}

// The thermal strains of the layers the kernel takes (layers of no area are left out).
void layer_thermal(RespoWork& w, const int rmap[], const int tmap[]) {
  LayeredSection& s = w.sec;
  for (int i = 0; i < s.nr; ++i) s.rebar[i].theta = w.theta_r[rmap[i]];
  for (int i = 0; i < s.nt; ++i) s.tendon[i].theta = w.theta_t[tmap[i]];
}

// The linear part of the free strain of the concrete layers, theta(x3) = mean + slope x3 by least
// squares over the layer centres (they lie symmetric about the mid-plane): the free
// deformation of the uncracked section, eps = mean and kap = -slope.
void free_linear_part(const LayeredSection& s, double& mean, double& slope) {
  mean = slope = 0.0;
  const double tl = s.hc / s.n;
  double sx2 = 0.0;
  for (int k = 1; k <= s.n; ++k) {
    const double x3 = ((2 * k - 1) * tl - s.hc) / 2.0;
    mean += s.theta_c[k - 1];
    slope += s.theta_c[k - 1] * x3;
    sx2 += x3 * x3;
  }
  mean /= s.n;
  slope = sx2 > 0.0 ? slope / sx2 : 0.0;
}

void print_account(const LayeredSection& s, const section_newton::State& run, bool pass2, const float F[8]) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, plat::Line() << "Shell section forces/moments account, loop=" << plat::I(4, run.count) << "   nlay="
                         << plat::I(3, s.n) << " dsig=" << plat::F(6, 3, run.measure));
  mb.set(3, "                      N1          N2         N12          M1          M2         M12");
  int k = 3;
  auto row = [&](const char* label, const float v[6]) {
    plat::Line l;
    l << plat::A(label, 12);
    for (int j = 0; j < 6; ++j) l << plat::F(12, 3, v[j]);
    mb.set(++k, l);
  };
  float sum[6], diff[6];
  for (int j = 0; j < 6; ++j) {
    sum[j] = s.rebar_sum[j] + s.tendon_sum[j] + s.concrete_sum[j] + (pass2 ? s.water[j] : 0.0f);
    diff[j] = F[j] - (s.rebar_sum[j] + s.tendon_sum[j] + s.concrete_sum[j]);
  }
  row("Rebars      ", s.rebar_sum);
  row("Tendons     ", s.tendon_sum);
  row("Concrete    ", s.concrete_sum);
  if (pass2) row("Water pr.   ", s.water);
  row("Integrated  ", sum);
  row("Input       ", F);
  row("Difference  ", diff);
  MESS_PRI(k);
}

}  // namespace

namespace {
thread_local RespoWork* t_respo = nullptr;
}  // namespace

RespoWork& respo_work() {
  walk_seal_check("the section response's work data");
  if (t_respo) return *t_respo;
  static RespoWork w;
  return w;
}

void bind_respo_work(RespoWork* w) { t_respo = w; }

void check_layer_slots(const char* who) {
  const int nr = RLAY_SEC().count, nt = TLAY_SEC().count;
  if (nr <= LAYERED_MAX_STEEL && nt <= LAYERED_MAX_STEEL) return;
  const SectionCurRecord& sc = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR: more than 30 rebar or tendon layers in a section (subr. ") + who + ")");
  mb.set(3, section_part_line(sc));
  mb.set(4, label_int("           rebar  layers : ", 6, nr));
  mb.set(5, label_int("           tendon layers : ", 6, nt));
  ERROR_STOP(5);
}

void RESPO(int dc, const float F[8], int& status, float strains[12], float values[8]) {
  RespoWork& w = respo_work();
  LayeredSection& s = w.sec;
  status = 0;
  std::fill_n(strains, 12, 0.0f);
  std::fill_n(values, 8, 0.0f);
  w.iterations = 0;
  w.fallback = false;
  float fe[8];
  std::copy_n(F, 8, fe);
  ZERO_SMALL(8, fe);

  const DesignCase dcase = design_case(dc);
  const int ls = dcase.ls;
  const DesignCode code = D_COD();
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  check_layer_slots("RESPO");

  // Water pressure in the cracks at the faces: the design-section record, or for FLS the
  // fatigue record of the case.
  float p1 = 0.0f, p2 = 0.0f;
  if (ls == LS_FLS) {
    const FatiEntry& fa = fati_cur("RESPO");
    p1 = std::bit_cast<float>(fa.w[29]);
    p2 = std::bit_cast<float>(fa.w[31]);
  } else {
    const DresRec& r = dres_cur("RESPO");
    p1 = dres::f(r, dres::kWater);
    p2 = dres::f(r, dres::kWater + 2);
  }

  const int dtl = dcase.dtl;
  if (dtl > 0) {
    int id = dtl;
    TEMPL_CHE(id);
    if (id < 0) {
      MessBuf& mb = mess_buf();
      mb.set(2, plat::Line() << "***ERROR: TEMPL " << plat::I(3, dtl) << " referenced but not found");
      mb.set(3, "          error found in subr. RESPO, mark 2 ");
      ERROR_STOP(3);
    }
  }
  const bool water = p1 > 0.0f || p2 > 0.0f;

  // Thickness tolerance and calculation thickness.
  const DeparBlock& dp = DEPAR_BLOCK();
  const float tol = section_tolerance(h);
  const bool reduced = ls == LS_ULS || ls == LS_ALS || (ls == LS_FLS && design_code().fatigue);
  const float hc = reduced ? h - tol : h;
  if (!(hc > 0.0f)) thickness_stop(sc, h, tol);

  // Layering: the design parameter, 1 cm layers at least for CRW; the fallback 1 cm layers.
  const int nlay = std::clamp(dp.word(DeparBlock::kNLay), 1, LAYERED_MAX_CONCRETE);
  const int cm = static_cast<int>(std::lround(100.0f * hc));
  int n = ls == LS_CRW ? std::min(LAYERED_MAX_CONCRETE, std::max(nlay, cm)) : nlay;
  const int nf = std::clamp(cm, 1, LAYERED_MAX_CONCRETE);

  // The section as the kernel takes it.
  s.ls = ls;
  s.concrete_set = sc.concrete_set();
  s.hc = hc;
  s.n = n;
  for (int k = 0; k < 4; ++k) s.grad[k] = sc.word_f(S::kGradients + k);
  s.p1 = p1;
  s.p2 = p2;
  s.pore = false;
  s.ns_limit = code == DCOD_NS3473;
  s.z1out = sc.word_f(S::kRebarLimits);
  s.z2out = sc.word_f(S::kRebarLimits + 1);
  s.crw_zone = ls == LS_CRW && design_code().crack_widths;
  const float hef1 = sc.word_f(S::kRelayValues), hef2 = sc.word_f(S::kRelayValues + 1);
  s.zlo = static_cast<int>(std::lround(1000.0f * (hef1 - 0.5f * hc)));
  s.zhi = static_cast<int>(std::lround(1000.0f * (0.5f * hc - hef2)));
  s.principal_min = 1.0e-24;

  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  const float shift = reduced ? 0.5f * tol + dp.real(DeparBlock::kZTol) : 0.0f;
  int rmap[LAYERED_MAX_STEEL], tmap[LAYERED_MAX_STEEL];
  s.nr = 0;
  const int nrl = std::min(rl.count, static_cast<int>(rl.rec.size()));
  const int ntl = std::min(tl.count, static_cast<int>(tl.rec.size()));
  for (int i = 0; i < nrl; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    if (!(r.area() > 0.0f)) continue;
    float x3 = r.x3();
    if (x3 > 0.0f) x3 -= shift;
    else if (x3 < 0.0f) x3 += shift;
    if (std::fabs(x3) > 0.5f * h) outside_stop(sc, r, x3, h);
    SteelLayer& l = s.rebar[s.nr];
    l = SteelLayer{r.material(), r.area(), x3, r.d1(), r.d2(), r.slope(), 0.0f, 0.0f};
    rmap[s.nr++] = i;
  }
  s.nt = 0;
  for (int i = 0; i < ntl; ++i) {
    const TlayRec& r = tl.rec[static_cast<std::size_t>(i)];
    if (!(r.word_f(TlayRec::AREA) > 0.0f)) continue;
    SteelLayer& l = s.tendon[s.nt];
    l = SteelLayer{r.word_i(TlayRec::MAT), r.word_f(TlayRec::AREA), r.word_f(TlayRec::X3), r.word_f(TlayRec::C),
                   r.word_f(TlayRec::S),   r.word_f(TlayRec::TB),   0.0f,                 r.word_f(TlayRec::EP0)};
    tmap[s.nt++] = i;
  }
  thermal_strains(w, dtl, n);
  layer_thermal(w, rmap, tmap);

  // Start strains from the two faces.
  ConcreteResult cr{};
  int st = 0;
  CMPRO_STR(s.concrete_set, ls, 0.0f, -1.0e-6f, 0.0f, st, cr);
  const float Ec = cr[1];
  float f1[3], f2[3];
  FACE_STRAIN_EST(Ec, ls, 1, fe, f1);
  FACE_STRAIN_EST(Ec, ls, 2, fe, f2);
  section_newton::State run;
  for (int j = 0; j < 3; ++j) {
    run.u[j] = 0.5 * (static_cast<double>(f1[j]) + f2[j]);
    run.u[j + 3] = 1.5 * (static_cast<double>(f1[j]) - f2[j]) / hc;
  }
  // The estimate is of the mechanical strains, the forces' own; the section strains hold the
  // free strain of a temperature profile besides. Started without it, a uniform cooling past
  // the cracking strain would put every layer on the cracked branch at the first step.
  if (dtl > 0) {
    double mean = 0.0, slope = 0.0;
    free_linear_part(s, mean, slope);
    run.u[0] += mean;
    run.u[1] += mean;
    run.u[3] -= slope;
    run.u[4] -= slope;
  }

  // Stress tolerance from the edge stress of the forces.
  const double fe6[6] = {fe[0], fe[1], fe[2], fe[3], fe[4], fe[5]};
  const double edge = section_newton::face_measure(fe6, hc);
  const double dsig = dp.real(DeparBlock::kDSig), fsig = dp.real(DeparBlock::kFSig);
  double tol_sigma = std::max(1.0, std::min({dsig, fsig * edge, 0.001 * edge}));
  int limit = dp.word(DeparBlock::kNIte);
  double lambda = 1.0;
  run.count = 1;

  // The external forces of a step: the forces as passed in, with the additional membrane
  // forces from shear of that step (ULS and ALS cases naming STFOR data).
  ShearData shear;
  DresRec* rec = ls == LS_FLS ? nullptr : &dres_cur("RESPO");
  float effects[6] = {0, 0, 0, 0, 0, 0};
  if (rec)
    for (int j = 0; j < 6; ++j) effects[j] = dres::f(*rec, dres::kEffects + j);
  auto external = [&](const LayeredSection& sec, double out[6]) {
    for (int j = 0; j < 6; ++j) out[j] = fe[j];
    if (rec == nullptr || dcase.stl <= 0 || (ls != LS_ULS && ls != LS_ALS)) return;
    const float v[2] = {fe[6] + sec.incl[0], fe[7] + sec.incl[1]};
    float t[6];
    for (int j = 0; j < 6; ++j) t[j] = sec.water[j] + fe[j] + effects[j];
    ShearAddition add;
    bool principal = false;
    const bool any = additional_shear_forces(shear, ls, dcase.stl, v, t, static_cast<float>(hc), add, principal);
    if (principal) {
      dres::set_f(*rec, dres::kShear + 3, 1.0e-5f);
      dres::set_f(*rec, dres::kShear + 4, add.mtheta);
    }
    if (!any) return;
    for (int j = 0; j < 3; ++j) {
      dres::set_f(*rec, dres::kShear + j, add.dn[j]);
      out[j] = static_cast<double>(fe[j]) + add.dn[j];
    }
  };
  // One Newton step: the section's state at u, the residual of the step's external forces.
  auto step = [&](const std::array<double, 6>& u, double k[36], double r[6]) {
    ++w.iterations;
    const int st = layered_state(s, u.data());
    if (st < 0) return st;
    double out[6];
    external(s, out);
    for (int j = 0; j < 6; ++j) r[j] = out[j] - s.internal(j);
    std::copy(std::begin(s.K), std::end(s.K), k);
    return 0;
  };

  int pass = 1;
  bool fallback = true;
  for (;;) {
    int law = 0;
    const section_newton::End end = section_newton::attempt(run, hc, tol_sigma, limit, lambda, step, law);
    if (end == section_newton::End::Stopped) {
      MessBuf& mb = mess_buf();
      mb.set(1, s.law_dir == 1 ? "    CMPRO_STR called from RESPO dir=1" : "    CMPRO_STR called from RESPO dir=2");
      MESS_PRI(1);
      status = law;
      std::fill_n(strains, 12, 0.0f);
      std::fill_n(values, 8, 0.0f);
      return;
    }
    if (end == section_newton::End::Converged) {
      for (int j = 0; j < 6; ++j) values[j] = s.water[j];
      values[6] = s.incl[0];
      values[7] = s.incl[1];
      if (pass == 1) {
        for (int j = 0; j < 6; ++j) strains[j] = strains[j + 6] = static_cast<float>(run.u[j]);
        if (dcase.acc > 0) print_account(s, run, false, F);
        if (!water || water_taken_by_analysis()) return;
        pass = 2;
        s.pore = true;
        ++run.count;
        continue;
      }
      for (int j = 0; j < 6; ++j) strains[j + 6] = static_cast<float>(run.u[j]);
      if (dcase.acc % 2 == 1) print_account(s, run, true, F);
      return;
    }
    // A failed attempt (the iteration limit, or no pivot): once more from the best strains on
    // 1 cm layers, with a looser tolerance, a fixed iteration limit and a strong relaxation.
    if (!fallback) break;
    fallback = false;
    w.fallback = true;
    n = nf;
    s.n = nf;
    run.u = run.best_u;
    tol_sigma = std::max(10.0, tol_sigma);
    limit = 1000;
    lambda = 0.1;
    run.count = 1;
    if (dtl > 0) {
      thermal_strains(w, dtl, n);
      layer_thermal(w, rmap, tmap);
    }
  }
  status = -1;
  std::fill_n(strains, 12, 0.0f);
  std::fill_n(values, 8, 0.0f);
}

}  // namespace ktr
