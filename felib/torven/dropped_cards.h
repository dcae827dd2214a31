// klf2kln's count of the cards that a conversion left out: an entry of libdrevel.so for
// klf2kln alone, outside the installed interface (drevel.h).
#pragma once

#include "felib/drevel_export.h"

DREVEL_EXTERN_C_BEGIN

/* The cards without a name that the card reader has left out since the last call
 * ("Unsupported data type ignored."); the count starts again at 0. */
DREVEL_EXPORT void drevel_dropped_cards(int32_t* ndrop);

DREVEL_EXTERN_C_END
