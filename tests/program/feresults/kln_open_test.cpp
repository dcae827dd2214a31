// The KLN file opened by RFILE: FE_SUPEL, the prints, KLN_STAMP and the selection of a
// superelement into FE_ELEM, FE_NODE, FE_RCAS, FE_RSUM, LOADTEXT and FE_SUPTRAN; the stops
// on files that cannot be designed or read.
#include "tests/program/feresults/fe_fixture.h"

#include "program/feresults/kln_file.h"
#include "program/run/filst.h"

namespace fe_test {
namespace {

using ktr::fe_model;

std::vector<int> row(const ktr::IntTable& t, int r) { return std::vector<int>(t.row(r), t.row(r) + t.cols()); }

TEST_F(FeTest, StripModelFillsTheTables) {
  strip();
  auto c = run_lines({"RFILE FNM=strip"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const ktr::FeModel& m = fe_model();
  ASSERT_EQ(m.nsup, 1);
  EXPECT_EQ(m.current, 1);
  // Reference, identifier, 3 elements, 18 nodes, 3 cases, 6 BNBCD records, 2 sets, the
  // larger set (STRIP) of 3 members.
  EXPECT_EQ(row(m.supel, 1), (std::vector<int>{1, 1001, 3, 18, 3, 6, 2, 3}));
  EXPECT_EQ(m.maxel, 3);
  EXPECT_EQ(m.maxnod, 18);
  EXPECT_EQ(m.maxlc, 3);
  for (int e = 1; e <= 3; ++e) EXPECT_EQ(row(m.elem, e), (std::vector<int>{10 + e, 7, 8, 4})) << e;
  EXPECT_EQ(ktr::rfile_data().typ, "SHE");
  // Node 3 (x = 2 on the edge y = 0) belongs to elements 1 and 2; node 1 to element 1 only.
  EXPECT_EQ(m.node.at(3, 1), 103);
  EXPECT_EQ(m.node.at(3, 3), 2);
  EXPECT_EQ(m.node.at(3, 4), 1);
  EXPECT_EQ(m.node.at(3, 5), 2);
  EXPECT_EQ(m.node.at(1, 3), 1);
  // The support code 4 marks the nodes of the edge x = 6, the clamped edge has none.
  for (int n : {7, 11, 18}) EXPECT_EQ(m.node.at(n, 2), 1) << n;
  for (int n : {1, 8, 12, 2}) EXPECT_EQ(m.node.at(n, 2), 0) << n;
  EXPECT_EQ(row(m.rcas, 1), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(row(m.rcas, 3), (std::vector<int>{3, 1, 1, 3}));
  // RSUMLOAD of case 1: (0, 0, -45) kN at the strip's centre (3, 0.5, 0), so r x F gives
  // (0.5 x -45, -3 x -45, 0) = (-22.5, 135, 0) kNm, with the units kN and m.
  EXPECT_DOUBLE_EQ(m.rsum_at(1, 7), -45.0);
  EXPECT_DOUBLE_EQ(m.rsum_at(1, 8), -22.5);
  EXPECT_DOUBLE_EQ(m.rsum_at(1, 9), 135.0);
  EXPECT_DOUBLE_EQ(m.rsum_at(1, 2), 0.0);
  // Case 3 is complex: real values -9 kN, -4.5 and 27 kNm, the imaginary values 0.3 of them.
  EXPECT_DOUBLE_EQ(m.rsum_at(3, 2), 1.0);
  EXPECT_NEAR(m.rsum_at(3, 7), -9.0, 1e-5);
  EXPECT_NEAR(m.rsum_at(3, 13), -2.7, 1e-5);
  EXPECT_NEAR(m.rsum_at(3, 15), 8.1, 1e-5);
  ASSERT_NE(m.load_text(3), nullptr);
  EXPECT_EQ(m.load_text(3)->view(), "WAVE");
  EXPECT_EQ(ktr::KLN_STAMP().raw(), "KEST 17-DEC-2610:15:30");
  EXPECT_EQ(ktr::kln_state().solver_version, 10);
  EXPECT_TRUE(ktr::kln_state().attached);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" Tavic Results Interface File :", " NAME = strip.KLN",
                                           " Length unit on KLN specified as m", " Force  unit on KLN specified as kN",
                                           " KLN-file CHARACTERISTICS :", "USER ID:          KEST",
                                           "     hie     sup     nel     nod     nlc",
                                           "       1    1001       3      18       3"}))
      << ktr_test::joined(c.lines);
  // The attached-files table: the file, its revision date and responsible, the absolute path.
  ASSERT_EQ(ktr::file_table_count(), 1);
  const ktr::FileRow& f = ktr::file_table_row(1);
  EXPECT_EQ(ktr::trimmed(ktr::file_row_field(f.text1, 1, 48)), "Quonda result file");
  EXPECT_EQ(ktr::trimmed(ktr::file_row_field(f.text1, 49, 48)), "strip.KLN");
  EXPECT_EQ(ktr::trimmed(ktr::file_row_field(f.text1, 105, 12)), "17-DEC-26");
  EXPECT_EQ(ktr::trimmed(ktr::file_row_field(f.text1, 117, 9)), "KEST");
  EXPECT_EQ(f.text2.view(), dir_.path() + "/strip.KLN");
  EXPECT_EQ(ktr::rfile_data().kln_file.view(), dir_.path() + "/strip.KLN");
}

TEST_F(FeTest, ResultantsFollowTheUnitsOfTheStatement) {
  // N and mm: 2000 N is 2 kN, 3000 Nmm is 0.003 kNm.
  std::vector<SupModel> s(1);
  s[0].cases = real_cases(1);
  write_model("u.KLN", s);
  auto c = run_lines({"RFILE FNM=u FUN=N LUN=mm"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // RSUMLOAD of the case: 1000, 1001, ... 1005.
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 5), 1.0);
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 8), 1003 * 1e-6);
  c = run_lines({"RFILE FUN=1000 LUN=1000"});
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 5), 1000.0);
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 8), 1003.0);
}

TEST_F(FeTest, SuperelementsOfOneTypeAreNumberedInTurnAndSelectedByIdentifier) {
  std::vector<SupModel> sups(2);
  sups[0].ref = 2, sups[0].type = 3, sups[0].cases = real_cases(3);
  sups[1].ref = 3, sups[1].type = 3, sups[1].elements = 2, sups[1].cases = real_cases(5, 2);
  write_model("two.KLN", sups);
  auto c = run_lines({"RFILE FNM=two.KLN"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const ktr::FeModel& m = fe_model();
  ASSERT_EQ(m.nsup, 2);
  EXPECT_EQ(row(m.supel, 1), (std::vector<int>{2, 3001, 3, 18, 3, 0, 0, 0}));
  EXPECT_EQ(row(m.supel, 2), (std::vector<int>{3, 3002, 2, 13, 5, 0, 0, 0}));
  EXPECT_EQ(m.maxel, 3);
  EXPECT_EQ(m.maxlc, 5);
  EXPECT_EQ(m.current_id(), 3001);
  // The second superelement's five resultants: its own count, not the first one's.
  c = ktr_test::capture_listing([] { ktr::SUPELM_SEL(3002); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(m.current_id(), 3002);
  EXPECT_EQ(row(m.rcas, 5), (std::vector<int>{5, 0, 2, 5}));
  EXPECT_DOUBLE_EQ(m.rsum_at(5, 5), 5000.0);
  EXPECT_EQ(m.elem.at(3, 1), 0);   // the first superelement's third element is gone
  // And back to the first, with three cases (the old selection read five and stopped).
  c = ktr_test::capture_listing([] { ktr::SUPELM_SEL(3001); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_DOUBLE_EQ(m.rsum_at(3, 5), 3000.0);
  // An identifier the file does not have lists those it has.
  c = ktr_test::capture_listing([] { ktr::SUPELM_SEL(1001); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"      Available superelements :", "         3001", "         3002",
                                           "***ERROR found in subr. SUPELM",
                                           "         superelement not found :   1001"}))
      << ktr_test::joined(c.lines);
}

TEST_F(FeTest, TheResultCasePrintAndItsReferences) {
  std::vector<SupModel> s(1);
  s[0].cases = real_cases(2);
  s[0].cases[0].icalty = 6;                               // accepted as 0
  s[0].cases[1].triples = {{1, 9, 0}, {2, 5, 7}};         // the IREFTY 2 triple gives ALC 5
  write_model("r.KLN", s);
  auto c = run_lines({"RFILE FNM=r RDR"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(fe_model().rcas.at(2, 1), 5);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" RDRESREF data:",
                "    RCAS    NFIE    IRES     RUN   IERES  ICALTY COMPLEX  NUMTYP  IREFTY   IDREF  REFDAT",
                "       1       7       1       1       1       6       0       0",
                "       2      13       2       1       2       0       0       2       1       9       0",
                "                                                                       2       5       7"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::rfile_data().rdresr_print, 0);
  // Printed once: a selection later prints nothing more.
  c = ktr_test::capture_listing([] { ktr::SUPELM_SEL(1001); });
  EXPECT_FALSE(has_line(c, " RDRESREF data:"));
  // No TDLOAD texts in the file: each load case gets its LLC text.
  ASSERT_NE(fe_model().load_text(5), nullptr);
  EXPECT_EQ(fe_model().load_text(5)->view(), "LLC00005");
}

TEST_F(FeTest, AnalysisTypesThatCannotBeDesignedStop) {
  struct Case {
    int icalty;
    std::string line;
  };
  for (const Case& k : {Case{2, "    ICALTY = 2, Forced linear harmonic response analysis, frequency domain is not supported"},
                        Case{9, "    ICALTY = 9, Linear buckling analysis is not supported"}, Case{10, ""}}) {
    reset_fe();
    std::vector<SupModel> s(1);
    s[0].cases = real_cases(1);
    s[0].cases[0].icalty = k.icalty;
    write_model("a.KLN", s);
    auto c = run_lines({"RFILE FNM=a"});
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found on reading KLN file.", "    Unsupported analysis type found:",
                                             k.line, " Kestrun execution finished due to found error"}))
        << k.icalty << ktr_test::joined(c.lines);
  }
}

TEST_F(FeTest, ElementKindsChooseTheSectionElements) {
  // Shells and solids together need TYP=; with TYP=SOL the solid is listed at its nodes and
  // the shell is not.
  std::vector<SupModel> s(1);
  s[0].elements = 2;
  s[0].types = {28, 20};
  s[0].short_solids = true;
  s[0].cases = real_cases(1);
  write_model("mixed.KLN", s);
  auto c = run_lines({"RFILE FNM=mixed"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR found in superelement:                 1001",
                                           "   please give RFILE TYP=SHE or TYP=SOL"}));
  // An IHEX record of 8 nodes is refused for the 20 its type has.
  reset_fe();
  c = run_lines({"RFILE FNM=mixed TYP=SOL"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, " ***ERROR from GRES73, IDGR = GELMNT1")) << ktr_test::joined(c.lines);
  EXPECT_TRUE(has_line(c, "    record too short for its nodes, words : 13"));
  // Shells only: RFILE_TYP becomes SHE without TYP=; MCQS counts as a shell (code 9) but is not
  // listed at its nodes, MCTS (27) leaves its row empty.
  reset_fe();
  s[0].types = {29, 27};
  s[0].short_solids = false;
  write_model("m2.KLN", s);
  c = run_lines({"RFILE FNM=m2"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::rfile_data().typ, "SHE");
  EXPECT_EQ(row(fe_model().elem, 1), (std::vector<int>{11, 9, 8, 4}));
  EXPECT_EQ(row(fe_model().elem, 2), (std::vector<int>{0, 0, 0, 4}));
  EXPECT_EQ(fe_model().node.at(1, 3), 0);
  // No relevant element at all: a warning.
  reset_fe();
  s[0].types = {24, 24};
  write_model("m3.KLN", s);
  c = run_lines({"RFILE FNM=m3 TYP=SHE"});
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***WARNING:", "   no relevant element types found in superelement   1001"}));
}

TEST_F(FeTest, SixteenElementsAtANodeAndNoMore) {
  for (int n : {16, 17}) {
    reset_fe();
    KlnWriter w("n.KLN");
    w.result_groups();
    w.hierarchy({{1, 1, 0}});
    w.store(1);
    w.result_groups();
    w.put("IDENT", {0, 1, 1, 0, 0});
    w.dates();
    for (int k = 1; k <= 8 * n; ++k) w.put("GNODE", {0, static_cast<float>(k), static_cast<float>(k), 6, 0});
    // Every element has node 1 and seven nodes of its own.
    for (int e = 1; e <= n; ++e) {
      std::vector<float> r = {0, static_cast<float>(500 + e), static_cast<float>(e), 28, 0, 1};
      for (int q = 1; q <= 7; ++q) r.push_back(static_cast<float>(1 + 7 * (e - 1) + q));
      w.put("GELMNT1", r);
    }
    w.put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
    w.store(1);
    w.close();
    auto c = run_lines({"RFILE FNM=n"});
    if (n == 16) {
      ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
      EXPECT_EQ(fe_model().node.at(1, 3), 16);
      EXPECT_EQ(fe_model().node.at(1, 19), 16);
    } else {
      EXPECT_EQ(c.status, 1);
      EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR found in superelement :          1001",
                                               "   too many elements at one node, max =     16",
                                               "   for element number :                    517"}))
          << ktr_test::joined(c.lines);
    }
  }
}

// The 15-node prisms of a solid model are listed at their nodes too (for the stacks of SHSEC
// NE=), after the other elements: a hexahedron keeps its place, and a prism that finds a
// node's list full is left out there with a counted warning, never a stop.
TEST_F(FeTest, PrismsAreListedAfterTheOtherElements) {
  reset_fe();
  KlnWriter w("p.KLN");
  w.result_groups();
  w.hierarchy({{1, 1, 0}});
  w.store(1);
  w.result_groups();
  w.put("IDENT", {0, 1, 1, 0, 0});
  w.dates();
  const int prisms = 17;
  const int nodes = 20 + 14 * prisms;
  for (int k = 1; k <= nodes; ++k) w.put("GNODE", {0, static_cast<float>(k), static_cast<float>(k), 6, 0});
  // Prisms 1 to 17 (KLN type 30) first in the file, then the hexahedron 18 (type 20); every
  // element has node 1 and nodes of its own.
  int next = 2;
  for (int e = 1; e <= prisms + 1; ++e) {
    const bool hex = e > prisms;
    std::vector<float> r = {0, static_cast<float>(500 + e), static_cast<float>(e), hex ? 20.0f : 30.0f, 0, 1};
    for (int q = 1; q < (hex ? 20 : 15); ++q) r.push_back(static_cast<float>(next++));
    w.put("GELMNT1", r);
  }
  w.put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
  w.store(1);
  w.close();
  auto c = run_lines({"RFILE FNM=p TYP=SOL"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const ktr::FeModel& m = fe_model();
  EXPECT_EQ(m.node.at(1, 3), 16);
  EXPECT_EQ(m.node.at(1, 4), prisms + 1);   // the hexahedron, then prisms 1 to 15
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(m.node.at(1, 4 + k), k) << k;
  EXPECT_EQ(m.node.at(2, 3), 1);             // a prism's own node lists it
  EXPECT_EQ(m.node.at(2, 4), 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***WARNING: 15-node prisms not listed at every node, superelement   1001",
                                           "   a node holds the most elements listed, max =     16",
                                           "   prisms not listed at all their nodes :            2",
                                           "   sections of these prisms may not stack with SHSEC NE="}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::run_info().warnings, 1);
}

// A file whose records name rows outside the tables, or whose counts reach past their record,
// stops with the group and the keys, never writes outside a table.
TEST_F(FeTest, BadRecordsStopWithTheirGroupAndKeys) {
  struct Case {
    std::string name;
    std::string group, record;
    std::vector<float> words;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"node row", "GELMNT1", "", {0, 99, 4, 28, 0, 1, 2, 3, 4, 5, 6, 7, 80},
       {" ***ERROR from GRES73, IDGR = GELMNT1", "    internal node number outside the node table : 80",
        " REFERENCE(S) :      4"}},
      {"boundary node", "BNBCD", "", {0, 40, 6, 1, 1, 1, 1, 1, 1},
       {" ***ERROR from GREC73, IDGR = BNBCD", "    internal node number outside the node table : 40",
        " REFERENCE(S) :      1"}},
      {"boundary dofs", "BNBCD", "", {0, 2, 9, 1, 1, 1},
       {" ***ERROR from GREC73, IDGR = BNBCD", "    degrees of freedom past the end of the record : 9"}},
      {"triples", "RDRESREF", "", {0, 3, 1, 3, 0, 0, 3, 2, 2},
       {" ***ERROR from GRES73, IDGR = RDRESREF", "    reference triples past the end of the record, NUMTYP = 3"}},
      {"resultant length", "RSUMLOAD", "", {0, 2, 0, 1, 2, 3, 4, 5, 6, 7},
       {" ***ERROR from GRES73, IDGR = RSUMLOAD", "    record length must be 9 or 15 words, found : 10",
        " REFERENCE(S) :      2"}},
  };
  for (const Case& k : cases) {
    reset_fe();
    SupModel s;
    s.elements = 3;
    s.cases = real_cases(2);
    s.resultants = k.group != "RSUMLOAD";
    KlnWriter w("bad.KLN");
    w.result_groups();
    w.hierarchy({{1, 1, 0}});
    w.store(1);
    w.result_groups();
    write_superelement(w, s);
    if (k.group == "BNBCD") w.put("BNBCD", k.words);
    if (k.group == "GELMNT1") w.put("GELMNT1", k.words);   // a fourth element
    if (k.group == "RDRESREF") w.put("RDRESREF", k.words);
    if (k.group == "RSUMLOAD") {
      w.put("RSUMLOAD", {0, 1, 0, 1, 2, 3, 4, 5, 6});
      w.put("RSUMLOAD", k.words);
    }
    w.store(1);
    w.close();
    auto c = run_lines({"RFILE FNM=bad"});
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << k.name << ktr_test::joined(c.lines);
  }
}

TEST_F(FeTest, QuondaEightStoresTheImaginaryResultantsApart) {
  // Version 8: a complex case takes two records, the second one's odd words its imaginary part.
  SupModel s;
  s.cases = real_cases(2);
  s.cases[0].complex = 1;
  s.resultants = false;
  KlnWriter w("q8.KLN");
  w.result_groups();
  w.hierarchy({{1, 1, 0}});
  w.store(1);
  w.result_groups();
  write_superelement(w, s);
  w.put("RSUMLOAD", {0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0});
  w.put("RSUMLOAD", {0, 2, 0, 0, -1, 0, -2, 0, -3, 0, -4, 0, -5, 0, -6});
  w.put("RSUMLOAD", {0, 3, 0, 7, 8, 9, 10, 11, 12});
  w.store(1);
  w.close();
  auto c = run_lines({"RFILE FNM=q8"});
  ASSERT_EQ(c.status, -1);
  ASSERT_EQ(ktr::kln_state().solver_version, 10);
  // Version 10 reads the pairs of the one record and the next case from record 2.
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 11), 0.0);
  ktr::kln_state().solver_version = 8;
  c = ktr_test::capture_listing([] { ktr::SUPELM_SEL(1001); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 5), 1.0);
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 11), -1.0);
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(1, 16), -6.0);
  EXPECT_DOUBLE_EQ(fe_model().rsum_at(2, 5), 7.0);   // case 2 from record 3
}

TEST_F(FeTest, AFailedSecondResultantRecordDropsTheLoresData) {
  std::vector<SupModel> s(1);
  s[0].cases = real_cases(1);
  s[0].cases[0].complex = 1;
  write_model("q.KLN", s);
  auto c = run_lines({"RFILE FNM=q"});
  ASSERT_EQ(c.status, -1);
  ktr::kln_state().solver_version = 8;
  const int warnings = ktr::run_info().warnings;
  c = ktr_test::capture_listing([] { ktr::SUPELM_SEL(1001); });
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***Warning: read of load-resultants from KLN-file failed",
                                           "             known error for Quonda8 merged KLN-file",
                                           "             please remove any LORES-statments if present"}));
  EXPECT_EQ(ktr::run_info().warnings, warnings + 1);
}

TEST_F(FeTest, FilesWithoutFirstLevelSuperelementsOrCasesOrElements) {
  // A hierarchy whose only child is not of level 1.
  {
    KlnWriter w("h.KLN");
    w.result_groups();
    w.put("HIERARCH", {0, 1, 0, 0, 2, 1, 1, 1, 2});
    w.put("HIERARCH", {0, 2, 1, 0, 2, 2, 1, 0});
    w.store(1);
    w.result_groups();
    w.put("IDENT", {0, 1, 1, 0, 0});
    w.dates();
    w.store(2);
    w.close();
  }
  auto c = run_lines({"RFILE FNM=h"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: could not find first level superelements",
                                           "           the result file is closed"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(ktr::kln_state().open);
  // A superelement without result cases: a warning, a count of 0.
  reset_fe();
  std::vector<SupModel> s(1);
  write_model("n.KLN", s);
  c = run_lines({"RFILE FNM=n"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"*** Warning from GNRC73, IDGR = RDRESREF", " Superel. ref. No. :     1"}));
  EXPECT_EQ(fe_model().supel.at(1, 5), 0);
  // Without elements the file cannot be used.
  reset_fe();
  {
    KlnWriter w("e.KLN");
    w.result_groups();
    w.hierarchy({{1, 1, 0}});
    w.store(1);
    w.put("IDENT", {0, 1, 1, 0, 0});
    w.dates();
    w.put("GNODE", {0, 1, 1, 6, 0});
    w.store(1);
    w.close();
  }
  c = run_lines({"RFILE FNM=e"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR from GNRC73, IDGR = GELMNT1", " Superel. ref. No. :     1"}))
      << ktr_test::joined(c.lines);
}

TEST_F(FeTest, AFileTheOpenRefusesIsNamedWithTheReason) {
  struct Case {
    const char* name;         // the file written
    std::string text;         // its bytes
    const char* rfile;        // the statement
    std::vector<std::string> lines;
  };
  const std::string cards = read_source("examples/strip.KLF");
  const std::string head("\x03\x08\x00\x00TORVEN  \x07\x00\x00\x00", 16);
  const std::vector<Case> cases = {
      // The card file itself in place of the KLN file made from it.
      {"strip.KLF", cards, "RFILE FNM=strip.KLF",
       {" ***ERROR the KLN result file cannot be read : strip.KLF",
        "    it is a card file (its first card is text), not a KLN result file",
        "    klf2kln makes the KLN file from it: run klf2kln strip.KLF and name strip.KLN in RFILE FNM="}},
      // A card file under the KLN file's name: klf2kln takes card files by their extension.
      {"cards.KLN", cards, "RFILE FNM=cards",
       {" ***ERROR the KLN result file cannot be read : cards.KLN",
        "    it is a card file (its first card is text), not a KLN result file",
        "    klf2kln makes the KLN file from it when it is named cards.KLF: run klf2kln cards.KLF and name "
        "cards.KLN in RFILE FNM="}},
      {"empty.KLN", "", "RFILE FNM=empty", {" ***ERROR the KLN result file cannot be read : empty.KLN", "    the file is empty"}},
      // The first words of a KLN file and no more; and words that are no KLN file at all.
      {"cut.KLN", head, "RFILE FNM=cut",
       {" ***ERROR the KLN result file cannot be read : cut.KLN",
        "    it is not a KLN result file that the file library can read: its file catalogue is missing or damaged"}},
      {"noise.KLN", std::string("\x01\x02\x00\xff", 4) + std::string(300, 'x'), "RFILE FNM=noise",
       {" ***ERROR the KLN result file cannot be read : noise.KLN",
        "    it is not a KLN result file that the file library can read: its file catalogue is missing or damaged"}},
  };
  for (const Case& k : cases) {
    reset_fe();
    dir_.write(k.name, k.text);
    auto c = run_lines({k.rfile});
    EXPECT_EQ(c.status, 1) << k.name;
    std::vector<std::string> want = {"***DREVEL STATUS=ERROR when calling OPEN73"};
    want.insert(want.end(), k.lines.begin(), k.lines.end());
    EXPECT_TRUE(ktr_test::in_order(c.lines, want)) << k.name << "\n" << ktr_test::joined(c.lines);
    // A card file only is sent to klf2kln.
    const bool hint = std::any_of(c.lines.begin(), c.lines.end(),
                                  [](const std::string& l) { return l.find("klf2kln") != std::string::npos; });
    EXPECT_EQ(hint, k.lines.size() == 3) << k.name;
  }
}

TEST_F(FeTest, SolverVersionAndStampFromTheDateText) {
  for (const auto& [text, version] : std::vector<std::pair<std::string, int>>{
           {"VERSION: 8.1", 8}, {"VERSION: 10.2 (8.1)", 10}, {"VERSION: 7.0", 0}}) {
    reset_fe();
    KlnWriter w("v.KLN");
    w.result_groups();
    w.hierarchy({{1, 1, 0}});
    w.store(1);
    w.result_groups();
    w.dates(text, "abc");
    w.put("IDENT", {0, 1, 1, 0, 0});
    for (int n = 1; n <= 8; ++n) w.put("GNODE", {0, static_cast<float>(n), static_cast<float>(n), 6, 0});
    w.put("GELMNT1", {0, 1, 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    w.put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
    w.store(1);
    w.close();
    auto c = run_lines({"RFILE FNM=v"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_EQ(ktr::kln_state().solver_version, version) << text;
    // The stamp keeps the letters as the file has them (KLNST compares an upper-cased copy).
    EXPECT_EQ(ktr::KLN_STAMP().raw(), "abc  17-DEC-2610:15:30");
  }
}

}  // namespace
}  // namespace fe_test

namespace fe_test {
namespace {

TEST_F(FeTest, KlnstComparesWithTheStampOfTheAttachedFile) {
  strip();
  auto c = run_lines({"KLNST INI", "RFILE FNM=strip", "KLNST resp=KEST DATE=17-DEC-26 TIME=10:15:30"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = ktr_test::capture_listing([] { ktr::KLNST_CHK(); });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = ktr_test::capture_listing([] {
    statement("KLNST RESP=KEST DATE=18-DEC-26 TIME=10:15:30");
    ktr::KLNST_CHK();
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR : input file KLNST data not equal to corresponding KLN-file data :",
                                           " KLN-file resp   :        KEST", " KLN-file date   :        17-DEC-26"}))
      << ktr_test::joined(c.lines);
  statement("KLNST INI");
}

}  // namespace
}  // namespace fe_test
