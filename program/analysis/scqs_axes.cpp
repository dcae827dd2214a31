// SCQS_NODE_AXES, the shared work areas of the SCQS routines and their common steps.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/analysis/scqs.h"
#include "program/analysis/scqs_geom.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"

namespace ktr {

// One copy serves the whole program. inverse_jacobian reads V3 from it and the point kernels read
// V1 and V2, so SCQS_NODE_AXES has to run for an element before its points are integrated;
// otherwise the axes of the previous element are used without notice.
ScqsAxes& SCQS_AXES() {
  static ScqsAxes a;
  return a;
}
ScqsMat3& SCQS_PAXES() {
  static ScqsMat3 m{};
  return m;
}
ScqsMat3& SCQS_PDERIV() {
  static ScqsMat3 m{};
  return m;
}
int& SCQS_ELEMENT() {
  static int e = 0;
  return e;
}

namespace {

// The triad of a unit normal: e2 = unit(e3 x r), e1 = unit(e2 x e3), r the global x axis
// unless the normal lies within 0.001 of it.
void triad(const double e3[3], double e1[3], double e2[3]) {
  static constexpr double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0};
  // The root is the sine of the angle between the unit normal and the x axis; near zero, e3 x r
  // would have almost no length to normalise. For e3 = (0,0,1) the x axis is taken, giving e2 =
  // (0,1,0) and e1 = (1,0,0). For e3 = (1,0,0) the y axis is taken, giving e2 = (0,0,1) and e1 =
  // (0,1,0).
  const double* r = std::sqrt(e3[1] * e3[1] + e3[2] * e3[2]) > 0.001 ? kX : kY;
  double len = 0.0;
  VEC_CROSS_D(e3, r, e2, len);
  VEC_CROSS_D(e2, e3, e1, len);
}

// Derivatives of the mid-surface position with respect to xi (a1) and eta (a2), summed over the
// nodes. They are not unit vectors; the callers normalise only their cross product.
void tangents(const float coor[24], const double* dxi, const double* deta, double a1[3], double a2[3]) {
  for (int c = 0; c < 3; ++c) {
    double s1 = 0.0, s2 = 0.0;
    for (int k = 0; k < 8; ++k) {
      const double x = coor[8 * c + k];
      s1 += dxi[k] * x;
      s2 += deta[k] * x;
    }
    a1[c] = s1;
    a2[c] = s2;
  }
}

}  // namespace

void SCQS_NODE_AXES(const float coor[24]) {
  ScqsAxes& ax = SCQS_AXES();
  for (std::size_t i = 0; i < 8; ++i) {
    double g1[3], g2[3], len = 0.0;
    // The table rows are those at node i itself, so each node of a curved element gets its own
    // normal.
    tangents(coor, QUAD8_TABLES.dxi_node[i].data(), QUAD8_TABLES.deta_node[i].data(), g1, g2);
    VEC_CROSS_D(g1, g2, ax.V3[i].data(), len);
    triad(ax.V3[i].data(), ax.V1[i].data(), ax.V2[i].data());
  }
}

namespace scqs {

void point_axes(const float coor[24], const Rows& r, double e1[3], double e2[3], double e3[3]) {
  double a1[3], a2[3], len = 0.0;
  tangents(coor, r.dxi.data(), r.deta.data(), a1, a2);
  VEC_CROSS_D(a1, a2, e3, len);
  triad(e3, e1, e2);
}

double inverse_jacobian(const float coor[24], const float thck[8], const Rows& r, double zeta, double jinv[9]) {
  const ScqsAxes& ax = SCQS_AXES();
  for (int c = 0; c < 3; ++c) {
    double j1 = 0.0, j2 = 0.0, j3 = 0.0;
    for (std::size_t k = 0; k < 8; ++k) {
      // Half the thickness, because zeta runs from -1 to 1 through the shell.
      const double h = 0.5 * static_cast<double>(thck[k]);
      const double v = ax.V3[k][static_cast<std::size_t>(c)];
      const double x = static_cast<double>(coor[8 * c + static_cast<int>(k)]) + zeta * h * v;
      j1 += r.dxi[k] * x;
      j2 += r.deta[k] * x;
      // The position is linear in zeta, so its zeta derivative does not contain zeta. For a flat
      // shell 0.2 thick this row is 0.1 times the normal, and det J then carries the half
      // thickness as well as the area scale.
      j3 += r.n[k] * h * v;
    }
    jinv[0 + 3 * c] = j1;
    jinv[1 + 3 * c] = j2;
    jinv[2 + 3 * c] = j3;
  }
  double det = 0.0;
  // Inverts in place: the array holds J before this call and its inverse afterwards, in the same
  // storage by columns.
  INV3_D(jinv, det);
  return det;
}

void set_point(const double e1[3], const double e2[3], const double e3[3], const double jinv[9]) {
  ScqsMat3& pa = SCQS_PAXES();
  ScqsMat3& pd = SCQS_PDERIV();
  const double* e[3] = {e1, e2, e3};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t c = 0; c < 3; ++c) pa[i][c] = e[i][c];
    for (std::size_t m = 0; m < 3; ++m) {
      double s = 0.0;
      // Row i of the axes times column m of the inverse gives the derivative of natural coordinate
      // m along e_i. Column m starts at jinv[3m].
      for (std::size_t k = 0; k < 3; ++k) s += e[i][k] * jinv[k + 3 * m];
      pd[i][m] = s;
    }
  }
}

Frame make_frame(const float coor[24], int point, const double u1[3], const double u2[3], const double u3[3]) {
  // A point of 0 selects the centre rows, and add_point later picks its kernel by the same number.
  // The rows are references into the tables, not copies.
  Frame f{point > 0 ? gauss_rows(point) : centre_rows(), point, {}, {}, {}, 1.0, {}};
  point_axes(coor, f.rows, f.e1, f.e2, f.e3);
  // Only the sign of the dot product counts; exactly perpendicular normals give +1.
  f.sg = f.e3[0] * u3[0] + f.e3[1] * u3[1] + f.e3[2] * u3[2] < 0.0 ? -1.0 : 1.0;
  // A stress given in the section axes, seen in the point axes.
  TMAT2_D(f.e1, f.e2, u1, u2, f.t);
  return f;
}

// Reads the section that SECTION_CUR holds at the moment of the call, so the wanted section has to
// be loaded first.
void section_axes(double u1[3], double u2[3], double u3[3]) {
  const SectionCurRecord& s = SECTION_CUR();
  for (int c = 0; c < 3; ++c) {
    u1[c] = s.word_f(SectionCurRecord::kAxes + c);
    u2[c] = s.word_f(SectionCurRecord::kAxes + 3 + c);
    u3[c] = s.word_f(SectionCurRecord::kAxes + 6 + c);
  }
}

void add_point(const float coor[24], const float thck[8], const Frame& f, const double sv[3], double zeta,
               double factor, double acc[48]) {
  double s[3];
  // The matrix is stored by columns, so row r is made of elements r, r+3 and r+6.
  for (int r = 0; r < 3; ++r) s[r] = f.t[r] * sv[0] + f.t[r + 3] * sv[1] + f.t[r + 6] * sv[2];
  double jinv[9];
  const double det = inverse_jacobian(coor, thck, f.rows, zeta, jinv);
  // The kernels take the axes and derivatives from the shared areas, not as arguments, so this
  // must come before either of them. The inverse changes with zeta, so it is set afresh for each
  // thickness coordinate.
  set_point(f.e1, f.e2, f.e3, jinv);
  double g[48];
  if (f.point > 0) SCQS_GPL4(f.point, zeta, thck, s, g);
  else SCQS_GPL1(zeta, thck, s, g);
  const double w = factor * det;
  for (int k = 0; k < 48; ++k) acc[k] += g[k] * w;
}

Principal principal(double ex, double ey, double gxy) {
  if (std::fabs(gxy) > 1.0e-6) {
    // With ex = 0.003, ey = 0 and gxy = 0.004, r is 0.005: the principal strains are 0.004 and
    // -0.001, cc = 0.8, ss = 0.2 and q = 0.4. The shear limit keeps r above zero for the
    // divisions.
    const double r = std::sqrt(gxy * gxy + (ex - ey) * (ex - ey));
    // Rounding can take the squared cosine just below zero when ey exceeds ex and the shear is
    // small; the limit keeps a later square root valid.
    const double cc = std::max(0.0, (ex - ey) / (2.0 * r) + 0.5);
    return {(ex + ey + r) / 2.0, (ex + ey - r) / 2.0, cc, std::max(0.0, 1.0 - cc), gxy / (2.0 * r)};
  }
  // The strains are returned in axis order here, not sorted by size, so that they match cc = 1.
  return {ex, ey, 1.0, 0.0, 0.0};
}

void olc_section_of_current(std::string_view routine) {
  const SectionCurRecord& s = SECTION_CUR();
  int index = 0;
  // The index is not used; the call is made for the record it leaves in GSEC_REC, which from_olc
  // and the callers read.
  GET_GSEC_PFH(s.part(), s.f_section(), s.h_section(), index, routine);
}

// The part is kept as a view that owns no text, so the result should be used before another
// section is loaded.
Named from_dec(int nsec) {
  const SectionCurRecord& s = SECTION_CUR();
  return {nsec, s.part(), s.f_section(), s.h_section()};
}

Named from_olc(int nsec) {
  const GsecRec& g = olc().gsec;
  return {nsec, g.part(), g.wi(GsecRec::FSEC), g.wi(GsecRec::HSEC)};
}

namespace {

std::string where(const Named& s) {
  plat::Line l;
  l << plat::A("   ");
  // The element is left out of the text when its number is 0, the value outside the element loop
  // of SCQS_LOAD.
  if (SCQS_ELEMENT() > 0) l << plat::A(" element No.") << plat::I(9, SCQS_ELEMENT()) << plat::A(",");
  l << plat::A(" design section No.") << plat::I(9, s.nsec) << plat::A(": PA=") << plat::A(trim_right(s.part))
    << plat::A(" FS=") << plat::I(6, s.f) << plat::A(" HS=") << plat::I(6, s.h);
  return l.str();
}

}  // namespace

void not_finite_stop(std::string_view routine, std::string_view what, const Named& s) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : ", what, " not finite");
  mb.set(3, where(s));
  mb.set(4, "    (a degenerate element geometry, or a thickness of zero)");
  mb.set(5, "    subr. ", routine);
  // The argument is the number of the last message line set, so adding a line above means raising
  // it.
  ERROR_STOP(5);
}

void check_thickness(std::string_view routine, double t, const Named& s) {
  // A NaN fails the first comparison and an infinite value the second test, so both stop like a
  // zero or negative thickness.
  if (t > 0.0 && std::isfinite(t)) return;
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR : the thickness of the section is not positive :") << plat::E(12, 4, t)).str());
  mb.set(3, where(s));
  mb.set(4, "    subr. ", routine);
  ERROR_STOP(4);
}

void point_stop(std::string_view routine, int k, const Named& s) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(" ***ERROR : point No. of the OLC-file section record outside 1 to 4 :", 9, k));
  mb.set(3, where(s));
  mb.set(4, "    subr. ", routine);
  ERROR_STOP(4);
}

void check_layer_counts(std::string_view routine, const Named& s) {
  // Rebar and tendon layers are tested separately: 32 of each pass, 33 of either stop.
  const int nr = RLAY_SEC().count, nt = TLAY_SEC().count;
  if (nr <= MAX_LAYERS && nt <= MAX_LAYERS) return;
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(" ***ERROR : more layers than the layered shell element takes, at most", 4, MAX_LAYERS));
  mb.set(3, label_int("    rebar layers of the section :", 6, nr) + label_int(",  tendon layers :", 6, nt));
  mb.set(4, where(s));
  mb.set(5, "    subr. ", routine);
  ERROR_STOP(5);
}

int slice_count(std::string_view routine) {
  const int n = DEPAR_BLOCK().word(DeparBlock::kNLay);
  // Zero is accepted and returned, so a caller must be able to work with no slices.
  if (n >= 0 && n <= MAX_SLICES) return n;
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(" ***ERROR : DEPAR N_LAY= outside 0 to 100 :", 9, n));
  mb.set(3, "    subr. ", routine);
  ERROR_STOP(3);
}

void check_design_case(std::string_view routine, int dc) {
  const int ndc = design_counts().ndc;
  // The lower bound is tested before the cast, which would turn a negative index into a huge one.
  // The size test also covers a case count larger than the array that holds the cases.
  if (dc >= 1 && dc <= ndc && static_cast<std::size_t>(dc) <= DEPR_ARR().size()) return;
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(" ***ERROR : design-case index out of range :", 9, dc));
  mb.set(3, label_int("    legal range is : 1 -", 9, ndc));
  mb.set(4, "    subr. ", routine);
  ERROR_STOP(4);
}

}  // namespace scqs

}  // namespace ktr
