/*
 * Solves a shell section under in-plane forces for its membrane strains, stores them in the design
 * record and prints the response table. gm_membrane_case fills the shared GM_MEMBRANE() state for
 * one design case, then takes one of two paths: uncoupled directions when the shear force is
 * negligible, or a start estimate, uncracked or from a crack-angle iteration, refined by damped
 * Newton passes. Those passes balance bar, tendon and concrete forces against the applied ones.
 * The material wrappers, crack stresses and table rows all read that shared state, so it must be
 * set up before them.
 */
#include "program/generalmethod/gm_membrane.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/common/check_services.h"
#include "program/common/crasp.h"
#include "program/generalmethod/gm_record.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/rmpgm.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

using gm::rec_f;
using gm::rec_i;
using gm::rec_set_f;
using plat::A;
using plat::F;
using plat::I;
using plat::X;


// law() is the one place that calls the concrete law, so this value applies alike to the start
// estimate, the iterations and the printed stresses.
constexpr double kStiffening = 500.0;

const CmpgmRec& concrete() { return GM_SET_CUR(); }

// Evaluates the current concrete set at the limit state held in GM_MEMBRANE(), so both must be set
// for the case first. Callers here use entry 0 as stress, entry 2 as the stiffness that turns
// force into strain, and entry 4 as the limit of crack shear. Strains are narrowed to float on the
// way in.
ConcreteResult law(double eps, double lateral, double crack = 0.0) {
  ConcreteResult r;
  const GmMembrane& m = GM_MEMBRANE();
  cmpgm_law(concrete(), m.ls, static_cast<float>(eps), static_cast<float>(lateral),
            static_cast<float>(kStiffening), static_cast<float>(crack), r);
  return r;
}

RebarResult rebar(int material, double eps) {
  RebarResult r{};
  RMPGM_STR(material, GM_MEMBRANE().ls, static_cast<float>(eps), r);
  return r;
}

// The largest absolute principal value of a plane stress state.
double principal_max(double s11, double s22, double s12) {
  // Centre and radius of Mohr's circle. With s11 = 3, s22 = -5 and s12 = 3 the centre is -1 and
  // the radius 5, so the principals are 4 and -6 and the result is 6.
  const double c = 0.5 * (s11 + s22);
  const double r = std::sqrt(s12 * s12 + 0.25 * (s11 - s22) * (s11 - s22));
  return std::max(std::fabs(c + r), std::fabs(c - r));
}

float depar_real(int k) { return DEPAR_BLOCK().real(k); }

// Index of the last permitted pass, since the loops count from 0: a setting of 20 gives 19 and
// thus 20 passes. The floor at 0 keeps at least one pass for a setting of 0 or less.
int iteration_limit() { return std::max(DEPAR_BLOCK().word(DeparBlock::kNIte) - 1, 0); }

[[noreturn]] void no_rebar_stop(int dir) {
  const SectionCurRecord& sc = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.set(2, dir == 1 ? "***ERROR : no rebar layer to resist tensile forces 1-dir."
                     : "***ERROR : no rebar layer to resist tensile forces 2-dir.");
  std::string l = " Part : ";
  plat::put_list_text(l, trimmed(sc.part()));
  l += " FS : ";
  plat::put_list_int(l, sc.f_section());
  l += " HS : ";
  plat::put_list_int(l, sc.h_section());
  mb.set(3, l);
  ERROR_STOP(3);
}

// A tendon layer at the membrane strains: its direction, force (sigma - sigma0) A and axial
// stiffness; false for a layer without area.
bool tendon(const TlayRec& r, const double eps[3], double& c, double& s, double& n, double& k) {
  const float area = r.word_f(TlayRec::AREA);
  if (!(area > 0.0f)) return false;
  c = r.word_f(TlayRec::C);
  s = r.word_f(TlayRec::S);
  std::array<float, 5> tr{};
  TEMAT_STR(r.word_i(TlayRec::MAT), 1, r.word_f(TlayRec::EP0),
            static_cast<float>(eps[0] * c * c + eps[1] * s * s + eps[2] * c * s), tr);
  n = (tr[0] - tr[4]) * area;
  k = tr[1] * area;
  return true;
}

// Gives one crack stress to every bar layer lying exactly along the direction, by the same
// zero-cosine or zero-sine test that gm_membrane_case uses to sum areas. Skew layers keep the zero
// from the start of the case.
void set_crack(int dir, double value) {
  GmMembrane& m = GM_MEMBRANE();
  const RlaySec& rl = RLAY_SEC();
  for (int j = 0; j < rl.count; ++j) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
    if ((dir == 1 ? r.d2() : r.d1()) == 0.0f) m.crack[static_cast<std::size_t>(j)] = value;
  }
}

}  // namespace


// Principal stresses from principal strains. A direction in tension is evaluated with zero lateral
// strain; one in compression gets the other strain, so transverse tension can affect its strength.
void RESPO2_PST(double e1, double e2, double& s1, double& s2) {
  s1 = law(e1, e1 > 0.0 ? 0.0 : e2)[0];
  s2 = law(e2, e2 > 0.0 ? 0.0 : e1)[0];
}

namespace {
// Concrete stresses in section axes: strains are turned to their principal directions, RESPO2_PST
// gives the stresses there, and these are turned back, so stress and strain axes coincide.
void con_stresses(const double e[3], double s[3]) {
  const double d = std::sqrt(e[2] * e[2] + (e[0] - e[1]) * (e[0] - e[1]));
  // Squared cosine of the first principal direction, taken without trigonometric calls. Strains
  // (1, 0, 1) give d = 1.414 and c2 = 0.854, an angle of 22.5 degrees. With d = 0 both principal
  // strains are equal, so any angle gives the same stresses; the clamps keep rounding from putting
  // a negative number under the root below.
  const double c2 = d > 0.0 ? std::max((e[0] - e[1]) / (2.0 * d) + 0.5, 0.0) : 0.0;
  const double s2 = std::max(1.0 - c2, 0.0);
  // The root loses the sign of the angle; the shear strain supplies it, so the shear stress
  // follows the direction of shear.
  const double cs = std::copysign(std::sqrt(c2 * s2), e[2]);
  double p1, p2;
  RESPO2_PST(0.5 * (e[0] + e[1] + d), 0.5 * (e[0] + e[1] - d), p1, p2);
  s[0] = c2 * p1 + s2 * p2;
  s[1] = s2 * p1 + c2 * p2;
  s[2] = cs * (p1 - p2);
}
}  // namespace

// Concrete forces per unit width and their stiffness, column by column. Each column comes from a
// backward difference, so a call costs four stress evaluations and the matrix need not be
// symmetric.
void RESPO2_CON(const double eps[3], double f[3], double k[9]) {
  const double t = GM_MEMBRANE().t;
  double s[3];
  con_stresses(eps, s);
  for (int i = 0; i < 3; ++i) f[i] = t * s[i];
  for (int j = 0; j < 3; ++j) {
    double e[3] = {eps[0], eps[1], eps[2]};
    // The strain step pairs with the factor 1e6 in the quotient below; change both together.
    e[j] -= 1e-6;
    double sl[3];
    con_stresses(e, sl);
    for (int i = 0; i < 3; ++i) k[i + 3 * j] = t * (s[i] - sl[i]) * 1e6;
  }
}

// Tension sc1 across a crack of slope m = tan(angle), and the shear v on the crack needed where
// the bars' reserve is short. ss1 and ss2 are the bar stresses already in use at these strains.
void RESPO2_CRK(const double eps[3], double m, double ss1, double ss2, double& sc1, double& v) {
  GmMembrane& g = GM_MEMBRANE();
  const double th = std::atan(m);
  const double d = std::sqrt(eps[2] * eps[2] + (eps[0] - eps[1]) * (eps[0] - eps[1]));
  const double e1 = 0.5 * (eps[0] + eps[1] + d), e2 = 0.5 * (eps[0] + eps[1] - d);
  // The spacings are looked up once and kept until MCFTGM_MBR clears the flag; a caller entering
  // at gm_membrane_case directly must clear it when the section changes.
  if (!g.spacings) {
    CraspValues c{};
    CRASP_RET(concrete().word_i(CmpgmRec::SP), c);
    g.sx = c[0];
    g.sy = c[2];
    g.spacings = true;
  }
  // Crack spacing along the inclined crack's normal, combined from the two directions. With sx =
  // 0.2, sy = 0.3 and 45 degrees it is 1 / (0.7071 * (3.333 + 5)) = 0.170.
  const double s_th = 1.0 / (std::cos(th) / g.sy + std::sin(th) / g.sx);
  const ConcreteResult r = law(e1, e2, s_th);
  sc1 = r[0];
  const double vmax = r[4];
  // Unused bar strength in each direction, expressed as a concrete stress over the thickness so it
  // compares directly with sc1.
  const double r1 = (g.fsu1 - ss1) * g.a1 / g.t, r2 = (g.fsu2 - ss2) * g.a2 / g.t;
  // Both directions can carry the concrete tension across the crack by themselves, so no shear on
  // the crack is required.
  if (sc1 < std::min(r1, r2)) {
    v = 0.0;
    return;
  }
  const double c = r1 > r2 ? std::max(sc1 - r2, 0.0) / m : std::max(r1 - sc1, 0.0) * m;
  v = std::min(vmax, c);
}

// Start strains for a cracked section, found by iterating on the crack slope m. Each pass solves a
// quartic for m with fixed stiffnesses, derives strains from equilibrium, then updates the
// stiffnesses from the material laws. It also sets the crack stresses, and returns -1 if 1000
// passes do not settle m.
int RESPO2_THE(double start[3]) {
  GmMembrane& g = GM_MEMBRANE();
  const double s = g.n[2] >= 0.0 ? 1.0 : -1.0, c = std::fabs(g.n[2]);
  const double t = g.t;
  double ea1 = g.ea1, ea2 = g.ea2;
  double u = concrete().word_f(CmpgmRec::ECN) * t;
  double f = 0.0, p = 0.0, sc1 = 0.0, m = 1.0;
  double e1 = 0.0, e2 = 0.0, g12 = 0.0;
  // Layer numbers are 1-based with 0 for none; the max keeps the index valid by falling back to
  // the first layer.
  const int mat1 = RLAY_SEC().rec[static_cast<std::size_t>(std::max(g.l1, 1) - 1)].material();
  const int mat2 = RLAY_SEC().rec[static_cast<std::size_t>(std::max(g.l2, 1) - 1)].material();
  bool converged = false;
  for (int pass = 0; pass < 1000; ++pass) {
    const double l = g.n[0] - f, h = g.n[1] - f, v = 1.0 / u;
    // Chooses the unknown, m or 1/m, so that its root lies between 0 and 1. P(0) = -b is negative,
    // and P(1) reduces to the difference of the two sides compared here, taken so that it is not
    // negative.
    const bool two = (l + c) / ea1 <= (h + c) / ea2;
    double w, b, cc, q;
    if (two) {
      w = f * v - l / ea1;
      b = c / ea1 + c * v;
      cc = h / ea2 - f * v;
      q = c / ea2 + c * v;
    } else {
      w = f * v - h / ea2;
      b = c / ea2 + c * v;
      cc = l / ea1 - f * v;
      q = c / ea1 + c * v;
    }
    auto P = [&](double x) { return w * x - b + cc * x * x * x + q * x * x * x * x; };
    auto dP = [&](double x) { return w + 3.0 * cc * x * x + 4.0 * q * x * x * x; };
    double prev = -b, x = 1.0;
    bool found = false, direct = false;
    for (int k = 1; k <= 9; ++k) {
      const double xk = 0.1 * k, pk = P(xk);
      if (pk > 0.0) {
        // The sign change lies in the last tenth-wide interval, and a chord estimates the root.
        // P(0.3) = -2 and P(0.4) = 6 give 0.4 - 0.1 * 6 / 8 = 0.325.
        x = xk - 0.1 * pk / (pk - prev);
        found = true;
        break;
      }
      prev = pk;
    }
    // No sign change up to 0.9 leaves the last interval. If P(1) is not positive either, the root
    // is at 1 to rounding, and x stays 1 without a Newton step.
    if (!found) {
      const double p1 = P(1.0);
      if (p1 > 0.0) x = 1.0 - 0.1 * p1 / (p1 - P(0.9));
      else direct = true;
    }
    // One Newton step is enough here because the outer passes solve the quartic again with better
    // stiffnesses.
    if (!direct) x = x - P(x) / dP(x);
    m = two ? x : 1.0 / x;
    // Bars carry the load less the concrete tension, plus the shear's share, c/m in direction 1
    // and c*m in direction 2. The shear strain below takes the sign of N12, as c is its magnitude.
    e1 = (c / m + l) / ea1;
    e2 = (c * m + h) / ea2;
    const auto first = static_cast<float>((1.0 / m + m) * c / u);
    g12 = s * (static_cast<double>(first) * (1.0 / m + m) + e2 * m + e1 / m);
    // Tested before the laws are updated, so the strains returned belong to the slope that has
    // settled.
    if (std::fabs(m - p) < 1e-6) {
      converged = true;
      break;
    }
    const RebarResult r1 = rebar(mat1, e1), r2 = rebar(mat2, e2);
    const double dd = std::sqrt(g12 * g12 + (e1 - e2) * (e1 - e2));
    const double pe1 = 0.5 * (e1 + e2 + dd), pe2 = 0.5 * (e1 + e2 - dd);
    // Input for the next pass: f is the concrete tension taken off the bar loads, u the stiffness
    // of the compressed concrete, evaluated with the transverse tension pe1.
    sc1 = law(pe1, pe2)[0];
    f = t * sc1;
    u = t * law(pe2, pe1)[2];
    ea1 = r1[1] * g.a1;
    ea2 = r2[1] * g.a2;
    p = m;
  }
  if (!converged) return -1;
  start[0] = e1;
  start[1] = e2;
  start[2] = g12;
  double v = 0.0;
  if (concrete().word_f(CmpgmRec::FTC) > 0.0f) {
    const RebarResult r1 = rebar(mat1, e1), r2 = rebar(mat2, e2);
    RESPO2_CRK(start, m, r1[0], r2[0], sc1, v);
  }
  // Crack shear moves bar force from direction 2 to direction 1. With sc1 = 2000, a reserve of
  // 1500 in direction 2, m = 0.5 and a high enough shear limit, v is 1000: direction 2 gets 2000 -
  // 500 = 1500, just its reserve, and direction 1 gets 2000 + 2000 = 4000.
  set_crack(1, (sc1 + v / m) * t / g.a1);
  set_crack(2, (sc1 - v * m) * t / g.a2);
  return 0;
}

// Newton iteration on g.eps, which must hold the start strains on entry. Returns 0 when balanced,
// 1 at the pass limit and -1 when the matrix cannot be solved; in each case g.eps holds the
// strains last evaluated. Crack stresses are left as the start estimate set them.
int RESPO2_MBR(DresRec& /*rec*/) {
  GmMembrane& g = GM_MEMBRANE();
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  const int limit = iteration_limit();
  const double dsig = depar_real(DeparBlock::kDSig);
  MessBuf& mb = mess_buf();
  for (int pass = 0;; ++pass) {
    double f[3] = {0, 0, 0}, k[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Adds an axial force and stiffness at direction (c, s), using the same factors that project
    // the strains onto it. At 45 degrees each factor is 0.5. Just the upper triangle of k is
    // filled.
    auto add = [&](double c, double s, double force, double stiff) {
      const double a[3] = {c * c, s * s, c * s};
      for (int i = 0; i < 3; ++i) {
        f[i] += force * a[i];
        for (int j = i; j < 3; ++j) k[i + 3 * j] += stiff * a[i] * a[j];
      }
    };
    for (int j = 0; j < rl.count; ++j) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
      if (!(r.area() > 0.0f)) continue;
      const double c = r.d1(), s = r.d2();
      const RebarResult rr = rebar(r.material(), g.eps[0] * c * c + g.eps[1] * s * s + g.eps[2] * c * s);
      add(c, s, rr[0] * r.area(), rr[1] * r.area());
    }
    for (int j = 0; j < tl.count; ++j) {
      double c, s, n, e;
      if (tendon(tl.rec[static_cast<std::size_t>(j)], g.eps, c, s, n, e)) add(c, s, n, e);
    }
    // Mirrors the bar and tendon part before the concrete is added; done afterwards, it would
    // overwrite the concrete's own lower triangle.
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j) k[j + 3 * i] = k[i + 3 * j];
    double fc[3], kc[9];
    RESPO2_CON(g.eps, fc, kc);
    for (int i = 0; i < 3; ++i) f[i] += fc[i];
    for (int i = 0; i < 9; ++i) k[i] += kc[i];

    mb.blank(1);
    plat::Line l2, l3, l4;
    l2 << I(6, pass);
    l3 << F(12, 6, 1000 * g.eps[0]) << F(12, 6, 1000 * g.eps[1]) << F(12, 6, 1000 * g.eps[2]);
    l4 << I(12, std::lround(f[0])) << I(12, std::lround(f[1])) << I(12, std::lround(f[2]));
    mb.set(2, l2);
    mb.set(3, l3);
    mb.set(4, l4);
    MESS_PRI(4);
    mb.blank(1);
    for (int i = 0; i < 3; ++i) {
      plat::Line row;
      row << F(12, 0, k[i]) << F(12, 0, k[i + 3]) << F(12, 0, k[i + 6]);
      mb.set(2 + i, row);
    }
    MESS_PRI(4);

    double r[3] = {g.n[0] - f[0], g.n[1] - f[1], g.n[2] - f[2]};
    // The imbalance is judged as a stress over the thickness by its largest principal value, so
    // the test does not depend on the choice of axes.
    if (principal_max(r[0] / g.t, r[1] / g.t, r[2] / g.t) < dsig) return 0;
    if (pass == limit) return 1;
    int status = 0;
    SOLVE3_DP(k, r, status);
    if (status != 0) return -1;
    // SOLVE3_DP has replaced the residual with the strain correction. Half of it is applied to
    // damp the steps: with a linear response an imbalance of 100 falls to 50, then 25, so
    // convergence takes more passes than full steps would.
    for (int i = 0; i < 3; ++i) g.eps[i] += 0.5 * r[i];
  }
}

// Solves the two directions without shear by repeated division of force by stiffness. The
// directions still interact, through the lateral strain in the concrete law and through skew
// tendons. Returns 0 when balanced, otherwise -1.
int RESPO2_UNI(DresRec& rec) {
  GmMembrane& g = GM_MEMBRANE();
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  const int limit = iteration_limit();
  const double dsig = depar_real(DeparBlock::kDSig);
  // Areas of the two directions: a bar at angle 0 is direction 1, any other direction 2.
  double a[2] = {0.0, 0.0};
  for (int j = 0; j < rl.count; ++j) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
    a[r.angle() == 0.0f ? 0 : 1] += r.area();
  }
  // Two bar layers are the least the uncoupled path works with. A direction without bars has
  // no tension to carry (the reinforcement check has stopped the run otherwise): its concrete
  // alone takes its force.
  if (rl.count < 2) no_rebar_stop(2);
  double e[2] = {0.0, 0.0};
  MessBuf& mb = mess_buf();
  for (int pass = 0;; ++pass) {
    double f[2] = {0.0, 0.0}, stiff[2] = {0.0, 0.0};
    for (int j = 0; j < rl.count; ++j) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
      const int d = r.angle() == 0.0f ? 0 : 1;
      const RebarResult rr = rebar(r.material(), e[d]);
      f[d] += rr[0] * r.area();
      stiff[d] += rr[2] * r.area();
    }
    for (int j = 0; j < tl.count; ++j) {
      const double strains[3] = {e[0], e[1], 0.0};
      double c, s, n, m;
      if (!tendon(tl.rec[static_cast<std::size_t>(j)], strains, c, s, n, m)) continue;
      f[0] += n * c * c;
      f[1] += n * s * s;
      // The tendon's force secant joins the stiffness of the secant update: without it the
      // update N / stiffness never reaches the force that the tendon adds.
      const double et = e[0] * c * c + e[1] * s * s;
      // At zero strain the quotient is undefined, as on the first pass, so the tendon's own
      // stiffness stands in.
      const double ks = et != 0.0 ? n / et : m;
      stiff[0] += ks * c * c;
      stiff[1] += ks * s * s;
    }
    for (int d = 0; d < 2; ++d) {
      const ConcreteResult r = law(e[d], e[1 - d]);
      f[d] += r[0] * g.t;
      stiff[d] += r[2] * g.t;
      // Overwritten on every pass in which the direction is in tension, so the last such pass
      // counts. The area test avoids dividing by zero in a direction without bars.
      if (e[d] > 0.0 && a[d] > 0.0) set_crack(d + 1, r[0] * g.t / a[d]);
    }
    mb.blank(1);
    plat::Line l2, l3, l4, l5;
    l2 << I(6, pass);
    l3 << F(12, 6, 1000 * e[0]) << F(12, 6, 1000 * e[1]);
    l4 << I(12, std::lround(f[0])) << I(12, std::lround(f[1]));
    mb.set(2, l2);
    mb.set(3, l3);
    mb.set(4, l4);
    MESS_PRI(4);
    l5 << F(12, 0, stiff[0]) << F(12, 0, stiff[1]);
    mb.set(1, l5);
    MESS_PRI(1);
    const auto dev = static_cast<float>(std::max(std::fabs(g.n[0] - f[0]), std::fabs(g.n[1] - f[1])) / g.t);
    if (dev < dsig) {
      // The strains reach g.eps and the record here alone; leaving at the pass limit keeps the
      // record's earlier words, which the table then prints.
      g.eps[0] = e[0];
      g.eps[1] = e[1];
      g.eps[2] = 0.0;
      rec_set_f(rec, 40, static_cast<float>(e[0]));
      rec_set_f(rec, 41, static_cast<float>(e[1]));
      for (int w = 42; w <= 45; ++w) rec_set_f(rec, w, 0.0f);
      return 0;
    }
    if (pass == limit) return -1;
    // At a fixed point stiffness times strain equals the applied force. For example, 1000 over a
    // stiffness of 500000 gives a strain of 0.002.
    e[0] = g.n[0] / stiff[0];
    e[1] = g.n[1] / stiff[1];
  }
}

namespace {

// A membrane iteration that ended without convergence: its strains are what the record holds
// (the last pass, or for the uncoupled path the words as they were), so the listing says so.
void not_converged(int c, std::string_view why) {
  const SectionCurRecord& sc = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "***WARNING : membrane iteration did not converge in subr. MCFTGM_MBR");
  mb.set(3, std::string("   ") + std::string(why));
  plat::Line l4;
  l4 << A("             PA=") << A(sc.part(), 8) << A("  FS=") << I(4, sc.f_section()) << A("  HS=")
     << I(4, sc.h_section()) << A("  DEC=") << I(4, c);
  mb.set(4, l4);
  MESS_PRI(4);
  // Counts as a warning and returns, so the case still goes on to its printed table.
  count_warning();
}

}  // namespace

// Handles one design case, c being 1-based: resets the shared state, sums the bars, picks the
// solution path, stores the strains and prints. RESPO2_PRI comes last because it reads the stored
// strains and the crack stresses.
void gm_membrane_case(int c, DresRec& rec) {
  GmMembrane& g = GM_MEMBRANE();
  const SectionCurRecord& sc = SECTION_CUR();
  const double h = sc.thickness();
  // Forces are balanced on the thickness less its tolerance, while the table prints the full
  // thickness.
  g.t = h - section_tolerance(static_cast<float>(h));
  g.ls = DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(132);
  g.set = sc.concrete_set();
  // Must come before the first use of concrete(), which reads the current set.
  CMPGM_LOAD_CUR(g.set);
  g.l1 = g.l2 = 0;
  g.a1 = g.a2 = g.fsu1 = g.fsu2 = g.ea1 = g.ea2 = 0.0;
  const RlaySec& rl = RLAY_SEC();
  g.crack.assign(static_cast<std::size_t>(std::max(rl.count, 1)), 0.0);
  for (int j = 0; j < rl.count; ++j) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
    std::array<float, 6> m{};
    const bool one = r.d2() == 0.0f, two = r.d1() == 0.0f;
    // Skew layers stay out of the direction sums, though RESPO2_MBR still counts their force and
    // stiffness.
    if (!one && !two) continue;
    RMPGM_RET(r.material(), m);
    if (one) {
      // With several layers in a direction, areas and stiffnesses add up, while the layer number
      // and strength are those of the last one, which then stands for the direction in the crack
      // check and the table.
      g.l1 = j + 1;
      g.a1 += r.area();
      g.ea1 += static_cast<double>(m[2]) * r.area();
      g.fsu1 = m[1];
    }
    if (two) {
      g.l2 = j + 1;
      g.a2 += r.area();
      g.ea2 += static_cast<double>(m[2]) * r.area();
      g.fsu2 = m[1];
    }
  }
  for (int i = 0; i < 3; ++i) {
    g.n[i] = rec_f(rec, 11 + i);
    g.eps[i] = 0.0;
  }
  const double n1 = g.n[0], n2 = g.n[1], n12 = g.n[2];
  // The force the bars must carry with a crack at 45 degrees, where shear adds its full magnitude
  // to each direction. N1 = -50 with N12 = 80 still needs bars for 30.
  if (n1 + std::fabs(n12) > 0.0 && g.ea1 <= 0.0) no_rebar_stop(1);
  if (n2 + std::fabs(n12) > 0.0 && g.ea2 <= 0.0) no_rebar_stop(2);
  // Below this shear the coupled solution is skipped; RESPO2_THE also needs a nonzero shear, since
  // its quartic loses its constant term without one.
  if (std::fabs(n12) < 1.0) {
    if (RESPO2_UNI(rec) != 0)
      not_converged(c, "pass limit N_ITE reached without shear; the strains stored before are printed");
  } else {
    const double ec = concrete().word_f(CmpgmRec::ECN), ftc = concrete().word_f(CmpgmRec::FTC);
    double start[3];
    // Compares the concrete's tensile capacity with the larger principal force. N1 = N2 = 100 and
    // N12 = 50 give 150; a capacity above that starts from uncracked stiffnesses and leaves the
    // crack stresses at zero.
    if (ftc * g.t > 0.5 * ((n1 + n2) + std::sqrt(4.0 * n12 * n12 + (n1 - n2) * (n1 - n2)))) {
      start[0] = n1 / (g.ea1 + ec * g.t);
      start[1] = n2 / (g.ea2 + ec * g.t);
      start[2] = n12 / (2.0 * ec * g.t);
    } else if (RESPO2_THE(start) != 0) {
      mess_buf().set(2, " Iteration failed, too many loops !");
      ERROR_STOP(2);
    }
    for (int i = 0; i < 3; ++i) g.eps[i] = start[i];
    const int status = RESPO2_MBR(rec);
    // Stored whatever the status, so a case that did not converge still has its last strains in
    // the record. Words 43 to 45, printed as curvatures, are cleared because this path has none.
    for (int i = 0; i < 3; ++i) rec_set_f(rec, 40 + i, static_cast<float>(g.eps[i]));
    for (int w = 43; w <= 45; ++w) rec_set_f(rec, w, 0.0f);
    if (status > 0) not_converged(c, "pass limit N_ITE reached; the strains of the last pass are stored");
    else if (status < 0) not_converged(c, "singular tangent; the strains of the last pass are stored");
  }
  RESPO2_PRI(c, rec);
}

void MCFTGM_MBR(int c) {
  // The CRASP spacings belong to the section: looked up again for every design case.
  GM_MEMBRANE().spacings = false;
  gm_membrane_case(c, dec_tables().dres[static_cast<std::size_t>(c - 1)]);
}

// Fills one row per principal direction, in the column order of the concrete table: angle, strain
// times 1000, strain ratio, stress, strength and stress ratio. Strains come from the record, the
// limit state from GM_MEMBRANE().
void RESPO2_CDA(const DresRec& rec, double rows[2][6]) {
  const CmpgmRec& s = concrete();
  const double g = GM_MEMBRANE().ls == 1 ? s.word_f(CmpgmRec::MFU)
                                         : (GM_MEMBRANE().ls == 2 ? s.word_f(CmpgmRec::MFA) : 1.0);
  const double e0 = s.word_f(CmpgmRec::PEP), fc = s.word_f(CmpgmRec::PSI) / g,
               ftc = s.word_f(CmpgmRec::FTC) / g;
  const double e1x = rec_f(rec, 40), e2x = rec_f(rec, 41), g12 = rec_f(rec, 42);
  // Half the angle of the strain circle, in degrees. Equal shear strain and normal strain
  // difference give 22.5, and the second direction becomes -67.5, which keeps both between -90 and
  // 90.
  double a1 = 180.0 / M_PI * std::atan2(g12, e1x - e2x) / 2.0;
  const double a2 = a1 > 0.0 ? a1 - 90.0 : a1 + 90.0;
  const double d = std::sqrt(g12 * g12 + (e1x - e2x) * (e1x - e2x));
  const double p[2] = {0.5 * (e1x + e2x + d), 0.5 * (e1x + e2x - d)};
  double sg[2];
  RESPO2_PST(p[0], p[1], sg[0], sg[1]);
  const double ang[2] = {a1, a2};
  for (int k = 0; k < 2; ++k) {
    const double e = p[k], o = p[1 - k];
    double su;
    if (e >= 0.0) {
      // The floor of 0.1 keeps the stress ratio below from dividing by zero when the tensile
      // strength is zero.
      su = std::max(ftc, 0.1);
    } else {
      // Transverse tension reduces the compressive strength. A strain of 0.002 gives 1 / 1.14 =
      // 0.877; at 0.001 the quotient is 1.03 and is capped at 1.
      const double b = o > 0.0 ? std::min(1.0, 1.0 / (0.8 + 170.0 * o)) : 1.0;
      su = fc * b;
    }
    rows[k][0] = ang[k];
    rows[k][1] = 1000.0 * e;
    rows[k][2] = e < 0.0 ? e / e0 : 0.0;
    rows[k][3] = sg[k];
    rows[k][4] = su;
    rows[k][5] = sg[k] / su;
  }
}

// Fills the bar table row of a 1-based layer: area, angle, strain times 1000, average stress,
// crack stress, their sum, strength and ratio of sum to strength.
void RESPO2_RDA(int layer, const double eps[3], const DresRec& rec, double row[8]) {
  const RlayRec& r = RLAY_SEC().rec[static_cast<std::size_t>(layer - 1)];
  const double c = r.d1(), s = r.d2();
  const double e = eps[0] * c * c + eps[1] * s * s + eps[2] * c * s;
  const RebarResult rr = rebar(r.material(), e);
  const double cr = GM_MEMBRANE().crack[static_cast<std::size_t>(layer - 1)];
  // With this record flag set, the row drops the average response and compares the crack stress
  // alone with a strength from the design parameters.
  if (rec_i(rec, 9) == 1) {
    row[0] = row[1] = row[2] = row[3] = 0.0;
    row[6] = depar_real(DeparBlock::kUFai);
  } else {
    row[0] = r.area();
    row[1] = 180.0 / M_PI * std::atan2(s, c);
    row[2] = 1000.0 * e;
    row[3] = rr[0];
    row[6] = rr[4];
  }
  row[4] = cr;
  row[5] = row[3] + cr;
  row[7] = row[5] / row[6];
}

void RESPO2_PRI(int c, const DresRec& rec) {
  const SectionCurRecord& sc = SECTION_CUR();
  const DeparBlock& dp = DEPAR_BLOCK();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, "Detailed design response :   TABLE TAB=MB");
  plat::Line l4;
  l4 << A("Shell Section  :   PART=") << A(sc.part(), 8) << A("   FS=") << I(4, sc.f_section()) << A("   HS=")
     << I(4, sc.h_section());
  mb.set(4, l4);
  mb.set(5, "Dimensions     :            thic       t11       t12       t21       t22  ");
  plat::Line l6;
  l6 << X(22) << F(10, 3, sc.thickness());
  for (int k = 0; k < 4; ++k) l6 << F(10, 3, sc.word_f(SectionCurRecord::kGradients + k));
  mb.set(6, l6);
  MESS_PRI(6);
  plat::Line tol;
  const float ptol = dp.real(DeparBlock::kPTol);
  tol << A("Thickness tolerance  :    ") << F(6, 3, ptol > 0.0f ? ptol : dp.real(DeparBlock::kTTol))
      << A("        Rebar position tolerance :") << F(6, 3, dp.real(DeparBlock::kZTol));
  mb.set(1, tol);
  MESS_PRI(1);
  plat::Line load;
  load << A("Load : ") << A(DEPR_ARR()[static_cast<std::size_t>(c - 1)].field(0, 9), 9);
  mb.set(1, load);
  MESS_PRI(1);
  mb.blank(1);
  mb.set(2, "Forces/moments/response : LE=load effect");
  mb.set(3, "          N1        N2       N12        M1        M2       M12        V1        V2 ");
  plat::Line le;
  le << A("LE");
  for (int k = 0; k < 8; ++k) le << F(10, 0, rec_f(rec, 11 + k));
  mb.set(4, le);
  MESS_PRI(4);
  mb.blank(1);
  mb.set(2, "Response*1000  :  eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23 ");
  plat::Line re;
  re << A("LE") << X(10);
  for (int k = 0; k < 6; ++k) re << F(10, 3, 1000.0 * rec_f(rec, 40 + k));
  mb.set(3, re);
  MESS_PRI(3);
  double rows[2][6];
  RESPO2_CDA(rec, rows);
  mb.blank(1);
  mb.set(2, "Concrete data  : angle   1000eps     UReps   sigma-c   sigma-u     URsig ");
  for (int k = 0; k < 2; ++k) {
    plat::Line l;
    l << X(12) << F(10, 3, rows[k][0]) << F(10, 3, rows[k][1]) << F(10, 3, rows[k][2]) << F(10, 0, rows[k][3])
      << F(10, 0, rows[k][4]) << F(10, 3, rows[k][5]);
    mb.set(3 + k, l);
  }
  MESS_PRI(4);
  mb.blank(1);
  mb.set(2, "Rebar layer data   : ");
  mb.set(3, "      id          area      alfa    eps-av   sigm-av   sigm-cr   sig-tot   sigma-u       URr ");
  MESS_PRI(3);
  const GmMembrane& g = GM_MEMBRANE();
  // Bar strains are taken from the record, not g.eps, so this table agrees with the strains
  // printed above it.
  const double eps[3] = {rec_f(rec, 40), rec_f(rec, 41), rec_f(rec, 42)};
  int n = 0;
  // One row for each direction, from its representative layer; further layers of the same
  // direction are not listed.
  for (int layer : {g.l1, g.l2}) {
    ++n;
    plat::Line l;
    if (layer < 1) {
      // No layer of this direction (and no tension in it): an empty row.
      l << A("", 12);
      mb.set(n, l);
      continue;
    }
    double row[8];
    RESPO2_RDA(layer, eps, rec, row);
    std::string id(RLAY_SEC().rec[static_cast<std::size_t>(layer - 1)].label());
    // Pads the name on the left to four characters and cuts longer ones: "A1" gains two leading
    // blanks, "REBAR1" becomes "REBA". Four trailing blanks complete the eight.
    std::string field(4 - std::min<std::size_t>(4, trimmed(id).size()), ' ');
    field += std::string(trimmed(id)).substr(0, 4);
    field += "    ";
    // The 8-character id right-justified in 12 columns.
    l << X(4) << A(field) << F(10, 6, row[0]) << F(10, 3, row[1]) << F(10, 3, row[2]);
    for (int k = 3; k < 7; ++k) l << F(10, 0, row[k]);
    l << F(10, 3, row[7]);
    mb.set(n, l);
  }
  MESS_PRI(2);
}

}  // namespace ktr
