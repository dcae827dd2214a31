// Drevel: the exported interface of libdrevel.so. Callers include this header only.
//
// The calling rules are those of drevel_export.h (the first part of the installed drevel.h):
// every argument by reference, each text's length after the others, the status last. A value
// passed by reference must not be NULL: a routine with a status refuses a NULL in place of any
// other value or array with DREVEL_NULL_ARGUMENT and does nothing else, and with a NULL status
// does nothing at all; the routines that answer a status as their result answer
// DREVEL_NULL_ARGUMENT, OPEN73 and EXTF73 the status text "ERROR". The data-group routines
// called before KLFTOL answer DREVEL_NOT_STARTED. Routines without a status need every
// argument.
#pragma once

#include "felib/environment/api.h"
#include "felib/torven/api.h"
#include "felib/torven/api73.h"
#include "felib/access/api.h"

#ifdef __cplusplus
#include "felib/environment/api_cxx.h"  // thin C++ wrappers for ktr
#endif
