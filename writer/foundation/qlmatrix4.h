// Rotation quaternions (x, y, z vector part, w scalar part) and 4 x 4 matrices in single and
// double precision. Matrices are column-major: element (row r, column c) is v[4c + r], columns
// 0..2 are the images of the axes and v[12..14] the translation. Points are column vectors and
// A * B applies B first. Angles are radians. Plain values: nothing is allocated, nothing keeps
// an error; an operation that can fail answers false. Single precision computes in float
// except square roots and angles (double, narrowed) and the determinant and adjugate (double).
#pragma once

#include "writer/foundation/qldebug.h"

class QLVector;
class QLVectorD;

class QLQuaternion {
 public:
  float x;
  float y;
  float z;
  float w;

  QLQuaternion() = default;  // components not set
  constexpr QLQuaternion(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
  void Set(float fX, float fY, float fZ, float fW) { x = fX; y = fY; z = fZ; w = fW; }
  bool operator==(const QLQuaternion& q) const {
    return x == q.x && y == q.y && z == q.z && w == q.w;
  }
  bool operator!=(const QLQuaternion& q) const { return !(*this == q); }

  // angle = 2 acos(w); the axis is the vector part over sin(angle / 2) (taken as 1 near 0).
  void GetAxisAngle(QLVector* pAxis, float* pfAngle) const;
  void Normalize();
  // *pOut = this (x) q, normalized; pOut may be this.
  void Multiply(const QLQuaternion& q, QLQuaternion* pOut) const;
  void Slerp(const QLQuaternion& to, float t, QLQuaternion* pOut) const;
};

class QLQuaternionD {
 public:
  double x;
  double y;
  double z;
  double w;

  QLQuaternionD() = default;
  constexpr QLQuaternionD(double dX, double dY, double dZ, double dW)
      : x(dX), y(dY), z(dZ), w(dW) {}
  void Set(double dX, double dY, double dZ, double dW) { x = dX; y = dY; z = dZ; w = dW; }
  bool operator==(const QLQuaternionD& q) const {
    return x == q.x && y == q.y && z == q.z && w == q.w;
  }
  bool operator!=(const QLQuaternionD& q) const { return !(*this == q); }

  void GetAxisAngle(QLVectorD* pAxis, double* pdAngle) const;
  void Normalize();
  void Multiply(const QLQuaternionD& q, QLQuaternionD* pOut) const;
  void Slerp(const QLQuaternionD& to, double t, QLQuaternionD* pOut) const;
};

// The turn by dAngle about the axis (x, y, z) (normalized here; a zero axis gives (0, 0, 0, cos)).
void QLQuaternionFromAxisAngle(float x, float y, float z, float fAngle, QLQuaternion* pOut);
void QLQuaternionDFromAxisAngle(double x, double y, double z, double dAngle, QLQuaternionD* pOut);

class QLMatrix4D;

class QLMatrix4 {
 public:
  float v[16];

  QLMatrix4() = default;  // elements not set
  constexpr explicit QLMatrix4(float fValue)
      : v{fValue, fValue, fValue, fValue, fValue, fValue, fValue, fValue,
          fValue, fValue, fValue, fValue, fValue, fValue, fValue, fValue} {}
  constexpr QLMatrix4(const QLMatrix4& m) = default;
  QLMatrix4& operator=(const QLMatrix4& m) {
    QLASSERT_TEXT(this != &m, "(v != m.v)");
    for (int i = 0; i < 16; ++i) v[i] = m.v[i];
    return *this;
  }

  operator const float*() const { return v; }
  // The address of column i; an index outside 0..3 gives column 0.
  float* operator[](int i);
  const float* operator[](int i) const;

  QLMatrix4& operator+=(const QLMatrix4& m);
  QLMatrix4& operator-=(const QLMatrix4& m);
  QLMatrix4& operator*=(float fS);
  QLMatrix4& operator/=(float fS);
  QLMatrix4& operator*=(const QLMatrix4& m);  // this = this * m
  QLMatrix4 operator+() const { return *this; }
  QLMatrix4 operator-() const;
  bool operator==(const QLMatrix4& m) const { return IsEqual(m, true); }
  bool operator!=(const QLMatrix4& m) const { return !IsEqual(m, true); }
  bool IsEqual(const QLMatrix4& m, bool bExact) const;

  void SetIdentity();
  bool IsIdentity() const;
  void SetUndefined();
  bool IsUndefined() const;
  void SetZero() { SetAll(0.0f); }
  void SetAll(float fValue);
  void Set(const float* pfM);
  void Set(const double* pdM);
  void Set(const QLMatrix4D& m);
  void Get(float* pfM) const;
  void Get(double* pdM) const;

  void Translate(float x, float y, float z);  // this = T * this
  void Translate(const QLVector& t);
  void PreTranslate(float x, float y, float z);  // this = this * T
  void Scale(float x, float y, float z);         // this = S * this
  void PreScale(float x, float y, float z);      // this = this * S
  void Rotate(float x, float y, float z, float fAngle);  // this = R * this
  void Rotate(const QLVector& axis, float fAngle);
  void RotateTransposed(float x, float y, float z, float fAngle);  // the turn by -fAngle
  void RotateTransposed(const QLVector& axis, float fAngle);

  void SetFromAxes(const QLVector& X, const QLVector& Y, const QLVector& Z);
  void GetAxes(QLVector* pX, QLVector* pY, QLVector* pZ) const;
  // Converts coordinates in the new frame into coordinates in the org frame.
  void SetFromFrames(const QLVector& org1, const QLVector& org2, const QLVector& new1,
                     const QLVector& new2);
  void SetFromQuaternion(const QLQuaternion& q);
  void SetFromQuaternion(const QLQuaternion& q, const QLVector& translation);
  void GetQuaternion(QLQuaternion* pRotQuat) const;
  void GetQuaternion(QLQuaternion* pRotQuat, QLVector* pTranslation) const;
  void SetFromQuaternionTransposed(const QLQuaternion& q);
  void SetFromQuaternionTransposed(const QLQuaternion& q, const QLVector& translation);
  void GetQuaternionTransposed(QLQuaternion* pRotQuat) const;
  void GetQuaternionTransposed(QLQuaternion* pRotQuat, QLVector* pTranslation) const;

  // A block of iNumCols x iNumRows from (iOrigRow, iOrigCol), itself column-major in pfSub.
  void SetSubMatrix(const float* pfSub, int iOrigCol, int iOrigRow, int iNumCols, int iNumRows);
  void FillSubMatrix(float fValue, int iOrigCol, int iOrigRow, int iNumCols, int iNumRows);
  void GetSubMatrix(float* pfSub, int iOrigCol, int iOrigRow, int iNumCols, int iNumRows) const;

  void Transpose();
  QLMatrix4 GetTransposed() const;
  double GetDeterminant() const;
  void GetAdjoint(QLMatrix4* pOut) const;
  // False (pOut untouched) when |det| < 1e-60; pOut may be this.
  bool GetInverse(QLMatrix4* pOut) const;
  QLMatrix4 GetInverse() const;  // the zero matrix when singular
  bool Invert();
  void InvertOrthonormal();  // rotation plus translation only
  QLMatrix4 GetOrthonormalInverse() const;
  QLQuaternion GetDiagonal() const { return QLQuaternion(v[0], v[5], v[10], v[15]); }
  int GetNumNegativeDiagonal() const;
  bool IsRightHanded() const;

  // *pM = a * b; pM may be a or b.
  static void Multiply(const QLMatrix4& a, const QLMatrix4& b, QLMatrix4* pM);
};

class QLMatrix4D {
 public:
  double v[16];

  QLMatrix4D() = default;
  constexpr explicit QLMatrix4D(double dValue)
      : v{dValue, dValue, dValue, dValue, dValue, dValue, dValue, dValue,
          dValue, dValue, dValue, dValue, dValue, dValue, dValue, dValue} {}
  constexpr QLMatrix4D(const QLMatrix4D& m) = default;
  QLMatrix4D& operator=(const QLMatrix4D& m) {
    QLASSERT_TEXT(this != &m, "(v != m.v)");
    for (int i = 0; i < 16; ++i) v[i] = m.v[i];
    return *this;
  }

  operator const double*() const { return v; }
  double* operator[](int i);
  const double* operator[](int i) const;

  QLMatrix4D& operator+=(const QLMatrix4D& m);
  QLMatrix4D& operator-=(const QLMatrix4D& m);
  QLMatrix4D& operator*=(double dS);
  QLMatrix4D& operator/=(double dS);
  QLMatrix4D& operator*=(const QLMatrix4D& m);
  QLMatrix4D operator+() const { return *this; }
  QLMatrix4D operator-() const;
  bool operator==(const QLMatrix4D& m) const { return IsEqual(m, true); }
  bool operator!=(const QLMatrix4D& m) const { return !IsEqual(m, true); }
  bool IsEqual(const QLMatrix4D& m, bool bExact) const;

  void SetIdentity();
  bool IsIdentity() const;
  void SetUndefined();
  bool IsUndefined() const;
  void SetZero() { SetAll(0.0); }
  void SetAll(double dValue);
  void Set(const float* pfM);
  void Set(const double* pdM);
  void Set(const QLMatrix4& m);
  void Get(float* pfM) const;
  void Get(double* pdM) const;

  void Translate(double x, double y, double z);
  void Translate(const QLVectorD& t);
  void PreTranslate(double x, double y, double z);
  void Scale(double x, double y, double z);
  void Rotate(double x, double y, double z, double dAngle);
  void Rotate(const QLVectorD& axis, double dAngle);

  void SetFromAxes(const QLVectorD& X, const QLVectorD& Y, const QLVectorD& Z);
  void GetAxes(QLVectorD* pX, QLVectorD* pY, QLVectorD* pZ) const;
  void SetFromFrames(const QLVectorD& org1, const QLVectorD& org2, const QLVectorD& new1,
                     const QLVectorD& new2);
  void SetFromQuaternion(const QLQuaternionD& q);
  void SetFromQuaternion(const QLQuaternionD& q, const QLVectorD& translation);
  void GetQuaternion(QLQuaternionD* pRotQuat) const;
  void GetQuaternion(QLQuaternionD* pRotQuat, QLVectorD* pTranslation) const;

  void SetSubMatrix(const double* pdSub, int iOrigCol, int iOrigRow, int iNumCols, int iNumRows);
  void FillSubMatrix(double dValue, int iOrigCol, int iOrigRow, int iNumCols, int iNumRows);
  void GetSubMatrix(double* pdSub, int iOrigCol, int iOrigRow, int iNumCols, int iNumRows) const;

  void Transpose();
  QLMatrix4D GetTransposed() const;
  double GetDeterminant() const;
  void GetAdjoint(QLMatrix4D* pOut) const;
  bool GetInverse(QLMatrix4D* pOut) const;
  QLMatrix4D GetInverse() const;
  bool Invert();
  void InvertOrthonormal();
  QLMatrix4D GetOrthonormalInverse() const;
  QLQuaternionD GetDiagonal() const { return QLQuaternionD(v[0], v[5], v[10], v[15]); }
  int GetNumNegativeDiagonal() const;
  bool IsRightHanded() const;

  static void Multiply(const QLMatrix4D& a, const QLMatrix4D& b, QLMatrix4D* pM);
};

QLMatrix4 operator+(const QLMatrix4& a, const QLMatrix4& b);
QLMatrix4 operator-(const QLMatrix4& a, const QLMatrix4& b);
QLMatrix4 operator*(const QLMatrix4& a, const QLMatrix4& b);
QLMatrix4 operator*(const QLMatrix4& m, float fS);
QLMatrix4 operator*(float fS, const QLMatrix4& m);
QLMatrix4 operator/(const QLMatrix4& m, float fS);
QLMatrix4D operator+(const QLMatrix4D& a, const QLMatrix4D& b);
QLMatrix4D operator-(const QLMatrix4D& a, const QLMatrix4D& b);
QLMatrix4D operator*(const QLMatrix4D& a, const QLMatrix4D& b);
QLMatrix4D operator*(const QLMatrix4D& m, double dS);
QLMatrix4D operator*(double dS, const QLMatrix4D& m);
QLMatrix4D operator/(const QLMatrix4D& m, double dS);

// All sixteen elements undefined.
inline constexpr QLMatrix4 QL_UNDEFINED_MATRIX4(3.4028235e38f);
