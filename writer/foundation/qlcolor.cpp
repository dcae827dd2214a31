/*
 * Converts colours between byte and float channels and between RGB, HSV and HSL. Floats turned
 * into a QLByteColor pass through SetFromFloats and to_byte, so construction and assignment round
 * and limit alike. The HSV and HSL methods of QLColor forward to the free functions at the end,
 * which skip null outputs but refuse a null target colour. On the way to RGB, saturation, value
 * and lightness are limited to 0..1, whereas an unusable hue makes the conversion fail unless the
 * saturation is 0.
 */
#include "writer/foundation/qlcolor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "writer/foundation/qldebug.h"

namespace {
// Float channel to byte: times 255, truncated toward zero. Values outside 0..1 are stored
// limited to the byte range rather than wrapped.
uint8_t to_byte(float f) {
  const float v = f * 255.0f;
  // Written as a negated test so that NaN also ends as 0 and never reaches the integer cast. An
  // input of 0.5 gives 127.5 and is stored as 127.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(v));
}
float to_float(uint8_t ub) { return static_cast<float>(ub) / 255.0f; }
void clamp01(float& f) {
  if (f < 0.0f) {
    f = 0.0f;
  } else if (f > 1.0f) {
    f = 1.0f;
  }
}
// NaN fails both comparisons, so a colour with a NaN channel is not valid.
bool in01(float f) { return f >= 0.0f && f <= 1.0f; }

// One channel as a function of hue: it rises from m1 to m2 over 0..60, stays at m2 up to 180,
// falls back by 240 and rests at m1. The caller's hue lies within -480..480, so the wrapping takes
// at most two steps.
float hsl_channel(float m1, float m2, float fHue) {
  while (fHue > 360.0f) fHue -= 360.0f;
  while (fHue < 0.0f) fHue += 360.0f;
  if (fHue < 60.0f) return m1 + (m2 - m1) * fHue / 60.0f;
  if (fHue < 180.0f) return m2;
  if (fHue < 240.0f) return m1 + (m2 - m1) * (240.0f - fHue) / 60.0f;
  return m1;
}
}  // namespace

QLByteColor::QLByteColor(const QLColor& c) { SetFromFloats(c.r, c.g, c.b); }
QLByteColor& QLByteColor::operator=(const QLColor& c) {
  SetFromFloats(c.r, c.g, c.b);
  return *this;
}
void QLByteColor::SetFromFloats(float fR, float fG, float fB) {
  r = to_byte(fR);
  g = to_byte(fG);
  b = to_byte(fB);
}
bool QLByteColor::IsEqual(const QLByteColor& other, int iTolerance) const {
  if (iTolerance == 0) return *this == other;
  // The bytes promote to int, so the differences may be negative before abs. Each channel is
  // tested alone; the deviations are not added up.
  return std::abs(r - other.r) <= iTolerance && std::abs(g - other.g) <= iTolerance &&
         std::abs(b - other.b) <= iTolerance;
}
void QLByteColor::Invert() {
  r = static_cast<uint8_t>(255 - r);
  g = static_cast<uint8_t>(255 - g);
  b = static_cast<uint8_t>(255 - b);
}
void QLByteColor::Scale(float f) {
  auto scale = [f](uint8_t c) {
    const float v = static_cast<float>(c) * f;
    // Catches NaN and negative factors before the cast, as to_byte does.
    if (!(v > 0.0f)) return static_cast<uint8_t>(0);
    if (v >= 255.0f) return static_cast<uint8_t>(255);
    return static_cast<uint8_t>(static_cast<int>(v));
  };
  r = scale(r);
  g = scale(g);
  b = scale(b);
}

QLColor::QLColor(const QLByteColor& c) : r(to_float(c.r)), g(to_float(c.g)), b(to_float(c.b)) {}
bool QLColor::IsValid() const { return in01(r) && in01(g) && in01(b); }
void QLColor::Invert() {
  r = 1.0f - r;
  g = 1.0f - g;
  b = 1.0f - b;
}
// The weights add up to 1, so white has luminance 1. Pure green reaches 0.7154 and gets black as
// contrast, pure red only 0.2125 and gets white.
float QLColor::GetLuminance() const { return 0.2125f * r + 0.7154f * g + 0.0721f * b; }
QLColor QLColor::GetContrastColor() const {
  return GetLuminance() > 0.5f ? QLColor(BLACK) : QLColor(WHITE);
}
bool QLColor::SetHSV(float fHue, float fSaturation, float fValue) {
  return QLHSVToRGB(fHue, fSaturation, fValue, this);
}
void QLColor::GetHSV(float* pfHue, float* pfSaturation, float* pfValue) const {
  QLRGBToHSV(*this, pfHue, pfSaturation, pfValue);
}
bool QLColor::SetHSL(float fHue, float fSaturation, float fLightness) {
  return QLHSLToRGB(fHue, fSaturation, fLightness, this);
}
void QLColor::GetHSL(float* pfHue, float* pfSaturation, float* pfLightness) const {
  QLRGBToHSL(*this, pfHue, pfSaturation, pfLightness);
}

QLRGBAColor::QLRGBAColor(const QLByteColor& c)
    : r(to_float(c.r)), g(to_float(c.g)), b(to_float(c.b)), a(1.0f) {}
bool QLRGBAColor::IsValid() const { return in01(r) && in01(g) && in01(b) && in01(a); }
void QLRGBAColor::Invert() {
  r = 1.0f - r;
  g = 1.0f - g;
  b = 1.0f - b;
  a = 1.0f - a;
}

bool QLHSVToRGB(float fHue, float fSaturation, float fValue, QLColor* pRGB) {
  QLASSERT(pRGB);
  if (!pRGB) return false;
  float s = fSaturation;
  float v = fValue;
  clamp01(s);
  clamp01(v);
  // Grey needs no hue, so this comes before the hue check. It lets the hue of -1 that QLRGBToHSV
  // reports for greys convert back.
  if (s == 0.0f) {
    *pRGB = QLColor(v, v, v);
    return true;
  }
  if (fHue < 0.0f || !std::isfinite(fHue)) return false;
  // The fmod makes 360 equal to 0 and keeps the sector i within 0..5. Hue 210 with s = v = 1 gives
  // h = 3.5, i = 3, f = 0.5, hence p = 0, q = 0.5 and the colour (0, 0.5, 1).
  const double h = std::fmod(static_cast<double>(fHue), 360.0) / 60.0;
  const int i = static_cast<int>(h);
  const float f = static_cast<float>(h - i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      *pRGB = QLColor(v, t, p);
      break;
    case 1:
      *pRGB = QLColor(q, v, p);
      break;
    case 2:
      *pRGB = QLColor(p, v, t);
      break;
    case 3:
      *pRGB = QLColor(p, q, v);
      break;
    case 4:
      *pRGB = QLColor(t, p, v);
      break;
    default:
      *pRGB = QLColor(v, p, q);
      break;
  }
  return true;
}

void QLRGBToHSV(const QLColor& rgb, float* pfHue, float* pfSaturation, float* pfValue) {
  const float fMax = std::max(rgb.r, std::max(rgb.g, rgb.b));
  const float fMin = std::min(rgb.r, std::min(rgb.g, rgb.b));
  const float fDelta = fMax - fMin;
  // Black has no maximum to divide by and is given saturation 0.
  const float s = fMax != 0.0f ? fDelta / fMax : 0.0f;
  float h = -1.0f;
  if (s != 0.0f) {
    QLASSERT(fDelta > 0);
    if (rgb.r == fMax) {
      h = (rgb.g - rgb.b) / fDelta;
    } else if (rgb.g == fMax) {
      h = 2.0f + (rgb.b - rgb.r) / fDelta;
    } else {
      h = 4.0f + (rgb.r - rgb.g) / fDelta;
    }
    h *= 60.0f;
    // Only the red branch can be negative: (1, 0, 0.5) gives -0.5, thus -30, and is reported as
    // 330.
    if (h < 0.0f) h += 360.0f;
  }
  if (pfHue) *pfHue = h;
  if (pfSaturation) *pfSaturation = s;
  if (pfValue) *pfValue = fMax;
}

bool QLHSLToRGB(float fHue, float fSaturation, float fLightness, QLColor* pRGB) {
  QLASSERT(pRGB);
  if (!pRGB) return false;
  float s = fSaturation;
  float l = fLightness;
  clamp01(s);
  clamp01(l);
  if (s == 0.0f) {
    *pRGB = QLColor(l, l, l);
    return true;
  }
  // m2 is the largest channel and m1 the smallest; their mean is the lightness. With s = 1 and l =
  // 0.5 they are 1 and 0, and hue 0 gives pure red.
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  // Rejects NaN too, and bounds the wrapping loops in hsl_channel.
  if (!(fHue >= -360.0f && fHue <= 360.0f)) return false;
  *pRGB = QLColor(hsl_channel(m1, m2, fHue + 120.0f), hsl_channel(m1, m2, fHue),
                  hsl_channel(m1, m2, fHue - 120.0f));
  return true;
}

void QLRGBToHSL(const QLColor& rgb, float* pfHue, float* pfSaturation, float* pfLightness) {
  const float fMax = std::max(rgb.r, std::max(rgb.g, rgb.b));
  const float fMin = std::min(rgb.r, std::min(rgb.g, rgb.b));
  const float l = (fMax + fMin) / 2.0f;
  float s = 0.0f;
  float h = 0.0f;
  if (fMax != fMin) {
    const float d = fMax - fMin;
    s = l <= 0.5f ? d / (fMax + fMin) : d / (2.0f - fMax - fMin);
    const float rc = (fMax - rgb.r) / d;
    const float gc = (fMax - rgb.g) / d;
    const float bc = (fMax - rgb.b) / d;
    // These tests are not exclusive, but tied channels agree on the angle: yellow gives 420 from
    // red, then 60 from green. Pure red gives 360 and keeps it, since only larger values wrap.
    if (rgb.r == fMax) h = 60.0f * (6.0f + bc - gc);
    if (rgb.g == fMax) h = 60.0f * (2.0f + rc - bc);
    if (rgb.b == fMax) h = 60.0f * (4.0f + gc - rc);
    if (h > 360.0f) {
      h -= 360.0f;
    } else if (h < 0.0f) {
      h += 360.0f;
    }
  }
  if (pfHue) *pfHue = h;
  if (pfSaturation) *pfSaturation = s;
  if (pfLightness) *pfLightness = l;
}
