// The in-house solver's model tables that the element kernels read: node coordinates, the
// material table, the element table and the node displacements of the current step, and the
// unit of the element file GELMT.NLI. The solver and its T-file reader fill them; until they
// are built, weak stand-ins give empty tables. The kernels read them and never write them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ktr {

// NODC: x, y, z of internal node n at [3(n - 1)], [3(n - 1) + 1], [3(n - 1) + 2].
std::vector<double>& NODC();
// MISO: per material number m, row m - 1: E, nu, density, (unused), thermal expansion.
std::vector<std::array<float, 5>>& MISO();
// NL_ELM: ten words per element, word w of element e at [10(e - 1) + w - 1]; word 10 is the
// material number.
std::vector<int32_t>& NL_ELM();
// LDIS: the node displacements of the current step, x, y, z of node n at 3(n - 1) + 0..2.
std::vector<double>& LDIS();

// GELMT.NLI: one record of 24 words per internal element number; word 1 the external element
// number, word 2 the internal one, word 3 the type code (20 hexahedron, 30 prism), word 4 the
// node count, words 5 on the internal node numbers in element order.
inline constexpr int GELMT_UNIT = 45;
inline constexpr int GELMT_WORDS = 24;

}  // namespace ktr
