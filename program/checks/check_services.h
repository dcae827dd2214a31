// Data of the section design checks that the concrete laws read: the crack-width sets of the
// three crack-width statements, the fatigue pressure factor, the fixed crack spacings and the
// TIGHT print. The check subsystem owns them; until its readers exist, stand-ins answer as
// for a run that gave none of these statements.
#pragma once

#include <array>

namespace ktr {

// Values of the CRWNS set with that identity that applies to the current section, for face
// 1 or 2; word 5 is the mean tensile stress factor BS.
using CrwnsValues = std::array<float, 12>;
void CRWNS_RET(int identity, int face, CrwnsValues& out);

// The same for CRWEC sets: ten results, the sixth (index 5) is BS.
using CrwecValues = std::array<float, 10>;
void CRWEC_RET(int identity, int face, CrwecValues& out);

// The same for CRWOS sets: twelve words, word 0 the kt-factor, word 5 BS.
using CrwosValues = std::array<float, 12>;
void CRWOS_RET(int identity, int face, CrwosValues& out);

// Fixed crack spacings SX1, SX2, SY1, SY2 (m) of a CRASP set.
using CraspValues = std::array<float, 4>;
void CRASP_RET(int identity, CraspValues& out);

// Pressure factor of the fatigue data (FA=), 0 until given.
float FA();
void set_FA(float fa);

// The TIGHT print and its print flag.
int TIGHT_PRINT_FLAG();
void TIGHT_PRI();

}  // namespace ktr
