// The elastic-foundation part of a plot file (PA=FOU): every foundation face that the
// in-house solver found (its FOUEL rows with a positive face) drawn as an 8-node
// quadrilateral lifted 0.1 off the solid along the face normal, with its four section points
// at the 2 x 2 Gauss points and its own local axes; and the contact status of those points
// (FOUSE) for the design forces.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "program/plotdata/plot_parts.h"

namespace ktr {

// One face row as the plot reads it: column 3 the face (positive when found), columns 4-11
// the face's eight nodes in face order (corners 1, 3, 5, 7), as rows of the node table.
using FoundationRow = std::array<std::int32_t, 11>;

// Fills `part` (nodes, elements, point count) from the face rows and the node table (x, y, z
// per row). Node numbers start above first_node, element numbers above first_elem; returns
// the largest node number given. A face node outside the node table stops the run naming
// the face row.
std::int64_t plot_foundation_part(std::span<const FoundationRow> rows, std::span<const double> nodc,
                                  std::int64_t first_node, std::int64_t first_elem, VqPart& part);

// The same from the in-house solver's FOUEL and NODC; false when FOUEL has no rows.
bool plot_foundation_from_solver(std::int64_t first_node, std::int64_t first_elem, VqPart& part,
                                 std::int64_t& last_node);

// FOUSE(j, d) of the solver as a real: the status of section point j (faces in FOUEL order,
// four points each) in design case d. A point or case outside the solver's table stops the
// run naming the plot file.
float plot_foundation_status(int j, int d);

}  // namespace ktr
