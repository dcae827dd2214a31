// The reinforcement layout and the beam sections against their anchors in the same run:
//  - RELAY_CRE per design section with 500 RELOC entries over 100 parts (five per part, two
//    of them on every section of the part), against a full scan of the 500 entries with the
//    location test alone (the least a layer creation that looks at every entry costs);
//  - BESEC_MAN with 1,000 design cases and 200 listed sections (two beam sections of 100), the
//    OLC-file and design-section records it reads against the reads of the naive order (every
//    record read again for every design case), and its time against one plain read of each
//    design-section record.
#include <benchmark/benchmark.h>

#include "bench/program_statement.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/decfi.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/sections/besec.h"
#include "program/sections/relay.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/stages/besec_run.h"

namespace {

using namespace ktr;
using kbench::Clock;
using kbench::seconds;
using kbench::statement;

constexpr int kParts = 100, kPerPart = 5, kSectionsPerPart = 100;

void layer_data() {
  for (const char* s : {"RETYP INI", "RELOC INI", "REFAC INI", "RMPNS INI", "RMPNS ID=1"}) statement(s);
  statement("RETYP ID=1 NR=2 DI=16 CC=200 OS=0.05");
  statement("RETYP ID=2 NR=1 DI=12 CC=150 C2=0.04");
  for (int p = 1; p <= kParts; ++p) {
    const std::string part = " PA=P" + std::to_string(p);
    // Two on every section, three on a fifth of them each.
    statement("RELOC ID=X1 RT=1 FA=1" + part);
    statement("RELOC ID=Y2 RT=2 FA=2 AL=90" + part);
    for (int k = 0; k < kPerPart - 2; ++k)
      statement("RELOC ID=Z" + std::to_string(k) + " RT=1 FA=0 OS=0.01" + part + " FS=" + std::to_string(20 * k + 1) +
                "-" + std::to_string(20 * k + 20));
  }
  RELOC_CHE();
  DEPAR_BLOCK().word(DeparBlock::kZChe) = -1;
}

void section(int p, int f) {
  SectionCurRecord& sc = SECTION_CUR();
  sc = SectionCurRecord::initial();
  sc.set_text(SectionCurRecord::kPart, 8, "P" + std::to_string(p));
  sc.set_i(SectionCurRecord::kFSection, f);
  sc.set_i(SectionCurRecord::kHSection, 1);
  sc.set_f(SectionCurRecord::kThickness, 0.5f);
}

void BM_RelayCre(benchmark::State& state) {
  mess_buf().print_unit = 0;
  layer_data();
  const StatTable<RelocRec>& t = RELOC_SETS();
  double lib = 0.0, scan = 0.0;
  long long layers = 0, applying = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int p = 1; p <= kParts; ++p)
      for (int f = 1; f <= kSectionsPerPart; ++f) {
        section(p, f);
        RELAY_CRE();
        layers += RLAY_SEC().count;
      }
    const auto b = Clock::now();
    for (int p = 1; p <= kParts; ++p)
      for (int f = 1; f <= kSectionsPerPart; ++f) {
        section(p, f);
        const SectionCurRecord& sc = SECTION_CUR();
        for (const RelocRec& e : t)
          if (e.area.contains(sc.part(), sc.f_section(), sc.h_section())) ++applying;
      }
    const auto c = Clock::now();
    lib += seconds(a, b);
    scan += seconds(b, c);
    state.SetIterationTime(seconds(a, b));
  }
  if (layers != applying) state.SkipWithError("RELAY_CRE and the scan see different entries");
  const double n = static_cast<double>(kParts) * kSectionsPerPart * static_cast<double>(state.iterations());
  state.counters["relay_cre_us_per_section"] = 1e6 * lib / n;
  state.counters["full_scan_us_per_section"] = 1e6 * scan / n;
  state.counters["ratio"] = lib / scan;
  state.counters["reloc_entries"] = t.count();
  state.counters["layers_per_section"] = static_cast<double>(layers) / n;
}
BENCHMARK(BM_RelayCre)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two rows of 100 sections (part W, F 1..100, H 1..2) of paired solids.
class Strip : public OlcSource {
 public:
  bool present() const override { return true; }
  int section_count() const override { return 200; }
  int section_pfh(std::string_view, int f, int h, std::string_view, OlcSection& s) override {
    s = OlcSection{};
    s.kind = 1;
    s.part = "W";
    s.f = f;
    s.h = h;
    s.th = 0.3f;
    s.xyz[0] = static_cast<float>(f);
    s.xyz[1] = static_cast<float>(h);
    const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) s.further[k] = axes[k];
    s.etype = 3;
    s.per_element = 4;
    s.superelement = 1;
    s.elems = {f};
    return (f - 1) * 2 + h;
  }
};
Strip g_strip;

constexpr int kCases = 1000, kF = 100;

void dec_set() {
  PartRecord p;
  p.set_name("W");
  p.set_i(PartRecord::kFFrom, 1);
  p.set_i(PartRecord::kFTo, kF);
  p.set_i(PartRecord::kHFrom, 1);
  p.set_i(PartRecord::kHTo, 2);
  p.set_wi(7, 1);
  PART_TAB() = {p};
  set_olc_source(&g_strip);
  decfi_settings().mode = -1;
  design_counts().ndc = kCases;
  LS_COUNTS()[1] = kCases;
  statement("DECAS INI");
  statement("DECAS LS=ULS OLC=1-1000");
  DEC_PART() = PART_TAB();
  dec_counters().nparts = 1;
  dec_counters().ndsec = 2 * kF;
  DEC_INDX().build(DEC_PART(), 1, "bench");
  dec_alloc_case_tables();
  DECFI_CRE();
  int n = 0;
  for (int f = 1; f <= kF; ++f)
    for (int h = 1; h <= 2; ++h) {
      ++n;
      SectionCurRecord& sc = SECTION_CUR();
      sc = SectionCurRecord::initial();
      sc.set_i(SectionCurRecord::kKind, 1);
      sc.set_text(SectionCurRecord::kPart, 8, "W");
      sc.set_i(SectionCurRecord::kFSection, f);
      sc.set_i(SectionCurRecord::kHSection, h);
      RLAY_SEC().count = 0;
      for (int d = 0; d < kCases; ++d) {
        DresRec& r = dec_tables().dres[static_cast<std::size_t>(d)];
        const float v[8] = {static_cast<float>(d), 100.0f + f, 10.0f, 1.0f, 5.0f, 0.0f, 2.0f, 20.0f};
        std::memcpy(&r[10], v, 32);
      }
      PUT_DSEC(n, "bench");
      dec_index_set(1, f, h, n);
    }
  for (const char* s : {"BESEC INI", "BESEC BS=1-2 B1=0,1,0 B2=1,0,0", "BESEC PA=W HS=1,1 FS=1-100"}) statement(s);
}

void BM_BesecMan(benchmark::State& state) {
  // The listing of the design-case set goes nowhere; the scratch files go at their close.
  {
    plat::OpenSpec req;
    req.path = "/dev/null";
    req.status = plat::OpenStatus::Old;
    plat::unit_open(11, req);
    mess_buf().print_unit = 11;
  }
  dec_set();
  BesecWork& w = besec_work();
  double lib = 0.0, raw = 0.0;
  for (auto _ : state) {
    w.olc_reads = w.dec_reads = 0;
    const auto a = Clock::now();
    BESEC_MAN();
    const auto b = Clock::now();
    for (int n = 1; n <= dec_counters().ndsec; ++n) GET_DSEC(n, "bench");
    const auto c = Clock::now();
    lib += seconds(a, b);
    raw += seconds(b, c);
    state.SetIterationTime(seconds(a, b));
  }
  const double it = static_cast<double>(state.iterations());
  const double nsec = 200.0;
  // The naive order: per beam section the listing reads, the geometry pass with its partners,
  // the lever-arm pass, and one OLC and one design-section record per section and case.
  const double naive_olc = 2.0 * (100 + 100 + 100 + 100.0 * kCases), naive_dec = 2.0 * (100 + 100.0 * kCases);
  state.counters["besec_man_s"] = lib / it;
  state.counters["one_read_of_each_record_s"] = raw / it;
  state.counters["ratio"] = lib / raw;
  state.counters["olc_reads"] = static_cast<double>(w.olc_reads);
  state.counters["dec_reads"] = static_cast<double>(w.dec_reads);
  state.counters["naive_olc_reads"] = naive_olc;
  state.counters["naive_dec_reads"] = naive_dec;
  state.counters["listed_sections"] = nsec;
  state.counters["design_cases"] = kCases;
  set_olc_source(nullptr);
  plat::unit_close(DEC_UNIT);
  plat::unit_close(NOD_UNIT);
}
BENCHMARK(BM_BesecMan)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
