// The rebar layers of a design section: RELOC_CHE checks and completes the RELOC and RETYP
// data once before the sections are formed, RELAY_CRE forms RLAY_SEC for the section in
// SECTION_CUR (with the layer count, the x3 extremes and the effective tension depths there).
#pragma once

namespace ktr {

void RELOC_CHE();
void RELAY_CRE();
// RLAY_SEC formed anew for the section in SECTION_CUR, each layer with the rebar type it holds
// now (a design mode's step): the whole type, not its area alone.
void RELAY_RETYPE();

// A section holds at most this many rebar layers.
inline constexpr int RELAY_MAX_LAYERS = 30;

}  // namespace ktr
