// Fuzz harness of the load statements: an input text whose lines are read as the read loop
// reads them (at most 164 characters, split into items, the statement word looked up) and
// handed to the readers of DECAS, DEPAR, BASCO, REROV, LDFAC, INPLC, BRSEC, BRFOR, STFOR and
// FSFAC, and to EXECD, which builds and checks the BAS combination table. Lines of other statements are
// passed over, so the input stays on these readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/units.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

bool is_load_statement(const ktr::Word6& w) {
  for (std::string_view s : {"DECAS", "DEPAR", "BASCO", "REROV", "LDFAC", "INPLC", "BRSEC", "BRFOR", "STFOR", "FSFAC",
                         "EXECD"})
    if (w == s) return true;
  return false;
}

void read_lines(std::string_view text) {
  ktr::STAT_ALL("INI ");  // every table empty, EXECD not yet run
  kfuzz::read_statements(text, is_load_statement);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("chain.inp",
            "INPLC ID=1 N1=10\n"
            "BASCO ID=1 BAS=2\n"
            "BASCO ID=2 BAS=3\n"
            "BASCO ID=3 BAS=4\n"
            "BASCO ID=4 BAS=5\n"
            "BASCO ID=5 BAS=6\n"
            "BASCO ID=6 BAS=7\n"
            "BASCO ID=7 BAS=8\n"
            "BASCO ID=8 BAS=9\n"
            "BASCO ID=9 BAS=10\n"
            "BASCO ID=10 BAS=11\n"
            "BASCO ID=11 BAS=12\n"
            "BASCO ID=12 BAS=13\n"
            "BASCO ID=13 BAS=14\n"
            "BASCO ID=14 BAS=15 BAS=1\n"
            "BASCO ID=15 TYP=R ILC=1\n"
            "EXECD\n");
  seeds.add("combinations.inp",
            "INPLC ID=1 N1=100 M1=5 PA=DOME FS=1-30 HS=1-5\n"
            "INPLC ID=2 1000 -210 0 500\n"
            "LDFAC ID=1 FA=1.3 F4-6=1.0 EX=0.05 PA=DOME FS=1-30\n"
            "BRSEC BS=1 B1=1,0,0 B2=0,1,0 OLC=1-3 TAB=\n"
            "BRSEC PA=DOME HS=1 FS=1-48\n"
            "BRFOR ID=3 BS=1 NF=1.E4 V2=12345 M3=-876.E3\n"
            "BASCO ID=1 LF=1.35 ILC=1 LDF=1 ILC=2\n"
            "BASCO ID=2 BAS=1 TYP=F ILC=1 BLC=3\n"
            "BASCO ID=3 LF=0.9 BAS=1-2 RESTART=4 CS=2\n"
            "EXECD\n");
  // Design cases of combinations with a restart term, on a road that reads no STEP file (the
  // harness takes no NONLI): each stops in BASCO_RESTART_CHE for its own reason.
  const char* const restart_head =
      "INPLC ID=1 N1=10\n"
      "BASCO ID=1 LF=1 ILC=1\n"
      "BASCO ID=2 LF=1 BAS=1 RESTART=4 CS=2\n"
      "BASCO ID=3 LF=1 BAS=2\n";
  seeds.add("restart_not_read.inp", std::string(restart_head) + "DECAS LS=ULS BAS=1-2\nEXECD\n");
  seeds.add("restart_through_bas.inp", std::string(restart_head) + "DECAS LS=ULS BAS=3\nEXECD\n");
  seeds.add("restart_fatigue.inp", std::string(restart_head) + "DECAS LS=FLS BAS=2\nEXECD\n");
  seeds.add("restart_no_stage.inp",
            "INPLC ID=1 N1=10\nBASCO ID=1 LF=1 ILC=1\nBASCO ID=2 LF=1 BAS=1 RESTART=4\nDECAS LS=ULS BAS=2\nEXECD\n");
  seeds.add("design_cases.inp",
            "DEPAR N_LAY=20 N_ITE=50 D_SIG=1.,0.0001 T_TOL=0.02 Z_TOL=0.02 D_COD=EC I_WAV=-1 PRI=\n"
            "REROV ID=A BAS=11-16\n"
            "REROV ID=B BAS=21,22,31-34 ELC=1-34\n"
            "DECAS LS=ULS DWP=5 BAS=1-5 TXT=example1\n"
            "DECAS LS=SLS DTL=1 PHA=0-345-15 BAS=6-8:AB ELC=3:B TXT=\"example 2\"\n"
            "DECAS LS=CRW DCW=1 DTC=2 STL=3 POR= ACC= EMP= AST=2,1 OLC=1,3-5,9-1-2 PLC=1 BLC=2:C\n");
  seeds.add("stfor_fsfac.inp",
            "STFOR ID=1  MMAX=500 MMIN=-100     PA=DOME FS=1-30 HS=1-5\n"
            "STFOR ID=1  MMAX=200 MMIN=0        PA=DOME FS=1-30 HS=6-9\n"
            "STFOR ID=3 MMAX=10 MMIN=20\n"
            "STFOR PRI=1\n"
            "FSFAC ID=1 CCN=0.5 REN=2 PRI=\n"
            "FSFAC ID=2 PA=OTHER2\n"
            "FSFAC ID=1 CCX=0.5\n"
            "FSFAC ?\n"
            "STFOR INI\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  // A list of load cases can ask for any number of terms: a table's memory is kept small
  // here, so that such an input ends in the allocation stop within the harness's limit.
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
