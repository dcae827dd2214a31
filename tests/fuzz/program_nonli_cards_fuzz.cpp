// Fuzz harness of the card readers of the non-linear road with the external solver: the input
// is a T-file, expanded into the card files (TFILE_EXP); the model preparation reads its
// MISOSEL records into the material table (MODEL_PRE, with no design section) and the BEISTE
// records of every load case become the face values of one section per element
// (beiste_face_values). A stop of the run is a correct answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/model_pre.h"
#include "program/drivers/nonli_exe.h"
#include "program/analysis/tfile.h"
#include "program/feresults/rfile.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/femodel/eltab.h"
#include "tests/fuzz/fe_cards.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

using kfuzz::cards;

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  std::string t = cards("IDENT", {1, 1, 0, 0});
  for (int n = 1; n <= 8; ++n) t += cards("GNODE", {100.0 + n, static_cast<double>(n), 6, 0});
  for (int e = 1; e <= 2; ++e) {
    t += cards("GELMNT1", {10.0 + e, static_cast<double>(e), 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    t += cards("GELREF1", {static_cast<double>(e), 1, 0, 0});
  }
  t += cards("MISOSEL", {1, 3e7, 0.2, 25, 1e-5, 7, 0, 0}) + cards("MISOSEL", {3, 2e7, 0, 24, 0, 0, 0, 0});
  t += cards("BEISTE", {1, 0, 0, 0, 1, 8, 0, 100});
  t += cards("BEISTE", {2, 2, 0, 2, 2, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
  t += cards("BEISTE", {2, 0, 0, 0, 1, 4, 0, 5});
  seeds.add("beiste.FEM", t + cards("IEND", {0, 0, 0, 0}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = kfuzz::work_dir();
  kfuzz::listing_to_null(11);
  ktr::mess_buf().print_unit = 11;
  kfuzz::put_file(dir + "/T1.FEM", data, size);
  ktr::rfile_data().tfile = "T1.FEM";
  ktr::dec_counters().ndsec = 0;
  kfuzz::trapped([] {
    if (ktr::OPEN_SEQ(ktr::TFILE_UNIT, "T1.FEM", "FORMATTED", "OLD") != 0) return;
    ktr::TFILE_EXP();
    ktr::MODEL_PRE();
    // One section per element, its face weights those of the first Gauss point.
    ktr::AnalysisModel& m = ktr::analysis_model();
    m.beiste_face.assign(static_cast<std::size_t>(m.N_ELEMS), std::int8_t{1});
    for (int e = 1; e <= m.N_ELEMS; ++e) {
      ktr::nl_elm(2, e) = 1;
      ktr::nl_elm(3, e) = e;
    }
    std::vector<std::pair<int, float>> active;
    for (int k = 0; k < m.beiste_count; ++k) active.push_back({m.beiste[static_cast<std::size_t>(k)], 1.0f});
    ktr::beiste_face_values(active);
  });
  plat::unit_close(ktr::TFILE_UNIT);
  kfuzz::clean_work_dir();
  return 0;
}
