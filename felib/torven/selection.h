// What the current input base shows changes with every selection, open and close. The count
// below moves on each time, so that the query routines of felib/access can tell that values
// they keep (result-case descriptions, component codes, transformations, element indexes)
// belong to another file or superelement.
#pragma once

#include <cstdint>

namespace drevel {

std::int64_t selection_epoch();
void next_selection_epoch();

}  // namespace drevel
