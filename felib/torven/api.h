// Drevel interface routines of felib/torven/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "felib/drevel_export.h"

extern "C" {
}
