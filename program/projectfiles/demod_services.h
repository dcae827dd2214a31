// The completion of the design sections and the design nodes, and where the services of
// other subsystems that they call are declared (each in its owner's header).
#pragma once

#include <array>

namespace ktr {

// The rebar layers (RELAY_CRE, RELOC_CHE), the stirrups (SRLOC_SEC) and their statement
// tables come from program/sections/ (relay.h, stirrups.h, retyp.h, reloc.h).
// The design-case data of the load combinations (WPARE_RET, OLC_FOR, BASCO_FOR, OLC_DIS,
// BASCO_DIS) come from program/loadcases/wpare.h and combination.h.
// The crack-width set counts (crack_statement_count) come from program/common/check_tables.h.

}  // namespace ktr
