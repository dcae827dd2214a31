// Tolerant float and double comparisons shared by the foundation's value types and arrays.
#pragma once

bool QLIsFloatZero(float x);    // |x| < 1e-30
bool QLIsDoubleZero(double x);  // |x| < 1e-60
// Equal when identical, or when the ratio of the smaller to the larger magnitude lies in
// 0.99999..1.00001; a zero reference is equal to anything, an exact zero only to a reference
// below 1e-30 in magnitude. Opposite signs are never equal.
bool QLIsFloatEqual(float a, float b);
bool QLIsDoubleEqual(double a, double b);
