// Screen-plane value types: a float coordinate pair and an axis-aligned float rectangle.
#pragma once

#include "writer/foundation/qltypes.h"

struct QLFloatCoord2D {
  float x, y;

  QLFloatCoord2D() : x(0), y(0) {}
  QLFloatCoord2D(float fX, float fY) : x(fX), y(fY) {}
  bool operator==(const QLFloatCoord2D& o) const { return x == o.x && y == o.y; }
  bool operator!=(const QLFloatCoord2D& o) const { return !(*this == o); }
  void SetUndefined();
  // True when either component is exactly the marker 3.4028235e38.
  bool IsUndefined() const;
};

struct QLFloatRect {
  float x0, y0, x1, y1;

  QLFloatRect() : x0(0), y0(0), x1(0), y1(0) {}
  QLFloatRect(float fX0, float fY0, float fX1, float fY1) : x0(fX0), y0(fY0), x1(fX1), y1(fY1) {}
  void Set(float fX0, float fY0, float fX1, float fY1) {
    x0 = fX0;
    y0 = fY0;
    x1 = fX1;
    y1 = fY1;
  }
  void SetZero() { Set(0, 0, 0, 0); }
  bool operator==(const QLFloatRect& o) const {
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
  }
  bool operator!=(const QLFloatRect& o) const { return !(*this == o); }

  void Offset(float dx, float dy);
  void Inflate(float dx, float dy);
  // Becomes the intersection; true only when both extents are positive. A direction without
  // overlap collapses to 0 and 0.
  bool Intersect(const QLFloatRect& other);
  void Normalize();
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  QLFloatSize2D Size() const { return QLFloatSize2D(Width(), Height()); }
  // Left and lower edges belong to the rectangle, right and upper edges do not.
  bool Contains(float x, float y) const { return x0 <= x && x < x1 && y0 <= y && y < y1; }
  void SetUndefined();
  // True when any component is above 2.99e38.
  bool IsUndefined() const;
};
