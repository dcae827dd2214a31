// The design model's nodes and design cases of a stage run (design_nodes.cpp).
#pragma once

#include <array>

namespace ktr {

// The completion of the design sections and the design nodes.
void DEMOD_CHE();
void DECAS_CRE(int k, int& n, int& m, int& status);
void DENOD_CRE();
void DENOD_RESTART_CRE();
void DECAS_LOADVEC(int d, std::array<float, 6>& out);

}  // namespace ktr
