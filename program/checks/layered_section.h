// The layered shell section: its state at six section strains (the forces of the concrete,
// rebar and tendon layers, the 6 x 6 tangent, the crack water forces and the shear carried by
// inclined members) and one Newton attempt on it.
//
// The kernel knows nothing of design cases or records: a caller fills one LayeredSection
// with the section as it is to be solved (calculation thickness, concrete layers and their
// thermal strains, the rebar and tendon layers with the coordinates already shifted, the
// laws' limit state, the switches of its code) and drives newton_attempt with its own
// tolerance, iteration limit, relaxation and external forces. RESPO (the design run,
// respo.cpp) and the construction-step response share it; each keeps its own set-up, its own
// fallback passes and its own stops. All work data of a section are in the struct, so one
// LayeredSection per thread lets sections be solved side by side.
//
// Strains u: eps1, eps2, gam12 (m/m, gam12 the engineering shear strain), kap1, kap2, kap12
// (1/m). At x3 the layer strains are e = eps - kap x3; a layer force F at x3 adds F to the
// membrane force and -F x3 to the moment. u, the tangent and the residual are double; the
// layer stresses, strains and the group sums are single precision.
#pragma once

#include <cmath>

#include "program/run/dense_solvers.h"

namespace ktr {

inline constexpr int LAYERED_MAX_CONCRETE = 100;
inline constexpr int LAYERED_MAX_STEEL = 30;

// One rebar or tendon layer as the solution takes it. Layers of no area are left out by the
// caller.
struct SteelLayer {
  int set = 0;          // rebar material set identity, or TEMAT set of a tendon
  float area = 0.0f;    // m2/m
  float x3 = 0.0f;      // coordinate used (after any tolerance shift), m
  float c = 1.0f, s = 0.0f;   // direction cosine and sine in the section axes
  float slope = 0.0f;   // slope t of the bars against the mid-plane
  float theta = 0.0f;   // free thermal strain
  float eps0 = 0.0f;    // tendons: initial strain
};

struct LayeredSection {
  // --- The section, set by the caller ---
  int ls = 0;                  // limit-state code handed to the laws
  int concrete_set = 0;        // concrete set number of the ordered code
  double hc = 0.0;             // calculation thickness (m)
  int n = 0;                   // concrete layers, 1 .. LAYERED_MAX_CONCRETE
  float grad[4] = {0, 0, 0, 0};    // T11, T12, T21, T22
  float theta_c[LAYERED_MAX_CONCRETE] = {};   // free thermal strains of the concrete layers
  // Water pressure in the cracks at face 1 and face 2 (kPa), acting while `pore` is set.
  float p1 = 0.0f, p2 = 0.0f;
  bool pore = false;
  // NS3473: the other principal strain of a layer outside the outer rebar levels is limited
  // by the major principal strain at that level.
  bool ns_limit = false;
  float z1out = 0.0f, z2out = 0.0f;
  // CRW: no concrete tension outside the effective tension zones, whose inner limits are
  // zlo and zhi (whole millimetres of x3).
  bool crw_zone = false;
  int zlo = 0, zhi = 0;
  // Below this value of (e1 - e2)^2 + g12^2 the layer strains are taken as principal.
  double principal_min = 1.0e-24;
  int nr = 0, nt = 0;
  SteelLayer rebar[LAYERED_MAX_STEEL];
  SteelLayer tendon[LAYERED_MAX_STEEL];

  // --- The state of the last evaluation ---
  double K[36] = {};           // tangent, upper triangle (column by column, K(i,j) = K[i + 6j])
  float rebar_sum[6] = {}, tendon_sum[6] = {}, concrete_sum[6] = {};
  float water[6] = {};         // crack water forces W1, W2, W12, W4, W5, W6
  float incl[2] = {};          // shear V1, V2 carried by inclined members
  int law_dir = 0;             // direction (1 or 2) whose concrete law failed

  // The internal forces N1..M12 of the three groups.
  double internal(int j) const {
    return static_cast<double>(rebar_sum[j]) + static_cast<double>(tendon_sum[j]) +
           static_cast<double>(concrete_sum[j]);
  }
};

// The state of the section at the strains u. Returns 0, or the negative status of the
// concrete law that failed (law_dir names its direction; the state is then incomplete).
int layered_state(LayeredSection& s, const double u[6]);

// Largest magnitude of a principal value of a plane stress (s1, s2, s12).
double plane_pmax(double s1, double s2, double s12);
// The larger of plane_pmax over the two faces of the forces v (N1, N2, N12, M1, M2, M12):
// face values v_N / hc + 6 v_M / hc^2 and v_N / hc - 6 v_M / hc^2.
double face_measure(const double v[6], double hc);

// Control and record of one Newton attempt.
struct NewtonRun {
  double tol = 1.0;        // converged when the residual measure is below it
  int limit = 1000;        // the attempt fails when it + 1 reaches it
  double lambda = 1.0;     // relaxation of the step
  int it = 1;              // iteration count (the caller sets the start)
  double best = 1.0e6;     // the smallest residual measure seen and its strains
  double best_u[6] = {0, 0, 0, 0, 0, 0};
  double rho = 0.0;        // residual measure of the last evaluation
  double fe[6] = {0, 0, 0, 0, 0, 0};   // external forces of the last evaluation
  int status = 0;          // the law's status after NewtonEnd::law_failed
  int evaluations = 0;     // section states evaluated (counted on, never reset here)
};

enum class NewtonEnd { converged, limit, singular, law_failed };

// Newton iteration from u: evaluate, let external(s, fe) set the six external forces of this
// evaluation, form the residual and its measure (best kept), stop when it is below tol;
// otherwise fail when it + 1 >= limit, else solve K d = r (the lower triangle mirrored) and
// go on with u + lambda d. u holds the strains of the last evaluation on return.
template <class External>
NewtonEnd newton_attempt(LayeredSection& s, double u[6], NewtonRun& run, External&& external) {
  for (;;) {
    const int st = layered_state(s, u);
    ++run.evaluations;
    if (st < 0) {
      run.status = st;
      return NewtonEnd::law_failed;
    }
    external(static_cast<const LayeredSection&>(s), run.fe);
    double r[6];
    for (int j = 0; j < 6; ++j) r[j] = run.fe[j] - s.internal(j);
    run.rho = face_measure(r, s.hc);
    if (run.rho < run.best) {
      run.best = run.rho;
      for (int j = 0; j < 6; ++j) run.best_u[j] = u[j];
    }
    if (run.rho < run.tol) return NewtonEnd::converged;
    if (run.it + 1 >= run.limit) return NewtonEnd::limit;
    int st6 = 0;
    SOLVE6_D(s.K, r, st6);
    if (st6 < 0) return NewtonEnd::singular;
    ++run.it;
    for (int j = 0; j < 6; ++j) u[j] += run.lambda * r[j];
  }
}

}  // namespace ktr
