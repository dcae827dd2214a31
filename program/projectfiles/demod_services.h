// Services of other subsystems that the completion of the design sections and the design
// nodes call: layer builders of the section layout, tendon layers, design-case forces and
// node displacements of the load combinations, and the statement counts the checks need.
// Each has a weak stand-in (no layers, zero forces) until its owner lands; the owner then
// declares it in its own header, which the callers include, and the stand-in goes, so a
// signature that drifts fails to compile instead of leaving the stand-in in use.
#pragma once

#include <array>

namespace ktr {

// Rebar layers of the current section (returns their number), stirrup location, RELOC check.
int RELAY_CRE();
void SRLOC_CRE(int& status);
void RELOC_CHE();
// Design-case data of the load combinations for the current section or node.
void WPARE_RET(int identity, std::array<float, 4>& values);
void OLC_FOR(int identity, int version, std::array<float, 16>& re_im);
void BASCO_FOR(int identity, int version, std::array<float, 32>& parts);  // static, re, im, further
void OLC_DIS(int identity, int version, std::array<float, 12>& re_im);
void BASCO_DIS(int identity, int version, std::array<float, 18>& parts);  // static, re, im
// Statement counts.
int retyp_count();
int reloc_count();
int crack_statement_count(int d_cod);   // CRWNS (1), CRWEC (2), CRWOS (5)

// The completion of the design sections and the design nodes.
void DEMOD_CHE();
void DECAS_CRE(int k, int& n, int& m, int& status);
void DENOD_CRE();
void DENOD_RESTART_CRE();
void DECAS_LOADVEC(int d, std::array<float, 6>& out);

}  // namespace ktr
