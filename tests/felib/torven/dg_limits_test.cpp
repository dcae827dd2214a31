// Limits: the 201st group of the header registry, a text record read into fewer lines than it
// holds, and a file catalogue that outgrows its first area.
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
