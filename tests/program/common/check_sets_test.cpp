// The readers and look-ups of the check statements: the stored values of the items, the limits
// that must be above zero, the choice of the set for a section (the only set, the later of two,
// identity 0 for every identity), the seven-line stop, and the 92-, 76- and 124-byte records
// through the set kinds of record 6 and through a STEP-file header.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program/common/crasp.h"
#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/common/tight.h"
#include "program/projectfiles/dec_sets.h"
#include "program/common/step_layout.h"
#include "program/femodel/stage_data.h"
#include "tests/program/checks/checks_fixture.h"
#include "program/projectfiles/step_file.h"
#include "program/run/run_state.h"

namespace ktr {
namespace {

using checktest::statement;

class CheckSets : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    ini();
    section(0.4f, {});
  }
  void TearDown() override {
    ini();
    Section::TearDown();
  }
  static void ini() {
    for (const char* s : {"CRASP INI", "CRWNS INI", "CRWEC INI", "CRWOS INI", "TIGHT INI"}) statement(s);
  }
};

TEST_F(CheckSets, ItemsAreStored) {
  statement("CRWEC ID=1 CW=0.2E-3 CS=0.0003 K2=0.4 K3=0.6");
  statement("CRWEC ID=2 CW=0.2E-3,0.4E-3");
  const CrwecRec& a = crwec_table()(1);
  EXPECT_FLOAT_EQ(a.cw[0], 0.0002f);
  EXPECT_FLOAT_EQ(a.cw[1], 0.0002f);
  EXPECT_FLOAT_EQ(a.cs, -0.0003f);   // shrinkage stored negative
  EXPECT_FLOAT_EQ(a.k2, 0.4f);
  EXPECT_FLOAT_EQ(a.k3, 0.6f);
  EXPECT_FLOAT_EQ(crwec_table()(2).cw[1], 0.0004f);
  statement("CRWNS ID=4 KT=1.2,1.4 SP=3 FK=1.5");
  const CrwnsRec& n = crwns_table()(1);
  EXPECT_EQ(n.sp, 3);
  EXPECT_FLOAT_EQ(n.kt[0], 1.2f);
  EXPECT_FLOAT_EQ(n.kt[1], 1.4f);
  EXPECT_FLOAT_EQ(n.fk[1], 1.5f);
  statement("CRASP ID=3 SX=0.15 SY=0.2,0.25");
  CraspValues sp{};
  CRASP_RET(3, sp);
  EXPECT_EQ(sp, (CraspValues{0.15f, 0.15f, 0.2f, 0.25f}));
  // The face's KT and the CRASP spacings of the face come with the NS3473 set.
  CrwnsValues v{};
  CRWNS_RET(4, 2, v);
  EXPECT_FLOAT_EQ(v[0], 1.4f);
  EXPECT_FLOAT_EQ(v[7], 0.15f);
  EXPECT_FLOAT_EQ(v[8], 0.25f);
  statement("TIGHT ID=2 TZ=0.05,0.2 WC=4,0.0003,30,0.0001 WE=");
  TightValues t{};
  TIGHT_RET(2, t);
  EXPECT_FLOAT_EQ(t[0], 0.05f);
  EXPECT_FLOAT_EQ(t[1], 0.2f);
  EXPECT_FLOAT_EQ(t[2], 4.0f);
  EXPECT_FLOAT_EQ(t[5], 0.0001f);
  EXPECT_EQ(t[6], 1.0f);
}

// K2= or K3= (formula (7.9)) on the strain of a sectional analysis in which the concrete
// carries BS x fctm in tension count the tension stiffening twice: one counted warning per
// such set, naming it and its BS, none with BS=0, none for the (7.8) form of the defaults and
// none for a line that stores no set. The help text's (7.9) example has BS=0.
TEST_F(CheckSets, FormulaSevenNineWithTensionStiffeningWarnsPerSet) {
  struct Case {
    const char* line;
    const char* warning;   // nullptr: none
  } table[] = {
      {"CRWEC ID=1 CW=0.3E-3 K2=0.4 K3=0.6", " ***WARNING : CRWEC ID=  1 gives formula (7.9) (K2=, K3=) with BS= 0.400 > 0:"},
      {"CRWEC ID=2 K3=0.6 BS=0.2", " ***WARNING : CRWEC ID=  2 gives formula (7.9) (K2=, K3=) with BS= 0.200 > 0:"},
      {"CRWEC ID=3 BS=0.3 K2=0.4", " ***WARNING : CRWEC ID=  3 gives formula (7.9) (K2=, K3=) with BS= 0.300 > 0:"},
      {"CRWEC ID=4 K2=0.4 K3=0.6 BS=0", nullptr},
      {"CRWEC ID=5 BS=0.4 K2=0 K3=0", nullptr},
      {"CRWEC ID=6", nullptr},
      {"CRWEC ID=7 K2=0.4 K3=0.6 PRI=", nullptr},
  };
  for (const Case& k : table) {
    SCOPED_TRACE(k.line);
    const int warnings = run_info().warnings;
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(k.line); });
    EXPECT_EQ(c.status, -1);
    if (k.warning == nullptr) {
      EXPECT_EQ(run_info().warnings, warnings);
      EXPECT_TRUE(c.lines.empty()) << ktr_test::joined(c.lines);
      continue;
    }
    EXPECT_EQ(run_info().warnings, warnings + 1);
    EXPECT_TRUE(ktr_test::in_order(
        c.lines, {k.warning, "    the tension stiffening is then counted twice: the sectional analysis lets the concrete",
                  "    carry BS x fctm in tension and (7.9) takes it off the strain again;",
                  "    BS=0 gives EN 1992-1-1's (7.9)"}))
        << ktr_test::joined(c.lines);
  }
  EXPECT_EQ(crwec_table().count(), 6);
  ktr_test::Captured help = ktr_test::capture_listing([] { statement("CRWEC ??"); });
  EXPECT_TRUE(ktr_test::in_order(help.lines, {" Example formula (7.9):", "   CRWEC ID=1 CW=0.3E-3  K2=0.4 K3=0.6 BS=0"}))
      << ktr_test::joined(help.lines);
}

// Limits of zero or below divide by zero or read as a pass: the statement stops naming the
// item, as does a WC= that leaves the second limit at 0.
TEST_F(CheckSets, LimitsMustBeAboveZero) {
  struct Bad {
    const char* line;
    const char* first;
  } bad[] = {
      {"CRWNS CW=0", " ERROR in CRWNS data statement syntax for item :"},
      {"CRWNS KT=1,-1", " ERROR in CRWNS data statement syntax for item :"},
      {"CRWNS W0=0", " ERROR in CRWNS data statement syntax for item :"},
      {"CRWOS CW=-0.0003", " ERROR in CRWOS data statement syntax for item :"},
      {"CRWOS KT=0", " ERROR in CRWOS data statement syntax for item :"},
      {"CRWOS W0=0.", " ERROR in CRWOS data statement syntax for item :"},
      {"CRWEC CW=0.0003,0", " ***ERROR in CRWEC data statement, item : CW=0.0003,0"},
      {"CRWEC W0=0", " ***ERROR in CRWEC data statement, item : W0=0"},
      {"CRWEC CS=-0.0003", " ***ERROR in CRWEC data statement, item : CS=-0.0003"},
      {"TIGHT WC=5,0.0002", " ERROR in TIGHT data statement syntax for item :"},
      {"TIGHT WC=5,0.0002,35,0", " ERROR in TIGHT data statement syntax for item :"},
  };
  for (const Bad& b : bad) {
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(b.line); });
    EXPECT_EQ(c.status, 1) << b.line;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {b.first})) << b.line << "\n" << ktr_test::joined(c.lines);
  }
  EXPECT_EQ(crwns_table().count() + crwos_table().count() + crwec_table().count() + tight_table().count(), 0);
}

TEST_F(CheckSets, TheSetOfASection) {
  // One set answers every identity anywhere.
  statement("CRWEC ID=7 CW=0.1E-3 PA=OTHER");
  float cw = 0, cs = 0, bs = 0, bw = 0, k1 = 0, k2 = 0, k3 = 0, w0 = 0;
  int st = -1;
  CRWEC_RET(3, 1, cw, st, cs, bs, bw, k1, k2, k3, w0);
  EXPECT_FLOAT_EQ(cw, 0.0001f);
  EXPECT_EQ(st, 0);
  // Of two that apply the later; identity 0 applies to every identity.
  statement("CRWEC ID=0 CW=0.2E-3 PA=S");
  statement("CRWEC ID=3 CW=0.3E-3 PA=S FS=1-2");
  CRWEC_RET(3, 2, cw, st, cs, bs, bw, k1, k2, k3, w0);
  EXPECT_FLOAT_EQ(cw, 0.0003f);
  CRWEC_RET(5, 2, cw, st, cs, bs, bw, k1, k2, k3, w0);
  EXPECT_FLOAT_EQ(cw, 0.0002f);
  // None applies: the seven-line stop names identity, face, part and section.
  statement("CRWEC INI");
  statement("CRWEC ID=1 PA=OTHER");
  statement("CRWEC ID=2 PA=OTHER");
  ktr_test::Captured c = ktr_test::capture_listing([&] { CRWEC_RET(3, 2, cw, st, cs, bs, bw, k1, k2, k3, w0); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " ***ERROR : cannot find CRWEC data (subr. CRWEC_RET)",
                                           "   CRWEC data set No.          3", "   shell section face No.      2",
                                           "   shell section part     S", "   F-section No.               1",
                                           "   H-section No.               1"}))
      << ktr_test::joined(c.lines);
  statement("TIGHT ID=1 PA=OTHER");
  statement("TIGHT ID=2 PA=OTHER");
  TightValues t{};
  c = ktr_test::capture_listing([&] { TIGHT_RET(4, t); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : cannot find TIGHT data (subr. TIGHT_RET)",
                                           "   TIGHT parameter set No.      4"}))
      << ktr_test::joined(c.lines);
}

// The design code of a set kind comes from a DEC-file: one past 0..99 names no kind (it named
// the kind of another record, or overflowed the key).
TEST_F(CheckSets, ADesignCodeOutsideItsRangeNamesNoSetKind) {
  ASSERT_NE(dec_set_kind(6, DCOD_NS3473), nullptr);
  EXPECT_EQ(dec_set_kind(5, design_code_of_word(101)), nullptr);   // was record 6's kind of code 1
  EXPECT_EQ(dec_set_kind(5, design_code_of_word(2147483647)), nullptr);
  EXPECT_EQ(dec_set_kind(7, design_code_of_word(-100)), nullptr);
  EXPECT_NE(dec_set_kind(8, design_code_of_word(2147483647)), nullptr);   // record 8 has one kind whatever the code
}

// The record-6 set kinds carry the records as they stand: dumped, emptied and loaded back, every
// byte returns.
TEST_F(CheckSets, CrackWidthRecordsThroughTheSetKinds) {
  statement("CRWNS ID=1 CW=0.3E-3,0.4E-3 SP=3 PA=T FS=1-4 HS=2");
  statement("CRWNS ID=2 KT=1.3");
  statement("CRWEC ID=5 CW=0.2E-3 K2=0.4 PA=WALL");
  statement("CRWOS ID=6 S0X=0.03 PA=X HS=5-9");
  struct Kind {
    DesignCode code;
    int bytes;
    int count;
  } kinds[] = {{DCOD_NS3473, 92, 2}, {DCOD_EC2, 76, 1}, {DCOD_QVR, 124, 1}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(design_code_word(k.code));
    DecSetKind* kind = dec_set_kind(6, k.code);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->rec_words * 4, k.bytes);
    ASSERT_EQ(kind->count(), k.count);
    std::vector<uint32_t> words;
    kind->dump(words);
    ASSERT_EQ(words.size(), static_cast<std::size_t>(k.count * kind->rec_words));
    kind->load(0, words.data());
    EXPECT_EQ(kind->count(), 0);
    kind->load(k.count, words.data());
    std::vector<uint32_t> again;
    kind->dump(again);
    EXPECT_EQ(again, words);
  }
  EXPECT_FLOAT_EQ(crwns_table()(1).cw[1], 0.0004f);
  EXPECT_EQ(crwns_table()(1).area.hs[0], 2);
  EXPECT_FLOAT_EQ(crwec_table()(1).k2, 0.4f);
  EXPECT_FLOAT_EQ(crwos_table()(1).s0x[0], 0.03f);
}

// A STEP file of a construction stage carries the crack-width sets of the code in force in its
// record 6, the count (4 bytes) and then the records as they stand, and unlike the DEC-file
// also without a CRW design case (here there is none). The record read back from the file and
// loaded into the emptied table gives every byte again.
TEST_F(CheckSets, CrackWidthRecordsThroughAStepFileHeader) {
  struct Code {
    DesignCode code;
    int bytes;
    std::vector<const char*> lines;
  } codes[] = {
      {DCOD_NS3473, 92, {"CRWNS ID=1 CW=0.3E-3,0.4E-3 SP=3 PA=T FS=1-4 HS=2", "CRWNS ID=2 KT=1.3"}},
      {DCOD_EC2, 76, {"CRWEC ID=5 CW=0.2E-3 K2=0.4 PA=WALL", "CRWEC ID=6 CS=0.0003 FS=7"}},
      {DCOD_QVR, 124, {"CRWOS ID=6 S0X=0.03 PA=X HS=5-9", "CRWOS ID=7 KT=1.2,1.4 S0Y=0.02,0.04"}},
  };
  for (const Code& k : codes) {
    SCOPED_TRACE(design_code_word(k.code));
    ini();
    set_D_COD(k.code);
    for (const char* l : k.lines) statement(l);
    DecSetKind* kind = dec_set_kind(6, k.code);
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(kind->rec_words * 4, k.bytes);
    std::vector<uint32_t> sets;
    kind->dump(sets);
    ASSERT_EQ(sets.size(), static_cast<std::size_t>(2 * kind->rec_words));

    step_state_reset();
    STAGE_STATE() = StageState{};
    STAGE_STATE().stage_no = 3;
    statement("STEPFI NF=SETS");
    ktr_test::Captured c = ktr_test::capture_listing([] { STEPFI_CRE(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    const int unit = step_state().unit;
    plat::unit_close(unit);
    std::ifstream in("SETS_3.STEP.new", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(5 * 2880 + 4 + 2 * k.bytes));
    std::vector<uint32_t> rec6(1 + sets.size());
    std::memcpy(rec6.data(), bytes.data() + 5 * 2880, rec6.size() * 4);
    EXPECT_EQ(rec6[0], 2u);
    EXPECT_TRUE(std::equal(sets.begin(), sets.end(), rec6.begin() + 1));

    ini();
    ASSERT_EQ(kind->count(), 0);
    kind->load(static_cast<int>(rec6[0]), rec6.data() + 1);
    std::vector<uint32_t> again;
    kind->dump(again);
    EXPECT_EQ(again, sets);
    std::remove("SETS_3.STEP.new");
  }
  EXPECT_FLOAT_EQ(crwos_table()(2).s0y[1], 0.04f);
  EXPECT_FLOAT_EQ(crwos_table()(2).kt[0], 1.2f);
  step_state_reset();
  STAGE_STATE() = StageState{};
}

// A value too wide for its field prints asterisks in the whole field, and no print line goes
// past column 164: an identity of four digits in I3, ranges of four digits in I3-I3, a limit of
// 1.0E5 m (1.0E8 mm) in F10.3, a membrane stress of 1.0E12 in F10.0.
TEST_F(CheckSets, ValuesTooWideForTheirFieldsPrintAsterisks) {
  struct Case {
    std::vector<const char*> lines;
    std::function<void()> print;
    std::vector<std::string> want;   // the starts of lines, in this order
  } table[] = {
      {{"CRASP ID=1234 SX=1.0E9", "CRASP PRI="},
       [] { CRASP_PRI(); },
       {" Crack spacing data set No.***", "      SX1 =**********"}},
      {{"CRWNS ID=1 CW=1.0E5 FS=1000-2000", "CRWNS PRI="},
       [] { CRWNS_PRI(0); },
       {" NS crackwidth data set No.  1", "      FS =***-***", "      WR1 =**********", "      WR2 =**********"}},
      {{"CRWEC ID=1 CW=1.0E5 HS=1-2000", "CRWEC PRI="},
       [] { CRWEC_PRI(0); },
       {"  EC2-crackwidth data set No.  1", "  HS =  1-***", "  WR1=**********"}},
      {{"CRWOS ID=1 KT=1.0E12", "CRWOS PRI="},
       [] { CRWOS_PRI(0); },
       {" Crackwidth data set No.  1", "      KT1 =**********", "      KT2 =**********"}},
      {{"TIGHT ID=1 MS=1.0E12"},
       [] { TIGHT_PRI(); },
       {" Tightness data set No.  1", "      MST =**********"}},
  };
  for (const Case& k : table) {
    SCOPED_TRACE(k.lines[0]);
    ini();
    for (const char* l : k.lines) statement(l);
    ktr_test::Captured c = ktr_test::capture_listing(k.print);
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    std::size_t at = 0;
    for (const std::string& w : k.want) {
      while (at < c.lines.size() && c.lines[at].compare(0, w.size(), w) != 0) ++at;
      EXPECT_LT(at, c.lines.size()) << w << "\n" << ktr_test::joined(c.lines);
    }
    for (const std::string& l : c.lines) EXPECT_LE(l.size(), 164u) << l;
  }
}

}  // namespace
}  // namespace ktr
