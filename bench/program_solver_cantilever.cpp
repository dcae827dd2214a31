// The in-house solver's linear road on a cantilever of 20-node hexahedra: x 0..10, a 1 x 1
// section, E 3.0E7, nu 0.2, the root fixed, -100 kN spread over the tip nodes, through the
// program's own input path (.NLI records, GLOAD_DEC, YQSOL_PRE, YQSOL_LIN as YQSOL_MAN calls
// them), with 1 and with 200 right-hand sides (load cases 2..200 scale the tip load).
//
//   bench_program_solver_cantilever [--mesh=NX,NY,NZ] [--rhs=1,200] [--analyze-only] [--no-floor]
//                                                                       (default 80,8,8)
//
// Reported: tip_uz (mean tip z, m), disp_hash (a 32-bit hash of every displacement's bits, to
// compare runs at any N and builds), dof, nnz_K, nnz_L (entries of the factor), peak_rss_mb
// (the process's peak resident memory from the model on the scratch files to the solution),
// t_setup (element table, solution arrays, GLOAD_DEC, YQSOL_PRE), t_assembly, t_analyze (on
// two threads or more the analysis runs beside the assembly: the wait for it after the
// assembly; t_analyze_ahead its own time), t_factor, t_solve, t_whole and cpu_whole (the process's CPU time over the road), and
// floor_ratio: the whole linear road over a bare CHOLMOD analysis, CHOLMOD's own supernodal
// factorisation and its solution of the same matrix and right-hand sides on one thread in the
// same run (t_bare; t_bare_factor its factorisation, factor_vs_bare t_factor over it). The
// road runs on the design threads (KESTRUN_THREADS): the element loops, the factorisation and
// the blocks of right-hand sides; every BLAS call on one thread. Run it at 1 and at N.
//
// --analyze-only stops after the set-up, the assembly and the analysis of the road (no
// factorisation, one right-hand side) and forecasts the whole run's peak: the resident memory
// after the analysis plus what the factorisation adds (the factor's stored values from the
// symbolic factor, the matrix values in the factor's order and CHOLMOD's work space), reported
// as forecast_peak_mb beside stored_values, factor_mb, rss_analysed_mb and the run's own
// peak_rss_mb. It sizes a mesh before a machine is asked for the memory of the whole run.
// --no-floor leaves the bare CHOLMOD solution out (no t_bare, no floor_ratio): on the largest
// meshes it would double the time of a run that is there for its memory.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/run_exit.h"
#include "platform/sparse_spd.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/solver/nl_elm_cre.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/solver/element_kernels.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/solver/gload.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "bench/bench_util.h"
#include "support/solid_model.h"
#include "program/drivers/yqsol_man.h"

#include "platform/blas.h"

namespace {

int g_nx = 80, g_ny = 8, g_nz = 8;
std::vector<int> g_rhs = {1, 200};
bool g_analyze_only = false, g_floor = true;

using benchmem::peak_mb;
using benchmem::reset_peak;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's CPU time, all threads.
double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

constexpr double kMiB = 1024.0 * 1024.0;

// The cantilever on the scratch files with nrhs load cases (case lc: lc times the tip load),
// then the road's set-up as YQSOL_MAN runs it; the tip nodes. The peak memory starts anew
// before the set-up; t_setup is its time.
double t_setup_cpu = 0.0;   // the CPU time of the last set_up's timed part

std::vector<int> set_up(int nrhs, double& t_setup) {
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

  const double t0 = now(), c0 = cpu_now();
  ktr::ELTAB_INI();
  ktr::NL_ELM_CRE();
  ktr::yqsol_solution_arrays();
  ktr::GLOAD_DEC();
  ktr::YQSOL_PRE();
  t_setup = now() - t0;
  t_setup_cpu = cpu_now() - c0;
  return tip;
}

// The set-up, assembly and analysis of the linear road at the mesh, and the forecast of its
// peak (see above).
void run_analysis(benchmark::State& state) {
  for (auto _ : state) {
    double t_setup = 0.0;
    set_up(1, t_setup);
    const double t1 = now();
    ktr::yqsol_lin_stiffness();
    ktr::FIXC_APPLY();
    const double t2 = now();
    const ktr::EqSystem& q = ktr::EQ_SYS();
    plat::SparseSpdSolver s;
    if (s.analyze(q.NEQ, q.iA.data(), q.jA.data()) != 0) state.SkipWithError("analysis failed");
    const double t3 = now();
    const double peak = peak_mb();
    reset_peak();   // the peak starts again at the resident memory now
    const double analysed = peak_mb();
    const double adds = static_cast<double>(s.factorize_bytes()) / kMiB;

    state.counters["dof"] = static_cast<double>(q.NEQ);
    state.counters["nnz_K"] = static_cast<double>(q.NNZ);
    state.counters["nnz_L"] = static_cast<double>(s.factor_entries());
    state.counters["stored_values"] = static_cast<double>(s.stored_values());
    state.counters["factor_mb"] = 8.0 * static_cast<double>(s.stored_values()) / kMiB;
    state.counters["rss_analysed_mb"] = analysed;
    state.counters["factorize_adds_mb"] = adds;
    state.counters["forecast_peak_mb"] = analysed + adds;
    state.counters["peak_rss_mb"] = peak;
    state.counters["t_setup"] = t_setup;
    state.counters["t_assembly"] = t2 - t1;
    state.counters["t_analyze"] = t3 - t2;
    s.release();
    ktr::yqsol_reset();
    plat::unit_close_all();
  }
}

void run(benchmark::State& state, int nrhs) {
  for (auto _ : state) {
    double t_setup = 0.0;
    const std::vector<int> tip = set_up(nrhs, t_setup);
    const double t1 = now(), t0 = t1 - t_setup;
    const double c1 = cpu_now();
    ktr::YQSOL_LIN();
    const double t2 = now();
    const double cpu = cpu_now() - c1;
    const double peak = peak_mb();
    const ktr::SpmatStats sp = ktr::spmat_stats();
    const ktr::LinStats ls = ktr::lin_stats();

    double tip_uz = 0.0;
    for (int k : tip) tip_uz += ktr::gdis_col(1)[3 * (k - 1) + 2];
    tip_uz /= static_cast<double>(tip.size());
    // The displacements' bits, every load case (FNV-1a, 32 bits: exact as a counter).
    std::uint32_t hash = 2166136261u;
    for (double v : ktr::YQ_ARRAYS().GDIS) {
      std::uint64_t w;
      std::memcpy(&w, &v, sizeof w);
      for (int b = 0; b < 8; ++b) hash = (hash ^ static_cast<std::uint32_t>((w >> (8 * b)) & 0xffu)) * 16777619u;
    }

    // The floor: CHOLMOD alone on the same matrix and right-hand sides (the analysis the road
    // keeps is freed first, so the two never hold memory at once).
    ktr::spmat_release();
    const ktr::EqSystem& q = ktr::EQ_SYS();
    std::vector<double> x(ktr::YQ_ARRAYS().GLOA.size());
    const double b0 = now();
    double bare_factor = 0.0;
    if (g_floor) {
      plat::SparseSpdSolver s;
      s.set_reference_factorisation(true);
      s.set_threads(1);
      bool ok = s.analyze(q.NEQ, q.iA.data(), q.jA.data()) == 0;
      const double f0 = now();
      ok = ok && s.factorize(q.kA.data()) == 0;
      bare_factor = now() - f0;
      if (!ok || s.solve(nrhs, ktr::YQ_ARRAYS().GLOA.data(), x.data()) != 0)
        state.SkipWithError("bare CHOLMOD solution failed");
    }
    const double bare = now() - b0;

    state.counters["tip_uz"] = tip_uz;
    state.counters["disp_hash"] = static_cast<double>(hash);
    state.counters["dof"] = static_cast<double>(q.NEQ);
    state.counters["nnz_K"] = static_cast<double>(q.NNZ);
    state.counters["nnz_L"] = static_cast<double>(sp.factor_entries);
    state.counters["peak_rss_mb"] = peak;
    state.counters["t_setup"] = t1 - t0;
    state.counters["t_assembly"] = ls.t_assembly;
    state.counters["t_analyze"] = sp.t_analyze;
    state.counters["t_analyze_ahead"] = sp.t_analyze_ahead;
    state.counters["t_factor"] = sp.t_factor;
    state.counters["t_solve"] = sp.t_solve;
    state.counters["t_whole"] = t2 - t0;
    state.counters["cpu_whole"] = cpu + t_setup_cpu;
    state.counters["threads"] = plat::thread_policy().design_threads;
    if (g_floor) {
      state.counters["t_bare"] = bare;
      state.counters["t_bare_factor"] = bare_factor;
      state.counters["factor_vs_bare"] = sp.t_factor / bare_factor;
      state.counters["floor_ratio"] = (t2 - t0) / bare;
    }
    state.counters["solver_mb"] = static_cast<double>(sp.memory_kb) / 1024.0;
    using Threads = int (*)();
    const auto blas_threads = reinterpret_cast<Threads>(plat::lapack_symbol("openblas_get_num_threads"));
    state.counters["blas_threads"] = blas_threads ? blas_threads() : 0;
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
    } else if (std::strcmp(argv[i], "--no-floor") == 0) {
      g_floor = false;
    } else if (std::strcmp(argv[i], "--analyze-only") == 0) {
      g_analyze_only = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(rest.size());
  const std::string mesh = std::to_string(g_nx) + "x" + std::to_string(g_ny) + "x" + std::to_string(g_nz);
  if (g_analyze_only) {
    benchmark::RegisterBenchmark(("cantilever/" + mesh + "/analyze-only").c_str(), run_analysis)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    g_rhs.clear();
  }
  for (int r : g_rhs) {
    const std::string name = "cantilever/" + mesh + "/rhs:" + std::to_string(r);
    benchmark::RegisterBenchmark(name.c_str(), [r](benchmark::State& s) { run(s, r); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
