// Nanoseconds per call of the rebar laws through REBAR_STR (one benchmark per design code)
// and of the tendon design law, over strains from compression through yield and hardening to
// beyond the ultimate strain; and TELAY_CRE per design section with 10^5 sections of TELAY
// file layers loaded (the file layers of a section are found through an index, not a scan).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/projectfiles/section_cur.h"
#include "program/run/items.h"
#include "program/run/readers.h"

namespace {

using namespace ktr;

constexpr int kStrains = 1 << 14;

std::vector<float> make_strains() {
  std::vector<float> e(kStrains);
  for (int i = 0; i < kStrains; ++i) e[i] = -0.005f + 0.03f * static_cast<float>(i) / kStrains;
  return e;
}

void statement(const std::string& line, Reader reader) {
  Items items;
  items.blank_all();
  int count = 0;
  LINE_SPLIT(line, items, count);
  reader(count, items, ITEM_LEN);
}

void setup_rebar() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* s : {"RMPNS INI", "RMPEC INI", "RMPGM INI", "RMPOS INI"}) {
    const std::string w(s, 5);
    Reader r = w == "RMPNS" ? RMPNS_DMA : w == "RMPEC" ? RMPEC_DMA : w == "RMPGM" ? RMPGM_DMA : RMPOS_DMA;
    statement(s, r);
    for (int id = 1; id <= 4; ++id) statement(w + " ID=" + std::to_string(id) + " GR=500", r);
  }
  statement("TEMAT INI", TEMAT_DMA);
  statement("TEMAT ID=1 TYP=CONA MFU=1.15 MFA=1.0 MFS=1.0 MFF=1.0", TEMAT_DMA);
}

void BM_RebarLaw(benchmark::State& state) {
  setup_rebar();
  set_D_COD(static_cast<int>(state.range(0)));
  const std::vector<float> e = make_strains();
  RebarResult r{};
  std::size_t i = 0;
  for (auto _ : state) {
    REBAR_STR(3, 1, e[i], r);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kStrains - 1);
  }
}
BENCHMARK(BM_RebarLaw)->Arg(DCOD_NS3473)->Arg(DCOD_EC2)->Arg(DCOD_GM)->Arg(DCOD_QVR);

void BM_TendonLaw(benchmark::State& state) {
  setup_rebar();
  set_D_COD(DCOD_EC2);
  const std::vector<float> e = make_strains();
  std::array<float, 5> out{};
  std::size_t i = 0;
  for (auto _ : state) {
    TEMAT_STR(1, 1, 0.005f, e[i], out);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kStrains - 1);
  }
}
BENCHMARK(BM_TendonLaw);

// 10^5 sections (part P, F 1..1000, H 1..100), two file layers each.
void BM_TelayCreate(benchmark::State& state) {
  setup_rebar();
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    std::vector<TelayRec> layers;
    for (int f = 1; f <= 1000; ++f)
      for (int h = 1; h <= 100; ++h)
        for (int id = 1; id <= 2; ++id) {
          TelayRec r;
          r.set_i(TelayRec::ID, id);
          r.set_i(TelayRec::MAT, 1);
          r.set_f(TelayRec::AREA, 1.0e-3f);
          r.set_text(TelayRec::PA, 8, "P");
          r.set_i(TelayRec::FS, f);
          r.set_i(TelayRec::HS, h);
          layers.push_back(r);
        }
    telay_append_layers(layers);
    int n = 0;
    TELAY_CNT("P", 1, 1, n);  // builds the section index once, outside the timing
  }
  SectionCurRecord& sec = SECTION_CUR();
  sec.set_text(SectionCurRecord::kPart, 8, "P");
  sec.set_f(SectionCurRecord::kThickness, 0.4f);
  int f = 1, h = 1, status = 0;
  for (auto _ : state) {
    sec.set_i(SectionCurRecord::kFSection, f);
    sec.set_i(SectionCurRecord::kHSection, h);
    TELAY_CRE(status);
    benchmark::DoNotOptimize(TLAY_SEC().count);
    if (++h > 100) {
      h = 1;
      if (++f > 1000) f = 1;
    }
  }
}
BENCHMARK(BM_TelayCreate);

}  // namespace

BENCHMARK_MAIN();
