// The whole design run of ktr at KESTRUN_THREADS = 1, 2, 4 and 8: ktr started as a program on a
// generated slab (examples/slab.py: nx x ny 8-node shells, 4 nx ny shell sections, ULS design
// cases, four rebar layers), reading the KLN file, making the OLC-file, designing every section
// for every case and writing the DEC and NOD files; the run's wall time is all of it, not a loop
// alone. One family of runs per design mode:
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
//
//   bench_program_design_threads [--benchmark_filter=...]
//
// <family>/<N>, one run an iteration (the folder made afresh before it, not timed):
//   wall_s      wall time of the ktr process;
//   threads     the design threads it was given: N, at most the cores of this process's mask;
//   speedup     the anchor's wall time / wall_s, the anchor being the family's run at N = 1 made
//               in the same program (first, or before the first other N when filtered out);
//   design_share  the share of the anchor's wall time that the design loops take: 1 - the wall
//               time of the same run without a design (EXECD without DM=: reading, OLC- and
//               DEC-files, at one thread) / the anchor's (what N threads can shorten);
//   peak_mb     the ktr process's peak resident memory (wait4's ru_maxrss);
//   mb_per_extra_thread  (peak_mb - the anchor's peak_mb) / (threads - 1).
// The models are generated and converted once into bench/design_threads/model (DM=V),
// model_a (DM=A), model_gm and model_gm_drv (the General Method) of the build tree (outside
// the source tree; the first two about 30 and 8 MB), the runs go in
// bench/design_threads/run (about 850 MB while a DM=V run runs, removed after it). Not part of
// make test: run it on request, on a quiet machine (its load is printed with the figures).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A family of runs: the design mode of the generated input and the model's size.
struct Family {
  const char* dm;       // EXECD DM=
  int nx, ny, cases;    // 4 nx ny sections
  const char* load;     // slab.py --load: the factor on the design cases' load factors
  const char* model;    // the model's folder under root()
  const char* code = "NS";  // slab.py --code: the design code
  const char* table = nullptr;  // a TABLE statement put before the EXECD
};
constexpr Family kVerification{"V", 100, 50, 100, "1", "model"};
constexpr Family kAreaDesign{"A", 50, 25, 100, "3", "model_a"};
constexpr Family kGeneralMethod{"V", 50, 25, 24, "1", "model_gm", "GM"};
constexpr Family kGeneralMethodDrv{"V", 20, 10, 4, "1", "model_gm_drv", "GM", "TABLE TAB=DRV"};

const fs::path& root() {
  static const fs::path r = fs::path(KESTRUN_BINARY_DIR) / "bench" / "design_threads";
  return r;
}

struct Child {
  int status = -1;
  double wall_s = 0.0;
  double peak_mb = 0.0;
};

// Runs argv in dir, its output to dir/console, with KESTRUN_THREADS=threads when threads > 0.
Child run(const fs::path& dir, const std::vector<std::string>& argv, int threads) {
  Child c;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int out = ::open("console", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (threads > 0) ::setenv("KESTRUN_THREADS", std::to_string(threads).c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (pid < 0) return c;
  rusage ru{};
  ::wait4(pid, &c.status, 0, &ru);
  c.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.peak_mb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  return c;
}

bool ok(const Child& c) { return WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0; }

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The family's model folder with slab.KLN and slab.INP, made once; an empty string when it could
// not be.
std::string model(const Family& f) {
  static std::map<std::string, std::string> errors;
  if (const auto it = errors.find(f.model); it != errors.end()) return it->second;
  std::string& error = errors[f.model];
  const fs::path m = root() / f.model;
  // Made again when the sizes or the generator change.
  const std::string stamp = std::to_string(f.nx) + " " + std::to_string(f.ny) + " " + std::to_string(f.cases) + " " +
                            f.dm + (std::string(f.load) == "1" ? "" : std::string(" x") + f.load) + " " + f.code + " " +
                            std::to_string(std::hash<std::string>{}(read(KESTRUN_SOURCE_DIR "/examples/slab.py")));
  if (fs::exists(m / "slab.KLN") && read(m / "stamp") == stamp) return error;
  fs::remove_all(m);
  fs::create_directories(m);
  const Child g = run(m, {"python3", KESTRUN_SOURCE_DIR "/examples/slab.py", ".", "--nx", std::to_string(f.nx), "--ny",
                          std::to_string(f.ny), "--cases", std::to_string(f.cases), "--dm", f.dm, "--load", f.load,
                          "--code", f.code}, 0);
  if (!ok(g)) return error = "examples/slab.py failed: " + read(m / "console");
  const Child k = run(m, {KESTRUN_KLF2KLN, "-q", "slab.KLF"}, 0);
  if (!ok(k)) return error = "klf2kln failed: " + read(m / "console");
  fs::remove(m / "slab.KLF");
  std::ofstream(m / "stamp") << stamp;
  return error;
}

// The count of the listing's "Number of design sections" line (0: none).
int sections_designed(const std::string& listing) {
  const std::string key = "Number of design sections  :";
  const std::size_t at = listing.find(key);
  return at == std::string::npos ? 0 : std::atoi(listing.c_str() + at + key.size());
}

// One run of the family's input at the given setting in a fresh run folder (removed
// afterwards); design = false: the input's EXECD without DM= (no design).
Child design_run(const Family& f, int threads, bool design, std::string& error) {
  const fs::path r = root() / "run";
  fs::remove_all(r);
  fs::create_directories(r);
  fs::copy_file(root() / f.model / "slab.KLN", r / "slab.KLN");
  std::string input = read(root() / f.model / "slab.INP");
  if (!design) input.replace(input.find(std::string("EXECD DM=") + f.dm), 10, "EXECD");
  if (f.table) input.insert(input.find("EXECD"), std::string(f.table) + "\n");
  std::ofstream(r / "slab.INP") << input;
  const Child c = run(r, {KESTRUN_KTR, "slab.INP"}, threads);
  const std::string listing = read(r / "slab.out");
  if (!ok(c)) error = "ktr ended with status " + std::to_string(c.status) + ": " + read(r / "console");
  else if (design && sections_designed(listing) != 4 * f.nx * f.ny)
    error = "the listing does not show the design of every section";
  fs::remove_all(r);
  return c;
}

int cores() {
  cpu_set_t mask;
  return ::sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
}

// The family's run at one thread: the anchor of every other; and its run without a design.
struct Anchor {
  Child one, base;
  std::string error;
};
const Anchor& anchor(const Family& f) {
  static std::map<std::string, Anchor> anchors;
  if (const auto it = anchors.find(f.model); it != anchors.end()) return it->second;
  Anchor a;
  a.one = design_run(f, 1, true, a.error);
  if (a.error.empty()) a.base = design_run(f, 1, false, a.error);
  return anchors[f.model] = a;
}

void family_runs(benchmark::State& state, const Family& f) {
  if (const std::string e = model(f); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const Anchor& a = anchor(f);
  if (!a.error.empty()) {
    state.SkipWithError(a.error.c_str());
    return;
  }
  std::string error;
  Child last;
  double wall = 0.0;
  bool first = true;
  for (auto _ : state) {
    // At N = 1 the anchor's run is the first iteration's.
    last = n == 1 && first ? a.one : design_run(f, n, true, error);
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
  state.counters["speedup"] = a.one.wall_s / w;
  state.counters["design_share"] = 1.0 - a.base.wall_s / a.one.wall_s;
  state.counters["peak_mb"] = last.peak_mb;
  if (threads > 1) state.counters["mb_per_extra_thread"] = (last.peak_mb - a.one.peak_mb) / (threads - 1);
  state.counters["load1"] = load[0];
}

void BM_DesignRun(benchmark::State& state) { family_runs(state, kVerification); }
BENCHMARK(BM_DesignRun)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_AreaDesignRun(benchmark::State& state) { family_runs(state, kAreaDesign); }
BENCHMARK(BM_AreaDesignRun)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DesignRunGM(benchmark::State& state) { family_runs(state, kGeneralMethod); }
BENCHMARK(BM_DesignRunGM)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DesignRunGMDRV(benchmark::State& state) { family_runs(state, kGeneralMethodDrv); }
BENCHMARK(BM_DesignRunGMDRV)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
