// The layered shell section: its state at six section strains (the forces of the concrete,
// rebar and tendon layers, the 6 x 6 tangent, the crack water forces and the shear carried by
// inclined members).
//
// The kernel knows nothing of design cases or records: a caller fills one LayeredSection
// with the section as it is to be solved (calculation thickness, concrete layers and their
// thermal strains, the rebar and tendon layers with the coordinates already shifted, the
// laws' limit state, the switches of its code), and its step function for the section Newton
// kernel (section_newton.h) calls layered_state and forms the residual from the external
// forces of the step. RESPO (respo.cpp) does so with its own tolerances, fallback and water
// pass. All work data of a section are in the struct, so one LayeredSection per thread lets
// sections be solved side by side.
//
// Strains u: eps1, eps2, gam12 (m/m, gam12 the engineering shear strain), kap1, kap2, kap12
// (1/m). At x3 the layer strains are e = eps - kap x3; a layer force F at x3 adds F to the
// membrane force and -F x3 to the moment. u, the tangent and the residual are double; the
// layer stresses, strains and the group sums are single precision.
#pragma once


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

}  // namespace ktr
