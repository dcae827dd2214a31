// Message composition and number texts: the cost of one report line.
#include <benchmark/benchmark.h>

#include <string>

#include "felib/environment/msg.h"
#include "felib/environment/numtxt.h"

namespace {

void BM_ComposeAndEmit(benchmark::State& state) {
  drevel::msg_start(0);  // no print unit: composition and emission without the disk
  int i = 0;
  for (auto _ : state) {
    drevel::MSGPUT("ELEMENT $$$$$$$ LAYER $$$ STRESS $$$$$$.$$$");
    drevel::MSGINT(++i);
    drevel::MSGINT(3);
    drevel::MSGDBL(1234.5678);
    drevel::MSGAPD(1, 0.000123);
    drevel::MSGUSE(1);
  }
}
BENCHMARK(BM_ComposeAndEmit);

void BM_PrettyDouble(benchmark::State& state) {
  std::string out;
  double v = 1.0;
  for (auto _ : state) {
    v = v * 1.37 + 0.001;
    if (v > 1e30) v = 1e-20;
    benchmark::DoNotOptimize(drevel::NUMTXD(v, "Left", "Pretty", 0, out, 30));
  }
}
BENCHMARK(BM_PrettyDouble);

}  // namespace

BENCHMARK_MAIN();
