// Fuzz harness of the M-file reader of ktr: the input is an M-file, named by an MFILE statement
// and read by MFILE_EXP (both passes, the supernode mapping against a small FE model of 27
// nodes, the symmetric stiffness, the hand-over to the solver's superelement records). A stop
// of the run is a correct answer.
#include <cstdint>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/mfile.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "program/femodel/solver_model.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

// One input line through the statement dispatch.
void statement(std::string_view line) {
  kfuzz::read_statements(line, [](const ktr::Word6&) { return true; });
}

std::string card(const std::string& name, std::initializer_list<double> v) {
  std::string c = name;
  c.resize(8, ' ');
  for (double x : v) plat::put_E(c, 16, 8, x);
  return c + "\n";
}

std::string seed(bool loads) {
  std::string t;
  for (int n = 1; n <= 2; ++n) t += card("GNODE", {0, double(n), 3, 0}) + card("GCOORD", {double(n), double(n) - 0.5, 1, 0});
  t += card("AMATRIX", {1, 0, 0, 0}) + card("", {0, 0, 0, 0}) + card("", {0, 0, 1, 0});
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      t += card("AMDSTIFF", {0, 0, double(i), double(j)}) + card("", {3003, 1, 2, 3}) + card("", {4, 5, 6, 7}) +
           card("", {8, 9});
  if (loads)
    t += card("AMDLOAD", {0, 0, 1, 2}) + card("", {0, 6, 1, 2}) + card("", {3, 4, 5, 6}) + card("AMDLOAD", {0, 0, 2, 1}) +
         card("", {0, 3, 1, 2}) + card("", {3, 0, 0, 0});
  return t + card("IEND", {0, 0, 0, 0});
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("loads.klf", seed(true));
  seeds.add("stiffness.klf", seed(false));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    kfuzz::work_dir();
    kfuzz::listing_to_null(ktr::LISTING_UNIT);
    // Big dense matrices are refused as a failed allocation, not made.
    ktr::stat_table_byte_limit() = std::int64_t{64} << 20;
    ktr::YqModel& m = ktr::YQ_MODEL();
    for (int z = 0; z < 3; ++z)
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) m.NODC.insert(m.NODC.end(), {double(x), double(y), double(z)});
    m.NNOD = 27;
    return true;
  }();
  (void)started;
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  kfuzz::put_file("M.KLF", data, size);
  kfuzz::trapped([] {
    statement("MFILE INI");
    statement("MFILE FNM=M.KLF LCO=2 OFF=0.5,0,0");
    statement("MFILE FNM=M.KLF OFF=-0.5,0,0");
    ktr::MFILE_EXP();
  });
  plat::unit_close(ktr::MFILE_UNIT);
  ktr::reset_run_state();
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  return 0;
}
