// The property sections after the thickness (concrete material, rebar areas per label and per
// direction group, tendon and stirrup areas) of a design run's plot file, read back through
// the writer's C interface: the slab strip of examples/design.* with two tendon layers and
// stirrups. Also: the legend lists in the text of an ASCII twin, the level overflows, and the
// same bytes whether blocks get their values in one call or one call per value.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../materials/mat_fixture.h"
#include "design_plot_fixture.h"
#include "program/plotfiles/property_sections.h"
#include "program/plotfiles/vqfil_exe.h"
#include "writer/api/qlma_c.h"

namespace {

using plot_test::DesignRun;
using plot_test::File;
using plot_test::kScalar;
using plot_test::kVector;

// Tendon layers 7 (along x, face 1) and 12 (across, face 2) of 1000 mm2; stirrups of
// 500 mm2/m2 labelled "stirr12".
const std::string kTendons =
    "TEMAT ID=1 FSY=1.6E6 ESK=2.E8\nTETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3\n"
    "TELOC ID=7 TT=1 AL=0 FA=1\nTELOC ID=12 TT=1 AL=90 FA=2\n";
const std::string kStirrups = "SRTYP ID=3 LB=stirr12 MP=1 AR=0.5E-3 DI=0.012\nSRLOC ID=S1 ST=3 PA=strip\n";

// The values of the one result block of a named block at state 1 "Properties", and its id.
std::vector<float> at1(const File& f, int type, const std::string& name, int* block = nullptr) {
  const std::vector<int> ids = f.blocks(type, name, 1);
  EXPECT_EQ(ids.size(), 1u) << name;
  if (ids.empty()) return {};
  if (block) *block = ids[0];
  return f.values(ids[0]);
}

// Position (from 1) of v among the ascending distinct values, 0 when absent.
int rank_of(const std::set<float>& s, float v) {
  int k = 1;
  for (float x : s) {
    if (x == v) return k;
    ++k;
  }
  return 0;
}

const char* kLabels[4] = {"X1", "Y1", "X2", "Y2"};

TEST(PropertyPlot, MaterialRebarTendonAndStirrupBlocks) {
  DesignRun run(kTendons + kStirrups, "VQFIL FN=prop PA=strip\nVQFIL FN=text PA=strip BI=0 TIMEIT\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  File f("prop.qlm");
  ASSERT_GE(f.f, 0);
  // Ids after the thickness (108 to 112): GR 113; RE 3 per label for X1, Y1, X2, Y2 (114 to
  // 125); RC one per direction group (126 to 129); TE 3 per tendon identity (130 to 135); ST
  // 136 and 137.
  EXPECT_EQ(f.result_id(kScalar, "LABEL-CMAT"), 113);
  for (int k = 0; k < 4; ++k) {
    const std::string l = kLabels[k];
    EXPECT_EQ(f.result_id(kScalar, "LABEL-REBAR-" + l), 114 + 3 * k) << l;
    EXPECT_EQ(f.result_id(kVector, "AREA-REBAR-" + l + "-VECTOR"), 115 + 3 * k) << l;
    EXPECT_EQ(f.result_id(kScalar, "AREA-REBAR-" + l), 116 + 3 * k) << l;
  }
  const char* groups[4] = {"F1D0", "F1D90", "F2D0", "F2D90"};
  for (int g = 0; g < 4; ++g) EXPECT_EQ(f.result_id(kScalar, std::string("AREA-RECON-") + groups[g]), 126 + g) << groups[g];
  EXPECT_EQ(f.result_id(kScalar, "LABEL-TENDON-7"), 130);
  EXPECT_EQ(f.result_id(kVector, "AREA-TENDON-7-VECTOR"), 131);
  EXPECT_EQ(f.result_id(kScalar, "AREA-TENDON-7"), 132);
  EXPECT_EQ(f.result_id(kScalar, "LABEL-TENDON-12"), 133);
  EXPECT_EQ(f.result_id(kScalar, "AREA-SHEAR"), 136);
  EXPECT_EQ(f.result_id(kScalar, "LABEL-SHEAR"), 137);
  int block = 0;
  // One concrete set (B45, set 1): code 1 everywhere, in result block 113.
  const std::vector<float> cmat = at1(f, kScalar, "LABEL-CMAT", &block);
  EXPECT_EQ(block, 113);
  ASSERT_EQ(cmat.size(), 12u);
  for (float c : cmat) EXPECT_EQ(c, 1.0f);
  // Rebar areas: the vector of X-layers lies along x (axis 1), of Y-layers along y, its length
  // the layer area (mm2/m), one of the six types' 500 .. 3000. The area levels are 0 and the
  // distinct areas met, ascending, so the area code is 1 + the area's rank. DM=A gives a
  // layer the type it picks with that type's area (type k has 500 k mm2/m): the types ordered
  // by area are "NO REBAR" and the types the layers carry, so the type code is 1 + the rank of
  // the layer's area too.
  std::map<std::string, std::vector<float>> area;
  std::set<float> distinct;
  for (int k = 0; k < 4; ++k) {
    const std::string l = kLabels[k];
    const std::vector<float> v = at1(f, kVector, "AREA-REBAR-" + l + "-VECTOR", &block);
    EXPECT_EQ(block, 115 + 3 * k);
    ASSERT_EQ(v.size(), 36u);
    for (std::size_t j = 0; j < 12; ++j) {
      const float a = (k % 2 == 0) ? v[3 * j] : v[3 * j + 1];
      EXPECT_NEAR(v[3 * j + (k % 2 == 0 ? 1 : 0)], 0.0f, 1e-3f) << l;
      EXPECT_NEAR(v[3 * j + 2], 0.0f, 1e-3f) << l;
      const float A = std::round(a);
      EXPECT_NEAR(a, A, 1e-3f);
      EXPECT_EQ(std::fmod(A, 500.0f), 0.0f) << l << " " << A;
      EXPECT_GE(A, 500.0f);
      EXPECT_LE(A, 3000.0f);
      area[l].push_back(A);
      distinct.insert(A);
    }
  }
  for (int k = 0; k < 4; ++k) {
    const std::string l = kLabels[k];
    const std::vector<float> code = at1(f, kScalar, "AREA-REBAR-" + l), type = at1(f, kScalar, "LABEL-REBAR-" + l);
    ASSERT_EQ(code.size(), 12u);
    ASSERT_EQ(type.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_EQ(code[j], 1.0f + static_cast<float>(rank_of(distinct, area[l][j]))) << l << " " << j;
      EXPECT_EQ(type[j], 1.0f + static_cast<float>(rank_of(distinct, area[l][j]))) << l << " " << j;
    }
  }
  // Direction groups, one layer each: the group sum is its layer's area; the levels are the
  // distinct sums (no level 0 in front).
  for (int g = 0; g < 4; ++g) {
    const std::vector<float> v = at1(f, kScalar, std::string("AREA-RECON-") + groups[g]);
    ASSERT_EQ(v.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j)
      EXPECT_EQ(v[j], static_cast<float>(rank_of(distinct, area[kLabels[g]][j]))) << groups[g];
  }
  // Tendons: 1000 mm2 along x (7) and along y (12); levels 0 and 1000, so code 2.
  const std::vector<float> t7 = at1(f, kVector, "AREA-TENDON-7-VECTOR"), t12 = at1(f, kVector, "AREA-TENDON-12-VECTOR");
  ASSERT_EQ(t7.size(), 36u);
  ASSERT_EQ(t12.size(), 36u);
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_NEAR(t7[3 * j], 1000.0f, 1e-2f);
    EXPECT_NEAR(t7[3 * j + 1], 0.0f, 1e-2f);
    EXPECT_NEAR(t12[3 * j], 0.0f, 1e-2f);
    EXPECT_NEAR(t12[3 * j + 1], 1000.0f, 1e-2f);
    EXPECT_NEAR(t12[3 * j + 2], 0.0f, 1e-2f);
  }
  for (const char* n : {"LABEL-TENDON-7", "AREA-TENDON-7", "LABEL-TENDON-12", "AREA-TENDON-12"})
    for (float c : at1(f, kScalar, n)) EXPECT_EQ(c, 2.0f) << n;
  // Stirrups: one level (500 mm2/m2), code 1.
  for (const char* n : {"AREA-SHEAR", "LABEL-SHEAR"})
    for (float c : at1(f, kScalar, n)) EXPECT_EQ(c, 1.0f) << n;

  // The legend lists, in the text of the ASCII twin.
  const std::string text = run.wd.read("text.qlm");
  auto has = [&](const std::string& lines) { return text.find(lines) != std::string::npos; };
  // The rebar types by area, each by its identity (the RETYP statements give no label).
  std::string types = "$LABELS LABEL-CMAT$\n1            B45 ID=  1\n$LABELS LABEL-REBAR$\n1            NO REBAR        \n";
  int code = 2;
  for (float a : distinct) {
    std::string c = std::to_string(code++), id = std::to_string(static_cast<int>(a) / 500);
    types += c + std::string(12 - c.size(), ' ') + " " + id + std::string(16 - id.size(), ' ') + "\n";
  }
  EXPECT_TRUE(has(types + "$LABELS LABEL-TENDON$")) << types;
  EXPECT_TRUE(has("$LABELS LABEL-TENDON$\n1            NO TENDON       \n2            1               \n"));
  EXPECT_TRUE(has("$LABELS LABEL-SHEAR  $\n1            stirr12         \n$LABELS THICKNESS$\n"));
  EXPECT_TRUE(has("$LABELS AREA-TENDON$\n1            0           \n2            1000        \n3            0           \n"));
  EXPECT_TRUE(has("$LABELS AREA-SHEAR  $\n1            500         \n2            0           \n"));
  std::string rebar = "$LABELS AREA-REBAR$\n1            0           \n";
  int k = 2;
  for (float a : distinct) {
    std::string c = std::to_string(k++), v = std::to_string(static_cast<int>(a));
    rebar += c + std::string(12 - c.size(), ' ') + " " + v + std::string(12 - v.size(), ' ') + "\n";
  }
  EXPECT_TRUE(has(rebar)) << rebar;
  std::string recon = "$LABELS AREA-RECON$\n";
  k = 1;
  for (float a : distinct) {
    std::string c = std::to_string(k++), v = std::to_string(static_cast<int>(a));
    recon += c + std::string(12 - c.size(), ' ') + " " + v + std::string(12 - v.size(), ' ') + "\n";
  }
  EXPECT_TRUE(has(recon)) << recon;
  // 64 slots for the direction-group levels, 65 for the others.
  EXPECT_TRUE(has("\n64           0           \n$LABELS AREA-TENDON$"));
  EXPECT_TRUE(has("\n65           0           \n$LABELS AREA-RECON$"));
  // The time lines of the sections that ran (TIMEIT of the twin).
  const std::string out = run.listing();
  for (const char* l : {"Time to create concrete material:                0.0  (GR)",
                        "Time to create rebar area data:                  0.0  (RE)",
                        "Time to create rebar conf. data:                 0.0  (RC)",
                        "Time to create tendon area data:                 0.0  (TE)",
                        "Time to create stirrup area data:                0.0  (ST)"})
    EXPECT_NE(out.find(l), std::string::npos) << l;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PropertyPlot, LevelOverflowsAndRebarLabelsOff) {
  // NUMLEV=1: every level list is full after its first level, and the tests are on the count
  // alone. Then a file with the default NUMLEV, and one with REBLAB=OFF.
  DesignRun run(kTendons + kStirrups, "VQFIL FN=few PA=strip NUMLEV=1\nVQFIL FN=more PA=strip\n"
                                      "VQFIL FN=off PA=strip REBLAB=OFF BI=0\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  const std::string out = run.listing();
  // The rebar labels go off in the first file only; the tendon and stirrup overflows last for
  // the run, so each file warns again.
  EXPECT_EQ(count_of(out, "VQFIL warning concerning rebar area plot."), 1u);
  EXPECT_NE(out.find("Default values are n=64 and m=10. Current value is n=  1 and m=  10."), std::string::npos);
  EXPECT_EQ(count_of(out, "VQFIL warning concerning tendon area plot."), 3u);
  EXPECT_NE(out.find("Default values are n=64 and m=100. Current value is n=  1 and m= 100."), std::string::npos);
  EXPECT_EQ(count_of(out, "VQFIL warning concerning stirrup area plot."), 3u);
  EXPECT_EQ(count_of(out, "VQFIL error for thickness plot."), 1u);
  // The listing drops trailing blanks.
  EXPECT_TRUE(ktr_test::in_order(ktr_test::split_lines(out),
                                 {"********************", "VQFIL warning concerning stirrup area plot.",
                                  "Number of legends needed exceeds the specified number of allowed legends", "Try to:",
                                  "          increase the number of legends by command VQFIL FN=xxx NUMLEV=n",
                                  "  or/and  increase the tolerance [mm2] for rebar legends VQFIL FN=xxx REBTOL=m",
                                  "Default values are n=64 and m=10. Current value is n=  1 and m=  10.",
                                  "********************", "Will continue to plot without stirrup area labels"}))
      << out;
  {
    File f("few.qlm");
    ASSERT_GE(f.f, 0);
    // Thickness in m, rebar areas in mm2/m, no rebar-type or direction-group blocks; their
    // result blocks and ids stay.
    for (float t : at1(f, kScalar, "THICKNESS")) EXPECT_TRUE(t > 0.24f && t < 0.31f) << t;
    int block = 0;
    for (float a : at1(f, kScalar, "AREA-REBAR-X1", &block)) EXPECT_FLOAT_EQ(a, 500.0f);
    EXPECT_EQ(block, 116);
    EXPECT_LT(f.named(kScalar, "LABEL-REBAR-X1"), 0);
    EXPECT_LT(f.named(kScalar, "AREA-RECON-F1D0"), 0);
    // TE right after RE (126): no label blocks, areas in mm2; the vector stays.
    EXPECT_LT(f.named(kScalar, "LABEL-TENDON-7"), 0);
    EXPECT_EQ(f.result_id(kVector, "AREA-TENDON-7-VECTOR"), 127);
    for (float a : at1(f, kScalar, "AREA-TENDON-7")) EXPECT_FLOAT_EQ(a, 1000.0f);
    EXPECT_EQ(f.result_id(kScalar, "AREA-SHEAR"), 132);
    for (float a : at1(f, kScalar, "AREA-SHEAR")) EXPECT_FLOAT_EQ(a, 500.0f);
    EXPECT_LT(f.named(kScalar, "LABEL-SHEAR"), 0);
  }
  {
    File f("more.qlm");
    ASSERT_GE(f.f, 0);
    for (float c : at1(f, kScalar, "AREA-REBAR-X1")) EXPECT_EQ(c, 2.0f);
    EXPECT_GE(f.named(kScalar, "LABEL-REBAR-X1"), 0);
    EXPECT_GE(f.named(kScalar, "AREA-RECON-F1D0"), 0);
    EXPECT_LT(f.named(kScalar, "LABEL-TENDON-7"), 0);
    for (float a : at1(f, kScalar, "AREA-TENDON-7")) EXPECT_FLOAT_EQ(a, 1000.0f);
    EXPECT_LT(f.named(kScalar, "LABEL-SHEAR"), 0);
  }
  {
    File f("off.qlm");
    ASSERT_GE(f.f, 0);
    for (float a : at1(f, kScalar, "AREA-REBAR-X2")) EXPECT_EQ(a, 3000.0f);
    EXPECT_LT(f.named(kScalar, "LABEL-REBAR-X2"), 0);
    EXPECT_LT(f.named(kScalar, "AREA-RECON-F1D0"), 0);
  }
  // The legend: no rebar label or area list with the labels off; the tendon labels stay, the
  // tendon areas and both stirrup lists go with the overflows.
  const std::string text = run.wd.read("off.qlm");
  EXPECT_EQ(text.find("$LABELS LABEL-REBAR$"), std::string::npos);
  EXPECT_EQ(text.find("$LABELS AREA-REBAR$"), std::string::npos);
  EXPECT_EQ(text.find("$LABELS AREA-RECON$"), std::string::npos);
  EXPECT_NE(text.find("$LABELS LABEL-TENDON$"), std::string::npos);
  EXPECT_EQ(text.find("$LABELS AREA-TENDON$"), std::string::npos);
  EXPECT_EQ(text.find("$LABELS LABEL-SHEAR  $"), std::string::npos);
  EXPECT_EQ(text.find("$LABELS AREA-SHEAR  $"), std::string::npos);
  EXPECT_NE(text.find("$LABELS THICKNESS$"), std::string::npos);
}

TEST(PropertyPlot, DirectionGroupLevelsAndTheirOverflow) {
  // Two more layers on each face at 0 degrees over parts of the strip (types 1 and 2 alone: 500
  // and 1000 mm2/m), so the group sums take more values than the layer areas.
  const std::string layers =
      "RELOC ID=Z1 RT=1 FA=1 AL=0 PA=strip FS=1-4\nRELOC ID=Z2 RT=2 FA=1 AL=0 PA=strip FS=3-6\n"
      "RELOC ID=Z3 RT=1 FA=2 AL=0 PA=strip FS=1-2\nRELOC ID=Z4 RT=1 FA=2 AL=0 PA=strip FS=5-6\n";
  const char* labels[8] = {"X1", "Y1", "X2", "Y2", "Z1", "Z2", "Z3", "Z4"};
  const int group_of[8] = {0, 1, 2, 3, 0, 0, 2, 2};   // F1D0, F1D90, F2D0, F2D90
  const char* groups[4] = {"F1D0", "F1D90", "F2D0", "F2D90"};
  DesignRun wide(layers, "VQFIL FN=wide PA=strip PI=RE,RC\n");
  ASSERT_EQ(wide.out.status, 0) << wide.listing();
  // The sums per point and group from the layer vectors (length = area; 0 without the layer).
  std::set<float> areas, sums;
  std::vector<std::array<float, 4>> sum(12, {0.0f, 0.0f, 0.0f, 0.0f});
  {
    const File f("wide.qlm");
    ASSERT_GE(f.f, 0);
    for (int k = 0; k < 8; ++k) {
      const std::vector<float> v = at1(f, kVector, std::string("AREA-REBAR-") + labels[k] + "-VECTOR");
      ASSERT_EQ(v.size(), 36u) << labels[k];
      for (std::size_t j = 0; j < 12; ++j) {
        const float a = std::round(std::hypot(v[3 * j], v[3 * j + 1]));
        if (a > 0.0f) areas.insert(a);
        sum[j][static_cast<std::size_t>(group_of[k])] += a;
      }
    }
    for (const auto& s : sum)
      for (float x : s) sums.insert(x);
    for (int g = 0; g < 4; ++g) {
      const std::vector<float> c = at1(f, kScalar, std::string("AREA-RECON-") + groups[g]);
      ASSERT_EQ(c.size(), 12u);
      for (std::size_t j = 0; j < 12; ++j)
        EXPECT_EQ(c[j], static_cast<float>(rank_of(sums, sum[j][static_cast<std::size_t>(g)]))) << groups[g];
    }
  }
  // The rebar levels are 0 and the areas; the group levels must outnumber them by two for the
  // runs below (the rebar labels stay on while NUMLEV exceeds the rebar levels).
  const int nre = static_cast<int>(areas.size()) + 1, nrc = static_cast<int>(sums.size());
  ASSERT_GE(nrc, nre + 2) << nre << " " << nrc;
  // NUMLEV = the number of group levels: every later sum is held already once the list is
  // full, so RC is written (a test on the count alone would end the run at the next group).
  // One level fewer: a new level finds the list full, RC is skipped with a warning and the run
  // goes on.
  DesignRun fit(layers, "VQFIL FN=fit PA=strip PI=RE,RC NUMLEV=" + std::to_string(nrc) + "\nVQFIL FN=over PA=strip "
                "PI=RE,RC NUMLEV=" + std::to_string(nrc - 1) + "\n");
  ASSERT_EQ(fit.out.status, 0) << fit.listing();
  EXPECT_EQ(count_of(fit.listing(), "VQFIL warning concerning rebar config area plot."), 1u);
  EXPECT_EQ(count_of(fit.listing(), "VQFIL warning concerning rebar area plot."), 0u);
  EXPECT_NE(fit.listing().find("Will continue plotting without rebar config area data."), std::string::npos);
  const File a("fit.qlm"), b("over.qlm");
  for (int g = 0; g < 4; ++g) {
    EXPECT_GE(a.named(kScalar, std::string("AREA-RECON-") + groups[g]), 0) << groups[g];
    EXPECT_LT(b.named(kScalar, std::string("AREA-RECON-") + groups[g]), 0) << groups[g];
  }
  EXPECT_GE(b.named(kScalar, "LABEL-REBAR-Z4"), 0);
}

TEST(PropertyPlot, ConcreteLabelsByDesignCode) {
  ktr::testing::reset_materials();
  ASSERT_EQ(ktr::testing::run_lines({"CMPNS ID=3 GR=B45", "CMPNS ID=12 GR=B30 RH=1500", "CMPNS ID=1234 GR=B45",
                                     "CMPEC ID=1 GR=B37", "CMPEC ID=2 GR=B45 RH=1500", "CMPGM ID=1 GR=B45",
                                     "CMPOS ID=1 GR=C45", "CMPOS ID=2 GR=C40 RH=1800"})
                .status,
            -1);
  struct Case {
    ktr::DesignCode code;
    int set;
    const char* label;
  };
  const std::vector<Case> cases = {
      {ktr::DCOD_NS3473, 1, "B45 ID=  3"}, {ktr::DCOD_NS3473, 2, "LB30 ID=12"}, {ktr::DCOD_NS3473, 3, "B45 ID=***"},
      {ktr::DCOD_EC2, 1, "B37 ID=  1"},    {ktr::DCOD_EC2, 2, "LB45 ID= 2"},    {ktr::DCOD_GM, 1, "B45 ID=  1"},
      {ktr::DCOD_QVR, 1, "C45 ID=  1"},    {ktr::DCOD_QVR, 2, "LC40 ID= 2"},    {ktr::design_code_of_word(4), 1, "NA        "},
  };
  for (const Case& c : cases) EXPECT_EQ(ktr::plot_concrete_label(c.code, c.set), c.label) << ktr::design_code_word(c.code) << " " << c.set;
  ktr::testing::reset_materials();
}

TEST(PropertyPlot, ThicknessLevels) {
  // The strip's section points in file order: 0.30 m along the first two elements, then
  // 0.287 m twice and 0.263 m twice in the tapered third; three levels in all.
  DesignRun run("", "VQFIL FN=three PA=strip PI=TH NUMLEV=3\nVQFIL FN=four PA=strip PI=TH NUMLEV=4\n"
                    "VQFIL FN=off PA=strip PI=TH THILAB=OFF\nVQFIL FN=wide PA=strip PI=TH THITOL=30\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  // NUMLEV=3: the third level comes from point 11, so point 12 finds the list full (the test is
  // on the count alone): one message, thicknesses in m. THILAB=OFF: no level pass, no message.
  EXPECT_EQ(count_of(run.listing(), "VQFIL error for thickness plot."), 1u);
  const File three("three.qlm"), four("four.qlm"), off("off.qlm"), wide("wide.qlm");
  const std::vector<float> t = at1(off, kScalar, "THICKNESS");
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(at1(three, kScalar, "THICKNESS"), t);
  std::set<float> levels(t.begin(), t.end());
  ASSERT_EQ(levels.size(), 3u);
  const float thin = *levels.begin(), mid = *std::next(levels.begin()), full = *levels.rbegin();
  EXPECT_NEAR(full, 0.30f, 1e-6f);
  EXPECT_NEAR(mid, 0.2875f, 1e-3f);
  EXPECT_NEAR(thin, 0.2625f, 1e-3f);
  // NUMLEV=4: codes by ascending level. THITOL=30 (0.03 m): 0.30 and 0.2625 are levels (0.0375
  // apart), 0.2875 lies within 0.03 of both and takes the first, 0.2625.
  const std::vector<float> c4 = at1(four, kScalar, "THICKNESS"), cw = at1(wide, kScalar, "THICKNESS");
  ASSERT_EQ(c4.size(), 12u);
  ASSERT_EQ(cw.size(), 12u);
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_EQ(c4[j], t[j] == thin ? 1.0f : t[j] == mid ? 2.0f : 3.0f) << j;
    EXPECT_EQ(cw[j], t[j] == full ? 2.0f : 1.0f) << j;
  }
  // Gradients: below 0.001 in magnitude written as 0.0; the taper's slope stays.
  for (const char* g : {"T11", "T12", "T21", "T22"})
    for (float v : at1(four, kScalar, g)) EXPECT_TRUE(v == 0.0f || std::fabs(v) >= 0.001f) << g << " " << v;
}

TEST(PropertyPlot, GroupLevelsNeedRoomOnlyForANewLevel) {
  // NUMLEV 2, tolerance 10: a sum within 10 of a level adds nothing even with the list full;
  // only a new level finds it full.
  struct Case {
    std::vector<float> sums;
    bool ok;
    std::vector<float> levels;
  };
  const std::vector<Case> cases = {
      {{500.0f, 1000.0f, 500.0f, 1005.0f}, true, {500.0f, 1000.0f}},
      {{1000.0f, 500.0f, 1500.0f}, false, {500.0f, 1000.0f}},
      {{0.0f, 0.0f, 0.0f}, true, {0.0f}},
      {{700.0f, 709.9f, 690.1f}, true, {700.0f}},
      {{700.0f, 710.0f, 720.0f}, false, {700.0f, 710.0f}},
  };
  for (const Case& c : cases) {
    int count = 0;
    std::vector<float> levels(2, 0.0f);
    bool ok = true;
    for (float s : c.sums) ok = ok && ktr::plot_recon_level_add(count, levels, 2, s, 10.0f);
    EXPECT_EQ(ok, c.ok) << c.sums[2];
    ASSERT_EQ(count, static_cast<int>(c.levels.size())) << c.sums[2];
    for (std::size_t k = 0; k < c.levels.size(); ++k) EXPECT_EQ(levels[k], c.levels[k]);
  }
}

TEST(PropertyPlot, ConcreteLabelsOfTwoSets) {
  // A second set (B35, identity 2) for the third element: codes 1 for F-sections 1 to 4,
  // 2 after; the legend names both.
  DesignRun run("CMPNS ID=2 GR=B35 PA=strip FS=5-6\n", "VQFIL FN=cmat PA=strip BI=0 PI=GR,FS\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  File f("cmat.qlm");
  ASSERT_GE(f.f, 0);
  const std::vector<float> fs = at1(f, kScalar, "FS"), cmat = at1(f, kScalar, "LABEL-CMAT");
  ASSERT_EQ(cmat.size(), 12u);
  ASSERT_EQ(fs.size(), 12u);
  for (std::size_t j = 0; j < 12; ++j) EXPECT_EQ(cmat[j], fs[j] <= 4.0f ? 1.0f : 2.0f) << fs[j];
  const std::string text = run.wd.read("cmat.qlm");
  EXPECT_NE(text.find("$LABELS LABEL-CMAT$\n1            B45 ID=  1\n2            B35 ID=  2\n"), std::string::npos);
  // Without a code check (EXECD DM=) there is no concrete-material block, nor its legend.
  DesignRun none("", "VQFIL FN=none PA=strip BI=0 PI=GR,FS\n", "EXECD DM=");
  ASSERT_EQ(none.out.status, 0) << none.listing();
  File g("none.qlm");
  ASSERT_GE(g.f, 0);
  EXPECT_GE(g.named(kScalar, "FS"), 0);
  EXPECT_LT(g.named(kScalar, "LABEL-CMAT"), 0);
  EXPECT_EQ(none.wd.read("none.qlm").find("LABEL-CMAT"), std::string::npos);
}

TEST(PropertyPlot, RebarAndStirrupTypeLabels) {
  // The rebar types again, with labels, and a layer Z1 of type 1 alone (500 mm2/m, which DM=A
  // cannot change): the legend names the types by their labels, in the order of their areas,
  // each a type a layer carries after DM=A (type k has 500 k mm2/m). A stirrup type without a
  // label is named by its identity.
  std::string types = "RETYP INI\n";
  for (int t = 1; t <= 6; ++t)
    types += "RETYP ID=" + std::to_string(t) + " LB=bar" + std::to_string(t) + " MP=1 AR=" + std::to_string(t * 5) +
             ".E-4 DI=12 C2=0.04\n";
  DesignRun run(types + "RELOC ID=Z1 RT=1 FA=1 AL=45\nSRTYP ID=3 MP=1 AR=0.5E-3 DI=0.012\nSRLOC ID=S1 ST=3 PA=strip\n",
                "VQFIL FN=lab PA=strip BI=0 PI=RE,ST\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  const std::string text = run.wd.read("lab.qlm");
  EXPECT_NE(text.find("$LABELS LABEL-SHEAR  $\n1            3               \n$"), std::string::npos);
  const File f("lab.qlm");
  ASSERT_GE(f.f, 0);
  // The layer areas (the length of each area vector), per label and section point.
  std::map<std::string, std::vector<float>> area;
  std::set<float> distinct;
  for (const char* l : {"X1", "Y1", "X2", "Y2", "Z1"}) {
    const std::vector<float> v = at1(f, kVector, std::string("AREA-REBAR-") + l + "-VECTOR");
    ASSERT_EQ(v.size(), 36u) << l;
    for (std::size_t j = 0; j < 12; ++j) {
      const float a = std::round(std::sqrt(v[3 * j] * v[3 * j] + v[3 * j + 1] * v[3 * j + 1] + v[3 * j + 2] * v[3 * j + 2]));
      area[l].push_back(a);
      distinct.insert(a);
    }
  }
  EXPECT_EQ(*distinct.begin(), 500.0f);  // Z1
  EXPECT_GE(distinct.size(), 2u);
  std::string legend = "$LABELS LABEL-REBAR$\n1            NO REBAR        \n";
  int code = 2;
  for (float a : distinct) {
    std::string c = std::to_string(code++), lb = "bar" + std::to_string(static_cast<int>(a) / 500);
    legend += c + std::string(12 - c.size(), ' ') + " " + lb + std::string(16 - lb.size(), ' ') + "\n";
  }
  EXPECT_NE(text.find(legend + "$"), std::string::npos) << legend;
  // The rebar-type code of a layer is its type's place in that legend.
  for (const char* l : {"X1", "Z1"}) {
    const std::vector<float> c = at1(f, kScalar, std::string("LABEL-REBAR-") + l);
    ASSERT_EQ(c.size(), 12u) << l;
    for (std::size_t j = 0; j < 12; ++j)
      EXPECT_EQ(c[j], 1.0f + static_cast<float>(rank_of(distinct, area[l][j]))) << l << " " << j;
  }
  const std::vector<float> z = at1(f, kVector, "AREA-REBAR-Z1-VECTOR");
  ASSERT_EQ(z.size(), 36u);
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_NEAR(z[3 * j], 500.0f / std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(z[3 * j + 1], 500.0f / std::sqrt(2.0f), 1e-2f);
  }
}

TEST(PropertyPlot, SectionsWithoutTheTendonOrStirrups) {
  // Tendon 12 and the stirrups only in F-sections 1 and 2: elsewhere the tendon vector is 0
  // with code 1 ("NO TENDON"), the stirrup area 0 with code 1 ("NO STIRRUP"); 500 mm2/m2 is
  // level 2.
  DesignRun run("TEMAT ID=1 FSY=1.6E6 ESK=2.E8\nTETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3\n"
                "TELOC ID=7 TT=1 AL=0 FA=1\nTELOC ID=12 TT=1 AL=90 FA=2 PA=strip FS=1-2\n"
                "SRTYP ID=3 LB=stirr12 MP=1 AR=0.5E-3 DI=0.012\nSRLOC ID=S1 ST=3 PA=strip FS=1-2\n",
                "VQFIL FN=part PA=strip BI=0 PI=TE,ST,FS\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  const File f("part.qlm");
  ASSERT_GE(f.f, 0);
  const std::vector<float> fs = at1(f, kScalar, "FS"), v12 = at1(f, kVector, "AREA-TENDON-12-VECTOR");
  const std::vector<float> c12 = at1(f, kScalar, "LABEL-TENDON-12"), st = at1(f, kScalar, "AREA-SHEAR");
  ASSERT_EQ(fs.size(), 12u);
  ASSERT_EQ(v12.size(), 36u);
  ASSERT_EQ(c12.size(), 12u);
  ASSERT_EQ(st.size(), 12u);
  for (std::size_t j = 0; j < 12; ++j) {
    const bool in = fs[j] <= 2.0f;
    EXPECT_NEAR(v12[3 * j + 1], in ? 1000.0f : 0.0f, 1e-2f) << fs[j];
    EXPECT_EQ(c12[j], in ? 2.0f : 1.0f) << fs[j];
    EXPECT_EQ(st[j], in ? 2.0f : 1.0f) << fs[j];
  }
  const std::string text = run.wd.read("part.qlm");
  EXPECT_NE(text.find("$LABELS LABEL-TENDON$\n1            NO TENDON       \n2            1               \n$"),
            std::string::npos);
  EXPECT_NE(text.find("$LABELS LABEL-SHEAR  $\n1            NO STIRRUP      \n2            stirr12         \n$"),
            std::string::npos);
}

TEST(PropertyPlot, ArrayCallsAndPerValueCallsWriteTheSameBytes) {
  auto bytes = [](bool per_value) {
    ktr::plot_value_calls() = per_value;
    DesignRun run(kTendons + kStirrups, "VQFIL FN=same PA=strip\n");
    ktr::plot_value_calls() = false;
    EXPECT_EQ(run.out.status, 0) << run.listing();
    return run.wd.read("same.qlm");
  };
  // The file holds the time it was written, to the second, which two runs need not share: both
  // files are compared with that time blanked.
  auto undated = [](std::string s) {
    const std::string key = " EXPORT_DATE: ";
    const std::size_t at = s.find(key);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) s.replace(at + key.size(), 19, std::string(19, '-'));
    return s;
  };
  const std::string arrays = undated(bytes(false)), values = undated(bytes(true));
  ASSERT_GT(arrays.size(), 1000u);
  EXPECT_EQ(arrays.size(), values.size());
  EXPECT_TRUE(arrays == values);
}

}  // namespace
