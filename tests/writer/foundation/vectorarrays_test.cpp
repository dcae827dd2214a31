// Vector, double-vector, matrix and part-key arrays.
#include <gtest/gtest.h>

#include <vector>

#include "writer/foundation/qlfloatarray.h"
#include "writer/foundation/qlvectorarray.h"

namespace {
QLVectorArray va(const std::vector<QLVector>& v) {
  QLVectorArray a;
  for (const QLVector& x : v) a.Append(x);
  return a;
}
// Only x is collected, which is enough for the resampling tests because their lines run along the
// x axis.
std::vector<float> xs(const QLVectorArray& a) {
  std::vector<float> v;
  for (int i = 0; i < a.GetNumItems(); ++i) v.push_back(a[i].x);
  return v;
}
}  // namespace

TEST(VectorArray, ResampleAlongAPolyline) {
  const QLVectorArray line = va({QLVector(0, 0, 0), QLVector(10, 0, 0)});
  QLVectorArray r;
  ASSERT_TRUE(r.Resample(line, 3, true));
  // Three steps fit, the rest 1 is split between the two end gaps: 0, 3.5, 6.5, 10.
  EXPECT_EQ(xs(r), (std::vector<float>{0, 3.5f, 6.5f, 10}));
  // Without fitting to the end, points sit at exact multiples of the step. The next one would be
  // 12, past the end, so the line's end point 10 is left out.
  ASSERT_TRUE(r.Resample(line, 3, false));
  EXPECT_EQ(xs(r), (std::vector<float>{0, 3, 6, 9}));
  // A line shorter than one step still keeps both of its ends.
  ASSERT_TRUE(r.Resample(va({QLVector(0, 0, 0), QLVector(2, 0, 0)}), 3, true));
  EXPECT_EQ(xs(r), (std::vector<float>{0, 2}));
  // Here 6 is an exact multiple of 3, so there is no rest to share out and the end point appears
  // just once.
  ASSERT_TRUE(r.Resample(va({QLVector(0, 0, 0), QLVector(6, 0, 0)}), 3, true));
  EXPECT_EQ(xs(r), (std::vector<float>{0, 3, 6}));
  ASSERT_TRUE(r.Resample(va({QLVector(4, 5, 6)}), 3, true));
  ASSERT_EQ(r.GetNumItems(), 1);
  EXPECT_EQ(r[0], QLVector(4, 5, 6));
  // An empty source succeeds and also releases the block left from the previous result.
  ASSERT_TRUE(r.Resample(QLVectorArray(), 3, true));
  EXPECT_EQ(r.GetNumAllocated(), 0);
  // A step that would need absurdly many points, or none at all, fails with nothing changed.
  QLVectorArray keep = va({QLVector(1, 1, 1)});
  // A length of 10 divided by 1e-20 asks for about 1e21 points, far more than an int can count.
  EXPECT_FALSE(keep.Resample(line, 1e-20f, false));
  EXPECT_FALSE(keep.Resample(line, 1e-20f, true));
  EXPECT_FALSE(keep.Resample(line, 0, true));
  EXPECT_FALSE(keep.Resample(line, -1, true));
  ASSERT_EQ(keep.GetNumItems(), 1);
  EXPECT_EQ(keep[0], QLVector(1, 1, 1));
  // Far from the origin a step below the float spacing cannot advance: it fails, not hangs.
  QLVectorArray far;
  // Near 1e7 neighbouring floats are 1 apart, so adding 0.01 rounds back to the same value.
  EXPECT_FALSE(far.Resample(va({QLVector(1e7f, 0, 0), QLVector(1e7f + 8, 0, 0)}), 0.01f, false));
}

TEST(VectorArray, SumsAveragesAndInterpolationSkipUndefined) {
  const QLVectorArray a = va({QLVector(1, 1, 1), QL_UNDEFINED_VECTOR, QLVector(3, 3, 3)});
  EXPECT_EQ(a.Sum(0, -1), QLVector(4, 4, 4));
  const QLVector avg = a.Average(0, -1);
  // The undefined item adds nothing to the sum but still counts in the divisor: 4 / 3, not 4 / 2.
  EXPECT_FLOAT_EQ(avg.x, 4.0f / 3.0f);
  EXPECT_EQ(QLVectorArray().Sum(0, -1), QLVector(0, 0, 0));
  EXPECT_EQ(QLVectorArray().Average(0, -1), QLVector(0, 0, 0));
  QLVectorArray r;
  // Factor 0.5 gives the midpoint of each pair. One undefined partner is enough to make the result
  // undefined, as item 1 shows.
  ASSERT_TRUE(r.Interpolate(va({QLVector(0, 0, 0), QLVector(1, 1, 1)}),
                            va({QLVector(2, 4, 6), QL_UNDEFINED_VECTOR}), 0.5f));
  EXPECT_EQ(r[0], QLVector(1, 2, 3));
  EXPECT_TRUE(r[1].IsUndefined());
  QLVectorArray m = a;
  // Item 0 goes from 1 to 2 in each component, then gains 1 in x, giving (3, 2, 2). The undefined
  // item has to pass through both steps unchanged, or it could no longer be recognised.
  m.MultiplyAll(2);
  m.AddToAll(1, 0, 0);
  EXPECT_EQ(m[0], QLVector(3, 2, 2));
  EXPECT_TRUE(m[1].IsUndefined());
  EXPECT_EQ(m.FindUndefined(0), 1);
  // The flag selects exact comparison: with false the small difference in z is tolerated, with
  // true it prevents the match.
  EXPECT_EQ(m.Find(QLVector(3, 2, 2.00001f), false, 0), 0);
  EXPECT_EQ(m.Find(QLVector(3, 2, 2.00001f), true, 0), -1);
  m.Reverse();
  EXPECT_EQ(m[0], QLVector(7, 6, 6));
}

TEST(VectorArray, ComponentsTriplesAndTransforms) {
  QLVectorArray a;
  const float triples[6] = {1, 2, 3, 4, 5, 6};
  // Two triples are written starting at index 2, so the count rises from 0 to 4 and item 3 holds
  // the second triple.
  ASSERT_TRUE(a.SetValues(triples, 2, 2));
  EXPECT_EQ(a.GetNumItems(), 4);
  EXPECT_EQ(a[3], QLVector(4, 5, 6));
  QLVectorArray eight;
  eight.Alloc(8, -1, true);
  eight.ZeroAll();
  QLFloatArray ten;
  for (int i = 0; i < 10; ++i) ten.Append(static_cast<float>(i + 1));
  // All ten values are offered from index 5 on, but only slots 5, 6 and 7 exist. The copy is cut
  // to 3, which is also the return value, and only y is written.
  EXPECT_EQ(eight.SetComponent(1, ten, -1, 5, 0), 3);
  EXPECT_EQ(eight[5].y, 1);
  EXPECT_EQ(eight[7].y, 3);
  EXPECT_EQ(eight[4].y, 0);

  QLMatrix4 m;
  m.SetIdentity();
  // Elements 12 to 14 hold the translation, so each transformed point moves by (1, 2, 3).
  m.v[12] = 1;
  m.v[13] = 2;
  m.v[14] = 3;
  QLVectorArray p = va({QLVector(1, 1, 1), QLVector(0, 0, 0)});
  p.TransformPoints(m, 0, -1);
  EXPECT_EQ(p[0], QLVector(2, 3, 4));
  EXPECT_EQ(p[1], QLVector(1, 2, 3));
  p.TransformVectors(m, 0, 0);
  EXPECT_EQ(p[1], QLVector(1, 2, 3));

  const QLVectorArray s = va({QLVector(2, 0, 0), QLVector(1, 5, 0), QLVector(1, 2, 9)});
  // The default order compares x, then y, then z: items 1 and 2 tie on x = 1, and y puts item 2
  // first. The caller must release the index block with delete[].
  int* ix = s.GetSortedIndices(nullptr);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{2, 1, 0}));
  delete[] ix;
  const int zxy[3] = {2, 0, 1};
  // With z compared first, items 0 and 1 tie on 0 and x decides for item 1; item 2 with z = 9 goes
  // last.
  ix = s.GetSortedIndices(zxy);
  EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{1, 0, 2}));
  delete[] ix;

  QLVectorArray t;
  ASSERT_TRUE(t.Alloc(2, 5, false));
  // The target has two slots and must grow to take three items, yet its grow step of 5 survives.
  t = s;
  EXPECT_EQ(t.GetStoredGrowStep(), 5);
  QLVectorArray one = QLMakeVectorArray(QLVector(1, 2, 3));
  EXPECT_EQ(one.GetNumItems(), 1);
}

TEST(VectorDArray, PrecisionCopiesAndTransforms) {
  QLVectorDArray d;
  ASSERT_TRUE(d.SetValues(va({QLVector(0.1f, 0, 0)}), -1, 0, 0));
  // The expected value is the widened float, not the double literal 0.1, since widening cannot
  // restore digits the float never had.
  EXPECT_EQ(d[0].x, static_cast<double>(0.1f));
  QLVectorArray f;
  ASSERT_TRUE(f.SetValues(d, -1, 0, 0));
  EXPECT_EQ(f[0].x, 0.1f);
  QLMatrix4D m(0.0);
  // Ones on the diagonal make an identity, so the 0.5 set next is the only change a point sees, in
  // x.
  m.v[0] = m.v[5] = m.v[10] = m.v[15] = 1;
  m.v[12] = 0.5;
  d.TransformPoints(m, 0, -1);
  EXPECT_EQ(d[0].x, static_cast<double>(0.1f) + 0.5);
  d.AddToAll(1, 1, 1);
  EXPECT_EQ(d[0].y, 1.0);
  QLVectorDArray g = QLMakeVectorDArray(QLVectorD(1, 2, 3));
  EXPECT_EQ(g[0].z, 3.0);
}

TEST(MatrixAndPartKeyArrays, StorageFindAndWildcards) {
  QLMatrix4Array a;
  ASSERT_TRUE(a.Alloc(3, -1, true));
  EXPECT_EQ(a.SetAllIdentity(), 3);
  QLMatrix4 id;
  id.SetIdentity();
  // All three items are equal, and the search reports the first.
  EXPECT_EQ(a.Find(id), 0);
  a.Set(1, QL_UNDEFINED_MATRIX4);
  EXPECT_EQ(a.Find(QL_UNDEFINED_MATRIX4), 1);
  QLMatrix4Array b(a);
  EXPECT_TRUE(a == b);

  QLPartKeyArray k;
  ASSERT_TRUE(k.Append(QLPartKey(0, 0, -1, 5)));
  ASSERT_TRUE(k.Append(QLPartKey(0, 0, 7, 5)));
  const QLPartKey want(3, 3, 7, 5);
  // With the last flag set, the stored -1 acts as a wildcard for 7 and item 0 matches. Without it
  // only item 1 fits. The first flag adds the leading two numbers to the comparison, and 0, 0
  // against 3, 3 rules out both items.
  EXPECT_EQ(k.Find(want, false, false, true), 0);
  EXPECT_EQ(k.Find(want, false, false, false), 1);
  EXPECT_EQ(k.Find(want, true, false, false), -1);
  // Two appends leave room for four, so capacity grows ahead of the count.
  EXPECT_EQ(k.GetNumAllocated(), 4);
  QLPartKeyArray c(k);
  EXPECT_EQ(c.GetNumItems(), 2);
}
