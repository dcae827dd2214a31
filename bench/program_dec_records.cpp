// Design-section records of the DEC-file: records per second and MB/s of GET_DSEC and
// PUT_DSEC for records of about 50 and 100 KB (200 and 400 design cases).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"

namespace {

constexpr int kSections = 1000;

struct File {
  std::string dir;
  explicit File(int ndc) {
    char tmpl[] = "/tmp/ktr_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    ktr::design_counts().ndc = ndc;
    ktr::dec_counters().ndsec = kSections;
    ktr::dec_counters().nrl = 4;
    ktr::dec_counters().ntl = 2;
    ktr::dec_alloc_case_tables();
    ktr::dec_counters().dec_recl = static_cast<int>(ktr::dec_section_words());
    ktr::OPEN_DA(ktr::DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", ktr::dec_counters().dec_recl);
    for (int n = 1; n <= kSections; ++n) ktr::PUT_DSEC(n, "bench");
  }
  ~File() {
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    rmdir(dir.c_str());
  }
};

void BM_PutDsec(benchmark::State& state) {
  File f(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    ktr::PUT_DSEC(n % kSections + 1, "bench");
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * ktr::dec_section_words() * 4);
}
BENCHMARK(BM_PutDsec)->Arg(200)->Arg(400);

void BM_GetDsec(benchmark::State& state) {
  File f(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    ktr::GET_DSEC(n % kSections + 1, "bench");
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * ktr::dec_section_words() * 4);
}
BENCHMARK(BM_GetDsec)->Arg(200)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
