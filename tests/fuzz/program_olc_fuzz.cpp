// An old OLC-file attached (OLCFI OF=, then the OLC status decision of the design run) and read
// through the look-ups: every section by global number and by part and location, the range
// reads in blocks, element and node records.
#include <array>
#include <string>

#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/program_run.h"
#include "tests/program/projectfiles/olc_model_source.h"

namespace {

olc_test::TestSource& source() {
  static olc_test::TestSource src;
  return src;
}

void fresh() {
  kfuzz::fresh_run();
  ktr::olc_reset();
  ktr::set_olc_model_source(&source());
  olc_test::statement("OLCFI INI");
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  olc_test::TestSource& src = source();
  src.loads = {{1, 1, 10, 0, 0, 0}};
  src.elements_per_se = 8;
  src.width = 10;
  for (int parts : {1, 2}) {
    fresh();
    std::remove("seed.olc");
    src.shsec_.clear();
    src.add_part("ROOF", 1, 2, 1, 2);
    if (parts == 2) src.add_part("WALL", 1, 1, 1, 3, 2);
    olc_test::statement("OLCFI NF=seed.olc");
    kfuzz::trapped([] { ktr::OLC_STATUS(); });
    plat::unit_close_all();
    seeds.add("parts" + std::to_string(parts) + ".olc", kfuzz::file_bytes("seed.olc"));
  }
  kfuzz::clean_work_dir();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh();
  kfuzz::put_file("old.olc", data, size);
  olc_test::statement("OLCFI OF=old.olc");
  kfuzz::trapped([] {
    ktr::OLC_STATUS();
    ktr::OlcState& s = ktr::olc();
    const int total = std::min(s.total_sections, 64);
    for (int g = 1; g <= total; ++g) ktr::GET_GSEC_SEC(g, "FUZZ");
    for (const ktr::PartRecord& p : std::vector<ktr::PartRecord>(ktr::PN_OLC())) {
      int n = 0;
      ktr::GET_GSEC_PFH(p.name(), p.wi(3), p.wi(5), n, "FUZZ");
    }
    // The range reads in blocks, over at most 300 F- and 64 H-sections of each part: the whole
    // H range (one run) and all but its first H (a run per F).
    for (const ktr::PartRecord& p : std::vector<ktr::PartRecord>(ktr::PN_OLC())) {
      const int f1 = p.wi(3), h1 = p.wi(5);
      const int f2 = static_cast<long long>(p.wi(4)) - f1 > 299 ? f1 + 299 : p.wi(4);
      const int h2 = static_cast<long long>(p.wi(6)) - h1 > 63 ? h1 + 63 : p.wi(6);
      for (const int from : {h1, h1 < h2 ? h1 + 1 : h1})
        ktr::GET_GSEC_PFH_RANGE(p.name(), f1, f2, from, h2, [](int, int, const ktr::GsecWords&) {}, "FUZZ");
    }
    // The elements and nodes of the sections read last; an element or node the file does
    // not hold stops the run, as it would in a design run.
    const int se = s.gsec.wi(ktr::GsecRec::SUPEL);
    std::array<int, 20> nodes{};
    ktr::ELEM_RET(se, s.gsec.wi(ktr::GsecRec::ELEM_INT), nodes);
    std::array<float, 3> xyz{};
    int count = 0;
    ktr::NODE_COR(se, nodes[0], xyz);
    ktr::NODE_DIS(se, nodes[0], count);
  });
  return 0;
}
