// The RES-file of the design code: its record length per D_COD, a General-Method record
// written and read back, and no file without a code.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/loadcases/depar.h"
#include "program/run/run_fixture.h"

namespace {

TEST(Resfi, RecordLengthsOfTheCodes) {
  for (const auto& [code, words] : std::vector<std::pair<int, int>>{{1, 273}, {2, 273}, {3, 413}, {5, 273}, {0, 0}, {4, 0}})
    EXPECT_EQ(ktr::resfi_record_words(ktr::design_code_of_word(code)), words) << code;
}

TEST(Resfi, AGeneralMethodRecordOf1652BytesGoesThereAndBack) {
  ktr_test::WorkDir dir;
  ktr::set_D_COD(ktr::DCOD_GM);
  ktr::RESFI_OPE();
  ASSERT_TRUE(plat::unit_is_open(ktr::RES_UNIT));
  EXPECT_EQ(plat::unit_recl_words(ktr::RES_UNIT), 413);
  std::array<std::uint8_t, 1652> out{}, in{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 3);
  ASSERT_EQ(plat::unit_write_rec(ktr::RES_UNIT, 1, out.data(), out.size()), 0);
  ASSERT_EQ(plat::unit_read_rec(ktr::RES_UNIT, 1, in.data(), in.size()), 0);
  EXPECT_EQ(in, out);
  plat::unit_close(ktr::RES_UNIT);
  ktr::set_D_COD(ktr::DCOD_NS3473);
}

TEST(Resfi, NoCodeNoFile) {
  ktr_test::WorkDir dir;
  ktr::set_D_COD(ktr::design_code_of_word(0));
  auto c = ktr_test::capture_listing([] { ktr::RESFI_OPE(); });
  EXPECT_EQ(c.status, -1);
  EXPECT_FALSE(plat::unit_is_open(ktr::RES_UNIT));
  EXPECT_TRUE(c.lines.empty());
  ktr::set_D_COD(ktr::DCOD_NS3473);
}

}  // namespace
