// Fuzz harness of the construction-stage statements: an input text whose lines are read as
// the read loop reads them and handed to the readers of STEPCS, STEPEL and STEPCO (other
// lines are passed over). BCFILE= names a file of the work folder; the harness makes one
// there, and refuses inputs with a "/" so that names stay inside it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "program/femodel/stage_tables.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

bool is_stage_statement(const ktr::Word6& w) {
  for (std::string_view s : {"STEPCS", "STEPEL", "STEPCO"})
    if (w == s) return true;
  return false;
}

void read_lines(std::string_view text) {
  ktr::STEPCS_SETS().clear();
  ktr::STEPCO_SETS().clear();
  ktr::STEPEL_TAB().clear();
  ktr::BCFILE_LIST().clear();
  kfuzz::read_statements(text, is_stage_statement);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("stages.inp",
            "STEPCS CS=1 TYPE=S DAY=0 STORE=1-3,7 TXT=base TAB=ND,SFA ENR=1-9-2 PA=DECK FS=1-4 HS=2\n"
            "STEPCS CS=2 TYPE=C DAY=28 TMP=12,5 LS=SLS QLM=plot\n"
            "STEPCS CS=3 TYPE=L DAY=28 CANT=2\n"
            "STEPEL CS=1 ELS=0 TID=0-3,7 CTY=R CRI=NL SHA=0.0002 SHC=0.0003 RH=60 FCM=35 TFAC=1 AGEC=7\n"
            "STEPEL CS=1 LAR=2 CSOUT=3 AGES=2 FACS=1.1\n"
            "STEPEL CS=3 BCFILE=bc.txt\n"
            "STEPCO CS=1 IDA=1 IDD=2 TYP=G CSG=1 OLC=5 LF=-1.5 TXT=deck LS=ULS BAS=3\n"
            "STEPCO CS=3 IDA=2 TYP=GRAVITY\n");
  seeds.add("help.inp", "STEPCS ?\nSTEPEL ??\nSTEPCO ?\nSTEPCS INI\nSTEPEL CS=1 LS=SLS\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('/') != std::string_view::npos) return 0;
  kfuzz::work_dir();
  static const bool made = [] {
    const std::uint8_t bc[] = "BNBCD\n";
    kfuzz::put_file("bc.txt", bc, sizeof bc - 1);
    return true;
  }();
  (void)made;
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(text); });
  return 0;
}
