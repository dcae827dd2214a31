// Small vector and tensor routines shared by the whole program: cross products, normalising,
// perpendiculars, plane and 3-D transformation matrices, principal values of plane tensors and
// the isotropic elasticity matrix.
//
// They keep no state, print nothing and allocate nothing. Matrices are stored column by
// column: element (i, j) of an n x n matrix is m[(i-1) + n*(j-1)]. Plane triples are ordered
// (11, 22, 12), 3-D vectors (11, 22, 33, 12, 13, 23). Each routine says whether its shear is
// a tensor shear or an engineering shear (twice the tensor shear).
#pragma once

namespace ktr {

// c = a x b, len = |c|; c is made a unit vector when len > 0 (zero vector, len 0 otherwise).
void VEC_CROSS(const float a[3], const float b[3], float c[3], float& len);
void VEC_CROSS_D(const double a[3], const double b[3], double c[3], double& len);

// len = |v|; v is made a unit vector when len > 0, else left as it is.
void VEC_NORM(float v[3], float& len);
void VEC_NORM_D(double v[3], double& len);

// Perpendicular from the point q to the line through p with direction a (any length):
// v is the unit direction from q to its foot on the line, d the distance (v = 0, d = 0 when q
// lies on the line). status 0, or -1 for a zero direction, with v and d left untouched.
void LINE_PERP(const float p[3], const float a[3], const float q[3], float v[3], float& d,
               int& status);

// Plane transformations between the unit in-plane axes (a1, a2) and (b1, b2).
// TMAT2: engineering strains from system a into system b (its transpose carries stresses
// from b into a).
void TMAT2(const float a1[3], const float a2[3], const float b1[3], const float b2[3], float t[9]);
// Engineering strains from system b into system a, with the direction cosines
// c11 = a1.b1, c12 = a1.b2, c21 = a2.b1, c22 = a2.b2.
void TMAT2_COS_D(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
                 double t[9], double& c11, double& c12, double& c21, double& c22);
// Stresses (tensor shear) from system b into system a: the transpose of the TMAT2 matrix.
void TMAT2_D(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
             double t[9]);

// 3-D transformations from the global axes into the unit axes e1, e2, e3.
// TMAT6: engineering strains (its transpose carries stresses back to the global axes).
void TMAT6(const float e1[3], const float e2[3], const float e3[3], float m[36]);
// TMAT6_T: stresses (its transpose carries engineering strains back to the global axes).
void TMAT6_T(const float e1[3], const float e2[3], const float e3[3], float m[36]);

// Principal values of a plane stress or force triple with tensor shear:
// r = (larger value, its angle, smaller value, its angle), angles in degrees in [-90, 90].
void PRINC2_ANG(const float s[3], float r[4]);
// Principal values p1 >= p2 of a triple with engineering shear, and cos^2, sin^2 and
// sin*cos of the angle of the direction of p1. Computed in double, stored in single.
void PRINC2_SP(const float s[3], float& p1, float& p2, float& c2, float& s2, float& cs);
void PRINC2_DP(const double s[3], double& p1, double& p2, double& c2, double& s2, double& cs);

// Length and angle (degrees, -180 to 180) of the plane vector (x, y); (0, 0) for a zero one.
void VEC_POLAR(float x, float y, float r[2]);

// Isotropic elasticity matrix in Voigt order for engineering shear strains (-1 < nu < 0.5).
void DMATR_ISO(double e, double nu, double d[36]);

// Sets every a[i] with |a[i]| < 0.001 to 0.
void ZERO_SMALL(int n, float a[]);

}  // namespace ktr
