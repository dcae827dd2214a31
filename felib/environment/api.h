// Drevel interface routines of felib/environment/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "felib/drevel_export.h"

extern "C" {
}
