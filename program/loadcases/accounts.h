// Accounts of a BAS combination for the result tables, each for one wave phase φ (degrees; a
// negative phase is no phase: c = 1, s = 0):
// - BASCO_ACC: the ILC/PLC/BLC factors of the current design section (TAB=OC);
// - BASCO_ELCF: the OLC and ELC factors per OLC (TAB=EC);
// - BASCO_PRI: the printed rows of the terms with their factored forces and the sum (TAB=BC);
// - BASCO_OLCF and ELC_OLCF: the combination and one ELC as factors on the OLCs (TAB=OC);
// - BASCO_LOR and ELC_LOR: the load resultants of a combination and of one ELC (TAB=LR);
// - BASCO_LCF: one scalar factor per load case of an FE analysis (the analyses' load vectors).
// Factors are eight values, one per force component, from LDFAC where a term names a set.
// Except in BASCO_LCF the phase gives c = cos φ and s = I_WAV sin φ.
//
// OLC arrays are indexed by OLC list position p (1-based): entry (p, k) of an array of width w
// is a[(p - 1) w + k - 1].
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ktr {

// The ILC/PLC/BLC account: per entry the load-case number, its kind (1 ILC, 5 PLC, 6 BLC, the
// kind of the term that made the entry), the factor source (1 fixed, 8 LDFAC) and the type
// flag (1 ordinary, 2 real part times c, 3 imaginary part times s), with the real (FILC) and
// imaginary (FIIC) factor rows. First capacity 16, doubled when full.
struct IlcAccount {
  int count = 0;
  int capacity = 0;
  std::vector<std::array<std::int32_t, 4>> lilc;
  std::vector<std::array<float, 8>> filc, fiic;
};
const IlcAccount& basco_account();
// Level 1 starts a new account; nested BAS terms add to it at the next level.
void BASCO_ACC(int& level, int identity, int phase);

// Per OLC position: real and imaginary accounts of 16 values (1-8 the factors of the OLC
// itself, 9-16 those of its ELC) and two flags (OLC referenced, ELC referenced). The arrays
// are cleared and filled. Multiplied by the OLC's real forces (and, for the imaginary account,
// a wave OLC's imaginary forces, any other OLC's own forces) and those of its ELC they give
// G1 + G4 + c G2 + s G3 of BASCO_FOR.
void BASCO_ELCF(int identity, int phase, std::span<double> real, std::span<double> imag,
                std::span<std::int32_t> flags);

// Prints one row per term (two for a complex wave) and the sum line for the current section;
// the caller prints the headings. g the letter number of the version (0 none).
void BASCO_PRI(int identity, int version, int phase);

// Per OLC position eight real (R) and eight imaginary (Im) factors and a use count (U), and the
// same three for the BLC terms (BR, BI, BU). All six are cleared and filled.
void BASCO_OLCF(int identity, int version, int phase, std::span<double> r, std::span<double> im,
                std::span<std::int32_t> u, std::span<double> br, std::span<double> bi,
                std::span<std::int32_t> bu);
// The ELC of OLC n and version g as OLC factors: per position a real coefficient K, an
// imaginary coefficient L and a use mark B; 1 for n itself (K = L = 1) plus the equilibrium
// coefficients times the terms of the REROV combinations.
void ELC_OLCF(int olc, int version, std::span<double> k, std::span<double> l, std::span<std::int32_t> b);

// Adds the six load resultants of the combination at the phase to out (the caller clears it).
void BASCO_LOR(int identity, int version, int phase, std::array<float, 6>& out);
// The six real and six imaginary load resultants of the ELC of OLC n.
void ELC_LOR(int olc, int version, std::array<float, 12>& out);

// The load-case factors of an FE analysis, at the positions p (1..n) that the OLC list gives
// its OLCs (column 6): real factor RF, imaginary factor IF and use mark FLAG; c = cos φ and s =
// sin φ without I_WAV. Σ_p RF[p] (real forces of p) + IF[p] (imaginary forces of p) gives
// G1 + c G2 + s G3 of BASCO_FOR for combinations of OLC and ELC terms of type 1.
void BASCO_LCF(int identity, int version, int phase, int n, std::span<double> rf, std::span<double> imf,
               std::span<std::int32_t> flag);

}  // namespace ktr
