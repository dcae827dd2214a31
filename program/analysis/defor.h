// Section forces and deformations of the design sections from the analysis results, on the
// design-section records of the DEC-file (one record per section, one 59-word block per
// design case): DEFOR_LIN (every design case from the linear per-load-case forces of the
// OLC shell sections), DEFOR_UPD (one design case after its non-linear runs), STRAI_ELM8 with
// ELEM_NOD (the deformations of the variable-stiffness 8-node shells), STRAIN_SEL (clears
// the components a design case does not keep), DEFOR_RESTART_LIN (adds the stage results of
// restart terms), EXTRP_UPD (the extrapolated sections from their reference sections) and
// DEFOR_ELA (the elastic deformations of an uncracked section).
//
// Each reads a design section with GET_DSEC, changes it in memory and writes it back with
// PUT_DSEC before the next; a section is read once per routine, whatever the number of design
// cases.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"

namespace ktr {

void DEFOR_LIN();
void DEFOR_UPD(int i);
void STRAI_ELM8(int i);
void ELEM_NOD(int sup, int e, int i, float xyz[24], float u[48]);
void STRAIN_SEL(int i, const std::int32_t flags[6]);
void DEFOR_RESTART_LIN();
void EXTRP_UPD();
void DEFOR_ELA(const float f[8], float r[8]);

// Design section n's block and its record of design case i, read and written without the
// rest of the section's record (the iterations touch one design case of every section per
// solver run); a section outside the design model or a failed transfer stops the run with
// GET_DSEC's or PUT_DSEC's lines and `location`.
void dsec_block_read(int n, SectionCurRecord& block, std::string_view location);
void dsec_block_write(int n, const SectionCurRecord& block, std::string_view location);
void dsec_case_read(int n, int i, DresRec& r, std::string_view location);
void dsec_case_write(int n, int i, const DresRec& r, std::string_view location);

// The forces of a BAS combination at the current shell section in the groups of eight that
// BASCO_FOR gives (program/loadcases/combination.h: the ordinary part, the parts with the
// cosine and the sine of the wave phase, ...), and the combination for a phase in degrees
// (negative: none): group 1 + cos(phase) group 2 + sin(phase) group 3.
using CombinationGroups = std::array<float, 40>;
using CombinationSource = void (*)(int comb, int version, CombinationGroups& groups);
std::array<float, 8> wave_phase_forces(const CombinationGroups& g, int phase);
// BASCO_FOR by default; tests install a combination of their own (nullptr: the default).
void set_combination_source(CombinationSource source);
// The section forces of the current shell section after a solver run, into FOLC: SHSEC_NLSTR
// (lco true: result case 1 into row 1) or SHSEC_FOR (every OLC load case) by default; tests
// install routines of their own (nullptr: the default).
using SectionForceRoutine = void (*)(bool lco);
void set_section_force_routine(SectionForceRoutine routine);

}  // namespace ktr
