// The section of the fatigue benchmark (bench/program_fatigue.cpp), which the fatigue tests
// also check: a 0.40 m section of B45 concrete with 8 rebar layers (0, 90, 45 and 135 degrees
// at each face), 2 tendon layers of TEMAT set 1 and stirrups, and BAS combination 1 (static
// membrane force and moments, a real and an imaginary wave part with shear) with a WAVED
// distribution of 20 blocks.
#pragma once

#include <algorithm>
#include <string>

#include "program/loadcases/basco.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/common/section_cur.h"
#include "program/sections/stirrups.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr::checktest {

class FatigueSection : public Section {
 public:
  static constexpr int kBenchBlocks = 20;

 protected:
  void benchmark_section() {
    section(0.40f, eight_layers(0.16));
    statement("TEMAT ID=1 TYP=CONA");
    TEMAT_DEF_ALL();
    TlaySec& tl = TLAY_SEC();
    tl.rec.clear();
    for (float z : {-0.05f, 0.05f}) {
      TlayRec r{};
      r.set_i(TlayRec::ID, static_cast<int>(tl.rec.size()) + 1);
      r.set_i(TlayRec::MAT, 1);
      r.set_f(TlayRec::AREA, 5.0e-4f);
      r.set_f(TlayRec::EP0, 0.004f);
      r.set_f(TlayRec::X3, z);
      r.set_f(TlayRec::C, 1.0f);
      r.set_f(TlayRec::S, 0.0f);
      tl.rec.push_back(r);
    }
    tl.count = 2;
    SectionCurRecord& sc = SECTION_CUR();
    sc.set_i(SectionCurRecord::kTendonCount, 2);
    sc.set_f(StirrupWords::kArea, 0.002f);
    sc.set_f(StirrupWords::kYield, 500000.0f);
    sc.set_f(StirrupWords::kMff, 1.0f);
    for (const char* s : {"INPLC ID=1 N1=-300 N2=-100 M1=40 M2=20", "INPLC ID=2 N1=150 M1=30 M2=10 V1=60 V2=30",
                          "INPLC ID=3 N2=50 M12=5 V1=20", "BASCO ID=1 ILC=1 TYP=R ILC=2 TYP=I ILC=3"})
      statement(s);
    BASCO_CRE();
    // Five blocks a line: a line is read up to its 164th character.
    for (int p0 = 0; p0 < kBenchBlocks; p0 += 5) {
      std::string waved = "WAVED 1";
      for (int p = p0; p < std::min(p0 + 5, kBenchBlocks); ++p)
        waved += " " + std::to_string(1.0 - 0.04 * p) + " " + std::to_string(10 * (p + 1));
      statement(waved);
    }
  }
};

}  // namespace ktr::checktest
