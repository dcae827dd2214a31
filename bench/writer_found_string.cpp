// The text paths the QLM readers and writers take per line: scanning a data line word by word
// and converting each word, and composing a line with Format and appends. The anchors, in the
// same run: strtod over the same line, snprintf of the same line, and strchr over the same
// commas (ratio = work / anchor).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "writer/foundation/qlstring.h"
#include "bench/anchored.h"

namespace {

QLString make_line(int iWords) {
  QLString s("");
  for (int i = 0; i < iWords; ++i) s += QLString::Formatted("%d.%03d, ", i, (i * 37) % 1000);
  s += "\n";
  return s;
}

void BM_ScanWordsAndConvert(benchmark::State& state) {
  const int iWords = static_cast<int>(state.range(0));
  QLString sLine = make_line(iWords);
  const std::string plain(~sLine);
  double dSum = 0.0;
  anchored(
      state, iWords,
      [&] {
        for (QLString w = sLine.GetFirstWord(); !w.IsEmpty(); w = sLine.GetNextWord())
          dSum += w.ToFloat(0.0f);
      },
      [&] {
        const char* p = plain.c_str();
        char* end = nullptr;
        for (;;) {
          const double d = std::strtod(p, &end);
          if (end == p) break;
          dSum += d;
          p = end + 1;   // past the comma
        }
      });
  benchmark::DoNotOptimize(dSum);
}
BENCHMARK(BM_ScanWordsAndConvert)->Arg(12)->Arg(1000)->UseManualTime();

constexpr int kBatch = 1000;

void BM_FormatLine(benchmark::State& state) {
  char buf[80];
  anchored(
      state, kBatch,
      [&] {
        for (int k = 0; k < kBatch; ++k) {
          QLString s;
          s.Format("%8d %14.6e %14.6e %14.6e", 123456, 1.5, -2.25, 3.125);
          benchmark::DoNotOptimize(s.Length());
        }
      },
      [&] {
        for (int k = 0; k < kBatch; ++k)
          benchmark::DoNotOptimize(
              std::snprintf(buf, sizeof buf, "%8d %14.6e %14.6e %14.6e", 123456, 1.5, -2.25, 3.125));
      });
}
BENCHMARK(BM_FormatLine)->UseManualTime();

void BM_TokenizeCommaList(benchmark::State& state) {
  const int iWords = static_cast<int>(state.range(0));
  QLString sList = make_line(iWords);
  const std::string plain(~sList);
  int iCount = 0;
  anchored(
      state, iWords,
      [&] {
        for (QLString t = sList.GetFirstToken(','); !t.IsNull(); t = sList.GetNextToken(',')) ++iCount;
      },
      [&] {
        for (const char* p = plain.c_str(); (p = std::strchr(p, ',')) != nullptr; ++p) ++iCount;
      });
  benchmark::DoNotOptimize(iCount);
}
BENCHMARK(BM_TokenizeCommaList)->Arg(1000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
