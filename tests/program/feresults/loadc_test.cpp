// The LOADC statement and LOADC_CRE: the OLC loads from the requests and the result cases of
// the attached file, OLC_LIST, OLC_POS, ALC_COLUMN, the counters, the load resultants and
// names of the records, the printed list, and the stops.
#include "tests/program/feresults/fe_fixture.h"

#include "program/feresults/fe_source.h"

namespace fe_test {
namespace {

using ktr::loadc_record;
using ktr::olc_counters;
using ktr::OLC_LIST;

// Five result cases of run 1 (ALC 1..5, the third complex) and, with `run2`, six of run 2
// (ALC 1..5 and 10).
class LoadcTest : public FeTest {
 protected:
  // Attaches the model file lc.KLN for a test. The ASSERT_EQ at its end needs a function returning
  // void, so this helper cannot hand back a value.
  void open(bool run2 = false) {
    std::vector<SupModel> s(1);
    s[0].cases = real_cases(5);
    s[0].cases[2].complex = 1;
    if (run2) {
      // The second field goes on counting over both runs, so these cases get 6 to 11. ALC 10 of
      // run 2 is therefore the eleventh case of the file, the number read back as ialc in the
      // range test.
      for (int a : {1, 2, 3, 4, 5, 10})
        s[0].cases.push_back({2, static_cast<int>(s[0].cases.size()) + 1, a, 0, 0, {}});
    }
    // Cases 4 and 5 are left without a text, which makes them show the name built from the case
    // number.
    s[0].load_names = {{1, "DEAD"}, {2, "LIVE"}, {3, "WAVE"}};
    write_model("lc.KLN", s);
    // A status of -1 means the captured code ran to its end; the tests of refused input expect 1
    // for a stop.
    auto c = run_lines({"RFILE FNM=lc"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
  // Runs the statements and the creation under one capture, so a stop in either shows in the same
  // status and listing. The text passed to LOADC_CRE comes back in the "called from location" line
  // of an error.
  ktr_test::Captured create(const std::vector<std::string>& lines) {
    return ktr_test::capture_listing([&] {
      for (const std::string& l : lines) statement(l);
      ktr::LOADC_CRE("EXECD_DMA");
    });
  }
  // Numbers are returned in record order, unsorted, so each comparison also pins the order of
  // creation. Records count from 1.
  static std::vector<int> olcs() {
    std::vector<int> v;
    for (int p = 1; p <= ktr::loadc_count(); ++p) v.push_back(loadc_record(p).olc);
    return v;
  }
};

TEST_F(LoadcTest, WithoutRequestsEveryResultCaseIsAnOlc) {
  open();
  auto c = create({});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(olcs(), (std::vector<int>{1, 2, 3, 4, 5}));
  std::vector<int> columns;
  for (int p = 1; p <= 5; ++p) columns.push_back(loadc_record(p).column);
  // The complex case 3 takes columns 3 and 4, which pushes case 4 to column 5 and gives 6 columns
  // for 5 cases.
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 5, 6}));
  EXPECT_EQ(olc_counters().olcs, 5);
  EXPECT_EQ(olc_counters().waves, 1);
  EXPECT_EQ(olc_counters().columns, 6);
  EXPECT_EQ(olc_counters().load_columns, 6);
  EXPECT_EQ(olc_counters().largest, 5);
  EXPECT_EQ(olc_counters().largest_alc, 5);
  EXPECT_EQ(OLC_LIST().count(), 5);
  // Rows count from 0 while records and positions count from 1: rows[2] belongs to record 3.
  EXPECT_EQ(OLC_LIST().rows[2], (ktr::OlcListRow{1, 3, 3, 1, 3, 3}));
  EXPECT_EQ(OLC_LIST().position(4), 4);
  // Position 0 stands for an OLC number that is not in the list; ALC_COLUMN uses 0 in the same way
  // for an unknown load case.
  EXPECT_EQ(OLC_LIST().position(6), 0);
  EXPECT_EQ(ktr::ALC_COLUMN(4), 5);
  EXPECT_EQ(ktr::ALC_COLUMN(9), 0);
  // The solver's names of the same tables.
  EXPECT_EQ(&ktr::LCNO(), &OLC_LIST().rows);
  EXPECT_EQ(ktr::LCOL(), (std::vector<std::int32_t>{1, 2, 3, 5, 6}));
  EXPECT_EQ(ktr::NLC(), 6);
  // Names from the TDLOAD texts, the load resultants of the file (1000 x case + component).
  EXPECT_EQ(loadc_record(2).name.view(), "LIVE");
  EXPECT_EQ(loadc_record(4).name.view(), "LLC00004");
  EXPECT_EQ(loadc_record(2).rsum[0], 2000.0f);
  EXPECT_EQ(loadc_record(3).rsum[6], -3000.0f);   // the complex case's imaginary force
  // Creation alone prints no list; it takes TAB= or PRI= in a statement.
  EXPECT_FALSE(has_line(c, "List of defined OLC loads:"));
}

TEST_F(LoadcTest, RangesWithOlcNumbersOfARun) {
  open(true);
  auto c = create({"LOADC RN=2 LC=1-5,41 LC=10"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // The number after the comma belongs to the first case of the range and counts up with it: ALC 1
  // to 5 become 41 to 45. LC=10 has no such number and keeps its own, and RN=2 holds for both LC
  // items.
  EXPECT_EQ(olcs(), (std::vector<int>{41, 42, 43, 44, 45, 10}));
  // LCOL covers ALC 1 to 10; 6 to 9 have no column.
  EXPECT_EQ(ktr::LCOL(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0, 0, 0, 0, 6}));
  EXPECT_EQ(loadc_record(6).alc, 10);
  EXPECT_EQ(loadc_record(6).run, 2);
  EXPECT_EQ(loadc_record(6).ialc, 11);
  EXPECT_EQ(loadc_record(3).wave, 0);   // ALC 3 of run 2 is real
  // The largest number is not that of the last record, which is 10.
  EXPECT_EQ(olc_counters().largest, 45);
  EXPECT_EQ(OLC_LIST().position(10), 6);
  EXPECT_EQ(OLC_LIST().position(43), 3);
  // With a record of run 2 the names stay blank.
  EXPECT_TRUE(loadc_record(1).name.is_blank());
}

TEST_F(LoadcTest, TheStatementsOwnRecordAndWhatStoresNothing) {
  open(true);
  // ALC= with OLC= stores a record with its description; ALC= alone stores nothing; OLC=
  // followed by LC= keeps only the LC row.
  auto c = create({"LOADC RN=2 ALC=1 OLC=41 LB=\"Acceleration X\"", "LOADC ALC=3", "LOADC OLC=33 LC=4"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::loadc_request_count(), 2);
  // OLC=33 is lost here: the LC row gives load case 4 its own number.
  EXPECT_EQ(olcs(), (std::vector<int>{41, 4}));
  EXPECT_EQ(loadc_record(1).description.view(), "Acceleration X");
  EXPECT_EQ(loadc_record(1).run, 2);
  EXPECT_EQ(loadc_record(2).run, 1);   // no LC row before it: run 1
  // TAB= alone only orders the print; INI leaves no request and no record.
  reset_fe();
  // The reset model must be attached again, this time with run 1 alone, before the next creation.
  open();
  c = create({"LOADC TAB="});
  EXPECT_EQ(ktr::loadc_request_count(), 0);
  EXPECT_EQ(olcs(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(has_line(c, "List of defined OLC loads:"));
  // No reset is needed here, since TAB= left no request behind. INI then discards LC=2, so
  // creation falls back to all five cases.
  c = create({"LOADC LC=2", "LOADC INI"});
  EXPECT_EQ(ktr::loadc_request_count(), 0);
  EXPECT_EQ(olcs(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A range from high to low counts down, each OLC number with its load case; one with a step
// (which the LC row does not hold) or a step away from its end is refused.
TEST_F(LoadcTest, RangesFromHighToLowCountDown) {
  struct Case {
    std::string line;
    std::vector<int> alc, olc;
  };
  // Load case and OLC number fall together: LC=5-4,12 pairs ALC 5 with 12 and ALC 4 with 11.
  const std::vector<Case> cases = {
      {"LOADC LC=3-1", {3, 2, 1}, {3, 2, 1}},
      {"LOADC LC=5-4,12", {5, 4}, {12, 11}},
      {"LOADC LC=2-2", {2}, {2}},
  };
  for (const Case& k : cases) {
    // Requests outlive a creation, so each line needs a fresh start or it would add to those
    // before it.
    reset_fe();
    open();
    auto c = create({k.line});
    ASSERT_EQ(c.status, -1) << k.line << ktr_test::joined(c.lines);
    std::vector<int> alc;
    for (int p = 1; p <= ktr::loadc_count(); ++p) alc.push_back(loadc_record(p).alc);
    EXPECT_EQ(alc, k.alc) << k.line;
    EXPECT_EQ(olcs(), k.olc) << k.line;
  }
  // The last line passes the syntax check and fails later: 2-1,1 gives ALC 2 the number 1 and ALC
  // 1 the number 0, which is below the lowest legal one.
  const std::vector<std::pair<std::string, std::string>> stops = {
      {"LOADC LC=5-1-2", " ***ERROR in LOADC data statement syntax, item : LC=5-1-2"},
      {"LOADC LC=1-5-2", " ***ERROR in LOADC data statement syntax, item : LC=1-5-2"},
      {"LOADC LC=5-1-1", " ***ERROR in LOADC data statement syntax, item : LC=5-1-1"},
      {"LOADC LC=2-1,1", "    illegal   OLC-No. found :        0"},
  };
  for (const auto& [line, want] : stops) {
    reset_fe();
    open();
    auto c = create({line});
    EXPECT_EQ(c.status, 1) << line;
    EXPECT_TRUE(has_line(c, want)) << line << ktr_test::joined(c.lines);
  }
}

TEST_F(LoadcTest, TheSameLoadCaseTwiceGetsItsResultantsOnce) {
  open();
  auto c = create({"LOADC LC=2,7", "LOADC LC=2,8"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(olcs(), (std::vector<int>{7, 8}));
  EXPECT_EQ(loadc_record(1).rsum[0], 2000.0f);
  // Case 2 has 2000 in this component, so 0 shows that the second record was left unfilled. The
  // name, in contrast, goes to both records.
  EXPECT_EQ(loadc_record(2).rsum[0], 0.0f);
  EXPECT_EQ(loadc_record(2).name.view(), "LIVE");
}

TEST_F(LoadcTest, ASecondCreationGivesTheSameOlcs) {
  open();
  auto c = create({"LOADC LC=1-2,41", "LOADC ALC=3 OLC=7"});
  ASSERT_EQ(c.status, -1);
  // Copied before the second creation, because olcs() reads the live records.
  const std::vector<int> first = olcs();
  // The requests are still stored, so the records must be rebuilt from them; adding to the old
  // ones would define each number twice.
  c = ktr_test::capture_listing([] { ktr::LOADC_CRE("EXECD_DMA"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(olcs(), first);
  // The ALC=/OLC= record comes before the LC rows although its statement was given second.
  EXPECT_EQ(first, (std::vector<int>{7, 41, 42}));
}

TEST_F(LoadcTest, ThePrintedList) {
  open();
  auto c = create({"LOADC LC=1-3", "LOADC ALC=4 OLC=9 LB=\"  left-adjusted text\"", "LOADC PRI="});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string head = " Run   Olc   Alc  IAlc  WAVE" + std::string(1, ' ') + " Name" + std::string(55, ' ') + " Description";
  // OLC 2, also defined by LC=1-3, is not among the wanted lines: the match asks for their order,
  // not for an unbroken block. The description loses its leading blanks.
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", "", "List of defined OLC loads:", head,
                "   1     9     4     4     0  LLC00004" + std::string(58, ' ') + "left-adjusted text",
                "   1     1     1     1     0  DEAD", "   1     3     3     3     1  WAVE", "", "--------------"}))
      << ktr_test::joined(c.lines);
}

TEST_F(LoadcTest, RequestsThatCannotBeMetStop) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::vector<std::string> want;
  };
  // In "twice", LC=3,2 gives ALC 3 the number 2 already used by the range. "missing" asks for ALC
  // 4, which exists in run 1 but not in run 2. "too many" uses distinct numbers, yet 5 + 2 = 7
  // exceeds the 5 cases of the file.
  const std::vector<Case> cases = {
      {"twice", {"LOADC LC=1-2", "LOADC LC=3,2"},
       {"    same  OLC-No. defined twice :        2", "    please check the LOADC statements"}},
      {"too high", {"LOADC ALC=1 OLC=100000"},
       {"    too high  OLC-No. found :   100000", "    max legal OLC-No. is    :    99999"}},
      {"below one", {"LOADC LC=1,0"}, {"    illegal   OLC-No. found :        0"}},
      {"missing", {"LOADC RN=2 LC=4"},
       {" ***ERROR detected concerning OLC-loadcases", "    could not find analysis load case : OLC=     4 ALC=     4",
        "    please check the LOADC statements", "    called from location : EXECD_DMA"}},
      {"too many", {"LOADC LC=1-5", "LOADC LC=1-2,11"},
       {" ***ERROR detected concerning OLC-loadcases", "    number of defined OLC > available loadcases",
        "    number of defined OLC:      7", "    number of found   ALC:      5"}},
      {"syntax", {"LOADC XYZ=1"}, {" ***ERROR in LOADC data statement syntax, item : XYZ=1"}},
      {"number", {"LOADC LC=a-b"}, {" ***ERROR in LOADC data statement syntax, item : LC=a-b"}},
  };
  for (const Case& k : cases) {
    reset_fe();
    open();
    auto c = create(k.lines);
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.want)) << k.name << ktr_test::joined(c.lines);
  }
}

TEST_F(LoadcTest, TheHelpAndTheTemplate) {
  // No model is attached: both help forms answer without one.
  auto c = run_lines({"LOADC ?", "LOADC ??"});
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"LOADC RN= LC=i LC=i1-i2 LC=i1-i2,j1 ALC= OLC= LB= PRI=", "",
                                           " LOADC data statement syntax:",
                                           " LOADC  RN=2 ALC=1 OLC=41 LB=\"Acceleration X\" PRI="}))
      << ktr_test::joined(c.lines);
}

TEST_F(LoadcTest, NoFileNoOlcs) {
  auto c = create({"LOADC LC=1"});
  // With no file attached the request is no error, unlike a load case missing from an attached
  // file; creation ends normally with zero OLCs.
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(olc_counters().olcs, 0);
}

TEST_F(LoadcTest, TheOlcFileReadsTheModelAndTheListThroughItsSource) {
  strip();
  ASSERT_EQ(run_lines({"RFILE FNM=strip LUN=mm"}).status, -1);
  ASSERT_EQ(create({"LOADC LC=1-3,11"}).status, -1);
  ktr::OlcModelSource& src = ktr::olc_model_source();
  // Both accessors must give the same object, not merely equal contents.
  EXPECT_EQ(&src, &ktr::fe_model_source());
  EXPECT_TRUE(src.kln_attached());
  EXPECT_EQ(src.kln_label(), dir_.path() + "/strip.KLN");
  EXPECT_EQ(src.kln_identity(), "KEST 17-DEC-2610:15:30  ");
  EXPECT_EQ(src.first_superelement(), 1001);
  EXPECT_EQ(src.max_elements(), 3);
  EXPECT_EQ(src.max_nodes(), 18);
  EXPECT_EQ(src.length_factor(), 1.0f);
  // The argument is the internal number 3, and the external number 13 comes back in the result;
  // nodes work alike, with 4 giving 104.
  const ktr::FeElement e = src.element(1001, 3);
  EXPECT_EQ(e.external, 13);
  EXPECT_EQ(e.type, 7);
  EXPECT_EQ(e.node_count, 8);
  EXPECT_EQ(e.nodes[0], 5);
  EXPECT_EQ(src.node_count(1001), 18);
  EXPECT_EQ(src.node_external(1001, 4), 104);
  EXPECT_EQ(src.node_coords(1001, 4), (std::array<float, 3>{3, 0, 0}));
  std::array<float, 12> v{};
  // The return value is 6, yet v is also filled beyond its first six entries, as v[8] shows.
  EXPECT_EQ(src.node_displacements(1001, 1, 3, 7, v), 6);
  EXPECT_EQ(v[8], -6e-5f);
  EXPECT_EQ(src.element_set_count(1001), 2);
  EXPECT_EQ(src.element_set_name(1001, 2), "MIDDLE");
  EXPECT_EQ(src.element_set_size(1001, 1), 3);
  const std::vector<ktr::LcnoRow> rows = src.load_list();
  // Must hold before rows[2] is read, or the access would run past the end.
  ASSERT_EQ(rows.size(), 3u);
  // The range starts at 11, so the third case has OLC 11 + 2 = 13.
  EXPECT_EQ(rows[2], (ktr::LcnoRow{1, 3, 13, 1, 3, 3}));
  EXPECT_TRUE(src.shsec().empty());
}

}  // namespace
}  // namespace fe_test
