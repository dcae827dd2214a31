// The steps the element and beam stress queries share: result case, record (or combination),
// stress points, component codes, sizes and decoding. Internal to felib/access.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "felib/torven/dg.h"

namespace drevel::stressq {

inline constexpr i32 RECORD = 10240;     // words of a result record
inline constexpr int LEVELS = 100, SECOND = 5, FIRST = 5;   // the point grid IPNT(100, 5, 5)
inline constexpr int POINTS = 400;       // COORD(3, 400)
inline constexpr int VALUES = 4800;      // decoded values, and principal values

// What one routine keeps between calls, for the file and superelement selected when it was
// filled: the result case last read and the component definition last read.
struct Cache {
  std::int64_t epoch = -1;
  i32 ires = 0;
  bool have_case = false, combined = false;
  i32 complex = 0;
  i32 irds = 0;
  bool have_comp = false;
  i32 ncomp = 0;
  std::array<i32, 100> icomp{};
};

// One routine's data groups and texts.
struct QueryKind {
  std::string_view group;        // RVSTRESS, RVFORCES
  std::string_view definitions;  // RDSTRESS, RDFORCES
  std::string_view title;        // "GetElementCenterStress." as the not-available report names it
  std::string_view read_error;   // "Error reading: $$$$$$$$ in GetElementCenterStress."
  bool silent_absence = false;   // the corner query: absent results return 0 without a report
};

// The decoded element, valid when `run` returned GO_ON.
struct Element {
  i32 iielno = 0, irpt = 0, ityp = 0, nsp = 0, nlay = 0, ielcor = 0;
  i32 nlev = 0, njs = 0, ni = 0;   // the grid as KLFDPT returned it
  i32 nplev = 0, nwp = 0, nlevout = 0, ndim = 0, np = 0, complex = 0, ncomp = 0;
  const i32* icomp = nullptr;
};

// The work arrays every query shares (the routines are not reentrant).
struct Work {
  float rec[RECORD];
  float cmb[RECORD];
  i32 ipnt[LEVELS * SECOND * FIRST];
  float coord[3 * POINTS];
  float stress[VALUES];
  float prin[VALUES];
};
Work& work();

inline constexpr i32 GO_ON = 1000;
// Steps 1 to 9. Returns GO_ON with E filled, or the function value (0, 2 or -1) after the
// routine's reports. PAST_CASE tells whether the result-case step was passed.
i32 run(const QueryKind& query, Cache& cache, i32 iielno, i32 ires, Element& e, bool& past_case);
// The read-error report; returns -1.
i32 read_error(const QueryKind& query, std::string_view name, i32 iielno, i32 status);

// Word K (1-based) of global point Q (0-based) of the decoded values; 0 past the point's words.
inline float word(const Element& e, long q, int k) {
  return k <= e.nwp ? work().stress[static_cast<long>(e.nwp) * q + k - 1] : 0.0f;
}
// The in-level position (0-based) of the centre of a 3 x 3 grid; -1 when the grid has none.
int centre(const Element& e);
// Von Mises of a plane state.
double equivalent(double s1, double s2, double s3);

}  // namespace drevel::stressq
