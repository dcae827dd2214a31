// QVR-ST-C502 concrete laws: Figure 6-1 (linear, curve, plateau) and Figure 6-3 (linear,
// plateau), design (32-bit) for normal weight and lightweight, nominal (64-bit).
#include <algorithm>
#include <cmath>

#include "program/common/crwos.h"
#include "program/common/decas_record.h"
#include "program/common/design_parameters.h"
#include "program/materials/cmpos.h"
#include "program/materials/concrete_lawd.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {
using CmposLawW = CmposRec;

// Stays at 1 until TSP * eps1 passes 0.2, then falls, but not below TSD. With TSP 100 and TSD 0.4,
// eps1 = 0.007 gives 1 / 1.5 = 0.667, while eps1 = 0.02 gives 0.357 and is held at 0.4.
inline float softening(const CmposRec& s, float eps1) {
  return std::max(s.word_f(CmposLawW::TSD), std::min(1.0f, 1.0f / (0.8f + s.word_f(CmposLawW::TSP) * eps1)));
}

// Figure 6-1 design curve for eps <= 1E-6 with the modulus ed and strength fcd (positive).
inline void curve61(const CmposRec& s, float ed, float fcd, float eps, float& sig, float& tan,
                    float& sec) {
  // Compressive strains are negative, so the tests below run outwards from the origin and need EP6
  // > EPO > EPU. The division by eps is reached only at or below EP6, so a zero strain stays in
  // the linear branch.
  const float ep6 = s.word_f(CmposLawW::EP6), epo = s.word_f(CmposLawW::EPO), epu = s.word_f(CmposLawW::EPU),
              m = s.word_f(CmposLawW::M), ex = s.word_f(CmposLawW::EXPO);
  if (eps > ep6) {
    sig = ed * eps;
    tan = sec = ed;
  } else if (eps > epo) {
    const float sl = ed * eps;
    if (m <= 1.0f) {
      sig = sl;
      tan = ed;
    } else {
      // b grows from 0 where sl = -0.6 fcd to 1 where sl = -m fcd. At that end sig = -m fcd + (m -
      // 1) fcd = -fcd, which meets the plateau without a step.
      const float b = std::fabs((sl / fcd + 0.6f) / (0.6f - m));
      sig = sl + std::pow(b, ex) * (m - 1.0f) * fcd;
      // The slope of the curve drops to zero at b = 1. The floor -fcd / epu, positive because epu
      // is negative, keeps some stiffness and is the same slope the plateau reports.
      tan = std::max((1.0f - std::pow(b, ex - 1.0f)) * ed, -fcd / epu);
    }
    sec = sig / eps;
  } else if (eps > epu) {
    sig = -fcd;
    tan = sec = -fcd / epu;
  } else {
    // Past EPU the stress goes on along the line through the origin, so twice EPU gives -2 fcd.
    sig = -fcd * eps / epu;
    tan = sec = -fcd / epu;
  }
}

struct Crw {
  float bs, kt;
};

// The factors follow the crack number of the current design case, so that case must be set before
// the call. The kernels take them as arguments and do not depend on it.
inline Crw crw_factors() {
  CrwosValues v{};
  CRWOS_RET(DECAS_CUR().word_i(DecasRec::kCrack), 1, v);
  return {v[5], v[0]};
}

// The Figure 6-1 curve of a strength f (kPa), for a changed strength of a lightweight set.
struct Curve61 {
  float ec, eo, e6, mm, ex;
};
inline Curve61 rebuild61(float f) {
  // fck = 300 - 0.5 sqrt(360000 - 2.4 f), written without the cancellation of two near
  // numbers for small f. The reader keeps f below the limit where the root has no value.
  const double root = std::sqrt(std::max(0.0, 360000.0 - 2.4 * static_cast<double>(f)));
  const double fck = 0.6 * f / (300.0 + 0.5 * root);
  const double ec = fck > 65.0 ? 4800.0 * std::sqrt(fck) : 22000.0 * std::pow(fck / 10.0, 0.3);
  const double eo = -4.0e-9 * f - 0.0019;
  // f is in kPa and ec in MPa at this point, hence the 0.001; ec goes back to kPa when it is
  // stored. For f = 54000, fck = 60, ec is about 37660, e = -0.00143 and eo = -0.00212, so mm is
  // about 1.48.
  const double e = -0.001 * f / ec;
  Curve61 c;
  c.mm = static_cast<float>(eo / e);
  c.e6 = static_cast<float>(0.6 * e);
  c.eo = static_cast<float>(eo);
  // With this exponent the derivative of the curve is exactly (1 - b^(ex - 1)) times the modulus,
  // the tangent the laws use. The quotient has no value at mm = 1; up to there the laws stay
  // linear and do not read ex.
  c.ex = c.mm > 1.0f ? (c.mm - 0.6f) / (c.mm - 1.0f) : 0.0f;
  c.ec = static_cast<float>(1000.0 * ec);
  return c;
}
}  // namespace

void cmpos_law(const CmposRec& s, int ls, float t, float eps, float eps1, float bs,
               ConcreteResult& r) {
  r.fill(0.0f);
  const float epu = s.word_f(CmposLawW::EPU);
  // These starting values are the fatigue ones; the switch replaces them for the other limit
  // states.
  float a = s.word_f(CmposLawW::AC2), g = s.word_f(CmposLawW::MFF);
  switch (ls) {
    case LS_ULS: a = s.word_f(CmposLawW::AC1); g = s.word_f(CmposLawW::MFU); break;
    case LS_ALS: a = s.word_f(CmposLawW::AC1); g = s.word_f(CmposLawW::MFA); break;
    case LS_SLS:
    case LS_CRW: a = s.word_f(CmposLawW::AC1); g = s.word_f(CmposLawW::MFS); break;
    default: break;
  }
  const float e = a * s.word_f(CmposLawW::ECN);
  float ed = e / g;
  float fcd = a * s.word_f(CmposLawW::FCN) / g;
  // Fatigue is linear with 0.8 of the modulus at any compressive strain, without softening,
  // confinement or plateau. It returns before those steps.
  if (ls == LS_FLS) {
    if (eps <= 1.0e-6f) {
      r[0] = 0.8f * e * eps / g;
      r[1] = r[2] = 0.8f * e / g;
      r[3] = -fcd;
    } else {
      r[0] = -t;
      r[5] = t;
      r[3] = t > 0.0f ? -fcd : 0.0f;
    }
    r[4] = epu;
    return;
  }
  if (ls > LS_FLS) {
    r[4] = epu;
    return;
  }
  if (eps < 0.0f && eps1 > 0.0f) {
    // Modulus and strength take the same factor, so sl / fcd and the strain limits of the curve
    // stay valid for the softened concrete.
    const float b = softening(s, eps1);
    if (b < 1.0f) {
      ed *= b;
      fcd *= b;
    }
  } else {
    const float x = std::max(eps, eps1);
    if (x < -1.0e-6f && s.word_f(CmposLawW::CSD) > 1.0f && ls != LS_SLS && ls != LS_CRW) {
      float sx, tx, cx;
      curve61(s, ed, fcd, x, sx, tx, cx);
      if (x <= epu) sx = 0.0f;
      // With both directions compressed, the stress sx in the less compressed one raises the
      // strength, capped by CSD. For fcd = 20000, sx = -4000 and CSD = 1.3 the result is
      // min(26000, 23000) = 23000. At or beyond EPU sx is zeroed, so nothing is gained.
      fcd = std::min(s.word_f(CmposLawW::CSD) * fcd, fcd - 0.75f * sx);
    }
  }
  r[3] = -fcd;
  if (eps <= 1.0e-6f) {
    curve61(s, ed, fcd, eps, r[0], r[1], r[2]);
  } else if (ls == LS_CRW) {
    const float f = bs * s.word_f(CmposLawW::FTK);
    // Strength and modulus are both taken before division by g. With f = 1500 kPa and e = 3.0E7
    // kPa, cracking starts at a strain of 5.0E-5.
    if (eps > f / e) {
      r[0] = f / g - t;
      r[1] = r[2] = 1.0f;
      r[5] = t;
    } else {
      r[0] = e * eps;
      r[1] = r[2] = e;
    }
  } else {
    // Cracked concrete carries only the crack pressure, as compression and without stiffness.
    // Without a pressure its strength is reported as 0.
    r[0] = -t;
    r[5] = t;
    if (!(t > 0.0f)) r[3] = 0.0f;
  }
  r[4] = epu;
}

void cmpos_lawlw(const CmposRec& s, int ls, float t, float eps, float eps1, float bs, float kt,
                 float h, ConcreteResult& r) {
  r.fill(0.0f);
  const float epu = s.word_f(CmposLawW::EPU);
  r[4] = epu;
  float g = s.word_f(CmposLawW::MFU);
  switch (ls) {
    case LS_ALS: g = s.word_f(CmposLawW::MFA); break;
    case LS_SLS:
    case LS_CRW: g = s.word_f(CmposLawW::MFS); break;
    case LS_FLS: g = s.word_f(CmposLawW::MFF); break;
    default: break;
  }
  if (ls == LS_FLS) {
    if (eps > 0.0f) {
      r[0] = -t;
      r[5] = t;
    } else {
      r[0] = 0.8f * s.word_f(CmposLawW::ECN) * eps / g;
      r[1] = r[2] = 0.8f * s.word_f(CmposLawW::ECN) / g;
    }
    return;
  }
  if (ls > LS_FLS) return;
  // Diagram 2 is linear with a plateau, diagram 1 has the curve. For another value the result
  // holds only the ultimate strain.
  const int diag = s.word_i(CmposLawW::DIAG);
  float f = s.word_f(CmposLawW::FCN);
  const float x = std::max(eps, eps1);
  const bool raise = ls < LS_SLS && x < -1.0e-6f && s.word_f(CmposLawW::CSD) > 1.0f;
  if (diag == 2) {
    if (eps < 0.0f && eps1 > 0.0f) {
      const float b = softening(s, eps1);
      if (b < 1.0f) f *= b;
    } else if (raise) {
      f *= s.word_f(CmposLawW::CSD);
    }
    // Only the strength changes in this diagram. EPO stays, so the initial slope sp / epo softens
    // or stiffens in proportion.
    const float sp = -0.85f * f;
    const float epo = s.word_f(CmposLawW::EPO);
    r[3] = sp / g;
    if (eps > 1.0e-6f) {
      if (ls == LS_CRW) {
        // The thickness factor is 1.2 at h = 0.3 m and 1 from 0.5 m upwards.
        const float k = std::max(1.0f, 1.5f - h);
        const float fr = k * s.word_f(CmposLawW::FTN) / (kt * g);
        const float ed = 0.85f * s.word_f(CmposLawW::ECN) / g;
        if (eps > fr / ed) {
          r[0] = bs * s.word_f(CmposLawW::FTK) / g - t;
          r[1] = r[2] = 1.0f;
          r[5] = t;
        } else {
          r[0] = ed * eps;
          r[1] = r[2] = ed;
          r[3] = fr;
        }
      } else {
        r[0] = -t;
        r[5] = t;
        if (!(t > 0.0f)) r[3] = 0.0f;
      }
    } else if (eps > epo) {
      r[0] = sp * eps / (g * epo);
      r[1] = r[2] = sp / (g * epo);
    } else if (eps > epu) {
      r[0] = sp / g;
      r[1] = r[2] = sp / (g * epu);
    } else {
      r[0] = sp * eps / (g * epu);
      r[1] = r[2] = r[0] / eps;
    }
    return;
  }
  if (diag != 1) return;
  float ec = s.word_f(CmposLawW::ECN), eo = s.word_f(CmposLawW::EPO), e6 = s.word_f(CmposLawW::EP6), mm = s.word_f(CmposLawW::M),
        ex = s.word_f(CmposLawW::EXPO);
  bool changed = false;
  if (eps < 0.0f && eps1 > 0.0f) {
    const float b = softening(s, eps1);
    if (b < 1.0f) {
      f *= b;
      changed = true;
    }
  } else if (raise) {
    f *= s.word_f(CmposLawW::CSD);
    changed = true;
  }
  // Modulus, peak strain and curve shape all depend on the strength, so the stored words fit only
  // the unchanged FCN. EPU is kept as stored.
  if (changed) {
    const Curve61 c = rebuild61(f);
    ec = c.ec;
    eo = c.eo;
    e6 = c.e6;
    mm = c.mm;
    ex = c.ex;
  }
  const float sp = -0.85f * f;
  r[3] = sp / g;
  // Tension starts at 0 here, not at 1E-6 as for diagram 2. CMPOS_LAWLW therefore fetches the
  // crack factors for any positive strain; a later limit there would run this law with placeholder
  // factors.
  if (eps <= 0.0f) {
    if (eps > e6) {
      r[0] = 0.85f * ec * eps / g;
      r[1] = r[2] = 0.85f * ec / g;
    } else if (eps > eo) {
      if (mm <= 1.0f) {
        r[0] = 0.85f * ec * eps / g;
        r[1] = 0.85f * ec / g;
      } else {
        // Same curve as in curve61, but on the unfactored strength and modulus; 0.85 / g is
        // applied to the finished stress.
        const float b = std::fabs((ec * eps / f + 0.6f) / (0.6f - mm));
        r[0] = (0.85f / g) * (std::pow(b, ex) * (mm - 1.0f) * f + ec * eps);
        r[1] = std::max((1.0f - std::pow(b, ex - 1.0f)) * 0.85f * ec, sp / epu) / g;
      }
      r[2] = r[0] / eps;
    } else if (eps > epu) {
      r[0] = sp / g;
      r[1] = r[2] = r[0] / epu;
    } else {
      r[0] = sp * eps / (g * epu);
      r[1] = r[2] = r[0] / eps;
    }
  } else if (ls == LS_CRW) {
    const float k = std::max(1.0f, 1.5f - h);
    const float ed = 0.85f * ec / g;
    if (eps <= k * (s.word_f(CmposLawW::FTN) / g) / (kt * ed)) {
      r[0] = ed * eps;
      r[1] = r[2] = ed;
    } else {
      r[0] = bs * s.word_f(CmposLawW::FTK) / g - t;
      r[5] = t;
    }
    // The strength reported follows the sign of the stress. A residual tension of 1500 kPa under a
    // pressure of 2000 gives -500, so the compressive strength is returned.
    r[3] = r[0] < 0.0f ? sp / g : s.word_f(CmposLawW::FTN) / g;
  } else {
    r[0] = -t;
    r[5] = t;
    if (!(t > 0.0f)) r[3] = 0.0f;
  }
}

LawD cmpos_lawd(const CmposRec& s, double eps, double eps1) {
  return lawd::curve_law(s, eps, eps1, lawd::CurveTerm::power_first);
}

// No limit state or material factor enters: an unsoftened FCN of 40000 kPa gives a plateau at
// -34000.
LawD cmpos_lawd63(const CmposRec& s, double eps, double eps1) {
  return lawd::plateau_law(s, eps, eps1, 0.85, lawd::Tail::secant);
}

void CMPOS_LAW(int set, int ls, float t, float eps, float eps1, ConcreteResult& r) {
  const CmposRec& s = cmpos_table().set(set);
  // The condition matches the tension branch of cmpos_law, the only place that reads bs. Change
  // both together.
  const float bs = (ls == LS_CRW && eps > 1.0e-6f) ? crw_factors().bs : 0.0f;
  cmpos_law(s, ls, t, eps, eps1, bs, r);
}

void CMPOS_LAWLW(int set, int ls, float t, float eps, float eps1, ConcreteResult& r) {
  const CmposRec& s = cmpos_table().set(set);
  Crw c{0.0f, 1.0f};
  if (ls == LS_CRW && eps > 0.0f) {
    c = crw_factors();
    // The kt-factor divides the cracking strength: a set without one has no crack law.
    if (!(c.kt > 0.0f))
      materials_stop({" ***ERROR : the kt-factor (KT=) of the CRWOS data must be > 0",
                      "    for lightweight concrete sets (CMPOS with RH=) under CRW"});
  }
  // The thickness comes from the current section, which must be set before this call.
  cmpos_lawlw(s, ls, t, eps, eps1, c.bs, c.kt, SECTION_CUR().thickness(), r);
}

LawD CMPOS_LAWD(int set, double eps, double eps1) {
  return cmpos_lawd(cmpos_table().set(set), eps, eps1);
}
LawD CMPOS_LAWD63(int set, double eps, double eps1) {
  return cmpos_lawd63(cmpos_table().set(set), eps, eps1);
}

}  // namespace ktr
