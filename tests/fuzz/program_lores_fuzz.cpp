// Fuzz harness of the load resultants and the water-pressure areas: an input text of LORES
// lines (as typed or as a LORES.INP of an earlier run holds them), WPARE lines and the OLCFI,
// BASCO, REROV and DECAS lines around them. After the lines, on an OLC list of its own, the
// harness builds the combination table, solves the equilibrium load cases, prints them, looks
// the water pressures up, checks the design cases and writes LORES.INP into the work folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/elc.h"
#include "program/feresults/lores.h"
#include "program/loadcases/rerov.h"
#include "program/loadcases/wpare.h"
#include "program/projectfiles/olcfi.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

// The filter run() hands to read_statements. EXECD is not among the words, so the combination
// table is left to the BASCO_CRE call in run().
bool accepted(const ktr::Word6& w) {
  for (std::string_view s : {"LORES", "WPARE", "OLCFI", "BASCO", "REROV", "DECAS"})
    if (w == s) return true;
  return false;
}

// OLCs 1 to 8, OLC 5 a wave.
void olc_list() {
  ktr::OlcList& l = ktr::OLC_LIST();
  // The list outlives one input, so it is emptied first; otherwise the push_back calls below would
  // add to the rows of the input before.
  l = {};
  // Nine entries for OLCs 1 to 8, so that the OLC number itself is the index; entry 0 stays 0. The
  // stored positions count from 1: OLC 5 has pos[5] = 5 and its row is rows[4].
  l.pos.assign(9, 0);
  for (int n = 1; n <= 8; ++n) {
    l.rows.push_back({1, n, n, n == 5 ? 1 : 0, n, n});
    l.pos[static_cast<std::size_t>(n)] = n;
  }
}

void run(std::string_view text) {
  ktr::STAT_ALL("INI ");
  kfuzz::read_statements(text, accepted);
  // Set after the lines are read and before the first step that follows them, so those steps start
  // from this list whatever the lines did to it.
  olc_list();
  if (!ktr::basco_terms().empty()) {
    ktr::BASCO_CRE();
    // Nested so that the equilibrium load cases are solved only once BASCO_CRE has run, and only
    // with both a REROV record and load resultants at hand.
    if (!ktr::rerov_table().empty() && !ktr::lores_table().empty()) {
      ktr::ELC_CRE();
      ktr::ELC_PRI();
    }
  }
  // The current section is filled before the look-ups: part DOME, F-section 3. Of the seed lines,
  // PA=DOME FS=1-5 covers it and PA=WALL does not.
  ktr::SectionCurRecord& s = ktr::SECTION_CUR();
  s.set_text(ktr::SectionCurRecord::kPart, 8, "DOME");
  s.set_i(ktr::SectionCurRecord::kFSection, 3);
  s.set_f(ktr::SectionCurRecord::kCoords + 2, 4.0f);
  // Goes by record, not by distinct id, so an id held by two records is looked up twice. The
  // results are dropped; only the passage through the look-ups counts.
  for (const ktr::WpareRec& r : ktr::wpare_table()) {
    std::array<float, 4> v{};
    ktr::WPARE_RET(r.id, v);
    float p = 0.0f;
    ktr::WPARE_PRE(r.id, 2.5f, p);
  }
  if (!ktr::decas_table().empty()) ktr::DECAS_CHE(1);
  // Not tied to any table, so it is also reached with no LORES line read, unless an earlier step
  // stopped the run.
  ktr::LORES_INP();
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  // Combinations 11 to 16 give REROV six independent load vectors. Combination 15 is twice OLC 7;
  // taking -2, 1 and -3 times OLCs 1 to 3 from OLC 7 leaves 5 - 1 = 4 in the fifth component,
  // which OLCs 4 and 6 do not have.
  seeds.add("lores_inp.inp",
            "FILST NAME=LORES.INP VERS=1.0    DATE=20261217   RESP=kestr\n"
            " % LOAD RESULTANTS READ FROM:\n"
            "%        OLC TYPE            FX [kN]           FY [kN]\n"
            "LORES      1 REAL              10.00              0.00              0.00              0.00              0.00              1.00\n"
            "LORES      2 REAL               0.00             10.00              0.00              0.00              1.00              0.00\n"
            "LORES      3 REAL               0.00              0.00             10.00              1.00              0.00              0.00\n"
            "LORES      4 REAL               0.00              0.00              0.00              5.00              0.00              0.00\n"
            "LORES      5 REAL               1.00              0.00              0.00              0.00              5.00              0.00\n"
            "LORES      5 IMAG               0.00              2.00              0.00              0.00              5.00              0.00\n"
            "LORES      6 REAL               0.00              0.00              0.00              0.00              0.00              5.00\n"
            "LORES      7 REAL             -20.00             10.00            -30.00              2.50              5.00            -10.00\n"
            "BASCO ID=11 OLC=1\nBASCO ID=12 OLC=2\nBASCO ID=13 OLC=3\nBASCO ID=14 OLC=4\nBASCO ID=16 OLC=6\n"
            "BASCO ID=15 LF=2 OLC=7\nBASCO ID=20 ELC=7 ELC=5\n"
            "REROV ID=A BAS=11-16 VER=\nREROV ID=B BAS=11-16 ELC=6-7\n"
            "OLCFI NF=../work/bridge.olc\n"
            "DECAS LS=ULS BAS=20 DWP=1\nDECAS LS=SLS PHA=0,90 ELC=5\n"
            "WPARE ID=1 WC=300\n");
  // Two components only, hence two combinations in REROV: (2.5, 1) from OLC 1 and 0.5 * (1, 2) =
  // (0.5, 1) from OLC 3.
  seeds.add("components.inp",
            "LORES  Z  RY\n"
            "LORES 1 REAL 2.5 1\nLORES 2 REAL 1 4\nLORES 2 IMAG 1 1\nLORES 3 1 2\n"
            "LORES KLN=\nLORES PRI=OLC\nLORES PRI=ALC\n"
            "BASCO ID=1 OLC=1\nBASCO ID=2 LF=0.5 OLC=3\nREROV ID=C BAS=1-2 ELC=1\n"
            "WPARE ID=2 WP=10,10,3 FA=1 PA=DOME FS=1-5\nWPARE ID=2 WP=5,9.81 PA=WALL\nWPARE ID=3 WP=12\n"
            "WPARE ID=4 WC=300,25 FA=2 HS=2-4\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  // 2^26 bytes, 64 MiB, for a table.
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { run(std::string_view(reinterpret_cast<const char*>(data), size)); });
  // Outside the trapped call, so the folder is emptied after a stop as well, and no LORES.INP is
  // carried over to the next input.
  kfuzz::clean_work_dir();
  return 0;
}
