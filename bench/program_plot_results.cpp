// The result sections of a plot file that read every section point's design-section record:
// DF, PF, PM, PS and PE at N section points and C design cases, each against the same result
// blocks with the same values written straight through the QLMF array routines (the anchor,
// in the same run: the section's blocks read back from its file and written again from ready
// arrays; ratio = section / anchor). The plot data store holds the records,
// as ELEM_XTR leaves it. Counters: ns per point and case, the DEC reads per section point
// while writing, and the peak resident memory. The kernel sections CS and SC report their time
// per point and case (their concrete and shear kernels, then the same writes).
//
//   bench_program_plot_results [--benchmark_filter=...]
//
// Args: points, cases, store. The default 10^4 points x 10^2 cases makes a DEC-file of 240 MB in
// /tmp; 10^5 x 10^2 (2.4 GB) is the size of a real model: run it with --points=100000 when the
// disk has the room.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/plot_replay.h"
#include "bench/program_statement.h"
#include "platform/units.h"
#include "program/checks/design_records.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/plot_store.h"
#include "program/plotfiles/plot_file.h"
#include "program/plotfiles/vqfil_exe.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "writer/api/qlmf.h"

namespace {

using Clock = std::chrono::steady_clock;

// The DEC-file of N sections of C cases, the plot section list over them and one part of
// N section points, 10 per element.
struct Model {
  std::string dir, old;
  ktr::Vqplf plot;
  int n = 0, c = 0;
  Model(int points, int cases, bool store) : n(points), c(cases) {
    char tmpl[] = "/tmp/ktr_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    old = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    kbench::statement("CMPNS ID=1 GR=B45");
    ktr::set_D_COD(ktr::DCOD_NS3473);
    ktr::set_design_mode(1);
    ktr::design_counts().ndc = cases;
    ktr::dec_counters().ndsec = points;
    ktr::dec_counters().nrl = 4;
    ktr::dec_counters().ntl = 0;
    ktr::dec_alloc_case_tables();
    ktr::dec_counters().dec_recl = static_cast<int>(ktr::dec_section_words());
    ktr::OPEN_DA(ktr::DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", ktr::dec_counters().dec_recl);
    ktr::DEPR_ARR().assign(static_cast<std::size_t>(cases), ktr::DeprEntry::blank());
    for (ktr::DeprEntry& e : ktr::DEPR_ARR()) e.set_int(132, 1);
    ktr::SectionCurRecord& s = ktr::SECTION_CUR();
    s = ktr::SectionCurRecord::initial();
    s.set_f(ktr::SectionCurRecord::kThickness, 0.4f);
    s.set_i(ktr::SectionCurRecord::kConcreteSet, 1);
    const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) s.set_f(ktr::SectionCurRecord::kAxes + k, axes[k]);
    for (int i = 1; i <= points; ++i) {
      for (int d = 0; d < cases; ++d) {
        ktr::DresRec& r = ktr::dec_tables().dres[static_cast<std::size_t>(d)];
        const float f = 1.0f + 0.001f * static_cast<float>((i * 7 + d * 13) % 1000);
        for (int k = 0; k < 8; ++k) ktr::dres::set_f(r, ktr::dres::kForces + k, f * static_cast<float>(100 * (k + 1)));
        const float e[6] = {-2e-4f * f, 1e-4f, 5e-5f, 1e-3f * f, -5e-4f, 1e-4f};
        for (int k = 0; k < 6; ++k) ktr::dres::set_f(r, ktr::dres::kStrains + k, e[k]);
      }
      ktr::PUT_DSEC(i, "bench");
    }
    ktr::PlotSectionList& list = ktr::plot_section_list();
    list.entries.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) list.entries[static_cast<std::size_t>(i)] = i + 1;
    list.capacity = points;
    // The store as ELEM_XTR leaves it: every listed section's record in memory, or (budget 0)
    // every kind on file.
    const std::int64_t budget = ktr::plot_store_budget();
    if (!store) ktr::plot_store_budget() = 0;
    ktr::plot_store_fill();
    ktr::plot_store_budget() = budget;
    ktr::PLOT_SEQ().clear();
    plot.file = "bench";
    ktr::VqPart part;
    part.name = "P";
    for (int i = 0; i < points; i += 10) {
      ktr::VqElem e;
      for (int k = i; k < std::min(points, i + 10); ++k) {
        e.refs.push_back(k + 1);
        e.points.push_back({static_cast<float>(k), 0.0f, 0.0f});
      }
      part.elems.push_back(std::move(e));
    }
    part.npoints = points;
    plot.parts.push_back(std::move(part));
  }
  ~Model() {
    ktr::plot_store_clear();
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

// --points=N replaces the registered number of section points (10^5 is a real model's size).
int g_points = 0;

void BM_Section(benchmark::State& state, const std::string& code) {
  const int n = g_points > 0 ? g_points : static_cast<int>(state.range(0));
  const int c = static_cast<int>(state.range(1));
  Model m(n, c, state.range(2) != 0);
  const ktr::PlotSection* section = nullptr;
  for (const ktr::PlotSection& s : ktr::plot_result_sections())
    if (s.code == code) section = &s;
  if (!section) {
    state.SkipWithError("no such section");
    return;
  }
  double tw = 0.0, ta = 0.0;
  const std::int64_t reads0 = ktr::plot_store_reads().dec;
  benchmem::reset_peak();
  std::size_t nblocks = 0;
  for (auto _ : state) {
    std::string name;
    int last = 0;
    {
      ktr::PlotFile file(m.plot, false);
      ktr::PlotFrame fr{file, m.plot, {}, 1, 1, 100, false, 0.0, {}, 0, c, c, c, c, c, 0, 0, {}, {}};
      const auto t1 = Clock::now();
      section->write(fr);
      const double w = std::chrono::duration<double>(Clock::now() - t1).count();
      tw += w;
      state.SetIterationTime(w);
      file.close("", false, 0.0);
      name = file.name();
      last = fr.base;
    }
    // The anchor: the same blocks, the same values, straight from arrays.
    const std::vector<kbench::ReplayBlock> blocks = kbench::read_result_blocks(name, 100, last);
    nblocks = blocks.size();
    ktr::Vqplf other = m.plot;
    other.file = "anchor";
    ktr::PlotFile anchor(other, false);
    ta += kbench::write_blocks_straight(anchor.handle(), blocks);
    anchor.close("", false, 0.0);
  }
  state.counters["result_blocks"] = static_cast<double>(nblocks);
  const double pc = static_cast<double>(n) * c * static_cast<double>(state.iterations());
  state.counters["ns_per_point_case"] = tw / pc * 1e9;
  state.counters["anchor_ns_per_point_case"] = ta / pc * 1e9;
  // The kernel sections (CS, SC) compute far more than they write: their figure is the time per
  // point and case, not a ratio to the writing alone.
  if (code != "CS" && code != "SC") state.counters["ratio"] = ta > 0.0 ? tw / ta : 0.0;
  // Reads while writing (the store's own fill, one per section, is not in it).
  state.counters["dec_reads_per_point"] =
      static_cast<double>(ktr::plot_store_reads().dec - reads0) / (static_cast<double>(n) * static_cast<double>(state.iterations()));
  state.counters["peak_rss_mb"] = benchmem::peak_mb();
}

// Args: points, cases, store (1 held in memory, 0 forced off).
void args(benchmark::internal::Benchmark* b) { b->Args({10000, 100, 1})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond); }
void args_off(benchmark::internal::Benchmark* b) { b->Args({10000, 100, 0})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond); }

BENCHMARK_CAPTURE(BM_Section, DF, std::string("DF"))->Apply(args);
BENCHMARK_CAPTURE(BM_Section, PF, std::string("PF"))->Apply(args);
BENCHMARK_CAPTURE(BM_Section, PM, std::string("PM"))->Apply(args);
BENCHMARK_CAPTURE(BM_Section, PS, std::string("PS"))->Apply(args);
BENCHMARK_CAPTURE(BM_Section, PE, std::string("PE"))->Apply(args);
// Kernel sections: their time per point and case.
BENCHMARK_CAPTURE(BM_Section, CS, std::string("CS"))->Apply(args);
BENCHMARK_CAPTURE(BM_Section, SC, std::string("SC"))->Apply(args);
BENCHMARK_CAPTURE(BM_Section, PM, std::string("PM"))->Apply(args_off);

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--points=", 0) == 0)
      g_points = std::stoi(a.substr(9));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
