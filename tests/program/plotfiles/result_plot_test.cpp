// The result sections of a design run's plot file read back through the writer's C
// interface: the slab strip of examples/design.* with two ULS design cases. The design forces
// (DF) per case, the principal forces (PF, PM, PS) against the closed forms of those forces,
// the peak and "-GDC" rule, the id chain of the peak members, PV= and a single case.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../feresults/fe_fixture.h"
#include "design_plot_fixture.h"
#include "program/materials/concrete.h"
#include "program/plotfiles/plot_file.h"
#include "writer/api/qlma_c.h"

namespace {

using plot_test::DesignRun;
using plot_test::File;
using plot_test::kResults;
using plot_test::kScalar;
using plot_test::kVector;
constexpr int kDisp = 31;

// The second case: the dead load alone.
const std::string kSecondCase = "BASCO ID=2 LF=1.0 OLC=1\nDECAS LS=ULS BAS=2 TXT=\"dead load\"\n";

// Closed forms of the principal values of (a, b, c) and the angle of the larger one, the
// section axes being x and y.
struct Closed {
  double max, min, angle;
};
Closed closed(double a, double b, double c) {
  const double m = 0.5 * (a + b), r = std::hypot(0.5 * (a - b), c);
  return {m + r, m - r, 0.5 * std::atan2(2.0 * c, a - b)};
}

TEST(PlotResults, DesignForcesPrincipalForcesAndPeaks) {
  DesignRun run(kSecondCase, "VQFIL FN=res PA=strip\n");
  ASSERT_EQ(run.out.status, 0) << run.out.console;
  File f("res.qlm");
  ASSERT_GE(f.f, 0);
  // DF: eight components at states 3 and 4, no status blocks (no bearings, foundations or
  // contact elements), ids R + k - 1 and part blocks R + (k - 1) + (d - 1)·8.
  const int R = f.result_id(kScalar, "FM-N1");
  ASSERT_GT(R, 0);
  const char* comp[8] = {"FM-N1", "FM-N2", "FM-N12", "FM-M1", "FM-M2", "FM-M12", "FM-V1", "FM-V2"};
  std::map<std::string, std::vector<float>> df[2];
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(f.result_id(kScalar, comp[k]), R + k);
    for (int d = 1; d <= 2; ++d) {
      const std::vector<int> ids = f.blocks(kScalar, comp[k], d + 2);
      ASSERT_EQ(ids.size(), 1u);
      EXPECT_EQ(ids[0], R + k + (d - 1) * 8);
      df[d - 1][comp[k]] = f.values(ids[0]);
      ASSERT_EQ(df[d - 1][comp[k]].size(), 12u);
    }
  }
  EXPECT_LT(f.named(kScalar, "CE-Status"), 0);
  EXPECT_LT(f.named(kScalar, "EF-Status"), 0);
  // Case 1 is 1.35 dead + 1.5 live, case 2 the dead load: the membrane force differs.
  bool differ = false;
  for (std::size_t j = 0; j < 12; ++j) differ = differ || df[0]["FM-N1"][j] != df[1]["FM-N1"][j];
  EXPECT_TRUE(differ);
  // The id chain: DF takes 8·2·1 ids, then each peak member (2·2 + 3)·1.
  const int pf = R + 16;
  const char* members[5] = {"PFM-NMAX", "PFM-NMIN", "PFM-MMAX", "PFM-MMIN", "PFM-VMAX"};
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(f.result_id(kScalar, members[m]), pf + 7 * m) << members[m];
    EXPECT_EQ(f.result_id(kVector, members[m]), pf + 7 * m) << members[m];
    EXPECT_EQ(f.result_id(kScalar, std::string(members[m]) + "-GDC"), pf + 7 * m + 1) << members[m];
  }
  // Principal strains follow the shear member.
  EXPECT_EQ(f.result_id(kScalar, "PS-F1-MAX"), pf + 35);
  EXPECT_EQ(f.result_id(kScalar, "STR-F2-MIN"), pf + 35 + 7 * 7);
  // Values and directions against the closed forms of each case's forces.
  struct Member {
    const char* name;
    const char *a, *b, *c;
    bool max;
  };
  const std::vector<Member> tensor = {{"PFM-NMAX", "FM-N1", "FM-N2", "FM-N12", true},
                                      {"PFM-NMIN", "FM-N1", "FM-N2", "FM-N12", false},
                                      {"PFM-MMAX", "FM-M1", "FM-M2", "FM-M12", true},
                                      {"PFM-MMIN", "FM-M1", "FM-M2", "FM-M12", false}};
  for (const Member& m : tensor) {
    std::vector<float> per[2];
    for (int d = 1; d <= 2; ++d) {
      auto& F = df[d - 1];
      const std::vector<float> v = f.at(kScalar, m.name, d + 2), dir = f.at(kVector, m.name, d + 2);
      ASSERT_EQ(v.size(), 12u);
      ASSERT_EQ(dir.size(), 36u);
      for (std::size_t j = 0; j < 12; ++j) {
        const Closed c = closed(F[m.a][j], F[m.b][j], F[m.c][j]);
        const double want = m.max ? c.max : c.min;
        EXPECT_NEAR(v[j], want, 1e-4 * std::max(1.0, std::fabs(want))) << m.name << " case " << d << " point " << j;
        // The direction is that of the value: (A - value·I)·dir = 0 for the tensor A.
        const double x = dir[3 * j], y = dir[3 * j + 1];
        EXPECT_NEAR(std::hypot(x, y), 1.0, 1e-5);
        EXPECT_NEAR(dir[3 * j + 2], 0.0, 1e-6);
        const double scale = std::max({1.0, std::fabs(c.max), std::fabs(c.min)});
        EXPECT_NEAR(((F[m.a][j] - v[j]) * x + F[m.c][j] * y) / scale, 0.0, 1e-4) << m.name;
        EXPECT_NEAR((F[m.c][j] * x + (F[m.b][j] - v[j]) * y) / scale, 0.0, 1e-4) << m.name;
      }
      per[d - 1] = v;
    }
    // Peak at state 2 with its governing state: the larger (smaller) case, ties to case 1.
    const std::vector<float> peak = f.at(kScalar, m.name, 2);
    const std::vector<float> gdc = f.at(kScalar, std::string(m.name) + "-GDC", 2);
    ASSERT_EQ(peak.size(), 12u);
    ASSERT_EQ(gdc.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      const bool second = m.max ? per[1][j] > per[0][j] : per[1][j] < per[0][j];
      EXPECT_EQ(peak[j], second ? per[1][j] : per[0][j]) << m.name << " point " << j;
      EXPECT_EQ(gdc[j], second ? 4.0f : 3.0f) << m.name << " point " << j;
    }
    EXPECT_EQ(f.at(kVector, m.name, 2).size(), 36u);
  }
  // Face strains and stresses: the larger and smaller principal strain of a face lie at right
  // angles; with no thickness tolerance the stress members take the same face, and their
  // value is the concrete law's stress at (eps max, eps min) or (eps min, eps max).
  for (int face = 1; face <= 2; ++face)
    for (int d = 1; d <= 2; ++d) {
      const std::string F = "F" + std::to_string(face);
      const std::vector<float> emax = f.at(kScalar, "PS-" + F + "-MAX", d + 2), emin = f.at(kScalar, "PS-" + F + "-MIN", d + 2);
      const std::vector<float> dmax = f.at(kVector, "PS-" + F + "-MAX", d + 2), dmin = f.at(kVector, "PS-" + F + "-MIN", d + 2);
      const std::vector<float> smax = f.at(kScalar, "STR-" + F + "-MAX", d + 2), smin = f.at(kScalar, "STR-" + F + "-MIN", d + 2);
      const std::vector<float> sdir = f.at(kVector, "STR-" + F + "-MAX", d + 2);
      ASSERT_EQ(emax.size(), 12u);
      ASSERT_EQ(smin.size(), 12u);
      ASSERT_EQ(dmax.size(), 36u);
      EXPECT_TRUE(std::any_of(emax.begin(), emax.end(), [](float e) { return e != 0.0f; }));
      for (std::size_t j = 0; j < 12; ++j) {
        EXPECT_GE(emax[j], emin[j]);
        EXPECT_NEAR(dmax[3 * j] * dmin[3 * j] + dmax[3 * j + 1] * dmin[3 * j + 1], 0.0f, 1e-5f);
        int st = 0;
        ktr::ConcreteResult hi{}, lo{};
        ktr::CMPRO_STR(1, 1, 0.0f, emax[j], emin[j], st, hi);
        ktr::CMPRO_STR(1, 1, 0.0f, emin[j], emax[j], st, lo);
        EXPECT_FLOAT_EQ(smax[j], hi[0]) << F << " case " << d << " point " << j;
        EXPECT_FLOAT_EQ(smin[j], lo[0]) << F << " case " << d << " point " << j;
        EXPECT_EQ(sdir[3 * j], dmax[3 * j]);
      }
    }
  // The shear resultant: sqrt(V1² + V2²), never negative, along the resultant.
  for (int d = 1; d <= 2; ++d) {
    auto& F = df[d - 1];
    const std::vector<float> v = f.at(kScalar, "PFM-VMAX", d + 2), dir = f.at(kVector, "PFM-VMAX", d + 2);
    ASSERT_EQ(v.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      const double v1 = F["FM-V1"][j], v2 = F["FM-V2"][j], r = std::hypot(v1, v2);
      EXPECT_NEAR(v[j], r, 1e-4 * std::max(1.0, r));
      if (r > 1e-3) {
        EXPECT_NEAR(dir[3 * j], v1 / r, 1e-4);
        EXPECT_NEAR(dir[3 * j + 1], v2 / r, 1e-4);
      }
    }
  }
}

// The peak rule of a scalar quantity over states 3 and 4: the larger value, ties to case 1.
void expect_peak(const File& f, const std::string& name, const std::string& gdc) {
  const std::vector<float> c1 = f.at(kScalar, name, 3), c2 = f.at(kScalar, name, 4);
  const std::vector<float> peak = f.at(kScalar, name, 2), state = f.at(kScalar, gdc, 2);
  ASSERT_EQ(c1.size(), 12u) << name;
  ASSERT_EQ(c2.size(), 12u) << name;
  ASSERT_EQ(peak.size(), 12u) << name;
  ASSERT_EQ(state.size(), 12u) << name;
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_EQ(peak[j], std::max(c1[j], c2[j])) << name << " point " << j;
    EXPECT_EQ(state[j], c2[j] > c1[j] ? 4.0f : 3.0f) << name << " point " << j;
  }
}

TEST(PlotResults, UtilizationSectionsOfTheDesign) {
  DesignRun run(kSecondCase, "VQFIL FN=ur PA=strip\n");
  ASSERT_EQ(run.out.status, 0) << run.out.console;
  File f("ur.qlm");
  ASSERT_GE(f.f, 0);
  // The chain goes on from the principal strains and stresses (8 members of 7 ids) to the
  // concrete (8 ids), the rebar labels X1, Y1, X2, Y2 ((2 + 2)·4 ids), their direction groups
  // (4 groups), the stresses of both, and the shear.
  const int pe = f.result_id(kScalar, "PS-F1-MAX");
  ASSERT_GT(pe, 0);
  const int cs = pe + 56;
  EXPECT_EQ(f.result_id(kScalar, "UR-CONCRETE-F1"), cs);
  EXPECT_EQ(f.result_id(kScalar, "UR-CONCRETE-F2-GDC"), cs + 3);
  const char* labels[4] = {"X1", "Y1", "X2", "Y2"};
  const char* groups[4] = {"F1D0", "F1D90", "F2D0", "F2D90"};
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(f.result_id(kScalar, std::string("UR-REBAR-") + labels[g]), cs + 8 + 2 * g);
    EXPECT_EQ(f.result_id(kScalar, std::string("UR-REBAR-") + labels[g] + "-GDC"), cs + 9 + 2 * g);
    EXPECT_EQ(f.result_id(kScalar, std::string("UR-RECON-") + groups[g]), cs + 24 + 2 * g);
    EXPECT_EQ(f.result_id(kScalar, std::string("STR-REBAR-") + labels[g]), cs + 40 + 2 * g);
    EXPECT_EQ(f.result_id(kScalar, std::string("STR-RECON-") + groups[g]), cs + 56 + 2 * g);
  }
  EXPECT_EQ(f.result_id(kScalar, "UR-SHEAR-ST"), cs + 72);
  EXPECT_EQ(f.result_id(kScalar, "UR-SHEAR-CC-GDC"), cs + 77);
  // No CRW case, no tightness data: no crack-width or tightness blocks.
  EXPECT_LT(f.named(kScalar, "UR-CRW-CONCRETE-F1"), 0);
  EXPECT_LT(f.named(kScalar, "UR-CZ-UR"), 0);
  EXPECT_LT(f.named(kScalar, "UR-NC-UR"), 0);
  // The peak and "-GDC" rule on every family of this file.
  expect_peak(f, "UR-CONCRETE-F1", "UR-CONCRETE-F1-GDC");
  expect_peak(f, "UR-CONCRETE-F2", "UR-CONCRETE-F2-GDC");
  for (int g = 0; g < 4; ++g) {
    expect_peak(f, std::string("UR-REBAR-") + labels[g], std::string("UR-REBAR-") + labels[g] + "-GDC");
    expect_peak(f, std::string("STR-RECON-") + groups[g], std::string("STR-RECON-") + groups[g] + "-GDC");
  }
  for (const char* q : {"UR-SHEAR-ST", "UR-SHEAR-VC", "UR-SHEAR-CC"}) expect_peak(f, q, std::string(q) + "-GDC");
  // One layer per direction group: the group shows its label's values.
  for (int g = 0; g < 4; ++g)
    for (int d = 3; d <= 4; ++d) {
      EXPECT_EQ(f.at(kScalar, std::string("UR-RECON-") + groups[g], d), f.at(kScalar, std::string("UR-REBAR-") + labels[g], d));
      EXPECT_EQ(f.at(kScalar, std::string("STR-RECON-") + groups[g], d), f.at(kScalar, std::string("STR-REBAR-") + labels[g], d));
    }
  // The designed reinforcement carries the load: utilizations between 0 and 1 somewhere.
  const std::vector<float> ur = f.at(kScalar, "UR-REBAR-X1", 3);
  EXPECT_GT(*std::max_element(ur.begin(), ur.end()), 0.0f);
  EXPECT_LE(*std::max_element(ur.begin(), ur.end()), 1.0001f);
}

TEST(PlotResults, NodeDisplacementsOfTheDesignCases) {
  // Three cases: 1.35 dead + 1.5 live, dead, live; the displacements of case 1 are the
  // combination of the other two.
  DesignRun run(kSecondCase + "BASCO ID=3 LF=1.0 OLC=2\nDECAS LS=ULS BAS=3 TXT=\"live load\"\n",
                "VQFIL FN=nd PA=strip PI=ND\n");
  ASSERT_EQ(run.out.status, 0) << run.out.console;
  File f("nd.qlm");
  ASSERT_GE(f.f, 0);
  ASSERT_EQ(QLMAFile_GetNumBlocksByType(f.f, kDisp), 1);
  const int b = QLMAFile_GetBlockByType(f.f, kDisp, 0);
  char name[32] = {};
  QLMADisplacementBlock_GetName(b, name, sizeof name);
  EXPECT_EQ(std::string(name), "DISPL-VECT-ALL");
  EXPECT_EQ(QLMADisplacementBlock_GetRelative(b), 1);
  const int R = QLMADisplacementBlock_GetResultID(b);
  ASSERT_EQ(QLMADisplacementBlock_GetNumSteps(b), 3);
  // Node ids of node block 1, and the case blocks R .. R + 2 with an item id per value.
  const int nb = QLMAFile_GetBlockByID(f.f, 0, 1);
  std::vector<int> node_ids(static_cast<std::size_t>(QLMANodeBlock_GetNumNodes(nb)));
  QLMANodeBlock_GetNodeIDs(nb, node_ids.data());
  std::vector<std::map<int, std::array<float, 3>>> u(3);
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(QLMADisplacementBlock_GetStepNumber(b, d - 1), d + 2);
    int id = -1;
    QLMADisplacementBlock_GetResultBlocks(b, d - 1, &id);
    EXPECT_EQ(id, R + d - 1);
    const int rb = QLMAFile_GetBlockByID(f.f, kResults, id);
    ASSERT_GE(rb, 0);
    EXPECT_EQ(QLMAResultBlock_GetDimension(rb), 3);
    EXPECT_EQ(QLMAResultBlock_HasMapToItemIDs(rb), 1);
    EXPECT_EQ(QLMAResultBlock_GetMapToBlockID(rb), 1);
    const int n = QLMAResultBlock_GetNumResults(rb);
    ASSERT_EQ(n, static_cast<int>(node_ids.size()));
    std::vector<float> v(static_cast<std::size_t>(3 * n));
    std::vector<int> items(static_cast<std::size_t>(n));
    QLMAResultBlock_GetResults(rb, v.data());
    QLMAResultBlock_GetMapToItemIDs(rb, items.data());
    for (int k = 0; k < n; ++k) {
      const std::size_t j = static_cast<std::size_t>(k);
      EXPECT_NE(std::find(node_ids.begin(), node_ids.end(), items[j]), node_ids.end()) << items[j];
      u[static_cast<std::size_t>(d - 1)][items[j]] = {v[3 * j], v[3 * j + 1], v[3 * j + 2]};
    }
  }
  bool moved = false;
  for (const auto& [node, a] : u[0])
    for (std::size_t k = 0; k < 3; ++k) {
      const float want = 1.35f * u[1][node][k] + 1.5f * u[2][node][k];
      EXPECT_NEAR(a[k], want, 1e-4f * std::max(1e-3f, std::fabs(want))) << "node " << node;
      moved = moved || std::fabs(a[k]) > 0.0f;
    }
  EXPECT_TRUE(moved);
}

TEST(PlotResults, LoadFactorsOfTheLdfacIdentities) {
  // Identity 4 twice: the second statement, for all parts, covers every section (the named
  // part's too); identity 12 only F-sections 1 and 2.
  const std::string ldfac = "LDFAC ID=4 FA=2.0 PA=strip\nLDFAC ID=4 FA=3.0\nLDFAC ID=12 F3=0.5 FS=1-2\n";
  DesignRun run(kSecondCase + ldfac, "VQFIL FN=lf PA=strip PI=LF\n");
  ASSERT_EQ(run.out.status, 0) << run.out.console;
  File f("lf.qlm");
  ASSERT_GE(f.f, 0);
  const char* comp[8] = {"LF-N1", "LF-N2", "LF-N12", "LF-M1", "LF-M2", "LF-M12", "LF-V1", "LF-V2"};
  const int R = f.result_id(kScalar, "LF-N1");
  ASSERT_GT(R, 0);
  const std::vector<float> fs = f.values(101);
  ASSERT_EQ(fs.size(), 12u);
  // The load-factor states follow the two case states: 5 (identity 4) and 6 (identity 12).
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(f.result_id(kScalar, comp[c]), R + c);
    const std::vector<int> b4 = f.blocks(kScalar, comp[c], 5), b12 = f.blocks(kScalar, comp[c], 6);
    ASSERT_EQ(b4.size(), 1u);
    ASSERT_EQ(b12.size(), 1u);
    EXPECT_EQ(b4[0], R + c);
    EXPECT_EQ(b12[0], R + 8 + c);
    const std::vector<float> v4 = f.values(b4[0]), v12 = f.values(b12[0]);
    ASSERT_EQ(v4.size(), 12u);
    ASSERT_EQ(v12.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_EQ(v4[j], 3.0f) << comp[c];
      EXPECT_EQ(v12[j], c == 2 && fs[j] <= 2.0f ? 0.5f : 0.0f) << comp[c] << " FS " << fs[j];
    }
  }
  // A blank request text writes no load factors.
  DesignRun blank(kSecondCase + ldfac, "VQFIL FN=nolf PA=strip\n");
  ASSERT_EQ(blank.out.status, 0) << blank.out.console;
  File g("nolf.qlm");
  EXPECT_LT(g.named(kScalar, "LF-N1"), 0);
}

TEST(PlotResults, PeakValuesOnlyAndASingleCase) {
  {
    // PV=: no per-case blocks, the peaks at state 2 only; DF still writes its case blocks.
    DesignRun run(kSecondCase + "LDFAC ID=4 FA=2.0\n", "VQFIL FN=pv PA=strip PV= PI=DF,PF,LF,ND\n");
    ASSERT_EQ(run.out.status, 0) << run.wd.read("run.out");
    File f("pv.qlm");
    ASSERT_GE(f.f, 0);
    EXPECT_TRUE(f.blocks(kScalar, "PFM-NMAX", 3).empty());
    EXPECT_EQ(f.at(kScalar, "PFM-NMAX", 2).size(), 12u);
    EXPECT_EQ(f.at(kScalar, "PFM-NMAX-GDC", 2).size(), 12u);
    EXPECT_EQ(f.at(kScalar, "FM-N1", 4).size(), 12u);
    // ND needs the per-case states.
    EXPECT_EQ(QLMAFile_GetNumBlocksByType(f.f, kDisp), 0);
    // Only the requested sections.
    EXPECT_LT(f.named(kScalar, "PFM-MMAX"), 0);
    EXPECT_LT(f.named(kScalar, "PS-F1-MAX"), 0);
    // LF has no identities and no states with PV=: nothing, though LDFAC data are given.
    EXPECT_LT(f.named(kScalar, "LF-N1"), 0);
  }
  {
    // One design case: no "-GDC" blocks and no peaks; the case at state 3.
    DesignRun run("", "VQFIL FN=one PA=strip PI=PF,PS\n");
    ASSERT_EQ(run.out.status, 0) << run.out.console;
    File f("one.qlm");
    ASSERT_GE(f.f, 0);
    EXPECT_LT(f.named(kScalar, "PFM-NMAX-GDC"), 0);
    EXPECT_TRUE(f.blocks(kScalar, "PFM-NMAX", 2).empty());
    EXPECT_EQ(f.at(kScalar, "PFM-NMAX", 3).size(), 12u);
    EXPECT_EQ(f.at(kVector, "PFM-VMAX", 3).size(), 36u);
    // Each member still takes (2·1 + 3)·K ids.
    EXPECT_EQ(f.result_id(kScalar, "PFM-VMAX"), f.result_id(kScalar, "PFM-NMAX") + 10);
  }
}

TEST(PlotResults, DesignModeZeroWritesNoDesignResults) {
  // EXECD DM= (no design): the forces and principal forces, nothing from PE on.
  DesignRun run(kSecondCase, "VQFIL FN=dm0 PA=strip\n", "EXECD DM=");
  ASSERT_EQ(run.out.status, 0) << run.wd.read("run.out");
  File f("dm0.qlm");
  ASSERT_GE(f.f, 0);
  EXPECT_EQ(f.at(kScalar, "FM-N1", 3).size(), 12u);
  EXPECT_EQ(f.at(kScalar, "PFM-VMAX", 2).size(), 12u);
  for (const char* n : {"PS-F1-MAX", "STR-F1-MAX", "UR-CONCRETE-F1", "UR-REBAR-X1", "STR-REBAR-X1", "UR-SHEAR-ST"})
    EXPECT_LT(f.named(kScalar, n), 0) << n;
}

// Case 1 ULS, cases 2 and 3 CRW with the TIGHT set 2 (membrane stress criterion given). After
// the others in the file: a run with CRW cases leaves the crack-width check wanted for the
// rest of the process.
const std::string kCrwCases =
    "CRWNS ID=1 CW=0.3E-3,0.4E-3\nTIGHT ID=2 TZ=0.05 MS=100\nBASCO ID=2 LF=1.0 OLC=1\n"
    "DECAS LS=CRW DCW=1 DTC=2 BAS=2 TXT=\"dead load\"\nDECAS LS=CRW DCW=1 DTC=2 BAS=1 TXT=\"dead and live\"\n";

TEST(PlotResults, CrackWidthAndTightnessSections) {
  DesignRun run(kCrwCases, "VQFIL FN=tight PA=strip PI=CS,CW,CZ,CT,MS,NC\n");
  ASSERT_EQ(run.out.status, 0) << run.wd.read("run.out");
  File f("tight.qlm");
  ASSERT_GE(f.f, 0);
  // One non-CRW case: concrete without peaks, its case at state 3 only.
  EXPECT_LT(f.named(kScalar, "UR-CONCRETE-F1-GDC"), 0);
  EXPECT_EQ(f.at(kScalar, "UR-CONCRETE-F1", 3).size(), 12u);
  EXPECT_TRUE(f.blocks(kScalar, "UR-CONCRETE-F1", 4).empty());
  // Crack widths of the two CRW cases at states 4 and 5 with peaks; case 1 is not CRW, so
  // the peak rule starts at 0 and a point never above 0 keeps state 0.
  for (const char* face : {"UR-CRW-CONCRETE-F1", "UR-CRW-CONCRETE-F2"}) {
    const std::vector<float> a = f.at(kScalar, face, 4), b = f.at(kScalar, face, 5);
    const std::vector<float> peak = f.at(kScalar, face, 2), state = f.at(kScalar, std::string(face) + "-GDC", 2);
    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(peak.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_EQ(peak[j], std::max({0.0f, a[j], b[j]})) << face;
      EXPECT_EQ(state[j], b[j] > std::max(0.0f, a[j]) ? 5.0f : (a[j] > 0.0f ? 4.0f : 0.0f)) << face << " point " << j;
    }
  }
  // Tightness: ids R, R + 1, R + 2 and the one "-GDC" block of each section.
  const int cz = f.result_id(kScalar, "UR-CZ-UR");
  ASSERT_GT(cz, 0);
  EXPECT_EQ(f.result_id(kScalar, "UR-CZ-GDC"), cz + 3);
  EXPECT_EQ(f.result_id(kScalar, "UR-CT-UR"), cz + (3 * 3 + 6));
  const int ct = cz + 15;
  EXPECT_EQ(f.result_id(kScalar, "UR-CT-GDC"), ct + 2);
  EXPECT_EQ(f.result_id(kScalar, "UR-MS-UR"), ct + (2 * 3 + 4));
  EXPECT_EQ(f.result_id(kScalar, "UR-NC-UR"), ct + 2 * (2 * 3 + 4));
  for (int d = 4; d <= 5; ++d) {
    const std::vector<float> zu = f.at(kScalar, "UR-CZ-UR", d), zf = f.at(kScalar, "UR-CZ-FA", d);
    const std::vector<float> tu = f.at(kScalar, "UR-CT-UR", d), tf = f.at(kScalar, "UR-CT-FA", d);
    const std::vector<float> nu = f.at(kScalar, "UR-NC-UR", d), nf = f.at(kScalar, "UR-NC-FA", d);
    ASSERT_EQ(nu.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_GE(zf[j], 1.0f);
      EXPECT_LE(zf[j], 3.0f);
      // The combined ratio: the compression zone's up to 1.0, the crack width's above, and
      // its face code 4 or 5 for a crack face.
      if (zu[j] <= 1.0f) {
        EXPECT_EQ(nu[j], zu[j]);
        EXPECT_EQ(nf[j], zf[j] - 1.0f);
      } else {
        EXPECT_EQ(nu[j], tu[j]);
        EXPECT_EQ(nf[j], tf[j] > 0.0f ? 3.0f + tf[j] : 0.0f);
      }
    }
  }
  // The tightness peaks: the governing case's values, state c + 2 (0 for a ratio of 0).
  const std::vector<float> u4 = f.at(kScalar, "UR-CZ-UR", 4), u5 = f.at(kScalar, "UR-CZ-UR", 5);
  const std::vector<float> t4 = f.at(kScalar, "UR-CZ-THI", 4), t5 = f.at(kScalar, "UR-CZ-THI", 5);
  const std::vector<float> pu = f.at(kScalar, "UR-CZ-UR", 2), pt = f.at(kScalar, "UR-CZ-THI", 2);
  const std::vector<float> ps = f.at(kScalar, "UR-CZ-GDC", 2);
  ASSERT_EQ(ps.size(), 12u);
  for (std::size_t j = 0; j < 12; ++j) {
    const bool second = u5[j] > std::max(0.0f, u4[j]);
    const float u = second ? u5[j] : std::max(0.0f, u4[j]);
    EXPECT_EQ(pu[j], u);
    EXPECT_EQ(pt[j], second ? t5[j] : (u4[j] > 0.0f ? t4[j] : 0.0f));
    EXPECT_EQ(ps[j], u == 0.0f ? 0.0f : (second ? 5.0f : 4.0f));
  }
  // The strip is cracked through under both cases: the compression zone shows the set's
  // through-crack value (CZ= default 100), depth 0 and face code 1; NC then takes the crack
  // widths, with the crack faces written 4 and 5. Only the tip sections (FS 6, points 10 and
  // 11, 0.2625 m) under the dead load carry N1 = 7 kN/m, a strain below 1.0E-6 through the
  // depth, which counts as compressed: the whole depth, 0.05 / 0.2625.
  for (std::size_t j = 0; j < 12; ++j) {
    const bool tip = j >= 10;
    EXPECT_FLOAT_EQ(u4[j], tip ? 0.05f / 0.2625f : 100.0f) << j;
    EXPECT_FLOAT_EQ(t4[j], tip ? 0.2625f : 0.0f) << j;
  }
  const std::vector<float> nf = f.at(kScalar, "UR-NC-FA", 5);
  EXPECT_NE(std::find(nf.begin(), nf.end(), 4.0f), nf.end());
  EXPECT_NE(std::find(nf.begin(), nf.end(), 5.0f), nf.end());
  // Membrane stress: utilization max(0, 1 + 0.0005 (s/h - MS)).
  for (int d = 4; d <= 5; ++d) {
    const std::vector<float> mu = f.at(kScalar, "UR-MS-UR", d), md = f.at(kScalar, "UR-MS-DIFF", d);
    ASSERT_EQ(mu.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) EXPECT_NEAR(mu[j], std::max(0.0f, 1.0f + 0.0005f * md[j]), 1e-5f);
  }
}

TEST(PlotResults, TendonLayerBlocks) {
  // Two tendon layers, identities 7 and 12, in this order; TS over the ULS case, TW over the
  // two CRW cases with peaks.
  const std::string tendons =
      "TEMAT ID=1 FSY=1.6E6 ESK=2.E8\nTETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3\n"
      "TELOC ID=7 TT=1 AL=0 FA=1\nTELOC ID=12 TT=1 AL=90 FA=2\n";
  DesignRun run(kCrwCases + tendons, "VQFIL FN=ten PA=strip PI=TE,TS,TW\n");
  ASSERT_EQ(run.out.status, 0) << run.wd.read("run.out");
  File f("ten.qlm");
  ASSERT_GE(f.f, 0);
  const int ts = f.result_id(kScalar, "UR-TENDON-7");
  ASSERT_GT(ts, 0);
  EXPECT_EQ(f.result_id(kScalar, "UR-TENDON-12"), ts + 2);
  EXPECT_LT(f.named(kScalar, "UR-TENDON-7-GDC"), 0);   // one non-CRW case
  EXPECT_EQ(f.at(kScalar, "UR-TENDON-7", 3).size(), 12u);
  // The prestressed layers are used, each with its own values.
  const std::vector<float> u7 = f.at(kScalar, "UR-TENDON-7", 3), u12 = f.at(kScalar, "UR-TENDON-12", 3);
  EXPECT_GT(*std::min_element(u7.begin(), u7.end()), 0.0f);
  EXPECT_NE(u7, u12);
  // TS takes (3 + 2)·1·2 ids; TW's blocks R, R + 2 with their "-GDC" blocks R + 1, R + 3.
  const int tw = ts + 10;
  EXPECT_EQ(f.result_id(kScalar, "UR-CRW-TENDON-7"), tw);
  EXPECT_EQ(f.result_id(kScalar, "UR-CRW-TENDON-7-GDC"), tw + 1);
  EXPECT_EQ(f.result_id(kScalar, "UR-CRW-TENDON-12"), tw + 2);
  EXPECT_EQ(f.result_id(kScalar, "UR-CRW-TENDON-12-GDC"), tw + 3);
  for (const char* t : {"UR-CRW-TENDON-7", "UR-CRW-TENDON-12"}) {
    const std::vector<float> a = f.at(kScalar, t, 4), b = f.at(kScalar, t, 5);
    const std::vector<float> peak = f.at(kScalar, t, 2), state = f.at(kScalar, std::string(t) + "-GDC", 2);
    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(state.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_EQ(peak[j], std::max({0.0f, a[j], b[j]})) << t;
      EXPECT_EQ(state[j], b[j] > std::max(0.0f, a[j]) ? 5.0f : (a[j] > 0.0f ? 4.0f : 0.0f)) << t;
    }
  }
  // Without TE in a non-blank request text there is no tendon list: no tendon blocks.
  DesignRun none(kCrwCases + tendons, "VQFIL FN=none PA=strip PI=TS,TW\n");
  ASSERT_EQ(none.out.status, 0);
  File g("none.qlm");
  EXPECT_LT(g.named(kScalar, "UR-TENDON-7"), 0);
  EXPECT_LT(g.named(kScalar, "UR-CRW-TENDON-7"), 0);
}

TEST(PlotResults, MembraneStressWithTwoSetsOfOneIdentity) {
  // Identity 2 twice: MS= only for F-sections 1 to 3. The cases count (one of the sets gives
  // MS=) and each point uses the set of its own section.
  std::string in = kCrwCases;
  const std::size_t at = in.find("TIGHT ID=2 TZ=0.05 MS=100");
  in.replace(at, 25, "TIGHT ID=2 TZ=0.05 MS=100 FS=1-3\nTIGHT ID=2 TZ=0.05 FS=4-6");
  DesignRun run(in, "VQFIL FN=ms PA=strip PI=MS\n");
  ASSERT_EQ(run.out.status, 0) << run.wd.read("run.out");
  File f("ms.qlm");
  ASSERT_GE(f.f, 0);
  const std::vector<float> fs = f.values(101);
  for (int d = 4; d <= 5; ++d) {
    const std::vector<float> mu = f.at(kScalar, "UR-MS-UR", d);
    ASSERT_EQ(mu.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      if (fs[j] >= 4.0f) EXPECT_EQ(mu[j], 0.0f) << "FS " << fs[j];
      else EXPECT_GT(mu[j], 0.0f) << "FS " << fs[j];
    }
  }
}

// The writer taken as failing at a site of each result section: the run ends through the plot
// error report naming that site. Last in the file: a design run that ends in error leaves its
// design-case set uncommitted for the rest of the process.
TEST(PlotResults, WriterFailureAtEachSiteEndsTheRun) {
  struct Site {
    std::string vqfil;
    int site;
    bool crw = false;   // with the CRW cases and their TIGHT set
  };
  const std::string pa = "VQFIL FN=err PA=strip ";
  const std::vector<Site> sites = {
      {pa + "PI=ND", 130}, {pa + "PI=ND", 132}, {pa + "PI=ND", 133}, {pa + "PI=ND", 134}, {pa + "PI=ND", 135},
      {pa + "PI=DF", 140}, {pa + "PI=DF", 141}, {pa + "PI=DF", 142}, {pa + "PI=DF", 143}, {pa + "PI=DF", 144},
      {pa + "PI=PF", 150}, {pa + "PI=PF", 151}, {pa + "PI=PF", 152}, {pa + "PI=PF", 153}, {pa + "PI=PF", 154},
      {pa + "PI=PF", 155}, {pa + "PI=PF", 156}, {pa + "PI=PF", 157}, {pa + "PI=PF", 158}, {pa + "PI=PF", 160},
      {pa + "PI=PM", 188}, {pa + "PI=PS", 194}, {pa + "PI=PE", 203}, {pa + "PI=PE", 238},
      {pa + "PI=CS", 240}, {pa + "PI=CS", 245}, {pa + "PI=CS", 248}, {pa + "PI=RS", 262}, {pa + "PI=RS", 276},
      {pa + "PI=SC", 291}, {pa + "PI=SC", 296},
      // The "-GDC" writes of each crack-width and tightness section report their own series.
      {pa + "PI=CW", 304, true}, {pa + "PI=CW", 308, true}, {pa + "PI=CZ", 408, true}, {pa + "PI=CT", 508, true},
      {pa + "PI=MS", 608, true}, {pa + "PI=NC", 700, true}, {pa + "PI=NC", 706, true}, {pa + "PI=NC", 708, true},
      // The property sections (a value site of the local axes, one array call).
      {pa + "PI=AX", 32}, {pa + "PI=GR", 44}, {pa + "PI=GR", 45}, {pa + "PI=GR", 46}, {pa + "PI=GR", 47},
      {pa + "PI=RE", 50}, {pa + "PI=RE", 51}, {pa + "PI=RE", 52}, {pa + "PI=RE", 53}, {pa + "PI=RC", 60},
      {pa + "PI=RC", 61}, {pa + "PI=RC", 62}, {pa + "PI=RC", 63}, {pa + "PI=TE", 70}, {pa + "PI=TE", 71},
      {pa + "PI=TE", 72}, {pa + "PI=TE", 73}, {pa + "PI=ST", 80}, {pa + "PI=ST", 81}, {pa + "PI=ST", 82},
      {pa + "PI=ST", 83},
  };
  // Tendon layers and stirrups for TE and ST.
  const std::string layers =
      "TEMAT ID=1 FSY=1.6E6 ESK=2.E8\nTETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3\nTELOC ID=7 TT=1 AL=0 FA=1\n"
      "SRTYP ID=3 MP=1 AR=0.5E-3 DI=0.012\nSRLOC ID=S1 ST=3 PA=strip\n";
  for (const Site& s : sites) {
    ktr::plot_fault_site() = s.site;
    // With crack-width data, which a CRW case run before in the process would want.
    DesignRun run((s.crw ? kCrwCases : kSecondCase + "CRWNS ID=1 CW=0.3E-3,0.4E-3\n") + (s.site < 100 ? layers : ""),
                  s.vqfil + "\n");
    ktr::plot_fault_site() = 0;
    EXPECT_EQ(run.out.status, 1) << s.site;
    const std::string listing = run.wd.read("run.out");
    char line[64];
    std::snprintf(line, sizeof line, "   DEBUG location       : %4d", s.site);
    EXPECT_NE(listing.find(line), std::string::npos) << s.vqfil << " site " << s.site;
    EXPECT_NE(listing.find("***Error met during creation of a VIMBLE plot file"), std::string::npos) << s.site;
  }
}

}  // namespace
