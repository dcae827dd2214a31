// A benchmark with its honest anchor in the same run: each iteration times the work and the
// anchor (the raw read or write of the same bytes, or a plain loop of the same law) on the
// same data, and the counters give both per item and their ratio (work / anchor).
//
//   BENCHMARK(BM_X)->UseManualTime();
//   void BM_X(benchmark::State& s) { anchored(s, n, [&] { work(); }, [&] { anchor(); }); }
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <class Work, class Anchor, class Setup>
void anchored(benchmark::State& state, double items, Work work, Anchor anchor, Setup setup) {
  using clock = std::chrono::steady_clock;
  double tw = 0.0, ta = 0.0;
  for (auto _ : state) {
    setup();
    const auto t0 = clock::now();
    anchor();
    const auto t1 = clock::now();
    work();
    const auto t2 = clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count();
    const double w = std::chrono::duration<double>(t2 - t1).count();
    ta += a;
    tw += w;
    state.SetIterationTime(w);
  }
  const double n = items * static_cast<double>(state.iterations());
  state.counters["ns_per_item"] = tw / n * 1e9;
  state.counters["anchor_ns_per_item"] = ta / n * 1e9;
  state.counters["ratio"] = ta > 0.0 ? tw / ta : 0.0;
}

template <class Work, class Anchor>
void anchored(benchmark::State& state, double items, Work work, Anchor anchor) {
  anchored(state, items, work, anchor, [] {});
}
