// What the QLM benchmarks share: the model (nodes with IDs on a cubic grid, hexahedra with IDs,
// result blocks of floats), the process's memory, whole-file reads and writes, the data
// sections of the model as the file holds them, and the bzip2 command on a file.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"

extern char** environ;

namespace qlmbench {

using Clock = std::chrono::steady_clock;
inline double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The calling thread's CPU time (user and system, so the kernel's page-cache copy of a write
// counts), in seconds: on a shared machine the figure that other engineers' load moves least.
inline double thread_cpu_seconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A writer against its anchor, both run in every iteration, in turns first (neither always
// meets the other's warm caches): the wall and CPU seconds of each run, and the ratios of the
// medians.
struct AnchoredTimes {
  std::vector<double> oursWall, oursCpu, anchorWall, anchorCpu;
  template <class Ours, class Anchor>
  bool Run(int iIteration, Ours ours, Anchor anchor) {
    bool bOk = true;
    for (int k = 0; k < 2; ++k) {
      const bool bOurs = (k + iIteration) % 2 == 0;
      const double c0 = thread_cpu_seconds();
      const auto t0 = Clock::now();
      if (bOurs)
        bOk = ours() && bOk;
      else
        anchor();
      const double dWall = seconds_since(t0), dCpu = thread_cpu_seconds() - c0;
      (bOurs ? oursWall : anchorWall).push_back(dWall);
      (bOurs ? oursCpu : anchorCpu).push_back(dCpu);
    }
    return bOk;
  }
  double LastWall() const { return oursWall.empty() ? 0 : oursWall.back(); }
  double WallRatio() const { return median(oursWall) / median(anchorWall); }
  double CpuRatio() const { return median(oursCpu) / median(anchorCpu); }
};

struct Model {
  std::vector<float> nodes;  // x, y, z
  std::vector<int> nodeIDs;
  std::vector<int> hex;  // 8 0-based node indices each
  std::vector<int> elementIDs;
  std::vector<std::vector<float>> results;

  int NumNodes() const { return static_cast<int>(nodeIDs.size()); }
  int NumElements() const { return static_cast<int>(elementIDs.size()); }

  void Build(int nNodes, int nElements, int nResults, int nValues) {
    const int n = nNodes;
    const int iSide = static_cast<int>(std::cbrt(static_cast<double>(n))) + 1;
    nodes.resize(3 * static_cast<size_t>(n));
    nodeIDs.resize(n);
    for (int i = 0; i < n; ++i) {
      nodes[3 * i] = 0.25f * (i % iSide);
      nodes[3 * i + 1] = 0.25f * ((i / iSide) % iSide);
      nodes[3 * i + 2] = 0.25f * (i / (iSide * iSide));
      nodeIDs[i] = i + 1;
    }
    hex.resize(8 * static_cast<size_t>(nElements));
    elementIDs.resize(nElements);
    for (int e = 0; e < nElements; ++e) {
      const int b = e % (n - iSide * iSide - iSide - 1);
      const int c[8] = {b, b + 1, b + iSide + 1, b + iSide, b + iSide * iSide, b + iSide * iSide + 1,
                        b + iSide * iSide + iSide + 1, b + iSide * iSide + iSide};
      for (int k = 0; k < 8; ++k) hex[8 * static_cast<size_t>(e) + k] = c[k];
      elementIDs[e] = e + 1;
    }
    results.assign(nResults, std::vector<float>(nValues));
    for (int r = 0; r < nResults; ++r)
      for (int i = 0; i < nValues; ++i)
        results[r][i] = std::sin(0.001f * static_cast<float>(i) + r) * 1000.0f + 0.5f * r;
  }
};

using benchmem::reset_peak;
using benchmem::status_kb;

// The whole file in one fread into a buffer of its size: the raw read.
inline std::vector<char> read_all(const std::string& path) {
  std::vector<char> v;
  std::FILE* p = std::fopen(path.c_str(), "rb");
  if (!p) return v;
  std::fseek(p, 0, SEEK_END);
  v.resize(static_cast<size_t>(std::ftell(p)));
  std::fseek(p, 0, SEEK_SET);
  if (!v.empty() && std::fread(v.data(), 1, v.size(), p) != v.size()) v.clear();
  std::fclose(p);
  return v;
}

inline double fwrite_file(const std::string& path, const std::vector<char>& bytes) {
  const auto t0 = Clock::now();
  std::FILE* p = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), p);
  std::fclose(p);
  return seconds_since(t0);
}

// The data sections of the model's node, element and result blocks, uncompressed, one after
// the other.
inline std::vector<char> section_bytes(const Model& m) {
  std::vector<char> v;
  auto put = [&](const void* p, size_t n) {
    const char* pc = static_cast<const char*>(p);
    v.insert(v.end(), pc, pc + n);
  };
  for (int i = 0; i < m.NumNodes(); ++i) {
    put(&m.nodeIDs[i], 4);
    put(&m.nodes[3 * static_cast<size_t>(i)], 12);
  }
  const int aiGroup[5] = {20, 9, m.NumElements(), -1, -1};
  put(aiGroup, 20);
  for (int e = 0; e < m.NumElements(); ++e) {
    put(&m.elementIDs[e], 4);
    for (int k = 0; k < 8; ++k) {
      const int v1 = m.hex[8 * static_cast<size_t>(e) + k] + 1;
      put(&v1, 4);
    }
  }
  for (const auto& r : m.results) put(r.data(), 4 * r.size());
  return v;
}

// bzip2 -9 on the file (kept, the .bz2 beside it); its time, -1 when it fails.
inline double run_bzip2(const std::string& path) {
  std::vector<std::string> args = {"bzip2", "-9", "-k", "-f", path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto t0 = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "bzip2", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int iStatus = 0;
  waitpid(pid, &iStatus, 0);
  const double t = seconds_since(t0);
  return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0 ? t : -1;
}

// A folder of the run's own under TMPDIR (or /tmp); empty when it cannot be made.
inline std::string make_run_dir(const char* pszStem) {
  const char* pszTmp = std::getenv("TMPDIR");
  std::string sTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/" + pszStem + ".XXXXXX";
  return mkdtemp(sTemplate.data()) ? sTemplate : std::string();
}

}  // namespace qlmbench
