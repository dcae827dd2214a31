// GLOAD_DEC: the load vectors of every analysis load case in GLOA, the Gauss-point
// temperatures of the BEISTE and TEMPL load cases and the load resultants in the LORES
// table; ELEMENT_TRACTION: the nodal forces of one surface-load record.
#pragma once

#include "program/femodel/solver_arrays.h"
#include <array>
#include <cstdint>

namespace ktr {

void GLOAD_DEC();
// Record n of BEUSL.NLI: nvec 0 (no load), 1 (real) or 2 (real and imaginary); lc its load
// case; the face's nodes (nfn of them, 8 or 6) and their forces (x, y, z per face node).
void ELEMENT_TRACTION(int n, int& nvec, int& lc, std::array<int32_t, 8>& nodes,
                      std::array<double, 24>& fre, std::array<double, 24>& fim, int& nfn);
// The face of a hexahedron (type 20) or prism (type 30) that a face code names: a power of
// ten 10^d gives face 6 - d (hexahedron) or 5 - d (prism); 0 for any other code.
int face_of_code(int type, int code);

// The 20-node hexahedron's serendipity shape functions at the eight 2x2x2 Gauss points:
// N_n at point g is hex20_gauss_shape()[8 * (n-1) + g-1]. Point g is the one nearest to
// corner node 1, 3, 7, 5, 13, 15, 19, 17 respectively.
const std::array<double, 160>& hex20_gauss_shape();

SolverArrays& YQ_ARRAYS();
// Column c (1-based) of GLOA or GDIS.
double* gloa_col(int c);
double* gdis_col(int c);
// BLCS(g, m, e) and TLCS(g, n, e).
float& blcs(int g, int m, int e);
float& tlcs(int g, int n, int e);

}  // namespace ktr
