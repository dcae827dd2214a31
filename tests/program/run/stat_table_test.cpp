// The statement record table: the default record in every new slot, doubling and fixed-step
// growth, "INI", and the allocation labels of the two sites.
#include <gtest/gtest.h>

#include <string>

#include "program/run/stat_table.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

struct Rec {
  int id;
  float factor;
};
constexpr Rec kDefault{-1, 1.0f};

TEST(StatTableGrowth, SeventeenthRecordDoublesAndNewSlotsHoldTheDefault) {
  StatTable<Rec> t("DECAS_STO", kDefault);
  for (int i = 1; i <= 16; ++i) t.append(Rec{i, 2.0f});
  EXPECT_EQ(t.capacity(), 16);
  t.append(Rec{17, 2.0f});
  EXPECT_EQ(t.capacity(), 32);
  EXPECT_EQ(t.count(), 17);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(t(i).id, i);
  for (int k = 18; k <= 32; ++k) {
    EXPECT_EQ(t.slot(k).id, -1) << k;
    EXPECT_EQ(t.slot(k).factor, 1.0f) << k;
  }
  // append() without a record stores the default record.
  EXPECT_EQ(t.append().id, -1);
}

TEST(StatTableGrowth, IniOnEmptyAndAfterUse) {
  StatTable<Rec> t("BASCO_STO", kDefault);
  t.ini();  // nothing to release: no change, no report
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.capacity(), 0);
  for (int i = 1; i <= 20; ++i) t.append(Rec{i, 0.0f});
  t.ini();
  EXPECT_EQ(t.capacity(), 0);
  t.append(Rec{7, 0.0f});  // a fresh array of 16 slots, record 1 again
  EXPECT_EQ(t.count(), 1);
  EXPECT_EQ(t.capacity(), 16);
  EXPECT_EQ(t(1).id, 7);
  EXPECT_EQ(t.slot(2).id, -1);
}

TEST(StatTableGrowth, FixedStepOfTheInputLoadCases) {
  StatTable<Rec> t("INPLC_DMA", kDefault, TableGrowth{1024, 1024});
  for (int i = 1; i <= 1024; ++i) t.append(Rec{i, 0.0f});
  EXPECT_EQ(t.capacity(), 1024);
  t.append(Rec{1025, 0.0f});
  EXPECT_EQ(t.capacity(), 2048);
  EXPECT_EQ(t(1024).id, 1024);
  EXPECT_EQ(t(1025).id, 1025);
  EXPECT_EQ(t.slot(2048).id, -1);
}

TEST(StatTableGrowth, AppendOfItsOwnRecordSurvivesTheGrowth) {
  StatTable<Rec> t("X_DMA");
  for (int i = 1; i <= 16; ++i) t.append(Rec{i, 0.0f});
  t.append(t.last());  // the source moves with the growth
  EXPECT_EQ(t(17).id, 16);
}

TEST(StatTableGrowth, FailedAllocationsNameTheSite) {
  struct Case {
    int records;
    std::string label;
  };
  const std::int64_t keep = stat_table_byte_limit();
  for (const Case& c : {Case{1, "   on location : LDFAC_DMA-1"}, Case{17, "   on location : LDFAC_DMA-2"}}) {
    ktr_test::WorkDir wd;
    stat_table_byte_limit() = c.records == 1 ? 8 : 16 * static_cast<std::int64_t>(sizeof(Rec));
    StatTable<Rec> t("LDFAC_DMA", kDefault);
    ktr_test::Captured r = ktr_test::capture_listing([&] {
      for (int i = 1; i <= c.records; ++i) t.append(Rec{i, 0.0f});
    });
    stat_table_byte_limit() = keep;
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, {"***Error met during allocation of memory", c.label}))
        << ktr_test::joined(r.lines);
    // Nothing half-grown: the records before the failure stay.
    EXPECT_EQ(t.count(), c.records - 1);
  }
}

}  // namespace
}  // namespace ktr
