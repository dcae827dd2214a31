// Words of the design-section record (DRES, 59 words counted from 1) as the General Method
// reads and writes them.
#pragma once

#include <bit>
#include <cstdint>

#include "program/projectfiles/dec_layout.h"

namespace ktr::gm {

inline float rec_f(const DresRec& r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }
inline void rec_set_f(DresRec& r, int word, float v) { r[static_cast<std::size_t>(word - 1)] = std::bit_cast<std::uint32_t>(v); }
inline int rec_i(const DresRec& r, int word) { return static_cast<std::int32_t>(r[static_cast<std::size_t>(word - 1)]); }
inline void rec_set_i(DresRec& r, int word, int v) { r[static_cast<std::size_t>(word - 1)] = static_cast<std::uint32_t>(v); }

}  // namespace ktr::gm
