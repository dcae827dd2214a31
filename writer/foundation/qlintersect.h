// Segment against sphere: the polyline resampling of the vector arrays uses it.
#pragma once

#include "writer/foundation/qlvector.h"

// The crossing nearest to start within the segment start + t (end - start), t in 0..1, of the
// sphere of fRadius about centre. False, with *pPtR undefined, when the segment misses the
// sphere or has no length.
bool QLIntersectSegmentSphere(const QLVector& start, const QLVector& end, const QLVector& centre,
                              float fRadius, QLVector* pPtR);
bool QLIntersectSegmentSphereD(const QLVectorD& start, const QLVectorD& end,
                               const QLVectorD& centre, double dRadius, QLVectorD* pPtR);
