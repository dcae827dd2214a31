// The replay driver of a fuzz harness, built with the project's compiler: writes the harness's
// seeds into a corpus folder and runs every seed and every input named on the command line
// (files, or folders of files) through the harness once.
//
//   replay_<harness> [--seeds DIR] [FILE | DIR]...
//
// A folder that does not exist counts as empty (a harness without saved crash inputs).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

bool read_whole(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void collect(const fs::path& p, std::vector<fs::path>& files) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(p, ec))
      if (e.is_regular_file(ec) && e.path().filename().string()[0] != '.') found.push_back(e.path());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  } else if (fs::exists(p, ec)) {
    files.push_back(p);
  }
}

int run_one(const std::string& bytes) {
  // A copy of its own, so a harness that reads past the end trips the sanitizers.
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  return LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs;
  std::size_t seeds_run = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
      const fs::path dir = fs::absolute(argv[++i]);
      fs::create_directories(dir);
      kfuzz::Seeds seeds;
      kfuzz_seeds(seeds);
      if (seeds.items().empty()) {
        std::fprintf(stderr, "replay: the harness has no seeds\n");
        return 1;
      }
      for (const auto& s : seeds.items()) {
        std::ofstream out(dir / s.name, std::ios::binary | std::ios::trunc);
        out.write(s.bytes.data(), static_cast<std::streamsize>(s.bytes.size()));
        if (!out) {
          std::fprintf(stderr, "replay: cannot write seed %s\n", (dir / s.name).c_str());
          return 1;
        }
      }
      for (const auto& s : seeds.items()) {
        std::fprintf(stderr, "replay: seed %s\n", s.name.c_str());
        run_one(s.bytes);
        ++seeds_run;
      }
    } else {
      // Absolute: a harness may change the working folder at its first input.
      collect(fs::absolute(argv[i]), inputs);
    }
  }
  for (const fs::path& p : inputs) {
    std::string bytes;
    if (!read_whole(p, bytes)) {
      std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
      return 1;
    }
    std::fprintf(stderr, "replay: %s\n", p.c_str());
    run_one(bytes);
  }
  std::fprintf(stderr, "replayed %zu seeds and %zu saved inputs\n", seeds_run, inputs.size());
  return 0;
}
