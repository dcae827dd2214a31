// The layered 8-node shell SCQS of the non-linear iterations with the external solver: the
// layer matrices of every design section (SCQS_STIF), the strains and curvatures of the design
// sections from the element displacements (SCQS_STR4, SCQS_STR1), the thermal loads
// (SCQS_THL4, SCQS_THL1, SCQS_THL0) and the loads of water pressure in cracks (SCQS_WPL4,
// SCQS_WPL1) with their point kernels (SCQS_GPL4, SCQS_GPL1), and the load driver SCQS_LOAD
// that sums the element loads node by node and writes them as BNLOAD cards.
//
// The records of one element, owned by the driver (node order and natural coordinates of
// quad8_tables.h):
//   SCQS_SECS   int[4]     the element's design sections (NL_ELM words 3-6)
//   SCQS_COOR   float[24]  x of nodes 1-8, then y, then z (m)
//   SCQS_THCK   float[8]   shell thickness at nodes 1-8 (m)
//   SCQS_DISP   float[48]  component c (1-6: u, v, w, rotations about x, y, z) of node i at
//                          8(c-1) + i - 1
//   SCQS_ELOAD  double[48] node-major: Fx, Fy, Fz, Mx, My, Mz of node i at 6(i-1) .. 6i-1
//   SCQS_ERES   float[32]  eight values per design section j at 8(j-1): eps1, eps2, gam12,
//                          kap1, kap2, kap12, gam13, gam23 in the section's axes
// The strain at the distance z along the section normal (face 1 at -t/2) is eps - z kap;
// shear strains and twists are engineering values.
//
// The element routines share the work areas below and are not re-entrant. A value that is
// not finite (a degenerate element, a section thickness of zero) stops the run naming the
// element and the design section before the routine writes anything of that section.
#pragma once

#include <array>

#include "program/analysis/cards.h"

namespace ktr {

// Nodal axes of the current element: for node i the first tangent V1[i], the second tangent
// V2[i] and the normal V3[i] (global components, unit vectors). SCQS_NODE_AXES replaces
// them whole.
struct ScqsAxes {
  std::array<std::array<double, 3>, 8> V1{}, V2{}, V3{};
};
ScqsAxes& SCQS_AXES();
// The current integration point: SCQS_PAXES rows e1, e2 and the unit normal e3 (global
// components), SCQS_PDERIV = SCQS_PAXES . inverse(J), so that PDERIV[i][0] = dxi/ds_i and
// PDERIV[i][1] = deta/ds_i along the point axis e_i.
using ScqsMat3 = std::array<std::array<double, 3>, 3>;
ScqsMat3& SCQS_PAXES();
ScqsMat3& SCQS_PDERIV();
// The element (internal number) whose records the driver hands over, for the stops of the
// element routines; 0 when the caller did not say.
int& SCQS_ELEMENT();

// Nodal axes of the element with the coordinates coor: V3 the unit normal g_xi x g_eta at
// the node, V2 = V3 x r and V1 = V2 x V3 (unit), r the global x axis unless the normal lies
// within 0.001 of it (then the global y axis).
void SCQS_NODE_AXES(const float coor[24]);

// The layer matrices of every design section of type 1 of the DEC-file for design case dc,
// from the section's strains of that case: 18 doubles in SECTION_CUR words 62-97 (three
// packed plane-stress matrices (1,1), (1,2), (2,2), (1,3), (2,3), (3,3): face-1 third, middle
// third, face-2 third; the outer two exchanged when the orientation value is negative).
void SCQS_STIF(int dc);
// The three layer matrices of thickness h/3 that give the section stiffness k (6 x 6 by
// columns, strains eps1, eps2, gam12, kap1, kap2, kap12): A = h/3 (L1 + L2 + L3),
// B = -sigma h^2/9 (L3 - L1), D = 13 h^3/324 (L1 + L3) + h^3/324 L2; sigma = -1 exchanges L1
// and L3.
void scqs_layer_matrices(const double k[36], double h, double sigma, double out[18]);

// Strains, curvatures and transverse shear strains of the four design sections of an element
// (each from its point number on the OLC-file) or of its one design section (the centre).
void SCQS_STR4(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]);
void SCQS_STR1(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]);

// The 48 nodal values of the in-plane stress s (s1, s2, t12 in the point axes) at Gauss point
// `point` (1 to 4) or at the centre, at the thickness coordinate zeta, per unit of the
// caller's volume weight; SCQS_AXES, SCQS_PAXES and SCQS_PDERIV must hold the element and the
// point. SCQS_GPL1 leaves the corner nodes zero.
void SCQS_GPL4(int point, double zeta, const float thck[8], const double s[3], double g[48]);
void SCQS_GPL1(double zeta, const float thck[8], const double s[3], double g[48]);

// Thermal load of design case dc (its DTL= profile) of an element with four design sections
// and with one; both store the thermal section forces in words 52-59 of the design case's
// design-section record. SCQS_THL0: load kind 0, one modulus (FE material 1), concrete only.
void SCQS_THL4(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]);
void SCQS_THL1(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]);
void SCQS_THL0(const int secs[4], const float coor[24], const float thck[8], double eload[48]);
// Load of the water pressure in cracks of design case dc, four design sections and one.
void SCQS_WPL4(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]);
void SCQS_WPL1(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]);

// The node loads of every SCQS element (NL_ELM kinds 7 and 9) for load kind 0, 1 (thermal)
// or 2 (water pressure) of design case dc, summed node by node in NODE_LOAD_FILE and written
// as BNLOAD cards of load case lc to TPLOA.NLI (kinds 0, 1) or WPLOA.NLI (kind 2) from
// record 1 on; the number of cards becomes N_TPLOA or N_WPLOA.
void SCQS_LOAD(int dc, int kind, int lc);
// NODE_LOAD_FILE: six doubles per node (the order of SCQS_ELOAD), record n for node n.
inline constexpr int NODE_LOAD_UNIT = CARD_SCRATCH_UNIT;
inline constexpr int NODE_LOAD_WORDS = 12;
// The BNLOAD group of node n with the six summed values p: card 1 "BNLOAD", lc, 1.0, 0.0, 0.0;
// card 2 n, 6.0, p1, p2; card 3 p3 to p6 (E16.8 fields).
void bnload_group(int lc, int n, const double p[6], Card c[3]);
// The card counts of TPLOA.NLI and WPLOA.NLI that the T-file writer copies.
int& N_TPLOA();
int& N_WPLOA();

}  // namespace ktr
