// Contact elements: the table CELEM_CRE_VAV builds from the contact sections (the first
// element of each, the direction of the first section that names it) and the states
// CELEM_UPD_VAV sets from the mean strain across the joint.
#include "tests/program/solver/nonlinear_fixture.h"
#include "tests/program/solver/section_fixture.h"

namespace solver_test {
namespace {

class ContactTest : public NonlinearTest {
 protected:
  void TearDown() override {
    close_section_files();
    NonlinearTest::TearDown();
  }
  testsupport::SolidModel m = testsupport::brick_mesh(3, 1, 3, 3.0, 1.0, 3.0);
  // u = eps d (x . d) along direction d (a uniform strain eps along d, none across it).
  void strain(double eps, const std::array<double, 3>& d) {
    for (std::size_t k = 0; k < m.nodes.size(); ++k) {
      const auto& x = m.nodes[k];
      const double s = eps * (x[0] * d[0] + x[1] * d[1] + x[2] * d[2]);
      for (int c = 0; c < 3; ++c) ktr::EQ_SYS().LDIS[3 * k + static_cast<std::size_t>(c)] = s * d[static_cast<std::size_t>(c)];
    }
  }
};

TEST_F(ContactTest, FirstElementOfEachContactSectionWithTheFirstDirection) {
  const ktr_test::Captured c = run([&] {
    testsupport::write_solid_model(m);
    ktr::NL_ELM().assign(static_cast<std::size_t>(10 * m.elements.size()), 0);
    write_section_files({{solid_section(1, 3.0f, {{2, 1, -1.5f, -0.5f}, {5, 1, -0.5f, 0.5f}, {8, 1, 0.5f, 1.5f}}, 2, 3), {}, {}},
                         {solid_section(2, 3.0f, {{2, 1, -1.5f, 1.5f}}, 2, 1), {}, {}},
                         {solid_section(3, 3.0f, {{4, 1, -1.5f, 1.5f}}, 1, 1), {}, {}},
                         {solid_section(4, 3.0f, {{6, 1, -1.5f, 1.5f}}, 2, 2), {}, {}}},
                        1);
    ktr::CELEM_CRE_VAV();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Section 1 (three elements, axis 3) gives element 2 only; section 2 names it again and is
  // skipped; section 3 is no contact section; section 4 gives element 6 along axis 2.
  ASSERT_EQ(ktr::NCELM(), 2);
  const ktr::CelmRec& a = ktr::CELM()[0];
  EXPECT_EQ(a.wi(1), 1);
  EXPECT_EQ(a.wi(2), 2);
  EXPECT_EQ(a.wi(3), 0);
  EXPECT_EQ((std::array<float, 3>{a.wf(4), a.wf(5), a.wf(6)}), (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(a.wi(7), 0);
  EXPECT_EQ(ktr::CELM()[1].wi(2), 6);
  EXPECT_EQ(ktr::CELM()[1].wf(5), 1.0f);
  EXPECT_EQ(ktr::nl_elm(8, 2), 1);
  EXPECT_EQ(ktr::nl_elm(8, 6), 2);
  EXPECT_EQ(ktr::nl_elm(8, 5), 0);
  EXPECT_EQ(ktr::nl_elm(8, 8), 0);
}

TEST_F(ContactTest, StatesFollowTheMeanStrainAcrossTheJoint) {
  std::vector<std::array<int, 2>> states;
  const ktr_test::Captured c = run([&] {
    testsupport::write_solid_model(m);
    ktr::EQ_SYS().LDIS.assign(3 * m.nodes.size(), 0.0);
    ktr::CELM().clear();
    // Element 1 across z (ET=3), element 2 across x (ET=1).
    for (auto [e, d] : {std::pair<int, int>{1, 3}, {2, 1}}) {
      ktr::CelmRec r{};
      r.set_wi(1, 1);
      r.set_wi(2, e);
      r.set_wf(3 + d, 1.0f);
      ktr::CELM().push_back(r);
    }
    auto update = [&] {
      ktr::CELEM_UPD_VAV();
      states.push_back({ktr::CELM()[0].wi(1), ktr::CELM()[1].wi(1)});
    };
    strain(-1.0e-4, {0, 0, 1});   // compressed across z, nothing across x: 1 stays, 2 opens (0)
    update();
    strain(1.0e-4, {0, 0, 1});    // stretched across z: 1 opens
    update();
    strain(-1.0e-4, {1, 0, 0});   // compressed across x: 2 closes; 1 sees 0 and stays open
    update();
    strain(-1.0e-4, {0, 0, 1});   // 1 closes, 2 opens again
    update();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(states, (std::vector<std::array<int, 2>>{{1, 0}, {0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(c.lines, (std::vector<std::string>{"     ->OUT : internal element No.      2",
                                                "     ->OUT : internal element No.      1",
                                                "     IN: internal element No.      2",
                                                "     IN: internal element No.      1",
                                                "     ->OUT : internal element No.      2"}));
}

}  // namespace
}  // namespace solver_test
