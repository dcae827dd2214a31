// Contact elements of the in-house solver: the first element of every SHSEC contact section
// (ET=1, 2, 3) carries compression across its joint and opens under tension. CELEM_CRE_VAV
// builds their table CELM (ihex_solver_services.h) once per analysis, CELEM_UPD_VAV updates
// their states from the current displacements after a solve of the non-linear iteration.
#pragma once

namespace ktr {

// Number of contact elements (records of CELM); 0 until CELEM_CRE_VAV runs.
int NCELM();
void CELEM_CRE_VAV();
void CELEM_UPD_VAV();
// Every contact element closed again (the start of a design case).
void celem_close_all();

}  // namespace ktr
