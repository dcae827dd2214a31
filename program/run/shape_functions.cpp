#include "program/run/shape_functions.h"

#include <cmath>

#include "platform/edit.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

constexpr float kQuadXi[8] = {-1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f, -1.0f};
constexpr float kQuadEta[8] = {-1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f};

void set_sf(float sf[], int k, float n, float dxi, float deta) {
  sf[3 * k] = n;
  sf[3 * k + 1] = dxi;
  sf[3 * k + 2] = deta;
}

void tri3(float xi, float eta, float sf[]) {
  set_sf(sf, 0, xi, 1.0f, 0.0f);
  set_sf(sf, 1, eta, 0.0f, 1.0f);
  set_sf(sf, 2, 1.0f - xi - eta, -1.0f, -1.0f);
}

void quad4(float xi, float eta, float sf[]) {
  for (int k = 0; k < 4; ++k) {
    const float xk = kQuadXi[k], ek = kQuadEta[k];
    set_sf(sf, k, (1.0f + xi * xk) * (1.0f + eta * ek) / 4.0f, xk * (1.0f + eta * ek) / 4.0f,
           ek * (1.0f + xi * xk) / 4.0f);
  }
}

void tri6(float xi, float eta, float sf[]) {
  const float l3 = 1.0f - xi - eta;
  set_sf(sf, 0, xi * (2.0f * xi - 1.0f), 4.0f * xi - 1.0f, 0.0f);
  set_sf(sf, 1, eta * (2.0f * eta - 1.0f), 0.0f, 4.0f * eta - 1.0f);
  set_sf(sf, 2, l3 * (2.0f * l3 - 1.0f), 1.0f - 4.0f * l3, 1.0f - 4.0f * l3);
  set_sf(sf, 3, 4.0f * xi * eta, 4.0f * eta, 4.0f * xi);
  set_sf(sf, 4, 4.0f * eta * l3, -4.0f * eta, 4.0f * (l3 - eta));
  set_sf(sf, 5, 4.0f * l3 * xi, 4.0f * (l3 - xi), -4.0f * xi);
}

void quad8(float xi, float eta, float sf[]) {
  for (int k = 0; k < 4; ++k) {
    const float xk = kQuadXi[k], ek = kQuadEta[k];
    const float a = 1.0f + xi * xk, b = 1.0f + eta * ek;
    set_sf(sf, k, a * b * (xi * xk + eta * ek - 1.0f) / 4.0f,
           xk * b * (2.0f * xi * xk + eta * ek) / 4.0f,
           ek * a * (xi * xk + 2.0f * eta * ek) / 4.0f);
  }
  for (int k = 4; k < 8; k += 2) {  // nodes 5 and 7, on eta = -1 and eta = 1
    const float ek = kQuadEta[k];
    set_sf(sf, k, (1.0f - xi * xi) * (1.0f + eta * ek) / 2.0f, -xi * (1.0f + eta * ek),
           (1.0f - xi * xi) * ek / 2.0f);
  }
  for (int k = 5; k < 8; k += 2) {  // nodes 6 and 8, on xi = 1 and xi = -1
    const float xk = kQuadXi[k];
    set_sf(sf, k, (1.0f + xi * xk) * (1.0f - eta * eta) / 2.0f, xk * (1.0f - eta * eta) / 2.0f,
           -eta * (1.0f + xi * xk));
  }
}

void unit_normal(const float g1[3], const float g2[3], float xn[3]) {
  float len;
  VEC_CROSS(g1, g2, xn, len);
}

// The failure report of the Newton iteration: error text, node coordinates, line point and
// direction.
void surint_report(int status, int nnode, const float xyz[], const float p[3], const float d[3]) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, status == -101 ? "***ERROR found in SURINT, too many loops"
                           : "***ERROR found in SURINT on return from SOLVE3_SP");
  mb.set(3, "   Surface coordinates : XS :");
  MESS_PRI(3);
  for (int k = 0; k < nnode; ++k) {
    plat::Line line;
    line << plat::I(6, k + 1);
    for (int c = 0; c < 3; ++c) line << plat::F(12, 3, xyz[3 * k + c]);
    mb.set(1, line);
    MESS_PRI(1);
  }
  plat::Line xp, xa;
  xp << plat::A("    XP");
  xa << plat::A("    XA");
  for (int c = 0; c < 3; ++c) {
    xp << plat::F(12, 3, p[c]);
    xa << plat::F(12, 3, d[c]);
  }
  mb.set(1, xp);
  mb.set(2, xa);
  MESS_PRI(2);
}

}  // namespace

void SURF_SHAP_DER(int nnode, float xi, float eta, float sf[24], int& status) {
  switch (nnode) {
    case 3: tri3(xi, eta, sf); break;
    case 4: quad4(xi, eta, sf); break;
    case 6: tri6(xi, eta, sf); break;
    case 8: quad8(xi, eta, sf); break;
    default: status = -1; break;
  }
}

void SURINT(int nnode, const float xyz[24], const float p[3], const float d[3], float& t,
            float xs[3], float xn[3], int& status) {
  status = 0;
  if (nnode == 3 || nnode == 6) {
    // The plane through three corners; the six nodes of a face run corner, mid-side, corner.
    const float* c1 = xyz;
    const float* c2 = xyz + (nnode == 3 ? 3 : 6);
    const float* c3 = xyz + (nnode == 3 ? 6 : 12);
    float g1[3], g2[3], a[9], b[3];
    for (int k = 0; k < 3; ++k) {
      g1[k] = c1[k] - c2[k];
      g2[k] = c1[k] - c3[k];
      a[k] = g1[k];
      a[3 + k] = g2[k];
      a[6 + k] = d[k];
      b[k] = c1[k] - p[k];
    }
    SOLVE3_SP(a, b, status);
    if (status != 0) return;
    t = b[2];
    for (int k = 0; k < 3; ++k) xs[k] = p[k] + t * d[k];
    unit_normal(g1, g2, xn);
    return;
  }
  if (nnode != 4 && nnode != 8) {
    status = -1;
    return;
  }

  float xi = 0.0f, eta = 0.0f, tt = 0.0f;
  float sf[24];
  float g1[3], g2[3];
  for (int updates = 0;; ++updates) {
    SURF_SHAP_DER(nnode, xi, eta, sf, status);
    float x[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k) g1[k] = g2[k] = 0.0f;
    for (int node = 0; node < nnode; ++node) {
      const float* xk = xyz + 3 * node;
      for (int k = 0; k < 3; ++k) {
        x[k] += sf[3 * node] * xk[k];
        g1[k] += sf[3 * node + 1] * xk[k];
        g2[k] += sf[3 * node + 2] * xk[k];
      }
    }
    float r[3];
    for (int k = 0; k < 3; ++k) r[k] = p[k] + tt * d[k] - x[k];
    // Converged when the residual is below about 0.0316 model length units.
    if (r[0] * r[0] + r[1] * r[1] + r[2] * r[2] < 0.001f) break;
    if (updates == 100) {
      status = -101;
      surint_report(status, nnode, xyz, p, d);
      return;
    }
    float a[9];
    for (int k = 0; k < 3; ++k) {
      a[k] = g1[k];
      a[3 + k] = g2[k];
      a[6 + k] = -d[k];
    }
    SOLVE3_SP(a, r, status);
    if (status != 0) {
      surint_report(status, nnode, xyz, p, d);
      return;
    }
    xi += r[0];
    eta += r[1];
    tt += r[2];
  }
  t = tt;
  for (int k = 0; k < 3; ++k) xs[k] = p[k] + tt * d[k];
  unit_normal(g1, g2, xn);
}

}  // namespace ktr
