// The pressure factor of the fatigue data (FAPAR FA=, FAPOS FA=) that the FLS concrete laws
// read, and their utilization limits UL=. The fatigue statements own it; until their readers exist, a stand-in keeps 0.
#pragma once

namespace ktr {

// Pressure factor of the fatigue data (FA=), 0 until given.
float FA();
void set_FA(float fa);

// The utilization limits of the Miner sums (FAPAR UL=, default 0.5; FAPOS UL=, default 0.33).
float FAPAR_UL();
float FAPOS_UL();

}  // namespace ktr
