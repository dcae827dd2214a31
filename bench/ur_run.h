// One UR table timed against its bare kernel loop on the model of ur_model.h: the table prints
// its listing to a file (its lines are counted as rows), and the counters give the (section,
// case) evaluations per second of both, their ratio, the GET_DSEC reads of one table run, the
// rows per second, the peak resident memory of the table run and its growth over the memory
// held before it (the model with its design index). cpu_ratio is the ratio of the thread's CPU
// times: on a loaded machine the wall-clock ratio also holds the time the thread waited. The
// tables that evaluate their sections on the design threads take the setting KESTRUN_THREADS
// (the counter `threads`); the anchor is the serial loop, so `ratio` below 1 is their speed-up
// (cpu_ratio then counts the run's thread alone).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "bench/bench_util.h"
#include "bench/ur_model.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/tables/table_request.h"
#include "program/tables/ur_kit.h"

namespace kbench {

inline constexpr int kListUnit = 61;

// The listing file of the table runs, made anew.
inline void listing_anew(const UrModel& m) {
  plat::unit_close(kListUnit);
  plat::OpenSpec s;
  s.path = m.dir + "/B.LIS";
  s.status = plat::OpenStatus::Replace;
  plat::unit_open(kListUnit, s);
  ktr::mess_buf().print_unit = kListUnit;
}

inline long long listing_lines(const UrModel& m) {
  plat::unit_flush(kListUnit);
  ktr::mess_buf().print_unit = 0;
  std::ifstream in(m.dir + "/B.LIS");
  long long n = 0;
  std::string line;
  while (std::getline(in, line)) ++n;
  return n;
}

template <class Table, class Anchor>
void ur_table(benchmark::State& state, UrModel& m, double evaluations, Table table, Anchor anchor) {
  using clock = std::chrono::steady_clock;
  double tw = 0.0, ta = 0.0, cw = 0.0, ca = 0.0, peak = 0.0, growth = 0.0;
  long long reads = 0, rows = 0, anchor_reads = 0;
  for (auto _ : state) {
    const long long r0 = ktr::dec_section_reads();
    const double c0 = benchmem::thread_cpu();
    const auto t0 = clock::now();
    anchor();
    const auto t1 = clock::now();
    ca += benchmem::thread_cpu() - c0;
    anchor_reads = ktr::dec_section_reads() - r0;
    listing_anew(m);
    benchmem::reset_peak();
    const double held = benchmem::rss_mb();
    const long long r1 = ktr::dec_section_reads();
    const double c2 = benchmem::thread_cpu();
    const auto t2 = clock::now();
    table();
    const auto t3 = clock::now();
    cw += benchmem::thread_cpu() - c2;
    reads = ktr::dec_section_reads() - r1;
    peak = benchmem::peak_mb();
    growth = peak - held;
    rows = listing_lines(m);
    const double a = std::chrono::duration<double>(t1 - t0).count();
    const double w = std::chrono::duration<double>(t3 - t2).count();
    ta += a;
    tw += w;
    state.SetIterationTime(w);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["evals_per_s"] = evaluations * it / tw;
  state.counters["anchor_evals_per_s"] = evaluations * it / ta;
  state.counters["ratio"] = ta > 0.0 ? tw / ta : 0.0;
  state.counters["cpu_ratio"] = ca > 0.0 ? cw / ca : 0.0;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_per_s"] = static_cast<double>(rows) * it / tw;
  state.counters["dsec_reads"] = static_cast<double>(reads);
  state.counters["anchor_dsec_reads"] = static_cast<double>(anchor_reads);
  state.counters["peak_rss_mb"] = peak;
  state.counters["rss_growth_mb"] = growth;
  state.counters["index_mb"] = m.index_mb;
  state.counters["threads"] = plat::thread_policy().design_threads;
}

// The walk every table starts with: the designed sections of the whole part from the design
// index, against a plain loop over a dense table of the part's positions (the layout of an
// index that keeps every position) that counts the set ones (items = positions of the part).
inline void designed_walk(benchmark::State& state, UrModel& m) {
  m.request(ktr::UR_CS, 0);
  const ktr::ur::Range2 range = ktr::ur::part_range();
  const ktr::DecIndex& x = ktr::DEC_INDX();
  std::vector<int32_t> v(static_cast<std::size_t>(x.nf) * static_cast<std::size_t>(x.nh), -1);
  {
    std::vector<ktr::DecIndex::Entry> all;
    x.entries(1, 1, x.nf, 1, x.nh, all);
    for (const ktr::DecIndex::Entry& e : all)
      v[static_cast<std::size_t>(e.h - 1) * static_cast<std::size_t>(x.nf) + static_cast<std::size_t>(e.f - 1)] = e.n;
  }
  std::size_t found = 0;
  long long set = 0;
  anchored(state, static_cast<double>(v.size()), [&] {
    found = ktr::ur::indexed_sections(range).size();
    benchmark::DoNotOptimize(found);
  }, [&] {
    set = 0;
    for (const int32_t e : v) set += e > 0;
    benchmark::DoNotOptimize(set);
  });
  state.counters["sections"] = static_cast<double>(found);
  state.counters["index_entries"] = static_cast<double>(v.size());
  state.counters["index_mb"] = m.index_mb;
}

}  // namespace kbench
