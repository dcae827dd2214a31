// Design parameters that the material laws read: the design-code key (item D_COD= of DEPAR)
// and the design case being designed. Only the keys other subsystems need are here; the DEPAR
// statement itself owns them and sets them.
#pragma once

#include <array>
#include <cstdint>

namespace ktr {

// Design-code keys.
enum DesignCode : int { DCOD_NS3473 = 1, DCOD_EC2 = 2, DCOD_GM = 3, DCOD_QVR = 5 };

// The design-code key, 1 after the initialisation of the DEPAR data.
int D_COD();
// Sets the key (the DEPAR reader, and tests).
void set_D_COD(int code);
// Back to the initial DEPAR state (key 1).
void DEPAR_KEYS_INI();

// Design-case record of the case being designed, 105 words; word 1 is the identity number
// of its crack-width data set (DCW=).
using DecasRecord = std::array<int32_t, 105>;
DecasRecord& DECAS_CUR();

}  // namespace ktr
