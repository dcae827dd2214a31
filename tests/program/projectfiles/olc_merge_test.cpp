// Merging two OLC-files: parts joined by name into their enclosing ranges, loads mapped to
// new columns in OLC-number order, forces of a common OLC summed, shared elements and nodes
// stored once.
#include <cstdio>
#include <filesystem>

#include "program/common/olc_elements.h"
#include "program/projectfiles/olc_fixture.h"

namespace olc_test {
namespace {

namespace fs = std::filesystem;
using ktr::GsecRec;

class Merge : public OlcTest {
 protected:
  // File 1: ROOF F 1-5 H 1-2, OLC 10 and 20 (real). File 2: ROOF F 3-8 H 1-2 and WALL F 1-2
  // on superelement 2, OLC 20 complex, OLC 30 and OLC 5.
  void make_files(float x2 = 0.0f, bool wave_in_first = false) {
    for (const char* f : {"one.olc", "two.olc", "m.olc"}) fs::remove(f);
    src.x_offset = 0.0f;
    src.shsec_.clear();
    src.add_part("ROOF", 1, 5, 1, 2);
    src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, wave_in_first ? 1 : 0, 0, 0}};
    src.tag = 1;
    create("one.olc");
    src.shsec_.clear();
    src.add_part("ROOF", 3, 8, 1, 2);
    src.add_part("WALL", 1, 2, 1, 1, 2);
    src.loads = {{2, 1, 20, wave_in_first ? 0 : 1, 0, 0}, {2, 2, 30, 0, 0, 0}, {2, 3, 5, 0, 0, 0}};
    src.tag = 2;
    src.x_offset = x2;
    create("two.olc");
    plat::unit_close_all();
    patch_i("two.olc", 52, 7);   // written by a program of version 6.4.7
    ktr::olc_reset();
    statement("OLCFI INI");
    statement("OLCFI MF=m.olc OF=one.olc OF=two.olc NAME=CYL VERS=1.0 DATE=1jan-2023 RESP=NN");
  }
  ktr_test::Captured merge() { return run([] { ktr::OLC_STATUS(); }); }
};

TEST_F(Merge, SummedColumnsAndMappedLoads) {
  make_files();
  const auto in1 = file_bytes("one.olc"), in2 = file_bytes("two.olc");
  auto c = run([] {
    ktr::OLC_STATUS();
    ktr::OlcState& s = ktr::olc();
    // OLC numbers 5, 10, 20 (complex), 30 take the columns 1, 2, 3-4, 5.
    EXPECT_EQ(ktr::olc_column(5), 1);
    EXPECT_EQ(ktr::olc_column(10), 2);
    EXPECT_EQ(ktr::olc_column(20), 3);
    EXPECT_EQ(ktr::olc_column(30), 5);
    EXPECT_EQ(ktr::olc_columns(), 5);
    const auto& t = ktr::olc_open_tables();
    EXPECT_EQ(t.lcno_at(3, 1), 2);   // OLC 20's run from the second file
    EXPECT_EQ(t.lcno_at(3, 4), 1);
    EXPECT_EQ(t.lcno_at(2, 6), 2);
    int n = 0;
    // ROOF F 3, H 1: section 5 of file 1 and section 1 of file 2.
    ktr::GET_GSEC_PFH("ROOF", 3, 1, n, "TEST");
    EXPECT_EQ(n, 5);
    for (int q = 0; q < 8; ++q) {
      EXPECT_EQ(s.folc[static_cast<std::size_t>(0 * 8 + q)], force(2, 1, 4, q));
      EXPECT_EQ(s.folc[static_cast<std::size_t>(1 * 8 + q)], force(1, 5, 1, q));
      EXPECT_EQ(s.folc[static_cast<std::size_t>(2 * 8 + q)], force(1, 5, 2, q) + force(2, 1, 1, q));
      EXPECT_EQ(s.folc[static_cast<std::size_t>(3 * 8 + q)], force(2, 1, 2, q));
      EXPECT_EQ(s.folc[static_cast<std::size_t>(4 * 8 + q)], force(2, 1, 3, q));
    }
    // F 1 is the first file's alone: the second file's loads stay zero.
    ktr::GET_GSEC_PFH("ROOF", 1, 2, n, "TEST");
    EXPECT_EQ(s.folc[8], force(1, 2, 1, 0));
    EXPECT_EQ(s.folc[0], 0.0f);
    EXPECT_EQ(s.folc[24], 0.0f);
    ktr::GET_GSEC_PFH("WALL", 2, 1, n, "TEST");
    EXPECT_EQ(n, 18);
    EXPECT_EQ(s.gsec.kind(), 1);
    // A node both files hold, at different positions in them: one record with the
    // displacements of every load.
    int count = 0;
    ktr::NODE_DIS(1, 601, count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(s.dolc[6], disp(1, 101, 1, 1, 0));
    EXPECT_EQ(s.dolc[12], disp(1, 101, 2, 1, 0));
    EXPECT_EQ(s.dolc[18], disp(1, 101, 2, 1, 0, true));
    EXPECT_EQ(s.dolc[24], disp(1, 101, 2, 2, 0));
    EXPECT_EQ(s.dolc[0], disp(1, 101, 2, 3, 0));
    // After the merge a look-up reads the new file, and a reopen uses its record length.
    s.cur_olc = 0;
    ktr::GET_GSEC_SEC(5, "TEST");
    EXPECT_EQ(s.folc[16], force(1, 5, 2, 0) + force(2, 1, 1, 0));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {
      " 1. old OLC-file attached                : one.olc",
      " 2. old OLC-file attached                : two.olc",
      " these two OLC-files will be merged into : m.olc",
      " Part data for one.olc",
      " PART        FS-range    HS-range  NOLC  NSEC  NELM  NNOD",
      " ROOF         1     5     1     2     2    10    10    22",
      " Part data for two.olc",
      " ROOF         3     8     1     2     3    14    14    32",
      " WALL         1     2     1     1     3    14    14    32",
      " Key data for merged OLC-file:m.olc",
      " version No.                   11",
      " record length               1562",
      " number of super-elements       2",
      " number of parts                2",
      " number of sections            18",
      " number of elements            14",
      " number of nodes               32",
      " number of real loads           4",
      " number of wave loads           1"}))
      << ktr_test::joined(c.lines);
  plat::unit_close_all();
  const auto b = file_bytes("m.olc");
  const long long rb = 4 * 1562;
  const int head[14] = {11, 1562, 2, 18, 4, 1, 5, 1115, 2, 14, 32, 6, 4, 7};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(raw_i(b, 4 * k), head[k]) << "item " << k + 1;
  EXPECT_EQ(std::string(b.data() + rb + 48, 3), "CYL");
  EXPECT_EQ(std::string(b.data() + rb + 96, 3), "1.0");
  EXPECT_EQ(raw_i(b, 4 * rb + 4), 2);   // SUPL 1, 2
  // The inputs are unchanged.
  EXPECT_EQ(file_bytes("one.olc"), in1);
  EXPECT_EQ(file_bytes("two.olc"), in2);
}

TEST_F(Merge, AWaveLoadOfTheFirstFileKeepsBothColumns) {
  make_files(0.0f, true);
  auto c = run([] {
    ktr::OLC_STATUS();
    ktr::OlcState& s = ktr::olc();
    EXPECT_EQ(ktr::olc_open_tables().lcno_at(3, 4), 1);
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 3, 1, n, "TEST");
    // OLC 20: real part summed, imaginary part the first file's.
    EXPECT_EQ(s.folc[16], force(1, 5, 2, 0) + force(2, 1, 1, 0));
    EXPECT_EQ(s.folc[24], force(1, 5, 3, 0));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

TEST_F(Merge, ReferencePointsOfACommonSection) {
  make_files(0.0005f);
  EXPECT_EQ(merge().status, -1);
  ktr::olc_reset();
  plat::unit_close_all();
  make_files(0.002f);
  auto c = merge();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found when merging two OLC-files :",
                                           "    different coordinates found for same section",
                                           "    structural part    : ROOF",
                                           "    section FS and HS  :      3     1",
                                           "    coordinates file 1 :        3.000       1.000       0.000",
                                           "    coordinates file 2 :        3.002       1.000       0.000"}))
      << ktr_test::joined(c.lines);
  // The stopped merge left no m.olc, only its temporary file, unfinished: even put in place
  // by hand, no later run attaches it.
  ktr::olc_reset();
  plat::unit_close_all();
  EXPECT_FALSE(dir.exists("m.olc"));
  ASSERT_TRUE(dir.exists("m.olc.new"));
  ASSERT_EQ(std::rename("m.olc.new", "m.olc"), 0);
  statement("OLCFI INI");
  statement("OLCFI OF=m.olc");
  c = merge();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c.lines, "    OLC-file layout version read                       :   0"))
      << ktr_test::joined(c.lines);
}

TEST_F(Merge, AnExistingTargetIsNeverOverwritten) {
  make_files();
  dir.write("m.olc", "keep");
  auto c = merge();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c.lines, " ***ERROR found when trying to open new OLC_file : m.olc")) << ktr_test::joined(c.lines);
  EXPECT_EQ(dir.read("m.olc"), "keep");
  // Nor one of its inputs.
  const auto in1 = file_bytes("one.olc");
  statement("OLCFI INI");
  statement("OLCFI MF=one.olc OF=one.olc OF=two.olc");
  c = merge();
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(file_bytes("one.olc"), in1);
}

TEST_F(Merge, OldFilesRefused) {
  make_files();
  plat::unit_close_all();
  patch_i("one.olc", 0, 10);
  patch_i("one.olc", 44, 5);
  auto c = merge();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found on READ OLC-file    : one.olc",
                                           "    OLC-file layout version read    :  10",
                                           "    current OLC-file layout version :  11",
                                           "    current OLC-file was created with software version : prior to 6.1",
                                           "    current program version cannot read this OLC-file"}))
      << ktr_test::joined(c.lines);
  patch_i("one.olc", 0, 11);
  patch_i("two.olc", 0, 12);
  c = merge();
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"    current OLC-file layout version :  11",
                                           "    current program version cannot read this OLC-file"}));
  EXPECT_FALSE(has_line(c.lines, "    current OLC-file was created with software version : 6.4.7"));
  fs::remove("two.olc");
  c = merge();
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"  ***ERROR : 2. old OLC file not found :", "two.olc",
                                           "    please check the OLCFI statement(s)"}))
      << ktr_test::joined(c.lines);
  fs::resize_file("one.olc", 1000);
  c = merge();
  EXPECT_TRUE(has_line(c.lines, " ***ERROR found on READ OLC-file : one.olc")) << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("m.olc"));
}

// File 1: ROOF F 1-2, H 1, OLC 10. File 2: ROOF F 2-3, H 1-2, no loads and no section
// generated. The joined part spans F 1-3, H 1-2; F 1, H 2 lies in neither file's ranges.
TEST_F(Merge, LocationsThatOnlyOneFileOrNoFileDefines) {
  src.add_part("ROOF", 1, 2, 1, 1);
  src.loads = {{1, 1, 10, 0, 0, 0}};
  create("one.olc");
  src.shsec_.clear();
  src.add_part("ROOF", 2, 3, 1, 2);
  src.loads.clear();
  src.skip_generation = true;
  create("two.olc");
  plat::unit_close_all();
  ktr::olc_reset();
  statement("OLCFI INI");
  statement("OLCFI MF=m.olc OF=one.olc OF=two.olc");
  auto c = run([] {
    ktr::OLC_STATUS();
    ktr::OlcState& s = ktr::olc();
    EXPECT_EQ(ktr::olc_columns(), 1);          // the second file adds no column
    EXPECT_EQ(ktr::olc_column(10), 1);
    EXPECT_EQ(s.total_sections, 6);
    int n = 0;
    // Present in both, defined in the first only: the first file's data and forces.
    ktr::GET_GSEC_PFH("ROOF", 2, 1, n, "TEST");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.gsec.kind(), 1);
    EXPECT_EQ(s.gsec.wi(GsecRec::FSEC), 2);
    for (int q = 0; q < 8; ++q) EXPECT_EQ(s.folc[static_cast<std::size_t>(q)], force(1, 2, 1, q));
    // In neither file's ranges, and in the second file's alone (undefined there): blank.
    for (const auto& fh : {std::array<int, 2>{1, 2}, std::array<int, 2>{3, 2}}) {
      s.folc[0] = -1.0f;
      ktr::GET_GSEC_PFH("ROOF", fh[0], fh[1], n, "TEST");
      EXPECT_EQ(s.gsec.kind(), 0);
      EXPECT_EQ(s.gsec.wi(GsecRec::SESET), -1);
      EXPECT_EQ(s.gsec.wi(GsecRec::FSEC), 0);
      EXPECT_EQ(s.folc[0], 0.0f);
    }
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" number of sections             6", " number of real loads           1",
                                           " number of wave loads           0"}))
      << ktr_test::joined(c.lines);
}

// An OLC number that a load table gives twice would map two rows, one of them complex, onto
// one merged column and write beyond it: such a file is refused before any column is copied.
TEST_F(Merge, AnOlcNumberGivenTwiceIsADamagedFile) {
  make_files();
  plat::unit_close_all();
  const long long rb = 4 * 1538;
  patch_i("one.olc", 3 * rb + 24 + 8, 10);   // row 2: OLC 20 becomes a second OLC 10
  patch_i("one.olc", 3 * rb + 12, 1);        // row 1 complex, its columns 1 and 2
  auto c = merge();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found on READ OLC-file : one.olc",
                                           "    load table: OLC number given twice :          10",
                                           "    the file is damaged or truncated, or it is not an OLC-file"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("m.olc"));
}

}  // namespace
}  // namespace olc_test

#include <random>

namespace olc_test {
namespace {

// Odd words in either input: every merge either completes or stops with a report, and the
// inputs are never written.
TEST_F(Merge, CorruptedInputsNeverCrash) {
  make_files();
  plat::unit_close_all();
  const auto p1 = file_bytes("one.olc"), p2 = file_bytes("two.olc");
  const int32_t odd[] = {0, -1, 1, 3, 20, 1 << 30, -(1 << 30), 2147483647};
  std::mt19937 rng(1216);
  for (int i = 0; i < 100; ++i) {
    std::ofstream("one.olc", std::ios::binary).write(p1.data(), static_cast<std::streamsize>(p1.size()));
    std::ofstream("two.olc", std::ios::binary).write(p2.data(), static_cast<std::streamsize>(p2.size()));
    fs::remove("m.olc");
    const bool first = rng() % 2 == 0;
    const long long rb = 4 * (first ? 1538 : 1554);
    const long long rec = 1 + rng() % (first ? 40 : 60);
    patch_i(first ? "one.olc" : "two.olc", (rec - 1) * rb + 4 * (rng() % 30), odd[rng() % std::size(odd)]);
    const auto in = file_bytes(first ? "one.olc" : "two.olc");
    ktr::olc_reset();
    statement("OLCFI INI");
    statement("OLCFI MF=m.olc OF=one.olc OF=two.olc");
    auto c = merge();
    EXPECT_TRUE(c.status == -1 || c.status == 1);
    EXPECT_EQ(file_bytes(first ? "one.olc" : "two.olc"), in);
  }
}

}  // namespace
}  // namespace olc_test
