// Colour value types: three bytes (QLByteColor), three floats in 0..1 (QLColor) and four
// floats with opacity (QLRGBAColor); conversions to and from HSV and HSL; the named colours.
#pragma once

#include <cstdint>

// Declared ahead because QLByteColor takes a QLColor by reference before that type is defined.
struct QLColor;

// Three channels with no padding, 0..255 each. The floats of a QLColor must be converted to get
// here, which loses precision.
struct QLByteColor {
  uint8_t r, g, b;

  QLByteColor() : r(0), g(0), b(0) {}
  // Being constexpr, this lets the named colours below be compile-time constants that need no
  // initialisation at start-up.
  constexpr QLByteColor(uint8_t ubR, uint8_t ubG, uint8_t ubB) : r(ubR), g(ubG), b(ubB) {}
  // Explicit, so that the lossy step from floats to bytes is visible where a colour is
  // constructed; assignment does it without a cast.
  explicit QLByteColor(const QLColor& c);
  QLByteColor& operator=(const QLColor& c);

  uint8_t GetRed() const { return r; }
  uint8_t GetGreen() const { return g; }
  uint8_t GetBlue() const { return b; }
  void Set(uint8_t ubR, uint8_t ubG, uint8_t ubB) {
    r = ubR;
    g = ubG;
    b = ubB;
  }
  // Each byte = the float times 255, truncated toward zero (nothing is clamped).
  void SetFromFloats(float fR, float fG, float fB);

  bool operator==(const QLByteColor& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const QLByteColor& o) const { return !(*this == o); }
  // The tolerance is the largest difference allowed in each channel, limit included: with 2, the
  // values 10 and 12 match and 10 and 13 do not. A negative tolerance matches nothing.
  bool IsEqual(const QLByteColor& other, int iTolerance) const;
  void Invert();
  // The factor applies to all three channels; results are truncated and stop at 255, so scaling up
  // and back down need not restore the colour.
  void Scale(float f);
};
static_assert(sizeof(QLByteColor) == 3, "stored as three bytes");

// The channels are meant to lie in 0..1, but no constructor enforces it; IsValid tells whether
// they do.
struct QLColor {
  float r, g, b;

  QLColor() : r(0), g(0), b(0) {}
  QLColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}
  explicit QLColor(const QLByteColor& c);

  // Exact float comparison, so values that went through arithmetic may differ by rounding.
  bool operator==(const QLColor& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const QLColor& o) const { return !(*this == o); }
  bool IsValid() const;
  void Invert();
  float GetLuminance() const;
  // Returns black for a luminance above 0.5, otherwise white.
  QLColor GetContrastColor() const;
  // On false the colour keeps its former channels.
  bool SetHSV(float fHue, float fSaturation, float fValue);
  // Any pointer may be null when that part is not wanted. A grey reports hue -1 here, but 0 from
  // GetHSL.
  void GetHSV(float* pfHue, float* pfSaturation, float* pfValue) const;
  bool SetHSL(float fHue, float fSaturation, float fLightness);
  void GetHSL(float* pfHue, float* pfSaturation, float* pfLightness) const;
};

struct QLRGBAColor {
  float r, g, b, a;

  QLRGBAColor() : r(0), g(0), b(0), a(1) {}
  QLRGBAColor(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}
  // Byte colours carry no opacity, so the result is fully opaque.
  explicit QLRGBAColor(const QLByteColor& c);

  bool operator==(const QLRGBAColor& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  bool operator!=(const QLRGBAColor& o) const { return !(*this == o); }
  bool IsValid() const;
  // Opacity is inverted with the channels: an opaque colour ends with a = 0.
  void Invert();
};
// Four floats without padding; an added member would break this size.
static_assert(sizeof(QLRGBAColor) == 16, "stored as sixteen bytes");

// Hue in degrees; saturation, value and lightness in 0..1.
bool QLHSVToRGB(float fHue, float fSaturation, float fValue, QLColor* pRGB);
void QLRGBToHSV(const QLColor& rgb, float* pfHue, float* pfSaturation, float* pfValue);
// Accepts hues from -360 to 360, while QLHSVToRGB takes any finite hue from 0 upwards and wraps
// it.
bool QLHSLToRGB(float fHue, float fSaturation, float fLightness, QLColor* pRGB);
void QLRGBToHSL(const QLColor& rgb, float* pfHue, float* pfSaturation, float* pfLightness);

// The named byte colours.
inline constexpr QLByteColor BLACK{0, 0, 0};
inline constexpr QLByteColor BLUE{0, 0, 255};
inline constexpr QLByteColor BROWN{165, 42, 42};
inline constexpr QLByteColor CRIMSON{220, 20, 60};
inline constexpr QLByteColor CYAN{0, 255, 255};
inline constexpr QLByteColor DARKBLUE{0, 0, 139};
inline constexpr QLByteColor DARKCYAN{0, 139, 139};
// The greys step evenly through 64, 128 and 192, from DARKGRAY over GRAY to LIGHTGRAY.
inline constexpr QLByteColor DARKGRAY{64, 64, 64};
inline constexpr QLByteColor DARKGREEN{0, 100, 0};
inline constexpr QLByteColor DARKMAGENTA{139, 0, 139};
inline constexpr QLByteColor DARKORANGE{255, 140, 0};
inline constexpr QLByteColor DARKRED{139, 0, 0};
inline constexpr QLByteColor DARKVIOLET{148, 0, 211};
inline constexpr QLByteColor DEEPPINK{255, 20, 147};
inline constexpr QLByteColor FORESTGREEN{34, 139, 34};
inline constexpr QLByteColor GOLD{255, 215, 0};
inline constexpr QLByteColor GRAY{128, 128, 128};
// Full green channel; FORESTGREEN and DARKGREEN are the darker ones.
inline constexpr QLByteColor GREEN{0, 255, 0};
inline constexpr QLByteColor GREENYELLOW{173, 255, 47};
inline constexpr QLByteColor INDIGO{75, 0, 130};
inline constexpr QLByteColor LIGHTGRAY{192, 192, 192};
inline constexpr QLByteColor MAGENTA{255, 0, 255};
inline constexpr QLByteColor OLIVE{128, 128, 0};
inline constexpr QLByteColor ORANGE{255, 165, 0};
inline constexpr QLByteColor ORANGERED{255, 69, 0};
inline constexpr QLByteColor ORCHID{218, 112, 214};
inline constexpr QLByteColor PINK{255, 192, 203};
inline constexpr QLByteColor PURPLE{128, 0, 128};
inline constexpr QLByteColor RED{255, 0, 0};
inline constexpr QLByteColor SEAGREEN{46, 139, 87};
inline constexpr QLByteColor SKYBLUE{135, 206, 235};
inline constexpr QLByteColor VIOLET{238, 130, 238};
inline constexpr QLByteColor WHITE{255, 255, 255};
inline constexpr QLByteColor YELLOW{255, 255, 0};
inline constexpr QLByteColor YELLOWGREEN{154, 205, 50};
