// DESIG_CAL: the design calculation of the current design section for every design case of
// the run. Per ordinary design case (ULS, ALS, SLS, CRW) it solves the layered section under
// the design forces (RESPO) and stores strains and solution values in the case's
// design-section record; a case with additional effects (TYP=F terms) gets its FSFAC variants
// in the FSFAC variant record (layered solutions for ULS, ALS and SLS, linear-elastic strains
// for CRW). With fatigue design cases it runs the fatigue check of the ordered code for each,
// the fatigue damage combinations, and writes the section's fatigue records. No result is
// compared with a limit here: the kernels read what is stored.
#pragma once

namespace ktr {

// isec: the number of the section on the DEC-file (for the fatigue records).
void DESIG_CAL(int isec);

}  // namespace ktr
