// TABLE UR=MAX without what it needs, and the General Method's concrete maxima without their
// result file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design_model_fixture.h"
#include "platform/units.h"
#include "program/checks/design_records.h"
#include "program/common/rlay_sec.h"
#include "tests/program/materials/mat_fixture.h"
#include "program/feresults/resfi.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/sections/reloc.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/checks/checks_fixture.h"
#include "tests/program/run/run_fixture.h"

namespace {

// The governing case of a rebar layer is the one with the largest strain, but a case whose
// layered solution failed governs over every solved one: its layer results are zero strains
// and the UR U_FAI (10.0), which the row must show. Two ULS cases: case 1 solved with eps1 =
// 1.0 mm/m at both layers, case 2 failed; then case 2 alone, solved and failed swapped.
class PeakRebar : public ktr::checktest::Section {};

TEST_F(PeakRebar, AFailedCaseGovernsTheLayers) {
  section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  for (int failed : {2, 1}) {
    SCOPED_TRACE(failed);
    cases({{ktr::LS_ULS}, {ktr::LS_ULS}});
    const int solved = 3 - failed;
    ktr::dres::set_f(dres(solved), ktr::dres::kStrains, 1.0e-3f);
    ktr::dres::set_i(dres(failed), ktr::dres::kFail, 1);
    int n = 2;
    float ur[2] = {0, 0}, strain[2] = {0, 0};
    int idc[2] = {0, 0};
    ktr::PEAK_REB_UR(n, ur, strain, idc);
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(idc[j], failed) << j;
      EXPECT_EQ(ur[j], 10.0f) << j;
      EXPECT_EQ(strain[j], 0.0f) << j;
    }
  }
}

// No ULS, ALS or SLS case, or no RELOC record: not even the heading.
TEST(UrMaxTable, NothingWithoutStrengthCasesOrRebarLocations) {
  struct Case {
    std::array<int32_t, 6> ls;
    bool reloc;
  };
  for (const Case& c : {Case{{0, 0, 0, 0, 2, 1}, true}, Case{{0, 1, 1, 1, 0, 0}, false}}) {
    ktr::LS_COUNTS() = c.ls;
    ktr::RELOC_SETS().ini();
    if (c.reloc) ktr::RELOC_SETS().append();
    ktr::TABLE_CUR() = ktr::TableRequest{};
    auto cap = ktr_test::capture_listing([] {
      int ireq = 0;
      ktr::TABLE_MAX(ireq);
    });
    EXPECT_EQ(cap.status, -1);
    EXPECT_TRUE(cap.lines.empty()) << ktr_test::joined(cap.lines);
  }
  ktr::RELOC_SETS().ini();
  ktr::LS_COUNTS() = {0, 0, 0, 0, 0, 0};
}

// An unreadable record of the GM result file stops the run naming the routine.
TEST(UrMaxTable, UnreadableGmRecordStops) {
  ASSERT_FALSE(plat::unit_is_open(ktr::RES_UNIT));
  const int ndc = ktr::design_counts().ndc;
  ktr::design_counts().ndc = 2;
  ktr::DEPR_ARR().assign(2, ktr::DeprEntry::blank());
  // Two ULS shell cases: the General Method has written their records.
  for (ktr::DeprEntry& e : ktr::DEPR_ARR()) {
    e.set_int(132, 1);
    e.set_int(140, 0);
  }
  auto cap = ktr_test::capture_listing([] {
    std::array<float, 4> mx{};
    std::array<int, 4> dc{};
    ktr::CONGM_SEC(3, mx, dc);
  });
  ktr::design_counts().ndc = ndc;
  ktr::DEPR_ARR().clear();
  EXPECT_GT(cap.status, 0);
  // Section 3, case 1 of two: record (3 - 1) x 2 + 1.
  EXPECT_TRUE(ktr_test::in_order(cap.lines, {" ***ERROR found during an attempt to READ a file record",
                                             "    file unit No.                  =     37",
                                             "    file record No.                =      5"}))
      << ktr_test::joined(cap.lines);
  EXPECT_NE(ktr_test::joined(cap.lines).find("subr. CONGM_SEC"), std::string::npos) << ktr_test::joined(cap.lines);
}

// Two sections of three rebar layers each (A and B along axis 1 at the faces, C along axis 2)
// while the run has one RELOC record (an attached DEC-file may hold more layers per section
// than the RELOC records of the run): the per-layer peaks are kept for every layer of the
// section, not for as many as there are RELOC records. Membrane strains only, so the strain
// along a layer is eps1 (A, B) or eps2 (C):
//   section (1,1): ULS eps1 1.0, SLS eps2 2.0, CRW eps1 = eps2 9.0 (mm/m; CRW is not searched)
//   section (2,1): ULS eps1 1.5, SLS eps2 2.0 (C ties: the section met first keeps it)
// UR (RMPNS defaults, fsy 500000 kPa, Es 2e8 kPa, MFU 1.25, MFS 1.0): ULS 1.5e-3 x 2e8 / 1.25
// = 240000 against 500000 / 1.25 = 400000: 0.600; SLS 2.0e-3 x 2e8 = 400000 against 500000:
// 0.800. No compression and no shear: the four concrete rows have no
// result.
class UrMaxLayers : public tables_test::DesignModelTest {};

TEST_F(UrMaxLayers, EveryLayerOfTheSectionIsSearched) {
  using namespace ktr;
  tables_test::Model m;
  m.part = "WALL";
  m.nf = 2;
  m.nh = 1;
  m.thickness = 0.4f;
  m.cases = {{"ILC1", "ULS"}, {"ILC2", "SLS"}, {"ILC3", "CRW"}};
  m.prepare = [](int f, int) {
    SectionCurRecord& sc = SECTION_CUR();
    sc.set_i(SectionCurRecord::kConcreteSet, 1);
    RlaySec& rl = RLAY_SEC();
    rl.rec.assign(3, RlayRec{});
    const char* labels[3] = {"A", "B", "C"};
    const float x3[3] = {-0.15f, 0.15f, -0.14f}, angle[3] = {0.0f, 0.0f, 90.0f};
    for (int k = 0; k < 3; ++k) {
      RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
      r.set_text(RlayRec::kLabel, 4, labels[k]);
      r.set_i(RlayRec::kEntry, 1);
      r.set_i64(RlayRec::kType, 1);
      r.set_i64(RlayRec::kFirst, 1);
      r.set_i64(RlayRec::kLast, 1);
      r.set_i(RlayRec::kMaterial, 1);
      r.set_i(RlayRec::kFace, k == 1 ? 2 : 1);
      r.set_f(RlayRec::kArea, 1.0e-3f);
      r.set_f(RlayRec::kX3, x3[k]);
      r.set_f(RlayRec::kAngle, angle[k]);
      r.set_f(RlayRec::kD1, k == 2 ? 0.0f : 1.0f);
      r.set_f(RlayRec::kD2, k == 2 ? 1.0f : 0.0f);
    }
    rl.count = 3;
    sc.set_i(SectionCurRecord::kRebarCount, 3);
    std::vector<DresRec>& d = dec_tables().dres;
    dres::set_f(d[0], dres::kStrains, f == 1 ? 1.0e-3f : 1.5e-3f);
    dres::set_f(d[1], dres::kStrains + 1, 2.0e-3f);
    dres::set_f(d[2], dres::kStrains, 9.0e-3f);
    dres::set_f(d[2], dres::kStrains + 1, 9.0e-3f);
  };
  auto setup = run([] {
    ktr::testing::statement("CMPNS ID=1 GR=B45");
    ktr::testing::statement("RMPNS ID=1");
    // Three RELOC entries give the DEC-file three layer slots per section ...
    for (const char* st : {"RETYP ID=1 AR=1.E-3 DI=12 C2=0.04", "RELOC ID=A RT=1 FA=1", "RELOC ID=B RT=1 FA=2",
                           "RELOC ID=C RT=1 FA=1 AL=90", "DESEC PA=WALL FS=1-2 HS=1 TH=0.4"})
      ktr::testing::statement(st);
  });
  ASSERT_EQ(setup.status, -1) << ktr_test::joined(setup.lines);
  make(m);
  // ... and the table runs with one.
  while (RELOC_SETS().count() > 1) RELOC_SETS().drop_last();
  ktr_test::Captured c = printed([] {
    TABLE_CUR() = TableRequest{};
    TABLE_PART_SET("WALL", 1, 2, 1, 1, TABLE_CUR());
    int ireq = 0;
    TABLE_MAX(ireq);
  });
  for (const char* st : {"RELOC INI", "RETYP INI", "DESEC INI"}) ktr::testing::statement(st);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {
      "TABLE UR=MAX for concrete and reinforcement",
      "PART       FS   HS    ID  th/ar    LOAD-ID PHA LIM      UR",
      "WALL        0    0    C1      0         *   *   *    0.000",
      "WALL        0    0    C2      0         *   *   *    0.000",
      "WALL        0    0    VC      0         *   *   *    0.000",
      "WALL        0    0    CC      0         *   *   *    0.000",
      "WALL        2    1     A   1000       ILC1  *  ULS   0.600",
      "WALL        2    1     B   1000       ILC1  *  ULS   0.600",
      "WALL        1    1     C   1000       ILC2  *  SLS   0.800",
  })) << ktr_test::joined(c.lines);
}

}  // namespace

namespace {

class UrSwRows : public tables_test::DesignModelTest {
 protected:
  // Prints the SW table of one section and ends the process: status 0 when its row is there
  // and its ratio is printed 0.00.
  void check_zero_ratio() {
    using namespace ktr;
    tables_test::Model m;
    m.part = "T";
    m.thickness = 0.3f;
    m.cases = {{"ILC4", "CRW"}};
    m.value = [](int, int, int, int k) { return k == 0 ? -500.0f : k == 1 ? -0.03f : 0.0f; };
    m.prepare = [](int, int) {
      SECTION_CUR().set_i(SectionCurRecord::kConcreteSet, 1);
      dres::set_i(dec_tables().dres[0], dres::kCrack, 1);
    };
    auto setup = run([] {
      for (const char* st : {"CMPNS ID=1 GR=B45 FTN=2000 MFS=1.0", "CRWNS ID=1 PA=T KT=1.0"})
        ktr::testing::statement(st);
    });
    make(m);
    ktr_test::Captured c = printed([] {
      TABLE_CUR() = TableRequest{};
      TABLE_PART_SET("T", 1, 1, 1, 1, TABLE_CUR());
      TABLE_CUR().tv = -1.0e6f;
      int ireq = 0;
      TABLE_MAX_SW(ireq);
    });
    int rows = 0, unsigned_zero = 0;
    for (const std::string& l : c.lines) {
      if (l.rfind("T    ", 0) != 0) continue;
      ++rows;
      if (l.size() >= 81 && l.substr(73, 8) == "    0.00") ++unsigned_zero;
    }
    const bool ok = setup.status == -1 && c.status == -1 && rows > 0 && unsigned_zero == rows;
    if (!ok) std::fprintf(stderr, "%s\n", ktr_test::joined(c.lines).c_str());
    std::exit(ok ? 0 : 1);
  }
};

// A face in compression compares no tension: its ratio, a negative zero or a small negative,
// is printed 0.00, never "-0.00". The case N1 = -500 kN/m on 0.3 m: both faces at -1667 kPa
// in direction 1 and -0.1 kPa in direction 2 (N2 = -0.03 kN/m), ratio -0.00004.
TEST_F(UrSwRows, RatioThatRoundsToZeroHasNoSign) {
  // In a new process of its own: the sets and sections that earlier tests of this program
  // leave behind would stand in for the ones made here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check_zero_ratio(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
