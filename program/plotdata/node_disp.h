// The displacements of a node of the remaining elements (REM) for the plot file: from the
// in-house solver's displacement table after a non-linear in-house analysis (zero after a
// linear one), or else from the attached FE result file, either as the design case's load
// case 1 (loads combined, NONLI LCO=) or combined over the OLC load cases by the design
// case's load combination; and the node displacements of the design model's nodes from the
// NOD-file.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ktr {

// Translations and rotations of node `node` (the FE model's node number) of superelement
// `se` in design case dcase.
void PLOT_NODE_DISP(int dcase, int se, int node, std::array<float, 6>& disp);

// The same for design cases 1 .. out.size() at once: the node's load-case vectors are read
// once and combined for every case.
void plot_node_disp_cases(int se, int node, std::span<std::array<float, 6>> out);

// The displacement of a design-model node (superelement id se, external number) in design
// case d from its NOD-file record; false when the node has no record. A record that does not
// read, or holds another external node number, stops the run with the node-record report.
bool plot_nod_displacement(int se, std::int64_t number, int d, std::array<float, 3>& u);
// The same for design cases 1 .. u.size() from one read of the record: the node's cases
// read together, the stops those of the reads case by case.
bool plot_nod_displacements(int se, std::int64_t number, std::span<std::array<float, 3>> u);

}  // namespace ktr
