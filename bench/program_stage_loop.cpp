// What every step combination repeats for every construction stage: the stage equation
// numbering of the active hexahedra (stage nodes, CNODE.NLI records, the pattern), and the
// per-element creep fit.
//
//   bench_program_stage_loop
//
// StageNumbering/<elements>: a block of 20-node hexahedra activated in 10 stages (slabs along
// x), 2 step combinations; reported t_event_last (the numbering of the last event, every
// element active), t_events (all 20 events), t_pre and ratio_last_pre: the whole-model
// YQSOL_PRE of part 1 on the same (full) mesh in the same run, and the last event over it;
// nnz_stage (stored entries of the last event) and nnz_pre.
// CreepFit: CREEP_COF calls per second for changing beta_H against a plain fit per call (the
// 91 basis values, the normal equations and a 5 x 5 Gauss-Jordan solve, as nothing is
// kept); and the creep data of 100,000 elements (notional size, factors, fit), t_elements.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/units.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/solver/eqsys.h"
#include "program/femodel/solver_model.h"
#include "program/solver/yqsol.h"
#include "program/stages/creep_fit.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "bench/bench_util.h"
#include "support/solid_model.h"
#include "program/drivers/yqsol_man.h"
#include "program/drivers/yqstp_man.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using benchmem::peak_mb;

void StageNumbering(benchmark::State& state) {
  const int nelm_target = static_cast<int>(state.range(0));
  // 10^4: 25 x 20 x 20; 10^5: 50 x 40 x 50.
  const int nx = nelm_target >= 100000 ? 50 : 25, ny = nelm_target >= 100000 ? 40 : 20,
            nz = nelm_target >= 100000 ? 50 : 20;
  for (auto _ : state) {
    ktr::yqsol_reset();
    ktr::stage_tables_reset();
    ktr::stage_mesh_forget();
    ktr::mess_buf().print_unit = 0;
    testsupport::SolidModel m = testsupport::brick_mesh(nx, ny, nz, nx, ny, nz);
    for (int k : m.nodes_at(0, 0.0)) m.supports.push_back({k, 1, 1, 1});
    testsupport::write_solid_model(m);
    const ktr::YqModel& ym = ktr::YQ_MODEL();
    // The stage of each element: its slab along x.
    std::vector<int> stage(static_cast<std::size_t>(ym.NELM));
    for (int e = 1; e <= ym.NELM; ++e) {
      double cx = 0.0;
      for (int k : m.elements[static_cast<std::size_t>(e - 1)].nodes) cx += ym.node(k)[0];
      cx /= 20.0;
      stage[static_cast<std::size_t>(e - 1)] = std::min(10, 1 + static_cast<int>(10.0 * cx / nx));
    }
    m = testsupport::SolidModel{};

    double t_events = 0.0, t_last = 0.0;
    for (int comb = 1; comb <= 2; ++comb) {
      ktr::CELM_STP().assign(static_cast<std::size_t>(ym.NELM), ktr::CelmStpRec{});
      for (int s = 1; s <= 10; ++s) {
        for (int e = 1; e <= ym.NELM; ++e)
          if (stage[static_cast<std::size_t>(e - 1)] == s) ktr::CELM_STP()[static_cast<std::size_t>(e - 1)].set_i(12, s);
        const double t0 = now();
        ktr::stage_node_numbering();
        ktr::YQSTP_PAR();
        const double t = now() - t0;
        t_events += t;
        t_last = t;
      }
    }
    const ktr::EqSystem& q = ktr::EQ_SYS();
    const double nnz_stage = static_cast<double>(q.iA.back() - 1);
    const int nsnod = ktr::NSNOD();
    ktr::YQSTP_CLO();

    // The anchor: part 1's numbering and pattern of the whole model, the same mesh.
    const double p0 = now();
    ktr::YQSOL_PRE();
    const double t_pre = now() - p0;
    const double nnz_pre = static_cast<double>(q.iA.back() - 1);

    state.counters["elements"] = ym.NELM;
    state.counters["stage_nodes"] = nsnod;
    state.counters["t_event_last"] = t_last;
    state.counters["t_events"] = t_events;
    state.counters["t_pre"] = t_pre;
    state.counters["ratio_last_pre"] = t_last / t_pre;
    state.counters["nnz_stage"] = nnz_stage;
    state.counters["nnz_pre"] = nnz_pre;
    state.counters["peak_rss_mb"] = peak_mb();
    plat::unit_close_all();
    ktr::yqsol_reset();
    ktr::stage_tables_reset();
  }
}
BENCHMARK(StageNumbering)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

constexpr float kLambda[5] = {3.3f, 0.3f, 0.01f, 0.001f, 0.0001f};

// The fit with nothing kept: basis, normal equations and a Gauss-Jordan solve per call.
void plain_fit(float bh, float c[5]) {
  double a[25] = {}, b[5] = {};
  for (int i = 0; i <= 90; ++i) {
    const float t = std::pow(10.0f, 0.05062545f * static_cast<float>(i));
    const double y = std::pow(t / (t + bh), 0.3f);
    double phi[5];
    for (int j = 0; j < 5; ++j) {
      const float lt = kLambda[j] * t;
      phi[j] = lt < 30.0f ? 1.0f - std::exp(-lt) : 1.0f;
    }
    for (int j = 0; j < 5; ++j) {
      b[j] += phi[j] * y;
      for (int k = 0; k < 5; ++k) a[j + 5 * k] += phi[j] * phi[k];
    }
  }
  int status = 0;
  ktr::MATR_SOLVE_D(5, 1, a, b, status);
  for (int j = 0; j < 5; ++j) c[j] = static_cast<float>(b[j]);
}

void CreepFit(benchmark::State& state) {
  constexpr int kCalls = 100000;
  for (auto _ : state) {
    float c[5], sum = 0.0f;
    int status = 0;
    double t0 = now();
    for (int i = 0; i < kCalls; ++i) {
      ktr::CREEP_COF(200.0f + static_cast<float>(i % 1300), kLambda, c, status);
      sum += c[2];
    }
    const double t_cof = now() - t0;
    t0 = now();
    for (int i = 0; i < kCalls; ++i) {
      plain_fit(200.0f + static_cast<float>(i % 1300), c);
      sum += c[2];
    }
    const double t_plain = now() - t0;
    // The creep data of 10^5 elements of varying thickness, as the stage loop forms them.
    t0 = now();
    for (int e = 0; e < kCalls; ++e) {
      const ktr::CreepData d = ktr::creep_data(0.2f + 0.00001f * static_cast<float>(e), 1, 1.4f, 45.0f, 70.0f);
      ktr::CREEP_COF(d.beta_h, kLambda, c, status);
      sum += c[0];
    }
    const double t_elements = now() - t0;
    benchmark::DoNotOptimize(sum);
    state.counters["cof_per_s"] = kCalls / t_cof;
    state.counters["plain_per_s"] = kCalls / t_plain;
    state.counters["ratio_cof_plain"] = t_cof / t_plain;
    state.counters["t_elements"] = t_elements;
  }
}
BENCHMARK(CreepFit)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
