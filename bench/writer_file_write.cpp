// Uncompressed binary writes through QLBinaryFile against plain fwrite of the same bytes in
// 64 KB blocks (the anchor, in the same run; ratio = work / anchor): whole 64 KB blocks, and
// one float at a time as the block writers put values out. Per item: per byte.
//   bench_writer_file_write            16 MB per run (the default)
//   bench_writer_file_write --mb=100   100 MB
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "writer/geometry/qlfile.h"
#include "bench/anchored.h"

namespace {

size_t g_nBytes = 16u << 20;
std::string g_sFile;
std::vector<float> g_values;

constexpr size_t kBlock = 64 * 1024;

// Plain fwrite of the bytes in 64 KB blocks: the anchor of every benchmark here.
void fwrite_blocks(benchmark::State& st) {
  const char* p = reinterpret_cast<const char*>(g_values.data());
  std::FILE* f = std::fopen(g_sFile.c_str(), "wb");
  if (!f) st.SkipWithError("open failed");
  for (size_t off = 0; off < g_nBytes; off += kBlock)
    if (std::fwrite(p + off, 1, std::min(kBlock, g_nBytes - off), f) == 0)
      st.SkipWithError("write failed");
  std::fclose(f);
}

void BM_QLBinaryFileWriteBlocks(benchmark::State& st) {
  const char* p = reinterpret_cast<const char*>(g_values.data());
  anchored(
      st, static_cast<double>(g_nBytes),
      [&] {
        QLBinaryFile f(QLString(g_sFile.c_str()), QL_FILE_WRITE, false);
        if (!f.Open()) st.SkipWithError("open failed");
        for (size_t off = 0; off < g_nBytes; off += kBlock)
          if (f.Write(p + off, 1, static_cast<int>(std::min(kBlock, g_nBytes - off))) == 0)
            st.SkipWithError("write failed");
        f.Close();
      },
      [&] { fwrite_blocks(st); });
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_nBytes));
}

// One float a call, as the block writers put values out.
void BM_QLBinaryFileWriteFloat(benchmark::State& st) {
  anchored(
      st, static_cast<double>(g_nBytes),
      [&] {
        QLBinaryFile f(QLString(g_sFile.c_str()), QL_FILE_WRITE, false);
        if (!f.Open()) st.SkipWithError("open failed");
        for (float v : g_values)
          if (!f.WriteFloat(v)) st.SkipWithError("write failed");
        f.Close();
      },
      [&] { fwrite_blocks(st); });
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_nBytes));
}

// What QLBinaryFile did before it gathered values: one 4-byte fwrite per value.
void BM_FwritePerFloat(benchmark::State& st) {
  anchored(
      st, static_cast<double>(g_nBytes),
      [&] {
        std::FILE* f = std::fopen(g_sFile.c_str(), "wb");
        if (!f) st.SkipWithError("open failed");
        for (float v : g_values)
          if (std::fwrite(&v, 4, 1, f) != 1) st.SkipWithError("write failed");
        std::fclose(f);
      },
      [&] { fwrite_blocks(st); });
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * g_nBytes));
}

BENCHMARK(BM_QLBinaryFileWriteBlocks)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QLBinaryFileWriteFloat)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FwritePerFloat)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--mb=", 5) == 0)
      g_nBytes = static_cast<size_t>(std::atof(argv[i] + 5) * (1 << 20)) & ~size_t(3);
    else
      rest.push_back(argv[i]);
  }
  char szDir[] = "/tmp/bench_file_XXXXXX";
  if (!mkdtemp(szDir)) return 1;
  g_sFile = std::string(szDir) + "/out.bin";
  g_values.resize(g_nBytes / 4);
  for (size_t i = 0; i < g_values.size(); ++i) g_values[i] = static_cast<float>(i) * 0.5f;
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(g_sFile.c_str());
  rmdir(szDir);
  return 0;
}
