// The model checks of the sections that cross 20-node hexahedra: once, when the element table
// NL_ELM has been built (IHEX_SECTION_CHE), and when the STEP model's section map is filled
// (IHEX_STEP_CHE). The element kernels take what these checks guarantee for granted.
#pragma once

namespace ktr {

// For every design section that crosses a hexahedron: it is shell section m of the OLC-file
// under its own number m; its element list fits the element table (at most 10 elements, each
// hexahedron at the position NL_ELM word 9 gives it); each element's points fit the layer
// records (at most 10 points, offset + points at most 100, the two Gauss points an edge of the
// 2x2x2 rule, a positive depth) and the section's position number is 1 to 4; the section has a
// positive thickness and at most 30 rebar and 30 tendon layers. A failure stops the run naming
// the section and the element.
void IHEX_SECTION_CHE();

// Inside the construction stages: design section m of every crossing section is design section
// m of the STEP model (its part, F- and H-section). A mismatch stops naming both numbers.
void IHEX_STEP_CHE();

}  // namespace ktr
