// The steps the SCQS routines share: the rows of the 8-node quadrilateral tables at a point,
// the point axes from the mid-surface tangents, the inverse Jacobian of the degenerated shell
// at a thickness coordinate, the section data they check and their stops. Not for outside
// callers.
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "program/elements/quad8_tables.h"

namespace ktr::scqs {

// The shape functions and their derivatives at one in-plane point.
struct Rows {
  const Quad8Tables::Row& n;
  const Quad8Tables::Row& dxi;
  const Quad8Tables::Row& deta;
};
// Gauss point a (1 to 4) or the centre.
inline Rows gauss_rows(int a) {
  const auto i = static_cast<std::size_t>(a - 1);
  return {QUAD8_TABLES.n_gp[i], QUAD8_TABLES.dxi_gp[i], QUAD8_TABLES.deta_gp[i]};
}
inline Rows centre_rows() { return {QUAD8_TABLES.n_c, QUAD8_TABLES.dxi_c, QUAD8_TABLES.deta_c}; }

// Room of the work arrays: concrete slices and rebar or tendon layers of a section.
inline constexpr int MAX_SLICES = 100;
inline constexpr int MAX_LAYERS = 32;

// The point axes e1, e2, e3 at an in-plane point from the mid-surface tangents alone: e3 the
// unit normal, e2 = e3 x r, e1 = e2 x e3, r the global x axis unless e3 lies within 0.001 of
// it (then the global y axis).
void point_axes(const float coor[24], const Rows& r, double e1[3], double e2[3], double e3[3]);
// The Jacobian at the in-plane point and thickness coordinate zeta (rows d/dxi, d/deta, d/dzeta
// of X_k + zeta t_k/2 V3_k), inverted in jinv (by columns: jinv[(k-1) + 3(m-1)] = dxi_m/dx_k);
// returns det J. SCQS_AXES must hold the element.
double inverse_jacobian(const float coor[24], const float thck[8], const Rows& r, double zeta, double jinv[9]);
// SCQS_PAXES = rows e1, e2, e3 and SCQS_PDERIV = SCQS_PAXES . jinv.
void set_point(const double e1[3], const double e2[3], const double e3[3], const double jinv[9]);

// One in-plane point of a design section: its table rows, its Gauss point (0: the centre),
// the point axes, the orientation sign sg (-1 when the point normal points against the section
// normal u3) and the matrix t (by columns) that turns a stress triple in the section axes u1,
// u2 into the point axes.
struct Frame {
  Rows rows;
  int point;
  double e1[3], e2[3], e3[3];
  double sg;
  double t[9];
};
Frame make_frame(const float coor[24], int point, const double u1[3], const double u2[3], const double u3[3]);
// The section axes u1, u2, u3 of SECTION_CUR (words 20-28).
void section_axes(double u1[3], double u2[3], double u3[3]);
// acc += factor det J g, g the nodal values (SCQS_GPL4 or SCQS_GPL1) of the stress sv given in
// the section axes, at the point of f and the thickness coordinate zeta.
void add_point(const float coor[24], const float thck[8], const Frame& f, const double sv[3], double zeta,
               double factor, double acc[48]);

// Principal strains of (ex, ey, gxy): e1 >= e2, cc and ss the squared cosine and sine of the
// angle from axis 1 to e1 and q half the sine of twice it; below a shear of 1.0E-6 the axes
// themselves (cc = 1).
struct Principal {
  double e1, e2, cc, ss, q;
};
Principal principal(double ex, double ey, double gxy);

inline bool all_finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
inline bool all_finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// The design section a stop names: its number and its part, F- and H-section, from SECTION_CUR
// (after GET_DSEC) or from GSEC_REC (after GET_GSEC_SEC).
struct Named {
  int nsec;
  std::string_view part;
  int f, h;
};
Named from_dec(int nsec);
Named from_olc(int nsec);

// A value of the section that is not finite: the routine, what, the element (SCQS_ELEMENT) and
// the section; ends the run.
[[noreturn]] void not_finite_stop(std::string_view routine, std::string_view what, const Named& s);
// The OLC-file record of the current design section (SECTION_CUR's part, F- and H-section)
// into GSEC_REC. A design section's number is its place on the DEC-file, not that of its shell
// section on the OLC-files (sections without a design model are left out of the DEC-file).
void olc_section_of_current(std::string_view routine);
// A section thickness that is not positive stops naming the section.
void check_thickness(std::string_view routine, double t, const Named& s);
// A point number of the section's OLC-file record outside 1 to 4.
[[noreturn]] void point_stop(std::string_view routine, int k, const Named& s);
// The current section (SECTION_CUR, RLAY_SEC, TLAY_SEC) has no more rebar and tendon layers than
// the work arrays hold; stops naming it otherwise.
void check_layer_counts(std::string_view routine, const Named& s);
// DEPAR N_LAY= (0 to 100); another value stops naming the routine.
int slice_count(std::string_view routine);
// A design-case index outside the design cases stops naming the routine.
void check_design_case(std::string_view routine, int dc);

}  // namespace ktr::scqs
