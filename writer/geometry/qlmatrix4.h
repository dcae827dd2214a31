// 4 x 4 matrices, column-major: element (row r, column c) is v[4c + r]; column 3 holds the
// translation. Only what the foundation's value types and arrays need is here.
#pragma once

#include "writer/foundation/qldebug.h"

class QLMatrix4 {
 public:
  float v[16];

  QLMatrix4() = default;
  constexpr explicit QLMatrix4(float fValue)
      : v{fValue, fValue, fValue, fValue, fValue, fValue, fValue, fValue,
          fValue, fValue, fValue, fValue, fValue, fValue, fValue, fValue} {}
  constexpr QLMatrix4(const QLMatrix4& m) = default;
  QLMatrix4& operator=(const QLMatrix4& m) {
    QLASSERT_TEXT(this != &m, "(v != m.v)");
    for (int i = 0; i < 16; ++i) v[i] = m.v[i];
    return *this;
  }
  bool operator==(const QLMatrix4& m) const {
    for (int i = 0; i < 16; ++i)
      if (v[i] != m.v[i]) return false;
    return true;
  }
  bool operator!=(const QLMatrix4& m) const { return !(*this == m); }
  void SetIdentity() {
    for (int i = 0; i < 16; ++i) v[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
};

class QLMatrix4D {
 public:
  double v[16];

  QLMatrix4D() = default;
  constexpr explicit QLMatrix4D(double dValue)
      : v{dValue, dValue, dValue, dValue, dValue, dValue, dValue, dValue,
          dValue, dValue, dValue, dValue, dValue, dValue, dValue, dValue} {}
};

// All sixteen elements undefined.
inline constexpr QLMatrix4 QL_UNDEFINED_MATRIX4(3.4028235e38f);
