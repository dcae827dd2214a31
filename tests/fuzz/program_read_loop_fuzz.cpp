// The whole program on one input text: start-up, the read loop with its preprocessor words,
// the statement dispatch and every statement reader built, to the end of the run or its stop.
// The input is the main input file; names it gives stay inside the work folder (an input with
// a "/" is not run), and what the run left there is removed before the next input.
#include <string>
#include <string_view>

#include "platform/units.h"
#include "program/drivers/startup.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("versions.inp",
            "HEADL  a heading\n"
            "DATAV #A\n"
            "PRI=ON\n"
            "CMPNS #A ID=1 GR=C35\n"
            "CMPNS #B ID=2 GR=C45\n"
            "PRI=OF\n"
            "CLEAR\n"
            "HELP\n"
            "CMPNS ?\n"
            "CMPNS ??\n");
  seeds.add("copy.inp", "CMPNS ID=1 GR=C35\nDATAV #B copy.txt\nCMPNS #AB ID=2\nEXECD\n");
  seeds.add("include.inp", "PREFI sub\nINCDF .inp\nPRIWF NF=other.out\nPRIWF NF=\n");
  seeds_from(seeds, KFUZZ_SOURCE_DIR "/examples", {".INP", ".inp"});
  seeds_from(seeds, KFUZZ_SOURCE_DIR "/tests/e2e/cases", {".INP", ".inp"});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    kfuzz::work_dir();
    kfuzz::quiet_stdout();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('/') != std::string_view::npos) return 0;
  kfuzz::put_file("fuzz.inp", data, size);
  char prog[] = "ktr", input[] = "fuzz.inp";
  char* argv[] = {prog, input, nullptr};
  kfuzz::trapped([&] { ktr::RUN_MAIN(2, argv); });
  plat::unit_close_all();
  kfuzz::clean_work_dir();
  return 0;
}
