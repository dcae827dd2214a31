// The value lists of the plot file: find-or-append keys and labels, ascending levels within a
// tolerance, and the packing of block names.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/plotfiles/plot_lists.h"

using namespace ktr;

namespace {

std::array<char, 8> key(const char (&s)[9]) {
  std::array<char, 8> k{};
  for (int i = 0; i < 8; ++i) k[static_cast<std::size_t>(i)] = s[i];
  return k;
}

TEST(PlotLists, KeysAreFoundOrAppendedByteForByte) {
  std::vector<std::array<char, 8>> list;
  EXPECT_EQ(PLOT_KEY_ADD(list, key("B500    ")), 1);
  EXPECT_EQ(PLOT_KEY_ADD(list, key("B500    ")), 1);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(PLOT_KEY_ADD(list, key("b500    ")), 2);   // case counts
  EXPECT_EQ(PLOT_KEY_ADD(list, key("B500   X")), 3);   // so does the last byte
  EXPECT_EQ(PLOT_KEY_ADD(list, key("b500    ")), 2);
  EXPECT_EQ(list.size(), 3u);

  std::vector<std::int64_t> ids;
  EXPECT_EQ(PLOT_ID_ADD(ids, std::int64_t{1} << 40), 1);
  EXPECT_EQ(PLOT_ID_ADD(ids, 7), 2);
  EXPECT_EQ(PLOT_ID_ADD(ids, std::int64_t{1} << 40), 1);
}

TEST(PlotLists, LabelsCompareTheirFirstLCharacters) {
  std::vector<std::string> list;
  EXPECT_EQ(PLOT_LABEL_ADD(list, "C35", 10), 1);
  EXPECT_EQ(PLOT_LABEL_ADD(list, "C35       ", 10), 1);   // blank-padded to 10
  EXPECT_EQ(PLOT_LABEL_ADD(list, "C35       tail", 10), 1);
  EXPECT_EQ(PLOT_LABEL_ADD(list, "C35      X", 10), 2);
  EXPECT_EQ(list[1], "C35      X");
  std::vector<std::string> none;
  EXPECT_EQ(PLOT_LABEL_ADD(none, "A", 0), 1);
  EXPECT_EQ(PLOT_LABEL_ADD(none, "B", 0), 1);
  EXPECT_EQ(PLOT_LABEL_ADD(none, "C", -3), 1);
  EXPECT_EQ(none.size(), 1u);
}

TEST(PlotLists, LevelsStayAscendingAndApart) {
  struct Step {
    float value, tol;
    std::vector<float> after;
  };
  std::vector<float> levels = {0.0f};
  int n = 1;
  const std::vector<Step> steps = {
      {5.0f, 10.0f, {0.0f}},                       // within the tolerance
      {10.0f, 10.0f, {0.0f, 10.0f}},               // a difference equal to it is not
      {7.0f, 2.0f, {0.0f, 7.0f, 10.0f}},           // in front of the first greater level
      {-3.0f, 2.0f, {-3.0f, 0.0f, 7.0f, 10.0f}},   // below the first
      {12.5f, 2.0f, {-3.0f, 0.0f, 7.0f, 10.0f, 12.5f}},
      {7.0f, 0.0f, {-3.0f, 0.0f, 7.0f, 7.0f, 10.0f, 12.5f}},   // tol 0: equal values again
  };
  for (const Step& s : steps) {
    PLOT_LEVEL_ADD(n, s.value, s.tol, levels);
    ASSERT_EQ(n, static_cast<int>(s.after.size())) << s.value;
    EXPECT_EQ(std::vector<float>(levels.begin(), levels.begin() + n), s.after) << s.value;
  }
  // An empty list takes the value whatever the tolerance; a full array grows.
  std::vector<float> empty;
  int m = 0;
  PLOT_LEVEL_ADD(m, 4.0f, 1.0e9f, empty);
  ASSERT_EQ(m, 1);
  EXPECT_EQ(empty[0], 4.0f);
  std::vector<float> tight = {1.0f, 2.0f};
  int k = 2;
  PLOT_LEVEL_ADD(k, 1.5f, 0.1f, tight);
  ASSERT_EQ(k, 3);
  EXPECT_EQ(std::vector<float>(tight.begin(), tight.begin() + 3), (std::vector<float>{1.0f, 1.5f, 2.0f}));
}

TEST(PlotLists, NamesArePackedInPlace) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A B C   ", "ABC     "}, {"        ", "        "}, {"ABCDEFGH", "ABCDEFGH"},
      {"  \t12 ", "\t12   "}, {"", ""}, {"     317", "317     "}};
  for (const auto& [in, out] : cases) EXPECT_EQ(PLOT_NAME_PACK(std::string_view(in)), out) << in;
}

}  // namespace
