// DABAS: the statement, the binding of the plug-in and the export of the design model, with
// stand-in plug-ins that log their calls (standin_plugin.c) and with our DataBase.so over
// SQLite, read back with the sqlite3 command.
#include <dlfcn.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../projectfiles/dec_fixture.h"
#include "platform/os.h"
#include "program/dabas/dabas.h"
#include "program/drivers/dispatch.h"
#include "program/run/readers.h"

using namespace ktr;

namespace {

// What go collects from a trapped run. A status of -1 means that f came back without ending the
// run; the tests expect 1 where the program stopped itself on an error.
struct Out {
  int status = -1;
  std::vector<std::string> listing, console, errors;
};

// Prints a word lowest byte first by shifting, so the text is the same whatever the byte order of
// the host: 1002 is 0x3ea and gives "ea030000". Eight digits and the closing null fit the 12
// characters.
std::string hex32(uint32_t v) {
  char b[12];
  std::snprintf(b, sizeof b, "%02x%02x%02x%02x", v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, v >> 24);
  return b;
}
// Joins the words with single blanks, as the expected log lines need them; an empty list gives an
// empty string.
std::string words(std::initializer_list<uint32_t> ws) {
  std::string s;
  for (uint32_t w : ws) s += (s.empty() ? "" : " ") + hex32(w);
  return s;
}
// Sixteen characters, the width of two hex32 words without the blank between them. The expected
// log lines carry this fixed text where the log shows no digits.
const std::string P = "pppppppppppppppp";

// The forces of design case c (0-based) of design section s: N1 .. V2.
float force(int s, int c, int k) { return static_cast<float>(100 * s + 10 * c + k) + 0.5f; }

// Fills up with blanks on the right. n must not be smaller than the length of s: the difference is
// unsigned and would wrap to a huge count, on which the string constructor throws.
std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// Fixture for the tests below. The statement table and the plug-in folder are global to the
// program, so they are put back around each test; the model, the logs and the databases lie in the
// scratch folder dir of the base class.
class DabasTest : public dec_test::DecTest {
 protected:
  // The base class goes first, then the DABAS state is emptied and the logging plug-in chosen. A
  // test that wants another library changes the folder before its first statement.
  void SetUp() override {
    DecTest::SetUp();
    dabas_reset();
    use_standin("full");
  }
  // Undoes SetUp in reverse order. The folder has to be cleared because it outlives the test
  // object and would steer the binding in whatever runs next in this process.
  void TearDown() override {
    dabas_reset();
    dabas_plugin_dir().clear();
    DecTest::TearDown();
  }

  // dabas_plugin_dir() hands out a reference to the setting itself, so assigning to it is enough.
  // Each variant is a folder of its own, because the library in it has the one fixed name
  // DataBase.so.
  static void use_standin(const std::string& variant) {
    dabas_plugin_dir() = std::string(KESTRUN_BINARY_DIR) + "/dabas_standins/" + variant;
  }
  static void use_sqlite() { dabas_plugin_dir() = KESTRUN_BINARY_DIR; }

  // Runs f with the end of the run trapped: the status, the listing, standard output and
  // standard error.
  Out go(const std::function<void()>& f) {
    // GoogleTest allows one capture per stream at a time, so f must not call go itself.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ktr_test::Captured c = run(f);
    // The two units are flushed while the capture is still on. Text left in their buffers would
    // otherwise come out after the capture was read and be lost to this test.
    plat::unit_flush(6);
    plat::unit_flush(0);
    Out o;
    o.status = c.status;
    o.listing = c.lines;
    o.console = ktr_test::split_lines(testing::internal::GetCapturedStdout());
    o.errors = ktr_test::split_lines(testing::internal::GetCapturedStderr());
    return o;
  }

  // Takes one input line the way the program does: split into items, then handed to the DABAS
  // reader. It can end the run on a bad item, so tests call it inside go.
  static void statement(const std::string& line) {
    Items it;
    int n = 0;
    LINE_SPLIT(line, it, n);
    DABAS_DMA(n, it, ITEM_LEN);
  }

  // A design model on a scratch DEC-file: part `part` with F-section 1 and H-sections
  // 1..nh, two design cases (OLC1 ULS; OLC2 SLS at the wave phase 30), the forces of
  // force(s, c, k) in each design-section record.
  void make_model(const std::string& part, int nh) {
    // The model is built under the same trap as the runs under test, so a stop in the setup shows
    // up as a status with its listing and does not end the test program.
    auto c = run([&] {
      decfi_settings().mode = -1;
      design_counts().ndc = 2;
      LS_COUNTS()[1] = 1;
      LS_COUNTS()[3] = 1;
      DecasRec uls = dec_test::decas(2, 1, 1, 1);
      DecasRec sls = dec_test::decas(2, 3, 2, 2);
      // The second case gets one wave phase, 30. The first is left without one, which later shows
      // as phase -1 in the plug-in log and as NULL in SQLite.
      sls.set_i(DecasRec::kNPhase, 1);
      sls.set_i(DecasRec::kPhases, 30);
      dec_test::set_decas({uls, sls});
      DEC_PART() = {dec_test::part(part.c_str(), 1, 1, 1, nh)};
      dec_counters().nparts = 1;
      dec_counters().ndsec = nh;
      DEC_INDX().build(DEC_PART(), 1, "test");
      dec_alloc_case_tables();
      // The file is created after the parts, the counters and the index are set up, and before the
      // first PUT_DSEC below writes to it.
      DECFI_CRE();
      for (int n = 1; n <= nh; ++n) {
        SectionCurRecord& sc = SECTION_CUR();
        // SECTION_CUR is one shared work record. Starting from the initial record each time keeps
        // values of section n-1 out of section n; after the loop it still holds section nh.
        sc = SectionCurRecord::initial();
        sc.set_i(SectionCurRecord::kKind, 1);
        sc.set_text(SectionCurRecord::kPart, 8, part);
        sc.set_i(SectionCurRecord::kFSection, 1);
        sc.set_i(SectionCurRecord::kHSection, n);
        // The design number equals the H-section number, so section n of the log and of the
        // database is H-section n.
        sc.set_i(SectionCurRecord::kDesignNo, n);
        sc.set_f(SectionCurRecord::kThickness, 0.5f);
        sc.set_f(SectionCurRecord::kCoords, 1.0f);
        // The second coordinate is the section number, which tells the sections apart when read
        // back: section 2 has the coordinates 1.0, 2.0, -2.25.
        sc.set_f(SectionCurRecord::kCoords + 1, static_cast<float>(n));
        sc.set_f(SectionCurRecord::kCoords + 2, -2.25f);
        // The forces travel through the shared result table, one row per design case, in the eight
        // places 10 to 17. For section 2, case 1, place 17 receives force(2, 1, 7) = 217.5. They
        // are stored as bit patterns, so no rounding takes place.
        for (int k = 0; k < 2; ++k)
          for (int j = 0; j < 8; ++j)
            dec_tables().dres[static_cast<std::size_t>(k)][static_cast<std::size_t>(10 + j)] =
                std::bit_cast<uint32_t>(force(n, k, j));
        // Writes the section together with the forces just placed in the table, so it has to
        // follow the loop above. The index entry set next then leads from the F- and H-section to
        // record n.
        PUT_DSEC(n, "test");
        dec_index_set(1, 1, n, n);
      }
    });
    // An ASSERT inside a helper leaves the helper, not the test that called it. After a failure
    // here the test body runs on with an unfinished model, so look at this message before any
    // later ones.
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }

  std::vector<std::string> standin_log() const { return dir.lines("standin.log"); }

  // The rows of a query, as the sqlite3 command prints them (list mode, "|" between values).
  std::vector<std::string> sql(const std::string& db, const std::string& query) const {
    const std::string sqlite3 = plat::find_in_path("sqlite3");
    EXPECT_FALSE(sqlite3.empty()) << "the sqlite3 command is missing (tools/install-deps.sh)";
    // The file of an earlier query is removed first; otherwise a failing sqlite3 call could pass
    // off old rows as the answer.
    std::remove("query.txt");
    const int rc = plat::run_program(sqlite3, {"-batch", db, ".output query.txt", query});
    EXPECT_EQ(rc, 0) << query;
    return dir.lines("query.txt");
  }

  // Counts the lines that start with the prefix: rfind with position 0 can match nowhere but at
  // the start. Mind prefixes of one another: "WROTE SECTION" also counts "WROTE
  // SECTIONAL_RESULTS", while "WROTE SECTION " with the blank does not.
  static long count_of(const std::vector<std::string>& lines, const std::string& prefix) {
    long n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

using ktr_test::in_order;
using ktr_test::joined;

// ---------------------------------------------------------------------------------------
// The statement.

TEST_F(DabasTest, ExampleLineIsStoredAndEchoed) {
  Out o = go([] { statement("DABAS FN=testdb PA=cyl,dome FS=1-104 HS=2-10 BAS=101 AT=DF LS=ULS,FLS"); });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  ASSERT_EQ(dabas_table().count(), 1);
  const DabasRec& r = dabas_table()(1);
  EXPECT_EQ(r.name.view(), "testdb");
  // Part names are turned to capitals, whereas the database name above keeps its spelling, since
  // it names a file.
  EXPECT_EQ(r.parts.view(), "CYL,DOME");
  EXPECT_EQ(r.fs[0], 1);
  EXPECT_EQ(r.fs[1], 104);
  EXPECT_EQ(r.hs[0], 2);
  EXPECT_EQ(r.hs[1], 10);
  EXPECT_EQ(r.kind, 4);
  ASSERT_EQ(r.ntrip, 1);
  // A single number becomes a range with equal ends and step 1.
  EXPECT_EQ(r.bas[0], (Range{101, 101, 1}));
  ASSERT_EQ(r.nat, 1);
  EXPECT_EQ(r.at[0].view(), "DF");
  ASSERT_EQ(r.nls, 2);
  EXPECT_EQ(r.ls[0], 1);
  EXPECT_EQ(r.ls[1], 5);
  EXPECT_EQ(r.reset, 0);
  EXPECT_EQ(r.help, 0);
  EXPECT_EQ(o.console, (std::vector<std::string>{"", "NAME:testdb", "Structual part names:CYL,DOME",
                                                 "FS from      1 to    104", "HS from      2 to     10"}));

  o = go([] { statement("DABAS INITIAL ?? BAS=1-5,7,20-10-2 AT=DF,DP,SR"); });
  const DabasRec& q = dabas_table()(2);
  EXPECT_NE(q.reset, 0);
  EXPECT_NE(q.help, 0);
  EXPECT_TRUE(q.name.is_blank());
  ASSERT_EQ(q.ntrip, 3);
  EXPECT_EQ(q.bas[2], (Range{20, 10, 2}));
  EXPECT_EQ(q.nat, 3);
  EXPECT_EQ(q.at[2].view(), "SR");
}

// Each line holds one item the reader must refuse: a letter in a number, an empty list, an unknown
// limit state, or one entry more than there is room for (5, 11 and 17). The run has to stop and
// nothing may be stored. The lists of LS and AT are echoed with blanks for the commas, the BAS
// list as written.
TEST_F(DabasTest, BadItemsStopWithTheSyntaxMessage) {
  struct Case {
    const char* line;
    std::vector<std::string> want;
  } cases[] = {
      {"DABAS FS=a", {" ***ERROR in DABAS data statement syntax for item :", "FS=a"}},
      {"DABAS HS=1-2-x", {" ***ERROR in DABAS data statement syntax for item :", "HS=1-2-x"}},
      {"DABAS BAS=1,x", {" ***ERROR in DABAS data statement syntax for item :", "BAS=1,x"}},
      {"DABAS LS=", {" ***ERROR in DABAS data statement syntax for item :", "LS="}},
      {"DABAS AT=", {" ***ERROR in DABAS data statement syntax for item :", "AT="}},
      {"DABAS LS=ULS,XLS",
       {" ***ERROR in DABAS data statement syntax for item : LS=ULS XLS", "    unknown limit state !"}},
      // Room for 4 limit states, 10 BAS triplets and 16 result identifiers.
      {"DABAS LS=ULS,ALS,SLS,CRW,FLS",
       {" ***ERROR in DABAS data statement syntax for item :", "LS=ULS ALS SLS CRW FLS"}},
      {"DABAS BAS=1,2,3,4,5,6,7,8,9,10,11",
       {" ***ERROR in DABAS data statement syntax for item :", "BAS=1,2,3,4,5,6,7,8,9,10,11"}},
      {"DABAS AT=A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q",
       {" ***ERROR in DABAS data statement syntax for item :", "AT=A B C D E F G H I J K L M N O P Q"}},
  };
  for (const Case& k : cases) {
    dabas_reset();
    Out o = go([&] { statement(k.line); });
    EXPECT_EQ(o.status, 1) << k.line;
    std::vector<std::string> want = k.want;
    // The closing line is the same for all cases, so it is added to a copy here and not repeated
    // in the table.
    want.push_back(" Kestrun execution finished due to found error");
    EXPECT_TRUE(in_order(o.listing, want)) << k.line << "\n" << joined(o.listing);
    EXPECT_EQ(dabas_table().count(), 0) << k.line;
  }
  // The room itself is accepted.
  Out o = go([] { statement("DABAS LS=ULS,ALS,SLS,CRW BAS=1,2,3,4,5,6,7,8,9,10 AT=A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P"); });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_EQ(dabas_table()(1).nls, 4);
  EXPECT_EQ(dabas_table()(1).ntrip, 10);
  EXPECT_EQ(dabas_table()(1).nat, 16);
}

TEST_F(DabasTest, UnknownItemIsACountedWarning) {
  // The warning counter runs on through the process, so the test compares it with its value before
  // the statement.
  const int before = run_info().warnings;
  Out o = go([] { statement("DABAS XYZ=1 FN=a.db ?"); });
  ASSERT_EQ(o.status, -1);
  EXPECT_TRUE(in_order(o.listing, {"", " ***WARNING*** unknown component in DABAS statement : XYZ=1", "",
                                   " ***WARNING*** unknown component in DABAS statement : ?"}))
      << joined(o.listing);
  EXPECT_EQ(run_info().warnings, before + 2);
  ASSERT_EQ(dabas_table().count(), 1);
  EXPECT_EQ(dabas_table()(1).name.view(), "a.db");
}

TEST_F(DabasTest, ExistingNameStopsAndStaysUntouched) {
  dir.write("old.db", "the user's data");
  std::filesystem::create_directory(dir.path() + "/folder");
  // A link whose target does not exist. A check that follows links would call the name free, so
  // this case shows that the name itself is looked at.
  std::filesystem::create_symlink(dir.path() + "/nowhere", dir.path() + "/dangling");
  for (const char* name : {"old.db", "folder", "dangling"}) {
    Out o = go([&] { statement(std::string("DABAS FN=") + name); });
    EXPECT_EQ(o.status, 1) << name;
    EXPECT_TRUE(in_order(o.listing, {"", std::string(" ***ERROR database file exists : ") + name,
                                     " Kestrun execution finished due to found error"}))
        << joined(o.listing);
  }
  EXPECT_EQ(dir.read("old.db"), "the user's data");
  EXPECT_EQ(dabas_table().count(), 0);
}

TEST_F(DabasTest, ClearDoesNotReachTheRecords) {
  // The record is stored in one trapped run and the clear happens in a second, so the count of 1
  // can only come from a record that outlived STAT_ALL.
  go([] { statement("DABAS FN=a.db"); });
  Out o = go([] { STAT_ALL("INI "); });
  EXPECT_EQ(o.status, -1);
  EXPECT_EQ(dabas_table().count(), 1);
}

// ---------------------------------------------------------------------------------------
// The binding.

// Without a folder set, the library is DataBase.so beside the running program (this test
// program lies beside ktr, and so beside ours), whatever the current folder holds.
TEST_F(DabasTest, LibraryBesideTheRunningProgram) {
  dabas_plugin_dir().clear();
  // Bait: a working plug-in under the right name in the current folder. A lookup that tried this
  // folder would bind to it and be found out by the path below.
  std::filesystem::copy_file(std::string(KESTRUN_BINARY_DIR) + "/dabas_standins/full/DataBase.so",
                             dir.path() + "/DataBase.so");
  Out o = go([] { EXPECT_TRUE(DB_LOAD()); });
  ASSERT_EQ(o.status, -1);
  Dl_info info{};
  // dladdr tells from the address of a function which library file it was loaded from. Both paths
  // are made canonical before they are compared, so links or relative parts do not matter.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(dabas_plugin().put_db), &info), 0);
  EXPECT_EQ(std::filesystem::canonical(info.dli_fname),
            std::filesystem::canonical(std::string(KESTRUN_BINARY_DIR) + "/DataBase.so"));
}

TEST_F(DabasTest, NoLibraryWarnsAndExportsNothing) {
  dabas_plugin_dir() = dir.path();  // a folder without DataBase.so
  make_model("P", 2);
  const int before = run_info().warnings;
  Out o = go([] { statement("DABAS FN=testdb ??"); });
  ASSERT_EQ(o.status, -1);
  EXPECT_TRUE(in_order(o.listing, {"", "***WARNING  : missing database-module - ignores DABAS-statements"}));
  EXPECT_EQ(run_info().warnings, before + 1);
  // The statement is dropped before its echo and its help request take effect, so standard output
  // stays empty.
  EXPECT_TRUE(o.console.empty()) << joined(o.console);
  EXPECT_EQ(dabas_table().count(), 0);
  o = go([] { DABAS_EXECUTE(); });
  // With an empty table the export ends after its first progress line; "2..." and the "Processing"
  // lines belong to runs with a stored record.
  EXPECT_EQ(o.console, std::vector<std::string>{"1..."});
  EXPECT_FALSE(dir.exists("testdb"));
  // A file that is no library is none either; standard error says why it was not loaded.
  dir.write("DataBase.so", "not a library");
  o = go([] { statement("DABAS FN=testdb"); });
  ASSERT_EQ(o.status, -1);
  EXPECT_TRUE(in_order(o.listing, {"***WARNING  : missing database-module - ignores DABAS-statements"}));
  ASSERT_EQ(o.errors.size(), 1u);
  EXPECT_NE(o.errors[0].find(dir.path() + "/DataBase.so"), std::string::npos) << o.errors[0];
  EXPECT_EQ(dabas_table().count(), 0);
}

// A library that loads but lacks one of the four functions is an error, unlike a library that
// cannot be loaded, which gives a warning. The message goes to the listing and to standard error
// alike.
TEST_F(DabasTest, MissingEntryPointStopsTheRun) {
  struct Case {
    const char* variant;
    const char* line;
  } cases[] = {
      {"no_connect", "Cannot locate subroutine connect_db() in DLL"},
      {"no_close", "Cannot locate subroutine close_db() in DLL"},
      {"no_get", "Cannot locate subroutine get_db() in DLL"},
      {"no_put", "Cannot locate subroutine put_db() in DLL"},
      // Looked up in the order connect_db, close_db, get_db, put_db.
      {"no_close_put", "Cannot locate subroutine close_db() in DLL"},
  };
  for (const Case& k : cases) {
    use_standin(k.variant);
    Out o = go([] { statement("DABAS FN=testdb"); });
    EXPECT_EQ(o.status, 1) << k.variant;
    EXPECT_TRUE(in_order(o.listing, {"", k.line, "", " Kestrun execution finished due to found error"}))
        << k.variant << "\n" << joined(o.listing);
    EXPECT_EQ(o.errors, std::vector<std::string>{k.line}) << k.variant;
    EXPECT_TRUE(o.console.empty()) << k.variant;
  }
  // The table is not reset between the variants, so this one check covers all five statements.
  EXPECT_EQ(dabas_table().count(), 0);
}

// The stubs stand in where the library went missing after a statement was stored: their
// lines, and no "WROTE" line, since nothing was written.
TEST_F(DabasTest, StubsWriteTheirLinesAndNothingCountsAsWritten) {
  make_model("P", 1);
  go([] { statement("DABAS FN=testdb"); });
  // The folder now points to a place without DataBase.so. The next statement tries to bind again,
  // fails and is ignored, which leaves the first record stored with the stubs behind it.
  dabas_plugin_dir() = dir.path();
  go([] { statement("DABAS FN=other"); });
  EXPECT_EQ(dabas_table().count(), 1);
  Out o = go([] { DABAS_EXECUTE(); });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  // One section with two design cases makes seven puts: 1 section, 2 times forces and result, and
  // 2 design cases. A close comes before the connect as well as at the end.
  EXPECT_TRUE(in_order(o.console, {"1...", "2...", "Processing      1", "stub called: close_db()",
                                   "stub called: connect_db()", "stub called: put_db()",
                                   "stub called: put_db()", "stub called: put_db()", "stub called: put_db()",
                                   "stub called: put_db()", "stub called: put_db()", "stub called: put_db()",
                                   "NAME:testdb", "Found 0 result types", "stub called: close_db()"}))
      << joined(o.console);
  EXPECT_EQ(count_of(o.console, "WROTE"), 0);
  EXPECT_EQ(count_of(o.console, "stub called: get_db()"), 0);
}

// ---------------------------------------------------------------------------------------
// The export, through the stand-in.

TEST_F(DabasTest, TwoSectionsTwoCasesGiveTheCallsAndRecords) {
  make_model("P", 2);
  Out o = go([] {
    statement("DABAS FN=testdb AT=DF");
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);

  auto section = [](int s, int h) {
    return words({static_cast<uint32_t>(s), 0, 0, 0, 0, 0}) + " " + P + " cur: kind=1 part=[P       ] f=1 h=" +
           std::to_string(h) + " no=" + std::to_string(s) + " th=0.5";
  };
  auto forces = [](int s, int c) {
    std::string f = " forces:";
    for (int k = 0; k < 8; ++k) {
      char b[16];
      std::snprintf(b, sizeof b, " %g", static_cast<double>(force(s, c, k)));
      f += b;
    }
    return f;
  };
  // Expected text of a forces record. Its id is 0 when the record itself is put, since the plug-in
  // has not given it one yet, and is filled in when the record is logged as part of a result.
  auto sfm = [&](uint32_t id, int s, int c) {
    return words({id, 0}) + " " + P + " " + words({4, 0, 1, 0, 8, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0}) + forces(s, c);
  };
  // A result carries its section and its forces, including the id that the plug-in returned for
  // them. The forces must therefore be put before the result.
  auto result = [&](int s, int c, uint32_t sfm_id) {
    return words({static_cast<uint32_t>(s), 0}) + " " + P + " " + P + " " + words({0, 0}) + " section:" +
           section(s, s) + " sfm:" + sfm(sfm_id, s, c);
  };
  // len is the length of the type name, not of the record: "DABAS_MODEL#" has 12 characters and
  // "SECTION" 7, which makes 19.
  const std::string sec = " DABAS_MODEL#SECTION len=19 bytes=";
  const std::string frc = " DABAS_MODEL#SECTIONAL_FORCES_MOMENTS len=36 bytes=";
  const std::string res = " DABAS_MODEL#SECTIONAL_RESULTS len=29 bytes=";
  const std::string dc = " DABAS_MODEL#DESIGN_CASE len=23 bytes=" + words({0, 0}) + " " + P;
  const std::vector<std::string> want = {
      "close_db",
      "connect_db len=128 name=[" + padded("testdb", 128) + "]",
      "put_db 1" + sec + section(1, 1),
      "put_db 2" + frc + sfm(0, 1, 0),
      "put_db 3" + res + result(1, 0, 1002),
      "put_db 4" + frc + sfm(0, 1, 1),
      "put_db 5" + res + result(1, 1, 1004),
      "put_db 6" + sec + section(2, 2),
      "put_db 7" + frc + sfm(0, 2, 0),
      "put_db 8" + res + result(2, 0, 1007),
      "put_db 9" + frc + sfm(0, 2, 1),
      "put_db 10" + res + result(2, 1, 1009),
      "put_db 11" + dc + " key=[OLC1            ] ls=[ULS ] code=1 phase=-1",
      "put_db 12" + dc + " key=[OLC2            ] ls=[SLS ] code=3 phase=30",
      "close_db",
  };
  EXPECT_EQ(standin_log(), want);

  // The ids logged are those the plug-in wrote into the id words; everything else it
  // scribbled over was a copy.
  EXPECT_EQ(o.console, (std::vector<std::string>{
                           "", "NAME:testdb", "Structual part names:", "FS from      0 to      0",
                           "HS from      0 to      0", "1...", "2...", "Processing      1",
                           "WROTE SECTION      1", "WROTE SECTIONAL_FORCES_MOMENTS, id=  1002",
                           "WROTE SECTIONAL_RESULTS, id=  2003", "WROTE SECTIONAL_FORCES_MOMENTS, id=  1004",
                           "WROTE SECTIONAL_RESULTS, id=  2005", "WROTE SECTION      2",
                           "WROTE SECTIONAL_FORCES_MOMENTS, id=  1007", "WROTE SECTIONAL_RESULTS, id=  2008",
                           "WROTE SECTIONAL_FORCES_MOMENTS, id=  1009", "WROTE SECTIONAL_RESULTS, id=  2010",
                           "WROTE DESIGN_CASE, id=  3011", "WROTE DESIGN_CASE, id=  3012", "",
                           "NAME:testdb", "Structual part names:", "FS from      0 to      0",
                           "HS from      0 to      0", "Found 1 result types", "ResultType  1 = DF"}));
  // The program's own records must be as they were before the export: section 2 is still current,
  // row 1 of the table still holds 217.5 in place 17, and the second design case still has its
  // name and limit state.
  EXPECT_EQ(SECTION_CUR().part(), "P       ");
  EXPECT_EQ(SECTION_CUR().h_section(), 2);
  EXPECT_EQ(std::bit_cast<float>(dec_tables().dres[1][17]), force(2, 1, 7));
  EXPECT_EQ(DEPR_ARR()[1].field(0, 4), "OLC2");
  EXPECT_EQ(DEPR_ARR()[1].int_at(132), 3);
}

TEST_F(DabasTest, PutThatWritesNothingLogsNothing) {
  use_standin("put_fails");
  make_model("P", 2);
  Out o = go([] {
    statement("DABAS FN=testdb");
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_EQ(count_of(o.console, "WROTE"), 0) << joined(o.console);
  // The count is the 12 puts of the successful export above: a put that fails neither ends the
  // export nor skips the puts that depend on it.
  EXPECT_EQ(count_of(standin_log(), "put_db"), 12);  // the export goes on
  EXPECT_TRUE(in_order(o.console, {"1...", "2...", "Processing      1", "NAME:testdb", "Found 0 result types"}));
}

// Which records export: a name differing from the one connected just before.
TEST_F(DabasTest, RecordsExportWhenTheirNameDiffers) {
  struct Case {
    std::vector<std::string> lines;
    // How often the stored records are executed, with a clear before each execution.
    int executes;
    std::vector<std::string> connects;  // the names connected, in order
  } cases[] = {
      {{"DABAS FN=a", "DABAS FN=a"}, 1, {"a"}},
      {{"DABAS FN=a", "DABAS INI FN=a"}, 1, {"a", "a"}},
      {{"DABAS FN=a", "DABAS ??"}, 1, {"a"}},
      // CLEAR and a second EXECD: a single record exports once; two names export again.
      {{"DABAS FN=a"}, 2, {"a"}},
      {{"DABAS FN=a", "DABAS FN=b"}, 2, {"a", "b", "a", "b"}},
      {{"DABAS FN=a", "DABAS FN=a INI"}, 2, {"a", "a", "a"}},
  };
  make_model("P", 1);
  // The name last connected is remembered across executions. With "FN=a" and "FN=a INI" run twice,
  // the first run connects a for the first record and again because of INI; in the second run the
  // first record finds a already connected and is skipped, and INI connects once more: three in
  // all. A record without a name connects nothing.
  for (const Case& k : cases) {
    // The reset also forgets the name last connected; without it the first record of a case would
    // be skipped when the case before ended on the same name. The log is removed because the calls
    // of a case would otherwise add to those of the one before.
    dabas_reset();
    std::remove("standin.log");
    Out o = go([&] {
      for (const std::string& l : k.lines) statement(l);
      for (int e = 0; e < k.executes; ++e) {
        STAT_ALL("INI ");
        DABAS_EXECUTE();
      }
    });
    ASSERT_EQ(o.status, -1) << joined(o.listing);
    std::vector<std::string> connects;
    // Picks the first character after the bracket, which is the whole name here because the names
    // in the table have one letter.
    for (const std::string& l : standin_log())
      if (l.rfind("connect_db", 0) == 0) connects.push_back(l.substr(l.find('[') + 1, 1));
    EXPECT_EQ(connects, k.connects) << k.lines.back() << " x" << k.executes;
    // The "Processing" line appears for skipped records too, so it counts records times executions
    // and not exports.
    EXPECT_EQ(count_of(o.console, "Processing"), static_cast<long>(k.lines.size()) * k.executes);
    EXPECT_EQ(count_of(o.console, "WROTE SECTION "), static_cast<long>(k.connects.size()));
    // Every export is closed before the next one and at the end of each EXECD.
    EXPECT_EQ(count_of(standin_log(), "close_db"), static_cast<long>(k.connects.size()) + k.executes);
  }
}

TEST_F(DabasTest, HelpIsPrintedWhenTheRecordIsExecuted) {
  Out o = go([] { statement("DABAS ??"); });
  EXPECT_FALSE(in_order(o.listing, {" DABAS data statement syntax :"}));
  o = go([] { DABAS_EXECUTE(); });
  ASSERT_EQ(o.status, -1);
  EXPECT_TRUE(in_order(o.listing, {"", " DABAS data statement syntax :",
                                   " Purpose : write selected results to database", "  layout 1   : named components",
                                   " Current area", " Examples :",
                                   "   DABAS FN=testdb PA=CYL FS=1-104 HS=2-10 BAS=101 AT=DF", " Help text :"}))
      << joined(o.listing);
  EXPECT_FALSE(in_order(o.console, {"WROTE SECTION      1"}));
  EXPECT_EQ(count_of(standin_log(), "connect_db"), 0);
}

// ---------------------------------------------------------------------------------------
// The public layouts read what the program writes.

TEST_F(DabasTest, PublicLayoutsReadTheRecords) {
  make_model("WALL", 3);
  // Reads section 3 back from the file, so the layout is checked against a stored record and not
  // just against what make_model left in memory.
  GET_DSEC(3, "test");
  dabas_section_cur cur;
  // The record is an array of words, so its bytes are copied into the public struct instead of
  // being read through a cast pointer. The struct must not be larger than the record.
  std::memcpy(&cur, SECTION_CUR().w.data(), sizeof cur);
  // Texts in these layouts are padded with blanks and have no closing null, so the length has to
  // be given when a string is made from them.
  EXPECT_EQ(std::string(cur.part, 8), "WALL    ");
  EXPECT_EQ(cur.kind, 1);
  EXPECT_EQ(cur.f_section, 1);
  EXPECT_EQ(cur.h_section, 3);
  EXPECT_EQ(cur.design_no, 3);
  // make_model sets neither this flag nor the element count checked below, so both show what the
  // program itself puts into a section record.
  EXPECT_EQ(cur.design_flag, -1);
  EXPECT_EQ(cur.thickness, 0.5f);
  EXPECT_EQ(cur.centre[1], 3.0f);
  EXPECT_EQ(cur.centre[2], -2.25f);
  EXPECT_EQ(cur.element_count, 1);
  dabas_design_case_key key;
  std::memcpy(&key, DEPR_ARR()[1].w.data(), sizeof key);
  EXPECT_EQ(std::string(key.key, 16), "OLC2            ");
  EXPECT_EQ(std::string(key.phase_text, 4), "  30");
  EXPECT_EQ(key.kind, 2);
  EXPECT_EQ(key.number, 2);
  EXPECT_EQ(std::string(key.limit_state_text, 4), "SLS ");
  EXPECT_EQ(key.limit_state, 3);
  EXPECT_EQ(key.phase, 30);
  EXPECT_EQ(key.version_letter[0], '*');
  std::memcpy(&key, DEPR_ARR()[0].w.data(), sizeof key);
  // A design case without a wave phase carries -1, as opposed to the 30 of the second case.
  EXPECT_EQ(key.phase, -1);
  EXPECT_EQ(key.limit_state, 1);
}

// ---------------------------------------------------------------------------------------
// End to end: our DataBase.so over SQLite, read back with the sqlite3 command.

TEST_F(DabasTest, ExportIntoSqliteReadsBack) {
  use_sqlite();
  // A part name holding quotes and comment marks is stored as it stands.
  const std::string part = "O'B\"--/*";
  make_model(part, 2);
  Out o = go([] {
    statement("DABAS FN=model.db AT=DF");
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_TRUE(o.errors.empty()) << joined(o.errors);
  // The ids handed back are the row ids.
  EXPECT_TRUE(in_order(o.console, {"Processing      1", "WROTE SECTION      1",
                                   "WROTE SECTIONAL_FORCES_MOMENTS, id=     1", "WROTE SECTIONAL_RESULTS, id=     1",
                                   "WROTE SECTIONAL_FORCES_MOMENTS, id=     2", "WROTE SECTIONAL_RESULTS, id=     2",
                                   "WROTE SECTION      2", "WROTE SECTIONAL_FORCES_MOMENTS, id=     3",
                                   "WROTE SECTIONAL_RESULTS, id=     3", "WROTE SECTIONAL_FORCES_MOMENTS, id=     4",
                                   "WROTE SECTIONAL_RESULTS, id=     4", "WROTE DESIGN_CASE, id=     1",
                                   "WROTE DESIGN_CASE, id=     2"}))
      << joined(o.console);

  EXPECT_EQ(sql("model.db", "SELECT id, export, section, part, fs, hs, thickness, x, y, z FROM section ORDER BY id"),
            (std::vector<std::string>{"1|1|1|" + part + "|1|1|0.5|1.0|1.0|-2.25",
                                      "2|1|2|" + part + "|1|2|0.5|1.0|2.0|-2.25"}));
  // Design cases count from 1 in the database and from 0 in force(): row 4 is section 2, case 2,
  // so n1 is force(2, 1, 0) = 210.5.
  EXPECT_EQ(sql("model.db", "SELECT id, export, section, design_case, n1, n2, n12, m1, m2, m12, v1, v2"
                            " FROM sectional_forces ORDER BY id"),
            (std::vector<std::string>{"1|1|1|1|100.5|101.5|102.5|103.5|104.5|105.5|106.5|107.5",
                                      "2|1|1|2|110.5|111.5|112.5|113.5|114.5|115.5|116.5|117.5",
                                      "3|1|2|1|200.5|201.5|202.5|203.5|204.5|205.5|206.5|207.5",
                                      "4|1|2|2|210.5|211.5|212.5|213.5|214.5|215.5|216.5|217.5"}));
  // The join follows the stored forces id. It proves that each result points to the forces of its
  // own section and design case, not merely that the numbers exist.
  EXPECT_EQ(sql("model.db", "SELECT r.id, r.export, r.section, r.forces, f.section, f.design_case"
                            " FROM sectional_result r JOIN sectional_forces f ON f.id = r.forces ORDER BY r.id"),
            (std::vector<std::string>{"1|1|1|1|1|1", "2|1|1|2|1|2", "3|1|2|3|2|1", "4|1|2|4|2|2"}));
  // quote() makes a missing phase visible as NULL; in list mode it would print as an empty value.
  EXPECT_EQ(sql("model.db", "SELECT id, export, design_case, key, limit_state, quote(phase) FROM design_case"),
            (std::vector<std::string>{"1|1|1|OLC1|ULS|NULL", "2|1|2|OLC2|SLS|30"}));
  // One transaction per export: nothing is left in a journal.
  EXPECT_FALSE(dir.exists("model.db-journal"));
}

// A second export into the same file (INI, a second EXECD) goes into the file this run made;
// the rows carry the number of their export.
TEST_F(DabasTest, SecondExportIntoTheFileThisRunMade) {
  use_sqlite();
  make_model("P", 2);
  Out o = go([] {
    statement("DABAS FN=twice.db");
    statement("DABAS FN=twice.db INI");
    DABAS_EXECUTE();
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_TRUE(o.errors.empty()) << joined(o.errors);
  // Two executions of two records give three exports, not four: the first record of the second
  // execution finds its name still connected and is skipped. Each export writes both sections
  // again.
  EXPECT_EQ(sql("twice.db", "SELECT export, count(*) FROM section GROUP BY export"),
            (std::vector<std::string>{"1|2", "2|2", "3|2"}));
  EXPECT_EQ(sql("twice.db", "SELECT export, count(*), min(id), max(id) FROM sectional_forces GROUP BY export"),
            (std::vector<std::string>{"1|4|1|4", "2|4|5|8", "3|4|9|12"}));
  // Joins on export and section as well as on the id, so a result that pointed into another export
  // would drop out. Three exports of 4 results leave 12.
  EXPECT_EQ(sql("twice.db", "SELECT count(*) FROM sectional_result r JOIN sectional_forces f"
                            " ON f.id = r.forces AND f.export = r.export AND f.section = r.section"),
            std::vector<std::string>{"12"});
  EXPECT_EQ(sql("twice.db", "SELECT export, design_case, key FROM design_case WHERE export = 3"),
            (std::vector<std::string>{"3|1|OLC1", "3|2|OLC2"}));
}

// A file that appears under the name after the statement was read is refused and left as it
// stands; so is a name that cannot be made. The export goes on and logs nothing written.
TEST_F(DabasTest, FileNotMadeByThisRunIsRefused) {
  use_sqlite();
  make_model("P", 1);
  Out o = go([&] {
    statement("DABAS FN=late.db");
    statement("DABAS FN=nofolder/x.db");
    // Written between the statements and the export. The check at the statement saw the name free,
    // so the refusal has to come from the plug-in when it connects.
    dir.write("late.db", "the user's data");
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_EQ(dir.read("late.db"), "the user's data");
  EXPECT_EQ(count_of(o.console, "WROTE"), 0) << joined(o.console);
  EXPECT_TRUE(in_order(o.console, {"Processing      1", "NAME:late.db", "Processing      2", "NAME:nofolder/x.db"}));
  // One line per refused database: the puts that follow a failed connect add no messages of their
  // own.
  ASSERT_EQ(o.errors.size(), 2u) << joined(o.errors);
  EXPECT_EQ(o.errors[0],
            "DataBase.so: database late.db: the file exists and was not made by this run; it is left as it is");
  EXPECT_EQ(o.errors[1], "DataBase.so: database nofolder/x.db: No such file or directory");
}

// A file this run made but someone else changed since is not this run's any more.
TEST_F(DabasTest, FileChangedSinceThisRunLeftItIsRefused) {
  use_sqlite();
  make_model("P", 1);
  Out o = go([] {
    statement("DABAS FN=mine.db");
    statement("DABAS FN=mine.db INI");
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_EQ(sql("mine.db", "SELECT export, count(*) FROM section GROUP BY export"),
            (std::vector<std::string>{"1|1", "2|1"}));
  // Appending to the file leaves it present under the same name but no longer as this run left it.
  // The rows are read back before this, while the file is still intact.
  const std::string changed = dir.read("mine.db") + "more";
  dir.write("mine.db", changed);
  // Of the two records just the INI one connects again, since mine.db is still the name last
  // connected. That is why a single error line is expected.
  o = go([] { DABAS_EXECUTE(); });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_EQ(dir.read("mine.db"), changed);
  EXPECT_EQ(count_of(o.console, "WROTE"), 0) << joined(o.console);
  EXPECT_EQ(o.errors, std::vector<std::string>{
                          "DataBase.so: database mine.db: the file exists and was not made by this run; it is "
                          "left as it is"});
}

// A name is a file name, never an SQLite URI.
TEST_F(DabasTest, NameIsNeverAnUri) {
  use_sqlite();
  make_model("P", 1);
  Out o = go([] {
    // Read as a URI, this name would mean a database uri.db held in memory, and no file would
    // appear. Taken literally, it makes a file whose name is the whole text.
    statement("DABAS FN=file:uri.db?mode=memory");
    DABAS_EXECUTE();
  });
  ASSERT_EQ(o.status, -1) << joined(o.listing);
  EXPECT_TRUE(o.errors.empty()) << joined(o.errors);
  ASSERT_TRUE(dir.exists("file:uri.db?mode=memory"));
  EXPECT_FALSE(dir.exists("uri.db"));
  // The sqlite3 command itself treats a name that starts with "file:" as a URI; the leading "./"
  // keeps it from doing so. One section with two design cases gives the 2 rows.
  EXPECT_EQ(sql("./file:uri.db?mode=memory", "SELECT count(*) FROM sectional_forces"), std::vector<std::string>{"2"});
}

}  // namespace
