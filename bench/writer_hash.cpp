// The integer hash table and the sorted-index look-ups against std::unordered_map, on 10^6
// values (10^7 with KESTRUN_BENCH_LARGE=1): filling, finding every value, distinct values.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "writer/foundation/qlhash.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlintindex.h"

namespace {
// Times the writer's integer containers and their standard-library counterparts on the same
// generated input. Each benchmark prepares its input before the timed loop and passes a result to
// DoNotOptimize, so the work cannot be optimised away. Fills, probes and look-ups share one
// fixed-seed list of distinct integers; the two unique-value benchmarks share a fixed-seed list
// with repeats, so both sides of a comparison see equal values in equal order.
std::vector<int> make_ids(int n) {
  // Sparse identifiers as a model has them: distinct, unsorted, up to 8n.
  std::vector<int> v(n);
  std::mt19937 rng(5);
  // Value i stays in its own band of eight, 8i to 8i + 7 (i = 3 gives 24 to 31), so no two are
  // equal and none is negative. At 10^7 values the largest is below 8 * 10^7 and fits an int.
  for (int i = 0; i < n; ++i) v[i] = i * 8 + static_cast<int>(rng() % 8);
  std::shuffle(v.begin(), v.end(), rng);
  return v;
}

void BM_QLIntHashTableFill(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    // Made afresh in each iteration, so setting up and destroying the table count in the time, as
    // they do for the set below.
    QLIntHashTable t;
    t.Init(static_cast<int>(ids.size()), static_cast<int>(ids.size()));
    for (int v : ids) t.AddValue(v);
    benchmark::DoNotOptimize(t.GetNumEntries());
  }
}
void BM_StdUnorderedSetFill(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    std::unordered_set<int> s;
    s.reserve(ids.size());
    for (int v : ids) s.insert(v);
    benchmark::DoNotOptimize(s.size());
  }
}
void BM_QLIntHashTableProbe(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  QLIntHashTable t;
  t.Init(static_cast<int>(ids.size()), static_cast<int>(ids.size()));
  for (int v : ids) t.AddValue(v);
  const int m = t.GetHashSize();
  for (auto _ : st) {
    long long found = 0;
    // The bucket is v % m, which needs v >= 0, as make_ids ensures; the chain is then walked to
    // the first match.
    for (int v : ids)
      for (const QLIntHashEntry* e = t.GetFirst(v % m); e; e = e->pNext)
        if (e->iValue == v) {
          ++found;
          break;
        }
    benchmark::DoNotOptimize(found);
  }
}
void BM_QLIntLookupFind(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  QLIntArray a;
  a.SetValues(ids.data(), static_cast<int>(ids.size()), 0);
  QLIntLookup look(&a);
  look.Build();
  for (auto _ : st) {
    long long sum = 0;
    for (int v : ids) sum += look.Find(v);
    benchmark::DoNotOptimize(sum);
  }
}
void BM_QLIntLookupBuild(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  QLIntArray a;
  a.SetValues(ids.data(), static_cast<int>(ids.size()), 0);
  for (auto _ : st) {
    QLIntLookup look(&a);
    benchmark::DoNotOptimize(look.Build());
  }
}
void BM_StdUnorderedMapBuild(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    std::unordered_map<int, int> pos;
    pos.reserve(ids.size());
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) pos.emplace(ids[i], i);
    benchmark::DoNotOptimize(pos.size());
  }
}
void BM_StdUnorderedMapFind(benchmark::State& st) {
  const auto ids = make_ids(static_cast<int>(st.range(0)));
  std::unordered_map<int, int> pos;
  pos.reserve(ids.size());
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) pos.emplace(ids[i], i);
  for (auto _ : st) {
    // Positions 0 to n - 1 add up to about 5 * 10^11 at 10^6 values, beyond 32 bits.
    long long sum = 0;
    // No test against end() is needed, because every v comes from the list that filled the map.
    for (int v : ids) sum += pos.find(v)->second;
    benchmark::DoNotOptimize(sum);
  }
}
void BM_QLGetUniqueIntsHashed(benchmark::State& st) {
  std::vector<int> v(static_cast<size_t>(st.range(0)));
  std::mt19937 rng(3);
  // With 10^6 elements the values run from 0 to 250,000, so each turns up about four times on
  // average.
  for (int& x : v) x = static_cast<int>(rng() % (v.size() / 4 + 1));
  // Has room for the case where every value is distinct, and is allocated outside the timed loop.
  std::vector<int> out(v.size());
  for (auto _ : st)
    benchmark::DoNotOptimize(
        QLGetUniqueIntsHashed(v.data(), static_cast<int>(v.size()), 0, out.data()));
}
void BM_StdUnorderedSetUnique(benchmark::State& st) {
  std::vector<int> v(static_cast<size_t>(st.range(0)));
  std::mt19937 rng(3);
  for (int& x : v) x = static_cast<int>(rng() % (v.size() / 4 + 1));
  for (auto _ : st) {
    std::unordered_set<int> s(v.begin(), v.end());
    benchmark::DoNotOptimize(s.size());
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000000);
  // Only the variable's presence is tested, so any value, even 0, adds the larger size.
  if (std::getenv("KESTRUN_BENCH_LARGE")) b->Arg(10000000);
  b->Unit(benchmark::kMillisecond);
}
}  // namespace

// Apply calls sizes during static initialisation, so the environment is read before main starts.
BENCHMARK(BM_QLIntHashTableFill)->Apply(sizes);
BENCHMARK(BM_StdUnorderedSetFill)->Apply(sizes);
BENCHMARK(BM_QLIntHashTableProbe)->Apply(sizes);
BENCHMARK(BM_QLIntLookupBuild)->Apply(sizes);
BENCHMARK(BM_QLIntLookupFind)->Apply(sizes);
BENCHMARK(BM_StdUnorderedMapBuild)->Apply(sizes);
BENCHMARK(BM_StdUnorderedMapFind)->Apply(sizes);
BENCHMARK(BM_QLGetUniqueIntsHashed)->Apply(sizes);
BENCHMARK(BM_StdUnorderedSetUnique)->Apply(sizes);
BENCHMARK_MAIN();
