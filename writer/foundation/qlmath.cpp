#include "writer/foundation/qlmath.h"

#include <cmath>

#include "writer/foundation/qlvecops.h"
#include "writer/foundation/qlvector.h"

bool QLIsFloatZero(float x) { return std::fabs(x) < 1e-30f; }

bool QLIsDoubleZero(double x) { return std::fabs(x) < 1e-60; }

namespace {
template <class R>
bool is_equal(R a, R b, R lo, R hi, bool (*is_zero)(R)) {
  if (a == b) return true;
  R big = b, small = a;
  if (std::fabs(a) > std::fabs(b)) {
    big = a;
    small = b;
  }
  if (std::fabs(big) == 0) return true;  // a NaN is equal to nothing
  if (small == 0) return is_zero(big);
  const R ratio = small / big;
  return ratio >= lo && ratio <= hi;
}
}  // namespace

bool QLIsFloatEqual(float a, float b) { return is_equal<float>(a, b, 0.99999f, 1.00001f, QLIsFloatZero); }

bool QLIsDoubleEqual(double a, double b) {
  return is_equal<double>(a, b, 0.99999, 1.00001, QLIsDoubleZero);
}

bool QLIsFloatLess(float a, float b) { return !QLIsFloatEqual(a, b) && a < b; }
bool QLIsFloatGreater(float a, float b) { return !QLIsFloatEqual(a, b) && a > b; }
bool QLIsFloatLessOrEqual(float a, float b) { return !QLIsFloatGreater(a, b); }
bool QLIsFloatGreaterOrEqual(float a, float b) { return !QLIsFloatLess(a, b); }

int QLSign(float x) { return x < 0 ? -1 : 1; }

float QLRound(float x) {
  const double d = x;
  return static_cast<float>(d < 0 ? std::ceil(d - 0.5) : std::floor(d + 0.5));
}

float QLRoundToDecimals(float x, int n) {
  float t = x * std::pow(10.0f, static_cast<float>(n + 1));
  t = (x < 0) ? t - 5.0f : t + 5.0f;
  t /= 10.0f;
  t = std::trunc(t);
  return t / std::pow(10.0f, static_cast<float>(n));
}

double QLRoundToDecimals(double x, int n) {
  double t = x * std::pow(10.0, n + 1);
  t = (x < 0) ? t - 5.0 : t + 5.0;
  t /= 10.0;
  t = std::trunc(t);
  return t / std::pow(10.0, n);
}

double QLRoundToSignificantDigits(double x, int n) {
  if (QLIsDoubleZero(x)) return 0.0;
  double m = std::fabs(x);
  int e = 0;
  if (m > 1) {
    while (m > 1) {
      m /= 10;
      ++e;
    }
  } else {
    while (m < 0.1) {
      m *= 10;
      --e;
    }
  }
  const double p = std::pow(10.0, n);
  const double r = std::floor(m * p + 0.5) / p * std::pow(10.0, e);
  return x < 0 ? -r : r;
}

float QLSafeDivide(float a, float b) { return b == 0.0f ? QL_UNDEFINED_FLOAT : a / b; }
double QLSafeDivide(double a, double b) { return b == 0.0 ? QL_UNDEFINED_DOUBLE : a / b; }

int QLDivideToInt(float a, float b) {
  if (QLIsFloatZero(b)) return 2147483647;
  const float q = a / b;
  if (!(std::fabs(q) < 2147483647.0f)) return q < 0 ? -2147483647 - 1 : 2147483647;
  return static_cast<int>(q);
}

int QLSquare(int a, bool bKeepSign) {
  const int s = a * a;
  return (bKeepSign && a < 0) ? -s : s;
}

float QLSquare(float x, bool bKeepSign) {
  if (std::fabs(x) < 1e-18f) return 0.0f;
  const float s = x * x;
  return (bKeepSign && x < 0) ? -s : s;
}

double QLLog2(double x) { return std::log(x) / 0.6931471805599453; }

unsigned QLNextPowerOfTwo(unsigned a) {
  if (a == 0) return 1u;  // log2 of 0 is minus infinity, which no int holds
  const double e = QLLog2(a);
  int d = static_cast<int>(e);
  if (e != static_cast<double>(d)) ++d;
  return 1u << (d & 31);
}

unsigned QLPowerOfTwo(int n) { return 1u << (n & 31); }

bool QLIsPowerOfTwo(unsigned a) {
  if (a == 0) return false;
  return a == (1u << (static_cast<int>(QLLog2(a) + 0.5) & 31));
}

bool QLIsInRange(double dValue, double dMin, double dMax) {
  return !std::isnan(dValue) && dMin <= dValue && dValue <= dMax;
}

void QLRotateX(QLVector* pV, float c, float s) {
  if (!pV) return;
  const float y = pV->y * c - pV->z * s, z = pV->z * c + pV->y * s;
  pV->y = y;
  pV->z = z;
}

void QLRotateY(QLVector* pV, float c, float s) {
  if (!pV) return;
  const float x = pV->x * c + pV->z * s, z = pV->z * c - pV->x * s;
  pV->x = x;
  pV->z = z;
}

void QLRotateZ(QLVector* pV, float c, float s) {
  if (!pV) return;
  const float x = pV->x * c - pV->y * s, y = pV->y * c + pV->x * s;
  pV->x = x;
  pV->y = y;
}

double QLDeterminant2(double a, double b, double c, double d) { return a * d - b * c; }

double QLDeterminant3(double a, double b, double c, double d, double e, double f, double g,
                      double h, double i) {
  return a * (e * i - f * h) - d * (b * i - c * h) + g * (b * f - c * e);
}

float QLSquaredDistancePointLine(const QLVector& p1, const QLVector& p2, const QLVector& pt) {
  const QLVector d = p2 - p1;
  if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return QLVectorSquaredDistance(pt, p1);
  const float f = QLVectorDot(pt - p1, d) / QLVectorDot(d, d);
  return QLVectorSquaredDistance(pt, p1 + f * d);
}

float QLDistancePointLine(const QLVector& p1, const QLVector& p2, const QLVector& pt) {
  return static_cast<float>(std::sqrt(static_cast<double>(QLSquaredDistancePointLine(p1, p2, pt))));
}

float QLSquaredDistancePointSegment(const QLVector& p1, const QLVector& p2, const QLVector& pt) {
  const QLVector d = p2 - p1;
  const float a = QLVectorDot(d, d);
  if (!(a > 0.0f)) return QLVectorSquaredDistance(pt, p1);
  const float f = QLVectorDot(pt - p1, d) / a;
  if (f <= 0.0f) return QLVectorGetSquaredLength(pt - p1);
  if (f >= 1.0f) return QLVectorGetSquaredLength(pt - p2);
  return QLVectorGetSquaredLength(p1 + f * d - pt);
}
