// The Newton iteration of a layered shell section on its 6 x 6 tangent stiffness: the one
// kernel of the section response of the design run (RESPO) and of the construction stages
// (RESPO_STP). The caller owns the section model: per iteration its step function forms the
// tangent stiffness (upper triangle) and the residual (external minus internal forces) at the
// generalized strains u = (eps1, eps2, gamma12, kappa1, kappa2, kappa12); this kernel measures
// the residual, keeps the best state, tests convergence, solves and updates. Passes, fallbacks
// and what a failure means stay with the caller.
//
//   section_newton::State s;                 // u = start strains, count = 0 (or 1)
//   int status = 0;
//   auto end = section_newton::attempt(s, b, tol, limit, 1.0, step, status);
#pragma once

#include <array>

#include "program/run/dense_solvers.h"

namespace ktr {

// GAUSSJ6_D: the symmetric 6 x 6 system from the upper triangle of k solved in place (r becomes
// the solution) by Gauss-Jordan elimination with full pivoting, a pivot of magnitude 1.0E-6 or
// less left undivided; status -1 when no pivot can be found. It is SOLVE6_D.
inline void GAUSSJ6_D(const double k[36], double r[6], int& status) { SOLVE6_D(k, r, status); }

namespace section_newton {

// The larger magnitude of the two principal values of the plane stress (s1, s2, s12).
double plane_pmax(double s1, double s2, double s12);
// The residual measure of the section forces r (N1, N2, N12, M1, M2, M12) over thickness b: the
// larger plane_pmax of the face stresses r_N/b + 6 r_M/b^2 and r_N/b - 6 r_M/b^2.
double face_measure(const double r[6], double b);

struct State {
  std::array<double, 6> u{};        // the generalized strains
  std::array<double, 6> best_u{};   // the state of the smallest residual so far
  double best = 1.0e6;              // its measure
  double measure = 0.0;             // the measure of the last iteration
  int count = 0;                    // iterations counted against the limit
};

enum class End { Converged, Limit, Singular, Stopped };

// Iterates until the measure falls below tol (Converged, u the solution), the count reaches
// the limit after an iteration that did not converge (Limit), the tangent system has no pivot
// (Singular, status -1) or the step function returns a negative status (Stopped, status that
// value). Every iteration: step(u, k, r) fills k (6 x 6 by columns, upper triangle read) and
// r; a measure below best saves u; then convergence; then ++count and the limit; then
// GAUSSJ6_D and u += lambda du.
template <class Step>
End attempt(State& s, double b, double tol, int limit, double lambda, Step&& step, int& status) {
  status = 0;
  for (;;) {
    double k[36] = {}, r[6] = {};
    const int st = step(s.u, k, r);
    if (st < 0) {
      status = st;
      return End::Stopped;
    }
    s.measure = face_measure(r, b);
    if (s.measure < s.best) {
      s.best = s.measure;
      s.best_u = s.u;
    }
    if (s.measure < tol) return End::Converged;
    if (++s.count >= limit) return End::Limit;
    GAUSSJ6_D(k, r, status);
    if (status != 0) return End::Singular;
    for (int i = 0; i < 6; ++i) s.u[static_cast<std::size_t>(i)] += lambda * r[i];
  }
}

}  // namespace section_newton
}  // namespace ktr
