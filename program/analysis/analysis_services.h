// Services of other subsystems, and of the second part of the FE analysis runs, that the
// routines of program/analysis call, each with a weak stand-in in analysis_services.cpp
// until its owner lands. The owner then declares the service in its own header, the callers
// here include that header, and the declaration and the stand-in here go: a weak stand-in
// whose signature differs from the owner's is never replaced.
//
// Stand-ins of work this build cannot do stop the run with " ***ERROR : <name> is not
// available in this build" (not_in_this_build, program/solver/solver_services.h).
#pragma once

#include <array>
#include <cstdint>

namespace ktr {

// The design run (program/loadcases/): the ordinary design run on the attached results.
void DCODE_MAN();

// FE results (program/feresults/): the continuation cards after record i of the card file on
// `unit` (records up to count) read into the continuation-value buffer, four values a card;
// i becomes the record of the last of them.
inline constexpr int LOADC_VALUE_CARDS = 13;
inline constexpr int LOADC_VALUES = 4 * LOADC_VALUE_CARDS;
std::array<double, LOADC_VALUES>& LOADC_VAL();
void LOADC_SEC(int unit, int count, int& i);

// Sections (program/sections/): the section forces of the current shell section from the
// element stresses of the KLN file, every OLC load case (SHSEC_FOR) or result case 1
// (SHSEC_NLSTR), into FOLC.
void SHSEC_FOR();
void SHSEC_NLSTR();

// Layered shell element (program/elements/): the deformations of the design sections of one
// 8-node shell element with one (SCQS_STR1) or four (SCQS_STR4) design sections: s the
// section numbers, xyz 24 node coordinates (x of the 8 nodes, then y, then z), u 48 node
// displacements (component c of node n at 8(c-1)+n-1), t 8 node thicknesses, d eight
// deformations per section.
void SCQS_STR1(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]);
void SCQS_STR4(const int s[4], const float xyz[24], const float u[48], const float t[8], float d[32]);

// The second part of the FE analysis runs (program/analysis/): the contact elements and the
// external-solver analysis driver.
void CELEM_CRE();
void NONLI_EXT();

}  // namespace ktr
