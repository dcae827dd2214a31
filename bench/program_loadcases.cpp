// The load combinations and their look-ups, each against its honest anchor in the same run:
//  - BASCO_CRE over 10^4 combinations nested in chains of 15, against a plain loop over the
//    same terms (time per term, and the ratio), and the same with every combination sharing
//    its nested ones (the time per term stays);
//  - the memory of the BAS combination table for one combination of identity 99,999,999,
//    against the 5 x 99,999,999 words of a table sized by the largest identity;
//  - LDFAC_RET and INPLC_RET at 10^4 records, calls per second against a linear scan of the
//    records with the same rules (last match; first non-zero component), results compared.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "bench/program_statement.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "program/loadcases/basco.h"
#include "program/loadcases/inplc.h"
#include "program/loadcases/ldfac.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"

namespace {

using namespace ktr;
using kbench::Clock;
using kbench::seconds;
using kbench::statement;

long rss_kb() { return benchmem::status_kb("VmRSS:"); }

// 10^4 combinations in chains of 15: combination k of a chain refers to k + 1 and takes an
// input load case with a factor; the last of a chain only the input load case.
constexpr int kCombinations = 10'005;  // 667 chains of 15
constexpr int kChain = 15;

void make_chains() {
  statement("BASCO INI");
  statement("INPLC INI");
  statement("INPLC ID=1 N1=10");
  BasTerm t = BasTerm::defaults();
  for (int id = 1; id <= kCombinations; ++id) {
    t.set_i(BasTerm::kId, id);
    t.set_i(BasTerm::kKind, KIND_ILC);
    t.set_i(BasTerm::kNumber, 1);
    t.set_f(BasTerm::kFactor, 1.35f);
    basco_terms().append(t);
    if (id % kChain != 0) {
      t.set_i(BasTerm::kKind, KIND_BAS);
      t.set_i(BasTerm::kNumber, id + 1);
      t.set_f(BasTerm::kFactor, 1.0f);
      basco_terms().append(t);
    }
  }
}

void BM_BascoCreChains(benchmark::State& state) {
  make_chains();
  const StatTable<BasTerm>& terms = basco_terms();
  const double n = terms.count();
  double cre = 0.0, plain = 0.0;
  long long rounds = 0, sum = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    BASCO_CRE();
    const auto b = Clock::now();
    // The anchor: one pass over the same terms, reading each term's words.
    for (const BasTerm& term : terms) sum += term.kind() + term.number() + (term.factor() > 1.0f);
    const auto c = Clock::now();
    benchmark::DoNotOptimize(sum);
    cre += seconds(a, b);
    plain += seconds(b, c);
    ++rounds;
    state.SetIterationTime(seconds(a, b));
  }
  const BasRow* top = BAS_TAB().row(1);
  if (top == nullptr || top->last != 2) state.SkipWithError("table not built");
  state.counters["terms"] = n;
  state.counters["cre_ns_per_term"] = 1e9 * cre / (n * static_cast<double>(rounds));
  state.counters["loop_ns_per_term"] = 1e9 * plain / (n * static_cast<double>(rounds));
  state.counters["ratio"] = cre / plain;
}
BENCHMARK(BM_BascoCreChains)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same chains where combination k refers to k + 1 and k + 2: a walk of every reference
// would visit a chain's end some 600 times from its top; the table walks each combination once.
void BM_BascoCreSharedNesting(benchmark::State& state) {
  make_chains();
  BasTerm t = BasTerm::defaults();
  StatTable<BasTerm> shared("BENCH");
  for (const BasTerm& term : basco_terms()) {
    shared.append(term);
    if (term.kind() == KIND_BAS && term.id() % kChain != kChain - 1) {
      t = term;
      t.set_i(BasTerm::kNumber, term.number() + 1);
      shared.append(t);
    }
  }
  basco_terms().ini();
  for (const BasTerm& term : shared) basco_terms().append(term);
  const double n = basco_terms().count();
  double cre = 0.0;
  long long rounds = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    BASCO_CRE();
    const auto b = Clock::now();
    cre += seconds(a, b);
    ++rounds;
    state.SetIterationTime(seconds(a, b));
  }
  state.counters["terms"] = n;
  state.counters["cre_ns_per_term"] = 1e9 * cre / (n * static_cast<double>(rounds));
}
BENCHMARK(BM_BascoCreSharedNesting)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BasTableOfTheLargestIdentity(benchmark::State& state) {
  statement("BASCO INI");
  statement("INPLC INI");
  statement("INPLC ID=1 N1=10");
  statement("BASCO ID=99999999 ILC=1");
  BAS_TAB().clear();
  long before = 0, after = 0;
  for (auto _ : state) {
    before = rss_kb();
    BASCO_CRE();
    after = rss_kb();
  }
  const double dense = 5.0 * 99'999'999.0 * 4.0;
  const double bytes = static_cast<double>(BAS_TAB().bytes());
  state.counters["table_bytes"] = bytes;
  state.counters["rss_growth_kB"] = static_cast<double>(after - before);
  state.counters["dense_table_bytes"] = dense;
  state.counters["dense_per_table"] = dense / bytes;
}
BENCHMARK(BM_BasTableOfTheLargestIdentity)->Iterations(1)->Unit(benchmark::kMicrosecond);

// 10^4 records: 2500 identities, each in four areas (three parts with F ranges, one for all).
constexpr int kRecords = 10'000;
constexpr int kIds = 2'500;
const char* const kParts[] = {"DOME", "SHAFT", "SLAB"};

struct Query {
  int id, f, h;
  const char* part;
};
std::vector<Query> queries() {
  std::mt19937 rng(11);
  std::vector<Query> q(20'000);
  for (Query& x : q) {
    x.id = std::uniform_int_distribution<int>(1, kIds + 10)(rng);
    x.f = std::uniform_int_distribution<int>(1, 60)(rng);
    x.h = std::uniform_int_distribution<int>(1, 10)(rng);
    x.part = kParts[std::uniform_int_distribution<int>(0, 2)(rng)];
  }
  return q;
}

void make_areas(const char* word, const char* values) {
  statement(std::string(word) + " INI");
  for (int k = 0; k < kRecords; ++k) {
    const int id = 1 + k % kIds;
    const int area = k / kIds;  // 0..3
    std::string line = std::string(word) + " ID=" + std::to_string(id) + " " + values;
    if (area < 3) line += std::string(" PA=") + kParts[area] + " FS=" + std::to_string(1 + 10 * area) + "-" + std::to_string(30 + 10 * area);
    statement(line);
  }
}

void BM_LdfacRet(benchmark::State& state) {
  make_areas("LDFAC", "F1-3=1.3 F4-6=1.1 EX=0.02");
  const std::vector<Query> q = queries();
  const StatTable<LdfacRec>& t = ldfac_table();
  double ret = 0.0, scan = 0.0, sum_ret = 0.0, sum_scan = 0.0;
  long long calls = 0;
  for (auto _ : state) {
    std::array<float, 8> f{};
    float ex = 0.0f;
    const auto a = Clock::now();
    for (const Query& x : q) {
      LDFAC_RET(x.part, x.f, x.h, x.id, f, ex);
      sum_ret += f[0] + f[5] + ex;
    }
    const auto b = Clock::now();
    // The anchor: every record, the last match wins.
    for (const Query& x : q) {
      f.fill(0.0f);
      for (int k = 1; k <= t.count(); ++k) {
        const LdfacRec& r = t(k);
        if (r.id != x.id || !r.area.contains(x.part, x.f, x.h)) continue;
        for (int c = 0; c < 8; ++c) f[static_cast<std::size_t>(c)] = r.factors[c];
        ex = r.ex;
      }
      sum_scan += f[0] + f[5] + ex;
    }
    const auto c = Clock::now();
    ret += seconds(a, b);
    scan += seconds(b, c);
    calls += static_cast<long long>(q.size());
    state.SetIterationTime(seconds(a, b));
  }
  if (sum_ret != sum_scan) state.SkipWithError("LDFAC_RET differs from the scan");
  state.counters["ret_calls_per_s"] = static_cast<double>(calls) / ret;
  state.counters["scan_calls_per_s"] = static_cast<double>(calls) / scan;
  state.counters["speedup"] = scan / ret;
}
BENCHMARK(BM_LdfacRet)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InplcRet(benchmark::State& state) {
  make_areas("INPLC", "N1=100 M1=5");
  const std::vector<Query> q = queries();
  const StatTable<InplcRec>& t = inplc_table();
  SectionCurRecord& s = SECTION_CUR();
  double ret = 0.0, scan = 0.0, sum_ret = 0.0, sum_scan = 0.0;
  long long calls = 0;
  for (auto _ : state) {
    std::array<float, 8> f{};
    const auto a = Clock::now();
    for (const Query& x : q) {
      s.set_text(SectionCurRecord::kPart, 8, x.part);
      s.set_i(SectionCurRecord::kFSection, x.f);
      s.set_i(SectionCurRecord::kHSection, x.h);
      INPLC_RET(x.id, f);
      sum_ret += f[0] + f[3];
    }
    const auto b = Clock::now();
    // The anchor: every record, the first non-zero value of each component.
    for (const Query& x : q) {
      f.fill(0.0f);
      for (int k = 1; k <= t.count(); ++k) {
        const InplcRec& r = t(k);
        if (r.id != x.id || !r.area.contains(x.part, x.f, x.h)) continue;
        for (int c = 0; c < 8; ++c)
          if (f[static_cast<std::size_t>(c)] == 0.0f) f[static_cast<std::size_t>(c)] = r.forces[c];
      }
      sum_scan += f[0] + f[3];
    }
    const auto c = Clock::now();
    ret += seconds(a, b);
    scan += seconds(b, c);
    calls += static_cast<long long>(q.size());
    state.SetIterationTime(seconds(a, b));
  }
  if (sum_ret != sum_scan) state.SkipWithError("INPLC_RET differs from the scan");
  state.counters["ret_calls_per_s"] = static_cast<double>(calls) / ret;
  state.counters["scan_calls_per_s"] = static_cast<double>(calls) / scan;
  state.counters["speedup"] = scan / ret;
}
BENCHMARK(BM_InplcRet)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
