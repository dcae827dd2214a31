// The General-Method concrete tables without their result file: an old DEC-file leaves unit
// 37 closed, and UR=CS and UR=FR stop with their three lines before any heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/loadcases/design_cases.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/run/run_fixture.h"

namespace {

TEST(UrGmTables, ClosedResultFileStopsBeforeTheHeading) {
  struct Case {
    void (*table)(int&);
    const char* code;
  };
  for (const Case& c : {Case{ktr::TABLE_MAX_CS_GM, "CS"}, Case{ktr::TABLE_MAX_TS_GM, "FR"}}) {
    ktr::LS_COUNTS() = {0, 1, 0, 0, 0, 0};
    ASSERT_FALSE(plat::unit_is_open(ktr::RES_UNIT));
    ktr::TABLE_CUR() = ktr::TableRequest{};
    auto cap = ktr_test::capture_listing([&] {
      int ireq = 0;
      c.table(ireq);
    });
    EXPECT_NE(cap.status, 0) << c.code;
    EXPECT_TRUE(ktr_test::in_order(
        cap.lines, {std::string("***ERROR: TABLE UR=") + c.code + " is ordered but no GM-result-file is available",
                    "          because an old DEC-file is attached",
                    "          Hint: make a new DEC-file if GM-results are wanted",
                    " Kestrun execution finished due to found error"}))
        << ktr_test::joined(cap.lines);
    for (const std::string& l : cap.lines) EXPECT_EQ(l.find("maxUR"), std::string::npos) << l;
  }
  ktr::LS_COUNTS() = {0, 0, 0, 0, 0, 0};
}

// Without ULS, ALS or SLS cases the tables print nothing and never look for the file.
TEST(UrGmTables, NoStrengthCasesPrintNothing) {
  ktr::LS_COUNTS() = {0, 0, 0, 0, 3, 2};
  auto cap = ktr_test::capture_listing([] {
    int ireq = 0;
    ktr::TABLE_MAX_CS_GM(ireq);
    ktr::TABLE_MAX_TS_GM(ireq);
  });
  EXPECT_EQ(cap.status, -1);
  EXPECT_EQ(ktr_test::joined(cap.lines).find("ERROR"), std::string::npos);
  ktr::LS_COUNTS() = {0, 0, 0, 0, 0, 0};
}

// The GM stress columns: F8.0 keeps the point after the whole number.
TEST(UrGmTables, WholeNumberWithPoint) {
  plat::Line l;
  l << plat::F(8, 0, -12345.6) << plat::F(8, 0, 1234.5);
  EXPECT_EQ(l.str(), " -12346.   1235.");
}

}  // namespace
