// TABLE UR=MAX without what it needs, and the General Method's concrete maxima without their
// result file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/sections/reloc.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/run/run_fixture.h"

namespace {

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

}  // namespace
