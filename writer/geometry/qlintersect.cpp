#include "writer/geometry/qlintersect.h"

#include <cmath>

#include "writer/foundation/qldebug.h"

bool QLIntersectSegmentSphere(const QLVector& start, const QLVector& end, const QLVector& centre,
                              float fRadius, QLVector* pPtR) {
  QLASSERT(pPtR);
  if (!pPtR) return false;
  *pPtR = start;
  const double dx = static_cast<double>(end.x) - start.x;
  const double dy = static_cast<double>(end.y) - start.y;
  const double dz = static_cast<double>(end.z) - start.z;
  const double px = static_cast<double>(start.x) - centre.x;
  const double py = static_cast<double>(start.y) - centre.y;
  const double pz = static_cast<double>(start.z) - centre.z;
  const double a = dx * dx + dy * dy + dz * dz;
  if (!(a > 0.0)) return false;
  const double b = 2.0 * (px * dx + py * dy + pz * dz);
  const double c = px * px + py * py + pz * pz - static_cast<double>(fRadius) * fRadius;
  const double disc = b * b - 4.0 * a * c;
  if (!(disc >= 0.0)) return false;
  const double s = std::sqrt(disc);
  const double t1 = (-b - s) / (2.0 * a);
  const double t2 = (-b + s) / (2.0 * a);
  double t;
  if (t1 >= 0.0 && t1 <= 1.0) {
    t = t1;
  } else if (t2 >= 0.0 && t2 <= 1.0) {
    t = t2;
  } else {
    return false;
  }
  pPtR->Set(static_cast<float>(start.x + t * dx), static_cast<float>(start.y + t * dy),
            static_cast<float>(start.z + t * dz));
  return true;
}
