// Fuzz harness of the DABAS statement: an input text whose lines are read as the read loop
// reads them and handed to DABAS_DMA and EXECD_DMA (which ends with DABAS_EXECUTE); the end
// of the input runs DABAS_EXECUTE once more. The plug-in is the tests' stand-in (it only logs
// its calls to a file of the work folder), the design model is empty. Names stay inside the
// work folder: inputs with a "/" are passed over, and the folder is emptied after each input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units.h"
#include "program/dabas/dabas.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

void read_lines(std::string_view text) {
  kfuzz::read_statements(text, [](const ktr::Word6& w) { return w == "DABAS" || w == "EXECD"; });
  ktr::DABAS_EXECUTE();
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("example.inp", "DABAS FN=testdb PA=CYL FS=1-104 HS=2-10 BAS=101 AT=DF\nEXECD\n");
  seeds.add("rules.inp",
            "DABAS FN=a LS=ULS,FLS AT=DF,DP,SR BAS=1-5,7,20-10-2\n"
            "DABAS FN=a INI ??\n"
            "DABAS FN=b XYZ=1 ?\n"
            "EXECD\n"
            "DABAS INITIAL FN=c\n"
            "EXECD\n");
  seeds.add("stops.inp", "DABAS FS=1-2 HS=3 LS=ULS,ALS,SLS,CRW BAS=1,2,3,4,5,6,7,8,9,10\nDABAS LS=XLS\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('/') != std::string_view::npos) return 0;
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  // The log and echo lines of standard output go nowhere.
  static const bool quiet = [] {
    plat::OpenSpec req;
    req.path = "/dev/null";
    req.status = plat::OpenStatus::Old;
    return plat::unit_open(6, req) == 0;
  }();
  (void)quiet;
  ktr::dabas_reset();
  ktr::dabas_plugin_dir() = KESTRUN_BINARY_DIR "/dabas_standins/full";
  kfuzz::trapped([&] { read_lines(text); });
  kfuzz::clean_work_dir();
  return 0;
}
