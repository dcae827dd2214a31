// The pressure factor of the fatigue data (FAPAR FA=, FAPOS FA=) that the FLS concrete laws
// read; fatigue_data.cpp owns it, DEPAR "INI" resets it to 0.
#pragma once

namespace ktr {

// Pressure factor of the fatigue data (FA=), 0 until given.
float FA();
void set_FA(float fa);

}  // namespace ktr
