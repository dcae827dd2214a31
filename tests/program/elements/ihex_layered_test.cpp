// Elements cut by design sections: layered stiffness and the section forces.
#include <cmath>

#include "ihex_fixture.h"

using namespace ihex_test;

namespace {

constexpr double kIhexLayeredA = 0.5773502691896257;
// The four lines of Gauss points along zeta, G1 on the zeta = -a side.
constexpr int kLines[4][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};

class IhexLayered : public IhexModel {
 protected:
  std::vector<float> zeros(size_t n) { return std::vector<float>(n, 0.0f); }
  // An element in the sections 1..n (lines 1..n), each of nc slices over z -0.5 .. 0.5.
  int sectioned(const Coords& x, int nsecs, int nc, int model = 0, float e = 3.0e7f, float nu = 0.2f) {
    std::array<int32_t, 10> w{0, nsecs, 1, 2, 3, 4, model, 1, 1, 0};
    for (int q = nsecs; q < 4; ++q) w[2 + q] = 0;
    const int iel = add_element(x, e, nu, w);
    for (int q = 1; q <= nsecs; ++q) {
      sections.secs[q] = make_section(q, 1.0f, q, {{iel, nc, 0, -0.5f, 0.5f, kLines[q - 1][0], kLines[q - 1][1]}});
      write_floats(ktr::NLI_INIST, q, zeros(160));
    }
    return iel;
  }
  Mat60 lay(int istep, int iel, int iter = 2) {
    Mat60 k(3600, -1.0);
    ktr::IHEX_STIF_LAY(istep, iel, iter, k.data());
    return k;
  }
  // w B^T (E_t t t^T) B at the natural point p, the strain t . eps along the bar.
  static void add_bar_naive(const Coords& x, const double p[3], const double t[6], double w, Mat60& k) {
    double d[36];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) d[i + 6 * j] = t[i] * t[j];
    add_naive(x, p, d, w, k);
  }
};

}  // namespace

TEST_F(IhexLayered, IsotropicElementInFourSectionsIsTheSliceIntegration) {
  const Coords x = distorted();
  const int nc = 5;
  const int iel = sectioned(x, 4, nc);
  const Mat60 k = lay(0, iel);
  double d[36];
  ktr::DMATR_ISO(double(3.0e7f), double(0.2f), d);
  Mat60 ref(3600, 0.0);
  for (int l = 0; l < 4; ++l)
    for (int j = 1; j <= nc; ++j) {
      const double p[3] = {(l & 1) ? kIhexLayeredA : -kIhexLayeredA, (l & 2) ? kIhexLayeredA : -kIhexLayeredA, -1.0 + (2.0 * j - 1.0) / nc};
      add_naive(x, p, d, 2.0 / nc, ref);
    }
  EXPECT_LT(max_diff(k, ref), 2e-6 * max_abs(ref));
  for (int i = 1; i <= 60; ++i)
    for (int j = 1; j <= 60; ++j) ASSERT_EQ(at(k, i, j), at(k, j, i));
  // Kept section records give the same matrix, read once per assembly.
  ktr::IHEX_LAY_ASSEMBLY(true);
  const int before = sections.reads;
  EXPECT_EQ(lay(0, iel), k);
  EXPECT_EQ(lay(0, iel), k);
  EXPECT_EQ(sections.reads - before, 4);
  ktr::IHEX_LAY_ASSEMBLY(false);
  // Outside every design section: zero.
  nl(iel, 2) = 0;
  EXPECT_EQ(max_abs(lay(0, iel)), 0.0);
}

TEST_F(IhexLayered, RebarAndTendonLayers) {
  const Coords x = box(1.0, 1.0, 1.0);
  const int iel = sectioned(x, 1, 0);   // no concrete slices: the bars alone
  auto& sec = sections.secs[1];
  const double esk = double(2.0e8f);
  // A plane rebar layer along x1 at z = 0.25: only ux-ux entries, w E_t dNa/dx dNb/dx.
  sec.rlay = {rebar(1.0e-3f, 0.25f, 1.0f, 0.0f, 0.0f)};
  Mat60 k = lay(0, iel);
  Mat60 ref(3600, 0.0);
  const double t1[6] = {1, 0, 0, 0, 0, 0};
  double p[3] = {-kIhexLayeredA, -kIhexLayeredA, 0.5};   // natural coordinate 2 (z - z_mid) / t_e
  add_bar_naive(x, p, t1, double(1.0e-3f) * 2.0 / 1.0 * esk, ref);
  EXPECT_LT(max_diff(k, ref), 1e-6 * max_abs(ref));
  for (int i = 1; i <= 60; ++i)
    for (int j = 1; j <= 60; ++j)
      if ((i - 1) % 3 != 0 || (j - 1) % 3 != 0) {
        ASSERT_EQ(at(k, i, j), 0.0);
      }
  // Slope 1: the bar along (x1 + x3) / sqrt(2).
  sec.rlay = {rebar(1.0e-3f, 0.25f, 1.0f, 0.0f, 1.0f)};
  k = lay(0, iel);
  ref.assign(3600, 0.0);
  const double t2[6] = {0.5, 0, 0.5, 0, 0.5, 0};
  add_bar_naive(x, p, t2, double(1.0e-3f) * 2.0 * esk, ref);
  EXPECT_LT(max_diff(k, ref), 1e-6 * max_abs(ref));
  // Area thresholds: rebar 1.0E-6 skipped, 1.1E-6 added; any positive tendon area counts.
  sec.rlay = {rebar(1.0e-6f, 0.25f, 1.0f, 0.0f, 0.0f)};
  EXPECT_EQ(max_abs(lay(0, iel)), 0.0);
  sec.rlay = {rebar(1.1e-6f, 0.25f, 1.0f, 0.0f, 0.0f)};
  EXPECT_GT(max_abs(lay(0, iel)), 0.0);
  sec.rlay.clear();
  sec.tlay = {tendon(1.0e-9f, 0.0f, 1.0f, 0.0f, 0.0f, 0)};
  EXPECT_GT(max_abs(lay(0, iel)), 0.0);   // outside the stages every tendon counts
  // In a stage a tendon not yet activated adds nothing; activated, it does.
  add_stage("S");
  write_floats(74, iel, zeros(60));
  write_floats(75, iel, zeros(720));
  EXPECT_EQ(max_abs(lay(1, iel)), 0.0);
  sections.secs[1].tlay[0].set_i(ktr::TlayRec::ZERO, 1);
  EXPECT_GT(max_abs(lay(1, iel)), 0.0);
}

TEST_F(IhexLayered, LayerOnASharedFaceBelongsToOneElement) {
  // A stack of two elements, z -0.5..0 and 0..0.5; layers at 0 (shared), 0.5 (top), 0.7 (out).
  const int lo = add_element(box(1, 1, 1), 3.0e7f, 0.2f, {0, 1, 1, 0, 0, 0, 0, 0, 1, 0});
  const int hi = add_element(box(1, 1, 1), 3.0e7f, 0.2f, {0, 1, 1, 0, 0, 0, 0, 0, 2, 0});
  sections.secs[1] = make_section(1, 1.0f, 1, {{lo, 0, 0, -0.5f, 0.0f, 1, 5}, {hi, 0, 0, 0.0f, 0.5f, 1, 5}});
  write_floats(ktr::NLI_INIST, 1, zeros(160));
  struct Case {
    float z;
    bool in_lo, in_hi;
  } cases[] = {{0.0f, false, true}, {0.5f, false, true}, {-0.5f, true, false}, {0.7f, false, false}, {-0.2f, true, false}};
  for (const Case& c : cases) {
    sections.secs[1].rlay = {rebar(1.0e-3f, c.z, 1.0f, 0.0f, 0.0f)};
    EXPECT_EQ(max_abs(lay(0, lo)) > 0.0, c.in_lo) << c.z;
    EXPECT_EQ(max_abs(lay(0, hi)) > 0.0, c.in_hi) << c.z;
  }
}

TEST_F(IhexLayered, MaterialModelsAndStageFactors) {
  const Coords x = distorted();
  // Elastomeric bearing: inactive is 1e-6 times active.
  int iel = sectioned(x, 2, 3, 4);
  ihex_test::ebear_table().resize(1);
  ihex_test::ebear_table()[0].set_i(0, 1);
  ihex_test::ebear_table()[0].set_f(6, 3.6e6f);
  ihex_test::ebear_table()[0].set_f(7, 5.8e3f);
  const Mat60 active = lay(0, iel);
  ihex_test::ebear_table()[0].set_i(0, 0);
  const Mat60 inactive = lay(0, iel);
  for (size_t i = 0; i < 3600; ++i) ASSERT_NEAR(inactive[i], 1e-6 * active[i], 1e-15 * max_abs(active));
  // Isotropic element in a stage: the stage modulus E beta_cc^0.3, divided by 1 + dphi in a stage
  // of type C only.
  nl(iel, 7) = 0;
  const Mat60 dec = lay(0, iel);
  add_stage("C");
  add_stage("S");
  add_stage("S");
  write_floats(74, iel, zeros(60));
  write_floats(75, iel, zeros(720));
  ktr::CELM_STP()[0].set_wf(19, 1.5f);
  ktr::CELM_STP()[0].set_wf(21, 0.5f);
  const double age = std::pow(0.5, 0.3);
  const Mat60 creep = lay(1, iel);
  for (size_t i = 0; i < 3600; ++i) ASSERT_NEAR(creep[i], dec[i] * age / 2.5, 1e-6 * max_abs(dec));
  const Mat60 structural = lay(2, iel);
  for (size_t i = 0; i < 3600; ++i) ASSERT_NEAR(structural[i], dec[i] * age, 1e-6 * max_abs(dec));
  // ITER has no effect in a stage call; the first stage ignores the stored displacements.
  std::vector<float> acc(60, 0.0f);
  for (int i = 0; i < 60; ++i) acc[i] = 1e-3f * float(i % 7);
  write_floats(74, iel, acc);
  EXPECT_EQ(lay(1, iel, 1), lay(1, iel, 5));
  (void)iel;
}

TEST_F(IhexLayered, RecordsThatDoNotFitStop) {
  const int iel = sectioned(box(1, 1, 1), 1, 2);
  struct Case {
    const char* name;
    std::function<void(ktr::GsecRec&)> spoil;
    std::string_view text;
  } cases[] = {
      {"empty range", [](ktr::GsecRec& g) { g.set_wf(56, -0.5f); }, "   empty through-thickness range z_from..z_to"},
      {"no edge", [](ktr::GsecRec& g) { g.set_wi(114, 8); }, "   Gauss points of the section line not an edge:      18"},
      {"slices", [](ktr::GsecRec& g) { g.set_wi(35, 11); }, "   concrete slices of the element outside 0 to 10:      11"},
      {"stack", [](ktr::GsecRec& g) { g.set_wi(14, 11); }, "   elements on the section line outside 0 to 10:      11"},
      {"offset", [](ktr::GsecRec& g) { g.set_wi(36, 99); }, "   concrete slices of the section above 100:     101"},
  };
  for (const auto& c : cases) {
    auto saved = sections.secs[1].gsec;
    c.spoil(sections.secs[1].gsec);
    Mat60 k(3600);
    const auto out = run([&] { ktr::IHEX_STIF_LAY(0, iel, 1, k.data()); });
    EXPECT_EQ(out.status, 1) << c.name;
    EXPECT_TRUE(has(out, "***ERROR met in subroutine IHEX_STIF_LAY")) << c.name;
    EXPECT_TRUE(has(out, c.text)) << c.name;
    EXPECT_TRUE(has(out, "   section part P  F-section     1  H-section     1  design section No.      1")) << c.name;
    sections.secs[1].gsec = saved;
  }
  // A slot outside 1 to 4 where the stored state is read.
  add_stage("S");
  write_floats(74, iel, zeros(60));
  write_floats(75, iel, zeros(720));
  sections.secs[1].gsec.set_wi(88, 5);
  Mat60 k(3600);
  auto out = run([&] { ktr::IHEX_STIF_LAY(0, iel, 1, k.data()); });
  EXPECT_TRUE(has(out, "   slot P of the section outside 1 to 4:       5"));
  // A missing INIST record: the READ_ERR report with unit 60.
  sections.secs[1].gsec.set_wi(88, 1);
  nl(iel, 3) = 2;
  sections.secs[2] = make_section(2, 1.0f, 1, {{iel, 2, 0, -0.5f, 0.5f, 1, 5}});
  out = run([&] { ktr::IHEX_STIF_LAY(0, iel, 1, k.data()); });
  EXPECT_TRUE(has(out, " ***ERROR found during an attempt to READ a file record"));
  EXPECT_TRUE(has(out, "    location text:      subr. IHEX_STIF_LAY"));
}

// ---------------------------------------------------------------------------------------------

class IhexSectionForces : public IhexLayered {
 protected:
  int e1 = 0, e2 = 0;
  // Two elements stacked over z -0.4..0 and 0..0.4 on line (1, 5), two slices each, slot 2.
  void SetUp() override {
    IhexLayered::SetUp();
    e1 = add_element(box(1, 1, 0.4), 3.0e7f, 0.2f, {0, 1, 1, 0, 0, 0, 0, 0, 1, 0});
    e2 = add_element(box(1, 1, 0.4), 3.0e7f, 0.2f, {0, 1, 1, 0, 0, 0, 0, 0, 2, 0});
    ktr::olc().gsec = make_section(1, 0.8f, 2, {{e1, 2, 0, -0.4f, 0.0f, 1, 5}, {e2, 2, 2, 0.0f, 0.4f, 1, 5}}).gsec;
    ktr::RLAY_SEC().rec.clear();
    ktr::RLAY_SEC().count = 0;
    ktr::TLAY_SEC().rec.clear();
    ktr::TLAY_SEC().count = 0;
    add_stage("S");
    add_stage("L");
    for (int e : {e1, e2})
      for (int u : {74, 79}) write_floats(u, e, zeros(60));
  }
  // Slice stress s in slot 2 of both elements on unit u (column c: 0 stresses, 1 strains, 2 free).
  void slices(int u, int c, const std::array<float, 6>& s) {
    std::vector<float> r(720, 0.0f);
    for (int j = 0; j < 10; ++j)
      for (int q = 0; q < 6; ++q) r[static_cast<size_t>(240 * c + 60 + 6 * j + q)] = s[q];
    for (int e : {e1, e2}) write_floats(u, e, r);
  }
  std::array<float, 8> stp(int is, int key, bool concrete_only = false) {
    std::array<float, 8> f{};
    ktr::IHEX_FOMO_STP(is, key, concrete_only, f.data());
    return f;
  }
  void layers(std::vector<ktr::RlayRec> r, std::vector<ktr::TlayRec> t) {
    ktr::RLAY_SEC().rec = r;
    ktr::RLAY_SEC().count = static_cast<int>(r.size());
    ktr::TLAY_SEC().rec = t;
    ktr::TLAY_SEC().count = static_cast<int>(t.size());
  }
  // The element displacements ux = c x (a uniform strain c along axis 1) on unit u.
  void stretch(int u, float c) {
    for (int e : {e1, e2}) {
      std::vector<float> d(60, 0.0f);
      for (int k = 0; k < 20; ++k) d[3 * k] = c * float(ktr::YQ_MODEL().NODC[static_cast<size_t>(60 * (e - 1) + 3 * k)]);
      write_floats(u, e, d);
    }
  }
};

TEST_F(IhexSectionForces, ConcreteSlicesAndBars) {
  slices(75, 0, {1000.0f, -200.0f, 5.0f, 30.0f, 7.0f, -9.0f});
  slices(81, 0, {10.0f, 0, 0, 0, 0, 0});
  slices(83, 0, {-50.0f, 0, 0, 0, 0, 0});
  slices(84, 0, {0, 0, 0, 0, 0, 0});
  // Uniform slice stress over -0.4..0.4: N = sigma h0, no moments; sigma33 does not enter.
  auto f = stp(1, 1);
  const float want[8] = {800.0f, -160.0f, 24.0f, 0, 0, 0, 5.6f, -7.2f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(f[i], want[i], 1e-3) << i;
  EXPECT_NEAR(stp(1, 2)[0], 8.0f, 1e-5);      // the increments
  EXPECT_NEAR(stp(2, 1)[0], -40.0f, 1e-4);    // a stage of type L: units 83 and 84
  EXPECT_NEAR(stp(2, 2)[0], 0.0f, 1e-6);
  // A horizontal rebar along axis 1 at z = 0.2 under a strain 1e-4: F = A Es eps in N1,
  // -z F in M1; no stage displacement change gives no KEY 2 bar force.
  slices(75, 0, {0, 0, 0, 0, 0, 0});
  slices(81, 0, {0, 0, 0, 0, 0, 0});
  stretch(74, 1e-4f);
  layers({rebar(2.0e-3f, 0.2f, 1.0f, 0.0f, 0.0f)}, {});
  const double fbar = 2.0e-3 * 2.0e8 * 1e-4;
  f = stp(1, 1);
  EXPECT_NEAR(f[0], fbar, 1e-3);
  EXPECT_NEAR(f[3], -0.2 * fbar, 1e-3);
  for (int i : {1, 2, 4, 5, 6, 7}) EXPECT_NEAR(f[i], 0.0, 1e-3) << i;
  EXPECT_NEAR(stp(1, 2)[0], 0.0, 1e-6);
  EXPECT_EQ(stp(1, 1, true)[0], 0.0f);   // concrete only
  // The same layer on the shared face (z = 0) is counted once.
  layers({rebar(2.0e-3f, 0.0f, 1.0f, 0.0f, 0.0f)}, {});
  EXPECT_NEAR(stp(1, 1)[0], fbar, 1e-3);
  // Area 1.0E-6 skipped; a tendon not activated adds nothing in a stage, activated it does.
  layers({rebar(1.0e-6f, 0.1f, 1.0f, 0.0f, 0.0f)}, {tendon(1.0e-3f, 0.1f, 1.0f, 0.0f, 0.0f, 0)});
  EXPECT_EQ(stp(1, 1)[0], 0.0f);
  ktr::TLAY_SEC().rec[0].set_i(ktr::TlayRec::ZERO, 1);
  EXPECT_NEAR(stp(1, 1)[0], 1.0e-3 * 2.0e8 * 1e-4, 1e-3);
  // KEY 2 with a stage strain of 1e-4 on top of nothing: the whole force is the change.
  stretch(79, 1e-4f);
  EXPECT_NEAR(stp(1, 2)[0], 1.0e-3 * 2.0e8 * 1e-4, 1e-3);
  // An empty section gives zero.
  ktr::olc().gsec.set_wi(14, 0);
  for (float v : stp(1, 1)) EXPECT_EQ(v, 0.0f);
}

TEST_F(IhexSectionForces, TendonCreepInterpolation) {
  // Free strains e1 of the slices of slot 2: element 1 slices -1e-4, -3e-4; element 2 -5e-4,
  // -7e-4 (centres at z -0.3, -0.1, 0.1, 0.3).
  std::vector<float> r1(720, 0.0f), r2(720, 0.0f);
  r1[480 + 60] = -1e-4f, r1[480 + 66] = -3e-4f;
  r2[480 + 60] = -5e-4f, r2[480 + 66] = -7e-4f;
  write_floats(75, e1, r1);
  write_floats(75, e2, r2);
  write_floats(81, e1, zeros(720));
  write_floats(81, e2, zeros(720));
  const double es = double(2.0e8f), area = 1.0e-3;
  struct Case {
    float z;
    double eps;   // the tendon's creep strain
  } cases[] = {{-0.3f, -1e-4}, {-0.2f, -2e-4}, {-0.4f, -1e-4}, {-0.35f, -1e-4}, {-0.05f, -3e-4},
               {0.1f, -5e-4},  {0.25f, -6.5e-4}, {0.4f, -7e-4}};
  for (const Case& c : cases) {
    layers({}, {tendon(float(area), c.z, 1.0f, 0.0f, 0.0f, 1, 2e-3f)});
    std::array<float, 8> f{};
    ktr::IHEX_FOMO_TENDO_CREEP(1, 1, f.data());
    EXPECT_NEAR(ktr::TLAY_SEC().rec[0].word_f(4), c.eps, 1e-9) << c.z;
    EXPECT_NEAR(f[0], -area * es * c.eps, 1e-2) << c.z;
    EXPECT_NEAR(f[3], double(c.z) * area * es * c.eps, 1e-2) << c.z;
    for (int i : {1, 2, 4, 5, 6, 7}) EXPECT_NEAR(f[i], 0.0, 1e-6);
    ktr::IHEX_FOMO_TENDO_CREEP(1, 2, f.data());   // the stage's free strains are zero
    EXPECT_EQ(f[0], 0.0f);
  }
  // Not activated: nothing, and word 5 is left as it was.
  layers({}, {tendon(float(area), 0.1f, 1.0f, 0.0f, 0.0f, 0)});
  ktr::TLAY_SEC().rec[0].set_f(4, 0.123f);
  std::array<float, 8> f{};
  ktr::IHEX_FOMO_TENDO_CREEP(1, 1, f.data());
  EXPECT_EQ(f[0], 0.0f);
  EXPECT_EQ(ktr::TLAY_SEC().rec[0].word_f(4), 0.123f);
  // An illegal KEY: both lines of the report are printed (line 1 is blanked by the stop).
  const auto out = run([&] { ktr::IHEX_FOMO_TENDO_CREEP(1, 3, f.data()); });
  EXPECT_EQ(out.status, 1);
  ASSERT_GE(out.lines.size(), 3u);
  EXPECT_EQ(out.lines[1], " IHEX_FOMO_TENDO_CREEP called with illegal KEY");
  EXPECT_EQ(out.lines[2], " Call prog responsible");
}

TEST_F(IhexSectionForces, DesignCaseForces) {
  ktr::STEPCS_SETS().clear();   // no construction stages: units 74 and 75 are not read
  std::vector<float> fs(160, 0.0f);
  for (int j = 0; j < 4; ++j) fs[static_cast<size_t>(j)] = 1e-4f;   // slice free strains
  fs[100] = 2e-4f;                                                   // rebar layer 1
  write_floats(ktr::NLI_INIST, 7, fs);
  layers({rebar(2.0e-3f, 0.1f, 1.0f, 0.0f, 0.0f)}, {});
  // Zero displacements: the isotropic slices carry D (-f, -f, 0, ...), the rebar A sigma(-f).
  const double E = double(3.0e7f), nu = double(0.2f), lam = E * nu / ((1 + nu) * (1 - 2 * nu)),
               mu = E / (2 * (1 + nu));
  const double s1 = -(lam + 2 * mu) * 1e-4 - lam * 1e-4;
  std::array<float, 8> f{};
  for (int dir : {0, 1}) {   // the selector does not change an isotropic element
    ktr::FSTR_DIR() = dir;
    ktr::IHEX_FOMO_DEC(7, f.data());
    EXPECT_NEAR(f[0], s1 * 0.8 - 2.0e-3 * 2.0e8 * 2e-4, 1e-2);
    EXPECT_NEAR(f[1], s1 * 0.8, 1e-2);
    EXPECT_NEAR(f[3], 0.1 * 2.0e-3 * 2.0e8 * 2e-4, 1e-3);
  }
  // An inactive bearing and an open contact element add nothing, not even their bars.
  nl(e1, 7) = 4;
  nl(e1, 8) = 1;
  ihex_test::ebear_table().resize(1);
  nl(e2, 7) = 2;
  nl(e2, 8) = 1;
  ktr::CELM().resize(1);
  ktr::IHEX_FOMO_DEC(7, f.data());
  for (float v : f) EXPECT_EQ(v, 0.0f);
  // An active bearing element carries stress from its fixed moduli even with EMO = GMO = 0.
  ihex_test::ebear_table()[0].set_i(0, 1);
  displace(e1, [](const double* p) { return std::array<double, 3>{0, 0, 1e-4 * p[2]}; });
  ktr::IHEX_FOMO_DEC(7, f.data());
  EXPECT_NEAR(f[0], 0.0, 1e-3);
  EXPECT_NEAR(f[6], 0.0, 1e-3);
  displace(e1, [](const double* p) { return std::array<double, 3>{0, 1e-4 * p[0], 0}; });
  ktr::IHEX_FOMO_DEC(7, f.data());
  EXPECT_NEAR(f[1], 0.0, 1e-3);   // gamma12 only: D(4,4) = GMO = 0
  displace(e1, [](const double* p) { return std::array<double, 3>{0, 0, 1e-4 * p[1]}; });
  ktr::IHEX_FOMO_DEC(7, f.data());
  EXPECT_NEAR(f[7], 1.5e7 * 1e-4 * 0.4, 1e-2);   // gamma23 at 1.5E7 over h 0.4
}
