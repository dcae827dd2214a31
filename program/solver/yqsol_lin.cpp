// YQSOL_LIN: the linear analysis of all load columns at once.
#include "program/solver/yqsol.h"

#include <chrono>
#include <string>

#include "platform/edit.h"
#include "program/feresults/lores.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/element_kernels.h"
#include "program/solver/element_loop.h"
#include "program/solver/nl_elm_cre.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/gload.h"

namespace ktr {

// One object for the whole run; the next YQSOL_LIN overwrites its figures, so a caller that needs
// them longer has to copy them.
LinStats& lin_stats() {
  static LinStats s;
  return s;
}

namespace {

const std::string& lin_label() {
  static const std::string s = subr_label("YQSOL_LIN");
  return s;
}

// Mode 1 prints the load resultants, mode 2 the reactions in sb, and mode 3 the sum of both.
void print_table(std::string_view title, std::string_view tag, const std::vector<LcnoRow>& lcno,
                 const std::vector<double>& sb, int mode) {
  MessBuf& mb = mess_buf();
  const StatTable<LoresRec>& lores = lores_table();
  mb.blank(1);
  mb.set(2, title);
  mb.set(3, "         ALC                  X               Y             Z             RX             RY             RZ ");
  MESS_PRI(3);
  for (std::size_t j = 0; j < lcno.size(); ++j) {
    const int a = lcno[j][5], c = lcno[j][4];
    // LORES rows match LCNO rows by position. An OLC without a row counts as zero load.
    const LoresRec* lr = j < static_cast<std::size_t>(lores.count()) ? &lores(static_cast<int>(j) + 1) : nullptr;
    // A positive fourth word marks a complex OLC, which gets a second line; its imaginary part
    // lies in the load column after the real one.
    for (int part = 0; part < (lcno[j][3] > 0 ? 2 : 1); ++part) {
      plat::Line l;
      l << plat::A(tag, 6) << plat::I(6, a) << plat::A(part == 0 ? " REAL" : " IMAG", 5);
      for (int v = 0; v < 6; ++v) {
        double x = 0.0;
        if (mode != 2 && lr) x += part == 0 ? lr->re[static_cast<std::size_t>(v)] : lr->im[static_cast<std::size_t>(v)];
        // Columns outside sb add nothing. For c = 3 and part = 1 the test needs 24 values, and the
        // line reads sb[18] to sb[23], which is load column 4.
        if (mode != 1 && c + part >= 1 && static_cast<std::size_t>(6 * (c + part)) <= sb.size())
          x += sb[static_cast<std::size_t>(6 * (c + part - 1) + v)];
        l << plat::F(15, 0, x);
      }
      mb.set(1, l);
      MESS_PRI(1);
    }
  }
}

}  // namespace

void yqsol_lin_stiffness() {
  const YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();

  // Everything below adds to kA, so terms of an earlier assembly have to be cleared first.
  std::fill(q.kA.begin(), q.kA.end(), 0.0);
  std::string option;
  INTEG_CHE(option);

  // Element stiffness: each element's matrix on the design threads, the window's matrices
  // added in element order.
  ElementLoop loop;
  const std::size_t w = static_cast<std::size_t>(loop.window());
  // One record and one set of terms per slot j of the window, so kernels that run at the same time
  // write to separate storage.
  std::vector<GelmtRec> recs(w);
  std::vector<KaTerms> terms(w);
  ElementPass pass;
  pass.prepare = [&](int e, int j) { nli_read(NLI_GELMT, e, recs[static_cast<std::size_t>(j)], lin_label()); };
  pass.kernel = [&](int e, int j) {
    const GelmtRec& el = recs[static_cast<std::size_t>(j)];
    const int type = el.i(3);
    const int count = type == 30 ? 15 : 20;
    const int mat = nl_elm(10, e);
    // Checked before the material row is used as an index. The message gives word 1 of the record,
    // the external element number, rather than the internal number e.
    if (mat < 1 || mat > static_cast<int>(m.MISO.size())) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. YQSOL_LIN: material No. ") << plat::I(8, mat)
                              << plat::A(" of element No. ") << plat::I(8, el.i(1)) << plat::A(" is not defined")).str());
      ERROR_STOP(2);
    }
    const double emod = m.MISO[static_cast<std::size_t>(mat - 1)].e;
    const double nu = m.MISO[static_cast<std::size_t>(mat - 1)].nu;
    double x[60];
    for (int n = 0; n < 20; ++n) {
      const int kn = n < count ? el.i(5 + n) : 0;
      for (int i = 0; i < 3; ++i) x[3 * n + i] = kn > 0 ? m.node(kn)[i] : 0.0;
    }
    // Each thread keeps its own 60 x 60 matrix and reuses it from element to element. The row
    // length passed to KA_TERMS stays 60 for a prism too, although its 15 nodes have just 45 DOFs.
    thread_local std::vector<double> k(3600);
    if (type == 30) {
      int istat = 0;
      IPRI_STIF_ELA(option, x, emod, nu, istat, k.data());
    } else {
      IHEX_STIF_LIN(option, x, emod, nu, k.data());
    }
    int32_t nodes[20];
    for (int a = 0; a < count; ++a) nodes[a] = el.i(5 + a);
    KA_TERMS(nodes, count, k.data(), 60, terms[static_cast<std::size_t>(j)]);
  };
  pass.add = [&](int, int j0, int n) {
    // Rounding depends on the order of addition, so adding in element order keeps the sums the
    // same whatever the number of threads.
    for (int j = j0; j < j0 + n; ++j) KA_ADD(terms[static_cast<std::size_t>(j)]);
  };
  loop.pass(1, m.NELM, pass);
  // Superelement stiffness.
  for (const SupelRec& se : m.SUPEL) KA_ASSEMBLE(se.nodes.data(), se.m, se.stiffness.data(), 3 * se.m);
}

// Expects the loads in GLOA and the matrix pattern in iA and jA, and leaves the displacements in
// GDIS. Afterwards GLOA is zero at the fixed DOFs; their loads are in BLOA.
void YQSOL_LIN() {
  using clock = std::chrono::steady_clock;
  const auto t0 = clock::now();
  const YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  SolverArrays& ar = YQ_ARRAYS();
  MessBuf& mb = mess_buf();
  const int nlc = NLC();

  // The pattern is complete: its analysis runs beside the assembly. It ends before the run
  // leaves here, also when the assembly stops it.
  struct Wait {
    ~Wait() { spmat_analysis_wait(); }
  } wait;
  // The analysis works from these arrays while the assembly runs, so iA and jA must not be changed
  // or resized until it has ended.
  spmat_analyse_ahead(q.NEQ, q.iA.data(), q.jA.data());
  yqsol_lin_stiffness();
  const auto t1 = clock::now();

  // Supports in the matrix and in the loads.
  FIXC_APPLY();
  const std::vector<int64_t> fixed = fixed_dofs();
  alloc_or_stop(ar.BLOA, fixed.size(), static_cast<std::size_t>(nlc), 1, "YQSOL_PRE,BLOA");
  for (std::size_t f = 0; f < fixed.size(); ++f)
    for (int l = 1; l <= nlc; ++l) {
      // The load on a fixed DOF is saved before it is cleared, because the reaction needs it
      // later. Storage runs by load column: with 10 fixed DOFs, f = 2 and l = 3 give index 22.
      double& g = gloa_col(l)[static_cast<std::size_t>(fixed[f] - 1)];
      ar.BLOA[f + fixed.size() * static_cast<std::size_t>(l - 1)] = g;
      g = 0.0;
    }

  int ierr = 0;
  SPMAT_SOL(q.NEQ, q.NNZ, q.kA.data(), q.iA.data(), q.jA.data(), nlc, ar.GLOA.data(), ierr, ar.GDIS.data());
  mb.blank(1);
  if (ierr != 0) {
    mb.set(2, " FEM-analysis failed, subr. YQSOL_LIN");
    ERROR_STOP(2);
  }
  mb.set(2, " FEM-analysis finished");
  MESS_PRI(2);
  const auto t2 = clock::now();

  // Reactions K u - F at the fixed DOFs and their resultants about the origin.
  std::vector<double> fn, sb;
  alloc_or_stop(fn, fixed.size(), static_cast<std::size_t>(nlc), 1, "YQSOL_LIN,fN");
  alloc_or_stop(sb, 6, static_cast<std::size_t>(nlc), 1, "YQSOL_LIN,sB");
  // Each FIXC entry is a stiffness term of a fixed DOF's row: ordinal is the DOF's 1-based place
  // in the fixed list, other the DOF whose displacement it multiplies. Their sum gives K u.
  for (int i = 0; i < q.NFIXC; ++i) {
    const FixcEntry& f = q.FIXC[static_cast<std::size_t>(i)];
    for (int l = 1; l <= nlc; ++l)
      fn[static_cast<std::size_t>(f.ordinal - 1) + fixed.size() * static_cast<std::size_t>(l - 1)] +=
          f.value * gdis_col(l)[static_cast<std::size_t>(f.other - 1)];
  }
  // Taking off the saved load leaves the force that the support itself carries.
  for (std::size_t t = 0; t < fn.size(); ++t) fn[t] -= ar.BLOA[t];
  for (std::size_t f = 0; f < fixed.size(); ++f) {
    const int64_t dof = fixed[f];
    // DOFs count from 1, three per node: DOF 8 gives node 3, direction 2.
    const int node = static_cast<int>((dof - 1) / 3) + 1, d = static_cast<int>((dof - 1) % 3) + 1;
    const double* xn = m.node(node);
    for (int l = 1; l <= nlc; ++l) {
      const double r = fn[f + fixed.size() * static_cast<std::size_t>(l - 1)];
      double* s = &sb[static_cast<std::size_t>(6 * (l - 1))];
      // The moments are the cross product of the node's position and the force: a force along x at
      // height z adds z r about y and takes y r off the moment about z. The other two directions
      // follow the same rule.
      if (d == 1) {
        s[0] += r;
        s[4] += xn[2] * r;
        s[5] -= xn[1] * r;
      } else if (d == 2) {
        s[1] += r;
        s[3] -= xn[2] * r;
        s[5] += xn[0] * r;
      } else {
        s[2] += r;
        s[3] += xn[1] * r;
        s[4] -= xn[0] * r;
      }
    }
  }
  LinStats& st = lin_stats();
  st.reactions = sb;
  st.fixed = fn;
  const std::vector<LcnoRow>& lcno = LCNO();
  print_table(" Linear analysis: Load resultants", " LORES", lcno, sb, 1);
  print_table(" Linear analysis: Reaction resultants", " RERES", lcno, sb, 2);
  // In equilibrium loads and reactions cancel, so sums near zero are expected here.
  print_table(" Linear analysis: sum Load resultants and Reaction resultants", " SUM  ", lcno, sb, 3);
  st.t_assembly = std::chrono::duration<double>(t1 - t0).count();
  // t1 is taken before the supports are applied, so this time includes that step as well as the
  // solution.
  st.t_solve_call = std::chrono::duration<double>(t2 - t1).count();
}

}  // namespace ktr
