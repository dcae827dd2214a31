// Attaching old OLC-files: several files numbered one after the other, the copy from a PRE
// folder, and every way an old file can be refused.
#include <filesystem>

#include "program/common/olc_elements.h"
#include "program/projectfiles/olc_fixture.h"

namespace olc_test {
namespace {

namespace fs = std::filesystem;
using ktr::GsecRec;

// Both loads are real and take one column each, so k is 2 and a record has 1522 + 8 * 2 = 1538
// words, the length behind the byte offsets in most tests below.
class Attach : public OlcTest {
 protected:
  void SetUp() override {
    OlcTest::SetUp();
    src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, 0, 0, 0}};
  }
  // File of 10 x 10 = 100 sections (part ROOF) and one of 50 (part WALL, superelement 2).
  void make_two() {
    // A width of 200 sets the second row of nodes 200 above the first, so the rows of 100
    // elements, 1-101 and 201-301, do not overlap.
    src.elements_per_se = 100;
    src.width = 200;
    src.shsec_.clear();
    src.add_part("ROOF", 1, 10, 1, 10);
    // The tag goes into the stored forces and displacements, so a value read back shows which of
    // the two files it came from.
    src.tag = 1;
    create("one.olc");
    // The parts of the first file are dropped; otherwise ROOF would be on both files and the
    // attach would be refused.
    src.shsec_.clear();
    src.add_part("WALL", 1, 25, 1, 2, 2);
    src.tag = 2;
    create("two.olc");
    attach({"one.olc", "two.olc"});
  }
  // Starts from a clean state with all units closed, so what is read later comes from the disk.
  // The statements just name the files; opening and checking them is left to OLC_STATUS, which is
  // why errors show up in status() and not here.
  void attach(const std::vector<std::string>& names, const std::string& pre = "") {
    ktr::olc_reset();
    plat::unit_close_all();
    statement("OLCFI INI");
    if (!pre.empty()) statement("OLCFI PRE=" + pre);
    for (const auto& n : names) statement("OLCFI OF=" + n);
  }
  // The captured status is -1 when the attach went through and 1 when it ended in an error stop.
  ktr_test::Captured status() { return run([] { ktr::OLC_STATUS(); }); }
};

TEST_F(Attach, TwoFilesNumberedOneAfterTheOther) {
  make_two();
  const auto before1 = file_bytes("one.olc"), before2 = file_bytes("two.olc");
  auto c = run([] {
    ktr::OLC_STATUS();
    ktr::OlcState& s = ktr::olc();
    EXPECT_EQ(s.sr_olc[0], (std::array<int, 2>{1, 100}));
    EXPECT_EQ(s.sr_olc[1], (std::array<int, 2>{101, 150}));
    EXPECT_EQ(s.total_sections, 150);
    // The second file begins at global number 101, so 120 is its section 120 - 100 = 20. The
    // record itself carries the number within its file.
    ktr::GET_GSEC_SEC(120, "TEST");   // section 20 of the second file
    EXPECT_EQ(s.cur_olc, 2);
    EXPECT_EQ(s.gsec.wi(GsecRec::NUMBER), 20);
    EXPECT_EQ(s.folc[0], force(2, 20, 1, 0));
    // Alternating look-ups switch files each time, and the kept indexes still answer.
    for (int i = 0; i < 3; ++i) {
      int n = 0;
      ktr::GET_GSEC_PFH("ROOF", 3, 4, n, "TEST");
      EXPECT_EQ(s.cur_olc, 1);
      // ROOF has ten H sections to each F: 2 * 10 + 4 = 24.
      EXPECT_EQ(n, 24);
      // Each load column holds 8 forces, so index 9 is the second force of column 2.
      EXPECT_EQ(s.folc[9], force(1, 24, 2, 1));
      std::array<int, 20> nodes{};
      ktr::ELEM_RET(1, 4, nodes);
      EXPECT_EQ(nodes[0], 504);
      ktr::GET_GSEC_PFH("WALL", 25, 2, n, "TEST");
      EXPECT_EQ(s.cur_olc, 2);
      // The number returned counts within the file: 24 * 2 + 2 = 50, where the global number would
      // be 150.
      EXPECT_EQ(n, 50);
      ktr::ELEM_RET(2, 10, nodes);
      // The external node numbers of the test model are 500 times the superelement plus the
      // internal number, here 1000 + 10.
      EXPECT_EQ(nodes[0], 1010);
      int count = 0;
      ktr::NODE_DIS(2, 1011, count);
      EXPECT_EQ(count, 6);
      // A node has 6 displacements per column, so index 6 is the first one of column 2. Node 1011
      // is internal node 11 of superelement 2.
      EXPECT_EQ(s.dolc[6], disp(2, 11, 1, 2, 0));
    }
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" Old OLC-file attached : one.olc", " Old OLC-file attached : two.olc",
                                           " OLC-file name           : one.olc",
                                           " OLC-file name           : two.olc",
                                           " ROOF          1     10      1     10        100",
                                           " WALL          1     25      1      2         50"}))
      << ktr_test::joined(c.lines);
  // Attaching and reading never write to the files.
  plat::unit_close_all();
  EXPECT_EQ(file_bytes("one.olc"), before1);
  EXPECT_EQ(file_bytes("two.olc"), before2);
}

// A switch between attached files opens nothing: each file once opened stays open on a unit
// of its own, so look-ups keep reading a file that was removed from the folder meanwhile.
TEST_F(Attach, FilesStayOpenAcrossSwitches) {
  make_two();
  auto c = run([] {
    ktr::OLC_STATUS();
    int n = 0;
    ktr::GET_GSEC_PFH("WALL", 3, 1, n, "TEST");
    ktr::GET_GSEC_PFH("ROOF", 2, 2, n, "TEST");
    EXPECT_TRUE(plat::unit_is_open(ktr::OLC_PARK_UNIT + 2));   // two.olc, parked
    // With both names gone from the folder, opening either file again by name would fail, so the
    // right answers below can come only from units that are still open.
    fs::remove("one.olc");
    fs::remove("two.olc");
    for (int i = 0; i < 3; ++i) {
      ktr::GET_GSEC_PFH("WALL", 25, 2, n, "TEST");
      EXPECT_EQ(n, 50);
      EXPECT_EQ(ktr::olc().folc[0], force(2, 50, 1, 0));
      ktr::GET_GSEC_PFH("ROOF", 3, 4, n, "TEST");
      EXPECT_EQ(n, 24);
      EXPECT_EQ(ktr::olc().folc[0], force(1, 24, 1, 0));
    }
    // Starting anew closes what the attach kept open.
    EXPECT_TRUE(plat::unit_is_open(ktr::OLC_PARK_UNIT + 2));
    // The last look-up was in ROOF, which leaves one.olc current and two.olc on its parking unit,
    // and the reset has to close that one too.
    ktr::olc_reset();
    EXPECT_FALSE(plat::unit_is_open(ktr::OLC_PARK_UNIT + 2));
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

TEST_F(Attach, CopiedFromThePreFolder) {
  src.add_part("ROOF", 1, 2, 1, 2);
  // The blank in the folder name checks that a quoted PRE value is taken as one word.
  fs::create_directory("store dir");
  create("a.olc");
  plat::unit_close_all();
  fs::rename("a.olc", "store dir/a.olc");
  attach({"a.olc"}, "\"store dir\"");
  auto c = status();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(has_line(c.lines, " OLC result file copied: store dir/a.olc"));
  EXPECT_TRUE(dir.exists("a.olc"));
  // The file in the folder is copied, not moved, and both hold the same bytes afterwards.
  EXPECT_EQ(file_bytes("a.olc"), file_bytes("store dir/a.olc"));
  // A file missing under the folder stops with a clear message.
  attach({"b.olc"}, "\"store dir\"");
  c = status();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c.lines, "  ***ERROR : old OLC file not found: store dir/b.olc")) << ktr_test::joined(c.lines);
}

TEST_F(Attach, MissingFileAndDuplicatePart) {
  attach({"none.olc"});
  auto c = status();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"  ***ERROR : old OLC file not found: none.olc",
                                           "     please check the OLCFI OF= statement(s)"}))
      << ktr_test::joined(c.lines);
  src.add_part("ROOF", 1, 2, 1, 2);
  create("one.olc");
  // A plain copy gives two intact files that both hold ROOF. Each could be attached alone; the
  // clash shows up when the second is added to the first.
  fs::copy_file("one.olc", "two.olc");
  attach({"one.olc", "two.olc"});
  c = status();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" OLC-file name           : two.olc",
                                           " ***ERROR found concerning more than one old OLC-file",
                                           "    two parts have the same name: ROOF",
                                           "    may lead to ambiguous results",
                                           "    hint : merge two files to one file"}))
      << ktr_test::joined(c.lines);
}

TEST_F(Attach, WrongLayoutVersion) {
  src.add_part("ROOF", 1, 2, 1, 2);
  create("old.olc");
  // Byte 0 is header item 1, the layout version, lowered from 11 to 10. Byte 44 is item 12, the
  // leading number of the software version, and a 5 there is reported as prior to 6.1.
  patch_i("old.olc", 0, 10);
  patch_i("old.olc", 44, 5);
  attach({"old.olc"});
  auto c = status();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {
      " ***ERROR found on READ OLC-file                       : old.olc",
      "    OLC-file layout version read                       :  10",
      "    current OLC-file layout version                    :  11",
      "    current OLC-file was created with software version : prior to 6.1",
      "    current program version cannot read this OLC-file"}))
      << ktr_test::joined(c.lines);
}

// One way to spoil a file, with the message line that must name the damage. The lines before and
// after it are the same for all cases and are checked in the loop.
struct Damage {
  const char* what;
  std::function<void()> harm;   // works on "d.olc"
  const char* line3;
};

TEST_F(Attach, DamagedFilesEndInAClearError) {
  // Layout of d.olc: 2 loads (k 2, RECL 1538), 1 part, 4 sections, 4 elements, 10 nodes.
  constexpr long long rb = 4 * 1538;
  // Word w of record r starts at byte (r - 1) * rb + 4 * (w - 1). The intact file has 5 + 1 + 4 +
  // 4 + 10 = 24 records, or 147648 bytes, the size reported when just the section count is
  // changed. In the load table, record 4, a load takes six words with its OLC number third and its
  // first column fifth, so the second load's number is at 24 + 8. The part record is record 6; a
  // first section of 3 would make its four sections end at 6, beyond the 4 stored.
  const std::vector<Damage> cases = {
      {"truncated", [] { fs::resize_file("d.olc", 3 * 1538 * 4); },
       "    file too short for its records, bytes :       18456"},
      {"header only part", [] { fs::resize_file("d.olc", 20); },
       "    file shorter than its header record, bytes :          20"},
      {"absurd section count", [] { patch_i("d.olc", 12, 1 << 30); },
       "    file too short for its records, bytes :      147648"},
      {"negative count", [] { patch_i("d.olc", 40, -5); },
       "    negative count in header item 11 :          -5"},
      {"record length", [] { patch_i("d.olc", 4, 999999); },
       "    record length does not match the OLC columns :      999999"},
      {"columns", [] { patch_i("d.olc", 24, 7); },
       "    number of OLC columns does not match the loads :           7"},
      {"olc number", [] { patch_i("d.olc", 3 * rb + 8, 2000000000); },
       "    load table: OLC number out of range :  2000000000"},
      {"olc column", [] { patch_i("d.olc", 3 * rb + 16, 3); },
       "    load table: OLC column out of range :           3"},
      {"olc number twice", [] { patch_i("d.olc", 3 * rb + 24 + 8, 10); },
       "    load table: OLC number given twice :          10"},
      {"part range", [] { patch_i("d.olc", 5 * rb + 12, 1 << 30); },
       "    part ranges far beyond the section records, part :           1"},
      {"part first section", [] { patch_i("d.olc", 5 * rb + 24, 3); },
       "    part sections outside the section records, part :           1"},
      {"node number", [] { patch_i("d.olc", (5 + 1 + 4 + 4) * rb + 8, 1 << 30); },
       "    node record with external node number :  1073741824"},
  };
  src.add_part("ROOF", 1, 2, 1, 2);
  for (const auto& k : cases) {
    // Each case starts from a new intact file, so damages do not add up and each message belongs
    // to one change.
    create("d.olc");
    plat::unit_close_all();
    k.harm();
    attach({"d.olc"});
    auto c = status();
    EXPECT_EQ(c.status, 1) << k.what;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found on READ OLC-file : d.olc", k.line3,
                                             "    the file is damaged or truncated, or it is not an OLC-file"}))
        << k.what << "\n" << ktr_test::joined(c.lines);
    // Creating stops when a file of that name exists, so the damaged one has to go before the next
    // round.
    fs::remove("d.olc");
  }
  // An element record of a superelement the file does not list.
  create("d.olc");
  plat::unit_close_all();
  // Record 11 is the first element record, and its first word is the superelement. The file's size
  // and counts still agree, so this error comes from ELEM_REC and has a text of its own.
  patch_i("d.olc", (5 + 1 + 4) * rb, 77);
  attach({"d.olc"});
  auto c = status();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in ELEM_REC", "    superelement not found     77"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace olc_test

namespace olc_test {
namespace {

TEST_F(Attach, SectionWrittenByGlobalNumberLandsInItsFile) {
  make_two();
  auto c = run([] {
    ktr::OLC_STATUS();
    ktr::GET_GSEC_SEC(120, "TEST");
    // A change to the record in memory stays there until PUT_GSEC; the next look-up replaces it,
    // so this 5 never reaches the disk.
    ktr::olc().gsec.set_wi(ktr::GsecRec::KIND, 5);
    ktr::GET_GSEC_SEC(7, "TEST");      // file 1 is open again
    ktr::GET_GSEC_SEC(120, "TEST");
    ktr::olc().gsec.set_wi(ktr::GsecRec::KIND, 5);
    ktr::GET_GSEC_SEC(7, "TEST");
    ktr::olc().gsec.set_wi(ktr::GsecRec::KIND, 5);
    // The buffer holds section 7 of the first file. It gets the number within the target file, 120
    // - 100 = 20, before it is stored there.
    ktr::olc().gsec.set_wi(ktr::GsecRec::NUMBER, 20);
    ktr::PUT_GSEC(120, "TEST");        // switches to file 2, section 20
    EXPECT_EQ(ktr::olc().cur_olc, 2);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const auto b = file_bytes("two.olc");
  constexpr long long rb = 4 * 1538;
  // With one part on the file, section n is record n + 6, and its first word is KIND.
  EXPECT_EQ(raw_i(b, (20 + 6 - 1) * rb), 5);
  // Section 7 of the first file keeps its kind of 1, although the 5 was set in its copy in memory
  // while that file was open.
  EXPECT_EQ(raw_i(file_bytes("one.olc"), (7 + 6 - 1) * rb), 1);
}

}  // namespace
}  // namespace olc_test

namespace olc_test {
namespace {

// The source file exists and can be found, so the stop comes from the copying itself and not from
// the check for a missing file.
TEST_F(Attach, FailedCopyFromThePreFolder) {
  src.add_part("ROOF", 1, 2, 1, 2);
  fs::create_directory("store");
  create("a.olc");
  plat::unit_close_all();
  fs::rename("a.olc", "store/a.olc");
  fs::create_directory("a.olc");   // the work folder holds a folder of that name
  attach({"a.olc"}, "store");
  auto c = status();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***Error met when trying to copy: store/a.olc",
                                           "   found in subr. OLCFI_OLD"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace olc_test

#include <random>

namespace olc_test {
namespace {

// Words of the header, load table, superelement list, part records, element and node
// records overwritten with odd values: every attach either works or stops with a report.
TEST_F(Attach, CorruptedWordsNeverCrash) {
  // Two parts with 4 and 3 sections on two superelements, so damage can also hit the list of
  // superelements and the second part record.
  src.add_part("ROOF", 1, 2, 1, 2);
  src.add_part("WALL", 1, 1, 1, 3, 2);
  create("p.olc");
  plat::unit_close_all();
  const auto pristine = file_bytes("p.olc");
  constexpr long long rb = 4 * 1538;
  // Records 1 to 7, and the first element and node records (P 2, S 7, E 7).
  const std::vector<long long> records = {1, 2, 3, 4, 5, 6, 7, 15, 22};
  // Zero, negative numbers, small values that may pass as valid, the true record length and the
  // limits of the 32-bit range, where sums and products of counts would overflow if they were not
  // checked.
  const int32_t odd[] = {0, -1, 1, 2, 7, 1538, 1 << 30, -(1 << 30), 2147483647, -2147483647 - 1};
  // The fixed seed and the plain remainders give the same 150 changes in every run, so a failure
  // can be repeated from the three values printed with it.
  std::mt19937 rng(20261216);
  for (int i = 0; i < 150; ++i) {
    // The whole file is written back each time, so exactly one word differs from the intact file.
    // The temporary stream closes at the end of this statement, before the patch opens the file.
    std::ofstream("p.olc", std::ios::binary).write(pristine.data(), static_cast<std::streamsize>(pristine.size()));
    const long long rec = records[rng() % records.size()];
    const long long word = rng() % 16;
    const int32_t value = odd[rng() % std::size(odd)];
    patch_i("p.olc", (rec - 1) * rb + 4 * word, value);
    attach({"p.olc"});
    auto c = run([] {
      ktr::OLC_STATUS();
      int n = 0;
      ktr::GET_GSEC_PFH("WALL", 1, 3, n, "T");
      std::array<int, 20> nodes{};
      ktr::ELEM_RET(2, 6, nodes);
      int count = 0;
      ktr::NODE_DIS(1, 501, count);
    });
    // A report may come from the attach or from one of the look-ups after it; both end in status
    // 1.
    EXPECT_TRUE(c.status == -1 || c.status == 1) << rec << " " << word << " " << value;
  }
}

}  // namespace
}  // namespace olc_test

namespace olc_test {
namespace {

TEST_F(Attach, AbaqusSourceNameTakenFromRecordThree) {
  // Stands for a model read from an Abaqus result file: it gives the name when the file is created
  // and keeps in learnt the name handed back when the file is attached.
  struct AbaSource : TestSource {
    std::string learnt;
    bool kln_attached() const override { return false; }
    bool aba_attached() const override { return true; }
    std::string aba_name() const override { return "results/cylinder-model-final.odb"; }
    void set_aba_name(std::string_view n) override { learnt = std::string(n); }
  } aba;
  aba.add_part("ROOF", 1, 2, 1, 2);
  ktr::set_olc_model_source(&aba);
  create("a.olc");
  plat::unit_close_all();
  // This source has none of the loads that SetUp gave to src, so there are no force columns and a
  // record is 1522 words long. Record 3 starts after two of them, with ABA and a blank before the
  // 32 characters of the name.
  EXPECT_EQ(std::string(file_bytes("a.olc").data() + 4 * 1522 * 2, 36), "ABA results/cylinder-model-final.odb");
  attach({"a.olc"});
  auto c = status();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::trimmed(aba.learnt), "results/cylinder-mod");   // the first 20 characters
  // The name arrives as a field of fixed length, which is why it is trimmed before the comparison
  // above.
  EXPECT_EQ(aba.learnt.size(), 164u);
  // The source is held by pointer and aba ends with this test, so the fixture's own source is put
  // back.
  ktr::set_olc_model_source(&src);
}

}  // namespace
}  // namespace olc_test
