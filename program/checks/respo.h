// RESPO: the six section strains of the current design section in equilibrium with given
// section forces, for one design case of the run, and the additional membrane forces from
// shear that each of its iteration steps adds. The section's state at given strains is the
// layered-section kernel (layered_section.h), the Newton iteration the section Newton kernel
// (section_newton.h) and the start strains FACE_STRAIN_EST (face_strain_est.h), which the
// construction-step response shares.
//
// RESPO works on the current section (SECTION_CUR, RLAY_SEC, TLAY_SEC) and the current
// records of the design case (design_case_table.h): the water pressures of its design-section
// record (of its fatigue record for FLS), and it writes words 27-31 of the design-section
// record (the additional forces from shear). Its work data are one RespoWork, kept between
// calls.
#pragma once

#include <array>

#include "program/checks/layered_section.h"

namespace ktr {

// dc: design case; F: N1, N2, N12, M1, M2, M12, V1, V2 (not changed). status: 0 solved, -1 no
// convergence, another negative value the status of the concrete law that failed. strains:
// 1-6 the first-pass strains (without water pressure in cracks), 7-12 the final strains;
// values: the crack water forces W1, W2, W12, W4, W5, W6 and the inclined-member shear V1, V2.
// strains and values are zero unless the solution converged.
void RESPO(int dc, const float F[8], int& status, float strains[12], float values[8]);

// Section data the additional forces from shear read once per solution: the STFOR moments
// and the COT value of the EC2 concrete set, fetched when first needed.
struct ShearData {
  bool stfor_known = false, cot_known = false;
  float mm[2] = {1.0e9f, -1.0e9f};   // MMAX, MMIN
  float cot = 0.0f;
};

// The additional membrane forces from shear of one iteration step of the current section:
// v the shear forces (V1 + Vi1, V2 + Vi2), t the total forces N1 .. M12 that give the
// principal moment. ls, stl: limit state and STFOR identity of the design case; hc the
// calculation thickness. True when forces arise: dn (dN1, dN2, dN12); with NS3473 and
// QVR-ST-C502 `moment` is set and mtheta is the principal moment in the shear direction.
struct ShearAddition {
  float dn[3] = {0, 0, 0};
  bool moment = false;
  float mtheta = 0.0f;
};
// Whether the step is taken at all (ULS or ALS, STFOR data named, a code with a rule) and
// the forces; `principal` is set when the principal moment was formed (NS3473, QVR-ST-C502
// and a shear force), so the caller stores it even when no force arises.
bool additional_shear_forces(ShearData& data, int ls, int stl, const float v[2], const float t[6], float hc,
                             ShearAddition& out, bool& principal);

// The work data of RESPO: the section as the kernel takes it and the thermal strains of its
// rebar and tendon layers (all layers of the section, in layer order).
struct RespoWork {
  LayeredSection sec;
  float theta_r[LAYERED_MAX_STEEL] = {};
  float theta_t[LAYERED_MAX_STEEL] = {};
  int iterations = 0;   // iterations of the last call (all attempts and passes)
  bool fallback = false;   // the last call needed the fallback attempt
};
RespoWork& respo_work();
// The thread's RESPO work data (nullptr: the run's own, the default of every thread).
void bind_respo_work(RespoWork* w);

// The rebar and tendon layer counts of the current section against the 30 slots of the
// layer work arrays: more stops the run naming the section and the caller.
void check_layer_slots(const char* who);

}  // namespace ktr
