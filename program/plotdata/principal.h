// Principal values and directions of the plot file's vector results: an in-plane symmetric
// tensor (two normal components a, b and a shear component c) or an in-plane vector turned
// into a value and a direction in space, from the section's two in-plane axes. All in 32-bit
// arithmetic, angles in radians.
#pragma once

#include <array>

namespace ktr {

// The first in-plane axis e1 (x, y, z), then the second e2.
using PlotAxes = std::array<float, 6>;
// The value, then the unit direction (x, y, z) that goes with it.
using PrincipalValue = std::array<float, 4>;

// Tensor with shear c (tensor shear): the larger (PRINC_MAX) or smaller (PRINC_MIN) principal
// value. The angle is 0 when |a - b| and |c| are both at most 0.001.
void PRINC_MAX(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out);
void PRINC_MIN(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out);
// Tensor with engineering shear c (twice the tensor shear): the larger (PRINC_DIR_ANG) or
// smaller (PRINC_DIR_ANG2) principal value. The angle is 0 only when c = 0 and a = b exactly.
void PRINC_DIR_ANG(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out);
void PRINC_DIR_ANG2(float a, float b, float c, const PlotAxes& axes, PrincipalValue& out);
// The length of the in-plane vector (x, y) and its direction (e1 for the zero vector).
void AXIS_ROT(float x, float y, const PlotAxes& axes, PrincipalValue& out);

}  // namespace ktr
