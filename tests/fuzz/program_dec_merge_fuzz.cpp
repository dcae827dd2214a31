// Fuzz harness of the merge of design-case sets (DECFI MF= ID=): two old sets, each a
// DEC-file with its FAT- and NOD-file (FZ_1.* and FZ_2.*), read record by record and merged
// into FZ.DEC/FAT/NOD, then the merged set read through its look-ups. Input: the byte
// lengths of five of the six files (4 bytes each, little-endian: FZ_1.DEC, FZ_1.FAT,
// FZ_1.NOD, FZ_2.DEC, FZ_2.FAT), then the six files one after the other (FZ_2.NOD the rest).
// A file of length 0xffffffff is left out. A stop of the run is a correct answer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/program_run.h"
#include "tests/program/projectfiles/dec_set_fixture.h"

namespace {

const char* const NAMES[6] = {"FZ_1.DEC", "FZ_1.FAT", "FZ_1.NOD", "FZ_2.DEC", "FZ_2.FAT", "FZ_2.NOD"};

void fresh() {
  kfuzz::fresh_run();
  dec_test::reset_all();
}

void put_u32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  struct Shape {
    const char* name;
    int nf, nh, ndc, nfat, base, nodes;
  } shapes[][2] = {{{"plain", 2, 2, 1, 0, 100, 0}, {"plain", 2, 2, 2, 0, 300, 0}},
                   {{"fatigue", 2, 2, 3, 2, 100, 0}, {"fatigue", 2, 2, 3, 2, 300, 0}},
                   {{"nodes", 1, 2, 1, 1, 100, 3}, {"nodes", 2, 1, 2, 0, 300, 4}}};
  for (const auto& pair : shapes) {
    fresh();
    kfuzz::clean_work_dir();
    for (int k = 0; k < 2; ++k) {
      const Shape& s = pair[k];
      kfuzz::trapped([&] { dec_test::make_set(k == 0 ? "FZ_1" : "FZ_2", s.nf, s.nh, s.ndc, s.nfat, s.base, s.nodes); });
      plat::unit_close_all();
      dec_test::reset_all();
    }
    std::string files[6], input;
    for (int k = 0; k < 6; ++k) {
      files[k] = kfuzz::file_bytes(NAMES[k]);
      if (k < 5) put_u32(input, static_cast<std::uint32_t>(files[k].size()));
    }
    for (const std::string& f : files) input += f;
    seeds.add(std::string(pair[0].name) + ".sets", input);
    if (std::string(pair[0].name) == "plain") {
      // FZ_1 left out: the merge takes FZ_2 alone and names the number of ID= it skipped.
      std::string gap;
      for (int k = 0; k < 5; ++k) put_u32(gap, k < 3 ? 0xffffffffu : static_cast<std::uint32_t>(files[k].size()));
      for (int k = 3; k < 6; ++k) gap += files[k];
      seeds.add("gap.sets", gap);
    }
  }
  fresh();
  kfuzz::clean_work_dir();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh();
  std::uint32_t len[5] = {0, 0, 0, 0, 0};
  if (size >= sizeof len) std::memcpy(len, data, sizeof len);
  std::size_t at = std::min(size, sizeof len);
  for (int k = 0; k < 6; ++k) {
    if (k < 5 && len[k] == 0xffffffffu) continue;
    const std::size_t n = k < 5 ? std::min<std::size_t>(len[k], size - at) : size - at;
    kfuzz::put_file(NAMES[k], data + at, n);
    at += n;
  }
  kfuzz::trapped([] {
    using namespace ktr;
    DecfiSettings& s = decfi_settings();
    s.mode = 3;
    s.name = "FZ";
    s.id_first = 1;
    s.id_last = 2;
    DECFI_MER();
    const int sections = std::min(dec_counters().ndsec, 16);
    for (int n = 1; n <= sections; ++n) {
      GET_DSEC(n, "FUZZ");
      if (design_counts().nfat > 0) GET_FATI(n, "FUZZ");
    }
    const int nodes = std::min(dec_counters().nnode, 8);
    for (int m = 1; m <= nodes; ++m) {
      int super = 0, inode = 0, ext = 0, ncomp = 0;
      float xyz[3];
      GET_LNOD(m, super, inode, ext, ncomp, xyz);
    }
  });
  plat::unit_close_all();
  kfuzz::clean_work_dir();
  return 0;
}
