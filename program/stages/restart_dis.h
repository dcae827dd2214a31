// The stored displacement of a node for the current restart step, read from the STEP file
// made current (the stage analysis owns it).
#pragma once

#include <array>

namespace ktr {

// Six components (the three stored translations, rotations 0); zeros when the node has no
// record or the read fails. A record of another node stops the run.
void RESTART_DIS(int internal_node, std::array<float, 6>& out);

}  // namespace ktr
