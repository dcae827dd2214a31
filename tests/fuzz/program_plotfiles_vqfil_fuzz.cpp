// Fuzz harness of the VQFIL statement: an input text whose lines are read as the read loop
// reads them and handed to the VQFIL reader (other lines are passed over), then the design
// run's plot-file driver over the records read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

void read_lines(std::string_view text) {
  ktr::STAT_ALL("INI ");
  kfuzz::read_statements(text, [](const ktr::Word6& w) { return w == "VQFIL"; });
  ktr::VQFIL_CRE();
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("vqfil.inp",
            "VQFIL FN=bottom-slab PA=BS FS=1-30 HS=1-5 PI=AX,DF PV= LC= TIMEIT\n"
            "VQFIL FN=bottom-slab PA=REM BI=0 TFM=EXCL REBTOL=200 TENTOL=0 THITOL=2,5\n"
            "VQFIL FN=stage PA=DECK CS=2 NUMLEV=12 THILAB=OFF REBLAB=ON EZ=3\n"
            "VQFIL FN=x PA=FOU\n");
  seeds.add("help.inp", "VQFIL ?\nvqfil ??\nVQFIL FN=a INI\nVQFIL PA=BS\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
