// Fixed-field texts and arguments by reference at the door of the exported routines: a
// caller's field becomes a view of its passed length, a result goes back blank-padded to the
// caller's length, and a NULL in place of a value is refused (drevel_export.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "felib/drevel_export.h"

namespace drevel {

// True when one of the pointers is NULL.
template <class... P>
inline bool any_null(const P*... args) {
  return ((args == nullptr) || ...);
}

// The door of a routine with a status argument: true when the call is refused. A NULL status
// leaves nothing to report to, so the routine does nothing; a NULL in place of any other
// value the routine reads or writes gives the status DREVEL_NULL_ARGUMENT. Texts are not
// passed here: a NULL text is read as blank and never written (field_in, field_out).
template <class S, class... P>
inline bool null_refused(S* status, const P*... args) {
  if (status == nullptr) return true;
  if (!any_null(args...)) return false;
  *status = static_cast<S>(DREVEL_NULL_ARGUMENT);
  return true;
}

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
