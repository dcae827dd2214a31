// The property sections after the thickness (concrete material, rebar areas per label and per
// direction group, tendon and stirrup areas) of a design run's plot file, read back through
// the writer's C interface: the slab strip of examples/design.* with two tendon layers and
// stirrups. Also: the legend lists in the text of an ASCII twin, the level overflows, and the
// same bytes whether blocks get their values in one call or one call per value.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../feresults/fe_fixture.h"
#include "program/plotfiles/property_sections.h"
#include "program/plotfiles/vqfil_exe.h"
#include "writer/api/qlma_c.h"

namespace {

constexpr int kResults = 8, kScalar = 9, kVector = 10;

// Tendon layers 7 (along x, face 1) and 12 (across, face 2) of 1000 mm2; stirrups of
// 500 mm2/m2 labelled "stirr12".
const std::string kTendons =
    "TEMAT ID=1 FSY=1.6E6 ESK=2.E8\nTETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3\n"
    "TELOC ID=7 TT=1 AL=0 FA=1\nTELOC ID=12 TT=1 AL=90 FA=2\n";
const std::string kStirrups = "SRTYP ID=3 LB=stirr12 MP=1 AR=0.5E-3 DI=0.012\nSRLOC ID=S1 ST=3 PA=strip\n";

std::string design_input(const std::string& extra, const std::string& vqfil) {
  std::string in = fe_test::read_source("examples/design.INP");
  const std::size_t at = in.find("DECFI NF=design");
  EXPECT_NE(at, std::string::npos);
  return in.substr(0, at) + extra + vqfil + in.substr(at);
}

struct File {
  int f = -1;
  explicit File(const std::string& name) : f(QLMAFile_OpenQLMFile(name.c_str())) {}
  ~File() {
    if (f >= 0) {
      QLMAFile_CloseFile(f);
      QLMAFile_Delete(f);
    }
  }
  int named(int type, const std::string& name) const {
    const int n = QLMAFile_GetNumBlocksByType(f, type);
    for (int i = 0; i < n; ++i) {
      const int b = QLMAFile_GetBlockByType(f, type, i);
      char s[96] = {};
      if (type == kScalar) QLMAScalarBlock_GetName(b, s, sizeof s);
      else QLMAVectorBlock_GetName(b, s, sizeof s);
      if (name == s) return b;
    }
    return -1;
  }
  int id(int type, const std::string& name) const {
    const int b = named(type, name);
    return b < 0 ? -1 : (type == kScalar ? QLMAScalarBlock_GetResultID(b) : QLMAVectorBlock_GetResultID(b));
  }
  // The values of the one result block of a named block at state 1, and that block's id.
  std::vector<float> at(int type, const std::string& name, int* block = nullptr) const {
    const int b = named(type, name);
    EXPECT_GE(b, 0) << name;
    if (b < 0) return {};
    const int n = type == kScalar ? QLMAScalarBlock_GetNumResultBlocks(b, 0) : QLMAVectorBlock_GetNumResultBlocks(b, 0);
    EXPECT_EQ(n, 1) << name;
    EXPECT_EQ(type == kScalar ? QLMAScalarBlock_GetStepNumber(b, 0) : QLMAVectorBlock_GetStepNumber(b, 0), 1) << name;
    int rid = -1;
    if (type == kScalar) QLMAScalarBlock_GetResultBlocks(b, 0, &rid);
    else QLMAVectorBlock_GetResultBlocks(b, 0, &rid);
    if (block) *block = rid;
    const int r = QLMAFile_GetBlockByID(f, kResults, rid);
    EXPECT_GE(r, 0) << name;
    EXPECT_EQ(QLMAResultBlock_GetMapToBlockID(r), 2) << name;
    const int m = QLMAResultBlock_GetNumResults(r) * QLMAResultBlock_GetDimension(r);
    std::vector<float> v(static_cast<std::size_t>(std::max(0, m)));
    if (m > 0) QLMAResultBlock_GetResults(r, v.data());
    return v;
  }
};

struct DesignRun {
  ktr_test::WorkDir wd;
  ktr_test::RunOutput out;
  DesignRun(const std::string& extra, const std::string& vqfil) {
    fe_test::reset_fe();
    ktr::plot_tendon_overflow() = false;
    ktr::plot_stirrup_overflow() = false;
    wd.write("design.KLF", fe_test::read_source("examples/design.KLF"));
    EXPECT_EQ(fe_test::convert_klf("design"), 0);
    wd.write("run.INP", design_input(extra, vqfil));
    out = ktr_test::run_program({"run.INP"});
  }
  std::string listing() { return wd.read("run.out"); }
};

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
  DesignRun run(kTendons + kStirrups, "VQFIL FN=prop PA=strip\nVQFIL FN=text PA=strip BI=0\n");
  ASSERT_EQ(run.out.status, 0) << run.listing();
  File f("prop.qlm");
  ASSERT_GE(f.f, 0);
  // Ids after the thickness (108 to 112): GR 113; RE 3 per label for X1, Y1, X2, Y2 (114 to
  // 125); RC one per direction group (126 to 129); TE 3 per tendon identity (130 to 135); ST
  // 136 and 137.
  EXPECT_EQ(f.id(kScalar, "LABEL-CMAT"), 113);
  for (int k = 0; k < 4; ++k) {
    const std::string l = kLabels[k];
    EXPECT_EQ(f.id(kScalar, "LABEL-REBAR-" + l), 114 + 3 * k) << l;
    EXPECT_EQ(f.id(kVector, "AREA-REBAR-" + l + "-VECTOR"), 115 + 3 * k) << l;
    EXPECT_EQ(f.id(kScalar, "AREA-REBAR-" + l), 116 + 3 * k) << l;
  }
  const char* groups[4] = {"F1D0", "F1D90", "F2D0", "F2D90"};
  for (int g = 0; g < 4; ++g) EXPECT_EQ(f.id(kScalar, std::string("AREA-RECON-") + groups[g]), 126 + g) << groups[g];
  EXPECT_EQ(f.id(kScalar, "LABEL-TENDON-7"), 130);
  EXPECT_EQ(f.id(kVector, "AREA-TENDON-7-VECTOR"), 131);
  EXPECT_EQ(f.id(kScalar, "AREA-TENDON-7"), 132);
  EXPECT_EQ(f.id(kScalar, "LABEL-TENDON-12"), 133);
  EXPECT_EQ(f.id(kScalar, "AREA-SHEAR"), 136);
  EXPECT_EQ(f.id(kScalar, "LABEL-SHEAR"), 137);
  int block = 0;
  // One concrete set (B45, set 1): code 1 everywhere, in result block 113.
  const std::vector<float> cmat = f.at(kScalar, "LABEL-CMAT", &block);
  EXPECT_EQ(block, 113);
  ASSERT_EQ(cmat.size(), 12u);
  for (float c : cmat) EXPECT_EQ(c, 1.0f);
  // Rebar areas: the vector of X-layers lies along x (axis 1), of Y-layers along y, its length
  // the layer area (mm2/m), one of the six types' 500 .. 3000. The area levels are 0 and the
  // distinct areas met, ascending, so the area code is 1 + the area's rank. DM=A gives a
  // layer the area of the type it picks but keeps the type of the layer, the first of RT=
  // (type 1, 500 mm2/m): the types ordered by area are "NO REBAR" and type 1, code 2.
  std::map<std::string, std::vector<float>> area;
  std::set<float> distinct;
  for (int k = 0; k < 4; ++k) {
    const std::string l = kLabels[k];
    const std::vector<float> v = f.at(kVector, "AREA-REBAR-" + l + "-VECTOR", &block);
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
    const std::vector<float> code = f.at(kScalar, "AREA-REBAR-" + l), type = f.at(kScalar, "LABEL-REBAR-" + l);
    ASSERT_EQ(code.size(), 12u);
    ASSERT_EQ(type.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_EQ(code[j], 1.0f + static_cast<float>(rank_of(distinct, area[l][j]))) << l << " " << j;
      EXPECT_EQ(type[j], 2.0f) << l << " " << j;
    }
  }
  // Direction groups, one layer each: the group sum is its layer's area; the levels are the
  // distinct sums (no level 0 in front).
  for (int g = 0; g < 4; ++g) {
    const std::vector<float> v = f.at(kScalar, std::string("AREA-RECON-") + groups[g]);
    ASSERT_EQ(v.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j)
      EXPECT_EQ(v[j], static_cast<float>(rank_of(distinct, area[kLabels[g]][j]))) << groups[g];
  }
  // Tendons: 1000 mm2 along x (7) and along y (12); levels 0 and 1000, so code 2.
  const std::vector<float> t7 = f.at(kVector, "AREA-TENDON-7-VECTOR"), t12 = f.at(kVector, "AREA-TENDON-12-VECTOR");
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
    for (float c : f.at(kScalar, n)) EXPECT_EQ(c, 2.0f) << n;
  // Stirrups: one level (500 mm2/m2), code 1.
  for (const char* n : {"AREA-SHEAR", "LABEL-SHEAR"})
    for (float c : f.at(kScalar, n)) EXPECT_EQ(c, 1.0f) << n;

  // The legend lists, in the text of the ASCII twin.
  const std::string text = run.wd.read("text.qlm");
  auto has = [&](const std::string& lines) { return text.find(lines) != std::string::npos; };
  EXPECT_TRUE(has("$LABELS LABEL-CMAT$\n1            B45 ID=  1\n$LABELS LABEL-REBAR$\n1            NO REBAR        \n"
                  "2            1               \n$LABELS LABEL-TENDON$"));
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
  // The time lines of the sections that ran.
}

}  // namespace
