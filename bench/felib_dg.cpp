// Keyed and sequential reads of a result file of 10^6 two-key records, and the writing of
// such a file (10^6 PRES73 calls, then PSEL73). Reports calls per second and the resident
// memory before and after, which must stay flat. The anchors, in the same run, are the raw
// write and read of the same record bytes in a flat file (fwrite; pread at the record's
// place for a keyed read; fread in order for the walk); ratio = work / anchor. The write also
// reports the KLN file's size against the flat file of the same records (size_ratio_to_raw),
// and the time of the PRES73 calls alone (pres_ns_per_item) with their CPU in the program and
// in the kernel (pres_user_ns_per_item, pres_sys_ns_per_item; the kernel's share is mostly the
// pages written out as the buffers fill).
//
// A second anchor works on the pages, the way the file itself goes to disk:
//  - the write (ratio_pages): pwrite of the KLN file's own pages, 8 KB each, into a new file,
//    then fsync (PSEL73 makes the file durable the same way);
//  - the keyed read (ratio_pages): pread of the 8 KB page of the flat file that holds the
//    record: one page a record, no pointer table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/torven/dg.h"
#include "bench/anchored.h"

namespace {

using drevel::i32;
constexpr i32 N1 = 1000, N2 = 1000;   // 10^6 records

double rss_mb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

std::string g_dir;

void start() {
  drevel::dhs_reset();
  drevel::rb_reset();
  drevel::klftol_reset();
  drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
  if (g_dir.empty()) {
    char tmpl[] = "/tmp/felib_dg_XXXXXX";
    g_dir = mkdtemp(tmpl);
  }
  // Before KLFTOL, which makes the scratch files.
  std::string prefix = g_dir + "/";
  drevel::set_scratch_prefix_hook([prefix] { return prefix; });
  i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
  drevel::KLFTOL(6, -1, nunits, mc, 4, md, ierr);
}

// The 10^6 records of the file in key order: 6 words, keys i and j, the value i + j.
template <class F>
void for_each_record(F f) {
  float rec[6] = {6, 0, 0, 0, 1.5f, -2.5f};
  for (i32 i = 1; i <= N1; ++i)
    for (i32 j = 1; j <= N2; ++j) {
      rec[1] = static_cast<float>(i);
      rec[2] = static_cast<float>(j);
      rec[3] = static_cast<float>(i + j);
      f(rec);
    }
}

// The seconds of the last write_file in its PRES73 calls, in PSEL73 and in CLOS73.
double g_t_pres = 0, g_t_psel = 0, g_t_clos = 0;
// The CPU seconds of those PRES73 calls, in the program and in the kernel (pages written out).
double g_pres_user = 0, g_pres_sys = 0;

void write_file(const std::string& path) {
  using clock = std::chrono::steady_clock;
  std::string st = "NEW     ";
  drevel::OPEN73(1, "", path, "", st);
  // A two-key group of sizes not known in advance: a temporary table, completed by PSEL73.
  i32 itab[3] = {-1, 0, 0}, pst = 0;
  drevel::PTAB73("RVSTRESS", itab, 2, pst);
  rusage ru0{}, ru1{};
  getrusage(RUSAGE_SELF, &ru0);
  const auto t0 = clock::now();
  for_each_record([](const float* rec) {
    i32 maxbuf = 6, ierr = 0;
    drevel::PRES73("RVSTRESS", 6, rec, maxbuf, ierr);
  });
  const auto t1 = clock::now();
  getrusage(RUSAGE_SELF, &ru1);
  g_pres_user = (ru1.ru_utime.tv_sec - ru0.ru_utime.tv_sec) + 1e-6 * (ru1.ru_utime.tv_usec - ru0.ru_utime.tv_usec);
  g_pres_sys = (ru1.ru_stime.tv_sec - ru0.ru_stime.tv_sec) + 1e-6 * (ru1.ru_stime.tv_usec - ru0.ru_stime.tv_usec);
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  if (ierr != 0) std::fprintf(stderr, "PSEL73 status %d\n", ierr);
  const auto t2 = clock::now();
  drevel::CLOS73(0, ierr);
  const auto t3 = clock::now();
  g_t_pres = std::chrono::duration<double>(t1 - t0).count();
  g_t_psel = std::chrono::duration<double>(t2 - t1).count();
  g_t_clos = std::chrono::duration<double>(t3 - t2).count();
}

void open_for_reading(const std::string& path) {
  std::string st = "READ    ";
  drevel::OPEN73(1, "", path, "", st);
  i32 a = 1, b = 1, ierr = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, ierr);
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
}

std::string file_path() { return g_dir + "/bench.KLN"; }

// The same records laid out flat, 6 floats each in key order: the anchors' file.
std::string raw_path() { return g_dir + "/raw.bin"; }
void write_raw(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for_each_record([f](const float* rec) { std::fwrite(rec, 6 * sizeof(float), 1, f); });
  std::fclose(f);
}

bool g_written = false;
void ensure_file() {
  start();
  if (!g_written) {
    write_file(file_path());
    g_written = true;
    start();
  }
  open_for_reading(file_path());
}

void BM_PRES73_then_PSEL73(benchmark::State& state) {
  double before = 0, after = 0;
  anchored(
      state, static_cast<double>(N1) * N2,
      [&] {
        before = rss_mb();
        write_file(g_dir + "/write.KLN");
        after = rss_mb();
      },
      [&] { write_raw(g_dir + "/write.raw"); }, [] { start(); });
  state.counters["pres_ns_per_item"] = g_t_pres / (static_cast<double>(N1) * N2) * 1e9;
  state.counters["psel_ms"] = g_t_psel * 1e3;
  state.counters["pres_user_ns_per_item"] = g_pres_user / (static_cast<double>(N1) * N2) * 1e9;
  state.counters["pres_sys_ns_per_item"] = g_pres_sys / (static_cast<double>(N1) * N2) * 1e9;
  state.counters["clos_ms"] = g_t_clos * 1e3;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = after;
  // The file's size against the same records laid flat (the anchor's file): what the pointer
  // table, the catalogue and any space left empty add.
  const double kln = static_cast<double>(std::filesystem::file_size(g_dir + "/write.KLN"));
  const double raw = static_cast<double>(std::filesystem::file_size(g_dir + "/write.raw"));
  state.counters["kln_MB"] = kln / 1e6;
  {
    // The same pages written plainly: the file's bytes, page by page, and one fsync.
    std::vector<char> bytes(static_cast<std::size_t>(kln));
    const int in = ::open((g_dir + "/write.KLN").c_str(), O_RDONLY);
    if (in < 0 || ::pread(in, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(in);
    const std::string copy = g_dir + "/pages.bin";
    const auto t0 = std::chrono::steady_clock::now();
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t at = 0; at < bytes.size(); at += 8192) {
      const std::size_t n = std::min<std::size_t>(8192, bytes.size() - at);
      if (::pwrite(out, bytes.data() + at, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) std::abort();
    }
    ::fsync(out);
    ::close(out);
    const double pages = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double n = static_cast<double>(N1) * N2;
    state.counters["page_anchor_ns_per_item"] = pages / n * 1e9;
    state.counters["ratio_pages"] = static_cast<double>(state.counters["ns_per_item"]) / (pages / n * 1e9);
    std::filesystem::remove(copy);
  }
  state.counters["size_ratio_to_raw"] = kln / raw;
  // FELIB_DG_KEEP=path keeps a copy of the file written, to compare builds byte for byte.
  if (const char* keep = std::getenv("FELIB_DG_KEEP"))
    std::filesystem::copy_file(g_dir + "/write.KLN", keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(g_dir + "/write.KLN");
  std::filesystem::remove(g_dir + "/write.raw");
}
BENCHMARK(BM_PRES73_then_PSEL73)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kBatch = 1000;   // calls per timed step

int raw_fd() {
  static int fd = -1;
  if (fd < 0) {
    write_raw(raw_path());
    fd = ::open(raw_path().c_str(), O_RDONLY);
  }
  return fd;
}

void keyed(benchmark::State& state, bool random) {
  ensure_file();
  const int fd = raw_fd();
  std::vector<i32> keys(2 * 1048576);
  std::mt19937 gen(7);
  for (std::size_t k = 0; k < keys.size() / 2; ++k) {
    if (random) {
      keys[2 * k] = static_cast<i32>(gen() % N1) + 1;
      keys[2 * k + 1] = static_cast<i32>(gen() % N2) + 1;
    } else {
      keys[2 * k] = static_cast<i32>(k / N2) % N1 + 1;
      keys[2 * k + 1] = static_cast<i32>(k % N2) + 1;
    }
  }
  float buf[16], rbuf[6];
  std::size_t k = 0, q = 0;
  const std::size_t mask = keys.size() / 2 - 1;
  double before = rss_mb();
  long bad = 0;
  // The page anchor's keys: the same sequence, one page of the flat file per record.
  std::size_t r = 0;
  static char page[8192];
  double tp = 0.0;
  const auto page_anchor = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < kBatch; ++c) {
      const off_t at = (static_cast<off_t>(keys[2 * r] - 1) * N2 + keys[2 * r + 1] - 1) * 24;
      if (::pread(fd, page, 8192, at & ~off_t(8191)) < 24) ++bad;
      r = (r + 1) & mask;
    }
    tp += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  anchored(
      state, kBatch,
      [&] {
        for (int c = 0; c < kBatch; ++c) {
          i32 nw = 0, ierr = 0;
          drevel::GRES73("RVSTRESS", nw, &keys[2 * k], 2, buf, 16, ierr);
          if (ierr != 0 || buf[3] != static_cast<float>(keys[2 * k] + keys[2 * k + 1])) ++bad;
          k = (k + 1) & mask;
        }
      },
      [&] {
        for (int c = 0; c < kBatch; ++c) {
          const off_t at = (static_cast<off_t>(keys[2 * q] - 1) * N2 + keys[2 * q + 1] - 1) * 24;
          if (::pread(fd, rbuf, 24, at) != 24) ++bad;
          q = (q + 1) & mask;
        }
      },
      page_anchor);
  state.counters["rss_growth_MB"] = rss_mb() - before;
  const double items = static_cast<double>(kBatch) * static_cast<double>(state.iterations());
  state.counters["page_anchor_ns_per_item"] = tp / items * 1e9;
  state.counters["ratio_pages"] = static_cast<double>(state.counters["ns_per_item"]) / (tp / items * 1e9);
  state.counters["bad"] = static_cast<double>(bad);
}

void BM_GRES73_Random(benchmark::State& state) { keyed(state, true); }
void BM_GRES73_Sequential(benchmark::State& state) { keyed(state, false); }
BENCHMARK(BM_GRES73_Random)->UseManualTime();
BENCHMARK(BM_GRES73_Sequential)->UseManualTime();

void BM_GREC73_Walk(benchmark::State& state) {
  ensure_file();
  raw_fd();
  std::FILE* raw = std::fopen(raw_path().c_str(), "rb");
  float buf[16], rbuf[6];
  std::string name = "RVSTRESS";
  float sum = 0.0f;
  anchored(
      state, kBatch,
      [&] {
        for (int c = 0; c < kBatch; ++c) {
          i32 nw = 0, maxbuf = 16, ierr = 0;
          drevel::GREC73(name, nw, buf, maxbuf, ierr);
          sum += buf[0];
        }
      },
      [&] {
        for (int c = 0; c < kBatch; ++c) {
          if (std::fread(rbuf, 24, 1, raw) != 1) std::rewind(raw);
          sum += rbuf[0];
        }
      });
  benchmark::DoNotOptimize(sum);
  std::fclose(raw);
}
BENCHMARK(BM_GREC73_Walk)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  i32 ierr = 0;
  drevel::CLOS73(0, ierr);
  if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
  return 0;
}
