// Interface-file transfers and the hierarchy walk, each against its honest anchor in the
// same run on the same data:
//   KLFREH of a generated KLF (shell elements, 10 result cases)  vs  a plain GREC73 + PRES73
//     loop over the same records, and reading the file's lines alone;
//   KLFMV2 of the KLN back to KLF  vs  a plain GREC73 + PRES73 loop, and fwrite of the bytes;
//   GESLST over 10^3 superelements  vs  one GRES73 of each HIERARCH record;
//   GRES73_D  vs  GRES73 over 10^6 records.
// Records/s, MB/s, the ratios and the resident memory before and after are counters.
//   --elements=N  the model size (default 10^4 shells; 10^5 for the full figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace {

using drevel::i32;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int CASES = 10, UNIT = 17;
// Set by main before a benchmark runs. model() generates its file once from this value and
// BM_Klfmv2 uses it again as a table size, so it must not change in between.
long g_elements = 10000;
std::string g_dir;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The second number in statm is the count of resident pages: 2560 pages of 4096 bytes give 10 MB.
// If the file cannot be read the result is 0.
double rss_mb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

std::string path(const std::string& n) { return g_dir + "/" + n; }

void start() {
  static bool done = false;
  if (done) return;
  done = true;
  char tmpl[] = "/tmp/felib_access_XXXXXX";
  g_dir = mkdtemp(tmpl);
  drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
  plat::OpenSpec s;
  s.path = "/dev/null";
  s.status = plat::OpenStatus::Old;
  plat::unit_open(45, s);
  i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
  drevel::KLFTOL(45, -1, nunits, mc, 4, md, ierr);
  std::string prefix = g_dir + "/";
  drevel::set_scratch_prefix_hook([prefix] { return prefix; });
}

// ---- The generated model ----

struct Model {
  long nodes = 0, records = 0;
  double bytes = 0;
};

void put(std::string& l, double v) { plat::put_E(l, 16, 8, v, 1); }

// Each line has an 8-column field, with the name on the first line and blanks on the others, then
// up to 4 values of 16 columns. A 27-word record takes 7 lines. With n = 0 the i == 0 test still
// writes the name.
void card(std::FILE* f, const char* name, const double* v, int n) {
  std::string out;
  for (int i = 0; i < n || i == 0; i += 4) {
    std::string l = i == 0 ? drevel::fixed_text(name, 8) : std::string(8, ' ');
    for (int j = i; j < i + 4 && j < n; ++j) put(l, v[j]);
    out += l;
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), f);
}

// A square of 4-node shells with stresses at 4 points (6 components each) per result case.
Model generate(const std::string& file, long elements) {
  Model m;
  const long side = std::max(1L, static_cast<long>(std::lround(std::sqrt(static_cast<double>(elements)))));
  const long per_row = side + 1;
  // For 10000 elements side is 100, giving 101 nodes per row and 102 rows, 10302 nodes. The + 2
  // covers a last partial row: 10 elements give side 3 and 4 rows of elements, which need 5 rows
  // of nodes.
  m.nodes = per_row * (elements / side + 2);
  std::FILE* f = std::fopen(file.c_str(), "wb");
  double v[32];
  auto c = [&](const char* name, std::initializer_list<double> vals) {
    int n = 0;
    for (double x : vals) v[n++] = x;
    card(f, name, v, n);
    ++m.records;
  };
  // The file has two parts, each closed by an IEND: the identification and hierarchy, then the
  // model and its results. plain_in reads exactly two parts and depends on this.
  c("IDENT", {1, 1, 0, 0});
  c("HIERARCH", {8, 1, 1, 0, 1, 1, 1, 0});
  c("IEND", {1, 0, 0, 0});
  c("IDENT", {1, 1, 0, 0});
  for (long n = 1; n <= m.nodes; ++n) {
    c("GNODE", {double(n), double(n), 6, 0});
    c("GCOORD", {double(n), 0.5 * double(n % per_row), 0.5 * double(n / per_row), 0});
  }
  for (long e = 1; e <= elements; ++e) {
    // Element 101 with side 100 has r = 1, k = 0 and n1 = 102, so its corners are 102, 103, 204
    // and 203, going round the cell.
    long r = (e - 1) / side, k = (e - 1) % side, n1 = r * per_row + k + 1;
    c("GELMNT1", {double(e), double(e), 24, 0, double(n1), double(n1 + 1), double(n1 + per_row + 1),
                  double(n1 + per_row)});
  }
  for (int lc = 1; lc <= CASES; ++lc) c("RDRESREF", {6, double(lc), 1, 0, double(lc), 0});
  // The negative first word sets this record apart from the data records, which begin with their
  // length 27. It gives the two key ranges, cases and elements.
  c("RVSTRESS", {-3, double(CASES), double(elements)});
  for (int lc = 1; lc <= CASES; ++lc)
    for (long e = 1; e <= elements; ++e) {
      // The 27 words are the length, two keys and 4 x 6 = 24 values. For case 1, element 98, word
      // 3 is 0.375 - 1 + 0.001 = -0.624. This loop calls card directly, so it counts the record
      // itself.
      v[0] = 27;
      v[1] = lc;
      v[2] = static_cast<double>(e);
      for (int i = 3; i < 27; ++i) v[i] = 0.125 * i - lc + 1e-3 * static_cast<double>(e % 97);
      card(f, "RVSTRESS", v, 27);
      ++m.records;
    }
  c("IEND", {0, 0, 0, 0});
  // Closing first flushes the buffered text, so that file_size sees the whole file.
  std::fclose(f);
  m.bytes = static_cast<double>(fs::file_size(file));
  return m;
}

const Model& model() {
  static Model m;
  static bool made = false;
  // The file is generated on first use, after start has set the g_dir that path() needs, and is
  // then shared by both conversion benchmarks.
  if (!made) {
    start();
    m = generate(path("model.KLF"), g_elements);
    made = true;
  }
  return m;
}

bool open73(const std::string& file, const char* status) {
  std::string st = drevel::fixed_text(status, 8);
  drevel::OPEN73(1, "", file, "", st);
  return drevel::trim_right(st) != "ERROR";
}
void close73() {
  i32 st = 0;
  drevel::CLOS73(0, st);
}
void fresh(const std::string& file) {
  fs::remove(file);
  fs::remove(file + ".bak");
}

// KLFREH of the model into a new KLN file; seconds.
double klfreh(const std::string& kln) {
  fresh(kln);
  open73(kln, "NEW");
  // Opening and closing the KLN stay outside the timing, here and in plain_in, so the two times
  // can be compared.
  auto t0 = Clock::now();
  i32 ierr = 0;
  drevel::KLFREH(g_dir + "/", "model", 0, "KLF", "NONE", 1, UNIT, 0, ierr);
  double t = seconds_since(t0);
  close73();
  if (ierr != 0) std::fprintf(stderr, "KLFREH status %d\n", ierr);
  return t;
}

// The plain loop: every card record read with GREC73 and written with PRES73; seconds.
double plain_in(const std::string& kln) {
  fresh(kln);
  open73(kln, "NEW");
  plat::OpenSpec s;
  s.path = path("model.KLF");
  s.status = plat::OpenStatus::Old;
  s.action = plat::Action::Read;
  plat::unit_open(UNIT, s);
  auto t0 = Clock::now();
  i32 a = UNIT, b = 1, st = 0;
  drevel::SRES73(a, "FORMATTED", b, "TORVEN", 0, st);
  std::vector<float> buf(1100);
  for (int part = 0; part < 2; ++part) {
    for (;;) {
      // The name starts blank on each pass, so that a record of any group is taken; GREC73 fills
      // in the group name that PRES73 then writes under.
      std::string name(8, ' ');
      i32 nw = 0, maxbuf = 1028;
      drevel::GREC73(name, nw, buf.data(), maxbuf, st);
      // 7301, 7302 or a negative status ends the part. The write below has its own wst and mb, so
      // it cannot disturb this test or nw.
      if (st == 7301 || st == 7302 || st < 0) break;
      i32 wst = 0, mb = nw;
      drevel::PRES73(name, nw, buf.data(), mb, wst);
    }
    i32 pst = 0;
    drevel::PSEL73(1, pst);
  }
  double t = seconds_since(t0);
  plat::unit_close(UNIT);
  a = -UNIT;
  drevel::SRES73(a, "FORMATTED", b, "TORVEN", 0, st);
  close73();
  return t;
}

// The file's lines read and nothing else; seconds.
double lines_only() {
  plat::OpenSpec s;
  s.path = path("model.KLF");
  s.status = plat::OpenStatus::Old;
  s.action = plat::Action::Read;
  plat::unit_open(UNIT, s);
  auto t0 = Clock::now();
  std::string line;
  long n = 0;
  while (plat::unit_read_line(UNIT, line) == 0) ++n;
  double t = seconds_since(t0);
  benchmark::DoNotOptimize(n);
  plat::unit_close(UNIT);
  return t;
}

void BM_Klfreh(benchmark::State& state) {
  // model() runs before the first memory figure, so generating the file is not counted as growth.
  // The second figure follows all three loops, not KLFREH alone.
  const Model& m = model();
  double before = rss_mb(), t = 0, tp = 0, tl = 0;
  for (auto _ : state) {
    t = klfreh(path("a.KLN"));
    tp = plain_in(path("p.KLN"));
    tl = lines_only();
    // The reported time is KLFREH's alone, although an iteration also runs both anchors.
    state.SetIterationTime(t);
  }
  state.counters["records_per_s"] = static_cast<double>(m.records) / t;
  state.counters["MB_per_s"] = m.bytes / 1048576.0 / t;
  state.counters["vs_plain_loop"] = t / tp;
  state.counters["vs_lines_only"] = t / tl;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = rss_mb();
  state.SetLabel(std::to_string(g_elements) + " shells, " + std::to_string(m.records) + " records");
}
BENCHMARK(BM_Klfreh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// KLFMV2 of the converted file back to KLF; the plain loop over the same groups; fwrite of
// the bytes written.
void BM_Klfmv2(benchmark::State& state) {
  const Model& m = model();
  const std::string kln = path("back.KLN");
  // The KLN is converted from model.KLF if it is not there yet, which is why model() is called
  // first.
  if (!fs::exists(kln)) klfreh(kln);
  const char* groups[] = {"IDENT", "GNODE", "GCOORD", "GELMNT1", "RDRESREF", "RVSTRESS"};
  double before = rss_mb(), t = 0, tp = 0, tw = 0, bytes = 0;
  for (auto _ : state) {
    fresh(path("back.KLF"));
    open73(kln, "READ");
    i32 isup = 0, st = 0;
    drevel::CSEL73(isup, st);
    auto t0 = Clock::now();
    drevel::KLFMV2(UNIT, g_dir + "/", "back", ".KLF", st);
    t = seconds_since(t0);
    // The plain loop.
    plat::OpenSpec s;
    s.path = path("plain.KLF");
    s.status = plat::OpenStatus::Replace;
    plat::unit_open(UNIT, s);
    t0 = Clock::now();
    i32 a = 0, b = UNIT;
    drevel::SRES73(a, "DEFAULT", b, "FORMATTED", 0, st);
    std::vector<float> buf(1100);
    for (const char* g : groups) {
      if (std::string(g) == "RVSTRESS") {
        // RVSTRESS has two keys, and their ranges are given ahead of its records, like the -3
        // record that generate writes.
        i32 itab[3] = {CASES, static_cast<i32>(g_elements), 0};
        drevel::PTAB73(g, itab, 2, st);
      }
      // Each group is entered at its first record, and GREC73 then steps through it until 7303 or
      // a negative status. plain_in instead takes the groups as they come.
      drevel::SFIR73(g, 1, st);
      for (;;) {
        std::string name = g;
        i32 nw = 0, maxbuf = 1028;
        drevel::GREC73(name, nw, buf.data(), maxbuf, st);
        if (st == 7303 || st < 0) break;
        i32 wst = 0, mb = nw;
        drevel::PRES73(g, nw, buf.data(), mb, wst);
      }
    }
    tp = seconds_since(t0);
    a = 0;
    b = -UNIT;
    drevel::SRES73(a, "DEFAULT", b, "FORMATTED", 0, st);
    plat::unit_close(UNIT);
    close73();
    // fwrite of as many bytes.
    bytes = static_cast<double>(fs::file_size(path("back.KLF")));
    std::string chunk(1 << 20, 'x');
    t0 = Clock::now();
    std::FILE* f = std::fopen(path("raw.bin").c_str(), "wb");
    // Whole 1 MB chunks are written, so 2.5 MB is timed as 3; the excess is less than one chunk.
    // The fclose is timed too, so bytes still buffered are included.
    for (double done = 0; done < bytes; done += static_cast<double>(chunk.size()))
      std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    tw = seconds_since(t0);
    state.SetIterationTime(t);
  }
  state.counters["records_per_s"] = static_cast<double>(m.records) / t;
  state.counters["MB_per_s"] = bytes / 1048576.0 / t;
  state.counters["vs_plain_loop"] = t / tp;
  state.counters["vs_fwrite"] = t / tw;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = rss_mb();
}
BENCHMARK(BM_Klfmv2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- GESLST over 10^3 superelements: a top with 10 children of 100 each ----

void make_tree(const std::string& kln) {
  fresh(kln);
  open73(kln, "NEW");
  i32 a = 1, b = 1, st = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, st);
  std::vector<float> r(120);
  // A record is 8 leading words and n child references, counted up from first. With n = 100 it has
  // 108 words, within the 120 of r.
  auto hier = [&](i32 ref, i32 level, i32 parent, i32 first, i32 n) {
    r[0] = static_cast<float>(8 + n);
    r[1] = static_cast<float>(ref);
    r[2] = static_cast<float>(level);
    r[3] = 0;
    r[4] = static_cast<float>(level);
    r[5] = static_cast<float>(ref);
    r[6] = static_cast<float>(parent);
    r[7] = static_cast<float>(n);
    for (i32 i = 0; i < n; ++i) r[static_cast<std::size_t>(8 + i)] = static_cast<float>(first + i);
    i32 mb = 8 + n;
    drevel::PRES73("HIERARCH", 8 + n, r.data(), mb, st);
  };
  // Superelement 1 has children 2 to 11, and 2 + c owns 100 leaves from 12 + 100c: 2 owns 12 to
  // 111, 11 owns 912 to 1011. The last loop inverts this to find a leaf's parent: (1011 - 12) /
  // 100 = 9 gives 11. The top names itself as parent.
  hier(1, 3, 1, 2, 10);
  for (i32 c = 0; c < 10; ++c) hier(2 + c, 2, 1, 12 + 100 * c, 100);
  for (i32 l = 12; l < 1012; ++l) hier(l, 1, 2 + (l - 12) / 100, 0, 0);
  drevel::PSEL73(1, st);
  close73();
}

void BM_Geslst(benchmark::State& state) {
  start();
  const std::string kln = path("tree.KLN");
  make_tree(kln);
  open73(kln, "READ");
  i32 a = 1, b = 1, st = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, st);
  i32 isup = 0;
  drevel::CSEL73(isup, st);
  std::vector<i32> isel(1011);
  std::vector<float> r(1000);
  double t = 0, ta = 0;
  i32 nsel = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // Twenty repeats even out a short measurement; t and ta are both the time of one full pass.
    for (int rep = 0; rep < 20; ++rep) drevel::GESLST(1, isel.data(), nsel, st);
    t = seconds_since(t0) / 20;
    t0 = Clock::now();
    for (int rep = 0; rep < 20; ++rep)
      for (i32 ref = 1; ref <= 1011; ++ref) {
        i32 nw = 0;
        drevel::GRES73("HIERARCH", nw, &ref, 1, r.data(), 1000, st);
      }
    ta = seconds_since(t0) / 20;
    state.SetIterationTime(t);
  }
  // The expected answer is the 1000 leaves, without the top and its 10 children. A different count
  // marks the run as failed, so no speed is claimed for a wrong list.
  if (nsel != 1000) state.SkipWithError("GESLST did not list the 1000 superelements");
  state.counters["vs_one_read_each"] = t / ta;
  close73();
}
BENCHMARK(BM_Geslst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- GRES73_D against GRES73 over 10^6 records ----

void BM_Gres73DWidening(benchmark::State& state) {
  start();
  constexpr i32 N = 1000000;
  const std::string kln = path("million.KLN");
  fresh(kln);
  open73(kln, "NEW");
  i32 a = 1, b = 1, st = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, st);
  i32 itab[3] = {N, 0, 0};
  drevel::PTAB73("GCOORD", itab, 21, st);
  float rec[5] = {5, 0, 0.1f, 0.2f, 0.3f};
  for (i32 n = 1; n <= N; ++n) {
    rec[1] = static_cast<float>(n);
    i32 mb = 5;
    drevel::PRES73("GCOORD", 5, rec, mb, st);
  }
  drevel::PSEL73(1, st);
  double t = 0, tf = 0, sum = 0;
  for (auto _ : state) {
    float f[8];
    double d[8];
    auto t0 = Clock::now();
    // GRES73 goes first, so any extra cost of the first pass over the file falls on the anchor's
    // time tf.
    for (i32 n = 1; n <= N; ++n) {
      i32 nw = 0;
      drevel::GRES73("GCOORD", nw, &n, 1, f, 8, st);
      sum += f[2];
    }
    tf = seconds_since(t0);
    t0 = Clock::now();
    for (i32 n = 1; n <= N; ++n) {
      i32 nw = 0;
      drevel::GRES73_D("GCOORD", nw, &n, 1, d, 8, st);
      sum += d[2];
    }
    t = seconds_since(t0);
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["records_per_s"] = N / t;
  state.counters["vs_GRES73"] = t / tf;
  close73();
}
BENCHMARK(BM_Gres73DWidening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The --elements= option is taken out before Initialize, so the library gets only the other
  // arguments, program name first. The number starts after the option's 11 characters; text
  // without a number, zero or a negative value becomes 1.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--elements=", 11) == 0) g_elements = std::max(1L, std::atol(argv[i] + 11));
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_dir.empty()) fs::remove_all(g_dir);
  return 0;
}
