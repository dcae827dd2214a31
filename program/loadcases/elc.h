// Equilibrium load cases (ELC): an OLC made self-equilibrated by the ground reactions of one
// REROV version,
//     ELC(version, n) = OLC n + c1 BAS1 + ... + cm BASm,
// with the coefficients c chosen so that the load resultants of the sum vanish. ELC_CRE solves
// them at EXECD for every REROV record and every OLC with load resultants; the combination
// routines read them through elc_coefficients; ELC_PRI prints them with the resultants that
// remain (zero up to rounding).
//
//   const ktr::ElcCoefficients* c = ktr::elc_coefficients(ktr::REROV_RET(version, olc));
//   if (c) { double cr = c->at(j, 2 * i - 1), ci = c->at(j, 2 * i); ... }   // i: OLC position
#pragma once

#include <array>
#include <vector>

namespace ktr {

// The coefficient matrix of one REROV record: m rows (row j belongs to the record's j-th BAS
// identity), 2 (OLCs + wave OLCs) columns; column 2i-1 the real, 2i the imaginary coefficients
// of the OLC at position i of the OLC list. With it the term ranges of the record's
// combinations in the BAS term list (first 0: a combination without terms).
struct ElcCoefficients {
  int m = 0;
  int cols = 0;
  std::vector<double> c;                       // C(j, col) at (col - 1) m + (j - 1)
  std::array<std::array<int, 2>, 6> terms{};   // first and last term of combination j
  double at(int j, int col) const {
    return col >= 1 && col <= cols ? c[static_cast<std::size_t>((col - 1) * m + (j - 1))] : 0.0;
  }
};

// The matrix of REROV record k (1-based); nullptr until ELC_CRE has made it.
const ElcCoefficients* elc_coefficients(int k);

// The load resultants of REROV combination b: the sum of its OLC terms' fixed factors times
// the real components of their LORES records. Stops the run for a combination that is not
// defined, a term that is no OLC, an OLC without LORES record, or a complex record.
void REROV_LOR(int b, std::array<double, 6>& out);

// Releases the coefficient matrices (EXECD, before the BAS combination table is rebuilt).
void ELC_RELEASE();
// Solves the coefficient matrices of every REROV record (EXECD, when BAS terms, REROV records
// and LORES records exist).
void ELC_CRE();
// The verification prints of REROV VER=: the coefficients, then the remaining resultants.
void ELC_PRI();

}  // namespace ktr
