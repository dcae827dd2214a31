// Combination evaluation: the section forces (BASCO_FOR) and node displacements (BASCO_DIS) of
// a BAS combination at the current design section or node, walked term by term and nested
// into BAS terms; the forces and displacements of one OLC with its equilibrium correction
// (OLC_FOR, OLC_DIS: the ELC of the OLC for a REROV version); and the search for LDFAC
// references (BASCO_SRCH).
//
// Wave parts stay apart; the caller combines them for a phase:
//
//   ktr::BasForces f;
//   ktr::BASCO_FOR(bas, version, f);       // version 0 when the combination has no ELC
//   force[j] = f[BAS_G1 + j] + cos(phi) * f[BAS_G2 + j] + I_WAV * sin(phi) * f[BAS_G3 + j];
//
// The routines read the current section (SECTION_CUR for the LDFAC and INPLC look-ups, the
// OLC-file rows through olc_source()) and allocate nothing: a nested combination is evaluated
// into a fixed buffer of its own level.
#pragma once

#include <array>

namespace ktr {

// The five groups of eight forces (N1, N2, N12, M1, M2, M12, V1, V2) of BASCO_FOR: G1 the
// ordinary part (type 1 terms, PLC terms, nested ordinary parts), G2 the real and G3 the
// imaginary wave parts (types R and I, complex-wave OLC and ELC terms, nested wave parts), G4
// the FSFAC part (type F, nested FSFAC parts), G5 the direct input of this combination itself
// (its ILC terms of any type and its PLC terms).
inline constexpr int BAS_G1 = 0, BAS_G2 = 8, BAS_G3 = 16, BAS_G4 = 24, BAS_G5 = 32;
using BasForces = std::array<float, 40>;
// The three groups of six displacements of BASCO_DIS: D1 ordinary (types 1 and F), D2 real,
// D3 imaginary.
inline constexpr int BAS_D1 = 0, BAS_D2 = 6, BAS_D3 = 12;

// b a BAS identity, g a letter number (0: none). Stops the run when b lies outside 1 to the
// largest BAS identity or has no terms.
void BASCO_FOR(int identity, int version, std::array<float, 40>& parts);
void BASCO_DIS(int identity, int version, std::array<float, 18>& parts);
// OLC o: 8 real then 8 imaginary forces (6 and 6 displacements), with the equilibrium
// coefficients of the first REROV record of version g whose ELC range holds o; the plain OLC
// when there is none.
void OLC_FOR(int identity, int version, std::array<float, 16>& re_im);
void OLC_DIS(int identity, int version, std::array<float, 12>& re_im);
// Depth first: flag 1 and found the combination of the first term with an LDFAC reference;
// the flag unchanged when no term of b or of its nested combinations has one.
void BASCO_SRCH(int identity, int& flag, int& found);

}  // namespace ktr
