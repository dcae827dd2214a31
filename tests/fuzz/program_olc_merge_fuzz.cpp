// Fuzz harness of the merge of two old OLC-files (OLCFI MF= with two OF=): both files read
// record by record (header, documentation, load-case table, superelements, parts, sections,
// elements and nodes) and merged into a new file, then a few look-ups on the merged file.
// Input: a 4-byte length n (little-endian, taken modulo the input's size), then n bytes of
// the first file and the rest of the second. A stop of the run is a correct answer.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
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

// A new OLC-file of the test source.
std::string make(const std::string& name) {
  fresh();
  std::remove(name.c_str());
  olc_test::statement("OLCFI NF=" + name);
  kfuzz::trapped([] { ktr::OLC_STATUS(); });
  plat::unit_close_all();
  return kfuzz::file_bytes(name);
}

std::string pair(const std::string& a, const std::string& b) {
  const std::uint32_t n = static_cast<std::uint32_t>(a.size());
  std::string s(reinterpret_cast<const char*>(&n), 4);
  return s + a + b;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  olc_test::TestSource& src = source();
  // As the merge tests make them: ROOF F 1-5 in the first; ROOF F 3-8 and WALL in the second,
  // a common OLC 20 complex in the second, OLC 30 and 5 of the second alone.
  src.elements_per_se = 8;
  src.width = 10;
  src.x_offset = 0.0f;
  src.shsec_.clear();
  src.add_part("ROOF", 1, 5, 1, 2);
  src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, 0, 0, 0}};
  src.tag = 1;
  const std::string one = make("one.olc");
  src.shsec_.clear();
  src.add_part("ROOF", 3, 8, 1, 2);
  src.add_part("WALL", 1, 2, 1, 1, 2);
  src.loads = {{2, 1, 20, 1, 0, 0}, {2, 2, 30, 0, 0, 0}, {2, 3, 5, 0, 0, 0}};
  src.tag = 2;
  const std::string two = make("two.olc");
  seeds.add("one_two.bin", pair(one, two));
  seeds.add("two_one.bin", pair(two, one));
  seeds.add("one_one.bin", pair(one, one));
  kfuzz::clean_work_dir();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t n = 0;
  std::memcpy(&n, data, 4);
  const std::size_t rest = size - 4, first = rest == 0 ? 0 : n % (rest + 1);
  fresh();
  kfuzz::put_file("one.olc", data + 4, first);
  kfuzz::put_file("two.olc", data + 4 + first, rest - first);
  std::remove("m.olc");
  olc_test::statement("OLCFI MF=m.olc OF=one.olc OF=two.olc");
  kfuzz::trapped([] {
    ktr::OLC_STATUS();
    ktr::OlcState& s = ktr::olc();
    const int total = std::min(s.total_sections, 32);
    for (int g = 1; g <= total; ++g) ktr::GET_GSEC_SEC(g, "FUZZ");
    const int se = s.gsec.wi(ktr::GsecRec::SUPEL);
    std::array<int, 20> nodes{};
    ktr::ELEM_RET(se, s.gsec.wi(ktr::GsecRec::ELEM_INT), nodes);
  });
  plat::unit_close_all();
  kfuzz::clean_work_dir();
  return 0;
}
