// What the three crack-width kernels share: the strain of a plane state in a direction, the
// bar strain of a layer, the principal strains at a level, the angle between the governing
// bars and the principal direction, the compression-zone scan of the NS3473 and QVR-ST-C502
// kernels, the uncracked-section check and the stops. The strains at a level are mechanical:
// the section strains less the free thermal strain th of the design case there (FreeStrain).
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

#include "program/checks/crack_geometry.h"
#include "program/checks/crack_widths.h"
#include "program/checks/kernel_util.h"
#include "program/common/rlay_sec.h"

namespace ktr::crack {

// The strain of layer k (from 0) along its bars at its own coordinate, less the layer's free
// strain.
inline float bar_strain(const float S[6], const RlayRec& r, int k, const FreeStrain& th) {
  const float t = r.slope();
  return (1.0f + t * t) * (dir_strain(S, r.x3(), r.d1(), r.d2()) - th.bar(k));
}

// Whether a layer belongs to the face of the NS3473 and QVR-ST-C502 kernels: x3 <= 0 face 1,
// x3 >= 0 face 2 (a layer at the mid-plane belongs to both).
inline bool on_face(const RlayRec& r, int face) { return face == 1 ? r.x3() <= 0.0f : r.x3() >= 0.0f; }

// The governing layer of a face of those kernels: among the first nr layers of the face with a
// rebar set above 0, the first with the largest positive bar strain; -1 when none has one.
inline int governing_layer(const float S[6], int face, int nr, const FreeStrain& th) {
  const RlaySec& rl = RLAY_SEC();
  int gov = -1;
  float best = 0.0f;
  for (int i = 0; i < nr; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    if (!on_face(r, face) || r.material() <= 0) continue;
    const float eb = bar_strain(S, r, i, th);
    if (eb > 0.0f && (gov < 0 || eb > best)) {
      gov = i;
      best = eb;
    }
  }
  return gov;
}

// Principal strains at x3: the direction theta (rad) of the first, eI and eII, of the
// mechanical strains (the free strain moves both, not the direction).
struct Principal {
  float theta = 0.0f, eI = 0.0f, eII = 0.0f;
};
inline Principal principal(const float S[6], float x3, const FreeStrain& th) {
  const float e1 = S[0] - x3 * S[3], e2 = S[1] - x3 * S[4], g = S[2] - x3 * S[5];
  Principal p;
  p.theta = (g == 0.0f && e1 == e2) ? 0.0f : 0.5f * std::atan2(g, e1 - e2);
  const float c = std::cos(p.theta), s = std::sin(p.theta);
  const float free = th.at(x3);
  p.eI = c * c * e1 + s * s * e2 + s * c * g - free;
  p.eII = s * s * e1 + c * c * e2 - s * c * g - free;
  return p;
}

// Cosine and sine of the angle between the line of the bars (direction theta_b, rad) and the
// principal direction theta, taken between 0 and pi/2. Bars are lines: a difference beyond a
// half turn (bars at 170 degrees, principal direction at -80) is the same angle as its rest
// after the half turn, so the sine is never negative. Nor is the cosine: at a right angle
// cos(pi/2) in single precision is -4.4E-8, and a negative weight would turn a spacing over it
// into a huge negative one; 0 there is the limit of the angles beside it.
inline void bar_angle(float theta_b, float theta, float& c, float& s) {
  float b = std::fabs(theta_b - theta);
  if (b > kernel::kPi) b -= kernel::kPi;
  if (b > 0.5f * kernel::kPi) b = kernel::kPi - b;
  c = std::clamp(std::cos(b), 0.0f, 1.0f);
  s = std::clamp(std::fabs(std::sin(b)), 0.0f, 1.0f);
}

// The slices of the compression-zone scans: max(nint(100 h), N_LAY), at least 1.
inline int slices(float h) {
  const int n = std::max(static_cast<int>(std::lround(100.0f * h)), DEPAR_BLOCK().word(DeparBlock::kNLay));
  return std::max(n, 1);
}

// The compression-zone depth seen from face `face`: the slices from the opposite face whose
// centre has a strain up to 1.0E-6 in the direction (c, s) of the face's governing bars, up to
// the first that exceeds it; (n - 1) slices when none does. The bars' direction, not the major
// principal strain: a slight tension across the bars at the compressed face would else count
// the whole depth as in tension.
inline float compression_zone(const float S[6], float h, int face, float c, float s, const FreeStrain& th) {
  const int n = slices(h);
  const float dz = h / static_cast<float>(n);
  for (int k = 0; k < n; ++k) {
    const float dist = (static_cast<float>(k) + 0.5f) * dz;
    const float x3 = face == 1 ? 0.5f * h - dist : -0.5f * h + dist;
    if (dir_strain(S, x3, c, s, th) > 1.0e-6f) return static_cast<float>(k) * dz;
  }
  return static_cast<float>(n - 1) * dz;
}

// The distribution factor of the NS3473 and QVR-ST-C502 spacings from the strains ea, eb at
// the two ends of the effective height: 0.5 + 0.5 emn / emx where emx passes 1.0E-6, with a
// compressed end (emn below 0) taken as 0, so that it runs from 0.5 (bending) to 1.0 (uniform
// tension) whether or not a slice of the section is compressed. A switch to 1.0 where the
// compression zone vanishes made the spacing jump by a tenth and more under a change of the
// moment of one per cent.
inline float distribution_factor(float ea, float eb) {
  const float emx = std::max(ea, eb), emn = std::max(std::min(ea, eb), 0.0f);
  return emx > 1.0e-6f ? 0.5f + 0.5f * emn / emx : 1.0f;
}

// The uncracked-section check of the NS3473 and QVR-ST-C502 kernels: the allowable stress of a
// face direction is ft/sf for pure membrane tension or pure bending, ft else (ft of the face);
// when no stress exceeds its allowable stress group 0 reports the governing one and the
// function returns true.
inline bool uncracked(const float forces[6], const float ft[2], float sf, CrackBlock& out) {
  float sig[4], dir[4], parts[8];
  FACE_PSTR(forces, sig, dir, parts);
  float best = -1.0e6f, allow_best = 0.0f;
  int kg = 0;
  bool over = false;
  for (int k = 0; k < 4; ++k) {
    const float m = parts[k], b = parts[4 + k];
    const float f = ft[k / 2];
    const bool plain = (m > 1.0e-6f && std::fabs(b) < 1.0e-6f) || (std::fabs(m) < 1.0e-6f && std::fabs(b) > 1.0e-6f);
    const float allow = plain ? f / sf : f;
    if (sig[k] > allow) over = true;
    const float ratio = sig[k] / allow;
    if (ratio > best) {
      best = ratio;
      kg = k;
      allow_best = allow;
    }
  }
  if (over) return false;
  out[0] = 2.0f;
  out[1] = kg < 2 ? 1.0f : 2.0f;
  out[2] = dir[kg];
  out[3] = sig[kg];
  out[4] = allow_best;
  out[5] = sig[kg] / allow_best;
  return true;
}

// Writes a computed group.
inline void put_group(CrackBlock& out, int g, float depth, float spacing, float dir, float strain, float ets,
                      float cs, float w, float cw) {
  float* p = out.data() + 10 * g;
  p[0] = 1.0f;
  p[1] = depth;
  p[2] = spacing;
  p[3] = dir;
  p[4] = 1000.0f * strain;
  p[5] = 1000.0f * ets;
  p[6] = 1000.0f * cs;
  p[7] = 1000.0f * w;
  p[8] = 1000.0f * cw;
  p[9] = w / cw;
}

// The bar groups of a face as a crack direction of the NS3473 and QVR-ST-C502 kernels sees
// them: the spacings s1 and s2 of the group along the bars and of the group across them, their
// covers, whether both carry and, where one does, whether it is the first.
struct BarGroups {
  bool both = false, first = false;
  float s1 = 0.0f, s2 = 0.0f, cover1 = 0.0f, cover2 = 0.0f;
};

// The groups from their spacings, bar areas and covers: both carry where each area times its
// spacing passes 1E-6, the first where its area does.
inline BarGroups bar_groups(float s1, float a1, float cover1, float s2, float a2, float cover2) {
  return {a1 * s1 > 1.0e-6f && a2 * s2 > 1.0e-6f, a1 > 1.0e-6f, s1, s2, cover1, cover2};
}

// The spacings given as SX= and SY= (0: none) in the place of the computed ones: the group
// along the bars (direction cosine c to x) takes SX where c passes 0.707 and SY where it is
// below, the group across them the other.
inline void given_spacings(float c, float sx, float sy, float& along, float& across) {
  if (c > 0.707f && sx > 0.0f) along = sx;
  if (c < 0.707f && sy > 0.0f) along = sy;
  if (c < 0.707f && sx > 0.0f) across = sx;
  if (c > 0.707f && sy > 0.0f) across = sy;
}

// The crack spacing of one direction, whose angle to the bars has the cosine-like weights w1
// and w2: the mean of the groups' inverse spacings where both carry (the cover weighted by the
// squares of the weights), else that of the group that does; at most cap and the effective
// spacing fk over that mean, and, where the cover lies within depth, at least 2.5 times it.
inline float direction_spacing(const BarGroups& g, float w1, float w2, float fk, float cap, float depth,
                               float& cover) {
  float inv = 0.0f;
  if (g.both) {
    inv = w1 / g.s1 + w2 / g.s2;
    cover = w1 * w1 * g.cover1 + w2 * w2 * g.cover2;
  } else if (g.first) {
    inv = w1 / g.s1;
    cover = g.cover1;
  } else {
    inv = w2 / g.s2;
    cover = g.cover2;
  }
  // No group crosses the direction (inv 0): the spacing of an angle beside it, the cap.
  float s = inv > 0.0f ? std::min(cap, fk / inv) : cap;
  if (cover < depth) s = std::max(s, 2.5f * cover);
  return s;
}

// The crack width of that direction: (strain - (cs + ets)) times the spacing, and where it is
// positive and crac is set, reduced for a cover past c1 by c1 over the cover (not below 0.7).
// Not above 0: no crack.
inline float direction_width(float strain, float cs, float ets, float spacing, bool crac, float c1, float cover) {
  float w = (strain - (cs + ets)) * spacing;
  if (!(w > 0.0f)) return w;
  if (crac && cover > c1) w *= std::max(c1 / cover, 0.7f);
  return w;
}

// The direction word of a second-direction group from the first direction (deg).
inline float second_direction(float deg) { return deg < 45.0f ? deg + 90.0f : deg - 90.0f; }

// What the widths of a face's two crack directions take besides the strains: the bar groups,
// the effective spacing fk, the spacing's cap and the depth its cover rule looks at, the
// shrinkage cs and free strain ets, the cover limit c1 (crac: the cover reduction applies), the
// allowed width cw and the depth word of the groups.
struct FaceWidths {
  BarGroups groups;
  float fk = 0.0f, cap = 0.0f, depth = 0.0f, cs = 0.0f, ets = 0.0f, c1 = 0.0f, cw = 0.0f, depth_word = 0.0f;
  bool crac = false;
};

// The crack widths of a face: group 2(face - 1) across the first principal strain p.eI (where
// it passes 1E-6) and the next across the second (where it passes 1E-6 and second is allowed),
// their angles to the bars (at theta_b) weighting the bar groups.
inline void put_face_widths(CrackBlock& out, int face, const Principal& p, float theta_b, const FaceWidths& f,
                            bool second) {
  float c = 1.0f, s = 0.0f;
  bar_angle(theta_b, p.theta, c, s);
  const float deg = p.theta * kernel::kDegPerRad;
  auto width = [&](float strain, float w1, float w2, int group, float dir) {
    float cover = 0.0f;
    const float l = direction_spacing(f.groups, w1, w2, f.fk, f.cap, f.depth, cover);
    const float w = direction_width(strain, f.cs, f.ets, l, f.crac, f.c1, cover);
    if (w > 0.0f) put_group(out, group, f.depth_word, l, dir, strain, f.ets, f.cs, w, f.cw);
  };
  const int g0 = 2 * (face - 1);
  if (p.eI > 1.0e-6f) width(p.eI, c, s, g0, deg);
  if (p.eII > 1.0e-6f && second) width(p.eII, s, c, g0 + 1, second_direction(deg));
}

// The stop for a governing layer without a bar diameter (no bond term) of the NS3473 and
// QVR-ST-C502 kernels.
[[noreturn]] void diameter_stop(int face, std::string_view first, std::string_view last);

}  // namespace ktr::crack
