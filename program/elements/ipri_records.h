// What the prism kernels that work from an element record share: the stop that names the
// element, and the checked look-up of node coordinates in NODC. Internal to program/elements.
#pragma once

#include <string_view>

namespace ktr::ipri_detail {

// Error block of `routine` for the element of GELMT.NLI record rec (external and internal
// number; an external number 0 is not printed): what is wrong, its value and, when
// `legal_to` > 0, the legal range 1 - legal_to.
[[noreturn]] void element_stop(std::string_view routine, const int rec[24], std::string_view what,
                               long long value, long long legal_to);

// Coordinates of prism node m (1-15) of the record from NODC into xyz[0..2]; a node number
// outside NODC stops the run.
void node_coords(std::string_view routine, const int rec[24], int m, double xyz[3]);

}  // namespace ktr::ipri_detail
