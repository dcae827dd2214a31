// The contact elements: the table from the contact parts' sections, opening and closing by the
// normal stress of a design case's combination (the stress components placed as the R-file's
// RDSTRESS record gives them), the moduli, the MISOSEL cards of the next T-file, and the stops.
#include "program/analysis/analysis_loads.h"
#include "program/analysis/contact.h"
#include "program/analysis/tfile.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/basco.h"
#include "tests/program/analysis/vs_fixture.h"

namespace vs_test {
namespace {

class Contact : public VsTest {
 protected:
  void SetUp() override {
    VsTest::SetUp();
    statement("NONLI FEA=QUO SPA=quonda.exe");
  }
  void TearDown() override {
    celem_reset();
    RFILE_CLO();
    DEPR_ARR().clear();
    BAS_TAB().clear();
    basco_terms().ini();
    fe_test::reset_fe();
    VsTest::TearDown();
  }
  // Solids 1 to `elements` with materials 1, 2, 3, ... (`third` for element 3); part CONT
  // (stress-check axis 1) crosses element 2 twice, first along x, and element 3 along y; part
  // SOFT (axis code 0) crosses element 1. The R-file has solids 1 to 3 with `points` stress
  // points, components in the order yy, xx, xy, xz, yz, and ALC 1 and 2.
  void model(int elements = 3, int third = 3, int points = 8, int kln_elements = 3) {
    auto sec = [](const char* part, int h, int element, std::array<float, 3> axis) {
      Sec s;
      s.part = part;
      s.h = h;
      s.element = element;
      s.kind = 3;
      s.vs = 0;
      s.axes = {axis[0], axis[1], axis[2], 0, 0, 1, 0, 1, 0};
      return s;
    };
    const std::vector<Sec> secs = {sec("CONT", 1, 2, {1, 0, 0}), sec("CONT", 2, 2, {0, 1, 0}), sec("CONT", 3, 3, {0, 1, 0}),
                                   sec("SOFT", 1, 1, {1, 0, 0})};
    std::string t = cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(elements);
    for (int e = 1; e <= elements; ++e) t += element_cards(e, elements, 20, e == 3 ? third : e);
    for (int m = 1; m <= elements; ++m) t += material_cards(m, 1.0e7 * m, 0.2, 2.5, 0, 0);
    build(secs, t + ana_test::iend(), 4);
    PART_TAB()[0].set_wi(9, 1);
    auto c = prepare();
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    std::vector<fe_test::SupModel> sups(1);
    sups[0].elements = kln_elements;
    sups[0].types = std::vector<int>(static_cast<std::size_t>(kln_elements), 20);
    sups[0].stress_points = points;
    sups[0].codes = {2, 1, 4, 5, 6};
    sups[0].cases = fe_test::real_cases(2);
    fe_test::write_model(dir.path() + "/R1.KLN", sups);
    c = lines({"RFILE FNM=R1.KLN", "BASCO ID=1 LF=1.0 OLC=1", "BASCO ID=2 LF=-1.0 OLC=1",
               "BASCO ID=3 LF=1.0 OLC=1 LF=-0.55486 OLC=2", "BASCO ID=4 LF=0.0 OLC=1"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    c = run([] {
      LOADC_CRE("test");
      BASCO_CRE();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    DEPR_ARR().clear();
    for (int comb = 1; comb <= 4; ++comb) {
      DeprEntry d;
      d.w.fill(0);
      d.set_int(100, 4);
      d.set_int(104, comb);
      d.set_int(144, -1);
      DEPR_ARR().push_back(d);
    }
  }
  static float modulus(int m) { return YQ_MODEL().MISO[static_cast<std::size_t>(m - 1)].e; }
  static int update(int idc) {
    int n = -1;
    auto c = ana_test::capture_keeping_units([&] { CELEM_UPD(idc, n); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return n;
  }
};

TEST_F(Contact, TheTableOfTheContactParts) {
  model();
  auto c = run([] { CELEM_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::vector<ContactElement>& t = CELEM_TAB();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].element, 2);
  EXPECT_EQ(t[0].material, 2);
  EXPECT_EQ(t[0].state, 1);
  EXPECT_EQ(t[0].axis, (std::array<float, 3>{1, 0, 0}));   // the first of its two sections
  EXPECT_EQ(t[1].element, 3);
  EXPECT_EQ(t[1].axis, (std::array<float, 3>{0, 1, 0}));
  EXPECT_TRUE(celem_defined());
}

// Element 2 is checked along x, element 3 along y. Summed over the eight points the R-file's
// values give xx = 8000 r + 1976 and yy = 8000 r + 1968 for element 2, yy = 8000 r + 2768
// for element 3 (r the result case).
TEST_F(Contact, OpeningAndClosingWithTheModuli) {
  model();
  auto c = run([] {
    CELEM_CRE();
    GENER_APP();
    LCASE_APP();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Tension opens both: the modulus of each one's material times 1.0E-6.
  EXPECT_EQ(update(1), 2);
  EXPECT_EQ(CELEM_TAB()[0].state, 0);
  EXPECT_EQ(CELEM_TAB()[1].state, 0);
  EXPECT_FLOAT_EQ(modulus(2), 2.0e7f * 1.0e-6f);
  EXPECT_FLOAT_EQ(modulus(3), 3.0e7f * 1.0e-6f);
  EXPECT_FLOAT_EQ(modulus(1), 1.0e7f);
  // An open element in tension stays open and is not counted.
  EXPECT_EQ(update(1), 0);
  // The changed modulus reaches the next T-file through its MISOSEL card.
  c = run([] {
    CELEM_MISO_WRI();
    TFILE_WRI(1);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  std::vector<std::string> misosel;
  for (const std::string& l : dir.lines("T1.FEM"))
    if (l.rfind("MISOSEL", 0) == 0) misosel.push_back(l);
  ASSERT_EQ(misosel.size(), 3u);
  EXPECT_EQ(misosel[0].substr(24, 16), "  0.10000000E+08");
  EXPECT_EQ(misosel[1].substr(24, 16), "  0.20000000E+02");
  EXPECT_EQ(misosel[2].substr(24, 16), "  0.30000000E+02");
  // Compression closes them again, with the modulus back.
  EXPECT_EQ(update(2), 2);
  EXPECT_EQ(CELEM_TAB()[0].state, 1);
  EXPECT_NEAR(modulus(2), 2.0e7f, 2.0e7f * 1e-6f);
  // 9976 - 0.55486 x 17976 > 0 along x (the RDSTRESS places: 9968 - 0.55486 x 17968 < 0 would be yy).
  EXPECT_EQ(update(3), 2);
  EXPECT_EQ(CELEM_TAB()[0].state, 0);
  // A zero normal stress changes nothing.
  EXPECT_EQ(update(4), 0);
}

struct StopCase {
  const char* what;
  int elements, third, points, kln_elements;
  bool update;
  std::vector<std::string> lines;
};

class ContactStop : public Contact, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ContactStop, StopsWithTheirLines) {
  const StopCase& k = GetParam();
  model(k.elements, k.third, k.points, k.kln_elements);
  auto c = run([&] {
    CELEM_CRE();
    if (k.update) {
      int n = 0;
      CELEM_UPD(1, n);
    }
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << ktr_test::joined(c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactStop,
    ::testing::Values(
        StopCase{"two elements of one material", 3, 2, 8, 3, false,
                 {" ***ERROR found concerning Contact Elements (CE)", "    illegal: two CEs refer to the same MISOSEL card:     2",
                  "    legal  : each CE refer to a unique MISOSEL card"}},
        StopCase{"a record shorter than its 8 points", 3, 3, 4, 3, true,
                 {"***ERROR detected in subr. CELEM_UPD", "   loadcase number :      1", "   element number  :      2",
                  "   Message from GRES73, IDGR = RVSTRESS :",
                  "   the record holds    25 words, shorter than its 8 stress points (45 words)"}},
        StopCase{"an element the R-file does not hold", 3, 3, 8, 2, true,
                 {"***ERROR detected in subr. CELEM_UPD", "   loadcase number :      1", "   element number  :      3",
                  "   Message from GRES73, IDGR = RVSTRESS :"}}));

}  // namespace
}  // namespace vs_test
