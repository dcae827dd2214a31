// Segment against sphere, as the polyline resampling of the vector arrays needs it.
#pragma once

#include "writer/foundation/qlvector.h"

// The point start + t*(end - start), t in 0..1, at distance fRadius from centre; of two such
// points the one with the smaller t. False (pPtR then holds start) when there is none or the
// segment has no length.
bool QLIntersectSegmentSphere(const QLVector& start, const QLVector& end, const QLVector& centre,
                              float fRadius, QLVector* pPtR);
