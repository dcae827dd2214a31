// FE element types onto QLM element types: the type written to the plot file and the order
// in which it lists the nodes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ktr {

using PlotXyz = std::array<float, 3>;

// QLM element types written to plot files.
inline constexpr int QLM_QUAD4 = 5, QLM_QUAD8 = 6, QLM_TRIA6 = 4, QLM_HEXA20 = 10, QLM_PENTA15 = 12;

// The QLM type and node count of FE type code fe_type, 0 and 0 when it has no mapping.
struct QlmType {
  int type = 0;
  int nodes = 0;
};
QlmType qlm_type_of(int fe_type);

// Reorders the nodes and their coordinates (FE node order in, QLM order out) and returns the
// QLM type; any other type code comes back unchanged with its nodes as they were.
int ELTYP_MAP(int fe_type, std::span<std::int64_t, 20> nodes, std::span<PlotXyz, 20> xyz);
// The same for the nodes alone (the selection takes each node's coordinates after the order).
int ELTYP_MAP(int fe_type, std::span<std::int64_t, 20> nodes);

}  // namespace ktr
