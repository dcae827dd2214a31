// The whole non-linear road with the external solver's stand-in on the SPA= path, from EXECD:
// the design model of an OLC-file made from the R-file of an earlier linear run (its shell
// sections written by the test's section generator), NONLI_MAN, NONLI_EXT and NONLI_EXE.
//
// The stand-in's displacement of every node is the load over the mean C11 of the MORSSEL
// decks. The first run of the analysis has the elastic decks of the T-file's material
// (E 3.0E7, nu 0.2: C11 = E / (1 - nu^2) = 3.125E7). From then on the decks are the layered
// shell's: the strip moves as a rigid body, so the strains of every section stay 0 and every
// layer carries the concrete's initial modulus Ecm = 2.2E7 (53000 / 10000)^0.3 = 3.6283E7 of
// the CMPNL set (the layer matrices give C11 = Ecm, plus 650 / h and -700 / h of the
// stabiliser in the outer and middle thirds, which change the mean by less than 1E-4). A
// design case's second run on those decks repeats its first: with NDT above 0 every design
// case converges in one run, with NDT = 0 it takes NSR runs. Every start is counted in
// QUONDA.CNT and every T-file the stand-in saw is kept as QUONDA.T<n>.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "program/analysis/defor.h"
#include "program/drivers/nonli_man.h"
#include "program/feresults/fe_source.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/basco.h"
#include "program/run/run_state.h"
#include "tests/program/analysis/vs_fixture.h"

#ifndef KESTRUN_QUONDA_STANDIN
#define KESTRUN_QUONDA_STANDIN "quonda_standin"
#endif

namespace vs_test {
namespace {

// The section forces after a run stay those of the linear run (the sections subsystem's
// integration of the element stresses is not in this build).
void keep_forces(bool) {}

class NonliExt : public ana_test::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    dec_test::reset_all();
    fe_test::reset_fe();
    olc_reset();
    olc_test::statement("OLCFI INI");
    mess_buf().rad_per_deg = 0.017453292f;
    std::filesystem::copy_file(KESTRUN_QUONDA_STANDIN, dir.path() + "/quonda.exe");
    dir.write("QUONDA.INP", "TFILE T1.FEM\n");
    set_section_force_routine(keep_forces);
  }
  void TearDown() override {
    set_section_force_routine(nullptr);
    set_olc_model_source(nullptr);
    RFILE_CLO();
    olc_reset();
    DEPR_ARR().clear();
    BAS_TAB().clear();
    basco_terms().ini();
    fe_test::reset_fe();
    dec_test::reset_all();
    YQ_MODEL().MISO.clear();
    NL_ELM().clear();
    THST().clear();
    for (const char* s : {"CMPNL INI", "RMPNL INI", "DECAS INI", "BASCO INI", "LOADC INI", "TEMPL INI", "CMPNS INI"}) statement(s);
    AnalysisTest::TearDown();
  }

  // A strip of three 8-node shells (material 1, E 3.0E7, nu 0.2) with a load of -1000 in z at
  // node 1 in load case 1 and of +500 in load case 2. Element 1 carries four variable-stiffness
  // sections, element 2 one; element 3 (`third_kind`) one section that is not variable
  // unless it lies on a solid.
  static std::string tfile(int third_type = 28) {
    std::string t = cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(3);
    t += element_cards(1, 3, 28, 1) + element_cards(2, 3, 28, 1) + element_cards(3, 3, third_type, 1);
    t += material_cards(1, 3.0e7, 0.2, 2.5, 1.0e-5, 0.0);
    t += cards("BNLOAD", {1, 0, 0, 0, 1, 3, 0, 0, -1000, 0, 0, 0});
    t += cards("BNLOAD", {2, 0, 0, 0, 1, 3, 0, 0, 500, 0, 0, 0});
    return t + ana_test::iend();
  }
  static std::vector<Sec> sections(int third_kind = 7, int third_vs = 0) {
    std::vector<Sec> s;
    const float t1[4] = {0.2f, 0.3f, 0.4f, 0.5f};
    for (int k = 0; k < 4; ++k) {
      Sec x;
      x.h = k + 1;
      x.element = 1;
      x.t = t1[k];
      x.u = k + 1;
      s.push_back(x);
    }
    Sec two;
    two.h = 5;
    two.element = 2;
    s.push_back(two);
    Sec three;
    three.h = 6;
    three.element = 3;
    three.kind = third_kind;
    three.vs = third_vs;
    s.push_back(three);
    return s;
  }

  // The earlier linear run, the OLC-file of its results, the statements, then EXECD.
  ktr_test::Captured analyse(const std::string& nonli, const std::vector<Sec>& secs = sections(),
                             const std::string& t = tfile(), const std::string& rfile_items = "",
                             const std::vector<std::string>& cases = {"DECAS LS=ULS BAS=1", "DECAS LS=ULS BAS=2"}) {
    dir.write("T1.FEM", t);
    statement(nonli);
    rfile_data().tfile = "T1.FEM";
    auto c = run([] { QUOND_EXE(); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines) << dir.read("QUONDA.LIS");
    c = lines({"RFILE INI", "RFILE TFI=T1.FEM FNM=R1.KLN" + rfile_items});
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    gen.secs = secs;
    gen.shsec_ = parts_of(secs, fe_model().sup(1, 2));
    set_olc_model_source(&gen);
    olc_test::statement("OLCFI NF=a.olc");
    c = run([] {
      LOADC_CRE("test");
      OLC_STATUS();
    });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    std::vector<std::string> l = {"CMPNL ID=1 FCM=53000  FTM=3800", "RMPNL ID=1 FSY=440.E3 FSU=440.E3 EPU=0.010",
                                  "BASCO ID=1 LF=1.0 OLC=1", "BASCO ID=2 LF=2.0 OLC=1 LF=1.0 OLC=2"};
    l.insert(l.end(), cases.begin(), cases.end());
    l.push_back("EXECD");
    return lines(l);
  }
  int starts() const { return std::stoi(dir.read("QUONDA.CNT")); }
  // Word w of design case i of the design section read last.
  static float word(int i, int w) {
    float v;
    std::memcpy(&v, &dec_tables().dres[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(w - 1)], 4);
    return v;
  }
  static int count(const ktr_test::Captured& c, const std::string& line) {
    return static_cast<int>(std::count(c.lines.begin(), c.lines.end(), line));
  }

  KlnSections gen;
};

// The lines of a file as written.
std::vector<std::string> file_lines(const ktr_test::WorkDir& dir, const std::string& name) {
  return ana_test::raw_lines(dir.read(name));
}
// Field k of a card line.
double field_of(const std::string& line, int k) {
  double v = 0;
  EXPECT_TRUE(Card::from_line(line).field(k, v)) << line;
  return v;
}

TEST_F(NonliExt, TheFirstRunAndConvergedDesignCases) {
  auto c = analyse("NONLI FEA=QUO NSR=3 SPA=quonda.exe");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << dir.read("QUONDA.LIS");
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" Start FEA in cooperation with QUONDA", "    Number of 6-nodes shell-elements found                   0",
                "    Number of 8-nodes shell-elements found                   3",
                "    Number of MORSSEL records found                          0", "",
                "    Number of shell elements with sections found      2",
                "    Number of solid elements with sections found      0", "", " End T-file read", "", " FEA data :",
                "    T-file name            : T1.FEM", "    Path to QUONDA.EXE     : quonda.exe", "", " Start  QUONDA run",
                " End    QUONDA run"}))
      << ktr_test::joined(c.lines);
  // Design case 1: 1.0 x load case 1, -1000 over C11 = 3.125E7 of the first run at every node,
  // the tie to the last design node (node 18, external 118); its run on the layered decks:
  // 1000 / 3.6283E7 = 2.756E-5, 4.44E-6 less, below NDT (1.0E-5). Design case 2 (2 x -1000 + 500) starts from that
  // run's load cases: 1500 / 3.6283E7 = 4.134E-5, and its run repeats them.
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", " Start analyses, design case   1  BAS1       ULS", " node No.                    118",
                " max node displacement      0.000032", "", " QUONDA run No.     1", " node No.                    118",
                " max node displacement      0.000028", " displacement difference    0.000004", "",
                " End analyses, design case   1  BAS1       ULS", "", " Start analyses, design case   2  BAS2       ULS",
                " node No.                    118", " max node displacement      0.000041", "", " QUONDA run No.     1",
                " max node displacement      0.000041", " displacement difference    0.000000", "",
                " End analyses, design case   2  BAS2       ULS"}))
      << ktr_test::joined(c.lines);
  // One linear run before, the first run of the analysis, one run per design case.
  EXPECT_EQ(starts(), 1 + 1 + 2);
  EXPECT_EQ(count(c, " QUONDA run No.     2"), 0);
  // The section forces of the last runs (the forces of the sections stay the linear ones
  // here): design case 1 is OLC 1, design case 2 twice OLC 1 and OLC 2.
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    for (int q = 0; q < 8; ++q) {
      EXPECT_FLOAT_EQ(word(1, 11 + q), olc_test::force(1, j, 1, q)) << j << " " << q;
      EXPECT_FLOAT_EQ(word(2, 11 + q), 2 * olc_test::force(1, j, 1, q) + olc_test::force(1, j, 2, q)) << j << " " << q;
    }
  }

  // The first rebuilt T-file: the model cards, the coordinates, the load cases, the decks.
  const std::vector<std::string> t = file_lines(dir, "QUONDA.T2");
  ASSERT_EQ(t.size(), 94u);
  std::vector<std::string> order;
  for (std::size_t k = 0; k < t.size(); ++k) {
    EXPECT_EQ(t[k].size(), 72u) << k;
    const std::string n = t[k].substr(0, 8);
    if (n != "        " && (order.empty() || order.back() != n)) order.push_back(n);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IDENT   ", "GNODE   ", "GELMNT1 ", "GELREF1 ", "MISOSEL ", "GCOORD  ",
                                              "BNLOAD  ", "MORSSEL ", "IEND    "}));
  std::vector<double> types, mats;
  std::size_t deck = 0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k].rfind("GELMNT1", 0) == 0) types.push_back(field_of(t[k], 3));
    if (t[k].rfind("GELREF1", 0) == 0) mats.push_back(field_of(t[k], 2));
    if (t[k].rfind("MORSSEL", 0) == 0 && deck == 0) deck = k;
  }
  EXPECT_EQ(types, (std::vector<double>{29, 29, 28}));
  EXPECT_EQ(mats, (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(t[deck], "MORSSEL   0.20000000E+01  0.50999999E+00  0.15100000E+01  0.25100000E+01");
  // Layer 1 of the first deck: 33.333333 %, 0, then C11 ... C55 of E = 3.0E7, nu = 0.2.
  const double d = 3.0e7 / (1.0 - 0.2 * 0.2), g = 0.8 * 0.5 * d;
  const double layer[15] = {d, 0.2 * d, d, 0, 0, d / 2, 0, 0, 0, g, 0, 0, 0, 0, g};
  EXPECT_DOUBLE_EQ(field_of(t[deck + 1], 3), 33.333333);
  for (int j = 0; j < 15; ++j) {
    const int n = 9 + j;   // field of the deck
    EXPECT_NEAR(field_of(t[deck + static_cast<std::size_t>((n - 1) / 4)], (n - 1) % 4 + 1), layer[j], 1.0) << n;
  }
  for (std::size_t k = deck + 1; k < deck + 18; ++k) EXPECT_EQ(t[k].substr(0, 8), "        ");
  EXPECT_EQ(t[deck + 18].substr(0, 8), "MORSSEL ");
}

// NDT = 0: the test "NDT above the difference" never holds, so every design case takes NSR
// runs, with the deformations of the layered shells between them; and the geometry follows
// the displacements of the design case when the variable-geometry setting is on.
TEST_F(NonliExt, WithNdtZeroEveryDesignCaseTakesNsrRuns) {
  dir.write("T1.FEM", tfile());
  statement("NONLI FEA=QUO NSR=3 NDT=0.0 SPA=quonda.exe");
  nonli_settings().var_geometry = -1;
  auto c = analyse("NONLI FEA=QUO NSR=3 NDT=0.0 SPA=quonda.exe");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << dir.read("QUONDA.LIS");
  EXPECT_EQ(starts(), 1 + 1 + 2 * 3);
  for (const char* run : {" QUONDA run No.     1", " QUONDA run No.     2", " QUONDA run No.     3"})
    EXPECT_EQ(count(c, run), 2) << run;
  // Only the first run on the layered decks (design case 1, run 1) moves: 3.2E-5 - 2.756E-5.
  EXPECT_EQ(count(c, " displacement difference    0.000004"), 1);
  EXPECT_EQ(count(c, " displacement difference    0.000000"), 5);
  // NDT= 0 asks for the NSR= runs: no warning.
  EXPECT_EQ(std::count_if(c.lines.begin(), c.lines.end(), [](const std::string& l) { return l.rfind(" ***WARNING", 0) == 0; }), 0);
  // The layered shells' deformations after each run (0 from the stand-in), beside the forces.
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    for (int w = 32; w <= 37; ++w) EXPECT_EQ(word(2, w), 0.0f);
    EXPECT_FLOAT_EQ(word(2, 11), 2 * olc_test::force(1, j, 1, 0) + olc_test::force(1, j, 2, 0));
  }
  // Run 1 of design case 1 (start 3): node 1 moved by -1000 / C11 in z from the reference.
  double z2 = 0, z3 = 0;
  for (const std::string& l : file_lines(dir, "QUONDA.T2"))
    if (l.rfind("GCOORD    0.10000000E+01", 0) == 0) z2 = field_of(l, 4);
  for (const std::string& l : file_lines(dir, "QUONDA.T3"))
    if (l.rfind("GCOORD    0.10000000E+01", 0) == 0) z3 = field_of(l, 4);
  EXPECT_DOUBLE_EQ(z2, 0.0);
  EXPECT_NEAR(z3, -3.2e-5, 1e-12);
}

// LCO: the solver analyses each design case's combination as its load case 1; the loads of
// the T-file are scaled by the design case's factors.
TEST_F(NonliExt, CombinedLoadsPerDesignCase) {
  auto c = analyse("NONLI FEA=QUO NSR=3 LCO= SPA=quonda.exe");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << dir.read("QUONDA.LIS");
  // Design case 1 (1.0 x load case 1) moves by 4.44E-6 from the first run's load case 1 and
  // converges at once (NDT 1.0E-5); design case 2 starts from design case 1's combination: two
  // runs, the first moving by (1500 - 1000) / 3.6283E7 = 1.378E-5.
  EXPECT_EQ(starts(), 1 + 1 + 1 + 2);
  // The forces of each design case are those of result case 1, the combination the solver
  // analysed (row 1 of the section values).
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    for (int q = 0; q < 8; ++q) EXPECT_FLOAT_EQ(word(2, 11 + q), olc_test::force(1, j, 1, q)) << j << " " << q;
  }
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" Start analyses, design case   2  BAS2       ULS", " QUONDA run No.     1",
                                           " displacement difference    0.000014", " QUONDA run No.     2",
                                           " displacement difference    0.000000"}))
      << ktr_test::joined(c.lines);
  // The loads of the runs of design cases 1 and 2: load case 1 with the loads times 1.0 and 0,
  // and times 2.0 and 1.0.
  for (const auto& [file, f1, f2] : {std::tuple{"QUONDA.T3", -1000.0, 0.0}, std::tuple{"QUONDA.T4", -2000.0, 500.0}}) {
    const std::vector<std::string> t = file_lines(dir, file);
    std::vector<double> lc, fz;
    for (std::size_t k = 0; k + 2 < t.size(); ++k)
      if (t[k].rfind("BNLOAD", 0) == 0) {
        lc.push_back(field_of(t[k], 1));
        fz.push_back(field_of(t[k + 2], 1));
      }
    EXPECT_EQ(lc, (std::vector<double>{1, 1})) << file;
    EXPECT_EQ(fz, (std::vector<double>{f1, f2})) << file;
  }
}

// NSR=1 with LCO: design case 1 moves by 4.44E-6, below NDT (1.0E-5), in its one run; design
// case 2 by (1500 - 1000) / 3.6283E7 = 1.378E-5, and its runs end there: a counted warning
// for design case 2 alone, its forces those of the run all the same.
TEST_F(NonliExt, RunsThatEndAtNsrAboveNdtWarn) {
  const int before = run_info().warnings;
  auto c = analyse("NONLI FEA=QUO NSR=1 LCO= SPA=quonda.exe");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << dir.read("QUONDA.LIS");
  EXPECT_EQ(starts(), 1 + 1 + 2);
  EXPECT_EQ(run_info().warnings - before, 1);
  const std::string head = " ***WARNING : non-linear analysis not converged, design case   2  BAS2";
  EXPECT_EQ(count(c, head), 1) << ktr_test::joined(c.lines);
  EXPECT_EQ(std::count_if(c.lines.begin(), c.lines.end(), [](const std::string& l) { return l.rfind(" ***WARNING", 0) == 0; }), 1);
  const auto at = std::find(c.lines.begin(), c.lines.end(), head);
  ASSERT_NE(at, c.lines.end());
  ASSERT_GE(c.lines.end() - at, 5);
  EXPECT_EQ(at[1], "    runs (NSR=)                      :      1");
  ASSERT_EQ(at[2].substr(0, 39), "    last displacement difference (m) : ");
  EXPECT_NEAR(std::stod(at[2].substr(39)), 500.0 / 3.6283e7, 1e-3 * 500.0 / 3.6283e7);
  EXPECT_EQ(at[3], "    threshold NDT= (m)               :  1.0000E-05");
  EXPECT_EQ(at[4], "    the results are those of the last run");
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" displacement difference    0.000014", head, " End analyses, design case   2  BAS2       ULS"}))
      << ktr_test::joined(c.lines);
  for (int j = 1; j <= 6; ++j) {
    GET_DSEC(j, "test");
    for (int q = 0; q < 8; ++q) EXPECT_FLOAT_EQ(word(2, 11 + q), olc_test::force(1, j, 1, q)) << j << " " << q;
  }
}

// The thermal load of a design case is its DTL= profile: every run of the case carries the
// layered shells' thermal node loads as load case TAC=, a set of node forces in equilibrium
// (a free temperature change loads no support). TEMPL 4 cools the strip uniformly by 10
// degrees. The case without DTL= gets no thermal cards.
TEST_F(NonliExt, ThermalLoadCardsOfADtlCase) {
  statement("TEMPL ID=4 TP=-10,-10");
  statement("CMPNS ID=1 GR=B45");
  auto c = analyse("NONLI FEA=QUO NSR=1 SPA=quonda.exe TAC=2", sections(), tfile(), "",
                   {"DECAS LS=ULS DTL=4 BAS=1", "DECAS LS=ULS BAS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << dir.read("QUONDA.LIS");
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" The results of TEMPL thermal loads", " will be stored as analysis loadcase No.   2"}))
      << ktr_test::joined(c.lines);
  ASSERT_EQ(starts(), 1 + 1 + 2);
  // Per T-file the BNLOAD groups of load case 2 but the T-file's own (node 1, Fz 500): node ->
  // (Fx, Fy, Fz).
  auto thermal = [&](const char* file) {
    std::map<int, std::array<double, 3>> f;
    const std::vector<std::string> t = file_lines(dir, file);
    for (std::size_t k = 0; k + 2 < t.size(); ++k)
      if (t[k].rfind("BNLOAD", 0) == 0 && field_of(t[k], 1) == 2.0 && field_of(t[k + 2], 1) != 500.0)
        f[static_cast<int>(field_of(t[k + 1], 1))] = {field_of(t[k + 1], 3), field_of(t[k + 1], 4), field_of(t[k + 2], 1)};
    return f;
  };
  const auto t3 = thermal("QUONDA.T3");
  EXPECT_GE(t3.size(), 4u) << dir.read("QUONDA.T3");
  std::array<double, 3> sum{0, 0, 0}, largest{0, 0, 0};
  for (const auto& [node, f] : t3)
    for (std::size_t q = 0; q < 3; ++q) {
      sum[q] += f[q];
      largest[q] = std::max(largest[q], std::fabs(f[q]));
    }
  EXPECT_GT(largest[0], 100.0);
  for (std::size_t q = 0; q < 3; ++q) EXPECT_NEAR(sum[q], 0.0, 1e-5 * largest[0]) << q;
  EXPECT_TRUE(thermal("QUONDA.T4").empty()) << dir.read("QUONDA.T4");
}

// Variable-stiffness sections on a solid element: the counts, then the stop, before any
// solver run of the analysis and with the T-file as it was.
TEST_F(NonliExt, VariableStiffnessOnASolidStops) {
  const std::string t = tfile(20);
  // (A model of shells and solids is read as shells.)
  auto c = analyse("NONLI FEA=QUO NSR=3 SPA=quonda.exe", sections(3, 1), t, " TYP=SHE");
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"    Number of shell elements with sections found      2",
                                           "    Number of solid elements with sections found      1", "",
                                           " ***ERROR: no non-linear FEM-analyses can be run because QUONDA",
                                           "           can not handle a model with non-linear solid elements"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(starts(), 1);
  EXPECT_EQ(dir.read("T1.FEM"), t);
}

// MORSSOL cards would be dropped from the rebuilt T-file: the stop comes before it is written.
TEST_F(NonliExt, SolidMaterialDecksStopBeforeTheFirstRebuild) {
  std::string t = tfile();
  t.insert(t.rfind("IEND"), cards("MORSSOL", {5, 1, 2, 3, 4, 5, 6, 7}));
  auto c = analyse("NONLI FEA=QUO NSR=3 SPA=quonda.exe", sections(), t);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"    Number of solid elements with sections found      0", "",
                                           "***SORRY : non-linear QUONDA solid elements are not verified and should not be used",
                                           "           use QUONDA non-linear shell elements or linear solid elements"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(starts(), 1);
  EXPECT_EQ(dir.read("T1.FEM"), t);
}

}  // namespace
}  // namespace vs_test
