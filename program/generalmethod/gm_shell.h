// The shell response of the General Method: the layered section under all eight resultants
// by Newton on the section strains (RESPO8_SOL), alternated with the transverse shear profile
// (SHEARS_PRO) until the layer shear strains settle, with the water in the cracks; and the
// through-thickness equilibrium of a layer with the stirrups (CLAY_ZEQ).
#pragma once

#include <string>

#include "program/projectfiles/dec_layout.h"

namespace ktr {

struct GmShell {
  double x[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // e1, e2, g12, k1, k2, k12, g13, g23
  double k[64] = {};                       // section tangent of the last Newton pass
  double kz = 0.0;                         // stirrup stiffness AR ESK (kPa)
  double v[2] = {0, 0};                    // V1, V2 of the design case
  double te = 0.0;                         // effective thickness h - T_TOL
  bool water = false;                      // the water in the cracks is included
  std::string fail;                        // failure text of the design case
  bool profiled = false;                   // the layers' shear profile (CTAU) is this design case's
  // Counters of the last design case (for the benchmark).
  int newton = 0, profiles = 0;
};
GmShell& GM_SHELL();

// Design case c on record rec: status 0, or -1 after the failure warning (word 9 set).
void RESPO8_SHE(int c, DresRec& rec, int& status);
void RESPO8_SOL(bool water, DresRec& rec, int& status);
// Layer i (1-based): strain vector (eps1, eps2, eps3, gamma12, gamma13, gamma23) in, eps3 out;
// forces N1 .. V2 (8) and tangent (8 x 8, column by column) out.
void LAYER_STIF(int i, double eps[6], double f[8], double k[64]);
void WATER_FOR(double f[6]);
void CLAY_ZEQ(int i, double eps[6], double sig[6]);
void SHEARS_PRO(int& status);
void SHEARS_TAN(int& status);
void SHEARS_SEC(int i);
// The crack-angle equation: t, status 0 or -1.
void SHEARS_ROOT(double e_phi, double tau, double sig1, double e2, double kz, double& t, int& status);

}  // namespace ktr
