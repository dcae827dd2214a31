// Writing a result file of n superelements, one IDENT record each: PRES73, then PSEL73 (the
// headers stored and the superelement entered in the file catalogue), then RSEL73, for n =
// 100, 1600 and 3200. The time per superelement must stay flat as n grows (the catalogue is
// not walked again for every superelement). The anchor, in the same run, writes the same
// bytes flat with pwrite at their places (the record, the catalogue entry, the pointer-table
// entries) and commits the file after each superelement as PSEL73 does (fsync); ratio = work
// / anchor, in wall time and in processor time. The file's close is not timed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "felib/access/access.h"
#include "felib/torven/dg.h"

namespace {

using drevel::i32;

std::string g_dir;

void start() {
  drevel::dhs_reset();
  drevel::rb_reset();
  drevel::klftol_reset();
  drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
  i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
  drevel::KLFTOL(6, -1, nunits, mc, 4, md, ierr);
  if (g_dir.empty()) {
    char tmpl[] = "/tmp/felib_psel_XXXXXX";
    g_dir = mkdtemp(tmpl);
  }
  std::string prefix = g_dir + "/";
  drevel::set_scratch_prefix_hook([prefix] { return prefix; });
}

long g_bad = 0;

void write_file(const std::string& path, int n) {
  std::string st = "NEW     ";
  drevel::OPEN73(1, "", path, "", st);
  for (int sup = 1; sup <= n; ++sup) {
    float rec[5] = {5, static_cast<float>(sup), 1, 2, 3};
    i32 nw = 5, maxbuf = 5, ierr = 0;
    drevel::PRES73("IDENT", nw, rec, maxbuf, ierr);
    if (ierr != 0) ++g_bad;
    drevel::PSEL73(sup, ierr);
    if (ierr != 0) ++g_bad;
    drevel::RSEL73(ierr);
  }
  // The close (and its fsync) is left to the next start, outside the timing.
}

void write_raw(const std::string& path, int n) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (int sup = 1; sup <= n; ++sup) {
    float rec[5] = {5, static_cast<float>(sup), 1, 2, 3};
    std::int32_t cat[8] = {0, 0, 0, 5, sup, 0, 0, 0};
    std::int64_t ptab[4] = {sup, 0, 0, 0};
    const off_t at = static_cast<off_t>(sup) * 128;
    if (::pwrite(fd, rec, sizeof rec, at) != static_cast<ssize_t>(sizeof rec)) ++g_bad;
    if (::pwrite(fd, ptab, sizeof ptab, at + 32) != static_cast<ssize_t>(sizeof ptab)) ++g_bad;
    if (::pwrite(fd, cat, sizeof cat, static_cast<off_t>(n + 1) * 128 + sup * 32) != static_cast<ssize_t>(sizeof cat))
      ++g_bad;
    if (::fsync(fd) != 0) ++g_bad;   // the file is committed after each superelement
  }
  ::close(fd);
}

double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
double wall_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The timing of bench/anchored.h, with the processor time beside the wall time: each
// superelement ends in an fsync of the file, so on a busy disk the wall time is mostly waiting
// and the processor time shows the growth.
void BM_PSEL73_Superelements(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  g_bad = 0;
  double tw = 0, ta = 0, cw = 0, ca = 0;
  for (auto _ : state) {
    start();
    double w0 = wall_now(), c0 = cpu_now();
    write_raw(g_dir + "/sup.raw", n);
    double w1 = wall_now(), c1 = cpu_now();
    write_file(g_dir + "/sup.KLN", n);
    double w2 = wall_now(), c2 = cpu_now();
    ta += w1 - w0;
    ca += c1 - c0;
    tw += w2 - w1;
    cw += c2 - c1;
    state.SetIterationTime(w2 - w1);
  }
  const double items = static_cast<double>(n) * static_cast<double>(state.iterations());
  state.counters["ns_per_item"] = tw / items * 1e9;
  state.counters["anchor_ns_per_item"] = ta / items * 1e9;
  state.counters["ratio"] = ta > 0 ? tw / ta : 0;
  state.counters["cpu_ns_per_item"] = cw / items * 1e9;
  state.counters["anchor_cpu_ns_per_item"] = ca / items * 1e9;
  state.counters["cpu_ratio"] = ca > 0 ? cw / ca : 0;
  state.counters["bad"] = static_cast<double>(g_bad);
  start();
  std::filesystem::remove(g_dir + "/sup.KLN");
  std::filesystem::remove(g_dir + "/sup.raw");
}
BENCHMARK(BM_PSEL73_Superelements)->Arg(100)->Arg(1600)->Arg(3200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
