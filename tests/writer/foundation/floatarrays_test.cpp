// Float, double, unsigned and byte arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "writer/foundation/qlfloatarray.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlunsignedarray.h"

namespace {
constexpr float U = 3.4028235e38f;  // the undefined float
QLFloatArray fa(const std::vector<float>& v) {
  QLFloatArray a;
  for (float x : v) a.Append(x);
  return a;
}
QLDoubleArray da(const std::vector<double>& v) {
  QLDoubleArray a;
  for (double x : v) a.Append(x);
  return a;
}
}  // namespace

TEST(FloatArray, FindIntervalTable) {
  // Worked case: 3 lies between items 1 and 2, whose values are 2 and 4, so t = (3 - 2) / (4 - 2)
  // = 0.5. An exact hit names the same item twice with t = 0, at the ends as well.
  const QLFloatArray a = fa({1, 2, 4});
  struct Case {
    float v;
    bool ok;
    int before, after;
    float t;
  } cases[] = {{3, true, 1, 2, 0.5f}, {2, true, 1, 1, 0},       {1, true, 0, 0, 0},
               {4, true, 2, 2, 0},    {0.5f, false, -1, -1, 0}, {5, false, -1, -1, 0}};
  for (const Case& c : cases) {
    // No case expects a 9, so this shows that all three outputs are written even when the value
    // lies outside the array.
    int b = 9, f = 9;
    float t = 9;
    EXPECT_EQ(a.FindInterval(c.v, &b, &f, &t), c.ok) << c.v;
    EXPECT_EQ(b, c.before) << c.v;
    EXPECT_EQ(f, c.after) << c.v;
    EXPECT_EQ(t, c.t) << c.v;
  }
  const QLFloatArray one = fa({7});
  int b = 9, f = 9;
  // The fraction may be left out. An array of one item has no interval, only a match with that
  // item.
  EXPECT_TRUE(one.FindInterval(7, &b, &f, nullptr));
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(one.FindInterval(7.5f, &b, &f, nullptr));
  double t = 9;
  // (2.5 - 0) / (10 - 0).
  EXPECT_TRUE(da({0, 10}).FindInterval(2.5, &b, &f, &t));
  EXPECT_DOUBLE_EQ(t, 0.25);
}

TEST(FloatArray, NearSearchAndTolerantFind) {
  const QLFloatArray a = fa({1, 2, 3});
  int ins = -1;
  // With the flag false a neighbour within the tolerance is a hit and the insertion index names
  // it. With true the search is exact, misses, and reports 2, the place between the values 2 and
  // 3.
  EXPECT_EQ(a.BinarySearch(2.00001f, false, 0, -1, &ins), 1);
  EXPECT_EQ(ins, 1);
  EXPECT_EQ(a.BinarySearch(2.00001f, true, 0, -1, &ins), -1);
  EXPECT_EQ(ins, 2);
  EXPECT_EQ(fa({0}).Find(1e-31f), 0);
  // Near zero the tolerance is absolute and, for doubles, lies between 1e-13 and 1e-11.
  EXPECT_EQ(da({0}).Find(1e-11), -1);
  EXPECT_EQ(da({0}).Find(1e-13), 0);
  // 2 + 1e-15 is a different double from 2, since doubles just above 2 lie about 4.4e-16 apart, so
  // only a tolerant search finds it.
  EXPECT_EQ(da({1, 2, 3}).BinarySearch(2.0 + 1e-15, false, 0, -1, &ins), 1);
  // Equality of arrays uses the tolerance item by item.
  EXPECT_TRUE(fa({1, 2}) == fa({1.000001f, 2}));
  EXPECT_FALSE(fa({1, 2}) == fa({1.1f, 2}));
}

TEST(FloatArray, StatisticsSkipUndefinedValues) {
  float lo = 0, hi = 0;
  EXPECT_FALSE(fa({U, U}).GetMinMax(&lo, &hi, 0, -1));
  EXPECT_TRUE(fa({2e30f, 3e30f}).GetMinMax(&lo, &hi, 0, -1));
  EXPECT_EQ(lo, 1e30f);
  EXPECT_EQ(hi, 3e30f);
  // An undefined item adds nothing to the sum but still counts in the divisor: (1 + 3) / 3, not 4
  // / 2.
  EXPECT_FLOAT_EQ(fa({1, U, 3}).Average(0, -1), 4.0f / 3.0f);
  EXPECT_EQ(fa({1, U, 3}).Sum(0, -1), 4.0f);
  // Both extremes occur twice; the index reported is that of the first occurrence.
  const QLFloatIndexRange r = fa({4, 2, 7, 2, 7}).GetIndexRange();
  EXPECT_EQ(r.min, 2);
  EXPECT_EQ(r.max, 7);
  EXPECT_EQ(r.iMinIndex, 1);
  EXPECT_EQ(r.iMaxIndex, 2);
  int k = 5;
  // An empty array answers with the largest float widened to double, and the index is set to -1
  // rather than left at 5.
  EXPECT_EQ(QLDoubleArray().GetMin(&k), 3.4028234663852886e38);
  EXPECT_EQ(k, -1);
  EXPECT_EQ(da({5, 2, 2}).GetMin(&k), 2.0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(da({5, 9, 9}).GetMax(&k), 9.0);
  EXPECT_EQ(k, 1);
  double dlo = 0, dhi = 0;
  EXPECT_TRUE(da({2e30, 3e30}).GetMinMax(&dlo, &dhi, 0, -1));
  // This is the float 1e30 widened to double; the double literal 1e30 would not compare equal.
  EXPECT_EQ(dlo, 1.0000000150474662e30);
}

TEST(FloatArray, TransformsAndInterpolation) {
  QLFloatArray a = fa({1, U, -2});
  // The undefined value is passed over: doubled, it would overflow to infinity and lose its
  // marker.
  a.MultiplyAll(2);
  EXPECT_EQ(a[0], 2);
  EXPECT_EQ(a[1], U);
  EXPECT_EQ(a[2], -4);
  a.MultiplyAddAll(1, 0);
  a.MultiplyAll(1);
  EXPECT_EQ(a[0], 2);
  // 2 * 3 + 1 = 7, and the last item becomes -4 * 3 + 1 = -11, which the addition below raises to
  // -10.
  a.MultiplyAddAll(3, 1);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(a[1], U);
  a.AddToAll(1);
  EXPECT_EQ(a[2], -10);

  QLFloatArray r;
  // 0 + 0.25 * (10 - 0) = 2.5. An undefined item on one side makes the result undefined instead of
  // being blended.
  ASSERT_TRUE(r.Interpolate(fa({0, 10, U}), fa({10, 20, 1}), 0.25f));
  EXPECT_EQ(r[0], 2.5f);
  EXPECT_EQ(r[1], 12.5f);
  EXPECT_EQ(r[2], U);
  // The factor is not limited to 0..1: 2 goes beyond the second array, 0 + 2 * 10 = 20.
  ASSERT_TRUE(r.Interpolate(fa({0, 10}), fa({10, 20}), 2.0f));
  EXPECT_EQ(r[0], 20.0f);
  EXPECT_EQ(r[1], 30.0f);
  // The result array still holds two items here; empty inputs must also release its storage.
  ASSERT_TRUE(r.Interpolate(QLFloatArray(), QLFloatArray(), 0.5f));
  EXPECT_EQ(r.GetNumAllocated(), 0);
}

TEST(FloatArray, CrossPrecisionCopiesKeepIEEEConversions) {
  QLDoubleArray d;
  ASSERT_TRUE(d.SetValues(fa({U, 1.5f}), -1, 0, 0));
  // Widening keeps the number, but the undefined float is not the undefined double, so the copy
  // counts as an ordinary value.
  EXPECT_EQ(d[0], 3.4028234663852886e38);
  EXPECT_FALSE(QLIsUndefined(d[0]));
  QLFloatArray f;
  // The copy starts at index 1 of an empty array, which gives 1 + 2 items. 1e39 exceeds the float
  // range and arrives as infinity, which counts as undefined.
  ASSERT_TRUE(f.SetValues(da({1e39, 0.1}), -1, 1, 0));
  EXPECT_EQ(f.GetNumItems(), 3);
  EXPECT_TRUE(std::isinf(f[1]));
  EXPECT_TRUE(QLIsUndefined(f[1]));
  EXPECT_EQ(f[2], 0.1f);
}

TEST(FloatArray, SortedIndicesAndSort) {
  QLFloatArray a = fa({3, 1, 2});
  QLIntArray idx;
  // The indices list positions in ascending order of value: 1 is at position 1, 2 at 2 and 3 at 0.
  // The array itself is not reordered.
  ASSERT_TRUE(a.GetSortedIndices(&idx, true));
  EXPECT_EQ(idx.GetNumItems(), 3);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 2);
  EXPECT_EQ(idx[2], 0);
  // The index array was filled by the call above, so an allocation of 0 shows that it was
  // released.
  ASSERT_TRUE(QLFloatArray().GetSortedIndices(&idx, true));
  EXPECT_EQ(idx.GetNumAllocated(), 0);
  // This form hands a new array to the caller, who must delete[] it.
  int* p = a.GetSortedIndices(false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 1);
  delete[] p;
  a.Sort(true);
  EXPECT_EQ(a[0], 1);
  EXPECT_TRUE(a.IsSorted());
  QLDoubleArray d = da({2, -1});
  // The order is ascending with false as well as with true, so the flag does not choose the
  // direction.
  d.Sort(false);
  EXPECT_EQ(d[0], -1);
  EXPECT_EQ(d.Remove(0, 1), 1);
}

TEST(UnsignedArrays, RoundedInterpolation) {
  auto us = [](std::vector<uint16_t> v) {
    QLUshortArray a;
    for (auto x : v) a.Append(x);
    return a;
  };
  QLUshortArray r;
  ASSERT_TRUE(r.Interpolate(us({0, 100, 65535}), us({10, 50, 65535}), 0.5f));
  EXPECT_EQ(r[0], 5);
  EXPECT_EQ(r[1], 76);  // -25 + 0.5 truncates to -24
  EXPECT_EQ(r[2], 65535);
  // The rounding adds 0.5 and then truncates towards zero: -3 * 0.9 + 0.5 = -2.2 becomes -2, and
  // 10 - 2 = 8.
  ASSERT_TRUE(r.Interpolate(us({10}), us({7}), 0.9f));
  EXPECT_EQ(r[0], 8);
  ASSERT_TRUE(r.Interpolate(us({0}), us({10}), 2.0f));
  EXPECT_EQ(r[0], 20);
  ASSERT_TRUE(r.Interpolate(QLUshortArray(), QLUshortArray(), 0.5f));
  EXPECT_EQ(r.GetNumAllocated(), 0);

  QLUintArray a, b, c;
  a.Append(10);
  b.Append(7);
  // 8.5 comes out as 9 from both sides: 10 + (-1.5 + 0.5) and 7 + (1.5 + 0.5).
  ASSERT_TRUE(c.Interpolate(a, b, 0.5f));
  EXPECT_EQ(c[0], 9u);
  ASSERT_TRUE(c.Interpolate(b, a, 0.5f));
  EXPECT_EQ(c[0], 9u);
}

TEST(ByteArray, WriteAtAndBitMasks) {
  QLUbyteArray b;
  const unsigned char five[5] = {1, 2, 3, 4, 5};
  b.WriteAt(0, five, 5);
  const unsigned char three[3] = {9, 9, 9};
  // Writing inside the array replaces items 0 to 2 only; the tail and the count stay as they were.
  b.WriteAt(0, three, 3);
  EXPECT_EQ(b.GetNumItems(), 5);
  EXPECT_EQ(b[2], 9);
  EXPECT_EQ(b[3], 4);
  b.WriteAt(5, three, 2);  // at the count: appends
  EXPECT_EQ(b.GetNumItems(), 7);
  // A null source or a length of 0 changes nothing.
  b.WriteAt(1, nullptr, 3);
  b.WriteAt(1, three, 0);
  EXPECT_EQ(b.GetNumItems(), 7);

  QLUbyteArray m;
  m.Append(0x00);
  m.Append(0x10);
  // The end -1 stands for the last item. Bits are added to those present: 0x10 | 0x81 = 0x91.
  m.SetBits(0x81, 0, -1);
  EXPECT_EQ(m[0], 0x81);
  EXPECT_EQ(m[1], 0x91);
  // Only item 1 is in the range, so item 0 keeps its low bit and the combined mask below is 0x81 |
  // 0x90 = 0x91.
  m.ClearBits(0x01, 1, 1);
  EXPECT_EQ(m[1], 0x90);
  EXPECT_EQ(m.GetBitsOr(0, -1), 0x91);
  QLUbyteArray e;
  // On an empty array the whole range covers no items, and the combined mask is 0.
  e.SetBits(0xff, 0, -1);
  e.ClearBits(0xff, 0, -1);
  EXPECT_EQ(e.GetBitsOr(0, -1), 0);
  EXPECT_TRUE(e == QLUbyteArray());
  EXPECT_FALSE(m == e);
}
