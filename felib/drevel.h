// Drevel: the exported interface of libdrevel.so. Callers include this header only.
#pragma once

#include "felib/environment/api.h"
#include "felib/torven/api.h"
#include "felib/torven/api73.h"
#include "felib/access/api.h"
