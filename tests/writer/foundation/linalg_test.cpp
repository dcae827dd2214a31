// Vector, quaternion and matrix algebra against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "writer/foundation/qlmath.h"
#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlvecops.h"

namespace {
// Being a float, this is not quite pi, so turns by its fractions miss exact zeros slightly and the
// results need a tolerance.
constexpr float kPi = 3.14159265f;

void expect_vec(const QLVector& v, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// Takes a matrix as it is written on paper, row by row, and stores it by columns. The translation
// in r[i][3] thus lands in m[3][i], which is v[12] to v[14].
QLMatrix4 from_rows(const float (&r)[4][4]) {
  QLMatrix4 m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[j][i] = r[i][j];  // m[column][row]
  return m;
}
}  // namespace

TEST(QLScalar, TolerantComparisons) {
  struct Case {
    float a, b;
    bool bEqual;
  };
  // Between nonzero numbers the tolerance is relative, about 1e-5: 1.000009 passes and 1.00002
  // does not. Against zero a small absolute bound applies instead, so 1e-31 passes and 1e-29 does
  // not. Two tiny numbers get no such help: 1e-30 and 2e-30 differ by half.
  const Case cases[] = {{1.0f, 1.000009f, true}, {1.0f, 1.00002f, false}, {-1.0f, 1.0f, false},
                        {0.0f, 1e-31f, true},    {0.0f, 1e-29f, false},   {1e-30f, 2e-30f, false},
                        {0.0f, 0.0f, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(QLIsFloatEqual(c.a, c.b), c.bEqual) << c.a << " " << c.b;
    // Both orders are tried because the tolerance must not depend on which operand comes first.
    EXPECT_EQ(QLIsFloatEqual(c.b, c.a), c.bEqual) << c.b << " " << c.a;
  }
  const float fNaN = std::nanf("");
  EXPECT_FALSE(QLIsFloatEqual(1.0f, fNaN));
  EXPECT_FALSE(QLIsFloatEqual(fNaN, 1.0f));
  EXPECT_TRUE(QLIsDoubleEqual(1.0, 1.000009));
  // Doubles use a far smaller bound against zero than floats do: 1e-59 is already different.
  EXPECT_FALSE(QLIsDoubleEqual(0.0, 1e-59));
  EXPECT_TRUE(QLIsFloatLess(1.0f, 2.0f));
  // Less means less by more than the tolerance, so nearly equal numbers are not less, and the next
  // line accepts a first operand that is slightly larger.
  EXPECT_FALSE(QLIsFloatLess(1.0f, 1.000001f));
  EXPECT_TRUE(QLIsFloatLessOrEqual(1.000001f, 1.0f));
  EXPECT_TRUE(QLIsFloatGreater(2.0f, 1.0f));
  EXPECT_FALSE(QLIsFloatGreaterOrEqual(1.0f, 2.0f));
}

TEST(QLScalar, RoundingAndPowers) {
  // Halves go away from zero, on the negative side too.
  EXPECT_EQ(QLRound(-2.5f), -3.0f);
  EXPECT_EQ(QLRound(2.5f), 3.0f);
  EXPECT_EQ(QLRound(-2.4f), -2.0f);
  EXPECT_NEAR(QLRoundToDecimals(2.345f, 2), 2.35f, 1e-6f);
  EXPECT_NEAR(QLRoundToDecimals(-2.345f, 2), -2.35f, 1e-6f);
  EXPECT_NEAR(QLRoundToDecimals(2.344, 2), 2.34, 1e-12);
  // The digits are counted from the first nonzero one: 12345 keeps 1 and 2, and 0.0012345 keeps 1,
  // 2 and 3.
  EXPECT_NEAR(QLRoundToSignificantDigits(12345.0, 2), 12000.0, 1e-9);
  EXPECT_NEAR(QLRoundToSignificantDigits(-0.0012345, 3), -0.00123, 1e-15);
  EXPECT_EQ(QLRoundToSignificantDigits(0.0, 3), 0.0);
  EXPECT_EQ(QLNextPowerOfTwo(5), 8u);
  EXPECT_EQ(QLNextPowerOfTwo(8), 8u);
  EXPECT_EQ(QLNextPowerOfTwo(1), 1u);
  // Zero has no power of two of its own; the smallest one, 1, is returned.
  EXPECT_EQ(QLNextPowerOfTwo(0), 1u);
  EXPECT_EQ(QLNextPowerOfTwo(1000), 1024u);
  // The exponent is taken modulo 32: 33 acts as 1 and gives 2.
  EXPECT_EQ(QLPowerOfTwo(33), 2u);
  EXPECT_FALSE(QLIsPowerOfTwo(0));
  EXPECT_TRUE(QLIsPowerOfTwo(64));
  EXPECT_FALSE(QLIsPowerOfTwo(65));
  // Division by zero yields the largest int instead of an undefined conversion; other quotients
  // lose their fraction, so -3.5 becomes -3.
  EXPECT_EQ(QLDivideToInt(1.0f, 0.0f), 2147483647);
  EXPECT_EQ(QLDivideToInt(-7.0f, 2.0f), -3);
  // Each precision returns its own undefined value for a division by zero.
  EXPECT_EQ(QLSafeDivide(1.0f, 0.0f), QL_UNDEFINED_FLOAT);
  EXPECT_EQ(QLSafeDivide(1.0, 0.0), QL_UNDEFINED_DOUBLE);
  // The flag keeps the sign of the operand on its square.
  EXPECT_EQ(QLSquare(-3, true), -9);
  EXPECT_EQ(QLSquare(-3, false), 9);
  // 1e-38 could still be held as a denormal float, yet exactly 0 is expected.
  EXPECT_EQ(QLSquare(1e-19f, false), 0.0f);
  // Zero counts as positive, so the result is never 0 here.
  EXPECT_EQ(QLSign(0.0f), 1);
  EXPECT_EQ(QLSign(-0.1f), -1);
  // NaN is in no range, while the bounds themselves belong to it.
  EXPECT_FALSE(QLIsInRange(std::nan(""), 0.0, 1.0));
  EXPECT_TRUE(QLIsInRange(1.0, 0.0, 1.0));
  // Column by column: (1 2 3), (4 5 6), (7 8 10): det = 1(50-48) - 4(20-24) + 7(12-15) = -3.
  EXPECT_DOUBLE_EQ(QLDeterminant3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3.0);
  EXPECT_DOUBLE_EQ(QLDeterminant2(1, 2, 3, 4), -2.0);
}

TEST(QLScalar, Distances) {
  const QLVector p1(0, 0, 0), p2(2, 0, 0);
  // The line runs on beyond p2 along x, so only y and z count: 9 + 16 = 25.
  EXPECT_FLOAT_EQ(QLSquaredDistancePointLine(p1, p2, QLVector(5, 3, 4)), 25.0f);
  EXPECT_FLOAT_EQ(QLDistancePointLine(p1, p2, QLVector(5, 3, 4)), 5.0f);
  // The segment ends at x = 2, and that end is the nearest point: (5 - 2) squared + 9 + 16 = 34.
  EXPECT_FLOAT_EQ(QLSquaredDistancePointSegment(p1, p2, QLVector(5, 3, 4)), 9 + 9 + 16);
  // Before the start the nearest point is p1: 1 + 1 = 2.
  EXPECT_FLOAT_EQ(QLSquaredDistancePointSegment(p1, p2, QLVector(-1, 1, 0)), 2.0f);
  EXPECT_FLOAT_EQ(QLSquaredDistancePointSegment(p1, p2, QLVector(1, 1, 0)), 1.0f);
  // Two equal points define no direction; the distance is then the one to that point.
  EXPECT_FLOAT_EQ(QLSquaredDistancePointLine(p1, p1, QLVector(0, 3, 4)), 25.0f);
}

TEST(QLVectorOps, LengthsAndProducts) {
  QLVector v(0, 0, 0);
  // A zero vector has no direction: the call fails and leaves it alone instead of dividing by
  // zero.
  EXPECT_FALSE(v.Normalize());
  expect_vec(v, 0, 0, 0);
  QLVector w(3, 4, 0);
  // Shrinking a vector to length 0 is allowed, but a zero vector cannot be stretched to length 2
  // below.
  EXPECT_TRUE(w.SetLength(0));
  expect_vec(w, 0, 0, 0);
  EXPECT_FALSE(v.SetLength(2));
  w.Set(3, 4, 0);
  EXPECT_TRUE(w.SetLength(10));
  expect_vec(w, 6, 8, 0, 1e-5f);
  EXPECT_FLOAT_EQ(QLVectorGetLength(QLVector(2, 3, 6)), 7.0f);
  expect_vec(QLVectorCross(QLVector(1, 0, 0), QLVector(0, 1, 0)), 0, 0, 1);
  EXPECT_FLOAT_EQ(QLVectorDot(QLVector(1, 2, 3), QLVector(4, -5, 6)), 12.0f);
  int i = -1;
  // Of equal components the first one is reported.
  EXPECT_EQ(QLVectorGetMaxComponent(QLVector(1, 3, 3), &i), 3.0f);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(QLVectorGetMaxAbsComponentIndex(QLVector(1, -3, 2)), 1);
  QLVectorD d(1, 2, 3);
  // An index outside 0 to 2 falls back to the x component here.
  EXPECT_EQ(QLVectorDComponent(d, 5), 1.0);
  EXPECT_EQ(QLVectorDComponent(d, 2), 3.0);
  EXPECT_TRUE(QLVectorIsParallel(QLVector(2, 4, 6), QLVector(1, 2, 3)));
  // Opposite directions count as parallel; a zero vector is parallel to nothing, as the next line
  // shows.
  EXPECT_TRUE(QLVectorIsParallel(QLVector(-1, -2, -3), QLVector(1, 2, 3)));
  EXPECT_FALSE(QLVectorIsParallel(QLVector(1, 0, 0), QLVector(0, 0, 0)));
  EXPECT_FALSE(QLVectorIsParallel(QLVector(1, 0, 0), QLVector(0, 1, 0)));
  EXPECT_FLOAT_EQ(QLVectorGetAngle(QLVector(1, 0, 0), QLVector(-1, 0, 0), false), 3.1415927f);
  EXPECT_FLOAT_EQ(QLVectorGetAngle(QLVector(1, 0, 0), QLVector(-1, 0, 0), true), 180.0f);
  // Without a direction there is no angle, and 0 is returned.
  EXPECT_FLOAT_EQ(QLVectorGetAngle(QLVector(0, 0, 0), QLVector(1, 0, 0), false), 0.0f);
  EXPECT_NEAR(QLVectorGetAngle(QLVector(1, 0, 0), QLVector(1, 1, 0), true), 45.0f, 1e-4f);
  QLVector p(1, 2, 3);
  // The normal need not have unit length: with (0, 0, 2) the projection still removes just the z
  // part.
  EXPECT_TRUE(QLVectorProjectOnPlane(&p, QLVector(0, 0, 2)));
  expect_vec(p, 1, 2, 0, 1e-6f);
  // The dot product confirms it: 1 * 1 + 2 * 0 + 4 * -0.25 = 0.
  expect_vec(QLVectorGetPerpendicular(QLVector(1, 2, 4)), 1, 0, -0.25f);
  const QLVector pts[3] = {QLVector(0, 0, 0), QLVector(3, 0, 0), QLVector(0, 3, 3)};
  expect_vec(QLVectorGetCentroid(pts, 3), 1, 1, 1);
}

TEST(QLVectorOps, Rotations) {
  QLVector v(1, 0, 0);
  // The same vector is carried through all the turns, x to y to z and back to x, so a wrong sign
  // in one step shows in those after it.
  QLVectorRotateZ(&v, kPi / 2);
  expect_vec(v, 0, 1, 0);
  QLVectorRotateX(&v, kPi / 2);
  expect_vec(v, 0, 0, 1);
  QLVectorRotateY(&v, kPi / 2);
  expect_vec(v, 1, 0, 0);
  // About the diagonal by 120 degrees: x -> y -> z.
  QLVectorRotateAboutAxis(&v, QLVector(1, 1, 1), 2 * kPi / 3);
  expect_vec(v, 0, 1, 0, 1e-6f);
  QLVectorRotateAboutAxis(&v, QLVector(0, 0, 0), 1.0f);  // no axis: unchanged
  expect_vec(v, 0, 1, 0, 1e-6f);
  QLVector axis;
  float fAngle = -1;
  const QLQuaternion qi(0, 0, 0, 1);
  qi.GetAxisAngle(&axis, &fAngle);
  // The identity gives angle 0 and a zero axis; the -1 set before shows that the angle is really
  // written.
  EXPECT_EQ(fAngle, 0.0f);
  expect_vec(axis, 0, 0, 0);
  // Rotating by the identity must leave the vector as it is.
  QLVectorRotate(&v, qi);
  expect_vec(v, 0, 1, 0, 1e-6f);
  QLQuaternion q;
  QLQuaternionFromAxisAngle(0, 0, 2, kPi / 2, &q);  // the axis is normalized
  QLVectorRotate(&v, q);
  expect_vec(v, -1, 0, 0, 1e-6f);
  QLVectorD vd(1, 0, 0);
  // The double form is held to 1e-15, which a detour through float would miss.
  QLVectorRotateZ(&vd, 3.14159265358979323846 / 2);
  EXPECT_NEAR(vd.y, 1.0, 1e-15);
}

TEST(QLQuaternionOps, MultiplySlerp) {
  QLQuaternion a, b, c;
  QLQuaternionFromAxisAngle(0, 0, 1, kPi / 2, &a);
  // A turn's quaternion holds the sine and cosine of half its angle, so for the half turn z = sin
  // 90 = 1 and w = cos 90 = 0.
  a.Multiply(a, &b);  // two quarter turns about z: a half turn
  EXPECT_NEAR(b.z, 1.0f, 1e-6f);
  EXPECT_NEAR(b.w, 0.0f, 1e-6f);
  QLQuaternion q(0.1f, 0.2f, 0.3f, 0.9f);
  q.Normalize();
  // Both ends are the same, so the angle between them is 0 and the usual division by its sine is
  // not possible.
  q.Slerp(q, 0.3f, &c);  // the linear branch
  EXPECT_NEAR(c.x, q.x, 1e-7f);
  EXPECT_NEAR(c.w, q.w, 1e-7f);
  // The negated quaternion describes the same rotation. The interpolation takes the short way, so
  // it stays at q for every t, even at t = 1, where it returns q and not its negative.
  const QLQuaternion nq(-q.x, -q.y, -q.z, -q.w);
  for (float t : {0.0f, 0.5f, 1.0f}) {
    q.Slerp(nq, t, &c);
    EXPECT_NEAR(c.x, q.x, 1e-6f);
    EXPECT_NEAR(c.w, q.w, 1e-6f);
  }
  // Halfway between the identity and a quarter turn: an eighth of a turn.
  const QLQuaternion id(0, 0, 0, 1);
  id.Slerp(a, 0.5f, &c);
  // The quarter turn holds the half angle pi / 4, so halfway is pi / 8.
  EXPECT_NEAR(c.z, std::sin(kPi / 8), 1e-6f);
  EXPECT_NEAR(c.w, std::cos(kPi / 8), 1e-6f);
}

TEST(QLMatrix, TranslationRotationAndProducts) {
  QLMatrix4 t;
  t.SetIdentity();
  t.v[12] = 1;
  t.v[13] = 2;
  t.v[14] = 3;
  QLVector p(0, 0, 0), d(1, 0, 0);
  // A point is moved by the translation; a vector, being a direction, is not.
  p.TransformPoint(t);
  d.TransformVector(t);
  expect_vec(p, 1, 2, 3);
  expect_vec(d, 1, 0, 0);
  EXPECT_EQ(t[3][1], 2.0f);  // column 3, row 1

  QLQuaternion q;
  QLQuaternionFromAxisAngle(0, 0, 1, kPi / 2, &q);
  QLMatrix4 r, rt;
  r.SetFromQuaternion(q);
  // The transpose of a rotation is its inverse, so x goes to -y. The transposed getter undoes this
  // and finds the same q again.
  rt.SetFromQuaternionTransposed(q);
  QLVector x(1, 0, 0);
  x.TransformVector(r);
  expect_vec(x, 0, 1, 0);
  x.Set(1, 0, 0);
  x.TransformVector(rt);
  expect_vec(x, 0, -1, 0);
  QLQuaternion qb, qbt;
  r.GetQuaternion(&qb);
  rt.GetQuaternionTransposed(&qbt);
  EXPECT_NEAR(qb.z, q.z, 1e-6f);
  EXPECT_NEAR(qb.w, q.w, 1e-6f);
  EXPECT_NEAR(qbt.z, q.z, 1e-6f);
  EXPECT_NEAR(qbt.w, q.w, 1e-6f);

  // T * R rotates first, then translates: (1, 0, 0) -> (0, 1, 0) -> (1, 3, 3).
  QLMatrix4 tr;
  QLMatrix4::Multiply(t, r, &tr);
  QLVector e(1, 0, 0);
  e.TransformPoint(tr);
  expect_vec(e, 1, 3, 3, 1e-6f);
  QLMatrix4 alias(t);
  // The result may be one of the operands: the product must not be spoiled by elements already
  // overwritten.
  QLMatrix4::Multiply(alias, r, &alias);
  EXPECT_TRUE(alias == tr);
  EXPECT_TRUE((t * r) == tr);

  // Translate and PreTranslate agree on the identity and differ on a rotation.
  QLMatrix4 a, b;
  a.SetIdentity();
  b.SetIdentity();
  a.Translate(1, 2, 3);
  b.PreTranslate(1, 2, 3);
  EXPECT_TRUE(a == b);
  a = r;
  b = r;
  // Translate acts after the rotation and adds the offset as given. PreTranslate acts before it,
  // so (1, 2, 3) is first turned to (-2, 1, 3).
  a.Translate(1, 2, 3);
  b.PreTranslate(1, 2, 3);
  expect_vec(QLVector(a.v[12], a.v[13], a.v[14]), 1, 2, 3);
  expect_vec(QLVector(b.v[12], b.v[13], b.v[14]), -2, 1, 3, 1e-6f);  // the offset turned

  // A half turn about x: trace -1, the largest-diagonal branch with i = 0.
  QLMatrix4 hx;
  hx.SetIdentity();
  hx.Rotate(1, 0, 0, kPi);
  QLQuaternion qh;
  hx.GetQuaternion(&qh);
  EXPECT_NEAR(qh.x, 1.0f, 1e-6f);
  EXPECT_NEAR(qh.w, 0.0f, 1e-6f);

  // Both operators return new matrices; t itself still holds 2, as checked below.
  QLMatrix4 m2 = t * 2.0f, mh = t / 2.0f;
  EXPECT_EQ(m2.v[13], 4.0f);
  EXPECT_EQ(mh.v[13], 1.0f);
  EXPECT_EQ(t.v[13], 2.0f);
  EXPECT_EQ((-t).v[0], -1.0f);
  EXPECT_TRUE(r.IsRightHanded());
  QLMatrix4 mirror;
  mirror.SetIdentity();
  // One mirrored axis turns a right-handed frame into a left-handed one.
  mirror.Scale(1, 1, -1);
  EXPECT_FALSE(mirror.IsRightHanded());
  EXPECT_EQ(mirror.GetNumNegativeDiagonal(), 1);
}

TEST(QLMatrix, DeterminantAdjointInverse) {
  // Rows of a hand-checked matrix and of its inverse (det = -2):
  //   A = [2 0 0 1; 0 1 0 2; 0 0 1 3; 0 0 0 -1]... worked as below.
  //   A = [1 2 0 0; 3 4 0 0; 0 0 2 0; 0 0 0 1]: det = (4 - 6) * 2 * 1 = -4,
  //   inverse = [-2 1 0 0; 1.5 -0.5 0 0; 0 0 0.5 0; 0 0 0 1].
  const float a[4][4] = {{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
  const float ai[4][4] = {{-2, 1, 0, 0}, {1.5f, -0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}};
  const QLMatrix4 A = from_rows(a), AI = from_rows(ai);
  EXPECT_DOUBLE_EQ(A.GetDeterminant(), -4.0);
  QLMatrix4 inv;
  ASSERT_TRUE(A.GetInverse(&inv));
  EXPECT_TRUE(inv.IsEqual(AI, false));
  QLMatrix4 adj;
  A.GetAdjoint(&adj);
  // The adjoint is the determinant times the inverse, here -4 * AI.
  EXPECT_TRUE(adj.IsEqual(AI * -4.0f, false));
  QLMatrix4 self(A);
  // In-place inversion must match the form with a separate output.
  ASSERT_TRUE(self.Invert());
  EXPECT_TRUE(self.IsEqual(AI, false));
  EXPECT_TRUE((A * AI).IsIdentity());

  // An affine matrix with a translation: [0 -1 0 5; 1 0 0 6; 0 0 1 7; 0 0 0 1].
  // Its inverse is [0 1 0 -6; -1 0 0 5; 0 0 1 -7; 0 0 0 1].
  const float b[4][4] = {{0, -1, 0, 5}, {1, 0, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};
  const float bi[4][4] = {{0, 1, 0, -6}, {-1, 0, 0, 5}, {0, 0, 1, -7}, {0, 0, 0, 1}};
  const QLMatrix4 B = from_rows(b), BI = from_rows(bi);
  EXPECT_TRUE(B.GetInverse().IsEqual(BI, false));
  // The upper 3 x 3 part is a pure rotation, so transposing it and turning the negated translation
  // gives the same inverse as the general method.
  EXPECT_TRUE(B.GetOrthonormalInverse().IsEqual(BI, false));
  EXPECT_DOUBLE_EQ(B.GetDeterminant(), 1.0);

  // Every row coupled, det = -1 (expanded along the first row), so the inverse is whole:
  //   C = [2 1 0 1; 1 1 0 0; 0 1 1 0; 1 0 1 1],
  //   inverse = [-1 2 -1 1; 1 -1 1 -1; -1 1 0 1; 2 -3 1 -1] (C * inverse = I row by row),
  //   adjoint = det * inverse.
  const float c[4][4] = {{2, 1, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 1}};
  const float ci[4][4] = {{-1, 2, -1, 1}, {1, -1, 1, -1}, {-1, 1, 0, 1}, {2, -3, 1, -1}};
  const QLMatrix4 C = from_rows(c), CI = from_rows(ci);
  EXPECT_DOUBLE_EQ(C.GetDeterminant(), -1.0);
  ASSERT_TRUE(C.GetInverse(&inv));
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(inv.v[k], CI.v[k], 1e-6f) << k;
  C.GetAdjoint(&adj);
  // With determinant -1 the adjoint is simply the negated inverse.
  EXPECT_TRUE(adj.IsEqual(-CI, false));
  // The inverse has to hold from both sides, since a product of matrices depends on the order.
  EXPECT_TRUE((C * CI).IsIdentity());
  EXPECT_TRUE((CI * C).IsIdentity());
  QLMatrix4D CD;
  // The float matrix is widened to double; its small whole numbers carry over exactly.
  CD.Set(C);
  EXPECT_DOUBLE_EQ(CD.GetDeterminant(), -1.0);
  ASSERT_TRUE(CD.Invert());
  for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(CD.v[k], static_cast<double>(CI.v[k])) << k;

  // Singular: untouched output, and the zero matrix from the returning form.
  QLMatrix4 s;
  s.SetIdentity();
  // The determinant is 1e-35 * 1e-35 = 1e-70, not zero, but small enough to be treated as
  // singular.
  s.v[0] = s.v[5] = 1e-35f;
  QLMatrix4 out(7.0f);
  EXPECT_FALSE(s.GetInverse(&out));
  EXPECT_TRUE(out == QLMatrix4(7.0f));
  EXPECT_TRUE(s.GetInverse() == QLMatrix4(0.0f));

  QLMatrix4D D;
  D.Set(A);
  ASSERT_TRUE(D.Invert());
  EXPECT_DOUBLE_EQ(D.v[0], -2.0);
  EXPECT_DOUBLE_EQ(D.v[1], 1.5);  // row 1, column 0
}

TEST(QLMatrix, SubMatricesAxesFrames) {
  QLMatrix4 m(0.0f);
  const float sub[6] = {1, 2, 3, 4, 5, 6};  // two columns of three rows
  // The arguments are first column, first row, number of columns and number of rows. Elements are
  // read column by column, so 1, 2, 3 fill column 1 and 4, 5, 6 column 2.
  m.SetSubMatrix(sub, 1, 0, 2, 3);
  EXPECT_EQ(m[1][0], 1.0f);
  EXPECT_EQ(m[1][2], 3.0f);
  EXPECT_EQ(m[2][0], 4.0f);
  float back[6] = {};
  m.GetSubMatrix(back, 1, 0, 2, 3);
  EXPECT_EQ(back[5], 6.0f);
  m.FillSubMatrix(9.0f, 3, 3, 1, 1);
  EXPECT_EQ(m.v[15], 9.0f);
  // The 1 stood in column 1, row 0, at v[4], and moves to v[1].
  m.Transpose();
  EXPECT_EQ(m.v[1], 1.0f);  // was element (0, 1)

  QLMatrix4 f;
  f.SetFromAxes(QLVector(0, 1, 0), QLVector(-1, 0, 0), QLVector(0, 0, 1));
  QLVector X, Y;
  // An axis that is not wanted may be null.
  f.GetAxes(&X, &Y, nullptr);
  expect_vec(Y, -1, 0, 0);
  // New frame turned 90 degrees about z: new coordinates (1, 0, 0) are org (0, 1, 0).
  QLMatrix4 fr;
  // The second vector of the old frame has length 2, yet x maps to (0, 1, 0) with length 1, so the
  // frame vectors are normalized first.
  fr.SetFromFrames(QLVector(1, 0, 0), QLVector(0, 1, 0), QLVector(0, 2, 0), QLVector(-1, 0, 0));
  QLVector n(1, 0, 0);
  n.TransformVector(fr);
  expect_vec(n, 0, 1, 0);
  EXPECT_TRUE(QLMatrix4(QL_UNDEFINED_FLOAT).IsUndefined());
  // The four diagonal elements come back in a quaternion merely as a container; w is v[15].
  QLQuaternion diag = fr.GetDiagonal();
  EXPECT_EQ(diag.w, 1.0f);
}

TEST(QLMatrix, LayoutsScalesAndRigidInverse) {
  // RotateTransposed turns by the negated angle: a quarter turn about z takes x to -y.
  QLMatrix4 rt;
  rt.SetIdentity();
  rt.RotateTransposed(0, 0, 1, kPi / 2);
  QLVector x(1, 0, 0);
  x.TransformVector(rt);
  expect_vec(x, 0, -1, 0);

  // Scale acts after the matrix (the translation is scaled), PreScale before it (it is not).
  QLMatrix4 s, ps;
  s.SetIdentity();
  s.Translate(1, 2, 3);
  ps = s;
  s.Scale(2, 3, 4);
  ps.PreScale(2, 3, 4);
  expect_vec(QLVector(s.v[12], s.v[13], s.v[14]), 2, 6, 12);
  expect_vec(QLVector(ps.v[12], ps.v[13], ps.v[14]), 1, 2, 3);
  QLVector p(1, 1, 1);
  p.TransformPoint(ps);  // scaled first: (2, 3, 4), then moved by (1, 2, 3)
  expect_vec(p, 3, 5, 7);

  // A rotation with a translation, and its rigid inverse in place: rows
  //   M = [0 -1 0 5; 1 0 0 6; 0 0 1 7; 0 0 0 1], inverse [0 1 0 -6; -1 0 0 5; 0 0 1 -7; 0 0 0 1].
  QLQuaternion q;
  QLQuaternionFromAxisAngle(0, 0, 1, kPi / 2, &q);
  QLMatrix4 m;
  m.SetFromQuaternion(q, QLVector(5, 6, 7));
  QLQuaternion qBack;
  QLVector t;
  // Rotation and offset are read back separately, so the offset must not disturb the quaternion.
  m.GetQuaternion(&qBack, &t);
  EXPECT_NEAR(qBack.z, q.z, 1e-6f);
  EXPECT_NEAR(qBack.w, q.w, 1e-6f);
  expect_vec(t, 5, 6, 7);
  // The new offset is the old one negated and turned back: (5, 6, 7) turned back is (6, -5, 7),
  // hence (-6, 5, -7).
  m.InvertOrthonormal();
  const float mi[4][4] = {{0, 1, 0, -6}, {-1, 0, 0, 5}, {0, 0, 1, -7}, {0, 0, 0, 1}};
  const QLMatrix4 MI = from_rows(mi);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(m.v[k], MI.v[k], 1e-6f) << k;

  // The double matrix transforms double vectors: (1, 2, 3) by the same rotation and offset.
  QLMatrix4D md;
  QLMatrix4 mf;
  mf.SetFromQuaternion(q, QLVector(5, 6, 7));
  md.Set(mf);
  QLVectorD vd(1, 2, 3);
  vd.TransformPointD(md);
  // The point turns to (-2, 1, 3) before (5, 6, 7) is added. The matrix was filled from floats, so
  // 1e-6 is the accuracy to expect despite the doubles.
  EXPECT_NEAR(vd.x, 5 - 2, 1e-6);
  EXPECT_NEAR(vd.y, 6 + 1, 1e-6);
  EXPECT_NEAR(vd.z, 7 + 3, 1e-6);

  // The turn by a given cosine and sine: (0, 1, 0) about x by 90 degrees is (0, 0, 1).
  QLVector y(0, 1, 0);
  // The cosine comes first, then the sine: 0 and 1 stand for 90 degrees.
  QLRotateX(&y, 0.0f, 1.0f);
  expect_vec(y, 0, 0, 1);
  QLRotateX(nullptr, 0.0f, 1.0f);  // nothing to turn
}
