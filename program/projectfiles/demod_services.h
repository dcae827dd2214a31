// Services of other subsystems that the completion of the design sections and the design
// nodes call: layer builders of the section layout and the statement counts the checks need.
// Each has a weak stand-in (no layers, zero forces) until its owner lands; the owner then
// declares it in its own header, which the callers include, and the stand-in goes, so a
// signature that drifts fails to compile instead of leaving the stand-in in use.
#pragma once

#include <array>

namespace ktr {

// The rebar layers (RELAY_CRE, RELOC_CHE), the stirrups (SRLOC_SEC) and their statement
// tables come from program/sections/ (relay.h, stirrups.h, retyp.h, reloc.h).
// The design-case data of the load combinations (WPARE_RET, OLC_FOR, BASCO_FOR, OLC_DIS,
// BASCO_DIS) come from program/loadcases/wpare.h and combination.h.
// Statement counts.
int crack_statement_count(int d_cod);   // CRWNS (1), CRWEC (2), CRWOS (5)

// The completion of the design sections and the design nodes.
void DEMOD_CHE();
void DECAS_CRE(int k, int& n, int& m, int& status);
void DENOD_CRE();
void DENOD_RESTART_CRE();
void DECAS_LOADVEC(int d, std::array<float, 6>& out);

}  // namespace ktr
