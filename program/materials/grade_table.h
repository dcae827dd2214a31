// Linear interpolation in a grade table whose rows are given at grade nodes: a grade in
// (node i, node i+1] lies in interval i; grades outside the nodes extend the end intervals.
#pragma once

#include <cstddef>

namespace ktr {

template <size_t N>
inline size_t grade_interval(const float (&nodes)[N], float g) {
  size_t i = 0;
  while (i + 2 < N && g > nodes[i + 1]) ++i;
  return i;
}

template <size_t N>
inline float grade_interp(const float (&nodes)[N], const float (&vals)[N], float g) {
  size_t i = grade_interval(nodes, g);
  float r = (g - nodes[i]) / (nodes[i + 1] - nodes[i]);
  return vals[i] + r * (vals[i + 1] - vals[i]);
}

}  // namespace ktr
