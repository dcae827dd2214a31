// The ABAQUS results of ktr on an .aba file that the benchmark writes: instance 1 a mesh of
// 20,000 8-node shells (S8R, 200 x 100, about 45 lines each at 4 load cases) with shuffled node
// numbers, instance 2 the same mesh numbered in order without results, instance 3 a 100 x 100
// mesh of 4-node shells. Each figure against its honest anchor on the same data in the same
// run:
//   attaching the file (ABAFI: the copy into the .abq file, the index, the first selection)
//     vs  a plain line read of the same file (MB/s of both);
//   SECMOM_ABA for every element and integration point of instance 1 (4 OLC loads, 2 lines a
//     load)  vs  a raw direct-access read of the same records;
//   SUPELM_ABA of instance 1 (shuffled numbers)  vs  of instance 2 (numbers in order: no node
//     search at all) and vs  raw reads of the records it takes;
//   ELMCON per call walking across the 100 x 100 mesh  vs  one ELMNOD_ABA; ELMNEA per call
//     vs  a plain loop over the same centres.
//   --nx=N --ny=M  the size of instance 1 (default 200 x 100).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/program_statement.h"
#include "platform/units.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/elm_geometry.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/olc_list.h"
#include "program/feresults/rfile.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"

namespace {

using kbench::Clock;
using kbench::seconds;
using kbench::statement;
namespace fs = std::filesystem;

// Size of instances 1 and 2 in elements. main overwrites it before any benchmark runs, because
// prepare writes the file once and later changes would have no effect on it.
int g_nx = 200, g_ny = 100;
// kMesh is also the row length the ELMCON walk steps by. The ELMNEA probe points run over 0 to 199
// in x and y, which is 2 x kMesh, so those literals have to follow a change here.
constexpr int kCases = 4, kMesh = 100;
// Empty until prepare has made the directory and the file; main uses the same test to decide
// whether there is anything to delete.
std::string g_dir;
long long g_bytes = 0;

// A mesh of nx x ny shells of 2 x 2 (8-node: corner and mid-side nodes; 4-node: corners).
struct Grid {
  int nx, ny;
  bool eight;
  std::vector<int> pos;   // node position of grid point (i, j), 0 where none
  int count = 0;
  // Numbers the nodes from 1, row by row in rising j, on a grid of half-element steps. Cell
  // centres (i and j both odd) stay 0, and so do mid-sides when eight is false. For 200 x 100 with
  // eight set, row 0 holds nodes 1 to 401, row 1 holds 402 to 602 and row 2 starts at 603; the
  // count ends at 60,601.
  Grid(int x, int y, bool e) : nx(x), ny(y), eight(e) {
    const int w = 2 * nx + 1, h = 2 * ny + 1;
    pos.assign(static_cast<std::size_t>(w * h), 0);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const bool corner = i % 2 == 0 && j % 2 == 0, mid = (i % 2) != (j % 2);
        if (corner || (eight && mid)) pos[static_cast<std::size_t>(j * w + i)] = ++count;
      }
  }
  // Returns 0 where the grid has no node, so callers pick i and j to match the element kind: the
  // 4-node branch asks for even pairs alone.
  int at(int i, int j) const { return pos[static_cast<std::size_t>(j * (2 * nx + 1) + i)]; }
};

// Writes one instance as a header, the element blocks, then the node blocks. The line order is a
// contract with the raw-read anchors below, which compute record numbers from it: a block has 1 +
// 4 + 4 + 8 nlc + 4 lines per element, which is 45 at 4 load cases, and 1 + nlc lines per node.
void write_instance(std::FILE* f, int number, const Grid& g, int nlc, bool shuffled) {
  const int n = g.count;
  // Maps position p to a node number. 7919 is prime, so the mapping is one-to-one on 1..n as long
  // as n is not a multiple of it. With n = 60,601, position 2 becomes 7920 and position 9 becomes
  // 63,352 - 60,601 + 1 = 2752. The product is formed in 64 bits because it passes the int range
  // once p exceeds about 271,000.
  auto num = [&](int p) { return shuffled ? static_cast<int>((static_cast<long long>(p - 1) * 7919) % n) + 1 : p; };
  const int q = 4;
  std::fprintf(f, "100 %d\n101 %d %d %d\n", number, g.nx * g.ny, n, nlc);
  int e = 0;
  for (int b = 0; b < g.ny; ++b)
    for (int a = 0; a < g.nx; ++a) {
      ++e;
      // Elements are two grid steps wide, so element (a, b) has its first corner at (2a, 2b).
      const int i = 2 * a, j = 2 * b;
      // The nodes run round the edge from the first corner, mid-sides between corners. At the
      // default size, element 1 takes positions 1 2 3 403 605 604 603 402, before any shuffling.
      if (g.eight)
        std::fprintf(f, "110 %d S8R %d %d %d %d %d %d %d %d\n", e, num(g.at(i, j)), num(g.at(i + 1, j)),
                     num(g.at(i + 2, j)), num(g.at(i + 2, j + 1)), num(g.at(i + 2, j + 2)), num(g.at(i + 1, j + 2)),
                     num(g.at(i, j + 2)), num(g.at(i, j + 1)));
      else
        std::fprintf(f, "110 %d QUAD4 %d %d %d %d\n", e, num(g.at(i, j)), num(g.at(i + 2, j)), num(g.at(i + 2, j + 2)),
                     num(g.at(i, j + 2)));
      // Places the 2 x 2 points at the quarter positions of the element: p = 1 to 4 of element 1
      // lie at (0.5, 0.5), (1.5, 0.5), (0.5, 1.5) and (1.5, 1.5).
      for (int p = 1; p <= q; ++p) std::fprintf(f, "130 %d %d %d.5 %d.5 0.0\n", e, p, i + (p - 1) % 2, j + (p - 1) / 2);
      for (int p = 1; p <= q; ++p) std::fprintf(f, "140 %d %d 0.35\n", e, p);
      // Within a load case all 210 lines come before the 211 lines, so the two lines of one point
      // lie q records apart.
      for (int c = 1; c <= nlc; ++c) {
        for (int p = 1; p <= q; ++p)
          std::fprintf(f, "210 %d %d %d %d.125 -%d.25 0.5 %d.375 1.5 -2.5\n", e, p, c, c * 10 + p, e % 97, c);
        for (int p = 1; p <= q; ++p) std::fprintf(f, "211 %d %d %d %d.5 -0.75 %d.0625\n", e, p, c, p, c);
      }
      for (int p = 1; p <= q; ++p) std::fprintf(f, "212 %d %d 1.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 1.0\n", e, p);
    }
  const int w = 2 * g.nx + 1;
  // Nodes go out in position order, not number order; with shuffling, the second node block
  // therefore carries number 7920.
  for (std::size_t k = 0; k < g.pos.size(); ++k) {
    if (g.pos[k] == 0) continue;
    const int i = static_cast<int>(k) % w, j = static_cast<int>(k) / w;
    std::fprintf(f, "120 %d %d.0 %d.0 0.0\n", num(g.pos[k]), i, j);
    for (int c = 1; c <= nlc; ++c) std::fprintf(f, "121 %d %d 0.001 -0.002 0.%d\n", num(g.pos[k]), c, c);
  }
}

// Runs its body once per process; every benchmark calls it first, so any subset chosen by a filter
// still finds the file. The working directory moves into the temporary directory because the later
// opens and the ABAFI statement use bare file names.
void prepare() {
  if (!g_dir.empty()) return;
  std::string tmpl = (fs::temp_directory_path() / "ktr_bench_aba_XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  g_dir = tmpl;
  fs::current_path(g_dir);
  std::FILE* f = std::fopen("bench.aba", "w");
  std::fprintf(f, "100\n17-DEC-2026 10:15:30 benchmark\n6.14-2\n");
  const Grid g8(g_nx, g_ny, true), g4(kMesh, kMesh, false);
  write_instance(f, 1, g8, kCases, true);
  write_instance(f, 2, g8, 0, false);
  write_instance(f, 3, g4, 0, false);
  std::fclose(f);
  // Taken after fclose, since buffered output would otherwise be missing from the size.
  g_bytes = static_cast<long long>(fs::file_size("bench.aba"));
  plat::OpenSpec s;
  s.path = "bench.out";
  s.status = plat::OpenStatus::Replace;
  plat::unit_open(ktr::LISTING_UNIT, s);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
}

// Closes the current file and clears the attached flag and the name first, so that each call
// starts from the same unattached state. The close is part of the time measured by the attach
// benchmark.
void attach() {
  ktr::ABAFILE_CLO();
  ktr::abafi_names().attached = false;
  ktr::abafi_names().file_name.blank();
  statement("ABAFI FNM=bench SUF=aba");
}

void BM_AttachAgainstLineRead(benchmark::State& state) {
  prepare();
  double mine = 0, plain = 0;
  long long lines = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    attach();
    const auto b = Clock::now();
    plat::OpenSpec s;
    s.path = "bench.aba";
    s.status = plat::OpenStatus::Old;
    plat::unit_open(77, s);
    std::string line;
    // Reset in each pass, so the counter reports the lines of one read, not the sum over passes.
    lines = 0;
    while (plat::unit_read_line(77, line, 164) == 0) ++lines;
    plat::unit_close(77);
    const auto c = Clock::now();
    mine += seconds(a, b);
    plain += seconds(b, c);
    state.SetIterationTime(seconds(a, b));
  }
  // Scaled by the iteration count because mine and plain are sums over all passes.
  const double mb = static_cast<double>(g_bytes) / 1048576.0 * static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(g_bytes) / 1048576.0;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["attach_MB_per_s"] = mb / mine;
  state.counters["line_read_MB_per_s"] = mb / plain;
  state.counters["ratio_to_line_read"] = mine / plain;
}
BENCHMARK(BM_AttachAgainstLineRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SecmomAgainstRawReads(benchmark::State& state) {
  prepare();
  attach();
  ktr::OlcList& olc = ktr::OLC_LIST();
  olc.rows.clear();
  // One row for each load case the file holds, so a SECMOM_ABA call covers the four cases that the
  // anchor reads. The list is global, hence the clear at the end of the benchmark.
  for (int c = 1; c <= kCases; ++c) olc.rows.push_back({1, c, c, 0, c, c});
  const int nel = g_nx * g_ny, q = 4;
  const ktr::AbaState& s = ktr::aba_state();
  std::vector<float> res;
  // Needs the record length of the attached file, so it comes after attach.
  std::string raw(static_cast<std::size_t>(s.lrecl), ' ');
  double mine = 0, anchor = 0, sum = 0;
  long long calls = 0, reads = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int e = 1; e <= nel; ++e)
      for (int p = 1; p <= q; ++p) {
        ktr::SECMOM_ABA(1, e, p, 7, res);
        sum += res[0];
        ++calls;
      }
    const auto b = Clock::now();
    for (int e = 1; e <= nel; ++e) {
      const int r = s.element_record(1, e);
      for (int p = 1; p <= q; ++p)
        for (int c = 1; c <= kCases; ++c) {
          plat::unit_read_rec(ktr::ABQ_UNIT, r + p + 2 * q * c, raw.data(), raw.size());
          plat::unit_read_rec(ktr::ABQ_UNIT, r + p + 2 * q * c + q, raw.data(), raw.size());
          sum += raw[0];
          reads += 2;
        }
    }
    const auto c = Clock::now();
    mine += seconds(a, b);
    anchor += seconds(b, c);
    state.SetIterationTime(seconds(a, b));
  }
  benchmark::DoNotOptimize(sum);
  state.counters["secmom_calls_per_s"] = static_cast<double>(calls) / mine;
  state.counters["raw_reads_per_s"] = static_cast<double>(reads) / anchor;
  state.counters["us_per_call"] = 1e6 * mine / static_cast<double>(calls);
  // Compares totals for the same data, not single operations: one call stands against 8 raw reads
  // (4 cases, 2 lines).
  state.counters["ratio_to_raw_reads"] = mine / anchor;
  olc.rows.clear();
}
BENCHMARK(BM_SecmomAgainstRawReads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SupelmAbaShuffledNodes(benchmark::State& state) {
  prepare();
  attach();
  const ktr::AbaState& s = ktr::aba_state();
  const ktr::FeModel& m = ktr::fe_model();
  double shuffled = 0, ordered = 0, anchor = 0;
  std::string raw(static_cast<std::size_t>(s.lrecl), ' ');
  for (auto _ : state) {
    const auto a = Clock::now();
    ktr::SUPELM_ABA(1);
    const auto b = Clock::now();
    ktr::SUPELM_ABA(2);
    const auto c = Clock::now();
    // The records SUPELM_ABA(1) reads, read raw.
    const int nnod = m.supel.at(1, 4), nel = m.supel.at(1, 3), nlc = m.supel.at(1, 5);
    // Steps over the 121 lines behind each 120 line: with nlc = 4, node 3 is at the first node
    // record + 10. Instance 2 has no load cases, so its node lines are adjacent.
    for (int j = 1; j <= nnod; ++j) plat::unit_read_rec(ktr::ABQ_UNIT, s.index[0][2] + (j - 1) * (nlc + 1), raw.data(), raw.size());
    for (int k = 1; k <= nel; ++k) plat::unit_read_rec(ktr::ABQ_UNIT, s.element_record(1, k), raw.data(), raw.size());
    const auto d = Clock::now();
    shuffled += seconds(a, b);
    ordered += seconds(b, c);
    anchor += seconds(c, d);
    state.SetIterationTime(seconds(a, b));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_shuffled"] = 1e3 * shuffled / n;
  state.counters["ms_in_order"] = 1e3 * ordered / n;
  state.counters["ms_raw_reads"] = 1e3 * anchor / n;
  state.counters["ratio_shuffled_to_in_order"] = shuffled / ordered;
  state.counters["ratio_to_raw_reads"] = shuffled / anchor;
}
BENCHMARK(BM_SupelmAbaShuffledNodes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ElmconElmneaOn100x100(benchmark::State& state) {
  prepare();
  attach();
  ktr::SUPELM_ABA(3);
  const ktr::FeModel& m = ktr::fe_model();
  const int nel = m.supel.at(3, 3);
  // Centres for the nearest-element anchor, and the first ELMNEA (which builds its centres).
  std::vector<std::array<float, 3>> centre(static_cast<std::size_t>(nel));
  for (int e = 1; e <= nel; ++e) ktr::ELMCEN(3, e, centre[static_cast<std::size_t>(e - 1)]);
  int found = 0;
  ktr::ELMNEA(3, {1, 1, 0}, found);
  double con = 0, nod = 0, nea = 0, loop = 0;
  long long con_calls = 0, nea_calls = 0;
  long long sum = 0;
  for (auto _ : state) {
    // Walk each row of elements from its first element in +x through edge 2-3 (face 4).
    const auto a = Clock::now();
    for (int row = 0; row < kMesh; ++row) {
      // Set afresh for each row because the walk changes e in place. Elements are numbered along
      // x, so row 2 starts at element 201.
      int e = row * kMesh + 1, type = 5, face = 4, nn = 2;
      int t2 = 0, n2 = 0;
      std::array<int, 20> all{};
      std::array<float, 60> xyz{};
      ktr::ELMNOD_ABA(3, e, t2, n2, all, xyz);
      // The second and third nodes are the corners at the larger x, the edge shared with the next
      // element of the row.
      std::array<int, 8> nodes{all[1], all[2]};
      // ELMCON replaces e by the neighbour and gives 0 past the last one, which ends the row.
      while (e != 0) {
        ktr::ELMCON(3, e, face, type, nn, nodes);
        ++con_calls;
        sum += e;
      }
    }
    const auto b = Clock::now();
    for (int e = 1; e <= nel; ++e) {
      int t2 = 0, n2 = 0;
      std::array<int, 20> all{};
      std::array<float, 60> xyz{};
      ktr::ELMNOD_ABA(3, e, t2, n2, all, xyz);
      sum += all[0];
    }
    const auto c = Clock::now();
    for (int k = 0; k < 2000; ++k) {
      // k / 10 is an integer division, so y climbs one unit every 10 points while x sweeps 0 to
      // 199: k = 1234 probes (34, 123).
      ktr::ELMNEA(3, {static_cast<float>(k % 200), static_cast<float>(k / 10), 0.0f}, found);
      sum += found;
      ++nea_calls;
    }
    const auto d = Clock::now();
    for (int k = 0; k < 2000; ++k) {
      const float px = static_cast<float>(k % 200), py = static_cast<float>(k / 10);
      // Larger than any squared distance here, which is at most 199² + 199² = 79,202, so an
      // element is found for every probe.
      float best = 1e6f;
      int bi = 0;
      for (int e = 0; e < nel; ++e) {
        const float dx = centre[static_cast<std::size_t>(e)][0] - px, dy = centre[static_cast<std::size_t>(e)][1] - py,
                    dz = centre[static_cast<std::size_t>(e)][2];
        const float d2 = dx * dx + dy * dy + dz * dz;
        // Squared distances rank the same as distances. On a tie the strict comparison keeps the
        // lower number: (34, 123) is equally far from centres x = 33 and x = 35, and element 6117
        // wins over 6118.
        if (d2 < best) {
          best = d2;
          bi = e + 1;
        }
      }
      sum += bi;
    }
    const auto f = Clock::now();
    con += seconds(a, b);
    nod += seconds(b, c);
    nea += seconds(c, d);
    loop += seconds(d, f);
    state.SetIterationTime(seconds(a, b));
  }
  benchmark::DoNotOptimize(sum);
  state.counters["us_per_elmcon"] = 1e6 * con / static_cast<double>(con_calls);
  state.counters["us_per_elmnod_aba"] = 1e6 * nod / (static_cast<double>(nel) * static_cast<double>(state.iterations()));
  state.counters["ratio_elmcon_to_elmnod_aba"] =
      (con / static_cast<double>(con_calls)) / (nod / (static_cast<double>(nel) * static_cast<double>(state.iterations())));
  state.counters["us_per_elmnea"] = 1e6 * nea / static_cast<double>(nea_calls);
  state.counters["ratio_elmnea_to_plain_loop"] = nea / loop;
}
BENCHMARK(BM_ElmconElmneaOn100x100)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

// Takes out the two size options before the benchmark library parses the rest; argv[0] stays in
// front, where Initialize expects the program name.
int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--nx=", 0) == 0)
      g_nx = std::stoi(a.substr(5));
    else if (a.rfind("--ny=", 0) == 0)
      g_ny = std::stoi(a.substr(5));
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The units are closed before their directory goes, and the process first steps out of that
  // directory. The error_code overloads keep a failed cleanup from throwing.
  ktr::ABAFILE_CLO();
  plat::unit_close_all();
  std::error_code ec;
  fs::current_path("/", ec);
  if (!g_dir.empty()) fs::remove_all(g_dir, ec);
  return 0;
}
