// The card layer: the record-name test, E16.8 fields in and out, the integer conversions.
#include "tests/program/analysis/analysis_fixture.h"

namespace ana_test {
namespace {

using ktr::Card;

TEST(Cards, LinesBecome72ColumnCards) {
  const Card a = Card::from_line("GNODE");
  EXPECT_EQ(a.text(), c72("GNODE"));
  // The line has 80 characters, so columns 73 to 80 must be dropped and only the 72 x's remain.
  const Card b = Card::from_line(std::string(72, 'x') + "12345678");
  EXPECT_EQ(b.text(), std::string(72, 'x'));
}

TEST(Cards, TheNameTestIsExactAndCaseSensitive) {
  struct Case {
    const char* line;
    bool gnode;
  };
  // The name fills columns 1 to 8: the X of "GNODE  X" stands in column 8 and spoils the match,
  // while the 1.0 of "GNODE   1.0" starts in column 9 and belongs to the first value.
  for (const Case& k : {Case{"GNODE", true}, Case{"GNODE   1.0", true}, Case{" GNODE", false}, Case{"gnode", false},
                        Case{"GNODEX", false}, Case{"GNODE  X", false}}) {
    const Card c = Card::from_line(k.line);
    EXPECT_EQ(c.is("GNODE"), k.gnode) << k.line;
    EXPECT_EQ(ktr::card_kind(c) == ktr::CardKind::gnode, k.gnode) << k.line;
  }
  EXPECT_TRUE(Card::from_line("        1.0").continuation());
  EXPECT_EQ(ktr::card_kind(Card::from_line("BNTEMP")), ktr::CardKind::unsupported);
  EXPECT_EQ(ktr::card_kind(Card::from_line("MGSPRNG")), ktr::CardKind::material);
  EXPECT_EQ(ktr::card_kind(Card::from_line("TDLOAD")), ktr::CardKind::other);
}

TEST(Cards, E16_8Input) {
  struct Case {
    std::string field;
    double value;
  };
  // Digits without a decimal point are scaled by 1.0E-8, before any exponent applies: 12 reads as
  // 1.2e-7, and 12E2 as 12 x 1.0e-8 x 100 = 1.2e-5. A written point switches the scaling off.
  const std::vector<Case> cases = {
      {"                ", 0.0},        {"              12", 1.2e-7}, {"             12.", 12.0},
      {"               1", 1.0e-8},     {"         2.6E+01", 26.0},   {"  0.10000000E+01", 1.0},
      {" -0.12500000E+02", -12.5},      {"            12E2", 1.2e-5}, {"1.5", 1.5}};
  for (const Case& k : cases) {
    // Starting from -1 shows that a blank field really stores 0.0.
    double v = -1;
    ASSERT_TRUE(ktr::read_e16_8(k.field, v)) << k.field;
    EXPECT_DOUBLE_EQ(v, k.value) << k.field;
  }
  double v = 0;
  EXPECT_FALSE(ktr::read_e16_8("           1.0XY", v));
  EXPECT_FALSE(ktr::read_e16_8("             NAN", v));
}

TEST(Cards, E16_8OutputAndTheIntegers) {
  struct Case {
    double v;
    const char* text;
  };
  for (const Case& k : {Case{1.0, "  0.10000000E+01"}, Case{-12.5, " -0.12500000E+02"}, Case{0.0, "  0.00000000E+00"},
                        Case{1.0e-5, "  0.10000000E-04"}, Case{123456789.0, "  0.12345679E+09"}}) {
    // No terminator fits in the 16 characters, hence the explicit length below.
    char out[16];
    ktr::put_e16_8(out, k.v);
    EXPECT_EQ(std::string(out, 16), k.text);
  }
  Card c;
  c.set_name("BNLOAD");
  c.set_field(3, 7.0);
  // Field 3 covers columns 41 to 56, after the name and two 16-column fields, which stay blank
  // when unset.
  EXPECT_EQ(c.text(), c72("BNLOAD                                    0.70000000E+01"));
  double back = 0;
  ASSERT_TRUE(c.field(3, back));
  EXPECT_DOUBLE_EQ(back, 7.0);
  EXPECT_EQ(ktr::card_nint(12.4999), 12);
  // Halves round away from zero, on both signs.
  EXPECT_EQ(ktr::card_nint(12.5), 13);
  EXPECT_EQ(ktr::card_nint(-12.5), -13);
  EXPECT_EQ(ktr::card_trunc(25.9), 25);
  EXPECT_EQ(ktr::card_trunc(1.2e-7), 0);
  // Values beyond the 32-bit range are held at its upper limit; a plain cast would be undefined.
  EXPECT_EQ(ktr::card_trunc(1.0e20), 2147483647);
}

}  // namespace
}  // namespace ana_test
