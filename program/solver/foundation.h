// Elastic foundations of the in-house solver: beds of normal and tangential springs under
// faces of 20-node hexahedra. FOUND_CRE (from YQSOL_PRE) finds the faces, on the model's
// supports (LAR=BC) or loaded by an analysis load case (LOA=), enters them in FOUEL, releases
// the supports they replace and sizes the contact-state table FOUSE; FOUND_STIF adds the
// secant stiffness of the springs to kA in every iteration of the non-linear analysis and
// FOUND_FORCES takes their secant forces out of the out-of-balance load.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ktr {

// One FOUEL entry: 1 the FOUND record, 2 the element (GELMT.NLI record), 3 its face 1-6 (0
// none), 4-11 the face's nodes in the order of the face's HEXFACE row.
using FouelEntry = std::array<int32_t, 11>;
std::vector<FouelEntry>& FOUEL();
int NFOUEL();
int NFOUFACE();
// FOUSE(j, d): 1 when Gauss point j of the foundation (faces in FOUEL order, four points
// each) was in contact in the latest iteration of design case d. 4 NFOUFACE rows, NDC columns.
int32_t& FOUSE(int j, int d);
// The local nodes of the six faces of the 20-node hexahedron (row sums 89, 81, 67, 95, 36,
// 132), ordered so that the face's tangents t_xi x t_eta point out of the element.
const std::array<std::array<int, 8>, 6>& HEXFACE();

void FOUND_CRE();
// The face (n = 8) or the two faces (n = 13) named by the local numbers of the nodes of a
// hexahedron that lie on the boundary: face 1 and face 2 are 0 when the sum names none.
void FOUND_FACE(int n, const int* list, int& sum, int& face1, int& face2);
// Design case d, iteration it (1 for the first): the springs' secant stiffness into kA and
// the contact states into FOUSE column d; from the second iteration on, with a water-pressure
// set for the design case, the water load on the parts of the faces out of contact, rebuilt
// in FOUND_WLOA.
void FOUND_STIF(int d, int it);
// The secant forces of the springs at the current displacements, with the secant of
// iteration it, subtracted from DLOA.
void FOUND_FORCES(int it);
// The water load of FOUND_STIF (NEQ entries; empty without foundation faces).
std::vector<double>& FOUND_WLOA();
// Releases the tables (a new analysis).
void found_reset();

}  // namespace ktr
