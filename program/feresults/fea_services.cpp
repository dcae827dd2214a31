// AnalysisServices: by default the FE analysis runs' routines (program/analysis/), which they
// install as the program loads (program/analysis/analysis_routines.cpp).
#include "program/feresults/fea_services.h"

#include <algorithm>

#include "program/femodel/solver_model.h"

namespace ktr {

namespace {
AnalysisServices g_default;
AnalysisServices* g_services = &g_default;
// Constant-initialised: the routines are there whatever the order in which the objects load.
AnalysisRoutines g_routines{};
}  // namespace

void set_analysis_routines(const AnalysisRoutines& r) { g_routines = r; }

int AnalysisServices::element_count() { return g_routines.element_count(); }
int AnalysisServices::element_kind(int e) { return g_routines.element_kind(e); }
void AnalysisServices::material_matrix(int e, std::array<double, 20>& d) { g_routines.material_matrix(e, d.data()); }
int AnalysisServices::deck_start(int e, int n) { return g_routines.deck_start(e, n); }
void AnalysisServices::element_nodes(int e, int& type, int& n, std::int32_t* nodes, float* xyz) {
  g_routines.element_nodes(e, type, n, nodes, xyz);
}
int AnalysisServices::node_count() {
  const YqModel& m = YQ_MODEL();
  return std::min(m.NNOD, static_cast<int>(m.NODC.size() / 3));
}
const double* AnalysisServices::node(int k) { return YQ_MODEL().node(k); }

AnalysisServices& analysis_services() { return *g_services; }
void set_analysis_services(AnalysisServices* s) { g_services = s ? s : &g_default; }

}  // namespace ktr
