// The UR tables of the CRW cases on a DEC-file the benchmark writes (bench/ur_model.h with
// every other case a CRW case, the others ULS): one part "P" F 1-nf x H 1-nh with `designed`
// designed sections of 10 rebar and 4 tendon layers (identities 3, 7, 11, 15), crack-width
// set 1 and TIGHT set 1 on every CRW case. Each table against its honest anchor in the same
// run: the bare loop of GET_DSEC and the table's check kernel over the same sections and CRW
// cases (ratio = table / anchor). items = (section, CRW case) evaluations. Counters in
// bench/ur_run.h.
//   UR=CW FA=ALL     vs  GET_DSEC + CRW_SEC
//   UR=SW            vs  GET_DSEC + FACE_PSTR of the case's forces
//   UR=TC TL=ALL     vs  GET_DSEC + the tendon strain of the section response and of the
//                        additional-effects response at each tendon layer
//   UR=TW TL=ALL     vs  GET_DSEC + CRW_TEN_SEC for the identities met
//   UR=CZ            vs  GET_DSEC + TIGHT_RET + TIGHT_CZ
//   UR=MAX           vs  GET_DSEC + CON_UR_SEC, SHE_UR_SEC (VC, CC), REB_UR_SEC, TEN_UR_SEC
//                        over the ULS cases
//
//   bench_program_ur_tables2           the small model: F 1-1000 x H 1-100, 200 designed,
//                                      30 cases (15 CRW; a few seconds)
//   bench_program_ur_tables2 --full    F 1-100000 x H 1-1000, 20000 designed, 300 cases
//                                      (150 CRW; a 1.4 GB DEC-file in /tmp; minutes)
//   --nf= --nh= --designed= --cases=   any other size
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "bench/ur_model.h"
#include "bench/ur_run.h"
#include "program/checks/crack_geometry.h"
#include "program/checks/concrete_ur.h"
#include "program/checks/crack_widths.h"
#include "program/checks/design_records.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/common/tight.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"
#include "program/checks/tight_checks.h"

namespace {

kbench::UrSize g_size;

kbench::UrModel& model() {
  g_size.crw = true;
  static std::unique_ptr<kbench::UrModel> m(new kbench::UrModel(g_size));
  return *m;
}

double evaluations(const kbench::UrModel& m) { return static_cast<double>(g_size.designed) * static_cast<double>(m.crw.size()); }

const ktr::DresRec& dres_of(int c) { return ktr::dec_tables().dres[static_cast<std::size_t>(c - 1)]; }

void BM_CwFaAll(benchmark::State& state) {
  kbench::UrModel& m = model();
  std::array<int, 4> flags{};
  ktr::CrackBlock blk{};
  std::array<float, 4> ec{};
  kbench::ur_table(state, m, evaluations(m), [&] {
    m.request(ktr::UR_CW, 0).fa = 0;
    int q = 0;
    ktr::TABLE_MAX_CW(q);
  }, [&] { m.bare([&](int c) { ktr::CRW_SEC(c, flags, blk, ec); benchmark::DoNotOptimize(blk); }, m.crw); });
}
BENCHMARK(BM_CwFaAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Sw(benchmark::State& state) {
  kbench::UrModel& m = model();
  float sig[4], dir[4], parts[8], forces[6];
  kbench::ur_table(state, m, evaluations(m), [&] {
    m.request(ktr::UR_SW, 0);
    int q = 0;
    ktr::TABLE_MAX_SW(q);
  }, [&] {
    m.bare([&](int c) {
      for (int j = 0; j < 6; ++j) forces[j] = ktr::dres::f(dres_of(c), ktr::dres::kForces + j);
      ktr::FACE_PSTR(forces, sig, dir, parts);
      benchmark::DoNotOptimize(sig);
    }, m.crw);
  });
}
BENCHMARK(BM_Sw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TcAll(benchmark::State& state) {
  kbench::UrModel& m = model();
  std::array<float, kbench::kTendonLayers> out{};
  kbench::ur_table(state, m, evaluations(m), [&] {
    m.request(ktr::UR_TC, 0).tl = -1;
    int q = 0;
    ktr::TABLE_MAX_TC(q);
  }, [&] {
    // The strain needs no current design case: the anchor reads each section and runs the
    // strain for every CRW case straight from the case's record.
    auto kernel = [&](int c) {
      float a[6], b[6] = {0, 0, 0, 0, 0, 0};
      for (int j = 0; j < 6; ++j) a[j] = ktr::dres::f(dres_of(c), ktr::dres::kStrains + j);
      const ktr::TlaySec& tl = ktr::TLAY_SEC();
      for (int i = 0; i < tl.count; ++i) {
        const ktr::TlayRec& lay = tl.rec[static_cast<std::size_t>(i)];
        const float z = lay.word_f(ktr::TlayRec::X3), cs = lay.word_f(ktr::TlayRec::C), sn = lay.word_f(ktr::TlayRec::S),
                    tb = lay.word_f(ktr::TlayRec::TB);
        out[static_cast<std::size_t>(i)] =
            1000.0f * std::max(ktr::ur::tendon_strain(a, z, cs, sn, tb), ktr::ur::tendon_strain(b, z, cs, sn, tb));
      }
      benchmark::DoNotOptimize(out);
    };
    for (int sec = 1; sec <= m.size.designed; ++sec) {
      ktr::GET_DSEC(sec, "bench");
      for (int c : m.crw) kernel(c);
    }
  });
}
BENCHMARK(BM_TcAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TwAll(benchmark::State& state) {
  kbench::UrModel& m = model();
  ktr::TendonCrack items[kbench::kTendonLayers];
  kbench::ur_table(state, m, evaluations(m), [&] {
    m.request(ktr::UR_TW, 0).tl = -1;
    int q = 0;
    ktr::TABLE_MAX_TW(q);
  }, [&] {
    m.bare([&](int c) {
      ktr::CRW_TEN_SEC(c, kbench::kTendonLayers, kbench::kTendonIds, items);
      benchmark::DoNotOptimize(items);
    }, m.crw);
  });
}
BENCHMARK(BM_TwAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Cz(benchmark::State& state) {
  kbench::UrModel& m = model();
  ktr::TightValues set{};
  std::array<float, 4> z{};
  kbench::ur_table(state, m, evaluations(m), [&] {
    m.request(ktr::UR_CZ, 0);
    int q = 0;
    ktr::TABLE_MAX_TCZ(q);
  }, [&] {
    m.bare([&](int c) {
      ktr::TIGHT_RET(1, set);
      ktr::TIGHT_CZ(c, set, z);
      benchmark::DoNotOptimize(z);
    }, m.crw);
  });
}
BENCHMARK(BM_Cz)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DesignedWalk(benchmark::State& state) { kbench::designed_walk(state, model()); }
BENCHMARK(BM_DesignedWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

// UR=MAX against the kernels it gathers per section and ULS case: CON_UR_SEC, SHE_UR_SEC for
// VC and CC, REB_UR_SEC and TEN_UR_SEC (items = (section, ULS case) evaluations).
void BM_Max(benchmark::State& state) {
  kbench::UrModel& m = model();
  if (ktr::RELOC_SETS().count() <= 0) ktr::RELOC_SETS().append();  // the table's precondition
  std::vector<int> uls;
  for (int c = 1; c <= g_size.cases; ++c)
    if (std::find(m.crw.begin(), m.crw.end(), c) == m.crw.end()) uls.push_back(c);
  std::array<int, 4> flags{};
  ktr::ConcreteBlock blk{};
  std::array<float, 5> out{};
  std::array<int32_t, ktr::LAYER_SLOTS> variant{};
  const double evals = static_cast<double>(g_size.designed) * static_cast<double>(uls.size());
  kbench::ur_table(state, m, evals, [&] {
    m.request(ktr::UR_MAX, 0);
    int q = 0;
    ktr::TABLE_MAX(q);
  }, [&] {
    m.bare([&](int c) {
      ktr::CON_UR_SEC(c, 1, 0, flags, blk);
      ktr::SHE_UR_SEC(c, 1, out);
      ktr::SHE_UR_SEC(c, 2, out);
      ktr::REB_UR_SEC(c, false, variant);
      ktr::TEN_UR_SEC(c, false, variant);
      benchmark::DoNotOptimize(blk);
      benchmark::DoNotOptimize(out);
    }, uls);
  });
}
BENCHMARK(BM_Max)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kbench::run_benchmarks(g_size, argc, argv); }
