// Shape functions of 3-, 4-, 6- and 8-node surface elements and the intersection of a straight
// line with such a surface. Single precision throughout.
#pragma once

namespace ktr {

// Values and first derivatives of the shape functions at the natural coordinates (xi, eta):
// sf[3*(k-1)] = N_k, sf[3*(k-1)+1] = dN_k/dxi, sf[3*(k-1)+2] = dN_k/deta for k = 1..nnode.
// Triangles use area coordinates (L3 = 1 - xi - eta). For a node count other than 3, 4, 6 or
// 8, status becomes -1 and sf is not touched; otherwise status is left as it was.
void SURF_SHAP_DER(int nnode, float xi, float eta, float sf[24], int& status);

// Intersection of the line x = p + t d with the surface of nnode (3, 4, 6 or 8) nodes whose
// coordinates are xyz[3*(k-1) .. 3*(k-1)+2]. Returns t, the point xs and the unit surface
// normal xn there. Triangular faces are taken as the plane through their corners (nodes 1, 2,
// 3, or 1, 3, 5 of a 6-node face); 4- and 8-node faces are solved by Newton iteration.
// status: 0, -1 for a singular 3 x 3 system (or an unsupported node count), -101 when the
// iteration does not converge in 100 updates. The two iteration failures print a report
// through the message buffer; the caller decides whether the run goes on.
void SURINT(int nnode, const float xyz[24], const float p[3], const float d[3], float& t,
            float xs[3], float xn[3], int& status);

}  // namespace ktr
