// YQSOL_NLI and YQSOL_GLF: one iteration engine for both.
//
// An iteration re-assembles the K-matrix from the current state of every element, solves for
// the out-of-balance load and adds the increment to LDIS. The out-of-balance load is the
// external load less every internal force of the current state: the hexahedra's
// (IHEX_RLOA), the prisms' elastic K u, the superelements' and the foundation springs'
// secant forces. The first iteration of a factor after the first of a load-factor search
// starts on the state the factor before left, so it corrects that state the same way.
#include "program/solver/yqsol_nli.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/common/section_cur.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/combination.h"
#include "program/solver/contact.h"
#include "program/solver/element_kernels.h"
#include "program/solver/element_loop.h"
#include "program/solver/nl_elm_cre.h"
#include "program/solver/eqsys.h"
#include "program/femodel/found_ebear.h"
#include "program/solver/foundation.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_data.h"
#include "program/femodel/eltab.h"
#include "program/solver/solver_services.h"
#include "program/solver/bearings.h"
#include "program/solver/gload.h"

namespace ktr {

NliStats& nli_stats() {
  static NliStats s;
  return s;
}

namespace {

using clock_type = std::chrono::steady_clock;
double since(clock_type::time_point t0) { return std::chrono::duration<double>(clock_type::now() - t0).count(); }

// The nearest integer, halves away from zero; a value that no I10 field can hold prints as
// asterisks.
long long rounded(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 9.0e18) return LLONG_MAX;
  return std::llround(v);
}

// An element's internal forces: a hexahedron's kept vector, or a prism's K u and its nodes.
struct ElementForce {
  KeptForce kept;
  RloaTaken taken;          // a layered element's sections, taken on the run's thread
  bool taken_ok = false;
  bool prism = false;
  int nodes[20] = {};
  double f[60] = {};
};

// The work data of one analysis (one call of YQSOL_NLI or YQSOL_GLF).
struct Work {
  std::string routine;              // "YQSOL_NLI" or "YQSOL_GLF"
  std::string label;                // "    subr. <routine> "
  std::vector<double> rfor;         // NFIXD
  std::vector<double> mdis, mloa;   // 3 x the most supernodes of a superelement
  std::vector<GelmtRec> elements;   // the element records, read once
  // The element loops and their window: per slot an element matrix's terms and an element's
  // internal forces.
  std::unique_ptr<ElementLoop> loop;
  std::vector<KaTerms> terms;
  std::vector<ElementForce> forces;
  // Layered stiffnesses are formed apart (no construction stages, no joint element, which
  // reads section records between them), except where an element's section read stopped.
  bool lay_apart = false;
  std::vector<char> lay_read_failed;   // by element number
  std::vector<char> rloa_take_failed;  // by element number: its forces on the run's thread
  // The displacement monitor per direction.
  std::array<int, 3> node{}, ext{};
  std::array<float, 3> ref{}, change{}, maxload{};
};

// The element's stiffness is the layered one (IHEX_STIF_LAY).
bool layered(const GelmtRec& r, int e) {
  if (r.i(3) == 30 || nl_elm(2, e) == 0) return false;
  const int kind = nl_elm(7, e);
  return kind <= 1 || kind == 4;
}

// The joint reads its section's records itself.
bool joint(const GelmtRec& r, int e) { return r.i(3) != 30 && nl_elm(2, e) != 0 && nl_elm(7, e) == 3; }

void alloc_work(Work& w, std::string_view routine) {
  const YqModel& m = YQ_MODEL();
  const EqSystem& q = EQ_SYS();
  w.routine = routine;
  w.label = subr_label(routine) + " ";
  const std::string r(routine);
  alloc_or_stop(w.rfor, static_cast<std::size_t>(std::max(q.NFIXD, 0)), 1, 1, r + ",RFOR");
  std::size_t most = 0;
  for (const SupelRec& s : m.SUPEL) most = std::max(most, static_cast<std::size_t>(3 * s.m));
  alloc_or_stop(w.mdis, most, 1, 1, r + ",M_DIS");
  alloc_or_stop(w.mloa, most, 1, 1, r + ",M_LOA");
  w.loop = std::make_unique<ElementLoop>();
  const std::size_t slots = static_cast<std::size_t>(w.loop->window());
  w.terms.resize(slots);
  w.forces = std::vector<ElementForce>(slots);
  w.elements.resize(static_cast<std::size_t>(m.NELM));
  for (int e = 1; e <= m.NELM; ++e) nli_read(NLI_GELMT, e, w.elements[static_cast<std::size_t>(e - 1)], w.label);
  w.lay_apart = STEPCS_SETS().empty() && w.loop->threads() > 1;
  for (int e = 1; e <= m.NELM && w.lay_apart; ++e)
    if (joint(w.elements[static_cast<std::size_t>(e - 1)], e)) w.lay_apart = false;
  w.lay_read_failed.assign(static_cast<std::size_t>(m.NELM) + 1, 0);
  w.rloa_take_failed.assign(static_cast<std::size_t>(m.NELM) + 1, 0);
}

// Entry of a design case: the design selector, every contact element closed, every bearing
// IN with its threshold, no water load of the foundation.
void start_case(int d) {
  int sel = 0;
  if (d >= 1 && static_cast<std::size_t>(d) <= DEPR_ARR().size())
    sel = DEPR_ARR()[static_cast<std::size_t>(d - 1)].int_at(156);
  // Only 1 and 2 select one direction; the word of an entry that no statement set is blank.
  FSTR_DIR() = (sel == 1 || sel == 2) ? sel : 0;
  celem_close_all();
  EBEAR_RESET();
  FOUND_WLOA().assign(FOUND_WLOA().size(), 0.0);
}

// The load text of design case d (blank when the design model has no such case).
std::string case_label(int d) {
  if (d < 1 || static_cast<std::size_t>(d) > DEPR_ARR().size()) return {};
  return std::string(DEPR_ARR()[static_cast<std::size_t>(d - 1)].field(0, 9));
}

int node_count(const GelmtRec& r) { return r.i(3) == 30 ? 15 : 20; }

bool contact_open(int e) {
  if (nl_elm(7, e) != 2) return false;
  const int c = nl_elm(8, e);
  return c >= 1 && c <= NCELM() && CELM()[static_cast<std::size_t>(c - 1)].wi(1) == 0;
}

// The layered stiffness of element e is formed apart (IHEX_LAY_APART): its sections were read
// by IHEX_LAY_PREPARE.
bool lay_apart(const Work& w, int e) {
  return w.lay_apart && layered(w.elements[static_cast<std::size_t>(e - 1)], e) &&
         w.lay_read_failed[static_cast<std::size_t>(e)] == 0;
}

// A layered stiffness formed apart: the thread's own layer states and current section.
struct LayApart {
  LayApart() {
    thread_local SectionCurRecord cur;
    IHEX_LAY_APART(true);
    bind_section_cur(&cur);
  }
  ~LayApart() {
    bind_section_cur(nullptr);
    IHEX_LAY_APART(false);
  }
  LayApart(const LayApart&) = delete;
  LayApart& operator=(const LayApart&) = delete;
};

// The element stiffness of iteration i, each element's matrix into its slot of the window,
// the window's matrices added in element order; then the superelements.
void assemble(Work& w, int i, const std::string& option) {
  const YqModel& m = YQ_MODEL();
  ElementLoop& loop = *w.loop;
  IHEX_LAY_ASSEMBLY(true);
  ElementPass pass;
  // The layered elements' sections read on the run's thread in element order; one whose read
  // stops is formed on the run's thread, where its own reads make the stop.
  if (w.lay_apart)
    pass.prepare = [&](int e, int) {
      if (!layered(w.elements[static_cast<std::size_t>(e - 1)], e)) return;
      try {
        IHEX_LAY_PREPARE(0, e);
      } catch (SectionStop&) {
        w.lay_read_failed[static_cast<std::size_t>(e)] = 1;
      }
    };
  // The kernels that read or set the run's own section records (the joint's axes, a layered
  // stiffness not formed apart) run on the run's thread; every other on any design thread.
  pass.on_caller = [&](int e) {
    const GelmtRec& r = w.elements[static_cast<std::size_t>(e - 1)];
    return joint(r, e) || (layered(r, e) && !lay_apart(w, e));
  };
  pass.kernel = [&](int e, int j) {
    const GelmtRec& r = w.elements[static_cast<std::size_t>(e - 1)];
    const int cnt = node_count(r);
    int32_t nodes[20];
    for (int a = 0; a < 20; ++a) nodes[a] = a < cnt ? r.i(5 + a) : 0;
    double x[60];
    element_state(r, cnt, x, nullptr);
    const int mat = nl_elm(10, e);
    if (mat < 1 || mat > static_cast<int>(m.MISO.size())) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. ") << plat::A(w.routine) << plat::A(": material No. ")
                              << plat::I(8, mat) << plat::A(" of element No. ") << plat::I(8, r.i(1))
                              << plat::A(" is not defined")).str());
      ERROR_STOP(2);
    }
    const double emod = m.MISO[static_cast<std::size_t>(mat - 1)].e, nu = m.MISO[static_cast<std::size_t>(mat - 1)].nu;
    thread_local std::vector<double> matrix(3600);
    double* k = matrix.data();
    if (r.i(3) == 30) {
      int status = 0;
      IPRI_STIF_OLD(x, emod, nu, status, k);
    } else if (nl_elm(2, e) == 0) {
      IHEX_STIF_RED(0, e, k);
    } else {
      const int kind = nl_elm(7, e);
      if (kind <= 1 || kind == 4) {
        if (lay_apart(w, e)) {
          const LayApart apart;
          IHEX_STIF_LAY(0, e, i, k);
        } else {
          IHEX_STIF_LAY(0, e, i, k);
        }
      } else if (kind == 2) {
        IHEX_STIF_LIN(option, x, emod, nu, k);
        if (i > 1 && contact_open(e))
          for (int t = 0; t < 3600; ++t) k[t] *= 1.0e-6;
      } else if (kind == 3) {
        IHEX_STIF_JOI(e, emod, k);
      } else {
        std::fill(k, k + 3600, 0.0);
      }
    }
    KA_TERMS(nodes, cnt, k, 60, w.terms[static_cast<std::size_t>(j)]);
  };
  pass.add = [&](int e0, int j0, int n) {
    for (int j = j0; j < j0 + n; ++j) {
      const int e = e0 + (j - j0);
      if (lay_apart(w, e)) IHEX_LAY_AFTER(0, e);
      KA_ADD(w.terms[static_cast<std::size_t>(j)]);
    }
  };
  loop.pass(1, m.NELM, pass);
  IHEX_LAY_ASSEMBLY(false);
  for (const SupelRec& s : m.SUPEL) KA_ASSEMBLE(s.nodes.data(), s.m, s.stiffness.data(), 3 * s.m);
}

// Step 10: the internal forces of the current state out of DLOA: each element's vector into
// its slot of the window, the window's vectors taken out in element order.
void internal_forces(Work& w, int i, bool initial) {
  const YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  {
    // The sections, their layers and free strains stand over the sweep: each is read once (on
    // the run's thread, where the layered elements' forces are formed).
    const IhexRloaHeld held;
    ElementLoop& loop = *w.loop;
    // With construction stages the kernels take the run's stage records: all on its thread.
    // Otherwise the layered elements' sections are taken on the run's thread in element order
    // (an element whose taking stops is formed there, where its own reads make the stop) and
    // their forces formed on any thread.
    const bool staged = !STEPCS_SETS().empty();
    const bool apart = !staged && loop.threads() > 1;
    auto layered_forces = [](int e) { return nl_elm(2, e) > 0 && nl_elm(7, e) != NL_CONTACT; };
    ElementPass pass;
    if (apart)
      pass.prepare = [&](int e, int j) {
        ElementForce& f = w.forces[static_cast<std::size_t>(j)];
        f.taken_ok = false;
        if (w.elements[static_cast<std::size_t>(e - 1)].i(3) != 20 || !layered_forces(e) || contact_open(e)) return;
        try {
          f.taken_ok = IHEX_RLOA_TAKE(e, f.taken);
        } catch (SectionStop&) {
          w.rloa_take_failed[static_cast<std::size_t>(e)] = 1;
        }
      };
    pass.on_caller = [&](int e) {
      if (staged) return true;
      const GelmtRec& r = w.elements[static_cast<std::size_t>(e - 1)];
      return r.i(3) != 20 || (layered_forces(e) && (!apart || w.rloa_take_failed[static_cast<std::size_t>(e)] != 0));
    };
    pass.kernel = [&](int e, int j) {
      ElementForce& f = w.forces[static_cast<std::size_t>(j)];
      f.kept.set = false;
      f.prism = false;
      if (contact_open(e)) return;
      const GelmtRec& r = w.elements[static_cast<std::size_t>(e - 1)];
      if (r.i(3) == 20) {
        const bool taken = apart && f.taken_ok;
        thread_local SectionCurRecord cur;
        bind_kept_force(&f.kept);
        if (taken) bind_section_cur(&cur);
        try {
          if (taken) IHEX_RLOA_TAKEN(e, f.taken);
          else IHEX_RLOA(0, e);
        } catch (...) {
          if (taken) bind_section_cur(nullptr);
          bind_kept_force(nullptr);
          throw;
        }
        if (taken) bind_section_cur(nullptr);
        bind_kept_force(nullptr);
      } else if (r.i(3) == 30) {
        // The prism is elastic: its internal forces are K u.
        IPRI_NOLO_DEC(e, f.nodes, f.f);
        f.prism = true;
      }
    };
    pass.add = [&](int, int j0, int n) {
      for (int j = j0; j < j0 + n; ++j) {
        const ElementForce& f = w.forces[static_cast<std::size_t>(j)];
        if (f.prism) {
          for (int a = 0; a < 15; ++a)
            for (int c = 0; c < 3; ++c) q.DLOA[static_cast<std::size_t>(3 * (f.nodes[a] - 1) + c)] -= f.f[3 * a + c];
        } else {
          add_kept_force(f.kept, q.DLOA);
        }
      }
    };
    loop.pass(1, m.NELM, pass);
  }
  for (const SupelRec& s : m.SUPEL) {
    const int n3 = 3 * s.m;
    for (int k = 0; k < s.m; ++k)
      for (int l = 0; l < 3; ++l)
        w.mdis[static_cast<std::size_t>(3 * k + l)] = q.LDIS[static_cast<std::size_t>(3 * (s.nodes[static_cast<std::size_t>(k)] - 1) + l)];
    for (int r = 0; r < n3; ++r) {
      double v = 0.0;
      for (int c = 0; c < n3; ++c)
        v += s.stiffness[static_cast<std::size_t>(r) + static_cast<std::size_t>(n3) * static_cast<std::size_t>(c)] *
             w.mdis[static_cast<std::size_t>(c)];
      w.mloa[static_cast<std::size_t>(r)] = v;
    }
    for (int k = 0; k < s.m; ++k)
      for (int l = 0; l < 3; ++l)
        q.DLOA[static_cast<std::size_t>(3 * (s.nodes[static_cast<std::size_t>(k)] - 1) + l)] -= w.mloa[static_cast<std::size_t>(3 * k + l)];
  }
  if (initial)
    for (std::size_t t = 0; t < q.DLOA.size(); ++t) q.DLOA[t] -= q.WLOA[t];
  if (NFOUEL() > 0) FOUND_FORCES(i);
}

void print_block_first(const Work& w, const std::array<double, 6>& loads, const std::array<double, 6>& reac) {
  const YqModel& m = YQ_MODEL();
  MessBuf& mb = mess_buf();
  mb.set(1, "     directions:                       X         Y         Z        MX        MY        MZ");
  plat::Line l2, l3, l4, l5;
  l2 << plat::A("     sum node loads   (KN)    ");
  l3 << plat::A("     sum node reaction forces ");
  for (int c = 0; c < 6; ++c) {
    l2 << plat::I(10, rounded(loads[static_cast<std::size_t>(c)]));
    l3 << plat::I(10, rounded(reac[static_cast<std::size_t>(c)]));
  }
  l4 << plat::A("     max node loads   (KN)    ");
  for (int d = 0; d < 3; ++d) l4 << plat::I(10, rounded(w.maxload[static_cast<std::size_t>(d)]));
  l5 << plat::A("     inter./exter. node Nos.  ");
  for (int d = 0; d < 3; ++d) l5 << plat::I(10, w.node[static_cast<std::size_t>(d)]);
  for (int d = 0; d < 3; ++d) l5 << plat::I(10, w.ext[static_cast<std::size_t>(d)]);
  mb.set(2, l2);
  mb.set(3, l3);
  mb.set(4, l4);
  mb.set(5, l5);
  for (int d = 0; d < 3; ++d) {
    const int n = w.node[static_cast<std::size_t>(d)];
    plat::Line l;
    l << plat::A("     node coordinates, node   ");
    for (int c = 0; c < 3; ++c) l << plat::F(10, 3, n >= 1 ? m.node(n)[c] : 0.0);
    l << plat::I(10, n);
    mb.set(6 + d, l);
  }
  plat::Line l9;
  l9 << plat::A("     max node displ.  (mm)    ");
  for (int d = 0; d < 3; ++d) l9 << plat::F(10, 3, static_cast<double>(w.ref[static_cast<std::size_t>(d)]) * 1000.0);
  mb.set(9, l9);
  MESS_PRI(9);
}

void print_block_later(const Work& w, const std::array<double, 6>& loads, const std::array<double, 6>& reac) {
  MessBuf& mb = mess_buf();
  plat::Line l1, l2, l3, l4, l5;
  l1 << plat::A("     sum residual loads       ");
  l2 << plat::A("     sum residual reactions   ");
  for (int c = 0; c < 6; ++c) {
    l1 << plat::I(10, rounded(loads[static_cast<std::size_t>(c)]));
    l2 << plat::I(10, rounded(reac[static_cast<std::size_t>(c)]));
  }
  l3 << plat::A("     max node loads           ");
  l4 << plat::A("     max node displ. (mm)     ");
  l5 << plat::A("     displ. differ.  (mm)     ");
  for (int d = 0; d < 3; ++d) {
    l3 << plat::I(10, rounded(w.maxload[static_cast<std::size_t>(d)]));
    l4 << plat::F(10, 3, static_cast<double>(w.ref[static_cast<std::size_t>(d)]) * 1000.0);
    l5 << plat::F(10, 3, static_cast<double>(w.change[static_cast<std::size_t>(d)]) * 1000.0);
  }
  mb.set(1, l1);
  mb.set(2, l2);
  mb.set(3, l3);
  mb.set(4, l4);
  mb.set(5, l5);
  MESS_PRI(5);
}

// The largest DLOA component per direction, by magnitude (the first node wins a tie), signed.
void max_loads(Work& w) {
  const std::vector<double>& dloa = EQ_SYS().DLOA;
  const int nnod = YQ_MODEL().NNOD;
  w.maxload.fill(0.0f);
  for (int n = 1; n <= nnod; ++n)
    for (int d = 0; d < 3; ++d) {
      const float v = static_cast<float>(dloa[static_cast<std::size_t>(3 * (n - 1) + d)]);
      if (std::fabs(v) > std::fabs(w.maxload[static_cast<std::size_t>(d)])) w.maxload[static_cast<std::size_t>(d)] = v;
    }
}

// How the iterations of one load ended: the runs made, the largest change of the monitored
// displacements in the last one (in the first run, its solve's own increment there) and
// whether it met NDT.
struct IterationEnd {
  int runs = 0;
  float difference = 0.0f;
  bool converged = false;
};

// Runs iterations 1 to NSR for the load scaled by f. correct_first: the first iteration
// starts on a displaced state and takes its internal forces out as the later ones do.
// Returns false when a solve failed (the load-factor search); YQSOL_NLI stops instead.
bool iterate(Work& w, int d, bool initial, double f, bool correct_first, bool stop_on_failure, IterationEnd& end) {
  const YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  MessBuf& mb = mess_buf();
  NliStats& stats = nli_stats();
  const int nsr = NONLI_NSR();
  const float ndt = NONLI_NDT();
  const int wac = NONLI_WAC();
  const std::size_t neq = static_cast<std::size_t>(q.NEQ);
  std::array<double, 6> loads{}, reac{};
  std::string option;
  end = IterationEnd{};
  for (int i = 1; i <= nsr; ++i) {
    end.runs = i;
    mb.blank(1);
    mb.set(2, label_int("     run No.  ", 4, i));
    MESS_PRI(2);
    // The external load, with the water on the foundation faces out of contact.
    const std::vector<double>& fw = FOUND_WLOA();
    for (std::size_t t = 0; t < neq; ++t) q.DLOA[t] = f * (q.LLOA[t] + (fw.empty() ? 0.0 : fw[t]));
    if (wac > 0 && i > 1) {
      std::fill(q.WLOA.begin(), q.WLOA.end(), 0.0);
      for (int e = 1; e <= m.NELM; ++e)
        if (nl_elm(7, e) == 1 && nl_elm(1, e) == 3) IHEX_WPLO(e);
      for (std::size_t t = 0; t < neq; ++t) q.DLOA[t] += f * q.WLOA[t];
    }
    if (initial) {
      std::fill(q.WLOA.begin(), q.WLOA.end(), 0.0);
      for (int e = 1; e <= m.NELM; ++e)
        if (nl_elm(1, e) == 3) IHEX_THLO_NLI(e, i);
      for (std::size_t t = 0; t < neq; ++t) q.DLOA[t] += f * q.WLOA[t];
    }
    if (NCELM() > 0 && i >= 2) CELEM_UPD_VAV();

    auto t0 = clock_type::now();
    std::fill(q.kA.begin(), q.kA.end(), 0.0);
    INTEG_CHE(option);
    assemble(w, i, option);
    FIXC_APPLY();
    stats.t_assembly += since(t0);

    if (i > 1 || correct_first) {
      t0 = clock_type::now();
      internal_forces(w, i, initial);
      stats.t_internal += since(t0);
    }
    for (int r = 1; r <= q.records(); ++r) {
      if (q.bnbcd(r, 6) != 1) continue;
      const int n = q.bnbcd(r, 1);
      for (int dd = 1; dd <= 3; ++dd)
        if (q.bnbcd(r, 2 + dd) > 0) q.DLOA[static_cast<std::size_t>(3 * (n - 1) + dd - 1)] = 0.0;
    }
    LOAD_SUMS(loads);
    if (NFOUEL() > 0) {
      t0 = clock_type::now();
      FOUND_STIF(d, i);
      stats.t_foundation += since(t0);
    }

    int ierr = 0;
    SPMAT_SOL(q.NEQ, q.NNZ, q.kA.data(), q.iA.data(), q.jA.data(), 1, q.DLOA.data(), ierr, q.DDIS.data());
    const SpmatStats& sp = spmat_stats();
    stats.t_analyze += sp.t_analyze;
    stats.t_factor += sp.t_factor;
    stats.t_solve += sp.t_solve;
    ++stats.iterations;
    if (ierr < 0) {
      if (!stop_on_failure) return false;
      mb.set(2, " FEM-analysis failed, subr. " + w.routine);
      ERROR_STOP(2);
    }

    reac.fill(0.0);
    if (q.NFIXD > 0) {
      std::fill(w.rfor.begin(), w.rfor.end(), 0.0);
      for (int t = 0; t < q.NFIXC; ++t) {
        const FixcEntry& fe = q.FIXC[static_cast<std::size_t>(t)];
        w.rfor[static_cast<std::size_t>(fe.ordinal - 1)] += q.DDIS[static_cast<std::size_t>(fe.other - 1)] * fe.value;
      }
      REAC_SUMS(w.rfor.data(), reac);
    }
    for (std::size_t t = 0; t < neq; ++t) q.LDIS[t] += q.DDIS[t];

    bool converged = false;
    if (i == 1) {
      w.ref.fill(0.0f);
      w.node.fill(0);
      for (int n = 1; n <= m.NNOD; ++n)
        for (int dd = 0; dd < 3; ++dd) {
          const float v = static_cast<float>(q.LDIS[static_cast<std::size_t>(3 * (n - 1) + dd)]);
          if (std::fabs(v) >= std::fabs(w.ref[static_cast<std::size_t>(dd)])) {
            w.node[static_cast<std::size_t>(dd)] = n;
            w.ref[static_cast<std::size_t>(dd)] = v;
          }
        }
      max_loads(w);
      GnodeRec g;
      for (int dd = 0; dd < 3; ++dd) {
        w.ext[static_cast<std::size_t>(dd)] = 0;
        if (w.node[static_cast<std::size_t>(dd)] < 1) continue;
        nli_read(NLI_GNODE, w.node[static_cast<std::size_t>(dd)], g, w.label);
        w.ext[static_cast<std::size_t>(dd)] = g.i(2);
      }
      print_block_first(w, loads, reac);
      end.difference = 0.0f;
      for (int dd = 0; dd < 3; ++dd) {
        const int n = w.node[static_cast<std::size_t>(dd)];
        if (n < 1) continue;
        const float moved = static_cast<float>(q.DDIS[static_cast<std::size_t>(3 * (n - 1) + dd)]);
        end.difference = std::max(end.difference, std::fabs(moved));
      }
    } else {
      for (int dd = 0; dd < 3; ++dd) {
        const double cur = q.LDIS[static_cast<std::size_t>(3 * (w.node[static_cast<std::size_t>(dd)] - 1) + dd)];
        w.change[static_cast<std::size_t>(dd)] = static_cast<float>(cur - static_cast<double>(w.ref[static_cast<std::size_t>(dd)]));
        w.ref[static_cast<std::size_t>(dd)] = static_cast<float>(cur);
      }
      max_loads(w);
      print_block_later(w, loads, reac);
      float largest = 0.0f;
      for (float& c : w.change) {
        c = std::fabs(c);
        largest = std::max(largest, c);
      }
      converged = ndt > largest;
      end.difference = largest;
    }
    end.converged = converged;
    if (converged) break;
    if (EBEAR_COUNT() > 0) EBEAR_UPD();
  }
  return true;
}

}  // namespace

void YQSOL_NLI(int design_case, bool initial_state) {
  nli_stats() = NliStats{};
  Work w;
  alloc_work(w, "YQSOL_NLI");
  start_case(design_case);
  IterationEnd end;
  iterate(w, design_case, initial_state, 1.0, false, true, end);
  if (!end.converged) NONLI_NOT_CONVERGED(design_case, case_label(design_case), end.runs, end.difference);
  SolverArrays& ar = YQ_ARRAYS();
  const EqSystem& q = EQ_SYS();
  if (design_case >= 1 && design_case <= ar.gdis_cols)
    std::copy(q.LDIS.begin(), q.LDIS.end(), gdis_col(design_case));
}

void YQSOL_GLF(int design_case, bool initial_state, float& factor) {
  nli_stats() = NliStats{};
  factor = 0.0f;
  Work w;
  alloc_work(w, "YQSOL_GLF");
  start_case(design_case);
  const std::vector<float> glf = NONLI_GLF();
  const int count = std::min(NONLI_GLF_COUNT(), static_cast<int>(glf.size()));
  MessBuf& mb = mess_buf();
  for (int k = 1; k <= count; ++k) {
    const float f = glf[static_cast<std::size_t>(k - 1)];
    IterationEnd end;
    if (!iterate(w, design_case, initial_state, static_cast<double>(f), k > 1, false, end)) {
      mb.blank(1);
      mb.set(2, " FEM-analysis failed for ");
      mb.set(3, (plat::Line() << plat::A(" global safety load factor: ") << plat::F(8, 3, f)).str());
      MESS_PRI(3);
      factor = k > 1 ? glf[static_cast<std::size_t>(k - 2)] : 0.0f;
      return;
    }
    if (!end.converged) NONLI_NOT_CONVERGED(design_case, case_label(design_case), end.runs, end.difference, &f);
  }
  if (count > 0) factor = glf[static_cast<std::size_t>(count - 1)];
}

}  // namespace ktr
