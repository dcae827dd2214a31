/*
 * Fetches node displacements for the plot file along two separate paths. Design-model nodes are
 * read from their NOD-file record, for one case or for several together. The other nodes take
 * their values from the in-house solver's table, from load case 1 of the result file, or from a
 * combination of its load cases. That combination works through the shared table olc().dolc, which
 * holds one node at a time and must be refilled before DECAS_LOADVEC is called for another node.
 */
#include "program/plotdata/node_disp.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/plot_err.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eqsys.h"
#include "program/femodel/solver_arrays.h"
#include "program/solver/gload.h"
#include "program/stages/design_nodes.h"

namespace ktr {

namespace {

// A blank program name counts as not in-house, as does any name beginning with QUONDA.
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
  // Returning here leaves disp as the caller set it, which is why PLOT_NODE_DISP zeroes it first.
  if (NONLI_NSR() < 1) return;
  const SolverArrays& a = YQ_ARRAYS();
  const long long rows = EQ_SYS().NEQ;
  // The column limit is the smaller of the declared count and what the storage holds for this many
  // rows. With no equations it is 0, so every design case stops the run instead of dividing by
  // zero.
  const long long cols = rows > 0 ? std::min<long long>(a.gdis_cols, static_cast<long long>(a.GDIS.size()) / rows) : 0;
  if (d < 1 || d > cols) table_stop("design case (displacement column)", d, cols, se, node);
  // Each node owns three consecutive rows: 300 rows admit nodes 1 to 100, and node 5 reads col[12]
  // to col[14]. The 3LL keeps the product from overflowing int before the check.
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
    const long long col = r[4];
    // A row with r[3] above 0 fills two neighbouring columns, so the second must fit the table as
    // well. With col = 3 the values go to dolc[12..17] and dolc[18..23], the latter from v[6..11].
    const long long last = r[3] > 0 ? col + 1 : col;
    if (col < 1 || last > columns) table_stop("load-case column (LCNO column 5)", col < 1 ? col : last, columns, se, node);
    std::array<float, 12> v{};
    int ndof = 0;
    NODDIS(se, 1, r[1], node, ndof, v);
    for (int k = 0; k < 6; ++k) dolc[static_cast<std::size_t>(6 * (col - 1) + k)] = v[static_cast<std::size_t>(k)];
    if (r[3] > 0)
      for (int k = 0; k < 6; ++k) dolc[static_cast<std::size_t>(6 * col + k)] = v[static_cast<std::size_t>(6 + k)];
  }
}

[[noreturn]] void node_record_stop(int rec, int status, int se, std::string_view node_line) {
  MessBuf& mb = mess_buf();
  auto i8 = [](long long v) { return (plat::Line() << plat::I(8, v)).str(); };
  mb.set(2, " ***ERROR found when READ a node displ. record, subr. VQFIL_EXE");
  mb.set(3, "    file unit No.                   = " + i8(NOD_UNIT));
  mb.set(4, "    file record No.                 = " + i8(rec));
  mb.set(5, "    FORTRAN status variable IOSTAT  = " + i8(status));
  mb.set(6, "    superelement No.                = " + i8(se));
  mb.set(7, node_line);
  mb.set(8, "    please contact program responsible ");
  ERROR_STOP(8);
}

}  // namespace

bool plot_nod_displacement(int se, std::int64_t number, int d, std::array<float, 3>& u) {
  const int rec = nod_record_of(se, static_cast<int>(number));
  if (rec < 1) return false;
  NodHead head;
  DistEntry e = DistEntry::empty();
  const int st = nod_read_case(rec, d, head, e);
  auto i8 = [](long long x) { return (plat::Line() << plat::I(8, x)).str(); };
  if (st != 0) node_record_stop(rec, st, se, "    external node No.               = " + i8(number));
  // The read itself succeeded here, so status 0 is reported and the last line shows the wanted
  // number beside the one found.
  if (head.ext != number)
    node_record_stop(rec, 0, se, "    different external node Nos.    = " + i8(number) + i8(head.ext));
  for (int k = 0; k < 3; ++k) u[static_cast<std::size_t>(k)] = e.disp(k);
  return true;
}

bool plot_nod_displacements(int se, std::int64_t number, std::span<std::array<float, 3>> u) {
  const int rec = nod_record_of(se, static_cast<int>(number));
  if (rec < 1) return false;
  NodHead head;
  std::vector<DistEntry> e;
  // The tests run left to right, so the joint read is tried only for 1 to ndc cases. An empty u
  // also enters this branch, where the loop does nothing and the result is still true.
  if (u.empty() || static_cast<int>(u.size()) > design_counts().ndc ||
      nod_read_cases(rec, static_cast<int>(u.size()), head, e) != 0 || head.ext != number) {
    // Case by case, with the stop of the first read that fails.
    for (std::size_t d = 0; d < u.size(); ++d) plot_nod_displacement(se, number, static_cast<int>(d) + 1, u[d]);
    return true;
  }
  for (std::size_t d = 0; d < u.size(); ++d)
    for (int k = 0; k < 3; ++k) u[d][static_cast<std::size_t>(k)] = e[d].disp(k);
  return true;
}

void PLOT_NODE_DISP(int dcase, int se, int node, std::array<float, 6>& disp) {
  if (in_house()) {
    disp.fill(0.0f);
    from_solver(dcase, se, node, disp);
    return;
  }
  // Clearing comes before the source is chosen, so no value from an earlier call can remain in
  // disp.
  disp.fill(0.0f);
  if (nonli_flag(nonli_settings().lco)) {
    std::array<float, 12> v{};
    int ndof = 0;
    NODDIS(se, 1, 1, node, ndof, v);
    for (int k = 0; k < 6; ++k) disp[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
    return;
  }
  // DECAS_LOADVEC receives no node, so the table has to hold this node's vectors before the call.
  fill_load_cases(se, node);
  DECAS_LOADVEC(dcase, disp);
}

void plot_node_disp_cases(int se, int node, std::span<std::array<float, 6>> out) {
  for (auto& d : out) d.fill(0.0f);
  const bool lco = nonli_flag(nonli_settings().lco);
  // Neither of these sources uses the load-case table, so the cases go one by one through
  // PLOT_NODE_DISP. Only the combined path gains from filling the table once ahead of the loop.
  if (in_house() || lco) {
    for (std::size_t d = 0; d < out.size(); ++d) PLOT_NODE_DISP(static_cast<int>(d + 1), se, node, out[d]);
    return;
  }
  fill_load_cases(se, node);
  for (std::size_t d = 0; d < out.size(); ++d) DECAS_LOADVEC(static_cast<int>(d + 1), out[d]);
}

}  // namespace ktr
