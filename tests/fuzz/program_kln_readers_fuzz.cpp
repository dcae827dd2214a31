// Fuzz harness of the KLN readers of ktr: the input is KLF card text, turned into a KLN file
// by Drevel (KLFREH) as klf2kln does, then attached by RFILE (the open, the superelement
// selection, the FE model tables) and read by every reader: elements, stresses and strains,
// stress points, thicknesses, materials, node coordinates and displacements, element sets,
// the result-case list and LOADC_CRE. A stop of the run is a correct answer; after one the
// file is attached again so the later readers still run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/kln_model.h"
#include "tests/fuzz/kln_rfile.h"
#include "tests/fuzz/run_trap.h"

namespace {

using kfuzz::model;
using namespace kfuzz_kln;

// The card text into in.KLN, as klf2kln converts it; false when Drevel refused the file.
bool convert() {
  std::remove("in.KLN");
  std::int32_t zero = 0, one = 1, unit = 17, iprint = 0, st = 0, ierr = 0;
  char status[8] = {'N', 'E', 'W', ' ', ' ', ' ', ' ', ' '};
  OPEN73(&one, "", "in.KLN", "", status, 0, 6, 0, sizeof status);
  if (status[0] == 'E' && status[1] == 'R') return false;
  KLFREH("", "in", &zero, "KLF", "NONE", &one, &unit, &iprint, &ierr, 0, 2, 3, 4);
  CLOS73(&zero, &st);
  plat::unit_close(unit);
  return ierr == 0;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("one.klf", model(1, false, false));
  seeds.add("two_complex.klf", model(2, true, false));
  seeds.add("turned.klf", model(2, false, true));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  begin();
  kfuzz::put_file("in.KLF", data, size);
  if (convert() && attach()) read_all();
  finish();
  return 0;
}
