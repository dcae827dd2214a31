// The value-types header: scalar types and sentinels, intervals, planar types, vectors,
// identifiers and the header constants (QL_X_AXIS, QL_UNDEFINED_VECTOR, QL_UNDEFINED_RESULT_ID,
// QL_UNDEFINED_MATRIX4, ...), all compile-time constants.
#pragma once

#include "writer/foundation/qlids.h"
#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qltypes.h"
#include "writer/foundation/qlvector.h"
