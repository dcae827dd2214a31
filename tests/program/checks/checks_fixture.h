// A design section made by the test for the section-check kernels: the NS3473 concrete B45
// and the default rebar set, a section of the test's thickness with its rebar (and tendon)
// layers, and the design cases of the run as the design-case directory and the DECAS
// records hold them, each with its design-section record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "program/checks/design_records.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpns.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/sections/retyp.h"
#include "program/sections/stirrups.h"
#include "tests/program/materials/mat_fixture.h"
#include "tests/program/run/run_fixture.h"

namespace ktr::checktest {

using testing::statement;

struct Layer {
  float area = 0.0f, x3 = 0.0f;
  float angle = 0.0f;   // degrees from axis 1
  int face = 1;
  float slope = 0.0f;
  int material = 1;
  const char* label = "A";
  int entry = 1;
};

// Eight rebar layers, four at each face: 0, 90, 45 and 135 degrees from axis 1, the outer pair
// at +-z_outer and each next pair 0.01 m further in, areas 1.0E-3, 1.0E-3, 5.0E-4, 5.0E-4 m2/m
// (labels A to H, entries 1 to 8).
inline std::vector<Layer> eight_layers(double z_outer) {
  const float area[4] = {1.0e-3f, 1.0e-3f, 5.0e-4f, 5.0e-4f};
  const float angle[4] = {0.0f, 90.0f, 45.0f, 135.0f};
  static const char* const label[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  std::vector<Layer> layers;
  for (int face = 1; face <= 2; ++face)
    for (int k = 0; k < 4; ++k) {
      const float z = static_cast<float>(z_outer - 0.01 * k);
      const int n = 4 * (face - 1) + k;
      layers.push_back({area[k], face == 1 ? -z : z, angle[k], face, 0, 1, label[n], n + 1});
    }
  return layers;
}

struct Case {
  int ls = LS_ULS;
  int stl = -1, dtl = 0, acc = 0;
};

inline void reset() {
  for (const char* s : {"CMPNS INI", "CMPEC INI", "CMPOS INI", "RMPNS INI", "RMPEC INI", "RMPOS INI", "DEPAR INI",
                        "STFOR INI", "FSFAC INI", "DECAS INI", "TEMAT INI", "TEMPL INI", "EXECD INI", "CRWNS INI"})
    statement(s);
  set_D_COD(DCOD_NS3473);
  SECTION_CUR() = SectionCurRecord::initial();
  RLAY_SEC() = RlaySec{};
  TLAY_SEC() = TlaySec{};
  DEPR_ARR().clear();
  DEPR_DECAS().clear();
  dec_tables() = DecTables{};
  design_counts() = DesignCounts{};
}

// The fixture: a work folder, B45 concrete and the default rebar set.
class Section : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    statement("CMPNS ID=1 GR=B45");
    statement("RMPNS ID=1");
  }
  void TearDown() override { reset(); }

  // The section: thickness h, part "S" F 1 H 1, concrete set 1, the layers with the outer
  // rebar levels and the effective tension depths (2.5 times the cover to the layer centre,
  // at most h / 2) the layer generation would set.
  void section(float h, const std::vector<Layer>& layers) {
    SectionCurRecord& sc = SECTION_CUR();
    sc = SectionCurRecord::initial();
    sc.set_text(SectionCurRecord::kPart, 8, "S");
    sc.set_i(SectionCurRecord::kFSection, 1);
    sc.set_i(SectionCurRecord::kHSection, 1);
    sc.set_i(SectionCurRecord::kDesignNo, 1);
    sc.set_f(SectionCurRecord::kThickness, h);
    sc.set_i(SectionCurRecord::kConcreteSet, 1);
    RlaySec& rl = RLAY_SEC();
    rl.rec.clear();
    float low = 0.0f, high = 0.0f, hef1 = 0.0f, hef2 = 0.0f;
    for (const Layer& l : layers) {
      RlayRec r{};
      r.set_text(RlayRec::kLabel, 4, l.label);
      r.set_i(RlayRec::kEntry, l.entry);
      r.set_i64(RlayRec::kType, 1);
      r.set_i64(RlayRec::kFirst, 1);
      r.set_i64(RlayRec::kLast, 1);
      r.set_i(RlayRec::kMaterial, l.material);
      r.set_i(RlayRec::kFace, l.face);
      r.set_f(RlayRec::kArea, l.area);
      r.set_f(RlayRec::kX3, l.x3);
      r.set_f(RlayRec::kAngle, l.angle);
      r.set_f(RlayRec::kD1, std::cos(l.angle * 0.017453292f));
      r.set_f(RlayRec::kD2, std::sin(l.angle * 0.017453292f));
      r.set_f(RlayRec::kSlope, l.slope);
      // The bar diameter of type 1, as the layers formed from the RETYP records keep it.
      if (const int t = retyp_first(1); t > 0) r.set_f(RlayRec::kDiameter, RETYP_SETS()(t).di);
      rl.rec.push_back(r);
      if (l.face == 1) {
        low = std::min(low, l.x3);
        hef1 = std::min(2.5f * (l.x3 + h / 2), h / 2);
      }
      if (l.face == 2) {
        high = std::max(high, l.x3);
        hef2 = std::min(2.5f * (h / 2 - l.x3), h / 2);
      }
    }
    rl.count = static_cast<int>(rl.rec.size());
    sc.set_i(SectionCurRecord::kRebarCount, rl.count);
    sc.set_f(SectionCurRecord::kRebarLimits, low == 0.0f ? -h / 2 : low);
    sc.set_f(SectionCurRecord::kRebarLimits + 1, high == 0.0f ? h / 2 : high);
    sc.set_f(SectionCurRecord::kRelayValues, hef1);
    sc.set_f(SectionCurRecord::kRelayValues + 1, hef2);
  }

  // The design cases of the run, one DECAS record each, and their design-section records
  // (and FSFAC variant records when `tres` is set).
  void cases(const std::vector<Case>& list, bool tres = false) {
    statement("DECAS INI");
    std::vector<DeprEntry>& arr = DEPR_ARR();
    arr.clear();
    DEPR_DECAS().clear();
    for (const Case& c : list) {
      DecasRec d = DecasRec::defaults();
      d.set_i(DecasRec::kLimit, c.ls);
      d.set_i(DecasRec::kShear, c.stl);
      d.set_i(DecasRec::kTemperature, c.dtl);
      d.set_i(DecasRec::kAcc, c.acc);
      DECAS_STO(d);
      DeprEntry e = DeprEntry::blank();
      e.set_int(132, c.ls);
      e.set_field(20, 80, "case " + std::to_string(arr.size() + 1));
      arr.push_back(e);
      DEPR_DECAS().push_back(decas_table().count());
    }
    design_counts().ndc = static_cast<int>(list.size());
    dec_tables().dres.assign(list.size(), DresRec{});
    dec_tables().tres.assign(tres ? list.size() : 0, TresRec{});
    DEPAR_BLOCK().word(DeparBlock::kTresFlag) = tres ? 1 : 0;
  }

  // Design forces of case k (words 11-18) and its additional effects (words 52-59).
  void forces(int k, const std::vector<float>& f, const std::vector<float>& effects = {}) {
    DresRec& r = dec_tables().dres[static_cast<std::size_t>(k - 1)];
    for (std::size_t j = 0; j < f.size(); ++j) dres::set_f(r, dres::kForces + static_cast<int>(j), f[j]);
    for (std::size_t j = 0; j < effects.size(); ++j) dres::set_f(r, dres::kEffects + static_cast<int>(j), effects[j]);
  }
  DresRec& dres(int k) { return dec_tables().dres[static_cast<std::size_t>(k - 1)]; }
  TresRec& tres(int k) { return dec_tables().tres[static_cast<std::size_t>(k - 1)]; }

  static float real(int word) { return DEPAR_BLOCK().real(word); }
  static void set_real(int word, float v) { DEPAR_BLOCK().set_real(word, v); }

  // The design moduli of the sets: concrete ECK / MFS (SLS), rebar ESK / MF of the limit state.
  static double ec_sls() {
    const CmpnsRec& c = cmpns_table().set(1);
    return c.word_f(CmpnsRec::ECK) / c.word_f(CmpnsRec::MFS);
  }
  static double es(int ls) {
    const RmpnsRec& r = rmpns_table().set(1);
    const float mf = ls == LS_ULS ? r.word_f(RmpnsRec::MFU) : r.word_f(RmpnsRec::MFS);
    return r.word_f(RmpnsRec::ESK) / mf;
  }

  ktr_test::WorkDir wd;
};

}  // namespace ktr::checktest
