// A TORVEN result file opened and read through the exported routines: OPEN73 and SRES73, then
// per superelement the counts (GNRC73), keyed reads (GRES73, GREM73), sequential walks
// (SFIR73, GREC73) and the texts (GTXT73), the superelement list (GSEL73) and CLOS73.
#include "tests/fuzz/felib_base.h"

namespace {

using kfuzz::i32;

constexpr const char* GROUPS[] = {"IDENT", "GNODE", "GCOORD", "GELMNT1", "BLDEP", "RDRESREF", "TDNODE"};

// The counts and error codes are not tested, so the keyed reads run even for a group the file
// lacks.
void keyed(const char* g) {
  const std::size_t len = std::strlen(g);
  i32 nrec = 0, iref[3] = {0, 0, 0}, nref = 0, ierr = 0;
  GNRC73(g, &nrec, iref, &nref, &ierr, len);
  std::vector<float> buf(64);
  for (i32 k : {1, 2, 7, 41, -1}) {
    // Neither limit may exceed the 64 floats of buf; the limit of 3 tries records longer than the
    // caller's room.
    for (i32 maxbuf : {3, 64}) {
      i32 nw = 0, keys[3] = {k, 1, 1}, n = 1;
      GRES73(g, &nw, keys, &n, buf.data(), &maxbuf, &ierr, len);
      i32 ipos = 2, mb = maxbuf;
      GREM73(g, &nw, keys, &n, &ipos, buf.data(), &mb, &ierr, len);
    }
  }
}

// The trailing 6, 8 and 16 are the character lengths of the texts passed: lines holds maxlin = 4
// lines of 16, so raising either number needs a larger array.
void text() {
  char cname[8 * 4];
  char lines[4 * 16];
  i32 nname = 0, nlin = 0, key = 1, nref = 1, maxlin = 4, st = 0;
  GTXT73("TDNODE", &key, &nref, cname, &nname, &maxlin, lines, &nlin, &st, 6, 8, 16);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  for (int sups : {1, 2}) {
    kfuzz::fresh_library();
    kfuzz::open73(1, "seed.tor", "NEW");
    for (i32 sup = 1; sup <= sups; ++sup) {
      i32 ierr = 0;
      // The second superelement is begun by RSEL73; PSEL73 then ends each one under its number,
      // after its records are written.
      if (sup > 1) RSEL73(&ierr);
      kfuzz::write_model(sup, 4 * sup);
      PSEL73(&sup, &ierr);
    }
    i32 iopt = 0, ierr = 0;
    // Closed before the bytes are read back as the seed.
    CLOS73(&iopt, &ierr);
    seeds.add("model" + std::to_string(sups) + ".tor", kfuzz::read_back("seed.tor"));
  }
  kfuzz::fresh_library();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::fresh_library();
  kfuzz::put_file("base.tor", data, size);
  if (kfuzz::open73(1, "base.tor", "READ") == "ERROR") return 0;
  i32 ierr = 0;
  kfuzz::bases(1, "TORVEN", 1, "TORVEN", ierr);
  for (i32 sup : {0, 1, 2}) {
    i32 isup = sup;
    // ierr is not tested, so the groups are read even after a failed selection.
    CSEL73(&isup, &ierr);
    for (const char* g : GROUPS) {
      keyed(g);
      kfuzz::sequential_walk(g, false, 48);
    }
    text();
  }
  // At most ten steps, so a damaged list that never reports an error cannot hold the run.
  for (int n = 0; n < 10; ++n) {
    i32 isup = 0;
    GSEL73(&isup, &ierr);
    if (ierr != 0) break;
  }
  i32 iopt = 0;
  CLOS73(&iopt, &ierr);
  return 0;
}
