// The model and result queries at the sizes of real models, each against its honest anchor in
// the same run: a KLN file of 10^5 flat shells (a 3 x 3 grid on two levels, three coordinate
// systems of stress points, one result case, one set of every element) and CD arrays of 10^6
// rows. Each benchmark runs once and reports both rates and their ratio.
//   centre stresses of every element      against the same with RDRESREF and RDSTRESS re-read
//   internal numbers of 10^5 elements     against the scan from internal number 1 (sampled)
//   the box of a set of 10^5 elements     against GETELEMENTCOORD over the members
//   CRAXPM over 10^5 elements             against reading their RDPOINTS records
//   EXTRAP, 10^6 calls                    against a plain matrix-vector loop
//   NSORTN of 10^6 rows by 3 columns      against std::stable_sort (same order checked)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/access/extrap.h"
#include "felib/access/model.h"
#include "felib/access/nsortn.h"
#include "felib/access/stress.h"
#include "felib/environment/msg.h"
#include "felib/torven/dg.h"
#include "platform/units.h"

namespace {

using drevel::i32;
// Sets both the model size and the number of timed element calls. Records carry numbers as floats,
// which are exact for whole numbers up to 2^24 = 16777216; the largest written here, external
// number 1100000, stays below that.
constexpr i32 N = 100000;   // elements
constexpr int SINK = 45;

std::string g_dir;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// r is taken by value because its first word is overwritten with the record length: callers pass 0
// there, so {0, 1, 3, 1, 2, 4} goes out with 6 in front.
void put(const char* name, std::vector<float> r) {
  r[0] = static_cast<float>(r.size());
  i32 nw = static_cast<i32>(r.size()), maxbuf = nw, ierr = 0;
  drevel::PRES73(name, nw, r.data(), maxbuf, ierr);
}

// The body runs once per process. mkdtemp replaces the X's inside tmpl, so it must be a writable
// array. The scratch prefix is set before KLFTOL so that scratch files land in g_dir, which main
// deletes.
void start() {
  static bool started = false;
  if (started) return;
  started = true;
  char tmpl[] = "/tmp/felib_queries_XXXXXX";
  g_dir = mkdtemp(tmpl);
  plat::OpenSpec s;
  s.path = "/dev/null";
  s.status = plat::OpenStatus::Old;
  plat::unit_open(SINK, s);
  drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
  const std::string prefix = g_dir + "/";
  drevel::set_scratch_prefix_hook([prefix] { return prefix; });
  i32 nunits = 30, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
  drevel::KLFTOL(SINK, -1, nunits, mc, 4, md, ierr);
}

// The model, written once and opened for reading.
void ensure_model() {
  // The first call writes the file; every call then closes what is open and opens the model again,
  // so the benchmarks can run in any order or selection.
  start();
  static bool written = false;
  const std::string path = g_dir + "/model.KLN";
  if (!written) {
    written = true;
    std::string st = "NEW     ";
    drevel::OPEN73(1, "", path, "", st);
    for (const char* g : {"RDRESREF", "RDSTRESS", "RDIELCOR"}) {
      // A first entry of -1 means that the table size is not known in advance; PSEL73 below
      // completes such tables.
      i32 itab[3] = {-1, 0, 0}, pst = 0;
      drevel::PTAB73(g, itab, 1, pst);
    }
    for (const char* g : {"RDPOINTS", "RVSTRESS"}) {
      i32 itab[3] = {2, N, 0}, pst = 0;
      drevel::PTAB73(g, itab, 2, pst);
    }
    // Nodes lie in two rows of N + 1: numbers 1 to 100001 at y = 0 and 100002 to 200002 at y = 1,
    // with x from 0 to N. Element 1 thus joins nodes 1, 2, 100003 and 100002, a unit square.
    for (i32 n = 1; n <= 2 * (N + 1); ++n)
      put("GCOORD", {0, static_cast<float>(n), static_cast<float>((n - 1) % (N + 1)), n > N + 1 ? 1.0f : 0.0f, 0});
    put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
    put("RDSTRESS", {0, 1, 3, 1, 2, 4});
    for (i32 c = 1; c <= 3; ++c)
      put("RDIELCOR", {0, static_cast<float>(c), 0, -1, 1, -0.7f, 0, 0.7f, -0.7f, 0, 0.7f, -1, 2});
    // Nine leading words and 18 points of 4 words each make 81 words. Only words 2 and 3 change
    // per element, so the rest is built once and reused.
    std::vector<float> pts = {0, 1, 0, 1, 24, 18, 20303, 0, 1}, vals(59);
    for (i32 p = 1; p <= 18; ++p) pts.insert(pts.end(), {static_cast<float>(p), 0, 0, 0});
    for (i32 e = 1; e <= N; ++e) {
      const float fe = static_cast<float>(e);
      put("GELMNT1", {0, fe + 1000000, fe, 24, 0, fe, fe + 1, fe + N + 2, fe + N + 1});
      put("GELREF1", {0, fe, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
      pts[2] = fe;
      // Spreads the elements over the three RDIELCOR records: element 1 uses 2, element 2 uses 3,
      // element 3 uses 1, so consecutive elements differ.
      pts[3] = static_cast<float>(1 + e % 3);
      put("RDPOINTS", pts);
      vals = {0, 1, fe, 1, 1};
      for (int k = 0; k < 54; ++k) vals.push_back(static_cast<float>((e + k) % 17));
      put("RVSTRESS", vals);
    }
    // The one set is split into 100 records of 1000 members, numbered from 1: record 2 holds
    // elements 1001 to 2000. The min stops the last record at N.
    for (i32 r = 0; r * 1000 < N; ++r) {
      std::vector<float> m = {0, 1, static_cast<float>(r + 1), 2, 1000};
      for (i32 e = r * 1000 + 1; e <= std::min(N, (r + 1) * 1000); ++e) m.push_back(static_cast<float>(e));
      put("GSETMEMB", m);
    }
    i32 ierr = 0;
    drevel::PSEL73(1, ierr);
    drevel::CLOS73(0, ierr);
  }
  i32 ierr = 0;
  drevel::CLOS73(0, ierr);
  std::string st = "READ    ";
  drevel::OPEN73(1, "", path, "", st);
  i32 a = 1, b = 1;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, ierr);
  i32 isup = 1;
  drevel::CSEL73(isup, ierr);
}

// Times are compared per item, so the two sides may cover different counts. With 100000 calls in
// 0.1 s against 200 anchor items in 0.2 s, the ratio is 1 microsecond over 1 millisecond, 0.001;
// below 1 the routine is the faster.
void report(benchmark::State& state, const char* what, double n, double t, double anchor_n, double anchor_t) {
  state.counters[std::string(what) + "/s"] = n / t;
  state.counters["anchor/s"] = anchor_n / anchor_t;
  // Time per item of the routine over that of its anchor.
  state.counters["ratio"] = (t / n) / (anchor_t / anchor_n);
}

void BM_CentreStressOfEveryElement(benchmark::State& state) {
  ensure_model();
  double sum = 0, t = 0, ta = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (i32 e = 1; e <= N; ++e) {
      double s1, s2, s3, seq;
      drevel::GETELEMENTCENTERSTRESS(e, 1, s1, s2, s3, seq);
      // Added here and subtracted in the anchor's loop; handing sum to DoNotOptimize keeps both
      // loops from being dropped as unused.
      sum += s1;
    }
    t = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    // The anchor makes the same stress call after two extra keyed reads, so the ratio shows what
    // repeating those reads for every element would cost.
    float buf[100];
    for (i32 e = 1; e <= N; ++e) {
      i32 one = 1, nw = 0, st = 0;
      drevel::GRES73("RDRESREF", nw, &one, 1, buf, 100, st);
      drevel::GRES73("RDSTRESS", nw, &one, 1, buf, 100, st);
      double s1, s2, s3, seq;
      drevel::GETELEMENTCENTERSTRESS(e, 1, s1, s2, s3, seq);
      sum -= s1;
    }
    ta = seconds_since(t0);
  }
  benchmark::DoNotOptimize(sum);
  report(state, "calls", N, t, N, ta);
}
BENCHMARK(BM_CentreStressOfEveryElement)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InternalNumbers(benchmark::State& state) {
  ensure_model();
  std::vector<i32> ext(N);
  // These are the external numbers ensure_model wrote, 1000001 to 1100000. Shuffling makes the
  // lookups jump about, and the fixed seed keeps their order repeatable.
  std::iota(ext.begin(), ext.end(), 1000001);
  std::shuffle(ext.begin(), ext.end(), std::mt19937(3));
  long bad = 0;
  double t = 0, ta = 0;
  // A scan reads about N / 2 = 50000 records per number on average, so 200 numbers already cost
  // some 10^7 reads; all of them would cost 5 x 10^9.
  const int sample = 200;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (i32 x : ext) {
      i32 in = 0;
      drevel::GETELEMENTINTERNAL(x, in);
      bad += in != x - 1000000;
    }
    t = seconds_since(t0);
    // The scan of the record-by-record search, for a sample of the numbers.
    t0 = std::chrono::steady_clock::now();
    float buf[100];
    for (int k = 0; k < sample; ++k) {
      for (i32 i = 1; i <= N; ++i) {
        i32 nw = 0, st = 0;
        drevel::GRES73("GELMNT1", nw, &i, 1, buf, 100, st);
        // Word 1 holds the external number as a float, rounded to an integer for the comparison.
        // Number 1000003 stops the scan at its third record.
        if (drevel::nint32(buf[1]) == ext[static_cast<std::size_t>(k)]) break;
      }
    }
    ta = seconds_since(t0);
  }
  report(state, "calls", N, t, sample, ta);
  state.counters["bad"] = static_cast<double>(bad);
}
BENCHMARK(BM_InternalNumbers)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SetBoundary(benchmark::State& state) {
  ensure_model();
  double box[6] = {0}, t = 0, ta = 0, lo = 1e30;
  drevel::GETSETBOUNDARY(1, box);   // both then find the file's pages in memory
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    drevel::GETSETBOUNDARY(1, box);
    t = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    double xyz[81];
    for (i32 e = 1; e <= N; ++e) {
      i32 nnod = 0;
      drevel::GETELEMENTCOORD(e, nnod, xyz);
      for (i32 n = 0; n < nnod; ++n) lo = std::min(lo, xyz[3 * n]);
    }
    ta = seconds_since(t0);
  }
  benchmark::DoNotOptimize(lo);
  report(state, "elements", N, t, N, ta);
  state.counters["xmax"] = box[3];
}
BENCHMARK(BM_SetBoundary)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Craxpm(benchmark::State& state) {
  ensure_model();
  i32 dir = 0, data = 0, st = 0;
  drevel::ASCR73("BENCH", "DIRECTORY", dir, st);
  drevel::ASCR73("BENCH", "DATA", data, st);
  double t = 0, ta = 0;
  drevel::CRAXPM(dir, data, st);   // both then find the file's pages in memory
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    drevel::CRAXPM(dir, data, st);
    t = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    float buf[16];
    for (i32 e = 1; e <= N; ++e) {
      const i32 keys[2] = {1, e};
      i32 nw = 0, rst = 0;
      drevel::GRES73("RDPOINTS", nw, keys, 2, buf, 8, rst);
      benchmark::DoNotOptimize(buf[3]);
    }
    ta = seconds_since(t0);
  }
  report(state, "elements", N, t, N, ta);
  state.counters["status"] = st;
}
BENCHMARK(BM_Craxpm)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Extrap(benchmark::State& state) {
  // The points are at plus and minus 1/sqrt(3), the two-point Gauss positions, in both directions.
  // The anchor reads the resulting 4 x 4 matrix by columns: row r, column q is at r + 4q.
  const float a = 0.57735027f, g[2] = {-a, a};
  float xmat[16];
  drevel::nod4ex(g, g, xmat);
  const i32 calls = 1000000, list[4] = {1, 2, 3, 4};
  std::vector<float> pv(12);
  float out[24], sum = 0;
  double t = 0, ta = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (i32 c = 0; c < calls; ++c) {
      pv[static_cast<std::size_t>(c % 12)] = static_cast<float>(c % 7);
      i32 ierr = 0;
      drevel::EXTRAP(28, 1, 4, 3, list, 0, xmat, pv.data(), out, ierr);
      sum += out[c % 24];
    }
    t = seconds_since(t0);
    // The same work written out: corners by the matrix, mid-side means, the element order.
    static const int at[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    t0 = std::chrono::steady_clock::now();
    for (i32 c = 0; c < calls; ++c) {
      pv[static_cast<std::size_t>(c % 12)] = static_cast<float>(c % 7);
      float w[24];
      for (int k = 0; k < 3; ++k) {
        for (int r = 0; r < 4; ++r) {
          float v = 0;
          for (int q = 0; q < 4; ++q) v += xmat[r + 4 * q] * pv[static_cast<std::size_t>(3 * q + k)];
          w[3 * r + k] = v;
        }
        // Rows 4 to 7 are the mid-sides. Row 4 + m is the mean of corners m and m + 1, and the
        // modulus closes the ring: row 7 averages corners 3 and 0.
        for (int m = 0; m < 4; ++m) w[3 * (4 + m) + k] = 0.5f * (w[3 * m + k] + w[3 * ((m + 1) % 4) + k]);
      }
      // Corners go to even places and mid-sides to odd ones, so row 4, between corners 0 and 1,
      // lands at place 1.
      for (int n = 0; n < 8; ++n)
        for (int k = 0; k < 3; ++k) out[3 * at[n] + k] = w[3 * n + k];
      sum -= out[c % 24];
    }
    ta = seconds_since(t0);
  }
  benchmark::DoNotOptimize(sum);
  report(state, "calls", calls, t, calls, ta);
}
BENCHMARK(BM_Extrap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Nsortn(benchmark::State& state) {
  start();
  const i32 n = 1000000;
  i32 icd[3], iwork[4], st = 0;
  for (i32& a : icd) drevel::ASCR73("BENCH", "COLUMN", a, st);
  for (i32& a : iwork) drevel::ASCR73("BENCH", "WORK", a, st);
  std::mt19937 rng(11);
  std::vector<std::vector<i32>> c(3, std::vector<i32>(static_cast<std::size_t>(n)));
  for (i32 r = 0; r < n; ++r) {
    // The two keys give 10^8 possible pairs, so among 10^6 rows some 5000 pairs of rows should
    // tie. The third column holds the row's starting position and so records how ties were
    // ordered.
    c[0][static_cast<std::size_t>(r)] = static_cast<i32>(rng() % 1000);
    c[1][static_cast<std::size_t>(r)] = static_cast<i32>(rng() % 100000);
    c[2][static_cast<std::size_t>(r)] = r + 1;
  }
  double t = 0, ta = 0;
  long wrong = 0;
  for (auto _ : state) {
    // NSORTN leaves its result in these same arrays, so they are filled again from c at each
    // iteration, outside the timing.
    for (int k = 0; k < 3; ++k) {
      i32 ip = 1;
      drevel::ICDW04(icd[k], ip, n, c[static_cast<std::size_t>(k)].data());
    }
    auto t0 = std::chrono::steady_clock::now();
    i32 ierr = 0;
    drevel::NSORTN(icd, 3, 2, iwork, n, ierr);
    t = seconds_since(t0);
    // The anchor: the rows' permutation by a stable sort and the three columns gathered.
    t0 = std::chrono::steady_clock::now();
    std::vector<i32> x(static_cast<std::size_t>(n));
    std::iota(x.begin(), x.end(), 0);
    std::stable_sort(x.begin(), x.end(), [&](i32 p, i32 q) {
      return std::tie(c[0][static_cast<std::size_t>(p)], c[1][static_cast<std::size_t>(p)]) <
             std::tie(c[0][static_cast<std::size_t>(q)], c[1][static_cast<std::size_t>(q)]);
    });
    std::vector<std::vector<i32>> sorted(3, std::vector<i32>(static_cast<std::size_t>(n)));
    for (int k = 0; k < 3; ++k)
      for (i32 r = 0; r < n; ++r)
        sorted[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] =
            c[static_cast<std::size_t>(k)][static_cast<std::size_t>(x[static_cast<std::size_t>(r)])];
    ta = seconds_since(t0);
    std::vector<i32> got(static_cast<std::size_t>(n));
    i32 ip = 1;
    drevel::ICDR04(icd[2], ip, n, got.data());
    // Row numbers are unique, so comparing the third column alone shows any row out of place, ties
    // included.
    for (i32 r = 0; r < n; ++r) wrong += got[static_cast<std::size_t>(r)] != sorted[2][static_cast<std::size_t>(r)];
    state.counters["status"] = ierr;
  }
  report(state, "rows", n, t, n, ta);
  state.counters["rows_out_of_order"] = static_cast<double>(wrong);
}
BENCHMARK(BM_Nsortn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The model is closed before its directory is deleted. g_dir is still empty if no benchmark ran,
  // for instance when a filter matches nothing.
  i32 ierr = 0;
  drevel::CLOS73(0, ierr);
  if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
  return 0;
}
