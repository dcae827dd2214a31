// RESPO_STP: the strain state of the current layered shell section (SECTION_CUR, RLAY_SEC,
// TLAY_SEC) under its forces at a construction step, by the section Newton kernel of
// program/checks/section_newton.h in up to three passes.
//
// A tolerance that leaves no thickness (T_TOL or P_TOL not below the section thickness) stops
// the run naming the section, instead of dividing by zero.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/checks/face_strain_est.h"
#include "program/checks/section_newton.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/stfor.h"
#include "program/materials/cmpec.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"

namespace ktr {

// One array for the whole run, zero at start and kept between calls. RESPO_STP reads words 51 to
// 56 as additions to the section forces and writes words 26 to 30 in the shear adjustment.
std::array<float, 59>& STAGE_DRES() {
  static std::array<float, 59> r{};
  return r;
}

namespace {

// SECTION_CUR words (0-based) of the stirrups: area per unit area, yield strength, the ULS and
// the other limit states' material factors.
constexpr int kStirrupArea = 47, kStirrupFsy = 52, kStirrupUls = 53, kStirrupOther = 54;

// A rebar or tendon layer as the iteration uses it.
struct Bar {
  // c and s are the direction cosine and sine in the section plane, p the slope of the bar out of
  // that plane.
  int set = 0;
  double a = 0.0, z = 0.0, c = 0.0, s = 0.0, p = 0.0;
  float eps0 = 0.0f;   // tendon prestrain
};

// Halves round away from zero, so 2.5 gives 3.
long long nint(double v) { return std::llround(v); }

[[noreturn]] void location_stop(std::string_view label, double z, double th) {
  const SectionCurRecord& sc = SECTION_CUR();
  stage_stop({"***ERROR found during calculation of stresses and strains : ",
              "         illegal value found for reinforcement location",
              "         3-coor must be < 0.5*thic,  check RETYP/RELOC statements ",
              "         ID       = " + std::string(10 - std::min<std::size_t>(10, label.size()), ' ') + std::string(label),
              "         PART     = " + std::string(2, ' ') + std::string(sc.part()),
              (plat::Line() << plat::A("         FS       = ") << plat::I(10, sc.f_section())).str(),
              (plat::Line() << plat::A("         HS       = ") << plat::I(10, sc.h_section())).str(),
              (plat::Line() << plat::A("         3-coor   = ") << plat::F(10, 3, z)).str(),
              (plat::Line() << plat::A("         0.5*thic = ") << plat::F(10, 3, 0.5 * th)).str()});
}

// Adds a layer of membrane forces g and tangent d (3 x 3, symmetric, rows) at z to the
// section forces and the upper triangle of the stiffness (6 x 6 by columns).
void add_layer(double z, const double g[3], const double d[3][3], double f[6], double k[36]) {
  // The strain at z is u[j] - z * u[j+3], so a membrane force g gives the moment -z g, the
  // coupling block -z d and the bending block z² d. With z = 0.2 and g[0] = 10, f[0] grows by 10
  // and f[3] falls by 2. The coupling block lies wholly above the diagonal and is therefore filled
  // in full.
  for (int i = 0; i < 3; ++i) {
    f[i] += g[i];
    f[i + 3] -= z * g[i];
    for (int j = 0; j < 3; ++j) {
      if (j >= i) {
        k[i + 6 * j] += d[i][j];
        k[(i + 3) + 6 * (j + 3)] += z * z * d[i][j];
      }
      k[i + 6 * (j + 3)] -= z * d[i][j];
    }
  }
}

// The concrete law takes the section's set, which the design model assigns only when a design
// mode is ordered: in a run without one a section with rebar layers has none.
[[noreturn]] void no_concrete_set_stop(const SectionCurRecord& sc) {
  stage_stop({" ***ERROR: the section response of a construction stage (STEPCS STORE=) needs",
              "           the concrete set of each design section; this section has none:",
              section_part_line(sc),
              "           the sets are assigned when a design mode is ordered (EXECD DM=)"});
}

}  // namespace

// sf holds three membrane forces, three moments and two transverse shears. res receives the three
// mid-plane strains, three curvatures and the two shear forces carried by inclined stresses; past
// the hook it is written only on convergence, so the caller has to look at status first.
void RESPO_STP(int ls, int key, const float sf[8], int& status, float res[8]) {
  // A hook that takes the call answers it alone; nothing below runs, and the tolerance block stays
  // as it was.
  if (stage_hook(&StageSolutionHooks::respo, ls, key, sf, status, res)) return;
  status = 0;
  float f0[8];
  std::copy(sf, sf + 8, f0);
  ZERO_SMALL(8, f0);
  const SectionCurRecord& sc = SECTION_CUR();
  if (sc.concrete_set() < 1) no_concrete_set_stop(sc);
  DeparBlock& dp = DEPAR_BLOCK();
  const double th = sc.thickness();
  double tol = dp.real(DeparBlock::kTTol);
  // A positive P_TOL is a percentage of the thickness and replaces T_TOL in the shared block as
  // well, so later readers see this section's value. Thickness 0.4 and P_TOL 5 give 0.02.
  if (dp.real(DeparBlock::kPTol) > 0.0f) {
    const float t = 0.01f * static_cast<float>(th) * dp.real(DeparBlock::kPTol);
    dp.set_real(DeparBlock::kTTol, t);
    tol = t;
  }
  const bool uls = ls == 1 || ls == 2;
  const double b = uls ? th - tol : th;
  // The negated test also catches a thickness that is not a number.
  if (!(b > 0.0))
    stage_stop({"***ERROR in subr. RESPO_STP: the thickness tolerance leaves no section thickness",
                "         PART= " + std::string(trim_right(sc.part())) + "  FS=" + std::to_string(sc.f_section()) +
                    "  HS=" + std::to_string(sc.h_section()),
                (plat::Line() << plat::A("         thickness, tolerance: ") << plat::F(10, 3, th) << plat::F(10, 3, tol)).str()});
  const int nlay = dp.word(DeparBlock::kNLay);
  const double ztol = dp.real(DeparBlock::kZTol);
  const int cset = sc.concrete_set();
  const double t11 = sc.word_f(SectionCurRecord::kGradients), t12 = sc.word_f(SectionCurRecord::kGradients + 1);
  const double t21 = sc.word_f(SectionCurRecord::kGradients + 2), t22 = sc.word_f(SectionCurRecord::kGradients + 3);

  // The layers, once: the rebar coordinates moved towards the mid-plane by the tolerances in
  // the ultimate and accidental limit states.
  std::vector<Bar> rebars, tendons;
  const RlaySec& rl = RLAY_SEC();
  for (int i = 0; i < std::min(rl.count, static_cast<int>(rl.rec.size())); ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    Bar bar{r.word_i(RlayRec::kMaterial), r.word_f(10), r.word_f(RlayRec::kX3), r.word_f(13), r.word_f(14), r.word_f(15), 0.0f};
    if (bar.a < 1.0e-6) continue;
    if (uls) {
      if (bar.z > 0.0) bar.z = bar.z - 0.5 * tol - ztol;
      if (bar.z < 0.0) bar.z = bar.z + ztol + 0.5 * tol;
    }
    // The test follows the shift and uses the full thickness, not the reduced b; a bar exactly on
    // the face passes.
    if (std::fabs(bar.z) > 0.5 * th) location_stop(r.text(0, 4), bar.z, th);
    rebars.push_back(bar);
  }
  const TlaySec& tl = TLAY_SEC();
  for (int i = 0; i < std::min(tl.count, static_cast<int>(tl.rec.size())); ++i) {
    const TlayRec& r = tl.rec[static_cast<std::size_t>(i)];
    // Tendons are neither shifted by the tolerances nor tested for their location.
    if (r.word_i(TlayRec::ZERO) <= 0) continue;
    tendons.push_back({r.word_i(TlayRec::MAT), r.word_f(TlayRec::AREA), r.word_f(TlayRec::X3), r.word_f(TlayRec::C),
                       r.word_f(TlayRec::S), r.word_f(TlayRec::TB), r.word_f(4) + r.word_f(TlayRec::EP0)});
  }

  // The start state from the two face estimates.
  ConcreteResult cr{};
  int law = 0;
  // The law at zero strain supplies the initial modulus cr[1] for both face estimates.
  CMPRO_STR(cset, ls, 0.0f, 0.0f, 0.0f, law, cr);
  float fa[3], fb[3];
  FACE_STRAIN_EST(cr[1], ls, 1, f0, fa);
  FACE_STRAIN_EST(cr[1], ls, 2, f0, fb);
  section_newton::State st;
  for (int j = 0; j < 3; ++j) {
    // The factor 1.5 treats the two estimates as strains at z = -b/3 and +b/3. With b = 0.3, fa =
    // -0.001 and fb = 0.001 the mean is 0 and the curvature -0.01, which returns -0.001 at z =
    // -0.1.
    st.u[static_cast<std::size_t>(j)] = 0.5 * (static_cast<double>(fa[j]) + fb[j]);
    st.u[static_cast<std::size_t>(j + 3)] = 1.5 * (static_cast<double>(fa[j]) - fb[j]) / b;
  }

  // The shear adjustment's data.
  std::array<float, 59>& drec = STAGE_DRES();
  const bool shear = uls && key > 0;
  // The STFOR moments and the COT value, looked up when a shear force first asks for them.
  float mm[2] = {0.0f, 0.0f};
  float cot = 0.0f;
  bool looked_up = false;
  auto look_up = [&] {
    if (looked_up) return;
    looked_up = true;
    if (D_COD() == DCOD_EC2) {
      CmpecRec c;
      CMPEC_RET(cset, c);
      cot = c.word_f(CmpecRec::COT);
    } else {
      STFOR_RET(key, mm);
    }
  };

  // step captures nc, s1 and s2 by reference: each pass sets nc before iterating, and s1 and s2
  // keep the values of the latest evaluation.
  int nc = 1;
  double s1 = 0.0, s2 = 0.0;
  // One evaluation for the Newton kernel: adds the tangent of all layers to the upper triangle of
  // k and sets r to external minus internal forces. k is not cleared here. A negative return means
  // that the concrete law failed, and r is then not set.
  auto step = [&](const std::array<double, 6>& u, double k[36], double r[6]) -> int {
    double fi[6] = {};
    s1 = s2 = 0.0;
    auto strain = [&](double z, int j) { return u[static_cast<std::size_t>(j)] - u[static_cast<std::size_t>(j + 3)] * z; };
    for (int kind = 0; kind < 2; ++kind) {
      for (const Bar& bar : kind == 0 ? rebars : tendons) {
        const double c = bar.c, s = bar.s, q = 1.0 + bar.p * bar.p, rq = std::sqrt(q);
        // Slope p raises the strain by q = 1 + p² and lowers the in-plane force by sqrt(q), so the
        // tangent below carries sqrt(q). For p = 0.75, q is 1.5625, the force 0.8 sig a and the
        // tangent 1.25 et a.
        const double eps = (strain(bar.z, 0) * c * c + strain(bar.z, 1) * s * s + strain(bar.z, 2) * c * s) * q;
        double sig = 0.0, et = 0.0;
        if (kind == 0) {
          RebarResult rr{};
          REBAR_STR(bar.set, ls, static_cast<float>(eps), rr);
          sig = rr[0];
          et = rr[1];
        } else {
          std::array<float, 5> out{};
          TEMAT_STR(bar.set, ls, bar.eps0, static_cast<float>(eps), out);
          // Only the stress beyond out[4] counts as internal force.
          sig = static_cast<double>(out[0]) - out[4];
          et = out[1];
        }
        const double f = sig * bar.a / rq;
        const double v[3] = {c * c, s * s, c * s};
        const double g[3] = {v[0] * f, v[1] * f, v[2] * f};
        // The out-of-plane part of the bar force, which relieves the section of transverse shear.
        s1 -= c * f * bar.p;
        s2 -= s * f * bar.p;
        const double e = et * bar.a * rq;
        double d[3][3];
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) d[i][j] = e * v[i] * v[j];
        add_layer(bar.z, g, d, fi, k);
      }
    }
    const double t = b / nc;
    for (int i = 0; i < nc; ++i) {
      // Layer centres run from the negative face to the positive one: b = 0.3 with three layers
      // gives -0.1, 0 and 0.1.
      const double z = -(b - (2 * i + 1) * t) / 2.0;
      const double e1 = strain(z, 0), e2 = strain(z, 1), gg = strain(z, 2);
      const double dd = e1 - e2, h = std::sqrt(dd * dd + gg * gg);
      double ei, eii, ct, st2v, ct2, sc2, rg = 0, rdg = 0, rd = 0, a0 = 0, stv;
      // Principal strains by Mohr's circle of diameter h. For e1 = 0.001, e2 = 0.0004 and gg =
      // 0.0008, h is 0.001, the strains are 0.0012 and 0.0002, ct2 is 0.8 and sc2 is 0.4. Below h
      // = 1e-6 the direction is undefined and the divisions by h would fail, so the section axes
      // are taken.
      if (h * h > 1.0e-12) {
        ei = 0.5 * (e1 + e2 + h);
        eii = 0.5 * (e1 + e2 - h);
        // Round-off can push the squares slightly below zero, which the square roots would not
        // survive.
        ct2 = std::max(0.0, dd / (2.0 * h) + 0.5);
        st2v = std::max(0.0, 1.0 - ct2);
        ct = std::sqrt(ct2);
        stv = std::copysign(std::sqrt(st2v), gg);
        sc2 = gg / (2.0 * h);
        const double h3 = 2.0 * h * h * h;
        // Derivatives of ct2 and sc2 with respect to the strains, needed because the principal
        // axes turn as the strains change.
        rg = gg * gg / h3;
        rdg = dd * gg / h3;
        rd = dd * dd / h3;
      } else {
        ei = e1;
        eii = e2;
        ct = 1.0;
        stv = 0.0;
        ct2 = 1.0;
        st2v = 0.0;
        sc2 = 0.0;
        // Without a rotation the shear term d[2][2] would vanish; a0 gives it half the modulus
        // unless e1 is tensile.
        a0 = e1 <= 0.0 ? 0.5 : 0.0;
      }
      // The weights interpolate the face gradients: at z = -b/2 they are vv = -1 and uu = 0, at z
      // = +b/2 vv = 0 and uu = 1. pi and pii are the resulting slopes along the two principal
      // directions.
      const double uu = z / b + 0.5, vv = z / b - 0.5;
      const double pi = (ct * t11 + stv * t12) * vv + (ct * t21 + stv * t22) * uu;
      const double pii = (ct * t12 - stv * t11) * vv + (ct * t22 - stv * t21) * uu;
      const float epi = static_cast<float>(ei * (1.0 + pi * pi)), epii = static_cast<float>(eii * (1.0 + pii * pii));
      ConcreteResult ri{}, rii{};
      int s_i = 0, s_ii = 0;
      CMPRO_STR(cset, ls, 0.0f, epi, epii, s_i, ri);
      if (s_i < 0) {
        mess_buf().set(1, "    CMPRO_STR called from RESPO_STP dir=1");
        MESS_PRI(1);
        return s_i;
      }
      // The same law with the strains exchanged, since it returns the stress along its first
      // strain.
      CMPRO_STR(cset, ls, 0.0f, epii, epi, s_ii, rii);
      if (s_ii < 0) {
        mess_buf().set(1, "    CMPRO_STR called from RESPO_STP dir=2");
        MESS_PRI(1);
        return s_ii;
      }
      const double ai = ri[0] / (1.0 + pi * pi), aii = rii[0] / (1.0 + pii * pii);
      const double eti = ri[1], etii = rii[1];
      // The principal stresses turned back to the section axes. With ct2 = 0.8, sc2 = 0.4, ai = 2
      // and aii = -10 they are -0.4, -7.6 and 4.8 before the factor t.
      const double g[3] = {t * (ai * ct2 + aii * st2v), t * (ai * st2v + aii * ct2), t * sc2 * (ai - aii)};
      s1 += -t * pi * ai * ct + t * pii * aii * stv;
      s2 += -t * pi * ai * stv - t * pii * aii * ct;
      // The absolute value keeps the rotation part of the tangent from becoming negative when ai
      // is below aii.
      const double q = std::fabs(ai - aii);
      double d[3][3];
      // The slope factor on the strain and its inverse on the stress cancel in the derivative, so
      // eti and etii enter unscaled.
      d[0][0] = eti * ct2 * ct2 + etii * st2v * st2v + q * rg;
      d[1][1] = eti * st2v * st2v + etii * ct2 * ct2 + q * rg;
      d[0][1] = ct2 * st2v * (eti + etii) - q * rg;
      d[0][2] = (ct2 * eti - st2v * etii) * sc2 - q * rdg;
      d[1][2] = (st2v * eti - ct2 * etii) * sc2 + q * rdg;
      d[2][2] = a0 * eti + ct2 * st2v * (eti + etii) + q * rd;
      d[1][0] = d[0][1];
      d[2][0] = d[0][2];
      d[2][1] = d[1][2];
      for (auto& row : d)
        for (double& x : row) x *= t;
      add_layer(z, g, d, fi, k);
    }

    // The external forces, with the membrane forces that the transverse shear adds to the
    // longitudinal reinforcement (recomputed from the forces as passed in).
    double fe[6];
    // Starting from f0 at each evaluation keeps the shear additions from piling up over the
    // iterations.
    for (int i = 0; i < 6; ++i) fe[i] = f0[i];
    if (shear) {
      const double q1 = f0[6], q2 = f0[7];
      if ((D_COD() == DCOD_NS3473 || D_COD() == DCOD_QVR) && std::hypot(q1, q2) > 0.0) {
        look_up();
        const double phi = std::atan2(q2, q1), c = std::cos(phi), s = std::sin(phi);
        double tt[6];
        for (int i = 0; i < 6; ++i) tt[i] = static_cast<double>(f0[i]) + drec[static_cast<std::size_t>(51 + i)];
        // Normal force and moment in the direction of the resultant shear.
        const double nphi = tt[0] * c * c + tt[1] * s * s + 2.0 * tt[2] * s * c;
        const double mphi = tt[3] * c * c + tt[4] * s * s + 2.0 * tt[5] * s * c;
        drec[29] = 1.0e-5f;
        drec[30] = static_cast<float>(mphi);
        double dmin = 0.0, dmax = 0.0, w1 = 0.0, w2 = 0.0;
        for (int i = 0; i < std::min(rl.count, static_cast<int>(rl.rec.size())); ++i) {
          const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
          const double a = r.word_f(10), x3 = r.word_f(RlayRec::kX3);
          if (!(a > 0.0)) continue;
          dmin = std::min(dmin, x3);
          dmax = std::max(dmax, x3);
          // The fourth power of the cosine between bar and shear direction lets bars across the
          // shear count for almost nothing.
          const double w = a * std::pow(r.word_f(13) * c + r.word_f(14) * s, 4);
          if (x3 < 0.0 || (x3 == 0.0 && mphi > 0.0)) w1 += w;
          else if (x3 > 0.0 || mphi < 0.0) w2 += w;
          else {
            w1 += 0.5 * w;
            w2 += 0.5 * w;
          }
        }
        double z;
        if (std::fabs(mphi) > 0.001) {
          // 0.9 times the depth from the compressed face to the outermost bar: b = 0.3 and dmin =
          // -0.1 give 0.225. If tension dominates, with an eccentricity below about b/6, the
          // distance between the outer bars is used instead.
          z = mphi > 0.0 ? 0.9 * (0.5 * b - dmin) : 0.9 * (dmax + 0.5 * b);
          if (nphi > 0.0 && 0.166 * b * nphi > std::fabs(mphi)) z = dmax - dmin;
        } else {
          z = nphi > 0.0 ? dmax - dmin : w1 >= w2 ? 0.9 * (0.5 * b - dmin) : 0.9 * (0.5 * b + dmax);
        }
        double v = std::hypot(q1, q2);
        const float ar = sc.word_f(kStirrupArea);
        if (ar > 0.0f) {
          const float factor = sc.word_f(ls == 1 ? kStirrupUls : kStirrupOther);
          const double fyd = factor > 0.0f ? static_cast<double>(sc.word_f(kStirrupFsy)) / factor : 0.0;
          // The share of the stirrups comes off; a negative remainder is dropped by the test on
          // dn.
          v -= 0.5 * ar * fyd * z;
        }
        // The limit by the STFOR moments; a lever arm of zero sets none.
        auto limit = [&](double m) { return z > 0.0 ? m / z : std::numeric_limits<double>::infinity(); };
        double dn;
        // The added force may use only the moment reserve left at this section: mm[0] = 50, mphi =
        // 41 and z = 0.225 allow at most 40.
        if (mphi > 0.0) dn = std::max(0.0, std::min(v, limit(mm[0] - mphi)));
        else if (mphi < 0.0) dn = std::max(0.0, std::min(v, limit(std::fabs(mm[1]) - std::fabs(mphi))));
        else dn = std::min(v, limit(std::max(static_cast<double>(mm[0]), std::fabs(static_cast<double>(mm[1])))));
        if (dn > 0.0) {
          drec[26] = static_cast<float>(dn * c * c);
          drec[27] = static_cast<float>(dn * s * s);
          drec[28] = static_cast<float>(dn * s * c);
          for (int i = 0; i < 3; ++i) fe[i] += drec[static_cast<std::size_t>(26 + i)];
        }
      } else if (D_COD() == DCOD_EC2) {
        // Needs s1 and s2 complete, so it must follow both layer loops. The addition changes with
        // the strains, but k has no term for it. For cot = 1.2 and shears 30 and 40 the three
        // additions are 21.6, 38.4 and 28.8.
        const double q1p = q1 + s1, q2p = q2 + s2, qq = std::hypot(q1p, q2p);
        if (qq > 0.0) {
          look_up();
          fe[0] += cot * q1p * q1p / qq;
          fe[1] += cot * q2p * q2p / qq;
          fe[2] += cot * q1p * q2p / qq;
        }
      }
    }
    for (int i = 0; i < 6; ++i) r[i] = fe[i] - fi[i];
    return 0;
  };

  const double dsig = dp.real(DeparBlock::kDSig);
  // A hundred layers per unit of thickness, held between 1 and 100: b = 0.284 gives 28.
  const int fine = static_cast<int>(std::max(1LL, std::min(100LL, nint(100.0 * b))));
  struct Pass {
    int layers, limit;
    double lambda;
  };
  // Limit state 4 refines the first pass too, but takes no fewer than nlay layers unless that
  // exceeds 100.
  const Pass passes[3] = {{ls == 4 ? static_cast<int>(std::min(100LL, std::max<long long>(nlay, nint(100.0 * th)))) : nlay,
                           dp.word(DeparBlock::kNIte), 1.0},
                          {fine, 100, 0.5},
                          {fine, 100, 0.1}};
  for (int p = 0; p < 3; ++p) {
    // A later pass continues from the best state so far, with finer layers and a smaller lambda.
    if (p > 0) st.u = st.best_u;
    st.count = 0;
    nc = std::max(1, passes[p].layers);
    const section_newton::End end = section_newton::attempt(st, b, dsig, passes[p].limit, passes[p].lambda, step, status);
    if (end == section_newton::End::Converged) {
      for (int i = 0; i < 6; ++i) res[i] = static_cast<float>(st.u[static_cast<std::size_t>(i)]);
      res[6] = static_cast<float>(s1);
      res[7] = static_cast<float>(s2);
      return;
    }
    // Only a reached iteration limit leads to the next pass; any other end returns with the status
    // set by then and res untouched.
    if (end != section_newton::End::Limit) return;
  }
  // All three passes ran into their iteration limits.
  status = -1;
}

}  // namespace ktr
