// The area design of the design run (EXECD DM=A) against the verification (DM=V) of the same
// sections and design cases, in the same process.
//
//   bench_program_design_area [--benchmark_filter=...]
//
// Area/<side>/<cases>: a side x side grid of shell sections 0.40 m thick (B45, NS3473) with
// four rebar locations (RELOC A-D: both faces, 0 and 90 degrees, over the whole grid, RETYP
// 1-6 from 0.5 to 3.0 cm2/m), on an OLC stand-in whose forces differ from section to section
// and from OLC to OLC (bending with membrane force and twist, large enough that every
// location steps), one ULS, one SLS and one CRW design case per OLC, N_LAY = 40. EXECD DM=V makes the
// scratch DEC-file (not timed); then each iteration times
//   t_area    DESIGN_AREA from the first types (the RELOC locations reset);
//   t_veri    the anchor: one DESIGN_VERI over every section at the types DM=A ended with;
// and the counters give section_cases_per_s of both (sections x design cases / time) and
// ratio = t_area / t_veri, the cost of the area design per section and design case in
// verifications of the same model, and passes, the design-case solutions DM=A made per section and design case.
// The run is single-threaded.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/program_statement.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/feresults/olc_list.h"
#include "program/checks/design_records.h"
#include "program/checks/respo.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/drivers/design_run.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "tests/program/loadcases/lc_fixture.h"
#include "tests/program/sections/beam_fixture.h"

#include "program/checks/desig_cal.h"
#include "program/sections/reloc.h"

namespace {

using kbench::Clock;
using kbench::seconds;

// The grid with forces made from the section's F, H and the OLC number.
class Grid : public ktr::beamtest::GridOlc {
 public:
  int section_pfh(std::string_view name, int f, int h, std::string_view label, ktr::OlcSection& s) override {
    f_ = f;
    h_ = h;
    return GridOlc::section_pfh(name, f, h, label, s);
  }
  void section_global(int g, ktr::OlcSection& s) override {
    GridOlc::section_global(g, s);
    f_ = s.f;
    h_ = s.h;
  }
  bool olc_forces(int olc, float re[8], float im[8]) override {
    const float a = 0.01f * static_cast<float>((f_ * 7 + h_ * 3) % 100), b = 0.01f * static_cast<float>(olc);
    const float v[8] = {-300.0f * (1.0f + a), -100.0f * b, 20.0f * a, 150.0f + 200.0f * b, 100.0f + 150.0f * a, 15.0f * b, 0.0f, 0.0f};
    for (int j = 0; j < 8; ++j) {
      re[j] = v[j];
      im[j] = 0.0f;
    }
    return true;
  }

 private:
  int f_ = 0, h_ = 0;
};

class Model : public ktr::beamtest::BeamRun {
 public:
  Model(int nf, int nh, int ncase) {
    SetUp();
    for (const char* s : {"BASCO INI", "DECAS INI", "DEPAR INI", "INPLC INI", "LDFAC INI", "REROV INI", "EXECD INI",
                          "DECFI INI", "DESEC INI", "STFOR INI", "FSFAC INI", "CMPNS INI", "LORES INI"})
      kbench::statement(s);
    olc.parts = {{"W", 1, nf, 1, nh}};
    for (int f = 1; f <= nf; ++f)
      for (int h = 1; h <= nh; ++h) olc.at("W", f, h).th = 0.4f;
    olc.install();
    std::vector<std::pair<int, int>> list;
    for (int k = 1; k <= ncase; ++k) list.emplace_back(k, 0);
    ktr::lctest::set_olc_list(list);
    listing = ktr_test::capture_listing(
        [&] {
          for (const char* s : {"CMPNS ID=1 GR=B45", "RMPNS ID=1", "RETYP ID=1 AR=0.5E-3 DI=12 C2=0.04",
                                "RETYP ID=2 AR=1.0E-3 DI=12 C2=0.04", "RETYP ID=3 AR=1.5E-3 DI=12 C2=0.04",
                                "RETYP ID=4 AR=2.0E-3 DI=12 C2=0.04", "RETYP ID=5 AR=2.5E-3 DI=12 C2=0.04",
                                "RETYP ID=6 AR=3.0E-3 DI=12 C2=0.04", "RELOC ID=A RT=1-6 FA=1",
                                "RELOC ID=B RT=1-6 FA=1 AL=90", "RELOC ID=C RT=1-6 FA=2",
                                "RELOC ID=D RT=1-6 FA=2 AL=90", "DEPAR N_LAY=40"})
            kbench::statement(s);
          kbench::statement("DECAS LS=ULS OLC=1-" + std::to_string(ncase));
          kbench::statement("DECAS LS=SLS OLC=1-" + std::to_string(ncase));
          kbench::statement("CRWNS ID=1 CW=0.3E-3,0.4E-3");
          kbench::statement("DECAS LS=CRW DCW=1 OLC=1-" + std::to_string(ncase));
          kbench::statement("EXECD DM=V");
        },
        false);
    ktr::mess_buf().print_unit = 0;
  }
  ~Model() override {
    ktr::set_olc_source(nullptr);
    TearDown();
  }
  void TestBody() override {}
  Grid olc;
  ktr_test::Captured listing;
};

// Every location back at its first type, in the locations and in the sections' layers.
void reset_types(int nsec) {
  ktr::StatTable<ktr::RelocRec>& relocs = ktr::RELOC_SETS();
  for (int k = 1; k <= relocs.count(); ++k) relocs(k).current = relocs(k).first;
  for (int i = 1; i <= nsec; ++i) {
    ktr::GET_DSEC(i, "bench");
    ktr::RlaySec& rl = ktr::RLAY_SEC();
    const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
    for (int k = 0; k < n; ++k) {
      ktr::RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
      const int e = r.entry();
      if (e < 1 || e > relocs.count()) continue;
      std::int64_t index = relocs(e).first;
      ktr::RETYP_RET(index);
      if (index > 0) r.set_f(ktr::RlayRec::kArea, ktr::RETYP_SETS()(static_cast<int>(index)).ar);
    }
    ktr::PUT_DSEC(i, "bench");
  }
}

void Area(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0)), ncase = static_cast<int>(state.range(1));
  Model m(side, side, ncase);
  const int nsec = ktr::dec_counters().ndsec;
  const int ndc = ktr::design_counts().ndc;
  if (nsec != side * side || ndc != 3 * ncase) {
    state.SkipWithError(("the design run did not make the DEC-file:\n" + ktr_test::joined(m.listing.lines)).c_str());
    return;
  }
  double t_area = 0, t_veri = 0;
  long long solved = 0;
  for (auto _ : state) {
    plat::ExitTrap trap;
    try {
      reset_types(nsec);
      const long long s0 = ktr::desig_cal_cases();
      const auto t0 = Clock::now();
      ktr::DESIGN_AREA();
      const auto t1 = Clock::now();
      solved = ktr::desig_cal_cases() - s0;
      ktr::DESIGN_VERI();
      const auto t2 = Clock::now();
      t_area += seconds(t0, t1);
      t_veri += seconds(t1, t2);
    } catch (const plat::RunEnded&) {
      state.SkipWithError("the run ended inside the loop");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  const double items = static_cast<double>(nsec) * ndc;
  state.counters["sections"] = nsec;
  state.counters["design_cases"] = ndc;
  state.counters["t_area"] = t_area / n;
  state.counters["t_veri"] = t_veri / n;
  state.counters["area_section_cases_per_s"] = items * n / t_area;
  state.counters["veri_section_cases_per_s"] = items * n / t_veri;
  state.counters["ratio"] = t_area / t_veri;
  state.counters["passes"] = static_cast<double>(solved) / items;
}
BENCHMARK(Area)->Args({10, 10})->Args({20, 10})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
