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

// Which design cases a call solves: all of them, only those whose rebar utilizations steer
// the area design (ULS, ALS, SLS, with their FSFAC variants), or only the others (CRW and the
// fatigue cases with their records).
enum class DesignCases { All, Steering, Others };

// isec: the number of the section on the DEC-file (for the fatigue records).
void DESIG_CAL(int isec, DesignCases which = DesignCases::All);

// The design cases of limit state ls (LS_ULS .. LS_CRW; 0: all) that DESIG_CAL solved in this
// process: a measure of the design modes' passes.
long long desig_cal_cases(int ls = 0);

}  // namespace ktr
