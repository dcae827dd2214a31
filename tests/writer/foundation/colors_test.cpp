// Colour conversions (byte, float, RGBA, HSV, HSL), named colours and planar types.
#include <gtest/gtest.h>

#include "writer/foundation/qlcolor.h"
#include "writer/foundation/qlplanar.h"

namespace {
// Channels that went through hue arithmetic are compared within 1e-6; tests that need an exact
// result use EXPECT_EQ on the colour itself.
void expect_rgb(const QLColor& c, float r, float g, float b) {
  EXPECT_NEAR(c.r, r, 1e-6f);
  EXPECT_NEAR(c.g, g, 1e-6f);
  EXPECT_NEAR(c.b, b, 1e-6f);
}
}  // namespace

TEST(ByteColor, ConversionsToleranceInvertAndScale) {
  // 0.5 * 255 is 127.5 and the byte expected is 127, so the conversion drops the fraction instead
  // of rounding up.
  const QLByteColor b(QLColor(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(b, QLByteColor(255, 127, 0));
  const QLColor back(b);
  // The way back divides by 255, so the half returns as 127 / 255 = 0.498 and a trip through bytes
  // is not lossless.
  EXPECT_EQ(back.g, 127.0f / 255.0f);
  EXPECT_EQ(back.r, 1.0f);
  // The channels differ by 2, 2 and 0. The tolerance is inclusive and applies to each channel, so
  // 2 accepts the pair while 1 and 0 refuse it.
  EXPECT_TRUE(QLByteColor(10, 20, 30).IsEqual(QLByteColor(12, 18, 30), 2));
  EXPECT_FALSE(QLByteColor(10, 20, 30).IsEqual(QLByteColor(12, 18, 30), 1));
  EXPECT_FALSE(QLByteColor(10, 20, 30).IsEqual(QLByteColor(12, 18, 30), 0));
  QLByteColor s(100, 200, 0);
  s.Scale(2);
  // 100 * 2 fits, 200 * 2 = 400 is held at 255 instead of wrapping round to 144.
  EXPECT_EQ(s, QLByteColor(200, 255, 0));
  // A negative factor ends at the lower bound, 0, in the same way.
  s.Scale(-1);
  EXPECT_EQ(s, QLByteColor(0, 0, 0));
  QLByteColor inv(0, 100, 255);
  inv.Invert();
  EXPECT_EQ(inv, QLByteColor(255, 155, 0));
  QLRGBAColor rgba(1, 0, 0, 1);
  // Alpha is inverted together with the colour channels, so an opaque red becomes a fully
  // transparent cyan.
  rgba.Invert();
  EXPECT_EQ(rgba, QLRGBAColor(0, 1, 1, 0));
  EXPECT_EQ(QLRGBAColor(WHITE), QLRGBAColor(1, 1, 1, 1));
  EXPECT_FALSE(QLColor(1.5f, 0, 0).IsValid());
  EXPECT_TRUE(QLColor(1, 0, 0).IsValid());
}

TEST(ByteColor, NamedColours) {
  struct Case {
    QLByteColor c;
    int r, g, b;
  } cases[] = {{GREEN, 0, 255, 0},          {DARKGRAY, 64, 64, 64},  {LIGHTGRAY, 192, 192, 192},
               {GREENYELLOW, 173, 255, 47}, {SEAGREEN, 46, 139, 87}, {YELLOWGREEN, 154, 205, 50},
               {CRIMSON, 220, 20, 60},      {SKYBLUE, 135, 206, 235}};
  for (const Case& k : cases) {
    // Reading each channel through its own getter also pins the channel order, which comparing two
    // packed colours would not show.
    EXPECT_EQ(k.c.GetRed(), k.r);
    EXPECT_EQ(k.c.GetGreen(), k.g);
    EXPECT_EQ(k.c.GetBlue(), k.b);
  }
}

TEST(Color, LuminanceAndContrast) {
  // 0.2125 + 0.7154 = 0.9279 for yellow.
  EXPECT_NEAR(QLColor(1, 1, 0).GetLuminance(), 0.9279f, 1e-6f);
  // The contrast colour is black on the bright yellow and white on the dark blue.
  EXPECT_EQ(QLColor(1, 1, 0).GetContrastColor(), QLColor(0, 0, 0));
  EXPECT_EQ(QLColor(0, 0, 1).GetContrastColor(), QLColor(1, 1, 1));
}

TEST(Color, HSVConversions) {
  QLColor c;
  ASSERT_TRUE(QLHSVToRGB(120, 1, 1, &c));
  expect_rgb(c, 0, 1, 0);
  // Three distinct values, so that a write to any channel by the failing call would show.
  QLColor untouched(0.1f, 0.2f, 0.3f);
  EXPECT_FALSE(QLHSVToRGB(-10, 1, 1, &untouched));
  expect_rgb(untouched, 0.1f, 0.2f, 0.3f);
  // With saturation 0 the hue is not looked at: the same -10 that failed above now gives the grey
  // of value 0.4.
  ASSERT_TRUE(QLHSVToRGB(-10, 0, 0.4f, &c));
  expect_rgb(c, 0.4f, 0.4f, 0.4f);
  QLColor c360, c0;
  // 360 is accepted as the end of the circle and must give exactly the red of hue 0.
  ASSERT_TRUE(QLHSVToRGB(360, 1, 1, &c360));
  ASSERT_TRUE(QLHSVToRGB(0, 1, 1, &c0));
  EXPECT_EQ(c360, c0);
  // 30 degrees: h = 0.5, i = 0, f = 0.5: (v, t, p) = (1, 0.5, 0) at s = v = 1.
  ASSERT_TRUE(QLHSVToRGB(30, 1, 1, &c));
  expect_rgb(c, 1, 0.5f, 0);
  float h, s, v;
  QLRGBToHSV(QLColor(0.5f, 0.5f, 0.5f), &h, &s, &v);
  // A grey has no hue; the HSV conversion reports that as -1, whereas the HSL conversion below
  // reports 0.
  EXPECT_EQ(h, -1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(v, 0.5f);
  // Outputs the caller does not want may be null.
  QLRGBToHSV(QLColor(1, 0, 0), &h, nullptr, nullptr);
  EXPECT_EQ(h, 0);
  // (0, 0, 1): b = max, hue = (4 + (0 - 0) / 1) * 60 = 240.
  QLColor(0, 0, 1).GetHSV(&h, &s, &v);
  EXPECT_EQ(h, 240);
  EXPECT_EQ(s, 1);
}

TEST(Color, HSLConversions) {
  QLColor c;
  ASSERT_TRUE(QLHSLToRGB(0, 1, 0.5f, &c));
  expect_rgb(c, 1, 0, 0);
  ASSERT_TRUE(QLHSLToRGB(60, 1, 0.5f, &c));
  expect_rgb(c, 1, 1, 0);
  // A negative hue is brought round once: -300 + 360 = 60, the yellow of the case before. 400 is
  // refused.
  ASSERT_TRUE(QLHSLToRGB(-300, 1, 0.5f, &c));
  expect_rgb(c, 1, 1, 0);
  EXPECT_FALSE(QLHSLToRGB(400, 1, 0.5f, &c));
  float h, s, l;
  QLRGBToHSL(QLColor(1, 0, 0), &h, &s, &l);
  // Pure red comes back as 360 here, although the HSV conversion gives 0 for the same colour.
  EXPECT_EQ(h, 360);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 0.5f);
  // Maximum 0.75 and minimum 0.25: l = (0.75 + 0.25) / 2 = 0.5 and s = (0.75 - 0.25) / (0.75 +
  // 0.25) = 0.5.
  QLRGBToHSL(QLColor(0.75f, 0.25f, 0.25f), nullptr, &s, &l);
  EXPECT_EQ(s, 0.5f);
  EXPECT_EQ(l, 0.5f);
  // For l above one half the divisor changes: l = 0.75 and s = (1 - 0.5) / (2 - 1 - 0.5) = 1.
  QLRGBToHSL(QLColor(1, 1, 0.5f), &h, &s, &l);
  EXPECT_EQ(h, 60);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 0.75f);
  QLRGBToHSL(QLColor(0.3f, 0.3f, 0.3f), &h, &s, nullptr);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  QLColor round;
  ASSERT_TRUE(round.SetHSL(200, 0.5f, 0.4f));
  round.GetHSL(&h, &s, &l);
  // The hue runs to 360, so its rounding error is larger and it gets a wider tolerance than s and
  // l.
  EXPECT_NEAR(h, 200, 1e-3f);
  EXPECT_NEAR(s, 0.5f, 1e-5f);
  EXPECT_NEAR(l, 0.4f, 1e-5f);
}

TEST(PlanarTypes, RectanglesAndPoints) {
  QLFloatRect a(0, 0, 2, 2);
  EXPECT_FALSE(a.Intersect(QLFloatRect(2, 0, 3, 2)));  // only an edge is shared
  // The rectangle is written even though the call returns false: its x range collapses to 0..0 and
  // y reads 0..2.
  EXPECT_EQ(a.x0, 0);
  EXPECT_EQ(a.x1, 0);
  EXPECT_EQ(a.y0, 0);
  EXPECT_EQ(a.y1, 2);
  QLFloatRect b(0, 0, 4, 4);
  // The larger of the lower bounds and the smaller of the upper ones: x from 1 to min(4, 6), y
  // from 2 to min(4, 3).
  EXPECT_TRUE(b.Intersect(QLFloatRect(1, 2, 6, 3)));
  EXPECT_EQ(b, QLFloatRect(1, 2, 4, 3));
  EXPECT_TRUE(b.Contains(1, 2));
  // The lower bounds belong to the rectangle, the upper x bound does not.
  EXPECT_FALSE(b.Contains(4, 2));
  EXPECT_EQ(b.Size(), QLFloatSize2D(3, 1));
  QLFloatRect n(5, 7, 1, 2);
  // Each axis is ordered by itself: 5, 1 becomes 1, 5 and 7, 2 becomes 2, 7.
  n.Normalize();
  EXPECT_EQ(n, QLFloatRect(1, 2, 5, 7));
  // The amounts move both sides outwards, so the width grows by 2 and the height by 4.
  n.Inflate(1, 2);
  EXPECT_EQ(n, QLFloatRect(0, 0, 6, 9));
  n.Offset(1, -1);
  EXPECT_EQ(n, QLFloatRect(1, -1, 7, 8));
  n.x1 = 3.0e38f;
  EXPECT_TRUE(n.IsUndefined());  // threshold 2.99e38
  QLFloatCoord2D p(1, 2);
  EXPECT_FALSE(p.IsUndefined());
  p.y = 3.0e38f;
  EXPECT_FALSE(p.IsUndefined());  // exact marker only
  p.SetUndefined();
  EXPECT_TRUE(p.IsUndefined());
}
