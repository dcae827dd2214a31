// The sequential read loop over a 10^6-line input, writing 10^6 lines, and direct-access
// record traffic, each against the raw system calls on the same bytes (read and memchr,
// write of the same lines in 64 kB blocks, pwrite and pread of the same records), these on
// the units' own path (no write-behind); and records made and written through a unit that
// writes behind against a plain pwrite loop: the anchors, in the same run; ratio = work /
// anchor. The listing's lines (a followed unit, written every 64 lines) against the same blocks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/units.h"
#include "bench/anchored.h"

namespace {

struct BenchDir {
  std::string path;
  BenchDir() {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/kestrun_bench_XXXXXX";
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchDir() {
    if (!path.empty()) {
      for (const char* f : {"/big.inp", "/rec.dat"}) unlink((path + f).c_str());
      rmdir(path.c_str());
    }
  }
};

// A new direct-access file rec.dat in the folder.
plat::OpenSpec direct_file(const BenchDir& dir, int recl_words) {
  plat::OpenSpec s;
  s.path = dir.path + "/rec.dat";
  s.status = plat::OpenStatus::Replace;
  s.form = plat::Form::Unformatted;
  s.access = plat::Access::Direct;
  s.recl_words = recl_words;
  return s;
}

// 10^6 lines of 79 characters read as 164-character records.
void BM_read_loop_1e6_lines(benchmark::State& st) {
  plat::set_write_behind(false);   // the units' own path, whatever the cores
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  std::string path = dir.path + "/big.inp";
  plat::OpenSpec s;
  s.path = path;
  s.status = plat::OpenStatus::New;
  plat::unit_open(40, s);
  std::string line(79, 'x');
  for (int i = 0; i < 1000000; ++i) plat::unit_write_line(40, line);
  plat::unit_close(40);
  s.status = plat::OpenStatus::Old;
  s.action = plat::Action::Read;
  line.reserve(200);
  std::vector<char> raw(1 << 18);
  anchored(
      st, 1e6,
      [&] {
        plat::unit_open(41, s);
        long n = 0;
        while (plat::unit_read_line(41, line, 164) == 0) ++n;
        plat::unit_close(41);
        if (n != 1000000) st.SkipWithError("wrong line count");
      },
      [&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        long n = 0;
        ssize_t k;
        while ((k = ::read(fd, raw.data(), raw.size())) > 0)
          for (const char* p = raw.data(); (p = static_cast<const char*>(
                                                std::memchr(p, '\n', raw.data() + k - p))) != nullptr;
               ++p)
            ++n;
        ::close(fd);
        benchmark::DoNotOptimize(n);
      });
}
BENCHMARK(BM_read_loop_1e6_lines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// 10^6 listing lines of 100 characters written through a unit, followed (the listing: its
// lines written every 64) or not, against the same raw writes in 64 kB blocks.
void write_1e6_lines(benchmark::State& st, bool followed) {
  plat::set_write_behind(false);
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  plat::OpenSpec s;
  s.path = dir.path + "/big.inp";
  s.status = plat::OpenStatus::Replace;
  std::string line(100, 'y');
  std::string block;
  for (int i = 0; i < 640; ++i) block.append(line).push_back('\n');   // 64 kB of lines
  const std::string raw_path = dir.path + "/rec.dat";
  anchored(
      st, 1e6,
      [&] {
        plat::unit_open(43, s);
        if (followed) plat::unit_follow(43);
        for (int i = 0; i < 1000000; ++i) plat::unit_write_line(43, line);
        plat::unit_close(43);
      },
      [&] {
        const int fd = ::open(raw_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int i = 0; i < 1000000; i += 640)
          if (::write(fd, block.data(), block.size()) < 0) st.SkipWithError("write failed");
        ::close(fd);
      });
}
void BM_write_1e6_lines(benchmark::State& st) { write_1e6_lines(st, false); }
BENCHMARK(BM_write_1e6_lines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
void BM_write_1e6_listing_lines(benchmark::State& st) { write_1e6_lines(st, true); }
BENCHMARK(BM_write_1e6_listing_lines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// 10^5 records of 1522 words (an OLC section record) written, then read in a scattered order.
void BM_direct_records_1e5(benchmark::State& st) {
  plat::set_write_behind(false);
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  const plat::OpenSpec s = direct_file(dir, 1522);
  std::vector<std::int32_t> rec(1522, 7);
  const int n = 100000;
  const std::string raw_path = dir.path + "/big.inp";
  const std::size_t bytes = rec.size() * 4;
  anchored(
      st, 2.0 * n,
      [&] {
        plat::unit_open(42, s);
        for (int r = 1; r <= n; ++r) plat::unit_write_rec(42, r, rec.data(), bytes);
        for (int r = 0; r < n; ++r) plat::unit_read_rec(42, 1 + (r * 7919) % n, rec.data(), bytes);
        plat::unit_close(42);
      },
      [&] {
        const int fd = ::open(raw_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        for (int r = 1; r <= n; ++r)
          if (::pwrite(fd, rec.data(), bytes, static_cast<off_t>(r - 1) * bytes) < 0)
            st.SkipWithError("pwrite failed");
        for (int r = 0; r < n; ++r)
          if (::pread(fd, rec.data(), bytes, static_cast<off_t>((r * 7919) % n) * bytes) < 0)
            st.SkipWithError("pread failed");
        ::close(fd);
      });
}
BENCHMARK(BM_direct_records_1e5)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// 8,000 records of 6,600 words (a design section's record, 211 MB), each made by a little
// arithmetic and written in order to a new file through a unit that writes behind (as at more
// than one design thread), the close included, against a plain pwrite loop of the same
// records made the same way.
void BM_write_behind_records(benchmark::State& st) {
  BenchDir dir;
  if (dir.path.empty()) {
    st.SkipWithError("mkdtemp");
    return;
  }
  const plat::OpenSpec s = direct_file(dir, 6600);
  std::vector<float> rec(6600);
  const int n = 8000;
  const std::size_t bytes = rec.size() * 4;
  auto make = [&](int r) {
    std::uint32_t x = 2463534242u ^ static_cast<std::uint32_t>(r);
    for (float& v : rec) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      v = static_cast<float>(x) * 2.3283064e-10f * static_cast<float>(r);
    }
  };
  const std::string raw_path = dir.path + "/big.inp";
  plat::set_write_behind(true);
  anchored(
      st, n,
      [&] {
        plat::unit_open(44, s);
        for (int r = 1; r <= n; ++r) {
          make(r);
          plat::unit_write_rec(44, r, rec.data(), bytes);
        }
        if (plat::unit_close(44) != 0) st.SkipWithError("close failed");
      },
      [&] {
        const int fd = ::open(raw_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        for (int r = 1; r <= n; ++r) {
          make(r);
          if (::pwrite(fd, rec.data(), bytes, static_cast<off_t>(r - 1) * bytes) < 0)
            st.SkipWithError("pwrite failed");
        }
        ::close(fd);
      });
  plat::set_write_behind(false);
}
BENCHMARK(BM_write_behind_records)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
