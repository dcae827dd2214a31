// AnalysisServices and the weak stand-ins of the FE analysis runs' routines (no model).
#include "program/feresults/fea_services.h"

#include <algorithm>

#include "program/solver/solver_model.h"

namespace ktr {

__attribute__((weak)) int ANALYSIS_ELEMENT_COUNT() { return 0; }
__attribute__((weak)) int ANALYSIS_ELEMENT_KIND(int) { return 0; }
__attribute__((weak)) void DMATR_ELE(int, double d[20]) { std::fill(d, d + 20, 0.0); }
__attribute__((weak)) int MORSE_DECK_START(int, int n) { return 18 * (n - 1) + 1; }
__attribute__((weak)) void ELMNOD_FEM(int, int& type, int& n, std::int32_t*, float*) { type = n = 0; }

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
