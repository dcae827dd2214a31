// Calls per second of the 15-node prism's kernels on a distorted prism: the stiffness with the
// six- and twelve-point rules (the assembly runs one per prism: 2*10^5 prisms in a 10^6-DOF
// model), the acceleration load and the face traction load. The anchor, in the same run and
// on the same points, is the plain dense product: B (6 x 45) and D (6 x 6) per point, D B,
// then all 45 x 45 entries of B^T (D B); its matrix is checked against the kernel's before
// anything is timed. Each stiffness benchmark reports the kernel's calls/s (items_per_second),
// the anchor's and their ratio, and every benchmark the heap allocations per call (target 0).
// Target: at least 50,000 six-point stiffnesses per second per core.
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "bench/bench_util.h"
#include "program/elements/ipri.h"
#include "program/elements/ipri_geom.h"
#include "program/elements/ipri_tables.h"
#include "program/femodel/solver_model.h"

namespace {

std::atomic<long long>& g_allocs = benchmem::news();

}  // namespace

BENCH_COUNTING_NEW

namespace {

using namespace ktr;

constexpr double kNat[15][3] = {{1, 0, -1},   {0.5, 0.5, -1}, {0, 1, -1},  {0, 0.5, -1},
                                {0, 0, -1},   {0.5, 0, -1},   {1, 0, 0},   {0, 1, 0},
                                {0, 0, 0},    {1, 0, 1},      {0.5, 0.5, 1}, {0, 1, 1},
                                {0, 0.5, 1},  {0, 0, 1},      {0.5, 0, 1}};

std::vector<double> prism() {
  std::vector<double> x(45);
  for (int n = 0; n < 15; ++n) {
    const double xi = kNat[n][0], eta = kNat[n][1], z = kNat[n][2];
    x[3 * n] = 2.0 * xi + 0.3 * eta + 0.1 * z + 0.15 * xi * eta;
    x[3 * n + 1] = 1.5 * eta - 0.2 * xi + 0.1 * xi * z;
    x[3 * n + 2] = 1.2 * z + 0.2 * xi - 0.1 * eta;
  }
  return x;
}

// The anchor: B and D formed whole, D B, then every entry of B^T (D B) w det J.
template <std::size_t P>
void naive_stiffness(const IpriDer<P>& der, const double* w, const double* x, double e,
                     double nu, double* k) {
  const ipri_detail::Iso iso(e, nu);
  double d[6][6] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d[i][j] = i == j ? iso.c : iso.lam;
  for (int i = 3; i < 6; ++i) d[i][i] = iso.mu;
  for (int i = 0; i < 3600; ++i) k[i] = 0;
  for (int p = 0; p < static_cast<int>(P); ++p) {
    double dn[3][15];
    const double s = ipri_detail::cartesian(der, p, x, dn) * w[p];
    double b[6][45] = {};
    for (int n = 0; n < 15; ++n) {
      b[0][3 * n] = dn[0][n];
      b[1][3 * n + 1] = dn[1][n];
      b[2][3 * n + 2] = dn[2][n];
      b[3][3 * n] = dn[1][n];
      b[3][3 * n + 1] = dn[0][n];
      b[4][3 * n] = dn[2][n];
      b[4][3 * n + 2] = dn[0][n];
      b[5][3 * n + 1] = dn[2][n];
      b[5][3 * n + 2] = dn[1][n];
    }
    double db[6][45];
    for (int i = 0; i < 6; ++i)
      for (int c = 0; c < 45; ++c) {
        double t = 0;
        for (int j = 0; j < 6; ++j) t += d[i][j] * b[j][c];
        db[i][c] = t;
      }
    for (int c = 0; c < 45; ++c)
      for (int r = 0; r < 45; ++r) {
        double t = 0;
        for (int i = 0; i < 6; ++i) t += b[i][r] * db[i][c];
        k[r + 60 * c] += t * s;
      }
  }
}

const double kW6[6] = {IPRI_WGT6, IPRI_WGT6, IPRI_WGT6, IPRI_WGT6, IPRI_WGT6, IPRI_WGT6};

// Calls per second and heap allocations per call of the timed loop that began at a0.
void report(benchmark::State& state, long a0) {
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_call"] =
      static_cast<double>(g_allocs - a0) / static_cast<double>(state.iterations());
}

double seconds_per_call(const std::function<void()>& f, int reps) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count() / reps;
}

void stiffness_bench(benchmark::State& state, std::string_view opt) {
  const std::vector<double> x = prism();
  std::vector<double> k(3600), ref(3600);
  const bool full = opt == "FULL";
  auto naive = [&] {
    if (full)
      naive_stiffness(IPRI_DER12, IPRI_WGT12.data(), x.data(), 3.0e7, 0.2, ref.data());
    else
      naive_stiffness(IPRI_DER6, kW6, x.data(), 3.0e7, 0.2, ref.data());
    benchmark::DoNotOptimize(ref.data());
  };
  int st = 0;
  auto fast = [&] {
    IPRI_STIF_ELA(opt, x.data(), 3.0e7, 0.2, st, k.data());
    benchmark::DoNotOptimize(k.data());
  };
  fast();
  naive();
  double kmax = 0;
  for (double v : ref) kmax = std::max(kmax, std::fabs(v));
  for (int i = 0; i < 3600; ++i)
    if (std::fabs(k[i] - ref[i]) > 1e-12 * kmax) {
      state.SkipWithError("the kernel and the dense product disagree");
      return;
    }
  const double t_naive = seconds_per_call(naive, 2000), t_fast = seconds_per_call(fast, 2000);

  const long a0 = g_allocs;
  for (auto _ : state) {
    IPRI_STIF_ELA(opt, x.data(), 3.0e7, 0.2, st, k.data());
    benchmark::DoNotOptimize(k.data());
    benchmark::ClobberMemory();
  }
  report(state, a0);
  state.counters["naive_calls_per_s"] = 1.0 / t_naive;
  state.counters["ratio_vs_naive"] = t_naive / t_fast;
}

void BM_StiffnessRedu(benchmark::State& state) { stiffness_bench(state, "REDU"); }
void BM_StiffnessFull(benchmark::State& state) { stiffness_bench(state, "FULL"); }

void BM_StiffnessOld(benchmark::State& state) {
  const std::vector<double> x = prism();
  std::vector<double> k(3600);
  int st = 0;
  const long a0 = g_allocs;
  for (auto _ : state) {
    IPRI_STIF_OLD(x.data(), 3.0e7, 0.2, st, k.data());
    benchmark::DoNotOptimize(k.data());
    benchmark::ClobberMemory();
  }
  report(state, a0);
}

void BM_AccLoad(benchmark::State& state) {
  const std::vector<double> x = prism();
  std::vector<double> a(45), f(45);
  for (int n = 0; n < 15; ++n) a[3 * n + 2] = -2.5 * 9.81;
  const long a0 = g_allocs;
  for (auto _ : state) {
    IPRI_ACC_LOAD(x.data(), a.data(), f.data());
    benchmark::DoNotOptimize(f.data());
    benchmark::ClobberMemory();
  }
  report(state, a0);
}

// Pressure on a quadrilateral face (state.range(0) = 1) or a triangle (4).
void BM_Trac(benchmark::State& state) {
  const std::vector<double> x = prism();
  YQ_MODEL().NODC = x;
  int rec[24] = {9001, 1, 30, 15};
  for (int k = 0; k < 15; ++k) rec[4 + k] = k + 1;
  double p1[8] = {10, 10, 10, 10, 10, 10, 10, 10}, p2[8] = {}, vals[48] = {}, f1[24], f2[24];
  int nodes[8];
  const int face = static_cast<int>(state.range(0));
  const long a0 = g_allocs;
  for (auto _ : state) {
    IPRI_TRAC(face, 1, 0, p1, p2, rec, vals, nodes, f1, f2);
    benchmark::DoNotOptimize(f1);
    benchmark::ClobberMemory();
  }
  report(state, a0);
}

BENCHMARK(BM_StiffnessRedu);
BENCHMARK(BM_StiffnessFull);
BENCHMARK(BM_StiffnessOld);
BENCHMARK(BM_AccLoad);
BENCHMARK(BM_Trac)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
