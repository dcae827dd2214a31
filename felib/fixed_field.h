// Fixed-field texts at the door of the exported routines: a caller's field becomes a view of
// its passed length, and a result goes back blank-padded to the caller's length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace drevel {

inline std::string_view field_in(const char* text, std::size_t len) {
  return text ? std::string_view(text, len) : std::string_view();
}

// Copies SRC into the caller's field, blank-padded, never past LEN.
inline void field_out(char* field, std::size_t len, std::string_view src) {
  if (!field) return;
  const std::size_t n = std::min(len, src.size());
  if (n > 0) std::memcpy(field, src.data(), n);
  std::memset(field + n, ' ', len - n);
}

}  // namespace drevel
