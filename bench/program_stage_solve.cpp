// The equilibrium solution of a construction stage.
//
//   bench_program_stage_solve [--benchmark_filter=...]
//
// AssemblyFixk/<elements>: blocks of 20-node hexahedra fixed on the face x = 0 (n equations
// up to about 10^6); t_assembly (the stage K-matrix of every active element into the pattern),
// t_index (the column index of the fixed equations, once per stage), t_fixk (YQSTP_FIXK, once
// per run), per equation (us_per_eq, flat when the work is linear); at small n also t_literal,
// the row-by-row search of every row above each fixed equation that the index replaces, and
// literal_ratio = t_literal / t_fixk.
// FactorSolve/<elements>: SPMAT_SOL of the assembled stage system (CHOLMOD analysis, factor,
// solve) and a second solve of the same pattern (the analysis kept).
// StageRun/<elements>: the stage loop of 2 step combinations with NONLI NSR=3 over the stages
// S (top pressure), L (short-term load), C (30 days of creep and shrinkage), S (a BC-file that
// moves the supports): seconds per stage, read and write system calls (one per record),
// peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/program_statement.h"
#include "bench/bench_util.h"
#include "platform/units.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/decfi.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_layout.h"
#include "program/common/part_tab.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/yqsol.h"
#include "program/stages/creep_fit.h"
#include "program/stages/stage_sections.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_solve.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "support/solid_model.h"
#include "support/temp_dir.h"
#include "program/drivers/yqsol_man.h"
#include "program/drivers/yqstp_man.h"
#include "program/solver/gload.h"

namespace {

using kbench::Clock;
using kbench::seconds;

// The mesh of about `elements` hexahedra: n x n x n, or longer along x.
testsupport::SolidModel block(int elements) {
  const int n = std::max(1, static_cast<int>(std::cbrt(static_cast<double>(elements))));
  const int nx = std::max(n, elements / (n * n));
  testsupport::SolidModel m = testsupport::brick_mesh(nx, n, n, nx, n, n);
  m.materials = {{3.0e7f, 0.2f, 0.0f, 0.0f, 1.0e-5f}};
  return m;
}

// Every element a plain hexahedron of material 1, active in the stage; the stage numbering.
void activate_all() {
  const int nelm = ktr::YQ_MODEL().NELM;
  ktr::NL_ELM().assign(static_cast<std::size_t>(ktr::NL_ELM_WORDS * nelm), 0);
  for (int e = 1; e <= nelm; ++e) {
    ktr::nl_elm(1, e) = 3;
    ktr::nl_elm(10, e) = 1;
  }
  ktr::CelmStpRec on;
  on.set_i(12, 1);
  on.set_wf(4, 1.0f);
  on.set_wf(21, 1.0f);
  ktr::CELM_STP().assign(static_cast<std::size_t>(nelm), on);
  ktr::stage_node_numbering();
  ktr::YQSTP_PAR();
}

// The supports of the face x = 0 as stage support records.
void supports(const testsupport::SolidModel& m) {
  std::vector<int32_t>& b = ktr::EQ_SYS().BNBCD;
  b.clear();
  for (int k : m.nodes_at(0, 0.0)) b.insert(b.end(), {k, 3, 1, 1, 1, 1, 1, 1});
}

ktr::StageRunRules rules() {
  ktr::StageRunRules r;
  r.routine = "YQSTP_PoT";
  return r;
}

void fresh() {
  ktr::yqsol_reset();
  ktr::stage_tables_reset();
  ktr::stage_mesh_forget();
  ktr::mess_buf().print_unit = 0;
  ktr::mess_buf().screen_flag = std::getenv("BENCH_LISTING") ? 1 : 0;
  ktr::STEPCS_SETS() = {};
  ktr::STEPCS_SETS().push_back(ktr::StepcsRec::defaults());
  ktr::NONLI_NSR() = 0;
}

void AssemblyFixk(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  fresh();
  const testsupport::SolidModel m = block(elements);
  testsupport::write_solid_model(m);
  activate_all();
  supports(m);
  ktr::EqSystem& q = ktr::EQ_SYS();
  double t_asm = 0, t_index = 0, t_fixk = 0, t_literal = -1;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ktr::stage_assemble(1, 1, rules());
    auto t1 = Clock::now();
    ktr::fixk_prepare();
    auto t2 = Clock::now();
    ktr::YQSTP_FIXK();
    auto t3 = Clock::now();
    t_asm = seconds(t0, t1);
    t_index = seconds(t1, t2);
    t_fixk = seconds(t2, t3);
    // The literal search at small sizes, on a fresh assembly.
    if (q.NEQ <= 40000) {
      ktr::stage_assemble(1, 1, rules());
      auto l0 = Clock::now();
      int64_t moved = 0;
      const std::vector<int32_t>& snod = ktr::SNOD_STP();
      for (int r = 1; r <= q.records(); ++r) {
        const int w = snod[static_cast<std::size_t>(q.bnbcd(r, 1) - 1)];
        for (int d = 1; d <= 3; ++d) {
          if (q.bnbcd(r, 2 + d) <= 0) continue;
          const int64_t eq = 3LL * (w - 1) + d;
          for (int64_t i = 1; i < eq; ++i) {
            const int64_t p = ktr::SPMAT_POS(i, eq);
            if (p != 0 && q.kA[static_cast<std::size_t>(p - 1)] != 0.0) {
              ++moved;
              q.kA[static_cast<std::size_t>(p - 1)] = 0.0;
            }
          }
          for (int64_t p = q.iA[static_cast<std::size_t>(eq - 1)] + 1; p < q.iA[static_cast<std::size_t>(eq)]; ++p)
            if (q.kA[static_cast<std::size_t>(p - 1)] != 0.0) {
              ++moved;
              q.kA[static_cast<std::size_t>(p - 1)] = 0.0;
            }
        }
      }
      t_literal = seconds(l0, Clock::now());
      benchmark::DoNotOptimize(moved);
      if (moved != q.NFIXC) state.SkipWithError("the literal search moved other entries");
    }
  }
  state.counters["n_eq"] = static_cast<double>(q.NEQ);
  state.counters["nnz"] = static_cast<double>(q.iA[static_cast<std::size_t>(q.NEQ)] - 1);
  state.counters["fixed_couplings"] = q.NFIXC;
  state.counters["t_assembly"] = t_asm;
  state.counters["t_index"] = t_index;
  state.counters["t_fixk"] = t_fixk;
  state.counters["us_per_eq_assembly"] = 1e6 * t_asm / static_cast<double>(q.NEQ);
  state.counters["us_per_eq_fixk"] = 1e6 * (t_index + t_fixk) / static_cast<double>(q.NEQ);
  if (t_literal >= 0) {
    state.counters["t_literal"] = t_literal;
    state.counters["literal_ratio"] = t_literal / t_fixk;
  }
  state.counters["peak_mb"] = benchmem::peak_mb();
}
BENCHMARK(AssemblyFixk)->Arg(500)->Arg(2000)->Arg(8000)->Arg(27000)->Arg(85000)->Unit(benchmark::kSecond)->Iterations(1);

void FactorSolve(benchmark::State& state) {
  fresh();
  const testsupport::SolidModel m = block(static_cast<int>(state.range(0)));
  testsupport::write_solid_model(m);
  activate_all();
  supports(m);
  ktr::EqSystem& q = ktr::EQ_SYS();
  std::vector<double> b(static_cast<std::size_t>(q.NEQ), 1.0), x(b.size());
  double first = 0, second = 0;
  for (auto _ : state) {
    ktr::spmat_release();
    ktr::stage_assemble(1, 1, rules());
    ktr::fixk_prepare();
    ktr::YQSTP_FIXK();
    int status = 0;
    auto t0 = Clock::now();
    ktr::SPMAT_SOL(q.NEQ, static_cast<int64_t>(q.kA.size()), q.kA.data(), q.iA.data(), q.jA.data(), 1, b.data(), status,
                   x.data());
    auto t1 = Clock::now();
    ktr::SPMAT_SOL(q.NEQ, static_cast<int64_t>(q.kA.size()), q.kA.data(), q.iA.data(), q.jA.data(), 1, b.data(), status,
                   x.data());
    auto t2 = Clock::now();
    if (status != 0) state.SkipWithError("solve failed");
    first = seconds(t0, t1);
    second = seconds(t1, t2);
  }
  const ktr::SpmatStats& s = ktr::spmat_stats();
  state.counters["n_eq"] = static_cast<double>(q.NEQ);
  state.counters["t_first_solve"] = first;
  state.counters["t_second_solve"] = second;
  state.counters["t_factor"] = s.t_factor;
  state.counters["t_solve"] = s.t_solve;
  state.counters["t_analyze_kept"] = s.t_analyze;
  state.counters["peak_mb"] = benchmem::peak_mb();
}
BENCHMARK(FactorSolve)->Arg(1000)->Arg(8000)->Unit(benchmark::kSecond)->Iterations(1);

// The model sections for the stage loop: none cut from the elements (the DEC-file and the
// STEP files hold no design sections).
class NoSections : public ktr::StageSections, public ktr::OlcSource {
 public:
  int nodes = 0;
  int count() override { return 0; }
  void get(int, std::string_view) override {}
  void put(int, std::string_view) override {}
  int find(std::string_view, int, int, std::string_view) override { return 0; }
  bool present() const override { return true; }
  int section_count() const override { return 0; }
  int node_count() const override { return nodes; }
  int section_pfh(std::string_view, int, int, std::string_view, ktr::OlcSection&) override { return 0; }
  void section_global(int, ktr::OlcSection&) override {}
  void node(int k, ktr::OlcNode& n) override {
    n = ktr::OlcNode{};
    n.super = 1;
    n.inode = k;
    n.ext = k;
  }
};

long io_calls(const char* which) {
  std::FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return 0;
  char key[64];
  long v = 0, out = 0;
  while (std::fscanf(f, "%63s %ld", key, &v) == 2)
    if (std::string_view(key) == which) out = v;
  std::fclose(f);
  return out;
}

void StageRun(benchmark::State& state) {
  // The DEC-file, the STEP files and the BC-file in a folder of their own.
  testsupport::TempDir dir;
  testsupport::ChdirGuard in(dir.path());
  fresh();
  ktr::STEPCS_SETS().clear();
  testsupport::SolidModel m = block(static_cast<int>(state.range(0)));
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    const auto& x = m.nodes[k];
    const int cx = x[0] == 0.0, cy = x[1] == 0.0, cz = x[2] == 0.0;
    if (cx + cy + cz > 0) m.supports.push_back({static_cast<int>(k) + 1, cx, cy, cz});
  }
  testsupport::write_solid_model(m);
  const ktr::YqModel& ym = ktr::YQ_MODEL();
  double zmax = 0;
  for (const auto& x : m.nodes) zmax = std::max(zmax, x[2]);
  // Top pressures of load cases 1 and 2.
  for (std::size_t e = 0; e < m.elements.size(); ++e) {
    if (m.nodes[static_cast<std::size_t>(m.elements[e].nodes[16] - 1)][2] != zmax) continue;
    for (int lc = 1; lc <= 2; ++lc) {
      ktr::BeuslRec r;
      r.set_i(1, lc);
      r.set_i(2, 1);
      r.set_i(4, static_cast<int>(e) + 1);
      r.set_i(6, 1);
      for (int j = 1; j <= 8; ++j) r.set_d(j, 100.0 / lc);
      plat::unit_write_rec(ktr::NLI_BEUSL, ++ktr::YQ_MODEL().n_beusl, r.b.data(), ktr::BeuslRec::BYTES);
    }
  }
  // The BC-file of stage 4: the top face held in z, the bottom released.
  {
    std::ofstream bc("bench_release.bc");
    char b[200];
    for (std::size_t k = 0; k < m.nodes.size(); ++k) {
      const auto& x = m.nodes[k];
      if (x[2] != 0.0 && x[2] != zmax) continue;
      std::snprintf(b, sizeof b, "BNBCD   %16.8E%16.8E%16.8E%16.8E\n        %16.8E%16.8E%16.8E%16.8E\n",
                    static_cast<double>(k + 1), 3.0, x[0] == 0.0 ? 1.0 : 0.0, x[1] == 0.0 ? 1.0 : 0.0, x[2] == zmax ? 1.0 : 0.0,
                    0.0, 0.0, 0.0);
      bc << b;
    }
  }
  ktr::NL_ELM().assign(static_cast<std::size_t>(ktr::NL_ELM_WORDS * ym.NELM), 0);
  for (int e = 1; e <= ym.NELM; ++e) {
    ktr::nl_elm(1, e) = 3;
    ktr::nl_elm(10, e) = 1;
  }
  ktr::YQ_ARRAYS().IXNOD.assign(static_cast<std::size_t>(ym.NNOD), 0);
  ktr::YQ_NODE_TAB() = {};
  for (int k = 1; k <= ym.NNOD; ++k) {
    ktr::YQ_ARRAYS().IXNOD[static_cast<std::size_t>(k - 1)] = k;
    ktr::YQ_NODE_TAB().int_of_ext.push_back(k);
    const double* c = ym.node(k);
    ktr::YQ_NODE_TAB().coords.push_back({c[0], c[1], c[2]});
  }
  ktr::YQ_NELEM() = ym.NELM;
  NoSections sections;
  sections.nodes = ym.NNOD;
  ktr::PART_TAB() = {};
  ktr::set_olc_source(&sections);
  ktr::set_stage_sections(&sections);
  ktr::decfi_settings().mode = 1;
  ktr::decfi_settings().name = "BENCH";
  ktr::DEMOD_CR1();

  // The combination factors and the creep data every element takes at its creep stage.
  ktr::StageSolutionHooks hooks, plain;
  plain.lcfac = hooks.lcfac = [](int bas, int& nb) {
    nb = 0;
    ktr::SolverArrays& ar = ktr::YQ_ARRAYS();
    ar.FLAG.assign(4, 0);
    ar.RFAC.assign(4, 0.0f);
    ar.FLAG[static_cast<std::size_t>(bas - 1)] = 1;
    ar.RFAC[static_cast<std::size_t>(bas - 1)] = 1.0f;
  };
  std::map<std::string, double> per_stage;
  auto timed = [&](const std::string& name, auto&& f) {
    const auto t0 = Clock::now();
    ktr::set_stage_solution_hooks(&plain);
    f();
    ktr::set_stage_solution_hooks(&hooks);
    per_stage[name] += seconds(t0, Clock::now());
  };
  hooks.pot = [&](int cs) { timed(cs == 1 ? "S1" : "S4", [&] { ktr::YQSTP_PoT(cs); }); };
  hooks.llo = [&](int k) { timed("L2", [&] { ktr::YQSTP_LLO(k); }); };
  hooks.cas = [&](int k) {
    for (ktr::CelmStpRec& w : ktr::CELM_STP()) {
      w.set_i(0, 1);
      w.set_wf(2, 1.5f);
      w.set_wf(3, 1.5f);
      w.set_wf(5, 2.7f);
      w.set_wf(6, 500.0f);
      w.set_wf(7, 800.0f);
      w.set_wf(14, 28.0f);
      w.set_wf(15, 28.0f);
    }
    timed("C3", [&] { ktr::YQSTP_CaS(k); });
  };
  ktr::set_stage_solution_hooks(&hooks);
  for (const char* l : {"STEPFI NF=BENCHST", "STEPCS CS=1 TYPE=S DAY=0 STORE=1,2", "STEPCS CS=2 TYPE=L DAY=0 STORE=1,2",
                        "STEPCS CS=3 TYPE=C DAY=30 STORE=1,2", "STEPCS CS=4 TYPE=S DAY=30 STORE=1,2", "STEPEL CS=1 ELS=0 SHA=5.0E-5 SHC=3.0E-4",
                        "STEPEL CS=4 BCFILE=bench_release.bc", "STEPCO CS=1 IDA=1 IDD=2 BAS=1",
                        "STEPCO CS=2 IDA=1 IDD=2 BAS=2", "STEPCO CS=1 IDA=3 IDD=4 BAS=1", "STEPCO CS=2 IDA=3 IDD=4 BAS=2 LF=2"})
    kbench::statement(l);
  ktr::NONLI_NSR() = 3;
  ktr::YQSTP_INI();
  benchmem::reset_peak();
  const long r0 = io_calls("syscr:"), w0 = io_calls("syscw:");
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ktr::YQSTP_MAN();
    total = seconds(t0, Clock::now());
  }
  ktr::set_stage_solution_hooks(nullptr);
  ktr::YQSTP_CLO();
  state.counters["n_eq"] = 3.0 * ktr::NSNOD();
  state.counters["t_loop"] = total;
  for (const auto& [name, t] : per_stage) state.counters["t_" + name] = t / 2.0;   // per combination
  state.counters["read_calls"] = static_cast<double>(io_calls("syscr:") - r0);
  state.counters["write_calls"] = static_cast<double>(io_calls("syscw:") - w0);
  state.counters["peak_mb"] = benchmem::peak_mb();
  ktr::set_olc_source(nullptr);
  ktr::set_stage_sections(nullptr);
  ktr::NONLI_NSR() = 0;
}
BENCHMARK(StageRun)->Arg(1000)->Arg(8000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
