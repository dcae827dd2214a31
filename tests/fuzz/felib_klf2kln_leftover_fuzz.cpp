// Fuzz harness of what klf2kln reads of a file it finds at its temporary name (own_leftover,
// name_field in tools/klf2kln.cpp): the input is that file. It is removed only when it starts as
// a KLN file does and the name kept in its first block (the FILENAME record's text, with its
// length in the descriptor word) is the temporary name's. The tool's source is taken in whole,
// its main renamed, so that its own functions are called.
#define main klf2kln_main
#include "tools/klf2kln.cpp"
#undef main

#include "tests/fuzz/felib_base.h"
#include "tests/fuzz/kln_model.h"

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  kfuzz::fresh_library();
  // A KLN file of the name the harness looks at: its own leftover.
  seeds.add("own.kln", kfuzz::kln_of_cards("base", kfuzz::model(1, false, false)));
  kfuzz::fresh_library();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string temp = kfuzz::work_dir() + "/base.KLN";
  kfuzz::put_file(temp, data, size);
  (void)own_leftover(temp);
  std::remove(temp.c_str());
  return 0;
}
