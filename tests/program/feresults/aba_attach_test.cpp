// The ABAFI and ODBFI statements and the attachment of an .aba file: items, help, INI, the
// printed blocks, the tables the attachment fills, the OLC list from ABAQUS result cases,
// every stop of a damaged file, and ODBFI with a stand-in ABAQUS command on PATH.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "program/feresults/fe_model.h"
#include "program/feresults/loadc.h"
#include "program/run/filst.h"
#include "program/run/run_state.h"
#include "tests/program/feresults/aba_fixture.h"

namespace fe_test {
namespace {

using ktr::abafi_names;
using ktr::aba_state;
using ktr::fe_model;
using ktr_test::joined;

// Names and suffix live in global state that outlasts one run_lines call, so each step here builds
// on what the earlier statements stored; the order of the steps matters.
TEST_F(AbaTest, ItemsHelpTemplateAndIni) {
  // Items before "?" are kept; the statement attaches nothing.
  auto c = run_lines({"ABAFI PRE=Run\\ FNM=Job-1 ?"});
  // Throughout these tests a status of -1 means the captured statements ran to their end, and 1
  // means that an error stopped them.
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_TRUE(has_line(c, "ABAFI PRE= FNM= SUF="));
  EXPECT_EQ(abafi_names().prefix.view(), "Run\\");
  EXPECT_EQ(aba_state().fnm.view(), "Job-1");
  // The backslash of PRE= is stored as typed and turns into a slash only when the file name is
  // built. The dot is there even while no suffix has been given.
  EXPECT_EQ(ktr::aba_file_name(), "Run/Job-1.");
  c = run_lines({"abafi suf=abaxyz ??"});
  ASSERT_EQ(c.status, -1);
  // Two lengths apply to the suffix: four characters of "abaxyz" are stored, as "abax", but only
  // the first three, "aba", go into the file name.
  EXPECT_EQ(abafi_names().suffix.raw(), "abax");
  EXPECT_EQ(ktr::aba_file_name(), "Run/Job-1.aba");
  EXPECT_TRUE(in_order(c.lines, {" ABAFI data statement syntax :", " Purpose   :  attach an ABAQUS analysis resultfile to the run",
                                 "   PRE=path - prefix to filename", "   ??      : print HELP text lines for ABAFI data statement",
                                 " Example :", " ABAFI PRE=C:\\RPLATE\\ FNM=Job-1 SUF=aba"}));
  // A later ABAFI without items uses the stored data.
  dir_.write("Job-1.aba", aba_text({shell_row(1)}));
  std::filesystem::create_directory(dir_.path() + "/Run");
  // The file moves to where the stored items point, so the bare ABAFI below can find it only by
  // joining the kept PRE=, FNM= and SUF= to Run/Job-1.aba.
  std::filesystem::rename(dir_.path() + "/Job-1.aba", dir_.path() + "/Run/Job-1.aba");
  c = run_lines({"ABAFI"});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_TRUE(abafi_names().attached);
  EXPECT_EQ(abafi_names().file_name.view(), "Run/Job-1.aba");
  // INI blanks the data but keeps what is attached.
  detach_results();
  // With the names blank, the second statement has no file to look for and must stop, where the
  // same bare ABAFI attached a file a few lines earlier.
  c = run_lines({"ABAFI INI", "ABAFI"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, " ***ERROR :No filename given for ABAQUS result file"));
  c = run_lines({"ABAFI FNM=x XYZ=1"});
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR in ABAFI data statement for item :", "XYZ=1"})) << joined(c.lines);
  // ODBFI's own texts.
  c = run_lines({"ODBFI ?", "ODBFI ??"});
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(in_order(c.lines, {"ODBFI PRE= FNM= SUF=", " Purpose   :  attach an ABAQUS analysis ODB-file to the run",
                                 "   ?       : print a template line for ODBFI data statement",
                                 " ODBFI PRE=C:\\RPLATE\\ FNM=Job-1 SUF=ODB"}));
  // An item without "=" is refused just like an unknown keyword, and the message repeats the item
  // as typed.
  c = run_lines({"ODBFI FNM=x BAD"});
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR in ODBFI data statement for item :", "BAD"}));
}

// Two unlike instances share one file, so a table that mixes them up shows: instance 7 has two
// S8R, two cases and a set block, instance 3 has one QUAD4, one case and no sets. The 999 lines
// between them test that skipped lines count in the file's line numbers but not in the record
// numbers.
TEST_F(AbaTest, AttachmentTablesAndPrint) {
  AbaInstance a = shell_row(2, 7, 2);
  a.set_block = true;
  a.sets = {{1, 2}, {2}};
  AbaInstance b = shell_row(1, 3, 1, "QUAD4");
  std::string text = aba_text({a}, 120, "Thu Dec 17 10:15:30 2026  written from Job-1.odb by the conversion") +
                     "999 a comment line\n";
  // A 999 line follows each line of the second instance, so the distance between record number and
  // file line grows by one with each record.
  for (const std::string& l : instance_lines(b)) text += l + "\n999\n";
  // The warning counter is compared by its difference, because it may already hold warnings from
  // before. The one warning expected comes from instance 3, which has no KEY=300 line.
  const int before = ktr::run_info().warnings;
  auto c = attach(text);
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {" ***Warning: No element set found on file. KEY=300", "",
                                 " opened ABAQUS Results Interface File (.aba) : ", " PRE=", " FNM=job", " SUF=aba", "",
                                 " ODB(ABA)-file CHARACTERISTICS : ",
                                 "DATE: Thu Dec 17 10:15:30 2026  written from Job-1.odb by the conversion",
                                 "ABAQUS VER.: 6.14-2", "", " some key data for stored first level superelements :",
                                 " sup : instance(super element) number", "     sup     nel     nod     nlc",
                                 "       7       2      13       2", "       3       1       4       1"}))
      << joined(c.lines);
  EXPECT_EQ(ktr::run_info().warnings, before + 1);
  EXPECT_TRUE(abafi_names().attached);
  EXPECT_EQ(abafi_names().file_name.view(), "job.aba");
  const ktr::FeModel& m = fe_model();
  ASSERT_EQ(m.nsup, 2);
  EXPECT_EQ(m.current, 1);
  // In order: instance number, elements, nodes, cases, sets and size of the largest set; column 6
  // is not checked. Instance 7 has 13 nodes, not 16, because its two S8R share the three nodes of
  // their common edge: 8 + 5. Without a set block the last two columns are 0.
  const std::vector<std::vector<int>> cols = {{7, 2, 13, 2, 2, 2}, {3, 1, 4, 1, 0, 0}};
  for (int r = 1; r <= 2; ++r)
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(m.supel.at(r, std::array{2, 3, 4, 5, 7, 8}[static_cast<std::size_t>(k)]), cols[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k)]);
  // The maxima run over both instances; here instance 7 supplies all three.
  EXPECT_EQ(m.maxel, 2);
  EXPECT_EQ(m.maxnod, 13);
  EXPECT_EQ(m.maxlc, 2);
  // ABA_INDEX and the records: 999 lines leave no gap.
  const ktr::AbaState& s = aba_state();
  // Counted by hand this is 104: the 100 and 101 lines, 2 * 29 element lines, 13 * 3 node lines
  // (one 120 and two 121 each) and 5 set lines.
  const int inst_a = static_cast<int>(instance_lines(a).size());
  ASSERT_EQ(s.index.size(), 2u);
  // An index row holds the record numbers, counted from 1, of the 100 line, the first 110 line,
  // the first 120 line and the 300 line; 0 stands for a block the instance does not have.
  EXPECT_EQ(s.index[0][0], 1);
  EXPECT_EQ(s.index[0][1], 3);
  // An S8R with two cases takes 29 lines: one 110, four 130, four 140, four 210 and four 211 per
  // case, and four 212. The first node line is therefore record 3 + 58 = 61.
  EXPECT_EQ(s.index[0][2], 3 + 2 * 29);
  EXPECT_EQ(s.index[0][3], inst_a - 4);   // 300, 301, member line, 301, member line
  // Records are numbered through the whole file, so the second instance starts at 105, directly
  // behind the 104 records of the first, although a 999 line lies between them.
  EXPECT_EQ(s.index[1][0], inst_a + 1);
  EXPECT_EQ(s.index[1][3], 0);
  EXPECT_EQ(s.nrec, inst_a + static_cast<int>(instance_lines(b).size()));
  EXPECT_EQ(s.element_record(1, 2), 3 + 29);
  // The first element line is the third record of its instance, behind the 100 and 101 lines.
  EXPECT_EQ(s.element_record(2, 1), inst_a + 3);
  EXPECT_EQ(s.lrecl, 120);
  // The .aba line of a record counts the header and the 999 lines before it.
  EXPECT_EQ(ktr::aba_line_of(1), 4);
  EXPECT_EQ(ktr::aba_line_of(inst_a), 3 + inst_a);
  EXPECT_EQ(ktr::aba_line_of(inst_a + 1), 4 + inst_a + 1);
  EXPECT_EQ(ktr::aba_line_of(inst_a + 3), inst_a + 9);   // behind two 999 lines more
  // The attached-files table: the revision date from fixed places of line 2.
  const ktr::FileRow& row = ktr::file_table_row(ktr::file_table_count());
  EXPECT_EQ(ktr::file_row_field(row.text1, ktr::FILE_TYPE_COL, ktr::FILE_TYPE_LEN).substr(0, 18), "ABAQUS RESULT FILE");
  const std::string d = "Thu Dec 17 10:15:30 2026  written from Job-1.odb by the conversion";
  EXPECT_EQ(ktr::file_row_field(row.text1, ktr::FILE_DATE_COL, ktr::FILE_DATE_LEN),
            d.substr(8, 2) + d.substr(4, 2) + d.substr(6, 1) + d.substr(43, 3) + d.substr(46, 4));
  EXPECT_EQ(row.text2.view(), dir_.path() + "/job.aba");
}

TEST_F(AbaTest, TheOlcListFromAbaqusResultCases) {
  // The case counts differ, 3 against 1, so the length of a list tells which instance it was taken
  // from.
  AbaInstance a = shell_row(1, 5, 3), b = shell_row(1, 6, 1);
  // The LOADC calls run inside the callback because the end of the capture closes the units, the
  // .abq file among them.
  auto c = attached(aba_text({a, b}), [] {
    statement("LOADC PRI=");
    ktr::LOADC_CRE("EXECD_DMA");
  });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {"List of defined OLC loads:", "   1     1     1     1     0",
                                 "   1     2     2     2     0", "   1     3     3     3     0"}))
      << joined(c.lines);
  // Three, not four: the single case of the second instance adds no row.
  EXPECT_EQ(ktr::OLC_LIST().count(), 3);
  // A LOADC request picks among the cases of instance 1, whichever instance is current.
  c = attached(aba_text({a, b}), [] {
    ktr::SUPELM_ABA(2);
    statement("LOADC INI");
    // Cases 2 to 3 are picked and numbered from 41 upwards, giving 41 and 42. The current instance
    // 2 has only one case, so picking from it could not give these rows.
    statement("LOADC LC=2-3,41");
    ktr::LOADC_CRE("EXECD_DMA");
  });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  ASSERT_EQ(ktr::OLC_LIST().count(), 2);
  EXPECT_EQ(ktr::OLC_LIST().rows[0], (ktr::OlcListRow{1, 2, 41, 0, 1, 2}));
  EXPECT_EQ(ktr::OLC_LIST().rows[1], (ktr::OlcListRow{1, 3, 42, 0, 2, 3}));
  std::vector<ktr::RescasEntry> list;
  c = attached(aba_text({a, b}), [&] {
    ktr::SUPELM_ABA(2);
    ktr::RESCAS_ABA(list);
  });
  // RESCAS_ABA also lists the three cases of instance 1 while instance 2 is current. The assertion
  // must stand before the accesses to list[2], which would otherwise read past a shorter list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].run, 1);
  EXPECT_EQ(list[2].alc, 3);
  EXPECT_EQ(list[2].complex, 0);
  EXPECT_EQ(list[2].ialc, 3);
}

// The lines of a one-instance file with line k (1-based, data lines) replaced.
std::string with_line(const AbaInstance& in, std::size_t k, const std::string& line) {
  std::vector<std::string> l = instance_lines(in);
  l[k - 1] = line;
  std::string t = "164\nDATE\nVERSION\n";
  for (const std::string& s : l) t += s + "\n";
  return t;
}

// Each case damages one thing in a small valid file and lists the messages that must appear in
// that order; other lines may stand between them. The names in the table label the failures.
TEST_F(AbaTest, DamagedFilesStopNamingFileAndLine) {
  const AbaInstance one = shell_row(1);
  const std::vector<std::string> body = instance_lines(one);
  std::string lines;
  for (const std::string& l : body) lines += l + "\n";
  AbaInstance no_nodes = one;
  // Numbers and coordinates are cleared together, since instance_lines reads one coordinate triple
  // per node number. The 101 line then announces 0 nodes, and the elements stay.
  no_nodes.node_numbers.clear();
  no_nodes.coords.clear();
  std::string many = "164\nd\nv\n";
  for (int i = 1; i <= 1025; ++i) many += "100 " + std::to_string(i) + "\n101 0 0 0\n110 1 X\n120 1 0 0 0\n";
  struct Case {
    std::string name, text;
    std::vector<std::string> want;
  };
  // Some neighbouring cases differ in one detail that decides the message. Before the first
  // instance a 130 line is passed over and the file ends without instances, while a 120 line is
  // itself the error. With 5 cases announced each node would need 6 lines instead of 2, and with 0
  // cases the 121 line stands where the next 120 line is expected.
  const std::vector<Case> cases = {
      {"line 1 no number", "abc\nd\nv\n" + lines,
       {" ***ERROR in ABAQUS Result File (.aba) : line 1 must give the record length LRECL in its first 4 characters",
        "    file : job.aba", "    line 1 : abc"}},
      {"LRECL too long", "200\nd\nv\n" + lines,
       {" ***ERROR in ABAQUS Result File (.aba) : the record length LRECL of line 1 must lie in 1 to 164, found         200"}},
      {"no version line", "164\nd\n", {" ***ERROR in ABAQUS Result File (.aba) : the file ends before its version line (line 3)"}},
      {"no instance", "164\nd\nv\n130 1 1 0 0 0\n",
       {" ***ERROR : could not find first level superelements", "            the result file is closed"}},
      {"model line first", "164\nd\nv\n120 1 0 0 0\n" + lines,
       {" ***ERROR in ABAQUS Result File (.aba) : a model line comes before the first instance line (KEY=100)",
        "    line 4 : 120 1 0 0 0"}},
      {"no element data", "164\nd\nv\n100 1\n101 0 1 0\n120 1 0 0 0\n",
       {"***ERROR: No element data (for supported elements) found for instance (superelement) number:      1"}},
      {"no element data, first of two", "164\nd\nv\n100 1\n101 0 1 0\n120 1 0 0 0\n" + lines,
       {"***ERROR: No element data (for supported elements) found for instance (superelement) number:      1"}},
      {"no node data", aba_text({one, no_nodes}),
       {"***ERROR: No node data found for instance (superelement) number     2"}},
      {"no 101 line", with_line(one, 2, "102 1 8 1"), {" ***ERROR: Mapping (RSEL) error for .abq file when reading ISEL data."}},
      {"more instances than 1024", many,
       {" ***ERROR in ABAQUS Result File (.aba) : the file holds more instances (KEY=100) than a run can hold, at most        1024",
        "    line 4100 : 100 1025"}},
      {"an item no number", with_line(one, 1, "100 x1"),
       {" ***ERROR: item 2 of a line of the .aba file is not a whole number : x1", "    file : job.aba", "    line 4 : 100 x1"}},
      // Too many result cases for the node lines: the mapping error of the node data.
      {"a count that does not fit", with_line(one, 2, "101 1 8 5"),
       {" ***ERROR: Mapping (RSEL) error for .abq file when reading node data.", "    line 5 : 101 1 8 5"}},
      {"more elements than lines", with_line(one, 2, "101 999 8 1"),
       {" ***ERROR: the counts of the instance line (KEY=101) do not fit the lines of the instance", "    line 5 : 101 999 8 1"}},
      {"fewer elements than announced", with_line(one, 2, "101 2 8 1"),
       {" ***ERROR: the element lines (KEY=110) of instance     1",
        "    before its first node line: 1, announced by its KEY=101 line: 2"}},
      {"an illegal character", with_line(one, 3, "110 1 S8R 1 2 3 4 5 6 7 {"),
       {" ***ERROR: a line of the .aba file holds a character that is not allowed, column 25"}},
      {"a wrong case count shifts the nodes", with_line(one, 2, "101 1 8 0"),
       {" ***ERROR: Mapping (RSEL) error for .abq file when reading node data."}},
      {"unknown node", with_line(one, 3, "110 1 S8R 1 2 3 4 5 6 7 99"),
       {" ***ERROR: node 99 of element 1 is no node of instance (superelement) number     1", "    line 6 : 110 1 S8R 1 2 3 4 5 6 7 99"}},
  };
  for (const Case& k : cases) {
    detach_results();
    const auto c = attach(k.text);
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(in_order(c.lines, k.want)) << k.name << "\n" << joined(c.lines);
    // A stop must leave the flag unset, or the next attachment in the same run would be refused as
    // a second one.
    EXPECT_FALSE(abafi_names().attached) << k.name;
  }
  // A missing file, and one that cannot be opened (its unit is taken).
  detach_results();
  auto c = run_lines({"ABAFI FNM=none SUF=aba"});
  EXPECT_TRUE(has_line(c, " ***ERROR : ABAQUS Result File (.aba) not found : none.aba"));
  // The file must exist, or the statement would already stop with the "not found" message tested
  // above.
  dir_.write("job.aba", aba_text({one}));
  // The unit is occupied inside the same capture as the statement, because the end of a capture
  // closes every unit and would free it again.
  c = ktr_test::capture_listing([] {
    plat::OpenSpec s;
    s.path = "other.txt";
    s.status = plat::OpenStatus::Replace;
    plat::unit_open(ktr::ABA_UNIT, s);
    statement("ABAFI FNM=job SUF=aba");
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR : ABAQUS Result File (.aba) could not be opened : job.aba"}))
      << joined(c.lines);
  EXPECT_FALSE(abafi_names().attached);
}

TEST_F(AbaTest, ElementLinesAreMappedBeforeTheFirstNodeLine) {
  // Two groups of 110 lines before the first 120 line are mapped; one behind it is not.
  AbaInstance in = shell_row(3);
  std::vector<std::string> l = instance_lines(in);
  // Both are offsets from 0 into l: e2 = 23 is the 110 line of element 2, nodes = 65 the first 120
  // line. An S8R with one case takes 21 lines.
  const std::size_t e2 = 2 + 21, nodes = 2 + 3 * 21;
  std::vector<std::string> t(l.begin(), l.begin() + static_cast<long>(e2));
  t.push_back("150 a line between the groups");
  t.insert(t.end(), l.begin() + static_cast<long>(e2), l.begin() + static_cast<long>(nodes));
  t.insert(t.end(), l.begin() + static_cast<long>(nodes), l.end());
  // This element lies behind the node lines. The 101 line announces 3 elements, so counting it as
  // a fourth would stop the attachment.
  t.push_back("110 99 S8R 1 2 3 4 5 6 7 8");
  std::string text = "164\nd\nv\n";
  for (const std::string& s : t) text += s + "\n";
  auto c = attach(text);
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  // Element 2 was record 24 and is now 25: unlike a 999 line, the inserted 150 line takes a record
  // number. Element 3 follows 21 records later, at 46.
  EXPECT_EQ(aba_state().element_record(1, 2), static_cast<int>(e2) + 2);
  EXPECT_EQ(aba_state().element_record(1, 3), static_cast<int>(e2) + 2 + 21);
  // More 110 lines than the 101 line announces stop the attachment.
  detach_results();
  t = l;
  // Only the announced count changes, from 3 to 2; the node and case counts stay right, so the
  // element count alone causes the stop.
  t[1] = "101 2 " + std::to_string(in.node_numbers.size()) + " 1";
  text = "164\nd\nv\n";
  for (const std::string& s : t) text += s + "\n";
  c = attach(text);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: the element lines (KEY=110) of instance     1",
                                 "    before its first node line: 3, announced by its KEY=101 line: 2"}))
      << joined(c.lines);
}

// The attachment is remembered outside the capture, which closes only the units. That is why
// detach_results stands between the parts, each of which needs a run with nothing attached.
TEST_F(AbaTest, ResultsAreAttachedOncePerRun) {
  const std::string text = aba_text({shell_row(1)});
  auto c = attached(text, [] { statement("ABAFI FNM=job SUF=aba"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR : results are already attached to this run, ABAFI cannot attach : job.aba",
                                 "    attached ABAQUS results : job.aba"}))
      << joined(c.lines);
  // After a KLN file, and a KLN file after ABAQUS results.
  detach_results();
  strip();
  // job.aba is still in the directory from the first part, so the refusal comes from the attached
  // KLN file and not from a missing .aba.
  c = run_lines({"RFILE FNM=strip.KLN", "ABAFI FNM=job SUF=aba"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, "    attached KLN result file : " + dir_.path() + "/strip.KLN")) << joined(c.lines);
  detach_results();
  c = attached(text, [] { statement("RFILE FNM=strip.KLN"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, " ***ERROR : results are already attached to this run, RFILE cannot attach : strip.KLN"))
      << joined(c.lines);
}

// ---- ODBFI ----

class OdbfiTest : public AbaTest {
 protected:
  // The base class goes first because the script is written into its directory. Placing bin at the
  // front of PATH makes the name abaqus find this script before an installed command. The fifth
  // argument, $5, is the base name, behind cae, -noGui, the script name and "--".
  void SetUp() override {
    AbaTest::SetUp();
    // The text is copied before PATH is changed, since the pointer from getenv need not stay valid
    // after setenv; a missing PATH counts as empty.
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::filesystem::create_directory(dir_.path() + "/bin");
    // The stand-in records its arguments, writes <base>.aba from <base>.src when there is one
    // and ends with the status the test asks for.
    dir_.write("bin/abaqus",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > abaqus.args\n[ -f \"$5.src\" ] && cp \"$5.src\" \"$5.aba\"\n"
               "exit ${ABAQUS_STANDIN_STATUS:-0}\n");
    ::chmod((dir_.path() + "/bin/abaqus").c_str(), 0755);
    ::setenv("PATH", (dir_.path() + "/bin:" + old_path_).c_str(), 1);
    ::unsetenv("ABAQUS_STANDIN_STATUS");
    ::unsetenv("KESTRUN_ODB_SCRIPT");
  }
  // The environment belongs to the whole process, so a changed PATH or status would reach the
  // tests that run afterwards.
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    ::unsetenv("ABAQUS_STANDIN_STATUS");
    ::unsetenv("KESTRUN_ODB_SCRIPT");
    AbaTest::TearDown();
  }
  std::string old_path_;
};

TEST_F(OdbfiTest, TheCommandIsAnArgumentVectorAndItsAbaIsAttached) {
  // Characters a shell would act on are part of the one argument of the base name.
  std::filesystem::create_directory(dir_.path() + "/odb_dir");
  // A shell would end the command at ";" and run x for "$(x)". The script writes each argument on
  // its own line, so the five lines compared below show that the name arrived whole and unchanged.
  dir_.write("odb_dir/Job;1$(x).ODB", "odb");
  dir_.write("odb_dir/Job;1$(x).src", aba_text({shell_row(1, 4)}));
  ::setenv("KESTRUN_ODB_SCRIPT", "my_odb2aba.py", 1);
  ktr::Items items;
  int count = 0;
  // The items are split here, rather than through run_lines, so that the test can see what
  // ODBFI_DMA does to its caller's items. The statement name is item 1, which makes SUF= item 4.
  ktr::LINE_SPLIT("ODBFI PRE=odb_dir/ FNM=Job;1$(x) SUF=ODB", items, count);
  auto c = ktr_test::capture_listing([&] { ktr::ODBFI_DMA(count, items, ktr::ITEM_LEN); });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_EQ(dir_.read("abaqus.args"), "cae\n-noGui\nmy_odb2aba.py\n--\nodb_dir/Job;1$(x)\n");
  EXPECT_TRUE(abafi_names().attached);
  EXPECT_EQ(abafi_names().file_name.view(), "odb_dir/Job;1$(x).aba");
  // SUF= of the caller's items now reads aba, and the attachment prints it.
  EXPECT_EQ(items(4).view(), "SUF=aba");
  EXPECT_TRUE(in_order(c.lines, {" opened ABAQUS Results Interface File (.aba) : ", " PRE=odb_dir/", " FNM=Job;1$(x)",
                                 " SUF=aba"}))
      << joined(c.lines);
  // The script's name by default.
  detach_results();
  ::unsetenv("KESTRUN_ODB_SCRIPT");
  // The .aba of the first conversion is still there, but the .src file lets the command write it
  // anew; a command that writes nothing would be refused, as the next test shows.
  c = run_lines({"ODBFI PRE=odb_dir/ FNM=Job;1$(x) SUF=ODB"});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_EQ(dir_.read("abaqus.args"), "cae\n-noGui\nodb2aba.py\n--\nodb_dir/Job;1$(x)\n");
}

TEST_F(OdbfiTest, AFailedOrIdleCommandAttachesNothingAndKeepsTheOldFile) {
  // The .ODB file has to exist, or ODBFI would stop before it runs the command.
  dir_.write("Job.ODB", "odb");
  const std::string old = aba_text({shell_row(1)});
  dir_.write("Job.aba", old);
  // The command fails (and writes a new file): not generated.
  dir_.write("Job.src", aba_text({shell_row(2)}));
  ::setenv("ABAQUS_STANDIN_STATUS", "3", 1);
  // The script copies Job.src to Job.aba and still ends with status 3, so the exit status alone
  // must prevent the attachment, even though a readable file is there.
  auto c = run_lines({"ODBFI PRE=./ FNM=Job SUF=ODB"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR : ABAQUS Result file (.aba) has not been generated",
                                 "\t\t\t  Please check the status file genereated in the ODB folder",
                                 "    the ABAQUS command ended with exit status     3"}))
      << joined(c.lines);
  EXPECT_FALSE(abafi_names().attached);
  // The command succeeds but writes nothing: the old file is not taken, and not removed.
  std::filesystem::remove(dir_.path() + "/Job.src");
  // The failing run had a Job.src to copy over Job.aba, so the old text is written again; the
  // comparison at the end then concerns the idle run alone.
  dir_.write("Job.aba", old);
  ::unsetenv("ABAQUS_STANDIN_STATUS");
  c = run_lines({"ODBFI PRE=./ FNM=Job SUF=ODB"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, "    the .aba file found is the one of an earlier conversion : ./Job.aba")) << joined(c.lines);
  EXPECT_EQ(dir_.read("Job.aba"), old);
  EXPECT_FALSE(abafi_names().attached);
}

// The missing abaqus.args file proves that the command was not started, because the script writes
// it on each run. This holds only as long as no statement in this test gets as far as the command.
TEST_F(OdbfiTest, RefusedNamesAndNothingToDo) {
  // No FNM: nothing happens and nothing is printed.
  auto c = run_lines({"ODBFI SUF=ODB"});
  EXPECT_EQ(c.status, -1);
  EXPECT_TRUE(c.lines.empty()) << joined(c.lines);
  EXPECT_FALSE(dir_.exists("abaqus.args"));
  c = run_lines({"ODBFI FNM=none SUF=ODB"});
  EXPECT_TRUE(has_line(c, " ***ERROR : ABAQUS Result File (.odb) not found : none.ODB"));
  // A base name that begins with "-" never reaches the command.
  dir_.write("-x.ODB", "odb");
  // The file -x.ODB exists, so the name itself is what is refused. A command could take an
  // argument that begins with "-" for an option.
  c = run_lines({"ODBFI FNM=-x SUF=ODB"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, " ***ERROR : the ODBFI base name must not begin with \"-\" : -x")) << joined(c.lines);
  EXPECT_FALSE(dir_.exists("abaqus.args"));
}

}  // namespace
}  // namespace fe_test
