// Sorting functions, index sorts and binary searches over plain buffers.
//
// Where the order of equal keys matters, the results are compared with a literal,
// deliberately naive transcription of the quicksort steps (recursing into both parts, as the
// algorithm is stated) written here in the test, and with permutations worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "writer/foundation/qlsort.h"
#include "writer/foundation/qlsorter.h"

namespace {

// Reference: sorter quicksort over keys[idx[i]] (index sort) with the middle element as pivot.
template <class T>
struct RefIndexSort {
  const std::vector<T>& k;
  std::vector<int>& ix;
  bool gt(const T& a, const T& b) const { return a > b; }
  bool lt(const T& a, const T& b) const { return a < b; }
  void insertion(int lo, int hi) {
    for (int m = lo + 1; m <= hi; ++m) {
      int v = ix[m];
      int j = m - 1;
      while (j >= lo && gt(k[ix[j]], k[v])) {
        ix[j + 1] = ix[j];
        --j;
      }
      ix[j + 1] = v;
    }
  }
  int partition(int lo, int hi) {
    T pivot = k[ix[(lo + hi) / 2]];
    int i = lo - 1, j = hi + 1;
    while (true) {
      do --j;
      while (gt(k[ix[j]], pivot));
      do ++i;
      while (lt(k[ix[i]], pivot));
      if (i >= j) return j;
      std::swap(ix[i], ix[j]);
    }
  }
  void quick(int lo, int hi) {
    if (lo >= hi) return;
    if (hi - lo < 32) return insertion(lo, hi);
    int p = partition(lo, hi);
    if (lo < p) quick(lo, p);
    if (p + 1 < hi) quick(p + 1, hi);
  }
};

template <class T>
std::vector<int> ref_index_sort(const std::vector<T>& keys) {
  std::vector<int> ix(keys.size());
  for (size_t i = 0; i < ix.size(); ++i) ix[i] = static_cast<int>(i);
  RefIndexSort<T> r{keys, ix};
  r.quick(0, static_cast<int>(keys.size()) - 1);
  return ix;
}

// The direct sort is the index sort's permutation applied to the keys.
template <class T>
std::vector<T> ref_direct_sort(const std::vector<T>& keys) {
  std::vector<T> d = keys;
  struct {
    std::vector<T>& d;
    void insertion(int lo, int hi) {
      for (int m = lo + 1; m <= hi; ++m) {
        T v = d[m];
        int j = m - 1;
        while (j >= lo && d[j] > v) {
          d[j + 1] = d[j];
          --j;
        }
        d[j + 1] = v;
      }
    }
    void quick(int lo, int hi) {
      if (lo >= hi) return;
      if (hi - lo < 32) return insertion(lo, hi);
      T pivot = d[(lo + hi) / 2];
      int i = lo - 1, j = hi + 1, p;
      while (true) {
        do --j;
        while (d[j] > pivot);
        do ++i;
        while (d[i] < pivot);
        if (i >= j) {
          p = j;
          break;
        }
        std::swap(d[i], d[j]);
      }
      if (lo < p) quick(lo, p);
      if (p + 1 < hi) quick(p + 1, hi);
    }
  } r{d};
  r.quick(0, static_cast<int>(d.size()) - 1);
  return d;
}

std::vector<int> identity(int n) {
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = i;
  return v;
}

std::vector<int> index_sort(const std::vector<int>& keys) {
  std::vector<int> ix(keys.size(), -7);
  QLSortIndices(keys.data(), ix.data(), static_cast<int>(keys.size()));
  return ix;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(IndexSort, SmallCasesWorkedByHand) {
  EXPECT_EQ(index_sort({30, 10, 20}), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(index_sort({4}), (std::vector<int>{0}));
  std::vector<int> untouched = {-7, -7};
  const int keys[2] = {2, 1};
  QLSortIndices(keys, untouched.data(), 0);
  EXPECT_EQ(untouched, (std::vector<int>{-7, -7}));
}

TEST(IndexSort, EqualKeysByHand) {
  // Up to 32 items: insertion only, equal keys keep their order.
  EXPECT_EQ(index_sort(std::vector<int>(32, 5)), identity(32));
  // 33 items: one partition around the middle exchanges (0,32), (1,31) ... (15,17) and stops
  // with i = j = 16; the two parts are then already in order: fully reversed.
  std::vector<int> rev33 = identity(33);
  std::reverse(rev33.begin(), rev33.end());
  EXPECT_EQ(index_sort(std::vector<int>(33, 5)), rev33);
  // 34 items: exchanges (0,33) ... (16,17), split after 16: reversed as well.
  std::vector<int> rev34 = identity(34);
  std::reverse(rev34.begin(), rev34.end());
  EXPECT_EQ(index_sort(std::vector<int>(34, 5)), rev34);
}

TEST(IndexSort, EqualKeysMatchTheStatedSteps) {
  std::mt19937 rng(7);
  for (int n : {65, 200, 1000, 4097}) {
    std::vector<int> all_equal(n, 3);
    EXPECT_EQ(index_sort(all_equal), ref_index_sort(all_equal)) << n;
    std::vector<int> few(n);
    for (int& v : few) v = static_cast<int>(rng() % 4);
    EXPECT_EQ(index_sort(few), ref_index_sort(few)) << n;
    std::vector<int> organ(n);
    for (int i = 0; i < n; ++i) organ[i] = std::min(i, n - 1 - i) / 3;
    EXPECT_EQ(index_sort(organ), ref_index_sort(organ)) << n;
  }
  const std::vector<int> p = index_sort(std::vector<int>(1000, 1));
  std::vector<int> sorted = p;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, identity(1000));  // a permutation of 0..999
}

TEST(IndexSort, FloatAndDoubleKeysWithSignedZeroAndNaN) {
  std::mt19937 rng(11);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> keys(300);
  for (float& v : keys) {
    const int r = static_cast<int>(rng() % 6);
    v = r == 0 ? 0.0f : r == 1 ? -0.0f : r == 2 ? nan : static_cast<float>(rng() % 5) - 2.0f;
  }
  std::vector<int> ix(keys.size());
  QLSortIndices(keys.data(), ix.data(), static_cast<int>(keys.size()));
  EXPECT_EQ(ix, ref_index_sort(keys));

  std::vector<double> dkeys(keys.begin(), keys.end());
  std::vector<int> dix(dkeys.size());
  QLSortIndices(dkeys.data(), dix.data(), static_cast<int>(dkeys.size()));
  EXPECT_EQ(dix, ref_index_sort(dkeys));
}

TEST(DirectSort, FloatsKeepTheStatedPlaceOfMinusZeroAndNaN) {
  // Within 32 items -0.0 and 0.0 compare equal and keep their order.
  std::vector<float> small = {0.0f, -0.0f, 1.0f, -0.0f};
  QLSortFloats(small.data(), 4);
  EXPECT_TRUE(same_bits(small[0], 0.0f));
  EXPECT_TRUE(same_bits(small[1], -0.0f));
  EXPECT_TRUE(same_bits(small[2], -0.0f));

  std::mt19937 rng(3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int n : {33, 100, 5000}) {
    std::vector<float> keys(n);
    for (float& v : keys) {
      const int r = static_cast<int>(rng() % 8);
      v = r == 0 ? 0.0f : r == 1 ? -0.0f : r == 2 ? nan : static_cast<float>(rng() % 50);
    }
    std::vector<float> got = keys;
    QLSortFloats(got.data(), n);
    const std::vector<float> want = ref_direct_sort(keys);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(same_bits(got[i], want[i])) << n << " at " << i;
  }
}

TEST(DirectSort, IntsDoublesAndInt64sOnTypicalInputs) {
  std::mt19937 rng(5);
  for (int n : {0, 1, 2, 31, 32, 33, 1000, 20000}) {
    std::vector<int> shapes[4];
    for (int i = 0; i < n; ++i) {
      shapes[0].push_back(i);
      shapes[1].push_back(n - i);
      shapes[2].push_back(std::min(i, n - i));
      shapes[3].push_back(static_cast<int>(rng() % 100) - 50);
    }
    for (auto& v : shapes) {
      std::vector<int> want = v;
      std::sort(want.begin(), want.end());
      std::vector<int> got = v;
      QLSortInts(got.data(), n);
      EXPECT_EQ(got, want);
      std::vector<double> dv(v.begin(), v.end());
      QLSortDoubles(dv.data(), n);
      EXPECT_TRUE(std::is_sorted(dv.begin(), dv.end()));
      std::vector<int64_t> lv(v.begin(), v.end());
      for (auto& x : lv) x *= 10000000000LL;
      QLSortInt64s(lv.data(), n);
      EXPECT_TRUE(std::is_sorted(lv.begin(), lv.end()));
    }
  }
  std::vector<int> untouched = {3, 1};
  QLSortInts(untouched.data(), -1);
  EXPECT_EQ(untouched, (std::vector<int>{3, 1}));
}

TEST(DirectSort, InsertionAndBubbleSortsAreStable) {
  std::vector<int> a = {5, 2, 9, 2, 1};
  QLInsertionSortInts(a.data(), 5);
  EXPECT_EQ(a, (std::vector<int>{1, 2, 2, 5, 9}));
  std::vector<int> b = {5, 2, 9, 2, 1};
  QLBubbleSortInts(b.data(), 5);
  EXPECT_EQ(b, a);
  std::vector<float> f = {0.0f, -1.0f, -0.0f};
  QLBubbleSortFloats(f.data(), 3);
  EXPECT_TRUE(same_bits(f[1], 0.0f) && same_bits(f[2], -0.0f));
  std::vector<float> g = {-0.0f, 2.0f, 0.0f, -3.0f};
  QLInsertionSortFloats(g.data(), 4);
  EXPECT_TRUE(same_bits(g[1], -0.0f) && same_bits(g[2], 0.0f));
}

TEST(DirectSort, SorterMemberOperationsRunTheSameSteps) {
  std::vector<int> keys(500);
  std::mt19937 rng(9);
  for (int& k : keys) k = static_cast<int>(rng() % 7);
  std::vector<int> ix = identity(500);
  QLSorterInt s;
  s.SortIndices(keys.data(), ix.data(), 500);
  EXPECT_EQ(ix, ref_index_sort(keys));
  EXPECT_EQ(s.m_piIndices, nullptr);
  EXPECT_EQ(s.m_pKeys, nullptr);
}

TEST(BinarySearch, PositionsAndInsertionPositions) {
  const int a[4] = {1, 3, 5, 7};
  struct Case {
    int v, found, ins;
  } cases[] = {{5, 2, 2}, {4, -1, 2}, {9, -1, 4}, {0, -1, 0}, {1, 0, 0}, {7, 3, 3}, {6, -1, 3}};
  for (const Case& c : cases) {
    int ins = -9;
    EXPECT_EQ(QLBinarySearch(a, c.v, 0, 3, &ins), c.found) << c.v;
    EXPECT_EQ(ins, c.ins) << c.v;
    const float fa[4] = {1, 3, 5, 7};
    int fins = -9;
    EXPECT_EQ(QLBinarySearch(fa, static_cast<float>(c.v), 0, 3, &fins), c.found);
    EXPECT_EQ(fins, c.ins);
    const double da[4] = {1, 3, 5, 7};
    int dins = -9;
    EXPECT_EQ(QLBinarySearch(da, static_cast<double>(c.v), 0, 3, &dins), c.found);
    EXPECT_EQ(dins, c.ins);
  }
  int ins = -9;
  EXPECT_EQ(QLBinarySearch(a, 5, 2, 1, &ins), -1);  // empty range
  EXPECT_EQ(ins, 2);
  EXPECT_EQ(QLBinarySearch(static_cast<const int*>(nullptr), 5, 0, 3, &ins), -1);
  EXPECT_EQ(ins, 0);
  // Indexed: keys 30, 10, 20 through their index sort 1, 2, 0.
  const int keys[3] = {30, 10, 20};
  const int idx[3] = {1, 2, 0};
  EXPECT_EQ(QLBinarySearchIndexed(keys, idx, 20, 0, 2, &ins), 1);
  ins = -9;
  EXPECT_EQ(QLBinarySearchIndexed(keys, nullptr, 20, 0, 2, &ins), -1);
  EXPECT_EQ(ins, -9);
  int values[2] = {20, 30};
  EXPECT_TRUE(QLConvertIDsToIndices(keys, idx, 3, values, 2));
  EXPECT_EQ(values[0], 2);
  EXPECT_EQ(values[1], 0);
  int missing[2] = {20, 25};
  EXPECT_FALSE(QLConvertIDsToIndices(keys, idx, 3, missing, 2));
  EXPECT_EQ(missing[0], 2);
  EXPECT_EQ(missing[1], 25);
}

TEST(SortedLists, InsertUniqueRunsAndSmallSearches) {
  int list[4] = {1, 5, 9, 0};
  EXPECT_TRUE(QLInsertIntoSortedList(list, 6, 3, 4, true));
  EXPECT_EQ(std::vector<int>(list, list + 4), (std::vector<int>{1, 5, 6, 9}));
  EXPECT_FALSE(QLInsertIntoSortedList(list, 2, 4, 4, false));  // full
  int list2[4] = {1, 5, 9, 0};
  EXPECT_FALSE(QLInsertIntoSortedList(list2, 5, 3, 4, true));

  const int uns[5] = {1, 3, 2, 5, 4};
  int n = -1;
  EXPECT_FALSE(QLIsSorted(uns, 5, &n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(QLIsSorted(uns, 5, nullptr));
  EXPECT_TRUE(QLIsSorted(uns, 1, &n));
  EXPECT_EQ(n, 0);

  const int u[4] = {5, 1, 5, 3};
  int out[4] = {};
  EXPECT_EQ(QLGetSortedUniqueInts(u, 4, out), 3);
  EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{1, 3, 5}));
  std::vector<int> many(450);
  for (int i = 0; i < 450; ++i) many[i] = (i * 7919) % 450;
  std::vector<int> many_out(450);
  EXPECT_EQ(QLGetSortedUniqueInts(many.data(), 450, many_out.data()), 450);
  EXPECT_EQ(many_out, identity(450));
  EXPECT_EQ(QLGetSortedUniqueInts(u, 4, nullptr), 3);

  const int runs_in[4] = {4, 4, 6, 4};
  QLValueRun runs[4];
  ASSERT_EQ(QLGetValueRuns(runs_in, 4, runs), 3);
  EXPECT_EQ(runs[0].iValue, 4);
  EXPECT_EQ(runs[0].iLast, 1);
  EXPECT_EQ(runs[1].iFirst, 2);
  EXPECT_EQ(runs[1].iLast, 2);
  EXPECT_EQ(runs[2].iFirst, 3);
  EXPECT_EQ(runs[2].iLast, 3);
  const int ridx[4] = {0, 1, 3, 2};
  ASSERT_EQ(QLGetValueRunsIndexed(runs_in, ridx, 4, runs), 2);
  EXPECT_EQ(runs[0].iLast, 2);

  const int sorted[5] = {1, 1, 2, 4, 4};
  EXPECT_EQ(QLGetUniqueFromSorted(sorted, 5, nullptr), 3);

  const int loop[3] = {1, 2, 3};
  EXPECT_EQ(QLFindCyclicPair(3, 1, loop, 3), 2);
  EXPECT_EQ(QLFindCyclicPair(2, 1, loop, 3), 0);
  EXPECT_EQ(QLFindCyclicPair(4, 1, loop, 3), -1);
  const int occ[3] = {2, 5, 2};
  EXPECT_EQ(QLFindNthOccurrence(occ, 3, 2, 1), 0);
  EXPECT_EQ(QLFindNthOccurrence(occ, 3, 2, 2), 2);
  EXPECT_EQ(QLFindNthOccurrence(occ, 3, 2, 3), -1);
  EXPECT_EQ(QLFindNthOccurrence(occ, 3, 2, 0), -1);
  EXPECT_EQ(QLFindNthOccurrence("a,b,c", 5, ',', 2), 3);

  int ix[3];
  const int keys[3] = {1, 2, 3};
  ASSERT_TRUE(QLMakeSortIndices(keys, ix, 3));
  EXPECT_EQ(std::vector<int>(ix, ix + 3), identity(3));
  EXPECT_FALSE(QLMakeSortIndices(keys, ix, 0));
}

#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltypes.h"
#include "writer/foundation/qlvector.h"

TEST(KeyedSorts, StringsCoordinatesAndVectors) {
  QLString s[5] = {QLString("b"), QLString("a"), QLString(""), QLString("B"), QLString()};
  QLSortStrings(s, 5);
  EXPECT_TRUE(s[0].IsEmpty() && s[1].IsEmpty());  // empty and null strings first
  EXPECT_TRUE(s[2] == "B");                       // upper case before lower case
  EXPECT_TRUE(s[3] == "a");
  EXPECT_TRUE(s[4] == "b");
  QLString keys[3] = {QLString("pear"), QLString("apple"), QLString("fig")};
  int ix[3];
  QLSortIndices(keys, ix, 3);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{1, 2, 0}));

  const QLIntCoord2D c[3] = {QLIntCoord2D(1, 5), QLIntCoord2D(2, 0), QLIntCoord2D(1, 2)};
  QLSortIndices(c, ix, 3, true);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{2, 0, 1}));
  QLSortIndices(c, ix, 3, false);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{1, 2, 0}));

  const QLVector v[3] = {QLVector(0, 2, 1), QLVector(0, 1, 1), QLVector(5, 0, 0)};
  const int xyz[3] = {0, 1, 2};
  QLSortIndices(v, ix, 3, xyz);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{1, 0, 2}));
  const int zxy[3] = {2, 0, 1};
  QLSortIndices(v, ix, 3, zxy);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{2, 1, 0}));
  QLSorterVector sv;
  sv.SetSortOrder(2, 0, 1);
  EXPECT_TRUE(sv.IsLess(QLVector(0, 1, 0), QLVector(0, 2, 0)));  // differ only in y
}

TEST(KeyedSorts, LongStringSortMatchesTheStatedSteps) {
  // Many equal texts: the index sort's permutation must be the integer one for the same
  // ranks, since both run the same partition steps.
  std::mt19937 rng(21);
  std::vector<QLString> keys;
  std::vector<int> ranks;
  const char* words[4] = {"", "alpha", "beta", "gamma"};
  for (int i = 0; i < 700; ++i) {
    const int r = static_cast<int>(rng() % 4);
    keys.emplace_back(words[r]);
    ranks.push_back(r);
  }
  std::vector<int> ix(700);
  QLSortIndices(keys.data(), ix.data(), 700);
  EXPECT_EQ(ix, ref_index_sort(ranks));
}

TEST(FasterPaths, SameResultsAsTheStatedSteps) {
  // Distinct keys (index sorts) and interchangeable equal keys (direct sorts) take the
  // standard sort; the outcome must be the one the stated steps give.
  std::mt19937 rng(17);
  std::vector<int> distinct = identity(3000);
  std::shuffle(distinct.begin(), distinct.end(), rng);
  EXPECT_EQ(index_sort(distinct), ref_index_sort(distinct));
  std::vector<float> fd(distinct.begin(), distinct.end());
  std::vector<int> ix(fd.size());
  QLSortIndices(fd.data(), ix.data(), static_cast<int>(fd.size()));
  EXPECT_EQ(ix, ref_index_sort(fd));
  std::vector<float> with_ties(2000);
  for (float& v : with_ties) v = static_cast<float>(rng() % 300) - 150.0f;  // +0 only
  std::vector<float> got = with_ties;
  QLSortFloats(got.data(), static_cast<int>(got.size()));
  const std::vector<float> want = ref_direct_sort(with_ties);
  for (size_t i = 0; i < got.size(); ++i) ASSERT_TRUE(same_bits(got[i], want[i]));
  std::vector<QLString> texts;
  for (int i = 0; i < 200; ++i) texts.emplace_back(QLString::FromInt((i * 7919) % 1000));
  std::vector<int> tix(200);
  QLSortIndices(texts.data(), tix.data(), 200);
  for (int i = 0; i + 1 < 200; ++i) EXPECT_TRUE(texts[tix[i]] < texts[tix[i + 1]]);
}

TEST(FasterPaths, UnbalancedRunsStillGiveTheStatedPermutation) {
  // Organ pipes drive the middle pivot into unbalanced partitions. Without ties the standard
  // sort takes over; with ties the stated steps run to the end. Both must match the steps.
  const int n = 3000;
  std::vector<int> distinct(n), ties(n);
  for (int i = 0; i < n; ++i) {
    distinct[i] = i < n / 2 ? 2 * i : 2 * (n - 1 - i) + 1;
    ties[i] = std::min(i, n - 1 - i);
  }
  EXPECT_EQ(index_sort(distinct), ref_index_sort(distinct));
  EXPECT_EQ(index_sort(ties), ref_index_sort(ties));
  std::vector<double> dties(ties.begin(), ties.end());
  std::vector<int> ix(n);
  QLSortIndices(dties.data(), ix.data(), n);
  EXPECT_EQ(ix, ref_index_sort(dties));
}

TEST(FasterPaths, BlockScanRunsGiveTheStatedPermutation) {
  // Inputs that exhaust the plain run's budget and hold ties, so that the block-skipping run
  // of the same steps decides: organ pipes, a saw with few values, and floating-point keys
  // with NaN, both zeros and infinities placed in organ-pipe order.
  const int n = 12000;
  std::vector<int> organ(n), saw(n);
  for (int i = 0; i < n; ++i) {
    organ[i] = std::min(i, n - 1 - i) / 2;
    saw[i] = (i % 600) / 7;
  }
  EXPECT_EQ(index_sort(organ), ref_index_sort(organ));
  EXPECT_EQ(index_sort(saw), ref_index_sort(saw));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> f(n);
  for (int i = 0; i < n; ++i) {
    const int r = std::min(i, n - 1 - i);
    f[i] = r % 97 == 0 ? nan : r % 89 == 0 ? -0.0f : r % 83 == 0 ? inf : r % 79 == 0 ? -inf
                                                                       : static_cast<float>(r / 3);
  }
  std::vector<int> ix(n);
  QLSortIndices(f.data(), ix.data(), n);
  EXPECT_EQ(ix, ref_index_sort(f));
  std::vector<float> got = f;
  QLSortFloats(got.data(), n);
  const std::vector<float> want = ref_direct_sort(f);
  for (int i = 0; i < n; ++i) ASSERT_TRUE(same_bits(got[i], want[i])) << i;
  std::vector<double> d(f.begin(), f.end());
  std::vector<double> dgot = d;
  QLSortDoubles(dgot.data(), n);
  const std::vector<double> dwant = ref_direct_sort(d);
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(std::memcmp(&dgot[i], &dwant[i], sizeof(double)), 0) << i;
}

TEST(FasterPaths, CoordinateIndexSortMatchesTheStatedSteps) {
  // x then y (or y then x) compared as pairs is the sorter's order; negative components and
  // many ties included.
  std::mt19937 rng(29);
  const int n = 3000;
  std::vector<QLIntCoord2D> c(n);
  std::vector<std::pair<int, int>> xy(n), yx(n);
  for (int i = 0; i < n; ++i) {
    const int r = std::min(i, n - 1 - i);
    c[i] = QLIntCoord2D(i % 3 == 0 ? r / 4 - 200 : static_cast<int>(rng() % 9) - 4,
                        static_cast<int>(rng() % 5) - 2 + (i % 7 == 0 ? 2147483640 : 0));
    xy[i] = {c[i].x, c[i].y};
    yx[i] = {c[i].y, c[i].x};
  }
  std::vector<int> ix(n);
  QLSortIndices(c.data(), ix.data(), n, true);
  EXPECT_EQ(ix, ref_index_sort(xy));
  QLSortIndices(c.data(), ix.data(), n, false);
  EXPECT_EQ(ix, ref_index_sort(yx));
}

TEST(FasterPaths, TextAndVectorKeysWithTiesMatchTheStatedSteps) {
  // Texts and vectors with ties go through ranks; null and empty texts are equal keys that
  // stay told apart in the direct sort.
  const int n = 3000;
  std::vector<QLString> texts;
  for (int i = 0; i < n; ++i) {
    const int r = std::min(i, n - 1 - i) / 5;
    texts.emplace_back(r % 11 == 0 ? QLString() : r % 13 == 0 ? QLString("") : QLString::FromInt(r));
  }
  std::vector<int> ix(n);
  QLSortIndices(texts.data(), ix.data(), n);
  EXPECT_EQ(ix, ref_index_sort(texts));
  std::vector<QLString> got = texts;
  QLSortStrings(got.data(), n);
  const std::vector<QLString> want = ref_direct_sort(texts);
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(got[i].IsNull(), want[i].IsNull()) << i;
    ASSERT_TRUE(got[i] == want[i]) << i;
  }

  std::mt19937 rng(31);
  std::vector<QLVector> v(n);
  std::vector<std::tuple<float, float, float>> zxy(n);
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(std::min(i, n - 1 - i) / 4);
    const float b = static_cast<float>(rng() % 3) - (rng() % 2 ? 0.0f : 1.0f);
    const float c = (i % 5 == 0) ? -0.0f : 0.0f;
    v[i] = QLVector(b, c, a);
    zxy[i] = {a, b, c};
  }
  const int order[3] = {2, 0, 1};
  QLSortIndices(v.data(), ix.data(), n, order);
  EXPECT_EQ(ix, ref_index_sort(zxy));
}
