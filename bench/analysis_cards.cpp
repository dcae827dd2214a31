// The card layer of the FE analysis runs, each against an honest anchor in the same run:
//  - TFILE_EXP + GENER_APP + LCASE_APP + TFILE_WRI on a T-file of 8-node shells (cards/s)
//    against a raw copy of the same file through 72-byte records (line in, record out, record
//    in, line out), ratio = ours / anchor time;
//  - E16.8 fields read (read_e16_8) and written (put_e16_8) against strtod and snprintf;
//  - TFILE_REA on a T-file of 20-node solids (cards/s);
//  - LCOMB_CRE (the combination of LCASE.NLI) on 10^4 BNLOAD records;
//  - DEFOR_LIN: DEC-file bytes moved per design case as the design cases go from 10 to 1000,
//    against the loop with the design case outside (every section read once per case);
//  - QUOND_EXE against a bare start of the solver's stand-in on the same T-file.
//
//   bench_analysis_cards [--shells=N]   (default 10000; the figure is 100000)
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/analysis_run.h"
#include "platform/edit.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/analysis/analysis_loads.h"
#include "program/analysis/cards.h"
#include "program/analysis/defor.h"
#include "program/drivers/nonli_man.h"
#include "program/analysis/tfile.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_layout.h"
#include "program/drivers/dispatch.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/femodel/solver_arrays.h"
#include "support/solid_model.h"
#include "support/solid_tfile.h"
#include "tests/program/feresults/fe_fixture.h"
#include "tests/program/projectfiles/dec_fixture.h"
#include "tests/program/projectfiles/olc_fixture.h"
#include "program/solver/gload.h"

#ifndef KESTRUN_QUONDA_STANDIN
#define KESTRUN_QUONDA_STANDIN "quonda_standin"
#endif

namespace {

// Set by main from --shells= before any benchmark runs; only BM_TfileExpandAndRebuild reads it,
// the other models have fixed sizes.
long g_shells = 10000;

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The first call makes the folder and moves the process into it, so a benchmark that uses bare
// file names such as T0.FEM must call this before it touches a file. Later calls only return the
// same name.
const std::string& work() { return kbench::analysis_work("ktr_bench_cards"); }
void listing() { kbench::analysis_listing(); }

// The end of a run is a failed benchmark.
template <class F>
void must(benchmark::State& state, F&& f) {
  // The trap is set before f() and stays to the end of the function, so a run that ends inside f()
  // arrives below as plat::RunEnded. SkipWithError marks the benchmark but does not leave it: the
  // caller's lines after must() still run.
  plat::ExitTrap trap;
  try {
    f();
  } catch (const plat::RunEnded& e) {
    state.SkipWithError("the run stopped");
  }
}

// Lays out one card as lines of an 8-character name field and up to four 16-character numbers, 8 +
// 4 * 16 = 72 characters. The break comes before the fifth, ninth, ... value, not after the
// fourth, so four values give one line with no empty continuation and twelve give three.
// Continuation lines have a blank name field.
std::string card_text(const char* name, std::initializer_list<double> v) {
  std::string out, l = name;
  l.resize(8, ' ');
  int i = 0;
  for (double x : v) {
    if (i > 0 && i % 4 == 0) {
      out += l + "\n";
      l.assign(8, ' ');
    }
    plat::put_E(l, 16, 8, x);
    ++i;
  }
  return out + l + "\n";
}

// A strip of n 8-node shells (3 n + 2 corner and mid nodes a row): GNODE, GCOORD, GELMNT1,
// GELREF1, materials, supports and one node load per node. Returns the number of cards.
long shell_tfile(const std::string& path, long n) {
  std::string t = card_text("IDENT", {1, 1, 0, 0});
  // Neighbouring shells share three nodes, so each shell adds five and the last leaves three more:
  // n = 1 gives 8 nodes, n = 2 gives 13.
  const long nodes = 5 * n + 3;
  for (long k = 1; k <= nodes; ++k) t += card_text("GNODE", {static_cast<double>(k), static_cast<double>(k), 6, 0});
  for (long k = 1; k <= nodes; ++k) t += card_text("GCOORD", {static_cast<double>(k), 0.25 * k, 0.5, 0});
  for (long e = 1; e <= n; ++e) {
    // Node numbers start at b + 1: shell 1 takes 1 to 8 and shell 2 takes 6 to 13, with 6, 7 and 8
    // common to both. The highest number, 5 (n - 1) + 8, equals nodes, so no shell names a node
    // without a GNODE and GCOORD card.
    const double b = 5.0 * (e - 1);
    t += card_text("GELMNT1", {static_cast<double>(e), static_cast<double>(e), 28, 0, b + 1, b + 2, b + 3, b + 4, b + 5,
                               b + 6, b + 7, b + 8});
    t += card_text("GELREF1", {static_cast<double>(e), 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  t += card_text("MISOSEL", {1, 3e7, 0.2, 25, 0, 1e-5, 0, 0});
  t += card_text("BNBCD", {1, 6, 1, 1, 1, 1, 1, 1});
  // The first field runs 2, 3, 4, 1, 2, ... with k, which spreads the loads over four numbers.
  for (long k = 1; k <= nodes; ++k)
    t += card_text("BNLOAD", {static_cast<double>(1 + k % 4), 0, 0, 0, static_cast<double>(k), 6, 0, 0, -1, 0, 0, 0});
  t += card_text("IEND", {0, 0, 0, 0});
  std::ofstream(path, std::ios::binary) << t;
  // Lines are counted, not logical cards: a BNLOAD of twelve values counts as three. The total is
  // 31 n + 21, so 52 for one shell and 310021 for the default 10000.
  long cards = 0;
  for (char c : t) cards += c == '\n';
  return cards;
}

// The anchor: the same file through 72-byte records and back, no field converted.
void raw_copy(const std::string& in, const std::string& out) {
  std::FILE* f = std::fopen(in.c_str(), "rb");
  // Opened for update because the same stream is first written and then read back.
  std::FILE* d = std::fopen("raw.bin", "w+b");
  char line[256], rec[72];
  while (std::fgets(line, sizeof line, f)) {
    // The newline is left out of the record and put back on the way out. The blanks set below pad
    // a shorter line to 72 characters, and a longer one is cut there.
    std::size_t n = std::strcspn(line, "\n");
    std::memset(rec, ' ', 72);
    std::memcpy(rec, line, std::min<std::size_t>(n, 72));
    std::fwrite(rec, 72, 1, d);
  }
  std::fclose(f);
  // Goes back to the first record; C also requires a repositioning or a flush between writing and
  // reading on one stream.
  std::rewind(d);
  std::FILE* o = std::fopen(out.c_str(), "wb");
  while (std::fread(rec, 72, 1, d) == 1) {
    std::fwrite(rec, 72, 1, o);
    std::fputc('\n', o);
  }
  std::fclose(o);
  std::fclose(d);
}

// Cards per second of ours and of the anchor over all iterations, and their time ratio.
void report_cards(benchmark::State& state, long cards, double ours, double anchor) {
  // Both times are sums over all iterations, so the cards of one pass are multiplied by the
  // iteration count. A ratio below 1 means our code took less time than the anchor.
  const double it = static_cast<double>(state.iterations());
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["cards_per_s"] = cards * it / ours;
  state.counters["anchor_cards_per_s"] = cards * it / anchor;
  state.counters["ratio"] = ours / anchor;
}

void BM_TfileExpandAndRebuild(benchmark::State& state) {
  work();
  listing();
  const long cards = shell_tfile("T0.FEM", g_shells);
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    // Every iteration starts from a fresh copy of T0.FEM, so nothing the steps do to T1.FEM
    // carries over to the next one. The copy is made before the first clock reading and stays out
    // of the counters, though the benchmark's own time includes it.
    std::filesystem::copy_file("T0.FEM", "T1.FEM", std::filesystem::copy_options::overwrite_existing);
    ktr::rfile_data().tfile = "T1.FEM";
    const auto a = Clock::now();
    must(state, [] {
      ktr::OPEN_SEQ(ktr::TFILE_UNIT, "T1.FEM", "FORMATTED", "OLD");
      ktr::TFILE_EXP();
      ktr::GENER_APP();
      ktr::LCASE_APP();
      ktr::TFILE_WRI(1);
    });
    const auto b = Clock::now();
    raw_copy("T0.FEM", "T2.FEM");
    const auto c = Clock::now();
    ours += seconds(a, b);
    anchor += seconds(b, c);
  }
  report_cards(state, cards, ours, anchor);
}

// 10^5 fields of the kinds a T-file holds.
std::vector<std::string> fields() {
  std::vector<std::string> f;
  for (int i = 0; i < 100000; ++i) {
    std::string s;
    // The values repeat every 7 * 13 = 91 fields and mix signs, sizes and zeros: i = 0 gives
    // -3703.7034 and i = 3 gives 0.
    plat::put_E(s, 16, 8, (i % 7 - 3) * 1234.5678 / (1 + i % 13));
    f.push_back(s);
  }
  return f;
}

void BM_E16_8Read(benchmark::State& state) {
  const std::vector<std::string> f = fields();
  // Both loops add into sum, which goes to DoNotOptimize at the end, so neither conversion can be
  // dropped as unused.
  double ours = 0, anchor = 0, sum = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (const std::string& s : f) {
      double v = 0;
      ktr::read_e16_8(s, v);
      sum += v;
    }
    const auto b = Clock::now();
    for (const std::string& s : f) sum += std::strtod(s.c_str(), nullptr);
    const auto c = Clock::now();
    ours += seconds(a, b);
    anchor += seconds(b, c);
  }
  benchmark::DoNotOptimize(sum);
  const double n = static_cast<double>(f.size() * state.iterations());
  state.counters["fields_per_s"] = n / ours;
  state.counters["strtod_per_s"] = n / anchor;
  state.counters["ratio"] = ours / anchor;
}

void BM_E16_8Write(benchmark::State& state) {
  std::vector<double> v;
  // The same values as in fields(), here as numbers, so reading and writing are measured on like
  // data.
  for (int i = 0; i < 100000; ++i) v.push_back((i % 7 - 3) * 1234.5678 / (1 + i % 13));
  double ours = 0, anchor = 0;
  char out[32];
  for (auto _ : state) {
    const auto a = Clock::now();
    for (double x : v) ktr::put_e16_8(out, x);
    benchmark::DoNotOptimize(out);
    const auto b = Clock::now();
    for (double x : v) std::snprintf(out, sizeof out, "%16.8E", x);
    benchmark::DoNotOptimize(out);
    const auto c = Clock::now();
    ours += seconds(a, b);
    anchor += seconds(b, c);
  }
  const double n = static_cast<double>(v.size() * state.iterations());
  state.counters["fields_per_s"] = n / ours;
  state.counters["snprintf_per_s"] = n / anchor;
  state.counters["ratio"] = ours / anchor;
}

void BM_TfileRea(benchmark::State& state) {
  work();
  listing();
  const int nx = 40, ny = 10, nz = 4;   // 1600 hexahedra
  const testsupport::SolidModel m = testsupport::brick_mesh(nx, ny, nz, 40.0, 10.0, 4.0);
  testsupport::write_solid_tfile(m, "S1.FEM");
  long cards = 0;
  // The text is built a second time only to count its lines, before any timing starts.
  for (char c : testsupport::solid_tfile_text(m)) cards += c == '\n';
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    must(state, [] { ktr::TFILE_REA(); });
    const auto b = Clock::now();
    raw_copy("S1.FEM", "S2.FEM");
    const auto c = Clock::now();
    ours += seconds(a, b);
    anchor += seconds(b, c);
  }
  report_cards(state, cards, ours, anchor);
}

void BM_LcombCre(benchmark::State& state) {
  work();
  listing();
  fe_test::reset_fe();
  std::vector<fe_test::SupModel> sups(1);
  // Four load cases, to match the numbers 1 to 4 that the BNLOAD cards below carry in their first
  // field.
  sups[0].cases = fe_test::real_cases(4);
  fe_test::write_model(work() + "/lc.KLN", sups);
  must(state, [] {
    fe_test::statement("RFILE FNM=lc.KLN");
    ktr::LOADC_CRE("bench");
  });
  std::string t;
  // Each record has 18 values and so takes five lines; the first field gives every one of the four
  // load cases 2500 records.
  for (int k = 1; k <= 10000; ++k)
    t += card_text("BNLOAD", {static_cast<double>(1 + k % 4), 0, 1, 0, static_cast<double>(k), 6, 1, 2, 3, 4, 5, 6, 1, 2,
                              3, 4, 5, 6});
  std::ofstream("L.FEM") << t << card_text("IEND", {0, 0, 0, 0});
  ktr::rfile_data().tfile = "L.FEM";
  must(state, [] {
    ktr::OPEN_SEQ(ktr::TFILE_UNIT, "L.FEM", "FORMATTED", "OLD");
    ktr::TFILE_EXP();
    ktr::LCASE_APP();
  });
  // The arrays count from 0 and the cases from 1. RFAC becomes 1.5, 3, 4.5 and 6, while IFAC is
  // 0.5 for all four.
  for (int a = 1; a <= 4; ++a) {
    ktr::YQ_ARRAYS().RFAC[static_cast<std::size_t>(a - 1)] = 1.5f * a;
    ktr::YQ_ARRAYS().IFAC[static_cast<std::size_t>(a - 1)] = 0.5f;
  }
  // The reading above is done once; only the combination is repeated and timed, on the tables
  // LCASE_APP left.
  for (auto _ : state) must(state, [] { ktr::LCOMB_FROM_FACTORS(); });
  state.counters["records"] = 10000;
  // The library multiplies this by the iterations and divides by its own measured time, so no
  // clock is read here.
  state.counters["records_per_s"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["lcomb_cards"] = ktr::card_count(ktr::CARD_LCOMB);
  fe_test::reset_fe();
}

// Bytes this process has read and written so far (/proc/self/io).
long long io_bytes() {
  // rchar and wchar count the bytes passed through read and write calls, including those the page
  // cache serves, so the figure does not depend on what is cached. Callers use the difference of
  // two calls; the small read of this file itself is part of it.
  std::ifstream in("/proc/self/io");
  std::string key;
  long long v = 0, sum = 0;
  while (in >> key >> v)
    if (key == "rchar:" || key == "wchar:") sum += v;
  return sum;
}

// Gives the same eight columns of the OLC for any arguments, so all design cases get one
// combination.
void own_columns(int, int, ktr::CombinationGroups& g) {
  for (int q = 0; q < 8; ++q) g[static_cast<std::size_t>(q)] = ktr::olc().folc[static_cast<std::size_t>(q)];
}

void BM_DeforLinBytesPerCase(benchmark::State& state) {
  work();
  listing();
  const int ndc = static_cast<int>(state.range(0));
  // A local object whose address is handed to the program below, so the source must be set back to
  // null before this function returns.
  olc_test::TestSource src;
  src.loads = {{1, 1, 10, 0, 0, 0}};
  src.elements_per_se = 200;
  src.width = 400;
  // 20 * 10 = 200 sections, in step with elements_per_se.
  src.add_part("P", 1, 20, 1, 10);   // 200 sections, one element each
  ktr::set_olc_model_source(&src);
  ktr::olc_reset();
  dec_test::reset_all();
  double per_case = 0, per_case_outside = 0;
  must(state, [&] {
    olc_test::statement("OLCFI INI");
    // The name carries ndc, so the runs with 10, 100 and 1000 cases each have an OLC-file of their
    // own in the shared folder.
    olc_test::statement("OLCFI NF=b" + std::to_string(ndc) + ".olc");
    ktr::OLC_STATUS();
    dec_test::set_decas({dec_test::decas(2, 1, 10, 10)});
    ktr::design_counts().ndc = ndc;
    ktr::decfi_settings().mode = 0;
    ktr::dec_alloc_case_tables();
    ktr::DEMOD_CR1();
  });
  // Every design case takes the OLC's combination.
  for (ktr::DeprEntry& e : ktr::DEPR_ARR()) e = ktr::DEPR_ARR().front();
  ktr::set_combination_source(own_columns);
  const int ndsec = ktr::dec_counters().ndsec;
  for (auto _ : state) {
    long long a = io_bytes();
    must(state, [] { ktr::DEFOR_LIN(); });
    per_case = static_cast<double>(io_bytes() - a) / ndc;
    a = io_bytes();
    // The order with the design case outside: every section read and written once per case
    // (the same for every case; measured over the first ten).
    const int cases = std::min(ndc, 10);
    must(state, [&] {
      for (int i = 1; i <= cases; ++i)
        for (int j = 1; j <= ndsec; ++j) {
          // The section is written back as it was read: only the bytes moved matter here, not the
          // result.
          ktr::GET_DSEC(j, "bench");
          ktr::PUT_DSEC(j, "bench");
        }
    });
    // Divided by the cases really looped over, at most 10, and not by ndc.
    per_case_outside = static_cast<double>(io_bytes() - a) / cases;
  }
  ktr::set_combination_source(nullptr);
  ktr::set_olc_model_source(nullptr);
  state.counters["sections"] = ndsec;
  state.counters["dec_bytes_per_case"] = per_case;
  state.counters["case_outside_bytes_per_case"] = per_case_outside;
  dec_test::reset_all();
  ktr::olc_reset();
}

void BM_QuondExe(benchmark::State& state) {
  work();
  listing();
  // A fixed strip of 50 shells, whatever --shells says.
  shell_tfile("T1.FEM", 50);
  std::filesystem::copy_file(KESTRUN_QUONDA_STANDIN, "quonda", std::filesystem::copy_options::overwrite_existing);
  std::ofstream("QUONDA.INP") << "TFILE T1.FEM\n";
  ktr::rfile_data().tfile = "T1.FEM";
  fe_test::statement("NONLI FEA=QUO SPA=quonda");
  double ours = 0, bare = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    must(state, [] { ktr::QUOND_EXE(); });
    const auto b = Clock::now();
    // Takes away the R1.KLN left in the folder before the bare start; a missing file is no error.
    // The removal falls between b and c and so counts in the bare time.
    std::filesystem::remove("R1.KLN");
    plat::RunRequest r;
    r.path = work() + "/quonda";
    r.argv = {r.path};
    plat::run_program(r);
    const auto c = Clock::now();
    ours += seconds(a, b);
    bare += seconds(b, c);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["quond_exe_s"] = ours / it;
  state.counters["bare_spawn_s"] = bare / it;
  state.counters["ratio"] = ours / bare;
}

}  // namespace

BENCHMARK(BM_TfileExpandAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_E16_8Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E16_8Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TfileRea)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LcombCre)->Unit(benchmark::kMillisecond);
// One iteration is enough because the figures are byte counts, not times.
BENCHMARK(BM_DeforLinBytesPerCase)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QuondExe)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // atol gives 0 for text that is no number, and the lower bound turns that, like zero or a
    // negative count, into 1. The option is kept out of rest, so the benchmark library sees only
    // the remaining arguments.
    if (std::strncmp(argv[i], "--shells=", 9) == 0) g_shells = std::max(1L, std::atol(argv[i] + 9));
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
