// The beam-section run (besec_run.cpp, besec_int2.cpp); the BESEC statement is program/sections/besec.h.
#pragma once

#include "program/sections/besec.h"

namespace ktr {

BesecWork& besec_work();
void BESEC_MAN();
// Record i (1-based); status is set to 0.
void BESEC_CRE(int i, int& status);
// k the position of beam section j in its range (j - BS1).
void BESEC_INT1(int k, int j);
void BESEC_INT2(int k, int j);
void BESEC_PRI();
// The heading of the force table (TAB=FM); its lines are besec_fm_line's.
void besec_fm_heading();
BesecSolidSource& besec_solid_source();
// Installs a source (not owned); nullptr goes back to the default.
void set_besec_solid_source(BesecSolidSource* source);

}  // namespace ktr
