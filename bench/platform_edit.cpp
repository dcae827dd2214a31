// Fw.d and Ew.d output against snprintf on the same values, both appending to a reused
// buffer, and the sequential read loop over a 10^6-line file.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/edit.h"
#include "platform/units.h"

namespace {

std::vector<double> sample_values() {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> ex(-6, 8);
  std::vector<double> v(4096);
  for (auto& x : v) x = mant(rng) * std::pow(10.0, ex(rng));
  return v;
}

const std::vector<double>& values() {
  static const std::vector<double> v = sample_values();
  return v;
}

void BM_put_F_12_3(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  std::size_t k = 0;
  for (auto _ : st) {
    out.clear();
    plat::put_F(out, 12, 3, v[k++ & 4095]);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_put_F_12_3);

void BM_snprintf_F_12_3(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  char buf[64];
  std::size_t k = 0;
  for (auto _ : st) {
    out.clear();
    int n = std::snprintf(buf, sizeof buf, "%12.3f", v[k++ & 4095]);
    out.append(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_snprintf_F_12_3);

void BM_put_E_12_4(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  std::size_t k = 0;
  for (auto _ : st) {
    out.clear();
    plat::put_E(out, 12, 4, v[k++ & 4095], 1);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_put_E_12_4);

void BM_snprintf_E_12_4(benchmark::State& st) {
  const auto& v = values();
  std::string out;
  out.reserve(64);
  char buf[64];
  std::size_t k = 0;
  for (auto _ : st) {
    out.clear();
    int n = std::snprintf(buf, sizeof buf, "%12.4E", v[k++ & 4095]);
    out.append(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_snprintf_E_12_4);

void BM_format_line(benchmark::State& st) {
  std::string out;
  out.reserve(128);
  for (auto _ : st) {
    out.clear();
    plat::format_line(out, "(1X,A,I6,2F10.3,1PE12.4)", {"part", 42, 1.5, -2.25, 12345.678});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_format_line);

// Reads a 10^6-line input of 80-character lines through unit_read_line.
void BM_read_loop_1e6_lines(benchmark::State& st) {
  char dir[] = "/tmp/kestrun_bench_XXXXXX";
  if (!mkdtemp(dir)) {
    st.SkipWithError("mkdtemp");
    return;
  }
  std::string path = std::string(dir) + "/big.inp";
  {
    plat::OpenSpec s;
    s.path = path;
    s.status = plat::OpenStatus::New;
    plat::unit_open(40, s);
    std::string line(79, 'x');
    for (int i = 0; i < 1000000; ++i) plat::unit_write_line(40, line);
    plat::unit_close(40);
  }
  plat::OpenSpec s;
  s.path = path;
  s.status = plat::OpenStatus::Old;
  s.action = plat::Action::Read;
  std::string line;
  line.reserve(200);
  for (auto _ : st) {
    plat::unit_open(41, s);
    long n = 0;
    while (plat::unit_read_line(41, line, 164) == 0) ++n;
    plat::unit_close(41);
    if (n != 1000000) st.SkipWithError("wrong line count");
  }
  st.SetItemsProcessed(st.iterations() * 1000000);
  unlink(path.c_str());
  rmdir(dir);
}
BENCHMARK(BM_read_loop_1e6_lines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
