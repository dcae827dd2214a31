// FAT_NS, the NS3473 fatigue check of one section and fatigue case, against the layered
// solutions it is made of.
//
//   bench_program_fatigue [--benchmark_filter=...]
//
// A 0.40 m section of B45 concrete with 8 rebar layers (0, 90, 45 and 135 degrees at each
// face), 2 tendon layers and stirrups, one fatigue case of 24 phases (PHA=ALL) over one BAS
// combination (static membrane force and moments, a wave part with shear) whose distribution
// has 20 blocks: 480 solutions per call.
//   FatNs/..        one FAT_NS call per iteration;
//   BareRespo/..    the same 480 RESPO calls with the same forces and nothing else;
//   FatNsDetailTables/..  the call for a FAVER section, with the detail tables.
// Counters: solutions_per_call, calls_per_cpu_s, and on FatNs overhead_pct: the CPU time of a
// call over that of its 480 bare solutions (measured in the same process, as many times),
// minus 1, in per cent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/program_statement.h"
#include "program/checks/fatigue_check.h"
#include "program/common/fatigue_data.h"
#include "program/checks/respo.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/run/messages.h"
#include "program/sections/stirrups.h"
#include "tests/program/checks/fatigue_fixture.h"

namespace {

using benchmem::thread_cpu;

constexpr int kPhases = 24;
constexpr int kBlocks = ktr::checktest::FatigueSection::kBenchBlocks;

class Model : public ktr::checktest::FatigueSection {
 public:
  Model() {
    SetUp();
    benchmark_section();
    kbench::statement("DEPAR I_WAV=1");
    cases({{ktr::LS_FLS}});
    ktr::design_counts().ndc = 0;
    ktr::design_counts().nfat = 1;
    ktr::dec_tables().fati.assign(1, ktr::FatiEntry{});
    ktr::FatiEntry& e = ktr::dec_tables().fati[0];
    e.size_arrays(8, 2);
    e.w[0] = e.w[1] = 1;
    e.w[3] = kPhases;
    for (int p = 0; p < kPhases; ++p) e.w[static_cast<std::size_t>(4 + p)] = static_cast<std::uint32_t>(15 * p);
    ktr::design_case_current(1);
    ktr::mess_buf().print_unit = 0;
  }
  ~Model() override {
    for (const char* s : {"INPLC INI", "BASCO INI", "WAVED INI", "TEMAT INI"}) kbench::statement(s);
    TearDown();
  }
  void TestBody() override {}
};

// The 480 solutions of the case without the check's own work.
double bare_respo_seconds() {
  ktr::BasForces out{};
  ktr::BASCO_FOR(1, 0, out);
  const ktr::WavedRec& w = *ktr::WAVED_TAB().find(1);
  float strains[12], values[8];
  int status = 0;
  const double t0 = thread_cpu();
  for (int p = 0; p < w.nblk; ++p) {
    for (int k = 0; k < kPhases; ++k) {
      const float a = static_cast<float>(15 * k) * 0.017453292f;
      float F[8];
      for (int j = 0; j < 8; ++j)
        F[j] = out[ktr::BAS_G1 + j] + w.blk[p][0] * (out[ktr::BAS_G2 + j] * std::cos(a) + out[ktr::BAS_G3 + j] * std::sin(a));
      std::fill(strains, strains + 12, 0.0f);   // as the check zeroes them
      ktr::RESPO(1, F, status, strains, values);
      benchmark::DoNotOptimize(strains);
    }
  }
  return thread_cpu() - t0;
}

void FatNs(benchmark::State& state) {
  Model model;
  if (ktr::WAVED_TAB().find(1)->nblk != kBlocks) state.SkipWithError("the wave distribution lost blocks");
  double t_check = 0.0, t_bare = 0.0;
  long long calls = 0;
  for (auto _ : state) {
    const double t0 = thread_cpu();
    ktr::FAT_NS(1);
    t_check += thread_cpu() - t0;
    ++calls;
    // The bare solutions right after each call, so that both see the same machine.
    state.PauseTiming();
    t_bare += bare_respo_seconds();
    state.ResumeTiming();
  }
  const ktr::FatiEntry& e = ktr::dec_tables().fati[0];
  if (!(e.rlf[0] >= 0.0f) || e.rlf[0] == 30.0f) state.SkipWithError("the check failed");
  state.counters["solutions_per_call"] = kPhases * kBlocks;
  state.counters["calls_per_cpu_s"] = static_cast<double>(calls) / t_check;
  state.counters["overhead_pct"] = 100.0 * (t_check / t_bare - 1.0);
}
BENCHMARK(FatNs)->Unit(benchmark::kMillisecond);

// The same call for a fatigue verification section: the detail tables composed and printed
// (to no file), reported as the cost over the call without them.
void FatNsDetailTables(benchmark::State& state) {
  Model model;
  double t_plain = 0.0, t_detail = 0.0;
  long long calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kbench::statement("FAVER INI");
    double t0 = thread_cpu();
    ktr::FAT_NS(1);
    t_plain += thread_cpu() - t0;
    kbench::statement("FAVER PA=S FS=1 HS=1");
    state.ResumeTiming();
    t0 = thread_cpu();
    ktr::FAT_NS(1);
    t_detail += thread_cpu() - t0;
    ++calls;
  }
  kbench::statement("FAVER INI");
  state.counters["detail_ms_per_call"] = 1000.0 * (t_detail - t_plain) / static_cast<double>(calls);
  state.counters["detail_pct"] = 100.0 * (t_detail / t_plain - 1.0);
}
BENCHMARK(FatNsDetailTables)->Unit(benchmark::kMillisecond);

void BareRespo(benchmark::State& state) {
  Model model;
  for (auto _ : state) benchmark::DoNotOptimize(bare_respo_seconds());
  state.counters["solutions_per_call"] = kPhases * kBlocks;
}
BENCHMARK(BareRespo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
