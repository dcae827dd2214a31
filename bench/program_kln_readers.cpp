// The KLN readers of ktr on a KLN file that the benchmark writes through Drevel's exported
// routines: 20,000 8-node shells (SCQS) with four stress points and three stress components,
// and 100 load cases (every tenth complex). Each figure against its honest anchor on the same
// records in the same run:
//   ELMSTR for every element, load case and stress point, in the order a section integrates
//     (element, case, point)  vs  one raw GRES73 of each value record;
//   SUPELM_SEL (the whole superelement read into the FE model tables)  vs  raw GRES73 reads
//     of the records it takes;
//   LOADC_CRE of 10,000 OLCs (a file of 10,000 result cases, LC=1-10000)  vs  a plain loop
//     that builds the same rows and position table.
//   --elements=N --cases=C  the model size (default 20000 and 100).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "platform/units.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Defaults that main may overwrite from the command line before the benchmarks run. setup reads
// them once when it writes the shell file, so a later change has no effect.
long g_elements = 20000, g_cases = 100;
// These fix the shape of a stress value record: five leading words, then 4 x 3 values for a real
// case (17 words) or twice as many for a complex one (29 words).
constexpr int kPoints = 4, kComp = 3;
// Sets both the number of result cases in cases.KLN and the OLC count checked at the end. The text
// "LC=1-10000" in the LOADC benchmark repeats the number and must change with it.
constexpr long kOlcs = 10000;
// Stays empty until setup has made the directory; main removes the directory only when this is
// set.
std::string g_dir;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Takes a line the way the program's input goes: split into items, the first six characters of
// item 1 upper-cased as the statement word, then dispatched to its reader.
void statement(const std::string& line) {
  ktr::Items items;
  items.blank_all();
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::Word6 w(items(1).raw().substr(0, 6));
  ktr::UPCASE_KEY(6, w.span());
  ktr::DISPATCH(w, count, items, ktr::ITEM_LEN);
}

// Blank-pads or cuts s to exactly n characters, the fixed-width text that the Drevel calls here
// are given: "IDENT" with n = 8 becomes "IDENT" and three blanks.
std::string field(std::string_view s, std::size_t n) {
  std::string f(s.substr(0, std::min(n, s.size())));
  f.resize(n, ' ');
  return f;
}

// Records through Drevel's exported writer.
struct Writer {
  // Closes what is open, then opens path as a new file. The text arguments follow the Fortran
  // convention: their lengths come by value after the other arguments, in the same order as the
  // texts, so the two empty texts still need their zeros.
  explicit Writer(const std::string& path) {
    std::int32_t st = 0, zero = 0;
    CLOS73(&zero, &st);
    std::string status = field("NEW", 8);
    const std::int32_t one = 1;
    OPEN73(&one, "", path.data(), "", status.data(), 0, path.size(), 0, status.size());
    std::int32_t a = 1, b = 1, iprint = -1;
    SRES73(&a, "TORVEN", &b, "TORVEN", &iprint, &st, 6, 6);
  }
  void group(const std::string& name, std::int32_t code, std::int32_t n1 = -1, std::int32_t n2 = 0) {
    const std::string n = field(name, 8);
    std::int32_t itab[3] = {n1, n2, 0}, st = 0;
    PTAB73(n.data(), itab, &code, &st, n.size());
  }
  // Overwrites word 0 of rec with the record's length in words, which is why the callers start
  // their records with a 0. A five-word GNODE record thus goes out with 5 in front. rec must not
  // be empty.
  void put(const std::string& name, std::vector<float>& rec) {
    rec[0] = static_cast<float>(rec.size());
    const std::string n = field(name, 8);
    std::int32_t nw = static_cast<std::int32_t>(rec.size()), maxbuf = nw, st = 0;
    PRES73(n.data(), &nw, rec.data(), &maxbuf, &st, n.size());
  }
  void store() {
    std::int32_t ref = 1, st = 0;
    PSEL73(&ref, &st);
    RSEL73(&st);
  }
  void close() {
    std::int32_t zero = 0, st = 0;
    CLOS73(&zero, &st);
  }
};

// A grid of nx x ny 8-node shells: corner and mid-side nodes.
void write_shells(const std::string& path, long elements, long cases) {
  // From 200 elements on the grid has about 100 rows: 20,000 gives nx = 200 and ny = 100. Both
  // divisions round down, so the file can hold fewer elements than asked: 350 gives 3 x 116 = 348.
  // The benchmarks therefore take their counts from the model tables.
  const long nx = elements >= 200 ? elements / 100 : elements, ny = elements / nx;
  const long corner_rows = ny + 1, corner_cols = nx + 1;
  // For the default 200 x 100 grid: 101 x 201 = 20,301 corners, 200 x 101 = 20,200 mid-side nodes
  // along x and 201 x 100 = 20,100 along y, 60,601 nodes together.
  const long corners = corner_rows * corner_cols, xmids = nx * corner_rows, ymids = corner_cols * ny;
  const long nodes = corners + xmids + ymids;
  Writer w(path);
  std::vector<float> r;
  r = {0, 1, 1, 0, 1, 1, 1, 0};
  w.put("HIERARCH", r);
  w.store();
  w.group("GNODE", 31, static_cast<std::int32_t>(nodes));
  w.group("GELMNT1", 31, static_cast<std::int32_t>(nx * ny));
  w.group("RDRESREF", 1, static_cast<std::int32_t>(cases));
  w.group("RDSTRESS", 1, 1);
  w.group("RDPOINTS", 2, 1, static_cast<std::int32_t>(nx * ny));
  w.group("RVSTRESS", 2, static_cast<std::int32_t>(cases), static_cast<std::int32_t>(nx * ny));
  r = {0, 1, 1, 0, 0};
  w.put("IDENT", r);
  for (long n = 1; n <= nodes; ++n) {
    r = {0, static_cast<float>(n), static_cast<float>(n), 6, 0};
    w.put("GNODE", r);
  }
  // Node numbers start at 1 while i and j start at 0. The corners come first, row by row, then the
  // x mid-sides, then the y mid-sides, so the three ranges do not overlap and together fill 1 to
  // nodes.
  auto corner = [&](long i, long j) { return 1 + j * corner_cols + i; };
  auto xmid = [&](long i, long j) { return corners + 1 + j * nx + i; };
  auto ymid = [&](long i, long j) { return corners + xmids + 1 + j * corner_cols + i; };
  long e = 0;
  for (long j = 0; j < ny; ++j)
    for (long i = 0; i < nx; ++i) {
      ++e;
      r = {0, static_cast<float>(e), static_cast<float>(e), 28, 0};
      // Runs once round the element, corners and mid-sides alternating. Element 1 of the default
      // grid gets 1, 20302, 2, 40503, 203, 20502, 202, 40502.
      for (long q : {corner(i, j), xmid(i, j), corner(i + 1, j), ymid(i + 1, j), corner(i + 1, j + 1),
                     xmid(i, j + 1), corner(i, j + 1), ymid(i, j)})
        r.push_back(static_cast<float>(q));
      w.put("GELMNT1", r);
    }
  for (long k = 1; k <= e; ++k) {
    // Words 1 and 2 are the keys (1, element) with which the raw reads fetch this record again.
    // Four words per stress point and a 3 x 3 unit matrix follow the nine leading words.
    r = {0, 1, static_cast<float>(k), 0, 0, kPoints, 10202, 1, 0};
    for (int p = 1; p <= kPoints; ++p) r.insert(r.end(), {static_cast<float>(p), 0.1f * p, 0.2f * p, 0});
    r.insert(r.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    w.put("RDPOINTS", r);
  }
  r = {0, 1, kComp, 1, 2, 4};
  w.put("RDSTRESS", r);
  for (long c = 1; c <= cases; ++c) {
    const float cx = c % 10 == 0 ? 1.0f : 0.0f;
    r = {0, static_cast<float>(c), 1, static_cast<float>(c), 0, cx, 0};
    w.put("RDRESREF", r);
    r = {0, static_cast<float>(c), 0};
    // A complex case carries twelve sums, a real one six.
    for (int k = 0; k < (cx > 0 ? 12 : 6); ++k) r.push_back(static_cast<float>(c + k));
    w.put("RSUMLOAD", r);
  }
  for (long c = 1; c <= cases; ++c) {
    const int rows = c % 10 == 0 ? 2 : 1;
    for (long k = 1; k <= e; ++k) {
      // Words 1 and 2 are the keys (case, element), the order the raw GRES73 reads must use. The
      // values depend on the element and the position, not on the case.
      r = {0, static_cast<float>(c), static_cast<float>(k), 0, 1};
      for (int v = 0; v < kPoints * kComp * rows; ++v) r.push_back(static_cast<float>(k + v));
      w.put("RVSTRESS", r);
    }
  }
  w.store();
  w.close();
}

// One element and many result cases.
void write_cases(const std::string& path, long cases) {
  Writer w(path);
  std::vector<float> r = {0, 1, 1, 0, 1, 1, 1, 0};
  w.put("HIERARCH", r);
  w.store();
  w.group("RDRESREF", 1, static_cast<std::int32_t>(cases));
  r = {0, 1, 1, 0, 0};
  w.put("IDENT", r);
  for (int n = 1; n <= 8; ++n) {
    r = {0, static_cast<float>(n), static_cast<float>(n), 6, 0};
    w.put("GNODE", r);
  }
  r = {0, 1, 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  w.put("GELMNT1", r);
  for (long c = 1; c <= cases; ++c) {
    r = {0, static_cast<float>(c), 1, static_cast<float>(c), 0, c % 10 == 0 ? 1.0f : 0.0f, 0};
    w.put("RDRESREF", r);
  }
  w.store();
  w.close();
}

void setup() {
  // The static initializer runs the lambda once per process, so each benchmark can call setup and
  // the files are still written a single time.
  static const bool ready = [] {
    char tmpl[] = "/tmp/kln_readers_bench_XXXXXX";
    g_dir = mkdtemp(tmpl);
    // The KLN files are written and attached by bare name, so the working directory has to be the
    // new one from here on.
    fs::current_path(g_dir);
    plat::OpenSpec s;
    s.path = "/dev/null";
    s.status = plat::OpenStatus::Old;
    plat::unit_open(ktr::LISTING_UNIT, s);
    // Unit 9000 is the one passed to KLFTOL below as ipru; it goes to /dev/null like the listing,
    // which keeps printing off the terminal.
    plat::unit_open(9000, s);
    ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
    std::int32_t ipru = 9000, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
    KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
    write_shells("shells.KLN", g_elements, g_cases);
    write_cases("cases.KLN", kOlcs);
    return true;
  }();
  (void)ready;
}

// Closes the current results file and sends the INI statements before naming the new one, because
// the benchmarks share one process and its global tables.
void attach(const std::string& name) {
  ktr::RFILE_CLO();
  statement("RFILE INI");
  statement("LOADC INI");
  statement("FILST INI");
  statement("RFILE FNM=" + name);
}

void BM_ElmstrAgainstRawReads(benchmark::State& state) {
  setup();
  attach("shells.KLN");
  const ktr::FeModel& m = ktr::fe_model();
  const int isup = m.supel.at(1, 2);
  const int nel = m.supel.at(1, 3), ncase = m.supel.at(1, 5);
  double mine = 0, raw = 0;
  long long calls = 0, reads = 0;
  double sum = 0;
  std::array<float, 12> s{};
  std::vector<float> buf(1024);
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int e = 1; e <= nel; ++e)
      for (int c = 1; c <= ncase; ++c)
        for (int p = 1; p <= kPoints; ++p) {
          int nrow = 0;
          ktr::ELMSTR(1, c, isup, e, p, nrow, s);
          sum += s[0];
          ++calls;
        }
    const auto b = Clock::now();
    // The anchor: each value record read once, its points' first components taken.
    const std::string name = field("RVSTRESS", 8);
    for (int e = 1; e <= nel; ++e)
      for (int c = 1; c <= ncase; ++c) {
        std::int32_t keys[2] = {c, e}, nref = 2, nw = 0, maxbuf = 1024, st = 0;
        GRES73(name.data(), &nw, keys, &nref, buf.data(), &maxbuf, &st, name.size());
        const int rows = c % 10 == 0 ? 2 : 1;
        // Skips the five leading words, then steps over whole points. The third point (p = 2)
        // starts at word 11 in a real case and at word 17 in a complex one.
        for (int p = 0; p < kPoints; ++p) sum += buf[static_cast<std::size_t>(5 + p * kComp * rows)];
        ++reads;
      }
    const auto d = Clock::now();
    mine += seconds(a, b);
    raw += seconds(b, d);
    state.SetIterationTime(seconds(a, b));
  }
  benchmark::DoNotOptimize(sum);
  state.counters["elmstr_calls_per_s"] = static_cast<double>(calls) / mine;
  state.counters["raw_gres73_per_s"] = static_cast<double>(reads) / raw;
  state.counters["ns_per_elmstr"] = 1e9 * mine / static_cast<double>(calls);
  // Compares the times of the whole sweeps, not of single calls: at the default size 8,000,000
  // ELMSTR calls stand against 2,000,000 record reads.
  state.counters["ratio_to_raw_reads"] = mine / raw;
}
BENCHMARK(BM_ElmstrAgainstRawReads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SupelmSelAgainstRawReads(benchmark::State& state) {
  setup();
  attach("shells.KLN");
  const ktr::FeModel& m = ktr::fe_model();
  const int isup = m.supel.at(1, 2);
  // Copied into plain integers before the timed loop, since SUPELM_SEL fills the tables behind m
  // again in each round.
  const int nel = m.supel.at(1, 3), nnod = m.supel.at(1, 4), ncase = m.supel.at(1, 5);
  double mine = 0, raw = 0;
  long long rounds = 0;
  std::vector<float> buf(1024);
  float sum = 0;
  // nref tells how many of the two keys count; groups with one key pass 0 for k2. Adding buf[1] to
  // sum keeps the result in use.
  auto read = [&](const char* group, std::int32_t k1, std::int32_t k2, std::int32_t nref) {
    const std::string name = field(group, 8);
    std::int32_t keys[2] = {k1, k2}, nw = 0, maxbuf = 1024, st = 0;
    GRES73(name.data(), &nw, keys, &nref, buf.data(), &maxbuf, &st, name.size());
    sum += buf[1];
  };
  for (auto _ : state) {
    const auto a = Clock::now();
    ktr::SUPELM_SEL(isup);
    const auto b = Clock::now();
    for (int e = 1; e <= nel; ++e) read("GELMNT1", e, 0, 1);
    for (int e = 1; e <= nel; ++e) read("RDPOINTS", 1, e, 2);
    for (int n = 1; n <= nnod; ++n) read("GNODE", n, 0, 1);
    for (int c = 1; c <= ncase; ++c) read("RDRESREF", c, 0, 1);
    for (int c = 1; c <= ncase; ++c) read("RSUMLOAD", c, 0, 1);
    const auto d = Clock::now();
    mine += seconds(a, b);
    raw += seconds(b, d);
    ++rounds;
    state.SetIterationTime(seconds(a, b));
  }
  benchmark::DoNotOptimize(sum);
  state.counters["ms_per_selection"] = 1e3 * mine / static_cast<double>(rounds);
  state.counters["ms_raw_reads"] = 1e3 * raw / static_cast<double>(rounds);
  state.counters["ratio_to_raw_reads"] = mine / raw;
}
BENCHMARK(BM_SupelmSelAgainstRawReads)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadcCre10000Olcs(benchmark::State& state) {
  setup();
  attach("cases.KLN");
  statement("LOADC LC=1-10000");
  double mine = 0, plain = 0;
  long long rounds = 0, sum = 0;
  std::vector<ktr::RescasEntry> cases;
  // Fetched before the loop: only the anchor uses this list, so its cost enters neither time.
  ktr::RESCAS_KLN(cases);
  for (auto _ : state) {
    const auto a = Clock::now();
    ktr::LOADC_CRE("BENCH");
    const auto b = Clock::now();
    // The anchor: the same rows and positions built by a plain loop over the result cases.
    std::vector<ktr::OlcListRow> rows;
    // Indexed by OLC number from 1; slot 0 stays unused.
    std::vector<std::int32_t> pos(kOlcs + 1, 0);
    rows.reserve(cases.size());
    int column = 1;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      rows.push_back({cases[i].run, cases[i].ialc, static_cast<std::int32_t>(i + 1), cases[i].complex, column,
                      cases[i].alc});
      // A complex case takes two columns. With every tenth case complex, cases 10 and 11 start at
      // columns 10 and 12.
      column += cases[i].complex ? 2 : 1;
      pos[i + 1] = static_cast<std::int32_t>(i + 1);
    }
    const auto d = Clock::now();
    sum += static_cast<long long>(rows.size()) + pos[kOlcs];
    mine += seconds(a, b);
    plain += seconds(b, d);
    ++rounds;
    state.SetIterationTime(seconds(a, b));
  }
  benchmark::DoNotOptimize(sum);
  // A wrong count would make the figures meaningless, so the run is then reported as an error.
  if (ktr::olc_counters().olcs != kOlcs) state.SkipWithError("not 10,000 OLCs");
  state.counters["olcs"] = static_cast<double>(ktr::olc_counters().olcs);
  state.counters["ms_per_loadc_cre"] = 1e3 * mine / static_cast<double>(rounds);
  state.counters["ratio_to_plain_loop"] = mine / plain;
}
BENCHMARK(BM_LoadcCre10000Olcs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // Takes out the two size options, whose prefixes are 11 and 8 characters long, and leaves the
    // rest, program name included, for the benchmark library. This must precede the run because
    // setup reads the sizes.
    const std::string a = argv[i];
    if (a.rfind("--elements=", 0) == 0)
      g_elements = std::stol(a.substr(11));
    else if (a.rfind("--cases=", 0) == 0)
      g_cases = std::stol(a.substr(8));
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The results file is closed and the working directory left before the directory is deleted. The
  // error_code overloads keep a failed clean-up from throwing.
  ktr::RFILE_CLO();
  std::error_code ec;
  fs::current_path("/", ec);
  if (!g_dir.empty()) fs::remove_all(g_dir, ec);
  return 0;
}
