/*
 * Estimates the strains at one face of the current section from its six forces, without a layered
 * solution. The face is treated as a membrane of half the thickness, with the bars of that face
 * smeared along and across the direction of the largest layer. The forces are turned into that
 * direction, one of three cases (no shear, biaxial compression, inclined struts) gives the
 * strains, and these are turned back. Thickness and rebar layers come from the current section
 * records, so these must be set before the call.
 */
#include "program/checks/face_strain_est.h"

#include <algorithm>
#include <cmath>

#include "program/materials/rebar_laws.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

// Rebar layer words (0-based): material set, face (0 both, 1, 2), area, direction cosine, sine.
constexpr int kMat = 8, kFace = 9, kArea = 10, kCos = 13, kSin = 14;

// The strut ratio: the first root in (0, 1] of P(x) = x w - v + x^3 o + x^4 b, scanned in
// steps of 0.01 and interpolated; 1 when P stays negative.
double strut_ratio(double w, double v, double o, double b) {
  auto p = [&](double x) { return x * w - v + x * x * x * o + x * x * x * x * b; };
  double prev = p(0.01);
  // P(0) is -v, so a root below the first step is interpolated from zero: v = 2 and P(0.01) = 2
  // give 0.005.
  if (prev > 0.0) return 0.01 - 0.01 * prev / (v + prev);
  for (int i = 2; i <= 100; ++i) {
    const double x = 0.01 * i;
    const double cur = p(x);
    if (cur > 0.0) return x - 0.01 * cur / (cur - prev);
    prev = cur;
  }
  return 1.0;
}

}  // namespace

void FACE_STRAIN_EST(float ec, int ls, int face, const float f[6], float e[3]) {
  e[0] = e[1] = e[2] = 0.0f;
  const SectionCurRecord& sc = SECTION_CUR();
  const double h = sc.thickness();
  if (!(h > 0.0)) return;
  const double k = 1.5 / h, fc = 0.5 * h * static_cast<double>(ec);
  const RlaySec& rl = RLAY_SEC();
  const int nl = std::min(rl.count, static_cast<int>(rl.rec.size()));
  auto on_face = [&](const RlayRec& r) {
    const int fi = r.word_i(kFace);
    return r.word_f(kArea) > 0.0f && (fi == 0 || fi == face);
  };
  // The reference direction: the face layer of the largest area.
  int ref = -1;
  for (int i = 0; i < nl; ++i)
    if (on_face(rl.rec[static_cast<std::size_t>(i)]) &&
        (ref < 0 || rl.rec[static_cast<std::size_t>(i)].word_f(kArea) > rl.rec[static_cast<std::size_t>(ref)].word_f(kArea)))
      ref = i;
  double cr = 1.0, sr = 0.0, b = 1.0e6, d = 1.0e6;
  if (ref >= 0) {
    cr = rl.rec[static_cast<std::size_t>(ref)].word_f(kCos);
    sr = rl.rec[static_cast<std::size_t>(ref)].word_f(kSin);
    b = d = 0.0;
    for (int i = 0; i < nl; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (!on_face(r)) continue;
      RebarResult law{};
      REBAR_STR(r.word_i(kMat), ls, 0.0f, law);
      // A layer counted for both faces gives each face half its area.
      const double ae = (r.word_i(kFace) == 0 ? 0.5 : 1.0) * r.word_f(kArea);
      const double c = r.word_f(kCos), s = r.word_f(kSin);
      b += ae * law[1] * std::pow(c * cr + s * sr, 4);
      d += ae * law[1] * std::pow(c * sr - s * cr, 4);
    }
    // Bars all parallel to the reference leave d at zero; the large stiffness keeps the later
    // divisions finite.
    if (!(b > 0.0)) b = 1.0e6;
    if (!(d > 0.0)) d = 1.0e6;
  }
  const double sg = face == 1 ? 1.0 : -1.0;
  // With h = 0.5, k is 3: N = -1000 and M = 100 give -200 at face 1 and -800 at face 2.
  double nx = 0.5 * f[0] + sg * k * f[3], ny = 0.5 * f[1] + sg * k * f[4], nxy = 0.5 * f[2] + sg * k * f[5];
  if (sr != 0.0) {
    const double x = nx * cr * cr + ny * sr * sr + 2.0 * nxy * sr * cr;
    const double y = nx * sr * sr + ny * cr * cr - 2.0 * nxy * sr * cr;
    const double xy = (ny - nx) * sr * cr + nxy * (cr * cr - sr * sr);
    nx = x;
    ny = y;
    nxy = xy;
  }
  double e1 = 0.0, e2 = 0.0, g12 = 0.0;
  const double phi = std::fabs(0.5 * std::atan2(2.0 * nxy, ny - nx));
  // Within 0.001 rad of the reference axes the shear is neglected, which also keeps m above zero
  // for the strut solution.
  if (phi < 0.001 || phi > 1.5697963) {
    e1 = nx < 0.0 ? nx / fc : nx > 0.0 ? nx / b : 0.0;
    e2 = ny > 0.0 ? ny / d : ny < 0.0 ? ny / fc : 0.0;
  } else if (nx < 0.0 && ny < 0.0 && nx * ny > nxy * nxy) {
    e1 = nx / (b + fc);
    e2 = ny / (d + fc);
    g12 = 2.0 * nxy / fc;
  } else {
    const double l = nxy >= 0.0 ? 1.0 : -1.0;
    const double m = l * nxy;
    const double mp = (m + ny) / d, u = (m + nx) / b;
    double a, w, v, o = ny / d;
    if (mp < u) {
      a = b;
      w = -ny / d;
      v = m / d + m / fc;
      o = nx / b;
    } else {
      a = d;
      w = -nx / b;
      v = m / b + m / fc;
    }
    const double bb = m / a + m / fc;
    double dr = strut_ratio(w, v, o, bb);
    // The branch above makes P(1) = |u - mp|, so the root stays within 1; the inverse restores
    // ratios above 1.
    if (u > mp) dr = 1.0 / dr;
    const double fp = 1.0 / dr;
    e1 = (m * fp + nx) / b;
    e2 = (dr * m + ny) / d;
    // m is the shear's magnitude, so l puts its sign back.
    g12 = l * (dr * e2 + fp * e1 + (fp + dr) * (fp + dr) * m / fc);
  }
  if (sr != 0.0) {
    e[0] = static_cast<float>(e2 * sr * sr + e1 * cr * cr - sr * cr * g12);
    e[1] = static_cast<float>(e2 * cr * cr + e1 * sr * sr + sr * cr * g12);
    e[2] = static_cast<float>((cr * cr - sr * sr) * g12 + 2.0 * (e1 - e2) * sr * cr);
  } else {
    e[0] = static_cast<float>(e1);
    e[1] = static_cast<float>(e2);
    e[2] = static_cast<float>(g12);
  }
}

}  // namespace ktr
