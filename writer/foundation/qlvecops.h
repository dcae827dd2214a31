// Vector algebra on QLVector and QLVectorD beyond the members the vector classes (qlvector.h)
// declare: lengths, dot and cross products, rotations, projections, angles and quaternions.
// Each QLVector operation has a QLVectorD overload computing in double where one exists.
// (These are the vector classes' own operations, spelled as free functions with the vector
// first.)
#pragma once

#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlvector.h"

// ---- construction and access
QLVector QLVectorFromValues(const float* pfValues);
void QLVectorSet(QLVector* pV, const float* pfValues);
QLVector QLVectorFromD(const QLVectorD& v);  // narrowed
QLVectorD QLVectorDFromFloat(const QLVector& v);
double& QLVectorDComponent(QLVectorD& v, int i);  // 0, 1, 2: x, y, z; any other index x

// ---- tests
bool QLVectorIsZero(const QLVector& v, bool bExact);
bool QLVectorIsZero(const QLVectorD& v, bool bExact);
void QLVectorSetUndefined(QLVectorD* pV);
void QLVectorSetZero(QLVector* pV);

// ---- lengths and products
float QLVectorGetLength(const QLVector& v);  // single-precision square root
double QLVectorGetLength(const QLVectorD& v);
float QLVectorGetSquaredLength(const QLVector& v);
double QLVectorGetSquaredLength(const QLVectorD& v);
float QLVectorDot(const QLVector& a, const QLVector& b);
double QLVectorDot(const QLVectorD& a, const QLVectorD& b);
QLVector QLVectorCross(const QLVector& a, const QLVector& b);
QLVectorD QLVectorCross(const QLVectorD& a, const QLVectorD& b);
float QLVectorSquaredDistance(const QLVector& a, const QLVector& b);
double QLVectorSquaredDistance(const QLVectorD& a, const QLVectorD& b);
double QLVectorDistance(const QLVectorD& a, const QLVectorD& b);

QLVector& operator/=(QLVector& v, float s);
QLVector& operator-=(QLVector& v, const QLVector& w);
QLVectorD operator-(const QLVectorD& a, const QLVectorD& b);
QLVectorD operator+(const QLVectorD& a, const QLVectorD& b);
QLVectorD operator*(double s, const QLVectorD& v);

// ---- length changes (QLVector::Normalize and SetLength are the float forms)
bool QLVectorNormalize(QLVectorD* pV);
bool QLVectorSetLength(QLVectorD* pV, double dLength);
QLVector QLVectorGetNormalized(const QLVector& v);  // the zero vector when too short
QLVectorD QLVectorGetNormalized(const QLVectorD& v);
void QLVectorRound(QLVector* pV);

// ---- components
float QLVectorGetMaxComponent(const QLVector& v, int* piIndex);
double QLVectorGetMaxComponent(const QLVectorD& v, int* piIndex);
int QLVectorGetMaxAbsComponentIndex(const QLVector& v);
int QLVectorGetMaxAbsComponentIndex(const QLVectorD& v);

// ---- rotations (right-hand rule)
void QLVectorRotateX(QLVector* pV, float fAngle);
void QLVectorRotateY(QLVector* pV, float fAngle);
void QLVectorRotateZ(QLVector* pV, float fAngle);
void QLVectorRotateX(QLVectorD* pV, double dAngle);
void QLVectorRotateY(QLVectorD* pV, double dAngle);
void QLVectorRotateZ(QLVectorD* pV, double dAngle);
void QLVectorRotateAboutAxis(QLVector* pV, QLVector axis, float fAngle);
void QLVectorRotateAboutAxis(QLVectorD* pV, QLVectorD axis, double dAngle);
void QLVectorRotate(QLVector* pV, const QLQuaternion& q);
void QLVectorRotate(QLVectorD* pV, const QLQuaternionD& q);
// Normalizes *pV in place and gives the quaternion of the turn by the angle about it.
void QLVectorToQuaternion(QLVector* pV, float fAngle, QLQuaternion* pOut);
void QLVectorToQuaternion(QLVectorD* pV, double dAngle, QLQuaternionD* pOut);

// ---- projections, angles
bool QLVectorProjectOnPlane(QLVector* pV, const QLVector& normal);
QLVector QLVectorGetPerpendicular(const QLVector& v);
QLVectorD QLVectorGetPerpendicular(const QLVectorD& v);
bool QLVectorIsParallel(const QLVector& v, const QLVector& w);  // opposite counts as parallel
float QLVectorGetAngle(const QLVector& v, const QLVector& w, bool bDegrees);
double QLVectorGetAngle(const QLVectorD& v, const QLVectorD& w, bool bDegrees);
QLVector QLVectorGetCentroid(const QLVector* pCoords, int iNumCoords);
