// Fuzz harness of the section-check statements: an input text whose lines are read as the read
// loop reads them and handed to the readers of CRASP, CRWNS, CRWEC, CRWOS, TIGHT and MNDIA,
// with the prints of the sets (PRI=). Lines of other statements are passed over.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units.h"
#include "program/common/crasp.h"
#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/checks/mndia.h"
#include "program/common/tight.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

bool is_check_statement(const ktr::Word6& w) {
  for (std::string_view s : {"CRASP", "CRWNS", "CRWEC", "CRWOS", "TIGHT", "MNDIA"})
    if (w == s) return true;
  return false;
}

void read_lines(std::string_view text) {
  ktr::STAT_ALL("INI ");
  ktr::crasp_table().ini();   // CRASP takes no part in the broadcast
  ktr::mndia_table().ini();
  kfuzz::read_statements(text, is_check_statement);
  ktr::CRASP_PRI();
  ktr::CRWNS_PRI(0);
  ktr::CRWEC_PRI(0);
  ktr::CRWOS_PRI(0);
  ktr::TIGHT_PRI();
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("sets.inp",
            "CRASP ID=3 SX=0.15 SY=0.2,0.25 PA=T FS=1-4 HS=2\n"
            "CRASP PRI=\n"
            "CRWNS ID=1 CW=0.3E-3,0.4E-3 KT=1.2 W0=0.2E-3 C1=0.04 BS=0.5 BW=0.4 CS=0.0002 SP=3 FK=1.7,1.5\n"
            "CRWNS PRI=\n"
            "CRWEC ID=2 CW=0.2E-3 CS=0.0003 K1=0.8 K2=0.4 K3=0.6 PA=WALL\n"
            "CRWEC PRI=\n"
            "CRWOS ID=5 KT=1.0 S0X=0.02 S0Y=0.03,0.04 SP=3\n"
            "CRWOS PRI=\n"
            "TIGHT ID=2 TZ=0.05,0.2 CZ=50 WC=5,0.0002,35,0.00005 WE= MS=-500 PRI=\n"
            "MNDIA ID=wall AC=M12 OC=N1 PA=T FS=1-3\n");
  seeds.add("errors.inp",
            "CRWNS CW=0\n"
            "CRWEC KT=-1\n"
            "TIGHT WC=5,0.0002\n"
            "MNDIA OC=M1\n"
            "CRASP ??\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
