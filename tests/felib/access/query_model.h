// The model the query tests ask about, written as a KLF interface file and read into a KLN
// result file. One superelement, moved by its RSUPTRAN record 10 down along z:
//   element 1 (ext 101) flat layered shell, type 24, a 3x3 grid on two thickness levels;
//   element 2 (ext 102) thick 8-node shell, type 28, 2x2 points on two levels;
//   element 3 (ext 203) 20-node solid, type 20, 2x2x2 points, one point transformation;
//   elements 4 and 5 (ext 404, 505) beams, type 15, two points along the axis;
//   element 6 (ext 606) a shell without stresses in case 1;
//   element 7 (ext 707) a 16-node surface, type 57, whose corner points are unknown.
// Result cases: 1 static, 2 missing (a gap), 3 non-linear with two parameters, 4 combined
// (2 x case 1 - case 3). Sets: 1 "ROOF" (elements 1, 2), 3 "BLOCK" (element 3 in two records,
// with a 0 member), 4 nodes only, 5 elements of no superelement's (no nodes found).
#pragma once

#include <string>
#include <vector>

#include "tests/felib/access/access_fixture.h"

namespace acc {

struct QueryModel {
  std::string klf;
  static constexpr float Z1 = -0.577f, Z2 = 0.577f;   // thickness levels of the thick shell

  // A kind-0 record: its length first.
  void rec0(const char* name, std::vector<double> words) {
    words.insert(words.begin(), static_cast<double>(words.size() + 1));
    klf += AccessTest::cards(name, words);
  }
  // A record of a kind with implicit length: words 2 on.
  void rec(const char* name, const std::vector<double>& words) { klf += AccessTest::cards(name, words); }
  void define(const char* name, int keys, double size1, double size2 = 0) {
    klf += keys == 1 ? AccessTest::cards(name, {-2, size1}) : AccessTest::cards(name, {-3, size1, size2});
  }
  void text(const char* name, int key, const std::string& cname, const std::string& line) {
    klf += AccessTest::cards(name, {4, static_cast<double>(key), 100.0 + static_cast<double>(cname.size()),
                                    100.0 + static_cast<double>(line.size())});
    klf += "        " + cname + "\n";
    klf += "        " + line + "\n";
  }
  void node(int n, double x, double y, double z) { rec("GCOORD", {static_cast<double>(n), x, y, z}); }
  void element(int internal, int ext, int type, std::vector<double> nodes) {
    std::vector<double> w = {static_cast<double>(ext), static_cast<double>(internal), static_cast<double>(type), 0};
    w.insert(w.end(), nodes.begin(), nodes.end());
    rec("GELMNT1", w);
  }
  // Stress points: a grid of NK levels, NJ x NI positions, every position a point.
  void points(int el, int ielcor, int type, int nk, int nj, int ni, int nlay, std::vector<double> trans = {}) {
    const int nsp = nk * nj * ni;
    std::vector<double> w = {1, static_cast<double>(el), static_cast<double>(ielcor), static_cast<double>(type),
                             static_cast<double>(nsp), static_cast<double>(nk * 10000 + nj * 100 + ni),
                             static_cast<double>(trans.size() / 9), static_cast<double>(nlay)};
    for (int p = 1; p <= nsp; ++p) w.insert(w.end(), {static_cast<double>(p), 0.1 * p, 0.2 * p, 0.3 * p});
    w.insert(w.end(), trans.begin(), trans.end());
    rec0("RDPOINTS", w);
  }
  // RVSTRESS or RVFORCES of an element: words 4 and 5, then the values.
  void values(const char* name, int ires, int el, int irpt, int irds, const std::vector<double>& v) {
    std::vector<double> w = {static_cast<double>(ires), static_cast<double>(el), static_cast<double>(irpt),
                             static_cast<double>(irds)};
    w.insert(w.end(), v.begin(), v.end());
    rec0(name, w);
  }

  // Element 1's stresses (xx, yy, xy) at point p (1..9) of level l: the centre is pure shear.
  static std::vector<double> shell1(int l, int p) {
    if (p == 5) return {0, 0, 50};
    return {10.0 * l + p, static_cast<double>(p), 1.0 * l};
  }

  // VARIANT 2: definition 3 has the three components (1, 2, 3) and element 3 carries (p, 2p, 3p)
  // at point p; the superelement lies 20 higher.
  explicit QueryModel(int variant = 1) {
    rec("IDENT", {1, 1, 0, 0});
    rec0("HIERARCH", {1, 1, 0, 1, 1, 1, 0});
    rec("IEND", {1, 0, 0, 0});
    rec("IDENT", {1, 1, 0, 0});
    for (const char* g : {"RDRESREF", "RDRESCMB", "RDSTRESS", "RDFORCES", "RDIELCOR", "RSUPTRAN"}) define(g, 1, 10);
    for (const char* g : {"RDPOINTS", "RVSTRESS", "RVFORCES"}) define(g, 2, 10, 10);
    rec0("RSUPTRAN", {1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, variant == 2 ? 20.0 : 10.0, 1});

    // Nodes: the shells at z = 5, the solid's 20 nodes along x, the beam's two ends.
    node(1, 0, 0, 5);
    node(2, 2, 0, 5);
    node(3, 2, 1, 5);
    node(4, 0, 1, 5);
    for (int p = 1; p <= 20; ++p) node(4 + p, p, 0, 1);
    node(25, 0, 0, 0);
    node(26, 3, 4, 0);
    node(27, 3, 0, 5);
    node(28, 4, 0, 5);
    node(29, 4, 0.5, 5);
    node(30, 4, 1, 5);
    node(31, 3, 1, 5);
    node(32, 2, 0.5, 5);
    std::vector<double> solid;
    for (int p = 1; p <= 20; ++p) solid.push_back(4 + p);
    std::vector<double> sixteen;
    for (int p = 1; p <= 16; ++p) sixteen.push_back(p <= 4 ? p : 1);
    element(1, 101, 24, {1, 2, 3, 4});
    element(2, 102, 28, {2, 27, 28, 29, 30, 31, 3, 32});
    element(3, 203, 20, solid);
    element(4, 404, 15, {25, 26});
    element(5, 505, 15, {25, 26});
    element(6, 606, 24, {1, 2, 3, 4});
    element(7, 707, 57, sixteen);
    // References: MATNO, ADDNO, INTNO, MINTNO, STRANO, STRENO, STREPONO, GEONO, FIXNO, ECCNO,
    // TRANSNO, then the lists.
    rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    rec("GELREF1", {2, 1, 0, 0, 0, 0, 0, 0, -1, 0, -1, 0, 2, 2, 3, 3, 2, 2, 3, 3, 0, 0, 7, 0, 0, 0, 0, 0});
    rec("GELREF1", {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rec("GELREF1", {4, 1, 0, 0, 0, 0, 0, 0, 5, 0, -1, 0, 1, 0});
    rec("GELREF1", {5, 1, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0});
    rec("GELREF1", {6, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    rec("GELREF1", {7, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    rec("GECCEN", {1, 0, 0, 1});
    rec("GECCEN", {7, 0.25, 0, 0});
    rec("GELTH", {1, 0.3});
    rec("GELTH", {2, 0.2});
    rec("GELTH", {3, 0.4});
    // Materials: E 210000 without a strength value; E 30000 with strength 35.
    rec("MISOSEL", {1, 210000, 0.3, 7.85, 0, 1.2e-5, 0, 500});
    rec("MISOSEL", {2, 30000, 0.2, 2.5, 0, 1e-5, 1, 35});
    // Sections: a general beam section with a zero second value; a bar and a general section.
    rec("GBEAMG", {5, 0, 0.02, 0, 0, 0, 0, 0, 2e-4, 3e-4, 1e-3, 2e-3});
    rec("GBARM", {6, 2, 3, 5});
    rec("GBEAMG", {6, 0, 8.5, 0, 0, 0, 0, 1, 2, 3, 4, 5});

    // Stress points and their cards.
    points(1, 1, 24, 2, 3, 3, 1);
    rec0("RDIELCOR", {1, 0, -1, 1, -0.7, 0, 0.7, -0.7, 0, 0.7, -1, 2});
    points(2, 2, 28, 2, 2, 2, 0);
    rec0("RDIELCOR", {2, 0, Z1, Z2, -0.5, 0.5, -0.5, 0.5});
    points(3, 3, 20, 2, 2, 2, 0, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    rec0("RDIELCOR", {3, 0, -0.5, 0.5, -0.5, 0.5, -0.5, 0.5});
    points(4, 4, 15, 1, 1, 2, 0);
    rec0("RDIELCOR", {4, 0, 0, 0, -0.5, 0.5});
    points(6, 1, 24, 2, 3, 3, 1);
    points(7, 5, 57, 1, 2, 2, 0);
    rec0("RDIELCOR", {5, 0, 0, -0.5, 0.5, -0.5, 0.5});
    // Three layers of two thickness positions each, for the layered decoding; and a card
    // without layers.
    rec0("RDIELCOR", {6, 0, -1, -0.5, -0.4, 0.2, 0.3, 1, 0, 0, -1, 2, -0.45, 2, 0.25, 2});
    rec0("RDIELCOR", {7, 0, -0.5, 0.5, 0, 0});
    rec0("RDSTRESS", {1, 3, 1, 2, 4});
    rec0("RDSTRESS", {2, 5, 1, 2, 4, 5, 6});
    if (variant == 2) rec0("RDSTRESS", {3, 3, 1, 2, 3});
    else rec0("RDSTRESS", {3, 6, 1, 2, 3, 4, 5, 6});
    rec0("RDFORCES", {4, 6, 1, 2, 3, 4, 5, 6});

    // Result cases.
    rec0("RDRESREF", {1, 1, 1, 0, 0, 0});
    rec0("RDRESREF", {3, 1, 3, 4, 0, 2, 1, 11, 2.5, 10, 7, 7.5});
    rec0("RDRESREF", {4, 1, 4, 104, 0, 0});
    rec0("RDRESCMB", {4, 0, 2, 1, 2.0, 0, 3, -1.0, 0});
    text("TDRESREF", 1, "LC1", "first case");
    text("TDLOAD", 3, "WAVE", "third case");
    text("TDRESREF", 4, "COMBI", "two of case 1 less case 3");

    std::vector<double> v1, v1b, v2, v3, v3b, v6, v7;
    for (int l = 1; l <= 2; ++l)
      for (int p = 1; p <= 9; ++p) {
        auto s = shell1(l, p);
        v1.insert(v1.end(), s.begin(), s.end());
        v1b.insert(v1b.end(), {1, 1, 1});
        v6.insert(v6.end(), {20, 20, 0});
      }
    for (int p = 1; p <= 8; ++p) {
      if (p <= 4) v2.insert(v2.end(), {10, 10, 0, 1, 2});
      else v2.insert(v2.end(), {30, -10, 0, 3, 4});
      if (variant == 2) v3.insert(v3.end(), {1.0 * p, 2.0 * p, 3.0 * p});
      else v3.insert(v3.end(), {10, 30, 20, 0, 0, 0});
      v3b.insert(v3b.end(), {1, 2, 3, 0, 0, 0});
    }
    for (int p = 1; p <= 4; ++p) v7.insert(v7.end(), {1, 2, 3});
    values("RVSTRESS", 1, 1, 1, 1, v1);
    values("RVSTRESS", 3, 1, 1, 1, v1b);
    values("RVSTRESS", 1, 2, 1, 2, v2);
    values("RVSTRESS", 1, 3, 1, 3, v3);
    values("RVSTRESS", 3, 3, 1, 3, v3b);
    values("RVSTRESS", 3, 6, 1, 1, v6);
    values("RVSTRESS", 1, 7, 1, 1, v7);
    values("RVSTRESS", 3, 7, 1, 9, v7);   // a component definition that is not there
    values("RVFORCES", 1, 4, 1, 4, {100, 2, 3, 4, 5, 6, 200, 20, 30, 40, 50, 60});

    // Sets: records (set, record index, member kind), the count, the members.
    rec0("GSETMEMB", {1, 1, 2, 2, 1, 2});
    rec0("GSETMEMB", {3, 1, 2, 2, 3, 0});
    rec0("GSETMEMB", {3, 2, 2, 1, 3});
    rec0("GSETMEMB", {4, 1, 1, 2, 1, 2});
    rec0("GSETMEMB", {5, 1, 2, 1, 99});
    text("TDSETNAM", 1, "ROOF", "the shells");
    text("TDSETNAM", 3, "BLOCK", "the solid");
    rec("IEND", {0, 0, 0, 0});
  }
};

// The model written, read into model.KLN and opened with superelement 1 selected.
class QueryTest : public AccessTest {
 public:
  void SetUp() override {
    AccessTest::SetUp();
    make("model", QueryModel());
    ASSERT_EQ(open_kln("model.KLN", 1), 0) << joined();
  }
  void make(const std::string& base, const QueryModel& m) {
    write_file(base + ".KLF", m.klf);
    ASSERT_EQ(convert(base, base + ".KLN"), 0) << printed() << joined();
  }
  int count(std::string_view text) {
    const std::string p = printed();
    int n = 0;
    for (std::size_t at = p.find(text); at != std::string::npos; at = p.find(text, at + 1)) ++n;
    return n;
  }
};

}  // namespace acc
