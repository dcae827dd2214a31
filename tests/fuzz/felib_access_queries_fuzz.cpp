// The model and result queries over stored records made from the input: every record of the
// input goes into a fresh KLN file, which is then asked everything the queries answer
// (elements, materials, sections, beams, stresses of every kind, combined cases, result cases,
// sets, the extrapolation matrices, duplicate definitions).
//
// Input: records one after the other, each a group byte (an index into GROUPS), a count byte n
// and n 16-bit integers (little-endian), the words 2 to n + 1 of the record (word 1 is its
// length).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/access/extrap.h"
#include "felib/access/model.h"
#include "felib/access/results.h"
#include "felib/access/stress.h"
#include "felib/environment/msg.h"
#include "felib/environment/services.h"
#include "tests/fuzz/felib_start.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

using drevel::i32;

struct Group {
  const char* name;
  i32 code;   // 0: a group of the fixed name table
};
constexpr Group GROUPS[] = {
    {"RDRESREF", 1}, {"RDRESCMB", 1}, {"RDSTRESS", 1}, {"RDFORCES", 1}, {"RDIELCOR", 1}, {"RSUPTRAN", 1},
    {"RDPOINTS", 2}, {"RVSTRESS", 2}, {"RVFORCES", 2}, {"GELMNT1", 0},  {"GCOORD", 0},   {"GELREF1", 0},
    {"GECCEN", 0},   {"GELTH", 0},    {"GSETMEMB", 0}, {"MISOSEL", 0},  {"GBEAMG", 0},   {"GBARM", 0},
};
constexpr int NGROUPS = sizeof GROUPS / sizeof GROUPS[0];

i32 g_dir = 0, g_data = 0;   // the matrix store's CD arrays

void start() {
  // The matrix store's arrays again whenever the library was started (anew).
  if (kfuzz::start_drevel()) {
    i32 ierr = 0;
    drevel::ASCR73("FUZZ", "MATRIX DIRECTORY", g_dir, ierr);
    drevel::ASCR73("FUZZ", "MATRIX DATA", g_data, ierr);
  }
}

std::string file() { return kfuzz::work_dir() + "/q.KLN"; }

void write_base(const std::uint8_t* data, std::size_t size) {
  std::string st = "NEW     ";
  drevel::OPEN73(1, "", file(), "", st);
  if (drevel::trim_right(st) == "ERROR") return;
  for (const Group& g : GROUPS) {
    if (g.code == 0) continue;
    i32 itab[3] = {-1, 0, 0}, pst = 0;
    drevel::PTAB73(g.name, itab, g.code, pst);
  }
  std::vector<float> rec;
  for (std::size_t at = 0; at + 2 <= size;) {
    const Group& g = GROUPS[data[at] % NGROUPS];
    const std::size_t n = std::min<std::size_t>(data[at + 1], (size - at - 2) / 2);
    rec.assign(1, static_cast<float>(n + 1));
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint8_t* w = data + at + 2 + 2 * k;
      float v = static_cast<float>(static_cast<std::int16_t>(w[0] | (w[1] << 8)));
      // The first words can be reference keys, and the keys' product sizes the dense pointer
      // table they land in: three keys of 1290 ask for 2*10^9 entries, a file of gigabytes by
      // the format's design rather than a fault of the queries under test. Keep them small
      // (the queries ask for elements 1 to 4 anyway).
      if (k < 3) v = static_cast<float>(static_cast<int>(v) % 100);
      rec.push_back(v);
    }
    at += 2 + 2 * n;
    i32 nw = static_cast<i32>(rec.size()), maxbuf = nw, ierr = 0;
    drevel::PRES73(g.name, nw, rec.data(), maxbuf, ierr);
  }
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  drevel::CLOS73(0, ierr);
}

void ask() {
  std::string st = "OLD     ";
  drevel::OPEN73(1, "", file(), "", st);
  if (drevel::trim_right(st) != "RESULTS") return;
  i32 a = 1, b = 1, ierr = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, ierr);
  i32 isup = 1;
  drevel::CSEL73(isup, ierr);
  if (ierr != 0) return;

  double xyz[3 * 27], d[12][6];
  float f[6];
  for (i32 el = 1; el <= 4; ++el) {
    i32 ityp = 0, nnod = 0, ext = 0, in = 0, nval = 0, ival[27];
    drevel::GETELEMENTSIZE(el, ityp, nnod);
    drevel::GETELEMENTEXTERNAL(el, ext);
    drevel::GETELEMENTINTERNAL(el + 100, in);
    drevel::GETELEMENTCOORD(el, nnod, xyz);
    drevel::GETELEMENTCORNERS(el, nnod, xyz);
    drevel::GETELEMENTMATERIAL(el, d[0][0], d[0][1], d[0][2]);
    drevel::GETBEAMSECTION(el, d[1]);
    for (const char* o : {"MATNO", "GEONO", "FIXNO", "ECCNO", "TRANSNO"}) drevel::KLFGF1(o, el, 27, nval, ival, ierr);
    drevel::KLFELG(el, f[0], f, ierr);
    for (i32 ires = 1; ires <= 3; ++ires) {
      drevel::GETELEMENTCENTERSTRESS(el, ires, d[0][0], d[0][1], d[0][2], d[0][3]);
      drevel::GETELEMENTCORNERSTRESS(el, ires, d[0][0], d[0][1], d[0][2], d[0][3]);
      drevel::GETELEMENTMIDPOINTSTRESS(el, ires, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
      drevel::GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(el, ires, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                                                         d[8]);
      drevel::GETBEAMELEMENTSTRESS(el, ires, d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
    }
  }
  i32 maxlc = 0;
  drevel::KLFHLC(maxlc, ierr);

  // Result cases and sets, with arrays sized as the counts say, as a caller sizes them.
  i32 ncase = 0, maxlen = 0, maxpar = 0;
  if (drevel::GETRESULTCASECOUNT(ncase, maxlen, maxpar) == 0 && ncase > 0 && maxlen > 0) {
    std::vector<char> names(static_cast<std::size_t>(ncase) * static_cast<std::size_t>(maxlen));
    drevel::GETRESULTCASENAMES(ncase, names.data(), static_cast<std::size_t>(maxlen));
    const std::size_t np = static_cast<std::size_t>(std::max(maxpar, 1));
    std::vector<i32> iv(np);
    std::vector<double> rv(np);
    std::vector<char> pn(np * 21);
    char type[60];
    for (i32 c = 1; c <= ncase + 1; ++c) {
      i32 w3, w4, w6, flag, npar;
      drevel::GETRESULTCASEATTRIBUTES(c, w3, w4, w6, flag, type, sizeof type, npar, iv.data(), rv.data(), pn.data(), 21);
    }
  }
  i32 nset = 0;
  if (drevel::GETSETCOUNT(nset, maxlen) == 0 && nset > 0 && maxlen > 0) {
    std::vector<i32> numbers(static_cast<std::size_t>(nset));
    std::vector<char> names(static_cast<std::size_t>(nset) * static_cast<std::size_t>(maxlen));
    drevel::GETSETNAMES(nset, numbers.data(), names.data(), static_cast<std::size_t>(maxlen));
    for (i32 s = 1; s <= nset + 1; ++s) {
      i32 n = 0;
      drevel::GETSETSIZE(s, n);
      std::vector<i32> members(static_cast<std::size_t>(std::max(n, 1)));
      drevel::GETSETELEMENTS(s, members.data());
      double box[6], corners[12];
      drevel::GETSETBOUNDARY(s, box);
      drevel::GETSETCORNERS(s, corners);
    }
  }

  // The matrix store and a matrix applied to made-up point values.
  drevel::CRAXPM(g_dir, g_data, ierr);
  float xmat[64], pv[24 * 4] = {0}, nv[27 * 4 * 2];
  const i32 list[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  for (i32 ref = 1; ref <= 4; ++ref) {
    i32 lenm = 0;
    drevel::GETXPM(ref, lenm, xmat);
    if (lenm < 1) continue;
    for (i32 ityp : {15, 24, 28, 20, 30, 31, 38, 61}) drevel::EXTRAP(ityp, 1, 8, 2, list, 0, xmat, pv, nv, ierr);
  }
  // Duplicate definitions, reported, re-pointed and packed.
  drevel::RDSRCH(2, ierr);
}

// ---- Seeds ----

struct SeedWriter {
  std::string bytes;
  void rec(int g, const std::vector<int>& words) {
    bytes += static_cast<char>(g);
    bytes += static_cast<char>(words.size());
    for (int w : words) {
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(w));
      bytes += static_cast<char>(v & 0xff);
      bytes += static_cast<char>(v >> 8);
    }
  }
};

int group(const char* name) {
  for (int g = 0; g < NGROUPS; ++g)
    if (std::strcmp(GROUPS[g].name, name) == 0) return g;
  return 0;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  // A flat shell with a 3 x 3 grid on two levels, its material, thickness and a set.
  SeedWriter s;
  for (int n = 1; n <= 4; ++n) s.rec(group("GCOORD"), {n, n % 2, n / 3, 5});
  s.rec(group("GELMNT1"), {101, 1, 24, 0, 1, 2, 3, 4});
  s.rec(group("GELREF1"), {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  s.rec(group("GELTH"), {1, 1});
  s.rec(group("MISOSEL"), {1, 100, 0, 0, 0, 0, 0, 50});
  s.rec(group("RDRESREF"), {1, 1, 1, 0, 0, 0});
  s.rec(group("RDSTRESS"), {1, 3, 1, 2, 4});
  std::vector<int> pts = {1, 1, 1, 24, 18, 20303, 0, 1};
  for (int p = 1; p <= 18; ++p) pts.insert(pts.end(), {p, 0, 0, p % 3});
  s.rec(group("RDPOINTS"), pts);
  s.rec(group("RDIELCOR"), {1, 0, -1, 1, -1, 0, 1, -1, 0, 1, -1, 2});
  std::vector<int> vals = {1, 1, 1, 1};
  for (int k = 0; k < 54; ++k) vals.push_back(k % 11 - 5);
  s.rec(group("RVSTRESS"), vals);
  s.rec(group("GSETMEMB"), {1, 1, 2, 1, 1});
  seeds.add("shell.bin", s.bytes);

  // A beam with forces and a general section; a combined case of two basic ones.
  SeedWriter b;
  b.rec(group("GCOORD"), {1, 0, 0, 0});
  b.rec(group("GCOORD"), {2, 3, 4, 0});
  b.rec(group("GELMNT1"), {101, 1, 15, 0, 1, 2});
  b.rec(group("GELREF1"), {1, 1, 0, 0, 0, 0, 0, 0, 2, 0, -1, 0, 1, 0});
  b.rec(group("GECCEN"), {1, 0, 0, 1});
  b.rec(group("GBEAMG"), {2, 0, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1});
  b.rec(group("RDRESREF"), {1, 1, 1, 0, 0, 0});
  b.rec(group("RDRESREF"), {2, 1, 2, 0, 1, 0});
  b.rec(group("RDRESREF"), {3, 1, 3, 104, 0, 0});
  b.rec(group("RDRESCMB"), {3, 0, 2, 1, 2, 0, 2, 1, 1});
  b.rec(group("RDFORCES"), {1, 6, 1, 2, 3, 4, 5, 6});
  b.rec(group("RDPOINTS"), {1, 1, 1, 15, 2, 10102, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
  b.rec(group("RDIELCOR"), {1, 0, 0, 0, -1, 1});
  std::vector<int> f = {1, 1, 1, 1};
  for (int k = 0; k < 12; ++k) f.push_back(k + 1);
  b.rec(group("RVFORCES"), f);
  std::vector<int> cf = {2, 1, 1, 1};
  for (int k = 0; k < 24; ++k) cf.push_back(k);
  b.rec(group("RVFORCES"), cf);
  seeds.add("beam.bin", b.bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start();
  kfuzz::trapped([&] {
    write_base(data, size);
    ask();
  });
  // A stopped run leaves no base, message or windup state behind for the next input.
  i32 st = 0;
  drevel::CLOS73(0, st);
  drevel::MSGCLR();
  drevel::RWNDUP();
  drevel::dhs().IERR = 0;
  return 0;
}
