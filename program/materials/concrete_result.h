// The result every concrete design law fills: stress, tangent, secant and three words whose
// meaning the law states (strength, ultimate strain, crack pressure for most codes).
#pragma once

#include <array>

namespace ktr {

using ConcreteResult = std::array<float, 6>;

// Limit-state codes of the design cases.
enum LimitState : int { LS_ULS = 1, LS_ALS = 2, LS_SLS = 3, LS_CRW = 4, LS_FLS = 5 };

// Stress, tangent and secant of the 64-bit characteristic laws.
struct LawD {
  double stress = 0.0;
  double tangent = 0.0;
  double secant = 0.0;
};

}  // namespace ktr
