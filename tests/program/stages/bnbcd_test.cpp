// BNBCD_ADD and BNBCD_REM: E16.8 fields and their rounding, merged records and release marks
// (a release is fixed to free), new and repeated nodes, every record read, and the stops on a
// BC-file that cannot be read or does not hold support records of the model.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "stage_fixture.h"

using namespace ktr;

namespace {

class BcFileTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    YQ_MODEL().NNOD = 100;
    // Nodes 5, 7 and 9 supported: codes X Y Z, marks 1.
    EQ_SYS().BNBCD = {5, 3, 1, 1, 1, 1, 1, 1, 7, 3, 2, 0, 1, 1, 1, 1, 9, 3, 1, 1, 1, 1, 1, 1};
    BCNF() = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  }

  static std::string e16(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%16.8E", v);
    return b;
  }
  // A record as the interface files write it: all values in E16.8.
  static std::string card(int node, int cx, int cy, int cz) {
    return "BNBCD   " + e16(node) + e16(6) + e16(cx) + e16(cy) + "\n" + "        " + e16(cz) + e16(0) + e16(0) + e16(0) + "\n";
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
  std::vector<int32_t> record(int r) const {
    const auto& b = EQ_SYS().BNBCD;
    return std::vector<int32_t>(b.begin() + BNBCD_WORDS * (r - 1), b.begin() + BNBCD_WORDS * r);
  }
  ktr_test::Captured add(const std::string& name, int& changed) {
    return run([&] { BNBCD_ADD(name + std::string(164 - name.size(), ' '), changed); });
  }
};

TEST_F(BcFileTest, MergedRecordsAndReleaseMarks) {
  write("bc1.txt", card(5, 0, 1, -1) +    // X and Z released (fixed to free), Y kept
                       card(7, 1, 1, 1) +  // 2 -> 1 stays fixed, 0 -> 1 fixed anew: no release
                       card(12, 1, 0, 1) + card(12, 0, 0, 1) +   // a new node listed twice: one record
                       card(9, 0, 1, 1) + card(9, 1, 1, 1));     // the last listing wins: no release
  int changed = 7;
  auto c = add("bc1.txt", changed);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(changed, -1);
  ASSERT_EQ(EQ_SYS().records(), 4);
  EXPECT_EQ(record(1), (std::vector<int32_t>{5, 6, 0, 1, -1, -1, 1, -1}));
  EXPECT_EQ(record(2), (std::vector<int32_t>{7, 6, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(record(3), (std::vector<int32_t>{9, 6, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(record(4), (std::vector<int32_t>{12, 6, 0, 0, 1, 1, 1, 1}));
  // The support forces of the old records stay; the new record's start at zero.
  EXPECT_EQ(BCNF(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));

  // A release in the last listing of a node counts against its codes before the file.
  write("bc2.txt", card(9, 1, 1, 1) + card(9, 0, 1, 1));
  c = add("bc2.txt", changed);
  EXPECT_EQ(changed, -1);
  EXPECT_EQ(record(3), (std::vector<int32_t>{9, 6, 0, 1, 1, -1, 1, 1}));
  // Records the file does not list keep their marks; a file without records changes nothing.
  EXPECT_EQ(record(1), (std::vector<int32_t>{5, 6, 0, 1, -1, -1, 1, -1}));
  write("empty.txt", "");
  const std::vector<int32_t> before = EQ_SYS().BNBCD;
  c = add("empty.txt", changed);
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(EQ_SYS().BNBCD, before);
}

TEST_F(BcFileTest, FieldsAreE16Point8Rounded) {
  // Halves away from zero; a field without a point has 8 implied decimals; a blank field is 0;
  // a value beyond the 32-bit range is the smallest integer.
  struct Case {
    std::string field;
    int32_t code;
  } cases[] = {{"  1.49999999E+00", 1}, {"             2.5", 3},  {"            -2.5", -3},
               {"               1", 0}, {"       100000000", 1},   {"                ", 0},
               {"   1.00000000E12", std::numeric_limits<int32_t>::min()}, {"        1.5D+00 ", 2}};
  for (const Case& k : cases) {
    EQ_SYS().BNBCD = {5, 3, 1, 1, 1, 1, 1, 1};
    write("f.txt", "BNBCD   " + e16(5) + e16(3) + k.field + e16(1) + "\n        " + e16(1) + "\n");
    int changed = 0;
    auto c = add("f.txt", changed);
    ASSERT_EQ(c.status, -1) << k.field << ktr_test::joined(c.lines);
    EXPECT_EQ(record(1)[2], k.code) << k.field;
  }
}

TEST_F(BcFileTest, EveryRecordIsRead) {
  // More than 10,000 records: all of them merged.
  YQ_MODEL().NNOD = 20000;
  std::string text;
  for (int n = 1; n <= 10001; ++n) text += card(n + 100, 1, 1, 0);
  write("many.txt", text);
  int changed = 0;
  auto c = add("many.txt", changed);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(EQ_SYS().records(), 3 + 10001);
  EXPECT_EQ(record(3 + 10001)[0], 10101);
  EXPECT_EQ(BCNF().size(), 3u * (3 + 10001));
}

TEST_F(BcFileTest, FilesThatCannotBeMerged) {
  const std::string check = "   please check the file or contact program responsible";
  struct Case {
    const char* what;
    std::string text;   // empty: no file of that name
    std::vector<std::string> lines;
  } cases[] = {
      {"missing", "", {" ***ERROR when opening BC-file : missing", "   open status (IOSTAT) : 103", check}},
      {"ident", card(5, 1, 1, 1) + "BNBCX   1\n        1\n",
       {" ***ERROR found when reading BC-file ident", "   identifier field not equal BNBCD BNBCX", check}},
      {"eof", card(5, 1, 1, 1) + "BNBCD   " + e16(5) + "\n",
       {" ***ERROR found when reading BC-file eof", "   end of file met for 2. BNBCD line", check}},
      {"blank", "BNBCD   " + e16(5) + "\n  X     " + e16(1) + "\n",
       {" ***ERROR found when reading BC-file blank", "   identifier field not equal blank   X", check}},
      {"text", "BNBCD   " + e16(5) + e16(3) + "      one       \n        \n",
       {" ***ERROR found when reading BC-file text",
        "   BNBCD record No. 1, line 1, field 3 is not a finite number: one", check}},
      {"huge", card(5, 1, 1, 1) + "BNBCD   " + e16(6) + e16(3) + e16(1) + e16(1) + "\n         1.0E+400\n",
       {" ***ERROR found when reading BC-file huge",
        "   BNBCD record No. 2, line 2, field 1 is not a finite number: 1.0E+400", check}},
      {"zero", card(0, 1, 1, 1),
       {" ***ERROR found when reading BC-file zero",
        "   BNBCD record No. 1: node No. 0 is not a node of the FE model (1 - 100)", check}},
      {"outside", card(5, 1, 1, 1) + card(101, 1, 1, 1),
       {" ***ERROR found when reading BC-file outside",
        "   BNBCD record No. 2: node No. 101 is not a node of the FE model (1 - 100)", check}},
  };
  for (const Case& k : cases) {
    if (!k.text.empty()) write(k.what, k.text);
    const std::vector<int32_t> before = EQ_SYS().BNBCD;
    int changed = 0;
    auto c = add(k.what, changed);
    EXPECT_EQ(c.status, 1) << k.what;
    EXPECT_TRUE(listed(c, k.lines)) << k.what << "\n" << ktr_test::joined(c.lines);
    EXPECT_TRUE(listed(c, {" Kestrun execution finished due to found error"})) << k.what;
    EXPECT_EQ(EQ_SYS().BNBCD, before) << k.what;   // nothing merged from a bad file
  }
  // A folder of that name is no BC-file.
  ASSERT_EQ(::mkdir("folder", 0700), 0);
  int changed = 0;
  auto c = add("folder", changed);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR when opening BC-file : folder"}));
}

TEST_F(BcFileTest, RemMarksTheFirstRecordOfEachListedNode) {
  EQ_SYS().BNBCD = {5, 3, 1, 1, 1, 1, 1, 1, 5, 3, 1, 1, 1, 1, 1, 1, 9, 3, 1, 1, 1, 1, 1, 1};
  write("rem.txt", card(5, 0, 0, 0) + card(9, 0, 0, 0) + card(50, 0, 0, 0));
  auto c = run([&] { BNBCD_REM("rem.txt"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(record(1), (std::vector<int32_t>{5, 3, 1, 1, 1, -1, 1, 1}));
  EXPECT_EQ(record(2), (std::vector<int32_t>{5, 3, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(record(3), (std::vector<int32_t>{9, 3, 1, 1, 1, -1, 1, 1}));
  EXPECT_TRUE(listed(c, {"", " BNBCD status changed for    2 nodes"})) << ktr_test::joined(c.lines);
}

}  // namespace
