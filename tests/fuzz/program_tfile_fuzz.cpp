// Fuzz harness of the T-file readers: the input is a T-file, expanded into the card files and
// rebuilt from them as the external solver's road does (TFILE_EXP, GENER_APP, LCASE_APP,
// TFILE_WRI), and decoded into the scratch records of the in-house solver (TFILE_REA). A stop
// of the run is a correct answer; the second reader runs on the same text after the first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/units.h"
#include "program/analysis/analysis_loads.h"
#include "program/analysis/tfile.h"
#include "program/feresults/rfile.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "tests/fuzz/fe_cards.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

using kfuzz::cards;

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  std::string shell = cards("IDENT", {1, 1, 0, 0});
  for (int n = 1; n <= 8; ++n) shell += cards("GNODE", {100.0 + n, static_cast<double>(n), 6, 0});
  for (int n = 1; n <= 8; ++n) shell += cards("GCOORD", {static_cast<double>(n), 0.5 * n, 0, 0});
  shell += cards("GELMNT1", {11, 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  shell += cards("GELREF1", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  shell += cards("MISOSEL", {1, 3e7, 0.2, 25, 0, 1e-5, 0, 0});
  shell += cards("MORSSEL", {2, 1, 0, 0, 1e7, 2e6, 1e7, 0});
  shell += cards("BNBCD", {1, 6, 1, 1, 1, 1, 1, 1});
  shell += cards("BNLOAD", {1, 0, 1, 0, 5, 3, 0, 0, -10, 0, 0, 1});
  shell += cards("BEISTE", {2, 0, 0, 1, 1, 16, 20, 0.5, 1, 2, 3, 4});
  shell += cards("BRIGAC", {3, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 0, 0});
  seeds.add("shell.FEM", shell + cards("IEND", {0, 0, 0, 0}));
  std::string solid = cards("IDENT", {1, 1, 0, 0});
  for (int n = 1; n <= 20; ++n) solid += cards("GNODE", {static_cast<double>(n), static_cast<double>(n), 3, 0});
  for (int n = 1; n <= 20; ++n) solid += cards("GCOORD", {static_cast<double>(n), 0.1 * n, 0.2 * n, 0.3 * n});
  solid += cards("GELMNT1", {1, 1, 20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  solid += cards("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  solid += cards("MISOSEL", {1, 3e7, 0.2, 25, 0, 1e-5, 0, 0});
  solid += cards("TDSETNAM", {1, 0, 0, 0}) + cards("GSETMEMB", {9, 1, 0, 2, 1, 1, 1, 1, 1, 0, 0, 0});
  solid += cards("BEUSLO", {1, 2, 3, 0, 1, 5, 0, 6, 1, 2, 3, 4});
  solid += cards("BGRAV", {1, 0, 0, 0, 0, 0, -9.81, 0}) + cards("BNACCLO", {2, 0, 1, 0, 3, 0, 1, 2, 3, 4, 5, 6});
  seeds.add("solid.FEM", solid + cards("IEND", {0, 0, 0, 0}));
  // Set blocks with name lines (blank-named cards that continue their TDSETNAM), and the
  // hierarchy part of a KLF file in front of the model, whose IEND ends the data.
  std::string named = solid + cards("TDSETNAM", {4, 2, 106, 0}) + "        MIDDLE\n" + cards("TDSETNAM", {4, 3, 105, 0}) +
                      "        STRIP\n        more\n" + cards("GSETMEMB", {6, 2, 1, 2, 0, 1}) +
                      cards("GSETMEMB", {6, 3, 1, 1, 0, 1}) + "        MIDDLE\n";
  seeds.add("named_sets.FEM", named + cards("IEND", {0, 0, 0, 0}));
  seeds.add("hierarchy.FEM", cards("IDENT", {1, 1, 0, 0}) + cards("HIERARCH", {8, 1, 1, 0, 1, 0, 0, 0}) +
                                 cards("IEND", {1, 0, 0, 0}) + solid + cards("IEND", {0, 0, 0, 0}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = kfuzz::work_dir();
  kfuzz::listing_to_null(11);
  ktr::mess_buf().print_unit = 11;
  kfuzz::put_file(dir + "/T1.FEM", data, size);
  ktr::rfile_data().tfile = "T1.FEM";
  kfuzz::trapped([] {
    if (ktr::OPEN_SEQ(ktr::TFILE_UNIT, "T1.FEM", "FORMATTED", "OLD") != 0) return;
    ktr::TFILE_EXP();
    ktr::GENER_APP();
    ktr::LCASE_APP();
    ktr::TFILE_WRI(1);
  });
  kfuzz::put_file(dir + "/T1.FEM", data, size);
  kfuzz::trapped([] { ktr::TFILE_REA(); });
  plat::unit_close(ktr::TFILE_UNIT);
  kfuzz::clean_work_dir();
  return 0;
}
