// EC2 concrete law: the parabola-rectangle diagram, design (32-bit) and characteristic
// (64-bit), and the strength-development factor.
#include <algorithm>
#include <cmath>

#include "program/common/crwec.h"
#include "program/common/decas_record.h"
#include "program/common/design_parameters.h"
#include "program/materials/cmpec.h"
#include "program/materials/concrete_lawd.h"

namespace ktr {

namespace {
using CmpecLawW = CmpecRec;

// Computes concrete stress, tangent and secant stiffness from strain, with compression negative.
// CMPEC_LAW and CMPEC_LAWD look the set up by number and pass it to cmpec_law and cmpec_lawd,
// which can also be called directly with a record. The first works with design strengths in 32
// bits, the second with the strength without a material factor in 64 bits. For crack width work in
// tension, CMPEC_LAW first gets the factor bs here from the crack record named by the current
// DECAS record; the other values returned with it are dropped.
inline float cmpec_law_crw_bs() {
  float cw = 0.0f, cs = 0.0f, bs = 0.0f, bw = 0.0f, k1 = 0.0f, k2 = 0.0f, k3 = 0.0f, w0 = 0.0f;
  int status = 0;
  CRWEC_RET(DECAS_CUR().word_i(DecasRec::kCrack), 1, cw, status, cs, bs, bw, k1, k2, k3, w0);
  return bs;
}
}  // namespace

// Fills r with stress (0), tangent (1), secant (2), the design strength (3) and the ultimate
// strain (4), the last two negative. In tension r[5] holds p. Everything is cleared first, so
// entries a branch does not set are 0.
void cmpec_law(const CmpecRec& s, int ls, float p, float eps, float eps2, float bs,
               ConcreteResult& r) {
  r.fill(0.0f);
  const float fc = s.word_f(CmpecLawW::FCN), ec2 = s.word_f(CmpecLawW::EC2), ecu2 = s.word_f(CmpecLawW::EU2),
              n = s.word_f(CmpecLawW::EXPN);
  // A limit state not listed below keeps the strength without a material factor; the table print
  // uses this with 0.
  float fcd = -fc;
  if (ls == LS_ULS) fcd = -fc / s.word_f(CmpecLawW::MFU);
  else if (ls == LS_ALS) fcd = -fc / s.word_f(CmpecLawW::MFA);
  else if (ls == LS_SLS || ls == LS_CRW) fcd = -fc / s.word_f(CmpecLawW::MFS);

  if (eps > 0.0f) {
    r[0] = -p;
    r[5] = p;
    if (ls == LS_CRW) {
      const float ecm = s.word_f(CmpecLawW::ECM), mfs = s.word_f(CmpecLawW::MFS), ft = s.word_f(CmpecLawW::FTM) * bs;
      if (eps > ft / ecm) {
        r[0] = ft / mfs - p;
        r[1] = r[2] = 1.0f;
      } else {
        r[0] = eps * ecm / mfs;
        r[1] = r[2] = ecm / mfs;
      }
      return;
    }
    r[3] = fcd;
    r[4] = -ecu2;
    return;
  }
  // The secant is stress over strain, 0/0 here, so the limit of the parabola is used: 2 * 20000 /
  // 0.002 = 2e7 kPa.
  if (eps == 0.0f) {
    r[1] = r[2] = n * fcd / (-ec2);
  } else if (eps > -ec2) {
    const float u = 1.0f + eps / ec2;
    if (u > 0.9f) {
      // Close to zero strain 1 - u^n cancels: formed as -expm1(n*log1p(eps/ec2)) in 64 bits,
      // or the stress and secant would lose up to three digits.
      const double x = static_cast<double>(eps) / ec2;
      // For strain -0.0001 and EC2 0.002, x is -0.05 and u 0.95; with n = 2 this yields 1 - 0.9025
      // = 0.0975.
      const double one_minus_un = -std::expm1(n * std::log1p(x));
      r[0] = static_cast<float>(static_cast<double>(fcd) * one_minus_un);
      r[1] = static_cast<float>(n * static_cast<double>(fcd) * ((1.0 - one_minus_un) / (1.0 + x)) /
                                -ec2);  // u^(n-1) = u^n / u
      r[2] = static_cast<float>(static_cast<double>(fcd) * one_minus_un / eps);
    } else {
      // Strain -0.001 with EC2 0.002 gives u = 0.5 and, with n = 2, 0.75 of the design strength.
      r[0] = fcd * (1.0f - std::pow(u, n));
      r[1] = n * fcd * std::pow(u, n - 1.0f) / (-ec2);
      r[2] = r[0] / eps;
    }
    // The parabola's tangent falls to 0 at -EC2. For a limit state it is kept at or above the
    // secant at ultimate strain, so the stiffness does not vanish.
    if (ls > 0) r[1] = std::max(r[1], fcd / (-ecu2));
  } else if (eps > -ecu2) {
    r[0] = fcd;
    r[2] = fcd / eps;
    // The true tangent of the plateau is 0; a limit state gets the secant instead.
    r[1] = ls > 0 ? r[2] : 0.0f;
  } else {
    // Past the ultimate strain the stress follows the line from the origin through the end of the
    // plateau. It is continuous there and keeps growing with strain, with a constant stiffness.
    r[0] = fcd * eps / (-ecu2);
    r[1] = r[2] = fcd / (-ecu2);
  }
  if (eps < 0.0f && eps2 >= 0.0f) {
    // Transverse tension softens compression. With TSP 170, strain 0.002 gives 1/1.14 = 0.877,
    // while 0.001 gives 1/0.97, capped at 1. TSD is the lower bound, so a TSD of 1 switches the
    // effect off.
    const float sf =
        std::max(s.word_f(CmpecLawW::TSD), std::min(1.0f, 1.0f / (0.8f + s.word_f(CmpecLawW::TSP) * eps2)));
    r[0] *= sf;
    r[1] *= sf;
    r[2] *= sf;
    // Scaled too, so the strength reported in r[3] matches the softened stress.
    fcd *= sf;
  }
  r[3] = fcd;
  r[4] = -ecu2;
}

LawD cmpec_lawd(const CmpecRec& s, double eps, double eps2) {
  const double fc = s.word_f(CmpecLawW::FCN), ec2 = s.word_f(CmpecLawW::EC2), ecu2 = s.word_f(CmpecLawW::EU2),
               n = s.word_f(CmpecLawW::EXPN);
  LawD d;
  if (eps == 0.0) {
    d.tangent = d.secant = n * fc / ec2;
  } else if (eps > -ec2) {
    const double u = 1.0 + eps / ec2;
    d.stress = -fc * (1.0 - std::pow(u, n));
    d.tangent = -fc * n * std::pow(u, n - 1.0) / (-ec2);
    d.secant = d.stress / eps;
  } else if (eps > -ecu2) {
    d.stress = -fc;
    d.tangent = d.secant = -fc / eps;
  } else {
    d.stress = -fc * eps / (-ecu2);
    d.tangent = d.secant = fc / ecu2;
  }
  // Softening comes last because it acts on the finished stress and stiffnesses.
  lawd::soften(d, s, eps, eps2);
  return d;
}

// The factor is 1 at 28 days for each cement code. At 7 days the root is 2, so code 2 gives
// exp(-0.25) = 0.78 and code 1 exp(-0.38) = 0.68. Codes other than 1 and 2 use 0.20.
float CMPEC_BCC(float t, int cement) {
  // No strength before the concrete is cast (and no square root of a negative age).
  if (!(t > 0.0f)) return 0.0f;
  const float s = cement == 1 ? 0.38f : (cement == 2 ? 0.25f : 0.20f);
  return std::exp(s * (1.0f - std::sqrt(28.0f / t)));
}

void CMPEC_LAW(int set, int ls, float p, float eps, float eps2, ConcreteResult& r) {
  const CmpecRec& s = cmpec_table().set(set);
  // The crack record is looked up only where the law uses bs, in tension for LS_CRW; otherwise 0
  // is passed.
  cmpec_law(s, ls, p, eps, eps2, (ls == LS_CRW && eps > 0.0f) ? cmpec_law_crw_bs() : 0.0f, r);
}

LawD CMPEC_LAWD(int set, double eps, double eps2) {
  return cmpec_lawd(cmpec_table().set(set), eps, eps2);
}

}  // namespace ktr
