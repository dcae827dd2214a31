// An old design-case set attached (DECFI_OLD: the DEC-file with its FAT- and NOD-file) and
// read through its look-ups: every design section by part and location and by number, its
// fatigue records and the node records, and the first sections in one transfer, decoded.
//
// One input holds the three files: the byte lengths of the DEC- and the FAT-file (4 bytes
// each, little-endian), then the DEC-file, the FAT-file and the NOD-file (the rest).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/program_run.h"
#include "tests/program/projectfiles/dec_set_fixture.h"

namespace {

void fresh() {
  kfuzz::fresh_run();
  dec_test::reset_all();
}

void put_u32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  struct Shape {
    const char* name;
    int nf, nh, ndc, nfat, nodes;
  } shapes[] = {{"plain", 2, 2, 1, 0, 0}, {"fatigue", 2, 3, 2, 1, 3}, {"nodes", 1, 2, 1, 2, 4}};
  for (const Shape& s : shapes) {
    fresh();
    kfuzz::clean_work_dir();
    kfuzz::trapped([&] { dec_test::make_set("SEED", s.nf, s.nh, s.ndc, s.nfat, 0, s.nodes); });
    plat::unit_close_all();
    const std::string dec = kfuzz::file_bytes("SEED.DEC"), fat = kfuzz::file_bytes("SEED.FAT"),
                      nod = kfuzz::file_bytes("SEED.NOD");
    std::string input;
    put_u32(input, static_cast<std::uint32_t>(dec.size()));
    put_u32(input, static_cast<std::uint32_t>(fat.size()));
    input += dec + fat + nod;
    seeds.add(std::string(s.name) + ".set", input);
  }
  fresh();
  kfuzz::clean_work_dir();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh();
  std::uint32_t len[2] = {0, 0};
  if (size >= 8) std::memcpy(len, data, 8);
  std::size_t at = std::min<std::size_t>(size, 8);
  const char* names[3] = {"FZ.DEC", "FZ.FAT", "FZ.NOD"};
  for (int k = 0; k < 3; ++k) {
    const std::size_t n = k < 2 ? std::min<std::size_t>(len[k], size - at) : size - at;
    kfuzz::put_file(names[k], data + at, n);
    at += n;
  }
  kfuzz::trapped([] {
    using namespace ktr;
    DECFI_OLD(0, "FZ");
    int tried = 0;
    for (const PartRecord& p : std::vector<PartRecord>(DEC_PART())) {
      // The part's first three F and H numbers, those past the int range left out.
      const long long f1 = p.word_i(PartRecord::kFFrom), h1 = p.word_i(PartRecord::kHFrom);
      for (long long f = f1; f <= std::min<long long>(f1 + 2, INT_MAX); ++f)
        for (long long h = h1; h <= std::min<long long>(h1 + 2, INT_MAX); ++h) {
          int idx = 0;
          GET_DSEC_IND(trim_right(p.text(PartRecord::kName, 8)), static_cast<int>(f), static_cast<int>(h), idx);
          if (idx > 0 && ++tried <= 16) GET_DSEC(idx, "FUZZ");
        }
    }
    const int sections = std::min(dec_counters().ndsec, 16);
    for (int n = 1; n <= sections; ++n) {
      GET_DSEC(n, "FUZZ");
      if (design_counts().nfat > 0) GET_FATI(n, "FUZZ");
    }
    // The same sections in one transfer, as the plot store reads them, each decoded.
    DecSectionReader reader;
    std::vector<std::uint32_t> words;
    if (sections > 0 && reader.open() == 0 && reader.read(1, sections, words) == 0)
      for (int n = 0; n < sections; ++n) dec_section_from_words(words.data() + static_cast<std::size_t>(n) * static_cast<std::size_t>(dec_section_words()));
    const int nodes = std::min(dec_counters().nnode, 16);
    for (int m = 1; m <= nodes; ++m) {
      int super = 0, inode = 0, ext = 0, ncomp = 0;
      float xyz[3];
      GET_LNOD(m, super, inode, ext, ncomp, xyz);
      GET_XNOD(super, ext, ncomp, xyz, "FUZZ");
    }
  });
  return 0;
}
