// A KLF card file (formatted cards) read as the input result base: every record in
// sequence (GREC73), with the definitions and format switches it meets (kfuzz::CardFiles).
#include "tests/fuzz/felib_base.h"

namespace {
const kfuzz::CardFiles cards(true);
}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) { cards.seeds(seeds); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cards.input(data, size);
  return 0;
}
