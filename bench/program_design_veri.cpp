// The verification loop of the design run (DESIGN_VERI, DM=V): every design section read from
// the DEC-file, each of its design cases solved (DESIG_CAL, RESPO) and the section written back.
//
//   bench_program_design_veri [--benchmark_filter=...]
//
// Veri/<sections>/<cases>: a grid of shell sections 0.40 m thick (B45, NS3473) with four rebar
// layers (RETYP/RELOC, both faces, 0 and 90 degrees) on an OLC stand-in whose forces differ
// from section to section and from OLC to OLC (bending with membrane force and twist), one ULS
// design case per OLC, N_LAY = 40. EXECD DM=V makes the scratch DEC-file (not timed); then:
//   t_veri    one DESIGN_VERI over every section (seconds);
//   t_dec_io  GET_DSEC and PUT_DSEC of every section alone (the DEC I/O of that loop);
//   t_raw     the anchor: a raw read and write of the same record bytes on the same unit;
//   t_calc    t_veri - t_dec_io: the time in DESIG_CAL;
//   t_respo   RESPO alone on the stored forces of every design case of every section (the
//             calls timed one by one), respo_share = t_respo / t_calc;
//   io_share  t_dec_io / t_veri (target below 0.05), io_ratio t_dec_io / t_raw,
//   solutions_per_s  design cases solved per second of t_calc.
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
    const float v[8] = {-300.0f * (1.0f + a), -100.0f * b, 20.0f * a, 120.0f + 60.0f * b, 40.0f * a, 15.0f * b, 0.0f, 0.0f};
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
          for (const char* s : {"CMPNS ID=1 GR=B45", "RMPNS ID=1", "RETYP ID=1 AR=1.E-3 DI=12 C2=0.04",
                                "RELOC ID=A RT=1 FA=1", "RELOC ID=B RT=1 FA=1 AL=90", "RELOC ID=C RT=1 FA=2",
                                "RELOC ID=D RT=1 FA=2 AL=90", "DEPAR N_LAY=40"})
            kbench::statement(s);
          kbench::statement("DECAS LS=ULS OLC=1-" + std::to_string(ncase));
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

void Veri(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0)), ncase = static_cast<int>(state.range(1));
  Model m(side, side, ncase);
  const int nsec = ktr::dec_counters().ndsec;
  if (nsec != side * side || ktr::design_counts().ndc != ncase) {
    state.SkipWithError(("the design run did not make the DEC-file:\n" + ktr_test::joined(m.listing.lines)).c_str());
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(ktr::dec_section_words()) * 4;
  std::vector<char> raw(bytes);
  double t_veri = 0, t_io = 0, t_raw = 0, t_respo = 0;
  for (auto _ : state) {
    plat::ExitTrap trap;
    Clock::time_point t0, t1, t2;
    try {
      t0 = Clock::now();
      ktr::DESIGN_VERI();
      t1 = Clock::now();
      for (int i = 1; i <= nsec; ++i) {
        ktr::GET_DSEC(i, "bench");
        ktr::PUT_DSEC(i, "bench");
      }
      t2 = Clock::now();
    } catch (const plat::RunEnded&) {
      state.SkipWithError("the run ended inside the loop");
      return;
    }
    for (int i = 1; i <= nsec; ++i) {
      const long long rec = i + ktr::DEC_HEADER_RECORDS;
      if (plat::unit_read_rec(ktr::DEC_UNIT, rec, raw.data(), bytes) != 0 ||
          plat::unit_write_rec(ktr::DEC_UNIT, rec, raw.data(), bytes) != 0) {
        state.SkipWithError("raw record I/O failed");
        return;
      }
    }
    auto t3 = Clock::now();
    t_respo = 0;
    try {
      float strains[12], values[8], F[8];
      int status = 0;
      for (int i = 1; i <= nsec; ++i) {
        ktr::GET_DSEC(i, "bench");
        for (int j = 1; j <= ncase; ++j) {
          ktr::design_case_current(j);
          const ktr::DresRec& r = ktr::dres_cur("bench");
          for (int k = 0; k < 8; ++k) F[k] = ktr::dres::f(r, ktr::dres::kForces + k);
          auto r0 = Clock::now();
          ktr::RESPO(j, F, status, strains, values);
          t_respo += seconds(r0, Clock::now());
        }
      }
    } catch (const plat::RunEnded&) {
      state.SkipWithError("the run ended inside RESPO");
      return;
    }
    t_veri = seconds(t0, t1);
    t_io = seconds(t1, t2);
    t_raw = seconds(t2, t3);
  }
  const double t_calc = t_veri - t_io;
  state.counters["sections"] = nsec;
  state.counters["design_cases"] = ncase;
  state.counters["record_kb"] = static_cast<double>(bytes) / 1024.0;
  state.counters["t_veri"] = t_veri;
  state.counters["t_dec_io"] = t_io;
  state.counters["t_raw"] = t_raw;
  state.counters["t_calc"] = t_calc;
  state.counters["t_respo"] = t_respo;
  state.counters["respo_share"] = t_respo / t_calc;
  state.counters["io_share"] = t_io / t_veri;
  state.counters["io_ratio"] = t_io / t_raw;
  state.counters["solutions_per_s"] = static_cast<double>(nsec) * ncase / t_calc;
}
BENCHMARK(Veri)->Args({20, 100})->Args({100, 100})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
