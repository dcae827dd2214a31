// The shell sections of a 100 x 100 mesh of 8-node shells (one layer, 8 stress points each)
// with 200 OLCs: every element's four quarter sections built (SHSEC_SHE8) and integrated
// (SHSEC_FOR), 40,000 sections, against a plain loop that reads the same stresses of every
// entry and OLC and forms the same eight weighted sums in the same axes. Counters: sections
// per second, the peak resident memory, the element stress reads made against the reads of
// one per entry and OLC (the naive count).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_util.h"
#include "bench/program_statement.h"
#include "program/common/olc_layout.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"

namespace {

using namespace ktr;
using kbench::Clock;
using kbench::seconds;

constexpr int kSide = 100, kOlcs = 200;

// The mesh in memory: element e (1-based) at column (e - 1) % kSide, row (e - 1) / kSide,
// 1 m x 1 m, 0.2 m thick; stresses that differ by element, point and OLC.
class Mesh : public SectionFe {
 public:
  std::int64_t reads = 0;
  bool kln() override { return true; }
  float length_factor() override { return 1000.0f; }
  float force_factor() override { return 1000.0f; }
  int external(int iel) override { return iel; }
  void stress_points(int, int iel, int& nsp, int& nax, std::vector<float>& xyz, std::vector<float>& axes) override {
    nsp = 8;
    nax = 1;
    const float x0 = static_cast<float>((iel - 1) % kSide), y0 = static_cast<float>((iel - 1) / kSide);
    const float z = 0.2f / (2.0f * std::sqrt(3.0f));
    const float xy[4][2] = {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.75f, 0.75f}};
    xyz.resize(24);
    for (int p = 0; p < 8; ++p) {
      xyz[3 * p] = x0 + xy[p % 4][0];
      xyz[3 * p + 1] = y0 + xy[p % 4][1];
      xyz[3 * p + 2] = p < 4 ? -z : z;
    }
    axes = {0.8f, 0.6f, 0, -0.6f, 0.8f, 0, 0, 0, 1};
  }
  void element_stresses(int, int lc, int, int iel, int& nsp, int& nrow, std::vector<float>& out) override {
    ++reads;
    nsp = 8;
    nrow = 1;
    out.resize(96);
    fill(lc, iel, out.data());
  }
  static void fill(int lc, int iel, float* out) {
    for (int p = 0; p < 8; ++p)
      for (int q = 0; q < 12; ++q)
        out[12 * p + q] = q < 6 ? static_cast<float>((lc * 31 + iel * 7 + p * 3 + q) % 97) - 48.0f : 0.0f;
  }
  std::array<float, 3> map(const std::array<float, 3>& v) override { return v; }
};

void olc_rows() {
  OlcState& s = olc();
  s.files.assign(1, OlcFileTables{});
  OlcFileTables& t = s.files[0];
  t.head.set(5, kOlcs);
  t.head.set(7, kOlcs);
  for (int i = 1; i <= kOlcs; ++i) t.lcno.insert(t.lcno.end(), {1, i, i, 0, i, i});
  olc_build_lcin(t);
  s.open = &t;
  s.folc.assign(8u * kOlcs, 0.0f);
}

// Every quarter section of every element: built and integrated.
double run_sections() {
  GsecRec& r = olc().gsec;
  double check = 0.0;
  for (int e = 1; e <= kSide * kSide; ++e)
    for (int g = 1; g <= 4; ++g) {
      r.make_blank();
      r.set_wi(1, 1);
      r.set_wtext(GsecRec::PART, 8, "P");
      r.set_wi(GsecRec::FSEC, 2 * ((e - 1) % kSide) + 1 + (g - 1) / 2);
      r.set_wi(GsecRec::HSEC, 2 * ((e - 1) / kSide) + 1 + (g - 1) % 2);
      r.set_wi(89, 1);
      r.set_wi(90, e);
      r.set_wi(91, g);
      SHSEC_SHE8(r);
      SHSEC_FOR();
      check += olc().folc[0] + olc().folc[8 * kOlcs - 5];
    }
  return check;
}

// The plain loop: per section and OLC the stresses of its two points read from a table made
// for the element, turned into the section axes and summed with the weights.
double run_plain() {
  static std::vector<float> s(96u * kOlcs), f(8u * kOlcs);
  const float g[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float w = 0.1f, wm = 0.0057735f;
  double check = 0.0;
  for (int e = 1; e <= kSide * kSide; ++e) {
    for (int lc = 1; lc <= kOlcs; ++lc) Mesh::fill(lc, e, &s[96u * static_cast<std::size_t>(lc - 1)]);
    for (int q = 1; q <= 4; ++q) {
      std::fill(f.begin(), f.end(), 0.0f);
      for (int pt : {q, q + 4}) {
        const float m = pt <= 4 ? wm : -wm;
        for (int lc = 0; lc < kOlcs; ++lc) {
          const float* v = &s[96u * static_cast<std::size_t>(lc) + 12u * static_cast<std::size_t>(pt - 1)];
          float t[6];
          for (int i = 0; i < 3; ++i) {
            const float a = g[3 * i], b = g[3 * i + 1], c = g[3 * i + 2];
            t[i] = a * a * v[0] + b * b * v[1] + c * c * v[2] + 2 * a * b * v[3] + 2 * a * c * v[4] + 2 * b * c * v[5];
          }
          t[3] = g[0] * g[3] * v[0] + g[1] * g[4] * v[1] + (g[0] * g[4] + g[1] * g[3]) * v[3];
          t[4] = v[4];
          t[5] = v[5];
          float* o = &f[8u * static_cast<std::size_t>(lc)];
          o[0] += t[0] * w;
          o[1] += t[1] * w;
          o[2] += t[3] * w;
          o[3] += t[0] * m;
          o[4] += t[1] * m;
          o[5] += t[3] * m;
          o[6] += t[4] * w;
          o[7] += t[5] * w;
        }
      }
      check += f[0] + f[8 * kOlcs - 5];
    }
  }
  return check;
}

void BM_ShellSections(benchmark::State& state) {
  Mesh mesh;
  set_section_fe(&mesh);
  olc_rows();
  double lib = 0.0, plain = 0.0;
  std::int64_t reads = 0, naive = 0;
  benchmem::reset_peak();
  for (auto _ : state) {
    shsec_forget_stresses();
    shsec_stress_reads() = StressReads{};
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(run_plain());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(run_sections());
    const auto t2 = Clock::now();
    plain += seconds(t0, t1);
    lib += seconds(t1, t2);
    reads = shsec_stress_reads().element_reads;
    naive = shsec_stress_reads().naive_reads;
    state.SetIterationTime(seconds(t1, t2));
  }
  const double it = static_cast<double>(state.iterations()), n = 4.0 * kSide * kSide;
  state.counters["sections_per_s"] = n * it / lib;
  state.counters["plain_sections_per_s"] = n * it / plain;
  state.counters["ratio"] = lib / plain;
  state.counters["peak_MB"] = benchmem::peak_mb();
  state.counters["stress_reads"] = static_cast<double>(reads);
  state.counters["naive_reads"] = static_cast<double>(naive);
  set_section_fe(nullptr);
  olc_reset();
}
BENCHMARK(BM_ShellSections)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
