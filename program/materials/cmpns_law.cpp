// NS3473 concrete laws: the general diagram (Figure 2) for normal weight and the simplified
// diagram (Figure 4) for lightweight concrete, design (32-bit) and characteristic (64-bit).
#include <algorithm>
#include <cmath>

#include "program/common/check_services.h"
#include "program/common/crwns.h"
#include "program/common/decas_record.h"
#include "program/common/design_parameters.h"
#include "program/materials/cmpns.h"
#include "program/materials/concrete_lawd.h"

namespace ktr {

namespace {

using CmpnsLawW = CmpnsRec;

// Compression softening by transverse tension.
inline float softening(const CmpnsRec& s, float eps, float eps2) {
  // Applies only when this direction is compressed and the other is in tension. With TSP = 100
  // there is no reduction up to eps2 = 0.002; at 0.005 the factor is 1 / 1.3 = 0.77. TSD is the
  // lower bound.
  if (eps < 0.0f && eps2 > 0.0f)
    return std::max(s.word_f(CmpnsLawW::TSD), std::min(1.0f, 1.0f / (0.8f + s.word_f(CmpnsLawW::TSP) * eps2)));
  return 1.0f;
}

// One Figure 2 curve: its strength, modulus and strain limits.
struct Curve {
  // A working copy, so that a biaxial rebuild never alters the stored set.
  float fc, ec, e0, eu, e6, m, k;
};

inline Curve curve_of(const CmpnsRec& s) {
  // Filled by position: the order must match the members of Curve.
  return {s.word_f(CmpnsLawW::FCN), s.word_f(CmpnsLawW::ECN), s.word_f(CmpnsLawW::EPO), s.word_f(CmpnsLawW::EPU),
          s.word_f(CmpnsLawW::EP6), s.word_f(CmpnsLawW::M),   s.word_f(CmpnsLawW::EXPO)};
}

// The curve rebuilt from a strength alone (biaxial increase); the ultimate strain stays.
inline void rebuild(Curve& c, float fc) {
  // Takes fc in kPa. The relations are those of cmpns_derive with nothing given, so an ECN or EPO
  // from the statement is replaced here too.
  c.fc = fc;
  c.ec = 1.0e7f * std::pow(fc / 1000.0f, 0.3f);
  c.e0 = -(0.0019f + 4.0e-9f * fc);
  float e = -fc / c.ec;
  c.m = c.e0 / e;
  c.k = c.m > 1.0f ? (c.m - 0.6f) / (c.m - 1.0f) : 0.0f;
  c.e6 = 0.6f * e;
}

// Figure 2 stress above the plateau.
inline float f2(const Curve& c, float e) {
  // A straight line down to e6, then a power term that bends it. At e6 the base j is 0, so the
  // parts join; at e0 it is 1 and the stress is -m * fc + (m - 1) * fc = -fc.
  float st = e * c.ec;
  if (e <= c.e6 && c.m > 1.0f) {
    float j = std::fabs((e * c.ec / c.fc + 0.6f) / (0.6f - c.m));
    st += (c.m - 1.0f) * c.fc * std::pow(j, c.k);
  }
  return st;
}

// Crack-width factor BS of the current design case's CRWNS set, face 1.
inline float crw_bs() {
  CrwnsValues v{};
  CRWNS_RET(DECAS_CUR().word_i(DecasRec::kCrack), 1, v);
  return v[5];
}

}  // namespace

void cmpns_law(const CmpnsRec& s, int ls, float p, float eps, float eps2, float bs, float fa,
               ConcreteResult& r) {
  // Compression is negative. Slot 0 is the stress, 1 the tangent and 2 the secant stiffness, 3 the
  // compressive limit, 4 the ultimate strain and 5 the pressure p where the section is open. The
  // early returns below rely on this clearing.
  r.fill(0.0f);
  const float eu = s.word_f(CmpnsLawW::EPU);
  r[4] = eu;
  // Linear in compression with the characteristic modulus; r[3] reports the limit but the stress
  // is not cut off at it.
  if (ls == LS_SLS) {
    const float mfs = s.word_f(CmpnsLawW::MFS);
    r[3] = -s.word_f(CmpnsLawW::FCN) / mfs;
    if (eps > 1.0e-6f) {
      r[0] = -p;
      r[2] = r[3] = 0.0f;
      r[5] = p;
    } else {
      r[0] = eps * s.word_f(CmpnsLawW::ECK) / mfs;
      r[1] = r[2] = s.word_f(CmpnsLawW::ECK) / mfs;
    }
    return;
  }
  if (ls == LS_CRW) {
    const float mfs = s.word_f(CmpnsLawW::MFS), eck = s.word_f(CmpnsLawW::ECK), ftk = s.word_f(CmpnsLawW::FTK);
    // Up to this strain the concrete carries tension linearly. FTK = 3350, bs = 0.6 and ECK =
    // 2.976e7 give about 6.75e-5; beyond it the mean tensile stress stays constant.
    if (eps > ftk * bs / eck) {
      r[0] = ftk * bs / mfs - p;
      // The stiffness is a nominal 1 and not the true slope of zero.
      r[1] = r[2] = 1.0f;
      r[5] = p;
    } else {
      r[0] = eps * eck / mfs;
      r[1] = r[2] = eck / mfs;
    }
    return;
  }
  if (ls == LS_FLS) {
    if (eps > 1.0e-6f) {
      r[0] = -p;
      r[5] = p;
    } else {
      // Fatigue uses 80 percent of the characteristic modulus, divided by MFF.
      const float e = 0.8f * s.word_f(CmpnsLawW::ECK) / s.word_f(CmpnsLawW::MFF);
      r[0] = eps * e - p * fa;
      r[1] = r[2] = e;
    }
    return;
  }
  // For higher load states only the ultimate strain is returned.
  if (ls > LS_FLS) return;

  const float g = ls == 0 ? 1.0f : (ls == LS_ALS ? s.word_f(CmpnsLawW::MFA) : s.word_f(CmpnsLawW::MFU));
  const float sf = softening(s, eps, eps2);
  Curve c = curve_of(s);
  const float csd = s.word_f(CmpnsLawW::CSD);
  // The less compressed of the two strains: if it is negative, both directions are in compression.
  const float e = std::max(eps, eps2);
  if (e < -1.0e-6f && csd > 1.0f) {
    // Stress in the less compressed direction, without material factor, on the curve before it is
    // raised.
    float sig2 = e > c.e0 ? f2(c, e) : (e > c.eu ? -c.fc : 0.0f);
    // With fc = 34300 and CSD = 1.15, sig2 = -5000 gives 38050; sig2 = -10000 would give 41800 and
    // is held at 39445.
    rebuild(c, std::min(csd * c.fc, c.fc - 0.75f * sig2));
  }
  const float fcs = c.fc * sf / g;
  r[3] = -fcs;
  if (eps > 1.0e-6f) {
    r[0] = -p;
    r[5] = p;
  } else if (eps > c.e6) {
    r[0] = eps * c.ec * sf / g;
    r[1] = r[2] = c.ec * sf / g;
  } else if (eps > c.e0) {
    if (c.m > 1.0f) {
      r[0] = sf / g * f2(c, eps);
      float j = std::fabs((eps * c.ec / c.fc + 0.6f) / (0.6f - c.m));
      // The derivative of the curve, which falls to zero at e0. The floor -fc / eu is positive
      // because eu is negative, so the tangent never vanishes near the peak.
      r[1] = std::max(c.ec * sf * (1.0f - std::pow(j, c.k - 1.0f)), -c.fc / c.eu) / g;
    } else {
      r[0] = eps * c.ec * sf / g;
      r[1] = c.ec * sf / g;
    }
    r[2] = r[0] / eps;
  } else if (eps > c.eu) {
    r[0] = -fcs;
    r[1] = r[2] = r[0] * sf / c.eu;
  } else {
    // Past the ultimate strain the stress keeps growing in proportion: twice eu gives twice the
    // limit. It is continuous at eu.
    r[0] = -fcs * (eps / c.eu);
    r[1] = r[2] = r[0] * sf / eps;
  }
}

void cmpns_lawlw(const CmpnsRec& s, int ls, float p, float eps, float eps2, float bs, float fa,
                 ConcreteResult& r) {
  // Same result slots as cmpns_law. SLS has no linear branch of its own here: it runs through the
  // bilinear diagram with MFS.
  r.fill(0.0f);
  const float eu = s.word_f(CmpnsLawW::EPU);
  r[4] = eu;
  if (ls == LS_CRW) {
    const float mfs = s.word_f(CmpnsLawW::MFS), eck = s.word_f(CmpnsLawW::ECK), ftk = s.word_f(CmpnsLawW::FTK);
    if (eps > ftk * bs / eck) {
      r[0] = ftk * bs / mfs - p;
      r[1] = r[2] = r[0] / eps;
      r[5] = p;
    } else {
      r[0] = eps * eck / mfs;
      r[1] = r[2] = eck / mfs;
    }
    return;
  }
  if (ls == LS_FLS) {
    if (eps > 0.0f) {
      r[0] = -p;
      r[5] = p;
    } else {
      const float e = 0.8f * s.word_f(CmpnsLawW::ECK) / s.word_f(CmpnsLawW::MFF);
      r[0] = eps * e - p * fa;
      r[1] = r[2] = e;
    }
    return;
  }
  if (ls > LS_FLS) return;

  const float g = ls == 0         ? 1.0f
                  : ls == LS_ALS  ? s.word_f(CmpnsLawW::MFA)
                  : ls == LS_SLS  ? s.word_f(CmpnsLawW::MFS)
                                  : s.word_f(CmpnsLawW::MFU);
  const float fc = s.word_f(CmpnsLawW::FCN), e0 = s.word_f(CmpnsLawW::EPO), csd = s.word_f(CmpnsLawW::CSD);
  float fcs = fc;
  const float e = std::max(eps, eps2);
  // Softening needs tension across and the biaxial increase needs compression both ways, so at
  // most one of them changes the strength.
  if (eps < 0.0f && eps2 > 0.0f) {
    fcs = fc * softening(s, eps, eps2);
  } else if (e < -1.0e-6f && csd > 1.0f) {
    float sig2 = e > e0 ? -fc * e / e0 : (e > eu ? -fc : 0.0f);
    fcs = std::min(csd * fc, fc - 0.75f * sig2);
  }
  r[3] = -fcs / g;
  if (eps > 1.0e-6f) {
    r[0] = -p;
    r[5] = p;
  } else if (eps > e0) {
    r[0] = -fcs * eps / (g * e0);
    // Positive, because e0 is negative; the slope is constant up to the plateau, so tangent and
    // secant agree.
    r[1] = r[2] = -fcs / (g * e0);
  } else if (eps > eu) {
    r[0] = -fcs / g;
    r[1] = r[2] = r[0] / eu;
  } else {
    r[0] = -fcs * eps / (g * eu);
    r[1] = r[2] = r[0] / eps;
  }
}

LawD cmpns_lawd(const CmpnsRec& s, double eps, double eps2) {
  return lawd::curve_law(s, eps, eps2, lawd::CurveTerm::factors_first);
}

LawD cmpns_lawlwd(const CmpnsRec& s, double eps, double eps2) {
  return lawd::plateau_law(s, eps, eps2, 1.0, lawd::Tail::peak_over_ultimate);
}

void CMPNS_LAW(int set, int ls, float p, float eps, float eps2, ConcreteResult& r) {
  const CmpnsRec& s = cmpns_table().set(set);
  // The crack-width factor is fetched only for CRW because it depends on the current design case;
  // the kernel does not read bs or fa in the other load states.
  cmpns_law(s, ls, p, eps, eps2, ls == LS_CRW ? crw_bs() : 0.0f, ls == LS_FLS ? FA() : 0.0f, r);
}

void CMPNS_LAWLW(int set, int ls, float p, float eps, float eps2, ConcreteResult& r) {
  const CmpnsRec& s = cmpns_table().set(set);
  cmpns_lawlw(s, ls, p, eps, eps2, ls == LS_CRW ? crw_bs() : 0.0f, ls == LS_FLS ? FA() : 0.0f,
              r);
}

LawD CMPNS_LAWD(int set, double eps, double eps2) {
  return cmpns_lawd(cmpns_table().set(set), eps, eps2);
}
LawD CMPNS_LAWLWD(int set, double eps, double eps2) {
  return cmpns_lawlwd(cmpns_table().set(set), eps, eps2);
}

}  // namespace ktr
