// YQSTP_LOA, the loads of the flagged load cases added to the stage load vector LLOA, and the
// consistent gravity load of one element that the structural event shares.
#include <algorithm>
#include <array>
#include <string>

#include "platform/edit.h"
#include "program/elements/ihex.h"
#include "program/elements/ipri.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/solver/gload.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"

namespace ktr {

namespace {

// s f(3k-2 .. 3k) into LLOA at the stage equations of model node `node`, when it is in the stage.
void add_node_load(int node, double s, const double* f) {
  // A node outside the table or without a stage number is skipped silently, so a load on a part
  // not in the stage has no effect. Stage node 4 adds to LLOA[9] to LLOA[11].
  const std::vector<int32_t>& snod = SNOD_STP();
  if (node < 1 || static_cast<std::size_t>(node) > snod.size()) return;
  const int p = snod[static_cast<std::size_t>(node - 1)];
  if (p < 1) return;
  double* l = &EQ_SYS().LLOA[static_cast<std::size_t>(3 * (p - 1))];
  for (int d = 0; d < 3; ++d) l[d] += s * f[d];
}

[[noreturn]] void record_stop(std::string_view routine, std::string_view file, long long rec, std::string_view what,
                              long long v) {
  stage_stop({(plat::Line() << plat::A(" ***ERROR met in subr. ") << plat::A(routine) << plat::A(": ") << plat::A(what)
                            << plat::I(8, v)).str(),
              (plat::Line() << plat::A("    file ") << plat::A(file) << plat::A(" record No. ") << plat::I(8, rec)).str()});
}

}  // namespace

// Gives every node of the element the body force rho * a and lets the element routine turn that
// field and the coordinates into nodal loads, which go to LLOA scaled by s. The stage numbering
// must exist, because add_node_load looks the nodes up there.
void stage_element_gravity(int e, const double a[3], double s, std::string_view routine) {
  const YqModel& m = YQ_MODEL();
  GelmtRec r;
  nli_read(NLI_GELMT, e, r, subr_label(routine));
  const int mat = nl_word(10, e);
  if (mat < 1 || mat > static_cast<int>(m.MISO.size()))
    stage_stop({(plat::Line() << plat::A(" ***ERROR met in subr. ") << plat::A(routine) << plat::A(": material No. ")
                              << plat::I(8, mat) << plat::A(" of element") << plat::I(8, e) << plat::A(" not in the model"))
                    .str()});
  const double rho = m.MISO[static_cast<std::size_t>(mat - 1)].rho;
  const int type = r.i(3);
  // Type 20 has 20 nodes and type 30 has 15; another type adds no gravity load and raises no
  // error.
  const int nn = type == 20 ? 20 : type == 30 ? 15 : 0;
  if (nn == 0) return;
  double x[60] = {}, v[60] = {}, f[60] = {};
  for (int k = 0; k < nn; ++k) {
    const int node = r.i(5 + k);
    if (node < 1 || node > m.NNOD) record_stop(routine, "GELMT.NLI", e, "node No. ", node);
    const double* c = m.node(node);
    for (int d = 0; d < 3; ++d) {
      x[3 * k + d] = c[d];
      v[3 * k + d] = rho * a[d];
    }
  }
  if (type == 20) IHEX_ACC_LOAD(x, v, f);
  else IPRI_ACC_LOAD(x, v, f);
  for (int k = 0; k < nn; ++k) add_node_load(r.i(5 + k), s, &f[3 * k]);
}

// Adds to LLOA without clearing it. The caller zeroes the vector once, then sets the load case
// flags and calls this for one load row after another, as YQSTP_LLO does. Three sources are
// summed: gravity records, nodal loads and element tractions.
void YQSTP_LOA(float lf) {
  if (stage_hook(&StageSolutionHooks::loa, lf)) return;
  const std::string loc = subr_label("YQSTP_LOA");
  const YqModel& m = YQ_MODEL();
  const SolverArrays& ar = YQ_ARRAYS();
  // The scale of load case j, false when it takes no part.
  auto scale = [&](int j, double& s) {
    // The bounds test comes first, so a load case number without an entry in FLAG counts as not
    // selected.
    if (j < 1 || static_cast<std::size_t>(j) > ar.FLAG.size() || ar.FLAG[static_cast<std::size_t>(j - 1)] == 0)
      return false;
    // The case factor and the row factor multiply: 1.5 in RFAC with lf 0.5 gives 0.75.
    s = static_cast<double>(ar.RFAC[static_cast<std::size_t>(j - 1)] * lf);
    return true;
  };
  double s = 0.0;

  const std::vector<CelmStpRec>& celm = CELM_STP();
  BgravRec g;
  for (int k = 1; k <= m.n_bgrav; ++k) {
    nli_read(NLI_BGRAV, k, g, loc);
    if (!scale(nli_int(g.d(1)), s)) continue;
    const double a[3] = {g.d(2), g.d(3), g.d(4)};
    // The same acceleration goes to the elements present in this stage; word 13 is zero for those
    // that are not.
    for (int e = 1; e <= m.NELM && static_cast<std::size_t>(e) <= celm.size(); ++e)
      if (celm[static_cast<std::size_t>(e - 1)].wi(13) != 0) stage_element_gravity(e, a, s, "YQSTP_LOA");
  }

  BnloaRec n;
  for (int k = 1; k <= m.n_bnloa; ++k) {
    nli_read(NLI_BNLOA, k, n, loc);
    // Deselected cases leave before the node check, so a bad node number stops the run just when
    // its load case is in use.
    if (!scale(n.i(1), s)) continue;
    const int node = n.i(4);
    if (node < 1 || node > m.NNOD) record_stop("YQSTP_LOA", "BNLOA.NLI", k, "node No. ", node);
    const double f[3] = {n.d(1), n.d(2), n.d(3)};
    add_node_load(node, s, f);
  }

  std::array<int32_t, 8> nodes{};
  std::array<double, 24> f1{}, f2{};
  for (int i = 1; i <= m.n_beusl; ++i) {
    int nvec = 0, lc = 0, nfn = 0;
    ELEMENT_TRACTION(i, nvec, lc, nodes, f1, f2, nfn);
    if (nvec == 0 || !scale(lc, s)) continue;
    // The bound of 8 matches the size of nodes and the 24 values of f1, three per node, so a
    // larger nfn cannot index past them.
    for (int a = 0; a < std::clamp(nfn, 0, 8); ++a)
      add_node_load(nodes[static_cast<std::size_t>(a)], s, &f1[static_cast<std::size_t>(3 * a)]);
  }
}

}  // namespace ktr
