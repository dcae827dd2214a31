// Elastic foundations: the faces FOUND_CRE finds on the supports (LAR=BC) and on the faces of
// a load case (LOA=), the supports it releases and its stops; the springs of FOUND_STIF
// against the hand values of a flat face (energies of rigid motions: modulus times area), the
// contact states of the Gauss points, the water load of the faces out of contact.
#include <cmath>
#include <set>

#include "program/loadcases/wpare.h"
#include "tests/program/solver/nonlinear_fixture.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

// A block of 3 x 3 x 3 elements over 3 x 3 x 3, E = 3E7, nu = 0.
testsupport::SolidModel block() {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 3, 3, 3.0, 3.0, 3.0);
  m.materials[0] = {3.0e7f, 0.0f, 0.0f, 0.0f, 1.0e-5f};
  return m;
}

// u^T K u of the upper triangle kA.
double energy(const std::vector<double>& u) {
  const ktr::EqSystem& q = ktr::EQ_SYS();
  double s = 0.0;
  for (int64_t r = 1; r <= q.NEQ; ++r)
    for (int64_t p = q.iA[static_cast<std::size_t>(r - 1)]; p < q.iA[static_cast<std::size_t>(r)]; ++p) {
      const int64_t c = q.jA[static_cast<std::size_t>(p - 1)];
      const double v = q.kA[static_cast<std::size_t>(p - 1)] * u[static_cast<std::size_t>(r - 1)] * u[static_cast<std::size_t>(c - 1)];
      s += r == c ? v : 2.0 * v;
    }
  return s;
}
std::vector<double> translation(int d) {
  std::vector<double> u(static_cast<std::size_t>(ktr::EQ_SYS().NEQ), 0.0);
  for (std::size_t i = static_cast<std::size_t>(d - 1); i < u.size(); i += 3) u[i] = 1.0;
  return u;
}
// The foundation's stiffness alone, for displacements `field` of each node, iteration it.
void springs(int it, const std::function<std::array<double, 3>(const double*)>& field) {
  ktr::EqSystem& q = ktr::EQ_SYS();
  const ktr::YqModel& m = ktr::YQ_MODEL();
  for (int n = 1; n <= m.NNOD; ++n) {
    const auto u = field(m.node(n));
    for (int c = 0; c < 3; ++c) q.LDIS[static_cast<std::size_t>(3 * (n - 1) + c)] = u[static_cast<std::size_t>(c)];
  }
  std::fill(q.kA.begin(), q.kA.end(), 0.0);
  ktr::FOUND_STIF(1, it);
}

TEST(FoundFace, SumsNameTheFaces) {
  const auto& hf = ktr::HEXFACE();
  const int sums[6] = {89, 81, 67, 95, 36, 132};
  for (int f = 0; f < 6; ++f) {
    int s = 0, f1 = 0, f2 = 0;
    ktr::FOUND_FACE(8, hf[static_cast<std::size_t>(f)].data(), s, f1, f2);
    EXPECT_EQ(s, sums[f]);
    EXPECT_EQ(f1, f + 1);
    EXPECT_EQ(f2, 0);
  }
  // Two faces that share an edge: 13 nodes.
  const std::pair<int, int> pairs[] = {{3, 5}, {2, 5}, {1, 5}, {4, 5}, {2, 3}, {1, 3},
                                       {2, 4}, {1, 4}, {3, 6}, {2, 6}, {1, 6}, {4, 6}};
  for (const auto& [a, b] : pairs) {
    std::vector<int> list;
    for (int k : hf[static_cast<std::size_t>(a - 1)]) list.push_back(k);
    for (int k : hf[static_cast<std::size_t>(b - 1)])
      if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
    ASSERT_EQ(list.size(), 13u);
    int s = 0, f1 = 0, f2 = 0;
    ktr::FOUND_FACE(13, list.data(), s, f1, f2);
    EXPECT_EQ(f1, a) << s;
    EXPECT_EQ(f2, b) << s;
  }
  const int corners[8] = {1, 3, 5, 7, 13, 15, 17, 19};
  int s = 0, f1 = 7, f2 = 7;
  ktr::FOUND_FACE(8, corners, s, f1, f2);
  EXPECT_EQ(s, 80);
  EXPECT_EQ(f1, 0);
  EXPECT_EQ(f2, 0);
}

class FoundationTest : public NonlinearTest {};

TEST_F(FoundationTest, SupportsBecomeFoundationFaces) {
  // Supports on the planes z = 0 and x = 0: one face per element on a plane, two at the edge.
  testsupport::SolidModel m = block();
  support_plane(m, 2, 0.0);
  for (int k : m.nodes_at(0, 0.0))
    if (m.nodes[static_cast<std::size_t>(k - 1)][2] != 0.0) m.supports.push_back({k, 1, 1, 1});
  statement("FOUND CNM=1.E5 LAR=BC");
  const ktr_test::Captured c = run([&] { prepare(m); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const auto& fouel = ktr::FOUEL();
  // 9 bottom and 9 side elements, 3 of them in both: 15 candidates, 3 second faces at the end.
  ASSERT_EQ(ktr::NFOUEL(), 18);
  EXPECT_EQ(ktr::NFOUFACE(), 18);
  int face1 = 0, face5 = 0;
  for (int r = 0; r < 18; ++r) {
    const auto& en = fouel[static_cast<std::size_t>(r)];
    EXPECT_EQ(en[0], 1);
    face1 += en[2] == 1;
    face5 += en[2] == 5;
    // Every face node lies on its plane.
    for (int k = 3; k < 11; ++k)
      EXPECT_EQ(m.nodes[static_cast<std::size_t>(en[static_cast<std::size_t>(k)] - 1)][en[2] == 1 ? 0 : 2], 0.0);
    if (r >= 15) {
      EXPECT_EQ(en[2], 5) << r;   // the corner elements' second face (1, then 5)
    }
  }
  EXPECT_EQ(face1, 9);
  EXPECT_EQ(face5, 9);
  // The whole boundary became foundation: no support is left.
  const ktr::EqSystem& q = ktr::EQ_SYS();
  for (int i = 1; i <= q.records(); ++i)
    for (int w = 3; w <= 8; ++w) EXPECT_EQ(q.bnbcd(i, w), 0);
  EXPECT_EQ(q.NFIXD, 0);
  EXPECT_EQ(ktr::FOUSE(72, 1), 0);
}

TEST_F(FoundationTest, EightNodesThatNameNoFacePrintTheSideMessage) {
  // Supports at the 8 corners of the centre element only; its neighbours touch them at 4.
  testsupport::SolidModel m = block();
  const int centre = 14;
  for (int a : {1, 3, 5, 7, 13, 15, 17, 19}) m.supports.push_back({m.elements[centre - 1].nodes[static_cast<std::size_t>(a - 1)], 1, 1, 1});
  statement("FOUND CNM=1.E5 LAR=BC");
  const ktr_test::Captured c = run([&] { prepare(m); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {"", "***ERROR found when creating FOUND data", "   element number:                14",
                                 "   side 1 No. not found,  NSU=    80"}))
      << ktr_test::joined(c.lines);
  // Every element at a corner is a candidate without a face.
  EXPECT_EQ(ktr::NFOUEL(), 27);
  EXPECT_EQ(ktr::NFOUFACE(), 0);
  for (const auto& en : ktr::FOUEL()) EXPECT_EQ(en[2], 0);
}

TEST_F(FoundationTest, LoadedFacesBecomeFoundationAndReleaseTheirSupportsOnly) {
  testsupport::SolidModel m = block();
  support_plane(m, 2, 0.0);
  // Load case 3 loads face code 100 (face 4, the side y = 3) of element 7 twice and the
  // bottom (code 10, face 5) of element 2.
  m.face_loads.push_back({3, 7, 100, 5.0});
  m.face_loads.push_back({3, 7, 100, 6.0});
  m.face_loads.push_back({3, 2, 10, 1.0});
  m.face_loads.push_back({1, 5, 10, 1.0});   // another load case: no foundation
  statement("FOUND CNM=1.E5 LOA=3");
  const ktr_test::Captured c = run([&] { prepare(m, 3); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(ktr::NFOUEL(), 2);
  EXPECT_EQ(ktr::FOUEL()[0][1], 7);
  EXPECT_EQ(ktr::FOUEL()[0][2], 4);
  EXPECT_EQ(ktr::FOUEL()[1][1], 2);
  EXPECT_EQ(ktr::FOUEL()[1][2], 5);
  // Element 2's face is its bottom ring (nodes 1-8); the supports at the nodes of both faces
  // are released (element 7's face reaches the bottom along an edge), the others stay.
  const auto& e2 = m.elements[1].nodes;
  EXPECT_EQ(std::set<int>(ktr::FOUEL()[1].begin() + 3, ktr::FOUEL()[1].end()), std::set<int>(e2.begin(), e2.begin() + 8));
  std::set<int> face;
  for (const auto& en : ktr::FOUEL()) face.insert(en.begin() + 3, en.end());
  const ktr::EqSystem& q = ktr::EQ_SYS();
  int released = 0, kept = 0;
  for (int i = 1; i <= q.records(); ++i) {
    const bool on = face.count(q.bnbcd(i, 1)) > 0;
    for (int w = 3; w <= 6; ++w) EXPECT_EQ(q.bnbcd(i, w) == 0, on) << i << " " << w;
    (on ? released : kept) += 1;
  }
  EXPECT_EQ(released, 8 + 3);
  EXPECT_EQ(kept, 40 - 11);
  EXPECT_EQ(q.NFIXD, 3 * kept);
}

TEST_F(FoundationTest, SupportsAStageReleasedStayReleased) {
  testsupport::SolidModel m = block();
  support_plane(m, 2, 0.0);
  m.face_loads.push_back({1, 27, 1, 1.0});   // the top face of the last element
  statement("FOUND CNM=1.E5 LOA=1");
  const ktr_test::Captured c = run([&] {
    ktr::yqsol_reset();
    testsupport::set_load_cases(1);
    set_up_loads(m);
    // A construction stage built BNBCD and switched record 1 off.
    ktr::EqSystem& q = ktr::EQ_SYS();
    q.BNBCD.assign(static_cast<std::size_t>(ktr::BNBCD_WORDS * m.supports.size()), 0);
    for (std::size_t i = 0; i < m.supports.size(); ++i) {
      int32_t* r = &q.BNBCD[ktr::BNBCD_WORDS * i];
      r[0] = m.supports[i].node;
      r[1] = 6;
      r[2] = r[3] = r[4] = 1;
      r[5] = i == 0 ? 0 : 1;
    }
    q.bnbcd_made = true;
    ktr::YQSOL_PRE();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::EQ_SYS().bnbcd(1, 6), 0);
  EXPECT_EQ(ktr::EQ_SYS().bnbcd(2, 6), 1);
  EXPECT_EQ(ktr::EQ_SYS().NFIXD, 3 * (static_cast<int>(m.supports.size()) - 1));
}

TEST_F(FoundationTest, Stops) {
  struct Case {
    std::vector<std::string> found;
    int nsr;
    int code;   // face code of the load of element 7
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{"FOUND CNM=1 LAR=BC", "FOUND CNM=2 LAR=BC"}, 5, 1,
       {"***ERROR found when processing FOUND data", "   FOUND LAR=BC are given more than once",
        "   only one FOUND LAR=BC may be given"}},
      {{"FOUND CNM=1 LOA=1"}, 0, 1,
       {" ***ERROR : FOUND needs NSR >= 1 (a non-linear analysis of the NONLI statement)"}},
  };
  for (const Case& t : cases) {
    ktr::FOUND_TAB().ini();
    for (const std::string& s : t.found) statement(s);
    ktr::NONLI_NSR() = t.nsr;
    testsupport::SolidModel m = block();
    support_plane(m, 2, 0.0);
    m.face_loads.push_back({1, 7, t.code, 1.0});
    const ktr_test::Captured c = run([&] { prepare(m); });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(in_order(c.lines, t.want)) << ktr_test::joined(c.lines);
  }
  // LAR=BC in a model without fix codes.
  ktr::FOUND_TAB().ini();
  statement("FOUND CNM=1 LAR=BC");
  ktr::NONLI_NSR() = 5;
  testsupport::SolidModel m = block();
  m.supports.push_back({1, 0, 0, 0});
  ktr_test::Captured c = run([&] { prepare(m); });
  EXPECT_EQ(c.status, 1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {"***ERROR found when processing FOUND data"})) << ktr_test::joined(c.lines);
  // A face code that names no face (the load-case set-up has read the record before).
  ktr::FOUND_TAB().ini();
  statement("FOUND CNM=1 LOA=1");
  m = block();
  support_plane(m, 2, 0.0);
  m.face_loads.push_back({1, 7, 1, 1.0});
  c = run([&] {
    ktr::yqsol_reset();
    testsupport::set_load_cases(1);
    set_up_loads(m);
    ktr::BeuslRec r;
    ktr::nli_read(ktr::NLI_BEUSL, 1, r, "test");
    r.set_i(6, 50);
    ktr::nli_write(ktr::NLI_BEUSL, 1, r, "test");
    ktr::YQSOL_PRE();
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"***ERROR found when creating FOUND data", "   element number:                 7",
                                 "   face code of the surface load:      50",
                                 "   a face code is one of 1, 10, 100, 1000, 10000 and 100000"}))
      << ktr_test::joined(c.lines);
  // A prism with a whole face on the supports.
  ktr::FOUND_TAB().ini();
  statement("FOUND CNM=1 LAR=BC");
  testsupport::SolidModel col = testsupport::prism_column().m;
  c = run([&] { prepare(col); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"***ERROR found when creating FOUND data", "   element number:               101",
                                 "   element type code:             30",
                                 "   the element has a face on the supports of a FOUND LAR=BC",
                                 "   only faces of 20-node hexahedra can lie on an elastic foundation"}))
      << ktr_test::joined(c.lines);
}

// The springs of the bottom faces (area 9, normal -z) of a block on supports at z = 0.
class SpringTest : public FoundationTest {
 protected:
  ktr_test::Captured with_bed(const std::string& found, const std::function<void()>& f) {
    testsupport::SolidModel m = block();
    support_plane(m, 2, 0.0);
    statement(found);
    return run([&] {
      prepare(m);
      f();
    });
  }
};

TEST_F(SpringTest, FirstIterationTakesEveryPointInContact) {
  double ez = 0, ex = 0, ey = 0;
  const ktr_test::Captured c = with_bed("FOUND CNM=2.E5 CTM=1.E4 FCO=0.5 TNM=0 LAR=BC", [&] {
    // Lifted by 1 mm: iteration 1 still takes contact and the friction modulus CTM.
    springs(1, [](const double*) { return std::array<double, 3>{0.0, 0.0, 0.001}; });
    ez = energy(translation(3));
    ex = energy(translation(1));
    ey = energy(translation(2));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_NEAR(ez, 2.0e5 * 9.0, 1e-6 * 2.0e5 * 9.0);
  EXPECT_NEAR(ex, (1.0 + 1.0e4) * 9.0, 1e-6 * 1.0e4 * 9.0);
  EXPECT_NEAR(ey, ex, 1e-6 * ex);
  for (int j = 1; j <= 36; ++j) EXPECT_EQ(ktr::FOUSE(j, 1), 1);
}

TEST_F(SpringTest, NormalModulusInCompressionAndTension) {
  struct Case {
    std::string found;
    double uz;      // displacement of the face (up positive: away from the bed)
    double modulus;
  };
  const Case cases[] = {
      {"FOUND CNM=2.E5 TNM=3.E4 TMA=1.E6 LAR=BC", -0.001, 2.0e5},   // pressed: CNM
      {"FOUND CNM=2.E5 TNM=3.E4 TMA=1.E6 LAR=BC", 0.001, 3.0e4},    // pulled below TMA: TNM
      {"FOUND CNM=2.E5 TNM=3.E4 TMA=15 LAR=BC", 0.001, 15.0 / 0.001},  // beyond TMA: TMA / delta
      {"FOUND CNM=2.E5 TNM=0 TMA=15 LAR=BC", 0.001, 0.0},
      {"FOUND CNM=2.E5 TNM=3.E4 TMA=0 LAR=BC", 0.001, 0.0},          // -0 / delta
      {"FOUND CNM=2.E5 TNM=3.E4 TMA=0 LAR=BC", 0.0, 0.0},            // delta 0: no secant
  };
  for (const Case& t : cases) {
    ktr::FOUND_TAB().ini();
    double ez = -1;
    int state = -1;
    const ktr_test::Captured c = with_bed(t.found, [&] {
      springs(2, [&](const double*) { return std::array<double, 3>{0.0, 0.0, t.uz}; });
      ez = energy(translation(3));
      state = ktr::FOUSE(1, 1);
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_NEAR(ez, t.modulus * 9.0, 1e-9 * (1.0 + t.modulus * 9.0)) << t.found << " " << t.uz;
    EXPECT_TRUE(std::isfinite(ez));
    EXPECT_EQ(state, t.uz < 0.0 ? 1 : 0);
  }
}

TEST_F(SpringTest, TangentialModulusFollowsFriction) {
  struct Case {
    std::string found;
    double ux, uz;
    double modulus;
  };
  const double cnm = 2.0e5, ctm = 1.0e5, fco = 0.5;
  const Case cases[] = {
      // Sticking: CTM sigma below the friction limit, the secant CTM.
      {"FOUND CNM=2.E5 CTM=1.E5 FCO=0.5 LAR=BC", 1.0e-4, -0.001, ctm},
      // Sliding: the secant that makes the tangential stress the friction limit.
      {"FOUND CNM=2.E5 CTM=1.E5 FCO=0.5 LAR=BC", 0.01, -0.001, fco * cnm * 0.001 / 0.01},
      // No friction: no tangential stiffness once the point slides.
      {"FOUND CNM=2.E5 CTM=1.E5 LAR=BC", 0.01, -0.001, 0.0},
      // Not sliding (below 1.0E-10 m): 1 kPa/m.
      {"FOUND CNM=2.E5 CTM=1.E5 LAR=BC", 0.0, -0.001, 1.0},
      // Out of contact: no friction.
      {"FOUND CNM=2.E5 CTM=1.E5 FCO=0.5 TNM=1 TMA=1.E9 LAR=BC", 0.01, 0.001, 0.0},
  };
  for (const Case& t : cases) {
    ktr::FOUND_TAB().ini();
    double ex = -1;
    const ktr_test::Captured c = with_bed(t.found, [&] {
      springs(2, [&](const double*) { return std::array<double, 3>{t.ux, 0.0, t.uz}; });
      ex = energy(translation(1));
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_NEAR(ex, t.modulus * 9.0, 1e-9 * (1.0 + t.modulus * 9.0)) << t.found << " " << t.ux;
  }
}

TEST_F(SpringTest, ContactStatesGaussPointByGaussPoint) {
  std::vector<int> states;
  const ktr_test::Captured c = with_bed("FOUND CNM=2.E5 LAR=BC", [&] {
    // Tilted about the line x = 1.5: pressed where x > 1.5.
    springs(2, [](const double* x) { return std::array<double, 3>{0.0, 0.0, -0.001 * (x[0] - 1.5)}; });
    for (int j = 1; j <= 36; ++j) states.push_back(ktr::FOUSE(j, 1));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Faces in element order (x fastest); each face's points run along x first.
  for (int f = 0; f < 9; ++f) {
    const int col = f % 3;
    const std::vector<int> want = col == 0 ? std::vector<int>{0, 0, 0, 0}
                                : col == 2 ? std::vector<int>{1, 1, 1, 1}
                                           : std::vector<int>{0, 1, 0, 1};
    EXPECT_EQ(std::vector<int>(states.begin() + 4 * f, states.begin() + 4 * f + 4), want) << f;
  }
}

TEST_F(SpringTest, WaterPressesTheFacesOutOfContactAnewInEveryIteration) {
  // WPARE set 7: water level 0.3, weight 10 kN/m3.
  statement("WPARE ID=7 WP=0.3,10");
  ktr::DEPR_ARR()[0].set_int(172, 7);
  testsupport::SolidModel m = block();
  support_plane(m, 2, 0.0);
  // The foundation: a side face above the water first (its centre at z = 0.5), then the
  // bottom faces.
  m.face_loads.push_back({2, 3, 1000, 1.0});   // element 3, face 3 (y = 0), centre z 0.5
  for (int e = 1; e <= 9; ++e) m.face_loads.push_back({2, e, 10, 1.0});
  statement("FOUND CNM=2.E5 LOA=2");
  std::vector<double> first, second, lloa_before, lloa_after;
  std::vector<int> side;
  // Tilted about x = 1.5: the bottom lifted where x < 1.5.
  auto tilt = [](const double* x) { return std::array<double, 3>{0.0, 0.0, 0.001 * (1.5 - x[0])}; };
  const ktr_test::Captured c = run([&] {
    prepare(m, 2);
    ktr::EqSystem& q = ktr::EQ_SYS();
    lloa_before = q.LLOA;
    springs(1, tilt);   // no water in the first iteration
    EXPECT_TRUE(std::all_of(ktr::FOUND_WLOA().begin(), ktr::FOUND_WLOA().end(), [](double v) { return v == 0.0; }));
    springs(2, tilt);
    first = ktr::FOUND_WLOA();
    springs(3, tilt);
    second = ktr::FOUND_WLOA();
    lloa_after = q.LLOA;
    for (int j = 1; j <= 4; ++j) side.push_back(ktr::FOUSE(j, 1));
  });
  ktr::wpare_table().ini();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(ktr::NFOUFACE(), 10);
  EXPECT_EQ(side, std::vector<int>(4, 0));   // the side face: out of contact, but above the water
  // The same load in every iteration, in its own vector: LLOA stays the design case's load.
  EXPECT_EQ(first, second);
  EXPECT_EQ(lloa_before, lloa_after);
  // 3 kPa on the lifted points: 6 of the 12 points of each row of faces, a quarter of a
  // face's area each, 4.5 m2 in all, pressing the bottom up.
  double fz = 0.0, fx = 0.0, fy = 0.0;
  for (std::size_t i = 0; i < first.size(); i += 3) {
    fx += first[i];
    fy += first[i + 1];
    fz += first[i + 2];
  }
  EXPECT_NEAR(fz, 3.0 * 4.5, 1e-9);
  EXPECT_NEAR(fx, 0.0, 1e-12);
  EXPECT_NEAR(fy, 0.0, 1e-12);
}

}  // namespace
}  // namespace solver_test
