// The design codes: a key that no bare number stands for, one record a code, the stored word
// read back as it was written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "program/common/design_code.h"
#include "program/common/design_parameters.h"

namespace ktr {
namespace {

// A bare number is no design code and a code no number: neither converts to the other, and the
// run's key and its setter take and give the enum.
static_assert(!std::is_convertible_v<int, DesignCode>);
static_assert(!std::is_convertible_v<DesignCode, int>);
static_assert(std::is_same_v<decltype(D_COD()), DesignCode>);
static_assert(!std::is_invocable_v<decltype(&set_D_COD), int>);

// What each code serves, as the codes define it: fatigue (FLS) only under NS3473 and
// QVR-ST-C502; crack widths, tightness and shear under all but the General Method; allowed
// rebar stresses under NS3473 and QVR-ST-C502. The words are those of files written before.
TEST(DesignCode, OneRecordACode) {
  const struct {
    DesignCode code;
    int32_t word;
    const char* key;
    const char* crack_word;
    bool fatigue, crack_widths, tightness, shear, allowed_stress;
  } cases[] = {
      {DCOD_NS3473, 1, "NS", "CRWNS", true, true, true, true, true},
      {DCOD_EC2, 2, "EC", "CRWEC", false, true, true, true, false},
      {DCOD_GM, 3, "GM", "", false, false, false, false, false},
      {DCOD_QVR, 5, "OS", "CRWOS", true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(design_code_word(c.code), c.word);
    EXPECT_EQ(design_code_of_word(c.word), c.code);
    const DesignCodeRecord* r = design_code_record(c.code);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, c.code);
    EXPECT_EQ(r->key, c.key);
    EXPECT_EQ(r->crack_word, c.crack_word);
    EXPECT_EQ(r->fatigue, c.fatigue);
    EXPECT_EQ(r->crack_widths, c.crack_widths);
    EXPECT_EQ(r->tightness, c.tightness);
    EXPECT_EQ(r->shear, c.shear);
    EXPECT_EQ(r->allowed_stress, c.allowed_stress);
    EXPECT_EQ(design_code_of_key(std::string("D_COD=") + c.key), r);
    set_D_COD(c.code);
    EXPECT_EQ(DEPAR_BLOCK().word(DeparBlock::kDCod), c.word);
    EXPECT_EQ(&design_code(), r);
  }
  set_D_COD(DCOD_NS3473);
}

// A stored word that is no code keeps its value, and the run's record then serves nothing: no
// name in the listings, no check, FLS refused.
TEST(DesignCode, AWordThatIsNoCodeServesNothing) {
  for (int32_t w : {0, 4, 6, 7, 8, -1, 2147483647}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(design_code_word(design_code_of_word(w)), w);
    EXPECT_EQ(design_code_record(design_code_of_word(w)), nullptr);
    DEPAR_BLOCK().word(DeparBlock::kDCod) = w;
    const DesignCodeRecord& r = design_code();
    EXPECT_TRUE(r.key.empty());
    EXPECT_TRUE(r.run_line.empty());
    EXPECT_TRUE(r.depar_line.empty());
    EXPECT_FALSE(r.fatigue || r.crack_widths || r.tightness || r.shear || r.allowed_stress);
    EXPECT_EQ(DEPAR_BLOCK().word(DeparBlock::kDCod), w);
  }
  set_D_COD(DCOD_NS3473);
}

TEST(DesignCode, OnlyTheWholeItemNamesACode) {
  for (const char* item : {"D_COD=", "D_COD=XX", "D_COD=NSX", "D_COD=N", "D_CODE=NS", "NS", "d_cod=NS"})
    EXPECT_EQ(design_code_of_key(item), nullptr) << item;
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// The per-code tables of the kernels: one row a code in DESIGN_CODES' order, or the table does
// not compile; the run's row found by the stored word, none for a word that is no code.
struct Row {
  DesignCode code;
  int value;
};
constexpr Row kWhole[] = {{DCOD_NS3473, 1}, {DCOD_EC2, 2}, {DCOD_GM, 3}, {DCOD_QVR, 5}};
constexpr Row kShort[] = {{DCOD_NS3473, 1}, {DCOD_EC2, 2}, {DCOD_QVR, 5}};
constexpr Row kSwapped[] = {{DCOD_EC2, 2}, {DCOD_NS3473, 1}, {DCOD_GM, 3}, {DCOD_QVR, 5}};
constexpr Row kTwice[] = {{DCOD_NS3473, 1}, {DCOD_EC2, 2}, {DCOD_EC2, 2}, {DCOD_QVR, 5}};
static_assert(every_code_has_row(kWhole));
static_assert(!every_code_has_row(kShort));
static_assert(!every_code_has_row(kSwapped));
static_assert(!every_code_has_row(kTwice));
static_assert(code_row(kWhole, DCOD_QVR)->value == 5);

TEST(DesignCode, EachCodeFindsItsRowAndNoOtherWordOne) {
  for (DesignCode c : DESIGN_CODES) {
    const Row* r = code_row(kWhole, c);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->value, design_code_word(c));
  }
  for (int32_t w : {0, 4, 6, 7, 8, -1, 2147483647}) EXPECT_EQ(code_row(kWhole, design_code_of_word(w)), nullptr) << w;
}

}  // namespace
}  // namespace ktr
