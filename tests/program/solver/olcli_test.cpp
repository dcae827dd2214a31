// OLCLI_MOD on a small OLC-file written here: a section through solid elements gets its
// forces from the element stresses of its integration records, a section of another kind is
// left byte for byte, and every node record gets the translations of its OLCs.
#include <cstring>

#include "platform/units.h"
#include "program/common/olc_layout.h"
#include "tests/program/solver/solver_fixture.h"

namespace solver_test {
namespace {

// The test writes its own direct-access file, runs a linear solve for the displacements, lets
// OLCLI_MOD rewrite the records, then opens the file again and compares. The expected section
// forces are not stored numbers: they are recomputed from the same displacements with the test's
// own hexahedron kernel. The OLC state is shared through olc(), so the fixture resets it after the
// test, before the base class tears down.
class OlcliTest : public SolverTest {
 protected:
  void TearDown() override {
    ktr::olc_reset();
    SolverTest::TearDown();
  }
};

TEST_F(OlcliTest, SectionForcesAndNodeTranslations) {
  const testsupport::SolidModel m = cantilever(20, 2, 2);
  testsupport::set_load_cases(1);

  // The file: no parts, two sections, no elements, two nodes; one load column.
  const int k = 1;
  ktr::OlcState& s = ktr::olc();
  s.files.resize(1);
  ktr::OlcHeader& h = s.files[0].head;
  ktr::olc_set_counts(h, 0, 2, 1, 0);
  h.set(11, 2);
  // Both h and s.open refer to the entry inside s.files, so the list must keep its size from here
  // on.
  s.open = &s.files[0];
  plat::OpenSpec spec;
  spec.path = "model.olc";
  spec.status = plat::OpenStatus::Replace;
  spec.form = plat::Form::Unformatted;
  spec.access = plat::Access::Direct;
  // The length counts words, and rec below is sized with the same call, so a write of 4 *
  // rec.size() bytes covers one whole section record.
  spec.recl_words = ktr::olc_recl(k);
  // Integration records: element 3 at points 2 and 5, element 43 at point 8.
  const int ints[3][2] = {{3, 2}, {3, 5}, {43, 8}};
  // Two weights per point: the first scales the stresses summed into results 0 to 2, 6 and 7, the
  // second those summed into 3 to 5.
  const float w[3][2] = {{0.25f, 0.1f}, {0.5f, -0.2f}, {1.0f, 0.3f}};
  std::vector<uint32_t> rec(static_cast<std::size_t>(ktr::olc_recl(k)), 0), other;
  const ktr_test::Captured c = ktr_test::capture_listing([&] {
  // The solve comes first because OLCLI_MOD and the expected values both take their displacements
  // from it.
  linear_road(m);
  ASSERT_EQ(plat::unit_open(ktr::OLC_UNIT, spec), 0);

  ktr::GsecRec g;
  g.make_blank();
  g.set_wi(ktr::GsecRec::KIND, 1);
  g.set_wi(ktr::GsecRec::NELEM, 2);
  g.set_wi(ktr::GsecRec::NELEM + 1, 3);
  g.set_wi(ktr::GsecRec::NELEM + 2, 43);
  g.set_wi(ktr::GsecRec::NPOINT, 3);
  for (int j = 0; j < 3; ++j) {
    // Points lie 23 words apart, so the third starts at POINTS + 46; slots 1 to 4 hold element,
    // point and the two weights.
    const int base = ktr::GsecRec::POINTS + 23 * j;
    g.set_wi(base + 1, ints[j][0]);
    g.set_wi(base + 2, ints[j][1]);
    g.set_wf(base + 3, w[j][0]);
    g.set_wf(base + 4, w[j][1]);
  }
  // Unit axes keep the section in the global directions, so the expected forces can use the stress
  // components without rotating them.
  const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) g.set_wf(ktr::GsecRec::AXES + i, axes[i]);
  std::memcpy(rec.data(), g.w.data(), 4 * ktr::GSEC_WORDS);
  // A value left in the first result word shows whether section 1 is overwritten rather than added
  // to; in section 2 the same word has to survive.
  const float stale = 123.0f;
  std::memcpy(rec.data() + ktr::GSEC_WORDS, &stale, 4);
  ASSERT_EQ(plat::unit_write_rec(ktr::OLC_UNIT, ktr::olc_section_record(h, 1), rec.data(), 4 * rec.size()), 0);
  g.set_wi(ktr::GsecRec::KIND, 2);
  std::memcpy(rec.data(), g.w.data(), 4 * ktr::GSEC_WORDS);
  other = rec;
  ASSERT_EQ(plat::unit_write_rec(ktr::OLC_UNIT, ktr::olc_section_record(h, 2), rec.data(), 4 * rec.size()), 0);
  const int nodes[2] = {5, 600};
  for (int j = 0; j < 2; ++j) {
    // 0x3f800000 is 1.0f, so a word that was not touched can be told from one set to zero.
    std::vector<uint32_t> nrec(ktr::NODE_FIXED_WORDS + 6 * k, 0x3f800000u);
    nrec[1] = static_cast<uint32_t>(nodes[j]);
    ASSERT_EQ(plat::unit_write_rec(ktr::OLC_UNIT, ktr::olc_first_node_record(h) + j, nrec.data(), 4 * nrec.size()), 0);
  }

  ktr::OLCLI_MOD();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Old keeps the records just written, where Replace would start an empty file.
  spec.status = plat::OpenStatus::Old;
  ASSERT_EQ(plat::unit_open(ktr::OLC_UNIT, spec), 0);

  // Expected: the stresses of our own kernel at those points.
  double want[8] = {};
  for (int j = 0; j < 3; ++j) {
    const auto& el = m.elements[static_cast<std::size_t>(ints[j][0] - 1)];
    double x[60], u[60], sig[48];
    for (int a = 0; a < 20; ++a)
      for (int i = 0; i < 3; ++i) {
        const int node = el.nodes[static_cast<std::size_t>(a)];
        x[3 * a + i] = m.nodes[static_cast<std::size_t>(node - 1)][static_cast<std::size_t>(i)];
        u[3 * a + i] = SolverTest::u(node, i + 1);
      }
    testsupport::hex20_stress(x, u, 3.0e7, 0.2, sig);
    // Points count from 1 with six stresses each: point 5 starts at sig[24].
    const double* sp = &sig[6 * (ints[j][1] - 1)];
    const double add[8] = {sp[0] * w[j][0], sp[1] * w[j][0], sp[3] * w[j][0], sp[0] * w[j][1],
                           sp[1] * w[j][1], sp[3] * w[j][1], sp[4] * w[j][0], sp[5] * w[j][0]};
    for (int q = 0; q < 8; ++q) want[q] += add[q];
  }
  ASSERT_EQ(plat::unit_read_rec(ktr::OLC_UNIT, ktr::olc_section_record(h, 1), rec.data(), 4 * rec.size()), 0);
  const float* f = reinterpret_cast<const float*>(rec.data() + ktr::GSEC_WORDS);
  for (int q = 0; q < 8; ++q) EXPECT_NEAR(f[q], want[q], 1e-3 * (1.0 + std::abs(want[q]))) << q;
  // Guards against a pass in which both sides are zero.
  EXPECT_NE(want[0], 0.0);
  std::vector<uint32_t> back(rec.size());
  ASSERT_EQ(plat::unit_read_rec(ktr::OLC_UNIT, ktr::olc_section_record(h, 2), back.data(), 4 * back.size()), 0);
  EXPECT_EQ(back, other);
  std::vector<uint32_t> nrec(ktr::NODE_FIXED_WORDS + 6 * k);
  ASSERT_EQ(plat::unit_read_rec(ktr::OLC_UNIT, ktr::olc_first_node_record(h), nrec.data(), 4 * nrec.size()), 0);
  const float* blk = reinterpret_cast<const float*>(nrec.data() + ktr::NODE_FIXED_WORDS);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(blk[i], static_cast<float>(SolverTest::u(5, i + 1)));
  // These words were written as 1.0, so reading 0 proves that the last three of the six are set as
  // well.
  for (int i = 3; i < 6; ++i) EXPECT_EQ(blk[i], 0.0f);
  float first_real;
  std::memcpy(&first_real, &nrec[4], 4);
  EXPECT_EQ(first_real, 1.0f);   // the node's coordinates stay
}

}  // namespace
}  // namespace solver_test
