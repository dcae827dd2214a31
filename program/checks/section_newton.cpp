/*
 * Reduces six section-force residuals to one stress, so that membrane and bending errors share a
 * single tolerance.
 */
#include "program/checks/section_newton.h"

#include <algorithm>
#include <cmath>

namespace ktr::section_newton {

double plane_pmax(double s1, double s2, double s12) {
  const double m = 0.5 * (s1 + s2);
  const double r = std::sqrt(s12 * s12 + 0.25 * (s1 - s2) * (s1 - s2));
  // Under compression m - r governs: (-3, -1, 0) gives m = -2, r = 1, result 3.
  return std::max(std::fabs(m + r), std::fabs(m - r));
}

double face_measure(const double r[6], double b) {
  double f1[3], f2[3];
  for (int j = 0; j < 3; ++j) {
    // b must be nonzero; b = 0.5, N = 1, M = 0.1 give 2 + 2.4 = 4.4.
    f1[j] = r[j] / b + 6.0 * r[j + 3] / (b * b);
    f2[j] = r[j] / b - 6.0 * r[j + 3] / (b * b);
  }
  return std::max(plane_pmax(f1[0], f1[1], f1[2]), plane_pmax(f2[0], f2[1], f2[2]));
}

}  // namespace ktr::section_newton
