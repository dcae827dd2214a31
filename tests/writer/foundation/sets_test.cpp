// Int array set operations, renumbering, look-ups through sorted indices and the hash table.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "writer/foundation/qlhash.h"
#include "writer/foundation/qlintindex.h"

#include "tests/writer/foundation/int_items.h"

namespace {
QLIntArray make(const std::vector<int>& v) {
  QLIntArray a;
  for (int x : v) a.Append(x);
  return a;
}
}  // namespace

TEST(SetOperations, UniqueAndSortedInsertion) {
  QLIntArray a = make({1, 3});
  bool added = true;
  EXPECT_TRUE(a.AddUnique(3, &added));
  EXPECT_FALSE(added);
  EXPECT_TRUE(a.AddUnique(4, &added));
  EXPECT_TRUE(added);
  EXPECT_EQ(items(a), (std::vector<int>{1, 3, 4}));

  QLIntArray s = make({1, 3, 5});
  EXPECT_TRUE(s.InsertSorted(3));
  EXPECT_EQ(items(s), (std::vector<int>{1, 3, 3, 5}));
  QLIntArray u = make({1, 3, 5});
  int index = -9;
  EXPECT_TRUE(u.InsertSortedUnique(3, &added, &index));
  EXPECT_FALSE(added);
  EXPECT_EQ(index, -9);
  EXPECT_TRUE(u.InsertSortedUnique(4, &added, &index));
  EXPECT_TRUE(added);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(items(u), (std::vector<int>{1, 3, 4, 5}));

  QLIntArray full;
  full.Alloc(2, -1, false);
  full.Add(1);
  full.Add(2);
  EXPECT_FALSE(full.InsertSortedNoGrow(0));  // no room: nothing written
  EXPECT_EQ(items(full), (std::vector<int>{1, 2}));
}

TEST(SetOperations, UnionSubtractIntersectAndRemove) {
  // Table of cases: (items, values, expected) per operation.
  struct Case {
    std::vector<int> a, b, want;
    bool result;
  };
  for (const Case& c : {Case{{2, 1, 2, 3}, {2}, {1, 3}, true}, Case{{1, 3}, {2}, {1, 3}, false},
                        Case{{5, 6, 7, 5}, {5, 7, 9}, {6}, true}}) {
    QLIntArray a = make(c.a);
    EXPECT_EQ(a.RemoveValues(make(c.b)), c.result);
    EXPECT_EQ(items(a), c.want);
  }
  QLIntArray r = make({2, 1, 2, 3});
  EXPECT_TRUE(r.RemoveValue(2));
  EXPECT_EQ(items(r), (std::vector<int>{1, 3}));
  EXPECT_FALSE(r.RemoveValue(2));

  QLIntArray i = make({1, 3, 5, 3});
  EXPECT_TRUE(i.Intersect(make({3, 9})));
  EXPECT_EQ(items(i), (std::vector<int>{3, 3}));
  EXPECT_TRUE(i.Intersect(QLIntArray()));
  EXPECT_EQ(i.GetNumItems(), 0);
  QLIntArray s = make({1, 2});
  EXPECT_TRUE(s.Subtract(QLIntArray()));
  EXPECT_EQ(items(s), (std::vector<int>{1, 2}));

  QLIntArray un = make({4, 1});
  EXPECT_TRUE(un.Union(make({1, 7, 4, 7, 2})));
  EXPECT_EQ(items(un), (std::vector<int>{4, 1, 7, 2}));
  // A long union takes the sorted path; the result is the same as one AddUnique per value.
  QLIntArray big_a, big_b, slow;
  for (int k = 0; k < 300; ++k) big_a.Append((k * 37) % 500);
  for (int k = 0; k < 400; ++k) big_b.Append((k * 53) % 700);
  slow = big_a;
  for (int k = 0; k < big_b.GetNumItems(); ++k) slow.AddUnique(big_b[k], nullptr);
  bool any = false;
  EXPECT_TRUE(big_a.AddUnique(big_b, &any));
  EXPECT_TRUE(any);
  EXPECT_EQ(items(big_a), items(slow));
  EXPECT_EQ(big_a.GetNumAllocated(), slow.GetNumAllocated());
}

TEST(SetOperations, UniqueItemsFirstFreeValueRangesAndReverse) {
  QLIntArray a = make({5, 1, 5, 3});
  QLIntArray uniq;
  EXPECT_TRUE(a.GetUniqueItems(&uniq));
  EXPECT_EQ(items(uniq), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(uniq.GetNumAllocated(), 3);

  EXPECT_EQ(make({1, 5, 6, 7, 9}).GetFirstFreeValue(5, true), 8);
  EXPECT_EQ(make({1, 2}).GetFirstFreeValue(5, true), 5);
  EXPECT_EQ(make({7, 6, 8, 10}).GetFirstFreeValue(6, false), 9);
  EXPECT_EQ(make({INT_MAX - 1, INT_MAX}).GetFirstFreeValue(INT_MAX - 1, true), INT_MAX - 1 + 1);

  QLIntArray rr = make({1, 2, 3, 4});
  rr.ReverseRange(1, -1);
  EXPECT_EQ(items(rr), (std::vector<int>{1, 4, 3, 2}));
  rr.Swap(0, 3);
  EXPECT_EQ(items(rr), (std::vector<int>{2, 4, 3, 1}));
  QLIntArray part;
  rr.GetRange(&part, 1, -1);
  EXPECT_EQ(items(part), (std::vector<int>{4, 3, 1}));
  QLIntArray seq;
  EXPECT_TRUE(seq.SetSequence(3, 10));
  EXPECT_EQ(items(seq), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(seq.GetNumAllocated(), 3);
  QLIntArray m = QLMakeIntArray(4, INT_MAX, 6);
  EXPECT_EQ(items(m), (std::vector<int>{4, 6}));
}

TEST(SetOperations, RenumberMapsValuesToConsecutiveNumbers) {
  QLIntArray a = make({7, 3, 7, 10});
  QLIntArray map;
  int new_max = -9;
  ASSERT_TRUE(a.Renumber(-1, &map, &new_max));
  EXPECT_EQ(items(a), (std::vector<int>{1, 0, 1, 2}));
  EXPECT_EQ(new_max, 2);
  ASSERT_EQ(map.GetNumItems(), 11);
  for (int v = 0; v <= 10; ++v) {
    const int want = v == 3 ? 0 : v == 7 ? 1 : v == 10 ? 2 : -1;
    EXPECT_EQ(map[v], want) << v;
  }
  // Items outside 0..iMaxIndex are refused before anything changes, in every build.
  QLIntArray bad = make({1, 12, -2});
  QLIntArray map2 = make({42});
  EXPECT_FALSE(bad.Renumber(5, &map2, &new_max));
  EXPECT_EQ(items(bad), (std::vector<int>{1, 12, -2}));
  EXPECT_EQ(items(map2), (std::vector<int>{42}));
  EXPECT_FALSE(QLIntArray().Renumber(-1, &map2, &new_max));
}

TEST(Lookup, FindsPositionsThroughTheSortedIndex) {
  QLIntArray a = make({30, 10, 20});
  QLIntLookup look(&a);
  EXPECT_EQ(look.Find(10), 1);
  EXPECT_EQ(look.Find(20), 2);
  EXPECT_EQ(look.Find(30), 0);
  EXPECT_EQ(look.Find(15), -1);

  QLIntArray asc = make({1, 2, 3});
  QLIntLookup l2(&asc);
  ASSERT_TRUE(l2.Build());
  EXPECT_EQ(std::vector<int>(l2.GetSortedIndex(), l2.GetSortedIndex() + 3),
            (std::vector<int>{0, 1, 2}));

  QLIntArray none;
  QLIntLookup l3(&none);
  EXPECT_FALSE(l3.Build());
  EXPECT_EQ(l3.Find(1), -1);

  int buffer[3] = {9, 4, 6};
  {
    QLIntLookup lb(buffer, 3);
    EXPECT_EQ(lb.Find(6), 2);
  }
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(buffer[1], 4);  // still ours and unchanged after the look-up is gone
}

TEST(Lookup, IndexArrayDropsItsIndexWhenTheStorageChanges) {
  QLIntIndexArray a;
  a.Alloc(2, -1, false);
  a.Add(5);
  a.Add(3);
  EXPECT_EQ(a.FindIndexed(3), 1);
  ASSERT_NE(a.GetIndices(), nullptr);
  EXPECT_EQ(a.GetIndices()[0], 1);
  EXPECT_EQ(a.GetIndices()[1], 0);
  a.Set(0, 9);
  EXPECT_NE(a.GetIndices(), nullptr);  // old index kept
  a.Append(1);                         // grows the storage
  EXPECT_EQ(a.GetIndices(), nullptr);
  EXPECT_EQ(a.FindIndexed(9), 0);
  EXPECT_EQ(a.FindIndexed(1), 2);

  QLIntIndexArray src;
  src.Alloc(8, 5, false);
  src.Add(3);
  src.Add(1);
  src.Add(2);
  src.BuildIndex();
  QLIntIndexArray copy(src);
  EXPECT_EQ(copy.GetNumItems(), 3);
  EXPECT_EQ(copy.GetNumAllocated(), 8);
  EXPECT_EQ(copy.GetStoredGrowStep(), -1);
  ASSERT_NE(copy.GetIndices(), nullptr);
  EXPECT_EQ(copy.FindIndexedConst(3), 0);
}

TEST(HashTable, BlocksBucketsAndChains) {
  QLIntHashTable t;
  ASSERT_TRUE(t.Init(25000, 100));
  ASSERT_EQ(t.GetNumBlocks(), 3);
  EXPECT_EQ(t.GetBlockSize(0), 10000);
  EXPECT_EQ(t.GetBlockSize(2), 5000);
  ASSERT_TRUE(t.Init(10000, 100));
  EXPECT_EQ(t.GetNumBlocks(), 1);

  QLIntHashTable u;
  ASSERT_TRUE(u.Init(-1, 7));
  EXPECT_EQ(u.GetNumBlocks(), 0);
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(u.AddValue(i));
  EXPECT_EQ(u.GetNumBlocks(), 1);
  ASSERT_TRUE(u.AddValue(10000));
  EXPECT_EQ(u.GetNumBlocks(), 2);

  QLIntHashTable z;
  EXPECT_FALSE(z.Init(10, 0));
  EXPECT_EQ(z.GetHashSize(), 0);

  QLIntHashTable f;
  ASSERT_TRUE(f.Init(10, 5));
  ASSERT_TRUE(f.AddValue(7));
  ASSERT_TRUE(f.AddValue(12));
  QLIntArray v;
  ASSERT_TRUE(f.GetValues(2, &v));
  EXPECT_EQ(items(v), (std::vector<int>{12, 7}));
  // Checked in every build: negative values, buckets outside and entries beyond the limit.
  EXPECT_FALSE(f.AddValue(-3));
  EXPECT_FALSE(f.Add(5, 1));
  EXPECT_FALSE(f.Add(-1, 1));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(f.Add(0, i));
  EXPECT_FALSE(f.Add(0, 99));
  EXPECT_EQ(f.GetNumEntries(), 10);
}

TEST(HashTable, StatisticsAndDistinctValues) {
  QLIntHashTable t;
  ASSERT_TRUE(t.Init(-1, 3));
  for (int k : {1, 4, 7, 10}) t.AddValue(k);
  QLIntArray counts;
  EXPECT_EQ(t.GetStatistics(&counts), 4);
  EXPECT_EQ(items(counts), (std::vector<int>{2, 0, 0, 0, 1}));

  const int in[4] = {7, 2, 7, 12};
  int out[4] = {};
  ASSERT_EQ(QLGetUniqueIntsHashed(in, 4, 0, out), 3);
  EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{12, 2, 7}));
  EXPECT_EQ(QLGetUniqueIntsHashed(in, 0, 0, out), -1);
  const int neg[2] = {3, -4};
  EXPECT_EQ(QLGetUniqueIntsHashed(neg, 2, 0, out), -1);
  // One long bucket (every value a multiple of the hash size 10), added in descending order
  // and with repeats: its values come out ascending and once each.
  std::vector<int> many;
  for (int k = 99; k >= 0; --k) many.push_back(10 * k);
  for (int k = 0; k < 100; k += 3) many.push_back(10 * k);
  std::vector<int> uniq(many.size());
  ASSERT_EQ(QLGetUniqueIntsHashed(many.data(), static_cast<int>(many.size()), 10, uniq.data()), 100);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(uniq[k], 10 * k);
}

TEST(StringHash, RSHashOfGivenStrings) {
  // Worked by hand from the definition h = h*a + c, then a = a*b (a = 63689, b = 378551,
  // all mod 2^32), for "abc":
  //   'a' (97):  h = 0*63689 + 97 = 97;                        a = 63689*378551 = 2634698159
  //   'b' (98):  h = 97*2634698159 + 98 = 2162651057 (mod 2^32); a = 3202212377
  //   'c' (99):  h = 2162651057*3202212377 + 99 = 2969643692 (mod 2^32) = B1012AAC.
  // The lambda is an independent transcription in 64-bit arithmetic for the other strings.
  auto ref = [](const char* s, int n) {
    uint64_t h = 0, a = 63689, b = 378551;
    for (int i = 0; i < n; ++i) {
      h = (h * a + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(s[i])))) &
          0xffffffffULL;
      a = (a * b) & 0xffffffffULL;
    }
    return static_cast<uint32_t>(h);
  };
  EXPECT_EQ(QLHashString("a", 1), 97u);
  EXPECT_EQ(QLHashString("abc", 3), 2969643692u);
  EXPECT_EQ(QLHashString("abc", 3), 0xB1012AACu);
  EXPECT_EQ(QLHashString("", 0), 0u);
  for (const char* s : {"ab", "QL_PT_COLOR", "Node coordinates", "\xe9t\xe9", "\x80\xff"}) {
    const int n = static_cast<int>(std::char_traits<char>::length(s));
    EXPECT_EQ(QLHashString(s, n), ref(s, n)) << s;
  }
  // A byte above 127 counts as negative: "\xff" adds -1, i.e. 0xFFFFFFFF.
  EXPECT_EQ(QLHashString("\xff", 1), 0xFFFFFFFFu);
}
