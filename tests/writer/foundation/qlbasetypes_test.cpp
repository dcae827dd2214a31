// Value types: sentinels, intervals, planar types, vectors, header constants and identifiers.
#include "writer/foundation/qlbasetypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

TEST(QLUndefined, Sentinels) {
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(QLIsUndefined(3.4028235e38f));
  EXPECT_FALSE(QLIsUndefined(2.99e38f));
  EXPECT_TRUE(QLIsUndefined(3.0e38f));
  EXPECT_FALSE(QLIsUndefined(fNaN));
  EXPECT_FALSE(QLIsUndefined(-3.4028235e38f));
  EXPECT_FALSE(QLIsUndefined(1e308));
  EXPECT_TRUE(QLIsUndefined(1.7976931348623157e308));
  EXPECT_EQ(QL_UNDEFINED_FLOAT, std::numeric_limits<float>::max());
  EXPECT_TRUE(QL_UNDEFINED_VECTOR.IsUndefined());
  EXPECT_TRUE(QL_UNDEFINED_VECTORD.IsUndefined());
  EXPECT_TRUE(QLVector(1, QL_UNDEFINED_FLOAT, 2).IsUndefined());
  EXPECT_FALSE(QL_ZERO_VECTORD.IsUndefined());
  for (float f : QL_UNDEFINED_MATRIX4.v) EXPECT_EQ(f, 3.4028235e38f);
}

TEST(QLScalars, RangeClampSwap) {
  EXPECT_TRUE(QLIsInRange(3, 3, 5));
  EXPECT_TRUE(QLIsInRange(5, 3, 5));
  EXPECT_FALSE(QLIsInRange(6, 3, 5));
  EXPECT_TRUE(QLIsInRange(4u, 4u, 4u));
  EXPECT_FALSE(QLIsInRange(2.5f, 3.0f, 5.0f));
  int i = 5;
  EXPECT_TRUE(QLClamp(&i, 0, 3));
  EXPECT_EQ(i, 3);
  i = 2;
  EXPECT_FALSE(QLClamp(&i, 0, 3));
  QLuint u = 0;
  EXPECT_TRUE(QLClamp(&u, 1u, 3u));
  EXPECT_EQ(u, 1u);
  float f = -1.0f;
  EXPECT_TRUE(QLClamp(&f, 0.0f, 1.0f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_FALSE(QLClamp(static_cast<int*>(nullptr), 0, 1));
  int a = 1, b = 2;
  QLSwap(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(QLRanges, FloatRange) {
  QLFloatRange r;
  r.Reset();
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_FALSE(r.IsValid());
  EXPECT_TRUE(r.IsReset());
  EXPECT_TRUE(r.Expand(5.0f));
  EXPECT_EQ(r, QLFloatRange(5.0f, 5.0f));
  EXPECT_FALSE(r.Expand(3.4028235e38f));
  EXPECT_EQ(r, QLFloatRange(5.0f, 5.0f));
  QLFloatRange reset;
  reset.Reset();
  EXPECT_FALSE(r.Expand(reset));
  EXPECT_TRUE(r.Expand(QLFloatRange(1.0f, 9.0f)));
  EXPECT_EQ(r, QLFloatRange(1.0f, 9.0f));
  EXPECT_FALSE(r.Expand(QLFloatRange(0.0f, QL_UNDEFINED_FLOAT)));

  QLFloatRange q(1.0f, 2.0f);
  EXPECT_TRUE(q.Contains(0.999995f));  // within the relative tolerance of the end
  EXPECT_FALSE(q.Contains(0.99f));
  EXPECT_TRUE(q.Contains(2.00001f));
  EXPECT_EQ(q.GetFraction(1.5f), 0.5f);
  EXPECT_EQ(q.GetFraction(3.0f), 2.0f);  // not clamped
  EXPECT_EQ(QLFloatRange(1.0f, 1.0f).GetFraction(7.0f), 3.4028235e38f);
  float fMin, fMax;
  EXPECT_TRUE(q.GetRange(&fMin, &fMax));
  EXPECT_EQ(fMin, 1.0f);
  EXPECT_EQ(fMax, 2.0f);
  EXPECT_EQ(q.GetLength(), 1.0f);
  float v = 5.0f;
  EXPECT_TRUE(q.Clamp(&v));
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(QLFloatRange().SetZero(), QLFloatRange(0.0f, 0.0f));
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NE(QLFloatRange(fNaN, 1.0f), QLFloatRange(fNaN, 1.0f));
}

TEST(QLRanges, FloatIndexRange) {
  QLFloatIndexRange r;
  EXPECT_EQ(r.min, 1e30f);
  EXPECT_EQ(r.iMinIndex, -1);
  const float values[] = {4, 2, 7, 2, 7};
  for (int i = 0; i < 5; ++i) r.Expand(values[i], i);
  EXPECT_EQ(r.min, 2.0f);
  EXPECT_EQ(r.max, 7.0f);
  EXPECT_EQ(r.iMinIndex, 1);  // the first of equal extremes keeps its index
  EXPECT_EQ(r.iMaxIndex, 2);
  EXPECT_FALSE(r.Expand(QL_UNDEFINED_FLOAT, 9));
  QLFloatIndexRange o;
  o.Expand(-1.0f, 20);
  EXPECT_TRUE(r.Expand(o));
  EXPECT_EQ(r.iMinIndex, 20);
  EXPECT_EQ(r.iMaxIndex, 2);
  r.Reset();
  EXPECT_EQ(r.iMaxIndex, -1);
  EXPECT_TRUE(r.IsReset());
}

TEST(QLRanges, IntegerRanges) {
  QLIntRange r;
  r.Reset();
  EXPECT_EQ(r.max, -2147483647);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_TRUE(r.Expand(7));
  EXPECT_EQ(r, QLIntRange(7, 7));
  EXPECT_FALSE(QLIntRange(0, 2147483647).IsValid());
  EXPECT_TRUE(QLIntRange(0, 3).IsValid());
  int v = 5;
  EXPECT_TRUE(QLIntRange(0, 3).Clamp(&v));
  EXPECT_EQ(v, 3);
  v = 2;
  EXPECT_FALSE(QLIntRange(0, 3).Clamp(&v));
  QLIntRange wide;
  wide.Reset();
  EXPECT_EQ(wide.GetLength(), static_cast<QLint>(0x00000002u));  // wraps, no overflow trap
  EXPECT_TRUE(QLIntRange(0, 3).Contains(3));

  QLUintRange u;
  u.Reset();
  EXPECT_TRUE(u.IsEmpty());
  EXPECT_TRUE(u.Expand(0u));
  EXPECT_EQ(u.min, 0u);
  EXPECT_EQ(u.max, 0u);
  EXPECT_TRUE(u.IsValid());
  QLUintRange w;
  w.Set(5, 3);
  EXPECT_EQ(w.GetLength(), 4294967294u);
  QLuint a, b;
  EXPECT_FALSE(w.GetRange(&a, &b));
}

TEST(QLPlanar, SizesAndRects) {
  struct Fit {
    QLIntSize2D size, target, expected;
  } fits[] = {
      {{4, 3}, {8, 8}, {8, 6}},
      {{3, 4}, {8, 8}, {6, 8}},
      {{0, 0}, {8, 8}, {0, 0}},
      {{4, 3}, {0, 0}, {4, 3}},
      {{5, 0}, {8, 8}, {5, 0}},
      {{16, 9}, {1920, 1200}, {1920, 1080}},
  };
  for (Fit& f : fits) {
    f.size.ScaleToFit(f.target);
    EXPECT_EQ(f.size, f.expected) << f.expected.width << "x" << f.expected.height;
  }
  QLIntRect r(5, 7, 1, 2);
  r.Normalize();
  EXPECT_EQ(r, QLIntRect(1, 2, 5, 7));
  EXPECT_EQ(r.GetSize(), QLIntSize2D(4, 5));
  QLIntRect e(0, 0, 0, 5);
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_FALSE(e.IsNull());
  EXPECT_TRUE(QLIntRect().IsNull());
  EXPECT_FALSE(QLIntRect(0, 0, -2, 3).IsEmpty());
  QLIntCoord2D c(1, 2);
  c.SetUndefined();
  EXPECT_TRUE(c.IsUndefined());
  EXPECT_TRUE(QL_ZERO_INT_COORD2D.IsZero());
  QLFloatSize2D fs(1.0f, 2.0f);
  EXPECT_FALSE(fs.IsUndefined());
  fs.SetUndefined();
  EXPECT_TRUE(fs.IsUndefined());
}

TEST(QLVectors, ArithmeticAndConstants) {
  QLVector v = QLVector(1, 2, 3) / 2.0f;
  EXPECT_EQ(v, QLVector(0.5f, 1.0f, 1.5f));
  EXPECT_EQ(2.0f * QLVector(1, 2, 3), QLVector(2, 4, 6));
  EXPECT_EQ(QLVector(1, 2, 3) + QLVector(1, 1, 1), QLVector(2, 3, 4));
  EXPECT_EQ(QLVector(1, 2, 3) - QLVector(1, 1, 1), QLVector(0, 1, 2));
  QLVector w(1, 1, 1);
  w *= 3.0f;
  w += QL_X_AXIS;
  EXPECT_EQ(w, QLVector(4, 3, 3));
  EXPECT_EQ(QL_NEG_Y_AXIS, QLVector(0, -1, 0));
  EXPECT_EQ(QL_Z_AXISD, QLVectorD(0, 0, 1));
  EXPECT_EQ(QL_ONES_VECTOR, QLVector(1, 1, 1));
  EXPECT_NE(QL_ONES_VECTORD, QL_ZERO_VECTORD);
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(QLVector(fNaN, 0, 0) != QLVector(fNaN, 0, 0));
  EXPECT_TRUE(QLVector(1.0f, 2.0f, 3.0f).IsNearlyEqual(QLVector(1.000005f, 2.0f, 3.0f)));
  QLVector n(3, 0, 4);
  EXPECT_TRUE(n.Normalize());
  EXPECT_EQ(n, QLVector(0.6f, 0.0f, 0.8f));
  QLVector z(0, 0, 0);
  EXPECT_FALSE(z.Normalize());
  QLVector l(0, 3, 4);
  EXPECT_TRUE(l.SetLength(10.0f));
  EXPECT_EQ(l, QLVector(0, 6, 8));
  EXPECT_EQ(QLVector::Distance(QLVector(1, 1, 1), QLVector(4, 5, 1)), 5.0f);
  // Column-major: translation in elements 12, 13, 14.
  QLMatrix4 m;
  m.SetIdentity();
  m.v[12] = 10.0f;
  m.v[13] = 20.0f;
  m.v[4] = 2.0f;  // x' gains 2 y
  QLVector p(1, 1, 1);
  p.TransformPoint(m);
  EXPECT_EQ(p, QLVector(13, 21, 1));
  QLVector d(1, 1, 1);
  d.TransformVector(m);
  EXPECT_EQ(d, QLVector(3, 1, 1));
  QLVectorD pd(1, 1, 1);
  pd.TransformPoint(m);
  EXPECT_EQ(pd, QLVectorD(13, 21, 1));
  QLVector u(1, 2, 3);
  u.SetUndefined();
  EXPECT_EQ(u, QL_UNDEFINED_VECTOR);
}

TEST(QLIdentifiers, ResultIDAndPairs) {
  QLResultID r;
  EXPECT_EQ(r, QLResultID(-1, -1));
  EXPECT_EQ(r, QL_UNDEFINED_RESULT_ID);
  r = QLResultID(3, 4);
  r.SetUndefined();
  EXPECT_EQ(r, QL_UNDEFINED_RESULT_ID);
  QLIDPair p(-1, 4);
  EXPECT_TRUE(p.IsValid(false));
  EXPECT_FALSE(p.IsValid(true));
  EXPECT_FALSE(QLIDPair().IsValid(false));
}

TEST(QLIdentifiers, PartKeyStorageAndMatching) {
  QLPartKey k(1, 2, 3, 4);
  EXPECT_EQ(k.iGeometryID, 3);
  EXPECT_EQ(k.iPartID, 4);
  EXPECT_EQ(k.iModelID, 1);
  EXPECT_EQ(k.iStateID, 2);
  QLint words[4];
  std::memcpy(words, &k, sizeof words);
  EXPECT_EQ(words[0], 3);  // stored geometry first
  EXPECT_EQ(words[3], 2);
  EXPECT_TRUE(QLGeometryPartID(3, -1).Match(QLGeometryPartID(3, 7), true));
  EXPECT_FALSE(QLGeometryPartID(3, -1).Match(QLGeometryPartID(3, 7), false));
  QLPartKey other(9, 9, 3, 4);
  EXPECT_TRUE(k.Match(other, false, false, false));
  EXPECT_FALSE(k.Match(other, true, false, false));
  EXPECT_TRUE(QLPartKey(-1, 2, 3, 4).Match(other, true, false, true));
  EXPECT_TRUE(k.IsValid(true, true));
  EXPECT_FALSE(QLPartKey(-1, 2, 3, 4).IsValid(true, false));
  EXPECT_TRUE(QLPartKey(-1, 2, 3, 4).IsValid(false, true));
  QLPartKey s(1, 2, 3, 4);
  s.Set(QLGeometryPartID(7, 8));
  EXPECT_EQ(s, QLPartKey(1, 2, 7, 8));
}

TEST(QLIdentifiers, PartItemMatchingAndValidity) {
  QLPartItem a(1, 2, 3, 4, 5, 2), b(1, 2, 3, 4, 5, 3);
  EXPECT_TRUE(a.Match(b, true, true, true));
  EXPECT_FALSE(a.Match(b, true, true, false));
  EXPECT_TRUE(QLPartItem(1, 2, 3, 4, -1, 2).Match(b, true, true, true));

  QLPartItem d;
  EXPECT_EQ(d.ubItemSubIndex, 255);
  struct Case {
    int iType;
    bool bValid;
  } dflt[] = {{0, false}, {1, false}, {9, false}, {11, true}, {12, true}, {42, true}, {-3, true}};
  for (const Case& c : dflt) EXPECT_EQ(d.IsValid(c.iType), c.bValid) << c.iType;
  QLPartItem e(-1, -1, 0, 0, 5, 255);
  EXPECT_TRUE(e.IsValid(4));
  EXPECT_FALSE(e.IsValid(5));
  e.ubItemSubIndex = 0;
  EXPECT_TRUE(e.IsValid(5));
  EXPECT_FALSE(e.IsValid(0));
  EXPECT_TRUE(QLPartItem(-1, -1, 0, 0, -1, 255).IsValid(9));
}

TEST(QLIdentifiers, PartItemBytesCompareEqual) {
  // Items built in storage that held other bytes: the three unused bytes are zero either way.
  alignas(QLPartItem) unsigned char buf1[sizeof(QLPartItem)], buf2[sizeof(QLPartItem)];
  std::memset(buf1, 0xAB, sizeof buf1);
  std::memset(buf2, 0xCD, sizeof buf2);
  QLPartItem* p1 = new (buf1) QLPartItem(1, 2, 3, 4, 5, 6);
  QLPartItem* p2 = new (buf2) QLPartItem();
  p2->Set(QLPartKey(1, 2, 3, 4), 5, 6);
  EXPECT_EQ(*p1, *p2);
  EXPECT_EQ(std::memcmp(buf1, buf2, sizeof(QLPartItem)), 0);
  EXPECT_EQ(buf1[21], 0);
  EXPECT_EQ(buf1[23], 0);
  std::memset(buf2, 0xEE, sizeof buf2);
  p2 = new (buf2) QLPartItem(*p1);
  EXPECT_EQ(std::memcmp(buf1, buf2, sizeof(QLPartItem)), 0);
  std::memset(buf2, 0x11, sizeof buf2);
  p2 = new (buf2) QLPartItem();
  p2->Reset();
  *p2 = *p1;
  EXPECT_EQ(std::memcmp(buf1, buf2, sizeof(QLPartItem)), 0);
}

}  // namespace
