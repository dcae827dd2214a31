// Sector I/O of TORVEN files through the page pool against plain pread/pwrite of the same
// 8 KB pages (the physical limit), and random reads of a CD array.
//
// The file size is an argument: --torven_file_mb=N (default 64 MB for a short run; the
// documented setting is --torven_file_mb=2048, a 2 GB file). Files live in a temporary
// folder (under $TMPDIR or /tmp) that is removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "felib/torven/dhs.h"

using namespace drevel;

namespace {

// Set by main before start_dhs, which builds the scratch prefix and the pool file's name from it;
// main also puts the plain file here and deletes the whole folder at the end.
std::string g_dir;
// The loops use page numbers 1 to g_pages, so the first 8 KB of either file are skipped: page 1
// starts at word 1025 of the pool file and at byte 8192 of the plain one.
i64 g_pages = 0;   // pages of 1024 words in each file
int g_fd = -1;     // plain file for pread/pwrite
// One page buffer of 1024 eight-byte words, shared by the pool and the plain benchmarks. The
// sequential writers put the page number in word 0, and the sequential readers sum that word.
std::vector<i64> g_page(1024);

// Brings the pool to a known state and opens the file it works on as unit 1. The hooks are set
// after dhs_reset and before OPEN00. g_dir must already name the temporary folder.
void start_dhs() {
  dhs_reset();
  Dhscom& d = dhs();
  d.IPSWAL = d.IPSWMD = d.IPSWCD = d.IPSWSA = -1;
  std::string prefix = g_dir + "/";
  // The lambda keeps its own copy of prefix, since it is called after this function's local string
  // is gone.
  set_scratch_prefix_hook([prefix] { return prefix; });
  set_dhs_print_hook([](i64, std::string_view) {});
  i64 nsf = 0, nwr = 0, mnws = 1, mmdfu = 0, mcdfu[2] = {91, 92};
  OPEN00(30, 1, nsf, nwr, nullptr, &mnws, mcdfu, &mmdfu, nullptr);
  i64 m = 1;
  std::string name = g_dir + "/pool.dat", status = "NEW     ";
  MAOP02(1, m, -1, name, status);
  if (d.IERR != 0) std::abort();
}

// FLSH02 sits inside the timed loop, as fdatasync does in BM_PwriteSequential, so both sides pay
// for pushing their data out.
void BM_PoolWriteSequential(benchmark::State& st) {
  for (auto _ : st) {
    for (i64 p = 1; p <= g_pages; ++p) {
      g_page[0] = p;
      // Word addresses count from 1: page 1 gives 1025, and (1025 - 1) * 8 = 8192 is the byte
      // offset the plain benchmark uses for the same page.
      i64 ipt = p * 1024 + 1;
      MAWT02(1, ipt, 1024, g_page.data());
    }
    FLSH02(1);
  }
  st.SetBytesProcessed(st.iterations() * g_pages * 8192);
}

void BM_PwriteSequential(benchmark::State& st) {
  for (auto _ : st) {
    for (i64 p = 1; p <= g_pages; ++p) {
      g_page[0] = p;
      if (::pwrite(g_fd, g_page.data(), 8192, static_cast<off_t>(p) * 8192) != 8192) std::abort();
    }
    ::fdatasync(g_fd);
  }
  st.SetBytesProcessed(st.iterations() * g_pages * 8192);
}

// Reads back the pages BM_PoolWriteSequential stored, so it has to run after it.
void BM_PoolReadSequential(benchmark::State& st) {
  i64 sum = 0;
  for (auto _ : st) {
    for (i64 p = 1; p <= g_pages; ++p) {
      i64 ipt = p * 1024 + 1;
      MARD02(1, ipt, 1024, g_page.data());
      sum += g_page[0];
    }
  }
  benchmark::DoNotOptimize(sum);
  st.SetBytesProcessed(st.iterations() * g_pages * 8192);
}

// Needs the pages written by BM_PwriteSequential: past the end of the file pread returns 0, not
// 8192, and the run aborts.
void BM_PreadSequential(benchmark::State& st) {
  i64 sum = 0;
  for (auto _ : st) {
    for (i64 p = 1; p <= g_pages; ++p) {
      if (::pread(g_fd, g_page.data(), 8192, static_cast<off_t>(p) * 8192) != 8192) std::abort();
      sum += g_page[0];
    }
  }
  benchmark::DoNotOptimize(sum);
  st.SetBytesProcessed(st.iterations() * g_pages * 8192);
}

constexpr int RANDOM_OPS = 20000;

// Argument 0 reads and 1 writes. The seed is the same as in BM_PlainRandom, so both visit the same
// pages in the same order and their times can be compared.
void BM_PoolRandom(benchmark::State& st) {
  bool write = st.range(0) != 0;
  std::mt19937_64 rng(11);
  i64 sum = 0;
  for (auto _ : st) {
    for (int n = 0; n < RANDOM_OPS; ++n) {
      // The remainder is 0 to g_pages - 1, so p stays within the pages written earlier. At 64 MB,
      // 20000 draws fall on 8192 pages, so many pages come up more than once.
      i64 p = 1 + static_cast<i64>(rng() % static_cast<std::uint64_t>(g_pages));
      i64 ipt = p * 1024 + 1;
      if (write) MAWT02(1, ipt, 1024, g_page.data());
      else MARD02(1, ipt, 1024, g_page.data());
      sum += g_page[5];
    }
  }
  // Runs after the timed loop, so the flush is not part of the reported time; BM_PlainRandom
  // leaves its fdatasync outside in the same way.
  if (write) FLSH02(1);
  benchmark::DoNotOptimize(sum);
  st.SetItemsProcessed(st.iterations() * RANDOM_OPS);
  st.SetBytesProcessed(st.iterations() * RANDOM_OPS * 8192);
}

void BM_PlainRandom(benchmark::State& st) {
  bool write = st.range(0) != 0;
  std::mt19937_64 rng(11);
  i64 sum = 0;
  for (auto _ : st) {
    for (int n = 0; n < RANDOM_OPS; ++n) {
      i64 p = 1 + static_cast<i64>(rng() % static_cast<std::uint64_t>(g_pages));
      off_t off = static_cast<off_t>(p) * 8192;
      ssize_t r = write ? ::pwrite(g_fd, g_page.data(), 8192, off) : ::pread(g_fd, g_page.data(), 8192, off);
      if (r != 8192) std::abort();
      sum += g_page[5];
    }
  }
  if (write) ::fdatasync(g_fd);
  benchmark::DoNotOptimize(sum);
  st.SetItemsProcessed(st.iterations() * RANDOM_OPS);
  st.SetBytesProcessed(st.iterations() * RANDOM_OPS * 8192);
}

// 10^7 random element reads of a CD array of 400,000 elements (392 pages, all resident:
// the cost is the page look-up itself).
void BM_CdRandomRead(benchmark::State& st) {
  const i64 n = 400000;
  std::vector<i64> v(static_cast<std::size_t>(n));
  for (i64 i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
  i64 ip = 1;
  NCDW01(20, ip, n, v.data());
  std::mt19937_64 rng(5);
  i64 sum = 0;
  for (auto _ : st) {
    // Elements count from 1, so the index runs from 1 to 400000. The cost of the random generator
    // is part of the measured time.
    for (int k = 0; k < 10000000; ++k) sum += ICDR00(20, 1 + static_cast<i64>(rng() % n));
  }
  // Checked once after the loop, so that the check adds nothing to the timed reads.
  if (dhs().IERR != 0) std::abort();
  benchmark::DoNotOptimize(sum);
  st.SetItemsProcessed(st.iterations() * 10000000);
}

}  // namespace

int main(int argc, char** argv) {
  i64 mb = 64;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // 17 is the length of the option's text, so atoll starts at the number. The option is kept out
    // of args because the benchmark library parses what is left.
    if (std::strncmp(argv[i], "--torven_file_mb=", 17) == 0) mb = std::atoll(argv[i] + 17);
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  const char* t = std::getenv("TMPDIR");
  // mkdtemp replaces the six X in place, so the string must be writable and holds the real folder
  // name afterwards. An empty TMPDIR counts as unset.
  std::string tmpl = std::string(t && *t ? t : "/tmp") + "/torven_bench_XXXXXX";
  if (!mkdtemp(tmpl.data())) return 1;
  g_dir = tmpl;
  // 1 MB is 128 pages of 8 KB, so 64 gives 8192 pages. The minimum of 16 also covers 0 or a text
  // that is no number, where the random benchmarks would otherwise divide by zero.
  g_pages = std::max<i64>(mb * 128, 16);
  start_dhs();
  g_fd = ::open((g_dir + "/plain.dat").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  benchmark::Initialize(&n, args.data());
  // The order of registration is the order of running: the writers fill the files before the
  // readers need them. One iteration is already a pass over the whole file or a fixed number of
  // operations.
  benchmark::RegisterBenchmark("PoolWriteSequential", BM_PoolWriteSequential)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PwriteSequential", BM_PwriteSequential)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PoolReadSequential", BM_PoolReadSequential)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PreadSequential", BM_PreadSequential)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PoolRandomRead", BM_PoolRandom)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PreadRandom", BM_PlainRandom)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PoolRandomWrite", BM_PoolRandom)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PwriteRandom", BM_PlainRandom)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CdRandomRead1e7", BM_CdRandomRead)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  MACL02(0);
  ::close(g_fd);
  dhs_reset();
  // Comes last, after the pool has been shut down and the plain file closed.
  std::filesystem::remove_all(g_dir);
  return 0;
}
