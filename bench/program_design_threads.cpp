// The whole run of ktr at KESTRUN_THREADS = 1, 2, 4 and 8, ktr started as a program; the run's
// wall time is all of it, not a loop alone. One family of runs a model:
//
// The design runs on a generated slab (examples/slab.py: nx x ny 8-node shells, 4 nx ny shell
// sections, ULS design cases, four rebar layers): reading the KLN file, making the OLC-file,
// designing every section for every case and writing the DEC and NOD files.
//   DesignRun/<N>      EXECD DM=V, 100 x 50 shells (20,000 sections), 100 design cases;
//   AreaDesignRun/<N>  EXECD DM=A, 50 x 25 shells (5,000 sections), 100 design cases at three
//                      times the loads, the four locations over the whole slab stepping through
//                      their three rebar types (X1 twice, Y1 once: three passes after the first,
//                      each solving every section again);
//   DesignRunGM/<N>    EXECD DM=V with the General Method (slab.py --code GM), 50 x 25 shells
//                      (5,000 sections), 24 design cases (a section's case takes far longer);
//   DesignRunGMDRV/<N> the same on 20 x 10 shells (800 sections) and 4 design cases, with the
//                      verification table TABLE TAB=DRV (every section and case solved again
//                      and printed, some 130 lines each).
//   CommonRunV/<N>     EXECD DM=V on a run of a common size, 50 x 40 shells (8,000 sections), 20
//                      design cases, at N = 1, 2, 4, 6 and 8: the design loop is short enough
//                      that what runs on one thread before and after it (the KLN read, the
//                      OLC-, DEC- and NOD-files) shows in the speed-up;
//   CommonRunVUrTables/<N>  the same run with TABLE UR=CS FM= and TABLE UR=RS before the EXECD:
//                      the two utilization tables read every section's record again and
//                      evaluate it for every case, on the design threads;
//   CommonRunS/<N>     the same with DM=S.
// A run of the CommonRun families takes about 2 s at N = 1, and a core of a shared machine may
// run the same work at 0.6 of the speed of another, for some seconds at a time: for them each
// N > 1 is run five times, each right after a run at N = 1, and speedup is the median of the
// five ratios (wall_s the median wall time; runs_spread the slowest of the five at N / the
// fastest). Beside it the row prints the paired runs themselves: paired_wall1_s and
// paired_wallN_s, the medians of the five walls at 1 and at N (the latter wall_s itself),
// speedup_medians their ratio, and
// the label the five pairs "1/N" in seconds, in the order run, so that every figure of the row
// can be checked from what it prints. Their N = 1 row is the median of five runs of its own
// (the anchor of design_share and of the memory figures), not those paired with the N > 1 rows.
// SolverRun/<N>: the in-house solver's non-linear iteration on the cantilever of the user's
// guide meshed by 80 x 8 x 8 hexahedra (examples/cantilever.py, examples/cantilever_nl.INP:
// cracked sections, NONLI NSR=30 NDT=0.0001): the model read, the equation system set up, the
// iterations (each an element stiffness assembly, the internal forces and a sparse
// factorisation, which runs on one thread whatever N) and the tables.
//
//   bench_program_design_threads [--benchmark_filter=...]
//
// <family>/<N>, one run an iteration (the folder made afresh before it, not timed):
//   wall_s      wall time of the ktr process;
//   threads     the design threads it was given: N, at most the cores of this process's mask;
//   speedup     the anchor's wall time / wall_s, the anchor being the family's run at N = 1 made
//               in the same program (first, or before the first other N when filtered out);
//               for the CommonRun families at N > 1 the median of the five paired ratios, with
//               paired_wall1_s, paired_wallN_s, speedup_medians and the pairs (label) beside it;
//   design_share  (the design runs) the share of the anchor's wall time that the design loops
//               take: 1 - the wall time of the same run without a design (EXECD without DM=:
//               reading, OLC- and DEC-files, at one thread) / the anchor's (what N threads can
//               shorten);
//   peak_mb     the ktr process's peak resident memory (wait4's ru_maxrss);
//   mb_per_extra_thread  (peak_mb - the anchor's peak_mb) / (threads - 1).
// The models are generated and converted once into bench/design_threads/<model> of the build
// tree (outside the source tree; some 8 to 30 MB a slab, 500 MB the cantilever), the runs go in
// bench/design_threads/run (about 850 MB while a DM=V run runs, removed after it). Not part of
// make test: run it on request, on a quiet machine (its load is printed with the figures).
#include <benchmark/benchmark.h>

#include "bench/child_run.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& root() {
  static const fs::path r = fs::path(KESTRUN_BINARY_DIR) / "bench" / "design_threads";
  return r;
}

using benchrun::Child;
using benchrun::cores;
using benchrun::ok;
using benchrun::read;
using benchrun::run;

// A model of the bench: its folder under root(), the files a run takes, how it is made, what
// a run's listing must show.
struct Model {
  std::string name, input, kln;
  std::string stamp;                                  // made again when it changes
  std::vector<std::vector<std::string>> generate;     // commands run in the folder
  std::vector<std::string> keep;                      // the files a run copies
  std::string listing, must_show;
  std::string design;   // the input's design statement (empty: no run without a design)
  std::string table;    // TABLE statements put before it, a line each (empty: none)
  std::vector<std::string> table_shows;  // what the listing must show of them
  int runs = 1;         // runs of each N (anchor too), the median taken
};

// A slab of examples/slab.py and its design run: 4 nx ny sections, the mode, the factor on the
// design cases' load factors and the design code.
struct Slab {
  const char* name;   // the model's folder under root()
  int nx, ny, cases;
  const char* dm;     // EXECD DM=
  const char* load;   // slab.py --load
  const char* code;   // slab.py --code
  const char* table = nullptr;  // TABLE statements put before the EXECD, a line each
  std::vector<std::string> table_shows = {};  // the tables' titles the listing must show
  int runs = 1;                                // runs of each N, the median taken
};
constexpr Slab kVerification{"model", 100, 50, 100, "V", "1", "NS"};
constexpr Slab kAreaDesign{"model_a", 50, 25, 100, "A", "3", "NS"};
constexpr Slab kGeneralMethod{"model_gm", 50, 25, 24, "V", "1", "GM"};
constexpr Slab kGeneralMethodDrv{"model_gm_drv", 20, 10, 4, "V", "1", "GM", "TABLE TAB=DRV"};
constexpr int kCommonRuns = 5;
const Slab kCommonV{"model_common_v", 50, 40, 20, "V", "1", "NS", nullptr, {}, kCommonRuns};
const Slab kCommonS{"model_common_s", 50, 40, 20, "S", "1", "NS", nullptr, {}, kCommonRuns};
// The model of kCommonV, its run with two utilization tables.
const Slab kCommonVUr{"model_common_v", 50, 40, 20, "V", "1", "NS", "TABLE UR=CS FM=\nTABLE UR=RS",
                      {"maxUR face Concrete Stresses : TABLE UR=CS", "maxUR Rebar layer Stresses  : TABLE UR=RS"},
                      kCommonRuns};

Model slab(const Slab& s) {
  Model d;
  d.name = s.name;
  d.input = "slab.INP";
  d.stamp = std::to_string(s.nx) + " " + std::to_string(s.ny) + " " + std::to_string(s.cases) + " " + s.dm + " x" +
            s.load + " " + s.code + " " + std::to_string(std::hash<std::string>{}(read(KESTRUN_SOURCE_DIR "/examples/slab.py")));
  d.generate = {{"python3", KESTRUN_SOURCE_DIR "/examples/slab.py", ".", "--nx", std::to_string(s.nx), "--ny",
                 std::to_string(s.ny), "--cases", std::to_string(s.cases), "--dm", s.dm, "--load", s.load, "--code",
                 s.code},
                {KESTRUN_KLF2KLN, "-q", "slab.KLF"}};
  d.keep = {"slab.KLN", "slab.INP"};
  d.listing = "slab.out";
  const std::string n = std::to_string(4 * s.nx * s.ny);
  d.must_show = "Number of design sections  :" + std::string(n.size() < 7 ? 7 - n.size() : 0, ' ') + n;
  d.design = std::string("EXECD DM=") + s.dm;
  if (s.table) d.table = s.table;
  d.table_shows = s.table_shows;
  d.runs = s.runs;
  return d;
}

// A run's key: its model and its tables (runs of one model with other tables have anchors of
// their own).
std::string run_key(const Model& d) { return d.name + "|" + d.table; }

const Model& slab_model(const Slab& s) {
  static std::map<std::string, Model> models;
  const std::string key = std::string(s.name) + "|" + (s.table ? s.table : "");
  const auto it = models.find(key);
  return it != models.end() ? it->second : models.emplace(key, slab(s)).first->second;
}

const Model& cantilever() {
  static const Model m = [] {
    Model d;
    d.name = "cantilever";
    d.input = "cantilever_nl.INP";
    const std::string py = KESTRUN_SOURCE_DIR "/examples/cantilever.py";
    d.stamp = "80 8 8 " + std::to_string(std::hash<std::string>{}(read(py) + read(KESTRUN_SOURCE_DIR "/examples/cantilever_nl.INP")));
    d.generate = {{"python3", "-c",
                   "import sys; sys.path.insert(0, '" KESTRUN_SOURCE_DIR "/examples'); import cantilever; "
                   "cantilever.main('.', nx=80, ny=8, nz=8)"},
                  {KESTRUN_KLF2KLN, "-q", "cantilever.KLF"},
                  {"cp", KESTRUN_SOURCE_DIR "/examples/cantilever_nl.INP", "."}};
    d.keep = {"cantilever.KLN", "cantilever.FEM", "cantilever_nl.INP"};
    d.listing = "cantilever_nl.out";
    d.must_show = "End non-linear FEM-analysis";
    return d;
  }();
  return m;
}

// The model's folder, made once; an empty string when it could be made.
std::string made(const Model& d) {
  const fs::path m = root() / d.name;
  if (fs::exists(m / d.keep.front()) && read(m / "stamp") == d.stamp) return std::string();
  fs::remove_all(m);
  fs::create_directories(m);
  for (const std::vector<std::string>& cmd : d.generate) {
    const Child g = run(m, cmd, 0);
    if (!ok(g)) return cmd.front() + " failed: " + read(m / "console");
  }
  for (const fs::directory_entry& f : fs::directory_iterator(m))
    if (f.path().extension() == ".KLF") fs::remove(f.path());
  std::ofstream(m / "stamp") << d.stamp;
  return std::string();
}

// One run at the given setting in a fresh run folder (removed afterwards); design = false: the
// input's design statement made a bare EXECD (no design).
Child model_run(const Model& d, int threads, bool design, std::string& error) {
  const fs::path r = root() / "run";
  fs::remove_all(r);
  fs::create_directories(r);
  for (const std::string& f : d.keep) fs::copy_file(root() / d.name / f, r / f);
  if (!design || !d.table.empty()) {
    std::string input = read(r / d.input);
    const std::size_t at = input.find(d.design);
    if (!design) input.replace(at, d.design.size(), "EXECD");
    if (!d.table.empty()) input.insert(at, d.table + "\n");
    std::ofstream(r / d.input) << input;
  }
  const Child c = run(r, {KESTRUN_KTR, d.input}, threads);
  const std::string listing = read(r / d.listing);
  if (!ok(c)) error = "ktr ended with status " + std::to_string(c.status) + ": " + read(r / "console");
  else if (design && listing.find(d.must_show) == std::string::npos) error = "the listing does not show: " + d.must_show;
  for (const std::string& t : d.table_shows)
    if (error.empty() && design && listing.find(t) == std::string::npos) error = "the listing does not show: " + t;
  fs::remove_all(r);
  return c;
}

// The run of the median wall time of runs (not empty); spread: the slowest run's wall time /
// the fastest's.
Child median_of(std::vector<Child> runs, double& spread) {
  std::sort(runs.begin(), runs.end(), [](const Child& a, const Child& b) { return a.wall_s < b.wall_s; });
  spread = runs.front().wall_s > 0.0 ? runs.back().wall_s / runs.front().wall_s : 0.0;
  return runs[runs.size() / 2];
}

// The model's run at one setting d.runs times: the run of the median wall time.
Child median_run(const Model& d, int threads, bool design, std::string& error, double& spread) {
  std::vector<Child> runs;
  for (int k = 0; k < d.runs && error.empty(); ++k) runs.push_back(model_run(d, threads, design, error));
  return median_of(std::move(runs), spread);
}

// What the paired runs of one N give: the median of the ratios (wall at one thread / at N), the
// median walls at 1 and at N, and the pairs' walls in the order run.
struct Paired {
  double ratio = 0.0, wall1 = 0.0, wall_n = 0.0;
  std::vector<std::pair<double, double>> pairs;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// d.runs runs at N, each right after a run at one thread: the run of the median wall time at N.
Child paired_runs(const Model& d, int threads, std::string& error, double& spread, Paired& p) {
  std::vector<Child> runs;
  std::vector<double> ratios, ones;
  p.pairs.clear();
  for (int k = 0; k < d.runs && error.empty(); ++k) {
    const Child one = model_run(d, 1, true, error);
    if (!error.empty()) break;
    runs.push_back(model_run(d, threads, true, error));
    const double w1 = one.wall_s, wn = runs.back().wall_s;
    ratios.push_back(wn > 0.0 ? w1 / wn : 0.0);
    ones.push_back(w1);
    p.pairs.emplace_back(w1, wn);
  }
  if (runs.empty()) return Child{};
  p.ratio = median(ratios);
  p.wall1 = median(ones);
  // The run of the median wall at N (median_of's pick) is the row's wall_s as well.
  const Child mid = median_of(std::move(runs), spread);
  p.wall_n = mid.wall_s;
  return mid;
}

// The pairs as the row's label: "pairs 1/N s: 1.062/0.543 1.071/0.551 ...".
std::string pairs_label(const Paired& p) {
  std::string s = "pairs 1/N s:";
  char buf[48];
  for (const auto& [one, n] : p.pairs) {
    std::snprintf(buf, sizeof buf, " %.3f/%.3f", one, n);
    s += buf;
  }
  return s;
}

// The family's run at one thread: the anchor of every other; and its run without a design.
struct Anchor {
  bool made = false;
  Child run, base;
  double spread = 0.0;
  std::string error;
};
const Anchor& anchor(const Model& d) {
  static std::map<std::string, Anchor> anchors;
  Anchor& a = anchors[run_key(d)];
  if (!a.made) {
    a.run = median_run(d, 1, true, a.error, a.spread);
    double base_spread = 0.0;
    if (a.error.empty() && !d.design.empty()) a.base = median_run(d, 1, false, a.error, base_spread);
    a.made = true;
  }
  return a;
}

void whole_runs(benchmark::State& state, const Model& d) {
  if (const std::string e = made(d); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const Anchor& a = anchor(d);
  if (!a.error.empty()) {
    state.SkipWithError(a.error.c_str());
    return;
  }
  const Child& one = a.run;
  std::string error;
  Child last;
  double wall = 0.0, spread = 0.0;
  Paired paired;
  bool first = true;
  for (auto _ : state) {
    // At N = 1 the anchor's run is the first iteration's.
    if (n == 1 && first) {
      last = one;
      spread = a.spread;
    } else if (d.runs > 1 && n > 1) {
      last = paired_runs(d, n, error, spread, paired);
    } else {
      last = median_run(d, n, true, error, spread);
    }
    first = false;
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(last.wall_s);
    wall += last.wall_s;
  }
  const int threads = n < cores() ? n : cores();
  const double w = wall / static_cast<double>(state.iterations());
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  state.counters["wall_s"] = w;
  state.counters["threads"] = threads;
  state.counters["speedup"] = paired.ratio > 0.0 ? paired.ratio : one.wall_s / w;
  if (!paired.pairs.empty()) {
    state.counters["paired_wall1_s"] = paired.wall1;
    state.counters["paired_wallN_s"] = paired.wall_n;
    state.counters["speedup_medians"] = paired.wall_n > 0.0 ? paired.wall1 / paired.wall_n : 0.0;
    state.SetLabel(pairs_label(paired));
  }
  if (!d.design.empty()) state.counters["design_share"] = 1.0 - a.base.wall_s / one.wall_s;
  state.counters["peak_mb"] = last.peak_mb;
  if (threads > 1) state.counters["mb_per_extra_thread"] = (last.peak_mb - one.peak_mb) / (threads - 1);
  state.counters["load1"] = load[0];
  if (d.runs > 1) state.counters["runs_spread"] = spread;
}

void BM_DesignRun(benchmark::State& state) { whole_runs(state, slab_model(kVerification)); }
BENCHMARK(BM_DesignRun)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_AreaDesignRun(benchmark::State& state) { whole_runs(state, slab_model(kAreaDesign)); }
BENCHMARK(BM_AreaDesignRun)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DesignRunGM(benchmark::State& state) { whole_runs(state, slab_model(kGeneralMethod)); }
BENCHMARK(BM_DesignRunGM)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DesignRunGMDRV(benchmark::State& state) { whole_runs(state, slab_model(kGeneralMethodDrv)); }
BENCHMARK(BM_DesignRunGMDRV)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_CommonRunV(benchmark::State& state) { whole_runs(state, slab_model(kCommonV)); }
BENCHMARK(BM_CommonRunV)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_CommonRunVUrTables(benchmark::State& state) { whole_runs(state, slab_model(kCommonVUr)); }
BENCHMARK(BM_CommonRunVUrTables)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_CommonRunS(benchmark::State& state) { whole_runs(state, slab_model(kCommonS)); }
BENCHMARK(BM_CommonRunS)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_SolverRun(benchmark::State& state) { whole_runs(state, cantilever()); }
BENCHMARK(BM_SolverRun)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
