// Design parameters that the material laws read: the design-code key (item D_COD= of DEPAR,
// word 16 of DEPAR_BLOCK, so attaching design-case files replaces it) and the design case
// being designed. The DEPAR statement itself owns them and sets them.
#pragma once

#include "program/loadcases/design_cases.h"

namespace ktr {

// Design-code keys.
enum DesignCode : int { DCOD_NS3473 = 1, DCOD_EC2 = 2, DCOD_GM = 3, DCOD_QVR = 5 };

// The design-code key, 1 after the initialisation of the DEPAR data.
int D_COD();
// Sets the key (the DEPAR reader, and tests).
void set_D_COD(int code);
// Back to the initial DEPAR state (key 1).
void DEPAR_KEYS_INI();

// The DECAS record of the case being designed.
DecasRec& DECAS_CUR();

}  // namespace ktr
