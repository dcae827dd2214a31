#include "program/run/dense_solvers.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

namespace ktr {

void need_solver_libraries() {
  if (plat::lapack_available()) return;
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR : the solver library ") + plat::lapack_library() + " cannot be loaded");
  mb.set(3, "    reason : ", plat::lapack_failure());
  mb.set(4, "    the sparse solver and the eigenvalue routine are loaded from it and the BLAS and LAPACK it");
  mb.set(5, "    names at their first use (Debian's packages libcholmod3 and libopenblas0-pthread)");
  ERROR_STOP(5);
}

namespace {

// Ends the run when the eigenvalue routine fails.
[[noreturn]] void princ_axe_stop(std::string_view location) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR met when trying to find principal axes/strain");
  mb.set(3, "   subr. PRINC_AXE");
  mb.set(4, location.substr(0, 80));
  mb.set(5, "    please contact program responsible");
  ERROR_STOP(5);
}

// Work arrays live for one call; running out of memory for one ends the run, naming the
// routine.
template <typename T>
std::vector<T> work_array(const T* first, std::size_t n, std::string_view label) {
  try {
    return std::vector<T>(first, first + n);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  }
}

// Column-major element (i, j), 1-based as in the formulas.
template <typename R>
inline R& at(R* a, int n, int i, int j) { return a[(i - 1) + n * (j - 1)]; }
template <typename R>
inline R at(const R* a, int n, int i, int j) { return a[(i - 1) + n * (j - 1)]; }

template <typename R>
R det3(const R* a) {
  const R a11 = at(a, 3, 1, 1), a12 = at(a, 3, 1, 2), a13 = at(a, 3, 1, 3);
  const R a21 = at(a, 3, 2, 1), a22 = at(a, 3, 2, 2), a23 = at(a, 3, 2, 3);
  const R a31 = at(a, 3, 3, 1), a32 = at(a, 3, 3, 2), a33 = at(a, 3, 3, 3);
  return a11 * (a22 * a33 - a32 * a23) + a12 * (a31 * a23 - a21 * a33) +
         a13 * (a21 * a32 - a31 * a22);
}

// Adjugate (transposed cofactors), column-major.
template <typename R>
void adj3(const R* a, R* c) {
  const R a11 = at(a, 3, 1, 1), a12 = at(a, 3, 1, 2), a13 = at(a, 3, 1, 3);
  const R a21 = at(a, 3, 2, 1), a22 = at(a, 3, 2, 2), a23 = at(a, 3, 2, 3);
  const R a31 = at(a, 3, 3, 1), a32 = at(a, 3, 3, 2), a33 = at(a, 3, 3, 3);
  at(c, 3, 1, 1) = a22 * a33 - a32 * a23;
  at(c, 3, 1, 2) = a13 * a32 - a12 * a33;
  at(c, 3, 1, 3) = a12 * a23 - a13 * a22;
  at(c, 3, 2, 1) = a31 * a23 - a21 * a33;
  at(c, 3, 2, 2) = a11 * a33 - a13 * a31;
  at(c, 3, 2, 3) = a13 * a21 - a11 * a23;
  at(c, 3, 3, 1) = a21 * a32 - a31 * a22;
  at(c, 3, 3, 2) = a12 * a31 - a11 * a32;
  at(c, 3, 3, 3) = a11 * a22 - a12 * a21;
}

template <typename R>
void solve3(const R* a, R* b, int& status, R threshold) {
  status = 0;
  const R det = det3(a);
  if (std::fabs(det) < threshold) {
    status = -1;
    return;
  }
  R c[9];
  adj3(a, c);
  R x[3];
  for (int i = 0; i < 3; ++i)
    x[i] = (c[i] * b[0] + c[i + 3] * b[1] + c[i + 6] * b[2]) / det;
  b[0] = x[0];
  b[1] = x[1];
  b[2] = x[2];
}

// One pivot search of the full-pivoting Gauss-Jordan elimination. Among the rows not yet used
// and the columns not yet used, the largest magnitude wins; on equal magnitudes the last one in
// the order rows ascending, columns ascending. Returns -1 when a column was used twice or no
// candidate was found.
int find_pivot(int n, const double* w, const int* ipiv, int& irow, int& icol) {
  double big = 0.0;
  bool found = false;
  for (int j = 1; j <= n; ++j) {
    if (ipiv[j - 1] == 1) continue;
    for (int k = 1; k <= n; ++k) {
      if (ipiv[k - 1] == 0) {
        const double v = std::fabs(at(w, n, j, k));
        if (v >= big) {
          big = v;
          irow = j;
          icol = k;
          found = true;
        }
      } else if (ipiv[k - 1] > 1) {
        return -1;
      }
    }
  }
  return found ? 0 : -1;
}

void swap_rows(int n, int cols, double* a, int r1, int r2) {
  for (int c = 1; c <= cols; ++c) std::swap(at(a, n, r1, c), at(a, n, r2, c));
}

// Row l of w and b minus W(l, icol) times row icol, for every row but icol.
void eliminate(int n, int m, double* w, double* b, int icol) {
  for (int l = 1; l <= n; ++l) {
    if (l == icol) continue;
    const double f = at(w, n, l, icol);
    at(w, n, l, icol) = 0.0;
    for (int c = 1; c <= n; ++c) at(w, n, l, c) -= f * at(w, n, icol, c);
    for (int c = 1; c <= m; ++c) at(b, n, l, c) -= f * at(b, n, icol, c);
  }
}

}  // namespace

void INV3_D(double a[9], double& det) {
  det = det3(a);
  double c[9];
  adj3(a, c);
  const double inv = 1.0 / det;
  for (int k = 0; k < 9; ++k) a[k] = c[k] * inv;
}

void SOLVE3_SP(const float a[9], float b[3], int& status) { solve3(a, b, status, 1.0e-6f); }
void SOLVE3_DP(const double a[9], double b[3], int& status) { solve3(a, b, status, 1.0e-12); }

void MATR_SOLVE_D(int n, int m, const double a[], double b[], int& status) {
  status = 0;
  if (n <= 0) return;
  std::vector<double> w = work_array(a, std::size_t(n) * std::size_t(n), "MATR_SOLVE_D-1");
  std::vector<int> ipiv;
  try {
    ipiv.assign(std::size_t(n), 0);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "MATR_SOLVE_D-2");
  }
  for (int pass = 0; pass < n; ++pass) {
    int irow = 0, icol = 0;
    if (find_pivot(n, w.data(), ipiv.data(), irow, icol) != 0) {
      status = -1;
      return;
    }
    ++ipiv[icol - 1];
    if (irow != icol) {
      swap_rows(n, n, w.data(), irow, icol);
      swap_rows(n, m, b, irow, icol);
    }
    const double pivot = at(w.data(), n, icol, icol);
    if (std::fabs(pivot) < 1.0e-12) {
      status = -2;
      return;
    }
    const double inv = 1.0 / pivot;
    at(w.data(), n, icol, icol) = 1.0;
    for (int c = 1; c <= n; ++c) at(w.data(), n, icol, c) *= inv;
    for (int c = 1; c <= m; ++c) at(b, n, icol, c) *= inv;
    eliminate(n, m, w.data(), b, icol);
  }
}

void SOLVE6_D(const double a[36], double x[6], int& status) {
  status = 0;
  constexpr int n = 6;
  double w[36];
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) at(w, n, i, j) = i <= j ? at(a, n, i, j) : at(a, n, j, i);
  int ipiv[n] = {0, 0, 0, 0, 0, 0};
  for (int pass = 0; pass < n; ++pass) {
    int irow = 0, icol = 0;
    if (find_pivot(n, w, ipiv, irow, icol) != 0) {
      status = -1;
      return;
    }
    ++ipiv[icol - 1];
    if (irow != icol) {
      swap_rows(n, n, w, irow, icol);
      swap_rows(n, 1, x, irow, icol);
    }
    // A direction without stiffness is left unscaled rather than failed: its component then
    // keeps its own right-hand side (0 for an unloaded direction).
    const double pivot = at(w, n, icol, icol);
    at(w, n, icol, icol) = 1.0;
    if (std::fabs(pivot) > 1.0e-6) {
      const double inv = 1.0 / pivot;
      for (int c = 1; c <= n; ++c) at(w, n, icol, c) *= inv;
      x[icol - 1] *= inv;
    }
    eliminate(n, 1, w, x, icol);
  }
}

void PRINC_AXE(const float v[3], double a[9], double w[3], std::string_view location) {
  const char jobz = 'V', uplo = 'U';
  const int n = 3, lda = 3;
  // A 3 x 3 problem needs at least 3n - 1 = 8 words; the query may ask for more, up to what
  // this fixed buffer holds.
  constexpr int kWorkMax = 128;
  double work[kWorkMax];
  int lwork = -1, info = 0;
  dsyev_(&jobz, &uplo, &n, a, &lda, w, work, &lwork, &info, 1, 1);
  lwork = 8;
  if (info == 0 && std::isfinite(work[0]))
    lwork = std::clamp(int(work[0]), 8, kWorkMax);
  info = 0;
  dsyev_(&jobz, &uplo, &n, a, &lda, w, work, &lwork, &info, 1, 1);
  // A tensor with a NaN or an infinity passes the eigenvalue routine without complaint and
  // gives axes that mean nothing: that is a failure too, not a result.
  if (info != 0 || !std::isfinite(w[0]) || !std::isfinite(w[1]) || !std::isfinite(w[2]))
    princ_axe_stop(location);

  double t[3];
  for (int i = 0; i < 3; ++i)
    t[i] = std::fabs(a[3 * i] * v[0] + a[3 * i + 1] * v[1] + a[3 * i + 2] * v[2]);
  int order[3] = {0, 1, 2};
  if (t[0] > t[1] && t[0] > t[2]) {
    order[0] = 1; order[1] = 2; order[2] = 0;
  } else if (t[1] > t[0] && t[1] > t[2]) {
    order[0] = 0; order[1] = 2; order[2] = 1;
  } else {
    return;
  }
  // The reordered values and axes go back through single precision, as they always have;
  // callers compare them with earlier results.
  float ws[3], as[9];
  for (int i = 0; i < 3; ++i) {
    ws[i] = float(w[order[i]]);
    for (int k = 0; k < 3; ++k) as[3 * i + k] = float(a[3 * order[i] + k]);
  }
  for (int i = 0; i < 3; ++i) w[i] = ws[i];
  for (int k = 0; k < 9; ++k) a[k] = as[k];
}

// Sort a copy, then keep the first of each run of equal values: O(n log n) where the old
// selection scan was quadratic, with the same result (values come ascending, so a value equal
// to any kept one is equal to the last kept one).
void SORT_INT(int& n, int ia[]) {
  if (n <= 0) {
    n = 0;
    return;
  }
  std::vector<int> w = work_array(ia, std::size_t(n), "SORT_INT-1");
  std::sort(w.begin(), w.end());
  const auto end = std::unique(w.begin(), w.end());
  std::copy(w.begin(), end, ia);
  n = int(end - w.begin());
}

void SORT_REAL(int& n, float a[]) {
  if (n <= 0) {
    n = 0;
    return;
  }
  std::vector<float> w = work_array(a, std::size_t(n), "SORT_REAL-1");
  // NaNs have no place in an order: they go last, each one kept, so the sort stays well defined.
  const auto nan_begin =
      std::partition(w.begin(), w.end(), [](float x) { return !std::isnan(x); });
  std::sort(w.begin(), nan_begin);
  int j = 0;
  for (auto it = w.begin(); it != w.end(); ++it) {
    if (j > 0 && it < nan_begin && std::fabs(*it - a[j - 1]) < 1.0e-6f) continue;
    a[j++] = *it;
  }
  n = j;
}

}  // namespace ktr
