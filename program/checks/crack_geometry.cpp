// FACE_PSTR, TENS_DEPTH and COMP_DEPTH.
#include "program/checks/crack_geometry.h"

#include <algorithm>
#include <cmath>

#include "program/loadcases/depar.h"
#include "program/materials/templ.h"
#include "program/common/rlay_sec.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {

constexpr float kCrackGeometryDegPerRad = 57.29578f;

// One face: the direction theta of the principal stresses of N/h + sign 6 M/h^2, the membrane
// and bending parts in theta and theta + 90 degrees.
void face(const float f[6], float h, float sign, float& theta, float m[2], float b[2]) {
  const float hh = h * h;
  theta = 0.5f * std::atan2(2.0f * (f[2] / h + sign * 6.0f * f[5] / hh),
                            (f[0] - f[1]) / h + sign * 6.0f * (f[3] - f[4]) / hh);
  const float c = std::cos(theta), s = std::sin(theta);
  m[0] = (c * c * f[0] + s * s * f[1] + 2.0f * s * c * f[2]) / h;
  m[1] = (s * s * f[0] + c * c * f[1] - 2.0f * s * c * f[2]) / h;
  b[0] = sign * 6.0f * (c * c * f[3] + s * s * f[4] + 2.0f * s * c * f[5]) / hh;
  b[1] = sign * 6.0f * (s * s * f[3] + c * c * f[4] - 2.0f * s * c * f[5]) / hh;
}

}  // namespace

FreeStrain::FreeStrain(int dtl) {
  if (dtl <= 0) return;
  profile_ = templ_profile(dtl);
  if (profile_ == nullptr) return;
  h_ = SECTION_CUR().thickness();
  TEMPL_RLAY(dtl, rebar_);
  TEMPL_TLAY(dtl, tendon_);
}

float FreeStrain::at(float x3) const {
  if (profile_ == nullptr) return 0.0f;
  return templ_concrete_strain(*profile_, h_ > 0.0f ? x3 / h_ : 0.0f);
}

void FACE_PSTR(const float forces[6], float stress[4], float direction[4], float parts[8]) {
  const float h = SECTION_CUR().thickness();
  const float kh = std::max(1.5f - h, 1.0f);
  float theta[2];
  face(forces, h, 1.0f, theta[0], parts + 0, parts + 4);
  face(forces, h, -1.0f, theta[1], parts + 2, parts + 6);
  for (int k = 0; k < 4; ++k) {
    const float m = parts[k];
    stress[k] = (m > 0.0f ? m * kh : m) + parts[4 + k];
  }
  for (int j = 0; j < 2; ++j) {
    const float d = theta[j] * kCrackGeometryDegPerRad;
    direction[2 * j] = d;
    direction[2 * j + 1] = std::lround(d + 90.0f) == 180 ? 0.0f : d + 90.0f;
  }
}

namespace {

// The depth from face `face` of the zone whose strain(x3) exceeds ecr, by the slices of
// TENS_DEPTH.
template <class Strain>
float tension_depth(float h, int face, float ecr, Strain strain) {
  const float e_1 = strain(-0.5f * h), e_2 = strain(0.5f * h);
  if (ecr >= (face == 1 ? e_1 : e_2)) return 0.0f;
  if (!(e_1 < ecr) && !(e_2 < ecr)) return h;
  const int n = std::max(static_cast<int>(std::lround(100.0f * h)), DEPAR_BLOCK().word(DeparBlock::kNLay));
  if (n <= 0) return 0.0f;
  const float d = h / static_cast<float>(n);
  float depth = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float x3 = face == 1 ? -0.5f * h + static_cast<float>(i) * d : 0.5f * h - static_cast<float>(i) * d;
    if (strain(x3) <= ecr) break;
    depth += d;
  }
  return depth;
}

}  // namespace

float TENS_DEPTH(float h, int face, float ecr, const float strains[6], const FreeStrain& th) {
  return tension_depth(h, face, ecr, [&](float x3) { return major_strain(strains, x3, th); });
}

float TENS_DEPTH(float h, int face, float ecr, const float strains[6], const FreeStrain& th, float c, float s) {
  return tension_depth(h, face, ecr, [&](float x3) { return dir_strain(strains, x3, c, s, th); });
}

float COMP_DEPTH(float h, const float strains[6], int& face, const FreeStrain& th) {
  face = 0;
  // A face or slice is compressed while its major principal strain does not pass 1.0E-6, the
  // strain the crack widths take as zero. The sign of the strain itself would decide it by a
  // direction without force or with a negligible one (N2 = 0.01 kN/m across a bending section
  // is a strain of 1.0E-9, and the free strain of a profile taken off leaves a rounding of
  // either sign), and one such strain would make the whole section cracked through.
  constexpr float zero = 1.0e-6f;
  if (major_strain(strains, -0.5f * h, th) <= zero && major_strain(strains, 0.5f * h, th) <= zero) return h;
  const int n = static_cast<int>(std::lround(1000.0f * h));
  if (n <= 0) return 0.0f;
  const float d = h / static_cast<float>(n);
  int compressed = 0;
  for (int i = 1; i <= n; ++i) {
    if (!(major_strain(strains, -0.5f * h + (static_cast<float>(i) - 0.5f) * d, th) <= zero)) continue;
    ++compressed;
    if (i == n) face = 2;
    else if (i == 1) face = 1;
  }
  // Every slice compressed is the whole thickness, exactly h: a sum of n slices of h/n
  // need not come back to h in floating point.
  if (compressed == n) return h;
  return static_cast<float>(compressed) * d;
}

}  // namespace ktr
