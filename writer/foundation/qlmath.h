// Scalar helpers of the vector and matrix algebra: tolerant float and double comparisons
// (which the value types and arrays use too), rounding, safe division, powers of two, small
// determinants and point-line distances.
#pragma once

#include "writer/foundation/qltypes.h"

class QLVector;

bool QLIsFloatZero(float x);    // |x| < 1e-30
bool QLIsDoubleZero(double x);  // |x| < 1e-60
// Equal when identical, or when the ratio of the smaller to the larger magnitude lies in
// 0.99999..1.00001; a zero reference is equal to anything, an exact zero only to a reference
// below 1e-30 in magnitude. Opposite signs are never equal.
bool QLIsFloatEqual(float a, float b);
bool QLIsDoubleEqual(double a, double b);
bool QLIsFloatLess(float a, float b);
bool QLIsFloatGreater(float a, float b);
bool QLIsFloatLessOrEqual(float a, float b);
bool QLIsFloatGreaterOrEqual(float a, float b);

int QLSign(float x);  // -1 below 0, else 1
float QLRound(float x);  // halves away from zero
float QLRoundToDecimals(float x, int n);
double QLRoundToDecimals(double x, int n);
double QLRoundToSignificantDigits(double x, int n);
float QLSafeDivide(float a, float b);  // b exactly 0: undefined
double QLSafeDivide(double a, double b);
int QLDivideToInt(float a, float b);   // b about 0: 2147483647
int QLSquare(int a, bool bKeepSign);
float QLSquare(float x, bool bKeepSign);  // 0 when |x| < 1e-18
unsigned QLNextPowerOfTwo(unsigned a);
unsigned QLPowerOfTwo(int n);
double QLLog2(double x);
bool QLIsPowerOfTwo(unsigned a);
bool QLIsInRange(double dValue, double dMin, double dMax);  // false for a NaN

// Turn a vector in place by the angle whose cosine and sine are given; null does nothing.
void QLRotateX(QLVector* pV, float fCos, float fSin);
void QLRotateY(QLVector* pV, float fCos, float fSin);
void QLRotateZ(QLVector* pV, float fCos, float fSin);

double QLDeterminant2(double a, double b, double c, double d);
// Nine values given column by column: (a b c), (d e f), (g h i).
double QLDeterminant3(double a, double b, double c, double d, double e, double f, double g,
                      double h, double i);

float QLSquaredDistancePointLine(const QLVector& p1, const QLVector& p2, const QLVector& pt);
float QLDistancePointLine(const QLVector& p1, const QLVector& p2, const QLVector& pt);
float QLSquaredDistancePointSegment(const QLVector& p1, const QLVector& p2, const QLVector& pt);
