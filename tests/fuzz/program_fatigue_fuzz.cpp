// Fuzz harness of the fatigue statements: an input text whose lines are read as the read loop
// reads them and handed to the readers of FACOM, FAVER, FAPAR, FAPOS and WAVED, followed by
// the prints of every block and distribution and the verification-section look-up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units.h"
#include "program/common/fatigue_data.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

bool is_fatigue_statement(const ktr::Word6& w) {
  for (std::string_view s : {"FACOM", "FAVER", "FAPAR", "FAPOS", "WAVED"})
    if (w == s) return true;
  return false;
}

void read_lines(std::string_view text) {
  ktr::STAT_ALL("INI ");
  ktr::FACOM_SETS().clear();   // FACOM takes no part in the broadcast
  kfuzz::read_statements(text, is_fatigue_statement);
  ktr::FAPAR_PRI();
  ktr::FAPOS_PRI();
  ktr::WAVED_PRI();
  ktr::FATPA_PRI();
  (void)ktr::faver_section("DOME", 1, 1);
  (void)ktr::WAVED_TAB().find(101);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("statements.inp",
            "FACOM FA1=2 FA2=1 NY1=0.5 NY2=0.05 MPA=4\n"
            "FAVER PA=DOME FS=1-30 HS=1-5\n"
            "FAPAR NB=8 CO=9,7 SH=11,9 RE=20 UL=0.4 FA=0.2 PRI=\n"
            "FAPOS NB=8 CO=9,7,0.8 SH=11,9 RE=20,7,0,5 ST=15.9 PRI=\n"
            "WAVED 101  0.98   2  0.93   4  0.88   9  0.84 20  0.78 52\n"
            "WAVED 101  0.73 127  0.68 311  0.63 763\n"
            "WAVED ID=7 0.5 2.5\n"
            "WAVED PRI=\n");
  seeds.add("errors.inp",
            "FACOM MPA=0\n"
            "FAPAR UL=0\n"
            "FAPOS RE=a\n"
            "WAVED 5 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
            "WAVED pri=\n"
            "FAVER ??\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
