/*
 * Computes the rotation between two frames, interpolated values, and the von Mises and principal
 * values of symmetric tensors. Principal values come from a trigonometric solution of the cubic;
 * directions then come from the 2x2 solver for plane tensors or, one eigenvalue at a time, from
 * cofactors for solid ones. The 2D, 3D and value-only entry points all go through QLGetPrincipal,
 * so a change there reaches each of them. No data is kept between calls, but
 * QLEnableFloatingPointExceptions changes the processor's floating-point control state.
 */
#include "writer/geometry/qltensor.h"

#include <fenv.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlmath.h"
#include "writer/foundation/qlvecops.h"

// Works in two turns: the first brings the org x axis onto the new one, the second turns about
// that x axis until the y axes meet. The axes of each frame must be perpendicular, because each
// serves as the turning axis for the other when a cross product vanishes.
bool QLGetChangeOfBasisMatrix(const QLVector* pOrgB, const QLVector* pNewB,
                              const QLVector* pOrgOrigin, const QLVector* pNewOrigin,
                              QLMatrix4* pM) {
  QLASSERT(pOrgB && pNewB);
  QLASSERT(pM);
  if (!pOrgB || !pNewB || !pM) return true;
  QLQuaternion q(0, 0, 0, 1);
  const float a1 = QLVectorGetAngle(pOrgB[0], pNewB[0], false);
  if (!QLIsFloatZero(a1)) {
    QLVector axis = QLVectorCross(pOrgB[0], pNewB[0]);
    // Opposite axes have a zero cross product, which gives no turning axis. The new y axis is
    // perpendicular to x and so serves for the half turn.
    if (QLVectorIsZero(axis, true)) axis = pNewB[1];  // opposite axes
    QLVectorToQuaternion(&axis, -a1, &q);
  }
  pM->SetFromQuaternionTransposed(q);
  // The second angle has to be measured from the org y axis as the first turn left it, not from
  // its original position.
  QLVector r = pOrgB[1];
  r.TransformVector(*pM);
  const float a2 = QLVectorGetAngle(r, pNewB[1], false);
  if (!QLIsFloatZero(a2)) {
    QLVector axis = QLVectorCross(r, pNewB[1]);
    if (QLVectorIsZero(axis, true)) axis = pNewB[0];
    QLQuaternion q2;
    QLVectorToQuaternion(&axis, -a2, &q2);
    q.Multiply(q2, &q);
  }
  pM->SetFromQuaternionTransposed(q);
  if (pOrgOrigin && pNewOrigin) {
    // The origin is rotated first; the translation is then what still separates it from the new
    // origin.
    QLVector o = *pOrgOrigin;
    o.TransformPoint(*pM);
    pM->Translate(*pNewOrigin - o);
  }
  return true;
}

// For x = 3 between x1 = 2 and x2 = 4, with y1 = 10 and y2 = 20, the result is 10 + 0.5 * 10 = 15.
// An x outside the interval is extrapolated, and coinciding x1 and x2 give the undefined value.
float QLInterpolateLinear(float x, float x1, float x2, float y1, float y2) {
  const float d = x2 - x1;
  if (QLIsFloatZero(d)) return QL_UNDEFINED_FLOAT;
  return y1 + (x - x1) / d * (y2 - y1);
}

void QLInterpolateInverseDistance(const QLVector* pPoints, const int* piIndices, int iCount,
                                  const float* pfValues, const QLVector* pVectors, int iMode,
                                  const QLVector* pPosition, float* pfResult,
                                  QLVector* pvResult) {
  if (!pPoints || !piIndices || !pPosition) return;
  if (pfResult) *pfResult = 0.0f;
  if (pvResult) pvResult->Set(0.0f, 0.0f, 0.0f);
  // The limit is the size of afDist; further points are ignored. A count of zero or less leaves
  // the results at 0.
  const int n = std::clamp(iCount, 0, 16);
  float afDist[16];
  float fSum = 0.0f;
  for (int i = 0; i < n; ++i) {
    const int k = piIndices[i];
    const QLVector& p = pPoints[k];
    float d = QLSquare(pPosition->x - p.x, false) + QLSquare(pPosition->y - p.y, false) +
              QLSquare(pPosition->z - p.z, false);
    if (iMode != 1) d = QLSquare(d, false);
    // A position on a point would divide by zero below, so that point's value replaces the sum and
    // ends the search.
    if (QLIsFloatZero(d)) {
      if (pfValues && pfResult) *pfResult = pfValues[k];
      if (pVectors && pvResult) *pvResult = pVectors[k];
      return;
    }
    afDist[i] = d;
    fSum += 1.0f / d;
  }
  for (int i = 0; i < n; ++i) {
    const int k = piIndices[i];
    // Dividing by the sum makes the weights add up to 1. In mode 1, squared distances 1 and 4 give
    // fSum = 1.25 and the weights 0.8 and 0.2.
    const float w = 1.0f / (afDist[i] * fSum);
    if (pfValues && pfResult) *pfResult += w * pfValues[k];
    if (pVectors && pvResult) *pvResult += w * pVectors[k];
  }
}

float QLGetVonMises(const float* pfData, int iDim) {
  QLASSERT(pfData);
  QLASSERT((iDim == 3) || (iDim == 6));
  if (!pfData || (iDim != 3 && iDim != 6)) return QL_UNDEFINED_FLOAT;
  for (int i = 0; i < iDim; ++i)
    if (QLIsUndefined(pfData[i])) return QL_UNDEFINED_FLOAT;
  float s;
  if (iDim == 3) {
    const float xx = pfData[0], yy = pfData[1], xy = pfData[2];
    // This is the solid formula below with zz, yz and zx set to 0. Pure shear xy = 1 gives s = 3
    // and a result of about 1.732.
    s = xx * xx + yy * yy - xx * yy + 3.0f * xy * xy;
  } else {
    const float xx = pfData[0], yy = pfData[1], zz = pfData[2], xy = pfData[3], yz = pfData[4],
                zx = pfData[5];
    s = xx * xx + yy * yy + zz * zz - (xx * yy + yy * zz + xx * zz) +
        3.0f * (xy * xy + yz * yz + zx * zx);
  }
  return static_cast<float>(std::sqrt(static_cast<double>(s)));
}

// The coefficient a is a divisor and must not be 0. For a = -1, b = 3, c = -2 the formula yields 1
// and then 2, as a negative a reverses the order, and the swap puts 2 first.
void QLSolveQuadratic(double a, double b, double c, double* pd1, double* pd2) {
  const double disc = b * b - 4.0 * a * c;
  double e1 = 0.0, e2 = 0.0;
  if (disc >= 0.0) {
    const double k = 0.5 / a, r = std::sqrt(disc);
    e1 = k * (r - b);
    e2 = k * (-b - r);
    if (e2 > e1) std::swap(e1, e2);
  }
  if (pd1) *pd1 = e1;
  if (pd2) *pd2 = e2;
}

void QLGetEigen2(double xx, double xy, double yy, double* pdL1, double* pdL2, QLVector* pDir1,
                 QLVector* pDir2) {
  if (!pdL1 || !pdL2) return;
  QLSolveQuadratic(1.0, -(xx + yy), xx * yy - xy * xy, pdL1, pdL2);
  if (!pDir1 || !pDir2) return;
  // Without shear the coordinate axes are the directions, and the formulas below would divide by
  // xy. The axis with the larger diagonal value goes first, to match pdL1.
  if (QLIsDoubleEqual(xy, 0.0)) {
    if (xx > yy) {
      pDir1->Set(1, 0, 0);
      pDir2->Set(0, 1, 0);
    } else {
      pDir1->Set(0, 1, 0);
      pDir2->Set(1, 0, 0);
    }
    return;
  }
  // The first matrix row gives the slope of direction 1, the second row that of direction 2. For
  // xx = yy = 2 and xy = 1 the values are 3 and 1, so f = 1 and g = -1, and the directions are
  // (0.707, 0.707) and (-0.707, 0.707).
  const double f = (*pdL1 - xx) / xy;
  const double n1 = std::sqrt(1.0 + f * f);
  pDir1->Set(static_cast<float>(1.0 / n1), static_cast<float>(f / n1), 0.0f);
  const double g = (*pdL2 - yy) / xy;
  const double n2 = std::sqrt(g * g + 1.0);
  pDir2->Set(static_cast<float>(g / n2), static_cast<float>(1.0 / n2), 0.0f);
}

// Subtracts the eigenvalue from the diagonal and reads the null vector from the cofactors of the
// result. The row with the largest cofactor is used to keep the division well conditioned.
// pdVector is written only on success.
bool QLGetEigenvector3(const double adA[3][3], double dValue, double* pdVector) {
  if (!pdVector) return false;
  double B[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) B[i][j] = adA[i][j] - (i == j ? dValue : 0.0);
  double C[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The two rows and the two columns that remain, in ascending order, when row i and column j
      // are struck out.
      const int r0 = (i == 0) ? 1 : 0, r1 = (i == 2) ? 1 : 2;
      const int c0 = (j == 0) ? 1 : 0, c1 = (j == 2) ? 1 : 2;
      const double m = B[r0][c0] * B[r1][c1] - B[r0][c1] * B[r1][c0];
      C[i][j] = ((i + j) % 2 == 0) ? m : -m;
    }
  }
  int i0 = 0, j0 = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(C[i][j]) > std::fabs(C[i0][j0])) {
        i0 = i;
        j0 = j;
      }
  // If even the largest cofactor is zero, the matrix has a rank below 2 and no single direction is
  // determined.
  if (QLIsDoubleZero(C[i0][j0])) return false;
  int i1 = -1, j1 = -1;
  for (int i = 0; i < 3; ++i) {
    if (i == i0) continue;
    for (int j = 0; j < 3; ++j) {
      if (j == j0) continue;
      if (i1 < 0 || std::fabs(B[i][j]) > std::fabs(B[i1][j1])) {
        i1 = i;
        j1 = j;
      }
    }
  }
  if (QLIsDoubleZero(B[i1][j1])) return false;
  // The column indices add up to 3, so j0 = 0 and j1 = 2 leave k = 1.
  const int k = 3 - j0 - j1;
  pdVector[j0] = 1.0;
  pdVector[k] = C[i0][k] / C[i0][j0];
  pdVector[j1] = (-B[i1][j0] - B[i1][k] * pdVector[k]) / B[i1][j1];
  return true;
}

float QLGetPrincipal(const float* pfData, int iDim, int iPrinc, QLVector* pValues,
                     QLVector* pDirections) {
  QLASSERT(pfData);
  QLASSERT((iDim == 3) || (iDim == 6));
  QLASSERT((iPrinc >= 0) && (iPrinc < ((iDim == 6) ? 3 : 2)));
  if (!pfData || (iDim != 3 && iDim != 6)) return QL_UNDEFINED_FLOAT;
  for (int i = 0; i < iDim; ++i)
    if (QLIsUndefined(pfData[i])) return QL_UNDEFINED_FLOAT;
  double xx, yy, zz, xy, yz, zx;
  if (iDim == 3) {
    xx = pfData[0];
    yy = pfData[1];
    xy = pfData[2];
    zz = yz = zx = 0.0;
  } else {
    xx = pfData[0];
    yy = pfData[1];
    zz = pfData[2];
    xy = pfData[3];
    yz = pfData[4];
    zx = pfData[5];
  }
  // Outputs are cleared only after the input checks, so undefined input leaves them untouched.
  // pDirections needs room for 3 vectors with iDim 6 and for 2 with iDim 3.
  if (pValues) pValues->Set(0, 0, 0);
  if (pDirections) {
    for (int i = 0; i < (iDim == 6 ? 3 : 2); ++i) pDirections[i].Set(0, 0, 0);
  }
  bool bAllZero = true;
  for (int i = 0; i < iDim; ++i)
    if (!QLIsFloatZero(pfData[i])) bAllZero = false;
  if (bAllZero) return 0.0f;

  // Taking the mean off the diagonal removes the quadratic term of the cubic; it is added back to
  // the roots afterwards. If J2 is zero, the three values are equal to the mean and the roots stay
  // 0.
  const double m = (xx + yy + zz) / 3.0;
  const double sx = xx - m, sy = yy - m, sz = zz - m;
  const double J2 = xy * xy + yz * yz + zx * zx - sx * sy - sy * sz - sx * sz;
  const double K = sx * yz * yz + sy * zx * zx + sz * xy * xy - sx * sy * sz - 2.0 * xy * yz * zx;
  double roots[3] = {0.0, 0.0, 0.0};
  if (!QLIsDoubleZero(J2)) {
    double c3 = -std::sqrt(27.0 / J2) * K * 0.5 / J2;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    c3 = std::clamp(c3, -1.0, 1.0);
    const double theta = std::acos(c3) / 3.0;
    const double r = 2.0 * std::sqrt(J2 / 3.0);
    // With theta between 0 and 60 degrees, adding 0, 240 and 120 degrees gives the roots in
    // descending order.
    roots[0] = r * std::cos(theta);
    roots[1] = r * std::cos(theta + static_cast<double>(4.1887903f));
    roots[2] = r * std::cos(theta + static_cast<double>(2.0943952f));
  }
  double e[3] = {roots[0] + m, roots[1] + m, roots[2] + m};
  int iMax = 0, iMid = 1, iMin = 2;
  const bool bFlat = (iDim == 3) || (pfData[2] == 0.0f && pfData[4] == 0.0f && pfData[5] == 0.0f);
  // In a flat tensor one principal value is the zero out of plane. The value nearest 0 is taken
  // for it and moved to the third place, and the other two are sorted. With xx = -5 and yy = -2,
  // the roots 0, -2, -5 become -2, -5 and then 0.
  if (bFlat) {
    if (std::fabs(e[iMid]) < std::fabs(e[iMin])) std::swap(iMin, iMid);
    if (std::fabs(e[iMax]) < std::fabs(e[iMin])) std::swap(iMin, iMax);
    if (e[iMid] > e[iMax]) std::swap(iMid, iMax);
    e[iMin] = 0.0;
  }
  if (pValues) {
    pValues->x = static_cast<float>(e[iMax]);
    pValues->y = static_cast<float>(e[iMid]);
    if (iDim == 6) pValues->z = static_cast<float>(e[iMin]);
  }
  if (pDirections) {
    if (iDim == 3) {
      double l1, l2;
      QLGetEigen2(xx, xy, yy, &l1, &l2, &pDirections[0], &pDirections[1]);
    } else {
      const double A[3][3] = {{xx, xy, zx}, {xy, yy, yz}, {zx, yz, zz}};
      const int order[3] = {iMax, iMid, iMin};
      for (int i = 0; i < 3; ++i) {
        double vec[3] = {0.0, 0.0, 0.0};
        // A repeated principal value has no unique direction, and its vector stays zero.
        if (QLGetEigenvector3(A, e[order[i]], vec)) {
          pDirections[i].Set(static_cast<float>(vec[0]), static_cast<float>(vec[1]),
                             static_cast<float>(vec[2]));
          pDirections[i].Normalize();
        }
      }
    }
  }
  if (iPrinc == 0) return static_cast<float>(e[iMax]);
  if (iPrinc == 1) return static_cast<float>(e[iMid]);
  if (iPrinc == 2 && iDim == 6) return static_cast<float>(e[iMin]);
  QLASSERT(0);
  return QL_UNDEFINED_FLOAT;
}

float QLGetPrincipalValue(const float* pfData, int iDim, int iPrinc) {
  return QLGetPrincipal(pfData, iDim, iPrinc, nullptr, nullptr);
}

float QLGetPrincipal2D(const float* pfData, QLVector* pValues, QLVector* pDirections) {
  return QLGetPrincipal(pfData, 3, 0, pValues, pDirections);
}

float QLGetPrincipal3D(const float* pfData, QLVector* pValues, QLVector* pDirections) {
  return QLGetPrincipal(pfData, 6, 0, pValues, pDirections);
}

void QLEnableFloatingPointExceptions(bool bEnable) {
#if defined(__x86_64__) || defined(__i386__)
  // Both control words, the SSE one (MXCSR) and the x87 one; only their mask bits change.
  // Flags raised before are cleared first, so that unmasking does not trap on old news.
  constexpr unsigned kSseFive = 0x0080 | 0x0100 | 0x0200 | 0x0400 | 0x0800;  // IM DM ZM OM UM
  constexpr unsigned kSseInexact = 0x1000;                                   // PM
  constexpr unsigned short kX87Five = 0x01 | 0x02 | 0x04 | 0x08 | 0x10;
  constexpr unsigned short kX87Inexact = 0x20;
  feclearexcept(FE_ALL_EXCEPT);
  unsigned uiCsr = _mm_getcsr();
  unsigned short usCw = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(usCw));
  if (bEnable) {
    // A cleared mask bit lets the exception trap. The inexact bit is left alone here, while the
    // other branch sets it too.
    uiCsr &= ~kSseFive;
    usCw = static_cast<unsigned short>(usCw & ~kX87Five);
  } else {
    uiCsr |= kSseFive | kSseInexact;
    usCw = static_cast<unsigned short>(usCw | kX87Five | kX87Inexact);
  }
  _mm_setcsr(uiCsr);
  __asm__ __volatile__("fldcw %0" : : "m"(usCw));
#else
  if (bEnable) {
    feclearexcept(FE_ALL_EXCEPT);
    // The standard exception names have none for denormal operands, so four kinds are enabled
    // here.
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
  } else {
    fedisableexcept(FE_ALL_EXCEPT);
  }
#endif
}
