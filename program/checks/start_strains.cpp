// Start strains of the layered solution (FACE_STRAIN_EST) and the additional membrane forces
// from shear of its iteration steps.
#include <algorithm>
#include <cmath>
#include <limits>

#include "program/checks/respo.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/stfor.h"
#include "program/materials/cmpec.h"
#include "program/materials/rebar_laws.h"
#include "program/projectfiles/section_cur.h"
#include "program/sections/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

// Steel stiffness of a face without a layer in a direction: a face mesh whose bars all run
// one way has no stiffness across them, and the estimate then takes this one instead.
constexpr float kNoSteel = 1.0e6f;

// Walks E from 0.01 to 1 in steps of 0.01 and returns the first sign change of P, placed by linear
// interpolation within its step. The caller orders its coefficients so that P(0) = -v is negative
// and P(1) is not, which puts the root wanted in this range.
float scan_root(float w, float v, float o, float B) {
  auto P = [&](float E) { return E * w - v + E * E * E * o + E * E * E * E * B; };
  const float p1 = P(0.01f);
  // P(0) is -v, so the first step interpolates between -v and p1. With v = 3 and p1 = 1 the root
  // is 0.01 - 0.01 / 4 = 0.0075.
  if (p1 > 0.0f) return 0.01f - 0.01f * p1 / (v + p1);
  float prev = p1;
  for (int k = 2; k <= 100; ++k) {
    const float E = 0.01f * static_cast<float>(k);
    const float p = P(E);
    if (p > 0.0f) return E - 0.01f * p / (p - prev);
    prev = p;
  }
  // Reached when P does not rise above zero, as for Mp equal to U in the caller, where P(1) is 0
  // and 1 is itself the root.
  return 1.0f;
}

// A moment bound over the lever arm; a lever arm of zero bounds nothing unless the moment
// room is already used up.
float over_arm(float room, float z) {
  // Infinity drops out of the caller's std::min, while minus infinity makes dF fail its test
  // there, so no force is added.
  if (z > 0.0f) return room / z;
  return room >= 0.0f ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

}  // namespace

void FACE_STRAIN_EST(float Ec, int ls, int face, const float F[6], float e[3]) {
  e[0] = e[1] = e[2] = 0.0f;
  const float h = SECTION_CUR().thickness();
  if (!(h > 0.0f)) return;
  // The moment acts as a couple of face forces with the arm 2h/3, hence 1.5 / h; f is the concrete
  // stiffness of half the thickness.
  const float k = 1.5f / h, f = 0.5f * h * Ec;
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
  auto on_face = [&](const RlayRec& r) { return r.face() == 0 || r.face() == face; };

  // The reference direction: the face layer of the largest area (the first on ties).
  int ref = -1;
  for (int i = 0; i < n; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    if (on_face(r) && (ref < 0 || r.area() > rl.rec[static_cast<std::size_t>(ref)].area())) ref = i;
  }
  float cr = 1.0f, sr = 0.0f, b = kNoSteel, d = kNoSteel;
  if (ref >= 0) {
    cr = rl.rec[static_cast<std::size_t>(ref)].d1();
    sr = rl.rec[static_cast<std::size_t>(ref)].d2();
    b = d = 0.0f;
    RebarResult rr{};
    for (int i = 0; i < n; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (!on_face(r)) continue;
      REBAR_STR(r.material(), ls, 0.0f, rr);
      // A layer of face 0 counts for both faces, so each takes half its area.
      const float ae = r.face() == 0 ? 0.5f * r.area() : r.area();
      const float along = r.d1() * cr + r.d2() * sr, across = r.d1() * sr - r.d2() * cr;
      // The fourth power turns the strain into the bar direction (squared) and the bar force back
      // (squared). A bar at 60 degrees to the reference gives 1/16 of its stiffness to b and 9/16
      // to d.
      b += ae * rr[1] * along * along * along * along;
      d += ae * rr[1] * across * across * across * across;
    }
    if (!(b > 0.0f)) b = kNoSteel;
    if (!(d > 0.0f)) d = kNoSteel;
  }

  // Face forces, turned into the reference system.
  const float sg = face == 1 ? k : -k;
  // For h = 0.3, k is 5: a force of 100 and a moment of 60 give 50 + 300 = 350 on face 1 and 50 -
  // 300 = -250 on face 2.
  float nx = 0.5f * F[0] + sg * F[3], ny = 0.5f * F[1] + sg * F[4], nxy = 0.5f * F[2] + sg * F[5];
  if (sr != 0.0f) {
    const float x = nx, y = ny, xy = nxy;
    nx = x * cr * cr + y * sr * sr + 2.0f * xy * sr * cr;
    ny = x * sr * sr + y * cr * cr - 2.0f * xy * sr * cr;
    nxy = (y - x) * sr * cr + xy * (cr * cr - sr * sr);
  }

  float e1 = 0.0f, e2 = 0.0f, g12 = 0.0f;
  const float phi = std::fabs(0.5f * std::atan2(2.0f * nxy, ny - nx));
  // Principal axes within 0.001 rad of the reference axes: shear is neglected and each direction
  // stands alone, compression on the concrete and tension on the steel.
  if (phi < 0.001f || phi > 1.5697963f) {
    e1 = nx < 0.0f ? nx / f : (nx > 0.0f ? nx / b : 0.0f);
    e2 = ny > 0.0f ? ny / d : (ny < 0.0f ? ny / f : 0.0f);
  } else if (nx < 0.0f && ny < 0.0f && nx * ny > nxy * nxy) {
    e1 = nx / (b + f);
    e2 = ny / (d + f);
    g12 = 2.0f * nxy / f;
  } else {
    // Cracked membrane with a strut.
    const float L = nxy >= 0.0f ? 1.0f : -1.0f;
    // m is above zero here, since a zero nxy gives phi = 0 or pi/2 and takes the first branch. L
    // puts the sign of the shear back into g12.
    const float m = L * nxy;
    const float Mp = (m + ny) / d, U = (m + nx) / b;
    float A, w, v, o = ny / d;
    // The branches swap the two directions so that P(1) = |U - Mp|, which keeps the root at or
    // below 1.
    if (Mp < U) {
      A = b;
      w = -ny / d;
      v = m / d + m / f;
      o = nx / b;
    } else {
      A = d;
      w = -nx / b;
      v = m / b + m / f;
    }
    const float B = m / A + m / f;
    float D = scan_root(w, v, o, B);
    // In the swapped case the root found is 1 / D, so it is inverted before the strains use it.
    if (U > Mp) D = 1.0f / D;
    const float Fp = 1.0f / D;
    e1 = (m * Fp + nx) / b;
    e2 = (D * m + ny) / d;
    g12 = L * (D * e2 + Fp * e1 + (Fp + D) * (Fp + D) * m / f);
  }

  if (sr != 0.0f) {
    // Turns the strains back with g12 as engineering shear. For a reference along axis 2 (cr = 0,
    // sr = 1) this gives e2, e1, -g12.
    e[0] = e2 * sr * sr + e1 * cr * cr - sr * cr * g12;
    e[1] = e2 * cr * cr + e1 * sr * sr + sr * cr * g12;
    e[2] = (cr * cr - sr * sr) * g12 + 2.0f * (e1 - e2) * sr * cr;
  } else {
    e[0] = e1;
    e[1] = e2;
    e[2] = g12;
  }
}

// data keeps the strut cotangent and the STFOR moments between calls, so one data must stay with
// one section and one stl.
bool additional_shear_forces(ShearData& data, int ls, int stl, const float v[2], const float t[6], float hc,
                             ShearAddition& out, bool& principal) {
  out = ShearAddition{};
  principal = false;
  if (stl <= 0 || (ls != 1 && ls != 2)) return false;
  const int code = D_COD();
  const float q = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (!(q > 0.0f)) return false;
  const SectionCurRecord& sc = SECTION_CUR();

  if (code == DCOD_EC2) {
    if (!data.cot_known) {
      CmpecRec rec{};
      CMPEC_RET(sc.concrete_set(), rec);
      data.cot = rec.word_f(CmpecRec::COT);
      data.cot_known = true;
    }
    // Resolves q * cot along the shear force: v = (30, 40) and cot = 2 give 36, 64 and 48, where
    // 36 + 64 = 50 * 2.
    out.dn[0] = v[0] * v[0] * data.cot / q;
    out.dn[1] = v[1] * v[1] * data.cot / q;
    out.dn[2] = v[0] * v[1] * data.cot / q;
    return true;
  }
  if (code != DCOD_NS3473 && code != DCOD_QVR) return false;

  const float th = std::atan2(v[1], v[0]);
  const float c = std::cos(th), s = std::sin(th);
  const float nt = t[0] * c * c + t[1] * s * s + 2.0f * t[2] * s * c;
  const float mt = t[3] * c * c + t[4] * s * s + 2.0f * t[5] * s * c;
  out.moment = true;
  out.mtheta = mt;
  principal = true;

  // Stirrups.
  const float as = sc.word_f(StirrupWords::kArea);
  float P = 0.0f;
  if (as > 0.0f) {
    const float mf = sc.word_f(ls == 1 ? StirrupWords::kMfu : StirrupWords::kMfa);
    P = mf > 0.0f ? sc.word_f(StirrupWords::kYield) / mf : 0.0f;
  }

  // Extent of the bars and the face weights in the shear direction.
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
  // Starting from 0, umin and vmax span the mid-plane even when bars lie on one side only.
  float umin = 0.0f, vmax = 0.0f, S1 = 0.0f, S2 = 0.0f;
  for (int i = 0; i < n; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    const float a = r.area();
    if (!(a > 0.0f)) continue;
    const float x3 = r.x3();
    umin = std::min(umin, x3);
    vmax = std::max(vmax, x3);
    const float p = r.d1() * c + r.d2() * s;
    const float wgt = a * p * p * p * p;
    if (x3 < 0.0f) S1 += wgt;
    else if (x3 > 0.0f) S2 += wgt;
    else if (mt > 0.0f) S1 += wgt;
    else if (mt < 0.0f) S2 += wgt;
    else {
      S1 += 0.5f * wgt;
      S2 += 0.5f * wgt;
    }
  }

  // Lever arm.
  float z;
  const float am = std::fabs(mt);
  if (mt > 0.001f || mt < -0.001f) {
    // A positive moment pulls on face 1: hc = 0.4 and umin = -0.15 give z = 0.9 * 0.35 = 0.315.
    z = mt > 0.001f ? 0.9f * (0.5f * hc - umin) : 0.9f * (0.5f * hc + vmax);
    // With an eccentricity below about hc / 6 the tension governs, and the arm runs between the
    // outermost bars.
    if (nt > 0.0f && 0.166f * hc * nt > am) z = vmax - umin;
  } else if (nt > 0.0f) {
    z = vmax - umin;
  } else {
    z = S2 <= S1 ? 0.9f * (0.5f * hc - umin) : 0.9f * (0.5f * hc + vmax);
  }

  float dF = q - 0.5f * as * P * z;
  if (!data.stfor_known) {
    STFOR_RET(stl, data.mm);
    data.stfor_known = true;
  }
  const float mmax = data.mm[0], mmin = data.mm[1];
  // The added force times z may not exceed the moment room left: mmax = 200, mt = 150 and z = 0.25
  // cap dF at 200.
  if (mt > 0.0f) dF = std::min(dF, over_arm(mmax - mt, z));
  else if (mt < 0.0f) dF = std::min(dF, over_arm(std::fabs(mmin) - am, z));
  else dF = std::min(dF, over_arm(std::max(mmax, std::fabs(mmin)), z));
  // The forces stay zero here, but mtheta and principal are already set for the caller.
  if (!(dF > 0.0f)) return false;
  out.dn[0] = dF * c * c;
  out.dn[1] = dF * s * s;
  out.dn[2] = dF * s * c;
  return true;
}

}  // namespace ktr
