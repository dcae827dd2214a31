// MRES73 and the writers of interface files: the selection options, a base copied to card
// files of both forms, long records of every kind moved in pieces, the same unit refused,
// KLFMV2's file kinds and KLFMOV's groups and failures.
#include <cstring>

#include "tests/felib/access/access_fixture.h"

namespace acc {
namespace {

constexpr int OUT = 42;

class MresTest : public AccessTest {
 public:
  // A base with a hierarchy part, nodes, a double group and long records of kinds 0 and 3.
  void make_base() {
    std::string k = cards("IDENT", {1, 1, 0, 0}) + cards("HIERARCH", {8, 1, 1, 0, 1, 1, 1, 0});
    k += cards("HSUPTRAN", {18, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    k += cards("IEND", {1, 0, 0, 0});
    k += cards("IDENT", {1, 1, 0, 0});
    k += cards("GNODE", {101, 1, 6, 0});
    k += cards("RSUPTRAN", {-4, 201, 1, 24.16});
    k += cards("FORMAT24", {2, 24.16, 0, 0});
    k += cards("RSUPTRAN", {6, 1, 1.0 / 3, 2.0 / 3, 1e-20, 7}, 24);
    k += cards("FORMAT16", {2, 16.8, 0, 0}, 24);
    k += cards("RDRESREF", long_record(3000));
    std::vector<double> el = long_record(2001);
    el.erase(el.begin());   // kind 3: no length word on the cards
    el[0] = 5;
    el[1] = 1;
    k += cards("GELMNT1", el);
    k += cards("IEND", {0, 0, 0, 0});
    write_file("m.KLF", k);
    ASSERT_EQ(convert("m", "m.KLN"), 0) << printed();
  }
  static std::vector<double> long_record(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i + 1;
    v[0] = n;
    v[1] = 1;
    return v;
  }
  // MRES73 from the KLN into a new card file; the status.
  i32 copy_out(const std::string& name, bool formatted, i32 iopt) {
    EXPECT_EQ(open_kln("m.KLN"), 0);
    open_card_out(OUT, name, formatted);
    i32 st = 0;
    drevel::MRES73(iopt, st);
    close_card_out(OUT);
    close_bases();
    return st;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(MresTest, OptionsSelectTheHierarchyGroups) {
  make_base();
  struct {
    i32 iopt;
    bool hier, model;
  } cases[] = {{0, true, true}, {1, false, true}, {2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iopt);
    std::string name = "o" + std::to_string(c.iopt) + ".KLF";
    ASSERT_EQ(copy_out(name, true, c.iopt), 0) << joined();
    std::string f = read_file(name);
    EXPECT_EQ(f.find("HIERARCH") != std::string::npos, c.hier);
    EXPECT_EQ(f.find("HSUPTRAN") != std::string::npos, c.hier);
    EXPECT_EQ(f.find("GNODE") != std::string::npos, c.model);
    EXPECT_EQ(count(f, "IEND"), 1);
    EXPECT_NE(f.find("IEND                1.00"), std::string::npos);
    if (c.model) {
      // The double group between its FORMAT24 card and a FORMAT16 card.
      std::size_t f24 = f.find("FORMAT24"), r = f.find("RSUPTRAN", f24), f16 = f.find("FORMAT16", r);
      EXPECT_NE(f24, std::string::npos);
      EXPECT_NE(f16, std::string::npos);
      EXPECT_NE(f.find("3.3333333333333331E-01", r), std::string::npos);
    }
  }
}

TEST_F(MresTest, LongRecordsOfEveryKindMoveInPiecesBothWays) {
  make_base();
  // Through MRES73 with the closing IEND card of KLFMV2 (any extension but ".KLF" and ".FEM").
  ASSERT_EQ(open_kln("m.KLN"), 0);
  i32 mst = 0;
  drevel::KLFMV2(OUT, prefix(), "all", ".TXT", mst);
  ASSERT_EQ(mst, 0);
  drevel::KLFMV2(OUT, prefix(), "all", ".KLU", mst);
  ASSERT_EQ(mst, 0);
  close_bases();
  fs::rename(path("all.TXT"), path("all.KLF"));
  // An unformatted file starts with its record size.
  std::string u = read_file("all.KLU");
  EXPECT_EQ(u.substr(4, 8), "IRECSIZE");
  float rs[2];
  std::memcpy(rs, u.data() + 12, 8);
  EXPECT_EQ(rs[1], 1024.0f);
  for (const char* kind : {"KLF", "KLU"}) {
    SCOPED_TRACE(kind);
    close_bases();
    fs::remove(path("back.KLN"));
    ASSERT_EQ(convert("all", "back.KLN", kind), 0) << printed();
    ASSERT_EQ(open_kln("back.KLN"), 0);
    std::vector<float> r;
    ASSERT_EQ(get("RDRESREF", {1}, r, 4000), 0);
    ASSERT_EQ(r.size(), 3000u);
    for (int i = 2; i < 3000; ++i) ASSERT_EQ(r[static_cast<std::size_t>(i)], i + 1.0f) << i;
    ASSERT_EQ(get("GELMNT1", {1}, r, 4000), 0);
    ASSERT_EQ(r.size(), 2001u);
    for (int i = 3; i < 2001; ++i) ASSERT_EQ(r[static_cast<std::size_t>(i)], i + 1.0f) << i;
    double d[8];
    i32 nw = 0, key = 1, st = 0;
    drevel::GRES73_D("RSUPTRAN", nw, &key, 1, d, 8, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(d[2], 1.0 / 3);
    EXPECT_EQ(d[4], 1e-20);
  }
}

TEST_F(MresTest, TwoBasesOnOneUnitAreRefused) {
  make_base();
  ASSERT_EQ(open_kln("m.KLN"), 0);
  i32 a = 1, b = 1, st = 0;
  drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, st);
  lines.clear();
  drevel::MRES73(0, st);
  EXPECT_EQ(st, 7308);
  EXPECT_TRUE(has(" *** Impossible file type for operation.")) << joined();
  EXPECT_TRUE(has("     Input  file:TORVEN      Unit   1"));
  EXPECT_TRUE(has("     Output file:TORVEN      Unit   1"));
  EXPECT_TRUE(has(" *** ERROR RETURN FROM MRES73, ERROR FLAG =  7308"));
}

TEST_F(MresTest, Klfmv2FileKindsAndKlfmovGroups) {
  make_base();
  ASSERT_EQ(open_kln("m.KLN"), 0);
  i32 st = 0;
  // A KLU file is written unformatted and reads back.
  drevel::KLFMV2(OUT, prefix(), "mv", ".KLU", st);
  EXPECT_EQ(st, 0) << printed();
  EXPECT_EQ(read_file("mv.KLU").substr(4, 8), "IRECSIZE");
  // An existing file is kept as ".bak"; a file that cannot be made gives -1.
  drevel::KLFMV2(OUT, prefix(), "mv", ".KLU", st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fs::exists(path("mv.KLU.bak")));
  drevel::KLFMV2(OUT, prefix() + "nofolder/", "mv", ".KLF", st);
  EXPECT_EQ(st, -1);
  // Every group, the hierarchy ones too, without restriction.
  open_card_out(OUT, "all.FEM", true);
  drevel::KLFMOV(nullptr, 0, 1, st);
  EXPECT_EQ(st, 0);
  close_card_out(OUT);
  close_bases();
  EXPECT_NE(read_file("all.FEM").find("HIERARCH"), std::string::npos);
  EXPECT_FALSE(printed_has("Data type BNLOAD"));   // no load groups, no line for them
  fs::remove(path("back.KLN"));
  ASSERT_EQ(convert("mv", "back.KLN", "KLU"), 0) << printed();
  ASSERT_EQ(open_kln("back.KLN"), 0);
  std::vector<float> r;
  EXPECT_EQ(get("RDRESREF", {1}, r, 4000), 0);
  EXPECT_EQ(r.size(), 3000u);
}

TEST_F(MresTest, AFailedWriteEndsTheCopyWithItsReport) {
  make_base();
  ASSERT_EQ(open_kln("m.KLN"), 0);
  write_file("ro.KLF", "");
  open_card_out(OUT, "ro.KLF", true, true);
  i32 st = 0;
  const std::string groups[1] = {"MODL"};
  drevel::KLFMOV(groups, 1, 1, st);
  EXPECT_EQ(st, -7316);
  EXPECT_TRUE(printed_has("ERROR RETURN FROM PRES73 WITH STATUS ****")) << printed();
  EXPECT_TRUE(printed_has("Error writing to formatted results file.")) << printed();
  EXPECT_TRUE(has("     Error writing to formatted results file.")) << joined();
  close_card_out(OUT);
}

}  // namespace
}  // namespace acc
