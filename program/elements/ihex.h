// The 20-node isoparametric hexahedron IHEX of the in-house solver: geometry and the two Gauss
// rules, the stiffness variants, the Gauss-point results, the section forces of design sections
// that run through stacks of these elements, and the element load vectors.
//
// Conventions shared by every kernel (and by the load and strain routines of the solid element
// elsewhere in the solver):
// - nodes 1-8 run around the face zeta = -1 (corner, mid-side, corner, ...), 9-12 are the
//   mid-height nodes above 1, 3, 5, 7, and 13-20 run around zeta = +1 like 1-8;
// - arrays are stored by columns: x[3*(k-1) + (c-1)] is coordinate c of node k, degree of
//   freedom 3(k-1)+d is direction d of node k, k[(i-1) + 60*(j-1)] is entry (i, j) of an element
//   matrix, r[(c-1) + 6*(g-1)] component c at Gauss point g of a 6 x 8 result;
// - stress and strain components xx, yy, zz, xy, xz, yz, engineering shear strains;
// - the 2x2x2 rule ("REDU") numbers its points xi fastest, then eta, then zeta, all weights 1;
//   the 3x3x3 rule likewise, with the product weights of (5, 8, 5)/9.
// A kernel sets its outputs to zero at entry. A failure ends the run through ERROR_STOP.
// The kernels keep fixed work storage of their own and are not re-entrant.
#pragma once

#include <cstdint>
#include <string_view>

namespace ktr {

// Strains eps at the natural point p for the displacements u, the natural derivatives of the 20
// shape functions there, det J and the inverse Jacobian aji (3 x 3 by columns). Nothing is
// tested: a singular Jacobian gives non-finite values.
void IHEX_SHAP_DER(const double x[60], const double u[60], const double p[3], double eps[6],
                   double dxi[20], double deta[20], double dzeta[20], double& detj,
                   double aji[9]);

// The point p on the edge of the cube of 2x2x2 Gauss points that joins points i and j (either
// order), wi and wj the weights of the two points along the edge; (0, 0, 0) when i and j are not
// joined by an edge.
void IHEX_EDGE_PNT(int i, int j, float wi, float wj, double p[3]);

// Linear elastic stiffness (kN/m) by the 2x2x2 rule when the first four characters of opt are
// exactly "REDU", by the 3x3x3 rule otherwise. Stops the run on a determinant that is not
// positive at a Gauss point.
void IHEX_STIF_LIN(std::string_view opt, const double x[60], double e, double nu, double k[3600]);

// Elastic stresses (kPa) and strains at the eight Gauss points of the 2x2x2 rule.
void IHEX_STRE_GP(const double x[60], const double u[60], double e, double nu, double sig[48]);
void IHEX_STRA_GP(const double x[60], const double u[60], double eps[48]);

// Consistent nodal load of the nodal body-force intensities v (force per volume, node by node).
void IHEX_ACC_LOAD(const double x[60], const double v[60], double f[60]);

// Nodal load that holds the isotropic free strains eps0 given at the eight Gauss points.
void IHEX_EPS0_LOAD(const double x[60], const float eps0[8], double e, double nu, double f[60]);

// Consistent nodal forces of a traction on face `face` (1-6) of the element whose solver record
// (24 words, node numbers in words 5-24) is rec: kind 1 pressures p1 (and p2) at the eight face
// nodes acting along the inward normal, any other kind the traction vectors tv (x, y, z per face
// node, set 1 then set 2). second > 0 processes set 2 as well. Node coordinates from NODC.
// A face number outside 1-6 stops the run.
void IHEX_TRAC(int face, int kind, int second, const double p1[8], const double p2[8],
               const int32_t rec[24], const double tv[48], int32_t nodes[8], double f1[24],
               double f2[24]);

// Record-driven stiffness kernels of the solver's element iel (GELMT.NLI on unit 45, NODC, MISO,
// NL_ELM; stage data when a stage position is given).
// Reduced-integration elastic stiffness with the age- and creep-dependent modulus of stage is.
void IHEX_STIF_RED(int is, int iel, double k[3600]);
// Joint element: the xx stiffness switched by the normal strain along axis 1 of the element's
// own design section; writes the joint state (2 closed, 3 open) into word 8 of NL_ELM.
void IHEX_STIF_JOI(int iel, double e, double k[3600]);
// Elastomeric bearing element from its EBEAR record (E = EMO, nu = 0.5 - GMO/EMO).
void IHEX_STIF_BEA(int iel, double k[3600]);
// Tangent stiffness of an element cut by design sections: concrete slices, rebar and tendon
// layers with their non-linear laws (istep 0 outside the construction stages).
void IHEX_STIF_LAY(int istep, int iel, int iter, double sk[3600]);
// Between IHEX_LAY_ASSEMBLY(true) and IHEX_LAY_ASSEMBLY(false) IHEX_STIF_LAY reads each design
// section's records once and keeps them: the solver brackets one stiffness assembly with it
// (the section records and free strains do not change inside an assembly). Off by default.
void IHEX_LAY_ASSEMBLY(bool on);
// The layered stiffness of a design model's elements formed apart, on several threads (the
// solver's element loops; not inside the construction stages): IHEX_LAY_PREPARE(istep, iel)
// on the run's thread, in element order, reads the element's sections into the assembly's
// keep as IHEX_STIF_LAY would (their reads and the records they leave current as the serial
// loop's); then IHEX_STIF_LAY runs on any thread that has IHEX_LAY_APART(true) and the current
// section record of its own bound (bind_section_cur): it only reads the keep, and the layer
// states it clears are the thread's. IHEX_LAY_AFTER(istep, iel), on the run's thread in element
// order, leaves the run's records as the element's IHEX_STIF_LAY would have: the layer states
// cleared, SECTION_CUR its last section's.
void IHEX_LAY_PREPARE(int istep, int iel);
void IHEX_LAY_APART(bool on);
void IHEX_LAY_AFTER(int istep, int iel);

// Section forces N1, N2, N12, M1, M2, M12, V1, V2 of the current solid design section (OLC-file
// section record, RLAY_SEC and TLAY_SEC loaded by the caller).
// At the end of a construction stage: key 1 accumulated, key 2 the change of the stage.
void IHEX_FOMO_STP(int is, int key, bool concrete_only, float sf[8]);
// The change of the tendon forces by the free strains of the surrounding concrete.
void IHEX_FOMO_TENDO_CREEP(int is, int key, float sf[8]);
// For the load combination just solved; nsec is the design-section number (INIST.NLI record).
void IHEX_FOMO_DEC(int nsec, float sf[8]);

}  // namespace ktr
