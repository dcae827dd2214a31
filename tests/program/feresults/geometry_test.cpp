// Element topology and geometry: the tables of ELMPLN and ELMSTP with their stops, and the
// geometry routines on small in-test meshes (an ElementSource with the FE model tables filled
// as a selection fills them): centres, faces, normals, neighbours, chains, patch edges, the
// nearest element.
#include <cmath>
#include <map>

#include "platform/edit.h"
#include "program/feresults/elm_geometry.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/rfile.h"
#include "tests/program/feresults/aba_fixture.h"

namespace fe_test {
namespace {

using ktr::ChainRow;
using ktr::fe_model;
using ktr_test::joined;
using Pos = std::array<int, 8>;
using V3 = std::array<float, 3>;

std::string lst(std::string_view text, long long v) {
  std::string s(text);
  plat::put_list_int(s, v);
  return s;
}

// ---- ELMPLN ----

TEST_F(FeTest, ElmplnAnswers) {
  struct Case {
    int icas, type, ipla, nnod;
    Pos in;
    int ipla_out, nnod_out;
    Pos out;
  };
  const std::vector<Case> cases = {
      {1, 3, 4, 0, {}, 4, 8, {7, 5, 17, 19, 6, 11, 18, 12}},
      {2, 3, 0, 8, {12, 18, 11, 6, 19, 17, 5, 7}, 3, 8, {1, 3, 15, 13, 2, 10, 14, 9}},
      {2, 2, 0, 4, {1, 2, 5, 4}, 4, 2, {3, 6}},
      {2, 2, 0, 2, {6, 3}, 3, 4, {1, 2, 5, 4}},
      {2, 6, 0, 2, {3, 1}, 1, 2, {1, 2}},
      {2, 6, 0, 2, {1, 2}, 2, 2, {2, 3}},
      {2, 1, 0, 4, {8, 5, 6, 7}, 1, 4, {1, 2, 3, 4}},
      {2, 10, 0, 3, {3, 6, 1}, 1, 3, {1, 4, 2}},
      {2, 9, 0, 3, {5, 4, 3}, 3, 3, {7, 8, 1}},
      {2, 5, 0, 2, {2, 3}, 3, 2, {1, 4}},
      {2, 4, 0, 6, {10, 11, 12, 13, 14, 15}, 5, 6, {1, 2, 3, 4, 5, 6}},
      // Six positions of a face of the 20-node solid: the opposite face's eight, nnod stays 6.
      {2, 3, 0, 6, {1, 3, 5, 7, 2, 4}, 2, 6, {13, 15, 17, 19, 14, 16, 18, 20}},
      // A corner triple: its partner, ipla 0.
      {2, 3, 9, 3, {9, 1, 8}, 0, 3, {3, 4, 10}},
      {2, 3, 9, 3, {17, 11, 18}, 0, 3, {15, 10, 14}},
      {3, 1, 53, 0, {}, 53, 2, {1, 5}},
      {3, 1, 35, 0, {}, 35, 2, {1, 5}},
      {3, 3, 46, 0, {}, 46, 3, {5, 11, 17}},
      {3, 4, 45, 0, {}, 45, 3, {5, 9, 14}},
      {3, 7, 24, 0, {}, 24, 1, {5}},
      {3, 8, 21, 0, {}, 21, 1, {2}},
  };
  for (const Case& k : cases) {
    int ipla = k.ipla, nnod = k.nnod;
    Pos pos = k.in;
    ktr::ELMPLN(k.icas, k.type, ipla, nnod, pos);
    EXPECT_EQ(ipla, k.ipla_out) << k.icas << " " << k.type << " " << k.ipla;
    EXPECT_EQ(nnod, k.nnod_out) << k.icas << " " << k.type << " " << k.ipla;
    const int n = k.type == 3 && k.nnod == 6 ? 8 : nnod;
    EXPECT_EQ(std::vector<int>(pos.begin(), pos.begin() + n), std::vector<int>(k.out.begin(), k.out.begin() + n))
        << k.icas << " " << k.type << " " << k.ipla;
  }
  // Every face is recognised from its own positions in any order, and answers its opposite.
  const int planes[11] = {0, 6, 8, 6, 8, 4, 3, 4, 3, 4, 3};
  for (int t = 1; t <= 10; ++t)
    for (int p = 1; p <= planes[t]; ++p) {
      int ipla = p, nnod = 0;
      Pos pos{};
      ktr::ELMPLN(1, t, ipla, nnod, pos);
      if (nnod == 0) continue;
      std::reverse(pos.begin(), pos.begin() + nnod);
      ktr::ELMPLN(2, t, ipla, nnod, pos);
      int back = ipla, n2 = 0;
      Pos again{};
      ktr::ELMPLN(1, t, back, n2, again);
      EXPECT_EQ(n2, nnod) << t << " " << p;
      EXPECT_EQ(again, pos) << t << " " << p;
      EXPECT_NE(ipla, p) << t << " " << p;
    }
}

TEST_F(FeTest, ElmplnStops) {
  struct Case {
    int icas, type, ipla, nnod;
    Pos in;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {4, 11, 1, 0, {}, {" ***ERROR detected in subr. ELMPLN :", lst("    task case (ICAS) out of range : ", 4),
                         "    legal range : 1-3", "    please contact program responsible"}},
      {1, 11, 1, 0, {}, {" ***ERROR detected in subr. ELMPLN :", lst("    element type (ITYP) out of range : ", 11),
                         "    legal range : 1-11", "    please contact program responsible !"}},
      {1, 3, 7, 0, {}, {"***ERROR detected in subr. ELMPLN :", lst("   plane No. (IPLA) out of range : ", 7),
                        lst("   legal range : 1-", 6), "   please contact program responsible"}},
      {1, 6, 4, 0, {}, {lst("   plane No. (IPLA) out of range : ", 4), lst("   legal range : 1-", 3)}},
      {2, 1, 0, 3, {1, 2, 3}, {"***ERROR detected in subr. ELMPLN :", lst("   number of nodes (NNOD) out of range  : ", 3),
                               lst("   legal range : ", 4), "   please contact program responsible !"}},
      {2, 3, 0, 5, {1, 2, 3, 4, 5}, {lst("   number of nodes (NNOD) out of range  : ", 5), lst("   legal range : ", 8)}},
      {2, 8, 0, 2, {1, 4}, {lst("   legal range : ", 3)}},
      {2, 1, 0, 4, {1, 2, 3, 5}, {"***ERROR detected in subr. ELMPLN :", "   element plane not found",
                                  "   please contact program responsible !"}},
      {2, 2, 0, 0, {}, {"   element plane not found"}},
      {2, 3, 0, 6, {1, 3, 5, 7, 2, 13}, {"   element plane not found"}},
      {3, 1, 12, 0, {}, {"   element plane not found"}},
      {3, 1, 17, 0, {}, {lst("   plane No. (IPLA) out of range : ", 17), lst("   legal range : 1-", 6)}},
      {3, 2, 16, 0, {}, {lst("   plane No. (IPLA) out of range : ", 16), lst("   legal range : 1-", 5)}},
      {3, 5, 5, 0, {}, {lst("   plane No. (IPLA) out of range : ", 5)}},
  };
  for (const Case& k : cases) {
    auto c = ktr_test::capture_listing([&] {
      int ipla = k.ipla, nnod = k.nnod;
      Pos pos = k.in;
      ktr::ELMPLN(k.icas, k.type, ipla, nnod, pos);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(in_order(c.lines, k.want)) << k.icas << " " << k.type << " " << k.ipla << "\n" << joined(c.lines);
  }
}

// ---- ELMSTP ----

TEST_F(FeTest, ElmstpPatchesAndEdges) {
  struct Case {
    int task, type, f, h;
    std::array<int, 4> in, patch;
    int f_out, h_out;
  };
  const std::vector<Case> cases = {
      {1, 9, 3, 2, {}, {2, 1, 4, 3}, 3, 2},   {1, 7, 2, 4, {}, {1, 3, 2, 4}, 2, 4},
      {1, 3, 5, 1, {}, {11, 10, 4, 2}, 5, 1}, {1, 1, 3, 5, {}, {8, 5, 7, 3}, 3, 5},
      {1, 3, 6, 4, {}, {3, 5, 7, 8}, 6, 4},   {1, 8, 0, 0, {0, 0, 0, 9}, {1, 2, 3, 9}, 0, 0},
      {1, 5, 1, 1, {4, 4, 4, 4}, {4, 4, 4, 4}, 1, 1},
      {2, 3, 0, 0, {7}, {7}, 3, 7},            {2, 1, 0, 0, {12}, {12}, 7, 8},
      {2, 7, 0, 0, {2}, {2}, 2, 6},            {2, 10, 0, 0, {3}, {3}, 3, 7},
      {2, 2, 0, 0, {5}, {5}, 1, 2},            {2, 4, 0, 0, {5}, {3}, 3, 7},
      {2, 6, 9, 9, {1}, {1}, 9, 9},
  };
  for (const Case& k : cases) {
    int f = k.f, h = k.h;
    std::array<int, 4> p = k.in;
    ktr::ELMSTP(k.task, k.type, f, h, p);
    EXPECT_EQ(p, k.patch) << k.task << " " << k.type << " " << k.f << " " << k.h;
    EXPECT_EQ(std::vector<int>({f, h}), std::vector<int>({k.f_out, k.h_out})) << k.task << " " << k.type;
  }
  // Every legal plane pair of the hexahedra gives a patch of four edges of the box.
  for (int f = 1; f <= 6; ++f)
    for (int h = 1; h <= 6; ++h) {
      if ((f + 1) / 2 == (h + 1) / 2) continue;
      int ff = f, hh = h;
      std::array<int, 4> p{};
      ktr::ELMSTP(1, 3, ff, hh, p);
      for (int e : p) EXPECT_TRUE(e >= 1 && e <= 12) << f << " " << h;
    }
}

TEST_F(FeTest, ElmstpStops) {
  struct Case {
    int task, type, f, h, edge;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {1, 9, 1, 2, 0, {"***ERROR found in subr. ELMSTP for 8-nodes shell element", "   illegal plane Nos. in F- and H-direction found",
                       "   please check SHSEC-statmens or divide if required"}},
      {1, 3, 1, 2, 0, {"***ERROR found in subr. ELMSTP for 20-nodes solid element"}},
      {1, 3, 4, 4, 0, {"***ERROR found in subr. ELMSTP for 20-nodes solid element"}},
      {1, 1, 1, 1, 0, {"***ERROR found in subr. ELMSTP for 8-nodes solid element", "   illegal plane Nos. in F- and H-direction found"}},
      {1, 1, 7, 1, 0, {"***ERROR found in subr. ELMSTP for 8-nodes solid element"}},
      {1, 2, 1, 3, 0, {"***ERROR found in subr. ELMSTP", "   should not be called for 6-nodes solid element",
                       "   please contact program responsible"}},
      {1, 4, 1, 3, 0, {"   should not be called for 15-nodes solid element"}},
      {2, 3, 0, 0, 13, {"***ERROR found in subr. ELMSTP", lst("   stress-point edge No. out of range : ", 13)}},
      {2, 8, 0, 0, 4, {lst("   stress-point edge No. out of range : ", 4)}},
  };
  for (const Case& k : cases) {
    auto c = ktr_test::capture_listing([&] {
      int f = k.f, h = k.h;
      std::array<int, 4> p{k.edge, 0, 0, 0};
      ktr::ELMSTP(k.task, k.type, f, h, p);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(in_order(c.lines, k.want)) << k.task << " " << k.type << "\n" << joined(c.lines);
  }
}

TEST(Geometry, Elmce8OnTheUnitSquare) {
  const std::array<float, 24> p = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0, 0, 1, 0.5f, 0, 0.5f, 1, 0, 0, 0.5f, 0};
  V3 c{};
  float a = 0;
  ktr::ELMCE8(p, c, a);
  EXPECT_EQ(c, (V3{0.5f, 0.5f, 0}));
  EXPECT_FLOAT_EQ(a, 1.0f);
  // A 2 x 3 rectangle with a bulging edge: the area of the corners, the centre moves.
  const std::array<float, 24> q = {0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0, 1, -0.4f, 0, 2, 1.5f, 0, 1, 3, 0, 0, 1.5f, 0};
  ktr::ELMCE8(q, c, a);
  EXPECT_FLOAT_EQ(a, 6.0f);
  EXPECT_FLOAT_EQ(c[1], 1.3f);
}

// ---- meshes ----

// An FE model of one superelement: elements of any type with their nodes and coordinates
// (metres with the default length unit), FE_ELEM and FE_NODE filled as a selection does, and
// stress points where a test gives them.
class Mesh final : public ktr::ElementSource {
 public:
  struct Elem {
    int type;
    std::vector<int> nodes;
  };
  int node(float x, float y, float z) {
    xyz_.push_back({x, y, z});
    return static_cast<int>(xyz_.size());
  }
  int element(int type, std::vector<int> nodes) {
    elems_.push_back({type, std::move(nodes)});
    return static_cast<int>(elems_.size());
  }
  std::map<int, std::vector<float>> points;   // stress points by element
  const V3& at(int n) const { return xyz_[static_cast<std::size_t>(n - 1)]; }

  void install() {
    ktr::FeModel& m = fe_model();
    const int nel = static_cast<int>(elems_.size()), nn = static_cast<int>(xyz_.size());
    m.supel.allocate(1, ktr::FE_SUPEL_COLS, "TEST");
    m.supel.at(1, 2) = 1;
    m.supel.at(1, 3) = nel;
    m.supel.at(1, 4) = nn;
    m.nsup = 1;
    m.current = 1;
    m.elem.allocate(nel, ktr::FE_ELEM_COLS, "TEST");
    m.node.allocate(nn, ktr::FE_NODE_COLS, "TEST");
    for (int e = 1; e <= nel; ++e) {
      const Elem& el = elems_[static_cast<std::size_t>(e - 1)];
      m.elem.at(e, 1) = 100 + e;
      m.elem.at(e, 2) = el.type;
      m.elem.at(e, 3) = static_cast<int>(el.nodes.size());
      for (int n : el.nodes) {
        const int c = m.node.at(n, 3);
        m.node.at(n, 3) = c + 1;
        m.node.at(n, 4 + c) = e;
      }
    }
    for (int n = 1; n <= nn; ++n) m.node.at(n, 1) = 1000 + n;
    ++m.generation;
    ktr::set_element_source(this);
  }
  ~Mesh() override { ktr::set_element_source(nullptr); }

  void element(int, int iel, bool, ktr::ElementGeometry& g) override {
    const Elem& el = elems_[static_cast<std::size_t>(iel - 1)];
    g.type = el.type;
    g.nnod = static_cast<int>(el.nodes.size());
    for (int i = 0; i < g.nnod; ++i) {
      g.nodes[static_cast<std::size_t>(i)] = el.nodes[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) g.xyz[static_cast<std::size_t>(3 * i + k)] = at(el.nodes[static_cast<std::size_t>(i)])[static_cast<std::size_t>(k)];
    }
  }
  void stress_points(int, int iel, std::vector<float>& xyz) override { xyz = points[iel]; }

  // Elements of a kind: an 8-node hexahedron between z0 and z1 over the square [x0, x0+1] x
  // [y0, y0+1] (nodes shared with earlier ones at the same place).
  int find_or_add(float x, float y, float z) {
    for (std::size_t k = 0; k < xyz_.size(); ++k)
      if (xyz_[k] == V3{x, y, z}) return static_cast<int>(k + 1);
    return node(x, y, z);
  }
  int hex8(float x0, float y0, float z0, float z1, int type = 1) {
    std::vector<int> n;
    for (float z : {z0, z1})
      for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) n.push_back(find_or_add(x0 + x, y0 + y, z));
    return element(type, n);
  }
  int quad(std::initializer_list<V3> corners, int type = 5) {
    std::vector<int> n;
    for (const V3& c : corners) n.push_back(find_or_add(c[0], c[1], c[2]));
    return element(type, n);
  }

 private:
  std::vector<V3> xyz_;
  std::vector<Elem> elems_;
};

// The 20 nodes of a hexahedron with corners at the box [0,a] x [0,b] x [0,c], in the layout's
// node order (corners 1 3 5 7 and 13 15 17 19, mid-side nodes between).
std::vector<V3> box20(float a, float b, float c) {
  const V3 bottom[8] = {{0, 0, 0}, {a / 2, 0, 0}, {a, 0, 0}, {a, b / 2, 0}, {a, b, 0}, {a / 2, b, 0}, {0, b, 0}, {0, b / 2, 0}};
  std::vector<V3> p(bottom, bottom + 8);
  for (const V3& q : {V3{0, 0, c / 2}, V3{a, 0, c / 2}, V3{a, b, c / 2}, V3{0, b, c / 2}}) p.push_back(q);
  for (const V3& q : bottom) p.push_back({q[0], q[1], c});
  return p;
}

TEST_F(FeTest, CentresOfTheElementTypes) {
  Mesh mesh;
  std::vector<int> n20;
  for (const V3& p : box20(2, 4, 6)) n20.push_back(mesh.node(p[0] + 1, p[1], p[2]));
  const int hex20 = mesh.element(3, n20);
  const int s8 = mesh.element(7, {mesh.node(0, 0, 5), mesh.node(1, 0, 5), mesh.node(2, 0, 5), mesh.node(2, 1, 5),
                                  mesh.node(2, 2, 5), mesh.node(1, 2, 5), mesh.node(0, 2, 5), mesh.node(0, 1, 5)});
  const int t6 = mesh.element(8, {mesh.node(0, 0, 0), mesh.node(3, 0, 0), mesh.node(0, 3, 0), mesh.node(1.5f, 0, 0),
                                  mesh.node(1.5f, 1.5f, 0), mesh.node(0, 1.5f, 0)});
  const int h8 = mesh.hex8(10, 10, 0, 2);
  const int q4 = mesh.quad({{0, 0, 1}, {4, 0, 1}, {4, 2, 1}, {0, 2, 1}});
  const int bad = mesh.element(11, {1, 2, 3});
  mesh.install();
  struct Case {
    int e;
    V3 centre;
  };
  for (const Case& k : std::vector<Case>{{hex20, {2, 2, 3}}, {s8, {1, 1, 5}}, {t6, {1, 1, 0}}, {h8, {10.5f, 10.5f, 1}}, {q4, {2, 1, 1}}}) {
    V3 c{};
    ktr::ELMCEN(1, k.e, c);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[static_cast<std::size_t>(i)], k.centre[static_cast<std::size_t>(i)], 1e-5f) << k.e;
  }
  // In metres: a model in millimetres.
  ktr::rfile_data().length_factor = 1.0f;
  V3 c{};
  ktr::ELMCEN(1, q4, c);
  EXPECT_NEAR(c[0], 0.002f, 1e-8f);
  ktr::rfile_data().length_factor = 1000.0f;
  auto stop = ktr_test::capture_listing([&] { ktr::ELMCEN(1, bad, c); });
  EXPECT_TRUE(in_order(stop.lines, {" ***input ERROR detected in subr. ELMCEN :", lst("    element type (ITYP) out of range : ", 11),
                                    "    legal range : 1-11", "    please contact program responsible !"}))
      << joined(stop.lines);
}

TEST_F(FeTest, FacesChosenByADirection) {
  Mesh mesh;
  const int h = mesh.hex8(0, 0, 0, 1);
  const int p = mesh.element(2, {mesh.node(0, 0, 0), mesh.node(1, 0, 0), mesh.node(0, 1, 0), mesh.node(0, 0, 1),
                                 mesh.node(1, 0, 1), mesh.node(0, 1, 1)});
  const std::vector<int> tn = {mesh.node(0, 0, 0), mesh.node(2, 0, 0), mesh.node(0, 2, 0)};
  const int t = mesh.element(6, tn);
  const int q = mesh.quad({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  mesh.install();
  struct Case {
    int e;
    V3 dir;
    int face;
    V3 unit;
    std::vector<int> nodes;
  };
  const std::vector<Case> cases = {
      {h, {0, 0, -1}, 1, {0, 0, -1}, {1, 2, 3, 4}},
      {h, {0, 0, 2}, 2, {0, 0, 1}, {5, 6, 7, 8}},
      {h, {0.2f, 3, 0.1f}, 4, {0, 1, 0}, {4, 3, 7, 8}},
      {h, {-5, 1, 1}, 5, {-1, 0, 0}, {1, 4, 8, 5}},
      // |d1| = |d2|: axis 3 whatever d3 is.
      {h, {0, 1, 1}, 5, {-1, 0, 0}, {1, 4, 8, 5}},
      {h, {0, -1, 1}, 5, {-1, 0, 0}, {1, 4, 8, 5}},
      {q, {0.1f, 0, 0}, 4, {1, 0, 0}, {}},
      {q, {0, 1, 0.5f}, 2, {0, 1, 0}, {}},
      {q, {0, -1, 0}, 1, {0, -1, 0}, {}},
  };
  for (const Case& k : cases) {
    V3 d = k.dir;
    int type = 0, face = 0, nn = 0;
    Pos nodes{};
    ktr::ELMPLV(1, k.e, d, type, face, nn, nodes);
    EXPECT_EQ(face, k.face) << k.e << " " << k.dir[0] << " " << k.dir[1] << " " << k.dir[2];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[static_cast<std::size_t>(i)], k.unit[static_cast<std::size_t>(i)], 1e-6f) << k.e;
    if (k.e == h) {
      EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + nn), k.nodes);
    }
    EXPECT_EQ(type, fe_model().elem.at(k.e, 2));
  }
  // The 6-node prism: only the triangles and the rectangles' outward senses.
  for (int a = 0; a < 24; ++a)
    for (int b = -2; b <= 2; ++b) {
      const float ang = 0.2618f * static_cast<float>(a);
      V3 d{std::cos(ang), std::sin(ang), 0.5f * static_cast<float>(b)};
      int type = 0, face = 0, nn = 0;
      Pos nodes{};
      ktr::ELMPLV(1, p, d, type, face, nn, nodes);
      EXPECT_TRUE(face == 1 || face == 2 || face == 3 || face == 5 || face == 7) << a << " " << b << " " << face;
    }
  // A direction pointing inward through the rectangle x = 0 (face 7 of the prism) is sent on.
  V3 in{1, 0, 0.05f};
  int type = 0, face = 0, nn = 0;
  Pos nodes{};
  ktr::ELMPLV(1, p, in, type, face, nn, nodes);
  EXPECT_EQ(face, 5);
  // The triangle: by the signed products (node 1 lies in the direction (-1, -1)).
  V3 d{-1, -1, 0};
  ktr::ELMPLV(1, t, d, type, face, nn, nodes);
  EXPECT_EQ(face, 2);
  EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + nn), (std::vector<int>{tn[1], tn[2]}));
}

TEST_F(FeTest, NeighboursAcrossFacesAndEdges) {
  Mesh mesh;
  // Three shells at the edge (0,0,0)-(2,0,0): b in the plane of a, c and d standing up.
  const int a = mesh.quad({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  const int c = mesh.quad({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}});
  const int b = mesh.quad({{0, 0, 0}, {2, 0, 0}, {2, -2, 0}, {0, -2, 0}});
  const int other = mesh.quad({{0, 0, 0}, {2, 0, 0}, {2, -2, 0}, {0, -2, 0}}, 7);   // another type
  // A column of three hexahedra and one shared by two at its top face.
  const int h1 = mesh.hex8(10, 0, 0, 1), h2 = mesh.hex8(10, 0, 1, 2), h3 = mesh.hex8(10, 0, 2, 3);
  const int h4 = mesh.hex8(20, 0, 0, 1);
  mesh.install();
  (void)other;
  auto nodes_of = [&](std::initializer_list<V3> pts) {
    Pos p{};
    int i = 0;
    for (const V3& q : pts) p[static_cast<std::size_t>(i++)] = mesh.find_or_add(q[0], q[1], q[2]);
    return p;
  };
  // Across a's edge 1-2: b (normal most nearly parallel), never c, never the 8-node shell.
  int e = a, face = 0, type = 5, ncom = 2;
  Pos n = nodes_of({{0, 0, 0}, {2, 0, 0}});
  ktr::ELMCON(1, e, face, type, ncom, n);
  EXPECT_EQ(e, b);
  EXPECT_EQ(face, 2);   // b's edge 3-4 lies opposite its edge 1-2
  EXPECT_EQ(ncom, 2);
  EXPECT_EQ(std::vector<int>(n.begin(), n.begin() + 2), (std::vector<int>{mesh.find_or_add(2, -2, 0), mesh.find_or_add(0, -2, 0)}));
  // From c every other shell is perpendicular: the first candidate, never c itself.
  e = c, type = 5, ncom = 2;
  n = nodes_of({{0, 0, 0}, {2, 0, 0}});
  ktr::ELMCON(1, e, face, type, ncom, n);
  EXPECT_EQ(e, a);
  // Stepping on with the outputs: through the column in a straight line, then the border.
  e = h1, type = 1, ncom = 4;
  n = nodes_of({{10, 0, 1}, {11, 0, 1}, {11, 1, 1}, {10, 1, 1}});
  ktr::ELMCON(1, e, face, type, ncom, n);
  EXPECT_EQ(e, h2);
  EXPECT_EQ(face, 2);
  ktr::ELMCON(1, e, face, type, ncom, n);
  EXPECT_EQ(e, h3);
  const Pos top = n;
  ktr::ELMCON(1, e, face, type, ncom, n);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(face, 2);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(n, top);
  (void)h4;
  // A solid face shared by two other elements of the same type stops the run.
  const int h5 = mesh.hex8(30, 0, 0, 1), h6 = mesh.hex8(30, 0, 1, 2), h7 = mesh.hex8(30, 0, 1, 2);
  mesh.install();
  (void)h6;
  (void)h7;
  auto stop = ktr_test::capture_listing([&] {
    int el = h5, f = 0, t = 1, nc = 4;
    Pos m4 = nodes_of({{30, 0, 1}, {31, 0, 1}, {31, 1, 1}, {30, 1, 1}});
    ktr::ELMCON(1, el, f, t, nc, m4);
  });
  EXPECT_EQ(stop.status, 1);
  EXPECT_TRUE(in_order(stop.lines, {"***ERROR detected in subr. ELMCON", ktr::label_int("   element number  : ", 6, h5),
                                    "   superelement ID :      1", "   more than one connected element found",
                                    "   please contact program responsible"}))
      << joined(stop.lines);
}

// A column of five 8-node hexahedra, 1 at the bottom.
class ColumnTest : public FeTest {
 protected:
  void SetUp() override {
    FeTest::SetUp();
    for (int k = 0; k < 5; ++k) col_[static_cast<std::size_t>(k)] = mesh_.hex8(0, 0, static_cast<float>(k), static_cast<float>(k + 1));
    mesh_.install();
  }
  Mesh mesh_;
  std::array<int, 5> col_{};
};

TEST_F(ColumnTest, ChainsThroughTheColumn) {
  // From the middle, first up (face 2), then down: the rows run from the far end of the first
  // walk (the top) to the far end of the second (the bottom), entry faces in word 4.
  std::vector<ChainRow> rows(6);
  rows[0] = {1, col_[2], 1, 2, 1, 77};
  int nrows = 0;
  ktr::ELMGRP(5, nrows, rows);
  ASSERT_EQ(nrows, 5);
  const std::vector<ChainRow> want = {{1, col_[4], 1, 2, 1, 77}, {1, col_[3], 1, 2, 1, 0}, {1, col_[2], 1, 2, 1, 0},
                                      {1, col_[1], 1, 2, 1, 0},  {1, col_[0], 1, 2, 1, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)]) << i;
  // N = 1: the start row alone.
  rows.assign(6, ChainRow{});
  rows[0] = {1, col_[2], 1, 2, 1, 5};
  ktr::ELMGRP(1, nrows, rows);
  EXPECT_EQ(nrows, 1);
  EXPECT_EQ(rows[0][1], col_[2]);
  // Fewer rows wanted than the column has: the first walk only, from the start on.
  rows.assign(6, ChainRow{});
  rows[0] = {1, col_[1], 1, 1, 2, 0};
  ktr::ELMGRP(2, nrows, rows);
  ASSERT_EQ(nrows, 2);
  EXPECT_EQ(rows[1], (ChainRow{1, col_[0], 1, 2, 1, 0}));
  // From the bottom element up, N larger than the column.
  rows.assign(8, ChainRow{});
  rows[0] = {1, col_[0], 1, 2, 1, 0};
  ktr::ELMGRP(8, nrows, rows);
  ASSERT_EQ(nrows, 5);
  EXPECT_EQ(rows[0], (ChainRow{1, col_[4], 1, 2, 1, 0}));
  EXPECT_EQ(rows[4], (ChainRow{1, col_[0], 1, 2, 1, 0}));
}

TEST_F(ColumnTest, PatchEdgesAlongTheColumnAndTheNearestElement) {
  // Stress points: a box inside each element, point 1 + i + 2j + 4k at (i, j, k) of the box.
  for (int e = 0; e < 5; ++e) {
    std::vector<float> p;
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) p.insert(p.end(), {0.2f + 0.6f * i, 0.2f + 0.6f * j, static_cast<float>(e) + 0.2f + 0.6f * k});
    mesh_.points[col_[static_cast<std::size_t>(e)]] = p;
  }
  std::vector<ChainRow> rows;
  for (int e = 0; e < 5; ++e) rows.push_back({1, col_[static_cast<std::size_t>(e)], 3, 1, 2, 0});
  std::vector<std::array<int, 4>> edges(5);
  // A chain of one changes nothing.
  edges[0] = {8, 3, 5, 7};
  edges[1] = {9, 9, 9, 9};
  ktr::ELMEDG(1, rows, edges);
  EXPECT_EQ(edges[1], (std::array<int, 4>{9, 9, 9, 9}));
  // The edges along z (axis 1 of the box) carried up the column: each finds its continuation.
  for (ChainRow& r : rows) r[2] = 1;
  ktr::ELMEDG(5, rows, edges);
  for (int e = 1; e < 5; ++e) EXPECT_EQ(edges[static_cast<std::size_t>(e)], (std::array<int, 4>{8, 3, 5, 7})) << e;
  // Edges along x with candidates along x: each takes the nearest line of the next element
  // (12 and 6 at y = 0.8 go to 6, 9 and 1 at y = 0.2 to 1).
  for (ChainRow& r : rows) r[2] = 3;
  edges[0] = {12, 1, 9, 6};
  ktr::ELMEDG(5, rows, edges);
  EXPECT_EQ(edges[1], (std::array<int, 4>{6, 1, 1, 6}));
  EXPECT_EQ(edges[4], (std::array<int, 4>{6, 1, 1, 6}));
  // An axis number outside 1-3 stops.
  rows[1][2] = 4;
  auto c = ktr_test::capture_listing([&] { ktr::ELMEDG(2, rows, edges); });
  EXPECT_TRUE(in_order(c.lines, {"***ERROR found in subr. ELMEDG", lst("   axis number of the chain row out of range : ", 4)}))
      << joined(c.lines);

  // The nearest element: ties keep the earlier one; nothing within 1000 m gives 0.
  int iel = -1;
  ktr::ELMNEA(1, V3{0.5f, 0.5f, 2.6f}, iel);
  EXPECT_EQ(iel, col_[2]);
  ktr::ELMNEA(1, V3{0.5f, 0.5f, 2.0f}, iel);
  EXPECT_EQ(iel, col_[1]);
  ktr::ELMNEA(1, V3{1500, 0, 0}, iel);
  EXPECT_EQ(iel, 0);
}

TEST_F(FeTest, ThicknessVectorAndNormals) {
  Mesh mesh;
  std::vector<int> n20;
  for (const V3& p : box20(2, 2, 3)) n20.push_back(mesh.node(p[0], p[1], p[2]));
  const int hex20 = mesh.element(3, n20);
  const int q4 = mesh.quad({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}});
  const int s8 = mesh.element(7, {mesh.node(0, 0, 0), mesh.node(1, 0, 0), mesh.node(2, 0, 0), mesh.node(2, 1, 0),
                                  mesh.node(2, 2, 0), mesh.node(1, 2, 0), mesh.node(0, 2, 0), mesh.node(0, 1, 0)});
  const int tri = mesh.element(6, {mesh.node(0, 0, 0), mesh.node(1, 0, 0), mesh.node(0, 1, 0)});
  mesh.install();
  V3 v{};
  ktr::ELMTHV(ChainRow{1, hex20, 1, 2, 1, 0}, v);
  EXPECT_EQ(v, (V3{0, 0, 3}));
  ktr::ELMTHV(ChainRow{1, hex20, 2, 3, 4, 0}, v);
  EXPECT_EQ(v, (V3{0, -2, 0}));
  V3 n{};
  ktr::ELMNOR(1, q4, n);
  EXPECT_EQ(n, (V3{0, -1, 0}));
  ktr::ELMNOR(1, s8, n);
  EXPECT_EQ(n, (V3{0, 0, 1}));
  n = {7, 7, 7};
  ktr::ELMNOR(1, tri, n);
  EXPECT_EQ(n, (V3{7, 7, 7}));
}

}  // namespace
}  // namespace fe_test
