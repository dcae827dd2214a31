// The General Method's shell response, which dominates a D_COD 3 design run: (section, case)
// solutions per second for ULS cases with transverse shear and water pressure, N_LAY 10 and 50,
// with Newton passes, shear-profile loops and eigen-solves per case; the anchor in the same run
// is a plain loop of the concrete-law calls one Newton pass makes (three principal directions
// per layer and the five forward differences of the layer tangent), so the ratio says what the
// iteration costs beyond its law calls. Also the bytes of the work file (unit 38) and the
// result file (unit 37) for 2000 sections and 20 cases at that N_LAY, and the TAB=DRV printout
// of a case against its design.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "bench/anchored.h"
#include "program/generalmethod/gm_kernel.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_model.h"
#include "program/generalmethod/gm_results.h"
#include "program/generalmethod/gm_shell.h"
#include "program/generalmethod/gm_verify.h"
#include "platform/units.h"
#include "program/run/messages.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rmpgm.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace {

using namespace ktr;

void set_f(DresRec& r, int w, float v) { r[static_cast<std::size_t>(w - 1)] = std::bit_cast<std::uint32_t>(v); }

void setup(int n_lay) {
  DEPAR_BLOCK_INI();
  set_D_COD(DCOD_GM);
  cmpgm_table().ini(0);
  CmpgmRec c = CmpgmRec::defaults();
  c.set_i(CmpgmRec::GR, 35);
  CMPGM_GRADE(c);
  cmpgm_table().append(c, 4);
  rmpgm_table().ini(0);
  RmpgmRec r = RmpgmRec::defaults();
  r.set_i(RmpgmRec::ID, 1);
  r.set_f(RmpgmRec::MFU, 1.15f);
  r.set_f(RmpgmRec::MFA, 1.0f);
  r.set_f(RmpgmRec::MFS, 1.0f);
  rmpgm_table().append(r, 4);
  SECTION_CUR() = SectionCurRecord::initial();
  SectionCurRecord& s = SECTION_CUR();
  s.set_f(SectionCurRecord::kThickness, 0.4f);
  s.set_i(SectionCurRecord::kConcreteSet, 1);
  s.set_f(StirrupWords::kArea, 0.003f);
  s.set_f(StirrupWords::kModulus, 2.0e8f);
  TLAY_SEC().count = 0;
  // Four bar layers, both directions at each face.
  const float z[4] = {-0.15f, -0.14f, 0.14f, 0.15f}, ang[4] = {0, 90, 90, 0};
  RlaySec& rl = RLAY_SEC();
  rl.count = 4;
  rl.rec.assign(4, RlayRec{});
  GmSectionData d;
  d.h = 0.4f;
  d.gr = 35;
  d.n_lay = n_lay;
  d.stirrup_area = 0.003f;
  d.stirrup_term = 0.5f;
  for (int j = 0; j < 4; ++j) {
    RlayRec& b = rl.rec[static_cast<std::size_t>(j)];
    b.set_i(RlayRec::kMaterial, 1);
    b.set_f(RlayRec::kArea, 0.0015f);
    b.set_f(RlayRec::kX3, z[j]);
    b.set_f(RlayRec::kAngle, ang[j]);
    b.set_f(RlayRec::kD1, ang[j] == 0 ? 1.0f : 0.0f);
    b.set_f(RlayRec::kD2, ang[j] == 0 ? 0.0f : 1.0f);
    GmRebar g;
    g.z = z[j];
    g.angle = ang[j];
    g.spacing = 0.15f;
    g.term = 0.3f;
    g.diameter = 0.02f;
    d.rebar.push_back(g);
  }
  GmLayers& g = GM_LAYERS();
  g.size(4, 0, 1, n_lay);
  gm_build_layers(d, g);
  GM_CASE().concrete_set = 1;
  GM_CASE().ls = 1;
  // One ULS design case: the start solution (the design run's layered section) reads it.
  DeprEntry e = DeprEntry::blank();
  e.set_int(132, LS_ULS);
  DEPR_ARR() = {e};
}

// 20 ULS cases with V != 0 and water pressure.
std::vector<DresRec> cases() {
  std::vector<DresRec> v(20);
  for (int k = 0; k < 20; ++k) {
    DresRec& r = v[static_cast<std::size_t>(k)];
    const float a = static_cast<float>(k) / 20.0f;
    set_f(r, 5, 20.0f + 10.0f * a);
    set_f(r, 7, 5.0f);
    const float loads[8] = {-300.0f + 600.0f * a, 100.0f, 50.0f * a, 40.0f + 60.0f * a, -20.0f, 10.0f, 80.0f, -30.0f * a};
    for (int i = 0; i < 8; ++i) set_f(r, 11 + i, loads[i]);
  }
  return v;
}

void BM_GmShellResponse(benchmark::State& state) {
  const int n_lay = static_cast<int>(state.range(0));
  setup(n_lay);
  std::vector<DresRec> cs = cases();
  const GmLayers& g = GM_LAYERS();
  long long newton = 0, profiles = 0, solved = 0, failed = 0;
  const long long eig0 = gm_eigen_solves();
  const CmpgmRec& set = cmpgm_table().set(1);
  anchored(
      state, static_cast<double>(cs.size()),
      [&] {
        for (DresRec& r : cs) {
          int st = 0;
          set_dres_current(&r);
          RESPO8_SHE(1, r, st);
          newton += GM_SHELL().newton;
          profiles += GM_SHELL().profiles;
          ++solved;
          failed += st != 0;
        }
      },
      [&] {
        // One Newton pass worth of law calls per case: per layer three directions, six times.
        ConcreteResult r;
        float acc = 0.0f;
        for (std::size_t k = 0; k < cs.size(); ++k)
          for (int i = 0; i < g.nlay; ++i)
            for (int m = 0; m < 18; ++m) {
              cmpgm_soft(set, 1, 0.0f, 1e-4f * static_cast<float>(m - 9), 0.001f, 500.0f, 0.2f, r);
              acc += r[0];
            }
        benchmark::DoNotOptimize(acc);
      });
  const double n = static_cast<double>(solved);
  state.counters["solutions_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["newton_per_case"] = static_cast<double>(newton) / n;
  state.counters["profiles_per_case"] = static_cast<double>(profiles) / n;
  state.counters["eigen_per_case"] = static_cast<double>(gm_eigen_solves() - eig0) / n;
  state.counters["failed"] = static_cast<double>(failed);
  // A 32-bit FNV-1a hash of every word of the cases' records and of the layers the last case
  // left: a change of any bit of the results shows as another number.
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 16777619u;
  };
  for (const DresRec& r : cs) mix(r.data(), sizeof(DresRec));
  for (int i = 0; i < g.nlay; ++i) mix(g.clay[static_cast<std::size_t>(i)].w.data(), sizeof(ClayRec));
  state.counters["result_hash"] = static_cast<double>(hash);
  state.counters["nlay"] = g.nlay;
  // Unit 38: 3 + 96 NLAYMAX + 22 NR + 12 NT words per section; unit 37: 413 words per case.
  state.counters["unit38_MB_2000"] = 2000.0 * 4.0 * (3 + 96 * g.nlaymax + 22 * 4) / 1e6;
  state.counters["unit37_MB_2000x20"] = 2000.0 * 20.0 * 4.0 * GM_RESULT_WORDS / 1e6;
  set_dres_current(nullptr);
}
BENCHMARK(BM_GmShellResponse)->Arg(10)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// TAB=DRV against the design: the verification printout of a case (the shell response solved
// again, every layer's principal values, the bars at the cracks, the profile and the maxima,
// printed to a listing on /dev/null) against the design of the same case (the anchor), so the
// ratio is the cost of a verification table per case in units of its design.
void BM_GmVerificationVsDesign(benchmark::State& state) {
  const int n_lay = static_cast<int>(state.range(0));
  setup(n_lay);
  std::vector<DresRec> cs = cases();
  plat::OpenSpec req;
  req.path = "/dev/null";
  req.status = plat::OpenStatus::Old;
  if (plat::unit_open(11, req) != 0) {
    state.SkipWithError("no listing on /dev/null");
    return;
  }
  const int unit = mess_buf().print_unit;
  mess_buf().print_unit = 11;
  anchored(
      state, static_cast<double>(cs.size()),
      [&] {
        for (DresRec& r : cs) {
          set_dres_current(&r);
          gm_verification_print(1, r);
        }
      },
      [&] {
        for (DresRec& r : cs) {
          int st = 0;
          set_dres_current(&r);
          RESPO8_SHE(1, r, st);
        }
      });
  mess_buf().print_unit = unit;
  plat::unit_close(11);
  set_dres_current(nullptr);
}
BENCHMARK(BM_GmVerificationVsDesign)->Arg(10)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// dsyev against the closed form (which PRINC3_DP uses) on the same strain tensors: time per solve of
// each (ratio = dsyev / closed form) and the largest difference of the principal strains.
void BM_GmEigenDsyevVsClosed(benchmark::State& state) {
  constexpr int kN = 4096;
  std::vector<std::array<double, 6>> eps(kN);
  unsigned s = 777u;
  for (auto& e : eps)
    for (double& x : e) {
      s = s * 1103515245u + 12345u;
      x = (static_cast<double>((s >> 8) & 0xFFFF) / 65535.0 - 0.5) * 4e-3;
    }
  double diff = 0.0;
  std::vector<double> wd(3 * kN), wc(3 * kN);
  anchored(
      state, kN,
      [&] {
        double v[9];
        for (int i = 0; i < kN; ++i) princ3_dsyev(eps[static_cast<std::size_t>(i)].data(), &wd[3 * static_cast<std::size_t>(i)], v);
      },
      [&] {
        double v[9];
        for (int i = 0; i < kN; ++i) princ3_closed(eps[static_cast<std::size_t>(i)].data(), &wc[3 * static_cast<std::size_t>(i)], v);
      });
  for (int i = 0; i < 3 * kN; ++i) diff = std::max(diff, std::fabs(wd[static_cast<std::size_t>(i)] - wc[static_cast<std::size_t>(i)]));
  state.counters["max_eigenvalue_diff"] = diff;
}
BENCHMARK(BM_GmEigenDsyevVsClosed)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
