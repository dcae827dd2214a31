// The shared tables: block-type keywords and type words, the element and cross-section type
// codes, and the step search of the step blocks.
#include <gtest/gtest.h>

#include "writer/blocks/qlmcommon.h"
#include "writer/blocks/qlmtypes.h"

TEST(QlmCommon, BlockTypeKeywordsAndTypeWords) {
  EXPECT_STREQ(QLMBlockTypeKeyword(0), "*NODES");
  EXPECT_STREQ(QLMBlockTypeKeyword(27), "*CROSSECTIONS");
  EXPECT_STREQ(QLMBlockTypeKeyword(35), "*PROPERTIES_NEW");
  EXPECT_STREQ(QLMBlockTypeKeyword(36), "*UNKNOWN");
  for (int t : {-1, 37, 1000}) EXPECT_STREQ(QLMBlockTypeKeyword(t), "*UNKNOWN");
  // Each keyword must lead back to its own type, so no two types may share one.
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t)
    EXPECT_EQ(QLMBlockTypeFromKeyword(QLString(QLMBlockTypeKeyword(t))), t);
  // Keywords are matched with their case.
  EXPECT_EQ(QLMBlockTypeFromKeyword(QLString("*nodes")), QLM_UNKNOWN);
  // A type word is the block type plus 1001, so 1036 is type 35. Words from 1037 to 1500 are legal
  // but unknown and all give 36, while words outside 1001 to 1500 give 500, which marks them as
  // illegal.
  struct {
    int iWord, iType;
  } const kWords[] = {{1001, 0}, {1036, 35}, {1037, 36}, {1500, 36}, {1000, 500}, {1501, 500}, {0, 500}};
  for (const auto& w : kWords) EXPECT_EQ(QLMBlockTypeFromTypeWord(w.iWord), w.iType) << w.iWord;
  EXPECT_EQ(QLMBlockTypeWord(QLM_TESSRADISPLACEMENT), 1032);
}

TEST(QlmCommon, ElementTypeCodes) {
  // Pairs of the API's code and the QLM code. 1 and 17 share the QLM code 0, and codes without a
  // counterpart, negative ones included, give 21.
  const int kFromAPI[][2] = {{1, 0},  {17, 0},  {2, 1},   {3, 2},   {4, 3},   {5, 4},   {6, 5},
                             {19, 6}, {7, 7},   {8, 8},   {9, 9},   {22, 10}, {10, 11}, {11, 12},
                             {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {18, 18}, {20, 19},
                             {21, 20}, {0, 21},  {999, 21}, {-3, 21}, {23, 21}};
  for (const auto& c : kFromAPI) EXPECT_EQ(QLMCommon::ElementTypeFromAPI(c[0]), c[1]) << c[0];
  // Only this direction is free of loss: the API code 17 becomes 0 and would come back as 1.
  for (int t = 0; t <= 20; ++t) EXPECT_EQ(QLMCommon::ElementTypeFromAPI(QLMCommon::ElementTypeToAPI(t)), t);
  EXPECT_EQ(QLMCommon::ElementTypeToAPI(0), 1);
  EXPECT_EQ(QLMCommon::ElementTypeToAPI(6), 19);
  EXPECT_EQ(QLMCommon::ElementTypeToAPI(10), 22);
  // 21 is where the unmapped codes end up, so it has no way back and gives 999 like any code out
  // of range.
  for (int t : {21, 22, 23, -1}) EXPECT_EQ(QLMCommon::ElementTypeToAPI(t), 999);
}

TEST(QlmCommon, CrossSectionTypeCodes) {
  for (int c : {0, 4, 8, -999}) {
    EXPECT_EQ(QLMCommon::CrossSectionTypeToQLM(c), c);
    EXPECT_EQ(QLMCommon::CrossSectionTypeFromQLM(c), c);
  }
  // A code the table does not have becomes -999, which itself passes through unchanged both ways.
  EXPECT_EQ(QLMCommon::CrossSectionTypeToQLM(9), -999);
}

TEST(QlmCommon, FindStepIndex) {
  const int a1[] = {1}, a2[] = {2}, a15[] = {1, 5}, a113[] = {1, 1, 3}, a523[] = {5, 2, 3},
            a1510[] = {1, 5, 10};
  // The index counts from 0 and the listed steps from 1. In {1, 5}, index 3 is step 4, which still
  // belongs to entry 0, and index 4 is step 5, entry 1; anything beyond stays with the last entry.
  // Of equal steps the last one wins, as {1, 1, 3} shows. In the unsorted list the steps 2 and 5
  // are found at their own entries, but step 4, which is not listed, gives -1.
  struct {
    int iIndex;
    const int* p;
    int n;
    int iExpected;
  } const kCases[] = {
      {0, a1, 1, 0},      {9, a1, 1, 0},       {0, a2, 1, -1},       {3, a15, 2, 0},
      {4, a15, 2, 1},     {100, a15, 2, 1},    {0, a113, 3, 1},      {1, a523, 3, 1},
      {3, a523, 3, -1},   {4, a523, 3, 0},     {-1, a1, 1, -1},      {0, nullptr, 0, -1},
      {0, a1, 0, -1},     {3, a1510, 3, 0},    {8, a1510, 3, 1},     {9, a1510, 3, 2},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(QLMCommon::FindStepIndex(c.iIndex, c.p, c.n), c.iExpected) << c.iIndex << " of " << c.n;
}
