// bzip2 buffer compression of float data against the bzip2 command on the same bytes:
// compress and decompress times, and a check that the compressed bytes are identical.
//
//   bench_writer_bz_compress            4 MB of floats (the default, a few seconds)
//   bench_writer_bz_compress --mb=100   100 MB, as the speed figure is stated
// Other arguments go to Google Benchmark. The command runs from an argument vector (no shell)
// on files in a temporary folder of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "writer/geometry/qlcompress.h"

// Everything is prepared once in main: the float bytes, their reference compression and a
// temporary folder, shared through the globals below. The two library benchmarks work in memory,
// while the two command benchmarks write their input to the folder before timing and start a bzip2
// process in each iteration. Each benchmark compares its result with the shared bytes after its
// timed loop, so none depends on another having run.
extern char** environ;

namespace {

size_t g_nBytes = 4u << 20;
std::string g_sDir;
std::vector<char> g_data;
std::vector<char> g_packed;

// Values are a repeating ramp of 977 steps plus small noise, for example element 978 is 0.25 give
// or take 0.01. The fixed seed gives each run of the program the same input.
std::vector<char> float_data(size_t nBytes) {
  std::vector<float> f(nBytes / 4);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
  for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(i % 977) * 0.25f + noise(rng);
  std::vector<char> v(f.size() * 4);
  std::memcpy(v.data(), f.data(), v.size());
  return v;
}

void write_all(const std::string& path, const std::vector<char>& v) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before bzip2 opens it.
  std::ofstream(path, std::ios::binary).write(v.data(), static_cast<std::streamsize>(v.size()));
}

std::vector<char> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// bzip2 with stdin and stdout redirected to files; true when it exited with 0.
bool run_bzip2(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child opens both files itself as descriptors 0 and 1; O_TRUNC drops the previous
  // iteration's output.
  posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // The argument vector must end in a null pointer; the others point into `args`, which outlives
  // the spawn call.
  argv.push_back(nullptr);
  pid_t pid;
  const int rc = posix_spawnp(&pid, "bzip2", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  // Waiting here puts the child's whole run inside the timed iteration and reaps it; a child ended
  // by a signal counts as failure.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_QLCompressData(benchmark::State& st) {
  std::vector<char> out(g_data.size() + g_data.size() / 100 + 1024);
  QLuint uiLen = 0;
  for (auto _ : st) {
    // The length is the buffer's capacity on entry and the compressed size on return, so it is set
    // again for each call.
    uiLen = static_cast<QLuint>(out.size());
    if (!QLCompressData(out.data(), &uiLen, g_data.data(), static_cast<QLuint>(g_data.size()),
                        nullptr))
      st.SkipWithError("compression failed");
  }
  // `out` is larger than the result, so only the first g_packed.size() bytes are compared and the
  // length is checked separately.
  if (!std::equal(g_packed.begin(), g_packed.end(), out.begin()) || uiLen != g_packed.size())
    st.SkipWithError("compressed bytes differ from run to run");
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_data.size()));
  st.counters["ratio"] = static_cast<double>(g_data.size()) / uiLen;
}

void BM_Bzip2CommandCompress(benchmark::State& st) {
  const std::string in = g_sDir + "/in.bin", out = g_sDir + "/in.bin.bz2";
  write_all(in, g_data);
  for (auto _ : st)
    if (!run_bzip2({"bzip2", "-9", "-c"}, in, out)) st.SkipWithError("bzip2 could not be run");
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_data.size()));
  const std::vector<char> cmd = read_all(out);
  st.counters["identical"] = (cmd == g_packed) ? 1 : 0;
  if (cmd != g_packed) st.SkipWithError("bzip2 output differs from QLCompressData");
}

void BM_QLUncompressData(benchmark::State& st) {
  std::vector<char> back(g_data.size());
  for (auto _ : st) {
    QLuint uiLen = static_cast<QLuint>(back.size());
    if (!QLUncompressData(back.data(), &uiLen, g_packed.data(),
                          static_cast<QLuint>(g_packed.size())) ||
        uiLen != g_data.size())
      st.SkipWithError("decompression failed");
  }
  if (back != g_data) st.SkipWithError("round trip differs");
  // The rate counts uncompressed bytes, as in the compress benchmarks, so the figures compare
  // directly.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_data.size()));
}

void BM_Bzip2CommandDecompress(benchmark::State& st) {
  const std::string in = g_sDir + "/p.bz2", out = g_sDir + "/p.out";
  write_all(in, g_packed);
  for (auto _ : st)
    if (!run_bzip2({"bzip2", "-d", "-c"}, in, out)) st.SkipWithError("bzip2 could not be run");
  if (read_all(out) != g_data) st.SkipWithError("bzip2 -d gave other bytes");
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_data.size()));
}

// Wall-clock time is used because the command's work happens in a child process, outside this
// process's own CPU time.
BENCHMARK(BM_QLCompressData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bzip2CommandCompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QLUncompressData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bzip2CommandDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // Fractions are accepted and the size is rounded down to whole floats: --mb=0.1 gives 104857
    // bytes, then 104856.
    if (std::strncmp(argv[i], "--mb=", 5) == 0)
      g_nBytes = static_cast<size_t>(std::atof(argv[i] + 5) * (1 << 20)) & ~size_t(3);
    else
      rest.push_back(argv[i]);
  }
  // mkdtemp replaces the X's in place, so this must be a writable array.
  char szDir[] = "/tmp/bench_bz_XXXXXX";
  if (!mkdtemp(szDir)) return 1;
  g_sDir = szDir;
  g_data = float_data(g_nBytes);
  // The reference compression, so that every benchmark (also alone, under a filter) has the
  // compressed bytes to compare with and to decompress.
  g_packed.resize(g_data.size() + g_data.size() / 100 + 1024);
  QLuint uiPacked = static_cast<QLuint>(g_packed.size());
  if (!QLCompressData(g_packed.data(), &uiPacked, g_data.data(),
                      static_cast<QLuint>(g_data.size()), nullptr))
    return 1;
  // Cut to the compressed length, since the benchmarks take size() as that length.
  g_packed.resize(uiPacked);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The folder must be empty for rmdir; files a filter kept from being made are simply not there
  // to remove.
  for (const char* f : {"/in.bin", "/in.bin.bz2", "/p.bz2", "/p.out"})
    std::remove((g_sDir + f).c_str());
  rmdir(g_sDir.c_str());
  return 0;
}
