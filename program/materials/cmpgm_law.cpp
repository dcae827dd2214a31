// General-Method concrete: Popovics base curve in compression with softening by cracking in
// the other direction; linear tension to cracking, then tension stiffening (normal weight)
// or a plateau (fibre reinforced).
#include <algorithm>
#include <cmath>

#include "program/materials/cmpgm.h"

namespace ktr {

namespace {
using CmpgmLawW = CmpgmRec;

inline float factor_of(const CmpgmRec& s, int ls) {
  return ls == LS_ULS ? s.word_f(CmpgmLawW::MFU) : (ls == LS_ALS ? s.word_f(CmpgmLawW::MFA) : s.word_f(CmpgmLawW::MFS));
}

// Compression branches (eps <= 0): words 0 to 3, before softening and the factor (with
// kStressOnly word 0 alone: the stress, by the same operations).
template <bool kStressOnly = false>
inline void compression(const CmpgmRec& s, float eps, ConcreteResult& r) {
  const float n = s.word_f(CmpgmLawW::NPA), k = s.word_f(CmpgmLawW::KPA), f = s.word_f(CmpgmLawW::PSI),
              e0 = s.word_f(CmpgmLawW::PEP), uep = s.word_f(CmpgmLawW::UEP);
  const float x = eps / e0;
  if (eps > e0) {
    const float xn = std::pow(x, n);
    const float d = n - 1.0f + xn;
    r[0] = n * f * x / d;
    if constexpr (kStressOnly) return;
    r[1] = (d - n * xn) * n * f / (d * d * e0);
    r[2] = n * f / (d * e0);
  } else if (eps >= uep) {
    const float xnk = std::pow(x, n * k);
    const float d = n - 1.0f + xnk;
    r[0] = n * f * x / d;
    if constexpr (kStressOnly) return;
    r[1] = (d - n * k * xnk) * n * f / (d * d * e0);
    r[2] = n * f / (d * e0);
  } else {
    const float usi = s.word_f(CmpgmLawW::USI);
    r[0] = eps * usi / uep;
    if constexpr (kStressOnly) return;
    r[1] = r[2] = usi / uep;
  }
  r[3] = f;
}

// Tension branches (eps > 0). Returns true in the cracked normal-weight branch.
template <bool kStressOnly = false>
inline bool tension(const CmpgmRec& s, float eps, float c, ConcreteResult& r) {
  const float ftc = s.word_f(CmpgmLawW::FTC);
  bool cracked_nw = false;
  if (eps < s.word_f(CmpgmLawW::EPC)) {
    r[0] = s.word_f(CmpgmLawW::ECN) * eps;
    if constexpr (kStressOnly) return false;
    r[1] = r[2] = s.word_f(CmpgmLawW::ECN);
  } else if (s.word_i(CmpgmLawW::GR) > 0) {
    const float q = std::sqrt(c * eps);
    const float d = 1.0f + q;
    r[0] = ftc / d;
    if constexpr (kStressOnly) return true;
    // d(sigma)/d(eps) of ftc/(1 + sqrt(c eps)).
    r[1] = -0.5f * c * ftc / (q * d * d);
    r[2] = r[0] / eps;
    cracked_nw = true;
  } else {
    const float ept = s.word_f(CmpgmLawW::EPT);
    if (eps < ept) {
      r[0] = ftc;
      if constexpr (kStressOnly) return false;
      r[1] = 0.0f;
      r[2] = ftc / eps;
    } else {
      if constexpr (kStressOnly) {
        r[0] = eps * ftc / ept;
        return false;
      }
      r[1] = r[2] = ftc / ept;
      r[0] = eps * ftc / ept;
    }
  }
  r[3] = ftc;
  return cracked_nw;
}

inline float shear_limit(const CmpgmRec& s, float eps, float crack) {
  return 180.0f * std::sqrt(static_cast<float>(s.word_i(CmpgmLawW::GR))) /
         (0.31f + 24.0f * eps * crack / (s.word_f(CmpgmLawW::AGS) + 0.016f));
}
}  // namespace

void cmpgm_law(const CmpgmRec& s, int ls, float eps, float eps1, float c, float crack,
               ConcreteResult& r) {
  r.fill(0.0f);
  const float g = factor_of(s, ls);
  if (eps <= 0.0f) {
    compression(s, eps, r);
    if (eps1 > 0.001f) {
      const float b = std::min(1.0f, 1.0f / (0.8f + 170.0f * eps1));
      r[0] *= b;
      r[1] *= b;
      r[2] *= b;
      r[3] *= b;
    }
  } else if (tension(s, eps, c, r) && crack > 0.0f) {
    r[4] = shear_limit(s, eps, crack);
  }
  for (int i = 0; i < 5; ++i) r[i] /= g;
  r[5] = s.word_f(CmpgmLawW::UEP);
}

void cmpgm_soft(const CmpgmRec& s, int ls, float pass, float eps, float eps1, float c,
                float crack, ConcreteResult& r) {
  r.fill(0.0f);
  const float g = factor_of(s, ls);
  if (eps <= 0.0f) {
    compression(s, eps, r);
    // A compressive lateral strain does not raise the strength here (and would make the
    // factor's denominator vanish or change sign).
    const float b = std::min(1.0f, 1.0f / (0.8f + 170.0f * std::max(eps1, 0.0f)));
    r[0] *= b;
    r[1] *= b;
    r[2] *= b;
    r[3] *= b;
  } else if (tension(s, eps, c, r)) {
    r[5] = pass;
    if (crack > 0.0f) {
      const double v = 180.0 * std::sqrt(static_cast<double>(s.word_i(CmpgmLawW::GR))) /
                       (0.31 + 24.0 * static_cast<double>(eps) * crack /
                                   (static_cast<double>(s.word_f(CmpgmLawW::AGS)) + 0.016));
      r[4] = static_cast<float>(v);
    }
  }
  for (int i = 0; i < 5; ++i) r[i] /= g;
}

float cmpgm_soft_stress(const CmpgmRec& s, int ls, float eps, float eps1, float c) {
  // Word 0 of cmpgm_soft: the same branches and operations, without the other words.
  ConcreteResult r;
  const float g = factor_of(s, ls);
  if (eps <= 0.0f) {
    compression<true>(s, eps, r);
    const float b = std::min(1.0f, 1.0f / (0.8f + 170.0f * std::max(eps1, 0.0f)));
    r[0] *= b;
  } else {
    tension<true>(s, eps, c, r);
  }
  return r[0] / g;
}

void CMPGM_LAW(int set, int ls, float eps, float eps1, float c, float crack, ConcreteResult& r) {
  cmpgm_law(cmpgm_table().set(set), ls, eps, eps1, c, crack, r);
}

void CMPGM_SOFT(int set, int ls, float pass, float eps, float eps1, float c, float crack,
                ConcreteResult& r) {
  CMPGM_LOAD_CUR(set);
  cmpgm_soft(cmpgm_table().set(set), ls, pass, eps, eps1, c, crack, r);
}

}  // namespace ktr
