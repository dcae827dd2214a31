// The model side of a plot file at the size of a real model: the selection of one part of N
// section points (one 4-node shell per design section, along a strip), the plot data store,
// the model blocks (nodes, elements, section points, ElementID, geometry, FS/HS), the property
// sections AX and TH, the state-info block and the legend, against the same node, element and
// result blocks with the same values written straight through the QLMF array routines (the
// anchor, in the same run: the blocks read back from the file and written again from ready
// arrays into a file of their own; ratio = whole / anchor). The store is held in memory or
// forced off (budget 0). Counters: the selection's share, the time of OLCFI_OLD (its first
// open builds the element and node indexes and keeps the records' words), the DEC-file reads
// per design section (the store's fill included), the memory of the kept OLC record words,
// the selection's element and node look-ups answered from them and read from the file, the
// peak resident memory and the selection time of the first export (before any anchor ran;
// the first selection finds no store of an earlier export to reuse). Fifteen iterations, the
// anchor after the export and before it in turn: the ratios are the medians of the
// iterations' ratios, the other counters the means.
//
//   bench_program_plot_export [--benchmark_filter=...]
//
// Args: section points, store (1 held, 0 forced off). 10^5 points make an OLC-file of 2.4 GB
// and a DEC-file of 65 MB in /tmp.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/plot_replay.h"
#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/elem_xtr.h"
#include "program/plotdata/plot_store.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/plotfiles/plot_file.h"
#include "program/plotfiles/vqfil_exe.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/projectfiles/olcfi.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/items.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int COLUMNS = 1;   // one load column (the file's loads are not read)

void olcfi(const std::string& line) {
  ktr::Items items;
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::OLCFI_DMA(count, items, 164);
}

// An OLC-file of part ROOF with F-sections 1..n, H 1: section f holds shell element f (type 5,
// nodes f, f + 1, n + 2 + f, n + 1 + f of a strip 1 m wide), its centre and axes.
void write_olc(const std::string& name, int n) {
  const int recl = ktr::olc_recl(COLUMNS), nodes = 2 * (n + 1);
  plat::OpenSpec req;
  req.path = name;
  req.status = plat::OpenStatus::Replace;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Direct;
  req.recl_words = recl;
  plat::unit_open(50, req);
  ktr::OlcHeader h;
  const int head[14] = {11, recl, 1, n, COLUMNS, 0, COLUMNS, nodes, 1, n, nodes, 6, 4, 3};
  for (int k = 0; k < 14; ++k) h.set(k + 1, head[k]);
  plat::unit_write_rec(50, 1, h.w.data(), 56);
  plat::unit_write_rec(50, 2, std::string(164, ' ').data(), 164);
  plat::unit_write_rec(50, 3, std::string(24, ' ').data(), 24);
  const int32_t lcno[6] = {1, 1, 1, 0, 1, 1};   // the one load column
  plat::unit_write_rec(50, 4, lcno, sizeof lcno);
  const int32_t supl = 1;
  plat::unit_write_rec(50, 5, &supl, 4);
  ktr::PartRecord p;
  p.set_name("ROOF");
  const int part[6] = {1, n, 1, 1, 1, 1};
  for (int k = 0; k < 6; ++k) p.set_wi(3 + k, part[k]);
  plat::unit_write_rec(50, 6, p.w.data(), 44);
  std::vector<uint32_t> rec(static_cast<std::size_t>(recl), 0);
  ktr::GsecRec g;
  for (int f = 1; f <= n; ++f) {
    g.make_blank();
    g.set_wi(ktr::GsecRec::KIND, 1);
    g.set_wtext(ktr::GsecRec::PART, 8, "ROOF");
    g.set_wi(ktr::GsecRec::FSEC, f);
    g.set_wi(ktr::GsecRec::HSEC, 1);
    g.set_wi(ktr::GsecRec::NUMBER, f);
    g.set_wi(ktr::GsecRec::SUPEL, 1);
    g.set_wi(ktr::GsecRec::NELEM, 1);
    g.set_wi(ktr::GsecRec::ELEM_INT, f);
    g.set_wi(ktr::GsecRec::ELEM_EXT, f);
    g.set_wi(ktr::GsecRec::ETYPE, 5);
    const float xyz[3] = {static_cast<float>(f) - 0.5f, 0.5f, 0.0f};
    for (int k = 0; k < 3; ++k) g.set_wf(ktr::GsecRec::XYZ + k, xyz[k]);
    std::copy(g.w.begin(), g.w.end(), rec.begin());
    plat::unit_write_rec(50, f + 6, rec.data(), 4 * rec.size());
  }
  const long long first_el = n + 7;
  for (int e = 1; e <= n; ++e) {
    const int32_t el[25] = {1, e, e, 24, 5, e, e + 1, n + 2 + e, n + 1 + e};
    plat::unit_write_rec(50, first_el + e - 1, el, sizeof el);
  }
  for (int q = 1; q <= nodes; ++q) {
    const float x = static_cast<float>((q - 1) % (n + 1)), y = q > n + 1 ? 1.0f : 0.0f, z = 0.0f;
    int32_t nd[7] = {1, q, q, 6, 0, 0, 0};
    std::memcpy(&nd[4], &x, 4);
    std::memcpy(&nd[5], &y, 4);
    std::memcpy(&nd[6], &z, 4);
    plat::unit_write_rec(50, first_el + n + q - 1, nd, sizeof nd);
  }
  plat::unit_close(50);
  fs::resize_file(name, (first_el + n + nodes - 1) * 4LL * recl);
}

// The DEC-file of the n sections: one design case, two rebar layer slots, thicknesses in
// five levels.
void write_dec(const std::string& name, int n) {
  ktr::design_counts().ndc = 1;
  ktr::dec_counters().ndsec = n;
  ktr::dec_counters().nrl = 2;
  ktr::dec_counters().ntl = 0;
  ktr::dec_counters().nparts = 1;
  ktr::dec_alloc_case_tables();
  ktr::dec_counters().dec_recl = static_cast<int>(ktr::dec_section_words());
  ktr::OPEN_DA(ktr::DEC_UNIT, name, "UNFORMATTED", "NEW", ktr::dec_counters().dec_recl);
  ktr::DEC_PART().assign(1, ktr::PartRecord{});
  ktr::PartRecord& p = ktr::DEC_PART()[0];
  p.set_name("ROOF");
  const int part[4] = {1, n, 1, 1};
  for (int k = 0; k < 4; ++k) p.set_wi(3 + k, part[k]);
  ktr::DEC_INDX().build(ktr::DEC_PART(), 1, "bench");
  ktr::DEPR_ARR().assign(1, ktr::DeprEntry::blank());
  ktr::SectionCurRecord& s = ktr::SECTION_CUR();
  s = ktr::SectionCurRecord::initial();
  const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) s.set_f(ktr::SectionCurRecord::kAxes + k, axes[k]);
  for (int f = 1; f <= n; ++f) {
    s.set_i(ktr::SectionCurRecord::kFSection, f);
    s.set_i(ktr::SectionCurRecord::kHSection, 1);
    s.set_f(ktr::SectionCurRecord::kThickness, 0.3f + 0.05f * static_cast<float>(f % 5));
    ktr::dec_index_set(1, f, 1, f);
    ktr::PUT_DSEC(f, "bench");
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

struct Model {
  std::string dir, old;
  int n = 0;
  double open_s = 0.0;   // OLCFI_OLD: the attach and the first open with its index build
  explicit Model(int points) : n(points) {
    char tmpl[] = "/tmp/ktr_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    old = fs::current_path().string();
    fs::current_path(dir);
    write_olc("ex.olc", n);
    // The 2.4 GB just written goes to the disk now, not while the runs below are timed.
    ::sync();
    open_s = attach();
    write_dec(dir + "/B.DEC", n);
    ::sync();
  }
  // Attaches ex.olc anew: OLCFI_OLD with its first open, which reads every element and node
  // record once to build the indexes; returns the seconds OLCFI_OLD took.
  static double attach() {
    ktr::olc_reset();
    olcfi("OLCFI INI");
    olcfi("OLCFI OF=ex.olc");
    const auto t0 = Clock::now();
    ktr::OLCFI_OLD();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  ~Model() {
    ktr::plot_store_clear();
    plat::unit_close_all();
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  ktr::Vqplf plot() const {
    ktr::Vqplf v;
    v.file = "export";
    v.request = "AX,TH";
    ktr::VqPart part;
    part.name = "ROOF";
    part.ranges.push_back({});
    v.parts.push_back(std::move(part));
    return v;
  }
};

void BM_Export(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool store = state.range(1) != 0;
  Model m(n);
  const std::int64_t budget = ktr::plot_store_budget();
  if (!store) ktr::plot_store_budget() = 0;
  double tw = 0.0, ts = 0.0, ta = 0.0;
  std::int64_t reads = 0, olc_kept = 0, olc_plain = 0;
  std::vector<double> ratios, ratios_wo;   // per iteration: whole / anchor, without the selection
  double peak = 0.0;   // the first export's peak resident memory (before any anchor ran)
  double first_selection = 0.0;   // the first export's selection
  // The anchor: the same node, element and result blocks from ready arrays, read back from the
  // last export's file (the blocks are the same in every export). Every second iteration runs
  // the anchor before the export, so that neither side always has the machine first.
  auto anchor_run = [&] {
    const kbench::ReplayModel model = kbench::read_model_blocks("export.qlm", 1, 2);
    const std::vector<kbench::ReplayBlock> blocks = kbench::read_result_blocks("export.qlm", 100, 200);
    ktr::Vqplf other = m.plot();
    other.file = "anchor";
    ktr::PlotFile anchor(other, false);
    double a = kbench::write_model_straight(anchor.handle(), model);
    a += kbench::write_blocks_straight(anchor.handle(), blocks);
    anchor.close("", false, 0.0);
    state.counters["result_blocks"] = static_cast<double>(blocks.size());
    return a;
  };
  long iteration = 0;
  for (auto _ : state) {
    const bool anchor_first = iteration++ % 2 == 1;
    const double a = anchor_first ? anchor_run() : 0.0;
    ktr::Vqplf plot = m.plot();
    const std::int64_t r0 = ktr::plot_store_reads().dec;
    const ktr::OlcKeptCounts k0 = ktr::olc_kept_counts();
    if (iteration == 1) benchmem::reset_peak();   // the first export
    const auto t0 = Clock::now();
    int status = 0;
    ktr::ELEM_XTR(plot.parts, status);
    const auto t1 = Clock::now();
    const ktr::OlcKeptCounts k1 = ktr::olc_kept_counts();
    olc_kept += k1.kept - k0.kept;
    olc_plain += k1.plain - k0.plain;
    ktr::VQFIL_EXE(plot);
    const auto t2 = Clock::now();
    if (iteration == 1) {
      peak = benchmem::peak_mb();
      first_selection = std::chrono::duration<double>(t1 - t0).count();
    }
    reads += ktr::plot_store_reads().dec - r0;
    ts += std::chrono::duration<double>(t1 - t0).count();
    const double w = std::chrono::duration<double>(t2 - t0).count();
    tw += w;
    state.SetIterationTime(w);
    const double b = anchor_first ? a : anchor_run();
    ta += b;
    ratios.push_back(b > 0.0 ? w / b : 0.0);
    ratios_wo.push_back(b > 0.0 ? (w - std::chrono::duration<double>(t1 - t0).count()) / b : 0.0);
  }
  ktr::plot_store_budget() = budget;
  const double it = static_cast<double>(state.iterations());
  // The ratios are the medians of the iterations' own, so that one slow anchor does not decide.
  state.counters["ratio"] = median(ratios);
  state.counters["ratio_without_selection"] = median(ratios_wo);
  state.counters["selection_ms"] = ts / it * 1e3;
  state.counters["first_selection_ms"] = first_selection * 1e3;
  state.counters["anchor_ms"] = ta / it * 1e3;
  state.counters["olc_open_ms"] = m.open_s * 1e3;
  state.counters["dec_reads_per_section"] = static_cast<double>(reads) / (static_cast<double>(n) * it);
  state.counters["peak_rss_mb"] = peak;
  // The selection's OLC element and node look-ups: from the kept words, read from the file.
  state.counters["olc_kept_mb"] = static_cast<double>(ktr::olc_kept_counts().bytes) / (1 << 20);
  state.counters["olc_kept_lookups"] = static_cast<double>(olc_kept) / it;
  state.counters["olc_plain_lookups"] = static_cast<double>(olc_plain) / it;
}

// The attach alone, again and again on the same file.
void BM_Open(benchmark::State& state) {
  Model m(static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(Model::attach());
}

BENCHMARK(BM_Open)->Arg(100000)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Args({100000, 1})->Args({100000, 0})->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
