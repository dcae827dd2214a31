// String arrays: storage by assignment, searches with case options and prefixes, splitting
// and joining.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlstringarray.h"

namespace {
// A nullptr entry makes a null item, which stays distinct from the item made from "".
QLStringArray stringarrays_make(const std::vector<const char*>& v) {
  QLStringArray a;
  for (const char* s : v) a.Append(QLString(s));
  return a;
}
// Null items come out as "<null>", so an expected list can tell them from empty text.
std::vector<std::string> items(const QLStringArray& a) {
  std::vector<std::string> v;
  for (int i = 0; i < a.GetNumItems(); ++i) v.push_back(a[i].IsNull() ? "<null>" : ~a[i]);
  return v;
}
}  // namespace

TEST(StringArray, StorageAssignmentAndSetAll) {
  QLStringArray a;
  ASSERT_TRUE(a.Alloc(4, -1, false));
  // SetAll works on the allocated slots, not the item count, so it returns 4 while the array still
  // holds no items.
  EXPECT_EQ(a.SetAll(QLString("x")), 4);
  a.Append(QLString("a"));
  EXPECT_TRUE(a.GetData()[3] == "x");  // slots beyond the count were assigned too
  QLStringArray b;
  ASSERT_TRUE(b.Alloc(1, 7, false));
  // Assignment takes over the source's block size and contents, but the target keeps its own grow
  // step.
  b = a;
  EXPECT_EQ(b.GetStoredGrowStep(), 7);
  EXPECT_EQ(b.GetNumAllocated(), 4);
  EXPECT_TRUE(b == a);
  // The copy owns its strings, so this write reaches b alone and the two arrays stop being equal.
  b[0] = QLString("z");
  EXPECT_FALSE(b == a);
  EXPECT_FALSE(stringarrays_make({""}) == stringarrays_make({nullptr}));
  // Resize with -1 always makes a new block of the item count; the grow step is stored then.
  ASSERT_TRUE(a.Resize(-1, 3, false));
  EXPECT_EQ(a.GetNumAllocated(), 1);
  EXPECT_EQ(a.GetStoredGrowStep(), 3);
  ASSERT_TRUE(a.Resize(1, 9, false));  // same size: no new block, the step stays
  EXPECT_EQ(a.GetStoredGrowStep(), 3);
  QLStringArray r = stringarrays_make({"a", "b", "c"});
  // The later items move down by one and the count drops to 2, while the block keeps its three
  // slots.
  r.Remove(0, 1);
  EXPECT_EQ(items(r), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(r.GetData()[2] == "c");  // vacated slot keeps its old text
  int* p = r.GetSortedIndices(true);
  ASSERT_NE(p, nullptr);  // a block of all allocated slots
  delete[] p;
}

TEST(StringArray, SearchesWithCaseAndPosition) {
  EXPECT_EQ(QLStringArray().Find(QLString("a"), 0, true), -1);
  EXPECT_EQ(QLStringArray().FindSubString(QLString("a"), 0, true, nullptr), -1);
  int n = 9;
  // The 9 set before the call proves that the match length is reset to 0 even when there is
  // nothing to search.
  EXPECT_EQ(QLStringArray().FindBestMatch(QLString("a"), &n), -1);
  EXPECT_EQ(n, 0);
  const QLStringArray a = stringarrays_make({"xab", "abc", "abd"});
  // The match counts from the start of each item and ignores case: "abc" and "abd" both share two
  // characters, and the lower index wins. "xab" holds the text too, but not at its start.
  EXPECT_EQ(a.FindBestMatch(QLString("AB"), &n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(a.Find(QLString("ABC"), 0, true), -1);
  EXPECT_EQ(a.Find(QLString("ABC"), 0, false), 1);
  int c = -5;
  // The search begins at item 1, so "xab" is passed over; c receives the character position of the
  // hit inside "abc".
  EXPECT_EQ(a.FindSubString(QLString("b"), 1, true, &c), 1);
  EXPECT_EQ(c, 1);
}

TEST(StringArray, PrefixSearchesOnSortedItems) {
  EXPECT_EQ(QLStringArray().BinarySearch(QLString("a"), -1, 5, 2), -1);
  const QLStringArray s = stringarrays_make({"aa", "ab", "abc", "abd", "b"});
  int hits = 0;
  // Only the first two characters count, so "abz" searches as "ab" and hits items 1 to 3. The
  // result is the first index, and hits gets the number of matches.
  EXPECT_EQ(s.FindRange(QLString("abz"), 2, 0, -1, &hits), 1);
  EXPECT_EQ(hits, 3);
  EXPECT_EQ(s.BinarySearch(QLString("abd"), -1, 0, -1), 3);
  // "ac" would sort between "abd" and "b"; a missing key gives -1, not an insertion point.
  EXPECT_EQ(s.BinarySearch(QLString("ac"), -1, 0, -1), -1);
}

TEST(StringArray, SplitAndJoin) {
  // With keep set, an empty piece between two delimiters survives, but the one after a trailing
  // delimiter is dropped either way. The last row shows blanks around pieces being trimmed.
  struct Case {
    const char* text;
    bool keep;
    std::vector<std::string> want;
  } cases[] = {{"a,,b", false, {"a", "b"}},
               {"a,,b", true, {"a", "", "b"}},
               {"a,", false, {"a"}},
               {"a,", true, {"a"}},
               {" a , b ", false, {"a", "b"}}};
  for (const Case& k : cases) {
    QLStringArray a;
    ASSERT_TRUE(a.Split(QLString(k.text), QLString(","), true, k.keep));
    EXPECT_EQ(items(a), k.want) << k.text;
  }
  QLStringArray q;
  const QLString text("x;\"y;z\"");
  // A delimiter inside quotes does not split, and the quotes themselves are removed from the
  // piece.
  ASSERT_TRUE(q.SplitQuoted(text, ';', true, false));
  EXPECT_EQ(items(q), (std::vector<std::string>{"x", "y;z"}));
  EXPECT_TRUE(text == "x;\"y;z\"");  // the caller's text is untouched

  const QLString empty = QLStringArray().Join(QLString(","));
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(empty == "");
  EXPECT_TRUE(stringarrays_make({"one"}).Join(QLString(",")) == "one");
  EXPECT_TRUE(stringarrays_make({"a", "b", "c"}).Join(QLString(", ")) == "a, b, c");
  QLIntArray w;
  w.Append(4);
  w.Append(0);
  // Width 4 pads "a" to "a...", width 0 leaves "b" as it is, and "c", which has no width entry, is
  // not padded either.
  EXPECT_TRUE(stringarrays_make({"a", "b", "c"}).JoinPadded(w, QLString("|"), '.', true, false) == "a...|b|c");
}

TEST(StringArray, SortUniqueAndKey) {
  QLStringArray a = stringarrays_make({"b", "a", "b", "", "C"});
  // Unique also sorts: the second "b" goes, the empty text comes first, and "C" precedes "a"
  // because capitals have lower character codes.
  ASSERT_TRUE(a.Unique(false));
  EXPECT_EQ(items(a), (std::vector<std::string>{"", "C", "a", "b"}));
  EXPECT_FALSE(QLStringArray().Unique(false));
  EXPECT_TRUE(a.IsSorted());
  // A null string still yields a readable empty C string, not a null pointer.
  EXPECT_STREQ(QLGetStringKey(nullptr, QLString()), "");
  EXPECT_STREQ(QLGetStringKey(nullptr, QLString("k")), "k");
}
