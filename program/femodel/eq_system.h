// The equation system of the in-house solver as its set-up (program/solver/eqsys.h) leaves it
// for the element kernels and the stages: DOF numbering, the connected-node lists, the upper
// triangle of the K-matrix in one-based compressed rows, the load and displacement vectors,
// the supports (BNBCD) and the matrix entries that couple fixed DOFs (FIXC).
//
// Arrays keep the one-based numbering of the layout in their values (equation numbers in
// jA, positions in iA); their indices are zero-based: row r starts at iA[r-1], the value
// of equation q lies at LLOA[q-1].
#pragma once

#include <cstdint>
#include <vector>

namespace ktr {

// One stored K-matrix entry in the row or column of a fixed DOF (diagonal excluded).
struct FixcEntry {
  int32_t other = 0;     // equation of the other DOF of the entry
  int32_t ordinal = 0;   // running number of the fixed DOF, 1 .. NFIXD
  int64_t pos = 0;       // position in jA/kA
  double value = 0.0;    // K value saved by FIXC_APPLY
};
static_assert(sizeof(FixcEntry) == 24);

inline constexpr int BNBCD_WORDS = 8;
inline constexpr int MAX_CONNECTED = 1000;

struct EqSystem {
  std::vector<int32_t> nC, NODOF, NPOS, soN, nnJ;
  // Boundary-condition records, 8 words each: node, codes given, fix codes x y z, active
  // flag, two further codes. Built once; the stage analysis may build it first.
  std::vector<int32_t> BNBCD;
  bool bnbcd_made = false;
  std::vector<int64_t> iA, jA;
  std::vector<double> kA;
  std::vector<double> LLOA, DLOA, DDIS, LDIS, WLOA;
  std::vector<FixcEntry> FIXC;
  int64_t NEQ = 0, NNZ = 0;
  int NFIXD = 0, NFIXC = 0;

  int32_t bnbcd(int rec, int word) const { return BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (rec - 1) + word - 1)]; }
  int records() const { return static_cast<int>(BNBCD.size()) / BNBCD_WORDS; }
};
EqSystem& EQ_SYS();

}  // namespace ktr
