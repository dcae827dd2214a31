// A mesh of prisms through the solver's linear road as the driver runs it (scratch files,
// element table, GLOAD_DEC, YQSOL_PRE, YQSOL_LIN): self-weight and a pressure on the top faces
// as two load cases, against the closed forms of a column on rollers and the load, reaction
// and sum tables of the listing.
#include <gtest/gtest.h>

#include <cmath>

#include "../solver/solver_fixture.h"
#include "program/solver/nl_elm_cre.h"
#include "program/femodel/nli_records.h"
#include "program/drivers/yqsol_man.h"

namespace ktr {
namespace {

// Load case 2: pressure p on face 5 (upper triangle, face code 1) of the upper prisms.
void write_top_pressure(double p) {
  YqModel& ym = YQ_MODEL();
  for (int e = 3; e <= 4; ++e) {
    BeuslRec r;
    r.set_i(1, 2);
    r.set_i(2, 1);
    r.set_i(3, 0);
    r.set_i(4, e);
    r.set_i(6, 1);
    for (int k = 1; k <= 8; ++k) r.set_d(k, p);
    write_rec_or_stop(NLI_BEUSL, ++ym.n_beusl, r.b.data(), BeuslRec::BYTES, "test");
  }
}

class PrismLinearRoad : public solver_test::SolverTest {};

TEST_F(PrismLinearRoad, SelfWeightAndTopPressure) {
  const testsupport::PrismColumn col = testsupport::prism_column();
  const double p = 120.0, e = 3.0e7f, nu = 0.25f;
  testsupport::set_load_cases(2);
  const ktr_test::Captured c = ktr_test::capture_listing([&] {
    testsupport::write_solid_model(col.m);
    write_top_pressure(p);
    ELTAB_INI();
    NL_ELM_CRE();
    yqsol_solution_arrays();
    GLOAD_DEC();
    YQSOL_PRE();
    YQSOL_LIN();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Load case 1, the weight with nu = 0.25 on rollers is not a closed form in x and y; its
  // vertical resultant is. Load case 2: sigma_zz = -p everywhere, u_z = -p z / E,
  // u_x = nu p x / E, u_y = nu p y / E, exact at every node.
  for (int k = 1; k <= static_cast<int>(col.m.nodes.size()); ++k) {
    const auto& q = col.m.nodes[static_cast<std::size_t>(k - 1)];
    EXPECT_NEAR(u(k, 1, 2), nu * p * q[0] / e, 1e-13) << k;
    EXPECT_NEAR(u(k, 2, 2), nu * p * q[1] / e, 1e-13) << k;
    EXPECT_NEAR(u(k, 3, 2), -p * q[2] / e, 1e-13) << k;
  }
  // Weight 2.5 x 10 x volume 2 at the centroid (0.5, 0.5, 1); pressure 120 on the unit square
  // at z = 2, centred at (0.5, 0.5); the reactions take both, the sums are zero.
  auto row = [](std::string_view tag, int alc, double z, double rx, double ry) {
    plat::Line l;
    l << plat::A(tag, 6) << plat::I(6, alc) << plat::A(" REAL", 5);
    for (double v : {0.0, 0.0, z, rx, ry, 0.0}) l << plat::F(15, 0, v);
    return l.str();
  };
  // A rounded zero prints with the sign of its residue: " -0." reads " 0." here.
  std::vector<std::string> lines = c.lines;
  for (std::string& l : lines)
    for (std::size_t at; (at = l.find(" -0.")) != std::string::npos;) l.replace(at, 4, "  0.");
  EXPECT_TRUE(ktr_test::in_order(
      lines, {" Linear analysis: Load resultants", row(" LORES", 1, -50, -25, 25),
                row(" LORES", 2, -120, -60, 60), " Linear analysis: Reaction resultants",
                row(" RERES", 1, 50, 25, -25), row(" RERES", 2, 120, 60, -60),
                " Linear analysis: sum Load resultants and Reaction resultants",
                row(" SUM  ", 1, 0, 0, 0), row(" SUM  ", 2, 0, 0, 0)}))
      << ktr_test::joined(c.lines);
  const std::vector<double>& r = lin_stats().reactions;
  ASSERT_EQ(r.size(), 12u);
  const double want[12] = {0, 0, 50, 25, -25, 0, 0, 0, 120, 60, -60, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(r[i], want[i], 1e-9) << i;
}

}  // namespace
}  // namespace ktr
