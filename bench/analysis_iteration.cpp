// The non-linear loop with the external solver's stand-in, its own work against the solver:
//  - NONLI_EXE over the design cases of a strip of 8-node variable-stiffness shells (one
//    section an element), NSR=1: per solver run the T-file rewrite, the R-file reopen,
//    DISPL_DIF before and after, MORSE_UPD, DEFOR_UPD. The loop's own time per run is the
//    CPU time of this process, the stand-in's the CPU time of its finished children (the
//    solver runs), both over the same runs; ratio = own / stand-in (target: below 1);
//  - DISPL_DIF per node against a raw read of the same NOD bytes (the head and the design
//    case's slice of each record read, the slice written back, through one descriptor).
//
//   bench_analysis_iteration [--shells=N] [--cases=M] [--runs=R]
//   (default 10000 shells, 100 design cases, 10 runs measured; the figures are 10^4
//   and 10^5 shells. --runs=R measures R runs from the first design case's section update on
//   and then ends the loop; --runs=0 measures the whole NONLI_EXE, every design case. The
//   model at 10^5 shells takes about 15 GB of /tmp, its R-file 10 GB of it.)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/analysis_run.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/analysis/defor.h"
#include "program/drivers/nonli_exe.h"
#include "program/drivers/nonli_man.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/fe_source.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/messages.h"
#include "tests/program/analysis/vs_fixture.h"

#ifndef KESTRUN_QUONDA_STANDIN
#define KESTRUN_QUONDA_STANDIN "quonda_standin"
#endif

namespace {

long g_shells = 10000;
int g_cases = 100;
int g_runs = 10;   // solver runs of the loop measured (0: all)

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double cpu(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

const std::string& work() { return kbench::analysis_work("ktr_bench_iteration"); }
void listing() { kbench::analysis_listing(); }

// False when the run stopped.
template <class F>
bool ran(F&& f) {
  plat::ExitTrap trap;
  try {
    f();
  } catch (const plat::RunEnded&) {
    return false;
  }
  return true;
}

int starts() {
  std::ifstream in("QUONDA.CNT");
  int n = 0;
  in >> n;
  return n;
}

// The clocks at a moment of the loop.
struct Snap {
  double self = 0, child = 0;
  Clock::time_point wall;
  int starts = 0;
};
Snap snap() { return {cpu(RUSAGE_SELF), cpu(RUSAGE_CHILDREN), Clock::now(), starts()}; }

// The section forces after a run stay those of the linear run. DEFOR_UPD asks once per
// section: its first ask in design case k is the moment k of the loop (NSR=1: one solver run
// and the loop's whole work of one run lie between moments k and k+1). With --runs=R the loop
// ends at moment R+1.
long g_asks = 0;
std::vector<Snap> g_moments;
void keep_forces(bool) {
  if (g_asks++ % g_shells != 0) return;
  g_moments.push_back(snap());
  if (g_runs > 0 && static_cast<int>(g_moments.size()) == g_runs + 1) throw plat::RunEnded{0};
}

// The strip of g_shells 8-node shells with loads in two load cases, its linear run, the
// OLC-file of one variable-stiffness section per element, g_cases design cases, and EXECD up
// to the design nodes of the analysis' first run. Once per process; false when a step stopped.
bool model() {
  static const bool ok = [] {
    work();
    listing();
    using namespace vs_test;
    const int n = static_cast<int>(g_shells);
    {
      std::string t = cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(n);
      for (int e = 1; e <= n; ++e) t += element_cards(e, n, 28, 1);
      t += material_cards(1, 3.0e7, 0.2, 2.5, 1.0e-5, 0.0);
      t += cards("BNLOAD", {1, 0, 0, 0, 1, 3, 0, 0, -1000, 0, 0, 0});
      t += cards("BNLOAD", {2, 0, 0, 0, 1, 3, 0, 0, 500, 0, 0, 0});
      std::ofstream("T1.FEM", std::ios::binary) << t << ana_test::iend();
    }
    std::filesystem::copy_file(KESTRUN_QUONDA_STANDIN, "quonda.exe", std::filesystem::copy_options::overwrite_existing);
    std::ofstream("QUONDA.INP") << "TFILE T1.FEM\nKEEP off\n";
    ktr::mess_buf().rad_per_deg = 0.017453292f;
    ktr::set_section_force_routine(keep_forces);
    static KlnSections gen;
    std::vector<std::string> input = {"CMPNL ID=1 FCM=53000  FTM=3800", "RMPNL ID=1 FSY=440.E3 FSU=440.E3 EPU=0.010"};
    for (int i = 1; i <= g_cases; ++i) {
      input.push_back("BASCO ID=" + std::to_string(i) + " LF=" + std::to_string(1.0 + 0.01 * i) + " OLC=1 LF=1.0 OLC=2");
      input.push_back("DECAS LS=ULS BAS=" + std::to_string(i));
    }
    return ran([&] {
      olc_test::statement("OLCFI INI");
      statement("NONLI FEA=QUO NSR=1 SPA=quonda.exe");
      rfile_data().tfile = "T1.FEM";
      QUOND_EXE();
      statement("RFILE INI");
      statement("RFILE TFI=T1.FEM FNM=R1.KLN");
      for (int e = 1; e <= n; ++e) {
        Sec s;
        s.h = e;
        s.element = e;
        gen.secs.push_back(s);
      }
      gen.shsec_ = parts_of(gen.secs, fe_model().sup(1, 2));
      set_olc_model_source(&gen);
      olc_test::statement("OLCFI NF=a.olc");
      LOADC_CRE("bench");
      OLC_STATUS();
      for (const std::string& s : input) statement(s);
      set_analysis_driver(nonli_ext_prepare);
      statement("EXECD");
      set_analysis_driver(nullptr);
    });
  }();
  return ok;
}

void BM_NonliExeIteration(benchmark::State& state) {
  if (!model()) {
    state.SkipWithError("the model could not be made");
    return;
  }
  double wall = 0, own = 0, standin = 0;
  int runs = 0;
  for (auto _ : state) {
    g_asks = 0;
    g_moments.clear();
    const Snap a = snap();
    const bool whole = ran([] { ktr::NONLI_EXE(); });
    if (g_runs == 0 && !whole) state.SkipWithError("NONLI_EXE stopped");
    // Every run: the whole NONLI_EXE; with --runs=R: from moment 1 to moment R+1.
    const Snap from = g_runs > 0 ? g_moments.front() : a;
    const Snap to = g_runs > 0 ? g_moments.back() : snap();
    if (g_runs > 0 && static_cast<int>(g_moments.size()) != g_runs + 1) state.SkipWithError("fewer design cases than --runs");
    wall += seconds(from.wall, to.wall);
    own += to.self - from.self;
    standin += to.child - from.child;
    runs += to.starts - from.starts;
  }
  const double r = std::max(runs, 1);
  state.counters["shells"] = static_cast<double>(g_shells);
  state.counters["design_cases"] = g_cases;
  state.counters["solver_runs"] = runs;
  state.counters["wall_per_run_s"] = wall / r;
  state.counters["own_per_run_s"] = own / r;
  state.counters["standin_per_run_s"] = standin / r;
  state.counters["ratio"] = own / std::max(standin, 1e-9);
}

// The anchor: the same bytes of the NOD-file as DISPL_DIF moves for design case i, through a
// plain descriptor (head and case slice read, slice written). The NOD-file is a scratch file
// without a name: its records are copied once into NOD.raw, record for record.
double raw_nod_pass(int i) {
  const long long recl = 4LL * plat::unit_recl_words(ktr::NOD_UNIT);
  const int nodes = ktr::dec_counters().nnode;
  static const bool copied = [&] {
    std::vector<char> rec(static_cast<std::size_t>(recl));
    std::FILE* f = std::fopen("NOD.raw", "wb");
    if (!f) return false;
    for (int k = 1; k <= nodes; ++k)
      if (plat::unit_read_rec(ktr::NOD_UNIT, k, rec.data(), rec.size()) != 0 || std::fwrite(rec.data(), rec.size(), 1, f) != 1) break;
    return std::fclose(f) == 0;
  }();
  const int fd = copied ? ::open("NOD.raw", O_RDWR) : -1;
  if (fd < 0) {
    std::fprintf(stderr, "NOD.raw: %s\n", std::strerror(errno));
    return -1;
  }
  std::uint32_t head[7], slice[ktr::DIST_WORDS];
  const long long at = 4LL * (7 + static_cast<long long>(ktr::DIST_WORDS) * (i - 1));
  const auto a = Clock::now();
  for (int k = 1; k <= nodes; ++k) {
    const long long base = recl * (k - 1);
    if (::pread(fd, head, sizeof head, base) != static_cast<ssize_t>(sizeof head)) break;
    if (::pread(fd, slice, sizeof slice, base + at) != static_cast<ssize_t>(sizeof slice)) break;
    if (::pwrite(fd, slice, sizeof slice, base + at) != static_cast<ssize_t>(sizeof slice)) break;
  }
  const double t = seconds(a, Clock::now());
  ::close(fd);
  return t;
}

void BM_DisplDifPerNode(benchmark::State& state) {
  if (!model()) {
    state.SkipWithError("the model could not be made");
    return;
  }
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    if (!ran([] {
          float dmax = 0, ddiff = 0;
          int node = 0;
          ktr::DISPL_DIF(1, dmax, ddiff, node);
          benchmark::DoNotOptimize(dmax);
        }))
      state.SkipWithError("DISPL_DIF stopped");
    ours += seconds(a, Clock::now());
    anchor += raw_nod_pass(1);
  }
  const double nodes = static_cast<double>(ktr::dec_counters().nnode) * static_cast<double>(state.iterations());
  state.counters["nodes"] = ktr::dec_counters().nnode;
  state.counters["ns_per_node"] = 1e9 * ours / nodes;
  state.counters["raw_ns_per_node"] = 1e9 * anchor / nodes;
  state.counters["ratio"] = ours / anchor;
}

}  // namespace

// DISPL_DIF first, on the files as the analysis' first run left them.
BENCHMARK(BM_DisplDifPerNode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NonliExeIteration)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--shells=", 9) == 0) g_shells = std::max(1L, std::atol(argv[i] + 9));
    else if (std::strncmp(argv[i], "--cases=", 8) == 0) g_cases = std::max(1, std::atoi(argv[i] + 8));
    else if (std::strncmp(argv[i], "--runs=", 7) == 0) g_runs = std::max(0, std::atoi(argv[i] + 7));
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
