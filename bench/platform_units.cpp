// The sequential read loop over a 10^6-line input, writing 10^6 lines, and direct-access
// record traffic.
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/units.h"

namespace {

struct BenchDir {
  std::string path;
  BenchDir() {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/kestrun_bench_XXXXXX";
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchDir() {
    if (!path.empty()) {
      for (const char* f : {"/big.inp", "/rec.dat"}) unlink((path + f).c_str());
      rmdir(path.c_str());
    }
  }
};

// 10^6 lines of 79 characters read as 164-character records.
void BM_read_loop_1e6_lines(benchmark::State& st) {
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  std::string path = dir.path + "/big.inp";
  plat::OpenSpec s;
  s.path = path;
  s.status = plat::OpenStatus::New;
  plat::unit_open(40, s);
  std::string line(79, 'x');
  for (int i = 0; i < 1000000; ++i) plat::unit_write_line(40, line);
  plat::unit_close(40);
  s.status = plat::OpenStatus::Old;
  s.action = plat::Action::Read;
  line.reserve(200);
  for (auto _ : st) {
    plat::unit_open(41, s);
    long n = 0;
    while (plat::unit_read_line(41, line, 164) == 0) ++n;
    plat::unit_close(41);
    if (n != 1000000) st.SkipWithError("wrong line count");
  }
  st.SetItemsProcessed(st.iterations() * 1000000);
}
BENCHMARK(BM_read_loop_1e6_lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^6 listing lines of 100 characters written.
void BM_write_1e6_lines(benchmark::State& st) {
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  plat::OpenSpec s;
  s.path = dir.path + "/big.inp";
  s.status = plat::OpenStatus::Replace;
  std::string line(100, 'y');
  for (auto _ : st) {
    plat::unit_open(43, s);
    for (int i = 0; i < 1000000; ++i) plat::unit_write_line(43, line);
    plat::unit_close(43);
  }
  st.SetItemsProcessed(st.iterations() * 1000000);
}
BENCHMARK(BM_write_1e6_lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^5 records of 1522 words (an OLC section record) written, then read in a scattered order.
void BM_direct_records_1e5(benchmark::State& st) {
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  plat::OpenSpec s;
  s.path = dir.path + "/rec.dat";
  s.status = plat::OpenStatus::Replace;
  s.form = plat::Form::Unformatted;
  s.access = plat::Access::Direct;
  s.recl_words = 1522;
  std::vector<std::int32_t> rec(1522, 7);
  const int n = 100000;
  for (auto _ : st) {
    plat::unit_open(42, s);
    for (int r = 1; r <= n; ++r) plat::unit_write_rec(42, r, rec.data(), rec.size() * 4);
    for (int r = 0; r < n; ++r)
      plat::unit_read_rec(42, 1 + (r * 7919) % n, rec.data(), rec.size() * 4);
    plat::unit_close(42);
  }
  st.SetItemsProcessed(st.iterations() * 2 * n);
}
BENCHMARK(BM_direct_records_1e5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
