// Unformatted interface files (KLU) read into a TORVEN base through KLFREH, then the
// hierarchy walks over the HIERARCH records that arrived.
#include <cstring>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/environment/services.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/felib_start.h"
#include "tests/fuzz/run_trap.h"

namespace {

using drevel::i32;

// One unformatted record: its bytes between two 4-byte lengths.
void record(std::string& out, const std::string& body) {
  // The length counts only the body, in the machine's own byte order, and is repeated unchanged
  // after it: a 24-byte card takes 32 bytes in the file.
  std::uint32_t n = static_cast<std::uint32_t>(body.size());
  out.append(reinterpret_cast<const char*>(&n), 4);
  out += body;
  out.append(reinterpret_cast<const char*>(&n), 4);
}
std::string values(const std::vector<float>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
}
// The values are padded with zeros or cut to exactly four, so {2, 4} is stored as 2, 4, 0, 0 after
// the 8-character name. Further values need a nameless record of their own.
void card(std::string& out, const char* name, std::vector<float> v) {
  v.resize(4, 0.0f);
  record(out, drevel::fixed_text(name, 8) + values(v));
}


}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  std::string k;
  card(k, "IRECSIZE", {2, 4});
  card(k, "IDENT", {1, 1, 0, 0});
  card(k, "HIERARCH", {8, 1, 1, 0});
  record(k, values({1, 1, 1, 0}));   // kind 0 with a record size: the other four words
  card(k, "IEND", {1, 0, 0, 0});
  card(k, "IDENT", {1, 1, 0, 0});
  card(k, "GNODE", {101, 1, 6, 0});
  card(k, "GCOORD", {1, 0.5f, 1.5f, 2.5f});
  // The leading 10 equals the number of values spread over this card and the next two records, 4 +
  // 4 + 2. The last one bypasses the padding and stays 8 bytes long.
  card(k, "RDRESREF", {10, 1, 2, 3});
  record(k, values({4, 5, 6, 7}));
  record(k, values({8, 9}));
  card(k, "IEND", {0, 0, 0, 0});
  seeds.add("model.klu", k);
  std::string w;
  card(w, "IDENT", {1, 1, 0, 0});
  card(w, "FORMAT24", {2, 24.16f, 0, 0});
  double d[4] = {1, 1.0 / 3, 0, 0};
  // Built by hand because card() writes 4-byte floats: the name and four doubles make 40 bytes
  // instead of 24.
  record(w, drevel::fixed_text("GCOORD", 8) + std::string(reinterpret_cast<const char*>(d), 32));
  const double end[4] = {0, 0, 0, 0};   // after FORMAT24 every record holds 8-byte values
  record(w, drevel::fixed_text("IEND", 8) + std::string(reinterpret_cast<const char*>(end), 32));
  seeds.add("wide.klu", w);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::start_drevel();
  const std::string dir = kfuzz::work_dir() + "/";
  kfuzz::trapped([&] {
    kfuzz::put_file(dir + "in.KLU", data, size);
    std::string st8 = "NEW     ";
    drevel::OPEN73(1, "", dir + "base.KLN", "", st8);
    // This leaves only the lambda, so the cleanup below still runs.
    if (drevel::trim_right(st8) == "ERROR") return;
    i32 ierr = 0, st = 0;
    drevel::KLFREH(dir, "in", 0, "KLU", "NONE", 1, 17, 0, ierr);
    i32 a = 1, b = 1;
    drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, st);
    i32 isup = 0;
    drevel::CSEL73(isup, st);
    if (st >= 0) {
      i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0;
      drevel::GNRC73("HIERARCH", nrec, maxref, nkey, st);
      // At least one element, so that data() points to real storage even when no HIERARCH record
      // arrived.
      std::vector<i32> isel(static_cast<std::size_t>(std::max(nrec, 1)));
      i32 nsel = 0;
      drevel::GESLST(1, isel.data(), nsel, st);
    }
  });
  // Unit 17 is the one handed to KLFREH; closing it out here also covers a run that stopped
  // midway.
  plat::unit_close(17);
  i32 st = 0;
  drevel::CLOS73(0, st);
  drevel::MSGCLR();
  drevel::RWNDUP();
  return 0;
}
