// Drevel interface routines of felib/access/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "felib/drevel_export.h"

extern "C" {
}
