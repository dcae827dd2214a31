// The arrays of the solver driver, the load-case set-up and the linear analysis that live
// for the rest of the run: IXNOD, the combination factors FLAG/RFAC/IFAC, the displacement
// solutions GDIS and load vectors GLOA (NEQ rows, column-major), the loads at the fixed DOFs
// BLOA, the node accelerations ACCTAB and the Gauss-point temperatures BLCS and TLCS.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ktr {

inline constexpr int MAX_TEMPL_CASES = 16;

struct SolverArrays {
  std::vector<int32_t> IXNOD;       // IXNOD[ext-1]: internal node, 0 when none
  std::vector<int32_t> FLAG;        // per analysis load case
  std::vector<float> RFAC, IFAC;
  std::vector<double> GDIS, GLOA;   // (NEQ, columns)
  int gdis_cols = 0, gloa_cols = 0;
  std::vector<double> BLOA;         // (NFIXD, NLC)
  std::vector<double> ACCTAB;       // (NNOD, 3, NLC)
  std::vector<float> BLCS;          // (8, NBEIST, NELM)
  std::array<int32_t, MAX_TEMPL_CASES> TLC_LIST{};
  int NTLC = 0;
  std::vector<float> TLCS;          // (8, NTLC, NELM)
  int glf_count = 0;                // GLF count copied at the start of YQSOL_MAN
};

}  // namespace ktr
