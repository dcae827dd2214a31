// The 15-node prism solid element (IPRI, FE element type 30) of the in-house solver: its
// stiffness, loads and integration-point results. Node order, natural coordinates, point
// sets and tables: ipri_tables.h.
//
// Arrays are column-major and passed in the hexahedron's sizes where the solver shares one
// area for both solid elements: node coordinates X are 45 values (x, y, z of node 1, then
// node 2, ...), element vectors 45 values in the same order, stiffness matrices 60 x 60 with
// column stride 60 (the prism fills the leading 45 x 45 block and zeroes the rest),
// integration-point results 6 x 8 (one column of six components per point, xx, yy, zz, xy,
// xz, yz, engineering shear strains). The kernels keep nothing between calls and allocate
// nothing.
//
// Elasticity of the kernels that take E and nu: isotropic, formed on every call as
//   c = E (1 - nu) / ((1 - 2 nu)(1 + nu)) on the diagonal, nu/(1 - nu) c off it (normal
//   part), (0.5 - nu)/(1 - nu) c = E / (2 (1 + nu)) for the three shears.
// det J enters integrals with its sign; the model set-up (IPRI_DETJ_CHE) makes sure every
// prism of a model has det J > 0 at its integration points before any kernel is called.
#pragma once

#include <array>
#include <string_view>

namespace ktr {

// Stiffness K(1..45, 1..45) = sum over the points of B^T D B det J w. opt: the first four
// characters "REDU" choose the six-point rule, "FULL" the twelve-point rule; any other word
// leaves K zero. istat is always set to 0.
void IPRI_STIF_ELA(std::string_view opt, const double x[45], double e, double nu, int& istat,
                   double k[3600]);
// The six-point stiffness, the same bits as IPRI_STIF_ELA with "REDU".
void IPRI_STIF_OLD(const double x[45], double e, double nu, int& istat, double k[3600]);

// Consistent nodal loads f = M a of the body force a per unit volume given at the nodes
// (density times acceleration), M the unit-density mass matrix of the six-point rule. Only
// the 45 values of f are written.
void IPRI_ACC_LOAD(const double x[45], const double a[45], double f[45]);

// Stresses D B u at the two centroid points (zeta = -1/sqrt(3) in column 1, +1/sqrt(3) in
// column 2); columns 3 to 8 zero.
void IPRI_STRE_GP(const double x[45], const double u[45], double e, double nu, double s[48]);
// Strains B u and stresses D B u at the six points of the six-point rule (columns 1 to 6);
// columns 7 and 8 zero.
void IPRI_STRE_VER(const double x[45], const double u[45], double e, double nu, double eps[48],
                   double sig[48]);
// Strains at the six points: exactly 36 values.
void IPRI_STRA_GP(const double x[45], const double u[45], double eps[36]);
// Stresses at the six points in columns 1 to 6; columns 7 and 8 zero.
void IPRI_STRE_GP6(const double x[45], const double u[45], double e, double nu, double s[48]);

// Load of free normal strains v (eps0x, eps0y, eps0z per node, no shear): f = sum over the
// six points of B^T D eps0 det J / 6, eps0 interpolated to the point. f has 60 values,
// 46 to 60 zero.
void IPRI_EPS0_LOAD(const double x[45], const double v[45], double e, double nu, double f[60]);

// Element node forces K u of element `elem` in the solver's current displacements LDIS
// (EQ_SYS().LDIS): its record of GELMT.NLI, coordinates from NODC (YQ_MODEL().NODC), E and
// nu of material NL_ELM word 10 in MISO (YQ_MODEL().MISO), the six-point stiffness. nodes: 20 node numbers (16 to 20 zero); loads: 60 values
// (46 to 60 zero). A failed read stops through READ_ERR; an element number outside NL_ELM,
// a record of another element type, a node outside NODC or LDIS and a material outside MISO
// stop naming the element.
void IPRI_NOLO_DEC(int elem, int nodes[20], double loads[60]);
// The node forces of a construction step are not made: zeroes nodes (15) and loads (45) and
// stops the run. The first two arguments are not read.
[[noreturn]] void IPRI_NOLO_STP(int step, int elem, int nodes[15], double loads[45]);

// Face table: the prism nodes of each face in face-local order. Faces 1 to 3 are 8-node
// quadrilaterals over the edges 3-5, 5-1 and 1-3, face 4 the lower and face 5 the upper
// triangle (six nodes; positions 7 and 8 zero).
inline constexpr std::array<std::array<int, 8>, 5> IPRI_FACE_NODES = {{
    {3, 4, 5, 9, 14, 13, 12, 8},
    {5, 6, 1, 7, 10, 15, 14, 9},
    {1, 2, 3, 8, 12, 11, 10, 7},
    {1, 2, 3, 4, 5, 6, 0, 0},
    {14, 13, 12, 11, 10, 15, 0, 0},
}};
inline constexpr int ipri_face_node_count(int face) { return face <= 3 ? 8 : 6; }

// Consistent nodal forces of one surface load on one face of a prism. face 1 to 5; kind 1:
// pressures p1 (and p2) at the face-local nodes along the face normal, positive into the
// element; any other kind: traction vectors vals[0..23] (and vals[24..47]) at the face-local
// nodes, node-major, global axes. second > 0: the second set gives f2, else f2 stays zero.
// rec is the element's GELMT.NLI record; the face nodes' coordinates come from NODC. Writes
// the face node list (positions 7 and 8 untouched on a triangle) and all 24 values of f1 and
// f2. A face outside 1 to 5 or a node outside NODC stops naming the element.
void IPRI_TRAC(int face, int kind, int second, const double p1[8], const double p2[8],
               const int rec[24], const double vals[48], int nodes[8], double f1[24],
               double f2[24]);

// Natural directions (1 xi, 2 eta, 3 zeta) whose tangents IPRI_FACE_LOAD crosses, first x
// second, for each face selector 1 to 5.
inline constexpr std::array<std::array<int, 2>, 5> IPRI_FACE_DIR = {{
    {2, 3}, {3, 2}, {3, 1}, {1, 2}, {2, 1}}};

// 45 nodal loads of intensities p given at the 15 nodes, summed over the six volume points
// with the area factor dA of the tangents of row r of IPRI_FACE_DIR: kind 1 takes the first
// value of each node along the unit normal, weighted 3 dA; kind 2 takes all three values as a
// vector, weighted dA; any other kind gives zeros. It weights the volume points and couples
// all 15 nodes: it is not the consistent load of a face (IPRI_TRAC is). A selector outside
// 1 to 5 stops the run.
void IPRI_FACE_LOAD(const double x[45], const double p[45], int kind, int r, double f[45]);

// det J at the six points of the six-point rule.
void ipri_detj6(const double x[45], double det[6]);
// The model set-up's check of one prism (its GELMT.NLI record): det J must be positive at the
// six points; a prism numbered clockwise, a degenerate one and coordinates that are not
// numbers stop the run naming the element and the point. Nodes outside NODC stop too.
void IPRI_DETJ_CHE(const int rec[24]);

}  // namespace ktr
