// Services of other subsystems that the routines of program/analysis call, each with a weak
// stand-in in analysis_services.cpp until its owner lands. The owner then declares the
// service in its own header, the callers here include that header, and the declaration and
// the stand-in here go: a weak stand-in whose signature differs from the owner's is never
// replaced.
//
// Stand-ins of work this build cannot do stop the run with " ***ERROR : <name> is not
// available in this build" (not_in_this_build, program/solver/solver_services.h). The
// layered shell's stand-ins let an analysis run on: the stiffness stays the elastic one, no
// thermal or crack-water load cards are made and the deformations they would give are 0; each
// says so once per run with a warning line.
#pragma once

namespace ktr {

// The design run (program/loadcases/): the ordinary design run on the attached results.
void DCODE_MAN();

// General Method design: its scratch file and layer data before a design run with D_COD 3.
void MCFTGM_INI();

// Sections (program/sections/): the section forces of the current shell section from the
// element stresses of the KLN file, every OLC load case (SHSEC_FOR) or result case 1
// (SHSEC_NLSTR), into FOLC.
void SHSEC_FOR();
void SHSEC_NLSTR();

// Layered shell element (program/elements/):
// - SCQS_STIF(i): the layered secant stiffness of every variable-stiffness design section for
//   design case i from its current deformations, into the section's layered stiffness on the
//   DEC-file (with the BEISTE values of LAYER_COO when the design case's BEISTE flag is set);
// - SCQS_LOAD(i, kind, lc): kind 1 the thermal load cards of analysis load case lc into
//   TPLOA.NLI and N_TPLOA, kind 2 the water-pressure-in-cracks cards into WPLOA.NLI and N_WPLOA;
// - SCQS_STR1/SCQS_STR4: the deformations of the design sections of one 8-node shell element
//   with one or four design sections: s the section numbers, xyz 24 node coordinates (x of the
//   8 nodes, then y, then z), u 48 node displacements (component c of node n at 8(c-1)+n-1),
//   t 8 node thicknesses, d eight deformations per section.
void SCQS_STIF(int i);
void SCQS_LOAD(int i, int kind, int lc);
void SCQS_STR1(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]);
void SCQS_STR4(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]);

}  // namespace ktr
