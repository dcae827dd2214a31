// AnalysisServices: by default the FE analysis runs' routines (program/analysis/).
#include "program/feresults/fea_services.h"

#include <algorithm>

#include "program/solver/solver_model.h"

namespace ktr {

namespace {
AnalysisServices g_default;
AnalysisServices* g_services = &g_default;
}  // namespace

int AnalysisServices::element_count() { return ANALYSIS_ELEMENT_COUNT(); }
int AnalysisServices::element_kind(int e) { return ANALYSIS_ELEMENT_KIND(e); }
void AnalysisServices::material_matrix(int e, std::array<double, 20>& d) { DMATR_ELE(e, d.data()); }
int AnalysisServices::deck_start(int e, int n) { return MORSE_DECK_START(e, n); }
void AnalysisServices::element_nodes(int e, int& type, int& n, std::int32_t* nodes, float* xyz) {
  ELMNOD_FEM(e, type, n, nodes, xyz);
}
int AnalysisServices::node_count() {
  const YqModel& m = YQ_MODEL();
  return std::min(m.NNOD, static_cast<int>(m.NODC.size() / 3));
}
const double* AnalysisServices::node(int k) { return YQ_MODEL().node(k); }

AnalysisServices& analysis_services() { return *g_services; }
void set_analysis_services(AnalysisServices* s) { g_services = s ? s : &g_default; }

}  // namespace ktr
