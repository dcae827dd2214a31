// What the beam sections and the beam reference sections share: the small vector steps of
// their axes and the stop that frames their message lines.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"

namespace ktr::beam {

inline float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float norm(const float a[3]) { return std::sqrt(dot(a, a)); }
// An axis is given when any of its components is not 0.
inline bool given(const float v[3]) { return v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f; }
// v := v - (v.u) u, normalised (a zero result stays zero).
inline void orthonormal(float v[3], const float u[3]) {
  const float d = dot(v, u);
  for (int c = 0; c < 3; ++c) v[c] -= d * u[c];
  float len = 0.0f;
  VEC_NORM(v, len);
}

// Lines 2.. of the message and the end of the run.
[[noreturn]] inline void stop(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int n = 1;
  for (const std::string& l : lines) mb.set(++n, l);
  ERROR_STOP(n);
}

}  // namespace ktr::beam
