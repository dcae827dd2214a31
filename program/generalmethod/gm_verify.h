// RESULT_VER: the verification printout of one General-Method section and design case (the
// TAB=DRV table): the section, its forces and response, every concrete layer in its principal
// directions, the bars at the cracks, the stirrups, the transverse shear profile and the
// largest utilizations, recomputed by the shell response.
#pragma once

#include "program/projectfiles/dec_layout.h"

namespace ktr {

// Section n (its work record and DEC-file record are read), design case c.
void RESULT_VER(int n, int c);
// The printout for design case c of the section loaded, on its design-section record.
void gm_verification_print(int c, DresRec& rec);

}  // namespace ktr
