// The stored displacement of a node for the current restart step, read from the STEP file
// made current (the stage analysis owns it; RESTART_INI is in yqstp.h).
#pragma once

#include <array>

namespace ktr {

// The six stored values of internal node n; zeros when the node has no record on the file
// or the step holds no displacement for it. A record of another node ends the run; so does
// a node record that cannot be read for another reason than lying past the end of the file.
void RESTART_DIS(int internal_node, std::array<float, 6>& out);

}  // namespace ktr
