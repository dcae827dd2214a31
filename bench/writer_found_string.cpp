// The text paths the QLM readers and writers take per line: scanning a data line word by word
// and converting each word, and composing a line with Format and appends.
#include <benchmark/benchmark.h>

#include "writer/foundation/qlstring.h"

namespace {

QLString make_line(int iWords) {
  QLString s("");
  for (int i = 0; i < iWords; ++i) s += QLString::Formatted("%d.%03d, ", i, (i * 37) % 1000);
  s += "\n";
  return s;
}

void BM_ScanWordsAndConvert(benchmark::State& state) {
  QLString sLine = make_line(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double dSum = 0.0;
    for (QLString w = sLine.GetFirstWord(); !w.IsEmpty(); w = sLine.GetNextWord())
      dSum += w.ToFloat(0.0f);
    benchmark::DoNotOptimize(dSum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanWordsAndConvert)->Arg(12)->Arg(1000);

void BM_FormatLine(benchmark::State& state) {
  for (auto _ : state) {
    QLString s;
    s.Format("%8d %14.6e %14.6e %14.6e", 123456, 1.5, -2.25, 3.125);
    benchmark::DoNotOptimize(s.Length());
  }
}
BENCHMARK(BM_FormatLine);

void BM_TokenizeCommaList(benchmark::State& state) {
  QLString sList = make_line(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int iCount = 0;
    for (QLString t = sList.GetFirstToken(','); !t.IsNull(); t = sList.GetNextToken(',')) ++iCount;
    benchmark::DoNotOptimize(iCount);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TokenizeCommaList)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
