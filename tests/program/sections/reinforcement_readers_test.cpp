// The readers of RETYP, RELOC, REFAC, RERES and SESET: what each item stores, the control
// items, and every syntax message.
#include <gtest/gtest.h>

#include <limits>

#include "tests/program/sections/sections_fixture.h"

namespace ktr {
namespace {

using sectest::ErrorCase;
using sectest::has_line;
using sectest::expect_runs;
using sectest::expect_stops;
using Readers = sectest::SecRun;

TEST_F(Readers, RetypValuesAndUnits) {
  struct Case {
    std::string line;
    float di, cc, th, os;
  };
  // DI and TH above 1 are mm; CC is always mm.
  for (const Case& c : {Case{"RETYP ID=1 DI=16 CC=200 TH=25", 0.016f, 0.2f, 0.025f, 0.0f},
                        Case{"RETYP ID=1 DI=0.016 CC=0.2 TH=0.025", 0.016f, 0.0002f, 0.025f, 0.0f},
                        Case{"RETYP ID=1 DI=1 OS=-0.05", 1.0f, 0.0f, 0.0f, -0.05f},
                        Case{"RETYP ID=1 DI=1.5", 0.0015f, 0.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.line);
    sectest::reset();
    expect_runs({c.line});
    ASSERT_EQ(RETYP_SETS().count(), 1);
    const RetypRec& r = RETYP_SETS()(1);
    EXPECT_FLOAT_EQ(r.di, c.di);
    EXPECT_FLOAT_EQ(r.cc, c.cc);
    EXPECT_FLOAT_EQ(r.th, c.th);
    EXPECT_FLOAT_EQ(r.os, c.os);
  }
  sectest::reset();
  expect_runs({"RETYP LB=1d16c200x ID=1234567890123456 MP=7 AR=2010.E-6 NR=2 BC=0.6 C2=0.03"});
  const RetypRec& r = RETYP_SETS()(1);
  EXPECT_EQ(r.label, "1d16c200x");   // the value keeps its case
  EXPECT_EQ(r.id, 1234567890123456LL);
  EXPECT_EQ(r.mp, 7);
  EXPECT_FLOAT_EQ(r.ar, 2010.e-6f);
  EXPECT_FLOAT_EQ(r.nr, 2.0f);
  EXPECT_FLOAT_EQ(r.bc, 0.6f);
  EXPECT_FLOAT_EQ(r.c2, 0.03f);
  // A line without items stores the defaults.
  expect_runs({"RETYP"});
  EXPECT_EQ(RETYP_SETS()(2).mp, 1);
  EXPECT_FLOAT_EQ(RETYP_SETS()(2).nr, 1.0f);
}

TEST_F(Readers, RetypLookUpAndControlItems) {
  expect_runs({"RETYP ID=3 AR=1.E-3", "RETYP ID=4", "RETYP ID=3 AR=2.E-3", "RETYP ID=5 ?"});
  EXPECT_EQ(RETYP_SETS().count(), 3);   // "?" printed the template and stored nothing
  std::int64_t n = 3;
  RETYP_RET(n);
  EXPECT_EQ(n, 1);
  n = 9;
  RETYP_RET(n);
  EXPECT_EQ(n, 0);
  ktr_test::Captured c = expect_runs({"RETYP ?", "RETYP ??"});
  EXPECT_TRUE(has_line(c, " RETYP ID= MP= AR= OS= C2= TH= DI= CC= NR= BC= LB="));
  EXPECT_TRUE(has_line(c, " RETYP data statement syntax :"));
  EXPECT_TRUE(has_line(c, " Use TABLE TAB=RS to verify that layer data are correct."));
  expect_runs({"RETYP INI"});
  c = sectest::run([] {
    std::int64_t m = 3;
    RETYP_RET(m);
  });
  sectest::expect_stop(c, {"", "*** ERROR found in subr. RETYP_RET : no RETYP statements found",
                           "    please add RETYP statements"});
}

TEST_F(Readers, RelocItems) {
  expect_runs({"RELOC ID=LONGER RT=3", "RELOC ID=A RT=2 AL=120", "RELOC ID=A RT=2-7 AL=-135 FACE=2",
               "RELOC ID=x1 RT=2 AL=300 MP=4 COV=35 OS=-0.1 RP=XZ PA=DOME FS=3-5 HS=2 SS=7",
               "RELOC ID=A RT=1-7 ?"});
  ASSERT_EQ(RELOC_SETS().count(), 4);
  const RelocRec& a = RELOC_SETS()(1);
  EXPECT_EQ(a.label, "LONG");
  EXPECT_EQ(a.first, 3);
  EXPECT_EQ(a.last, 3);
  EXPECT_EQ(a.current, 3);
  EXPECT_FLOAT_EQ(RELOC_SETS()(2).angle, -60.0f);
  EXPECT_FLOAT_EQ(RELOC_SETS()(3).angle, 45.0f);
  EXPECT_EQ(RELOC_SETS()(3).last, 7);
  EXPECT_EQ(RELOC_SETS()(3).face, 2);   // any item beginning with FA
  const RelocRec& d = RELOC_SETS()(4);
  EXPECT_EQ(d.label, "x1");             // labels keep their case
  EXPECT_FLOAT_EQ(d.angle, 120.0f);     // normalised once only
  EXPECT_EQ(d.mp, 4);
  EXPECT_FLOAT_EQ(d.cov, 0.035f);
  EXPECT_FLOAT_EQ(d.os, -0.1f);
  EXPECT_EQ(d.plane, 2);
  EXPECT_EQ(d.area.part, "DOME");
  EXPECT_EQ(d.area.fs[0], 3);
  EXPECT_EQ(d.area.fs[1], 5);
  EXPECT_EQ(d.area.hs[0], 2);
  EXPECT_EQ(d.ss, 7);
  // A full turn either way is the last angle taken.
  expect_runs({"RELOC ID=C RT=2 AL=360", "RELOC ID=C RT=2 AL=-360"});
  EXPECT_FLOAT_EQ(RELOC_SETS()(5).angle, 180.0f);
  EXPECT_FLOAT_EQ(RELOC_SETS()(6).angle, -180.0f);
  // Sixteen digits of a type range.
  expect_runs({"RELOC ID=B RT=1000000000000-1000000000009"});
  EXPECT_EQ(RELOC_SETS()(7).last, 1000000000009LL);
}

TEST_F(Readers, RefacAndReres) {
  expect_runs({"REFAC ID=X1 RF=0.8 PART=A2 FSEC=5-10 HS=3", "REFAC ID=X1 RF=0.5",
               "RERES ID=X1,only RA=1.E-3 PA=A2", "RERES ID=X22 RA=2.E-3"});
  ASSERT_EQ(REFAC_SETS().count(), 2);
  EXPECT_EQ(REFAC_SETS()(1).area.part, "A2");   // PA, FS, HS by their first two letters
  EXPECT_EQ(REFAC_SETS()(1).area.fs[1], 10);
  EXPECT_FLOAT_EQ(REFAC_SETS()(1).factor, 0.8f);
  EXPECT_FLOAT_EQ(REFAC_SETS()(2).factor, 0.5f);
  EXPECT_EQ(RERES_SETS()(1).label, "X1");
  EXPECT_EQ(RERES_SETS()(1).only, 1);
  EXPECT_EQ(RERES_SETS()(2).only, 0);
  // The last applying factor wins; another section or label has none.
  sectest::section("A2", 6, 3, 0.5f);
  float f = 0.0f;
  REFAC_RET("X1", f);
  EXPECT_FLOAT_EQ(f, 0.5f);
  expect_runs({"REFAC ID=X1 RF=0.7 PA=A2 FS=5-10"});
  REFAC_RET("X1", f);
  EXPECT_FLOAT_EQ(f, 0.7f);
  REFAC_RET("Y1", f);
  EXPECT_FLOAT_EQ(f, 1.0f);
  sectest::section("A3", 6, 3, 0.5f);
  REFAC_RET("X1", f);
  EXPECT_FLOAT_EQ(f, 0.5f);
  // The labels with reservations, each once.
  expect_runs({"RERES ID=X1 RA=1.E-4"});
  std::vector<Text<4>> labels(3, Text<4>("ZZZZ"));
  int n = 3;
  BLANK_TXT4(n, labels);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(labels[0], "X1");
  EXPECT_EQ(labels[1], "X22");
  EXPECT_TRUE(labels[2].is_blank());
}

TEST_F(Readers, SesetRecordsAndMembership) {
  expect_runs({"SESET ID=1 PA=BASE", "SESET ID=2 FS=1-10 XR=0,5", "SESET ID=3 XR=1,30 YR=1,5",
               "SESET ID=4 ZR=3", "SESET ID=5 PA=WALL HS=2-4", "SESET ID=5 PA=DOME"});
  const struct {
    std::string part;
    int f, h;
    float x, y, z;
    int set, in;
  } cases[] = {
      {"BASE", 9, 9, 99, 99, 99, 1, 1}, {"WALL", 9, 9, 99, 99, 99, 1, 0},
      // A section range is given: XR= is not looked at.
      {"ANY", 7, 1, 99, 0, 0, 2, 1}, {"ANY", 11, 1, 2, 0, 0, 2, 0},
      // The box: Z not tested.
      {"ANY", 1, 1, 30, 1, 99, 3, 1}, {"ANY", 1, 1, 31, 1, 0, 3, 0}, {"ANY", 1, 1, 2, 6, 0, 3, 0},
      // One value: both bounds.
      {"ANY", 1, 1, 0, 0, 3, 4, 1}, {"ANY", 1, 1, 0, 0, 3.5f, 4, 0},
      // A set is the union of its records.
      {"WALL", 1, 3, 0, 0, 0, 5, 1}, {"WALL", 1, 5, 0, 0, 0, 5, 0}, {"DOME", 1, 5, 0, 0, 0, 5, 1},
      // An undefined coordinate passes; a set no record carries contains nothing.
      {"ANY", 1, 1, std::numeric_limits<float>::quiet_NaN(), 1, 0, 3, 1}, {"BASE", 1, 1, 0, 0, 0, 9, 0},
  };
  for (const auto& c : cases) {
    int r = -1;
    SESET_SEC(c.part, c.f, c.h, c.x, c.y, c.z, c.set, r);
    EXPECT_EQ(r, c.in) << c.part << " " << c.f << " " << c.h << " " << c.x << " set " << c.set;
  }
  const SesetRecord& z = SESET_SETS()(4);
  EXPECT_EQ(z.has_z, 1);
  EXPECT_FLOAT_EQ(z.zmin, 3.0f);
  EXPECT_FLOAT_EQ(z.zmax, 3.0f);
  // The OLC-file creation reads the same table.
  EXPECT_EQ(seset_records().size(), 6u);
  EXPECT_EQ(seset_records()[2].id, 3);
}

TEST_F(Readers, SesetPrintAndControlItems) {
  ktr_test::Captured c = expect_runs({"SESET ID=1  PA=BASE XR=1,30 YR=1,5", "SESET ID=2 FS=3-12 HS=1 PRI="});
  // PRI= printed the set stored before, then the statement stored its own.
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"Shell section set :    1Part: BASE",
                                           "  FS                HS                X                   Y                   Z",
                                           "     0-     0      0-     0    1.000-  30.000    1.000-   5.000    0.000-   0.000"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(has_line(c, "Shell section set :    2Part:"));
  EXPECT_EQ(SESET_SETS().count(), 2);
  c = sectest::run(SESET_PRI);
  EXPECT_TRUE(has_line(c, "     3-    12      1-     1    0.000-   0.000    0.000-   0.000    0.000-   0.000"));
  c = expect_runs({"SESET ?", "SESET ID=7 ?? PA=X"});
  EXPECT_TRUE(has_line(c, "SESET ID= PA= FS= HS= XR= YR= ZR="));
  EXPECT_TRUE(has_line(c, "SESET data statement syntax :"));
  EXPECT_EQ(SESET_SETS().count(), 2);
}

TEST_F(Readers, SyntaxErrors) {
  expect_stops({
      {{"RETYP ID=1 AR=-1"}, {"", " ERROR in RETYP data statement syntax for item :", "AR=-1"}},
      {{"RETYP ID=1.5"}, {"", " ERROR in RETYP data statement syntax for item :", "ID=1.5"}},
      {{"RETYP ID="}, {"", " ERROR in RETYP data statement syntax for item :", "ID="}},
      {{"RETYP ID=12345678901234567"}, {"", " ERROR in RETYP data statement syntax for item :", "ID=12345678901234567"}},
      {{"RETYP ID=1 XX=1"}, {"", " ERROR in RETYP data statement syntax for item :", "XX=1"}},
      {{"RELOC ID=A RT=2 RP=xy"}, {"", " ERROR in RELOC data statement syntax for item :", "RP=xy"}},
      {{"RELOC ID=A RT=x"}, {"", " ERROR in RELOC data statement syntax for item :", "RT=x"}},
      {{"RELOC ID=A AL="}, {"", " ERROR in RELOC data statement syntax for item :", "AL="}},
      // Past a full turn the one normalisation leaves the angle out of range.
      {{"RELOC ID=A RT=2 AL=1e30"}, {"", " ERROR in RELOC data statement syntax for item :", "AL=1e30"}},
      {{"RELOC ID=A RT=2 AL=-1e30"}, {"", " ERROR in RELOC data statement syntax for item :", "AL=-1e30"}},
      {{"RELOC ID=A RT=2 AL=360.5"}, {"", " ERROR in RELOC data statement syntax for item :", "AL=360.5"}},
      {{"RELOC ID=A RT=2 AL=-400"}, {"", " ERROR in RELOC data statement syntax for item :", "AL=-400"}},
      {{"RELOC ID=A TAB="}, {"", " ERROR in RELOC data statement syntax for item :", "TAB="}},
      {{"REFAC ID=A RF=-1"}, {"", " ERROR in REFAC data statement syntax, item :", "RF=-1"}},
      {{"REFAC ID=A PA"}, {"", " ERROR in REFAC data statement syntax, item :", "PA"}},
      {{"RERES ID=A RA=x"}, {"", " ERROR in RERES data statement syntax, item :", "RA=x"}},
      {{"RERES ID=A FS=a"}, {"", " ERROR in RERES data statement syntax, item :", "FS=a"}},
      {{"SESET ID=1 ??X"}, {"", " ***ERROR in SESET data statement syntax for item : ??X"}},
      {{"SESET ID=1 XR=a,b"}, {"", " ***ERROR in SESET data statement syntax for item : XR=a,b"}},
      {{"SESET ID=1 XR="}, {"", " ***ERROR in SESET data statement syntax for item : XR="}},
  });
}

// A face outside 0-2 used to print its message, drop the statement and read on, so that the
// design ran without the layer: the run stops with the same lines.
TEST_F(Readers, RelocFaceOutsideStops) {
  ktr_test::Captured c = sectest::run_lines({"RELOC ID=A RT=2 FA=3", "RELOC ID=B RT=2"});
  sectest::expect_stop(c, {"", " ***ERROR in RELOC data statement, item : FA=3",
                           "    illegal face No., should be 0, 1 or 2"});
  EXPECT_EQ(RELOC_SETS().count(), 0);
}

TEST_F(Readers, HelpTexts) {
  ktr_test::Captured c = expect_runs({"RELOC ??", "REFAC ??", "RERES ??", "SESET ??", "RELOC ?", "REFAC ?", "RERES ?"});
  for (const char* l : {" RELOC data statement syntax :", "   RELOC ID=Y2 RT=5 FA=2 SS=1",
                        " REFAC data statement syntax :", "   REFAC ID=X1 RF=0.8 PA=A2 FS=5-10 HS=3",
                        " RERES data statement syntax :", "   RERES ID=X1 RA=1.E-3 PA=A2 FS=5-10 HS=3",
                        "   SESET ID=1  PA=BASE XR=1,30 YR=1,5", " RELOC ID= RT= MP= FA= AL= PA= FS= HS= COV= SS=",
                        " REFAC ID= RF= PA= FS= HS=", " RERES ID= RA= PA= FS= HS="})
    EXPECT_TRUE(has_line(c, l)) << l;
  EXPECT_TRUE(RELOC_SETS().empty());
}

}  // namespace
}  // namespace ktr
