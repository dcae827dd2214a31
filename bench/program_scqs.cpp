// The layered 8-node shell on 20,000 elements (a grid of 200 x 100, 60,601 nodes) with four
// design sections each (80,000 sections, N_LAY=40, 8 rebar layers), on real files: an OLC-file
// made through the section generator's model source, a DEC-file, a KLN file attached through
// RFILE and the card files of the analysis. Each figure against its anchor in the same run:
//   SCQS_STIF (one call, every section)  vs  the raw read and write of the same DEC records;
//     sections per second, the share of GET_DSEC + PUT_DSEC in the call (dec_io_share) and
//     their cost against the raw records (dec_io_vs_raw);
//   SCQS_LOAD, kind 1 (thermal) and kind 2 (water pressure)  vs  the same element loop with the
//     node sums in memory (the cards written from memory): file_pairs_ratio (target below 3);
//     also the eight read-write pairs per element alone against the in-memory node sum of the
//     same element vectors (pairs_vs_sum);
//   heap allocations per call of SCQS_STIF and SCQS_LOAD (target 0).
//   --elements=N  a model of N elements (a multiple of 100; default 20000).
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "felib/drevel.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/analysis/scqs.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_readers.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/templ.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
#include "tests/program/projectfiles/olc_model_source.h"

namespace {
// A reference to the counter that the counting operator new raises; the benchmarks read it before
// and after a call and keep the difference.
std::atomic<long long>& g_allocs = benchmem::news();
}  // namespace

// The unnamed namespace is closed around this macro because replacement allocation functions must
// stand in the global namespace.
BENCH_COUNTING_NEW

namespace {

using namespace ktr;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Set by main before the benchmarks run. setup() and grid() both read it, so a change after setup
// would leave the files and tables with another grid than grid() returns.
long g_elements = 20000;
// kRebar sizes the DEC rebar table, the counter nrl and the current section's layers, which have
// to agree.
constexpr int kRebar = 8, kSlices = 40;
constexpr float kThick = 0.3f, kSize = 0.5f;
// Empty until setup() has made the folder; main takes that as the sign that there is nothing to
// remove.
std::string g_dir;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Runs an input line as the program would: the first item, cut to six characters and put in upper
// case, is the keyword by which DISPATCH is called with all the items.
void statement(const std::string& line) {
  Items items;
  items.blank_all();
  int count = 0;
  LINE_SPLIT(line, items, count);
  Word6 w(items(1).raw().substr(0, 6));
  UPCASE_KEY(6, w.span());
  DISPATCH(w, count, items, ITEM_LEN);
}

// Fixed-width text for the 73 routines, which take a length and no terminator: longer text is cut,
// shorter text is filled with blanks, so "NEW" at 8 becomes NEW and five blanks.
std::string field(std::string_view s, std::size_t n) {
  std::string f(s.substr(0, std::min(n, s.size())));
  f.resize(n, ' ');
  return f;
}

// The grid: corner nodes, then the mid-side nodes of the x edges, then those of the y edges.
struct Grid {
  // Elements along x and y. The indices i and j below count from 0, while the node and element
  // numbers count from 1.
  long nx, ny;
  long corner(long i, long j) const { return 1 + j * (nx + 1) + i; }
  // These numbers follow the last corner node. With 200 x 100 elements there are 201 * 101 = 20301
  // corners, so xmid(0, 0) is 20302.
  long xmid(long i, long j) const { return (nx + 1) * (ny + 1) + 1 + j * nx + i; }
  // The third block, after corners and x mid-sides: 20301 + 200 * 101 = 40501 nodes come before it
  // on the default grid, so ymid(0, 0) is 40502.
  long ymid(long i, long j) const { return (nx + 1) * (ny + 1) + nx * (ny + 1) + 1 + j * (nx + 1) + i; }
  long nodes() const { return (nx + 1) * (ny + 1) + nx * (ny + 1) + (nx + 1) * ny; }
  // The nodes go round the element from its lowest corner, corner and mid-side in turn. Element 1
  // of the default grid has 1, 20302, 2, 40503, 203, 20502, 202, 40502.
  std::array<long, 8> element(long e) const {
    const long i = (e - 1) % nx, j = (e - 1) / nx;
    return {corner(i, j), xmid(i, j), corner(i + 1, j), ymid(i + 1, j), corner(i + 1, j + 1), xmid(i, j + 1),
            corner(i, j + 1), ymid(i, j)};
  }
};
// Default: 20000 elements give nx = 200 and ny = 100.
Grid grid() {
  const long nx = g_elements >= 200 ? 200 : g_elements;
  return {nx, g_elements / nx};
}

// Sections of the part P: F-section e (the element), H-section 1-4 (its Gauss point).
struct Source : olc_test::TestSource {
  void generate_sections() override {
    OlcState& s = olc();
    const int k = olc_columns();
    // Reads the first part alone; setup() adds just the part P.
    const PartRecord& r = PN_OLC()[0];
    for (int f = r.wi(3); f <= r.wi(4); ++f)
      for (int h = r.wi(5); h <= r.wi(6); ++h) {
        // H runs fastest. With H from 1 to 4, F 3 and H 2 lie 2 * 4 + 1 = 9 after the part's first
        // number. The DEC-file and NL_ELM in setup() count the sections in the same order.
        const int n = r.wi(7) + (f - r.wi(3)) * (r.wi(6) - r.wi(5) + 1) + (h - r.wi(5));
        GsecRec& g = s.gsec;
        // The record is shared and filled anew for each section, so it is blanked first; otherwise
        // words not set below would keep the previous section's values.
        g.make_blank();
        g.set_wi(GsecRec::KIND, 1);
        g.set_wtext(GsecRec::PART, 8, r.name());
        g.set_wi(GsecRec::FSEC, f);
        g.set_wi(GsecRec::HSEC, h);
        g.set_wi(GsecRec::NUMBER, n);
        g.set_wi(GsecRec::SUPEL, 1);
        g.set_wi(GsecRec::NELEM, 1);
        // The section belongs to one element, whose number is the F-section number itself.
        g.set_wi(GsecRec::ELEM_INT, f);
        g.set_wf(5, 1.0f);
        g.set_wf(6, kThick);
        g.set_wi(91, h);
        g.set_wf(1481, kThick);
        const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int c = 0; c < 9; ++c) {
          g.set_wf(GsecRec::AXES + c, axes[c]);
          g.set_wf(1513 + c, axes[c]);
        }
        // Eight words for each OLC column. The buffer is shared state, so it is cleared before the
        // section is stored.
        for (int c = 0; c < 8 * k; ++c) s.folc[static_cast<std::size_t>(c)] = 0.0f;
        olc_supl_add(1);
        PUT_GSEC(n, "BENCH");
      }
  }
};
Source g_source;

// Writes the model in a fixed order: the hierarchy record, stored by itself, then table sizes,
// nodes, coordinates and elements, and a result reference before the second store. Numbers go to
// the 73 routines by address, which is why even constants are held in variables.
void write_kln(const std::string& path) {
  const Grid gr = grid();
  std::int32_t st = 0, zero = 0, one = 1;
  CLOS73(&zero, &st);
  std::string status = field("NEW", 8);
  // The trailing sizes are the lengths of the four text arguments, in the same order.
  OPEN73(&one, "", path.data(), "", status.data(), 0, path.size(), 0, status.size());
  std::int32_t a = 1, b = 1, iprint = -1;
  SRES73(&a, "TORVEN", &b, "TORVEN", &iprint, &st, 6, 6);
  // Puts the record's own length in its first word, so callers leave a 0 there: {0, 1, 1, 0, 0}
  // goes out as {5, 1, 1, 0, 0}. The vector must not be empty.
  auto put = [](const char* name, std::vector<float>& r) {
    r[0] = static_cast<float>(r.size());
    const std::string n = field(name, 8);
    std::int32_t nw = static_cast<std::int32_t>(r.size()), maxbuf = nw, s = 0;
    PRES73(n.data(), &nw, r.data(), &maxbuf, &s, n.size());
  };
  auto group = [](const char* name, std::int32_t code, std::int32_t n1) {
    const std::string n = field(name, 8);
    std::int32_t itab[3] = {n1, 0, 0}, s = 0;
    PTAB73(n.data(), itab, &code, &s, n.size());
  };
  auto store = [] {
    std::int32_t ref = 1, s = 0;
    PSEL73(&ref, &s);
    RSEL73(&s);
  };
  std::vector<float> r = {0, 1, 1, 0, 1, 1, 1, 0};
  put("HIERARCH", r);
  store();
  // The three sizes are the numbers of records the loops below write, one per node or element;
  // change them together.
  group("GNODE", 31, static_cast<std::int32_t>(gr.nodes()));
  group("GCOORD", 31, static_cast<std::int32_t>(gr.nodes()));
  group("GELMNT1", 31, static_cast<std::int32_t>(g_elements));
  r = {0, 1, 1, 0, 0};
  put("IDENT", r);
  for (long n = 1; n <= gr.nodes(); ++n) {
    // Both number words hold the same value, so nodes run 1 to nodes() without gaps. The load sums
    // rely on this when they use node numbers as array positions.
    r = {0, static_cast<float>(n), static_cast<float>(n), 6, 0};
    put("GNODE", r);
  }
  // The reverse of Grid's numbering: finds which of the three blocks n falls in and takes row and
  // column from the rest. On the default grid node 40503 is the second of the last block, which
  // gives x = 0.5 and y = 0.25.
  auto coords = [&](long n, float& x, float& y) {
    const long nc = (gr.nx + 1) * (gr.ny + 1), nxm = gr.nx * (gr.ny + 1);
    if (n <= nc) {
      x = kSize * static_cast<float>((n - 1) % (gr.nx + 1));
      y = kSize * static_cast<float>((n - 1) / (gr.nx + 1));
    } else if (n <= nc + nxm) {
      x = kSize * (static_cast<float>((n - nc - 1) % gr.nx) + 0.5f);
      y = kSize * static_cast<float>((n - nc - 1) / gr.nx);
    } else {
      x = kSize * static_cast<float>((n - nc - nxm - 1) % (gr.nx + 1));
      y = kSize * (static_cast<float>((n - nc - nxm - 1) / (gr.nx + 1)) + 0.5f);
    }
  };
  for (long n = 1; n <= gr.nodes(); ++n) {
    float x = 0, y = 0;
    coords(n, x, y);
    r = {0, static_cast<float>(n), x, y, 0};
    put("GCOORD", r);
  }
  for (long e = 1; e <= g_elements; ++e) {
    // Five leading words, then the eight nodes appended, so put() writes 13 as the length.
    r = {0, static_cast<float>(e), static_cast<float>(e), 28, 0};
    for (long q : gr.element(e)) r.push_back(static_cast<float>(q));
    put("GELMNT1", r);
  }
  r = {0, 1, 1, 1, 0, 0, 0};
  put("RDRESREF", r);
  store();
  // The file is closed here, before setup() attaches it with RFILE.
  CLOS73(&zero, &st);
}

void setup() {
  // A static initialiser runs once, so both benchmarks can call setup() and share one model, its
  // open files and the changed working folder.
  static const bool ready = [] {
    // mkdtemp writes the folder's name into this array, so it can't be a string literal.
    char tmpl[] = "/tmp/scqs_bench_XXXXXX";
    g_dir = mkdtemp(tmpl);
    // The files below are named without a folder, so they land in the temporary one.
    fs::current_path(g_dir);
    plat::OpenSpec s;
    s.path = "/dev/null";
    s.status = plat::OpenStatus::Old;
    plat::unit_open(LISTING_UNIT, s);
    plat::unit_open(9000, s);
    mess_buf().print_unit = LISTING_UNIT;
    // 9000 is the unit opened on /dev/null just above, and nmd is the number of entries in md.
    std::int32_t ipru = 9000, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
    KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);

    // Materials, the profile and the slices.
    CmpnlRec c = CmpnlRec::defaults();
    c.set_i(CmpnlRec::ID, 1);
    cmpnl_from_fcm(c, 38000.0);
    // Set after cmpnl_from_fcm, so this value stands whatever that call puts in the record.
    c.set_f(CmpnlRec::FTM, 2900.0f);
    cmpnl_table().append(c, 4);
    RmpnlRec rs = RmpnlRec::defaults();
    rs.set_i(RmpnlRec::ID, 1);
    rmpnl_table().append(rs, 4);
    TemplRec t = TemplRec::defaults();
    t.set_i(TemplRec::ID, 1);
    // NT has to match the number of values set from T1 on, here -20 and 10.
    t.set_i(TemplRec::NT, 2);
    t.set_f(TemplRec::T1, -20.0f);
    t.set_f(TemplRec::T1 + 1, 10.0f);
    templ_table().append(t, 4);
    DEPAR_BLOCK().word(DeparBlock::kNLay) = kSlices;

    // The OLC-file.
    g_source.loads = {{1, 1, 10, 0, 0, 0}};
    g_source.add_part("P", 1, static_cast<int>(g_elements), 1, 4);
    // Set before the OLCFI statements, because the file's sections come from this source. The
    // object is global, so its address outlives setup().
    set_olc_model_source(&g_source);
    statement("OLCFI INI");
    statement("OLCFI NF=b.olc");
    OLC_STATUS();
    olc().cur_olc = 0;

    // The DEC-file: one design case with the profile and a water-pressure area.
    const long nsec = 4 * g_elements;
    DecCounters& dc = dec_counters();
    dc.ndsec = static_cast<int>(nsec);
    dc.nrl = kRebar;
    dc.ntl = 0;
    design_counts().ndc = 1;
    dec_tables().rlay.assign(kRebar, DecRlayWords{});
    dec_tables().dres.assign(1, DresRec{});
    DEPR_ARR().assign(1, DeprEntry::blank());
    DEPR_ARR()[0].set_int(132, 1);
    DEPR_ARR()[0].set_int(152, 0);
    DEPR_ARR()[0].set_int(160, 1);
    DEPR_ARR()[0].set_int(172, 1);
    // The record length is asked for after the counts and tables are set and before the file is
    // opened with it.
    dc.dec_recl = static_cast<int>(dec_section_words());
    OPEN_DA(DEC_UNIT, "b.dec", "UNFORMATTED", "NEW", dc.dec_recl);
    RlaySec& rl = RLAY_SEC();
    rl.rec.assign(kRebar, RlayRec{});
    rl.count = kRebar;
    for (int j = 0; j < kRebar; ++j) {
      RlayRec& q = rl.rec[static_cast<std::size_t>(j)];
      // Layers 0-3 lie on the negative side and 4-7 on the positive, at 0.11 and 0.09 from
      // mid-depth in turn, inside the half thickness of 0.15. The pair in words 13 and 14 changes
      // every two layers: layer 3 has z = -0.09 with (0, 1), layer 5 has z = 0.09 with (1, 0).
      const float z = (j < 4 ? -1.0f : 1.0f) * (0.11f - 0.02f * static_cast<float>(j % 2));
      q.set_i(RlayRec::kMaterial, 1);
      q.set_f(10, 5.0e-4f);
      q.set_f(RlayRec::kX3, z);
      q.set_f(13, (j / 2) % 2 == 0 ? 1.0f : 0.0f);
      q.set_f(14, (j / 2) % 2 == 0 ? 0.0f : 1.0f);
    }
    // In step with ntl = 0 above.
    TLAY_SEC().count = 0;
    // PUT_DSEC gets just the number and a text, so the section's contents have to be in the shared
    // records before it is called. The rebar layers are the same throughout and stay as set above.
    for (long n = 1; n <= nsec; ++n) {
      SectionCurRecord& sc = SECTION_CUR();
      sc = SectionCurRecord::initial();
      sc.set_i(SectionCurRecord::kKind, 1);
      sc.set_text(SectionCurRecord::kPart, 8, "P");
      // Section 10 gives F = 9 / 4 + 1 = 3 and H = 9 % 4 + 1 = 2, in line with the OLC-file's
      // order.
      sc.set_i(SectionCurRecord::kFSection, static_cast<int>((n - 1) / 4 + 1));
      sc.set_i(SectionCurRecord::kHSection, static_cast<int>((n - 1) % 4 + 1));
      sc.set_i(SectionCurRecord::kDesignNo, static_cast<int>(n));
      sc.set_f(SectionCurRecord::kThickness, kThick);
      sc.set_f(SectionCurRecord::kRelayValues, 0.06f);
      sc.set_f(SectionCurRecord::kRelayValues + 1, 0.06f);
      sc.set_f(SectionCurRecord::kThicknessCoef, 1.0f);
      const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      for (int k = 0; k < 9; ++k) sc.set_f(SectionCurRecord::kAxes + k, axes[k]);
      sc.set_i(SectionCurRecord::kCmpnlSet, 1);
      DresRec& b = dec_tables().dres[0];
      b.fill(0);
      const float strains[6] = {2.0e-4f, 1.0e-4f, 5.0e-5f, 1.0e-3f, 5.0e-4f, 1.0e-4f};
      // The float's bits are copied as they are into the record's words; the positions count from
      // 0.
      for (int k = 0; k < 6; ++k) std::memcpy(&b[static_cast<std::size_t>(31 + k)], &strains[k], 4);
      const float p1 = 50.0f, p2 = 20.0f;
      std::memcpy(&b[4], &p1, 4);
      std::memcpy(&b[6], &p2, 4);
      PUT_DSEC(static_cast<int>(n), "BENCH");
    }

    // The KLN file and the analysis tables.
    write_kln("shells.KLN");
    statement("RFILE FNM=shells");
    AnalysisModel& am = analysis_model();
    // Taken from the same grid as the KLN file, so the node numbers ELMNOD gives stay within
    // arrays sized by N_NODES.
    am.N_NODES = static_cast<int>(grid().nodes());
    am.N_ELEMS = static_cast<int>(g_elements);
    am.NL_THI.assign(8 * static_cast<std::size_t>(g_elements), kThick);
    NL_ELM().assign(NL_ELM_WORDS * static_cast<std::size_t>(g_elements), 0);
    for (int e = 1; e <= am.N_ELEMS; ++e) {
      nl_elm(1, e) = 7;
      nl_elm(2, e) = 4;
      // Words 3 to 6 hold the element's section numbers: element 3 has 9, 10, 11 and 12.
      for (int k = 0; k < 4; ++k) nl_elm(3 + k, e) = 4 * (e - 1) + k + 1;
    }
    // Both SCQS_LOAD and its in-memory anchor write cards, so these files must exist before either
    // runs.
    card_files_create("BENCH");
    return true;
  }();
  (void)ready;
}

// Times three passes over the same sections in each iteration: raw records, GET_DSEC with
// PUT_DSEC, then SCQS_STIF. The first two are yardsticks and stay out of the reported time.
void BM_ScqsStif(benchmark::State& state) {
  setup();
  const int nsec = dec_counters().ndsec;
  // The section length is in words of four bytes.
  const std::size_t bytes = 4 * static_cast<std::size_t>(dec_section_words());
  std::vector<char> buf(bytes);
  SCQS_STIF(1);   // the first call's one-time set-up (location texts, buffers) is not per call
  double work = 0, raw = 0, io = 0;
  long allocs = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int n = 1; n <= nsec; ++n) {
      // Section n lies behind the header records. The same bytes are written back, so the pass
      // leaves the file's contents as they were.
      plat::unit_read_rec(DEC_UNIT, n + DEC_HEADER_RECORDS, buf.data(), bytes);
      plat::unit_write_rec(DEC_UNIT, n + DEC_HEADER_RECORDS, buf.data(), bytes);
    }
    const auto b = Clock::now();
    for (int n = 1; n <= nsec; ++n) {
      GET_DSEC(n, "BENCH");
      PUT_DSEC(n, "BENCH");
    }
    const auto c = Clock::now();
    // Read right before the call, so allocations in the two passes above are not counted.
    const long a0 = g_allocs;
    SCQS_STIF(1);
    allocs += g_allocs - a0;
    const auto d = Clock::now();
    raw += seconds(a, b);
    io += seconds(b, c);
    work += seconds(c, d);
    state.SetIterationTime(seconds(c, d));
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["sections_per_s"] = nsec * it / work;
  state.counters["raw_rw_per_s"] = nsec * it / raw;
  // An estimate: the reads and writes are timed in their own loop, not inside SCQS_STIF.
  state.counters["dec_io_share"] = io / work;
  state.counters["dec_io_vs_raw"] = io / raw;
  state.counters["stif_vs_raw"] = work / raw;
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / it;
}
BENCHMARK(BM_ScqsStif)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The driver's element loop with the node sums in memory: the anchor of SCQS_LOAD.
void in_memory_load(int kind, int lc, std::vector<double>& sums) {
  const AnalysisModel& am = analysis_model();
  // The caller passes the same vector again, so the previous sums must go first.
  std::fill(sums.begin(), sums.end(), 0.0);
  const int sup = fe_model().sup(1, 2);
  int secs[4];
  float coor[24], thck[8];
  double v[48];
  std::array<int, 20> nodes{};
  std::array<float, 60> xyz{};
  for (int e = 1; e <= am.N_ELEMS; ++e) {
    for (int k = 0; k < 4; ++k) secs[k] = nl_elm(3 + k, e);
    for (int k = 0; k < 8; ++k) thck[k] = am.NL_THI[static_cast<std::size_t>(8 * (e - 1) + k)];
    int type = 0, count = 0;
    ELMNOD(sup, e, type, count, nodes, xyz);
    // Turns node order into component order: eight x, eight y, eight z. The y of the third node
    // moves from xyz[7] to coor[10].
    for (int k = 0; k < 8; ++k)
      for (int c = 0; c < 3; ++c) coor[8 * c + k] = xyz[static_cast<std::size_t>(3 * k + c)];
    if (kind == 1) SCQS_THL4(1, secs, coor, thck, v);
    else SCQS_WPL4(1, secs, coor, thck, v);
    // Adds six values per node into the node's place in the sums: component 2 of node 203 goes to
    // 6 * 202 + 2 = 1214. Neighbouring elements share nodes, hence the addition.
    for (int k = 0; k < 8; ++k)
      for (int c = 0; c < 6; ++c) sums[static_cast<std::size_t>(6 * (nodes[static_cast<std::size_t>(k)] - 1) + c)] += v[6 * k + c];
  }
  const int unit = card_file(kind == 1 ? CARD_TPLOA : CARD_WPLOA).unit;
  int cards = 0;
  Card c[3];
  for (int n = 1; n <= am.N_NODES; ++n) {
    const double* p = &sums[static_cast<std::size_t>(6 * (n - 1))];
    bool loaded = false;
    // A node whose six sums are all exactly zero gets no cards; any other gets three.
    for (int k = 0; k < 6; ++k) loaded = loaded || p[k] != 0.0;
    if (!loaded) continue;
    bnload_group(lc, n, p, c);
    for (const Card& x : c) plat::unit_write_rec(unit, ++cards, x.c.data(), CARD_LEN);
  }
}

// The eight read-write pairs per element of the node-load file against the in-memory sum of
// the same element vectors (the vectors and node numbers gathered once).
void pairs_and_sum(int kind, double& pairs, double& sum) {
  const AnalysisModel& am = analysis_model();
  const int sup = fe_model().sup(1, 2);
  // Eight nodes with six components make 48 values per element. The vectors are worked out before
  // the clock starts, so the two timings below hold no element work.
  std::vector<double> vecs(48 * static_cast<std::size_t>(am.N_ELEMS));
  std::vector<int> nodes(8 * static_cast<std::size_t>(am.N_ELEMS));
  std::array<int, 20> nn{};
  std::array<float, 60> xyz{};
  for (int e = 1; e <= am.N_ELEMS; ++e) {
    int secs[4];
    float coor[24], thck[8];
    for (int k = 0; k < 4; ++k) secs[k] = nl_elm(3 + k, e);
    for (int k = 0; k < 8; ++k) thck[k] = am.NL_THI[static_cast<std::size_t>(8 * (e - 1) + k)];
    int type = 0, count = 0;
    ELMNOD(sup, e, type, count, nn, xyz);
    for (int k = 0; k < 8; ++k) {
      nodes[static_cast<std::size_t>(8 * (e - 1) + k)] = nn[static_cast<std::size_t>(k)];
      for (int c = 0; c < 3; ++c) coor[8 * c + k] = xyz[static_cast<std::size_t>(3 * k + c)];
    }
    double* v = &vecs[static_cast<std::size_t>(48 * (e - 1))];
    if (kind == 1) SCQS_THL4(1, secs, coor, thck, v);
    else SCQS_WPL4(1, secs, coor, thck, v);
  }
  const auto a = Clock::now();
  double rec[6] = {};
  // Each node's record is zeroed first, since the loop below reads a record before it first writes
  // it. This counts in the pairs time, as the fill counts in the sum time.
  for (int n = 1; n <= am.N_NODES; ++n) plat::unit_write_rec(NODE_LOAD_UNIT, n, rec, sizeof rec);
  for (int e = 0; e < am.N_ELEMS; ++e)
    for (int k = 0; k < 8; ++k) {
      const int n = nodes[static_cast<std::size_t>(8 * e + k)];
      plat::unit_read_rec(NODE_LOAD_UNIT, n, rec, sizeof rec);
      for (int c = 0; c < 6; ++c) rec[c] += vecs[static_cast<std::size_t>(48 * e + 6 * k + c)];
      plat::unit_write_rec(NODE_LOAD_UNIT, n, rec, sizeof rec);
    }
  // Both halves add the first component of the nodes to check, which is handed to DoNotOptimize so
  // that the compiler can't drop the work.
  double check = 0.0;
  for (int n = 1; n <= am.N_NODES; ++n) {
    plat::unit_read_rec(NODE_LOAD_UNIT, n, rec, sizeof rec);
    check += rec[0];
  }
  const auto b = Clock::now();
  // Made between the two timed spans, so the allocation and first touch of its memory count in
  // neither.
  std::vector<double> mem(6 * static_cast<std::size_t>(am.N_NODES));
  const auto c0 = Clock::now();
  std::fill(mem.begin(), mem.end(), 0.0);
  for (int e = 0; e < am.N_ELEMS; ++e)
    for (int k = 0; k < 8; ++k) {
      double* r = &mem[static_cast<std::size_t>(6 * (nodes[static_cast<std::size_t>(8 * e + k)] - 1))];
      for (int c = 0; c < 6; ++c) r[c] += vecs[static_cast<std::size_t>(48 * e + 6 * k + c)];
    }
  for (int n = 0; n < am.N_NODES; ++n) check += mem[static_cast<std::size_t>(6 * n)];
  const auto d = Clock::now();
  benchmark::DoNotOptimize(check);
  pairs = seconds(a, b);
  sum = seconds(c0, d);
}

void BM_ScqsLoad(benchmark::State& state) {
  setup();
  const int kind = static_cast<int>(state.range(0));
  std::vector<double> sums(6 * static_cast<std::size_t>(analysis_model().N_NODES));
  // One untimed call of each side first, so that what they do just once stays out of the times and
  // the allocation count.
  SCQS_LOAD(1, kind, 5);
  in_memory_load(kind, 5, sums);
  double work = 0, anchor = 0;
  long allocs = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    in_memory_load(kind, 5, sums);
    const auto b = Clock::now();
    const long a0 = g_allocs;
    SCQS_LOAD(1, kind, 5);
    allocs += g_allocs - a0;
    const auto c = Clock::now();
    anchor += seconds(a, b);
    work += seconds(b, c);
    state.SetIterationTime(seconds(b, c));
  }
  double pairs = 0, sum = 0;
  // Runs after the timed calls because it overwrites the node-load file. Its two times come from a
  // single pass, not a mean over the iterations.
  pairs_and_sum(kind, pairs, sum);
  const double it = static_cast<double>(state.iterations());
  state.counters["elements_per_s"] = static_cast<double>(analysis_model().N_ELEMS) * it / work;
  // Both are totals over the same iterations, so the count cancels out.
  state.counters["file_pairs_ratio"] = work / anchor;
  state.counters["pairs_s"] = pairs;
  state.counters["sum_s"] = sum;
  state.counters["pairs_vs_sum"] = pairs / sum;
  state.counters["cards"] = kind == 1 ? N_TPLOA() : N_WPLOA();
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / it;
}
BENCHMARK(BM_ScqsLoad)->Arg(1)->Arg(2)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The program's own option is taken out before the library sees the list; the program name stays
  // first because the loop starts at 0.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // Rounds down to a multiple of 100 and never below 100: 12345 becomes 12300, 50 becomes 100.
    // Text that is not a number makes stol throw.
    if (a.rfind("--elements=", 0) == 0) g_elements = std::max(100L, std::stol(a.substr(11)) / 100 * 100);
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (!g_dir.empty()) {
    // The order matters: close the files, leave the folder, then delete it. The error codes keep a
    // failed clean-up from throwing.
    plat::unit_close_all();
    fs::current_path("/", ec);
    fs::remove_all(g_dir, ec);
  }
  return 0;
}
