// REROV, LDFAC and INPLC: the records their lines store and the look-ups by identity with
// their tie-breaks (first record, last record, first non-zero component).
#include <gtest/gtest.h>

#include "program/loadcases/inplc.h"
#include "program/loadcases/ldfac.h"
#include "program/loadcases/rerov.h"
#include "program/common/section_cur.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::expect_runs;
using lctest::at_section;
using lctest::LcRun;

using Lookups = LcRun;

std::vector<int> bas_of(const RerovRec& r) { return std::vector<int>(r.bas, r.bas + r.count); }

TEST_F(Lookups, RerovRecordsAndVersions) {
  const std::uint32_t before = rerov_versions();
  expect_runs({"REROV ID=A BAS=11-16", "REROV ID=B BAS=21,22,31-34 ELC=34-1", "REROV ID=C BAS=11-15-2 BAS=14-12,3",
               "REROV ID=D ELC=5", "REROV BAS=1", "REROV VER="});
  ASSERT_EQ(rerov_table().count(), 4);
  const RerovRec& a = rerov_table()(1);
  EXPECT_EQ(a.letter, 1);
  EXPECT_EQ(bas_of(a), (std::vector<int>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(a.elc_from, 0);
  EXPECT_EQ(bas_of(rerov_table()(2)), (std::vector<int>{21, 22, 31, 32, 33, 34}));
  // ELC=34-1 covers the OLCs 1 to 34, as ELC=1-34 does.
  EXPECT_EQ(rerov_table()(2).elc_from, 1);
  EXPECT_EQ(rerov_table()(2).elc_to, 34);
  // The step is not used, a range from high to low counts down, a second BAS= replaces the first.
  EXPECT_EQ(bas_of(rerov_table()(3)), (std::vector<int>{14, 13, 12, 3}));
  EXPECT_EQ(rerov_table()(4).elc_from, 5);
  EXPECT_EQ(rerov_table()(4).elc_to, 5);
  EXPECT_EQ(rerov_versions(), before | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4));
  EXPECT_GE(rerov_highest(), 4);
  EXPECT_TRUE(rerov_ver_flag());
  // INI empties the table and the versions that went with it; the VER= flag stays.
  expect_runs({"REROV INI"});
  EXPECT_EQ(rerov_table().count(), 0);
  EXPECT_TRUE(rerov_ver_flag());
  EXPECT_EQ(rerov_versions(), 0u);
  EXPECT_EQ(rerov_highest(), 0);
}

TEST_F(Lookups, RerovReturnsTheFirstRecordWhoseRangeFits) {
  expect_runs({"REROV ID=A BAS=1 ELC=1-10", "REROV ID=A BAS=2 ELC=11-20", "REROV ID=B BAS=3", "REROV ID=A BAS=4"});
  EXPECT_EQ(REROV_RET(1, 15), 2);
  EXPECT_EQ(REROV_RET(1, 3), 1);
  EXPECT_EQ(REROV_RET(1, 25), 4);  // the record without a range takes every OLC
  EXPECT_EQ(REROV_RET(2, 99), 3);
  EXPECT_EQ(REROV_RET(3, 1), 0);
  expect_runs({"REROV INI", "REROV ID=A BAS=1 ELC=1-10", "REROV ID=A BAS=2 ELC=11-20"});
  EXPECT_EQ(REROV_RET(1, 25), 0);
}

TEST_F(Lookups, LdfacFactorsOfASection) {
  expect_runs({"LDFAC ID=2 F1-3=1.3 F4-6=1.0", "LDFAC ID=1 FA=1.1", "LDFAC ID=1 FA=1.3 F4-6=1.0 EX=0.05 PA=DOME FS=1-30",
               "LDFAC ID=3 F8=2.0 FS=5 HS=0", "LDFAC"});
  std::array<float, 8> f{};
  float ex = -7.0f;
  LDFAC_RET("WALL", 99, 99, 2, f, ex);
  EXPECT_EQ(f, (std::array<float, 8>{1.3f, 1.3f, 1.3f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(ex, 0.0f);
  // The later record for DOME F 1-30 wins there; elsewhere the first.
  LDFAC_RET("DOME", 30, 4, 1, f, ex);
  EXPECT_EQ(f, (std::array<float, 8>{1.3f, 1.3f, 1.3f, 1.0f, 1.0f, 1.0f, 1.3f, 1.3f}));
  EXPECT_EQ(ex, 0.05f);
  LDFAC_RET("DOME", 31, 4, 1, f, ex);
  EXPECT_EQ(f[3], 1.1f);
  EXPECT_EQ(ex, 0.0f);
  LDFAC_RET("SHAFT", 1, 1, 1, f, ex);
  EXPECT_EQ(f[0], 1.1f);
  // FS=5 covers F-section 5 only; an H range of 0 covers all.
  LDFAC_RET("ANY", 5, 77, 3, f, ex);
  EXPECT_EQ(f[7], 2.0f);
  ex = 9.0f;
  LDFAC_RET("ANY", 6, 77, 3, f, ex);
  EXPECT_EQ(f, (std::array<float, 8>{}));
  EXPECT_EQ(ex, 9.0f);  // no record: the caller's value stays
  LDFAC_RET("ANY", 1, 1, 42, f, ex);
  EXPECT_EQ(f, (std::array<float, 8>{}));
  // A statement without items stores the default record (identity 0).
  EXPECT_EQ(ldfac_table().count(), 5);
  EXPECT_EQ(ldfac_table()(5).id, 0);
  expect_runs({"LDFAC ?"});
  EXPECT_EQ(ldfac_table().count(), 5);
}

TEST_F(Lookups, InplcForcesOfASection) {
  expect_runs({"INPLC ID=2 1000 -210 0 500 PA=DOME FS=1-30 HS=1-5", "INPLC ID=3 N12=5 7",
               "INPLC ID=1 N1=100", "INPLC ID=1 N1=200 M1=10 PA=DOME", "INPLC ID=4 V2=3 1 2 N1=9"});
  std::array<float, 8> f{};
  at_section("DOME", 4, 2);
  INPLC_RET(2, f);
  EXPECT_EQ(f, (std::array<float, 8>{1000, -210, 0, 500, 0, 0, 0, 0}));
  at_section("DOME", 4, 6);
  INPLC_RET(2, f);
  EXPECT_EQ(f, (std::array<float, 8>{}));
  INPLC_RET(3, f);
  EXPECT_EQ(f, (std::array<float, 8>{7, 0, 5, 0, 0, 0, 0, 0}));
  // Components complement each other; the first non-zero wins.
  INPLC_RET(1, f);
  EXPECT_EQ(f, (std::array<float, 8>{100, 0, 0, 10, 0, 0, 0, 0}));
  at_section("WALL", 4, 2);
  INPLC_RET(1, f);
  EXPECT_EQ(f, (std::array<float, 8>{100, 0, 0, 0, 0, 0, 0, 0}));
  // Unnamed values count apart from the named ones: the named N1= overwrites value 1.
  INPLC_RET(4, f);
  EXPECT_EQ(f, (std::array<float, 8>{9, 2, 0, 0, 0, 0, 0, 3}));
  INPLC_RET(8, f);
  EXPECT_EQ(f, (std::array<float, 8>{}));
  int id = 8;
  INPLC_CHE(id);
  EXPECT_EQ(id, -1);
  id = 3;
  INPLC_CHE(id);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(inplc_table().capacity(), 1024);
  expect_runs({"INPLC INI"});
  id = 3;
  INPLC_CHE(id);
  EXPECT_EQ(id, -1);
  at_section("", 0, 0);
}

}  // namespace
}  // namespace ktr
