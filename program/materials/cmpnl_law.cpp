// Non-linear FE concrete: the uniaxial law of a CMPNL set (EC2 Figure 3.2 curve or the design
// code's curve in compression, optional tension curves, lateral increase and transverse
// reduction) and the rotating-crack material of the solid elements. All in 64-bit reals.
#include <algorithm>
#include <cmath>
#include <string>

#include "program/common/design_code.h"
#include "program/common/design_parameters.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpnl.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {
using CmpnlLawW = CmpnlRec;

// Computes stresses and stiffness of cracked concrete by way of the principal directions. The
// in-plane strains are resolved into two principal strains, CMPNL_AST evaluates each with the
// other as lateral strain, and the results are rotated back to x-y. CMPNL_STR, CMPNL_STF and
// CMPNL_STT share this path and read the thickness coefficient from SECTION_CUR, which must
// describe the section at hand before they run. Where a set lacks a modulus or asks for the design
// code's curve, kDesignSets leads to the table of the active code, at the same set number.
constexpr double kEzz = 3.0e7;   // out-of-plane normal stiffness (kPa)
constexpr double kGout = 1.5e7;  // out-of-plane shear stiffness (kPa)

[[noreturn]] void ast_stop(const std::string& a, const std::string& b) {
  materials_stop({" ***ERROR met in subr. CMPNL_AST", a, b});
}

[[noreturn]] void no_design_set(const char* stmt, int set) {
  ast_stop("    CMPNL set No. " + std::to_string(set) + " takes the " + stmt +
               " set at the same position, but there is no " + stmt + " set No. " +
               std::to_string(set),
           std::string("    please give ") + stmt + " data for every CMPNL set");
}

// The design-code set at the position of a CMPNL set, per code: its modulus and its compression
// after the code's characteristic curve. A code without a row here (the General Method) leaves
// the modulus 3.0E7 and no compression.
struct DesignSet {
  DesignCode code;
  // Plain function pointers, filled by lambdas without captures, which lets the table be
  // constexpr. A null entry selects the fallback in design_modulus or design_compression.
  double (*modulus)(int set);
  LawD (*compression)(int set, double eps, double eps2);
};
constexpr DesignSet kDesignSets[] = {
    {DCOD_NS3473,
     [](int set) -> double {
       if (!cmpns_table().valid(set)) no_design_set("CMPNS", set);
       return cmpns_table().set(set).word_f(CmpnsRec::ECN);
     },
     [](int set, double eps, double eps2) -> LawD {
       if (!cmpns_table().valid(set)) no_design_set("CMPNS", set);
       const CmpnsRec& s = cmpns_table().set(set);
       const int law = s.word_i(CmpnsRec::LAW);
       if (law == 1) return cmpns_lawd(s, eps, eps2);
       if (law == 2) return cmpns_lawlwd(s, eps, eps2);
       return {};
     }},
    {DCOD_EC2,
     [](int set) -> double {
       if (!cmpec_table().valid(set)) no_design_set("CMPEC", set);
       // An EC2 set given without its class (GR=) has no modulus: the tension branch would
       // divide by 0.
       const double e = cmpec_table().set(set).word_f(CmpecRec::ECM);
       // Written as a negated comparison so that a NaN modulus is stopped as well as zero or a
       // negative one.
       if (!(e > 0.0))
         ast_stop("    CMPNL set No. " + std::to_string(set) + " takes the modulus of CMPEC set No. " +
                      std::to_string(set) + ", which has none (no GR= given)",
                  "    please give ECM= in the CMPNL data or GR= in the CMPEC data");
       return e;
     },
     [](int set, double eps, double eps2) -> LawD {
       if (!cmpec_table().valid(set)) no_design_set("CMPEC", set);
       return cmpec_lawd(cmpec_table().set(set), eps, eps2);
     }},
    {DCOD_GM, nullptr, nullptr},
    {DCOD_QVR,
     [](int set) -> double {
       if (!cmpos_table().valid(set)) no_design_set("CMPOS", set);
       return cmpos_table().set(set).word_f(CmposRec::ECN);
     },
     [](int set, double eps, double eps2) -> LawD {
       if (!cmpos_table().valid(set)) no_design_set("CMPOS", set);
       const CmposRec& s = cmpos_table().set(set);
       const int diag = s.word_i(CmposRec::DIAG);
       if (diag == 1) return cmpos_lawd(s, eps, eps2);
       if (diag == 2) return cmpos_lawd63(s, eps, eps2);
       return {};
     }},
};
// Makes a newly added design code fail to compile until it has a row here. This is why the General
// Method has one even though both its entries are null.
static_assert(every_code_has_row(kDesignSets), "every design code has its row for CMPNL");

// Modulus of the design-code set at the position of the CMPNL set.
double design_modulus(int set) {
  const DesignSet* d = code_row(kDesignSets, D_COD());
  return d && d->modulus ? d->modulus(set) : 3.0e7;
}

// Compression after the design code's characteristic curve.
LawD design_compression(int set, double eps, double eps2) {
  const DesignSet* d = code_row(kDesignSets, D_COD());
  return d && d->compression ? d->compression(set, eps, eps2) : LawD{};
}
// Principal strains in the x-y plane (e1 >= e2), squared direction cosines and their product.
inline void principal_xy(double exx, double eyy, double gxy, double& e1, double& e2, double& c2,
                         double& s2, double& cs) {
  // The third entry is the engineering shear strain, as Vec6 holds it at index 3.
  const double t[3] = {exx, eyy, gxy};
  PRINC2_DP(t, e1, e2, c2, s2, cs);
}
}  // namespace

// Strains and stresses are negative in compression. tension_factor scales FTM alone, not FTA, and
// zone matters only after cracking on the FTM curve.
LawD CMPNL_AST(int set, int zone, float tension_factor, double eps, double eps2) {
  const SetTable<CmpnlRec>& t = cmpnl_table();
  if (t.count() == 0)
    ast_stop("    non-linear analysis is wanted but no CMPNL data is given",
             "    please give CMPNL-data");
  const CmpnlRec& s = t.set(set);
  LawD d;
  double e = s.word_f(CmpnlLawW::ECM);
  // A modulus below 0.001 counts as not given. e must be positive from here on, because the
  // cracking strain is ft / e.
  if (e < 0.001) e = design_modulus(set);

  if (eps >= 0.0) {
    double ft = static_cast<double>(s.word_f(CmpnlLawW::FTM)) * tension_factor;
    // The sign of FTM picks the curve: zero or more takes the curve with a cracking drop and
    // ignores FTA, while a negative FTM leads to the bilinear curve.
    if (ft >= 0.0) {
      const double ecr = ft / e;
      if (eps <= ecr) {
        d.stress = e * eps;
        d.tangent = d.secant = e;
      } else if (zone == 1) {
        // A tensile strength of 0 cracks at once and carries nothing.
        d.stress = ecr > 0.0 ? ft * std::exp((ecr - eps) / ecr) : 0.0;
        // The secant also serves as tangent, in place of the true falling slope, so the stiffness
        // does not turn negative. With ft = 3000, e = 3.0e7 and eps = 0.0002, twice the cracking
        // strain, the stress is 3000 / 2.718 = 1104 and the secant 5.5e6. eps is above zero here,
        // since zero fits the elastic branch.
        d.tangent = d.secant = d.stress / eps;
      } else if (zone == 2) {
        // Zone 2 holds half the strength up to this strain; from 0.0025 on, d keeps its initial
        // values and nothing is carried.
        if (eps < 0.0025) {
          d.stress = ft / 2.0;
          d.tangent = d.secant = d.stress / eps;
        }
      } else {
        ast_stop("    input variabel ZON is out of range",
                 "    program error, please contact program responsible");
      }
    } else {
      // The floor of 1 kPa keeps ft and the cracking strain above zero.
      ft = std::max<double>(s.word_f(CmpnlLawW::FTA), 1.0);
      const double ecr = ft / e;
      if (eps <= ecr) {
        d.stress = e * eps;
        d.tangent = d.secant = e;
      } else {
        d.stress = ft;
        d.tangent = d.secant = ft / eps;
      }
    }
    return d;
  }

  // Placed after the tension branch, so CCC replaces the compression side only.
  if (s.word_i(CmpnlLawW::CCC) != 0) return design_compression(set, eps, eps2);

  double fc = -static_cast<double>(s.word_f(CmpnlLawW::FCM));
  const double csf = s.word_f(CmpnlLawW::CSF), csl = s.word_f(CmpnlLawW::CSL);
  // Lateral compression raises the strength. All terms are negative, so max picks the smaller
  // magnitude: with fc = -38000, e = 3.0e7, eps2 = -0.0005 and csf = 1 the sum is -53000, and csl
  // = 1.3 limits it to -49400.
  if (eps2 < 0.0 && csf > 0.0) {
    // Without a cap (CSL not given) the increase is not limited.
    fc = csl > 0.0 ? std::max(e * eps2 * csf + fc, csl * fc) : e * eps2 * csf + fc;
  }
  // Lateral tension lowers the strength, within the bounds 1 and TSD. With TSP = 170 and TSD =
  // 0.4, eps2 = 0.005 gives 1 / 1.65 = 0.61, while eps2 = 0.02 gives 0.24 and is held at 0.4.
  if (eps2 > 0.0)
    fc *= std::max(std::min(1.0 / (0.8 + s.word_f(CmpnlLawW::TSP) * eps2), 1.0),
                   static_cast<double>(s.word_f(CmpnlLawW::TSD)));
  const double ec1 = s.word_f(CmpnlLawW::EC1), ecu1 = s.word_f(CmpnlLawW::ECU1), k = s.word_f(CmpnlLawW::K);
  // Strictly less, so the ultimate strain itself still carries stress; beyond it the concrete is
  // crushed.
  if (eps < -ecu1) return d;
  // eta is 0 at no strain and 1 at the peak, where dd and ff both equal k - 1 and the stress is
  // fc. The adjustments above change fc but not ec1 or k, so they scale the whole curve at
  // unchanged strains.
  const double eta = eps / (-ec1);
  const double dd = (k - eta) * eta;
  const double ff = (k - 2.0) * eta + 1.0;
  d.stress = fc * dd / ff;
  // Quotient rule on dd / ff, with d(eta)/d(eps) = -1 / ec1. It gives zero at eta = 1 and a
  // negative slope beyond the peak.
  d.tangent = fc * (k - 2.0 * eta - dd * (k - 2.0) / ff) / (ff * (-ec1));
  d.secant = d.stress / eps;
  return d;
}

void CMPNL_STR(int set, int zone, const Vec6& strain, Vec6& stress) {
  double e1, e2, c2, s2, cs;
  principal_xy(strain[0], strain[1], strain[3], e1, e2, c2, s2, cs);
  const float tf = SECTION_CUR().thickness_coef();
  const double s1 = CMPNL_AST(set, zone, tf, e1, e2).stress;
  const double sg2 = CMPNL_AST(set, zone, tf, e2, e1).stress;
  // Rotation back to x-y. At 45 degrees c2, s2 and cs are 0.5 in size, so principal stresses 2000
  // and -10000 give -4000 in both directions and a shear of 6000 in size.
  stress[0] = c2 * s1 + s2 * sg2;
  stress[1] = s2 * s1 + c2 * sg2;
  stress[3] = (s1 - sg2) * cs;
  stress[2] = kEzz * strain[2];
  stress[4] = kGout * strain[4];
  stress[5] = kGout * strain[5];
}

void CMPNL_STF(int set, int option, int zone, const Vec6& strain, Mat6& d) {
  double e1, e2, c2, s2, cs;
  principal_xy(strain[0], strain[1], strain[3], e1, e2, c2, s2, cs);
  const float tf = SECTION_CUR().thickness_coef();
  const LawD l1 = CMPNL_AST(set, zone, tf, e1, e2);
  const LawD l2 = CMPNL_AST(set, zone, tf, e2, e1);
  // Any option other than 1 takes the secant path, here and below.
  double m1 = option == 1 ? l1.tangent : l1.secant;
  double m2 = option == 1 ? l2.tangent : l2.secant;
  // Fully cracked, crushed or softening concrete can bring the sum to zero or below. Both moduli
  // then become 1 kPa, which keeps the division by sum valid and the matrix from going singular.
  if (m1 + m2 < 1.0) m1 = m2 = 1.0;
  for (auto& row : d) row.fill(0.0);
  const double a = c2, b = s2, c = cs;
  double d11, d22, d12, d44, d14, d24;
  if (option == 1) {
    double g;
    // Shear stiffness that keeps the stress axes turning with the strain axes. Stresses 0 and
    // -20000 at strains 0.001 and -0.001 give 20000 / 0.004 = 5.0e6. Equal strains would divide by
    // zero and equal stresses would leave no shear stiffness, so those cases use half the mean
    // modulus.
    if (l1.stress != l2.stress && e1 != e2) g = std::fabs((l1.stress - l2.stress) / (2.0 * (e1 - e2)));
    else g = (m1 + m2) / 2.0;
    // The diagonal matrix (m1, m2, g) rotated to x-y. With the axes aligned, c2 = 1 and s2 = 0, it
    // falls back to d11 = m1, d22 = m2 and d44 = g.
    d11 = a * a * m1 + b * b * m2 + 4.0 * a * b * g;
    d22 = b * b * m1 + a * a * m2 + 4.0 * a * b * g;
    d12 = a * b * (m1 + m2) - 4.0 * a * b * g;
    d44 = (a - b) * (a - b) * g + a * b * (m1 + m2);
    d14 = c * (a * m1 - b * m2) - 2.0 * c * (a - b) * g;
    d24 = c * (b * m1 - a * m2) + 2.0 * c * (a - b) * g;
  } else {
    // The same rotation with g = m1 * m2 / (m1 + m2), multiplied out. Equal moduli of 3.0e7 give a
    // shear stiffness of 1.5e7.
    const double p = a * m1 + b * m2, q = b * m1 + a * m2, w = c * (m1 - m2), sum = m1 + m2;
    d11 = (p * p + m1 * m2) / sum;
    d22 = (q * q + m1 * m2) / sum;
    d12 = a * b * (m1 - m2) * (m1 - m2) / sum;
    d44 = (a * b * (m1 - m2) * (m1 - m2) + m1 * m2) / sum;
    d14 = p * w / sum;
    d24 = q * w / sum;
  }
  d[0][0] = d11;
  d[1][1] = d22;
  d[0][1] = d[1][0] = d12;
  d[3][3] = d44;
  d[0][3] = d[3][0] = d14;
  d[1][3] = d[3][1] = d24;
  d[2][2] = kEzz;
  d[4][4] = d[5][5] = kGout;
}

// Stresses from a uniform in-plane strain eps0, using the tangents at the current strain. Equal
// tangents give equal normal stresses and no shear; index 3 is cleared first and set last.
void CMPNL_STT(int set, int zone, float eps0, const Vec6& strain, Vec6& stress) {
  stress[2] = stress[3] = stress[4] = stress[5] = 0.0;
  double e1, e2, c2, s2, cs;
  principal_xy(strain[0], strain[1], strain[3], e1, e2, c2, s2, cs);
  const float tf = SECTION_CUR().thickness_coef();
  const double m1 = CMPNL_AST(set, zone, tf, e1, e2).tangent;
  const double m2 = CMPNL_AST(set, zone, tf, e2, e1).tangent;
  stress[0] = eps0 * (c2 * m1 + s2 * m2);
  stress[1] = eps0 * (s2 * m1 + c2 * m2);
  stress[3] = eps0 * (m1 - m2) * cs;
}

}  // namespace ktr
