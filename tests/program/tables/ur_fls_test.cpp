// The fatigue UR tables on FAT records written here: a part of two sections with two rebar
// layers, two fatigue design cases and one fatigue combination, with hand-chosen Miner's sums.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "program/common/fatigue_data.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/projectfiles/dec_set_fixture.h"
#include "tests/program/run/run_fixture.h"
#include "tests/program/run/statement_line.h"

namespace {

using ktr::FatiEntry;

struct Sums {
  float face1 = 0, face2 = 0, shear = 0;
  float rlf[2] = {0, 0};
  int ers[2] = {0, 0};
};

void set_entry(FatiEntry& e, const Sums& s) {
  e.w.fill(0);
  e.w[33] = std::bit_cast<uint32_t>(s.face1);
  e.w[34] = std::bit_cast<uint32_t>(s.face2);
  e.w[90] = std::bit_cast<uint32_t>(s.shear);
  for (int k = 0; k < 2; ++k) {
    e.rlf[static_cast<std::size_t>(k)] = s.rlf[k];
    e.ers[static_cast<std::size_t>(k)] = s.ers[k];
  }
}

class UrFlsTest : public ::testing::Test {
 protected:
  ktr_test::WorkDir dir;
  dec_test::FakeOlc olc;

  void SetUp() override {
    dec_test::reset_all();
    ktr_test::dispatch_line("RETYP INI");
    ktr_test::dispatch_line("RELOC INI");
    ktr_test::dispatch_line("RETYP ID=1 AR=1.E-3 DI=12 C2=0.04");
    ktr_test::dispatch_line("RELOC ID=A RT=1 FA=1");
    ktr_test::dispatch_line("RELOC ID=B RT=1 FA=2");
    using namespace ktr;
    olc.parts = {{"P", 1, 2, 1, 1}};
    olc.install();
    decfi_settings().mode = 0;
    design_counts().ndc = 0;
    design_counts().nfat = 2;
    LS_COUNTS()[5] = 2;
    decas_table().ini();
    DECAS_STO(dec_test::decas(4, 5, 10, 10));
    DECAS_STO(dec_test::decas(4, 5, 11, 11));
    FACOM_SETS() = {FacomRec{1, 2}};
    DEC_PART() = {dec_test::part("P", 1, 2, 1, 1)};
    dec_counters().nparts = 1;
    dec_counters().ndsec = 2;
    DEC_INDX().build(DEC_PART(), 1, "test");
    dec_alloc_case_tables();
    DECFI_CRE();
    ASSERT_EQ(dec_counters().nrl, 2);
    ASSERT_EQ(dec_nfc(), 3);
    // Section 1: face 1 governs through the combination (entry 3); layer A reaches the cap.
    // Section 2: layer B yields in case 1; the shear sum reaches the cap.
    const std::vector<std::vector<Sums>> sums = {
        {Sums{0.31f, 0.10f, 0.0f, {0.2f, 0.1f}, {0, 0}}, Sums{0.29f, 0.31f, 0.0f, {999.999f, 0.1f}, {0, 0}},
         Sums{0.40f, 0.0f, 0.0f, {0.0f, 0.0f}, {0, 0}}},
        {Sums{0.0f, 0.0f, 999.999f, {0.05f, 0.7f}, {0, 1}}, Sums{0.0f, 0.0f, 0.1f, {0.0f, 0.0f}, {0, 0}},
         Sums{0.0f, 0.0f, 0.0f, {0.0f, 0.0f}, {0, 0}}},
    };
    for (int n = 1; n <= 2; ++n) {
      SectionCurRecord& sc = SECTION_CUR();
      sc = SectionCurRecord::initial();
      sc.set_i(SectionCurRecord::kKind, 1);
      sc.set_text(SectionCurRecord::kPart, 8, "P");
      sc.set_i(SectionCurRecord::kFSection, n);
      sc.set_i(SectionCurRecord::kHSection, 1);
      sc.set_i(SectionCurRecord::kDesignNo, n);
      sc.set_f(SectionCurRecord::kThickness, 0.5f);
      sc.set_i(SectionCurRecord::kRebarCount, 2);
      RlaySec& rs = RLAY_SEC();
      rs.count = 2;
      rs.rec.assign(2, RlayRec{});
      rs.rec[0].set_text(RlayRec::kLabel, 4, "A");
      rs.rec[0].set_i(RlayRec::kFace, 1);
      rs.rec[0].set_f(RlayRec::kArea, 0.0025f);
      rs.rec[1].set_text(RlayRec::kLabel, 4, "B");
      rs.rec[1].set_i(RlayRec::kFace, 2);
      rs.rec[1].set_f(RlayRec::kArea, 0.001f);
      TLAY_SEC().count = 0;   // no tendons, whatever the section before held
      PUT_DSEC(n, "test");
      dec_index_set(1, n, 1, n);
      for (int i = 1; i <= 3; ++i)
        set_entry(dec_tables().fati[static_cast<std::size_t>(i - 1)], sums[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(i - 1)]);
      PUT_FATI(1, 3, n, "test");
    }
  }

  // The lines a table prints for request r over the part.
  std::vector<std::string> run(void (*table)(int&), const ktr::TableRequest& r) {
    ktr::TABLE_CUR() = r;
    ktr::TABLE_PART_SET("P", 1, 2, 1, 1, r);
    auto cap = ktr_test::capture_listing(
        [&] {
          int ireq = 0;
          table(ireq);
        },
        false);
    EXPECT_EQ(cap.status, -1) << ktr_test::joined(cap.lines);
    return cap.lines;
  }
};

std::string id(int i) {
  std::string s(ktr::DEPR_ARR()[static_cast<std::size_t>(i - 1)].field(0, 16));
  return s;
}

TEST_F(UrFlsTest, ConcreteStressWalksCombinationsAndComparesTheSum) {
  ktr::TableRequest r;
  EXPECT_EQ(id(3).substr(0, 6), "FAT1,2");
  const std::vector<std::string> lines = run(ktr::TABLE_FLS_CS, r);
  EXPECT_TRUE(ktr_test::in_order(
      lines, {"maxUR Concrete stress fatigue failure : TABLE UR=CS",
              "PART      FS  HS TAB  FA  THIC  LOAD-ID          Miner's sum          UR",
              "P          1   1  CS   1 0.500  " + id(3) + "       0.400       0.800", "--------------"}))
      << ktr_test::joined(lines);
  // Section 2 has no concrete sum above 0: no row, whatever TV= is.
  for (const std::string& l : lines) EXPECT_NE(l.rfind("P          2", 0), 0u) << l;
  // TV= is compared with the Miner's sum, not the UR: 0.400 > 0.39 prints, 0.400 > 0.41 not.
  r.tv = 0.39f;
  EXPECT_EQ(run(ktr::TABLE_FLS_CS, r).size(), lines.size());
  r.tv = 0.41f;
  EXPECT_EQ(run(ktr::TABLE_FLS_CS, r).size(), lines.size() - 1);
  // FA=2: the face-2 peak of section 1 is entry 2.
  r = ktr::TableRequest{};
  r.fa = 2;
  EXPECT_TRUE(ktr_test::in_order(run(ktr::TABLE_FLS_CS, r),
                                 {"maxUR Concrete stress fatigue failure : TABLE UR=CS  FA=2",
                                  "P          1   1  CS   2 0.500  " + id(2) + "       0.310       0.620"}));
}

TEST_F(UrFlsTest, ShearCapAndStartValues) {
  ktr::TableRequest r;
  const std::vector<std::string> e = run(ktr::TABLE_FLS_VC, r);
  // 999.999 / 0.5 = 1999.998, printed 2000.00 so that a blank parts it from the sum, marked
  // one column after the row.
  EXPECT_TRUE(ktr_test::in_order(e, {"maxUR Concrete shear fatigue failure : TABLE UR=VC",
                                     "PART      FS  HS TAB  LOAD-ID          Miner's sum      UR",
                                     "P          2   1  VC  " + id(1) + "     999.999 2000.00 **"}))
      << ktr_test::joined(e);
  for (const std::string& l : e) EXPECT_NE(l.rfind("P          1", 0), 0u) << l;  // sums all 0: no row
  // The combination is never walked by the shear tables; a selection without case 1 leaves
  // case 2 of section 2.
  r.lc_count = 1;
  r.lc[0].kind = ktr::Text<3>(id(2).substr(0, 3));
  r.lc[0].count = 1;
  r.lc[0].triplets[0] = ktr::Range{11, 11, 1};
  EXPECT_TRUE(ktr_test::in_order(run(ktr::TABLE_FLS_VC, r), {"P          2   1  VC  " + id(2) + "       0.100   0.200"}));
}

TEST_F(UrFlsTest, RebarLayersYieldRowAndCap) {
  ktr::TableRequest r;
  const std::vector<std::string> lines = run(ktr::TABLE_FLS_RS, r);
  EXPECT_TRUE(ktr_test::in_order(
      lines, {"maxUR Rebar layer stress fatigue failure  : TABLE UR=RS, area=(mm2/m)",
              "PART      FS  HS TAB    ID  area  LOAD-ID          Miner's sum      UR",
              "P          1   1  RS     A  2500  " + id(2) + "     999.999 2000.00 **",
              "P          2   1  RS     B  1000  " + id(1) + "       0.700  30.000 NB: Yield", "--------------"}))
      << ktr_test::joined(lines);
  // RL=A: section 2 offers layer A only (no yield), its peak 0.050 of case 1.
  r.rl = ktr::Text<8>("A");
  EXPECT_TRUE(ktr_test::in_order(run(ktr::TABLE_FLS_RS, r),
                                 {"maxUR Rebar layer stress fatigue failure   : TABLE UR=RS  RL=A   , area=(mm2/m)",
                                  "P          2   1  RS     A  2500  " + id(1) + "       0.050   0.100"}));
  // SK=A: the yield of section 2 ends the pass; RL=ALL gives a block per identity.
  r = ktr::TableRequest{};
  r.rl = ktr::Text<8>("ALL");
  r.sk = 3;
  EXPECT_TRUE(ktr_test::in_order(run(ktr::TABLE_FLS_RS, r),
                                 {"PART     mFS mHS TAB    ID  area  LOAD-ID          Miner's sum      UR",
                                  "P          1   1  RS     A  2500  " + id(2) + "     999.999 2000.00 **",
                                  "P          2   1  RS     B  1000  " + id(1) + "       0.700  30.000 NB: Yield"}));
}

TEST_F(UrFlsTest, TendonsWithoutLayers) {
  ktr::TableRequest r;
  r.tl = -1;
  const std::vector<std::string> lines = run(ktr::TABLE_FLS_TS, r);
  EXPECT_TRUE(ktr_test::in_order(
      lines, {"maxUR Tendon layer stress fatigue failure  : TABLE UR=TS  TL=ALL, area=(mm2/m)",
              "PART      FS  HS TAB    ID  area  LOAD-ID          Miner's sum      UR", "--------------"}))
      << ktr_test::joined(lines);
  EXPECT_EQ(ktr_test::joined(lines).find(" TS "), std::string::npos);
}

}  // namespace
