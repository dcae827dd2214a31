// Material set tables at 10^4, 10^5 and 10^6 sets: RMPNS and TEMAT statements read through the
// dispatch (each looks for a stored set of its identity to amend), and look-ups by identity
// over the full table (temat_has). The anchor of the readers, in the same run, is the
// tokenizer and statement look-up of the same lines without the reader call: what a reader
// cannot avoid; that of the look-ups a plain loop over the same identities. Linear reading shows as a constant time per set from 10^4 to 10^6 and a
// constant ratio to the anchor.
//
// BM_CmpnsHeld stores 3*10^6 concrete sets and reports the bytes the table holds against the
// bytes its sets take (held/live) and the process's peak resident size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/run_exit.h"
#include "program/materials/cmpns.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/materials/temat.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "bench/anchored.h"

namespace {

using namespace ktr;

std::vector<std::string> lines(const char* head, const char* tail, int n) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) out.push_back(std::string(head) + std::to_string(i) + tail);
  return out;
}

void run_lines(const std::vector<std::string>& text) {
  Items items;
  for (const std::string& l : text) {
    int count = 0;
    LINE_SPLIT(l, items, count);
    Word6 w(items(1).raw().substr(0, 6));
    UPCASE_KEY(6, w.span());
    DISPATCH(w, count, items, ITEM_LEN);
  }
}

// The same lines tokenised and their statement looked up, without the reader call: the
// anchor of the readers.
void tokenize_lines(const std::vector<std::string>& text) {
  Items items;
  long long found = 0;
  for (const std::string& l : text) {
    int count = 0;
    LINE_SPLIT(l, items, count);
    Word6 w(items(1).raw().substr(0, 6));
    UPCASE_KEY(6, w.span());
    found += find_statement(w) != nullptr;
  }
  benchmark::DoNotOptimize(found);
}

void read_sets(benchmark::State& state, const char* head, const char* tail, const char* ini) {
  const int n = static_cast<int>(state.range(0));
  const auto text = lines(head, tail, n);
  anchored(state, n, [&] { run_lines(text); }, [&] { tokenize_lines(text); },
           [&] { run_lines({ini}); });
}

void BM_RmpnsRead(benchmark::State& state) {
  read_sets(state, "RMPNS ID=", " FSY=500 ESK=2.0E5", "RMPNS INI");
  if (rmpns_table().count() != state.range(0)) state.SkipWithError("sets not stored");
}

void BM_TematRead(benchmark::State& state) {
  read_sets(state, "TEMAT ID=", " FSY=1.6E6 ESK=2.E8", "TEMAT INI");
}

// n look-ups of every identity (in a scattered order) over a table of n sets, against a plain
// loop over the same identities.
void BM_TematHas(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  run_lines({"TEMAT INI"});
  run_lines(lines("TEMAT ID=", " FSY=1.6E6 ESK=2.E8", n));
  long long found = 0, sum = 0;
  anchored(
      state, n,
      [&] {
        for (int i = 0; i < n; ++i) found += temat_has(1 + static_cast<int>((i * 7919LL) % n));
      },
      [&] {
        for (int i = 0; i < n; ++i) sum += 1 + static_cast<int>((i * 7919LL) % n);
        benchmark::DoNotOptimize(sum);
      });
  if (found != static_cast<long long>(n) * state.iterations()) state.SkipWithError("look-up failed");
}

void BM_CmpnsHeld(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CmpnsRec r = CmpnsRec::defaults();
  for (auto _ : state) {
    cmpns_table().ini(0);
    for (int i = 1; i <= n; ++i) {
      r.set_i(CmpnsRec::ID, i);
      cmpns_table().append(r, 4);
    }
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const double live = static_cast<double>(cmpns_table().count()) * sizeof(CmpnsRec);
  const double held = static_cast<double>(cmpns_table().capacity()) * sizeof(CmpnsRec);
  state.counters["live_MB"] = live / 1e6;
  state.counters["held_MB"] = held / 1e6;
  state.counters["held_per_live"] = held / live;
  state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1e3;
  cmpns_table().ini(0);
}

}  // namespace

// First, while the process is still small: its peak resident size is this table's.
BENCHMARK(BM_CmpnsHeld)->Arg(3'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RmpnsRead)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TematRead)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TematHas)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
