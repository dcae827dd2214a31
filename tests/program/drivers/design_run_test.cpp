// EXECD and the design run in process: the reader's texts and stops, the checks of the BAS
// combinations, the design driver's branches and blocks, run case 1 on an OLC-file stand-in
// and run case 2 on DESEC sections with DM=V, DM=S and DM=A (the searches' step order and
// ties on statically determinate sections), attaching an old design-case set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/units.h"
#include "program/common/design_parameters.h"
#include "program/common/nonli_data.h"
#include "program/common/check_services.h"
#include "program/checks/desig_cal.h"
#include "program/checks/design_records.h"
#include "program/feresults/resfi.h"
#include "program/projectfiles/design_case_table.h"
#include "program/drivers/design_run.h"
#include "program/loadcases/fsfac.h"
#include "program/loadcases/stfor.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/projectfiles/dec_layout.h"
#include "program/sections/reloc.h"
#include "tests/program/loadcases/lc_fixture.h"
#include "tests/program/sections/beam_fixture.h"

namespace ktr {

namespace {

using testing::statement;

class DesignRun : public beamtest::BeamRun {
 protected:
  void SetUp() override {
    BeamRun::SetUp();
    clear();
  }
  void TearDown() override {
    clear();
    BeamRun::TearDown();
  }
  static void clear() {
    for (const char* s : {"BASCO INI", "DECAS INI", "DEPAR INI", "INPLC INI", "LDFAC INI", "REROV INI", "EXECD INI",
                          "DECFI INI", "DESEC INI", "STFOR INI", "FSFAC INI", "CMPNS INI", "CMPGM INI", "RMPGM INI",
                          "LORES INI"})
      statement(s);
    BAS_TAB().clear();
    NONLI_PROGRAM().blank();
    OLC_LIST() = {};
  }
  static ktr_test::Captured run(const std::vector<std::string>& lines, const std::function<void()>& after = {}) {
    return ktr_test::capture_listing([&] {
      for (const std::string& l : lines) statement(l);
      if (after) after();
    });
  }
  static void expect_stop(const ktr_test::Captured& c, std::vector<std::string> want) {
    EXPECT_EQ(c.status, 1) << ktr_test::joined(c.lines);
    want.push_back(" Kestrun execution finished due to found error");
    EXPECT_TRUE(ktr_test::in_order(c.lines, want)) << ktr_test::joined(c.lines);
  }
  // The rebar types and areas of design section i on the DEC-file.
  static std::vector<std::pair<long long, float>> layers_of(int i) {
    GET_DSEC(i, "test");
    std::vector<std::pair<long long, float>> v;
    for (int k = 0; k < RLAY_SEC().count; ++k)
      v.emplace_back(RLAY_SEC().rec[static_cast<std::size_t>(k)].type(), RLAY_SEC().rec[static_cast<std::size_t>(k)].area());
    return v;
  }
};

const std::vector<std::string> kMaterials = {"CMPNS ID=1 GR=B45", "RMPNS ID=1"};

TEST_F(DesignRun, ExecdTexts) {
  ktr_test::Captured c = run({"EXECD ??", "EXECD ?"});
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " Help text:", " EXECD data statement syntax :",
                                           " Purpose:  order execution of current data", " Code check alternatives :",
                                           "   DM=V    : Verify user defined reinforcement",
                                           "   DM=S    : find necessary Section reinforcement",
                                           "   DM=A    : find necessary Area    reinforcement", " Help text :",
                                           "   ?       : print a template line for EXECD data statement",
                                           "   ??      : print HELP text lines for EXECD data statement", " Examples:",
                                           " EXECD         : no DEC-file, no code check",
                                           " EXECD DM=     :    DEC-file, no code check",
                                           " EXECD DM=V    :    DEC-file,    code check", "", " Template line:",
                                           " EXECD DM="}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(design_mode(), -1);
}

TEST_F(DesignRun, DesignModeItemsAndASecondExecd) {
  // Nothing to design here: the mode is what the items say, the last one winning.
  for (const auto& [line, mode] : std::vector<std::pair<std::string, int>>{
           {"EXECD", 0}, {"EXECD DM=", 0}, {"EXECD DM=V", 1}, {"EXECD DM=V DM=S", 2}, {"EXECD dm=A", 3}}) {
    SCOPED_TRACE(line);
    statement("EXECD INI");
    ktr_test::Captured c = run({line});
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_EQ(design_mode(), mode);
    EXPECT_TRUE(testing::has_line(c, " no design calculations will be carried out"));
  }
  expect_stop(run({"EXECD DM=V"}), {"", " ***ERROR: more than one EXECD data statement found"});
  statement("EXECD INI");
  EXPECT_EQ(run({"EXECD DM=V", "EXECD INI", "EXECD"}).status, -1);
  for (const auto& [line, item] : std::vector<std::pair<std::string, std::string>>{
           {"EXECD DM=v", "DM=v"}, {"EXECD ? DM=V", "?"}, {"EXECD DM=X", "DM=X"}, {"EXECD DM=VS", "DM=VS"}}) {
    statement("EXECD INI");
    SCOPED_TRACE(line);
    expect_stop(run({line}), {"", " ***ERROR found in EXECD data statement, item:", item});
  }
}

TEST_F(DesignRun, CombinationsThatNeedFurtherData) {
  // Wave loads need the sign of the imaginary part.
  lctest::set_olc_list({{1, 1}});
  expect_stop(run({"BASCO ID=1 OLC=1", "EXECD"}),
              {"", " ***ERROR: neither DEPAR I_WAV=1 nor I_WAV=-1 is given in input data",
               "           this parameter must be defined by user when wave loads are present"});
  clear();
  lctest::set_olc_list({{1, 1}});
  EXPECT_EQ(run({"DEPAR I_WAV=1", "BASCO ID=1 OLC=1", "EXECD"}).status, -1);
  clear();
  // TYP=F terms need FSFAC data; with them the FSFAC variant records are made.
  expect_stop(run({"INPLC ID=1 N1=1", "BASCO ID=1 TYP=F ILC=1", "EXECD"}),
              {"", " ***ERROR: some BASCO loadcase is defined with TYP=F", "           but no FSFAC data is given",
               "           please remove TYP=F or give FSFAC data"});
  clear();
  EXPECT_EQ(run({"INPLC ID=1 N1=1", "BASCO ID=1 BAS=2", "BASCO ID=2 TYP=F ILC=1", "FSFAC", "EXECD"}).status, -1);
  EXPECT_EQ(tres_flag(), 1);
}

TEST_F(DesignRun, NonlinearAnalysesRefuseRerovAndLores) {
  NONLI_PROGRAM() = "QUONDA";
  expect_stop(run({"REROV ID=A BAS=1", "EXECD"}),
              {"", " ***ERROR: some REROV data is given combined with non-linear FEA",
               "           this combination is not implemented yet", "           please remove REROV data from input"});
  clear();
  NONLI_PROGRAM() = "QUONDA";
  expect_stop(run({"LORES 5 1 2 3 4 5 6", "EXECD"}),
              {"", " ***ERROR: some LORES data is given combined with non-linear FEA",
               "           this combination is not implemented yet", "           please remove LORES data from input"});
  clear();
  NONLI_PROGRAM() = "QUONDA";
  // Without them the analysis manager takes over (and wants its T-file).
  expect_stop(run({"EXECD"}), {"", "***ERROR : the presence of a NONLI statement flags FEM-analyses,"});
}

// Run case 1 on an OLC-file stand-in: part W, F 1 and 2, two layers of bars at each face.
class RunCase1 : public DesignRun {
 protected:
  void SetUp() override {
    DesignRun::SetUp();
    olc.parts = {{"W", 1, 2, 1, 1}};
    for (int f = 1; f <= 2; ++f) {
      beamtest::Section& s = olc.at("W", f, 1);
      s.th = 0.4f;
      s.olc[1] = {500, 0, 0, 0, 0, 0, 0, 0};
      s.olc[2] = {static_cast<float>(-200 * f), 0, 0, 40, 0, 0, 0, 0};
    }
    olc.install();
    lctest::set_olc_list({{1, 0}, {2, 0}});
  }
  beamtest::GridOlc olc;
  const std::vector<std::string> data = {"CMPNS ID=1 GR=B45", "RMPNS ID=1", "RETYP ID=1 AR=1.E-3 DI=12 C2=0.04",
                                         "RELOC ID=A RT=1 FA=1", "RELOC ID=B RT=1 FA=1 AL=90",
                                         "RELOC ID=C RT=1 FA=2", "RELOC ID=D RT=1 FA=2 AL=90"};
};

TEST_F(RunCase1, DriverBlocksAndVerification) {
  std::vector<std::string> lines = data;
  lines.insert(lines.end(), {"DECAS LS=ULS ACC= OLC=1-2", "EXECD DM=V"});
  float n2 = 0.0f, strain = 0.0f;
  int fail = -1;
  ktr_test::Captured c = run(lines, [&] {
    GET_DSEC(1, "test");
    n2 = dres::f(dec_tables().dres[1], dres::kForces);
    strain = dres::f(dec_tables().dres[0], dres::kStrains);
    fail = dres::i(dec_tables().dres[0], dres::kFail);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " DECAS statement(s) found", " no DEC/FAT/NOD-files are attached",
                                           " scratch DEC/FAT/NOD-files will be created",
                                           " design calculations will be carried out",
                                           " verification of concrete and reinforcement", "", " Design code : NS3473",
                                           "Rebars           500.000       0.000       0.000       0.000       0.000       0.000"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(decfi_settings().mode, 0);
  // OLC 1 is pure tension on the two bars along axis 1.
  const RmpnsRec& r = rmpns_table().set(1);
  const double es = r.word_f(RmpnsRec::ESK) / r.word_f(RmpnsRec::MFU);
  EXPECT_NEAR(strain, 500.0 / (es * 2e-3), 1e-6 * 500.0 / (es * 2e-3));
  EXPECT_EQ(fail, 0);
  EXPECT_FLOAT_EQ(n2, -200.0f);
}

TEST_F(RunCase1, WithoutDecasAndWithPermanentFiles) {
  ktr_test::Captured c = run({"EXECD DM=V"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " DEC-file status:", " DECAS statement(s) not found",
                                           " a scratch DEC-file will be created",
                                           " no design calculations will be carried out"}))
      << ktr_test::joined(c.lines);
  clear();
  lctest::set_olc_list({{1, 0}, {2, 0}});
  std::vector<std::string> lines = data;
  lines.insert(lines.end(), {"DECFI NF=PERM", "DECAS LS=ULS OLC=1", "EXECD"});
  c = run(lines);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " DECAS statement(s) found",
                                           " new permanent DEC/FAT/NOD-files will be created and stored",
                                           " no design calculations will be carried out"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(testing::has_line(c, " scratch DEC/FAT/NOD-files will be created"));
}

TEST_F(RunCase1, FatigueOnlyUnderNs3473AndQvr) {
  std::vector<std::string> lines = {"DEPAR D_COD=EC I_WAV=1", "CMPEC ID=1 GR=B37", "RMPEC ID=1", "BASCO ID=1 OLC=3",
                                    "DECAS LS=FLS PHA=0,90 BAS=1", "EXECD DM=V"};
  lctest::set_olc_list({{1, 0}, {2, 0}, {3, 1}});
  ktr_test::Captured c = run(lines, {});
  expect_stop(c, {"", " ***ERROR: fatigue limit state (FLS) is given in a DECAS stmt.",
                  "           FLS is only implemented for NS3473 and QVR OS",
                  "           please remove FLS or change design code"});
  for (const char* s : {"CMPEC INI", "RMPEC INI"}) statement(s);
}

// A BRSEC statement without BRFOR: accepted, and no load scaling is formed.
TEST_F(RunCase1, BrsecWithoutBrfor) {
  std::vector<std::string> lines = data;
  lines.insert(lines.end(), {"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1", "DECAS LS=ULS OLC=1", "EXECD"});
  EXPECT_EQ(run(lines).status, -1);
}

// Run case 2: sections of DESEC statements.
// Run case 1 with the searches: OLC 1 is pure tension N1 = 500 on both sections, carried by
// the layers along axis 1 at the two faces, 250 kN each whatever their areas (statically
// determinate), UR = 250 / (A 400 MPa). Type 1 (0.5E-3, UR 1.25) is too small, type 2
// (1.0E-3, UR 0.625) holds; the layers across (B, D) carry nothing and keep type 1.
TEST_F(RunCase1, SectionAndAreaDesignOnTheOlcFile) {
  const std::vector<std::string> common = {"CMPNS ID=1 GR=B45", "RMPNS ID=1", "RETYP ID=1 AR=0.5E-3 DI=12 C2=0.04",
                                           "RETYP ID=2 AR=1.0E-3 DI=12 C2=0.04", "RETYP ID=3 AR=1.5E-3 DI=12 C2=0.04",
                                           "RELOC ID=A RT=1-3 FA=1", "RELOC ID=B RT=1-3 FA=1 AL=90",
                                           "RELOC ID=C RT=1-3 FA=2", "RELOC ID=D RT=1-3 FA=2 AL=90",
                                           "DECAS LS=ULS OLC=1"};
  using Layers = std::vector<std::pair<long long, float>>;
  const Layers want_s = {{2, 1.0e-3f}, {1, 0.5e-3f}, {2, 1.0e-3f}, {1, 0.5e-3f}};
  std::vector<std::string> lines = common;
  lines.push_back("EXECD DM=S");
  Layers s1, s2;
  ktr_test::Captured c = run(lines, [&] {
    s1 = layers_of(1);
    s2 = layers_of(2);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(testing::has_line(c, " find necessary section reinforcement")) << ktr_test::joined(c.lines);
  EXPECT_EQ(s1, want_s);
  EXPECT_EQ(s2, want_s);

  // DM=A: the locations take those types with their areas, as DM=S gives them.
  clear();
  sectest::reset();
  olc.install();
  lctest::set_olc_list({{1, 0}, {2, 0}});
  lines = common;
  lines.push_back("EXECD DM=A");
  c = run(lines, [&] { s1 = layers_of(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", "Necessary Area reinforcement :",
                "part      fs1  fs2  hs1  hs2  RELOC    ty1  ty2  cty      area       URr",
                "                               A         1    3    2  0.001000     0.625",
                "                               B         1    3    1  0.000500     0.000",
                "                               C         1    3    2  0.001000     0.625",
                "                               D         1    3    1  0.000500     0.000"}))
      << ktr_test::joined(c.lines);
  const Layers want_a = {{2, 1.0e-3f}, {1, 0.5e-3f}, {2, 1.0e-3f}, {1, 0.5e-3f}};
  EXPECT_EQ(s1, want_a);
}

class RunCase2 : public DesignRun {};

// Pure tension on a section with one layer at each face, along axis 1: each layer carries
// half of N1 whatever its area (statically determinate), so its utilization is
// N1 / (2 A fud) with fud = 400 MPa. A reaches its last type (3) first; B, stepped on past
// the governing layer A, ends at its last type (5) with a peak below 1.
const std::vector<std::string> kTypes = {"RETYP ID=1 AR=0.5E-3 DI=12 C2=0.04", "RETYP ID=2 AR=1.0E-3 DI=12 C2=0.04",
                                         "RETYP ID=3 AR=1.5E-3 DI=12 C2=0.04", "RETYP ID=4 AR=2.0E-3 DI=12 C2=0.04",
                                         "RETYP ID=5 AR=2.5E-3 DI=12 C2=0.04"};

TEST_F(RunCase2, SectionDesignSteppingPastTheGoverningLayer) {
  std::vector<std::string> lines = kMaterials;
  lines.insert(lines.end(), kTypes.begin(), kTypes.end());
  lines.insert(lines.end(), {"RELOC ID=A RT=1-3 FA=1", "RELOC ID=B RT=1-5 FA=2", "DESEC PA=T FS=1-2 HS=1 TH=0.4",
                             "INPLC ID=1 N1=1300 PA=T FS=1", "INPLC ID=1 N1=600 PA=T FS=2", "DECAS LS=ULS ILC=1",
                             "EXECD DM=S"});
  std::vector<std::pair<long long, float>> s1, s2;
  ktr_test::Captured c = run(lines, [&] {
    s1 = layers_of(1);
    s2 = layers_of(2);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Section 1: 650 kN per layer needs 1.625 mm2/m... A stops at type 3 (UR 1.08), B goes on.
  ASSERT_EQ(s1.size(), 2u);
  EXPECT_EQ(s1[0], (std::pair<long long, float>{3, 1.5e-3f}));
  EXPECT_EQ(s1[1], (std::pair<long long, float>{5, 2.5e-3f}));
  // Section 2: 300 kN per layer: type 1 (UR 1.5) to type 2 (0.75) for both.
  EXPECT_EQ(s2[0], (std::pair<long long, float>{2, 1.0e-3f}));
  EXPECT_EQ(s2[1], (std::pair<long long, float>{2, 1.0e-3f}));
}

// Two layers at the mid-plane share the force by their areas at one strain, so they always
// have the same utilization: the first layer is stepped on the tie, and that one step
// suffices for both.
TEST_F(RunCase2, TiesGoToTheLowerLayerAndTheLowerLocation) {
  std::vector<std::string> lines = kMaterials;
  lines.insert(lines.end(), kTypes.begin(), kTypes.end());
  lines.insert(lines.end(), {"RELOC ID=A RT=1-4 FA=0", "RELOC ID=B RT=1-4 FA=0", "DESEC PA=T FS=1 HS=1 TH=0.4",
                             "INPLC ID=1 N1=500", "DECAS LS=ULS ILC=1"});
  std::vector<std::string> dm_s = lines, dm_a = lines;
  dm_s.push_back("EXECD DM=S");
  std::vector<std::pair<long long, float>> s;
  ktr_test::Captured c = run(dm_s, [&] { s = layers_of(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(s[0], (std::pair<long long, float>{2, 1.0e-3f}));
  EXPECT_EQ(s[1], (std::pair<long long, float>{1, 0.5e-3f}));
  // DM=A: location A (the lower record) takes type 2, B stays at 1; UR 500 / 1.5 / 400.
  clear();
  sectest::reset();
  dm_a.push_back("EXECD DM=A");
  c = run(dm_a, [&] { s = layers_of(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", "Necessary Area reinforcement :",
                "part      fs1  fs2  hs1  hs2  RELOC    ty1  ty2  cty      area       URr",
                "                               A         1    4    2  0.001000     0.833",
                "                               B         1    4    1  0.000500     0.833"}))
      << ktr_test::joined(c.lines);
  // The layer takes the type with its area.
  EXPECT_EQ(s[0], (std::pair<long long, float>{2, 1.0e-3f}));
  EXPECT_EQ(RELOC_SETS()(1).current, 2);
}

// DM=A on locations of one part and its ranges and of every part: only the covered sections
// change. The search ends when the governing location has reached its last type, even though
// other locations could still be stepped: those keep their peaks above 1, marked "**".
TEST_F(RunCase2, AreaDesignOfLocations) {
  std::vector<std::string> lines = kMaterials;
  lines.insert(lines.end(), kTypes.begin(), kTypes.end());
  lines.insert(lines.end(), {"RELOC ID=A RT=1-2 FA=1 PA=T FS=1-1", "RELOC ID=B RT=1-5 FA=2",
                             "RELOC ID=C RT=1-5 FA=1 PA=T FS=2-2", "DESEC PA=T FS=1-2 HS=1 TH=0.4",
                             "INPLC ID=1 N1=1300", "DECAS LS=ULS ILC=1", "EXECD DM=A"});
  std::vector<std::pair<long long, float>> s1, s2;
  ktr_test::Captured c = run(lines, [&] {
    s1 = layers_of(1);
    s2 = layers_of(2);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // A (3.25) is stepped first, then B, then C; A then governs at 1.625 on its last type.
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"part      fs1  fs2  hs1  hs2  RELOC    ty1  ty2  cty      area       URr",
                "T           1    1             A         1    2    2  0.001000     1.625 **",
                "                               B         1    5    2  0.001000     1.625 **",
                "T           2    2             C         1    5    2  0.001000     1.625 **"}))
      << ktr_test::joined(c.lines);
  // A covers section 1 only, C section 2 only, B both; each layer carries its type.
  EXPECT_EQ(s1[0], (std::pair<long long, float>{2, 1.0e-3f}));
  EXPECT_EQ(s1[1], (std::pair<long long, float>{2, 1.0e-3f}));
  EXPECT_EQ(s2[0], (std::pair<long long, float>{2, 1.0e-3f}));
  EXPECT_EQ(s2[1], (std::pair<long long, float>{2, 1.0e-3f}));
}

// The same search with a CRW case beside the ULS one. Only the ULS case steers the search:
// the passes after the first solve it alone (A on section 1, B on both, C on section 2: four
// section solutions), and the CRW case is solved once more at the end in each of the two
// sections whose reinforcement changed, not in every pass. The DEC records left are those of
// a verification (DM=V) at the types found.
TEST_F(RunCase2, AreaDesignSolvesTheOtherCasesOnceAtTheEnd) {
  std::vector<std::string> lines = kMaterials;
  lines.insert(lines.end(), kTypes.begin(), kTypes.end());
  lines.insert(lines.end(), {"RELOC ID=A RT=1-2 FA=1 PA=T FS=1-1", "RELOC ID=B RT=1-5 FA=2",
                             "RELOC ID=C RT=1-5 FA=1 PA=T FS=2-2", "DESEC PA=T FS=1-2 HS=1 TH=0.4",
                             "INPLC ID=1 N1=1300", "CRWNS ID=1 CW=0.3E-3,0.4E-3", "DECAS LS=ULS ILC=1",
                             "DECAS LS=CRW DCW=1 ILC=1", "EXECD DM=A"});
  const long long uls0 = desig_cal_cases(LS_ULS), crw0 = desig_cal_cases(LS_CRW);
  long long uls = 0, crw = 0;
  std::vector<std::vector<char>> area(2), veri(2);
  auto records = [](std::vector<std::vector<char>>& out) {
    const std::size_t bytes = static_cast<std::size_t>(dec_section_words()) * 4;
    for (int i = 1; i <= 2; ++i) {
      out[static_cast<std::size_t>(i - 1)].assign(bytes, 0);
      ASSERT_EQ(plat::unit_read_rec(DEC_UNIT, i + DEC_HEADER_RECORDS, out[static_cast<std::size_t>(i - 1)].data(), bytes), 0);
    }
  };
  ktr_test::Captured c = run(lines, [&] {
    uls = desig_cal_cases(LS_ULS) - uls0;
    crw = desig_cal_cases(LS_CRW) - crw0;
    records(area);
    DESIGN_VERI();
    records(veri);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"part      fs1  fs2  hs1  hs2  RELOC    ty1  ty2  cty      area       URr",
                "T           1    1             A         1    2    2  0.001000     1.625 **",
                "                               B         1    5    2  0.001000     1.625 **",
                "T           2    2             C         1    5    2  0.001000     1.625 **"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(uls, 2 + 4);
  EXPECT_EQ(crw, 2 + 2);
  EXPECT_EQ(area, veri);
}

TEST_F(RunCase2, MissingTypeInARangeAndTheGeneralMethod) {
  std::vector<std::string> lines = kMaterials;
  lines.insert(lines.end(), {"RETYP ID=1 AR=0.5E-3 DI=12 C2=0.04", "RETYP ID=2 AR=1.0E-3 DI=12 C2=0.04",
                             "RETYP ID=4 AR=2.0E-3 DI=12 C2=0.04", "RELOC ID=A RT=1-4 FA=1",
                             "RELOC ID=B RT=4-4 FA=2", "DESEC PA=T FS=1 HS=1 TH=0.4", "DECAS LS=ULS ILC=1"});
  // 250 kN/m per layer needs type 2 only: the gap is never reached.
  std::vector<std::string> l = lines;
  l.insert(l.end(), {"INPLC ID=1 N1=500", "EXECD DM=S"});
  EXPECT_EQ(run(l).status, -1);
  clear();
  sectest::reset();
  l = lines;
  l.insert(l.end(), {"INPLC ID=1 N1=1300", "EXECD DM=S"});
  expect_stop(run(l), {"", " ***ERROR : cannot find RETYP No.   3", "    referenced from RELOC statement"});
  for (const char* dm : {"S", "A"}) {
    clear();
    sectest::reset();
    l = {"DEPAR D_COD=GM", "CMPGM ID=1 GR=C45", "RMPGM ID=1", "RETYP ID=1 AR=0.5E-3 DI=12 C2=0.04",
         "RELOC ID=A RT=1 FA=1", "DESEC PA=T FS=1 HS=1 TH=0.4", "INPLC ID=1 N1=300", "DECAS LS=ULS ILC=1",
         std::string("EXECD DM=") + dm};
    expect_stop(run(l), {"", std::string(" ***ERROR :  EXECD DM=") + dm + " is not available for design code = GM"});
  }
}

// A second run attaches the set the first run stored: the design is not run again.
TEST_F(RunCase2, OldDesignCaseFilesAreAttached) {
  const std::string first = "CMPNS ID=1 GR=B45\nRMPNS ID=1\nRETYP ID=1 AR=1.E-3 DI=12 C2=0.04\nRELOC ID=A RT=1 FA=1\n"
                            "RELOC ID=B RT=1 FA=2\nDESEC PA=T FS=1 HS=1 TH=0.4\nINPLC ID=1 N1=300\n"
                            "DECAS LS=ULS ACC= ILC=1\nDECFI NF=OLD\nEXECD DM=V\n";
  dir_.write("a.INP", first);
  ASSERT_EQ(ktr_test::run_program({"a.INP"}).status, 0);
  ASSERT_TRUE(dir_.exists("OLD.DEC"));
  int accounts = 0;
  for (const std::string& l : dir_.lines("a.out")) accounts += l.rfind("Shell section forces/moments account", 0) == 0;
  EXPECT_EQ(accounts, 1);
  dir_.write("b.INP", "DECFI OF=OLD\nEXECD\n");
  ASSERT_EQ(ktr_test::run_program({"b.INP"}).status, 0);
  const std::vector<std::string> out = dir_.lines("b.out");
  EXPECT_TRUE(ktr_test::in_order(out, {" old .DEC-file attached    : OLD.DEC"})) << ktr_test::joined(out);
  for (const std::string& l : out) EXPECT_EQ(l.find("Shell section forces/moments account"), std::string::npos);
  EXPECT_TRUE(ktr_test::in_order(out, {" Kestrun execution finished"})) << ktr_test::joined(out);
}

// The scratch RES-file of the layer results is made once per run: a later verification (after
// each non-linear analysis) reuses it with what it holds.
TEST_F(DesignRun, VerificationReusesTheResFile) {
  set_D_COD(DCOD_NS3473);
  dec_counters().ndsec = 0;
  DESIGN_VERI();
  ASSERT_TRUE(plat::unit_is_open(RES_UNIT));
  ASSERT_EQ(plat::unit_recl_words(RES_UNIT), 273);
  std::vector<float> rec(273, 0.0f), back(273, 0.0f);
  rec[0] = 4.5f;
  rec[272] = -7.0f;
  ASSERT_EQ(plat::unit_write_rec(RES_UNIT, 3, rec.data(), rec.size() * 4), 0);
  DESIGN_VERI();
  ASSERT_EQ(plat::unit_read_rec(RES_UNIT, 3, back.data(), back.size() * 4), 0);
  EXPECT_EQ(back, rec);
  set_D_COD(DCOD_EC2);   // the same record length: still the same file
  DESIGN_VERI();
  ASSERT_EQ(plat::unit_read_rec(RES_UNIT, 3, back.data(), back.size() * 4), 0);
  EXPECT_EQ(back, rec);
  set_D_COD(DCOD_NS3473);
  plat::unit_close(RES_UNIT);
}

}  // namespace
}  // namespace ktr
