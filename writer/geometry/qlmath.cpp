#include "writer/geometry/qlmath.h"

#include <cmath>

bool QLIsFloatZero(float x) { return std::fabs(x) < 1e-30f; }

bool QLIsDoubleZero(double x) { return std::fabs(x) < 1e-60; }

bool QLIsFloatEqual(float a, float b) {
  if (a == b) return true;
  float fRef = b, fOther = a;
  if (std::fabs(a) > std::fabs(b)) {
    fRef = a;
    fOther = b;
  }
  if (std::fabs(fRef) == 0.0f) return true;
  if (fOther == 0.0f) return std::fabs(fRef) < 1e-30f;
  float fRatio = fOther / fRef;
  return fRatio >= 0.99999f && fRatio <= 1.00001f;
}

bool QLIsDoubleEqual(double a, double b) {
  double dRef = b, dOther = a;
  if (std::fabs(a) > std::fabs(b)) {
    dRef = a;
    dOther = b;
  }
  if (std::fabs(dRef) == 0.0) return true;
  if (dOther == 0.0) return std::fabs(dRef) < 1e-60;
  double dRatio = dOther / dRef;
  return dRatio >= 0.99999 && dRatio <= 1.00001;
}
