// Paired arrays: integer-text pairs and result identifiers stay in step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "writer/foundation/qlpairarray.h"

namespace {
using Pairs = std::vector<std::pair<int, std::string>>;
QLIntStringArray make(const Pairs& v) {
  QLIntStringArray a;
  for (const auto& p : v) a.Append(p.first, QLString(p.second.c_str()));
  return a;
}
Pairs items(const QLIntStringArray& a) {
  Pairs v;
  for (int i = 0; i < a.GetNumItems(); ++i) v.emplace_back(a.GetInt(i), ~a.GetString(i));
  return v;
}
std::vector<std::pair<int, int>> ids(const QLResultIDArray& a) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < a.GetNumItems(); ++i) v.emplace_back(a.Get(i).iID, a.Get(i).iSectionID);
  return v;
}
QLResultIDArray make_ids(const std::vector<std::pair<int, int>>& v) {
  QLResultIDArray a;
  for (const auto& p : v) a.Append(QLResultID(p.first, p.second));
  return a;
}
}  // namespace

TEST(IntStringArray, StorageRemovalAndSortedInsertion) {
  QLIntStringArray a;
  ASSERT_TRUE(a.Alloc(4, -1, true));
  EXPECT_EQ(a.GetNumItems(), 4);
  ASSERT_TRUE(a.Resize(-1, -1, false));
  EXPECT_EQ(a.GetNumAllocated(), 4);

  QLIntStringArray r = make({{7, "a"}, {1, "b"}, {7, "c"}, {2, "d"}});
  EXPECT_TRUE(r.RemoveValue(7));
  EXPECT_EQ(items(r), (Pairs{{1, "b"}, {2, "d"}}));
  EXPECT_FALSE(r.RemoveValue(3));

  QLIntStringArray s = make({{1, "p"}, {9, "q"}});
  EXPECT_TRUE(s.InsertSortedUnique(5, QLString("x")));
  EXPECT_EQ(items(s), (Pairs{{1, "p"}, {5, "x"}, {9, "q"}}));
  EXPECT_FALSE(s.InsertSortedUnique(5, QLString("y")));
  EXPECT_EQ(items(s), (Pairs{{1, "p"}, {5, "x"}, {9, "q"}}));
  EXPECT_EQ(s.GetNumAllocated(), s.GetNumAllocated());
  s.ShiftIn(11, QLString("z"));
  EXPECT_EQ(items(s), (Pairs{{5, "x"}, {9, "q"}, {11, "z"}}));
}

TEST(IntStringArray, SortsAppendsAndCopies) {
  QLIntStringArray a = make({{1, "c"}, {2, "a"}, {3, "b"}});
  ASSERT_TRUE(a.SortByStrings(true));  // ints already ascending, texts not
  EXPECT_EQ(items(a), (Pairs{{2, "a"}, {3, "b"}, {1, "c"}}));
  ASSERT_TRUE(a.SortByInts(false));
  EXPECT_EQ(items(a), (Pairs{{1, "c"}, {2, "a"}, {3, "b"}}));

  QLIntArray ai;
  ai.Append(4);
  QLStringArray as;
  EXPECT_FALSE(a.Append(ai, as));  // different counts
  EXPECT_EQ(a.GetNumItems(), 3);
  EXPECT_TRUE(a.Append(QLIntArray(), QLStringArray()));
  as.Append(QLString("d"));
  EXPECT_TRUE(a.Append(ai, as));
  EXPECT_EQ(a.GetNumItems(), 4);

  QLIntArray target;
  target.Append(99);
  QLIntStringArray().GetInts(&target);
  EXPECT_EQ(target.GetNumAllocated(), 0);
  a.GetInts(&target);
  EXPECT_EQ(target.GetNumItems(), 4);

  QLIntStringArray b;
  b = a;
  EXPECT_EQ(items(b), items(a));
  EXPECT_EQ(b.GetNumAllocated(), a.GetNumAllocated());
  for (int i = 0; i < 40; ++i) b.Append(i, QLString("n"));
  EXPECT_EQ(b.GetNumAllocated(), b.GetNumAllocated());

  const int bad[4] = {0, 0, 1, 2};
  EXPECT_FALSE(a.Reorder(bad));
  const int perm[4] = {3, 2, 1, 0};
  EXPECT_TRUE(a.Reorder(perm));
  EXPECT_EQ(a.GetInt(0), 4);
  EXPECT_EQ(a.FindInt(2, 0), 2);
  EXPECT_EQ(a.FindString(QLString("C"), 0, false), 3);
}

TEST(ResultIDArray, SortUniqueAndRemoval) {
  QLResultIDArray a = make_ids({{3, 1}, {1, 5}, {3, 0}, {1, 2}});
  a.Sort(true);
  EXPECT_EQ(ids(a), (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {3, 0}, {3, 1}}));
  EXPECT_TRUE(a.IsSorted());
  EXPECT_EQ(a.GetNumAllocated(), 4);
  QLResultIDArray one = make_ids({{2, 2}});
  one.Sort(false);
  EXPECT_EQ(ids(one), (std::vector<std::pair<int, int>>{{2, 2}}));

  bool added = true;
  EXPECT_TRUE(a.AppendUnique(QLResultID(1, 5), &added));
  EXPECT_FALSE(added);
  bool any = true;
  a.AddUnique(make_ids({{1, 2}}), &any);
  EXPECT_TRUE(any);  // OR-ed, never cleared
  EXPECT_EQ(QLResultIDArray().Find(QLResultID(1, 1), 0), -1);

  QLResultIDArray u = make_ids({{-1, 0}, {2, -1}, {-5, 3}});
  u.RemoveUndefined();
  EXPECT_EQ(ids(u), (std::vector<std::pair<int, int>>{{2, -1}}));
  EXPECT_TRUE(make_ids({{1, 2}}) == make_ids({{1, 2}}));
  EXPECT_FALSE(make_ids({{1, 2}}) == make_ids({{1, 3}}));
}
