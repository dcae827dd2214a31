// The layer kernel of the General Method: principal strains and directions of a layer's
// strain state, the stress transformation back to section axes, and the concrete stresses in
// the principal directions from the General-Method concrete law.
#pragma once

#include "program/generalmethod/gm_layers.h"
#include "program/materials/cmpgm.h"

namespace ktr {

// The principal direction matrix left by the last PRINC3_DP in the thread's work (3 x 3,
// column k = the unit vector of principal strain k in section axes, its largest-magnitude
// component positive).
double* GM_PDIR();
// Eigen-solves made by PRINC3_DP on the calling thread so far (a counter for the benchmark).
long long gm_eigen_solves();

// eps: eps1, eps2, eps3, gamma12, gamma13, gamma23 (engineering shears). w: principal strains
// ascending. o: 6 x 6 column-major, section stresses = o * (s1, s2, s3, t12, t13, t23).
// Closed form (princ3_closed), LAPACK dsyev near a repeated eigenvalue.
void PRINC3_DP(const double eps[6], double w[3], double o[36]);
// The principal strains and axes (v laid out as GM_PDIR) by dsyev, and in closed form: the
// trigonometric eigenvalues and null vectors of A - l I, with dsyev when two eigenvalues lie
// within 1e-3 of the deviator's size (there the closed form loses digits).
void princ3_dsyev(const double eps[6], double w[3], double v[9]);
void princ3_closed(const double eps[6], double w[3], double v[9]);
// The section-axes stresses (eps and sig laid out as PRINC3_DP's) of a layer of tension
// stiffening `stiff` under set `set` and limit state `ls`: what PRINC3_DP, LAYER_PSTR and the
// first three columns of o give, to the bit, with neither GM_PDIR nor o written.
void layer_section_stress(const CmpgmRec& set, int ls, float stiff, const double eps[6], double sig[6]);
// The same for n independent states at once, state l of tension stiffening stiff[l] (the same
// bits as n calls, in less time: their chains of divisions, roots and arc functions overlap).
void layer_section_stresses(const CmpgmRec& set, int ls, const float* stiff, int n, const double (*eps)[6],
                            double (*sig)[6]);
// o from the principal direction matrix GM_PDIR().
void TRANS6_DP(double o[36]);
// The same from a given direction matrix.
void trans6(const double v[9], double o[36]);

// Per principal direction: stress (6-vector: three principal stresses, three zeros), secant
// modulus, crack shear capacity (tension only) and softened strength (compression only).
// Follows the PRINC3_DP of the same strain state; reads CLAY of layer (1-based), the set and
// limit state of GM_CASE().
void LAYER_PSTR(int layer, const double w[3], double sig[6], double sec[3], double cap[3],
                double soft[3]);
// The kernel of LAYER_PSTR on given data.
void layer_pstr(const CmpgmRec& set, int ls, const ClayRec& layer, const double v[9],
                const double w[3], double sig[6], double sec[3], double cap[3], double soft[3]);

}  // namespace ktr
