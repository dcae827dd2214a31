// Message composition and number texts: the cost of one report line, against snprintf of the
// same line and of the same number (the anchors, in the same run; ratio = work / anchor).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "felib/environment/msg.h"
#include "felib/environment/numtxt.h"
#include "bench/anchored.h"

namespace {

constexpr int kBatch = 1000;

void BM_ComposeAndEmit(benchmark::State& state) {
  drevel::msg_start(0);  // no print unit: composition and emission without the disk
  int i = 0, j = 0;
  char line[128];
  anchored(
      state, kBatch,
      [&] {
        for (int k = 0; k < kBatch; ++k) {
          drevel::MSGPUT("ELEMENT $$$$$$$ LAYER $$$ STRESS $$$$$$.$$$");
          drevel::MSGINT(++i);
          drevel::MSGINT(3);
          drevel::MSGDBL(1234.5678);
          drevel::MSGAPD(1, 0.000123);
          drevel::MSGUSE(1);
        }
      },
      [&] {
        for (int k = 0; k < kBatch; ++k) {
          std::snprintf(line, sizeof line, "ELEMENT %7d LAYER %3d STRESS %10.3f %g", ++j, 3,
                        1234.5678, 0.000123);
          benchmark::DoNotOptimize(line);
        }
      });
}
BENCHMARK(BM_ComposeAndEmit)->UseManualTime();

void BM_PrettyDouble(benchmark::State& state) {
  std::string out;
  char buf[64];
  double v = 1.0, w = 1.0;
  anchored(
      state, kBatch,
      [&] {
        for (int k = 0; k < kBatch; ++k) {
          v = v * 1.37 + 0.001;
          if (v > 1e30) v = 1e-20;
          benchmark::DoNotOptimize(drevel::NUMTXD(v, "Left", "Pretty", 0, out, 30));
        }
      },
      [&] {
        for (int k = 0; k < kBatch; ++k) {
          w = w * 1.37 + 0.001;
          if (w > 1e30) w = 1e-20;
          benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%-30.15g", w));
        }
      });
}
BENCHMARK(BM_PrettyDouble)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
