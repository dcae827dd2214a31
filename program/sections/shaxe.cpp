// SHAXE: the reader, the look-up of the statement that covers a section and the axes.
#include "program/sections/shaxe.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/common/part_tab.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/sections/section_items.h"
#include "program/run/run_state.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

// Stores the axis statements and works out the three axes of a section from the one that covers
// it. SHAXE_DMA checks a statement and appends it. A builder then names its section with
// shaxe_section and calls SHAXE_AXES, which finds the statement through SHAXE_RET and builds axis
// 3 first, then axis 1 square to it, then axis 2 from both. The section travels through g_cur and
// not through arguments, so shaxe_section must come before either of the other two.
StatTable<ShaxeRec> g_shaxe_table("SHAXE_DMA");

// The section the look-up and the error texts refer to; it stays in force until the next
// shaxe_section call.
struct Current {
  Text<8> part;
  int f = 0, h = 0, set = -1;
} g_cur;

// The same four lines stand near the end of kShaxeHelp; change both together.
constexpr std::string_view kTemplates[] = {
    "SHAXE X1= X2= X3= PA= FS= HS=      ! case 1",
    "SHAXE XP= XA= SY= AL= PA= FS= HS=  ! case 2",
    "SHAXE XC= XA= SY= AL= PA= FS= HS=  ! case 3",
    "SHAXE X1= X2= X3= SS=              ! case 1 SESET",
};

constexpr std::string_view kShaxeHelp[] = {
    "",
    " SHAXE data statement syntax :",
    "   Purpose : define data for creation of 123-axes",
    "",
    "   case 1 : constant axes",
    "   X1=x1,y1,z1    : xyz components of the 1-axis",
    "   X2=x2,y2,z2    : xyz components of the 2-axis",
    "   X3=x3,y3,z3    : xyz components of the 3-axis",
    "   example : SHAXE PA=A1 X1=1.,0.,0. X2=0.,1.,0. X3=0.,0.,-1. FS=1-10",
    "   suitable where the axes do not depend on the section location",
    "",
    "   case 2 : the 3-axis points towards a point P",
    "   XP=x,y,z       : the point P",
    "   XA=x,y,z       : the A-vector, the 1-axis is approximately parallel to it",
    "   SY=R           : right-hand system                                 [default]",
    "   SY=L           : left-hand system",
    "   AL=alfa        : rotates the 1-axis alfa degrees towards the 2-axis :",
    "                    new x1 = cosine(a) x1 + sine(a) x2",
    "                    new x2 = cosine(a) x2 - sine(a) x1",
    "   suitable for cylinder walls",
    "   example : SHAXE PA=W1 XP=0.,0.,0. XA=0.,0.,1. AL=-90.",
    "",
    "   case 3 : polar system given by a point C and a direction vector A",
    "   XC=x,y,z       : the point C",
    "   XA=x,y,z       : the direction vector A",
    "                    1-axis radial, 2-axis tangential,",
    "                    3-axis normal to the shell with the direction of A",
    "   SY=, AL=       : as for case 2",
    "   suitable for circular plates and domes with radial and hoop reinforcement",
    "   example : SHAXE PA=D1 XC=0.,0.,0. XA=0.,0.,1.",
    "",
    "   current area, every section needs exactly one SHAXE statement :",
    "   PA=pa          : structural part                                   [all]",
    "   FS=i1-i2       : F-section range                                   [all]",
    "   HS=j1-j2       : H-section range                                   [all]",
    "   SS=i           : shell set id of SESET",
    "",
    "   Template lines :",
    "   SHAXE X1= X2= X3= PA= FS= HS=      ! case 1",
    "   SHAXE XP= XA= SY= AL= PA= FS= HS=  ! case 2",
    "   SHAXE XC= XA= SY= AL= PA= FS= HS=  ! case 3",
    "   SHAXE X1= X2= X3= SS=              ! case 1 SESET",
    "",
    "   Help text :",
    "   SHAXE ?        : print the template lines for the SHAXE data statement",
    "   SHAXE ??       : print HELP text lines for the SHAXE data statement",
    "",
    "",
};
static_assert(std::size(kShaxeHelp) == 48);

[[noreturn]] void bad(const Item& it) { reader::syntax_stop(" ERROR in SHAXE data statement syntax for item :", it); }

// Bridges the std::array of triple_item to the plain arrays of ShaxeRec; v is left as it was when
// the value does not read.
bool triple(const Item& it, float v[3]) {
  std::array<float, 3> r{};
  if (!secread::triple_item(it, r)) return false;
  for (int k = 0; k < 3; ++k) v[k] = r[static_cast<std::size_t>(k)];
  return true;
}

// An exact test, meant for vectors that were never given and still hold their initial zeros.
bool zero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }
float shaxe_dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The statement's items joined by blanks.
std::string items_line(int count, const Items& items) {
  std::string s;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) s += ' ';
    s += items(k).view();
  }
  return s;
}

std::string section_line() {
  return (plat::Line() << plat::A("     Part : ") << plat::A(g_cur.part.raw(), 8) << plat::A("  FS=")
                       << plat::I(4, g_cur.f) << plat::A("  HS=") << plat::I(4, g_cur.h))
      .str();
}

std::string free_ints(std::string_view a, int f, std::string_view b, int h) {
  std::string s(a);
  plat::put_list_int(s, f);
  s += b;
  plat::put_list_int(s, h);
  return s;
}

}  // namespace

StatTable<ShaxeRec>& SHAXE_SETS() { return g_shaxe_table; }

void shaxe_section(std::string_view part, int f, int h, int set) {
  // Cut to the eight characters that Text<8> holds.
  g_cur.part = part.substr(0, std::min<std::size_t>(part.size(), 8));
  g_cur.f = f;
  g_cur.h = h;
  g_cur.set = set;
}

KTR_READER(SHAXE_DMA) {
  ShaxeRec r;
  // Item 1 is not parsed, but items_line puts it into the echoed statement.
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // Returns before the append, so a control item adds no record.
    if (secread::templates_control_item(it, [] { g_shaxe_table.ini(); }, kShaxeHelp, kTemplates)) return;
    if (it.starts_with("PA=")) {
      r.part = reader::part_of(it);
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      std::array<Range, 1> g{};
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, g, st);
      if (st < 0) bad(it);
      // The pair points into the record itself, so sections_ascending below works on the stored
      // bounds.
      std::int32_t* pair = it[0] == 'F' ? r.fs : r.hs;
      pair[0] = g[0].from;
      pair[1] = g[0].to;
      reader::sections_ascending(pair[0], pair[1]);
    } else if (it.starts_with("SS=")) {
      if (!reader::first_number(it, r.ss)) bad(it);
    } else if (it.starts_with("FA=")) {
      if (!reader::first_number(it, r.fa)) bad(it);
    } else if (it.starts_with("AL=")) {
      std::array<float, 1> a{};
      int n = 1, st = 0;
      ITEM_REALS(it.raw(), n, a, st);
      if (st < 0) bad(it);
      r.al = a[0];
    } else if (it.starts_with("X1=") || it.starts_with("X2=") || it.starts_with("X3=")) {
      // The second character picks the axis, as in X2=.
      float* v = it[1] == '1' ? r.x1 : it[1] == '2' ? r.x2 : r.x3;
      if (!triple(it, v)) bad(it);
      float len = 0.0f;
      // Stored at unit length, which makes the products in the orthogonality check below cosines,
      // whatever lengths were typed.
      VEC_NORM(v, len);
      r.kind = 1;
    } else if (it.starts_with("XP=")) {
      if (!triple(it, r.xp)) bad(it);
      r.kind = 2;
    } else if (it.starts_with("XA=")) {
      // Leaves kind alone because cases 2 and 3 share XA=. A statement with XA= but neither XP=
      // nor XC= keeps kind 0 and stops below.
      if (!triple(it, r.xa)) bad(it);
    } else if (it.starts_with("XC=")) {
      if (!triple(it, r.xc)) bad(it);
      r.kind = 3;
    } else if (it.starts_with("SY=")) {
      if (it == "SY=R") r.hand = 0;
      if (it == "SY=L") r.hand = 1;
    } else {
      bad(it);
    }
  }
  MessBuf& mb = mess_buf();
  const std::string line = items_line(count, items);
  if (r.kind == 0) {
    mb.set(2, " ***ERROR : SHAXE statement not complete in input file:");
    mb.set(3, line);
    ERROR_STOP(3);
  }
  if (r.kind == 1) {
    // An axis that was not given is still zero, so case 1 needs all three. The last zero axis is
    // the one named: with X1= and X3= both missing the message says axis 3.
    int axis = 0;
    if (zero(r.x1)) axis = 1;
    if (zero(r.x2)) axis = 2;
    if (zero(r.x3)) axis = 3;
    if (axis > 0) {
      mb.set(2, " ***ERROR : SHAXE statement not correct");
      mb.set(3, "    axis " + std::to_string(axis) + " appears to be zero ");
      mb.set(4, "    please check the SHAXE statement: ");
      mb.set(5, line);
      ERROR_STOP(5);
    }
    const float e12 = std::fabs(shaxe_dot(r.x1, r.x2)), e13 = std::fabs(shaxe_dot(r.x1, r.x3)), e23 = std::fabs(shaxe_dot(r.x2, r.x3));
    std::string pair;
    float err = 0.0f;
    // The limit 0.001 is a cosine, about 0.06 degrees off square. X1=1,0.01,0 with X2=0,1,0 gives
    // about 0.01 and the warning. When several pairs fail, the last one tested is reported.
    if (e12 > 0.001f) pair = "X1 and X2", err = e12;
    if (e13 > 0.001f) pair = "X1 and X3", err = e13;
    if (e23 > 0.001f) pair = "X2 and X3", err = e23;
    if (!pair.empty()) {
      std::string l = " " + pair + " are not orthogonal: error=";
      plat::put_list_real(l, err);
      mb.set(1, " **Warning : SHAXE statement is not correct");
      mb.set(2, l);
      mb.set(3, "    please check the SHAXE statement: ");
      mb.set(4, line);
      MESS_PRI(4);
      // Only a warning, and the record is still stored: SHAXE_AXES squares axis 1 to axis 3 and
      // takes axis 2 from their cross product.
      run_info().warnings += 1;
    }
  } else if (zero(r.xa)) {
    // Cases 2 and 3 both build their axes from XA, so a zero vector stops here.
    mb.set(2, " ***ERROR : SHAXE statement not correct");
    mb.set(3, "\t  Definition of XA-axis is not given or is incorrect: ");
    mb.set(4, line);
    ERROR_STOP(4);
  }
  g_shaxe_table.append(r);
}

void SHAXE_RET(int& index) {
  index = 0;
  const int n = g_shaxe_table.count();
  int found = 0;
  // With a single statement and a single part only the part name is compared; the section ranges
  // and SS= are not consulted.
  if (n == 1 && PART_TAB().size() == 1) {
    const ShaxeRec& r = g_shaxe_table(1);
    if (r.part.is_blank() || r.part == g_cur.part) index = found = 1;
  } else {
    for (int k = 1; k <= n; ++k) {
      const ShaxeRec& r = g_shaxe_table(k);
      // With SS= the set number alone decides and PA=, FS= and HS= of the statement are not looked
      // at. The number is compared with the one the section carries; membership is not worked out
      // here.
      const bool match = r.ss >= 1 ? r.ss == g_cur.set
                                   : reader::location_contains(r.part.raw(), r.fs[0], r.fs[1], r.hs[0],
                                                               r.hs[1], g_cur.part.raw(), g_cur.f, g_cur.h);
      // Goes on counting after the first match, so that a second statement covering the section is
      // noticed.
      if (match && ++found == 1) index = k;
    }
  }
  if (found == 1) return;
  MessBuf& mb = mess_buf();
  mb.set(2, found == 0 ? " ***ERROR: SHAXE statement were not found for this section: "
                       : " ***ERROR: more than one SHAXE statements were found for this section: ");
  mb.set(3, section_line());
  // The run has to end here, because SHAXE_AXES uses index in the table at once and 0 is no
  // position.
  ERROR_STOP(3);
}

void SHAXE_AXES(const float c[3], float a1[3], float a2[3], float a3[3], float& sign, const float n[3]) {
  int index = 0;
  SHAXE_RET(index);
  const ShaxeRec& r = g_shaxe_table(index);
  MessBuf& mb = mess_buf();
  // A copy, so the stored XA keeps the values of the statement.
  float a[3] = {r.xa[0], r.xa[1], r.xa[2]}, len = 0.0f;
  VEC_NORM(a, len);
  // Case 1 does not use XA, so its length counts only for the other two.
  if (r.kind != 1 && len == 0.0f) {
    mb.set(2, " ***ERROR in SHAXE statement  found for : ");
    mb.set(3, free_ints("    F-sect = ", g_cur.f, "  H-sect = ", g_cur.h));
    mb.set(4, "    A-vector = 0. ! ");
    ERROR_STOP(4);
  }
  // Axis 3.
  if (r.kind == 1) {
    for (int k = 0; k < 3; ++k) a3[k] = r.x3[k];
    // Constant axes are not turned to suit the element; sign alone reports that axis 3 runs
    // against the normal.
    if (shaxe_dot(r.x3, n) < 0.0f) sign = -1.0f;
  } else {
    for (int k = 0; k < 3; ++k) a3[k] = n[k];
    float to_p[3] = {r.xp[0] - c[0], r.xp[1] - c[1], r.xp[2] - c[2]};
    // Case 2 looks towards P, case 3 along A. For a cylinder wall with P at the origin, c =
    // (5,0,0) and n = (1,0,0), side is -5, so axis 3 becomes (-1,0,0) and sign -1.
    const float side = r.kind == 2 ? shaxe_dot(to_p, n) : shaxe_dot(a, n);
    if (side < 0.0f) {
      for (int k = 0; k < 3; ++k) a3[k] = -a3[k];
      sign = -1.0f;
    }
  }
  // The projection for axis 1 below holds only for a unit axis 3.
  VEC_NORM(a3, len);
  // Axis 1.
  if (r.kind == 3) {
    // v runs from C to the section, w is square to v and A, and a3 x w points outwards again. With
    // C at the origin, A = a3 = (0,0,1) and c = (2,0,0): v = (1,0,0), w = (0,-1,0), axis 1 =
    // (1,0,0).
    float v[3] = {c[0] - r.xc[0], c[1] - r.xc[1], c[2] - r.xc[2]}, w[3];
    VEC_NORM(v, len);
    VEC_CROSS(v, a, w, len);
    VEC_CROSS(a3, w, a1, len);
    // A reference point on the centre line has no radial direction.
    if (len == 0.0f) {
      mb.set(2, " ***ERROR in SHAXE statement  found for : ");
      mb.set(3, "    Part = " + std::string(g_cur.part.raw()) + free_ints("  F-sect = ", g_cur.f, "  H-sect = ", g_cur.h));
      mb.set(4, "    the section lies on the centre line of the polar axes (XC=, XA=): no radial 1-axis ! ");
      ERROR_STOP(4);
    }
  } else {
    const float* x = r.kind == 1 ? r.x1 : a;
    // Takes out the part of x along axis 3, which leaves its direction in the shell plane: x =
    // (0.6,0,0.8) with a3 = (0,0,1) has p = 0.8 and leaves (0.6,0,0), at unit length (1,0,0).
    const float p = shaxe_dot(x, a3);
    for (int k = 0; k < 3; ++k) a1[k] = x[k] - p * a3[k];
    VEC_NORM(a1, len);
  }
  // Axis 2.
  if (r.kind == 1) {
    float cc[3];
    VEC_CROSS(a3, a1, cc, len);
    // X2 only settles the side of axis 2, so constant axes may be left-handed. X1=1,0,0 X2=0,1,0
    // X3=0,0,-1 gives cc = (0,-1,0) and s = -1, hence axis 2 = (0,1,0).
    const float s = shaxe_dot(r.x2, cc) > 0.0f ? 1.0f : -1.0f;
    for (int k = 0; k < 3; ++k) a2[k] = s * cc[k];
    // SY= and AL= therefore have no effect on case 1.
    return;
  }
  if (r.hand == 0)
    VEC_CROSS(a3, a1, a2, len);
  else
    VEC_CROSS(a1, a3, a2, len);
  // Comes after the choice of hand, so a positive angle turns axis 1 towards axis 2 in either
  // system.
  if (r.al != 0.0f) {
    const float alpha = r.al * 0.017453292f, co = std::cos(alpha), si = std::sin(alpha);
    for (int k = 0; k < 3; ++k) {
      // Both old components are needed for both new ones, so they are saved first. At AL=-90 axis
      // 1 becomes minus the old axis 2, and axis 2 the old axis 1.
      const float b1 = a1[k], b2 = a2[k];
      a1[k] = co * b1 + si * b2;
      a2[k] = co * b2 - si * b1;
    }
  }
}

}  // namespace ktr
