// Fuzz harness of the in-house solver's statements: an input text whose lines are read as the
// read loop reads them (at most 164 characters, split into items, the statement word looked
// up) and handed to the readers of FOUND and EBEAR, with their prints. Lines of other
// statements are passed over, so the input stays on these readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

void read_lines(std::string_view text) {
  ktr::STAT_ALL("INI ");
  kfuzz::read_statements(text, [](const ktr::Word6& w) { return w == "FOUND" || w == "EBEAR"; });
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("found.inp",
            "FOUND CNM=2.E6 CTM=1.E6 FCO=0.8 LAR=BC\n"
            "FOUND CNM=2,5E6 TNM=1.E4 TMA=12.5 LOA=3-5\n"
            "FOUND ?\n"
            "found ??\n"
            "FOUND PRI=\n"
            "FOUND\n"
            "FOUND PRI=\n");
  seeds.add("ebear.inp",
            "EBEAR ELX=108,109  EMO=3.6E6 GMO=5.8E3 ARE=0.5 SIT=1000\n"
            "EBEAR ELX=1-5 SIT=-500 EPI=1.E-4\n"
            "EBEAR ELX=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20 EMO=1\n"
            "EBEAR ELX=7 EMO=0 SIT=1\n"
            "EBEAR PRI=\n"
            "EBEAR ? ??\n"
            "EBEAR CNM=1 INI\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  // An input can append records without bound: a table's memory is kept small here, so that
  // such an input ends in the allocation stop within the harness's limit.
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
