// Nanoseconds per call of the concrete laws through the dispatch, one benchmark per design
// code and kind, over 10^7 strains from the tension side through the plateau to beyond the
// ultimate strain (with a transverse strain that switches softening and biaxial increase on
// and off). The laws read their set through a const reference into the table and keep
// everything else in locals: no allocation, no record copy per call. The anchor of each, in
// the same run, is a plain loop of a closed-form law of the same kind over the same strains
// (parabola-rectangle; the elastic matrix for the tangent), ratio = work / anchor.
#include <benchmark/benchmark.h>

#include <vector>

#include "program/loadcases/depar.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpnl.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/concrete.h"
#include "program/common/section_cur.h"
#include "bench/anchored.h"

namespace {

using namespace ktr;

constexpr long kCalls = 10'000'000;
constexpr int kStrains = 1 << 14;

struct Strains {
  std::vector<float> e, e2;
  Strains() : e(kStrains), e2(kStrains) {
    for (int i = 0; i < kStrains; ++i) {
      e[i] = 0.001f - 0.008f * static_cast<float>(i) / kStrains;  // +0.001 .. -0.007
      const int k = i % 3;
      e2[i] = k == 0 ? 0.0f : (k == 1 ? 0.004f : -0.0006f);
    }
  }
};
const Strains& strains() {
  static Strains s;
  return s;
}

void setup_sets() {
  static bool done = false;
  if (done) return;
  done = true;
  CmpnsRec ns = CmpnsRec::defaults();
  ns.set_i(CmpnsRec::ID, 1);
  ns.set_i(CmpnsRec::LAW, 1);
  ns.set_i(CmpnsRec::GR, 45);
  CMPNS_GRADE(ns);
  cmpns_table().ini(4);
  cmpns_table().append(ns, 4);
  CmpnsRec lw = ns;
  lw.set_i(CmpnsRec::LAW, 2);
  lw.set_f(CmpnsRec::RH, 1500.0f / 2200.0f);
  CMPNS_LWGRADE(lw);
  cmpns_table().append(lw, 4);

  CmpecRec ec = CmpecRec::defaults();
  ec.set_i(CmpecRec::GR, 37);
  ec.set_f(CmpecRec::TSD, 0.6f);
  CMPEC_GRADE(ec);
  cmpec_table().ini(4);
  cmpec_table().append(ec, 4);

  CmpgmRec gm = CmpgmRec::defaults();
  gm.set_i(CmpgmRec::GR, 45);
  CMPGM_GRADE(gm);
  cmpgm_table().ini(4);
  cmpgm_table().append(gm, 4);

  CmposRec os = CmposRec::defaults();
  os.set_i(CmposRec::LAW, 1);
  os.set_i(CmposRec::GR, 45);
  CMPOS_GRADE(os);
  os.set_f(CmposRec::CSD, 1.2f);
  cmpos_table().ini(4);
  cmpos_table().append(os, 4);
  CmposRec ol = os;
  ol.set_i(CmposRec::LAW, 2);
  ol.set_f(CmposRec::RHO, 1800.0f / 2200.0f);
  CMPOS_LWGRADE(ol);
  cmpos_table().append(ol, 4);

  CmpnlRec nl = CmpnlRec::defaults();
  cmpnl_from_fcm(nl, 53000.0);
  nl.set_f(CmpnlRec::FTM, 3800.0f);
  nl.set_f(CmpnlRec::CSF, 0.75f);
  nl.set_f(CmpnlRec::CSL, 1.15f);
  nl.set_f(CmpnlRec::TSD, 0.4f);
  cmpnl_table().ini(4);
  cmpnl_table().append(nl, 4);
  SECTION_CUR().set_f(SectionCurRecord::kThicknessCoef, 1.0f);
}

// The anchor: a plain loop of the closed form of the same kind of law over the same
// strains, a parabola-rectangle curve with its tangent (fc, eps0 and epsu of a C45 set).
float plain_law(const Strains& s) {
  constexpr float fc = 45.0e3f, e0 = -0.002f, eu = -0.0035f;
  float sum = 0.0f;
  for (long i = 0; i < kCalls; ++i) {
    const int k = static_cast<int>(i & (kStrains - 1));
    const float e = s.e[k];
    float sig = 0.0f, tan = 0.0f;
    if (e < 0.0f && e >= e0) {
      const float x = e / e0;
      sig = -fc * x * (2.0f - x);
      tan = 2.0f * fc / e0 * (1.0f - x) * -1.0f;
    } else if (e < e0 && e >= eu) {
      sig = -fc;
    }
    sum += sig + tan;
  }
  return sum;
}

void run_dispatch(benchmark::State& state, DesignCode code, int set) {
  setup_sets();
  set_D_COD(code);
  const Strains& s = strains();
  ConcreteResult r;
  int status = 0;
  float sum = 0.0f;
  anchored(
      state, kCalls,
      [&] {
        for (long i = 0; i < kCalls; ++i) {
          const int k = static_cast<int>(i & (kStrains - 1));
          CMPRO_STR(set, LS_ULS, 0.0f, s.e[k], s.e2[k], status, r);
          sum += r[0] + r[1];
        }
      },
      [&] { sum += plain_law(s); });
  benchmark::DoNotOptimize(sum);
}

void BM_NS3473_normal(benchmark::State& st) { run_dispatch(st, DCOD_NS3473, 1); }
void BM_NS3473_light(benchmark::State& st) { run_dispatch(st, DCOD_NS3473, 2); }
void BM_EC2(benchmark::State& st) { run_dispatch(st, DCOD_EC2, 1); }
void BM_GeneralMethod(benchmark::State& st) { run_dispatch(st, DCOD_GM, 1); }
void BM_QVR_normal(benchmark::State& st) { run_dispatch(st, DCOD_QVR, 1); }
void BM_QVR_light(benchmark::State& st) { run_dispatch(st, DCOD_QVR, 2); }

void BM_NonLinear_AST(benchmark::State& state) {
  setup_sets();
  set_D_COD(DCOD_NS3473);
  const Strains& s = strains();
  double sum = 0.0;
  anchored(
      state, kCalls,
      [&] {
        for (long i = 0; i < kCalls; ++i) {
          const int k = static_cast<int>(i & (kStrains - 1));
          const LawD d = CMPNL_AST(1, 1, 1.0f, s.e[k], s.e2[k]);
          sum += d.stress + d.tangent;
        }
      },
      [&] { sum += plain_law(s); });
  benchmark::DoNotOptimize(sum);
}

void BM_NonLinear_solid_tangent(benchmark::State& state) {
  setup_sets();
  const Strains& s = strains();
  constexpr long kMat = kCalls / 10;
  Mat6 d{};
  double sum = 0.0;
  anchored(
      state, kMat,
      [&] {
        for (long i = 0; i < kMat; ++i) {
          const int k = static_cast<int>(i & (kStrains - 1));
          const Vec6 eps{s.e[k], s.e2[k] - 0.001, 0.0, 0.3 * s.e[k], 0.0, 0.0};
          CMPNL_STF(1, 1, 1, eps, d);
          sum += d[0][0] + d[0][3];
        }
      },
      [&] {
        // The isotropic elastic matrix of the same strains, closed form.
        constexpr double E = 36.0e6, nu = 0.2, c = E / ((1 + nu) * (1 - 2 * nu));
        for (long i = 0; i < kMat; ++i) {
          const int k = static_cast<int>(i & (kStrains - 1));
          const double f = 1.0 + 0.01 * s.e[k];
          sum += c * (1 - nu) * f + c * nu * f;
        }
      });
  benchmark::DoNotOptimize(sum);
}

}  // namespace

BENCHMARK(BM_NS3473_normal)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NS3473_light)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EC2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralMethod)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QVR_normal)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QVR_light)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonLinear_AST)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonLinear_solid_tangent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
