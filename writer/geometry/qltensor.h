// Change of basis, interpolation, the von Mises value and the principal values and directions
// of symmetric tensors. Plane tensors are 3 floats (xx, yy, xy), solid tensors 6 floats
// (xx, yy, zz, xy, yz, zx). Undefined input (a component above 2.99e38) gives
// QL_UNDEFINED_FLOAT. Free functions on plain values; nothing is allocated.
#pragma once

#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlvector.h"

// The matrix that turns the org frame (x and y axes pOrgB[0], pOrgB[1]) onto the new one and,
// when both origins are given, moves the org origin onto the new origin. Always true.
bool QLGetChangeOfBasisMatrix(const QLVector* pOrgB, const QLVector* pNewB,
                              const QLVector* pOrgOrigin, const QLVector* pNewOrigin,
                              QLMatrix4* pM);

float QLInterpolateLinear(float x, float x1, float x2, float y1, float y2);
// Weights 1/d^2 (iMode 1) or 1/d^4 (any other mode) over at most 16 indexed points; a
// position on one of the points takes that point's value.
void QLInterpolateInverseDistance(const QLVector* pPoints, const int* piIndices, int iCount,
                                  const float* pfValues, const QLVector* pVectors, int iMode,
                                  const QLVector* pPosition, float* pfResult,
                                  QLVector* pvResult);

float QLGetVonMises(const float* pfData, int iDim);
// Principal value iPrinc (0 largest); the values and directions outputs may be null.
float QLGetPrincipal(const float* pfData, int iDim, int iPrinc, QLVector* pValues,
                     QLVector* pDirections);
float QLGetPrincipalValue(const float* pfData, int iDim, int iPrinc);
float QLGetPrincipal2D(const float* pfData, QLVector* pValues, QLVector* pDirections);
float QLGetPrincipal3D(const float* pfData, QLVector* pValues, QLVector* pDirections);

// Real roots of a x^2 + b x + c, the larger first; both 0 without real roots.
void QLSolveQuadratic(double a, double b, double c, double* pd1, double* pd2);
void QLGetEigen2(double xx, double xy, double yy, double* pdL1, double* pdL2, QLVector* pDir1,
                 QLVector* pDir2);
// An eigenvector (not normalized) of a symmetric 3x3 matrix for a simple eigenvalue; false when
// the value is repeated or not an eigenvalue.
bool QLGetEigenvector3(const double adA[3][3], double dValue, double* pdVector);

// Unmasks invalid operation, denormal operand, division by zero, overflow and underflow
// (true; the inexact mask stays as it was) or masks all six (false), for the calling thread.
void QLEnableFloatingPointExceptions(bool bEnable);
