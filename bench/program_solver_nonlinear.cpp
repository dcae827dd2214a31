// The in-house solver's non-linear iteration on the Winkler beam of the tests, scaled: a beam
// of NX x 2 x 2 20-node hexahedra over NX/2 x 1 x 0.5 (E 3.0E7, nu 0) on a bed under its whole
// bottom (FOUND CNM=162000 CTM=1 FCO=0.5 TNM=162000 TMA=1.E9 LAR=BC), a load of 100 kN across
// the top every 10 m, NSR=5, NDT=0: five iterations of YQSOL_NLI as the driver runs them, after
// the set-up of YQSOL_MAN (element table, solution arrays, GLOAD_DEC, YQSOL_PRE with FOUND_CRE).
//
//   bench_program_solver_nonlinear [--nx=1110,11100]   (about 1.0E5 and 1.0E6 DOF)
//
// Reported per iteration: t_assembly (element stiffness through the kernels, placed with
// SPMAT_POS, and FIXC_APPLY), t_internal (internal forces), t_foundation (FOUND_STIF), t_factor
// and t_solve (the kept analysis of the first iteration, t_analyze, is reported apart), and
// t_iteration; t_linear, one linear solution of the same matrix by the linear road's solver
// call (analysis, factorisation, solution) and iteration_over_linear; t_found_cre (FOUND_CRE
// on the model once more) and faces; kept_vs_fresh, the largest difference of the last
// increment solved with the kept analysis and with a fresh one (0 expected); cpp_allocs_per
// iteration (C++ allocations inside the iterations; CHOLMOD allocates with malloc); mid_uz,
// the deflection under the first load. The element loops of the assembly and the internal
// forces and the factorisation on the design threads (KESTRUN_THREADS), every BLAS call on one
// thread: run it at 1 and at N to see what they gain.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/solver/nl_elm_cre.h"
#include "program/solver/eqsys.h"
#include "program/femodel/found_ebear.h"
#include "program/solver/foundation.h"
#include "program/solver/gload.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "program/solver/yqsol_nli.h"
#include "support/solid_model.h"
#include "program/drivers/yqsol_man.h"

namespace {
std::atomic<long long> g_allocs{0};
bool g_counting = false;
}  // namespace

// The C++ allocations of the program counted while g_counting is set. (GCC takes the free()
// of a block that operator new took from malloc for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (g_counting) ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::vector<int> g_nx = {1110, 11100};

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void statement(const char* line) {
  ktr::Items items;
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::FOUND_DMA(count, items, ktr::ITEM_LEN);
}

void run(benchmark::State& state, int nx) {
  for (auto _ : state) {
    ktr::yqsol_reset();
    ktr::dec_counters() = ktr::DecCounters{};
    ktr::mess_buf().print_unit = 0;
    ktr::NONLI_NSR() = 5;
    ktr::NONLI_NDT() = 0.0f;
    ktr::design_counts().ndc = 1;
    ktr::DEPR_ARR().assign(1, ktr::DeprEntry::blank());
    ktr::DEPR_ARR()[0].set_int(156, 0);
    ktr::DEPR_ARR()[0].set_int(172, 0);
    ktr::FOUND_TAB().ini();
    statement("FOUND CNM=162000 CTM=1 FCO=0.5 TNM=162000 TMA=1.E9 LAR=BC");

    const double l = 0.5 * nx, b = 1.0, h = 0.5;
    testsupport::SolidModel m = testsupport::brick_mesh(nx, 2, 2, l, b, h);
    m.materials[0] = {3.0e7f, 0.0f, 0.0f, 0.0f, 1.0e-5f};
    for (int k : m.nodes_at(2, 0.0)) m.supports.push_back({k, 1, 1, 1});
    int first_load = 0;
    for (double x = 5.0; x < l; x += 10.0)
      for (int n : m.nodes_at(0, x)) {
        const auto& p = m.nodes[static_cast<std::size_t>(n - 1)];
        if (p[2] != h) continue;
        const double w = (p[1] == 0.0 || p[1] == b) ? 1.0 / 12 : (p[1] == 0.5 ? 2.0 / 12 : 4.0 / 12);
        m.node_loads.push_back({1, n, 0, {0.0, 0.0, -100.0 * w}, {0, 0, 0}});
        if (first_load == 0 && p[1] == 0.5) first_load = n;
      }
    testsupport::write_solid_model(m);
    testsupport::set_load_cases(1);
    const int nelm = static_cast<int>(m.elements.size());
    m = testsupport::SolidModel{};

    ktr::ELTAB_INI();
    ktr::NL_ELM_CRE();
    ktr::yqsol_solution_arrays();
    ktr::GLOAD_DEC();
    ktr::YQSOL_PRE();
    ktr::EqSystem& q = ktr::EQ_SYS();
    std::copy(ktr::gloa_col(1), ktr::gloa_col(1) + q.NEQ, q.LLOA.begin());
    std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);

    g_allocs = 0;
    g_counting = true;
    const double t0 = now();
    ktr::YQSOL_NLI(1, false);
    const double t_nli = now() - t0;
    g_counting = false;
    const ktr::NliStats st = ktr::nli_stats();
    const double mid_uz = q.LDIS[static_cast<std::size_t>(3 * (first_load - 1) + 2)];

    // The last increment again, with a fresh analysis, and the linear road's solver call on
    // the same matrix.
    const std::vector<double> kept = q.DDIS;
    ktr::spmat_release();
    int ierr = 0;
    const double t1 = now();
    ktr::SPMAT_SOL(q.NEQ, q.NNZ, q.kA.data(), q.iA.data(), q.jA.data(), 1, q.DLOA.data(), ierr, q.DDIS.data());
    const double t_linear = now() - t1;
    if (ierr != 0) state.SkipWithError("the linear solution failed");
    double diff = 0.0, top = 0.0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      diff = std::max(diff, std::abs(kept[i] - q.DDIS[i]));
      top = std::max(top, std::abs(kept[i]));
    }

    // FOUND_CRE once more on the supports as they were.
    std::vector<int32_t> bnbcd(static_cast<std::size_t>(ktr::BNBCD_WORDS) * static_cast<std::size_t>(ktr::YQ_MODEL().NBC));
    {
      ktr::BnbcdRec r;
      for (int i = 1; i <= ktr::YQ_MODEL().NBC; ++i) {
        ktr::nli_read(ktr::NLI_BNBCD, i, r, "bench");
        for (int w = 1; w <= ktr::BNBCD_WORDS; ++w) bnbcd[static_cast<std::size_t>(ktr::BNBCD_WORDS * (i - 1) + w - 1)] = r.i(w);
        bnbcd[static_cast<std::size_t>(ktr::BNBCD_WORDS * (i - 1) + 5)] = 1;
      }
    }
    q.BNBCD = bnbcd;
    const double t2 = now();
    ktr::FOUND_CRE();
    const double t_cre = now() - t2;

    const double it = std::max(1, st.iterations);
    state.counters["dof"] = static_cast<double>(q.NEQ);
    state.counters["elements"] = nelm;
    state.counters["faces"] = ktr::NFOUFACE();
    state.counters["nnz_K"] = static_cast<double>(q.NNZ);
    state.counters["iterations"] = st.iterations;
    state.counters["t_assembly"] = st.t_assembly / it;
    state.counters["t_internal"] = st.t_internal / it;
    state.counters["t_foundation"] = st.t_foundation / it;
    state.counters["t_analyze_once"] = st.t_analyze;
    state.counters["t_factor"] = st.t_factor / it;
    state.counters["t_solve"] = st.t_solve / it;
    state.counters["t_iteration"] = (t_nli - st.t_analyze) / it;
    state.counters["t_linear"] = t_linear;
    state.counters["iteration_over_linear"] = (t_nli - st.t_analyze) / it / t_linear;
    state.counters["t_found_cre"] = t_cre;
    state.counters["kept_vs_fresh"] = top > 0.0 ? diff / top : diff;
    state.counters["cpp_allocs_per_iteration"] = static_cast<double>(g_allocs) / it;
    state.counters["mid_uz"] = mid_uz;
    ktr::yqsol_reset();
    plat::unit_close_all();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--nx=", 5) == 0) {
      g_nx.clear();
      for (const char* p = argv[i] + 5; *p;) {
        g_nx.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
      }
      continue;
    }
    rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  for (int nx : g_nx)
    benchmark::RegisterBenchmark(("winkler_nx" + std::to_string(nx)).c_str(), [nx](benchmark::State& s) { run(s, nx); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
