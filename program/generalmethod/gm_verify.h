// RESULT_VER: the verification printout of one General-Method section and design case (the
// TAB=DRV table): the section, its forces and response, every concrete layer in its principal
// directions, the bars at the cracks, the stirrups, the transverse shear profile and the
// largest utilizations, recomputed by the shell response.
#pragma once

#include "program/projectfiles/dec_layout.h"

namespace ktr {

// Section n (its work record and DEC-file record are read), design case c.
void RESULT_VER(int n, int c);
// The same in two steps, for a section whose design cases are printed one after another:
// the read of section n (kept in the section's General-Method work), then the printout of
// design case c from the section as read, with no file access (on a design thread).
void result_ver_read(int n);
void result_ver_case(int c);
// The printout for design case c of the section loaded, on its design-section record.
void gm_verification_print(int c, DresRec& rec);

}  // namespace ktr
