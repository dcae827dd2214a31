// Fuzz harness of the reinforcement and beam-section statements: an input text whose lines
// are read as the read loop reads them and handed to the readers of RETYP, RELOC, REFAC,
// RERES, SRTYP, SRLOC, SRRES, SESET, BESEC, BRSEC, BRFOR and the rebar materials; then the
// data go through what reads them: RELOC_CHE, the rebar layers, stirrups and reservations of
// a few sections (on an OLC-file stand-in with axes), RELOC_CNT, BLANK_TXT4 and the load
// scaling BRFAC_CRE over the stand-in's sections.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/feresults/olc_list.h"
#include "program/loadcases/depar.h"
#include "program/common/dec_olc.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "program/sections/brsec.h"
#include "program/sections/relay.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/sections/seset.h"
#include "program/sections/stirrups.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

using namespace ktr;

// The list serves twice: it filters the input's lines in accepted, and read_lines sends every word
// in it once with INI before the input. A new entry therefore gets both.
constexpr std::string_view kWords[] = {"RETYP", "RELOC", "REFAC", "RERES", "SRTYP", "SRLOC", "SRRES", "SESET",
                                       "BESEC", "BRSEC", "BRFOR", "RMPNS", "RMPEC", "RMPGM", "RMPOS", "DEPAR"};

bool accepted(const Word6& w) {
  for (std::string_view s : kWords)
    if (w == s) return true;
  return false;
}

// Part P: F 1..4, H 1..2; solid sections paired along F, at x = F, y = H, with axes turned a
// little and forces of every OLC number that tell section and OLC apart.
class Model : public OlcSource {
 public:
  bool present() const override { return true; }
  int section_count() const override { return 8; }
  // The section is blanked before the check, so a miss returns 0 and leaves no data of an earlier
  // call in s. A hit returns the global number, with H running fastest: F=2, H=1 gives (2-1)*2+1 =
  // 3.
  int section_pfh(std::string_view part, int f, int h, std::string_view, OlcSection& s) override {
    s = OlcSection{};
    if (trim_right(part) != "P" || f < 1 || f > 4 || h < 1 || h > 2) return 0;
    fill(s, f, h);
    return (f - 1) * 2 + h;
  }
  // Inverts the numbering of section_pfh: g=3 gives F = 2/2+1 = 2 and H = 2%2+1 = 1. Outside 1 to
  // 8 the section stays blank and current_ keeps its old value.
  void section_global(int g, OlcSection& s) override {
    s = OlcSection{};
    if (g >= 1 && g <= 8) fill(s, (g - 1) / 2 + 1, (g - 1) % 2 + 1);
  }
  // The forces belong to the section last filled, so a lookup must come first. For OLC 1 to 9 they
  // are whole numbers from -5 to 5: OLC 1 at F=1, H=1 (current_ = 3) gives (7+9+0)%11-5 = 0 for
  // the first component. Neither 7 nor 3 shares a factor with 11, so for one component no two of
  // the nine OLCs, and no two of the eight sections, give the same value.
  bool olc_forces(int olc, float re[8], float im[8]) override {
    for (int c = 0; c < 8; ++c) {
      re[c] = static_cast<float>((olc * 7 + current_ * 3 + c) % 11) - 5.0f;
      im[c] = 0.0f;
    }
    return olc >= 1 && olc <= 9;
  }

 private:
  // Remembers the section for olc_forces: F*2+H runs from 3 to 10 without a repeat. The axes stay
  // orthonormal (0.8² + 0.6² = 1), a plain turn about the third axis.
  void fill(OlcSection& s, int f, int h) {
    current_ = f * 2 + h;
    s.kind = 1;
    s.part = "P";
    s.f = f;
    s.h = h;
    s.th = 0.3f;
    s.xyz[0] = static_cast<float>(f);
    s.xyz[1] = static_cast<float>(h);
    const float axes[9] = {0.8f, 0.6f, 0, -0.6f, 0.8f, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) s.further[k] = axes[k];
    s.etype = 3;
    s.per_element = 1;
    s.superelement = 1;
    s.elems = {f};
  }
  int current_ = 0;
};

// Static storage keeps the address handed to set_olc_source valid even when a stop during an input
// skips the call that detaches it.
Model g_model;

// The F and H ranges must agree with the limits in Model::section_pfh, or the part table would
// promise sections that the source does not deliver.
void prepare_model() {
  PartRecord p;
  p.set_name("P");
  p.set_i(PartRecord::kFFrom, 1);
  p.set_i(PartRecord::kFTo, 4);
  p.set_i(PartRecord::kHFrom, 1);
  p.set_i(PartRecord::kHTo, 2);
  p.set_wi(7, 1);
  PART_TAB() = {p};
  set_olc_source(&g_model);
  OlcList& l = OLC_LIST();
  l = {};
  l.pos.assign(10, 0);
  // pos is indexed by the OLC number itself, hence ten entries with slot 0 unused, and holds row
  // numbers counted from 1. The nine OLCs are those for which Model::olc_forces returns true.
  for (int n = 1; n <= 9; ++n) {
    l.rows.push_back({1, n, n, n == 9 ? 1 : 0, n, n});
    l.pos[static_cast<std::size_t>(n)] = n;
  }
}

// Most steps have a trap of their own, so that a stop in one still lets the next run on the same
// tables. The calls without one are covered only by the trap around read_lines, where a stop ends
// the input.
void use_sections() {
  if (!RETYP_SETS().empty() && !RELOC_SETS().empty()) kfuzz::trapped([] { RELOC_CHE(); });
  const float thick[3] = {0.5f, 0.2f, 0.05f};
  for (int f = 1; f <= 3; ++f)
    for (int h = 1; h <= 2; ++h) {
      // One shared record is the current section for the calls below, so it is reset first and
      // then filled; otherwise fields of the previous pass would remain.
      SectionCurRecord& sc = SECTION_CUR();
      sc = SectionCurRecord::initial();
      // H=2 is given part Q, which the part table does not hold, so entries limited to PA=P meet
      // both a section of their part and one of another.
      sc.set_text(SectionCurRecord::kPart, 8, h == 1 ? "P" : "Q");
      sc.set_i(SectionCurRecord::kFSection, f);
      sc.set_i(SectionCurRecord::kHSection, h);
      sc.set_f(SectionCurRecord::kThickness, thick[f - 1]);
      sc.set_f(SectionCurRecord::kGradients, 0.01f * static_cast<float>(f));
      sc.set_f(SectionCurRecord::kCoords, static_cast<float>(f));
      kfuzz::trapped([] { RELAY_CRE(); });
      kfuzz::trapped([] {
        int st = 0;
        SRLOC_SEC(st);
      });
      Text<4> label;
      float ra = 0.0f;
      SRRES_SEC(label, ra);
      // Looks up every label the input defined, including those whose part or section range does
      // not cover the current section.
      for (const RelocRec& e : RELOC_SETS()) {
        int index = 0, face = 0;
        float angle = 0.0f, reserved = 0.0f;
        RELAY_FIND(e.label.raw(), index, face, angle, reserved);
      }
      (void)RELOC_CNT(sc.part(), f, h, static_cast<float>(f), 0.0f, 0.0f);
    }
  std::vector<Text<4>> labels(4);
  int n = 4;
  BLANK_TXT4(n, labels);
  kfuzz::trapped([] { SESET_PRI(); });
  if (!BRSEC_SETS().empty()) kfuzz::trapped([] { BRFAC_CRE(); });
}

void read_lines(std::string_view text) {
  // The fuzzer runs many inputs in one process, so the INI lines go ahead of the text to keep one
  // input's records out of the next.
  for (std::string_view w : kWords) {
    const std::string ini = std::string(w) + " INI";
    kfuzz::read_statements(ini, accepted);
  }
  RLAY_SEC() = {};
  DEPAR_BLOCK().word(DeparBlock::kZChe) = -1;
  // Set before the input is read, so that a DEPAR line such as D_COD=EC in the stirrups seed can
  // still choose another code.
  set_D_COD(DCOD_NS3473);
  kfuzz::read_statements(text, accepted);
  // The model must stand before use_sections, which needs the part table, the OLC list and the
  // source together.
  prepare_model();
  use_sections();
  set_olc_source(nullptr);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("layers.inp",
            "RMPNS ID=1\n"
            "RETYP ID=1 NR=2 DI=16 CC=200 OS=0.05 LB=outer\n"
            "RETYP ID=2 AR=1.E-3 TH=20\n"
            "RETYP ID=3 AR=2010.E-6 C2=0.04 DI=16 BC=0.6\n"
            "RELOC ID=X1 RT=1-2 FA=1 AL=90 PA=P FS=1-2\n"
            "RELOC ID=X2 RT=2 FA=1\n"
            "RELOC ID=Y1 RT=3 FA=2 AL=30 RP=XY\n"
            "RELOC ID=M RT=1 FA=0 OS=0.01 COV=30 SS=1\n"
            "REFAC ID=X1 RF=0.8 PA=P FS=1\n"
            "RERES ID=X1,only RA=1.E-4\n"
            "RERES ID=Y1 RA=2.E-4 PA=P\n"
            "SESET ID=1 PA=P XR=0,2 PRI=\n"
            "SESET ID=1 ZR=3\n");
  seeds.add("stirrups.inp",
            "RMPEC ID=2 GR=500\n"
            "DEPAR D_COD=EC\n"
            "SRTYP ID=1 MP=2 DI=0.012 C1=200 C2=200 NR=1\n"
            "SRTYP ID=2 AR=2827.E-6 TY=T\n"
            "SRLOC ID=stA1 ST=1 PA=P FS=1-2\n"
            "SRLOC ID=stB ST=2 SS=4\n"
            "SESET ID=4 HS=2\n"
            "SRRES ID=A RA=2500.E-6 PA=P FS=1-3 HS=1\n");
  seeds.add("beams.inp",
            "BESEC BS=1-12 B1=1,0,0 B2=0,-1,0 MET=1 TAB=GE,FM,GR\n"
            "BESEC PA=A2 HS=1,2 FS=1-24\n"
            "BESEC BS=1 B2=0,-1,0 MET=2 TAB=GE,GR\n"
            "BESEC PA=A1 HS=1  FS=1-10 AX=+1\n"
            "BESEC PA=A3 FS=1  HS=1-24 AX=-2\n"
            "BRSEC BS=1 B1=1,0,0 B2=0,1,0 OLC=1-6 TAB=\n"
            "BRSEC PA=P HS=1 FS=1-4\n"
            "BRSEC BS=2 B1=0,1,0 B3=0,0,1 OLC=2,7 TAB=\n"
            "BRSEC PA=P FS=1 HS=1-2\n"
            "BRFOR ID=3 BS=1 NF=1.E4 V2=12345 M3=-876.E3 TAB=\n"
            "BRFOR ID=4 BS=2 NF=100 M2=5 TAB=\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  // 1 << 26 is 67,108,864 bytes, 64 MiB; it bounds what an input that keeps appending records can
  // take.
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  kfuzz::trapped([&] { read_lines(std::string_view(reinterpret_cast<const char*>(data), size)); });
  return 0;
}
