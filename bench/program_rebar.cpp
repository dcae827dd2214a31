// Nanoseconds per call of the rebar laws through REBAR_STR (one benchmark per design code)
// and of the tendon design law, over strains from compression through yield and hardening to
// beyond the ultimate strain; and TELAY_CRE per design section with 10^5 sections of TELAY
// file layers loaded (the file layers of a section are found through an index, not a scan).
// The anchors, in the same run: a plain loop of the closed form of the same kind of law over
// the same strains, and a plain hash table of the same layers (ratio = work / anchor).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "bench/anchored.h"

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

constexpr int kBatch = kStrains;   // calls per timed step: every strain once

// The anchor: a plain loop of the closed form of the same kind of law over the same strains,
// elastic up to yield and linear hardening to the ultimate strain, with its tangent.
float plain_law(const std::vector<float>& e) {
  constexpr float E = 200.0e6f, fy = 434.8e3f, fu = 470.0e3f, ey = fy / E, eu = 0.02f;
  float sum = 0.0f;
  for (float x : e) {
    const float a = x < 0.0f ? -x : x;
    float sig = 0.0f, tan = 0.0f;
    if (a <= ey) {
      sig = E * a;
      tan = E;
    } else if (a <= eu) {
      tan = (fu - fy) / (eu - ey);
      sig = fy + tan * (a - ey);
    }
    sum += (x < 0.0f ? -sig : sig) + tan;
  }
  return sum;
}

void BM_RebarLaw(benchmark::State& state) {
  setup_rebar();
  set_D_COD(design_code_of_word(static_cast<int32_t>(state.range(0))));
  const std::vector<float> e = make_strains();
  RebarResult r{};
  float sum = 0.0f;
  anchored(
      state, kBatch,
      [&] {
        for (float x : e) {
          REBAR_STR(3, 1, x, r);
          sum += r[0];
        }
      },
      [&] { sum += plain_law(e); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RebarLaw)
    ->Arg(design_code_word(DCOD_NS3473))
    ->Arg(design_code_word(DCOD_EC2))
    ->Arg(design_code_word(DCOD_GM))
    ->Arg(design_code_word(DCOD_QVR))
    ->UseManualTime();

void BM_TendonLaw(benchmark::State& state) {
  setup_rebar();
  set_D_COD(DCOD_EC2);
  const std::vector<float> e = make_strains();
  std::array<float, 5> out{};
  float sum = 0.0f;
  anchored(
      state, kBatch,
      [&] {
        for (float x : e) {
          TEMAT_STR(1, 1, 0.005f, x, out);
          sum += out[0];
        }
      },
      [&] { sum += plain_law(e); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TendonLaw)->UseManualTime();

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
  // The anchor: the same sections' two layers found in a plain hash table keyed by (F, H),
  // their prestress force P = A * ESK * EP0 summed.
  static std::unordered_map<long long, std::array<float, 2>> plain;
  if (plain.empty())
    for (int ff = 1; ff <= 1000; ++ff)
      for (int hh = 1; hh <= 100; ++hh) plain[1000LL * ff + hh] = {1.0e-3f, 1.0e-3f};
  int f = 1, h = 1, g = 1, k = 1, status = 0;
  float sum = 0.0f;
  anchored(
      state, 1000,
      [&] {
        for (int i = 0; i < 1000; ++i) {
          sec.set_i(SectionCurRecord::kFSection, f);
          sec.set_i(SectionCurRecord::kHSection, h);
          TELAY_CRE(status);
          sum += static_cast<float>(TLAY_SEC().count);
          if (++h > 100) {
            h = 1;
            if (++f > 1000) f = 1;
          }
        }
      },
      [&] {
        for (int i = 0; i < 1000; ++i) {
          const auto& a = plain.find(1000LL * g + k)->second;
          sum += (a[0] + a[1]) * 2.0e8f * 4.0e-3f;
          if (++k > 100) {
            k = 1;
            if (++g > 1000) g = 1;
          }
        }
      });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TelayCreate)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
