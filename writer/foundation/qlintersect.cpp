#include "writer/foundation/qlintersect.h"

#include <cmath>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlvecops.h"

namespace {
template <class V, class R>
bool intersect(const V& start, const V& end, const V& centre, R radius, V* pPtR, const V& undef) {
  QLASSERT(pPtR);
  if (!pPtR) return false;
  *pPtR = undef;
  const V p = start - centre;
  const V d = end - start;
  const R a = QLVectorDot(d, d);
  const R b = QLVectorDot(R(2) * p, d);
  const R c = QLVectorDot(p, p) - radius * radius;
  const R disc = b * b - R(4) * a * c;
  if (disc < 0 || a == 0) return false;
  const R s = static_cast<R>(std::sqrt(static_cast<double>(disc)));
  const R t1 = (s - b) / (R(2) * a);
  const R t2 = (-b - s) / (R(2) * a);
  const bool b1 = t1 >= 0 && t1 <= 1, b2 = t2 >= 0 && t2 <= 1;
  R t;
  if (b1 && b2)
    t = (t1 < t2) ? t1 : t2;
  else if (b1)
    t = t1;
  else if (b2)
    t = t2;
  else
    return false;
  *pPtR = start + t * d;
  return true;
}
}  // namespace

bool QLIntersectSegmentSphere(const QLVector& start, const QLVector& end, const QLVector& centre,
                              float fRadius, QLVector* pPtR) {
  return intersect<QLVector, float>(start, end, centre, fRadius, pPtR, QL_UNDEFINED_VECTOR);
}

bool QLIntersectSegmentSphereD(const QLVectorD& start, const QLVectorD& end,
                               const QLVectorD& centre, double dRadius, QLVectorD* pPtR) {
  return intersect<QLVectorD, double>(start, end, centre, dRadius, pPtR, QL_UNDEFINED_VECTORD);
}
