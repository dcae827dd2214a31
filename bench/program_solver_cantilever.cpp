// The in-house solver's linear road on a cantilever of 20-node hexahedra: x 0..10, a 1 x 1
// section, E 3.0E7, nu 0.2, the root fixed, -100 kN spread over the tip nodes, through the
// program's own input path (.NLI records, GLOAD_DEC, YQSOL_PRE, YQSOL_LIN as YQSOL_MAN calls
// them), with 1 and with 200 right-hand sides (load cases 2..200 scale the tip load).
//
//   bench_program_solver_cantilever [--mesh=NX,NY,NZ] [--rhs=1,200]   (default 80,8,8)
//
// Reported: tip_uz (mean tip z, m), dof, nnz_K, nnz_L (entries of the factor), peak_rss_mb (the
// process's peak resident memory from the model on the scratch files to the solution),
// t_setup (element table, solution arrays, GLOAD_DEC, YQSOL_PRE), t_assembly, t_analyze,
// t_factor, t_solve, and floor_ratio: the whole linear road over a bare CHOLMOD analysis,
// factorisation and solution of the same matrix and right-hand sides in the same run. BLAS
// and CHOLMOD run on one thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/run_exit.h"
#include "platform/sparse_spd.h"
#include "platform/units.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/solver/element_kernels.h"
#include "program/solver/eltab.h"
#include "program/solver/eqsys.h"
#include "program/solver/gload.h"
#include "program/solver/solver_arrays.h"
#include "program/solver/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "bench/bench_util.h"
#include "support/solid_model.h"

extern "C" int openblas_get_num_threads() __attribute__((weak));

namespace {

int g_nx = 80, g_ny = 8, g_nz = 8;
std::vector<int> g_rhs = {1, 200};

using benchmem::peak_mb;
using benchmem::reset_peak;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void run(benchmark::State& state, int nrhs) {
  for (auto _ : state) {
    ktr::yqsol_reset();
    ktr::dec_counters() = ktr::DecCounters{};
    testsupport::SolidModel m = testsupport::brick_mesh(g_nx, g_ny, g_nz, 10.0, 1.0, 1.0);
    for (int k : m.nodes_at(0, 0.0)) m.supports.push_back({k, 1, 1, 1});
    const std::vector<int> tip = m.nodes_at(0, 10.0);
    for (int lc = 1; lc <= nrhs; ++lc)
      for (int k : tip)
        m.node_loads.push_back({lc, k, 0, {0.0, 0.0, -100.0 * lc / static_cast<double>(tip.size())}, {0, 0, 0}});
    testsupport::write_solid_model(m);
    testsupport::set_load_cases(nrhs);
    ktr::mess_buf().print_unit = 0;
    m = testsupport::SolidModel{};
    reset_peak();

    const double t0 = now();
    ktr::ELTAB_INI();
    ktr::NL_ELM_CRE();
    ktr::yqsol_solution_arrays();
    ktr::GLOAD_DEC();
    ktr::YQSOL_PRE();
    const double t1 = now();
    ktr::YQSOL_LIN();
    const double t2 = now();
    const double peak = peak_mb();
    const ktr::SpmatStats sp = ktr::spmat_stats();
    const ktr::LinStats ls = ktr::lin_stats();

    double tip_uz = 0.0;
    for (int k : tip) tip_uz += ktr::gdis_col(1)[3 * (k - 1) + 2];
    tip_uz /= static_cast<double>(tip.size());

    // The floor: CHOLMOD alone on the same matrix and right-hand sides (the analysis the road
    // keeps is freed first, so the two never hold memory at once).
    ktr::spmat_release();
    const ktr::EqSystem& q = ktr::EQ_SYS();
    std::vector<double> x(ktr::YQ_ARRAYS().GLOA.size());
    const double b0 = now();
    {
      plat::SparseSpdSolver s;
      if (s.analyze(q.NEQ, q.iA.data(), q.jA.data()) != 0 || s.factorize(q.kA.data()) != 0 ||
          s.solve(nrhs, ktr::YQ_ARRAYS().GLOA.data(), x.data()) != 0)
        state.SkipWithError("bare CHOLMOD solution failed");
    }
    const double bare = now() - b0;

    state.counters["tip_uz"] = tip_uz;
    state.counters["dof"] = static_cast<double>(q.NEQ);
    state.counters["nnz_K"] = static_cast<double>(q.NNZ);
    state.counters["nnz_L"] = static_cast<double>(sp.factor_entries);
    state.counters["peak_rss_mb"] = peak;
    state.counters["t_setup"] = t1 - t0;
    state.counters["t_assembly"] = ls.t_assembly;
    state.counters["t_analyze"] = sp.t_analyze;
    state.counters["t_factor"] = sp.t_factor;
    state.counters["t_solve"] = sp.t_solve;
    state.counters["t_whole"] = t2 - t0;
    state.counters["t_bare"] = bare;
    state.counters["floor_ratio"] = (t2 - t0) / bare;
    state.counters["solver_mb"] = static_cast<double>(sp.memory_kb) / 1024.0;
    state.counters["blas_threads"] = openblas_get_num_threads ? openblas_get_num_threads() : 0;
    ktr::yqsol_reset();
    plat::unit_close_all();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--mesh=", 7) == 0) {
      if (std::sscanf(argv[i] + 7, "%d,%d,%d", &g_nx, &g_ny, &g_nz) != 3) {
        std::fprintf(stderr, "--mesh=NX,NY,NZ\n");
        return 2;
      }
    } else if (std::strncmp(argv[i], "--rhs=", 6) == 0) {
      g_rhs.clear();
      for (const char* p = argv[i] + 6; *p;) {
        g_rhs.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(rest.size());
  for (int r : g_rhs) {
    const std::string name = "cantilever/" + std::to_string(g_nx) + "x" + std::to_string(g_ny) + "x" +
                             std::to_string(g_nz) + "/rhs:" + std::to_string(r);
    benchmark::RegisterBenchmark(name.c_str(), [r](benchmark::State& s) { run(s, r); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
