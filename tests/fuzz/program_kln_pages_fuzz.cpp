// Fuzz harness of ktr's RFILE on the bytes of a KLN file: the open, the superelement selection
// and the FE model tables, then every KLN reader (tests/fuzz/kln_rfile.h), on a file that
// Drevel did not write itself. The first byte of the input chooses the mode:
//   even: the rest of the input is the KLN file, byte for byte;
//   odd:  the KLN file of one of three well-formed models (byte / 2 mod 3: one shell, two
//         shells with a complex case, two shells turned), with damaged pages: the rest of the
//         input is a run of patches over it (kfuzz::damaged).
#include <array>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/kln_model.h"
#include "tests/fuzz/kln_rfile.h"
#include "tests/fuzz/run_trap.h"

namespace {

using namespace kfuzz_kln;

const std::string& base(int k) {
  static const std::array<std::string, 3> made = [] {
    start();
    return std::array<std::string, 3>{kfuzz::kln_of_cards("base", kfuzz::model(1, false, false)),
                                      kfuzz::kln_of_cards("base", kfuzz::model(2, true, false)),
                                      kfuzz::kln_of_cards("base", kfuzz::model(2, false, true))};
  }();
  return made[static_cast<std::size_t>(k % 3)];
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  for (int k = 0; k < 3; ++k) {
    seeds.add("whole" + std::to_string(k) + ".kln", std::string(1, '\0') + base(k));
    seeds.add("same" + std::to_string(k) + ".bin", std::string(1, static_cast<char>(2 * k + 1)));
  }
  // A few pages of the first model touched: the catalogue's first words, a word further in,
  // and a run of ones over a later page.
  seeds.add("patched.bin", std::string("\x01\x00\x00\x02\x04\xff\xff\xff\xff\x00\x00\x40\x02\x00\x00\x00\x08\x00\xff", 19) +
                               std::string(255, '\x01'));
  // The card text itself in place of its KLN file: the open refused, the file's first card read.
  seeds.add("cards.kln", std::string(1, '\0') + kfuzz::model(1, false, false));
  seeds.add("cards_bom.kln", std::string(1, '\0') + "\xEF\xBB\xBF\n\r\n" + kfuzz::model(1, false, false));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  begin();
  const std::string bytes = (data[0] & 1) == 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                                               : kfuzz::damaged(base(data[0] >> 1), data + 1, size - 1);
  kfuzz::put_file("in.KLN", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (attach()) read_all();
  finish();
  return 0;
}
