// The equilibrium solution of a construction stage (stage_solve.h).
//
// Speed: the element nodes come from the stage numbering's element table (read once per stage
// analysis); KA_ASSEMBLE places a node block of the element matrix with one search per row
// (the columns of a stage node are consecutive in the pattern); the fixed equations go through the
// column index of YQSTP_FIXK; SPMAT_SOL keeps the ordering of the stage pattern from run to run.
// Support forces: every run starts from the forces before the stage, so BCNF ends with the
// loads and reactions of the last run, the state the runs converged to, counted once.
#include "program/stages/stage_solve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/sparse_spd.h"
#include "platform/units.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_forces.h"
#include "program/elements/ipri.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"
#include "program/solver/element_loop.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/elements/creep_step.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

std::size_t z(int64_t v) { return static_cast<std::size_t>(v); }

bool active(int e) {
  const std::vector<CelmStpRec>& c = CELM_STP();
  return e >= 1 && static_cast<std::size_t>(e) <= c.size() && c[z(e - 1)].wi(13) != 0;
}
int stage_node(int node) {
  const std::vector<int32_t>& s = SNOD_STP();
  return node >= 1 && static_cast<std::size_t>(node) <= s.size() ? s[z(node - 1)] : 0;
}

// The nearest whole number for an I field; a value no I field can hold prints asterisks.
long long nint_field(double v) {
  if (!(std::fabs(v) < 9.0e17)) return std::numeric_limits<long long>::max();
  return std::llround(v);
}

[[noreturn]] void internal_stop(std::string_view routine, std::string_view what, long long a, long long b) {
  stage_stop({(plat::Line() << plat::A(" ***ERROR met in subr. ") << plat::A(routine) << plat::A(": ") << plat::A(what)
                            << plat::I(10, a) << plat::I(10, b)).str(),
              "   please contact program responsible"});
}

// The element matrix of element e for run j (60 x 60 by columns; a prism fills 45 x 45).
void element_matrix(int k, int e, int j, const StageElement& el, const StageRunRules& rules, double kk[3600]) {
  const YqModel& m = YQ_MODEL();
  double x[60] = {};
  for (int a = 0; a < el.count; ++a) {
    const double* c = m.node(el.nodes[a]);
    for (int d = 0; d < 3; ++d) x[3 * a + d] = c[d];
  }
  if (el.type == 20 && nl_word(2, e) != 0 && stage_run_count() >= 2) {
    IHEX_STIF_LAY(k, e, j, kk);
    return;
  }
  const int mat = nl_word(10, e);
  if (mat < 1 || mat > static_cast<int>(m.MISO.size())) internal_stop(rules.routine, "material No. of element", mat, e);
  const MisoRec& mi = m.MISO[z(mat - 1)];
  const CelmStpRec& c = CELM_STP()[z(e - 1)];
  const double em = STAGE_EMOD(mi.e, c.wf(CelmStpRec::kBetaCc), c.wf(CelmStpRec::kDphi), rules.creep);
  if (el.type == 20) {
    IHEX_STIF_LIN("REDU", x, em, static_cast<double>(mi.nu), kk);
  } else {
    int status = 0;
    IPRI_STIF_OLD(x, em, static_cast<double>(mi.nu), status, kk);
  }
}

// The run summary's monitored node of each direction and its values.
struct Monitor {
  std::array<int, 3> node{1, 1, 1};
  std::array<int, 3> ext{0, 0, 0};
  std::array<float, 3> ref{0.0f, 0.0f, 0.0f};
};

int external_number(int node, std::string_view routine) {
  GnodeRec r;
  if (node < 1 || node > YQ_MODEL().NNOD) return 0;
  nli_read(NLI_GNODE, node, r, subr_label(routine));
  return r.i(2);
}

std::string six_int(std::string_view label, const double v[6]) {
  plat::Line l;
  l << plat::A(label);
  for (int i = 0; i < 6; ++i) l << plat::I(10, nint_field(v[i]));
  return l.str();
}
std::string three_f(std::string_view label, const float v[3], double scale) {
  plat::Line l;
  l << plat::A(label);
  for (int i = 0; i < 3; ++i) l << plat::F(10, 3, static_cast<double>(v[i]) * scale);
  return l.str();
}

// The stage as its heading names it, for the warning of runs that end unconverged.
std::string stage_subject(int k) {
  const StepcsRec& st = STEPCS_SETS()[z(k - 1)];
  plat::Line l;
  l << plat::A("construction stage ") << plat::A(std::to_string(rec_i(st, stpcs::CS)));
  if (!trimmed(st.txt()).empty()) l << plat::X(2) << plat::A(trimmed(st.txt()));
  return l.str();
}

// The lines a stage's solution adds when its matrix is singular (a zero pivot): the stage, its
// step combination, the supports of its active part and the way out.
int movable_lines(MessBuf& mb, int n, int k, int nb) {
  const EqSystem& q = EQ_SYS();
  const StepcsRec& st = STEPCS_SETS()[z(k - 1)];
  const int cs = rec_i(st, stpcs::CS);
  const int comb = cur_stepcomb();
  std::string stage = "    " + stage_subject(k) + " (STEPCS CS=" + std::to_string(cs) + " TYPE=" +
                      std::string(trimmed(stage_type(st))) + "), step combination " + std::to_string(comb);
  if (comb >= 1) stage += " (STEPCO IDA=" + std::to_string(COMBMAP().ida(comb)) + ")";
  mb.set(++n, stage + ": its active part can move");
  int held = 0;
  for (int r = 1; r <= nb; ++r) {
    if (stage_node(q.bnbcd(r, 1)) <= 0) continue;
    bool fixed = false;
    for (int d = 1; d <= 3; ++d) fixed = fixed || q.bnbcd(r, 2 + d) > 0;
    if (fixed) ++held;
  }
  std::string files;
  for (const StepelRec& r : STEPEL_TAB()) {
    const int l = rec_i(r, stepel::BCF);
    if (rec_i(r, stepel::CS) > cs || l <= 0 || l > static_cast<int>(BCFILE_LIST().size())) continue;
    files += (files.empty() ? "" : ", ") + std::string(trimmed(BCFILE_LIST()[z(l - 1)].name.view()));
  }
  mb.set(++n, "    supports in this stage: " + std::to_string(held) + " held nodes of its active part (BNBCD cards of the T-file" +
                  (files.empty() ? std::string(", no STEPEL BCFILE= up to this stage)") : " and the BC-files " + files + ")"));
  mb.set(++n, "    hold the active part in this stage: supports on its nodes (BNBCD cards, or a STEPEL BCFILE= at this or an"
              " earlier stage), or activate it together with held elements");
  return n;
}

}  // namespace

int stage_run_count() { return NONLI_NSR() >= 2 ? NONLI_NSR() : 1; }

int stage_position(int cs, std::string_view routine) {
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (rec_i(t[i], stpcs::CS) == cs) return static_cast<int>(i) + 1;
  internal_stop(routine, "construction stage not in the STEPCS list, CS/count", cs, static_cast<long long>(t.size()));
}

void stage_assemble(int k, int j, const StageRunRules& rules) {
  EqSystem& q = EQ_SYS();
  std::fill(q.kA.begin(), q.kA.end(), 0.0);
  IHEX_LAY_ASSEMBLY(true);
  // Each element's matrix into its slot of the window on the design threads (the layered ones,
  // which read the stage's section records, on the run's thread), the window's matrices added
  // in element order.
  ElementLoop loop;
  const std::size_t slots = static_cast<std::size_t>(loop.window());
  std::vector<KaTerms> terms(slots);
  const bool layered = stage_run_count() >= 2;
  (void)stage_element(1);   // the stage's element table made here, before the threads read it
  ElementPass pass;
  pass.on_caller = [&](int e) {
    const StageElement el = stage_element(e);
    return layered && el.type == 20 && nl_word(2, e) != 0;
  };
  pass.kernel = [&](int e, int s) {
    KaTerms& t = terms[z(s)];
    t.pos.clear();
    t.val.clear();
    if (!active(e)) return;
    const StageElement el = stage_element(e);
    if (el.type == 0) return;
    thread_local std::vector<double> kk(3600);
    element_matrix(k, e, j, el, rules, kk.data());
    // The stage nodes of the element: the equations of stage node n are 3(n - 1) + d.
    int32_t w[20];
    for (int a = 0; a < el.count; ++a) {
      w[a] = stage_node(el.nodes[a]);
      if (w[a] <= 0) internal_stop(rules.routine, "active element node not in the stage, node/stage node", el.nodes[a], w[a]);
    }
    KA_TERMS(w, el.count, kk.data(), 60, t);
  };
  pass.add = [&](int, int s0, int n) {
    for (int s = s0; s < s0 + n; ++s) KA_ADD(terms[z(s)]);
  };
  loop.pass(1, YQ_MODEL().NELM, pass);
  IHEX_LAY_ASSEMBLY(false);
}

void stage_runs(int k, const StageRunRules& rules) {
  EqSystem& q = EQ_SYS();
  const YqModel& m = YQ_MODEL();
  const int nrun = stage_run_count();
  const float ndt = NONLI_NDT();
  const int nelm = m.NELM;
  const int nnod = m.NNOD;
  const int nb = q.records();
  const int64_t n = q.NEQ;
  std::vector<double>& bcnf = BCNF();
  if (bcnf.size() < 3u * static_cast<std::size_t>(nb)) bcnf.resize(3u * static_cast<std::size_t>(nb), 0.0);
  // Prisms have no internal forces for the out-of-balance of a second run.
  if (nrun >= 2)
    for (int e = 1; e <= nelm; ++e)
      if (active(e) && stage_element(e).type == 30)
        stage_stop({" ***ERROR in subr. " + std::string(rules.routine) + ": non-linear stage runs (NONLI NSR >= 2) are",
                    "    not supported for models with 15-node prism elements; element No. " + std::to_string(e),
                    "    please use NSR=0 or NSR=1 for this model"});
  std::vector<double> rfor;
  alloc_or_stop(rfor, 3u * static_cast<std::size_t>(nb), 1, 1, std::string(rules.routine) + ",RFOR");
  const std::vector<double> bcnf0(bcnf.begin(), bcnf.begin() + 3 * static_cast<std::ptrdiff_t>(nb));
  std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);
  fixk_prepare();

  MessBuf& mb = mess_buf();
  Monitor mon;
  for (int j = 1; j <= nrun; ++j) {
    mb.blank(1);
    mb.set(2, (plat::Line() << plat::A(rules.run_head) << plat::I(3, j)).str());
    MESS_PRI(2);
    stage_assemble(k, j, rules);
    YQSTP_FIXK();
    std::copy(q.LLOA.begin(), q.LLOA.end(), q.DLOA.begin());
    if (j >= 2) {
      const IhexRloaHeld held;   // the stage's sections read once over the sweep
      for (int e = 1; e <= nelm; ++e)
        if (active(e) && nl_word(1, e) == 3) IHEX_RLOA(k, e);
    }
    // Loads at the fixed degrees of freedom go to the supports.
    std::copy(bcnf0.begin(), bcnf0.end(), bcnf.begin());
    for (int r = 1; r <= nb; ++r) {
      const int w = stage_node(q.bnbcd(r, 1));
      if (w <= 0) continue;
      for (int d = 1; d <= 3; ++d) {
        if (q.bnbcd(r, 2 + d) <= 0) continue;
        double& f = q.DLOA[z(3 * (w - 1) + d - 1)];
        bcnf[z(3 * (r - 1) + d - 1)] -= f;
        f = 0.0;
      }
    }
    double sums[6] = {}, reac[6] = {};
    for (int i = 1; i <= nnod; ++i) {
      const int w = stage_node(i);
      if (w <= 0) continue;
      const double* f = &q.DLOA[z(3 * (w - 1))];
      const double* c = m.node(i);
      sums[0] += f[0];
      sums[1] += f[1];
      sums[2] += f[2];
      sums[3] += c[1] * f[2] - c[2] * f[1];
      sums[4] += c[2] * f[0] - c[0] * f[2];
      sums[5] += c[0] * f[1] - c[1] * f[0];
    }
    int status = 0;
    SPMAT_SOL(n, static_cast<int64_t>(q.kA.size()), q.kA.data(), q.iA.data(), q.jA.data(), 1, q.DLOA.data(), status,
              q.DDIS.data());
    if (status != 0) {
      mb.set(2, " FEM-analysis failed, subr. " + std::string(rules.routine));
      // Not positive definite (the zero pivot): the stage's active part is not held.
      ERROR_STOP(status == plat::SparseSpdSolver::NOT_POSITIVE ? movable_lines(mb, 2, k, nb) : 2);
    }
    std::fill(rfor.begin(), rfor.end(), 0.0);
    for (int i = 0; i < q.NFIXC; ++i) {
      const FixcEntry& f = q.FIXC[z(i)];
      rfor[z(f.ordinal - 1)] += q.DDIS[z(f.other - 1)] * f.value;
    }
    for (std::size_t s = 0; s < rfor.size(); ++s) bcnf[s] += rfor[s];
    for (int r = 1; r <= nb; ++r) {
      const int node = q.bnbcd(r, 1);
      if (stage_node(node) <= 0) continue;
      const double* c = m.node(node);
      for (int d = 1; d <= 3; ++d) {
        if (q.bnbcd(r, 2 + d) <= 0) continue;
        const double rr = rfor[z(3 * (r - 1) + d - 1)];
        if (d == 1) {
          reac[0] += rr;
          reac[4] += c[2] * rr;
          reac[5] -= c[1] * rr;
        } else if (d == 2) {
          reac[1] += rr;
          reac[3] -= c[2] * rr;
          reac[5] += c[0] * rr;
        } else {
          reac[2] += rr;
          reac[3] += c[1] * rr;
          reac[4] -= c[0] * rr;
        }
      }
    }
    for (int i = 1; i <= nnod; ++i) {
      const int w = stage_node(i);
      if (w <= 0) continue;
      for (int d = 0; d < 3; ++d) q.LDIS[z(3 * (i - 1) + d)] += q.DDIS[z(3 * (w - 1) + d)];
    }

    if (j == 1) {
      float maxload[3] = {0.0f, 0.0f, 0.0f};
      for (int i = 1; i <= nnod; ++i) {
        const int w = stage_node(i);
        if (w <= 0) continue;
        for (int d = 0; d < 3; ++d) {
          const float u = static_cast<float>(q.LDIS[z(3 * (i - 1) + d)]);
          if (std::fabs(u) > std::fabs(mon.ref[z(d)])) {
            mon.ref[z(d)] = u;
            mon.node[z(d)] = i;
          }
          const float f = static_cast<float>(q.DLOA[z(3 * (w - 1) + d)]);
          if (std::fabs(f) > std::fabs(maxload[d])) maxload[d] = rules.max_magnitude ? std::fabs(f) : f;
        }
      }
      for (int d = 0; d < 3; ++d) mon.ext[z(d)] = external_number(mon.node[z(d)], rules.routine);
      mb.set(1, "     directions:                       X         Y         Z        MX        MY        MZ");
      mb.set(2, six_int(rules.sum_loads, sums));
      mb.set(3, six_int("     sum node reaction forces ", reac));
      mb.set(4, three_f(rules.max_loads, maxload, 1.0));
      plat::Line nos;
      nos << plat::A(rules.node_nos);
      for (int d = 0; d < 3; ++d) nos << plat::I(10, mon.node[z(d)]);
      for (int d = 0; d < 3; ++d) nos << plat::I(10, mon.ext[z(d)]);
      mb.set(5, nos.str());
      for (int d = 0; d < 3; ++d) {
        const double* c = m.node(mon.node[z(d)]);
        mb.set(6 + d, (plat::Line() << plat::A("     node coordinates, node   ") << plat::F(10, 3, c[0]) << plat::F(10, 3, c[1])
                                    << plat::F(10, 3, c[2]) << plat::I(10, mon.node[z(d)])).str());
      }
      mb.set(9, three_f("     max node displ.  (mm)    ", mon.ref.data(), 1000.0));
      MESS_PRI(9);
      if (nrun == 1) break;
      continue;
    }
    float cur[3], change[3];
    float largest = 0.0f;
    for (int d = 0; d < 3; ++d) {
      cur[d] = static_cast<float>(q.LDIS[z(3 * (mon.node[z(d)] - 1) + d)]);
      change[d] = mon.ref[z(d)] - cur[d];
      mon.ref[z(d)] = cur[d];
      largest = std::max(largest, std::fabs(change[d]));
    }
    mb.set(1, six_int("     sum node loads   (KN)    ", sums));
    if (rules.reactions_int) {
      mb.set(2, six_int("     sum node reaction forces ", reac));
    } else {
      plat::Line l;
      l << plat::A("     sum node reaction forces ");
      for (double v : reac) l << plat::E(10, 3, v);
      mb.set(2, l.str());
    }
    mb.set(3, three_f("     node displ.      (mm)    ", cur, 1000.0));
    mb.set(4, three_f(rules.differ, change, 1000.0));
    MESS_PRI(4);
    if (ndt > largest || j == nrun) {
      std::array<float, 3>& acc = ACC_DISP();
      for (int d = 0; d < 3; ++d) acc[z(d)] += mon.ref[z(d)];
      mb.set(1, three_f("     acc. node displ. (mm)    ", acc.data(), 1000.0));
      MESS_PRI(1);
      // Runs that end at NSR still moving: the stage goes on from the last run, so say so.
      if (j == nrun) nonli_runs_not_converged(stage_subject(k), nrun, largest);
      break;
    }
  }
}

void stage_strains(int k, bool all_hexahedra) {
  const int nelm = YQ_MODEL().NELM;
  for (int e = 1; e <= nelm; ++e)
    if (active(e) && nl_word(1, e) == 3 && (all_hexahedra || nl_word(2, e) != 0)) IHEX_STRA_ELM(k, e);
}

void stage_element_displacements(int k, std::string_view location) {
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  const int nelm = YQ_MODEL().NELM;
  float tot[60], stp[60];
  for (int e = 1; e <= nelm; ++e) {
    if (!active(e)) continue;
    read_rec_or_stop(ELDIS_TOT_UNIT, e, tot, sizeof tot, location);
    const StageElement el = stage_element(e);
    std::fill(std::begin(stp), std::end(stp), 0.0f);
    for (int a = 0; a < el.count; ++a)
      for (int d = 0; d < 3; ++d) stp[3 * a + d] = static_cast<float>(ldis[z(3 * (el.nodes[a] - 1) + d)]);
    for (int i = 0; i < 60; ++i) tot[i] = k == 1 ? stp[i] : tot[i] + stp[i];
    write_rec_or_stop(ELDIS_TOT_UNIT, e, tot, sizeof tot, location);
    write_rec_or_stop(ELDIS_STP_UNIT, e, stp, sizeof stp, location);
  }
}

void stage_sdis_add() {
  std::vector<double>& sdis = SDIS();
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  for (std::size_t i = 0; i < sdis.size() && i < ldis.size(); ++i)
    sdis[i] = static_cast<double>(static_cast<float>(sdis[i] + ldis[i]));
}

void stage_step_nodes(int k, bool with_ldis) {
  const StepcsRec& r = STEPCS_SETS()[z(k - 1)];
  const bool flag[2] = {rec_i(r, stpcs::FLAG_IDA) != 0, rec_i(r, stpcs::FLAG_IDD) != 0};
  if (!flag[0] && !flag[1]) return;
  StepState& st = step_state();
  if (st.depr.size() < 2) return;
  const std::vector<double>& sdis = SDIS();
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  const int nnod = YQ_MODEL().NNOD;
  std::array<NodeDispRow, 2>& dist = STEPDIST();
  for (int nd = 1; nd <= st.M; ++nd) {
    int tag = 0, m = 0, ext = 0, nc = 0;
    float xyz[3];
    GET_STEPLNOD(nd, tag, m, ext, nc, xyz);
    if (m < 1 || m > nnod) internal_stop("YQSTP_PoT", "STEP-file node without a model node, node/internal", nd, m);
    const std::size_t at = 3u * static_cast<std::size_t>(m - 1);
    for (int row = 0; row < 2; ++row) {
      if (!flag[row]) continue;
      NodeDispRow& b = dist[z(row)];
      const StepRec& sr = st.depr[z(row)];
      b[0] = static_cast<uint32_t>(sr.word_i(StepRec::kIdent));
      b[1] = static_cast<uint32_t>(m);
      for (int d = 0; d < 3; ++d) {
        const double v = row == 0 ? sdis[at + z(d)] + (with_ldis ? ldis[at + z(d)] : 0.0) : ldis[at + z(d)];
        const float f = static_cast<float>(v);
        std::memcpy(&b[z(2 + d)], &f, 4);
      }
      PUT_STEPNDIS(sr.word_i(StepRec::kFirstNode), nd, b);
    }
  }
}

void stage_step_stresses(int k, int tot_unit, int stp_unit, std::string_view location) {
  const StepcsRec& r = STEPCS_SETS()[z(k - 1)];
  const bool flag[2] = {rec_i(r, stpcs::FLAG_IDA) != 0, rec_i(r, stpcs::FLAG_IDD) != 0};
  if (!flag[0] && !flag[1]) return;
  StepState& st = step_state();
  if (st.depr.size() < 2) return;
  StressLayers& buf = STRE_LAY();
  const std::vector<CelmStpRec>& celm = CELM_STP();
  const int nelm = YQ_MODEL().NELM;
  for (int e = 1; e <= nelm && static_cast<std::size_t>(e) <= celm.size(); ++e) {
    if (celm[z(e - 1)].wi(13) <= 0) continue;
    for (int row = 0; row < 2; ++row) {
      if (!flag[row]) continue;
      read_rec_or_stop(row == 0 ? tot_unit : stp_unit, e, buf.data(), sizeof(float) * buf.size(), location);
      PUT_STEPSTRE(st.depr[z(row)].word_i(StepRec::kFirstStress), e);
    }
  }
}

}  // namespace ktr
