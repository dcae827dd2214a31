#include "program/plotdata/node_disp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "program/analysis/nonli.h"
#include "program/analysis/nonli_data.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/plotdata/plot_err.h"
#include "program/projectfiles/demod_services.h"
#include "program/projectfiles/olc_layout.h"
#include "program/run/messages.h"
#include "program/solver/eqsys.h"
#include "program/solver/solver_arrays.h"

namespace ktr {

namespace {

bool in_house() {
  const std::string_view p = NONLI_PROGRAM().raw();
  return p.find_first_not_of(' ') != std::string_view::npos && p.substr(0, 6) != "QUONDA";
}

[[noreturn]] void table_stop(std::string_view what, long long value, long long limit, int se, int node) {
  stop_with_lines({" ***ERROR : " + std::string(what) + " " + std::to_string(value) + " is outside its table (1 to " +
                       std::to_string(limit) + ")",
                   "    superelement No. = " + std::to_string(se) + ", node No. = " + std::to_string(node),
                   "    plot file        : " + plot_error_context().file.str(), "    subr. PLOT_NODE_DISP"});
}

// The in-house solver's translations of the node in case d.
void from_solver(int d, int se, int node, std::array<float, 6>& disp) {
  if (NONLI_NSR() < 1) return;
  const SolverArrays& a = YQ_ARRAYS();
  const long long rows = EQ_SYS().NEQ;
  const long long cols = rows > 0 ? std::min<long long>(a.gdis_cols, static_cast<long long>(a.GDIS.size()) / rows) : 0;
  if (d < 1 || d > cols) table_stop("design case (displacement column)", d, cols, se, node);
  if (node < 1 || 3LL * node > rows) table_stop("node (displacement rows)", node, rows / 3, se, node);
  const double* col = gdis_col(d);
  for (int k = 0; k < 3; ++k) disp[static_cast<std::size_t>(k)] = static_cast<float>(col[3 * (node - 1) + k]);
}

// DOLC filled with the node's vector of every OLC load case of the result file.
void fill_load_cases(int se, int node) {
  std::vector<float>& dolc = olc().dolc;
  const std::vector<OlcListRow>& lcno = LCNO();
  const long long columns = static_cast<long long>(dolc.size()) / 6;
  for (const OlcListRow& r : lcno) {
    std::array<float, 12> v{};
    int ndof = 0;
    NODDIS(se, 1, r[1], node, ndof, v);
    const long long col = r[4];
    const long long last = r[3] > 0 ? col + 1 : col;
    if (col < 1 || last > columns) table_stop("load-case column (LCNO column 5)", last, columns, se, node);
    for (int k = 0; k < 6; ++k) dolc[static_cast<std::size_t>(6 * (col - 1) + k)] = v[static_cast<std::size_t>(k)];
    if (r[3] > 0)
      for (int k = 0; k < 6; ++k) dolc[static_cast<std::size_t>(6 * col + k)] = v[static_cast<std::size_t>(6 + k)];
  }
}

}  // namespace

void PLOT_NODE_DISP(int dcase, int se, int node, std::array<float, 6>& disp) {
  if (in_house()) {
    disp.fill(0.0f);
    from_solver(dcase, se, node, disp);
    return;
  }
  disp.fill(0.0f);
  if (nonli_flag(nonli_settings().lco)) {
    std::array<float, 12> v{};
    int ndof = 0;
    NODDIS(se, 1, 1, node, ndof, v);
    for (int k = 0; k < 6; ++k) disp[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
    return;
  }
  fill_load_cases(se, node);
  DECAS_LOADVEC(dcase, disp);
}

void plot_node_disp_cases(int se, int node, std::span<std::array<float, 6>> out) {
  for (auto& d : out) d.fill(0.0f);
  const bool lco = nonli_flag(nonli_settings().lco);
  if (in_house() || lco) {
    for (std::size_t d = 0; d < out.size(); ++d) PLOT_NODE_DISP(static_cast<int>(d + 1), se, node, out[d]);
    return;
  }
  fill_load_cases(se, node);
  for (std::size_t d = 0; d < out.size(); ++d) DECAS_LOADVEC(static_cast<int>(d + 1), out[d]);
}

}  // namespace ktr
