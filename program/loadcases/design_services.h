// Services of later subsystems that the design run calls, each with a weak stand-in in
// design_services.cpp until its owner lands. The owner then declares the service in its own
// header, the callers include that header, and the declaration and the stand-in here go: a
// weak stand-in whose signature differs from the owner's is never replaced.
//
// Stand-ins of prints and tables whose statements cannot be given in this build (their
// readers stop the run) do nothing; stand-ins of work this build cannot do stop the run with
// " ***ERROR : ... is not available in this build".
#pragma once

namespace ktr {

// FE analysis runs (program/analysis/; NONLI_MAN comes from nonli_man.h): true when the
// non-linear FE analysis takes the water pressure in cracks (NONLI WAC= > 0) and the element
// of the current section is a variable-stiffness element of its model.
bool water_taken_by_analysis();

// Section design checks (program/checks/; CRW_PRI comes from crwns.h, CRASP_PRI from
// crasp.h, MNDIA_CRE from mndia.h): the print of the fatigue parameters, the fatigue checks
// of fatigue case k (NS3473, QVR-ST-C502) and the fatigue damage combinations of the current
// section.
void FATPA_PRI();
void FAT_NS(int k);
void FAT_OS(int k);
void FACOM_CRE();

// The plot file (visualization export).
void VQFIL_CRE();

}  // namespace ktr
