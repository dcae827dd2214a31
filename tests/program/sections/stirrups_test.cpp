// SRTYP, SRLOC and SRRES: the readers, the stirrup data SRLOC_SEC writes into SECTION_CUR and
// the reservations of SRRES_SEC, against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/program/sections/sections_fixture.h"

namespace ktr {
namespace {

using sectest::expect_runs;
using sectest::expect_stop;
using sectest::has_line;
using W = StirrupWords;
using Stirrups = sectest::SecRun;

constexpr double kStirrupsPi = 3.14159265358979;

// Runs SRLOC_SEC on the current section, so sectest::section has to come first. st starts at -1,
// so the check for 0 shows that SRLOC_SEC set it. A status of -1 means the captured run ended
// without a stop. The ASSERT leaves only this helper, and the calling test goes on.
void sec() {
  ktr_test::Captured c = sectest::run([] {
    int st = -1;
    SRLOC_SEC(st);
    EXPECT_EQ(st, 0);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}
// Reads the section as the last sec() left it; the value is stale if the section changes without
// another sec().
float word(int w) { return SECTION_CUR().word_f(w); }

TEST_F(Stirrups, ReaderItems) {
  expect_runs({"SRTYP LB=t1 ID=77 MP=2 AR=2827.E-6 DI=12 NR=2 C1=150 C2=0.2 TY=T", "SRTYP",
               "SRLOC ID=stA1 ST=5 MPX=3 PA=A1 FS=5-10 HS=3 SS=4", "SRRES ID=X RA=2500.E-6 PA=A1 FS=5-10 HS=3",
               "SRTYP ID=9 ?"});
  // The bare SRTYP adds a set made only of defaults, while SRTYP ID=9 ? adds none, so five
  // statements leave two SRTYP sets.
  ASSERT_EQ(SRTYP_SETS().count(), 2);
  const SrtypRec& t = SRTYP_SETS()(1);
  EXPECT_EQ(t.label, "t1");
  EXPECT_EQ(t.id, 77);
  EXPECT_EQ(t.mp, 2);
  EXPECT_EQ(t.t_head, 1);
  EXPECT_FLOAT_EQ(t.ar, 2827.e-6f);
  // DI=12 is read as millimetres and stored in metres. SectionData gives DI=0.012 and gets the
  // same 0.012, so both spellings are accepted. C1=150 likewise becomes 0.15.
  EXPECT_FLOAT_EQ(t.di, 0.012f);
  EXPECT_FLOAT_EQ(t.nr, 2.0f);
  EXPECT_FLOAT_EQ(t.c1, 0.15f);
  EXPECT_FLOAT_EQ(t.c2, 0.0002f);   // C2= is always mm
  // The second set shows the defaults: material 1 and one bar.
  EXPECT_EQ(SRTYP_SETS()(2).mp, 1);
  EXPECT_FLOAT_EQ(SRTYP_SETS()(2).nr, 1.0f);
  const SrlocRec& l = SRLOC_SETS()(1);
  EXPECT_EQ(l.label, "stA1");
  EXPECT_EQ(l.type, 5);
  EXPECT_EQ(l.mp, 3);   // any item beginning with MP
  EXPECT_EQ(l.area.part, "A1");
  EXPECT_EQ(l.area.fs[1], 10);
  EXPECT_EQ(l.ss, 4);
  EXPECT_FLOAT_EQ(SRRES_SETS()(1).area_reserved, 2500.e-6f);
  ktr_test::Captured c = expect_runs({"SRTYP ?", "SRLOC ?", "SRRES ?", "SRTYP ??", "SRLOC ??", "SRRES ??"});
  for (const char* s : {" SRTYP ID= MP= AR= DI= TY= LB= C1= C2= NR=", " SRLOC ID= ST= PA= FS= HS= SS=",
                        " SRRES ID= RA= PA= FS= HS=", "   AR=area : cross section area/unit area  (m2/m2)",
                        "   SRTYP ID=1 MP=1 DI=0.012 C1=200 C2=200 NR=1", "   SRLOC ID=stA1 ST=5 FS=5-10 HS=3",
                        "   SRRES RA=2500.E-6 PA=A1 FS=5-10 HS=3"})
    EXPECT_TRUE(has_line(c, s)) << s;
  // The message names the offending item alone: in SRLOC ID=A XX the ID is accepted and XX is
  // reported. TY takes a capital T but not t, ST must be an integer, and a negative AR is refused.
  sectest::expect_stops({
      {{"SRTYP ID=1 TY=t"}, {"", " ERROR in SRTYP data statement syntax for item :", "TY=t"}},
      {{"SRTYP ID=x"}, {"", " ERROR in SRTYP data statement syntax for item :", "ID=x"}},
      {{"SRTYP AR=-2"}, {"", " ERROR in SRTYP data statement syntax for item :", "AR=-2"}},
      {{"SRLOC ST=1.5"}, {"", " ERROR in SRLOC data statement syntax for item :", "ST=1.5"}},
      {{"SRLOC ID=A XX"}, {"", " ERROR in SRLOC data statement syntax for item :", "XX"}},
      {{"SRRES RA=x"}, {"", " ERROR in SRRES data statement syntax for item :", "RA=x"}},
  });
}

TEST_F(Stirrups, SectionData) {
  expect_runs({"RMPNS ID=1 MFF=1.2", "RMPNS ID=4 FSY=400.E3", "SRTYP ID=1 MP=1 DI=0.012 C1=200 C2=200 NR=1",
               "SRTYP ID=2 AR=2827.E-6 TY=T", "SRLOC ID=stA1 ST=1 PA=A1", "SRLOC ID=stB2 ST=2 MP=4 SS=3 PA=NONE",
               "SESET ID=3 PA=A1 FS=2"});
  // This section is outside set 3, so only stA1 applies, through its PA=A1.
  sectest::section("A1", 1, 1, 0.5f);
  sec();
  const double ar = kStirrupsPi * 0.006 * 0.006 / (0.2 * 0.2);   // 0.0028274
  EXPECT_EQ(SECTION_CUR().text(W::kLabel, 4), "stA1");
  EXPECT_EQ(SECTION_CUR().word_i(W::kType), 1);
  EXPECT_EQ(SECTION_CUR().word_i(W::kMaterial), 1);
  EXPECT_EQ(SECTION_CUR().word_i(W::kTHead), 0);
  EXPECT_NEAR(word(W::kArea), ar, 1e-9);
  EXPECT_FLOAT_EQ(word(W::kDiameter), 0.012f);
  // With ar = 0.0028274 the terms are 0.1 / ar = 35.37 and sqrt(pi / (2 ar)) = 23.57; their sum
  // times the diameter 0.012 gives about 0.707. The quarter value below is 0.003 / ar, about
  // 1.061.
  EXPECT_NEAR(word(W::kCrack), (0.1 / ar + std::sqrt(kStirrupsPi / (2 * ar))) * 0.012, 1e-5);
  EXPECT_NEAR(word(W::kQuarter), 0.25 * 0.012 / ar, 1e-6);
  // RMPNS ID=1 gives MFF alone, so modulus, yield and the other two factors are defaults that must
  // survive next to the given 1.2.
  EXPECT_FLOAT_EQ(word(W::kModulus), 2.0e8f);
  EXPECT_FLOAT_EQ(word(W::kYield), 500000.0f);
  EXPECT_FLOAT_EQ(word(W::kMfu), 1.25f);
  EXPECT_FLOAT_EQ(word(W::kMfa), 1.1f);
  EXPECT_FLOAT_EQ(word(W::kMff), 1.2f);
  // The type got its area and its label.
  EXPECT_NEAR(SRTYP_SETS()(1).ar, ar, 1e-9);
  // The label is built from the bar data: NR as 1.0, then the diameter and both spacings in
  // millimetres.
  EXPECT_EQ(SRTYP_SETS()(1).label, " 1.0D12C200C200");
  // In set 3 the later entry decides (its PA= is not looked at): no diameter, no label.
  sectest::section("A1", 2, 1, 0.5f);
  sec();
  EXPECT_EQ(SECTION_CUR().text(W::kLabel, 4), "stB2");
  EXPECT_FLOAT_EQ(word(W::kArea), 2827.e-6f);
  EXPECT_EQ(word(W::kCrack), 0.0f);
  EXPECT_EQ(word(W::kQuarter), 0.0f);
  EXPECT_EQ(SECTION_CUR().word_i(W::kTHead), 1);
  EXPECT_EQ(SECTION_CUR().word_i(W::kMaterial), 4);
  EXPECT_FLOAT_EQ(word(W::kYield), 400000.0f);
  // AR= was given directly, so there is no bar data to build a label from.
  EXPECT_TRUE(SRTYP_SETS()(2).label.is_blank());
  // No entry applies: everything cleared (nothing of the section before stays).
  sectest::section("B1", 2, 1, 0.5f);
  sec();
  EXPECT_TRUE(trimmed(SECTION_CUR().text(W::kLabel, 4)).empty());
  // Reading the float words as integers is enough here, because a word of all zero bits is also
  // 0.0f.
  for (int w = W::kType; w < W::kEnd; ++w) EXPECT_EQ(SECTION_CUR().word_i(w), 0) << w;
  // Under EC2 the family is RMPEC; a set it lacks leaves the material values empty.
  set_D_COD(DCOD_EC2);
  expect_runs({"RMPEC ID=1 GR=500"});
  sectest::section("A1", 1, 1, 0.5f);
  // The SRTYP and SRLOC sets read earlier still apply after the change of code; only the source of
  // the material values differs. GR=500 arrives as 500000, the same unit as FSY=400.E3 above.
  sec();
  EXPECT_FLOAT_EQ(word(W::kYield), 500000.0f);
  EXPECT_FLOAT_EQ(word(W::kMfu), 1.15f);
  EXPECT_EQ(word(W::kMff), 0.0f);
  sectest::section("A1", 2, 1, 0.5f);
  sec();
  // The material number is still written although RMPEC has no set 4.
  EXPECT_EQ(SECTION_CUR().word_i(W::kMaterial), 4);
  EXPECT_EQ(word(W::kModulus), 0.0f);
  // An ST= that names no type: label and number, no area.
  expect_runs({"SRLOC ID=none ST=99 PA=C1"});
  sectest::section("C1", 1, 1, 0.5f);
  sec();
  EXPECT_EQ(SECTION_CUR().text(W::kLabel, 4), "none");
  EXPECT_EQ(SECTION_CUR().word_i(W::kType), 99);
  EXPECT_EQ(word(W::kArea), 0.0f);
}

TEST_F(Stirrups, IncompleteBarDataStops) {
  const std::string area = "         Area shold be defined by AR=ar or DI=di NR=nbar C1=c1 C2=c2";
  const struct {
    std::string type;
    std::vector<std::string> want;
  } cases[] = {
      {"SRTYP ID=1 C1=200 C2=200", {"", "***ERROR found for SRTYP No.                1", area, "         DI=di is not defined"}},
      {"SRTYP ID=1 DI=12 NR=0 C1=200", {"", "***ERROR found for SRYP No.                1", area, "         NR=nbar is not defined"}},
      {"SRTYP ID=1 DI=12 C2=200", {"", "***ERROR found for SRTYP No.                1", area, "         C1=cc is not defined"}},
      {"SRTYP ID=1 DI=12 C1=200", {"", "***ERROR found for SRTYP No.                1", area, "         C2=cc is not defined"}},
  };
  // NR has to be given as 0 to count as undefined, since leaving it out means 1. That case also
  // lacks C2 yet reports NR, so NR is checked before C2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Every case defines SRTYP ID=1 and SRLOC ID=A anew, so each needs a fresh start.
    sectest::reset();
    // Reading incomplete bar data succeeds; the stop comes only when SRLOC_SEC needs the area for
    // a section.
    expect_runs({c.type, "SRLOC ID=A ST=1"});
    sectest::section("A1", 1, 1, 0.5f);
    expect_stop(sectest::run([] {
                  int st = 0;
                  SRLOC_SEC(st);
                }),
                c.want);
  }
}

TEST_F(Stirrups, Reservations) {
  expect_runs({"SRRES ID=X RA=1.E-3 PA=A1", "SRRES ID=Y RA=2.E-3 FS=1-3", "SRRES ID=Z RA=4.E-3 PA=B1"});
  Text<4> label;
  float ra = -1;
  // X applies by its part and Y by FS 1-3 with no part named, while Z belongs to B1: 1.E-3 + 2.E-3
  // = 3.E-3.
  sectest::section("A1", 2, 1, 0.5f);
  SRRES_SEC(label, ra);
  EXPECT_FLOAT_EQ(ra, 3.e-3f);   // different labels add up
  EXPECT_EQ(label, "Y");         // the last applying one
  // FS 5 of part C1 is outside all three entries. label and ra still hold the previous result, so
  // the checks show that SRRES_SEC clears both.
  sectest::section("C1", 5, 1, 0.5f);
  SRRES_SEC(label, ra);
  EXPECT_EQ(ra, 0.0f);
  EXPECT_TRUE(label.is_blank());
}

}  // namespace
}  // namespace ktr
