// MODEL_PRE on an OLC-file of variable-stiffness sections and a T-file of shells: the element
// table, the node thicknesses, the element and material cards, the elastic MORSSEL decks, the
// stress points of the sandwich elements, MORSE_UPD at the decks' own records, and the stops.
#include <cmath>

#include "program/feresults/fe_cards.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/common/rlay_sec.h"
#include "tests/program/analysis/vs_fixture.h"

namespace vs_test {
namespace {

// The model of most tests: part WALL, F 1, H 1 to 9. H 1 has no section, so design section n is
// OLC section n + 1. Element 1 (8-node) carries four sections, element 2 (6-node) one, element
// 3 (8-node) two, element 4 is a sandwich element of the T-file with a MORSSEL deck of its own,
// element 5 has no section.
std::vector<Sec> wall() {
  std::vector<Sec> s(1);
  s[0].blank = true;
  const float t1[4] = {0.2f, 0.3f, 0.4f, 0.5f};
  const float sg[4] = {1.0f, -1.0f, 1.0f, 1.0f};
  for (int k = 0; k < 4; ++k) {
    Sec x;
    x.h = 2 + k;
    x.element = 1;
    x.t = t1[k];
    x.sign = sg[k];
    x.u = k + 1;
    s.push_back(x);
  }
  Sec six;
  six.h = 6;
  six.element = 2;
  six.kind = 8;
  six.sign = -1.0f;
  six.u = 2;
  s.push_back(six);
  for (int k = 0; k < 2; ++k) {
    Sec x;
    x.h = 7 + k;
    x.element = 3;
    x.t = k == 0 ? 0.25f : 0.35f;
    x.u = 3;
    s.push_back(x);
  }
  Sec own;
  own.h = 9;
  own.element = 4;
  own.kind = 9;
  own.t = 0.4f;
  s.push_back(own);
  return s;
}

std::string own_deck() {
  std::vector<double> v(72, 0.0);
  v[0] = 9;
  for (int f : {9, 30, 51}) v[static_cast<std::size_t>(f - 1)] = 5.0e6;
  return cards("MORSSEL", v);
}

std::string wall_tfile() {
  std::string t = cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(5);
  const int types[5] = {28, 26, 28, 29, 28}, mats[5] = {1, 2, 1, 9, 2};
  for (int e = 1; e <= 5; ++e) t += element_cards(e, 5, types[e - 1], mats[e - 1]);
  t += material_cards(1, 3.0e7, 0.2, 2.5, 1.0e-5, 7.0) + material_cards(2, 2.0e7, 0.0, 2.4, 2.0e-5, 8.0) +
       material_cards(9, 1.0e7, 0.1, 0.0, 0.0, 0.0) + own_deck();
  return t + ana_test::iend();
}

class ModelPre : public VsTest {
 protected:
  void SetUp() override {
    VsTest::SetUp();
    statement("NONLI FEA=QUO NSR=2 SPA=quonda.exe");
  }
  // Word w of stress point p of a section record.
  static std::uint32_t pw(const GsecRec& g, int p, int w) { return g.w[static_cast<std::size_t>(GsecRec::POINTS + 23 * (p - 1) + w - 2)]; }
  static float pf(const GsecRec& g, int p, int w) {
    float v;
    const std::uint32_t u = pw(g, p, w);
    std::memcpy(&v, &u, 4);
    return v;
  }
  // Field n (1..72) of the deck that starts at record r.
  static double deck(int r, int n) { return field(CARD_MORSE, r + (n - 1) / 4, (n - 1) % 4 + 1); }
};

// The thickness at the eight nodes from the four values at the 2 x 2 Gauss points (in the
// order (-p,-p), (p,-p), (-p,p), (p,p)): the bilinear function through them.
double bilinear(const float t[4], double xi, double eta) {
  const double r = xi * std::sqrt(3.0), s = eta * std::sqrt(3.0);
  const double rg[4] = {-1, 1, -1, 1}, sg[4] = {-1, -1, 1, 1};
  double v = 0;
  for (int g = 0; g < 4; ++g) v += t[g] * (1 + r * rg[g]) * (1 + s * sg[g]) / 4;
  return v;
}

TEST_F(ModelPre, ElementTableThicknessesCardsAndDecks) {
  build(wall(), wall_tfile());
  const std::string gelmt2 = card_text(CARD_GELMT, 2);
  auto c = prepare();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const AnalysisModel& m = analysis_model();
  // Design section n is OLC section n + 1 (the mend: through the design-section block).
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(analysis_section_olc(n), n + 1);
  const std::array<std::array<int, 6>, 5> want = {{{9, 4, 1, 2, 3, 4}, {10, 1, 5, 0, 0, 0}, {9, 2, 6, 7, 0, 0}, {9, 1, 8, 0, 0, 0}, {}}};
  for (int e = 1; e <= 5; ++e)
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(nl_elm(w, e), want[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(w - 1)]) << e << " " << w;
  EXPECT_EQ(m.shell_elements, 3);
  EXPECT_EQ(m.solid_elements, 0);

  // Node thicknesses: the four Gauss-point values extrapolated; one to three sections: the first.
  const float t4[4] = {0.2f, 0.3f, 0.4f, 0.5f};
  const double nodes[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(m.NL_THI[static_cast<std::size_t>(k)], bilinear(t4, nodes[k][0], nodes[k][1]), 2e-7) << k;
    EXPECT_FLOAT_EQ(m.NL_THI[static_cast<std::size_t>(8 + k)], 0.3f);
    EXPECT_FLOAT_EQ(m.NL_THI[static_cast<std::size_t>(16 + k)], 0.25f);
    EXPECT_FLOAT_EQ(m.NL_THI[static_cast<std::size_t>(24 + k)], 0.4f);
    EXPECT_FLOAT_EQ(m.NL_THI[static_cast<std::size_t>(32 + k)], 0.0f);
  }

  // Types 28 -> 29 and 26 -> 27; a sandwich (29) and an element without a section keep theirs.
  const int types[5] = {29, 27, 29, 29, 28};
  for (int e = 1; e <= 5; ++e) EXPECT_EQ(field(CARD_GELMT, m.GELMT_INDX[static_cast<std::size_t>(e - 1)], 3), types[e - 1]) << e;
  std::string g2 = card_text(CARD_GELMT, 2);
  EXPECT_EQ(g2.substr(0, 40) + g2.substr(56), gelmt2.substr(0, 40) + gelmt2.substr(56));
  // New materials after the highest of the T-file (9), in element order.
  const int mats[5] = {10, 11, 12, 9, 2};
  for (int e = 1; e <= 5; ++e) EXPECT_EQ(field(CARD_GELRE, m.GELRE_INDX[static_cast<std::size_t>(e - 1)], 2), mats[e - 1]) << e;

  // The decks follow the T-file's own deck (records 1-18), which stays as it was.
  ASSERT_EQ(card_count(CARD_MORSE), 18 + 3 * 18);
  EXPECT_EQ(card_text(CARD_MORSE, 1), ana_test::c72(ana_test::raw_lines(own_deck())[0]));
  EXPECT_EQ(MORSE_DECK_START(1, 1), 19);
  EXPECT_EQ(MORSE_DECK_START(2, 2), 37);
  EXPECT_EQ(MORSE_DECK_START(3, 3), 55);
  EXPECT_EQ(MORSE_DECK_START(4, 4), 0);
  for (int r = 19; r <= 72; ++r) {
    const std::string k = card_text(CARD_MORSE, r);
    EXPECT_EQ(k.substr(0, 8), (r - 19) % 18 == 0 ? "MORSSEL " : "        ") << r;
  }
  // Element 1, material 1 (E 3.0E7, nu 0.2): D = E / 0.96, G = 0.8 x 0.5 x D.
  struct Want {
    int start, material, olc;
    double d, nu, m3, m4, m5;
  };
  for (const Want& w : {Want{19, 10, 2, 31250000.0, 0.2, 2.5, 1.0e-5, 7.0}, Want{37, 11, 6, 2.0e7, 0.0, 2.4, 2.0e-5, 8.0}}) {
    EXPECT_EQ(deck(w.start, 1), w.material);
    const GsecRec g = section(w.olc);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(deck(w.start, 2 + k), g.wf(1498 + k), 1e-7 * (1.0 + k));
    EXPECT_NEAR(deck(w.start, 5), w.m3, 1e-6);
    EXPECT_EQ(deck(w.start, 6), 3.0);
    const double g_mod = (1.0 - w.nu) * 0.5 * w.d;
    for (int f : {7, 28, 49}) {
      std::array<double, 21> layer{};
      layer[0] = 33.333333;
      layer[2] = w.d;           // C11
      layer[3] = w.nu * w.d;    // C21
      layer[4] = w.d;           // C22
      layer[7] = 0.5 * w.d;     // C33
      layer[11] = g_mod;        // C44
      layer[16] = g_mod;        // C55
      layer[17] = layer[18] = w.m4;
      layer[19] = layer[20] = w.m5;
      for (int j = 0; j < 21; ++j)
        EXPECT_NEAR(deck(w.start, f + j), layer[static_cast<std::size_t>(j)], 1e-7 * std::max(1.0, std::fabs(layer[static_cast<std::size_t>(j)])))
            << w.start << " field " << f + j;
    }
    for (int f = 70; f <= 72; ++f) EXPECT_EQ(deck(w.start, f), 0.0);
  }
  EXPECT_EQ(card_text(CARD_MORSE, 20).substr(40, 32), "  0.33333333E+02  0.00000000E+00");
}

TEST_F(ModelPre, StressPointsOfTheSandwichElements) {
  build(wall(), wall_tfile());
  auto c = prepare();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  auto check = [&](int olc_no, int kind, int count, int group, int stride, float force, double tol, int u, float t, float s) {
    const GsecRec g = section(olc_no);
    EXPECT_EQ(g.wi(85), kind) << olc_no;
    EXPECT_EQ(g.wi(86), count) << olc_no;
    const float a = t / 3.0f;
    int p = 0;
    for (int gp = 1; gp <= group; ++gp)
      for (int k = 1; k <= 6; ++k) {
        ++p;
        EXPECT_EQ(pw(g, p, 1), static_cast<std::uint32_t>(7000 + g.wi(15))) << olc_no << " " << p;
        EXPECT_EQ(pw(g, p, 2), 8u);
        EXPECT_EQ(static_cast<int>(pw(g, p, 3)), (group == 1 ? u : gp) + stride * (k - 1)) << olc_no << " " << p;
        EXPECT_NEAR(pf(g, p, 4), force * a, 1e-7) << olc_no << " " << p;
        // The moment weight over the force weight places the point at -(2/3) s c_k t.
        const double ratio = pf(g, p, 5) / pf(g, p, 4), z = -(2.0 / 3.0) * s * SANDWICH_POINTS[static_cast<std::size_t>(k - 1)] * t;
        EXPECT_NEAR(ratio, z, tol * std::fabs(z)) << olc_no << " " << p;
        for (int w = 6; w <= 14; ++w) {
          EXPECT_EQ(pw(g, p, w), point_word(Sec{}, 1, w));
          EXPECT_EQ(pw(g, p, w + 9), point_word(Sec{}, 1, w));   // the second set is the first
        }
      }
    for (int q = count + 1; q <= GENERATED_POINTS; ++q)
      for (int w = 1; w <= 23; ++w) EXPECT_EQ(pw(g, q, w), static_cast<std::uint32_t>(100 * q + w)) << olc_no << " point " << q;
  };
  // Four sections: six points each, following the section's own first result point.
  const float t4[4] = {0.2f, 0.3f, 0.4f, 0.5f}, s4[4] = {1, -1, 1, 1};
  for (int k = 0; k < 4; ++k) check(2 + k, 9, 6, 1, 4, 0.5f, 1e-6, k + 1, t4[k], s4[k]);
  // One 6-node section: 18 points, weights 0.1667 and -0.333 as written (0.2 % from the exact).
  check(6, 10, 18, 3, 3, 0.1667f, 2e-3, 0, 0.3f, -1.0f);
  // Two sections on an 8-node element: the first gets 24 points, the second stays.
  check(7, 9, 24, 4, 4, 0.125f, 1e-6, 0, 0.25f, 1.0f);
  for (int olc_no : {8, 9}) {
    const GsecRec g = section(olc_no);
    EXPECT_EQ(g.wi(86), GENERATED_POINTS);
    EXPECT_EQ(g.wi(85), olc_no == 8 ? 7 : 9);
    EXPECT_EQ(pw(g, 1, 3), olc_no == 8 ? 3u : 1u);
  }
  // OLC section 1, which no design section names, is untouched.
  EXPECT_EQ(section(1).wi(1), 0);
}

TEST_F(ModelPre, TheShearFactorChangesOnlyTheShearTerms) {
  statement("NONLI FEA=QUO NSR=2 SSF=2.0 SPA=quonda.exe");
  build(wall(), wall_tfile());
  auto c = prepare();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double d = 2.0e7;   // element 2: E 2.0E7, nu 0
  for (int f : {7, 28, 49}) {
    EXPECT_DOUBLE_EQ(deck(37, f + 2), d);
    EXPECT_DOUBLE_EQ(deck(37, f + 3), 0.0);
    EXPECT_DOUBLE_EQ(deck(37, f + 7), d / 2);
    EXPECT_DOUBLE_EQ(deck(37, f + 11), 2.0 * d / 2);
    EXPECT_DOUBLE_EQ(deck(37, f + 16), 2.0 * d / 2);
  }
}

// MORSE_UPD writes the mean layered stiffness of each element's sections into its own deck;
// the T-file's deck and the sandwich element of the T-file are left alone.
TEST_F(ModelPre, TheIterationWritesEachDeckWhereItWasMade) {
  build(wall(), wall_tfile());
  auto c = prepare();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int s = 1; s <= 8; ++s) {
    GET_DSEC(s, "test");
    double t[20];
    for (int k = 0; k < 20; ++k) t[k] = 100.0 * s + k + 1;
    std::memcpy(&SECTION_CUR().w[SectionCurRecord::kStiffness], t, sizeof t);
    PUT_DSEC(s, "test");
  }
  double d[20];
  DMATR_ELE(1, d);
  for (int k = 0; k < 20; ++k) EXPECT_DOUBLE_EQ(d[k], 250.0 + k + 1);
  std::vector<std::string> before;
  for (int r = 1; r <= card_count(CARD_MORSE); ++r) before.push_back(card_text(CARD_MORSE, r));
  c = run([] { MORSE_UPD(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int r = 1; r <= 18; ++r) EXPECT_EQ(card_text(CARD_MORSE, r), before[static_cast<std::size_t>(r - 1)]) << r;
  const std::array<std::pair<int, double>, 3> decks = {{{19, 250.0}, {37, 500.0}, {55, 650.0}}};
  for (const auto& [start, base] : decks)
    for (int n = 1; n <= 72; ++n) {
      int term = 0;
      for (int l = 0; l < 3; ++l)
        if (n >= 9 + 21 * l && n <= 14 + 21 * l) term = 6 * l + n - 8 - 21 * l;
      if (term > 0) {
        EXPECT_DOUBLE_EQ(deck(start, n), base + term) << start << " " << n;
      } else {
        const int r = start + (n - 1) / 4;
        const Card was = Card::from_line(before[static_cast<std::size_t>(r - 1)]);
        double v = 0;
        ASSERT_TRUE(was.field((n - 1) % 4 + 1, v));
        EXPECT_DOUBLE_EQ(deck(start, n), v) << start << " " << n;
      }
    }
}

// The stops of the model preparation, each with its lines.
struct ModelPreStopCase {
  const char* what;
  std::vector<Sec> secs;
  std::string tfile;
  std::vector<std::string> lines;
  int fifth = 0;   // OLC section moved to element 1 after the file's own checks
};

Sec one(int h, int element, int kind, int vs = 1) {
  Sec s;
  s.h = h;
  s.element = element;
  s.kind = kind;
  s.vs = vs;
  return s;
}

std::string two_shells(int material2 = 1) {
  return cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(2) + element_cards(1, 2, 28, 1) +
         element_cards(2, 2, 28, material2) + material_cards(1, 3.0e7, 0.2, 2.5, 0, 0);
}

std::vector<ModelPreStopCase> stop_cases() {
  std::vector<Sec> five;
  for (int h = 1; h <= 5; ++h) five.push_back(one(h, h < 5 ? 1 : 2, 7));
  return {
      {"another kind", {one(1, 1, 5)}, two_shells() + ana_test::iend(),
       {"***ERROR found in OLC-file", "   illegal variable stiffness element found",
        "   must be either 8- or 6-nodes shell elements", "    Part :WALL      FS=   1  HS=   1  TYP=shell-4"}},
      {"a fifth section", five, two_shells() + ana_test::iend(),
       {"***ERROR found in OLC-file", "   more than 4 sections was found in element No. :   101",
        "   section No. 5 : Part :WALL      FS=   1  HS=   5", "   SEC,ETYP,NSE    5   7   5"},
       5},
      {"no variable stiffness", {one(1, 1, 7, 0)}, two_shells() + ana_test::iend(),
       {"***ERROR : a variable stiffness FEM-analysis is defined in the NONLI statement",
        "           but no variable stiffness elements are found in OLC-file",
        "           Variable Stiffness elements are defined by SHSEC ... ET=VS"}},
      {"an element beyond the T-file", {one(1, 3, 7)}, two_shells() + ana_test::iend(),
       {"***ERROR found in OLC-file",
        "   the FE element No.        3 of a variable stiffness section is outside 1 -        2, the elements of the T-file",
        "    Part :WALL      FS=   1  HS=   1"}},
      // The last MISOSEL record has no continuation card: the odd last record is not read.
      {"a material without its values", {one(1, 2, 7)}, two_shells(2) + cards("MISOSEL", {2, 2.0e7, 0, 0}) + ana_test::iend(),
       {" ***ERROR : material No.        2 of element No.        2 (a variable stiffness shell) has no MISOSEL card on the T-file"}},
  };
}

class ModelPreStop : public ModelPre, public ::testing::WithParamInterface<ModelPreStopCase> {};

TEST_P(ModelPreStop, StopsNamingTheSectionOrElement) {
  const int fifth = GetParam().fifth;
  build(GetParam().secs, GetParam().tfile, 1, [fifth] {
    if (fifth == 0) return;
    GET_GSEC_SEC(fifth, "test");
    olc().gsec.set_wi(15, 1);
    olc().gsec.set_wi(25, 101);
    PUT_GSEC(fifth, "test");
  });
  auto c = prepare();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, GetParam().lines)) << ktr_test::joined(c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, ModelPreStop, ::testing::ValuesIn(stop_cases()));

Sec one_solid(int h) {
  Sec s;
  s.h = h;
  s.kind = 3;
  return s;
}

// Sections on 20-node solids are counted one by one and leave the element table alone.
TEST_F(ModelPre, SolidSectionsAreCountedPerSection) {
  build({one_solid(1), one_solid(2)}, cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(1) + element_cards(1, 1, 20, 1) +
                                          material_cards(1, 3.0e7, 0.2, 2.5, 0, 0) + ana_test::iend());
  auto c = prepare();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(analysis_model().solid_elements, 2);
  EXPECT_EQ(analysis_model().shell_elements, 0);
  EXPECT_EQ(nl_elm(1, 1), 0);
  EXPECT_EQ(card_count(CARD_MORSE), 0);
}

}  // namespace
}  // namespace vs_test

namespace vs_test {
namespace {

// LAYER_COO: the BEISTE values of a section, linear through its thickness, at the middle of
// each concrete slice and at the rebar and tendon layers.
class LayerCoo : public ::testing::Test {
 protected:
  void SetUp() override {
    THST().assign(2 * THST_WORDS, 0.0f);
    olc().gsec.make_blank();
    olc().gsec.set_wf(1481, 0.4f);
    RLAY_SEC().rec.assign(31, RlayRec{});
    TLAY_SEC().rec.assign(1, TlayRec{});
  }
  void TearDown() override {
    THST().clear();
    RLAY_SEC() = RlaySec{};
    TLAY_SEC() = TlaySec{};
    DEPAR_BLOCK_INI();
  }
  void layers(std::vector<float> rebar, std::vector<float> tendon) {
    RLAY_SEC().count = static_cast<int>(rebar.size());
    for (std::size_t k = 0; k < rebar.size(); ++k) RLAY_SEC().rec[k].set_f(RlayRec::kX3, rebar[k]);
    TLAY_SEC().count = static_cast<int>(tendon.size());
    for (std::size_t k = 0; k < tendon.size(); ++k) TLAY_SEC().rec[k].set_f(TlayRec::X3, tendon[k]);
  }
};

TEST_F(LayerCoo, ValuesAtTheSlicesAndLayers) {
  struct Case {
    int n;
    float d, e;
    std::vector<float> slices, rebar, tendon;
  };
  // t = 0.4; faces 1 and 3: the value is 2 + 5 z.
  const std::vector<Case> cases = {
      {4, 1.0f, 3.0f, {1.25f, 1.75f, 2.25f, 2.75f}, {1.25f, 2.5f}, {2.0f}},
      {1, 1.0f, 3.0f, {2.0f}, {1.25f, 2.5f}, {2.0f}},
      {4, 1.5f, 1.5f, {1.5f, 1.5f, 1.5f, 1.5f}, {1.5f, 1.5f}, {1.5f}},
  };
  layers({-0.15f, 0.1f}, {0.0f});
  for (const Case& k : cases) {
    DEPAR_BLOCK().word(DeparBlock::kNLay) = k.n;
    thst(1, 2) = k.d;
    thst(2, 2) = k.e;
    std::array<float, 100> c;
    std::array<float, 30> r, t;
    c.fill(-99.0f);
    r.fill(-99.0f);
    t.fill(-99.0f);
    LAYER_COO(2, c.data(), r.data(), t.data());
    for (int j = 0; j < k.n; ++j) EXPECT_NEAR(c[static_cast<std::size_t>(j)], k.slices[static_cast<std::size_t>(j)], 1e-6) << k.n << " " << j;
    EXPECT_EQ(c[static_cast<std::size_t>(k.n)], -99.0f);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(r[static_cast<std::size_t>(j)], k.rebar[static_cast<std::size_t>(j)], 1e-6);
    EXPECT_EQ(r[2], -99.0f);
    EXPECT_NEAR(t[0], k.tendon[0], 1e-6);
    EXPECT_EQ(t[1], -99.0f);
  }
}

TEST_F(LayerCoo, MoreThanThirtyLayersStop) {
  layers(std::vector<float>(31, 0.0f), {});
  SECTION_CUR().set_text(SectionCurRecord::kPart, 8, "WALL");
  std::array<float, 100> c;
  std::array<float, 30> r, t;
  ktr_test::WorkDir dir;
  auto out = ktr_test::capture_listing([&] { LAYER_COO(1, c.data(), r.data(), t.data()); });
  EXPECT_EQ(out.status, 1);
  EXPECT_TRUE(ktr_test::in_order(out.lines, {" ***ERROR : design section No.        1 has  31 rebar and   0 tendon layers",
                                             "    Part :WALL      FS=   0  HS=   0",
                                             "    the BEISTE values of a layered section reach at most 30", "    subr. LAYER_COO"}))
      << ktr_test::joined(out.lines);
}

}  // namespace
}  // namespace vs_test
