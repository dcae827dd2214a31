// The fatigue statements: the values each item stores, the items refused (with the zero values
// that give no finite result), the growth of the FACOM and FAVER tables, the QVR-ST-C502
// class-factor substitution with its warnings, the wave distributions over several lines with
// their block limit, the prints, and the combination of two fatigue cases' Miner sums
// against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "program/checks/fatigue_check.h"
#include "program/common/check_services.h"
#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_record.h"
#include "program/drivers/dispatch.h"
#include "program/run/run_state.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::statement;

class Fatigue : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    ini();
  }
  void TearDown() override {
    ini();
    Section::TearDown();
  }
  static void ini() {
    for (const char* s : {"FACOM INI", "FAVER INI", "FAPAR INI", "FAPOS INI", "WAVED INI", "DEPAR INI"}) statement(s);
    FAPAR_PAR().pri = 0;
    FAPOS_PAR().pri = 0;
    WAVED_TAB().pri = 0;
  }
  // The run stops with `first` as its message line and the item on the next.
  static void expect_stop(const std::string& line, const std::string& first, const std::string& item) {
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(line); });
    EXPECT_EQ(c.status, 1) << line;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {first, item})) << line << "\n" << ktr_test::joined(c.lines);
  }
};

TEST_F(Fatigue, FacomRecordsAndStops) {
  statement("FACOM");
  statement("FACOM FA1=2 FA2=1 NY1=0.5 NY2=0.05 MPA=4");
  statement("FACOM fa1=1-3 fa2=3");
  ASSERT_EQ(NCOMB(), 3);
  const FacomRec& d = FACOM_SETS()[0];
  EXPECT_EQ(d.fa1, 0);
  EXPECT_EQ(d.fa2, 0);
  EXPECT_FLOAT_EQ(d.ny1, 1.0f);
  EXPECT_FLOAT_EQ(d.ny2, 1.0f);
  EXPECT_FLOAT_EQ(d.mpa, 3.0f);
  const FacomRec& v = FACOM_SETS()[1];
  EXPECT_EQ(v.fa1, 2);
  EXPECT_EQ(v.fa2, 1);
  EXPECT_FLOAT_EQ(v.ny1, 0.5f);
  EXPECT_FLOAT_EQ(v.ny2, 0.05f);
  EXPECT_FLOAT_EQ(v.mpa, 4.0f);
  EXPECT_EQ(FACOM_SETS()[2].fa1, 1);   // the first value of the range
  EXPECT_EQ(FACOM_SETS()[2].fa2, 3);
  const std::string msg = " ERROR in FACOM data statement syntax for item :";
  for (const char* item : {"NY1=-0.5", "M=3", "NY1=0", "NY2=0.", "MPA=0", "FA1=x"})
    expect_stop(std::string("FACOM FA1=1 ") + item, msg, item);
  EXPECT_EQ(NCOMB(), 3);
  // INI anywhere empties the table and appends nothing; CLEAR's broadcast leaves it.
  statement("FACOM FA1=1 INI");
  EXPECT_EQ(NCOMB(), 0);
  for (int i = 0; i < 3; ++i) statement("FACOM FA1=1 FA2=1");
  STAT_ALL("INI ");
  EXPECT_EQ(NCOMB(), 3);
  // The table grows by 16 records.
  statement("FACOM INI");
  for (int i = 1; i <= 17; ++i) statement("FACOM FA1=1 FA2=1");
  EXPECT_EQ(FACOM_SETS().capacity(), 32u);
  for (int i = 18; i <= 33; ++i) statement("FACOM FA1=1 FA2=1");
  EXPECT_EQ(FACOM_SETS().capacity(), 48u);
}

TEST_F(Fatigue, FaverRecordsAndSections) {
  statement("FAVER PA=DOME");
  statement("FAVER PA=LONGPARTNAME FS=3 HS=1-5");
  ASSERT_EQ(faver_table().count(), 2);
  EXPECT_EQ(faver_table()(1).fs_to, 0);
  EXPECT_EQ(faver_table()(1).hs_to, 0);
  const FaverRec& r = faver_table()(2);
  EXPECT_EQ(r.pa.view(), "LONGPART");
  EXPECT_EQ(r.fs_from, 3);
  EXPECT_EQ(r.fs_to, 3);
  EXPECT_EQ(r.hs_from, 1);
  EXPECT_EQ(r.hs_to, 5);
  struct Probe {
    const char* part;
    int fs, hs;
    bool is;
  } probes[] = {
      {"LONGPART", 3, 1, true}, {"LONGPART", 3, 5, true}, {"LONGPART", 4, 1, false},
      {"LONGPART", 3, 6, false}, {"DOME", 0, 0, true},    {"DOME", 1, 0, false},
      {"LONGPAR", 3, 1, false},  {"", 3, 1, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(faver_section(p.part, p.fs, p.hs), p.is) << p.part << p.fs << p.hs;
  expect_stop("FAVER PA=X XS=1", " ERROR in FAVER data statement syntax for item :", "XS=1");
  expect_stop("FAVER FS=a", " ERROR in FAVER data statement syntax for item :", "FS=a");
  // The broadcast empties FAVER; the table grows by 16 records.
  STAT_ALL("INI ");
  EXPECT_EQ(faver_table().count(), 0);
  for (int i = 1; i <= 17; ++i) statement("FAVER PA=A");
  EXPECT_EQ(faver_table().capacity(), 32);
  for (int i = 18; i <= 33; ++i) statement("FAVER PA=A");
  EXPECT_EQ(faver_table().capacity(), 48);
}

TEST_F(Fatigue, FaparItems) {
  statement("FAPAR RE=20 CO=9,7,0.8 NB=3-5 CF=-1 FA=0.25");
  const FaparPar& p = FAPAR_PAR();
  EXPECT_FLOAT_EQ(p.re[0], 20.0f);
  EXPECT_FLOAT_EQ(p.re[1], 0.0f);   // not its default 6.0
  EXPECT_FLOAT_EQ(p.co[0], 9.0f);
  EXPECT_FLOAT_EQ(p.co[1], 7.0f);
  EXPECT_EQ(p.nb, 3);
  EXPECT_FLOAT_EQ(p.cf, -1.0f);
  EXPECT_FLOAT_EQ(FA(), 0.25f);
  statement("FAPAR UL=0.4");
  EXPECT_FLOAT_EQ(p.ul, 0.4f);
  EXPECT_FLOAT_EQ(p.co[0], 9.0f);   // the rest as it was
  statement("FAPAR PRI= SH=11,9 VER=ON");
  EXPECT_EQ(p.pri, 1);
  EXPECT_FLOAT_EQ(p.sh[0], 11.0f);
  // INI restores the defaults but not the print request; DEPAR INI resets the factor FA.
  statement("FAPAR INI");
  EXPECT_FLOAT_EQ(p.re[1], 6.0f);
  EXPECT_FLOAT_EQ(p.ul, 0.5f);
  EXPECT_EQ(p.pri, 1);
  EXPECT_FLOAT_EQ(FA(), 0.25f);
  statement("DEPAR INI");
  EXPECT_FLOAT_EQ(FA(), 0.0f);
  const std::string msg = " ERROR in FAPAR data statement syntax for item :";
  for (const char* item : {"UL=-0.5", "EL=", "UL=0", "PRI=ON", "CO=9,,7", "XX=1"})
    expect_stop(std::string("FAPAR ") + item, msg, item);
}

TEST_F(Fatigue, FaposClassFactors) {
  struct Row {
    const char* item;
    float c3[3], c4[3];
    int warnings;
  } rows[] = {
      {"RE=19.6,6", {19.6f, 19.6f, 19.6f}, {6.0f, 6.0f, 6.0f}, 4},
      {"RE=20,7,18,5,16,4", {20.0f, 18.0f, 16.0f}, {7.0f, 5.0f, 4.0f}, 0},
      {"RE=20,7,0,5", {20.0f, 20.0f, 20.0f}, {7.0f, 5.0f, 7.0f}, 3},
      {"RE=0,0", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 4},
      {"ST=15.9", {15.9f, 15.9f, 15.9f}, {0.0f, 0.0f, 0.0f}, 4},
  };
  for (const Row& r : rows) {
    statement("FAPOS INI");
    const int before = run_info().warnings;
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(std::string("FAPOS ") + r.item); });
    EXPECT_EQ(c.status, -1) << r.item;
    EXPECT_EQ(run_info().warnings - before, r.warnings) << r.item;
    const FaposPar& p = FAPOS_PAR();
    const bool st = r.item[0] == 'S';
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ((st ? p.st_c3 : p.re_c3)[k], r.c3[k]) << r.item << " class " << k + 1;
      EXPECT_FLOAT_EQ((st ? p.st_c4 : p.re_c4)[k], r.c4[k]) << r.item << " class " << k + 1;
    }
  }
  // The texts of one substitution: C3 of class 2 taken from class 1.
  statement("FAPOS INI");
  ktr_test::Captured c = ktr_test::capture_listing([&] { statement("FAPOS RE=20,7,0,5,16,4"); });
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"***WARNING : no value defined for rebar C3 factor for dsig between 235 and 65 MPa,",
                "             this factor defined as for dsig>235 MPa      20.000"}))
      << ktr_test::joined(c.lines);
  statement("FAPOS CO=9,7");
  EXPECT_FLOAT_EQ(FAPOS_PAR().co[2], 0.0f);
  statement("FAPOS CO=9,7,0.8 FA=0.5");
  EXPECT_FLOAT_EQ(FAPOS_PAR().co[2], 0.8f);
  EXPECT_FLOAT_EQ(FA(), 0.5f);
  EXPECT_FLOAT_EQ(FAPOS_PAR().ul, 0.33f);
  expect_stop("FAPOS UL=0", " ERROR in FAPOS data statement syntax for item :", "UL=0");
  expect_stop("FAPOS CF=1 RE=a", " ERROR in FAPOS data statement syntax for item :", "RE=a");
}

TEST_F(Fatigue, WaveDistributions) {
  statement("WAVED 101  0.98   2  0.93   4  0.88   9  0.84 20  0.78 52");
  statement("WAVED 101  0.73 127  0.68 311  0.63 763");
  statement("WAVED ID=7 0.5 1000");
  statement("WAVED 12");
  const WavedTable& t = WAVED_TAB();
  ASSERT_EQ(t.count(), 3);
  const WavedRec* r = t.find(101);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->nblk, 8);
  const float f[8] = {0.98f, 0.93f, 0.88f, 0.84f, 0.78f, 0.73f, 0.68f, 0.63f};
  const float n[8] = {2, 4, 9, 20, 52, 127, 311, 763};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(r->blk[i][0], f[i]);
    EXPECT_FLOAT_EQ(r->blk[i][1], n[i]);
  }
  EXPECT_EQ(t.find(7)->nblk, 1);
  EXPECT_FLOAT_EQ(t.find(7)->blk[0][1], 1000.0f);
  EXPECT_EQ(t.find(12)->nblk, 0);
  EXPECT_EQ(t(3).id, 12);   // table order: first appearance
  // Six digits without ID=, all digits with it.
  statement("WAVED 1234567 1 1");
  statement("WAVED ID=1234567 1 1");
  EXPECT_NE(t.find(123456), nullptr);
  EXPECT_NE(t.find(1234567), nullptr);
  // 10 + 10 blocks are accepted, one more pair stops before anything of the line is stored;
  // so does an odd value that would go to block 21.
  const std::string twenty = " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";
  statement("WAVED 5" + twenty);
  statement("WAVED 5" + twenty);
  EXPECT_EQ(t.find(5)->nblk, 20);
  statement("WAVED 6" + twenty);
  for (const std::string& line : std::vector<std::string>{"WAVED 6" + twenty + " 2 2", "WAVED 5 0.5"}) {
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(line); });
    EXPECT_EQ(c.status, 1) << line;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in WAVED statement", "    too many wave blocks found, max=20"}))
        << ktr_test::joined(c.lines);
  }
  EXPECT_EQ(t.find(6)->nblk, 10);
  EXPECT_FLOAT_EQ(t.find(5)->blk[19][0], 1.0f);
  // An odd value stays uncounted as the factor of the next block; the next line overwrites it.
  statement("WAVED 8 0.5 10 0.7");
  EXPECT_EQ(t.find(8)->nblk, 1);
  EXPECT_FLOAT_EQ(t.find(8)->blk[1][0], 0.7f);
  statement("WAVED 8 0.6 20");
  EXPECT_EQ(t.find(8)->nblk, 2);
  EXPECT_FLOAT_EQ(t.find(8)->blk[1][0], 0.6f);
  // Control words only as written; an unreadable identity or value names the item.
  for (const char* line : {"WAVED pri=", "WAVED 9 0.5 x1"}) {
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(line); });
    EXPECT_EQ(c.status, 1) << line;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in WAVED statement"})) << ktr_test::joined(c.lines);
  }
  // INI (and the broadcast) empty the table; a distribution given again starts anew.
  statement("WAVED PRI=");
  STAT_ALL("INI ");
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.pri, 1);
  statement("WAVED 101 0.5 3");
  EXPECT_EQ(t.find(101)->nblk, 1);
}

TEST_F(Fatigue, PrintsInOrder) {
  // Nothing requested: nothing printed.
  ktr_test::Captured none = ktr_test::capture_listing([] { FATPA_PRI(); });
  for (const std::string& l : none.lines) EXPECT_TRUE(l.empty() || l.find("Fatigue") == std::string::npos) << l;
  EXPECT_FALSE(ktr_test::in_order(none.lines, {"--------------"}));
  statement("FAPAR PRI=");
  statement("FAPOS PRI=");
  statement("WAVED 3 0.5 2.5 0.25 2.4 1 -2.5");
  statement("WAVED PRI=");
  ktr_test::Captured c = ktr_test::capture_listing([] { FATPA_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"Fatigue design parameters :", "\trebar C3 factor                                 :       19.600",
                "\tpore pressure factor when compression           :        0.000", "--------------",
                "Fatigue design parameters :", "\tconcrete C5 for concrete/grout                  :        1.000",
                "\tutilization limit miners sum                    :        0.330", "--------------",
                "Wave distribution Bas:          3", "  Block       Factor    Cycles",
                "      1        0.500           3", "      2        0.250           2",
                "      3        1.000          -3", "--------------"}))
      << ktr_test::joined(c.lines);
}

// The Miner sums of combinations against hand values: D1 + D2 (M = 1), the M = 3 sum of 0.1
// and 0.2, D2 = 0 gives D1, a case combined with itself (8 D1), ny1 != ny2.
TEST_F(Fatigue, CombinedMinerSums) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 90.0f, 2, 0.0f, 1, "B"}});
  design_counts().nfat = 2;
  statement("FACOM FA1=1 FA2=2 MPA=1");
  statement("FACOM FA1=1 FA2=2");
  statement("FACOM FA1=2 FA2=2");
  statement("FACOM FA1=1 FA2=1");
  statement("FACOM FA1=1 FA2=2 NY1=2 NY2=0.5 MPA=2");
  std::vector<FatiEntry>& t = dec_tables().fati;
  t.assign(2 + 5, FatiEntry{});
  for (FatiEntry& e : t) e.size_arrays(2, 0);
  // Case 1: 0.1 everywhere; case 2: 0.2, with face 2 and the stirrups at 0.
  for (int c = 0; c < 2; ++c) {
    const float d = c == 0 ? 0.1f : 0.2f;
    FatiEntry& e = t[static_cast<size_t>(c)];
    fatrec::set(e, fatrec::kConcrete, d);
    fatrec::set(e, fatrec::kConcrete + 1, c == 0 ? d : 0.0f);
    e.rlf = {d, d};
    fatrec::set(e, fatrec::kShearT, d);
    fatrec::set(e, fatrec::kShearC, d);
    fatrec::set(e, fatrec::kStirrup, c == 0 ? d : 0.0f);
  }
  FACOM_CRE();
  const float m3 = std::pow(std::cbrt(0.1f) + std::cbrt(0.2f), 3.0f);   // about 1.154
  EXPECT_NEAR(m3, 1.154f, 5e-4f);
  struct Expect {
    int rec;
    float face1, face2, rebar, shear, stirrup;
  } want[] = {
      {3, 0.3f, 0.1f, 0.3f, 0.3f, 0.1f},
      {4, m3, 0.1f, m3, m3, 0.1f},          // D2 = 0: D1
      {5, 1.6f, 0.0f, 1.6f, 1.6f, 0.0f},    // 8 x 0.2; D1 = D2 = 0 gives 0
      {6, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f},
      // 0.5 ((0.1/2)^(1/2) + (0.2/0.5)^(1/2))^2 + 0.1 (1 - 0.5/2)
      {7, 0.5f * std::pow(std::sqrt(0.05f) + std::sqrt(0.4f), 2.0f) + 0.075f,
       0.5f * 0.05f + 0.075f, 0.5f * std::pow(std::sqrt(0.05f) + std::sqrt(0.4f), 2.0f) + 0.075f,
       0.5f * std::pow(std::sqrt(0.05f) + std::sqrt(0.4f), 2.0f) + 0.075f, 0.5f * 0.05f + 0.075f},
  };
  for (const Expect& w : want) {
    const FatiEntry& e = t[static_cast<size_t>(w.rec - 1)];
    EXPECT_NEAR(fatrec::get(e, fatrec::kConcrete), w.face1, 1e-5f) << w.rec;
    EXPECT_NEAR(fatrec::get(e, fatrec::kConcrete + 1), w.face2, 1e-5f) << w.rec;
    EXPECT_NEAR(e.rlf[0], w.rebar, 1e-5f) << w.rec;
    EXPECT_NEAR(e.rlf[1], w.rebar, 1e-5f) << w.rec;
    EXPECT_NEAR(fatrec::get(e, fatrec::kShearT), w.shear, 1e-5f) << w.rec;
    EXPECT_NEAR(fatrec::get(e, fatrec::kShearC), w.shear, 1e-5f) << w.rec;
    EXPECT_NEAR(fatrec::get(e, fatrec::kStirrup), w.stirrup, 1e-5f) << w.rec;
    EXPECT_EQ(e.ers[0], 0);   // yield flags are not formed
  }
}

}  // namespace
}  // namespace ktr
