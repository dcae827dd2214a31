// The internal forces IHEX_RLOA, run per solid element, iteration and load-factor step, on
// 20,000 layered hexahedra (4 sections of 10 concrete points, 8 rebar and 2 tendon layers each,
// CMPNL concrete) and 20,000 plain ones, with the node forces IHEX_NFOR of the layered ones.
// Each benchmark sweeps its elements one call per iteration and reports calls per second, the
// median and 95th percentile of a call, the records read per call (read system calls of the
// process from /proc/self/io, and the section records handed out by the section source), and
// the heap allocations per call (target 0). The anchors, on the same elements in the same run:
//   plain:   a bare IHEX_STIF_LIN "REDU" and K U from the coordinates and displacements in
//            memory (ratio_vs_anchor);
//   layered: the same points' law calls alone, the very CMPNL_STR, RMPNL_STR and TMPNL_STR calls
//            IHEX_RLOA makes (sets, zones, strains less free strains, reference strains), checked
//            by rebuilding IHEX_RLOA's vector from their stresses (anchor_rel_diff), timed
//            in windows between the sweep's chunks of calls; frame_and_io_over_laws: the rest
//            of the call over the laws, the median over the windows, target below 2.
// The element records (unit 45) and the free strains (INIST.NLI) are real direct-access files;
// the design sections come from an in-memory source that copies records of the project files'
// sizes into SECTION_CUR, RLAY_SEC, TLAY_SEC and GSEC_REC, as GET_DSEC and GET_GSEC_PFH would.
// Every element has sections of its own (a layered element four, a stack of two four), so a
// sweep that holds its sections (IHEX_RLOA_HOLD, as the solver's and the stages' sweeps do)
// still takes each section once; the layered and the stacked cases run held and not held.
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench/bench_util.h"
#include "tests/support/proc_io.h"
#include "platform/units.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_forces.h"
#include "program/elements/ihex_frame.h"
#include "program/elements/ihex_sections.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/tmpnl.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/femodel/solver_model.h"

namespace {

std::atomic<long long>& g_allocs = benchmem::news();

}  // namespace

BENCH_COUNTING_NEW

namespace {

using namespace ktr;

constexpr int kLayered = 20000, kPlain = 20000, kStacked = 20000;
// The stacked elements follow the plain ones: stacks of two, each stack crossed by sections of
// its own (design sections 5 on, four per stack).
constexpr int kStackBase = kLayered + kPlain;
constexpr double kXi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kEta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
constexpr double kZeta[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// The sections 1 to 4 are the templates of Gauss lines 1 to 4; sections 5 on belong to the
// stacks: section 5 + 4 S + l - 1 runs along Gauss line l of the two elements of stack S
// (z -0.5..0 and 0..0.5 of a section 1.0 thick), with the layers of both. After them come the
// layered elements' own: section kLayeredSections + 4 (e - 1) + l along Gauss line l of layered
// element e, holding the element alone (its whole depth).
constexpr int kStackSections = 4 + 2 * kStacked;
constexpr int kLayeredSections = kStackSections;
constexpr int kSections = kLayeredSections + 4 * kLayered;
struct Sections : IhexSectionSource {
  SectionCurRecord cur = SectionCurRecord::initial();
  std::array<GsecRec, 5> gsec{}, gsec2{};
  std::vector<RlayRec> rlay, rlay2;
  std::vector<TlayRec> tlay, tlay2;
  long reads = 0;
  void design_section(int nsec, std::string_view) override {
    ++reads;
    cur.set_i(SectionCurRecord::kFSection, nsec);
    cur.set_i(SectionCurRecord::kOlcSection, nsec);
    SECTION_CUR() = cur;
    const bool st = nsec > 4 && nsec <= kStackSections;
    RLAY_SEC().rec = st ? rlay2 : rlay;
    RLAY_SEC().count = static_cast<int>(RLAY_SEC().rec.size());
    TLAY_SEC().rec = st ? tlay2 : tlay;
    TLAY_SEC().count = static_cast<int>(TLAY_SEC().rec.size());
  }
  void step_section(std::string_view, int, int, std::string_view) override {}
  int step_index(std::string_view, int f, int) override { return f; }
  void olc_section(std::string_view, int f, int, std::string_view) override { olc_section_number(f, {}); }
  void olc_section_number(int n, std::string_view) override {
    ++reads;
    if (n > kLayeredSections) {
      const int e = (n - kLayeredSections - 1) / 4 + 1, line = (n - kLayeredSections - 1) % 4 + 1;
      olc().gsec = gsec[static_cast<size_t>(line)];
      olc().gsec.set_wi(GsecRec::FSEC, n);
      olc().gsec.set_wi(GsecRec::ELEM_INT, e);
      return;
    }
    if (n > 4) {
      const int stack = (n - 5) / 4, line = (n - 5) % 4 + 1;
      olc().gsec = gsec2[static_cast<size_t>(line)];
      olc().gsec.set_wi(GsecRec::FSEC, n);
      olc().gsec.set_wi(GsecRec::ELEM_INT, kStackBase + 2 * stack + 1);
      olc().gsec.set_wi(GsecRec::ELEM_INT + 1, kStackBase + 2 * stack + 2);
      return;
    }
    olc().gsec = gsec[static_cast<size_t>(n)];
  }
};

Sections& model() {
  static Sections m;
  static bool done = false;
  if (done) return m;
  done = true;
  plat::OpenSpec req;
  req.status = plat::OpenStatus::Scratch;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Direct;
  req.recl_words = 24;
  plat::unit_open(NLI_GELMT, req);
  req.recl_words = INIST_WORDS;
  plat::unit_open(NLI_INIST, req);
  const int nelm = kLayered + kPlain + kStacked;
  YqModel& ym = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  ym.NODC.resize(static_cast<size_t>(nelm) * 60);
  q.LDIS.resize(ym.NODC.size());
  q.DLOA.assign(ym.NODC.size(), 0.0);
  NL_ELM().assign(static_cast<size_t>(nelm) * 10, 0);
  ym.MISO.push_back(MisoRec{3.3e7f, 0.2f, 0.0f, 0.0f, 0.0f});
  for (int e = 1; e <= nelm; ++e) {
    // Boxes 1.0 x 0.8 x 0.5, a little distorted, each with nodes of its own.
    const double s = 0.02 * (e % 5), ox = 1.1 * (e % 97), oy = 0.9 * (e / 97);
    std::array<int32_t, 24> rec{e, e, 20, 20};
    for (int k = 0; k < 20; ++k) {
      const size_t n = static_cast<size_t>(20 * (e - 1) + k);
      rec[static_cast<size_t>(4 + k)] = static_cast<int32_t>(n + 1);
      const double a = kXi[k], b = kEta[k], c = kZeta[k];
      double* x = &ym.NODC[3 * n];
      x[0] = ox + 0.5 * (a + 1) + s * b * c;
      x[1] = oy + 0.4 * (b + 1) + 0.5 * s * a;
      x[2] = 0.25 * (c + 1) + 0.5 * s * a * b;
      double* u = &q.LDIS[3 * n];
      u[0] = -3e-4 * x[0] + 1e-4 * x[1];
      u[1] = -1e-4 * x[1] + 2e-5 * x[2];
      u[2] = 5e-5 * x[2];
    }
    plat::unit_write_rec(NLI_GELMT, e, rec.data(), sizeof rec);
    int32_t* w = &NL_ELM()[static_cast<size_t>(10 * (e - 1))];
    w[0] = 3;
    w[9] = 1;
    if (e <= kLayered) {
      w[1] = 4;
      for (int sct = 1; sct <= 4; ++sct) w[1 + sct] = kLayeredSections + 4 * (e - 1) + sct;
      w[6] = 1;
      w[8] = 1;
    } else if (e > kStackBase) {
      const int stack = (e - kStackBase - 1) / 2;
      w[1] = 4;
      for (int l = 1; l <= 4; ++l) w[1 + l] = 5 + 4 * stack + l - 1;
      w[6] = 1;
      w[8] = (e - kStackBase - 1) % 2 + 1;
    }
  }
  std::vector<float> fs(160, 0.0f);
  for (int k = 0; k < 160; ++k) fs[static_cast<size_t>(k)] = 1.0e-5f * float(k % 7);
  for (int sct = 1; sct <= kSections; ++sct)
    plat::unit_write_rec(NLI_INIST, sct, fs.data(), sizeof(float) * fs.size());
  cmpnl_table().ini(2);
  CmpnlRec cr = CmpnlRec::defaults();
  cmpnl_from_fcm(cr, 48000.0);
  cr.set_f(CmpnlRec::FTM, 3000.0f);
  cmpnl_table().append(cr, 2);
  rmpnl_table().ini(2);
  RmpnlRec r = RmpnlRec::defaults();
  r.set_i(RmpnlRec::ID, 1);
  rmpnl_table().append(r, 2);
  tmpnl_table().ini(2);
  TmpnlRec t = TmpnlRec::defaults();
  t.set_i(TmpnlRec::ID, 1);
  tmpnl_table().append(t, 2);
  m.cur.set_text(SectionCurRecord::kPart, 8, "P");
  m.cur.set_i(SectionCurRecord::kCmpnlSet, 1);
  m.cur.set_f(SectionCurRecord::kThicknessCoef, 1.0f);
  m.cur.set_f(SectionCurRecord::kRelayValues, 0.06f);
  m.cur.set_f(SectionCurRecord::kRelayValues + 1, 0.06f);
  const int lines[4][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};
  for (int sct = 1; sct <= 4; ++sct) {
    GsecRec& g = m.gsec[static_cast<size_t>(sct)];
    g.make_blank();
    g.set_wi(GsecRec::KIND, 1);
    g.set_wtext(GsecRec::PART, 8, "P");
    g.set_wi(GsecRec::FSEC, sct);
    g.set_wi(GsecRec::HSEC, 1);
    g.set_wi(GsecRec::NELEM, 1);
    g.set_wi(35, 10);
    g.set_wf(55, -0.25f);
    g.set_wf(56, 0.25f);
    g.set_wi(88, sct);
    g.set_wi(91, lines[sct - 1][0]);
    g.set_wi(114, lines[sct - 1][1]);
    g.set_wf(1481, 0.5f);
    const float ax[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) g.set_wf(1504 + i, ax[i]);
    // The stacks' sections: two elements of ten points each, offsets 0 and 10.
    GsecRec& g2 = m.gsec2[static_cast<size_t>(sct)];
    g2 = g;
    g2.set_wi(GsecRec::NELEM, 2);
    g2.set_wf(1481, 1.0f);
    for (int p = 1; p <= 2; ++p) {
      g2.set_wi(33 + 2 * p, 10);
      g2.set_wi(34 + 2 * p, 10 * (p - 1));
      g2.set_wf(53 + 2 * p, -0.5f + 0.5f * float(p - 1));
      g2.set_wf(54 + 2 * p, 0.5f * float(p - 1));
      g2.set_wi(45 + 46 * p, lines[sct - 1][0]);
      g2.set_wi(68 + 46 * p, lines[sct - 1][1]);
    }
  }
  for (int i = 0; i < 8; ++i) {
    RlayRec rl{};
    rl.set_i(RlayRec::kMaterial, 1);
    rl.set_f(10, 7.85e-4f);
    rl.set_f(RlayRec::kX3, i < 4 ? -0.2f + 0.01f * i : 0.17f + 0.01f * i);
    rl.set_f(13, i % 2 ? 1.0f : 0.0f);
    rl.set_f(14, i % 2 ? 0.0f : 1.0f);
    m.rlay.push_back(rl);
  }
  for (int i = 0; i < 2; ++i) {
    TlayRec tl{};
    tl.set_i(TlayRec::MAT, 1);
    tl.set_i(TlayRec::ZERO, 1);
    tl.set_f(TlayRec::AREA, 1.5e-3f);
    tl.set_f(TlayRec::EP0, 4e-3f);
    tl.set_f(TlayRec::X3, -0.1f + 0.2f * i);
    tl.set_f(TlayRec::C, 0.8f);
    tl.set_f(TlayRec::S, 0.6f);
    tl.set_f(TlayRec::TB, 0.02f);
    m.tlay.push_back(tl);
  }
  // The stacks' layers: each element's own, moved to its half of the section.
  for (float dz : {-0.25f, 0.25f}) {
    for (RlayRec r : m.rlay) {
      r.set_f(RlayRec::kX3, r.word_f(RlayRec::kX3) + dz);
      m.rlay2.push_back(r);
    }
    for (TlayRec t : m.tlay) {
      t.set_f(TlayRec::X3, t.word_f(TlayRec::X3) + dz);
      m.tlay2.push_back(t);
    }
  }
  set_ihex_section_source(&m);
  return m;
}

using testsupport::read_calls;

// One timed sweep per element: per-call times, then the counters. After every `chunk` calls
// (0: never) `between` runs outside the benchmark's timing; the per-call times come back in
// call order.
template <class F, class G>
std::vector<double> sweep(benchmark::State& state, int first, int count, F&& call, int chunk, G&& between) {
  Sections& m = model();
  std::vector<double> t;
  t.reserve(1 << 20);
  call(first);   // the kernels' one-time set-up (their location texts) is not a per-call cost
  const long reads0 = read_calls(), src0 = m.reads, a0 = g_allocs;
  int i = 0;
  long done = 0;
  for (auto _ : state) {
    const int e = first + i;
    const auto t0 = std::chrono::steady_clock::now();
    call(e);
    const auto t1 = std::chrono::steady_clock::now();
    if (t.size() < t.capacity()) t.push_back(std::chrono::duration<double>(t1 - t0).count());
    i = (i + 1) % count;
    if (chunk > 0 && ++done % chunk == 0) {
      state.PauseTiming();
      between();
      state.ResumeTiming();
    }
  }
  const double n = static_cast<double>(state.iterations());
  const long allocs = g_allocs - a0;
  const long reads = read_calls() - reads0;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / n;
  state.counters["read_syscalls_per_call"] = static_cast<double>(reads) / n;
  state.counters["section_records_per_call"] = static_cast<double>(m.reads - src0) / n;
  // One more sweep from a zero DLOA: a 32-bit FNV-1a hash of its bits, equal between two builds
  // exactly when every entry is bitwise the same.
  std::vector<double>& dl = EQ_SYS().DLOA;
  std::fill(dl.begin(), dl.end(), 0.0);
  for (int e = first; e < first + count; ++e) call(e);
  uint32_t h = 2166136261u;
  for (double v : dl) {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    for (unsigned char c : b) h = (h ^ c) * 16777619u;
  }
  state.counters["dloa_hash"] = double(h);
  std::vector<double> sorted = t;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    state.counters["median_us"] = 1e6 * sorted[sorted.size() / 2];
    state.counters["p95_us"] = 1e6 * sorted[sorted.size() * 95 / 100];
  }
  return t;
}
template <class F>
void sweep(benchmark::State& state, int first, int count, F&& call) {
  sweep(state, first, count, std::forward<F>(call), 0, [] {});
}

double median_of(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Seconds per element of the bare stiffness and K U on the coordinates and displacements in
// memory.
double plain_anchor(int first, int count) {
  static double k[3600], f[60];
  std::vector<double> per;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int e = first; e < first + count; ++e) {
      const double* x = &YQ_MODEL().NODC[static_cast<size_t>(60 * (e - 1))];
      const double* u = &EQ_SYS().LDIS[static_cast<size_t>(60 * (e - 1))];
      IHEX_STIF_LIN("REDU", x, 3.3e7, double(0.2f), k);
      for (int r = 0; r < 60; ++r) f[r] = 0.0;
      for (int c = 0; c < 60; ++c)
        for (int r = 0; r < 60; ++r) f[r] += k[r + 60 * c] * u[c];
      benchmark::DoNotOptimize(f);
    }
    const auto t1 = std::chrono::steady_clock::now();
    per.push_back(std::chrono::duration<double>(t1 - t0).count() / count);
  }
  return median_of(per);
}

// The law calls of a layered element, as IHEX_RLOA makes them outside the stages: the same
// sets, zones and strains (the layers' strains less their free strains, a tendon's reference
// strain its free strain's negative, the concrete strains less the points' free strains), gathered
// once for the first elements through the frame's own steps; then the laws alone are timed. The
// gathered calls are checked: their stresses, put through the frame's weights and element vector,
// must give the very vector IHEX_RLOA subtracts from DLOA (anchor_rel_diff, the largest difference
// over the largest entry).
struct LawCall {
  int kind = 0;   // 0 concrete (CMPNL_STR), 1 rebar (RMPNL_STR), 2 tendon (TMPNL_STR)
  int set = 0, zone = 0;
  float ep = 0.0f, eps = 0.0f;
  Vec6 strain{};
};
struct LawInputs {
  std::vector<LawCall> calls;
};
std::vector<LawInputs> gather_laws(int first, int count, double& laws_per_call, double& rel_diff) {
  const ihex::Kernel k("bench");
  std::vector<LawInputs> in(static_cast<size_t>(std::min(count, 2000)));
  rel_diff = 0.0;
  for (size_t i = 0; i < in.size(); ++i) {
    const int e = static_cast<int>(i) + first;
    ihex::ElementData d;
    ihex::read_element_data(k, e, true, d);
    double fr[60] = {}, fc[60] = {};
    std::vector<LawCall>& calls = in[i].calls;
    for (int sct = 1; sct <= 4; ++sct) {
      ihex::Crossing c;
      float fs[160] = {};
      ihex::begin_section(k, e, ihex::nl_elm(e, 2 + sct, "bench"), false, true, false, fs, c);
      ihex::GaussLine line(k, d, c);
      ihex::for_each_layer(line, {0.0f, 1}, [&](bool tendon, int j, float a, float, int set,
                                                   const ihex::LayerFrame& lf, const ihex::Point& pt) {
        const float ep = tendon ? TLAY_SEC().rec[static_cast<size_t>(j)].word_f(TlayRec::EP0) : 0.0f;
        const float free = fs[(tendon ? 130 : 100) + j];
        double eps[6];
        ihex::strain_at(pt, d.u, eps);
        const float ecur = float(ihex::along(lf, eps) - double(free));
        LawCall ref, cur;
        ref.kind = cur.kind = tendon ? 2 : 1;
        ref.set = cur.set = set;
        ref.ep = cur.ep = ep;
        ref.eps = tendon ? 0.0f - free : 0.0f;
        cur.eps = ecur;
        std::array<float, 3> r0{}, r1{};
        if (tendon) {
          TMPNL_STR(set, ep, ref.eps, r0);
          TMPNL_STR(set, ep, cur.eps, r1);
        } else {
          RMPNL_STR(set, ref.eps, r0);
          RMPNL_STR(set, cur.eps, r1);
        }
        calls.push_back(ref);
        calls.push_back(cur);
        ihex::add_layer_vector(pt, lf, double(r1[0]) - double(r0[0]), ihex::layer_weight(a, pt.detj, c.h), fr);
      });
      ihex::for_each_concrete_point(line, [&](int j, float, int zone, const ihex::Point& pt, float w) {
        double el[6];
        ihex::concrete_strain(pt, c, d.u, fs, j, el);
        LawCall cc;
        cc.set = c.cmpnl;
        cc.zone = zone;
        for (int r = 0; r < 6; ++r) cc.strain[static_cast<size_t>(r)] = 0.0 + el[r];
        calls.push_back(cc);
        Vec6 sg{};
        CMPNL_STR(cc.set, zone, cc.strain, sg);
        double ds[6], gl[6];
        for (int r = 0; r < 6; ++r) ds[r] = sg[static_cast<size_t>(r)];
        ihex::to_global(c.ts, ds, gl);
        ihex::add_element_vector(pt, gl, w, fc);
      });
    }
    if (i < 50) {
      // IHEX_RLOA's own vector of this element, from DLOA.
      std::vector<double>& dl = EQ_SYS().DLOA;
      double keep[60];
      for (int n = 0; n < 20; ++n)
        for (int a = 0; a < 3; ++a) {
          double& g = dl[static_cast<size_t>(3 * (d.rec[4 + n] - 1) + a)];
          keep[3 * n + a] = g;
          g = 0.0;
        }
      IHEX_RLOA(0, e);
      double big = 0.0, diff = 0.0;
      for (int n = 0; n < 20; ++n)
        for (int a = 0; a < 3; ++a) {
          double& g = dl[static_cast<size_t>(3 * (d.rec[4 + n] - 1) + a)];
          const double mine = fr[3 * n + a] + fc[3 * n + a], theirs = -g;
          big = std::max(big, std::fabs(theirs));
          diff = std::max(diff, std::fabs(mine - theirs));
          g = keep[3 * n + a];
        }
      rel_diff = std::max(rel_diff, big > 0.0 ? diff / big : diff);
    }
  }
  laws_per_call = double(in[0].calls.size());
  return in;
}

// Seconds per element of the gathered law calls alone, one pass over the elements.
double time_laws(const std::vector<LawInputs>& in) {
  std::array<float, 3> r{};
  Vec6 s{};
  const auto t0 = std::chrono::steady_clock::now();
  for (const LawInputs& li : in) {
    for (const LawCall& lc : li.calls) {
      if (lc.kind == 0) {
        CMPNL_STR(lc.set, lc.zone, lc.strain, s);
        benchmark::DoNotOptimize(s);
      } else if (lc.kind == 1) {
        RMPNL_STR(lc.set, lc.eps, r);
        benchmark::DoNotOptimize(r);
      } else {
        TMPNL_STR(lc.set, lc.ep, lc.eps, r);
        benchmark::DoNotOptimize(r);
      }
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(in.size());
}

// A sweep of elements with sections against their law calls alone. The laws are timed in
// windows between the sweep's chunks of calls (one pass over the gathered elements after
// each chunk of as many calls), so that both sides of a window share the machine's state of
// the moment: frame_and_io_over_laws is the median over the windows of (the median call of
// the chunk - the laws per element) / the laws per element, laws_us the median of the laws.
template <class F>
void layered_sweep(benchmark::State& state, int first, int count, F&& call) {
  double laws = 0.0, rel = 0.0;
  const std::vector<LawInputs> in = gather_laws(first, count, laws, rel);
  std::vector<double> per_law;
  per_law.reserve(static_cast<size_t>(count / static_cast<int>(in.size())) + 1);
  const int chunk = static_cast<int>(in.size());
  const std::vector<double> t = sweep(state, first, count, std::forward<F>(call), chunk,
                                      [&] { per_law.push_back(time_laws(in)); });
  std::vector<double> ratios;
  for (size_t w = 0; w < per_law.size() && (w + 1) * in.size() <= t.size(); ++w) {
    std::vector<double> c(t.begin() + static_cast<long>(w * in.size()), t.begin() + static_cast<long>((w + 1) * in.size()));
    const double med = median_of(c);
    ratios.push_back((med - per_law[w]) / per_law[w]);
  }
  state.counters["laws_us"] = per_law.empty() ? 0.0 : 1e6 * median_of(per_law);
  state.counters["law_calls_per_call"] = laws;
  state.counters["anchor_rel_diff"] = rel;
  state.counters["frame_and_io_over_laws"] = ratios.empty() ? 0.0 : median_of(ratios);
  state.counters["windows"] = static_cast<double>(ratios.size());
}

void BM_RloaPlain(benchmark::State& state) {
  model();
  const double anchor = plain_anchor(kLayered + 1, kPlain);
  sweep(state, kLayered + 1, kPlain, [](int e) { IHEX_RLOA(0, e); });
  const double per = state.counters["median_us"] * 1e-6;
  state.counters["anchor_us"] = 1e6 * anchor;
  state.counters["ratio_vs_anchor"] = per / anchor;
}
BENCHMARK(BM_RloaPlain)->Iterations(kPlain);

// Held (1) as the solver's and the stages' sweeps hold their sections, or not (0); each element's
// sections are its own, so a held sweep takes every section once as well, and its element records
// come a block at a time.
void BM_RloaLayered(benchmark::State& state) {
  model();
  const bool hold = state.range(0) != 0;
  layered_sweep(state, 1, kLayered, [hold](int e) {
    if (hold && e == 1) IHEX_RLOA_HOLD(1);
    IHEX_RLOA(0, e);
  });
  IHEX_RLOA_HOLD(0);
}
BENCHMARK(BM_RloaLayered)->Arg(0)->Arg(1)->Iterations(kLayered);

// The stacks of two, each sweep reading every section and element record (held: 0) or holding
// them over the sweep (held: 1, IHEX_RLOA_HOLD), so the second element of a stack takes its
// sections from the first and the element records come a block at a time. As a caller does,
// each sweep of the elements takes the hold anew at its first element (dropping what the last
// sweep held).
void BM_RloaStacked(benchmark::State& state) {
  model();
  const bool hold = state.range(0) != 0;
  layered_sweep(state, kStackBase + 1, kStacked, [hold](int e) {
    if (hold && e == kStackBase + 1) IHEX_RLOA_HOLD(1);
    IHEX_RLOA(0, e);
  });
  IHEX_RLOA_HOLD(0);
  state.counters["held_kb"] = hold ? double(ihex::held_bytes()) / 1024.0 : 0.0;
}
BENCHMARK(BM_RloaStacked)->Arg(0)->Arg(1)->Iterations(kStacked);

void BM_NforLayered(benchmark::State& state) {
  model();
  static double f[60];
  sweep(state, 1, kLayered, [](int e) {
    IHEX_NFOR(0, e, f);
    benchmark::DoNotOptimize(f);
  });
}
BENCHMARK(BM_NforLayered)->Iterations(kLayered);

}  // namespace

BENCHMARK_MAIN();
