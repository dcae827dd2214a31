// The UR tables of the ULS cases on a DEC-file the benchmark writes (bench/ur_model.h): one
// part "P" F 1-nf x H 1-nh with `designed` designed sections of 10 rebar and 4 tendon layers
// and `cases` ULS design cases. Each table against its honest anchor in the same run: the bare
// loop of GET_DSEC and the table's check kernel over the same sections and cases (ratio =
// table / anchor; the tables add the walk of the part, their filters, the peak reduction and
// the rows). Counters in bench/ur_run.h.
//   UR=CS SK=E and SK=A  vs  GET_DSEC + CON_UR_SEC per section and case
//   UR=RS RL=ALL (a pass for the labels, then one block per label)  vs  GET_DSEC + REB_UR_SEC,
//     once per label block
//   UR=RC                vs  GET_DSEC + REB_UR_SEC
//   UR=VC                vs  GET_DSEC + SHE_UR_SEC
//
//   bench_program_ur_tables            the small model: F 1-1000 x H 1-100, 200 designed,
//                                      30 cases (a few seconds)
//   bench_program_ur_tables --full     F 1-100000 x H 1-1000, 20000 designed, 300 cases
//                                      (a 1.4 GB DEC-file in /tmp; minutes)
//   --nf= --nh= --designed= --cases=   any other size
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/ur_model.h"
#include "bench/ur_run.h"
#include "program/checks/concrete_ur.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/tables/table_entries.h"

namespace {

kbench::UrSize g_size;

kbench::UrModel& model() {
  static std::unique_ptr<kbench::UrModel> m(new kbench::UrModel(g_size));
  return *m;
}

double evaluations() { return static_cast<double>(g_size.designed) * g_size.cases; }

void BM_Cs(benchmark::State& state) {
  kbench::UrModel& m = model();
  const int sk = static_cast<int>(state.range(0));
  std::array<int, 4> flags{};
  ktr::ConcreteBlock b{};
  kbench::ur_table(state, m, evaluations(), [&] {
    m.request(ktr::UR_CS, sk);
    int q = 0;
    ktr::TABLE_MAX_CS(q);
  }, [&] { m.bare([&](int c) { ktr::CON_UR_SEC(c, 1, 0, flags, b); benchmark::DoNotOptimize(b); }); });
}
BENCHMARK(BM_Cs)->ArgName("SK")->Arg(0)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RsAll(benchmark::State& state) {
  kbench::UrModel& m = model();
  std::array<int32_t, ktr::LAYER_SLOTS> v{};
  // RL=ALL: one block per label, each a full walk; the anchor walks the part as often.
  const int labels = kbench::kRebarLayers;
  kbench::ur_table(state, m, labels * evaluations(), [&] {
    m.request(ktr::UR_RS, 0, "ALL");
    int q = 0;
    ktr::TABLE_MAX_RS(q);
  }, [&] { m.bare([&](int c) { ktr::REB_UR_SEC(c, false, v); benchmark::DoNotOptimize(ktr::LAYER_RESULTS()); }, {}, labels); });
}
BENCHMARK(BM_RsAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Rc(benchmark::State& state) {
  kbench::UrModel& m = model();
  std::array<int32_t, ktr::LAYER_SLOTS> v{};
  kbench::ur_table(state, m, evaluations(), [&] {
    m.request(ktr::UR_RC, 0);
    int q = 0;
    ktr::TABLE_MIN_RS(q);
  }, [&] { m.bare([&](int c) { ktr::REB_UR_SEC(c, false, v); benchmark::DoNotOptimize(ktr::LAYER_RESULTS()); }); });
}
BENCHMARK(BM_Rc)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Vc(benchmark::State& state) {
  kbench::UrModel& m = model();
  std::array<float, 5> out{};
  kbench::ur_table(state, m, evaluations(), [&] {
    m.request(ktr::UR_VC, 0);
    int q = 0;
    ktr::TABLE_MAX_VC(q);
  }, [&] { m.bare([&](int c) { ktr::SHE_UR_SEC(c, 1, out); benchmark::DoNotOptimize(out); }); });
}
BENCHMARK(BM_Vc)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DesignedWalk(benchmark::State& state) { kbench::designed_walk(state, model()); }
BENCHMARK(BM_DesignedWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kbench::run_benchmarks(g_size, argc, argv); }
