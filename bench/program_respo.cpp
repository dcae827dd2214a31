// RESPO, the layered section response of the design run: solutions per second on one core.
//
//   bench_program_respo [--benchmark_filter=...]
//
// A 0.40 m section of B45 concrete (NS3473) on N_LAY = 40 concrete layers with 8 rebar layers
// (0, 90, 45 and 135 degrees at each face), one design case per kind:
//   Uncracked/..   SLS, membrane compression with small moments (every layer compressed);
//   Cracked/..     SLS, biaxial bending with twist and a little membrane force (cracked);
//   Water/..       ULS in bending with a water pressure in the cracks (two passes);
//   Stl/..         ULS with STFOR data and shear forces (the additional membrane forces from
//                  shear in every step).
// Counters: solutions_per_s (wall clock) and solutions_per_cpu_s (the thread's CPU time, the
// figure per core on a shared machine), it_per_solution (Newton steps, all passes and attempts),
// fallback_rate (the share that needed the 1 cm fallback), allocs_per_solution (operator new
// calls inside RESPO), and anchor_ratio: the time of a solution over that of a bare loop of
// the same layer-law calls (CMPRO_STR twice a concrete layer and REBAR_STR once a rebar layer,
// it_per_solution times), run on the same section in the same process; process_cpu_ratio, the
// process's CPU time over the thread's while the solutions run (1 when no other thread of the
// process spins beside it, as an idle BLAS pool would), and threads, those of the process.
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "bench/bench_util.h"
#include "bench/program_statement.h"
#include "program/checks/design_records.h"
#include "program/checks/respo.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/run/messages.h"
#include "tests/program/checks/checks_fixture.h"

namespace {

std::atomic<long long>& g_news = benchmem::news();

}  // namespace

BENCH_COUNTING_NEW

namespace {

using benchmem::thread_cpu;

double process_cpu() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

int process_threads() {
  DIR* d = opendir("/proc/self/task");
  if (!d) return 0;
  int n = 0;
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}


constexpr float kH = 0.40f;
constexpr int kLayers = 40;

// The section and its four design cases, made as the section-check tests make them.
class Model : public ktr::checktest::Section {
 public:
  Model() {
    SetUp();
    section(kH, ktr::checktest::eight_layers(0.16));
    kbench::statement("STFOR ID=1 MMAX=100 MMIN=-100");
    cases({{ktr::LS_SLS}, {ktr::LS_SLS}, {ktr::LS_ULS}, {ktr::LS_ULS, 1}});
    ktr::DEPAR_BLOCK().word(ktr::DeparBlock::kNLay) = kLayers;
    ktr::dres::set_f(dres(3), ktr::dres::kWater, 200.0f);
    ktr::mess_buf().print_unit = 0;
  }
  ~Model() override { TearDown(); }
  void TestBody() override {}
};

struct Kind {
  int dc;
  float F[8];
};
const Kind kKinds[] = {
    {1, {-2000, -1000, 300, 20, -10, 5, 0, 0}},
    {2, {-200, -100, 50, 150, 100, 40, 0, 0}},
    {3, {-300, 0, 0, 180, 0, 0, 0, 0}},
    {4, {-300, -100, 30, 150, 60, 20, 250, 120}},
};

// The bare loop: the layer laws a Newton step calls, at the strains of the solution.
double anchor_seconds(const float u[6], int steps) {
  const ktr::LayeredSection& s = ktr::respo_work().sec;
  const double tl = static_cast<double>(s.hc) / s.n;
  ktr::ConcreteResult cr{};
  ktr::RebarResult rr{};
  double sink = 0.0;
  const auto t0 = kbench::Clock::now();
  for (int k = 0; k < steps; ++k) {
    for (int i = 0; i < s.n; ++i) {
      const double z = -0.5 * s.hc + (i + 0.5) * tl;
      const float e1 = static_cast<float>(u[0] - u[3] * z), e2 = static_cast<float>(u[1] - u[4] * z);
      int st = 0;
      ktr::CMPRO_STR(s.concrete_set, s.ls, 0.0f, e1, e2, st, cr);
      sink += cr[0];
      ktr::CMPRO_STR(s.concrete_set, s.ls, 0.0f, e2, e1, st, cr);
      sink += cr[0];
    }
    for (int i = 0; i < s.nr; ++i) {
      const ktr::SteelLayer& l = s.rebar[i];
      const double cc = l.c * l.c, ss = l.s * l.s, cs = l.c * l.s;
      const float e = static_cast<float>(u[0] * cc + u[1] * ss + u[2] * cs - l.x3 * (u[3] * cc + u[4] * ss + u[5] * cs));
      ktr::REBAR_STR(l.set, s.ls, e, rr);
      sink += rr[0];
    }
  }
  const double t = kbench::seconds(t0, kbench::Clock::now());
  benchmark::DoNotOptimize(sink);
  return t;
}

void Respo(benchmark::State& state, int which) {
  Model model;
  const Kind& kind = kKinds[which];
  ktr::design_case_current(kind.dc);
  int status = 0;
  float strains[12], values[8];
  long long solutions = 0, steps = 0, fallbacks = 0, news = 0;
  double t_respo = 0.0;
  const double c0 = thread_cpu(), p0 = process_cpu();
  for (auto _ : state) {
    const long long n0 = g_news.load(std::memory_order_relaxed);
    const auto t0 = kbench::Clock::now();
    ktr::RESPO(kind.dc, kind.F, status, strains, values);
    t_respo += kbench::seconds(t0, kbench::Clock::now());
    news += g_news.load(std::memory_order_relaxed) - n0;
    if (status != 0) {
      state.SkipWithError("RESPO did not converge");
      break;
    }
    ++solutions;
    steps += ktr::respo_work().iterations;
    fallbacks += ktr::respo_work().fallback ? 1 : 0;
  }
  const double t_cpu = thread_cpu() - c0, p_cpu = process_cpu() - p0;
  if (solutions == 0) return;
  const double per = static_cast<double>(steps) / static_cast<double>(solutions);
  // The anchor over as many steps as 1000 solutions take.
  const int anchor_steps = static_cast<int>(std::lround(per * 1000.0));
  const double t_anchor = anchor_seconds(strains + 6, anchor_steps) / 1000.0;
  const double t_one = t_respo / static_cast<double>(solutions);
  state.counters["solutions_per_s"] = 1.0 / t_one;
  state.counters["solutions_per_cpu_s"] = static_cast<double>(solutions) / t_cpu;
  state.counters["it_per_solution"] = per;
  state.counters["fallback_rate"] = static_cast<double>(fallbacks) / static_cast<double>(solutions);
  state.counters["allocs_per_solution"] = static_cast<double>(news) / static_cast<double>(solutions);
  state.counters["anchor_ratio"] = t_one / t_anchor;
  state.counters["process_cpu_ratio"] = p_cpu / t_cpu;
  state.counters["threads"] = process_threads();
  state.counters["n_lay"] = ktr::respo_work().sec.n;
  state.counters["rebar_layers"] = ktr::respo_work().sec.nr;
}
BENCHMARK_CAPTURE(Respo, Uncracked, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Respo, CrackedBiaxialTwist, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Respo, WaterPass, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Respo, Stl, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
