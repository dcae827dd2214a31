// What the FE results need of the LORES statement before it is built: the selection of a
// KLN superelement drops the stored LORES data when the file's load resultants cannot be read
// (the LORES count becomes 0). A weak stand-in (lores_services.cpp) has nothing to drop; the
// LORES reader defines the real one and this header goes with the stand-in.
#pragma once

namespace ktr {

void LORES_COUNT_CLEAR();

}  // namespace ktr
