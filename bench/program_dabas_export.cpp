// The DABAS export through DataBase.so against the honest anchor: a bare loop of prepared
// SQLite inserts of the same rows into the same tables, in one transaction, on the same disk.
// The design model: 10^4 design sections x 100 design cases on a DEC-file (10^4 section rows,
// 10^6 force rows, 10^6 result rows, 100 design-case rows). Reported: rows per second of
// both, their ratio (target: the export within 1.5 x the bare inserts) and the growth of the
// resident memory during the export (flat: independent of the rows).
//   bench_program_dabas_export [--sections=N] [--cases=N]
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_util.h"
#include "platform/units.h"
#include "plugins/dabas_sqlite/dabas_sqlite_sql.h"
#include "program/dabas/dabas.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/items.h"

namespace {

int g_sections = 10000;
int g_cases = 100;

float force(int s, int c, int k) { return static_cast<float>(s) + 0.001f * static_cast<float>(c) + 0.125f * static_cast<float>(k); }

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The design model on a DEC-file of a folder of its own, made once.
struct Model {
  std::string dir;
  Model() {
    char tmpl[] = "/tmp/ktr_bench_dabas_XXXXXX";
    dir = mkdtemp(tmpl);
    ktr::design_counts().ndc = g_cases;
    ktr::dec_counters().ndsec = g_sections;
    ktr::dec_alloc_case_tables();
    ktr::dec_counters().dec_recl = static_cast<int>(ktr::dec_section_words());
    ktr::OPEN_DA(ktr::DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", ktr::dec_counters().dec_recl);
    for (int s = 1; s <= g_sections; ++s) {
      ktr::SectionCurRecord& sc = ktr::SECTION_CUR();
      sc = ktr::SectionCurRecord::initial();
      sc.set_i(ktr::SectionCurRecord::kKind, 1);
      sc.set_text(ktr::SectionCurRecord::kPart, 8, "WALL");
      sc.set_i(ktr::SectionCurRecord::kFSection, 1 + (s - 1) / 100);
      sc.set_i(ktr::SectionCurRecord::kHSection, 1 + (s - 1) % 100);
      sc.set_f(ktr::SectionCurRecord::kThickness, 0.4f);
      for (int c = 0; c < g_cases; ++c)
        for (int k = 0; k < 8; ++k)
          ktr::dec_tables().dres[static_cast<std::size_t>(c)][static_cast<std::size_t>(10 + k)] =
              std::bit_cast<uint32_t>(force(s, c, k));
      ktr::PUT_DSEC(s, "bench");
    }
    ktr::DEPR_ARR().assign(static_cast<std::size_t>(g_cases), ktr::DeprEntry::blank());
    for (int c = 0; c < g_cases; ++c) {
      ktr::DeprEntry& e = ktr::DEPR_ARR()[static_cast<std::size_t>(c)];
      e.set_field(0, 16, "OLC" + std::to_string(c + 1));
      e.set_field(124, 4, "ULS ");
      e.set_int(132, 1);
      e.set_int(144, -1);
    }
    // The log lines of the export go nowhere; the plug-in is the one beside ktr.
    plat::OpenSpec req;
    req.path = "/dev/null";
    req.status = plat::OpenStatus::Old;
    plat::unit_open(6, req);
    ktr::dabas_plugin_dir() = KESTRUN_BINARY_DIR;
  }
  ~Model() {
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  long long rows() const { return g_sections + 2LL * g_sections * g_cases + g_cases; }
};

Model& model() {
  static Model m;
  return m;
}

// The anchor: the same rows through prepared statements with bound values, the values read
// from memory instead of the DEC-file.
void bare_inserts(const std::string& path) {
  using namespace dabas_sqlite;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  sqlite3_stmt *sec = nullptr, *frc = nullptr, *res = nullptr, *cas = nullptr;
  sqlite3_prepare_v3(db, kInsertSection, -1, SQLITE_PREPARE_PERSISTENT, &sec, nullptr);
  sqlite3_prepare_v3(db, kInsertForces, -1, SQLITE_PREPARE_PERSISTENT, &frc, nullptr);
  sqlite3_prepare_v3(db, kInsertResult, -1, SQLITE_PREPARE_PERSISTENT, &res, nullptr);
  sqlite3_prepare_v3(db, kInsertCase, -1, SQLITE_PREPARE_PERSISTENT, &cas, nullptr);
  for (int s = 1; s <= g_sections; ++s) {
    sqlite3_bind_int(sec, 1, 1);
    sqlite3_bind_int(sec, 2, s);
    sqlite3_bind_text(sec, 3, "WALL", 4, SQLITE_TRANSIENT);
    sqlite3_bind_int(sec, 4, 1 + (s - 1) / 100);
    sqlite3_bind_int(sec, 5, 1 + (s - 1) % 100);
    sqlite3_bind_double(sec, 6, 0.4f);
    for (int k = 0; k < 3; ++k) sqlite3_bind_double(sec, 7 + k, 0.0);
    sqlite3_step(sec);
    sqlite3_reset(sec);
    for (int c = 0; c < g_cases; ++c) {
      sqlite3_bind_int(frc, 1, 1);
      sqlite3_bind_int(frc, 2, s);
      sqlite3_bind_int(frc, 3, c + 1);
      for (int k = 0; k < 8; ++k) sqlite3_bind_double(frc, 4 + k, force(s, c, k));
      sqlite3_step(frc);
      sqlite3_reset(frc);
      const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
      sqlite3_bind_int(res, 1, 1);
      sqlite3_bind_int(res, 2, s);
      sqlite3_bind_int64(res, 3, id);
      sqlite3_step(res);
      sqlite3_reset(res);
    }
  }
  for (int c = 0; c < g_cases; ++c) {
    const std::string key = "OLC" + std::to_string(c + 1);
    sqlite3_bind_int(cas, 1, 1);
    sqlite3_bind_int(cas, 2, c + 1);
    sqlite3_bind_text(cas, 3, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(cas, 4, "ULS", 3, SQLITE_TRANSIENT);
    sqlite3_bind_null(cas, 5);
    sqlite3_step(cas);
    sqlite3_reset(cas);
  }
  for (sqlite3_stmt* s : {sec, frc, res, cas}) sqlite3_finalize(s);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One export of the model through DABAS (the statement, then DABAS_EXECUTE as EXECD calls it).
void dabas_export(const std::string& path) {
  ktr::dabas_reset();
  ktr::Items items;
  int n = 0;
  ktr::LINE_SPLIT("DABAS FN=" + path, items, n);
  ktr::DABAS_DMA(n, items, ktr::ITEM_LEN);
  ktr::DABAS_EXECUTE();
}

void BM_ExportAgainstBareInserts(benchmark::State& state) {
  Model& m = model();
  double bare = 0, ours = 0;
  double growth = 0;
  int k = 0;
  for (auto _ : state) {
    const std::string a = m.dir + "/bare" + std::to_string(k) + ".db";
    const std::string b = m.dir + "/dabas" + std::to_string(k) + ".db";
    ++k;
    auto t0 = std::chrono::steady_clock::now();
    bare_inserts(a);
    bare += seconds_since(t0);
    benchmem::reset_peak();
    const double base = benchmem::peak_mb();
    t0 = std::chrono::steady_clock::now();
    dabas_export(b);
    const double t = seconds_since(t0);
    ours += t;
    growth = std::max(growth, benchmem::peak_mb() - base);
    state.SetIterationTime(t);
    std::remove(a.c_str());
    std::remove(b.c_str());
  }
  const double rows = static_cast<double>(m.rows()) * static_cast<double>(k);
  state.counters["rows"] = static_cast<double>(m.rows());
  state.counters["dabas_rows_per_s"] = rows / ours;
  state.counters["bare_rows_per_s"] = rows / bare;
  state.counters["dabas_over_bare"] = ours / bare;
  state.counters["peak_rss_growth_mb"] = growth;
}
BENCHMARK(BM_ExportAgainstBareInserts)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--sections=", 0) == 0) g_sections = std::max(1, std::atoi(a.c_str() + 11));
    if (a.rfind("--cases=", 0) == 0) g_cases = std::max(1, std::atoi(a.c_str() + 8));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
