// SHEXT: the reader, the creation of the extrapolated sections and their weights.
#include "program/sections/shext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/elm_geometry.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/sections/section_items.h"
#include "program/run/vector_utils.h"
#include "program/sections/section_fe.h"

namespace ktr {

namespace {

ShextRecord default_record() {
  ShextRecord r;
  r.kind = 0;
  return r;
}
// Holds one record for each accepted statement, in input order. SHEXT_CRE and SHEXT_GEO address it
// by an index that starts at 1.
StatTable<ShextRecord> g_table("SHEXT_DMA", default_record());

constexpr std::string_view kShextTemplates[] = {
    "SHEXT PA= EFS= HS= FACT=        % extrap. FS, fact. =",
    "SHEXT PA= EFS= HS= DIST=        % extrap. FS, dist. =",
    "SHEXT PA= EFS= HS= FACE=        % extrap. FS, face  =",
    "SHEXT PA= EFS= HS= XP= XA=      % extrap. FS, plane =",
    "SHEXT PA= EFS= HS= XC= XA= RA=  % extrap. FS, cylinder =",
    "SHEXT PA= EFS= HS= XS= RA=      % extrap. FS, sphere =",
    "SHEXT PA= EHS= FS= FACT=        % extrap. HS, fact.  =",
    "SHEXT PA= EHS= FS= DIST=        % extrap. HS, dist.  =",
    "SHEXT PA= EHS= FS= FACE=        % extrap. HS, face   =",
    "SHEXT PA= EHS= FS= XP= XA=      % extrap. HS, plane  =",
    "SHEXT PA= EHS= FS= XC= XA= RA=  % extrap. HS, cylinder =",
    "SHEXT PA= EHS= FS= XS= RA=      % extrap. HS, sphere =",
};

constexpr std::string_view kShextHelp[] = {
    "",
    " SHEXT data statement syntax :",
    "   Purpose : data for creation of extrapolated shell sections",
    "",
    "   PA=pa             : structural part                                 [all]",
    "",
    "   new F-section     : SHEXT EFS=i,i1,i2,i3 HS=j1-j2",
    "   i                 : the new F-section",
    "   i1,i2,i3          : the F-sections extrapolated from",
    "   j1-j2             : the H-section range",
    "   example           : SHEXT EFS=1,4,3,2 HS=1-10",
    "",
    "   new H-section     : SHEXT EHS=j,j1,j2,j3 FS=i1-i2",
    "   j                 : the new H-section",
    "   j1,j2,j3          : the H-sections extrapolated from",
    "   i1-i2             : the F-section range",
    "   example           : SHEXT EHS=10,7,8,9 FS=11-20",
    "",
    "   the new section is the weighted sum of the three sections: forces, thickness,",
    "   reference point and axes; the weights follow from one of these locations :",
    "   FACT=f1,f2,f3     : factors of the three sections",
    "   DIST=d            : distance from the last section",
    "   FACE=             : a shell element edge",
    "   FACE=1/2          : a solid element surface",
    "   XP=x,y,z          : a plane, XP= the plane point,",
    "   XA=x,y,z          :          XA= the plane normal",
    "   XC=x,y,z XA=x,y,z : a cylinder, XC= a point of its axis, XA= the axis direction,",
    "   RA=r              :             RA= the radius",
    "   XS=x,y,z RA=r     : a sphere, XS= the centre, RA= the radius",
    "",
    "   examples :",
    "   SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 FACT=1.6,-1.0,0.4",
    "   SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 DIST=0.211",
    "   SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 FACE=1",
    "   SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 XC=15.,10.,0. XA=0.,0.,1. RA=10.",
    "   SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 XS=15.,10.,9. RA=10.",
    "",
    "   Help text :",
    "   SHEXT ?           : print template lines for the SHEXT data statement",
    "   SHEXT ??          : print HELP text lines for the SHEXT data statement",
    "",
    "",
    "",
};
// Pins the length of the help text, so adding or removing a line means changing this number as
// well.
static_assert(std::size(kShextHelp) == 43);

[[noreturn]] void shext_bad(const Item& it) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR found in SHEXT data statement, item :");
  mb.set(3, it.view());
  ERROR_STOP(3);
}

[[noreturn]] void stop2(std::string_view a, std::string_view b) {
  MessBuf& mb = mess_buf();
  mb.set(2, a);
  mb.set(3, b);
  ERROR_STOP(3);
}

bool shext_triple(const Item& it, std::array<float, 3>& v) { return secread::triple_item(it, v); }

bool shext_zero(const std::array<float, 3>& v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

constexpr std::string_view kHead = "***ERROR found in SHEXT data statement : ";

}  // namespace

StatTable<ShextRecord>& SHEXT_SETS() { return g_table; }
// A view of the table's own storage with the count of this moment, not a copy, so take it again
// after records were added.
std::span<const ShextRecord> shext_records() {
  return {g_table.data(), static_cast<std::size_t>(g_table.count())};
}

// Collects the items into a local record and appends it only after the checks at the end, so a
// statement that stops leaves nothing in the table. Items may come in any order, and if several
// locations are given the last one sets the method.
KTR_READER(SHEXT_DMA) {
  ShextRecord r = default_record();
  bool xa = false, ra = false;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A help or template item ends the reading here, without a record.
    if (secread::templates_control_item(it, [] { g_table.ini(); }, kShextHelp, kShextTemplates)) return;
    if (it.starts_with("PA=")) {
      r.part = reader::part_of(it);
    } else if (it.starts_with("EFS=") || it.starts_with("EHS=")) {
      std::array<Range, 4> v{};
      int n = 4, st = 0;
      ITEM_RANGES(it.raw(), n, v, st);
      if (st < 0) shext_bad(it);
      // Kind 1 makes a new F-section and kind 2 a new H-section. The HS= and FS= branch sets the
      // same field, so EFS= belongs with HS= and EHS= with FS=.
      r.kind = it[1] == 'F' ? 1 : 2;
      // The first number is the section to make and the next three are its sources: EFS=1,4,3,2
      // gives new_section 1 and basic 4, 3, 2. Only the start of a range is taken.
      r.new_section = v[0].from;
      for (int j = 0; j < 3; ++j) r.basic[static_cast<std::size_t>(j)] = v[static_cast<std::size_t>(j + 1)].from;
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      std::array<Range, 1> v{};
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, v, st);
      if (st < 0) shext_bad(it);
      r.kind = it[0] == 'H' ? 1 : 2;
      r.from = v[0].from;
      r.to = v[0].to;
      reader::sections_ascending(r.from, r.to);
    } else if (it.starts_with("FACT=")) {
      int n = 3, st = 0;
      ITEM_REALS(it.raw(), n, r.fact, st);
      if (st < 0) shext_bad(it);
      r.method = 1;
    } else if (it.starts_with("DIST=")) {
      int st = 0;
      ITEM_REAL(it, r.dist, st);
      if (st != 0) shext_bad(it);
      r.method = 2;
    } else if (it.starts_with("FACE")) {
      // Anything that begins with FACE but is not exactly FACE=1 or FACE=2 becomes 3. face_edge
      // later only asks whether the value is 1, and only for solid elements.
      r.face = it == "FACE=1" ? 1 : it == "FACE=2" ? 2 : 3;
      r.method = 3;
    } else if (it.starts_with("XP=") || it.starts_with("XC=") || it.starts_with("XS=")) {
      // The second letter picks both the field to fill and the method: P is 4, C is 5 and S is 6.
      std::array<float, 3>& v = it[1] == 'P' ? r.xp : it[1] == 'C' ? r.xc : r.xs;
      if (!shext_triple(it, v)) shext_bad(it);
      r.method = it[1] == 'P' ? 4 : it[1] == 'C' ? 5 : 6;
    } else if (it.starts_with("XA=")) {
      if (!shext_triple(it, r.xa)) shext_bad(it);
      xa = true;
    } else if (it.starts_with("RA=")) {
      int st = 0;
      ITEM_REALP(it, r.ra, st);
      if (st != 0) shext_bad(it);
      ra = true;
    } else {
      shext_bad(it);
    }
  }
  // Items that depend on each other can be checked only here, since their order in the statement
  // is free.
  switch (r.method) {
    case 0:
      stop2(kHead, "   section location is not defined ");
    case 4:
      if (!xa) stop2(kHead, "   XP is given : item XA is expected but not found ");
      // With a zero normal the plane test in SHEXT_GEO would be met at once at t = 0, and the new
      // section would silently equal the third basic one.
      if (shext_zero(r.xa)) stop2("***ERROR found in SHEXT data statement, item XA= ", "   XP is given, XA=axis is a zero vector  ");
      if (ra) stop2(kHead, "   XP is given : item RA is meaningless ");
      break;
    case 5:
      if (!xa) stop2(kHead, "   XC is given : item XA is expected but not found ");
      if (shext_zero(r.xa)) stop2("***ERROR found in SHEXT data statement, item XA= ", "   XC is given, XA=axis is a zero vector  ");
      if (!ra) stop2(kHead, "   XC is given : item RA is expected but not found ");
      if (r.ra == 0.0f) stop2("***ERROR found in SHEXT data statement, item RA= ", "   XC is given, radius = 0  ");
      break;
    case 6:
      if (!ra) stop2(kHead, "   XS is given : item RA= is expected but not found ");
      if (r.ra == 0.0f) stop2("***ERROR found in SHEXT data statement, item RA= ", "   XS is given, radius = 0  ");
      if (xa) stop2(kHead, "   XS is given : item XA is meaningless ");
      break;
    // Factors, distance and face need no companion item; an XA= or RA= given with them is stored
    // but not used.
    default:
      break;
  }
  g_table.append(r);
}

// ---- creation ----

namespace {

// Words of the new section that are weighted sums of the three basic ones, among them the
// thickness in 1481 and the reference point and axes in 1501 to 1512. The summed axes are not
// scaled back to unit length.
constexpr int kAccumulated[] = {1481, 1482, 1483, 1484, 1485, 1501, 1502, 1503, 1504, 1505,
                                1506, 1507, 1508, 1509, 1510, 1511, 1512};

}  // namespace

// For each statement and each section in its range, reads the three basic sections, gets their
// weights, and stores the weighted sum as a new section. Statements run in table order, so a
// section made by an earlier one can be a basic section of a later one.
void SHEXT_CRE() {
  if (g_table.empty()) return;
  OlcState& s = olc();
  const int k = olc_columns();
  std::vector<float> acc;
  // Eight force values for each load column, the same layout as folc.
  assign_or_stop(acc, 8u * static_cast<std::size_t>(k), 0.0f, ALLOC_STATUS_NO_MEMORY, "SHEXT_CRE_DUMF");
  GsecRec made;
  for (int index = 1; index <= g_table.count(); ++index) {
    const ShextRecord& r = g_table(index);
    const bool new_f = r.kind == 1;
    const std::string_view part = r.part.raw();
    const std::string_view label = new_f ? "SHEXT_CRE-F1" : "SHEXT_CRE_H1";
    for (int o = r.from; o <= r.to; ++o) {
      // The range runs over the other section number: EFS=1,4,3,2 HS=1-10 makes F-section 1 at
      // H-sections 1 to 10, each from F-sections 4, 3 and 2 at the same H-section.
      const int f = new_f ? r.new_section : o, h = new_f ? o : r.new_section;
      int target = 0;
      // Looked up before the basic sections so that the last record read is basic section 3.
      // SHEXT_GEO takes that record from olc().gsec for the FACE option.
      GET_GSEC_PFH(part, f, h, target, "INDEX");
      int at[3] = {0, 0, 0};
      float c[3][3], n[3][3];
      for (int j = 0; j < 3; ++j) {
        const int b = r.basic[static_cast<std::size_t>(j)];
        const int bf = new_f ? b : o, bh = new_f ? o : b;
        GET_GSEC_PFH(part, bf, bh, at[j], label);
        const GsecRec& g = s.gsec;
        if (g.kind() < 1) {
          MessBuf& mb = mess_buf();
          mb.set(2, " ***ERROR found in SHEXT data statement: ");
          mb.set(3, "    referenced basic section does not exist: ");
          mb.set(4, (plat::Line() << plat::A("    part=") << plat::A(part, 8) << plat::A(" FS=") << plat::I(6, bf)
                                  << plat::A(" HS=") << plat::I(6, bh))
                        .str());
          ERROR_STOP(4);
        }
        for (int q = 0; q < 3; ++q) {
          c[j][q] = g.wf(GsecRec::XYZ + q);
          // The third section axis, the shell normal, starts six words after the first.
          n[j][q] = g.wf(GsecRec::AXES + 6 + q);
        }
      }
      float w[3];
      if (r.method == 1) {
        for (int j = 0; j < 3; ++j) w[j] = r.fact[static_cast<std::size_t>(j)];
      } else {
        SHEXT_GEO(index, c, n, part, f, h, w);
      }
      // The same record is used for all sections made, so it has to be emptied before the sums
      // below start.
      made.make_blank();
      made.set_wi(GsecRec::KIND, 2);
      made.set_wtext(GsecRec::PART, 8, part);
      made.set_wi(GsecRec::FSEC, f);
      made.set_wi(GsecRec::HSEC, h);
      // The three weights are kept with the section in words 1478 to 1480.
      for (int j = 0; j < 3; ++j) made.set_wf(1478 + j, w[j]);
      std::fill(acc.begin(), acc.end(), 0.0f);
      int kinds = 0;
      for (int j = 0; j < 3; ++j) {
        // The basic sections are read a second time because the weights depend on all three, and
        // only one record with its forces is in memory at a time.
        GET_GSEC(at[j], "SHEXT_CRE_F2");
        const GsecRec& g = s.gsec;
        for (int word : kAccumulated) made.set_wf(word, made.wf(word) + w[j] * g.wf(word));
        for (std::size_t q = 0; q < acc.size() && q < s.folc.size(); ++q) acc[q] += w[j] * s.folc[q];
        kinds += g.kind();
      }
      // Basic section 3 is the record in GSEC_REC now.
      const GsecRec& third = s.gsec;
      // Each kind is at least 1, so a sum of 3 means that all three are of kind 1. A basic section
      // that was itself extrapolated has kind 2 or more and raises the sum, as in 1+1+2 = 4, and
      // the new section then gets kind 3.
      if (kinds != 3) made.set_wi(GsecRec::KIND, 3);
      // Words that cannot be averaged are taken over from basic section 3.
      for (int word = 13; word <= 34; ++word) made.set_wi(word, third.wi(word));
      made.set_wi(GsecRec::ETYPE, third.wi(GsecRec::ETYPE));
      made.set_wi(87, third.wi(87));
      // third refers to this same record, so whatever is needed from it must be copied before this
      // assignment overwrites it.
      s.gsec = made;
      // PUT_GSEC is given only the index, so the record and its forces must both stand in the
      // shared state before the call.
      std::copy(acc.begin(), acc.end(), s.folc.begin());
      PUT_GSEC(target, "SHEXT_CRE_F2");
    }
  }
}

// ---- weights from geometry ----

namespace {

using V3d = std::array<double, 3>;

V3d sub(const V3d& a, const V3d& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3d add(const V3d& a, const V3d& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3d mul(double s, const V3d& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const V3d& a, const V3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Hands back the length as well, since SHEXT_GEO needs the chord lengths along with their
// directions.
V3d shext_unit(V3d v, double& len) {
  VEC_NORM_D(v.data(), len);
  return v;
}
V3d cross(const V3d& a, const V3d& b) {
  V3d c{};
  double len = 0;
  VEC_CROSS_D(a.data(), b.data(), c.data(), len);
  return c;
}
V3d of(const float* p) { return {p[0], p[1], p[2]}; }
V3d of(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

// The quadratic line through the three reference points, by its arc parameter t (0 at C3).
struct Line {
  // c are the reference points and nn their normals. a21, a32 and a31 are arc lengths between the
  // points, so C1 lies at t = -a31, C2 at t = -a32, and positive t runs on beyond C3. a21 and a32
  // must not be zero, as weights divides by them.
  V3d c[3], nn[3];
  double a21 = 0, a32 = 0, a31 = 0;
  // Quadratic Lagrange weights and their derivatives by t. Each weight is 1 at its own point and 0
  // at the other two; the weights add up to 1 and the derivatives to 0. With a21 = a32 = 1, going
  // on to t = 1 gives 1, -3, 3.
  void weights(double t, double w[3], double d[3]) const {
    w[0] = (t + a32) * t / (a31 * a21);
    w[1] = -t * (t + a31) / (a21 * a32);
    w[2] = 1.0 - w[0] - w[1];
    d[0] = (2.0 * t + a32) / (a31 * a21);
    d[1] = -(2.0 * t + a31) / (a21 * a32);
    d[2] = -d[0] - d[1];
  }
  // Gives the position, the derivative by t and the interpolated normal at t. The outputs are
  // cleared first, so old values do not matter; the normal is not scaled to unit length.
  void at(double t, V3d& x, V3d& dx, V3d& n) const {
    double w[3], d[3];
    weights(t, w, d);
    x = dx = n = {0, 0, 0};
    for (int j = 0; j < 3; ++j) {
      x = add(x, mul(w[j], c[j]));
      dx = add(dx, mul(d[j], c[j]));
      n = add(n, mul(w[j], nn[j]));
    }
  }
};

[[noreturn]] void no_convergence(std::string_view method, std::string_view part, int f, int h) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found during calculation of extrapolation factors at : ");
  mb.set(3, method);
  mb.set(4, (plat::Line() << plat::A("    extrapolated section : PART= ") << plat::A(part, 8) << plat::A(" FS= ")
                          << plat::I(4, f) << plat::A(" HS= ") << plat::I(4, h))
                .str());
  mb.set(5, "    please check the SHEXT statements or contact program responsible. ");
  ERROR_STOP(5);
}

// The edge of the FE model where the new section lies (FACE): its 2 or 3 node points, m.
int face_edge(const ShextRecord& r, const GsecRec& third, const V3d& search, const V3d& c2, const V3d& c3,
              const V3d& n3, V3d e[3]) {
  SectionFe& fe = section_fe();
  const int se = third.wi(GsecRec::SUPEL), type = third.wi(GsecRec::ETYPE);
  const int rse = fe.reader(se);
  const float cf = 0.001f * fe.length_factor();
  int face = 0, nn = 0, ty = 0;
  std::array<int, 8> nodes{};
  // Types from 5 up take the edge straight from the element side that ELMPLV finds in the search
  // direction. Lower types are solids, where the edge is shared by two faces and takes more steps.
  if (type >= 5) {
    const int el = third.wi(GsecRec::ELEM_INT);
    std::array<float, 3> d = {static_cast<float>(search[0]), static_cast<float>(search[1]),
                              static_cast<float>(search[2])};
    ELMPLV(rse, el, d, ty, face, nn, nodes);
    // The caller's array has room for three points.
    nn = std::min(nn, 3);
    for (int i = 0; i < nn; ++i) e[i] = mul(cf, of(fe.node(se, nodes[static_cast<std::size_t>(i)])));
    return nn;
  }
  // Kept within the range of the record so that the index of the last element below stays inside
  // the list.
  const int n = std::clamp(third.wi(GsecRec::NELEM), 1, GsecRec::MAX_ELEMS);
  const int el = r.face == 1 ? third.wi(GsecRec::ELEM_INT) : third.wi(GsecRec::ELEM_INT + n - 1);
  // FACE=1 looks against the normal from the first element; other values look along the normal
  // from the last one.
  const V3d line = sub(c3, c2), normal = r.face == 1 ? mul(-1.0, n3) : n3;
  std::array<float, 3> dl = {static_cast<float>(line[0]), static_cast<float>(line[1]), static_cast<float>(line[2])};
  std::array<float, 3> dn = {static_cast<float>(normal[0]), static_cast<float>(normal[1]), static_cast<float>(normal[2])};
  int face_line = 0, face_normal = 0;
  // Only the two face numbers matter here. The second call overwrites the nodes of the first, and
  // neither set is used further.
  ELMPLV(rse, el, dl, ty, face_line, nn, nodes);
  ELMPLV(rse, el, dn, ty, face_normal, nn, nodes);
  std::array<int, 8> pos{};
  // Both faces go into one number, the normal's face in the tens: faces 3 and 5 give 35. ELMPLN
  // turns it into the positions of the edge nodes in the element.
  int code = 10 * face_normal + face_line, count = 0;
  ELMPLN(3, ty, code, count, pos);
  int t = 0, nnod = 0;
  std::array<int, 20> all{};
  std::array<float, 60> xyz{};
  fe.nodes(se, el, t, nnod, all, xyz);
  count = std::min(count, 3);
  for (int i = 0; i < count; ++i) {
    // Held between 1 and the number of nodes, then made zero-based, so the coordinate index stays
    // inside xyz.
    const int p = std::clamp(pos[static_cast<std::size_t>(i)], 1, std::max(nnod, 1)) - 1;
    e[i] = mul(cf, of(&xyz[static_cast<std::size_t>(3 * p)]));
  }
  return count;
}

}  // namespace

// Lays a curve through the three reference points, finds the parameter t where it meets the given
// location, and turns t into weights. For FACE, olc().gsec must hold basic section 3 on entry, as
// SHEXT_CRE leaves it.
void SHEXT_GEO(int index, const float cin[3][3], const float nin[3][3], std::string_view part, int f, int h,
               float w[3]) {
  const ShextRecord& r = g_table(index);
  Line ln;
  for (int j = 0; j < 3; ++j) {
    ln.c[j] = of(cin[j]);
    ln.nn[j] = of(nin[j]);
  }
  double l21 = 0, l32 = 0, l31 = 0;
  const V3d e21 = shext_unit(sub(ln.c[1], ln.c[0]), l21), e32 = shext_unit(sub(ln.c[2], ln.c[1]), l32),
           e31 = shext_unit(sub(ln.c[2], ln.c[0]), l31);
  // Cosine of the angle at C1 between the chords to C2 and C3. The limits here and in the next
  // line keep rounding from giving a negative number under the root.
  const double c = std::min(dot(e31, e21), 1.0);
  const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
  V3d search = e31;
  // Below this sine the points count as lying on a straight line: chords serve as arc lengths, and
  // the divisions by s are avoided.
  if (s >= 0.001) {
    // hh is the signed distance from the chord C1-C3 to the centre of the circle through the three
    // points, and radius follows by Pythagoras. For (0,0), (1,0), (1,1), hh is 0, radius is 0.7071
    // and both arcs are 1.1107, a quarter of the circle each.
    const double hh = dot(e21, e32) * l32 / (2.0 * s);
    const double radius = std::sqrt(l31 * l31 / 4.0 + hh * hh);
    ln.a21 = 2.0 * radius * std::asin(std::min(1.0, l21 / (2.0 * radius)));
    ln.a32 = 2.0 * radius * std::asin(std::min(1.0, l32 / (2.0 * radius)));
    // The tangent at C3: the chord direction turned away from C2's side by half the arc.
    const V3d across = mul(1.0 / s, sub(e21, mul(c, e31)));
    search = sub(mul(hh / radius, e31), mul(l31 / (2.0 * radius), across));
  } else {
    ln.a21 = l21;
    ln.a32 = l32;
  }
  ln.a31 = ln.a21 + ln.a32;
  constexpr double kTol = 0.001;
  constexpr int kCorrections = 10;
  double t = 0.0;
  V3d x, dx, nt;
  // Evaluates the curve at t, then lets step either accept it or correct t. The result of the
  // tenth correction is still tested before the run stops, so there are at most eleven
  // evaluations.
  auto iterate = [&](auto&& step, std::string_view method) {
    for (int corrections = 0;; ++corrections) {
      ln.at(t, x, dx, nt);
      if (step()) return;
      if (corrections == kCorrections) no_convergence(method, part, f, h);
    }
  };
  switch (r.method) {
    case 2:
      // The distance is used directly as arc length beyond C3, without iteration.
      t = r.dist;
      break;
    case 4: {
      const V3d xp = of(r.xp), xa = of(r.xa);
      iterate([&] {
        // Newton's method on the distance from the plane. XA is not scaled to unit length, so the
        // tolerance applies to the distance times the length of XA.
        const double g = dot(sub(x, xp), xa);
        if (std::fabs(g) < kTol) return true;
        t -= g / dot(dx, xa);
        return false;
      }, "    PLANE option, iteration failed ");
      break;
    }
    case 5:
    case 6: {
      const bool cylinder = r.method == 5;
      double len = 0;
      // Used for the cylinder only; the sphere branch never reads it.
      const V3d axis = shext_unit(of(r.xa), len);
      const V3d centre = of(cylinder ? r.xc : r.xs);
      const double ra = r.ra;
      iterate([&] {
        V3d v = sub(x, centre);
        // Taking out the part along the axis leaves the radial vector, so the same equation serves
        // cylinder and sphere.
        if (cylinder) v = sub(v, mul(dot(v, axis), axis));
        // The difference of squares has the derivative 2 dot(dx, v), hence the 0.5 in the
        // correction. The root in the test makes it strict: with a radius of 10, g must be under
        // 1e-6, about 5e-8 in distance.
        const double g = dot(v, v) - ra * ra;
        if (std::sqrt(std::fabs(g)) < kTol) return true;
        t -= 0.5 * g / dot(dx, v);
        return false;
      }, cylinder ? "    CYLIN option, iteration failed   " : "    SPHERE option, iteration failed  ");
      break;
    }
    case 3: {
      V3d e[3];
      const int ne = face_edge(r, olc().gsec, search, ln.c[1], ln.c[2], ln.nn[2], e);
      double u = 0.5;
      // Point and derivative on the element edge, with u from -1 at the first node to 1 at the
      // last. Three nodes give a parabola through the middle node at u = 0; two give a straight
      // line.
      auto q = [&](double uu, V3d& p, V3d& dp) {
        if (ne >= 3) {
          p = add(add(e[1], mul(uu / 2.0, sub(e[2], e[0]))), mul(uu * uu / 2.0, add(sub(e[0], mul(2.0, e[1])), e[2])));
          dp = add(mul(0.5, sub(e[2], e[0])), mul(uu, add(sub(e[0], mul(2.0, e[1])), e[2])));
        } else {
          p = add(mul(0.5, add(e[0], e[1])), mul(uu / 2.0, sub(e[1], e[0])));
          dp = mul(0.5, sub(e[1], e[0]));
        }
      };
      iterate([&] {
        V3d p, dp;
        q(u, p, dp);
        double len = 0;
        // Direction across the curve within the shell surface. Each pass moves u so that the gap
        // closes in this direction, and t so that it closes along the curve.
        const V3d kk = shext_unit(cross(nt, dx), len);
        const V3d gap = sub(p, x);
        const double g = dot(dx, gap);
        // Only the part of the gap along the curve is tested, since t alone decides the weights.
        if (std::fabs(g) < kTol) return true;
        u -= dot(kk, gap) / dot(kk, dp);
        t += g;
        return false;
      }, "    FACE option, iteration failed ");
      break;
    }
    default:
      break;
  }
  double wt[3], d[3];
  ln.weights(t, wt, d);
  w[0] = static_cast<float>(wt[0]);
  w[1] = static_cast<float>(wt[1]);
  // Formed from the two rounded values instead of from wt[2], so that the three floats still add
  // up to 1 after the conversion.
  w[2] = 1.0f - w[0] - w[1];
}

}  // namespace ktr
