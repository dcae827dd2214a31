// The state of a layered shell section at six strains.
#include "program/checks/layered_section.h"

#include <algorithm>
#include <cmath>

#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/temat.h"

namespace ktr {

namespace {

inline double& at(double K[36], int i, int j) { return K[i + 6 * j]; }

// Adds the membrane tangent d (symmetric 3 x 3: d11 d12 d13 d22 d23 d33) of a layer at x3 to
// the upper triangle: d to the membrane block, -d x3 to the coupling block, d x3^2 to the
// bending block.
inline void add_layer_tangent(double K[36], const double d[6], double x3) {
  const double m[3][3] = {{d[0], d[1], d[2]}, {d[1], d[3], d[4]}, {d[2], d[4], d[5]}};
  const double x2 = x3 * x3;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i <= j; ++i) {
      at(K, i, j) += m[i][j];
      at(K, i + 3, j + 3) += m[i][j] * x2;
    }
    for (int i = 0; i < 3; ++i) at(K, i, j + 3) -= m[i][j] * x3;
  }
}

// Force F of a layer along (c, s) at x3 into the sums of its group.
inline void add_layer_force(float sum[6], float f, float c2, float s2, float cs, float x3) {
  sum[0] += f * c2;
  sum[1] += f * s2;
  sum[2] += f * cs;
  sum[3] -= f * c2 * x3;
  sum[4] -= f * s2 * x3;
  sum[5] -= f * cs * x3;
}

// One rebar or tendon layer: law value sig (stress less any initial stress) and tangent et.
template <class Law>
inline void steel_layer(LayeredSection& s, const SteelLayer& l, const double u[6], float sum[6], Law&& law) {
  const double x3 = l.x3;
  const float e1 = static_cast<float>(u[0] - u[3] * x3) - l.theta;
  const float e2 = static_cast<float>(u[1] - u[4] * x3) - l.theta;
  const float g12 = static_cast<float>(u[2] - u[5] * x3);
  const float c2 = l.c * l.c, s2 = l.s * l.s, cs = l.c * l.s;
  const float tt = 1.0f + l.slope * l.slope;
  const float eb = (c2 * e1 + s2 * e2 + cs * g12) * tt;
  float sig = 0.0f, et = 0.0f;
  law(l, eb, sig, et);
  const float root = std::sqrt(tt);
  const float f = sig * l.area / root;
  const float dk = et * l.area * root;
  add_layer_force(sum, f, c2, s2, cs, l.x3);
  s.incl[0] -= f * l.slope * l.c;
  s.incl[1] -= f * l.slope * l.s;
  const double d[6] = {static_cast<double>(dk) * c2 * c2, static_cast<double>(dk) * c2 * s2,
                       static_cast<double>(dk) * c2 * cs, static_cast<double>(dk) * s2 * s2,
                       static_cast<double>(dk) * s2 * cs, static_cast<double>(dk) * cs * cs};
  add_layer_tangent(s.K, d, x3);
}

// Major principal strain at x3, no thermal strain.
inline float major_strain(const double u[6], double x3) {
  const float e1 = static_cast<float>(u[0] - u[3] * x3);
  const float e2 = static_cast<float>(u[1] - u[4] * x3);
  const float g = static_cast<float>(u[2] - u[5] * x3);
  const float q = (e1 - e2) * (e1 - e2) + g * g;
  if (q <= 1.0e-12f) return std::max(e1, e2);
  return 0.5f * (e1 + e2 + std::sqrt(q));
}

}  // namespace

int layered_state(LayeredSection& s, const double u[6]) {
  std::fill(std::begin(s.K), std::end(s.K), 0.0);
  std::fill(std::begin(s.rebar_sum), std::end(s.rebar_sum), 0.0f);
  std::fill(std::begin(s.tendon_sum), std::end(s.tendon_sum), 0.0f);
  std::fill(std::begin(s.concrete_sum), std::end(s.concrete_sum), 0.0f);
  std::fill(std::begin(s.water), std::end(s.water), 0.0f);
  s.incl[0] = s.incl[1] = 0.0f;
  s.law_dir = 0;
  const int ls = s.ls;

  // Rebar layers.
  RebarResult rr{};
  for (int i = 0; i < s.nr; ++i)
    steel_layer(s, s.rebar[i], u, s.rebar_sum, [&](const SteelLayer& l, float eb, float& sig, float& et) {
      REBAR_STR(l.set, ls, eb, rr);
      sig = rr[0];
      et = rr[1];
    });
  // Tendon layers: the force of the strain added to the prestrain.
  std::array<float, 5> tr{};
  for (int i = 0; i < s.nt; ++i)
    steel_layer(s, s.tendon[i], u, s.tendon_sum, [&](const SteelLayer& l, float eb, float& sig, float& et) {
      TEMAT_STR(l.set, ls, l.eps0, eb, tr);
      sig = tr[0] - tr[4];
      et = tr[1];
    });

  // Outer rebar levels for the NS3473 limit of the other principal strain.
  float emax1 = 0.0f, emax2 = 0.0f;
  if (s.ns_limit) {
    emax1 = major_strain(u, s.z1out);
    emax2 = major_strain(u, s.z2out);
  }

  // Concrete layers.
  const double hc = s.hc;
  const double tl = hc / s.n;
  const float tlf = static_cast<float>(tl);
  const float T11 = s.grad[0], T12 = s.grad[1], T21 = s.grad[2], T22 = s.grad[3];
  ConcreteResult cr{};
  for (int k = 1; k <= s.n; ++k) {
    const double x3 = ((2 * k - 1) * tl - hc) / 2.0;
    const float x3f = static_cast<float>(x3);
    const float zeta = static_cast<float>(x3 / hc);
    const float R = s.pore ? (0.5f - zeta) * s.p1 + (0.5f + zeta) * s.p2 : 0.0f;
    const float th = s.theta_c[k - 1];
    const float e1 = static_cast<float>(u[0] - u[3] * x3) - th;
    const float e2 = static_cast<float>(u[1] - u[4] * x3) - th;
    const float g12 = static_cast<float>(u[2] - u[5] * x3);

    // Principal directions.
    float c = 1.0f, sn = 0.0f, c2 = 1.0f, s2 = 0.0f, sc = 0.0f;
    float j11 = 0.0f, j12 = 0.0f, j22 = 0.0f, kappa = 0.0f;
    float eI = e1, eII = e2;
    const float de = e1 - e2;
    const float q = de * de + g12 * g12;
    if (static_cast<double>(q) > s.principal_min) {
      const float G = std::sqrt(q);
      c2 = std::max(0.0f, 0.5f + 0.5f * de / G);
      s2 = std::max(0.0f, 1.0f - c2);
      c = std::sqrt(c2);
      sn = std::copysign(std::sqrt(s2), g12);
      sc = g12 / (2.0f * G);
      eI = 0.5f * (e1 + e2 + G);
      eII = 0.5f * (e1 + e2 - G);
      const float g3 = 2.0f * G * G * G;
      j11 = g12 * g12 / g3;
      j12 = g12 * de / g3;
      j22 = de * de / g3;
    } else {
      kappa = e1 <= 0.0f ? 0.5f : 0.0f;
    }

    // Inclinations of the principal directions, linear between the faces.
    const float w2 = zeta + 0.5f;
    const float tI = w2 * (c * T21 + sn * T22) + (w2 - 1.0f) * (c * T11 + sn * T12);
    const float tII = w2 * (c * T22 - sn * T21) + (w2 - 1.0f) * (c * T12 - sn * T11);
    const float ttI = 1.0f + tI * tI, ttII = 1.0f + tII * tII;
    const float epI = eI * ttI, epII = eII * ttII;

    auto other = [&](float o) {
      if (s.ns_limit && o > 0.0f) {
        if (x3f < s.z1out) return std::min(o, emax1);
        if (x3f > s.z2out) return std::min(o, emax2);
      }
      return o;
    };
    const bool zone = s.crw_zone && [&] {
      const long mm = std::lround(1000.0 * x3);
      return s.zlo <= mm && mm <= s.zhi;
    }();

    // Direction I.
    int st = 0;
    CMPRO_STR(s.concrete_set, ls, R, epI, other(epII), st, cr);
    if (st < 0) {
      s.law_dir = 1;
      return st;
    }
    float sigI = cr[0], EI = cr[1];
    const float pI = cr[5];
    if (zone && epI > 0.0f) {
      sigI = -pI;
      EI = 0.0f;
    }
    const float spI = sigI / ttI;
    s.incl[0] -= tI * tlf * spI * c;
    s.incl[1] -= tI * tlf * spI * sn;

    // Direction II.
    CMPRO_STR(s.concrete_set, ls, R, epII, other(epI), st, cr);
    if (st < 0) {
      s.law_dir = 2;
      return st;
    }
    float sigII = cr[0], EII = cr[1];
    const float pII = cr[5];
    if (zone && epII > 0.0f) {
      sigII = -pII;
      EII = 0.0f;
    }
    const float spII = sigII / ttII;
    s.incl[0] += tII * tlf * spII * sn;
    s.incl[1] -= tII * tlf * spII * c;

    // Layer tangent.
    const float ds = std::fabs(spI - spII);
    const double d[6] = {
        (static_cast<double>(EI) * c2 * c2 + static_cast<double>(EII) * s2 * s2 + j11 * ds) * tl,
        (static_cast<double>(c2) * s2 * (EI + EII) - j11 * ds) * tl,
        ((static_cast<double>(c2) * EI - static_cast<double>(s2) * EII) * sc - j12 * ds) * tl,
        (static_cast<double>(EI) * s2 * s2 + static_cast<double>(EII) * c2 * c2 + j11 * ds) * tl,
        ((static_cast<double>(s2) * EI - static_cast<double>(c2) * EII) * sc + j12 * ds) * tl,
        (static_cast<double>(kappa) * EI + static_cast<double>(c2) * s2 * (EI + EII) + j22 * ds) * tl};
    add_layer_tangent(s.K, d, x3);

    // Concrete forces.
    const float n1 = (spI * c2 + spII * s2) * tlf;
    const float n2 = (spI * s2 + spII * c2) * tlf;
    const float n12 = (spI - spII) * sc * tlf;
    float* cs = s.concrete_sum;
    cs[0] += n1;
    cs[1] += n2;
    cs[2] += n12;
    cs[3] -= n1 * x3f;
    cs[4] -= n2 * x3f;
    cs[5] -= n12 * x3f;

    // Crack water forces.
    if (R > 0.0f) {
      const float w1 = (c2 * pI + s2 * pII) * tlf;
      const float w2f = (s2 * pI + c2 * pII) * tlf;
      const float w12 = sc * (pI - pII) * tlf;
      s.water[0] += w1;
      s.water[1] += w2f;
      s.water[2] += w12;
      s.water[3] -= w1 * x3f;
      s.water[4] -= w2f * x3f;
      s.water[5] -= w12 * x3f;
    }
  }
  return 0;
}

}  // namespace ktr
