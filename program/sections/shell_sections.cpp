// The shell builders SHSEC_SHE8, SHSEC_SHE6 and SHSEC_ABAF, the area routines and the
// helpers of section_util.h.
#include <algorithm>
#include <cmath>

#include "platform/edit.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/rfile.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/vector_utils.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"
#include "program/sections/section_util.h"
#include "program/sections/shaxe.h"

namespace ktr {

namespace secgen {

// The argument is a copy, so VEC_NORM works on that and the caller's vector keeps its length. The
// length it reports is dropped here.
V3 unit(V3 a) {
  float len = 0.0f;
  VEC_NORM(a.data(), len);
  return a;
}
V3 cross_unit(const V3& a, const V3& b) {
  V3 c{};
  float len = 0.0f;
  VEC_CROSS(a.data(), b.data(), c.data(), len);
  return c;
}

std::string free_int(std::string_view text, long long v) {
  std::string s(text);
  plat::put_list_int(s, v);
  return s;
}

std::string section_text(const GsecRec& r) {
  return "    Part = " + std::string(r.part()) + free_int("  F-sect. =", r.wi(GsecRec::FSEC)) +
         free_int("  H-sect. =", r.wi(GsecRec::HSEC));
}

void fe_stop(std::string_view routine, std::string_view what, long long value, int se, int iel, const GsecRec& r) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found in subr. " + std::string(routine) + " when making a shell section :");
  mb.set(3, free_int("    " + std::string(what), value));
  mb.set(4, free_int("    superelement", se) + free_int("  element", iel));
  mb.set(5, section_text(r));
  mb.set(6, "    please check the FE results");
  ERROR_STOP(6);
}

// Guards the arrays before the builders index them by point number: three coordinates a point, and
// nine axis values a block. With 16 points and 16 axis blocks, 48 coordinates and 144 axis values
// are needed; with a single axis block shared by the points, nine axis values are enough.
void check_points(std::string_view routine, const GsecRec& r, int se, int iel, int nsp, int nax,
                  const std::vector<float>& xyz, const std::vector<float>& axes) {
  if (nsp > ELEMENT_MAX_POINTS) fe_stop(routine, "element with more than 24 stress points :", nsp, se, iel, r);
  if (nsp > 0 && xyz.size() < 3u * static_cast<std::size_t>(nsp))
    fe_stop(routine, "stress points without coordinates, points :", nsp, se, iel, r);
  // One block is asked for even when there are no points, so an empty axes array stops here too.
  const std::size_t blocks = nax > 1 ? static_cast<std::size_t>(nsp) : 1;
  if ((nax > 1 && nax < nsp) || axes.size() < 9 * blocks)
    fe_stop(routine, "stress points without axes, axis blocks :", nax, se, iel, r);
}

bool shaxe_given() { return SHAXE_SETS().count() > 0; }
void shaxe_for(const GsecRec& r) {
  shaxe_section(r.part(), r.wi(GsecRec::FSEC), r.wi(GsecRec::HSEC), r.wi(GsecRec::SESET));
}

}  // namespace secgen

using namespace secgen;

// Half the lengths of two cross products, that is triangles 1-2-4 and 1-3-4, which share the side
// from point 1 to point 4. Lengths carry no sign, so the turning direction of the points does not
// matter.
float QUAD_AREA(const float p[12]) {
  float a[3], b[3], c[3], n[3], l1 = 0.0f, l2 = 0.0f;
  for (int k = 0; k < 3; ++k) {
    a[k] = p[3 + k] - p[k];
    b[k] = p[9 + k] - p[k];
    c[k] = p[6 + k] - p[k];
  }
  VEC_CROSS(a, b, n, l1);
  VEC_CROSS(c, b, n, l2);
  return 0.5f * (l1 + l2);
}

// Half the product of two sides times the sine of the angle between them. Sides of 3 and 4 at a
// right angle have a cosine of 0 and a sine of 1, which gives 6.
float TRI_AREA(const float p[9]) {
  const V3 a = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, b = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
  const float la = norm(a), lb = norm(b);
  // A side of zero length would make the division below 0/0.
  if (la == 0.0f || lb == 0.0f) return 0.0f;
  // Rounding can lift the cosine of nearly parallel sides just above 1, where acos returns NaN.
  const float c = std::min(dot(a, b) / (la * lb), 1.0f);
  return 0.5f * la * lb * std::sin(std::acos(c));
}

namespace secgen {

std::string rfile_lun_text() {
  const RfileData& d = rfile_data();
  std::string unit(trimmed(d.length_unit.view()));
  if (unit.empty()) {  // a number of millimetres
    plat::put_G(unit, 14, 6, d.length_factor);
    // The number is edited into a field of width 14, so the leading blanks are cut off before it
    // goes into a message.
    unit = std::string(trimmed(unit.substr(unit.find_first_not_of(' '))));
  }
  return unit;
}

// Returns one line, or three when the RFILE statement was kept, so the caller must not count on a
// fixed number. An empty place means there is no statement to quote.
std::vector<std::string> lun_note(std::string_view found) {
  std::vector<std::string> lines;
  lines.push_back("    with RFILE LUN=" + rfile_lun_text() + " the coordinates give " + std::string(found) +
                  ": LUN= must be the model's length unit");
  if (const KeptStatement k = kept_statement(rfile_data().lun_place); !k.place.empty()) {
    lines.push_back("    " + k.text);
    lines.push_back(k.place);
  }
  return lines;
}

}  // namespace secgen

namespace {

// A model in m read with LUN=mm is a thousand times too thin: the line after the stop names
// the unit and the thickness it gave.
[[noreturn]] void thin_stop(std::string_view routine, const GsecRec& r, float t) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in " + std::string(routine) + "  found for : ");
  mb.set(3, free_int("    F-sect = ", r.wi(GsecRec::FSEC)) + free_int("  H-sect = ", r.wi(GsecRec::HSEC)));
  mb.set(4, "    shell section thickness = 0. ! ");
  plat::Line l;
  l << plat::A("    with RFILE LUN=") << plat::A(rfile_lun_text()) << plat::A(" the coordinates give a thickness of")
    << plat::E(11, 3, t) << plat::A(" m: LUN= must be the model's length unit");
  mb.set(5, l);
  ERROR_STOP(5);
}

// The stress points of the element of entry 1, checked; those of the element read last while
// a KeepElementPoints lives and the element is the same.
struct Points {
  int nsp = 0, nax = 0;
  std::vector<float> xyz, axes;
  int se = 0, iel = 0;
  bool kept = false;   // xyz and axes are those of (se, iel), read while one keeps them
};
// One buffer shared by the builders. The reference that read_points returns points here, so the
// next call for another element overwrites what it shows.
Points g_points;
// Number of KeepElementPoints alive. A count, not a flag, so that nested ones work: the points
// stay kept until the last one is gone.
int g_keep_points = 0;

Points& read_points(std::string_view routine, const GsecRec& r, int se, int iel) {
  Points& p = g_points;
  if (g_keep_points == 0 || !p.kept || p.se != se || p.iel != iel) {
    // Not kept until the read has come back whole: a read that stops leaves nothing kept.
    p.kept = false;
    section_fe().stress_points(se, iel, p.nsp, p.nax, p.xyz, p.axes);
    ++shsec_stress_reads().point_reads;
    p.se = se;
    p.iel = iel;
    p.kept = g_keep_points > 0;
  }
  // Repeated for kept points as well, because r may be another section on the same element and the
  // message has to name the current one.
  check_points(routine, r, se, iel, p.nsp, p.nax, p.xyz, p.axes);
  return p;
}

// Words 6, 1481, 1501-1512 and 1513-1521 of a shell section; the direction cosines of the
// point axes e (mapped) against the section axes a.
void put_geometry(GsecRec& r, float t, const V3& c, const V3 a[3], const V3 e[3], float g[9]) {
  r.set_wf(6, t);
  r.set_wf(1481, t);
  put3(r, GsecRec::XYZ, c);
  for (int i = 0; i < 3; ++i) put3(r, GsecRec::AXES + 3 * i, a[i]);
  float tm[9];
  TMAT2(a[0].data(), a[1].data(), e[0].data(), e[1].data(), tm);
  for (int k = 0; k < 9; ++k) r.set_wf(1513 + k, tm[k]);
  // Row i is section axis i and column j is point axis j. put_entry stores this matrix with the
  // stress points of the section.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g[3 * i + j] = secgen::dot(a[i], e[j]);
}

// Writes one stress point entry: superelement, element and point number, then the weight w for
// forces, the weight wm for moments, and the nine cosines twice, from words 5 and 14 of the entry.
void put_entry(GsecRec& r, int e, int se, int iel, int point, float w, float wm, const float g[9]) {
  const int w0 = gsec_entry(e);
  r.set_wi(w0, se);
  r.set_wi(w0 + 1, iel);
  r.set_wi(w0 + 2, point);
  r.set_wf(w0 + 3, w);
  r.set_wf(w0 + 4, wm);
  for (int k = 0; k < 9; ++k) {
    r.set_wf(w0 + 5 + k, g[k]);
    r.set_wf(w0 + 14 + k, g[k]);
  }
}

// The section axes: SHAXE, or the point axes given (mapped into the global axes, unit).
void section_axes(const GsecRec& r, const V3& c, const V3& n, const V3 local[3], V3 a[3], float& s) {
  SectionFe& fe = section_fe();
  s = 1.0f;
  if (shaxe_given()) {
    // Must come before SHAXE_AXES, whose arguments do not say which section is meant. On this
    // branch the local axes are not used and s comes from SHAXE_AXES.
    shaxe_for(r);
    SHAXE_AXES(c.data(), a[0].data(), a[1].data(), a[2].data(), s, n.data());
    return;
  }
  for (int i = 0; i < 3; ++i) a[i] = unit(fe.map(local[i]));
}

}  // namespace

KeepElementPoints::KeepElementPoints() { ++g_keep_points; }
KeepElementPoints::~KeepElementPoints() {
  // Only the mark is cleared; the vectors keep their memory for the next read.
  if (--g_keep_points == 0) g_points.kept = false;
}

// Builds the section at in-plane point g of an element with eight stress points a layer. Points g
// and g+4 of a layer lie one above the other through its thickness, so each layer gives two
// entries.
void SHSEC_SHE8(GsecRec& r) {
  SectionFe& fe = section_fe();
  const int se = r.wi(89), iel = r.wi(90), g = r.wi(91);
  const Points& p = read_points("SHSEC_SHE8", r, se, iel);
  // With no layers t stays 0 and thin_stop ends the run before the divisions by t and by nl below.
  const int nl = p.nsp / 8;
  if (nl > SHELL_MAX_LAYERS) fe_stop("SHSEC_SHE8", "shell element with more than three layers, layers :", nl, se, iel, r);
  if (nl >= 1 && (g < 1 || g > 4)) fe_stop("SHSEC_SHE8", "in-plane stress point out of range 1-4 :", g, se, iel, r);
  // The length factor is in millimetres a unit, so cf turns coordinates into metres: a factor of 1
  // gives 0.001, a factor of 1000 gives 1.
  const float cf = 0.001f * fe.length_factor();
  V3 sum{0, 0, 0}, nsum{0, 0, 0};
  float z[SHELL_MAX_LAYERS + 1] = {0, 0, 0, 0}, tl[SHELL_MAX_LAYERS] = {0, 0, 0}, t = 0.0f;
  for (int k = 0; k < nl; ++k) {
    const int u = g + 8 * k;
    const V3 x0 = point(p.xyz, u, cf), x1 = point(p.xyz, u + 4, cf);
    // The two Gauss points lie 1/sqrt(3) of the layer thickness apart, so the distance is
    // multiplied by sqrt(3). Points 0.11547 m apart give a layer of 0.2 m.
    tl[k] = 1.7320508f * norm(sub(x1, x0));
    // Layer midpoints weighted by layer thickness; dividing by t later gives the mid-thickness
    // reference point.
    sum = add(sum, mul(tl[k], mul(0.5f, add(x0, x1))));
    nsum = add(nsum, add(point_axis(p.axes, p.nax, u, 3), point_axis(p.axes, p.nax, u + 4, 3)));
    z[k + 1] = z[k] + tl[k];
    t += tl[k];
  }
  if (t < 0.001f) thin_stop("SHSEC_SHE8", r, t);
  const V3 c = mul(1.0f / t, sum);
  const V3 n = unit(fe.map(mul(1.0f / (2.0f * static_cast<float>(nl)), nsum)));
  // Moves the layer limits so that they count from mid-thickness, as the lever arms below need.
  // Layers of 0.1 and 0.2 turn 0, 0.1, 0.3 into -0.15, -0.05, 0.15.
  for (float& zk : z) zk -= 0.5f * t;
  V3 local[3], a[3], e[3];
  for (int i = 1; i <= 3; ++i) {
    // The section axes are averaged over both points of the first layer, while e keeps the axes of
    // point g alone for the direction cosines.
    local[i - 1] = mul(0.5f, add(point_axis(p.axes, p.nax, g, i), point_axis(p.axes, p.nax, g + 4, i)));
    e[i - 1] = fe.map(point_axis(p.axes, p.nax, g, i));
  }
  float s = 1.0f, gij[9];
  section_axes(r, c, n, local, a, s);
  put_geometry(r, t, c, a, e, gij);
  put3(r, 1498, e[0]);
  r.set_wi(GsecRec::NPOINT, 2 * nl);
  r.set_wf(5, s);
  for (int k = 0; k < nl; ++k) {
    const int u = g + 8 * k;
    // mid is half the height of the layer's middle and off is tl/(4 sqrt(3)), so tl times their
    // difference or sum is the weight w times the lever arm of the point. A single layer of 0.2 m
    // with s = 1 gives w = 0.1 and moment weights of 0.0057735 and -0.0057735.
    const float w = 0.5f * tl[k], mid = 0.25f * (z[k] + z[k + 1]), off = 0.14433756f * tl[k];
    put_entry(r, 2 * k + 1, se, iel, u, w, -s * tl[k] * (mid - off), gij);
    put_entry(r, 2 * k + 2, se, iel, u + 4, w, -s * tl[k] * (mid + off), gij);
  }
}

// Works like SHSEC_SHE8 with six points a layer, but the section stands for the whole triangle:
// there is no in-plane point to choose, and the reference point is the mean of all points.
void SHSEC_SHE6(GsecRec& r) {
  SectionFe& fe = section_fe();
  const int se = r.wi(89), iel = r.wi(90);
  const Points& p = read_points("SHSEC_SHE6", r, se, iel);
  const int nl = p.nsp / 6;
  if (nl > SHELL_MAX_LAYERS) fe_stop("SHSEC_SHE6", "shell element with more than three layers, layers :", nl, se, iel, r);
  const float cf = 0.001f * fe.length_factor();
  V3 sum{0, 0, 0}, nsum{0, 0, 0};
  float z[SHELL_MAX_LAYERS + 1] = {0, 0, 0, 0}, tl[SHELL_MAX_LAYERS] = {0, 0, 0}, t = 0.0f;
  for (int k = 0; k < nl; ++k) {
    // Thickness is measured between points 1 and 4 only, the first pair through the layer.
    tl[k] = 1.7320508f * norm(sub(point(p.xyz, 6 * k + 4, cf), point(p.xyz, 6 * k + 1, cf)));
    V3 m{0, 0, 0};
    for (int q = 1; q <= 6; ++q) m = add(m, point(p.xyz, 6 * k + q, cf));
    sum = add(sum, mul(tl[k] * 0.1667f, m));
    nsum = add(nsum, add(point_axis(p.axes, p.nax, 6 * k + 1, 3), point_axis(p.axes, p.nax, 6 * k + 4, 3)));
    z[k + 1] = z[k] + tl[k];
    t += tl[k];
  }
  if (t < 0.001f) thin_stop("SHSEC_SHE6", r, t);
  const V3 c = mul(1.0f / t, sum);
  // Only the direction of the normal is used.
  const V3 n = fe.map(mul(1.0f / (2.0f * static_cast<float>(nl)), nsum));
  for (float& zk : z) zk -= 0.5f * t;
  V3 local[3], a[3], e[3];
  for (int i = 1; i <= 3; ++i) {
    local[i - 1] = mul(0.5f, add(point_axis(p.axes, p.nax, 1, i), point_axis(p.axes, p.nax, 4, i)));
    e[i - 1] = fe.map(point_axis(p.axes, p.nax, 1, i));
  }
  float s = 1.0f, gij[9];
  section_axes(r, c, n, local, a, s);
  put_geometry(r, t, c, a, e, gij);
  r.set_wi(87, 1);
  r.set_wi(GsecRec::NPOINT, 6 * nl);
  r.set_wf(5, s);
  // Entries run through the layers for one in-plane point before the next. With two layers,
  // entries 1 to 4 are points 1, 4, 7, 10 and entries 5 to 8 are points 2, 5, 8, 11.
  int entry = 1;
  for (int j = 1; j <= 3; ++j)
    for (int k = 0; k < nl; ++k) {
      // A sixth of the layer thickness goes to each point; the moment weight carries a third
      // because mid and off already hold a factor of one half.
      const float w = 0.16665f * tl[k], mid = 0.25f * (z[k] + z[k + 1]), off = 0.14433756f * tl[k];
      put_entry(r, entry++, se, iel, 6 * k + j, w, -s * 0.3333f * tl[k] * (mid - off), gij);
      put_entry(r, entry++, se, iel, 6 * k + 3 + j, w, -s * 0.3333f * tl[k] * (mid + off), gij);
    }
}

// Builds the section from forces given at the point instead of from stresses. It has one entry
// with zero weights, and the forces are returned in the caller's vector, eight values a column.
void SHSEC_ABAF(GsecRec& r, std::vector<float>& forces) {
  SectionFe& fe = section_fe();
  const int se = r.wi(89), iel = r.wi(90), g = r.wi(91);
  const float cf = 0.001f * fe.length_factor();
  std::array<float, 3> x{};
  std::array<float, 9> dc{};
  fe.aba_point(se, iel, g, x, dc);
  const V3 c = mul(cf, x);
  const V3 e[3] = {unit({dc[0], dc[1], dc[2]}), unit({dc[3], dc[4], dc[5]}), unit({dc[6], dc[7], dc[8]})};
  V3 a[3] = {e[0], e[1], e[2]};
  float s = 1.0f;
  if (shaxe_given()) {
    shaxe_for(r);
    SHAXE_AXES(c.data(), a[0].data(), a[1].data(), a[2].data(), s, e[2].data());
  }
  // Thickness and forces in m and kN, as the coordinates (nothing changes at m and kN).
  const float t = fe.aba_thickness(se, iel, g) * cf;
  r.set_wf(6, t);
  r.set_wf(1481, t);
  put3(r, GsecRec::XYZ, c);
  for (int i = 0; i < 3; ++i) put3(r, GsecRec::AXES + 3 * i, a[i]);
  r.set_wi(GsecRec::NPOINT, 1);
  r.set_wf(5, s);
  const int w0 = gsec_entry(1);
  r.set_wi(w0, se);
  r.set_wi(w0 + 1, iel);
  r.set_wi(w0 + 2, g);
  for (int k = 3; k < 14; ++k) r.set_wi(w0 + k, 0);

  static std::vector<float> res;
  fe.aba_forces(se, iel, g, r.wi(GsecRec::ETYPE), res);
  const OlcFileTables& tab = olc_open_tables();
  const int columns = olc_columns();
  // Cleared first, so a column that no result row points to stays zero.
  forces.assign(8u * static_cast<std::size_t>(std::max(columns, 0)), 0.0f);
  // Forces per length become kN/m and moments per length kNm/m. For N and mm, 1 N/mm is 1 kN/m, so
  // fn is 1, while fm is 0.001.
  const float fn = fe.force_factor() / fe.length_factor(), fm = 0.001f * fe.force_factor();
  const float c1 = dot(a[0], e[0]), s1 = dot(a[0], e[1]), c2 = dot(a[1], e[0]), s2 = dot(a[1], e[1]);
  // Plus 1 for right-handed section axes and minus 1 for left-handed ones; it sets the sign of the
  // twisting moment f[5].
  const float hand = dot(cross_unit(a[0], a[1]), a[2]);
  const int rows = std::min(static_cast<int>(res.size() / 8), static_cast<int>(tab.lcno.size()) / LCNO_COLS);
  for (int o = 1; o <= rows; ++o) {
    // Column 5 of the load case row says where the result goes. Rows with a number outside the
    // columns are skipped, and if two rows name the same column the later one replaces the
    // earlier.
    const int col = tab.lcno_at(o, 5);
    if (col < 1 || col > columns) continue;
    const float* v = &res[8u * static_cast<std::size_t>(o - 1)];
    float* f = &forces[8u * static_cast<std::size_t>(col - 1)];
    // Turns a symmetric in-plane tensor from the point axes into the section axes. For axes turned
    // by 90 degrees, c1 = 0, s1 = 1, c2 = -1 and s2 = 0, so xx and yy change places and xy changes
    // sign.
    auto plane = [&](float xx, float yy, float xy, float scale, float out[3]) {
      xx *= scale;
      yy *= scale;
      xy *= scale;
      out[0] = xx * c1 * c1 + yy * s1 * s1 + 2.0f * s1 * c1 * xy;
      out[1] = xx * c2 * c2 + yy * s2 * s2 + 2.0f * s2 * c2 * xy;
      out[2] = (yy - xx) * s1 * c1 + xy * (c1 * c1 - s1 * s1);
    };
    plane(v[0], v[1], v[2], fn, f);
    plane(v[3], v[4], v[5], fm, f + 3);
    f[6] = fn * (v[6] * c1 + v[7] * s1);
    f[7] = fn * (v[6] * c2 + v[7] * s2);
    f[3] *= s;
    f[4] *= s;
    f[6] *= s;
    f[7] *= s;
    f[5] *= hand;
  }
}

}  // namespace ktr
