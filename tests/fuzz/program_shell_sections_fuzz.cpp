// Fuzz harness of the shell-section statements and builders: the input's text lines go to
// the readers of SHSEC, SHAXE and SHEXT as the read loop hands them over; its bytes also make
// the FE results of a model in memory (stress-point counts, axis blocks, coordinates,
// stresses and prism levels, which the FE files deliver as outside input). Then every SHEXT
// record's weights are formed (SHEXT_GEO, all methods but FACE, which reads a real model),
// and an 8-node shell, a 6-node shell and a prism stack are built and integrated.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"
#include "program/sections/shaxe.h"
#include "program/sections/shext.h"
#include "program/sections/shsec.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

using namespace ktr;

bool accepted(const Word6& w) { return w == "SHSEC" || w == "SHAXE" || w == "SHEXT"; }

// Values taken from the input's bytes, in turn (0 past the end).
class Bytes {
 public:
  // Keeps only the pointer, so the input must outlive this object.
  Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  // The position wraps: with three bytes, the fourth call gives the first byte again. Only an
  // empty input gives 0 throughout, and the test for it also avoids a modulo by zero.
  int byte() { return n_ == 0 ? 0 : d_[pos_++ % n_]; }
  // The byte is read as signed, so values run from -8 to 7.9375 in steps of 1/16 and are always
  // finite: 0xF0 is -16 and gives -1.0.
  float real() { return static_cast<float>(static_cast<std::int8_t>(byte())) / 16.0f; }

 private:
  const std::uint8_t* d_;
  std::size_t n_, pos_ = 0;
};

// Answers are drawn afresh at each call, so asking twice about one element can give different
// data, and a changed order of calls changes everything after it. The same input still replays
// alike.
class Model : public SectionFe {
 public:
  explicit Model(Bytes& b) : b_(b) {}
  bool kln() override { return true; }
  float length_factor() override { return 1000.0f; }
  float force_factor() override { return 1000.0f; }
  int element_count() override { return 12; }
  int external(int iel) override { return 100 + iel; }
  // Node numbers of neighbours overlap: k=15 of element 1 and k=0 of element 2 are both 30. Nodes
  // from k=9 lie 0.1 higher, the base level of the next element, so the elements form a rough
  // stack. All 20 slots are filled, whatever nnod (0 to 20) says.
  void nodes(int, int iel, int& type, int& nnod, std::array<int, 20>& nodes, std::array<float, 60>& xyz) override {
    type = 4;
    nnod = b_.byte() % 21;
    for (int k = 0; k < 20; ++k) {
      nodes[static_cast<std::size_t>(k)] = 15 * iel + k;
      xyz[static_cast<std::size_t>(3 * k)] = b_.real();
      xyz[static_cast<std::size_t>(3 * k + 1)] = b_.real();
      xyz[static_cast<std::size_t>(3 * k + 2)] = static_cast<float>(iel) * 0.1f + (k >= 9 ? 0.1f : 0.0f) + 0.01f * b_.real();
    }
  }
  // The counts are drawn apart from the array lengths, so they need not fit: nsp runs from -4 to
  // 35 and nax from -2 to 27, while xyz has 0 to 89 values and axes 0 to 239. The caller has to
  // cope with negative counts and short arrays.
  void stress_points(int, int, int& nsp, int& nax, std::vector<float>& xyz, std::vector<float>& axes) override {
    nsp = b_.byte() % 40 - 4;
    nax = b_.byte() % 30 - 2;
    xyz.assign(static_cast<std::size_t>(b_.byte() % 90), 0.0f);
    for (float& v : xyz) v = b_.real();
    axes.assign(static_cast<std::size_t>(b_.byte() % 240), 0.0f);
    for (float& v : axes) v = b_.real();
  }
  // Here too nsp (-2 to 27) and the length of out (0 to 299) are independent.
  void element_stresses(int, int, int, int, int& nsp, int& nrow, std::vector<float>& out) override {
    nsp = b_.byte() % 30 - 2;
    nrow = 1 + b_.byte() % 2;
    out.assign(static_cast<std::size_t>(b_.byte() % 300), 0.0f);
    for (float& v : out) v = b_.real() * 100.0f;
  }
  void point_stresses(int, int, int, int, int, int& nrow, std::array<float, 12>& out) override {
    nrow = 1;
    for (float& v : out) v = b_.real();
  }
  std::array<float, 3> map(const std::array<float, 3>& v) override { return v; }

 private:
  Bytes& b_;
};

// Each load adds six numbers to the flat lcno table, and only the last load has 1 in the fourth.
// The table must be complete before olc_build_lcin reads it. folc gets 8 values for each of
// loads+1 places: 2 loads give 24.
void olc_rows(int loads) {
  OlcState& s = olc();
  s.files.assign(1, OlcFileTables{});
  OlcFileTables& t = s.files[0];
  t.head.set(5, loads);
  t.head.set(7, loads + 1);
  for (int i = 1; i <= loads; ++i) t.lcno.insert(t.lcno.end(), {1, i, i, i == loads ? 1 : 0, i, i});
  olc_build_lcin(t);
  // Points into s.files, so that vector must not be resized while the file is open.
  s.open = &t;
  s.folc.assign(8u * static_cast<std::size_t>(loads + 1), 0.0f);
}

// Returns the one shared record, blanked and refilled, so a reference from an earlier call then
// shows the new section.
GsecRec& section(int f, int h, int g) {
  GsecRec& r = olc().gsec;
  r.make_blank();
  r.set_wi(1, 1);
  r.set_wtext(GsecRec::PART, 8, "P");
  r.set_wi(GsecRec::FSEC, f);
  r.set_wi(GsecRec::HSEC, h);
  r.set_wi(89, 1001);
  r.set_wi(90, 1 + g % 3);
  r.set_wi(91, g);
  return r;
}

void build(Bytes& b) {
  for (int k = 1; k <= SHEXT_SETS().count(); ++k) {
    // Skipped before any byte is drawn, so such a record does not shift the numbers the later ones
    // get.
    if (SHEXT_SETS()(k).method == 3) continue;
    float c[3][3], n[3][3], w[3];
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // The x offset j keeps the three points apart even when the bytes are all zero: x is then
        // 0, 1 and 2.
        c[j][i] = b.real() + (i == 0 ? static_cast<float>(j) : 0.0f);
        n[j][i] = b.real();
      }
    kfuzz::trapped([&] { SHEXT_GEO(k, c, n, "P", 1, 1, w); });
  }
  Model fe(b);
  // fe is a local object, so the source must be detached before build returns; the traps around
  // the builders let control reach that call after a stop.
  set_section_fe(&fe);
  olc_rows(1 + b.byte() % 3);
  for (int g = 1; g <= 4; ++g) {
    kfuzz::trapped([&] {
      // g = 1 to 4 gives F,H = 2,1; 1,2; 2,2; 1,3. SHSEC_FOR follows in the same trap, so it is
      // not run on a section whose building stopped.
      GsecRec& r = section(1 + g % 2, 1 + g / 2, g);
      SHSEC_SHE8(r);
      SHSEC_FOR();
    });
  }
  kfuzz::trapped([&] {
    SHSEC_SHE6(section(1, 1, 0));
    SHSEC_FOR();
    SHSEC_NLSTR();
  });
  kfuzz::trapped([&] {
    GsecRec& r = section(2, 2, 0);
    std::vector<ChainRow> group;
    const int n = 1 + b.byte() % 4;
    // The rows name elements 1 to n, at most 4 and so within the model's 12, with the same 1001
    // that section() stores.
    for (int k = 1; k <= n; ++k) group.push_back({1001, k, 3, 0, 0, 0});
    DEPAR_BLOCK().word(DeparBlock::kNLay) = 1 + b.byte() % 100;
    SHSEC_SOL(4, n, group, r);
    SHSEC_FOR();
  });
  set_section_fe(nullptr);
  olc_reset();
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("shsec.inp",
            "SHSEC PA=plate1 SE=1001 EL=113 XF=1,0,0 XH=0,-1,0 FS=1-6 HS=2-5 VER=1\n"
            "SHSEC PA=BaseT SE=1001 TE=746-777 HS=1\n"
            "SHSEC PA=plate2 ELSET= NS=1 NE=3 TD=0,0,1 ET=2 TAB=ON\n"
            "SHSEC PA=plate3 ELSETNAM=S1\n");
  seeds.add("shaxe.inp",
            "SHAXE PA=P X1=1.,0.,0. X2=0.,1.,0. X3=0.,0.,-1. FS=1-10\n"
            "SHAXE XP=0.,0.,0. XA=0.,0.,1. AL=-90. SY=L HS=3\n"
            "SHAXE XC=0,0,0 XA=0,0,1 SS=2\n");
  seeds.add("shext.inp",
            "SHEXT PA=P EFS=1,4,3,2 HS=1-10 FACT=1.6,-1.0,0.4\n"
            "SHEXT PA=P EHS=10,7,8,9 FS=11-20 DIST=0.211\n"
            "SHEXT PA=P EFS=1,4,3,2 HS=1 XP=1,0,0 XA=1,0,0\n"
            "SHEXT PA=P EFS=1,4,3,2 HS=1 XC=15.,10.,0. XA=0.,0.,1. RA=10.\n"
            "SHEXT PA=P EFS=1,4,3,2 HS=1 XS=15.,10.,9. RA=10.\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  // Reading has its own trap: after a stop, build still works with the records read up to then.
  kfuzz::trapped([&] {
    kfuzz::read_statements("SHSEC INI\nSHAXE INI\nSHEXT INI", accepted);
    kfuzz::read_statements(std::string_view(reinterpret_cast<const char*>(data), size), accepted);
  });
  // Starts again at the first byte, so the text just read also supplies the numbers: a leading 'S'
  // (83) is 5.1875 as a real.
  Bytes b(data, size);
  build(b);
  return 0;
}
