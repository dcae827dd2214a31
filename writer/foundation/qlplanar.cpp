/*
 * Does the in-place edge arithmetic of the planar types and marks values as undefined with a huge
 * float. Intersect expects ordered edges, which Normalize provides by swapping.
 */
#include "writer/foundation/qlplanar.h"

#include <algorithm>
#include <utility>

namespace {
constexpr float kMarker = 3.4028235e38f;
constexpr float kUndefinedAbove = 2.99e38f;
}  // namespace

void QLFloatCoord2D::SetUndefined() { x = y = kMarker; }
bool QLFloatCoord2D::IsUndefined() const { return x == kMarker || y == kMarker; }

void QLFloatRect::Offset(float dx, float dy) {
  x0 += dx;
  x1 += dx;
  y0 += dy;
  y1 += dy;
}

void QLFloatRect::Inflate(float dx, float dy) {
  x0 -= dx;
  x1 += dx;
  y0 -= dy;
  y1 += dy;
}

bool QLFloatRect::Intersect(const QLFloatRect& other) {
  x0 = std::max(x0, other.x0);
  x1 = std::min(x1, other.x1);
  y0 = std::max(y0, other.y0);
  y1 = std::min(y1, other.y1);
  bool bResult = true;
  // The negated test also treats a NaN extent as no overlap. Touching ranges fail too: 0..5 and
  // 5..9 leave 5 - 5 = 0.
  if (!(x1 - x0 > 0)) {
    x0 = x1 = 0;
    bResult = false;
  }
  if (!(y1 - y0 > 0)) {
    y0 = y1 = 0;
    bResult = false;
  }
  return bResult;
}

void QLFloatRect::Normalize() {
  if (y0 > y1) std::swap(y0, y1);
  if (x0 > x1) std::swap(x0, x1);
}

void QLFloatRect::SetUndefined() { x0 = y0 = x1 = y1 = kMarker; }
bool QLFloatRect::IsUndefined() const {
  return x0 > kUndefinedAbove || y0 > kUndefinedAbove || x1 > kUndefinedAbove ||
         y1 > kUndefinedAbove;
}
