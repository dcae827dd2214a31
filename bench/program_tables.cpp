// Result tables against honest anchors in the same run:
//  - TAB=DF: a loop that only formats the same values with the platform's edit descriptors
//    into the same fields, with no file read and no print. The design model: 10^4 design
//    sections x 100 design cases on a DEC-file, one part of 100 x 100 sections. Rows per
//    second of both, their ratio and the growth of the resident memory while the table
//    prints (flat: independent of the rows).
//  - TAB=OC FM=: accounts per second of one combination of 200 OLC terms over 100 sections
//    (200 factor lines and 200 force lines each), against a loop that formats the same lines.
//   bench_program_tables [--sections=N] [--cases=N]
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_util.h"
#include "bench/program_statement.h"
#include "platform/edit.h"
#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/common/dec_olc.h"
#include "program/tables/design_forces.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace {

// Measures two table printers against loops that only format comparable lines, so that each ratio
// shows what the table costs beyond formatting. The command line sets the sizes first; the first
// benchmark then builds one shared model, which writes the DEC-file, fills the global case tables
// and directs printed output to unit 11. Each iteration times the formatting loop, resets the
// memory peak and then times the table, and only the table's time is reported as the iteration
// time. The second benchmark needs the model just for its listing unit, since its sections come
// from a source held in memory.
int g_sections = 10000;
int g_cases = 100;

// Computed from the indices alone, so the file and the formatting loop get equal values without
// storing them: s=1, c=0, k=1 gives 0.37 + 12.5 = 12.87.
float force(int s, int c, int k) {
  return static_cast<float>(s) * 0.37f - 0.011f * static_cast<float>(c) + 12.5f * static_cast<float>(k);
}
// Sections run along H first, 100 to each F: s=100 is F 1, H 100 and s=101 is F 2, H 1.
int fs_of(int s) { return 1 + (s - 1) / 100; }
int hs_of(int s) { return 1 + (s - 1) % 100; }

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Model {
  std::string dir;
  int nf = 0;
  Model() {
    char tmpl[] = "/tmp/ktr_bench_tables_XXXXXX";
    // mkdtemp overwrites the X's in place, so the template must be a writable array, not a string
    // literal.
    dir = mkdtemp(tmpl);
    using namespace ktr;
    // Rounds up to whole rows of 100: 250 sections give nf = 3, and the last row is then only half
    // filled.
    nf = fs_of(g_sections);
    // The counts and the part come before the allocation and the record length below, which take
    // no sizes as arguments.
    design_counts().ndc = g_cases;
    dec_counters().ndsec = g_sections;
    dec_counters().nparts = 1;
    PartRecord p;
    p.set_name("WALL");
    p.set_wi(3, 1);
    p.set_wi(4, nf);
    p.set_wi(5, 1);
    p.set_wi(6, 100);
    DEC_PART() = {p};
    DEC_INDX().build(DEC_PART(), 1, "bench");
    dec_alloc_case_tables();
    // A direct-access file has one fixed record length, so it must be known before the file is
    // opened.
    dec_counters().dec_recl = static_cast<int>(dec_section_words());
    OPEN_DA(DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", dec_counters().dec_recl);
    for (int s = 1; s <= g_sections; ++s) {
      SectionCurRecord& sc = SECTION_CUR();
      // Starting from the initial record keeps values of the previous section out of this one.
      sc = SectionCurRecord::initial();
      sc.set_i(SectionCurRecord::kKind, 1);
      sc.set_text(SectionCurRecord::kPart, 8, "WALL");
      sc.set_i(SectionCurRecord::kFSection, fs_of(s));
      sc.set_i(SectionCurRecord::kHSection, hs_of(s));
      // The case words hold raw 32-bit patterns, so the float's bits are copied; a plain
      // conversion would store 12 for 12.87.
      for (int c = 0; c < g_cases; ++c)
        for (int k = 0; k < 8; ++k)
          dec_tables().dres[static_cast<std::size_t>(c)][static_cast<std::size_t>(10 + k)] =
              std::bit_cast<uint32_t>(force(s, c, k));
      PUT_DSEC(s, "bench");
      // Links the F/H position to record s, so that a walk of the part can find the section.
      dec_index_set(1, fs_of(s), hs_of(s), s);
    }
    DEPR_ARR().assign(static_cast<std::size_t>(g_cases), DeprEntry::blank());
    for (int c = 0; c < g_cases; ++c) {
      DeprEntry& e = DEPR_ARR()[static_cast<std::size_t>(c)];
      e.set_field(0, 16, "BAS" + std::to_string(c + 1));
      e.set_field(16, 4, "  * ");
      e.set_field(124, 4, "ULS ");
      e.set_int(144, -1);
    }
    // The table goes to a listing file of its own, as in a run.
    plat::OpenSpec req;
    req.path = dir + "/listing.txt";
    req.status = plat::OpenStatus::Replace;
    plat::unit_open(11, req);
    mess_buf().print_unit = 11;
  }
  // Runs at program exit, as the model is a function static. Both units are closed before their
  // folder goes, and the error_code form keeps a failed removal from throwing out of the
  // destructor.
  ~Model() {
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    plat::unit_close(11, plat::CloseStatus::Delete);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  long long rows() const { return static_cast<long long>(g_sections) * g_cases; }
};

// Built on the first call, hence after main has read the sizes, and outside the timed loops.
Model& model() {
  static Model m;
  return m;
}

// The anchor: the same values in the same fields, formatted only.
std::size_t format_only() {
  // One row is 8 + 5 + 5 + 11 + 4 + 4 + 8 x 9 = 109 characters. The returned total gives the
  // caller a result to keep, so the work cannot be optimized away.
  plat::Line l;
  std::size_t chars = 0;
  for (int s = 1; s <= g_sections; ++s)
    for (int c = 0; c < g_cases; ++c) {
      l.clear();
      plat::put_A(l.text(), 8, "WALL    ");
      plat::put_I(l.text(), 5, fs_of(s));
      plat::put_I(l.text(), 5, hs_of(s));
      plat::put_A(l.text(), 11, "       BAS1");
      plat::put_A(l.text(), 4, "  * ");
      plat::put_A(l.text(), 4, " ULS");
      for (int k = 0; k < 8; ++k) plat::put_I(l.text(), 9, static_cast<long long>(force(s, c, k)));
      chars += l.size();
    }
  return chars;
}

void BM_DfRowsAgainstFormatting(benchmark::State& state) {
  Model& m = model();
  ktr::tables::SectionRange r;
  r.part = "WALL";
  r.f_from = 1;
  r.f_to = m.nf;
  r.h_from = 1;
  r.h_to = 100;
  const std::vector<char> all(static_cast<std::size_t>(g_cases), 1);
  double anchor = 0, ours = 0, growth = 0;
  int k = 0;
  std::size_t sink = 0;
  for (auto _ : state) {
    ++k;
    auto t0 = std::chrono::steady_clock::now();
    sink += format_only();
    anchor += seconds_since(t0);
    // Reset after the anchor, so that its memory does not count towards the table's growth.
    benchmem::reset_peak();
    const double base = benchmem::peak_mb();
    t0 = std::chrono::steady_clock::now();
    ktr::tables::print_design_forces(ktr::tables::ForceTable::DF, r, 0, all);
    // Flushed inside the timed span, so that buffered output is charged to the table.
    plat::unit_flush(11);
    const double t = seconds_since(t0);
    ours += t;
    growth = std::max(growth, benchmem::peak_mb() - base);
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(sink);
  // Both times are sums over the iterations, so the rows are multiplied by k too: 3 iterations of
  // 10^6 rows make 3 x 10^6.
  const double rows = static_cast<double>(m.rows()) * k;
  state.counters["rows"] = static_cast<double>(m.rows());
  state.counters["df_rows_per_s"] = rows / ours;
  state.counters["format_rows_per_s"] = rows / anchor;
  state.counters["df_over_format"] = ours / anchor;
  state.counters["peak_rss_growth_mb"] = growth;
}
BENCHMARK(BM_DfRowsAgainstFormatting)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

constexpr int kOlcs = 200;
constexpr int kOcSections = 100;

// Every section of the OLC-files present, OLC n with the forces n, 2n, ... 8n.
struct OcRows : ktr::OlcSource {
  bool present() const override { return true; }
  // The result is nonzero for every section asked for here: F 1, H 1-100 gives 101 to 200.
  int section_pfh(std::string_view, int f, int h, std::string_view, ktr::OlcSection& sec) override {
    sec.kind = 1;
    return 100 * f + h;
  }
  bool olc_forces(int n, float re[8], float im[8]) override {
    for (int k = 0; k < 8; ++k) {
      re[k] = static_cast<float>(n * (k + 1));
      im[k] = 0.0f;
    }
    return true;
  }
};

double factor(int n) { return 1.0 + 0.001 * n; }

void oc_setup(OcRows& rows) {
  using namespace ktr;
  OlcList& l = OLC_LIST();
  l = {};
  // Indexed by the OLC number from 1, hence the extra slot 0.
  l.pos.assign(kOlcs + 1, 0);
  for (int k = 1; k <= kOlcs; ++k) {
    l.rows.push_back({1, k, k, 0, k, k});
    l.pos[static_cast<std::size_t>(k)] = k;
  }
  set_olc_source(&rows);
  kbench::statement("BASCO INI");
  // Five terms a line make 40 statements for the one combination. The inner loop has no bound of
  // its own, so kOlcs must stay a multiple of 5.
  for (int k = 1; k <= kOlcs; k += 5) {
    std::string line = "BASCO ID=1";
    // Five characters hold the whole factor: 1.001000 is cut to 1.001.
    for (int j = k; j < k + 5; ++j) line += " LF=" + std::to_string(factor(j)).substr(0, 5) + " OLC=" + std::to_string(j);
    kbench::statement(line);
  }
  BASCO_CRE();
  TableRequest req;
  req.code = TAB_OC;
  req.lc_count = 1;
  req.lc[0].kind = "BAS";
  req.lc[0].count = 1;
  req.lc[0].triplets[0] = {1, 1, 1};
  req.fm = 1;
  TABLE_CUR() = req;
  TABLE_PART_SET("WALL", 1, 1, 1, kOcSections, req);
}

std::size_t oc_format_only() {
  plat::Line l;
  std::size_t chars = 0;
  for (int s = 1; s <= kOcSections; ++s) {
    for (int n = 1; n <= kOlcs; ++n) {
      l.clear();
      l << plat::A("OLC") << plat::A(std::to_string(n), 8) << plat::X(1) << plat::F(16, 6, factor(n));
      chars += l.size();
    }
    for (int n = 1; n <= kOlcs; ++n) {
      l.clear();
      l << plat::A("OLC") << plat::A(std::to_string(n), 5) << plat::X(1);
      // Factor times the force that OcRows returns: n=2, k=0 gives 1.002 x 2 = 2.004.
      for (int k = 0; k < 8; ++k) l << plat::F(10, 0, factor(n) * n * (k + 1));
      chars += l.size();
    }
  }
  return chars;
}

void BM_OcAccountsAgainstFormatting(benchmark::State& state) {
  // Called for its side effect: it opens unit 11 and selects it for printing, also when this
  // benchmark runs alone.
  Model& m = model();
  (void)m;
  OcRows rows;
  oc_setup(rows);
  double anchor = 0, ours = 0, growth = 0;
  int k = 0;
  std::size_t sink = 0;
  for (auto _ : state) {
    ++k;
    auto t0 = std::chrono::steady_clock::now();
    sink += oc_format_only();
    anchor += seconds_since(t0);
    benchmem::reset_peak();
    const double base = benchmem::peak_mb();
    t0 = std::chrono::steady_clock::now();
    int zero = 0;
    ktr::TABLE_OC(zero);
    plat::unit_flush(11);
    const double t = seconds_since(t0);
    ours += t;
    growth = std::max(growth, benchmem::peak_mb() - base);
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(sink);
  // The source is a local object, so it is unregistered before it goes out of scope.
  ktr::set_olc_source(nullptr);
  const double accounts = static_cast<double>(kOcSections) * k;
  state.counters["olcs"] = kOlcs;
  state.counters["oc_accounts_per_s"] = accounts / ours;
  state.counters["format_accounts_per_s"] = accounts / anchor;
  state.counters["oc_over_format"] = ours / anchor;
  state.counters["peak_rss_growth_mb"] = growth;
}
BENCHMARK(BM_OcAccountsAgainstFormatting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // Read before any benchmark runs, because the model takes its sizes once. Text that is not a
  // number reads as 0 and becomes 1, which keeps the row count above zero.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--sections=", 0) == 0) g_sections = std::max(1, std::atoi(a.c_str() + 11));
    if (a.rfind("--cases=", 0) == 0) g_cases = std::max(1, std::atoi(a.c_str() + 8));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
