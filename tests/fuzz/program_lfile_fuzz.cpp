// Fuzz harness of the L-file merge: the input is an L-file, merged into a small T-file by
// LFILE_APP (a new T-file written beside the old one and renamed over it, the L-file deleted
// after). A stop of the run is a correct answer; either way no file but the two may be left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "program/analysis/tfile.h"
#include "program/feresults/rfile.h"
#include "program/run/messages.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

const char kTfile[] =
    "GNODE     0.10000000E+01  0.10000000E+01  0.60000000E+01  0.00000000E+00\n"
    "GCOORD    0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
    "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("loads.FEM",
            "BNLOAD    0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
            "          0.10000000E+01  0.60000000E+01 -0.10000000E+02  0.00000000E+00\n"
            "GNODE     0.20000000E+01  0.20000000E+01  0.60000000E+01  0.00000000E+00\n"
            "          0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
            "BGRAV     0.20000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
            "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n");
  seeds.add("unsupported.FEM",
            "BEISTE    0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
            "BNTEMP    0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = kfuzz::work_dir();
  kfuzz::listing_to_null(11);
  ktr::mess_buf().print_unit = 11;
  kfuzz::put_file(dir + "/T1.FEM", reinterpret_cast<const std::uint8_t*>(kTfile), sizeof kTfile - 1);
  kfuzz::put_file(dir + "/L1.FEM", data, size);
  ktr::rfile_data().lfile = "L1.FEM";
  kfuzz::trapped([] { ktr::LFILE_APP(); });
  plat::unit_close(ktr::TFILE_UNIT);
  plat::unit_close(ktr::LFILE_UNIT);
  // The merge writes no file of its own that it leaves behind.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != "T1.FEM" && e.path().filename() != "L1.FEM") std::abort();
  kfuzz::clean_work_dir();
  return 0;
}
