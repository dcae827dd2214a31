// The General Method's 413-word result record of a section and design case on the RES-file,
// which the General Method writes (RESULT_CRE, program/generalmethod/gm_results.h) and the
// tables and the utilization kernels read back.
#pragma once

#include <array>
#include <cstdint>

namespace ktr {

inline constexpr int GM_RESULT_WORDS = 413;
using GmResultRecord = std::array<std::uint32_t, GM_RESULT_WORDS>;

// Record number of section n, design case c.
long long gm_result_number(int n, int c);
// Reads the record of section n and design case c: a record that was never written, also one
// past the last written, reads as zeros. Returns 0, or the IOSTAT value of a read that failed
// otherwise (the file not open, the system's read error), with rec zeros.
int gm_result_read(int n, int c, GmResultRecord& rec);

}  // namespace ktr
