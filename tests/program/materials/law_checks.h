// Shared checks for the concrete law tests: relative closeness, finite results, and the
// tangent of a law against central differences of its stress.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "program/materials/concrete_result.h"

namespace ktr::testing {

inline ::testing::AssertionResult near_rel(double got, double want, double rel = 1e-5) {
  const double tol = rel * std::max(1e-6, std::fabs(want));
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " vs " << want << " (tol " << tol << ")";
}

inline bool all_finite(const ConcreteResult& r) {
  for (float v : r)
    if (!std::isfinite(v)) return false;
  return true;
}

// Central difference of a stress function at e with step h.
inline double central_diff(const std::function<double(double)>& stress, double e, double h) {
  return (stress(e + h) - stress(e - h)) / (2.0 * h);
}

}  // namespace ktr::testing
