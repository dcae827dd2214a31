// Limits: the 201st group of the header registry, a text record read into fewer lines than it
// holds, and a file catalogue that outgrows its first area.
#include <algorithm>
#include <fstream>

#include "tests/felib/torven/dg_fixture.h"

namespace dgt {
namespace {

TEST_F(DgTest, TheHeaderRegistryHoldsTwoHundredGroups) {
  ASSERT_EQ(open73(1, "many.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN");
  i32 itab[3] = {4, 0, 0}, st = 0;
  int made = 0;
  for (int g = 1; g <= 210 && st >= 0; ++g) {
    std::string name = "UG" + std::to_string(g);
    drevel::PTAB73(name, itab, 1, st);
    if (st >= 0) ++made;
  }
  EXPECT_EQ(st, -7334) << joined();
  EXPECT_EQ(drevel::rb().ngroup, 200);
  EXPECT_LE(made, 200);
  EXPECT_EQ(drevel::trim_right(drevel::status_text(7334, 60)), "Maximum number of pointer table headers exceeded.");
}

TEST_F(DgTest, TextRecordReadIntoFewerLinesThanItHolds) {
  ASSERT_EQ(open73(1, "t.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN");
  std::string lines;
  for (int l = 1; l <= 3; ++l) {
    std::string t = "text line " + std::to_string(l);
    t.resize(20, ' ');
    lines += t;
  }
  i32 key = 2, st = 0;
  drevel::PTXT73("TDELEM", &key, 1, "NAME", 1, lines.data(), 20, 3, st);
  ASSERT_EQ(st, 0) << joined();
  char cname[8];
  std::vector<char> text(2 * 20 + 20, '#');
  i32 nname = 0, nlin = 0;
  drevel::GTXT73("TDELEM", &key, 1, cname, 8, nname, 2, text.data(), 20, nlin, st);
  EXPECT_EQ(st, 0) << joined();
  EXPECT_EQ(nlin, 2);
  EXPECT_EQ(std::string(text.data(), 20), std::string("text line 1").append(9, ' '));
  EXPECT_EQ(std::string(text.data() + 20, 20), std::string("text line 2").append(9, ' '));
  EXPECT_EQ(std::string(text.data() + 40, 20), std::string(20, '#'));   // nothing past MAXLIN lines
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// More superelements than the first catalogue area holds: the catalogue continues in a new
// area and every superelement is found again after a reopen.
TEST_F(DgTest, TheCatalogueGrowsPastItsFirstArea) {
  ASSERT_EQ(open73(1, "cat.KLN", "NEW"), "EMPTY");
  i32 ierr = 0;
  constexpr int N = 400;
  for (int sup = 1; sup <= N; ++sup) {
    ASSERT_EQ(put("IDENT", {5, static_cast<float>(sup), 1, 2, 3}), 0) << sup << joined();
    drevel::PSEL73(sup, ierr);
    ASSERT_EQ(ierr, 0) << sup << joined();
    drevel::RSEL73(ierr);
  }
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  {
    std::ifstream in(path("cat.KLN"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("IEXT    "), std::string::npos);   // the catalogue went on elsewhere
  }
  ASSERT_EQ(open73(1, "cat.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  std::vector<i32> found;
  for (int n = 0; n < N + 5; ++n) {
    i32 isup = 1;
    drevel::GSEL73(isup, ierr);
    if (ierr != 0) break;
    found.push_back(isup);
  }
  EXPECT_EQ(ierr, 7301) << joined();
  ASSERT_EQ(found.size(), static_cast<std::size_t>(N));
  for (int k = 0; k < N; ++k) EXPECT_EQ(found[static_cast<std::size_t>(k)], k + 1);
  i32 isup = 333;
  drevel::CSEL73(isup, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  std::vector<float> r;
  EXPECT_EQ(get("IDENT", {1}, r), 0);
  EXPECT_EQ(r[1], 333.0f);
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// A key past the most entries a pointer table may have (2147300000) is refused with -7335
// before the table grows: in memory (a temporary table), on the file (a sized one), and for
// the product of the sizes of a two- or three-key table. Smaller keys still go in after it.
TEST_F(DgTest, AKeyPastThePointerTableLimitIsRefused) {
  ASSERT_EQ(open73(1, "keys.KLN", "NEW"), "EMPTY");
  i32 st = 0;
  i32 sized[3] = {4, 0, 0};
  drevel::PTAB73("UFIXED", sized, 1, st);
  ASSERT_EQ(st, 0) << joined();
  i32 two[3] = {-1, 0, 0};
  drevel::PTAB73("UTWO", two, 2, st);
  ASSERT_GE(st, 0) << joined();
  i32 three[3] = {-1, 0, 0};
  drevel::PTAB73("UTHREE", three, 3, st);
  ASSERT_GE(st, 0) << joined();
  const float near31 = 2147483520.0f;   // 2^31 - 128
  struct Case {
    const char* group;
    std::vector<float> rec;
  } cases[] = {
      {"UNEW", {4, near31, 1, 2}},          // unknown group: a temporary one-key table
      {"UFIXED", {4, near31, 1, 2}},        // one key, table on the file
      {"UFIXED", {4, 2147300100.0f, 1, 2}},
      {"UTWO", {4, 50000, 50000, 1}},       // 2.5e9 entries once completed
      {"UTWO", {4, 3e9f, 1, 1}},            // a key rounded past 32 bits
      {"UTHREE", {4, 2000, 2000, 1000}},    // 4e9
  };
  for (const Case& c : cases) {
    lines.clear();
    EXPECT_EQ(put(c.group, c.rec), -7335) << c.group << " " << c.rec[1] << joined();
    EXPECT_TRUE(has("     Maximum reference value exceeded. IDGR:")) << joined();
    EXPECT_TRUE(has(" *** ERROR RETURN FROM PRES73, ERROR FLAG = -7335")) << joined();
  }
  // Nothing grew: the tables take the next ordinary keys, the sized one at its own size.
  EXPECT_EQ(put("UNEW", {4, 3, 1, 2}), 0) << joined();
  EXPECT_EQ(put("UFIXED", {4, 2, 1, 2}), 0) << joined();
  EXPECT_EQ(put("UTWO", {4, 7, 9, 1}), 0) << joined();
  EXPECT_EQ(put("UTHREE", {4, 2, 3, 4}), 0) << joined();
  i32 ind = 0, nref = 0, irec = 0;
  drevel::IDGW73("UNEW", ind, nref, irec, st);
  ASSERT_GT(ind, 0);
  EXPECT_EQ(drevel::hw(drevel::slot_of(ind))[drevel::NWTAB], 3);
  drevel::IDGW73("UFIXED", ind, nref, irec, st);
  ASSERT_GT(ind, 0);
  EXPECT_EQ(drevel::hw(drevel::slot_of(ind))[drevel::NWALL], 4);
  EXPECT_LT(fs::file_size(path("keys.KLN")), std::uintmax_t{1} << 24);
  // The table routine keeps the same limit for one key as for the product of two or three.
  i32 huge1[3] = {2147483647, 0, 0};
  drevel::PTAB73("UHUGE", huge1, 1, st);
  EXPECT_EQ(st, -7335) << joined();
  drevel::PTAB73("UFIXED", huge1, 1, st);
  EXPECT_EQ(st, -7335) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  EXPECT_GE(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  ASSERT_EQ(open73(1, "keys.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 1;
  drevel::CSEL73(isup, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  std::vector<float> r;
  EXPECT_EQ(get("UNEW", {3}, r), 0) << joined();
  EXPECT_EQ(get("UTWO", {7, 9}, r), 0) << joined();
  EXPECT_EQ(get("UTHREE", {2, 3, 4}, r), 0) << joined();
}

// Lines of the MD-file trace that one PSEL73 call prints for its catalogue reads.
int catalogue_reads(const std::vector<std::string>& lines) {
  int n = 0;
  for (const auto& l : lines) n += l.find("LEAVING MARS02") != std::string::npos;
  return n;
}

// PSEL73 enters each superelement at the catalogue's end without walking the catalogue again:
// the reads of one call do not grow with the superelements already there. A superelement
// stored again replaces its entry; a reopened file and a second output file are walked anew.
TEST_F(DgTest, StoringASuperelementReadsNoMoreOfTheCatalogueAsItGrows) {
  ASSERT_EQ(open73(1, "cat.KLN", "NEW"), "EMPTY");
  ASSERT_EQ(open73(2, "other.KLN", "NEW"), "EMPTY");
  i32 ierr = 0;
  auto store = [&](i32 unit, i32 sup) {
    both_bases(unit, "TORVEN", 1);
    EXPECT_EQ(put("IDENT", {5, static_cast<float>(sup), static_cast<float>(unit), 2, 3}), 0) << sup << joined();
    lines.clear();
    drevel::dhs().IPSWMD = 1;
    drevel::PSEL73(sup, ierr);
    drevel::dhs().IPSWMD = 0;
    const int reads = catalogue_reads(lines);
    i32 rst = 0;
    drevel::RSEL73(rst);
    return reads;
  };
  std::vector<int> reads;
  for (i32 sup = 1; sup <= 300; ++sup) {
    reads.push_back(store(1, sup));
    ASSERT_GE(ierr, 0) << sup << joined();
    if (sup % 50 == 0) store(2, sup);   // the other file in between
  }
  // Each call reads its few records; before, the 300th read the whole catalogue.
  EXPECT_LE(*std::max_element(reads.begin() + 10, reads.end()), reads[10] + 6)
      << reads[10] << " " << reads.back();
  for (i32 sup : {7, 300}) {
    store(1, sup);
    EXPECT_EQ(ierr, 7342) << sup << joined();   // stored again: its entry is replaced
  }
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  ASSERT_EQ(open73(1, "cat.KLN", "OLD"), "RESULTS") << joined();
  for (i32 sup = 301; sup <= 320; ++sup) {
    store(1, sup);
    ASSERT_EQ(ierr, 0) << sup << joined();
  }
  store(1, 5);
  EXPECT_EQ(ierr, 7342) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  ASSERT_EQ(open73(1, "cat.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  std::vector<i32> found;
  for (int n = 0; n < 400; ++n) {
    i32 isup = 1;
    drevel::GSEL73(isup, ierr);
    if (ierr != 0) break;
    found.push_back(isup);
  }
  EXPECT_EQ(ierr, 7301) << joined();
  ASSERT_EQ(found.size(), 320u);
  for (int k = 0; k < 320; ++k) EXPECT_EQ(found[static_cast<std::size_t>(k)], k + 1);
  for (i32 sup : {5, 7, 250, 300, 320}) {
    i32 isup = sup;
    drevel::CSEL73(isup, ierr);
    ASSERT_EQ(ierr, 0) << sup << joined();
    std::vector<float> r;
    ASSERT_EQ(get("IDENT", {1}, r), 0) << sup << joined();
    EXPECT_EQ(r[1], static_cast<float>(sup));
    EXPECT_EQ(r[2], 1.0f);
  }
}

}  // namespace
}  // namespace dgt
