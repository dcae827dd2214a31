// Drevel: the exported interface of libdrevel.so. Callers include this header only.
#pragma once

#include "felib/environment/api.h"
#include "felib/torven/api.h"
#include "felib/torven/api73.h"
#include "felib/access/api.h"

#ifdef __cplusplus
#include "felib/environment/api_cxx.h"  // thin C++ wrappers for ktr
#endif
