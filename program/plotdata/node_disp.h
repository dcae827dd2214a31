// The displacements of a node of the remaining elements (REM) for the plot file: from the
// in-house solver's displacement table after a non-linear in-house analysis (zero after a
// linear one), or else from the attached FE result file, either as the design case's load
// case 1 (loads combined, NONLI LCO=) or combined over the OLC load cases by the design
// case's load combination.
#pragma once

#include <array>
#include <span>

namespace ktr {

// Translations and rotations of node `node` (the FE model's node number) of superelement
// `se` in design case dcase.
void PLOT_NODE_DISP(int dcase, int se, int node, std::array<float, 6>& disp);

// The same for design cases 1 .. out.size() at once: the node's load-case vectors are read
// once and combined for every case.
void plot_node_disp_cases(int se, int node, std::span<std::array<float, 6>> out);

}  // namespace ktr
