// Property value comparison: identifier, type code and stored bytes, never their meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "writer/geometry/qlpropertyvalue.h"

namespace {
constexpr int kInt = 1;  // type codes for the test only
constexpr int kFloat = 2;
constexpr int kText = 3;
QLPropertyValue value(int id, int type, const void* p, int n) {
  QLPropertyValue v(id);
  v.SetRaw(type, static_cast<const unsigned char*>(p), n);
  return v;
}
}  // namespace

TEST(PropertyValue, ComparesIdentifierTypeAndBytes) {
  EXPECT_TRUE(QLPropertyValue(4) == QLPropertyValue(4));
  EXPECT_TRUE(QLPropertyValue(4) != QLPropertyValue(5));
  const int i0 = 0;
  const float f0 = 0.0f, fm0 = -0.0f;
  EXPECT_NE(value(1, kInt, &i0, 4), value(1, kFloat, &f0, 4));  // same four zero bytes
  EXPECT_NE(value(1, kFloat, &f0, 4), value(1, kFloat, &fm0, 4));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(value(1, kFloat, &nan, 4), value(1, kFloat, &nan, 4));
  EXPECT_NE(value(1, kText, "Abc", 4), value(1, kText, "abc", 4));
  EXPECT_NE(value(1, kText, "ab", 3), value(1, kText, "abc", 4));
  // Raw bytes of the reference type are refused: they would carry a pointer without its
  // reference. The value is left without a type or bytes.
  const QLPropertyValue* pObj = reinterpret_cast<const QLPropertyValue*>(&i0);
  const QLPropertyValue ref = value(2, 9, &pObj, sizeof pObj);
  EXPECT_EQ(ref.GetDataType(), 0);
  EXPECT_EQ(ref.GetDataSize(), 0);
  EXPECT_EQ(value(2, 10, &pObj, sizeof pObj), value(2, 10, &pObj, sizeof pObj));
  QLPropertyValue a = value(3, kText, "x", 2);
  EXPECT_TRUE(a == a);
  QLPropertyValue b(7);
  b = a;
  EXPECT_TRUE(b == a);
  EXPECT_FALSE(b != a);
}
