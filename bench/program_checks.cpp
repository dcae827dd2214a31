// The section check kernels as the tables call them, per section and design case: calls per
// second of CON_UR_SEC, REB_UR_SEC, SHE_UR_SEC (NS3473, 37 directions), CRW_SEC (NS3473, EC2
// and QVR-ST-C502) and TIGHT_CW on a 0.50 m section with 4 rebar layers per face, and M-N
// diagrams per second with the RESPO solutions of a diagram.
//
//   bench_program_checks [--benchmark_filter=...]
//
// Counters: calls_per_s, allocs_per_call (operator new calls inside the kernel) and, where a
// closed form of the same strains exists, anchor_ratio: the time of a call over that of the
// closed form run on the same data in the same process (CON_UR_SEC: the four face principal
// strains and their CMPRO_STR calls; REB_UR_SEC: the bar strains and REBAR_STR per layer;
// CRW_SEC: FACE_PSTR, the face stresses of the uncracked section, and the transformed-section
// strain at each face).
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "bench/bench_util.h"
#include "bench/program_statement.h"
#include "program/checks/concrete_ur.h"
#include "program/checks/crack_geometry.h"
#include "program/checks/crack_widths.h"
#include "program/checks/design_records.h"
#include "program/checks/layer_results.h"
#include "program/checks/mndia.h"
#include "program/checks/shear_checks.h"
#include "program/common/tight.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/run/messages.h"
#include "tests/program/checks/checks_fixture.h"
#include "program/checks/tight_checks.h"

namespace {

std::atomic<long long>& g_news = benchmem::news();

}  // namespace

BENCH_COUNTING_NEW

namespace {

constexpr float kH = 0.50f;
// The cracked state of the design cases: membrane tension with bending about both axes.
constexpr float kStrains[6] = {4.0e-4f, 2.0e-4f, 5.0e-5f, 2.0e-3f, 1.0e-3f, 2.0e-4f};
constexpr float kForces[8] = {200, 100, 20, 150, 80, 10, 120, 60};

// The section with a ULS and a CRW design case whose stored solutions are kStrains.
class Model : public ktr::checktest::Section {
 public:
  explicit Model(ktr::DesignCode code) {
    SetUp();
    if (code == ktr::DCOD_EC2) {
      for (const char* s : {"CMPEC ID=1 GR=C35", "RMPEC ID=1"}) kbench::statement(s);
      ktr::set_D_COD(ktr::DCOD_EC2);
    }
    if (code == ktr::DCOD_QVR) {
      for (const char* s : {"CMPOS ID=1 GR=C35", "RMPOS ID=1"}) kbench::statement(s);
      ktr::set_D_COD(ktr::DCOD_QVR);
    }
    for (const char* s : {"RETYP INI", "RETYP ID=1 AR=1.E-3 DI=16 C2=0.05", "CRWNS INI", "CRWNS", "CRWEC INI",
                          "CRWEC", "CRWOS INI", "CRWOS", "TIGHT INI", "TIGHT"})
      kbench::statement(s);
    section(kH, ktr::checktest::eight_layers(0.19));
    // The layer words the layer generation sets from the rebar types: cover, the bond term
    // 4 AR / (BC' DI (0.85 + 0.15 NR)), the bar spacing and the crack-spacing term.
    for (ktr::RlayRec& r : ktr::RLAY_SEC().rec) {
      r.set_f(ktr::RlayRec::kCover, 0.05f);
      r.set_f(ktr::RlayRec::kBond, 0.25f);
      r.set_f(ktr::RlayRec::kSpacing, 0.15f);
      r.set_f(ktr::RlayRec::kCrack, 0.1f);
    }
    cases({{ktr::LS_ULS}, {ktr::LS_CRW}});
    for (int k = 1; k <= 2; ++k) {
      forces(k, std::vector<float>(kForces, kForces + 8));
      for (int j = 0; j < 6; ++j) ktr::dres::set_f(dres(k), ktr::dres::kStrains + j, kStrains[j]);
    }
    ktr::mess_buf().print_unit = 0;
  }
  ~Model() override {
    for (const char* s : {"RETYP INI", "CRWNS INI", "CRWEC INI", "CRWOS INI", "TIGHT INI"}) kbench::statement(s);
    TearDown();
  }
  void TestBody() override {}
};

// Runs `call` in the loop; counts calls and allocations; `anchor` (when given) is timed over as
// many calls afterwards.
template <class Call, class Anchor>
void measure(benchmark::State& state, Call call, Anchor anchor) {
  long long calls = 0, news = 0;
  double t = 0.0;
  for (auto _ : state) {
    const long long n0 = g_news.load(std::memory_order_relaxed);
    const auto t0 = kbench::Clock::now();
    call();
    t += kbench::seconds(t0, kbench::Clock::now());
    news += g_news.load(std::memory_order_relaxed) - n0;
    ++calls;
  }
  if (calls == 0) return;
  state.counters["calls_per_s"] = static_cast<double>(calls) / t;
  state.counters["allocs_per_call"] = static_cast<double>(news) / static_cast<double>(calls);
  const int n = 20000;
  const auto a0 = kbench::Clock::now();
  double sink = 0.0;
  bool has = false;
  for (int k = 0; k < n; ++k) has = anchor(sink);
  const double ta = kbench::seconds(a0, kbench::Clock::now()) / n;
  benchmark::DoNotOptimize(sink);
  if (has) state.counters["anchor_ratio"] = (t / static_cast<double>(calls)) / ta;
}

bool no_anchor(double&) { return false; }

// The four face principal strains of kStrains and the concrete law at each (both directions).
bool face_law_anchor(double& sink) {
  ktr::ConcreteResult r{};
  for (float x3 : {-0.5f * kH, 0.5f * kH}) {
    const float e1 = kStrains[0] - x3 * kStrains[3], e2 = kStrains[1] - x3 * kStrains[4],
                g = kStrains[2] - x3 * kStrains[5];
    const float c = 0.5f * (e1 + e2), R = std::sqrt(0.25f * (e1 - e2) * (e1 - e2) + 0.25f * g * g);
    int st = 0;
    ktr::CMPRO_STR(1, ktr::LS_ULS, 0.0f, c + R, c - R, st, r);
    sink += r[0];
    ktr::CMPRO_STR(1, ktr::LS_ULS, 0.0f, c - R, c + R, st, r);
    sink += r[0];
  }
  return true;
}

bool rebar_anchor(double& sink) {
  ktr::RebarResult rr{};
  for (const ktr::RlayRec& r : ktr::RLAY_SEC().rec) {
    const float c = r.d1(), s = r.d2(), x3 = r.x3();
    const float e = c * c * (kStrains[0] - x3 * kStrains[3]) + s * s * (kStrains[1] - x3 * kStrains[4]) +
                    c * s * (kStrains[2] - x3 * kStrains[5]);
    ktr::REBAR_STR(r.material(), ktr::LS_ULS, e, rr);
    sink += rr[0];
  }
  return true;
}

// The closed forms of a crack-width call's data: the uncracked face stresses and the
// transformed-section strain at each face.
bool crack_anchor(double& sink) {
  float s[4], d[4], p[8];
  ktr::FACE_PSTR(kForces, s, d, p);
  sink += s[0] + s[3];
  for (float x3 : {-0.5f * kH, 0.5f * kH}) sink += ktr::major_strain(kStrains, x3);
  return true;
}

void ConUrSec(benchmark::State& state) {
  Model m(ktr::DCOD_NS3473);
  ktr::design_case_current(1);
  std::array<int, 4> flags{};
  ktr::ConcreteBlock b{};
  measure(state, [&] { ktr::CON_UR_SEC(1, ktr::LS_ULS, 0, flags, b); benchmark::DoNotOptimize(b); },
          face_law_anchor);
}
BENCHMARK(ConUrSec);

void RebUrSec(benchmark::State& state) {
  Model m(ktr::DCOD_NS3473);
  ktr::design_case_current(1);
  ktr::VariantFlags flags{};
  measure(state, [&] { ktr::REB_UR_SEC(1, false, flags); benchmark::DoNotOptimize(ktr::layer_vector()); },
          rebar_anchor);
}
BENCHMARK(RebUrSec);

void SheUrSec37Directions(benchmark::State& state) {
  Model m(ktr::DCOD_NS3473);
  ktr::design_case_current(1);
  std::array<float, 5> out{};
  measure(state, [&] { ktr::SHE_UR_SEC(1, 3, out); benchmark::DoNotOptimize(out); }, no_anchor);
}
BENCHMARK(SheUrSec37Directions);

void CrwSec(benchmark::State& state, ktr::DesignCode code) {
  Model m(code);
  ktr::design_case_current(2);
  std::array<int, 4> flags{};
  ktr::CrackBlock b{};
  std::array<float, 4> ec{};
  measure(state, [&] { ktr::CRW_SEC(2, flags, b, ec); benchmark::DoNotOptimize(b); }, crack_anchor);
}
BENCHMARK_CAPTURE(CrwSec, NS3473, ktr::DCOD_NS3473);
BENCHMARK_CAPTURE(CrwSec, EC2, ktr::DCOD_EC2);
BENCHMARK_CAPTURE(CrwSec, QVR_ST_C502, ktr::DCOD_QVR);

void TightCw(benchmark::State& state) {
  Model m(ktr::DCOD_NS3473);
  ktr::design_case_current(2);
  ktr::TightValues t{};
  ktr::TIGHT_RET(0, t);
  std::array<float, 6> out{};
  measure(state, [&] { ktr::TIGHT_CW(2, t, out); benchmark::DoNotOptimize(out); }, crack_anchor);
}
BENCHMARK(TightCw);

// One M-N diagram of the ULS case (M1 against N1, the other forces zero): diagrams per second
// and the RESPO solutions of a diagram (the search's unit steps, no bisection).
void MnDiagram(benchmark::State& state) {
  Model m(ktr::DCOD_NS3473);
  ktr::design_case_current(1);
  const float F[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  ktr::MndiaDiagram d{};
  long long solutions = 0, diagrams = 0;
  for (auto _ : state) {
    ktr::mndia_diagram(1, 4, 1, F, d, solutions);
    ++diagrams;
  }
  state.counters["diagrams_per_s"] = benchmark::Counter(static_cast<double>(diagrams), benchmark::Counter::kIsRate);
  state.counters["respo_per_diagram"] = static_cast<double>(solutions) / static_cast<double>(diagrams);
}
BENCHMARK(MnDiagram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
