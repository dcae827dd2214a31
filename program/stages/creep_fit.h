// The creep development function beta(t) = (t / (t + beta_H))^0.3 fitted by five exponential
// terms sum c_j (1 - exp(-lambda_j t)) at 91 sample times (1 to about 36,000 days, even in
// log t), by unweighted least squares; the 5 x 5 and 4 x 4 cofactor inverses; and the creep
// data of one element from its STEPEL record (EN 1992-1-1 Annex B).
#pragma once

namespace ktr {

// Coefficients c of the fit for beta_H (days) with the rates lambda (per day); status 0.
// The normal matrix depends on the rates only: it is formed and inverted once per set of
// rates and kept, so a call for another beta_H forms only the right-hand side. A normal
// matrix that MATINV5 cannot invert ends the run.
void CREEP_COF(float beta_h, const float lambda[5], float c[5], int& status);

// Inverse of a (5 x 5, column by column) by the adjugate over the determinant from a full
// cofactor expansion; |det| <= 1.0e-10 gives zeros and false.
void MATINV5(const double a[25], double inv[25], bool& ok);
// The same for 4 x 4 in single precision, dividing by the determinant without a test.
void MATINV4(const float a[16], float inv[16]);

// The creep data of an element: total thickness t (m) of its n sections, the STEPEL record's
// TFAC, FCM (MPa) and RH (%); all in single precision.
struct CreepData {
  float h0 = 0.0f;        // notional size (mm)
  float beta_fcm = 0.0f;  // 16.8 / sqrt(fcm)
  float phi_rh = 0.0f;    // humidity factor of the notional creep coefficient
  float beta_h = 0.0f;    // days
};
CreepData creep_data(float t, int n, float tfac, float fcm, float rh);

}  // namespace ktr
