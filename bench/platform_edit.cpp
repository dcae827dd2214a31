// Fw.d and Ew.d output against snprintf on the same values, both appending to a reused
// buffer, and a whole format text. The counter allocs_per_value counts the allocations made
// per value formatted: it must stay 0.
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/edit.h"

namespace {

// A reference to the process-wide counter, not a copy, so each load sees the current count.
// Because it covers the whole process, only differences between two loads mean anything here.
std::atomic<long long>& g_allocs = benchmem::news();

// Allocations per iteration of a benchmark loop, from the count before it.
void report_allocs(benchmark::State& st, long long before) {
  // The count since before is divided by the iterations: 2000 allocations in 1000 iterations give
  // 2.0. Whatever is allocated between the caller's first load and this call is included.
  const double n = static_cast<double>(st.iterations());
  st.counters["allocs_per_value"] = n > 0 ? static_cast<double>(g_allocs.load() - before) / n : 0.0;
}

// The fixed seed gives the same values in each run: either sign, with magnitudes up to 10^8. The
// size of 4096 is a power of two, which the loops rely on when they mask the index with 4095.
std::vector<double> sample_values() {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> ex(-6, 8);
  std::vector<double> v(4096);
  for (auto& x : v) x = mant(rng) * std::pow(10.0, ex(rng));
  return v;
}

// Built on the first call and shared afterwards. The benchmarks call it before they read the
// allocation count, so building the table is not charged to them.
const std::vector<double>& values() {
  static const std::vector<double> v = sample_values();
  return v;
}

void BM_put_F_12_3(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  // Reserved before the count is taken; clear() in the loop keeps the capacity, so appending a
  // short field needs no new memory.
  out.reserve(64);
  std::size_t k = 0;
  const long long before = g_allocs.load();
  for (auto _ : st) {
    out.clear();
    // The mask wraps the index without a division: k = 4096 gives element 0 again.
    plat::put_F(out, 12, 3, v[k++ & 4095]);
    benchmark::DoNotOptimize(out.data());
  }
  report_allocs(st, before);
}
BENCHMARK(BM_put_F_12_3)->MinTime(0.2);

void BM_snprintf_F_12_3(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  char buf[64];
  std::size_t k = 0;
  const long long before = g_allocs.load();
  for (auto _ : st) {
    out.clear();
    int n = std::snprintf(buf, sizeof buf, "%12.3f", v[k++ & 4095]);
    // The width in %12.3f is only a minimum: -12345678.123 takes 13 characters. The returned
    // length is therefore used, and buf has ample room for these magnitudes.
    out.append(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(out.data());
  }
  report_allocs(st, before);
}
BENCHMARK(BM_snprintf_F_12_3)->MinTime(0.2);

void BM_put_E_12_4(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  std::size_t k = 0;
  const long long before = g_allocs.load();
  for (auto _ : st) {
    out.clear();
    plat::put_E(out, 12, 4, v[k++ & 4095], 1);
    benchmark::DoNotOptimize(out.data());
  }
  report_allocs(st, before);
}
BENCHMARK(BM_put_E_12_4)->MinTime(0.2);

void BM_snprintf_E_12_4(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  char buf[64];
  std::size_t k = 0;
  const long long before = g_allocs.load();
  for (auto _ : st) {
    out.clear();
    // %E puts one digit before the point, so 1234.5 becomes 1.2345E+03, ten characters padded to
    // twelve.
    int n = std::snprintf(buf, sizeof buf, "%12.4E", v[k++ & 4095]);
    out.append(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(out.data());
  }
  report_allocs(st, before);
}
BENCHMARK(BM_snprintf_E_12_4)->MinTime(0.2);

// One iteration formats a whole line of five values, so allocs_per_value here means allocations
// per line. The line is 1 + 4 + 6 + 20 + 12 = 43 characters, well within the 128 reserved.
void BM_format_line(benchmark::State& st) {
  std::string out;
  out.reserve(128);
  const long long before = g_allocs.load();
  for (auto _ : st) {
    out.clear();
    plat::format_line(out, "(1X,A,I6,2F10.3,1PE12.4)", {"part", 42, 1.5, -2.25, 12345.678});
    benchmark::DoNotOptimize(out.data());
  }
  report_allocs(st, before);
}
BENCHMARK(BM_format_line)->MinTime(0.2);

}  // namespace

// Counts every allocation of the process.
BENCH_COUNTING_NEW

BENCHMARK_MAIN();
