/*
 * Turns in-plane tensors and vectors into a value with a direction in space. Each tensor function
 * chooses an angle rule, a shear factor and the larger or smaller value; one shared routine
 * evaluates both principal values and writes the chosen one with its direction. No state is kept
 * between calls.
 */
#include "program/plotdata/principal.h"

#include <cmath>

namespace ktr {

namespace {

// value with direction C·e1 + S·e2, or C·e2 − S·e1.
void along(float value, float C, float S, bool first, const PlotAxes& e, PrincipalValue& out) {
  out[0] = value;
  for (int i = 0; i < 3; ++i)
    out[static_cast<std::size_t>(i + 1)] =
        first ? C * e[static_cast<std::size_t>(i)] + S * e[static_cast<std::size_t>(i + 3)]
              : C * e[static_cast<std::size_t>(i + 3)] - S * e[static_cast<std::size_t>(i)];
}

// shear: the factor of the shear term (2 for tensor shear, 1 for engineering shear).
void principal(float a, float b, float c, float shear, float theta, bool larger, const PlotAxes& axes,
               PrincipalValue& out) {
  // For a = 1, b = 3, c = 0 the angle is a quarter turn, so l1 = 3 along e2 and l2 = 1 along -e1.
  // Equal values take the second direction.
  const float C = std::cos(theta), S = std::sin(theta);
  const float l1 = a * C * C + b * S * S + shear * c * C * S;
  const float l2 = b * C * C + a * S * S - shear * c * C * S;
  if (larger ? l1 > l2 : l2 > l1) along(l1, C, S, true, axes, out);
  else along(l2, C, S, false, axes, out);
}

float tensor_angle(float a, float b, float c) {
  const float tol = 0.001f;
  if (std::fabs(a - b) <= tol && std::fabs(c) <= tol) return 0.0f;
  return 0.5f * std::atan2(2.0f * c, a - b);
}

float engineering_angle(float a, float b, float c) {
  // Without a tolerance, even a tiny c turns the axes: a = b and c = 0.0004 give 45 degrees and
  // principal values a ± 0.0002.
  if (c == 0.0f && a == b) return 0.0f;
  return 0.5f * std::atan2(c, a - b);
}

}  // namespace

void PRINC_MAX(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out) {
  principal(a, b, c, 2.0f, tensor_angle(a, b, c), true, axes, out);
}

void PRINC_MIN(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out) {
  principal(a, b, c, 2.0f, tensor_angle(a, b, c), false, axes, out);
}

void PRINC_DIR_ANG(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out) {
  principal(a, b, c, 1.0f, engineering_angle(a, b, c), true, axes, out);
}

void PRINC_DIR_ANG2(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out) {
  principal(a, b, c, 1.0f, engineering_angle(a, b, c), false, axes, out);
}

void AXIS_ROT(float x, float y, const PlotAxes& axes, PrincipalValue& out) {
  // Projecting the vector on its own direction gives its length: (3, 4) has C = 0.6 and S = 0.8,
  // so 1.8 + 3.2 = 5.
  const float theta = std::atan2(y, x);
  const float C = std::cos(theta), S = std::sin(theta);
  along(x * C + y * S, C, S, true, axes, out);
}

}  // namespace ktr
