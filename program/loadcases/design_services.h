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

// The result tables come from program/tables/table_entries.h, the plot files from
// program/plotfiles/plot_drivers.h, the fatigue checks from their owners in program/checks/.

}  // namespace ktr
