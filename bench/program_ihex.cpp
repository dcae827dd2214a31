// Microseconds per element of the IHEX kernels: IHEX_STIF_LIN with both rules against a plain
// B^T D B triple loop on the same elements (same matrix to 1e-12, the ratio in "naive_ratio"),
// IHEX_STIF_LAY of an element cut by 4 sections of 10 slices with 30 rebar and 30 tendon
// layers each (section records kept for the assembly, and read per call), and the loads.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_sections.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/tmpnl.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/ihex_solver_services.h"

namespace {

using namespace ktr;
using Coords = std::array<double, 60>;

// Times the element kernels on small bricks held in memory and reports their cost per call or per
// element. The linear stiffness and the two load kernels cycle through one shared set of elements,
// while the layered stiffness and the traction case work on one element placed in the program's
// global model. For the layered case the globals, two scratch files and an in-memory section
// source are filled once, before its first timed call. The linear case also checks its matrices
// against a plain triple-loop integration.
constexpr double kXi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kEta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
constexpr double kZeta[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kElements = 64;

// Slightly distorted bricks, each a little different.
const std::vector<Coords>& elements() {
  static const std::vector<Coords> v = [] {
    std::vector<Coords> out(kElements);
    for (int e = 0; e < kElements; ++e)
      for (int k = 0; k < 20; ++k) {
        // The distortion s depends on e % 7, so it runs from 0 to 0.06 and the shapes repeat after
        // seven elements: element 9 has s = 0.02, the same as element 2.
        const double a = kXi[k], b = kEta[k], c = kZeta[k], s = 0.01 * (e % 7);
        out[e][3 * k] = 0.5 * a + 0.05 * b * c + s * a * b;
        out[e][3 * k + 1] = 0.4 * b + 0.03 * a + s * c * c;
        out[e][3 * k + 2] = 0.3 * c + 0.02 * a * b;
      }
    return out;
  }();
  return v;
}

// The plain form: B(6, 60) at each point, K += w det B^T (D B).
void naive(std::string_view opt, const double* x, double e, double nu, double* k) {
  double d[36];
  DMATR_ISO(e, nu, d);
  for (int i = 0; i < 3600; ++i) k[i] = 0.0;
  // Only "REDU" selects the 2x2x2 rule with 8 points of weight 1; any other text gives the 3x3x3
  // rule with 27 points.
  const bool red = opt == "REDU";
  const int n1 = red ? 2 : 3;
  const double a2[2] = {-1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, a3[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
  const double w3[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
  // IHEX_SHAP_DER also takes displacements and returns strains. Zeros are enough here, since only
  // the derivatives, det and aji are used below.
  const std::array<double, 60> u{};
  for (int gz = 0; gz < n1; ++gz)
    for (int gy = 0; gy < n1; ++gy)
      for (int gx = 0; gx < n1; ++gx) {
        const double p[3] = {red ? a2[gx] : a3[gx], red ? a2[gy] : a3[gy], red ? a2[gz] : a3[gz]};
        const double w = red ? 1.0 : w3[gx] * w3[gy] * w3[gz];
        double eps[6], dxi[20], deta[20], dzeta[20], det, aji[9];
        IHEX_SHAP_DER(x, u.data(), p, eps, dxi, deta, dzeta, det, aji);
        double b[6][60] = {};
        for (int n = 0; n < 20; ++n) {
          double g[3];
          // Chain rule to global derivatives. aji is stored by columns, so row q uses entries q, q
          // + 3 and q + 6.
          for (int q = 0; q < 3; ++q) g[q] = aji[q] * dxi[n] + aji[q + 3] * deta[n] + aji[q + 6] * dzeta[n];
          b[0][3 * n] = g[0], b[1][3 * n + 1] = g[1], b[2][3 * n + 2] = g[2];
          // The shear rows hold the full sum of both derivatives, in the order xy, xz, yz. This
          // order must agree with the rows and columns of the matrix from DMATR_ISO.
          b[3][3 * n] = g[1], b[3][3 * n + 1] = g[0];
          b[4][3 * n] = g[2], b[4][3 * n + 2] = g[0];
          b[5][3 * n + 1] = g[2], b[5][3 * n + 2] = g[1];
        }
        double db[6][60];
        for (int r = 0; r < 6; ++r)
          for (int j = 0; j < 60; ++j) {
            double s = 0.0;
            for (int c = 0; c < 6; ++c) s += d[r + 6 * c] * b[c][j];
            db[r][j] = s;
          }
        for (int j = 0; j < 60; ++j)
          for (int i = 0; i < 60; ++i) {
            double s = 0.0;
            for (int r = 0; r < 6; ++r) s += b[r][i] * db[r][j];
            // Column-major storage, with both triangles filled, so the comparison in BM_StifLin
            // can run over all 3600 entries.
            k[i + 60 * j] += w * det * s;
          }
      }
}

void BM_StifLin(benchmark::State& state, std::string_view opt) {
  const auto& el = elements();
  std::vector<double> k(3600), ref(3600);
  size_t i = 0;
  for (auto _ : state) {
    IHEX_STIF_LIN(opt, el[i].data(), 3.0e7, 0.2, k.data());
    benchmark::DoNotOptimize(k.data());
    i = (i + 1) % el.size();
  }
  // The anchor on the same elements in the same run, and the largest difference.
  double diff = 0.0, big = 0.0;
  // These passes run after the benchmark loop has ended, so they don't enter its reported time.
  // The counters come from them alone: one pass over the 64 elements for each side.
  const auto t0 = std::chrono::steady_clock::now();
  for (const Coords& x : el) naive(opt, x.data(), 3.0e7, 0.2, ref.data());
  const auto t1 = std::chrono::steady_clock::now();
  for (const Coords& x : el) IHEX_STIF_LIN(opt, x.data(), 3.0e7, 0.2, k.data());
  const auto t2 = std::chrono::steady_clock::now();
  for (const Coords& x : el) {
    // Both matrices are computed again because the timed passes overwrite k and ref at each
    // element, and the comparison needs the pair for the same element.
    IHEX_STIF_LIN(opt, x.data(), 3.0e7, 0.2, k.data());
    naive(opt, x.data(), 3.0e7, 0.2, ref.data());
    for (int j = 0; j < 3600; ++j) diff = std::max(diff, std::fabs(k[j] - ref[j])), big = std::max(big, std::fabs(ref[j]));
  }
  const double tn = std::chrono::duration<double>(t1 - t0).count(), tk = std::chrono::duration<double>(t2 - t1).count();
  state.counters["us_per_element"] = 1e6 * tk / el.size();
  state.counters["naive_us_per_element"] = 1e6 * tn / el.size();
  // A value above 1 means the kernel is faster than the triple loop; 4 would mean a quarter of its
  // time.
  state.counters["naive_ratio"] = tn / tk;
  // The largest difference over all elements is divided by the largest reference entry, not entry
  // by entry, so rounding in entries near zero doesn't dominate.
  state.counters["max_rel_diff"] = diff / big;
}
BENCHMARK_CAPTURE(BM_StifLin, REDU, "REDU");
BENCHMARK_CAPTURE(BM_StifLin, FULL, "FULL");

// One element in 4 sections (the four lines of Gauss points along zeta), 10 slices each, 30
// rebar and 30 tendon layers per section; isotropic concrete.
struct MemorySections : IhexSectionSource {
  SectionCurRecord cur = SectionCurRecord::initial();
  // Sections are numbered from 1, so slot 0 stays unused and slots 1 to 4 hold the records.
  std::array<GsecRec, 5> gsec{};
  std::vector<RlayRec> rlay;
  std::vector<TlayRec> tlay;
  int current = 0;
  void design_section(int nsec, std::string_view) override {
    current = nsec;
    cur.set_i(SectionCurRecord::kFSection, nsec);
    SECTION_CUR() = cur;
    RLAY_SEC().rec = rlay;
    // The counts must match the 30 records of each kind that lay_model puts in the vectors.
    RLAY_SEC().count = 30;
    TLAY_SEC().rec = tlay;
    TLAY_SEC().count = 30;
  }
  void step_section(std::string_view, int, int, std::string_view) override {}
  // Returning f unchanged makes the step index equal to the section number, so it can index gsec
  // directly.
  int step_index(std::string_view, int f, int) override { return f; }
  void olc_section(std::string_view, int f, int, std::string_view) override { olc().gsec = gsec[static_cast<size_t>(f)]; }
  void olc_section_number(int n, std::string_view) override { olc().gsec = gsec[static_cast<size_t>(n)]; }
};

MemorySections& lay_model() {
  static MemorySections m;
  static bool done = false;
  // The benchmark library may enter a benchmark function several times. Without this guard each
  // entry would reopen the units and append the materials and layers again.
  if (done) return m;
  done = true;
  plat::OpenSpec req;
  req.status = plat::OpenStatus::Scratch;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Direct;
  // 24 words are the 4 header words and 20 node numbers of the record written below.
  req.recl_words = 24;
  plat::unit_open(NLI_GELMT, req);
  req.recl_words = INIST_WORDS;
  plat::unit_open(NLI_INIST, req);
  const Coords& x = elements()[3];
  std::array<int32_t, 24> rec{1, 1, 20, 20};
  // Node k + 1 takes its coordinates from NODC[3k] to NODC[3k + 2], so the numbering follows the
  // order of kXi, kEta and kZeta.
  for (int k = 0; k < 20; ++k) rec[4 + k] = k + 1;
  plat::unit_write_rec(NLI_GELMT, 1, rec.data(), sizeof rec);
  std::vector<float> fs(160, 0.0f);
  for (int s = 1; s <= 4; ++s) plat::unit_write_rec(NLI_INIST, s, fs.data(), sizeof(float) * fs.size());
  YQ_MODEL().NODC.assign(x.begin(), x.end());
  EQ_SYS().LDIS.assign(60, 0.0);
  for (int i = 0; i < 60; ++i) EQ_SYS().LDIS[i] = 1e-5 * std::sin(0.7 * i);
  YQ_MODEL().MISO.push_back(MisoRec{3.0e7f, 0.2f, 0.0f, 0.0f, 0.0f});
  // The second word is the number of sections and the next four are their numbers, 1 to 4, which
  // must match the gsec slots and the INIST records.
  NL_ELM().assign({3, 4, 1, 2, 3, 4, 0, 0, 1, 1});
  rmpnl_table().ini(2);
  RmpnlRec r = RmpnlRec::defaults();
  r.set_i(RmpnlRec::ID, 1);
  rmpnl_table().append(r, 2);
  tmpnl_table().ini(2);
  TmpnlRec t = TmpnlRec::defaults();
  t.set_i(TmpnlRec::ID, 1);
  tmpnl_table().append(t, 2);
  m.cur.set_text(SectionCurRecord::kPart, 8, "P");
  const int lines[4][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};
  for (int s = 1; s <= 4; ++s) {
    GsecRec& g = m.gsec[static_cast<size_t>(s)];
    g.make_blank();
    g.set_wi(GsecRec::NELEM, 1);
    g.set_wi(GsecRec::ELEM_INT, 1);
    g.set_wi(35, 10);
    // The depth range -0.3 to 0.3 follows the brick's zeta half-height of 0.3, and word 1481 below
    // holds the matching thickness of 0.6.
    g.set_wf(55, -0.3f);
    g.set_wf(56, 0.3f);
    g.set_wi(88, s);
    g.set_wi(91, lines[s - 1][0]);
    g.set_wi(114, lines[s - 1][1]);
    g.set_wf(1481, 0.6f);
    const float ax[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) g.set_wf(1504 + i, ax[i]);
  }
  for (int i = 0; i < 30; ++i) {
    RlayRec rl{};
    rl.set_i(RlayRec::kMaterial, 1);
    rl.set_f(10, 1e-3f);
    // The layers run from -0.29 to -0.29 + 29 * 0.02 = 0.29, inside the section depth; the tendons
    // below end at -0.28 + 29 * 0.019 = 0.271.
    rl.set_f(RlayRec::kX3, -0.29f + 0.02f * i);
    rl.set_f(13, i % 2 ? 1.0f : 0.0f);
    rl.set_f(14, i % 2 ? 0.0f : 1.0f);
    m.rlay.push_back(rl);
    TlayRec tl{};
    tl.set_i(TlayRec::MAT, 1);
    tl.set_i(TlayRec::ZERO, 1);
    tl.set_f(TlayRec::AREA, 5e-4f);
    tl.set_f(TlayRec::EP0, 2e-3f);
    tl.set_f(TlayRec::X3, -0.28f + 0.019f * i);
    tl.set_f(TlayRec::C, 0.6f);
    // C and S must form a unit pair: 0.36 + 0.64 = 1.
    tl.set_f(TlayRec::S, 0.8f);
    tl.set_f(TlayRec::TB, 0.05f);
    m.tlay.push_back(tl);
  }
  // The source is a function-local static, so the pointer stays valid for the rest of the run.
  set_ihex_section_source(&m);
  return m;
}

void BM_StifLay(benchmark::State& state) {
  lay_model();
  IHEX_LAY_ASSEMBLY(state.range(0) != 0);
  std::vector<double> k(3600);
  for (auto _ : state) {
    IHEX_STIF_LAY(0, 1, 2, k.data());
    benchmark::DoNotOptimize(k.data());
  }
  // Keeping is a global setting, so it is switched off again before another benchmark or
  // repetition starts.
  IHEX_LAY_ASSEMBLY(false);
}
BENCHMARK(BM_StifLay)->Arg(1)->Arg(0)->ArgName("kept");

void BM_AccLoad(benchmark::State& state) {
  const auto& el = elements();
  std::array<double, 60> v{}, f{};
  // Only the third component of each node is set, giving the same value along z at all 20 nodes.
  for (int k = 0; k < 20; ++k) v[3 * k + 2] = -25.0;
  size_t i = 0;
  for (auto _ : state) {
    IHEX_ACC_LOAD(el[i].data(), v.data(), f.data());
    benchmark::DoNotOptimize(f.data());
    i = (i + 1) % el.size();
  }
}
BENCHMARK(BM_AccLoad);

void BM_Eps0Load(benchmark::State& state) {
  const auto& el = elements();
  const float eps[8] = {1e-4f, 1e-4f, 2e-4f, 2e-4f, 1e-4f, 1e-4f, 2e-4f, 2e-4f};
  std::array<double, 60> f{};
  size_t i = 0;
  for (auto _ : state) {
    IHEX_EPS0_LOAD(el[i].data(), eps, 3.0e7, 0.2, f.data());
    benchmark::DoNotOptimize(f.data());
    i = (i + 1) % el.size();
  }
}
BENCHMARK(BM_Eps0Load);

void BM_Trac(benchmark::State& state) {
  const Coords& x = elements()[5];
  // This replaces the coordinates that lay_model stored for the layered element, and lay_model
  // fills them only once. BM_StifLay therefore has to stay registered ahead of this benchmark.
  YQ_MODEL().NODC.assign(x.begin(), x.end());
  int32_t rec[24] = {1, 1, 20, 20}, nodes[8];
  for (int k = 0; k < 20; ++k) rec[4 + k] = k + 1;
  const double p[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  double tv[48] = {}, f1[24], f2[24];
  for (auto _ : state) {
    IHEX_TRAC(6, 1, 1, p, p, rec, tv, nodes, f1, f2);
    benchmark::DoNotOptimize(f1);
  }
}
BENCHMARK(BM_Trac);

}  // namespace

BENCHMARK_MAIN();
