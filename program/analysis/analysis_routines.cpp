// The FE analysis runs' routines behind the default AnalysisServices of the FE results
// (program/feresults/fea_services.h), installed as the program loads.
#include "program/feresults/fea_services.h"
#include "program/analysis/fem_lists.h"
#include "program/analysis/layered_cards.h"
#include "program/analysis/model_pre.h"

namespace ktr {

namespace {

[[maybe_unused]] const bool g_installed = [] {
  set_analysis_routines({&ANALYSIS_ELEMENT_COUNT, &ANALYSIS_ELEMENT_KIND, &DMATR_ELE, &MORSE_DECK_START,
                         &ELMNOD_FEM});
  return true;
}();

}  // namespace

}  // namespace ktr
