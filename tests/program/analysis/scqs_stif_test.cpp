// SCQS_STIF on real DEC- and OLC-files: the layer matrices of plain, cracked and reinforced
// sections against the closed forms of the midpoint slices, the layers and the stabiliser, and
// the stops of bad section data.
#include <cmath>

#include "tests/program/analysis/scqs_fixture.h"

namespace scqs_test {
namespace {

constexpr double E = 3.0e7;

class ScqsStif : public ScqsFiles {
 protected:
  ktr_test::Captured stif(int dc = 1) {
    return run([dc] { ktr::SCQS_STIF(dc); });
  }
};

// The packed layers (1,1), (1,2), (2,2), (1,3), (2,3), (3,3) of section stiffness A, B, D
// (3 x 3 by rows) from the three layers of thickness h/3: L1, L2, L3 solved from A = h/3 sum L,
// B = -h^2/9 (L3 - L1), D = 13 h^3/324 (L1 + L3) + h^3/324 L2.
struct Abd {
  double a[3][3] = {}, b[3][3] = {}, d[3][3] = {};
};
Abd from_layers(const std::array<double, 18>& l, double h) {
  const int pos[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
  Abd k;
  for (int p = 0; p < 6; ++p) {
    const int r = pos[p][0], c = pos[p][1];
    const double l1 = l[static_cast<std::size_t>(p)], l2 = l[static_cast<std::size_t>(6 + p)],
                 l3 = l[static_cast<std::size_t>(12 + p)];
    k.a[r][c] = k.a[c][r] = h / 3 * (l1 + l2 + l3);
    k.b[r][c] = k.b[c][r] = -h * h / 9 * (l3 - l1);
    k.d[r][c] = k.d[c][r] = 13 * h * h * h / 324 * (l1 + l3) + h * h * h / 324 * l2;
  }
  return k;
}

// Layers of a section of equal secant moduli es in every slice, no bars: L1 = L3 =
// (1 - 9/(8n^2)) Q and L2 = (1 + 9/(4n^2)) Q with Q = diag(es, es, es/2), plus the stabiliser
// (650/h, -700/h, 650/h on the diagonal).
std::array<double, 18> plain_layers(double es, int n, double h) {
  const double q[6] = {es, 0, es, 0, 0, es / 2};
  const double outer = 1 - 9.0 / (8.0 * n * n), middle = 1 + 9.0 / (4.0 * n * n);
  const bool diag[6] = {true, false, true, false, false, true};
  std::array<double, 18> l{};
  for (int p = 0; p < 6; ++p) {
    l[static_cast<std::size_t>(p)] = outer * q[p] + (diag[p] ? 650 / h : 0);
    l[static_cast<std::size_t>(6 + p)] = middle * q[p] + (diag[p] ? -700 / h : 0);
    l[static_cast<std::size_t>(12 + p)] = outer * q[p] + (diag[p] ? 650 / h : 0);
  }
  return l;
}

void expect_layers(const std::array<double, 18>& got, const std::array<double, 18>& want, const std::string& what) {
  for (std::size_t p = 0; p < 18; ++p)
    EXPECT_NEAR(got[p], want[p], 1e-9 * std::max(1.0, std::fabs(want[p]))) << what << " value " << p + 1;
}

// The secant of the CMPNL set's tension softening (zone 1) at a strain e beyond cracking.
double softened(double e) {
  const double ft = 4000.0, ecr = ft / E;
  return ft * std::exp((ecr - e) / ecr) / e;
}

TEST_F(ScqsStif, PlainSectionsOfEqualModuliInEverySlice) {
  const float h = 0.25f;
  for (int n : {10, 4, 1}) {
    set_slices(n);
    Sec plain;
    plain.t = h;
    // Cracked beyond carrying (zone 2 in every slice, strains above 0.0025): the stabiliser alone.
    Sec cracked = plain;
    cracked.strains = {0.01f, 0.01f, 0, 0, 0, 0};
    cracked.d1 = cracked.d2 = h;
    build({plain, cracked});
    auto c = stif();
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    expect_layers(layers(1), plain_layers(E, n, h), "uncracked, n = " + std::to_string(n));
    expect_layers(layers(2), plain_layers(0, n, h), "no stiffness, n = " + std::to_string(n));
  }
}

TEST_F(ScqsStif, BarsAndTendonsAgainstTheLayerSums) {
  const double h = 0.3f, es = 2.0e8, c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  Sec s;
  s.t = static_cast<float>(h);
  s.strains = {0.01f, 0.01f, 0, 0, 0, 0};
  s.d1 = s.d2 = s.t;   // concrete without stiffness: the layers alone
  s.rebar = {rebar(1, 1.0e-3f, 0.1f, static_cast<float>(c30), static_cast<float>(s30)), rebar(1, 2.0e-3f, 0.0f),
             rebar(1, 0.0f, -0.1f)};
  s.tendons = {tendon(5.0e-4f, -0.08f, 0.0f, 0.0f, 1.0f, 0.2f)};
  Sec turned = s;
  turned.orient = -1.0f;
  build({s, turned});
  ASSERT_EQ(stif().status, -1);
  // Independent sums: k t t^T at z into A, -z into B, z^2 into D; the tendon with its tangent
  // modulus times sqrt(1 + m^2).
  struct Layer {
    double k, z, c, s;
  };
  const std::vector<Layer> ls = {{es * 1.0e-3, 0.1, c30, s30}, {es * 2.0e-3, 0.0, 1, 0},
                                 {es * std::sqrt(1.04) * 5.0e-4, -0.08, 0, 1}};
  Abd want;
  for (int r = 0; r < 3; ++r) {
    want.a[r][r] += 200;
    want.d[r][r] += 50 * h * h;
  }
  for (const Layer& l : ls) {
    const double t[3] = {l.c * l.c, l.s * l.s, l.c * l.s};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        want.a[r][c] += l.k * t[r] * t[c];
        want.b[r][c] -= l.k * l.z * t[r] * t[c];
        want.d[r][c] += l.k * l.z * l.z * t[r] * t[c];
      }
  }
  const auto l1 = layers(1), l2 = layers(2);
  const Abd got = from_layers(l1, h);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(got.a[r][c], want.a[r][c], 1e-6 * es * 1e-3) << r << c;
      EXPECT_NEAR(got.b[r][c], want.b[r][c], 1e-6 * es * 1e-4) << r << c;
      EXPECT_NEAR(got.d[r][c], want.d[r][c], 1e-6 * es * 1e-5) << r << c;
    }
  // A negative orientation value exchanges the outer layers.
  for (std::size_t p = 0; p < 6; ++p) {
    EXPECT_EQ(l2[p], l1[12 + p]);
    EXPECT_EQ(l2[12 + p], l1[p]);
    EXPECT_EQ(l2[6 + p], l1[6 + p]);
  }
}

TEST_F(ScqsStif, TheElementTransformation) {
  // T turns element strains into section strains: a quarter turn (eps_s1 = eps_e2, eps_s2 =
  // eps_e1, gam_s = -gam_e). A bar along section axis 1 stiffens element direction 2.
  const double h = 0.3f, es = 2.0e8;
  Sec s;
  s.t = static_cast<float>(h);
  s.strains = {0.01f, 0.01f, 0, 0, 0, 0};
  s.d1 = s.d2 = s.t;
  s.rebar = {rebar(1, 1.0e-3f, 0.0f)};
  s.trans = {0, 1, 0, 1, 0, 0, 0, 0, -1};
  build({s});
  ASSERT_EQ(stif().status, -1);
  const Abd got = from_layers(layers(1), h);
  EXPECT_NEAR(got.a[0][0], 200, 1e-9);
  EXPECT_NEAR(got.a[1][1], 200 + es * static_cast<double>(1e-3f), 1e-6);
}

TEST_F(ScqsStif, ImposedStrainsOfTheProfileAndOfTheBeisteLoads) {
  // A profile of -100 degrees (alpha 1.0E-5) on F-section 2 only: that section's slices carry a
  // mechanical strain of 1.0E-3, cracked and softened; section 1 stays uncracked.
  const int n = 10;
  const double h = 0.25;
  Sec s;
  s.t = static_cast<float>(h);
  ktr::templ_table().ini(0);
  profile(7, {-100, -100}, 2, 2);
  build({s, s}, {Case{1, 0, 7, 0}});
  ASSERT_EQ(stif().status, -1);
  expect_layers(layers(1), plain_layers(E, n, h), "no profile");
  const double es = softened(static_cast<float>(1.0e-3f));
  const auto l2 = layers(2);
  for (std::size_t p : {0u, 2u, 5u})
    EXPECT_NEAR(l2[p], plain_layers(es, n, h)[p], 1e-5 * es) << p;

  // An FSFAC set in the design-case directory (byte 160) is no profile: DTL= is the design
  // case's own.
  build({s, s}, {Case{1, 0, 0, 0}});
  ktr::DEPR_ARR()[0].set_int(160, 7);
  ASSERT_EQ(stif().status, -1);
  expect_layers(layers(2), plain_layers(E, n, h), "FSFAC set, no profile");

  // The same strain as an initial strain of BEISTE loads at both faces (THST words 1 and 2).
  ktr::templ_table().ini(0);
  build({s, s}, {Case{1, 1, 0, 0}});
  ktr::THST().assign(20, 0.0f);
  ktr::THST()[10] = ktr::THST()[11] = -1.0e-3f;
  ASSERT_EQ(stif().status, -1);
  expect_layers(layers(1), plain_layers(E, n, h), "no initial strain");
  for (std::size_t p : {0u, 2u, 5u})
    EXPECT_NEAR(layers(2)[p], plain_layers(es, n, h)[p], 1e-5 * es) << p;

  // Initial strains that the analysis has not given stop the run.
  ktr::THST().clear();
  auto c = stif();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : no BEISTE values are kept for design section No.        1",
                                           "    subr. LAYER_COO, please contact program responsible"}))
      << ktr_test::joined(c.lines);
}

TEST_F(ScqsStif, ASectionNotOfTypeOneKeepsItsRecord) {
  Sec s;
  s.kind = 2;
  build({s});
  const auto before = ktr::SECTION_CUR().w;
  ASSERT_EQ(stif().status, -1);
  get_section(1);
  EXPECT_EQ(ktr::SECTION_CUR().w, before);
}

TEST_F(ScqsStif, BadSectionDataStops) {
  struct Case {
    std::string name;
    std::function<void(Sec&)> edit;
    std::function<void()> after;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"F-section not on the OLC-file", [](Sec&) {},
       [] {
         ktr::GET_DSEC(1, "TEST");
         ktr::SECTION_CUR().set_i(ktr::SectionCurRecord::kFSection, 9);
         ktr::PUT_DSEC(1, "TEST");
       },
       {" ***ERROR found in subr. GET_GSEC_PFH, part = P", "    called from location       : SCQS_STIF"}},
      {"thickness 0", [](Sec& s) { s.t = 0.0f; }, [] {},
       {" ***ERROR : the thickness of the section is not positive :  0.0000E+00",
        "    design section No.        1: PA=P FS=     1 HS=     1", "    subr. SCQS_STIF"}},
      {"33 rebar layers", [](Sec& s) { s.rebar.assign(33, rebar(1, 1.0e-4f, 0.05f)); }, [] {},
       {" ***ERROR : more layers than the layered shell element takes, at most  32",
        "    rebar layers of the section :    33,  tendon layers :     0", "    subr. SCQS_STIF"}},
      {"design case 2 of 1", [](Sec&) {}, [] {},
       {" ***ERROR : design-case index out of range :        2", "    subr. SCQS_STIF"}},
      {"101 slices", [](Sec&) {}, [] { ktr::DEPAR_BLOCK().word(ktr::DeparBlock::kNLay) = 101; },
       {" ***ERROR : DEPAR N_LAY= outside 0 to 100 :      101", "    subr. SCQS_STIF"}},
  };
  for (const Case& c : cases) {
    Sec s;
    c.edit(s);
    build({s});
    c.after();
    auto r = stif(c.name == "design case 2 of 1" ? 2 : 1);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.lines)) << c.name << "\n" << ktr_test::joined(r.lines);
  }
}

}  // namespace
}  // namespace scqs_test
