// The state of a layered shell section at six strains.
#include "program/checks/layered_section.h"

#include <algorithm>
#include <cmath>

#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/temat.h"

namespace ktr {

namespace {

// The tangent as it is summed over the layers: the membrane, coupling and bending blocks of
// the symmetric layer tangents, six values each (11 12 13 22 23 33), kept in registers and on
// the stack while the laws run, and spread into the 6 x 6 upper triangle once at the end.
struct TangentSums {
  double a[6] = {}, b[6] = {}, d[6] = {};

  // A layer's membrane tangent m at x3: m to the membrane block, -m x3 to the coupling block,
  // m x3^2 to the bending block.
  void add(const double m[6], double x3) {
    const double x2 = x3 * x3;
    for (int q = 0; q < 6; ++q) {
      a[q] += m[q];
      d[q] += m[q] * x2;
      b[q] -= m[q] * x3;
    }
  }

  void store(double K[36]) const {
    std::fill(K, K + 36, 0.0);
    // (i, j) of the upper triangle of a 3 x 3 block and its index in the sums.
    static constexpr int kI[6] = {0, 0, 0, 1, 1, 2}, kJ[6] = {0, 1, 2, 1, 2, 2};
    for (int q = 0; q < 6; ++q) {
      const int i = kI[q], j = kJ[q];
      K[i + 6 * j] = a[q];
      K[i + 3 + 6 * (j + 3)] = d[q];
      K[i + 6 * (j + 3)] = b[q];
      K[j + 6 * (i + 3)] = b[q];
    }
  }
};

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
inline void steel_layer(const SteelLayer& l, const double u[6], float sum[6], float incl[2], TangentSums& k,
                        Law&& law) {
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
  incl[0] -= f * l.slope * l.c;
  incl[1] -= f * l.slope * l.s;
  const double d[6] = {static_cast<double>(dk) * c2 * c2, static_cast<double>(dk) * c2 * s2,
                       static_cast<double>(dk) * c2 * cs, static_cast<double>(dk) * s2 * s2,
                       static_cast<double>(dk) * s2 * cs, static_cast<double>(dk) * cs * cs};
  k.add(d, x3);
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

// The group sums of one evaluation, kept out of the section record while the laws run (a
// law may touch any memory the compiler cannot see, so sums in the record are stored and
// loaded again around every call) and written back once.
struct Sums {
  float rebar[6] = {}, tendon[6] = {}, concrete[6] = {}, water[6] = {};
  float incl[2] = {};
  TangentSums k;

  void store(LayeredSection& s) const {
    std::copy(std::begin(rebar), std::end(rebar), s.rebar_sum);
    std::copy(std::begin(tendon), std::end(tendon), s.tendon_sum);
    std::copy(std::begin(concrete), std::end(concrete), s.concrete_sum);
    std::copy(std::begin(water), std::end(water), s.water);
    s.incl[0] = incl[0];
    s.incl[1] = incl[1];
    k.store(s.K);
  }
};

}  // namespace

int layered_state(LayeredSection& s, const double u[6]) {
  Sums sums;
  s.law_dir = 0;
  const int ls = s.ls;

  // Rebar layers.
  RebarResult rr{};
  for (int i = 0; i < s.nr; ++i)
    steel_layer(s.rebar[i], u, sums.rebar, sums.incl, sums.k, [&](const SteelLayer& l, float eb, float& sig, float& et) {
      REBAR_STR(l.set, ls, eb, rr);
      sig = rr[0];
      et = rr[1];
    });
  // Tendon layers: the force of the strain added to the prestrain.
  std::array<float, 5> tr{};
  for (int i = 0; i < s.nt; ++i)
    steel_layer(s.tendon[i], u, sums.tendon, sums.incl, sums.k, [&](const SteelLayer& l, float eb, float& sig, float& et) {
      TEMAT_STR(l.set, ls, l.eps0, eb, tr);
      sig = tr[0] - tr[4];
      et = tr[1];
    });

  // The section's switches, read once (the laws may not change them).
  const int set = s.concrete_set;
  const bool pore = s.pore, ns_limit = s.ns_limit, crw_zone = s.crw_zone;
  const float p1 = s.p1, p2 = s.p2, z1out = s.z1out, z2out = s.z2out;
  const int zlo = s.zlo, zhi = s.zhi;
  const double principal_min = s.principal_min;

  // Outer rebar levels for the NS3473 limit of the other principal strain.
  float emax1 = 0.0f, emax2 = 0.0f;
  if (ns_limit) {
    emax1 = major_strain(u, z1out);
    emax2 = major_strain(u, z2out);
  }

  // Concrete layers. Without a thickness gradient the principal directions lie in the layer
  // (no inclination: the strains and stresses along them are the layer's own, and no shear
  // is carried), so their terms are left out; with all four gradients zero they would add
  // exact zeros.
  const double hc = s.hc;
  const int n = s.n;
  const double tl = hc / n;
  const float tlf = static_cast<float>(tl);
  const float T11 = s.grad[0], T12 = s.grad[1], T21 = s.grad[2], T22 = s.grad[3];
  const bool graded = T11 != 0.0f || T12 != 0.0f || T21 != 0.0f || T22 != 0.0f;
  const float* const theta_c = s.theta_c;
  ConcreteResult cr{};
  int failed = 0;
  for (int k = 1; k <= n; ++k) {
    const double x3 = ((2 * k - 1) * tl - hc) / 2.0;
    const float x3f = static_cast<float>(x3);
    const float zeta = pore || graded ? static_cast<float>(x3 / hc) : 0.0f;
    const float R = pore ? (0.5f - zeta) * p1 + (0.5f + zeta) * p2 : 0.0f;
    const float th = theta_c[k - 1];
    const float e1 = static_cast<float>(u[0] - u[3] * x3) - th;
    const float e2 = static_cast<float>(u[1] - u[4] * x3) - th;
    const float g12 = static_cast<float>(u[2] - u[5] * x3);

    // Principal directions.
    float c = 1.0f, sn = 0.0f, c2 = 1.0f, s2 = 0.0f, sc = 0.0f;
    float j11 = 0.0f, j12 = 0.0f, j22 = 0.0f, kappa = 0.0f;
    float eI = e1, eII = e2;
    const float de = e1 - e2;
    const float q = de * de + g12 * g12;
    if (static_cast<double>(q) > principal_min) {
      const float G = std::sqrt(q);
      c2 = std::max(0.0f, 0.5f + 0.5f * de / G);
      s2 = std::max(0.0f, 1.0f - c2);
      if (graded) {   // the direction itself only for the inclinations
        c = std::sqrt(c2);
        sn = std::copysign(std::sqrt(s2), g12);
      }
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
    float tI = 0.0f, tII = 0.0f, ttI = 1.0f, ttII = 1.0f, epI = eI, epII = eII;
    if (graded) {
      const float w2 = zeta + 0.5f;
      tI = w2 * (c * T21 + sn * T22) + (w2 - 1.0f) * (c * T11 + sn * T12);
      tII = w2 * (c * T22 - sn * T21) + (w2 - 1.0f) * (c * T12 - sn * T11);
      ttI = 1.0f + tI * tI;
      ttII = 1.0f + tII * tII;
      epI = eI * ttI;
      epII = eII * ttII;
    }

    auto other = [&](float o) {
      if (ns_limit && o > 0.0f) {
        if (x3f < z1out) return std::min(o, emax1);
        if (x3f > z2out) return std::min(o, emax2);
      }
      return o;
    };
    const bool zone = crw_zone && [&] {
      const long mm = std::lround(1000.0 * x3);
      return zlo <= mm && mm <= zhi;
    }();

    // Direction I.
    int st = 0;
    CMPRO_STR(set, ls, R, epI, other(epII), st, cr);
    if (st < 0) {
      s.law_dir = 1;
      failed = st;
      break;
    }
    float sigI = cr[0], EI = cr[1];
    const float pI = cr[5];
    if (zone && epI > 0.0f) {
      sigI = -pI;
      EI = 0.0f;
    }
    const float spI = graded ? sigI / ttI : sigI;

    // Direction II.
    CMPRO_STR(set, ls, R, epII, other(epI), st, cr);
    if (graded) {
      sums.incl[0] -= tI * tlf * spI * c;
      sums.incl[1] -= tI * tlf * spI * sn;
    }
    if (st < 0) {
      s.law_dir = 2;
      failed = st;
      break;
    }
    float sigII = cr[0], EII = cr[1];
    const float pII = cr[5];
    if (zone && epII > 0.0f) {
      sigII = -pII;
      EII = 0.0f;
    }
    const float spII = graded ? sigII / ttII : sigII;
    if (graded) {
      sums.incl[0] += tII * tlf * spII * sn;
      sums.incl[1] -= tII * tlf * spII * c;
    }

    // Layer tangent.
    const float ds = std::fabs(spI - spII);
    const double d[6] = {
        (static_cast<double>(EI) * c2 * c2 + static_cast<double>(EII) * s2 * s2 + j11 * ds) * tl,
        (static_cast<double>(c2) * s2 * (EI + EII) - j11 * ds) * tl,
        ((static_cast<double>(c2) * EI - static_cast<double>(s2) * EII) * sc - j12 * ds) * tl,
        (static_cast<double>(EI) * s2 * s2 + static_cast<double>(EII) * c2 * c2 + j11 * ds) * tl,
        ((static_cast<double>(s2) * EI - static_cast<double>(c2) * EII) * sc + j12 * ds) * tl,
        (static_cast<double>(kappa) * EI + static_cast<double>(c2) * s2 * (EI + EII) + j22 * ds) * tl};
    sums.k.add(d, x3);

    // Concrete forces.
    const float n1 = (spI * c2 + spII * s2) * tlf;
    const float n2 = (spI * s2 + spII * c2) * tlf;
    const float n12 = (spI - spII) * sc * tlf;
    float* cs = sums.concrete;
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
      sums.water[0] += w1;
      sums.water[1] += w2f;
      sums.water[2] += w12;
      sums.water[3] -= w1 * x3f;
      sums.water[4] -= w2f * x3f;
      sums.water[5] -= w12 * x3f;
    }
  }
  sums.store(s);
  return failed;
}

}  // namespace ktr
