// The fatigue design table of the current design section.
#pragma once

namespace ktr {

// Prints the fatigue design table of fatigue record b (1-based: the fatigue design cases,
// then the fatigue combinations) of the current design section.
void TABLE_FAT_PRI(int b);

}  // namespace ktr
