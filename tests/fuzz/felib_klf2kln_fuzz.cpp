// Fuzz harness of klf2kln's conversion of a KLN file back to an interface file: the KLN file
// opened for reading (OPEN73), a superelement selected (CSEL73) and written out as a KLF, KLU
// or FEM file (KLFMV2), as tools/klf2kln.cpp does. The first byte of the input chooses:
//   bits 0-1  the kind written: KLF, KLU, FEM, KLF;
//   bits 2-3  the superelement asked for: 0 (the first), 1, 2, 7;
//   bit 4     0: the rest of the input is the KLN file, byte for byte; 1: the KLN file of one
//             of three well-formed models (bits 5-6, mod 3) with damaged pages, the rest of
//             the input being a run of patches over it (kfuzz::damaged).
#include <array>
#include <cstdint>
#include <string>

#include "tests/fuzz/felib_base.h"
#include "tests/fuzz/kln_model.h"

namespace {

using kfuzz::i32;

const std::string& base(int k) {
  static const std::array<std::string, 3> made = [] {
    kfuzz::fresh_library();
    std::array<std::string, 3> m{kfuzz::kln_of_cards("base", kfuzz::model(1, false, false)),
                                 kfuzz::kln_of_cards("base", kfuzz::model(2, true, false)),
                                 kfuzz::kln_of_cards("base", kfuzz::model(2, false, true))};
    kfuzz::fresh_library();
    return m;
  }();
  return made[static_cast<std::size_t>(k % 3)];
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  for (int kind = 0; kind < 3; ++kind) seeds.add("whole_kind" + std::to_string(kind) + ".kln",
                                                 std::string(1, static_cast<char>(kind)) + base(kind));
  for (int k = 0; k < 3; ++k)
    for (int kind = 0; kind < 3; ++kind)
      seeds.add("same" + std::to_string(k) + "_kind" + std::to_string(kind) + ".bin",
                std::string(1, static_cast<char>(0x10 | k << 5 | kind)));
  seeds.add("second.bin", std::string(1, static_cast<char>(0x10 | 1 << 5 | 1 << 2)));
  seeds.add("patched.bin", std::string("\x12\x00\x00\x40\x04\x00\x00\x00\x00", 9));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int mode = data[0];
  const std::string bytes = (mode & 0x10) == 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                                               : kfuzz::damaged(base(mode >> 5), data + 1, size - 1);
  kfuzz::fresh_library();
  kfuzz::put_file("in.KLN", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (kfuzz::open73(1, "in.KLN", "READ") == "RESULTS") {
    const i32 sups[4] = {0, 1, 2, 7};
    i32 isup = sups[(mode >> 2) & 3], ierr = 0;
    CSEL73(&isup, &ierr);
    if (ierr == 0) {
      static const char* const EXT[4] = {".KLF", ".KLU", ".FEM", ".KLF"};
      const std::string dir = kfuzz::work_dir() + "/";
      const char* ext = EXT[mode & 3];
      i32 unit = 17;
      KLFMV2(&unit, dir.c_str(), "out", ext, &ierr, dir.size(), 3, 4);
    }
  }
  kfuzz::fresh_library();
  plat::unit_close(17);
  kfuzz::clean_work_dir();
  return 0;
}
