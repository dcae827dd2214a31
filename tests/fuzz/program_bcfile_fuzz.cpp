// Fuzz harness of the BC-file reader: the input is a BC-file that BNBCD_ADD merges into the
// support records of a model of 40 nodes (three of them supported), and then BNBCD_REM reads
// again. A file that is refused stops the run, a correct answer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/solver/eqsys.h"
#include "program/femodel/solver_model.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

using namespace ktr;

void fresh() {
  kfuzz::work_dir();
  plat::unit_close_all();
  kfuzz::listing_to_null(LISTING_UNIT);
  mess_buf().print_unit = LISTING_UNIT;
  YQ_MODEL() = YqModel{};
  YQ_MODEL().NNOD = 40;
  EQ_SYS().BNBCD = {5, 3, 1, 1, 1, 1, 1, 1, 7, 3, 2, 0, 1, 1, 1, 1, 9, 3, 1, 1, 1, 1, 1, 1};
  BCNF().assign(9, 1.0);
}

std::string e16(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%16.8E", v);
  return b;
}
std::string card(int node, int cx, int cy, int cz) {
  return "BNBCD   " + e16(node) + e16(6) + e16(cx) + e16(cy) + "\n        " + e16(cz) + e16(0) + e16(0) + e16(0) + "\n";
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("release.bc", card(5, 0, 1, 1) + card(12, 1, 1, 1) + card(12, 0, 0, 1));
  seeds.add("integers.bc", "BNBCD          5               3               1               0\n"
                           "                1               0               0               0\n");
  seeds.add("empty.bc", "");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh();
  kfuzz::put_file("FZ.bc", data, size);
  kfuzz::trapped([] {
    int changed = 0;
    BNBCD_ADD("FZ.bc", changed);
    BNBCD_REM("FZ.bc");
  });
  return 0;
}
