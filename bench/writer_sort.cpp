// Sorting against the standard library on 10^6 items (10^7 with KESTRUN_BENCH_LARGE=1):
// QLSortInts, QLSortFloats and the int index sort against std::sort, on sorted, reversed,
// organ-pipe and all-equal inputs; sorted unique ints against sort plus unique.
//
// The index sort of keys with ties keeps the order of equal keys that the quicksort steps
// give; on organ-pipe keys (quadratic for those steps when run plainly) it runs them with
// block-skipping scans.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "writer/foundation/qlsort.h"

namespace {
// The numeric values travel as the first benchmark argument and are cast back from st.range(0), so
// a reordering changes which input a reported shape number stands for.
enum Shape { kSorted, kReversed, kOrganPipe, kAllEqual, kRandom };

// The generator is seeded afresh with 42 on each call, so a QL benchmark and its std counterpart
// sort identical data for the same shape and n.
std::vector<int> make_ints(Shape shape, int n) {
  std::vector<int> v(n);
  std::mt19937 rng(42);
  for (int i = 0; i < n; ++i) {
    switch (shape) {
      case kSorted:
        v[i] = i;
        break;
      case kReversed:
        v[i] = n - i;
        break;
      case kOrganPipe:
        // Climbs to the middle and falls back: n = 6 gives 0, 1, 2, 2, 1, 0, so the values come in
        // pairs.
        v[i] = std::min(i, n - 1 - i);
        break;
      case kAllEqual:
        v[i] = 7;
        break;
      case kRandom:
        // The 32-bit unsigned draw is cast to int, so about half of the keys are negative.
        v[i] = static_cast<int>(rng());
        break;
    }
  }
  return v;
}

void BM_QLSortInts(benchmark::State& st) {
  const auto src = make_ints(static_cast<Shape>(st.range(0)), static_cast<int>(st.range(1)));
  std::vector<int> v;
  for (auto _ : st) {
    // The sort works in place, so each iteration needs a fresh copy; without it, later iterations
    // would time already sorted input. The copy is timed too, here and in the std counterpart.
    v = src;
    QLSortInts(v.data(), static_cast<int>(v.size()));
    benchmark::DoNotOptimize(v.data());
  }
}
void BM_StdSortInts(benchmark::State& st) {
  const auto src = make_ints(static_cast<Shape>(st.range(0)), static_cast<int>(st.range(1)));
  std::vector<int> v;
  for (auto _ : st) {
    v = src;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
void BM_QLSortFloats(benchmark::State& st) {
  const auto s = make_ints(static_cast<Shape>(st.range(0)), static_cast<int>(st.range(1)));
  // Floats hold integers exactly up to 2^24 = 16777216, so the patterned shapes convert unchanged
  // even at 10^7 items; large random keys get rounded and may gain ties.
  const std::vector<float> src(s.begin(), s.end());
  std::vector<float> v;
  for (auto _ : st) {
    v = src;
    QLSortFloats(v.data(), static_cast<int>(v.size()));
    benchmark::DoNotOptimize(v.data());
  }
}
void BM_StdSortFloats(benchmark::State& st) {
  const auto s = make_ints(static_cast<Shape>(st.range(0)), static_cast<int>(st.range(1)));
  const std::vector<float> src(s.begin(), s.end());
  std::vector<float> v;
  for (auto _ : st) {
    v = src;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
void BM_QLSortIndices(benchmark::State& st) {
  const auto keys = make_ints(static_cast<Shape>(st.range(0)), static_cast<int>(st.range(1)));
  std::vector<int> ix(keys.size());
  for (auto _ : st) {
    QLSortIndices(keys.data(), ix.data(), static_cast<int>(keys.size()));
    benchmark::DoNotOptimize(ix.data());
  }
}
void BM_StdSortIndices(benchmark::State& st) {
  const auto keys = make_ints(static_cast<Shape>(st.range(0)), static_cast<int>(st.range(1)));
  std::vector<int> ix(keys.size());
  for (auto _ : st) {
    // Restarts from the identity permutation, inside the timed part; otherwise later iterations
    // would begin with the sorted order. std::sort is not stable, so the order of indices with
    // equal keys is unspecified.
    std::iota(ix.begin(), ix.end(), 0);
    std::sort(ix.begin(), ix.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(ix.data());
  }
}
void BM_QLGetSortedUniqueInts(benchmark::State& st) {
  std::vector<int> src(static_cast<size_t>(st.range(0)));
  std::mt19937 rng(1);
  // Draws from 0 to size / 4, about four items per value: 10^6 items give rng() % 250001. The + 1
  // keeps the divisor nonzero for fewer than four items.
  for (int& x : src) x = static_cast<int>(rng() % (src.size() / 4 + 1));
  // As large as the input, which covers the case without duplicates.
  std::vector<int> out(src.size());
  for (auto _ : st) {
    benchmark::DoNotOptimize(
        QLGetSortedUniqueInts(src.data(), static_cast<int>(src.size()), out.data()));
  }
}
void BM_StdSortUnique(benchmark::State& st) {
  std::vector<int> src(static_cast<size_t>(st.range(0)));
  std::mt19937 rng(1);
  // Must stay the same as in BM_QLGetSortedUniqueInts, seed included, for the two timings to
  // compare.
  for (int& x : src) x = static_cast<int>(rng() % (src.size() / 4 + 1));
  std::vector<int> v;
  for (auto _ : st) {
    v = src;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(std::unique(v.begin(), v.end()) - v.begin());
  }
}

void shapes(benchmark::internal::Benchmark* b) {
  // Only the presence of the variable counts, so a value of 0 also adds the large runs.
  const bool bLarge = std::getenv("KESTRUN_BENCH_LARGE") != nullptr;
  for (int shape : {kSorted, kReversed, kOrganPipe, kAllEqual, kRandom}) {
    b->Args({shape, 1000000});
    if (bLarge) b->Args({shape, 10000000});
  }
  b->ArgNames({"shape", "n"})->Unit(benchmark::kMillisecond);
}
void unique_sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000000);
  if (std::getenv("KESTRUN_BENCH_LARGE")) b->Arg(10000000);
  b->Unit(benchmark::kMillisecond);
}
}  // namespace

// shape: 0 sorted, 1 reversed, 2 organ pipe, 3 all equal, 4 random.
BENCHMARK(BM_QLSortInts)->Apply(shapes);
BENCHMARK(BM_StdSortInts)->Apply(shapes);
BENCHMARK(BM_QLSortFloats)->Apply(shapes);
BENCHMARK(BM_StdSortFloats)->Apply(shapes);
BENCHMARK(BM_QLSortIndices)->Apply(shapes);
BENCHMARK(BM_StdSortIndices)->Apply(shapes);
// These two read the item count from st.range(0), where the sorts expect the shape; registered
// with shapes they would run on 0 to 4 items.
BENCHMARK(BM_QLGetSortedUniqueInts)->Apply(unique_sizes);
BENCHMARK(BM_StdSortUnique)->Apply(unique_sizes);
BENCHMARK_MAIN();
