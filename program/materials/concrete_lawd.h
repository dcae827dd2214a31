// Pieces the 64-bit concrete laws share (NS3473, EC2, QVR-ST-C502): the compression softening
// by transverse tension, the curve of the general diagrams and the plateau of the simplified
// ones, over a set record with the words FCN, ECN, EPO, EPU, EP6, M, EXPO, TSD and TSP.
#pragma once

#include <algorithm>
#include <cmath>

#include "program/materials/concrete_result.h"

namespace ktr::lawd {

// The law scaled by the softening factor max(TSD, min(1, 1/(0.8 + TSP*eps2))) where the
// strain is compressive and the transverse strain tensile.
template <class Rec>
void soften(LawD& d, const Rec& s, double eps, double eps2) {
  if (!(eps < 0.0 && eps2 > 0.0)) return;
  const double sf = std::max<double>(s.word_f(Rec::TSD),
                                     std::min(1.0, 1.0 / (0.8 + s.word_f(Rec::TSP) * eps2)));
  d.stress *= sf;
  d.tangent *= sf;
  d.secant *= sf;
}

// The strength FCN as the softening leaves it (a simplified diagram softens the strength,
// not the law).
template <class Rec>
double softened_strength(const Rec& s, double eps, double eps2) {
  double f = s.word_f(Rec::FCN);
  if (eps < 0.0 && eps2 > 0.0)
    f *= std::max<double>(s.word_f(Rec::TSD), std::min(1.0, 1.0 / (0.8 + s.word_f(Rec::TSP) * eps2)));
  return f;
}

// How a code's law rounds the curve term (m-1)*fc*j^k: its factors first, or the power first.
// Each code keeps its own order, so that its results stay the same to the last bit.
enum class CurveTerm { factors_first, power_first };

// The general diagram, softened: linear to EP6, the curve (parameter M, exponent EXPO) to
// EPO, the plateau to EPU and a stress falling to zero beyond it. A curve parameter not above
// 1 (possible only within the check tolerance) has no curved part: the power would have a
// negative exponent.
template <class Rec>
LawD curve_law(const Rec& s, double eps, double eps2, CurveTerm term) {
  const double fc = s.word_f(Rec::FCN), ec = s.word_f(Rec::ECN), e0 = s.word_f(Rec::EPO),
               eu = s.word_f(Rec::EPU), e6 = s.word_f(Rec::EP6), m = s.word_f(Rec::M),
               k = s.word_f(Rec::EXPO);
  LawD d;
  if (eps > e6) {
    d.stress = eps * ec;
    d.tangent = d.secant = ec;
  } else if (eps > e0) {
    d.stress = eps * ec;
    d.tangent = ec;
    if (m > 1.0) {
      const double j = std::fabs((eps * ec / fc + 0.6) / (0.6 - m));
      d.stress += term == CurveTerm::factors_first ? (m - 1.0) * fc * std::pow(j, k)
                                                   : std::pow(j, k) * (m - 1.0) * fc;
      d.tangent = std::max((1.0 - std::pow(j, k - 1.0)) * ec, -fc / eu);
    }
    d.secant = d.stress / eps;
  } else if (eps > eu) {
    d.stress = -fc;
    d.tangent = -fc / eu;
    d.secant = -fc / eps;
  } else {
    d.stress = -fc * eps / eu;
    d.tangent = d.secant = -fc / eu;
  }
  soften(d, s, eps, eps2);
  return d;
}

// The slope a simplified diagram gives beyond the ultimate strain: the peak stress over the
// ultimate strain, or the secant.
enum class Tail { peak_over_ultimate, secant };

// The simplified diagram with the peak stress -a*fc (fc softened): linear to EPO, the plateau
// to EPU and a stress falling to zero beyond it.
template <class Rec>
LawD plateau_law(const Rec& s, double eps, double eps2, double a, Tail tail) {
  const double sp = -a * softened_strength(s, eps, eps2);
  const double e0 = s.word_f(Rec::EPO), eu = s.word_f(Rec::EPU);
  LawD d;
  if (eps > e0) {
    d.stress = sp * eps / e0;
    d.tangent = d.secant = sp / e0;
  } else if (eps > eu) {
    d.stress = sp;
    d.tangent = d.secant = sp / eu;
  } else {
    d.stress = sp * eps / eu;
    d.tangent = d.secant = tail == Tail::secant ? d.stress / eps : sp / eu;
  }
  return d;
}

}  // namespace ktr::lawd
