// The whole run of ktr with a plot file at KESTRUN_THREADS = 1, 2, 4, 6 and 8, ktr started as a
// program (the run's wall time is all of it):
//
//   PlotRun/<N>  the design run of a generated slab (examples/slab.py: 25 x 20 8-node shells,
//                2,000 shell sections, 20 ULS design cases, EXECD DM=V) with VQFIL FN=plot
//                PA=slab: the design, then the plot file of every result section of the part,
//                compressed (most of its time is the packing of the result blocks' sections).
//
//   bench_program_plot_threads [--benchmark_filter=...] [--ktr=PATH]
//
// --ktr= runs another build of ktr (an earlier one, for before and after figures; its libraries
// come from LD_LIBRARY_PATH when they are not beside it). Each iteration runs the input twice at
// N, with and without the VQFIL statement (each in a folder made afresh, not timed); counters:
//   wall_s           wall time of the run with the plot file;
//   threads          the design threads it was given: N, at most the cores of this process's mask;
//   speedup          the anchor's wall_s / wall_s, the anchor being the run at N = 1 made in the
//                    same program (first, or before the first other N when filtered out);
//   per_thread       speedup / threads;
//   plot_s           wall_s - the wall time of the same run without the plot file, at N;
//   plot_speedup     the anchor's plot_s / plot_s; plot_per_thread: plot_speedup / threads;
//   design_speedup   the same for the run without the plot file (what the design alone gains);
//   cpu_s            the CPU time (user and system) of the run with the plot file; busy: cpu_s /
//                    wall_s, the threads it kept busy on average (on a loaded machine less than
//                    it could: the cores it waited for count in wall_s, not in cpu_s);
//   peak_mb          the ktr process's peak resident memory; load1: the load average after it.
// The model is generated and converted once into bench/plot_threads/model of the build tree
// (about 3 MB); the runs go in bench/plot_threads/run (some 50 MB, removed after each run). Not
// part of make test: run it on request, on a quiet machine or on a few cores of a busy one
// (taskset), repeated (--benchmark_repetitions), with the load it prints.
#include <benchmark/benchmark.h>

#include "bench/child_run.h"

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

const fs::path& root() {
  static const fs::path r = fs::path(KESTRUN_BINARY_DIR) / "bench" / "plot_threads";
  return r;
}

using benchrun::Child;
using benchrun::cores;
using benchrun::ok;
using benchrun::read;
using benchrun::run;

std::string g_ktr = KESTRUN_KTR;

constexpr int kNx = 25, kNy = 20, kCases = 20;
constexpr const char* kDesign = "EXECD DM=V";
constexpr const char* kPlot = "VQFIL FN=plot PA=slab";

// The model's folder, made once; an empty string when it could be made.
std::string made() {
  const fs::path m = root() / "model";
  const std::string stamp = std::to_string(kNx) + " " + std::to_string(kNy) + " " + std::to_string(kCases) + " " +
                            std::to_string(std::hash<std::string>{}(read(KESTRUN_SOURCE_DIR "/examples/slab.py")));
  if (fs::exists(m / "slab.KLN") && read(m / "stamp") == stamp) return std::string();
  fs::remove_all(m);
  fs::create_directories(m);
  const std::vector<std::vector<std::string>> steps = {
      {"python3", KESTRUN_SOURCE_DIR "/examples/slab.py", ".", "--nx", std::to_string(kNx), "--ny", std::to_string(kNy),
       "--cases", std::to_string(kCases), "--dm", "V"},
      {KESTRUN_KLF2KLN, "-q", "slab.KLF"}};
  for (const std::vector<std::string>& cmd : steps) {
    const Child g = run(m, cmd, 0);
    if (!ok(g)) return cmd.front() + " failed: " + read(m / "console");
  }
  fs::remove(m / "slab.KLF");
  std::ofstream(m / "stamp") << stamp;
  return std::string();
}

// One run at N in a fresh folder (removed afterwards), with or without the plot file.
Child model_run(int threads, bool plot, std::string& error) {
  const fs::path r = root() / "run";
  fs::remove_all(r);
  fs::create_directories(r);
  fs::copy_file(root() / "model" / "slab.KLN", r / "slab.KLN");
  std::string input = read(root() / "model" / "slab.INP");
  const std::size_t at = input.find(kDesign);
  if (plot) input.insert(at, std::string(kPlot) + "\n");
  std::ofstream(r / "slab.INP") << input;
  const Child c = run(r, {g_ktr, "slab.INP"}, threads);
  if (!ok(c)) error = "ktr ended with status " + std::to_string(c.status) + ": " + read(r / "console");
  else if (plot && !fs::exists(r / "plot.qlm")) error = "the run wrote no plot.qlm: " + read(r / "console");
  fs::remove_all(r);
  return c;
}

struct Anchor {
  bool made = false;
  Child run, base;
  std::string error;
};
const Anchor& anchor() {
  static Anchor a;
  if (!a.made) {
    a.run = model_run(1, true, a.error);
    if (a.error.empty()) a.base = model_run(1, false, a.error);
    a.made = true;
  }
  return a;
}

void BM_PlotRun(benchmark::State& state) {
  if (const std::string e = made(); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const Anchor& a = anchor();
  if (!a.error.empty()) {
    state.SkipWithError(a.error.c_str());
    return;
  }
  std::string error;
  Child last;
  double wall = 0.0, base = 0.0, cpu = 0.0;
  bool first = true;
  for (auto _ : state) {
    // At N = 1 the anchor's runs are the first iteration's.
    last = n == 1 && first ? a.run : model_run(n, true, error);
    const Child without = n == 1 && first ? a.base : model_run(n, false, error);
    first = false;
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(last.wall_s);
    wall += last.wall_s;
    base += without.wall_s;
    cpu += last.cpu_s;
  }
  const int threads = n < cores() ? n : cores();
  const double iters = static_cast<double>(state.iterations());
  const double w = wall / iters, plot = (wall - base) / iters;
  const double plot1 = a.run.wall_s - a.base.wall_s;
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  state.counters["wall_s"] = w;
  state.counters["threads"] = threads;
  state.counters["speedup"] = a.run.wall_s / w;
  state.counters["per_thread"] = a.run.wall_s / w / threads;
  state.counters["plot_s"] = plot;
  state.counters["design_speedup"] = a.base.wall_s / (base / iters);
  if (plot > 0.0) {
    state.counters["plot_speedup"] = plot1 / plot;
    state.counters["plot_per_thread"] = plot1 / plot / threads;
  }
  state.counters["cpu_s"] = cpu / iters;
  state.counters["busy"] = cpu / wall;
  state.counters["peak_mb"] = last.peak_mb;
  state.counters["load1"] = load[0];
}
BENCHMARK(BM_PlotRun)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s.rfind("--ktr=", 0) == 0) g_ktr = s.substr(6);
    else argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
