// The section forces and deformations of the design sections from the analysis results, on a
// real OLC-file and DEC-file: DEFOR_LIN, EXTRP_UPD, STRAIN_SEL and DEFOR_ELA by hand.
#include <cmath>
#include <cstring>

#include "program/analysis/defor.h"
#include "program/projectfiles/demod.h"
#include "tests/program/analysis/analysis_fixture.h"
#include "tests/program/projectfiles/dec_fixture.h"
#include "tests/program/projectfiles/olc_fixture.h"

namespace {

using namespace ktr;

// The combination of a test: the OLC's own columns of the current shell section, an ordinary
// OLC in group 1, a wave OLC's real column in group 2 and its imaginary one in group 3.
void own_columns(int comb, int, CombinationGroups& g) {
  g.fill(0.0f);
  const int c = olc_column(comb);
  const std::vector<float>& folc = olc().folc;
  const bool wave = comb == 20;
  for (int q = 0; q < 8; ++q) {
    if (wave) {
      g[static_cast<std::size_t>(8 + q)] = folc[static_cast<std::size_t>(8 * (c - 1) + q)];
      g[static_cast<std::size_t>(16 + q)] = folc[static_cast<std::size_t>(8 * c + q)];
    } else {
      g[static_cast<std::size_t>(q)] = folc[static_cast<std::size_t>(8 * (c - 1) + q)];
    }
  }
}

float word(int i, int w) {
  float v;
  std::memcpy(&v, &dec_tables().dres[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(w - 1)], 4);
  return v;
}
void set_word(int i, int w, float v) {
  std::memcpy(&dec_tables().dres[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(w - 1)], &v, 4);
}

class Defor : public olc_test::OlcTest {
 protected:
  // The files stay open after f.
  ktr_test::Captured keep(const std::function<void()>& f) { return ana_test::capture_keeping_units(f); }
  void SetUp() override {
    OlcTest::SetUp();
    dec_test::reset_all();
    // OLC 10 in column 1, OLC 20 (wave) in columns 2 and 3, OLC 5 in column 4.
    src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, 1, 0, 0}, {1, 3, 5, 0, 0, 0}};
    src.add_part("ROOF", 1, 3, 1, 2);
    set_combination_source(own_columns);
    mess_buf().rad_per_deg = 0.017453292f;   // as the start of a run sets it
  }
  void TearDown() override {
    set_combination_source(nullptr);
    dec_test::reset_all();
    OlcTest::TearDown();
  }
  // The OLC-file, sections `edit` changed first, then the design model: design cases OLC 20
  // at 0 and 90 degrees and OLC 10; design section n is OLC section n.
  void build(const std::function<void()>& edit = {}) {
    create("a.olc");
    if (edit) {
      auto e = keep(edit);
      ASSERT_EQ(e.status, -1) << ktr_test::joined(e.lines);
    }
    DecasRec wave = dec_test::decas(2, 1, 20, 20);
    wave.set_i(DecasRec::kNPhase, 2);
    wave.set_i(DecasRec::kPhases, 0);
    wave.set_i(DecasRec::kPhases + 1, 90);
    dec_test::set_decas({wave, dec_test::decas(2, 1, 10, 10)});
    design_counts().ndc = 3;
    decfi_settings().mode = 1;
    decfi_settings().name = "D";
    dec_alloc_case_tables();
    auto c = keep([] {
      DEMOD_CR1();
      DECFI_COMMIT();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    plat::unit_open(DEC_UNIT, {dir.path() + "/D.DEC", plat::OpenStatus::Old, plat::Form::Unformatted,
                               plat::Access::Direct, plat::Action::ReadWrite, dec_counters().dec_recl});
    ASSERT_EQ(dec_counters().ndsec, 6);
  }
};

TEST_F(Defor, TheLinearForcesOfEveryDesignCaseFromTheWavePhaseCombination) {
  build();
  auto c = keep([] { DEFOR_LIN(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const float c90 = std::cos(90.0f * 0.017453292f), s90 = std::sin(90.0f * 0.017453292f);
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    for (int q = 0; q < 8; ++q) {
      // OLC 20 at 0 degrees: its real column; at 90 its imaginary column; OLC 10 its column.
      EXPECT_FLOAT_EQ(word(1, 11 + q), olc_test::force(1, j, 2, q)) << j << " " << q;
      EXPECT_FLOAT_EQ(word(2, 11 + q), c90 * olc_test::force(1, j, 2, q) + s90 * olc_test::force(1, j, 3, q));
      EXPECT_FLOAT_EQ(word(3, 11 + q), olc_test::force(1, j, 1, q));
    }
  }
}

TEST_F(Defor, ExtrapolatedSectionsTakeTheirReferencesSumsInTwoPasses) {
  // Section 2 (kind 2) from sections 1 and 3; section 4 (kind 3) from section 2.
  build([] {
    auto refer = [](int n, int kind, std::array<int, 3> refs, std::array<float, 3> fa) {
      GET_GSEC_SEC(n, "test");
      GsecRec& g = olc().gsec;
      g.set_wi(GsecRec::KIND, kind);
      for (int k = 0; k < 3; ++k) {
        g.set_wi(1475 + k, refs[static_cast<std::size_t>(k)]);
        g.set_wf(1478 + k, fa[static_cast<std::size_t>(k)]);
      }
      PUT_GSEC(n, "test");
    };
    refer(4, 3, {2, 0, 0}, {2.0f, 0.0f, 0.0f});
    refer(2, 2, {1, 3, 0}, {0.5f, 0.25f, 0.0f});
  });
  // Known values in the reference sections; section 4 holds values that must go.
  for (int j : {1, 3, 4}) {
    GET_DSEC(j, "test");
    for (int i = 1; i <= 3; ++i) {
      for (int w = 11; w <= 18; ++w) set_word(i, w, static_cast<float>(100 * j + 10 * i + w - 10));
      for (int w = 40; w <= 45; ++w) set_word(i, w, static_cast<float>(-(100 * j + 10 * i + w - 39)));
      set_word(i, 32, 7.0f);   // a deformation: not carried over
    }
    PUT_DSEC(j, "test");
  }
  auto c = keep([] { EXTRP_UPD(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  auto ref = [](int j, int i, int w) {
    return w <= 18 ? static_cast<float>(100 * j + 10 * i + w - 10) : static_cast<float>(-(100 * j + 10 * i + w - 39));
  };
  GET_DSEC(2, "test");
  for (int i = 1; i <= 3; ++i)
    for (int w : {11, 18, 40, 45}) EXPECT_FLOAT_EQ(word(i, w), 0.5f * ref(1, i, w) + 0.25f * ref(3, i, w)) << i << " " << w;
  GET_DSEC(4, "test");
  for (int i = 1; i <= 3; ++i) {
    for (int w : {11, 17, 41, 45})
      EXPECT_FLOAT_EQ(word(i, w), 2.0f * (0.5f * ref(1, i, w) + 0.25f * ref(3, i, w))) << i << " " << w;
    EXPECT_FLOAT_EQ(word(i, 32), 7.0f);
  }
}

TEST_F(Defor, StrainSelectionAndTheElasticDeformations) {
  build();
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    for (int c = 0; c < 6; ++c) set_word(2, 32 + c, static_cast<float>(c + 1));
    PUT_DSEC(j, "test");
  }
  const std::int32_t flags[6] = {1, 1, 0, 1, 1, 0};
  auto c = keep([&] { STRAIN_SEL(2, flags); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    EXPECT_EQ((std::array<float, 6>{word(2, 32), word(2, 33), word(2, 34), word(2, 35), word(2, 36), word(2, 37)}),
              (std::array<float, 6>{1, 2, 0, 4, 5, 0}));
  }
  SECTION_CUR().set_f(SectionCurRecord::kThickness, 0.5f);
  const float f[8] = {1.5e4f, -3.0e4f, 7.5e3f, 100.0f, -50.0f, 25.0f, 300.0f, -600.0f};
  float r[8];
  DEFOR_ELA(f, r);
  const float et = 3.0e7f * 0.5f, et3 = 3.0e7f * 0.125f;
  EXPECT_FLOAT_EQ(r[0], 1.0e-3f);
  EXPECT_FLOAT_EQ(r[1], -2.0e-3f);
  EXPECT_FLOAT_EQ(r[2], 2.0f * 7.5e3f / et);
  EXPECT_FLOAT_EQ(r[3], 12.0f * 100.0f / et3);
  EXPECT_FLOAT_EQ(r[5], 24.0f * 25.0f / et3);
  EXPECT_FLOAT_EQ(r[7], -600.0f / (1.5e7f * 0.5f));
}

TEST(WavePhase, NoPhaseTakesGroupOneAndPhaseZeroAddsGroupTwo) {
  CombinationGroups g{};
  for (int k = 0; k < 8; ++k) {
    g[static_cast<std::size_t>(k)] = 1.0f + k;
    g[static_cast<std::size_t>(8 + k)] = 10.0f;
    g[static_cast<std::size_t>(16 + k)] = 100.0f;
  }
  mess_buf().rad_per_deg = 0.017453292f;
  EXPECT_FLOAT_EQ(wave_phase_forces(g, -1)[3], 4.0f);
  EXPECT_FLOAT_EQ(wave_phase_forces(g, 0)[3], 14.0f);
  EXPECT_NEAR(wave_phase_forces(g, 90)[3], 104.0f, 1e-4f);
  EXPECT_NEAR(wave_phase_forces(g, 180)[0], 1.0f - 10.0f, 1e-4f);
}

}  // namespace
