// SORT_INT and SORT_REAL on the degree-of-freedom scale of real models (10^6 values, about
// half of them duplicates), from 10^3 to 10^6 with a fitted complexity: it must come out
// as N log N (a quadratic scan would take hours at 10^6).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "program/run/dense_solvers.h"

namespace {

void BM_SortInt(benchmark::State& state) {
  const int n = int(state.range(0));
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> dist(0, n / 2);
  std::vector<int> input(static_cast<std::size_t>(n));
  for (int& v : input) v = dist(gen);
  std::vector<int> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = input;
    state.ResumeTiming();
    int count = n;
    ktr::SORT_INT(count, work.data());
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

void BM_SortReal(benchmark::State& state) {
  const int n = int(state.range(0));
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  std::vector<float> input(static_cast<std::size_t>(n));
  for (float& v : input) v = dist(gen);
  std::vector<float> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = input;
    state.ResumeTiming();
    int count = n;
    ktr::SORT_REAL(count, work.data());
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_SortInt)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortReal)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK_MAIN();
