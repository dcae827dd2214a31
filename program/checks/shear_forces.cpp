// The additional membrane forces from shear of the iteration steps of the layered solution.
#include <algorithm>
#include <cmath>
#include <limits>

#include "program/checks/respo.h"
#include "program/common/design_code.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/stfor.h"
#include "program/materials/cmpec.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

// A moment bound over the lever arm; a lever arm of zero bounds nothing unless the moment
// room is already used up.
float over_arm(float room, float z) {
  if (z > 0.0f) return room / z;
  return room >= 0.0f ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

}  // namespace

namespace {

// EC2: the membrane forces of the shear force over the strut angle cot(theta) of the section's
// concrete set (looked up once per section).
bool forces_ec2(ShearData& data, int, int, const float v[2], const float*, float, float q, ShearAddition& out,
                bool&) {
  const SectionCurRecord& sc = SECTION_CUR();
  if (!data.cot_known) {
    CmpecRec rec{};
    CMPEC_RET(sc.concrete_set(), rec);
    data.cot = rec.word_f(CmpecRec::COT);
    data.cot_known = true;
  }
  out.dn[0] = v[0] * v[0] * data.cot / q;
  out.dn[1] = v[1] * v[1] * data.cot / q;
  out.dn[2] = v[0] * v[1] * data.cot / q;
  return true;
}

// NS3473 and QVR-ST-C502: the force and moment in the direction of the shear force, from the
// stirrups, the bars' lever arm and the moments of the STFOR set.
bool forces_strut(ShearData& data, int ls, int stl, const float v[2], const float t[6], float hc, float q,
                  ShearAddition& out, bool& principal) {
  const SectionCurRecord& sc = SECTION_CUR();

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
    z = mt > 0.001f ? 0.9f * (0.5f * hc - umin) : 0.9f * (0.5f * hc + vmax);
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
  if (mt > 0.0f) dF = std::min(dF, over_arm(mmax - mt, z));
  else if (mt < 0.0f) dF = std::min(dF, over_arm(std::fabs(mmin) - am, z));
  else dF = std::min(dF, over_arm(std::max(mmax, std::fabs(mmin)), z));
  if (!(dF > 0.0f)) return false;
  out.dn[0] = dF * c * c;
  out.dn[1] = dF * s * s;
  out.dn[2] = dF * s * c;
  return true;
}

// The rule of each code; a code without one adds no forces.
struct ShearForceRule {
  DesignCode code;
  bool (*forces)(ShearData& data, int ls, int stl, const float v[2], const float t[6], float hc, float q,
                 ShearAddition& out, bool& principal) = nullptr;
};
constexpr ShearForceRule kShearForceRules[] = {
    {DCOD_NS3473, forces_strut}, {DCOD_EC2, forces_ec2}, {DCOD_GM}, {DCOD_QVR, forces_strut}};
static_assert(every_code_has_row(kShearForceRules), "every design code has its row of shear-force rules");

}  // namespace

bool additional_shear_forces(ShearData& data, int ls, int stl, const float v[2], const float t[6], float hc,
                             ShearAddition& out, bool& principal) {
  out = ShearAddition{};
  principal = false;
  if (stl <= 0 || (ls != 1 && ls != 2)) return false;
  const ShearForceRule* rule = code_row(kShearForceRules, D_COD());
  const float q = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (!(q > 0.0f)) return false;
  if (rule == nullptr || rule->forces == nullptr) return false;
  return rule->forces(data, ls, stl, v, t, hc, q, out, principal);
}

}  // namespace ktr
