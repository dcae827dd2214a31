// SCQS_STR4 and SCQS_STR1 on a flat 2 x 1.5 element of thickness 0.2 in the x-y plane (nodes
// counter-clockwise from +z), its sections' records on a real OLC-file: displacement fields
// whose strains, curvatures and transverse shear strains are known in closed form.
#include <cmath>

#include "tests/program/analysis/scqs_fixture.h"

namespace scqs_test {
namespace {

constexpr double k = 1.0e-3;

class ScqsStrains : public ScqsFiles {
 protected:
  Element el = rectangle(2.0, 1.5, 0.2);
  // Four sections at points 1 to 4 (or as given), thickness t_s and axes of the section.
  void four(std::array<int, 4> points = {1, 2, 3, 4}, std::function<void(Sec&)> edit = {}) {
    std::vector<Sec> s(4);
    for (int j = 0; j < 4; ++j) {
      s[static_cast<std::size_t>(j)].point = points[static_cast<std::size_t>(j)];
      if (edit) edit(s[static_cast<std::size_t>(j)]);
    }
    build(s);
  }
  std::array<float, 32> str4(const Disp& d) {
    std::array<float, 32> out{};
    const int secs[4] = {1, 2, 3, 4};
    auto c = run([&] { ktr::SCQS_STR4(secs, el.coor, d.u, el.thck, out.data()); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return out;
  }
  std::array<float, 32> str1(const Disp& d) {
    std::array<float, 32> out{};
    out.fill(-7.0f);
    const int secs[4] = {1, 0, 0, 0};
    auto c = run([&] { ktr::SCQS_STR1(secs, el.coor, d.u, el.thck, out.data()); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return out;
  }
};

void expect_block(const std::array<float, 32>& d, int j, const std::array<double, 8>& want, const std::string& what) {
  for (int w = 0; w < 8; ++w)
    EXPECT_NEAR(d[static_cast<std::size_t>(8 * j + w)], want[static_cast<std::size_t>(w)], 2e-9)
        << what << ": section " << j + 1 << " word " << w + 1;
}

// The fields of the cases: translations and rotations at a node position x.
using Field = std::function<void(const Vec3&, Vec3&, Vec3&)>;
const Field stretch_x = [](const Vec3& x, Vec3& t, Vec3&) { t = {k * x[0], 0, 0}; };
const Field bend_x = [](const Vec3& x, Vec3& t, Vec3& r) {
  t = {0, 0, k * x[0] * x[0] / 2};
  r = {0, -k * x[0], 0};
};
const Field twist = [](const Vec3& x, Vec3& t, Vec3& r) {
  t = {0, 0, k * x[0] * x[1]};
  r = {k * x[0], -k * x[1], 0};
};
const Field shear_xz = [](const Vec3& x, Vec3& t, Vec3&) { t = {0, 0, k * x[0]}; };
const Field rigid_rotation = [](const Vec3& x, Vec3& t, Vec3& r) {
  const Vec3 w{0.01, -0.02, 0.03};
  t = {w[1] * x[2] - w[2] * x[1], w[2] * x[0] - w[0] * x[2], w[0] * x[1] - w[1] * x[0]};
  r = w;
};

struct FieldCase {
  std::string name;
  Field f;
  std::array<double, 8> want;
};
// The fields of both routines and their eight results.
const std::vector<FieldCase> kFields = {
    {"u = k x", stretch_x, {k, 0, 0, 0, 0, 0, 0, 0}},
    {"w = k x^2/2, theta_y = -k x", bend_x, {0, 0, 0, k, 0, 0, 0, 0}},
    {"w = k x y, theta = (k x, -k y)", twist, {0, 0, 0, 0, 0, 2 * k, 0, 0}},
    {"w = k x", shear_xz, {0, 0, 0, 0, 0, 0, k, 0}},
    {"rigid rotation", rigid_rotation, {}},
};

TEST_F(ScqsStrains, FourSectionsOfTheClosedFormFields) {
  std::vector<FieldCase> cases = kFields;
  cases.push_back({"rigid translation, rotations about the normals",
                   [](const Vec3&, Vec3& t, Vec3& r) {
                     t = {0.1, -0.2, 0.3};
                     r = {0, 0, 0.7};
                   },
                   {}});
  four();
  for (const FieldCase& c : cases) {
    const auto d = str4(field(el, c.f));
    for (int j = 0; j < 4; ++j) expect_block(d, j, c.want, c.name);
  }
}

TEST_F(ScqsStrains, SectionAxesNormalAndThickness) {
  // X = y, Y = -x: the stretch along x is eps_Y.
  four({1, 2, 3, 4}, [](Sec& s) {
    s.u1 = {0, 1, 0};
    s.u2 = {-1, 0, 0};
  });
  expect_block(str4(field(el, stretch_x)), 0, {0, k, 0, 0, 0, 0, 0, 0}, "X = y");
  // The section normal reversed (Y = -y, n = -z): the curvature, the twist and the transverse
  // shear strains change sign, the membrane strains do not.
  four({1, 2, 3, 4}, [](Sec& s) {
    s.u2 = {0, -1, 0};
    s.u3 = {0, 0, -1};
  });
  const Disp mix = field(el, [](const Vec3& x, Vec3& t, Vec3& r) {
    t = {k * x[0], 0, k * x[0] * x[0] / 2 + k * x[0]};
    r = {0, -k * x[0], 0};
  });
  expect_block(str4(mix), 2, {k, 0, 0, -k, 0, 0, -k, 0}, "normal reversed");
  // t_s doubled halves the curvatures only.
  four({1, 2, 3, 4}, [](Sec& s) { s.t = 0.4f; });
  expect_block(str4(mix), 3, {k, 0, 0, k / 2, 0, 0, k, 0}, "t_s doubled");
}

TEST_F(ScqsStrains, ABlockFollowsItsPointNumberNotItsPlace) {
  // eps_x = 2 k x differs between the points.
  const Disp d = field(el, [](const Vec3& x, Vec3& t, Vec3&) { t = {k * x[0] * x[0], 0, 0}; });
  four({1, 2, 3, 4});
  const auto a = str4(d);
  four({2, 1, 3, 4});
  const auto b = str4(d);
  const double g = 1 / std::sqrt(3.0);
  EXPECT_NEAR(a[0], 2 * k * (1 - g), 1e-9);   // point 1 at x = 1 - g
  EXPECT_NEAR(a[8], 2 * k * (1 + g), 1e-9);
  for (int w = 0; w < 8; ++w) {
    EXPECT_EQ(a[static_cast<std::size_t>(w)], b[static_cast<std::size_t>(8 + w)]);
    EXPECT_EQ(a[static_cast<std::size_t>(8 + w)], b[static_cast<std::size_t>(w)]);
    EXPECT_EQ(a[static_cast<std::size_t>(16 + w)], b[static_cast<std::size_t>(16 + w)]);
  }
}

TEST_F(ScqsStrains, ADesignSectionFindsItsShellSectionByItsPlace) {
  // Design sections 1-4 stand at F-sections 4, 3, 2, 1: each takes the point number of the
  // shell section at its own F-section, not of the shell section with its number.
  const Disp d = field(el, [](const Vec3& x, Vec3& t, Vec3&) { t = {k * x[0] * x[0], k * x[1] * x[1], 0}; });
  four();
  const auto a = str4(d);
  std::vector<Sec> s(4);
  for (int j = 0; j < 4; ++j) {
    s[static_cast<std::size_t>(j)].point = j + 1;
    s[static_cast<std::size_t>(j)].f = 4 - j;
  }
  build(s);
  const auto b = str4(d);
  for (int j = 0; j < 4; ++j)
    for (int w = 0; w < 8; ++w)
      EXPECT_EQ(b[static_cast<std::size_t>(8 * j + w)], a[static_cast<std::size_t>(8 * (3 - j) + w)]) << j << " " << w;
}

TEST_F(ScqsStrains, OneSectionAtTheCentre) {
  four();   // STR1 reads section 1 only
  for (const FieldCase& c : kFields) {
    const auto d = str1(field(el, c.f));
    expect_block(d, 0, c.want, c.name);
    for (int w = 8; w < 32; ++w) EXPECT_EQ(d[static_cast<std::size_t>(w)], -7.0f) << "word " << w + 1 << " written";
  }
  // The corners' translations change nothing, their rotations none of words 1 to 6.
  const Disp base = field(el, bend_x);
  Disp moved = base;
  for (int n : {0, 2, 4, 6}) moved.set(n, {0.3, -0.1, 0.2}, {0.05, 0.01, -0.02});
  const auto a = str1(base), b = str1(moved);
  for (int w = 0; w < 6; ++w) EXPECT_EQ(a[static_cast<std::size_t>(w)], b[static_cast<std::size_t>(w)]) << w + 1;
}

TEST_F(ScqsStrains, BadSectionDataStopsNamingTheSection) {
  const Disp d = field(el, bend_x);
  std::array<float, 32> out{};
  struct Case {
    std::string name;
    std::function<void(Sec&)> edit;
    int secs0;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"point number 5", [](Sec& s) { s.point = 5; }, 1,
       {" ***ERROR : point No. of the OLC-file section record outside 1 to 4 :        5",
        "    element No.       12, design section No.        1: PA=P FS=     1 HS=     1", "    subr. SCQS_STR4"}},
      {"t_s of 0", [](Sec& s) { s.t = 0.0f; }, 1,
       {" ***ERROR : the thickness of the section is not positive :  0.0000E+00",
        "    element No.       12, design section No.        1: PA=P FS=     1 HS=     1", "    subr. SCQS_STR4"}},
      {"section outside the DEC-file", [](Sec&) {}, 9,
       {" ***ERROR found in subr. GET_DSEC", "    called from location : SCQS_STR4"}},
      {"F-section outside the OLC-file", [](Sec& s) { s.f = 7; }, 1,
       {" ***ERROR found in subr. GET_GSEC_PFH, part = P", "    called from location       : SCQS_STR4"}},
  };
  for (const Case& c : cases) {
    four({1, 2, 3, 4}, c.edit);
    const int s2[4] = {c.secs0, 2, 3, 4};
    ktr::SCQS_ELEMENT() = 12;
    auto r = run([&] { ktr::SCQS_STR4(s2, el.coor, d.u, el.thck, out.data()); });
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.lines)) << c.name << "\n" << ktr_test::joined(r.lines);
  }
  // Nodes without thickness: det J = 0 at every point, in both routines.
  four();
  Element flat = el;
  for (float& t : flat.thck) t = 0.0f;
  const int secs[4] = {1, 2, 3, 4};
  for (bool one : {false, true}) {
    auto r = run([&] {
      if (one) ktr::SCQS_STR1(secs, flat.coor, d.u, flat.thck, out.data());
      else ktr::SCQS_STR4(secs, flat.coor, d.u, flat.thck, out.data());
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR : the strains and curvatures of the section are not finite",
                                             one ? "    subr. SCQS_STR1" : "    subr. SCQS_STR4"}))
        << ktr_test::joined(r.lines);
  }
}

}  // namespace
}  // namespace scqs_test
