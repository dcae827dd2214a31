// The membrane response of the General Method (DTY=MB design cases): a single concrete layer
// of effective thickness with its rebar layers under N1, N2 and N12; the start solutions
// (uncracked, the cracked crack-angle iteration, direction by direction without shear), the
// Newton iteration on eps1, eps2, gamma12, and the TAB=MB printout.
#pragma once

#include <vector>

#include "program/projectfiles/dec_layout.h"

namespace ktr {

// The membrane work state of the design case being solved.
struct GmMembrane {
  double t = 0.0;               // effective thickness h - T_TOL (m)
  int l1 = 0, l2 = 0;           // last rebar layer of direction 1 / 2 (1-based, 0: none)
  double a1 = 0.0, a2 = 0.0;    // area of all layers of each direction (m2/m)
  double fsu1 = 0.0, fsu2 = 0.0;  // ultimate stress of the direction layer L1 / L2 (kPa)
  double ea1 = 0.0, ea2 = 0.0;  // axial stiffness of each direction (kN/m)
  std::vector<double> crack;    // crack stress increase of every rebar layer (kPa)
  double eps[3] = {0, 0, 0};    // eps1, eps2, gamma12
  double n[3] = {0, 0, 0};      // target N1, N2, N12 (kN/m)
  int set = 0;                  // CMPGM set of the section
  int ls = 1;                   // limit-state code of the design case
  // Face-1 spacings SX, SY of the section's CRASP set, looked up at the first crack check.
  bool spacings = false;
  float sx = 0.0f, sy = 0.0f;
};
GmMembrane& GM_MEMBRANE();

// Design case c (1-based) of the section loaded by MCFTGM_DEC: solves, writes words 40-45 of
// the case's design-section record and prints the TAB=MB block.
void MCFTGM_MBR(int c);
// The same on a given record (the work of MCFTGM_MBR): set up, check, solve, store, print.
void gm_membrane_case(int c, DresRec& rec);

int RESPO2_THE(double start[3]);
void RESPO2_CRK(const double eps[3], double m, double ss1, double ss2, double& sc1, double& v);
// 0 converged, 1 the pass limit reached, -1 a singular tangent; g.eps holds the last pass.
int RESPO2_MBR(DresRec& rec);
int RESPO2_UNI(DresRec& rec);
void RESPO2_CON(const double eps[3], double f[3], double k[9]);
void RESPO2_PST(double e1, double e2, double& s1, double& s2);
void RESPO2_PRI(int c, const DresRec& rec);
// Rows angle, 1000 eps, UReps, sigma-c, sigma-u, URsig of both principal directions.
void RESPO2_CDA(const DresRec& rec, double rows[2][6]);
// Row area, alfa, eps-av, sigm-av, sigm-cr, sig-tot, sigma-u, URr of rebar layer `layer`.
void RESPO2_RDA(int layer, const double eps[3], const DresRec& rec, double row[8]);

}  // namespace ktr
