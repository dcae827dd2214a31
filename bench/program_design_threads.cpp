// The whole design run of ktr at KESTRUN_THREADS = 1, 2, 4 and 8: ktr started as a program on a
// generated slab (examples/slab.py: 100 x 50 8-node shells, 20,000 shell sections, 100 ULS
// design cases, EXECD DM=V on four rebar layers), reading the KLN file, making the OLC-file,
// designing every section for every case and writing the DEC and NOD files; the run's wall
// time is all of it, not a loop alone. The General Method's family designs a smaller slab
// (--code GM: 50 x 25 shells, 5,000 sections, 24 ULS design cases; a section's case takes far
// longer), some 10 s at N = 1.
//
//   bench_program_design_threads [--benchmark_filter=...]
//
// DesignRun/<N> and DesignRunGM/<N>, one run an iteration (the folder made afresh before it,
// not timed):
//   wall_s      wall time of the ktr process;
//   threads     the design threads it was given: N, at most the cores of this process's mask;
//   speedup     the anchor's wall time / wall_s, the anchor being the run at N = 1 made in the
//               same program (first, or before the first other N when filtered out);
//   peak_mb     the ktr process's peak resident memory (wait4's ru_maxrss);
//   mb_per_extra_thread  (peak_mb - the anchor's peak_mb) / (threads - 1).
// The model is generated and converted once into bench/design_threads/model of the build tree
// (outside the source tree; about 30 MB), the runs go in bench/design_threads/run (about 850 MB
// while one runs, removed after it). Not part of make test: run it on request, on a quiet
// machine (its load is printed with the figures).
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
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A generated model and its design run: 4 nx ny sections, the design code's mode.
struct Family {
  const char* name;  // its folder under root()
  int nx, ny, cases;
  const char* dm;
  const char* code;
};
constexpr Family kVerify{"model", 100, 50, 100, "V", "NS"};
constexpr Family kGeneralMethod{"model_gm", 50, 25, 24, "V", "GM"};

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

// The family's model folder with slab.KLN and slab.INP, made once; an empty string when it
// could not be.
std::string make_model(const Family& f) {
  const fs::path m = root() / f.name;
  // Made again when the sizes or the generator change.
  const std::string stamp = std::to_string(f.nx) + " " + std::to_string(f.ny) + " " + std::to_string(f.cases) + " " +
                            f.dm + " " + f.code + " " +
                            std::to_string(std::hash<std::string>{}(read(KESTRUN_SOURCE_DIR "/examples/slab.py")));
  if (fs::exists(m / "slab.KLN") && read(m / "stamp") == stamp) return std::string();
  fs::remove_all(m);
  fs::create_directories(m);
  const Child g = run(m, {"python3", KESTRUN_SOURCE_DIR "/examples/slab.py", ".", "--nx", std::to_string(f.nx), "--ny",
                          std::to_string(f.ny), "--cases", std::to_string(f.cases), "--dm", f.dm, "--code", f.code},
                      0);
  if (!ok(g)) return "examples/slab.py failed: " + read(m / "console");
  const Child k = run(m, {KESTRUN_KLF2KLN, "-q", "slab.KLF"}, 0);
  if (!ok(k)) return "klf2kln failed: " + read(m / "console");
  fs::remove(m / "slab.KLF");
  std::ofstream(m / "stamp") << stamp;
  return std::string();
}

std::string model(const Family& f) {
  if (&f == &kVerify) {
    static const std::string verify = make_model(kVerify);
    return verify;
  }
  static const std::string gm = make_model(kGeneralMethod);
  return gm;
}

// One design run at the given setting in a fresh run folder (removed afterwards).
Child design_run(const Family& f, int threads, std::string& error) {
  const fs::path r = root() / "run";
  fs::remove_all(r);
  fs::create_directories(r);
  fs::copy_file(root() / f.name / "slab.KLN", r / "slab.KLN");
  fs::copy_file(root() / f.name / "slab.INP", r / "slab.INP");
  const Child c = run(r, {KESTRUN_KTR, "slab.INP"}, threads);
  const std::string listing = read(r / "slab.out");
  if (!ok(c)) error = "ktr ended with status " + std::to_string(c.status) + ": " + read(r / "console");
  else if (const std::string n = std::to_string(4 * f.nx * f.ny);
           listing.find("Number of design sections  :" + std::string(n.size() < 7 ? 7 - n.size() : 0, ' ') + n) ==
           std::string::npos)
    error = "the listing does not show the design of every section";
  fs::remove_all(r);
  return c;
}

int cores() {
  cpu_set_t mask;
  return ::sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
}

// The family's run at one thread: the anchor of every other.
struct Anchor {
  Child one;
  std::string error;
};
const Anchor& anchor(const Family& f) {
  auto make = [](const Family& g) {
    Anchor a;
    a.one = design_run(g, 1, a.error);
    return a;
  };
  if (&f == &kVerify) {
    static const Anchor verify = make(kVerify);
    return verify;
  }
  static const Anchor gm = make(kGeneralMethod);
  return gm;
}

void design_runs(benchmark::State& state, const Family& f) {
  if (const std::string e = model(f); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const Anchor& a = anchor(f);
  std::string error = a.error;
  const Child& one = a.one;
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  Child last;
  double wall = 0.0;
  bool first = true;
  for (auto _ : state) {
    // At N = 1 the anchor's run is the first iteration's.
    last = n == 1 && first ? one : design_run(f, n, error);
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
  state.counters["speedup"] = one.wall_s / w;
  state.counters["peak_mb"] = last.peak_mb;
  if (threads > 1) state.counters["mb_per_extra_thread"] = (last.peak_mb - one.peak_mb) / (threads - 1);
  state.counters["load1"] = load[0];
}

void BM_DesignRun(benchmark::State& state) { design_runs(state, kVerify); }
void BM_DesignRunGM(benchmark::State& state) { design_runs(state, kGeneralMethod); }
BENCHMARK(BM_DesignRun)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DesignRunGM)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
