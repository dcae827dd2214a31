// The General Method's tables: the TAB=DR block in its two layouts (normal-weight and fibre
// concrete) from a hand-made result record and design-section record, the WP block, the
// limit states without response rows, the markers and the short concrete rows; the stop
// without a result file, the closing separator, and TAB=DRV under another design code.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_results.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/concrete_result.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_gm.h"
#include "program/tables/table_request.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

// The first wanted line not found after the previous one ("" when all are there, in order): a
// line matches when it starts with the wanted text, right-trimmed (a blank one: a blank line).
std::string first_missing(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  // The position is kept across the wanted lines, so the search only moves forward; this is what
  // enforces their order.
  std::size_t at = 0;
  for (const std::string& w : want) {
    // For an empty or all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so t
    // becomes empty and asks for a blank line.
    const std::string t = w.substr(0, w.find_last_not_of(' ') + 1);
    // Only the start of a line is compared: leading blanks count, but text after the wanted part
    // goes unnoticed, and lines between two matches are skipped. Tests that need something absent
    // must search for it themselves.
    auto match = [&](const std::string& l) {
      return t.empty() ? l.find_first_not_of(' ') == std::string::npos : l.rfind(t, 0) == 0;
    };
    while (at < lines.size() && !match(lines[at])) ++at;
    if (at == lines.size()) return w.empty() ? "(blank line)" : w;
    // Steps past the matched line, so two equal wanted texts need two separate lines.
    ++at;
  }
  return "";
}

// Stores the bit pattern of the float in a 32-bit word. The index is zero-based for this record
// type, unlike the DresRec overload below.
void put(GmResultRecord& r, int w, float v) { r[static_cast<std::size_t>(w)] = std::bit_cast<std::uint32_t>(v); }
// Copies exactly four bytes without a terminator, so labels are padded to four characters, as in "
// X".
void put4(GmResultRecord& r, int w, const char* s) { std::memcpy(&r[static_cast<std::size_t>(w)], s, 4); }
// Word numbers of this record are one-based: word 11, the first force, lands at index 10.
void put(DresRec& r, int w, float v) { r[static_cast<std::size_t>(w - 1)] = std::bit_cast<std::uint32_t>(v); }

// Fills the global tables and the two records with one loaded section, which the tests then change
// in single words before printing. Expected lines in the tests depend on these numbers, so a
// change here must be carried into them.
class TableGmTest : public ::testing::Test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so it still exists when
  // TearDown closes the result unit.
  ktr_test::WorkDir dir_;
  void SetUp() override {
    // The block is initialised before the tolerances are stored, so that they are set on top of
    // the initial state.
    DEPAR_BLOCK_INI();
    set_D_COD(DCOD_GM);
    DeparBlock& dp = DEPAR_BLOCK();
    dp.set_real(DeparBlock::kTTol, 0.01f);
    dp.set_real(DeparBlock::kZTol, 0.005f);
    SECTION_CUR() = SectionCurRecord::initial();
    SectionCurRecord& s = SECTION_CUR();
    s.set_text(SectionCurRecord::kPart, 8, "DOME");
    s.set_i(SectionCurRecord::kFSection, 5);
    s.set_i(SectionCurRecord::kHSection, 3);
    s.set_f(SectionCurRecord::kThickness, 0.4f);
    s.set_f(SectionCurRecord::kCoords, 1.5f);
    s.set_f(SectionCurRecord::kCoords + 1, -2.25f);
    s.set_f(SectionCurRecord::kCoords + 2, 10.0f);
    // Matches the two bar records stored below at words 43 and 54.
    RLAY_SEC().count = 2;
    key(LS_ULS, "ULS ", -1);
    dres_ = DresRec{};
    // Words 5 and 7 are the water pressures on faces 1 and 2, printed as 10. and 20. in the load
    // line.
    put(dres_, 5, 10.0f);
    put(dres_, 7, 20.0f);
    // N1 to V2 go to words 11 to 18. The tiny N2 tests the cut to zero, and the effects in words
    // 19 to 26 stay zero here.
    const float forces[8] = {300.0f, 0.0004f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 8; ++k) put(dres_, 11 + k, forces[k]);
    // The first six go to words 40 to 45, the two transverse shear strains to words 38 and 39,
    // ahead of them. The table prints them times 1000, so 0.001 appears as 1.000.
    const float strains[8] = {0.001f, 0.0f, 0.0f, 0.002f, 0.0f, 0.0f, 0.0005f, 0.0f};  // e1 .. k12, g13, g23
    for (int k = 0; k < 6; ++k) put(dres_, 40 + k, strains[k]);
    put(dres_, 38, strains[6]);
    put(dres_, 39, strains[7]);
    // Whatever is not set below stays zero, including words 22 to 35, the tension rows of face 1
    // and of the inner layers.
    res_.fill(0u);
    // Face 1 compressed beyond its strength, the inner layers not compressed (URsig 0), face 2
    // at 0.5; tension: face 2 at 0.4.
    const float c1[7] = {-0.2f, 0.0f, 0.0f, -3.5f, -30000.0f, -29820.0f, 1.006f};
    // A concrete row takes seven words: 3-coordinate, alfa, theta, strain, stress, strength and
    // utilization. The compression rows therefore start at words 1, 8 and 15.
    const float c3[7] = {0.2f, 90.0f, 0.0f, -0.5f, -10000.0f, -20000.0f, 0.5f};
    // In a tension row the utilization compares strains, not stresses: 4.0 / 10.0 = 0.4.
    const float t3[7] = {0.2f, 0.0f, 0.0f, 1000.0f, 4.0f, 10.0f, 0.4f};
    for (int k = 0; k < 7; ++k) {
      put(res_, 1 + k, c1[k]);
      // The inner row gets a strain of -0.1 and nothing else; its zero utilization is what
      // shortens or drops the row.
      put(res_, 8 + k, k == 3 ? -0.1f : 0.0f);
      put(res_, 15 + k, c3[k]);
      put(res_, 36 + k, t3[k]);
    }
    // Area, 3-coordinate, alfa, strain, the average, ftc and tau stresses, their total, the
    // strength and the utilization. The total is the sum of the three: 420000 + 12000 + 3000 =
    // 435000. The two utilizations sit on either side of the marking limit.
    const float bar1[10] = {0.00113f, -0.15f, 0.0f, 2.1f, 420000.0f, 12000.0f, 3000.0f, 435000.0f, 434783.0f, 1.005f};
    const float bar2[10] = {0.00113f, 0.15f, 90.0f, 2.3f, 434783.0f, 2000.0f, 0.0f, 436783.0f, 434200.0f, 1.006f};
    // A bar takes eleven words, a label and ten values, so the second bar starts at 43 + 11 = 54.
    put4(res_, 43, "   X");
    put4(res_, 54, "   Y");
    for (int k = 0; k < 10; ++k) {
      put(res_, 44 + k, bar1[k]);
      put(res_, 55 + k, bar2[k]);
    }
    put4(res_, 403, "  S1");
    // Nine values, one fewer than a bar: a stirrup has no angle, and its alfa column prints "-".
    // Here 240000 + 5000 - 1000 = 244000, and 244000 / 434783 = 0.561.
    const float st[9] = {0.002f, 0.05f, 1.2f, 240000.0f, 5000.0f, -1000.0f, 244000.0f, 434783.0f, 0.561f};
    for (int k = 0; k < 9; ++k) put(res_, 404 + k, st[k]);
  }
  // The tables and settings are global and outlive the test, so they are put back here; otherwise
  // the next test would start with this section's case, layers and design code.
  void TearDown() override {
    plat::unit_close(RES_UNIT);
    DEPR_ARR().clear();
    RLAY_SEC().count = 0;
    design_counts() = {};
    TABLE_PART_CUR() = TablePartCur{};
    TABLE_CUR() = TableRequest{};
    DEPAR_BLOCK_INI();
    set_D_COD(DCOD_NS3473);
  }
  // Replaces the whole case list by one entry, so design case 1 in block() is always this one. A
  // negative phase leaves the PHA part out of the load line. The text must fill its four
  // characters.
  void key(int ls, const char* text, int phase) {
    DeprEntry e = DeprEntry::blank();
    e.set_field(0, 9, "ILC1     ");
    e.set_field(124, 4, text);
    e.set_int(132, ls);
    e.set_int(144, phase);
    DEPR_ARR() = {e};
  }
  // Prints design case 1 from the records as they stand at the call, so a test changes them first.
  // With gr true the block has the TAB=GM layout, with false the fibre concrete one. The decimals
  // apply to the forces: N1 prints as 300 with 0 and as 300.000 with 3.
  ktr_test::Captured block(bool gr, int decimals = 0) {
    return ktr_test::capture_listing([&] { gm_table_block(1, dres_, res_, gr, decimals); });
  }
  DresRec dres_{};
  GmResultRecord res_{};
};

constexpr const char* kSection = "Shell Section : Part=DOME  FS=5  HS=3  XC=1.500   YC=-2.250   ZC=10.000";
// "Load : " key, "  Limit State : " and the first three characters, then from column 48 the
// water pressures F6.0 and F10.0.
constexpr const char* kLoad = "Load : ILC1       Limit State : ULS            W-press. face 1,2 :   10.       20.";
// Heads both the rebar and the stirrup rows of the TAB=GM layout; the fibre layout has a shorter
// heading without the separate stress parts.
constexpr const char* kRebarHead =
    "case      id       area   3-coord      alfa   eps-ave   sig-ave   sig-ftc   sig-tau   sig-tot    sig-ru       URr";

// With all eight effects zero there is no split into load effect and total, so each result row
// carries the label LE.
TEST_F(TableGmTest, NormalWeightLayoutWithoutEffects) {
  auto c = block(true);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(first_missing(
      c.lines,
      {"Detailed analysis response :   TABLE TAB=GM", kSection,
       "Dimensions     :            thic       t11       t12       t21       t22",
       "                           0.400     0.000     0.000     0.000     0.000",
       "Thickness tolerance  :     0.010        Rebar position tolerance : 0.005", kLoad, "LE=load effect",
       "Forces&moments :     N1        N2       N12        M1        M2       M12        V1        V2",
       // N2 = 0.0004 is below 0.001: 0.
       "LE                  300         0         0        20         0         0         0         0", "",
       "Response*1000  :   eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23",
       "LE                1.000     0.000     0.000     2.000     0.000     0.000     0.500     0.000", "",
       "Design Code : General Method (MCFT)", "Concrete average compressive stresses",
       "case            3-coord      alfa     theta     eps-c    sig-c    sig-cu       URc",
       // URsig 1.006: "**" in columns 86 and 87; the inner row with URsig 0 ends after sigma-c.
       "LE    face 1     -0.200     0.000     0.000    -3.500   -30000.   -29820.     1.006  **",
       "LE                0.000     0.000     0.000    -0.100        0.",
       "LE    face 2      0.200    90.000     0.000    -0.500   -10000.   -20000.     0.500", "",
       "Rebar layers - average and crack stress", kRebarHead,
       // URsig 1.005 unmarked, 1.006 "**" in columns 115 and 116.
       "LE         X   0.001130    -0.150     0.000     2.100   420000.    12000.     3000.   435000.   434783.     1.005",
       "LE         Y   0.001130     0.150    90.000     2.300   434783.     2000.        0.   436783.   434200.     1.006 **",
       "", "Stirrup stress", kRebarHead,
       "LE         S1  0.002000     0.050         -     1.200   240000.     5000.    -1000.   244000.   434783.     0.561"}), "")
      << ktr_test::joined(c.lines);
  // The load line does not trip this search, since "W-press" has a hyphen after the W.
  for (const std::string& l : c.lines) EXPECT_EQ(l.find("WP"), std::string::npos) << l;
}

TEST_F(TableGmTest, EffectsMakeTheWpBlock) {
  // The middle case has all eight effects at 1.0 and still no block, so the effects are judged one
  // by one, not by their sum, and 1.0 itself is not enough. The last case shows that the size
  // counts, not the sign.
  struct Case {
    float n1_effect, others;
    bool wp;
  } cases[] = {{1.5f, 0.0f, true}, {1.0f, 1.0f, false}, {-1.5f, 0.0f, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n1_effect);
    put(dres_, 19, k.n1_effect);
    // The record is kept between the passes, so the other seven effects are written anew each
    // time.
    for (int w = 20; w <= 26; ++w) put(dres_, w, k.others);
    auto c = block(true, 3);
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    if (!k.wp) {
      for (const std::string& l : c.lines) EXPECT_NE(l.rfind("TE", 0), 0u) << l;
      continue;
    }
    plat::Line wp, te;
    wp << plat::A("WP") << plat::X(11) << plat::F(10, 3, k.n1_effect);
    // The total is load effect plus water effect: 300 + 1.5 gives 301.500, and 300 - 1.5 gives
    // 298.500.
    te << plat::A("TE") << plat::X(11) << plat::F(10, 3, 300.0f + k.n1_effect);
    // Once the block is there, the strains, concrete, bars and stirrups below it are labelled TE
    // instead of LE.
    EXPECT_EQ(first_missing(
        c.lines, {"LE=load effect", "WP=effect of water pressure in cracks (N,M) and/or haunches (V)", "TE = total effect",
                  "Forces&moments :     N1        N2       N12        M1        M2       M12        V1        V2",
                  "LE              300.000     0.000     0.000    20.000     0.000     0.000     0.000     0.000",
                  wp.str() + "     0.000     0.000     0.000     0.000     0.000     0.000     0.000",
                  te.str() + "     0.000     0.000    20.000     0.000     0.000     0.000     0.000",
                  "TE                1.000", "TE    face 1", "TE         X", "TE         S1"}), "")
        << ktr_test::joined(c.lines);
  }
}

TEST_F(TableGmTest, LimitStatesWithoutResponseRows) {
  // A CRW case: no tolerance line, no response rows, no concrete block; the bars and stirrups.
  key(LS_CRW, "CRW ", 30);
  auto c = block(true);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // The phase text uses up the blanks after the limit state, so only one is left before the water
  // pressures, which keep their column 48.
  EXPECT_EQ(first_missing(c.lines, {"Load : ILC1       PHA :  30  Limit State : CRW W-press. face 1,2 :   10.       20.",
                                           "LE=load effect", "Design Code : General Method (MCFT)",
                                           "Rebar layers - average and crack stress", "Stirrup stress"}), "")
      << ktr_test::joined(c.lines);
  // first_missing passes over lines it was not asked for, so the left-out parts need a search of
  // their own.
  for (const std::string& l : c.lines) {
    EXPECT_EQ(l.find("Thickness tolerance"), std::string::npos);
    EXPECT_EQ(l.find("Response*1000"), std::string::npos);
    EXPECT_EQ(l.find("compressive"), std::string::npos);
  }
}

// Here the rows are labelled TE even though no effect is set, and a block of tensile strains
// follows the compressive stresses.
TEST_F(TableGmTest, FibreConcreteLayout) {
  auto c = block(false);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(first_missing(
      c.lines,
      {"Detailed section analysis response :   TABLE TAB=DR", kSection, kLoad, "", "TE = total effect",
       "Forces&moments :     N1        N2       N12        M1        M2       M12        V1        V2",
       "TE                  300         0         0        20         0         0         0         0", "",
       "Response*1000  :   eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23",
       "TE                1.000     0.000     0.000     2.000     0.000     0.000", "",
       "Design Code : General Method (MCFT)", "Fibre reinforced concrete compressive stresses",
       "case            3-coord      alfa     theta     eps-c    sig-c    sig-cu       URc",
       "TE    face 1     -0.200     0.000     0.000    -3.500   -30000.   -29820.     1.006  **",
       "TE    face 2      0.200    90.000     0.000    -0.500   -10000.   -20000.     0.500",
       "Fibre reinforced concrete tensile strains",
       "case            3-coord      alfa     theta     sig-c    eps-c    eps-cu       URc",
       "TE    face 2      0.200     0.000     0.000  1000.000     4.000    10.000     0.400", "", "Rebar layer stresses",
       "case      id       area   3-coord      alfa       eps       sig    sig-ru       URr",
       "TE         X   0.001130    -0.150     0.000     2.100   420000.   434783.     1.005",
       "TE         Y   0.001130     0.150    90.000     2.300   434783.   434200.     1.006  **", "", "Stirrup stress",
       "TE         S1  0.002000     0.050         -     1.200   240000.   434783.     0.561"}), "")
      << ktr_test::joined(c.lines);
  // The inner compression row (URsig 0, eps-c -0.1) and the empty tension rows are left out.
  int tension_rows = 0;
  for (const std::string& l : c.lines) {
    EXPECT_EQ(l.find("-0.100"), std::string::npos) << l;
    // Compression and tension rows start alike; the stress 1000.000 is found only in the tension
    // row of face 2.
    tension_rows += l.rfind("TE    face", 0) == 0 && l.find("1000.000") != std::string::npos;
  }
  EXPECT_EQ(tension_rows, 1);
  // Without a stirrup id (four zero bytes) no stirrup lines.
  put(res_, 403, 0.0f);
  // The block is printed again because c still holds the listing with the stirrup.
  c = block(false);
  for (const std::string& l : c.lines) EXPECT_EQ(l.find("Stirrup"), std::string::npos) << l;
}

TEST_F(TableGmTest, ANeverWrittenRecordPrintsZerosWithBlankLabels) {
  // An SLS case has no record of the General Method: it reads as zeros, its labels as blanks.
  key(LS_SLS, "SLS ", -1);
  // Only the result record is cleared; the forces and strains of the section record stay as SetUp
  // left them.
  res_.fill(0u);
  auto c = block(true);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(first_missing(c.lines, {"Load : ILC1       Limit State : SLS", "LE    face 1      0.000     0.000     0.000     0.000        0.",
                                    "LE             0.000000     0.000     0.000     0.000        0.",
                                    "LE             0.000000     0.000         -     0.000        0."}),
            "")
      << ktr_test::joined(c.lines);
  // The labels are four zero bytes in the record; copied as they are, they would put NUL
  // characters into the listing.
  for (const std::string& l : c.lines) EXPECT_EQ(l.find('\0'), std::string::npos);
}

TEST_F(TableGmTest, NoResultFileStopsBeforeAnyLine) {
  plat::unit_close(RES_UNIT);
  // The range holds one section, F 5 and H 3, so the stop cannot be put down to an empty range.
  TABLE_PART_SET("DOME", 5, 5, 3, 3, TABLE_CUR());
  auto c = ktr_test::capture_listing([] {
    int ireq = 0;
    TABLE_GM(ireq);
  });
  // Status 1 is the stop; the runs that return normally give -1.
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(first_missing(c.lines, {"***ERROR: TABLE TAB=GM is ordered but no GM-result-file is available",
                                           "          because an old DEC-file is attached",
                                           "          Hint: make a new DEC-file if GM-results are wanted"}), "")
      << ktr_test::joined(c.lines);
  // Both table titles start with "Detailed", so this shows that no block was begun.
  for (const std::string& l : c.lines) EXPECT_EQ(l.find("Detailed"), std::string::npos);
}

TEST_F(TableGmTest, EmptyRangesAndOtherCodes) {
  // An empty F range: TAB=DR ends with the separator only.
  ASSERT_EQ(OPEN_DA(RES_UNIT, "DUM", "UNFORMATTED", "SCRATCH", GM_RESULT_WORDS), 0);
  // F runs from 5 to 4, so no section is visited. The scratch file opened above is needed, as
  // without it TABLE_GM stops with the error instead.
  TABLE_PART_SET("DOME", 5, 4, 3, 3, TABLE_CUR());
  auto c = ktr_test::capture_listing([] {
    int ireq = 0;
    TABLE_GM(ireq);
  }, false);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(first_missing(c.lines, {"--------------"}), "") << ktr_test::joined(c.lines);
  // TAB=DRV under another design code prints nothing at all, not even a separator.
  set_D_COD(DCOD_NS3473);
  // The range holds a section again, so the silence below comes from the design code and not from
  // an empty range.
  TABLE_PART_SET("DOME", 5, 5, 3, 3, TABLE_CUR());
  c = ktr_test::capture_listing([] {
    int ireq = 0;
    TABLE_GV(ireq);
  });
  ASSERT_EQ(c.status, -1);
  for (const std::string& l : c.lines) EXPECT_EQ(l.find("---"), std::string::npos) << l;
}

}  // namespace
}  // namespace ktr
