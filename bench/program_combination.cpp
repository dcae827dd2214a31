// The combination evaluation against its honest anchors in the same run:
//  - BASCO_FOR over 40,000 sections x 500 calls (design cases): combinations of ordinary OLC
//    terms, an LDFAC term with an eccentricity, an ELC term (m = 6 REROV combinations of two
//    OLC terms each) and a nested BAS, against a hand-written loop of the same arithmetic on
//    the same rows (the LDFAC factors and the ELC coefficients resolved once per section
//    there): ns per call and the ratio, results compared;
//  - ELC_CRE for 500 OLCs and 6 versions, against a plain loop of the same products with the
//    inverses given.
#include <benchmark/benchmark.h>

#include "bench/program_statement.h"

#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/ldfac.h"
#include "program/feresults/lores.h"
#include "program/loadcases/rerov.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"

namespace {

using namespace ktr;
using kbench::Clock;
using kbench::seconds;
using kbench::statement;

constexpr int kSections = 40'000;
constexpr int kCalls = 500;
constexpr int kOlcs = 500;
constexpr int kRowsUsed = 24;   // OLCs 1..24 carry forces at every section
constexpr int kCombos = 50;
constexpr int kNested = 5;

// The section rows: per section 24 OLCs x 8 forces.
struct BenchRows : OlcSource {
  std::vector<float> rows;
  const float* cur = nullptr;
  bool present() const override { return true; }
  bool olc_forces(int n, float re[8], float im[8]) override {
    for (int k = 0; k < 8; ++k) {
      re[k] = n >= 1 && n <= kRowsUsed ? cur[(n - 1) * 8 + k] : 0.0f;
      im[k] = 0.0f;
    }
    return true;
  }
  const float* row(int n) const { return cur + (n - 1) * 8; }
};
BenchRows g_rows;

void olc_list(int n) {
  OlcList& l = OLC_LIST();
  l = {};
  l.pos.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 1; k <= n; ++k) {
    l.rows.push_back({1, k, k, 0, k, k});
    l.pos[static_cast<std::size_t>(k)] = k;
  }
}

// LORES for every OLC (six components), six versions A..F of six REROV combinations
// 101..106 (version v, combination j: OLC j + 0.5 x OLC 6 + j at factor 1 + v / 10), with
// regular resultants.
void elc_data() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  statement("LORES INI");
  std::vector<LoresRec> recs(kOlcs);
  for (int n = 1; n <= kOlcs; ++n) {
    LoresRec& r = recs[static_cast<std::size_t>(n - 1)];
    r.lc = n;
    for (double& v : r.re) v = u(rng);
    if (n <= 12)
      for (int c = 0; c < 6; ++c) r.re[c] = (c == (n - 1) % 6 ? 50.0 : 0.0) + (n > 6 ? 10.0 * (c + 1) : 0.0);
  }
  lores_replace(recs.data(), kOlcs, 6);
  statement("REROV INI");
  for (int v = 0; v < 6; ++v) {
    for (int j = 1; j <= 6; ++j) {
      const int id = 100 * (v + 1) + j;
      statement("BASCO ID=" + std::to_string(id) + " LF=" + std::to_string(1.0 + v / 10.0) + " OLC=" + std::to_string(j) +
                " LF=0.5 OLC=" + std::to_string(6 + j));
    }
    statement("REROV ID=" + std::string(1, static_cast<char>('A' + v)) + " BAS=" + std::to_string(100 * (v + 1) + 1) + "-" +
              std::to_string(100 * (v + 1) + 6));
  }
}

// Combination i (1..50): 1.35 OLC a + 1.5 OLC b + LDF=k OLC c + ELC d + BAS 1000 + i % 5;
// BAS 1000 + m: 1.1 OLC and 0.9 OLC and LDF OLC.
int term_olc(int i, int t) { return 1 + (i * 7 + t * 5) % kRowsUsed; }
void combinations() {
  statement("LDFAC INI");
  for (int k = 1; k <= 4; ++k) {
    statement("LDFAC ID=" + std::to_string(k) + " FA=1." + std::to_string(k) + " F4-6=1.0 EX=0.0" + std::to_string(k));
    statement("LDFAC ID=" + std::to_string(k) + " FA=0." + std::to_string(k) + " PA=DOME FS=1-50");
  }
  for (int m = 0; m < kNested; ++m)
    statement("BASCO ID=" + std::to_string(1000 + m) + " LF=1.1 OLC=" + std::to_string(term_olc(m, 7)) + " LF=0.9 OLC=" +
              std::to_string(term_olc(m, 8)) + " LDF=" + std::to_string(1 + m % 4) + " OLC=" + std::to_string(term_olc(m, 9)));
  for (int i = 1; i <= kCombos; ++i)
    statement("BASCO ID=" + std::to_string(i) + " LF=1.35 OLC=" + std::to_string(term_olc(i, 1)) + " LF=1.5 OLC=" +
              std::to_string(term_olc(i, 2)) + " LDF=" + std::to_string(1 + i % 4) + " OLC=" + std::to_string(term_olc(i, 3)) +
              " LF=1 ELC=" + std::to_string(term_olc(i, 4)) + " BAS=" + std::to_string(1000 + i % kNested));
}

void setup() {
  statement("BASCO INI");
  olc_list(kOlcs);
  elc_data();
  combinations();
  BASCO_CRE();
  ELC_CRE();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-50.0f, 50.0f);
  g_rows.rows.resize(static_cast<std::size_t>(kSections) * kRowsUsed * 8);
  for (float& v : g_rows.rows) v = u(rng);
  set_olc_source(&g_rows);
}

void at_section(int s) {
  g_rows.cur = g_rows.rows.data() + static_cast<std::size_t>(s) * kRowsUsed * 8;
  SectionCurRecord& r = SECTION_CUR();
  r.set_text(SectionCurRecord::kPart, 8, s % 2 == 0 ? "DOME" : "WALL");
  r.set_i(SectionCurRecord::kFSection, 1 + s % 100);
  r.set_i(SectionCurRecord::kHSection, 1);
}

// The same arithmetic by hand: the factors of the section's LDFAC sets and the ELC
// coefficients fetched once per section, the rows read directly.
struct Hand {
  std::array<std::array<float, 8>, 5> ldf{};
  std::array<float, 5> ex{};
  // coefficients per (OLC d of an ELC term, version) and combination
  std::vector<std::array<float, 6>> cr;
  std::vector<std::array<std::array<std::pair<int, float>, 2>, 6>> combo_terms;   // per version

  void section() {
    const SectionCurRecord& s = SECTION_CUR();
    for (int k = 1; k <= 4; ++k) {
      float e = 0.0f;
      LDFAC_RET(s.part(), s.f_section(), s.h_section(), k, ldf[static_cast<std::size_t>(k)], e);
      ex[static_cast<std::size_t>(k)] = e;
    }
  }
  static void add(float* g, const float* f, const float* r) {
    for (int j = 0; j < 8; ++j) g[j] += f[j] * r[j];
  }
  static void add(float* g, float f, const float* r) {
    for (int j = 0; j < 8; ++j) g[j] += f * r[j];
  }
  void ldf_term(float* g, int k, const float* row) const {
    float r[8];
    std::copy(row, row + 8, r);
    const float e = ex[static_cast<std::size_t>(k)];
    r[3] -= e * r[0];
    r[4] -= e * r[1];
    r[5] -= e * r[2];
    add(g, ldf[static_cast<std::size_t>(k)].data(), r);
  }
  void combination(int i, int v, float* F) const {
    std::fill(F, F + 40, 0.0f);
    add(F, 1.35f, g_rows.row(term_olc(i, 1)));
    add(F, 1.5f, g_rows.row(term_olc(i, 2)));
    ldf_term(F, 1 + i % 4, g_rows.row(term_olc(i, 3)));
    const int d = term_olc(i, 4);
    float out[8];
    std::copy(g_rows.row(d), g_rows.row(d) + 8, out);
    const auto& c = cr[static_cast<std::size_t>((d - 1) * 6 + (v - 1))];
    const auto& terms = combo_terms[static_cast<std::size_t>(v - 1)];
    for (int j = 0; j < 6; ++j) {
      float s[8] = {};
      for (const auto& [olc, f] : terms[static_cast<std::size_t>(j)]) add(s, f, g_rows.row(olc));
      for (int k = 0; k < 8; ++k) out[k] += c[static_cast<std::size_t>(j)] * s[k];
    }
    add(F, 1.0f, out);
    const int m = i % kNested;
    float nested[8] = {};
    add(nested, 1.1f, g_rows.row(term_olc(m, 7)));
    add(nested, 0.9f, g_rows.row(term_olc(m, 8)));
    ldf_term(nested, 1 + m % 4, g_rows.row(term_olc(m, 9)));
    add(F, 1.0f, nested);
  }
};

Hand make_hand() {
  Hand h;
  h.cr.resize(static_cast<std::size_t>(kRowsUsed) * 6);
  for (int d = 1; d <= kRowsUsed; ++d)
    for (int v = 1; v <= 6; ++v)
      for (int j = 1; j <= 6; ++j)
        h.cr[static_cast<std::size_t>((d - 1) * 6 + (v - 1))][static_cast<std::size_t>(j - 1)] =
            static_cast<float>(elc_coefficients(REROV_RET(v, d))->at(j, 2 * d - 1));
  h.combo_terms.resize(6);
  for (int v = 1; v <= 6; ++v)
    for (int j = 1; j <= 6; ++j)
      h.combo_terms[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(j - 1)] = {
          std::pair<int, float>{j, static_cast<float>(1.0 + (v - 1) / 10.0)}, std::pair<int, float>{6 + j, 0.5f}};
  return h;
}

void BM_BascoForSections(benchmark::State& state) {
  setup();
  Hand hand = make_hand();
  double lib = 0.0, loop = 0.0, diff = 0.0, check = 0.0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int s = 0; s < kSections; ++s) {
      at_section(s);
      for (int k = 0; k < kCalls; ++k) {
        BasForces f;
        BASCO_FOR(1 + k % kCombos, 1 + k % 6, f);
        check += f[0];
      }
    }
    const auto b = Clock::now();
    double hand_sum = 0.0;
    for (int s = 0; s < kSections; ++s) {
      at_section(s);
      hand.section();
      for (int k = 0; k < kCalls; ++k) {
        float f[40];
        hand.combination(1 + k % kCombos, 1 + k % 6, f);
        hand_sum += f[0];
      }
    }
    const auto c = Clock::now();
    lib += seconds(a, b);
    loop += seconds(b, c);
    diff = std::fabs(check - hand_sum) / std::max(1.0, std::fabs(hand_sum));
    benchmark::DoNotOptimize(check);
    state.SetIterationTime(seconds(a, b));
  }
  // Every value of one section and call, compared.
  at_section(123);
  hand.section();
  double worst = 0.0;
  for (int k = 0; k < kCalls; ++k) {
    BasForces f;
    float h[40];
    BASCO_FOR(1 + k % kCombos, 1 + k % 6, f);
    hand.combination(1 + k % kCombos, 1 + k % 6, h);
    for (int j = 0; j < 8; ++j) worst = std::max(worst, static_cast<double>(std::fabs(f[static_cast<std::size_t>(j)] - h[j])) / (1.0 + std::fabs(h[j])));
  }
  if (worst > 1e-5) state.SkipWithError("BASCO_FOR and the hand loop differ");
  const double calls = static_cast<double>(kSections) * kCalls * static_cast<double>(state.iterations());
  state.counters["basco_for_ns_per_call"] = 1e9 * lib / calls;
  state.counters["hand_ns_per_call"] = 1e9 * loop / calls;
  state.counters["ratio"] = lib / loop;
  state.counters["sum_rel_diff"] = diff;
  set_olc_source(nullptr);
}
BENCHMARK(BM_BascoForSections)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ElcCre(benchmark::State& state) {
  statement("BASCO INI");
  olc_list(kOlcs);
  elc_data();
  BASCO_CRE();
  ELC_CRE();
  // The anchor: with the six inverses given, the same -X r for every OLC and version.
  std::vector<std::array<double, 36>> inv(6);
  for (int v = 1; v <= 6; ++v) {
    std::array<double, 36> a{};
    for (int j = 1; j <= 6; ++j) {
      std::array<double, 6> r{};
      REROV_LOR(100 * v + j, r);
      for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>((j - 1) * 6 + i)] = r[static_cast<std::size_t>(i)];
    }
    inv[static_cast<std::size_t>(v - 1)] = a;   // the products below read it as X
  }
  double cre = 0.0, plain = 0.0;
  std::vector<double> out(static_cast<std::size_t>(kOlcs) * 6 * 6);
  for (auto _ : state) {
    const auto a = Clock::now();
    ELC_CRE();
    const auto b = Clock::now();
    for (int v = 0; v < 6; ++v)
      for (int n = 1; n <= kOlcs; ++n) {
        const LoresRec& r = lores_table()(n);
        for (int j = 0; j < 6; ++j) {
          double c = 0.0;
          for (int l = 0; l < 6; ++l) c += inv[static_cast<std::size_t>(v)][static_cast<std::size_t>(l * 6 + j)] * r.re[l];
          out[static_cast<std::size_t>(((v * kOlcs) + n - 1) * 6 + j)] = -c;
        }
      }
    const auto c = Clock::now();
    benchmark::DoNotOptimize(out.data());
    cre += seconds(a, b);
    plain += seconds(b, c);
    state.SetIterationTime(seconds(a, b));
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["elc_cre_us"] = 1e6 * cre / it;
  state.counters["loop_us"] = 1e6 * plain / it;
  state.counters["ratio"] = cre / plain;
}
BENCHMARK(BM_ElcCre)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
