// Formatted interface files (KLF and FEM text) read into a TORVEN base: the input as a KLF
// file through KLFREH, as a FEM top file through KLFHIR (its T-files are missing unless the
// input names none), then the hierarchy walks over whatever HIERARCH records arrived.
#include <cstring>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/environment/services.h"
#include "platform/edit.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/felib_start.h"
#include "tests/fuzz/run_trap.h"

namespace {

using drevel::i32;

std::string cards(const char* name, const std::vector<double>& v, int w = 16) {
  std::string out;
  for (std::size_t i = 0; i == 0 || i < v.size(); i += 4) {
    std::string l = i == 0 ? drevel::fixed_text(name, 8) : std::string(8, ' ');
    for (std::size_t j = i; j < i + 4 && j < v.size(); ++j) plat::put_E(l, w, w == 24 ? 16 : 8, v[j], 1);
    out += l + "\n";
  }
  return out;
}


std::string prefix() { return kfuzz::work_dir() + "/"; }

bool new_base() {
  std::string st = "NEW     ";
  drevel::OPEN73(1, "", prefix() + "base.KLN", "", st);
  return drevel::trim_right(st) != "ERROR";
}

// The walks of every reader of HIERARCH records over the base's first superelement.
void walk() {
  i32 a = 1, b = 1, st = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, st);
  i32 isup = 0;
  drevel::CSEL73(isup, st);
  if (st < 0) return;
  i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0;
  drevel::GNRC73("HIERARCH", nrec, maxref, nkey, st);
  std::vector<i32> isel(static_cast<std::size_t>(std::max(nrec, 1)));
  i32 nsel = 0;
  drevel::GESLST(1, isel.data(), nsel, st);
  std::vector<i32> list(64), route(static_cast<std::size_t>(std::max(nrec, 1)) + 1);
  i32 nsup = 0;
  drevel::KLFGLS(1, "ALL", 64, list.data(), nsup, st);
  for (i32 i = 0; i < nsup && i < 8; ++i) {
    i32 nroute = 0;
    drevel::GRROUT(list[static_cast<std::size_t>(i)], 0, 0, route.data(), nroute, st);
    float t[16];
    drevel::KLFCTR(list[static_cast<std::size_t>(i)], 1, t, st);
    i32 index = 0;
    drevel::KLFIND(list[static_cast<std::size_t>(i)], index, st);
  }
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  std::string model = cards("IDENT", {1, 1, 0, 0}) + cards("HIERARCH", {8, 1, 1, 0, 1, 1, 1, 0}) +
                      cards("IEND", {1, 0, 0, 0}) + cards("IDENT", {1, 1, 0, 0}) + cards("DATE", {1, 0, 1, 72}) +
                      drevel::fixed_text("DATE: a seed", 72) + "\n" + cards("GNODE", {101, 1, 6, 0}) +
                      cards("GCOORD", {-4, 221, 2, 24.16}) + cards("FORMAT24", {2, 24.16, 0, 0}) +
                      cards("GCOORD", {1, 1.0 / 3, 0, 0}, 24) + cards("FORMAT16", {2, 16.8, 0, 0}, 24) +
                      cards("GELMNT1", {101, 1, 24, 0, 1, 2, 3, 4}) + cards("TDNODE", {4, 1, 106, 108}) +
                      "        CORNER\n        node one\n" + cards("RVSTRESS", {-3, 2, 1}) +
                      cards("RVSTRESS", {12, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}) + cards("IEND", {0, 0, 0, 0});
  seeds.add("model.klf", model);
  // A byte-order mark and blank lines before the first card, as editors leave them.
  seeds.add("bom.klf", "\xEF\xBB\xBF\r\n \n" + model);
  std::string tree = cards("IDENT", {3, 7, 0, 0}) + cards("HIERARCH", {11, 1, 7, 0, 3, 1, 1, 3, 2, 0, 3}) +
                     cards("HIERARCH", {9, 2, 5, 0, 2, 2, 1, 1, 3}) + cards("HIERARCH", {8, 3, 4, 0, 1, 3, 2, 0}) +
                     cards("HSUPTRAN", {18, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}) +
                     cards("HSUPTRAN", {18, 3, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}) +
                     cards("IEND", {0, 0, 0, 0});
  seeds.add("tree.klf", tree);
  std::string top = cards("IDENT", {2, 7, 0, 0}) +
                    cards("GELMNT2", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) +
                    cards("GELMNT2", {2, 0, -1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0}) + cards("IEND", {0, 0, 0, 0});
  seeds.add("top.fem", top);
  seeds.add("blank.fem", "\n\t\n" + top);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::start_drevel();
  kfuzz::trapped([&] {
    const std::string dir = kfuzz::work_dir() + "/";
    kfuzz::put_file(dir + "in.KLF", data, size);
    kfuzz::put_file(dir + "in.FEM", data, size);
    i32 ierr = 0, st = 0;
    if (new_base()) {
      drevel::KLFREH(prefix(), "in", 0, "KLF", "NONE", 1, 17, 0, ierr);
      walk();
      drevel::CLOS73(0, st);
    }
    if (new_base()) {
      drevel::KLFHIR("UPDATE", prefix(), "in", 0, "NONE", 1, 17, 0, ierr);
      walk();
      drevel::CLOS73(0, st);
    }
  });
  // A stopped run leaves no unit, message or windup state behind for the next input.
  plat::unit_close(17);
  i32 st = 0;
  drevel::CLOS73(0, st);
  drevel::MSGCLR();
  drevel::RWNDUP();
  return 0;
}
