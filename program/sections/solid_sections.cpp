// SHSEC_SOL: the section through a stack of solid elements or prisms.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/edit.h"
#include "program/common/design_parameters.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/shape_functions.h"
#include "program/run/vector_utils.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"
#include "program/sections/section_util.h"
#include "program/sections/shaxe.h"

namespace ktr {

using namespace secgen;

namespace {

// Room for eight nodes: xyz packs x, y and z of each node one after the other, and only the first
// n triples count.
struct Plane {
  int n = 0;
  float xyz[24] = {};
};

std::string where(std::string_view head, const GsecRec& r) {
  return (plat::Line() << plat::A(head) << plat::A(r.part(), 8) << plat::I(6, r.wi(GsecRec::FSEC))
                       << plat::I(6, r.wi(GsecRec::HSEC)))
      .str();
}

// Does not return, so the code after a failed intersect can rely on its results being set.
[[noreturn]] void surint_stop(std::string_view first, std::string_view head, const GsecRec& r) {
  MessBuf& mb = mess_buf();
  mb.set(2, first);
  mb.set(3, where(head, r));
  ERROR_STOP(3);
}

// The plane of node positions pos (1-based) of an element's coordinates.
void plane_of(Plane& p, const std::array<float, 60>& xyz, int nnod, const int* pos, int n, float cf) {
  p.n = n;
  for (int i = 0; i < n; ++i) {
    // Position 5 reads xyz[12] to xyz[14]. The clamp moves a position outside 1 to nnod to the
    // nearest end of that range, so the index stays inside the array.
    const int q = std::clamp(pos[i], 1, std::max(nnod, 1)) - 1;
    for (int k = 0; k < 3; ++k) p.xyz[3 * i + k] = cf * xyz[static_cast<std::size_t>(3 * q + k)];
  }
}

// Only a negative status from SURINT counts as failure; zero and positive values are both
// accepted.
bool intersect(const Plane& p, const V3& at, const V3& dir, float& t, V3& x, V3& normal) {
  int st = 0;
  SURINT(p.n, p.xyz, at.data(), dir.data(), t, x.data(), normal.data(), st);
  return st >= 0;
}

}  // namespace

// Rounds down, except that a quotient within the tolerance of a whole number takes that number.
// For 30 layers the tolerance is 0.003, so 9.9999 gives 10 while 9.9 gives 9.
int solid_slice_count(float h, float thick, int layers) {
  // The planes come from single-precision coordinates: the quotient of a share that is a whole
  // number of slices lies a few units of its last place off, below it as often as above.
  const double q = double(h) * double(layers) / double(thick);
  const double whole = std::nearbyint(q);
  const double tolerance = std::max(1.0e-9, 1.0e-4 * double(layers));
  const double taken = std::fabs(q - whole) <= tolerance ? whole : std::floor(q);
  // Written as a negation so that NaN, as from 0/0, gives 0 as well.
  if (!(taken >= 0.0)) return 0;
  // Converting a double beyond the int range is undefined, so huge and infinite quotients end at
  // INT32_MAX.
  return taken >= double(INT32_MAX) ? INT32_MAX : static_cast<int>(taken);
}

// A row of the group names the element in g[0] and g[1], its lower and upper faces in g[3] and
// g[4] (not read for type 4) and the input for its stress-point pair in g[5]. Rows must follow the
// stacking order, because neighbours share a plane.
void SHSEC_SOL(int type, int n, std::span<const ChainRow> group, GsecRec& r) {
  MessBuf& mb = mess_buf();
  if (type < 1 || type > 4) {
    mb.set(2, " ***ERROR found in routine SHSEC_SOL ");
    mb.set(3, free_int("   element type out of range ", type));
    mb.set(4, "   please contact program responsible ");
    ERROR_STOP(4);
  }
  SectionFe& fe = section_fe();
  // The local arrays hold MAX_ELEMS elements, so n is cut to that and to the rows present. The
  // group needs at least one row.
  n = std::clamp(n, 1, std::min<int>(GsecRec::MAX_ELEMS, static_cast<int>(group.size())));
  const float cf = 0.001f * fe.length_factor();

  // Planes: the lower and upper plane of every element.
  Plane planes[GsecRec::MAX_ELEMS + 1];
  V3 pa[GsecRec::MAX_ELEMS], pb[GsecRec::MAX_ELEMS];
  int ia[GsecRec::MAX_ELEMS], ib[GsecRec::MAX_ELEMS];
  std::array<int, 20> nodes{};
  std::array<float, 60> xyz{};
  static std::vector<float> spx, spa;
  V3 csum{0, 0, 0};
  float lsum = 0.0f;
  // An n-element stack has n + 1 planes. Plane k + 1 is written as the upper plane of element k
  // and then overwritten as the lower plane of element k + 1; only planes[n] stays an upper one.
  for (int k = 0; k < n; ++k) {
    const ChainRow& g = group[static_cast<std::size_t>(k)];
    const int se = g[0], iel = g[1];
    int ty = 0, nnod = 0;
    fe.nodes(se, iel, ty, nnod, nodes, xyz);
    if (type == 4) {
      // Type 4 has fixed plane positions, six nodes each; positions 7 to 9 belong to neither
      // plane.
      static constexpr int kLower[6] = {1, 2, 3, 4, 5, 6}, kUpper[6] = {10, 11, 12, 13, 14, 15};
      plane_of(planes[k], xyz, nnod, kLower, 6, cf);
      plane_of(planes[k + 1], xyz, nnod, kUpper, 6, cf);
    } else {
      for (int side = 0; side < 2; ++side) {
        int face = g[static_cast<std::size_t>(3 + side)], count = 0;
        std::array<int, 8> pos{};
        ELMPLN(1, type, face, count, pos);
        plane_of(planes[k + side], xyz, nnod, pos.data(), count, cf);
      }
    }
    // The stress-point pair through the element's thickness.
    int nsp = 0, nax = 0;
    fe.stress_points(se, iel, nsp, nax, spx, spa);
    check_points("SHSEC_SOL", r, se, iel, nsp, nax, spx, spa);
    std::array<int, 4> patch = {g[5], 0, 0, 0};
    int a = 0, b = 0;
    ELMSTP(2, type, a, b, patch);
    if (a < 1 || a > nsp || b < 1 || b > nsp)
      fe_stop("SHSEC_SOL", "stress point of the pair outside the element's points :", a < 1 || a > nsp ? a : b,
              se, iel, r);
    ia[k] = a;
    ib[k] = b;
    pa[k] = point(spx, a, cf);
    pb[k] = point(spx, b, cf);
    const float len = norm(sub(pb[k], pa[k]));
    // Weights each pair's midpoint by the pair's length: lengths 1 and 3 with midpoints at 0 and 4
    // put the reference point at 3.
    csum = add(csum, mul(len, mul(0.5f, add(pa[k], pb[k]))));
    lsum += len;
  }
  // With all pairs of zero length there is nothing to divide by, and the first pair's midpoint
  // serves.
  V3 c = lsum > 0.0f ? mul(1.0f / lsum, csum) : mul(0.5f, add(pa[0], pb[0]));

  // Axes: a SHAXE statement covers every solid section.
  shaxe_for(r);
  int index = 0;
  SHAXE_RET(index);
  const ShaxeRec& sx = SHAXE_SETS()(index);
  V3 a1{}, a2{}, a3{};
  if (sx.kind == 1) {
    a1 = {sx.x1[0], sx.x1[1], sx.x1[2]};
    a2 = {sx.x2[0], sx.x2[1], sx.x2[2]};
    a3 = {sx.x3[0], sx.x3[1], sx.x3[2]};
  } else {
    // The reference direction only decides which way the end normals point; it does not become
    // axis 3 itself.
    const V3 ref = sx.kind == 2 ? unit(sub({sx.xp[0], sx.xp[1], sx.xp[2]}, c)) : unit({sx.xa[0], sx.xa[1], sx.xa[2]});
    V3 ends[2];
    for (int e = 0; e < 2; ++e) {
      const int k = e == 0 ? 0 : n - 1;
      float t = 0.0f;
      V3 x{}, nn{};
      const V3 mid = mul(0.5f, add(pa[k], pb[k])), dir = unit(sub(pb[k], pa[k]));
      if (!intersect(planes[e == 0 ? 0 : n], mid, dir, t, x, nn))
        surint_stop(e == 0 ? "    SURINT called from SHSEC_SOL, first plane " : "    SURINT called from SHSEC_SOL, last plane ",
                    "    Part, FS, HS = ", r);
      // Both normals must point to the side of ref, or opposite ones would cancel in the mean that
      // forms axis 3.
      if (dot(nn, ref) < 0.0f) nn = mul(-1.0f, nn);
      ends[e] = unit(nn);
    }
    a3 = unit(mul(0.5f, add(ends[0], ends[1])));
  }

  // Through-thickness coordinates of the planes along axis 3 through the reference point.
  float t[GsecRec::MAX_ELEMS + 1];
  V3 normal[GsecRec::MAX_ELEMS + 1];
  for (int k = 0; k <= n; ++k) {
    V3 x{};
    if (!intersect(planes[k], c, a3, t[k], x, normal[k]))
      surint_stop("    SURINT called from SHSEC_SOL ", "    Part, F- and H-section : ", r);
  }
  // Centres the stack: outer planes at -0.2 and 0.4 give a shift of 0.1 and become -0.3 and 0.3.
  // The reference point has to move by the same shift, or the coordinates would no longer be
  // measured from it.
  const float shift = 0.5f * (t[0] + t[n]);
  for (int k = 0; k <= n; ++k) t[k] -= shift;
  c = add(c, mul(shift, a3));
  const bool upward = t[n] > t[0];
  for (int k = 0; k < n; ++k) {
    // The smaller coordinate of an element goes first, also when the stack runs against axis 3; t
    // itself keeps the stacking order.
    r.set_wf(55 + 2 * k, upward ? t[k] : t[k + 1]);
    r.set_wf(56 + 2 * k, upward ? t[k + 1] : t[k]);
  }

  // In-plane axes of cases 2 and 3, as SHAXE_AXES makes them without its side test.
  if (sx.kind != 1) {
    const V3 av = unit({sx.xa[0], sx.xa[1], sx.xa[2]});
    if (sx.kind == 2) {
      a1 = unit(sub(av, mul(dot(av, a3), a3)));
    } else {
      const V3 v = unit(sub(c, {sx.xc[0], sx.xc[1], sx.xc[2]}));
      // With v along x and both av and a3 along z, the inner product points along -y and a1 along
      // +x, away from the centre line.
      a1 = cross_unit(a3, cross_unit(v, av));
      if (norm(a1) == 0.0f) {
        mb.set(2, " ***ERROR in SHAXE statement  found for : ");
        mb.set(3, section_text(r));
        mb.set(4, "    the section lies on the centre line of the polar axes (XC=, XA=): no radial 1-axis ! ");
        ERROR_STOP(4);
      }
    }
    a2 = sx.hand == 0 ? cross_unit(a3, a1) : cross_unit(a1, a3);
    if (sx.al != 0.0f) {
      float co = 0.0f, si = 0.0f;
      const int whole = static_cast<int>(sx.al);
      if (whole == 90 || whole == -90) {
        si = whole > 0 ? 1.0f : -1.0f;
      } else {
        const float alpha = sx.al * 0.017453292f;
        co = std::cos(alpha);
        si = std::sin(alpha);
      }
      // Copies are needed because a2 uses the unrotated a1. A turn of 90 degrees gives a1 = b2 and
      // a2 = -b1.
      const V3 b1 = a1, b2 = a2;
      a1 = add(mul(co, b1), mul(si, b2));
      a2 = sub(mul(co, b2), mul(si, b1));
    }
  }

  // Thickness and the inclinations of the outer faces.
  const float thick = t[0] >= 0.0f ? t[0] - t[n] : t[n] - t[0];
  // The negated test stops on a NaN thickness too.
  if (!(thick > 0.0f)) {
    const StopNote unit(lun_note("the stack no thickness along axis 3"));
    fe_stop("SHSEC_SOL", "stack without thickness along axis 3, elements :", n, group[0][0], group[0][1], r);
  }
  const V3& nl = t[0] >= 0.0f ? normal[n] : normal[0];
  const V3& nu = t[0] >= 0.0f ? normal[0] : normal[n];
  // Dividing by the component along axis 3 gives a slope that does not depend on the normal's
  // sign: (0.6, 0, 0.8) and its opposite both give 0.75.
  r.set_wf(1482, dot(nl, a1) / dot(nl, a3));
  r.set_wf(1483, dot(nl, a2) / dot(nl, a3));
  r.set_wf(1484, -dot(nu, a1) / dot(nu, a3));
  r.set_wf(1485, -dot(nu, a2) / dot(nu, a3));

  // Layer counts and each element's first layer (the layers of the elements before it).
  const int layers = DEPAR_BLOCK().word(DeparBlock::kNLay);
  int before = 0;
  for (int k = 0; k < n; ++k) {
    int count = layers;
    // The minimum of two can push the sum above layers: 10 layers over shares of 0.01 and 0.29
    // give 2 and 9. The running sum in before therefore uses the final counts.
    if (n > 1) count = std::max(2, solid_slice_count(std::fabs(t[k + 1] - t[k]), thick, layers));
    r.set_wi(35 + 2 * k, count);
    r.set_wi(36 + 2 * k, before);
    before += count;
  }

  // Entries: the pair of each element with the exact weights of a linear stress.
  const V3 axes[3] = {a1, a2, a3};
  float gij[9];
  const V3 cols[3] = {fe.map({1, 0, 0}), fe.map({0, 1, 0}), fe.map({0, 0, 1})};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) gij[3 * i + j] = dot(axes[i], cols[j]);
  for (int k = 0; k < n; ++k) {
    const ChainRow& g = group[static_cast<std::size_t>(k)];
    const float h = std::fabs(t[k + 1] - t[k]), zm = 0.5f * (t[k] + t[k + 1]);
    const float d = dot(sub(pb[k], pa[k]), a3);
    if (std::fabs(d) < 0.001f) {
      mb.set(2, where(" ***ERROR found in subr. SHSEC_SOL, part,FS,HS=  ", r));
      mb.set(3, "    probably wrong gauss point pair: program error! ");
      mb.set(4, "    please change input or contact program responsible ");
      ERROR_STOP(4);
    }
    // Force weight h/2 per point takes the pair as centred in the element. The moment weights
    // integrate -stress times z: for h = 0.2, d = 0.1, zm = 0 and stresses -1 and 1, wq is 0.00667
    // and the moment -0.0133.
    const float wq = h * h * h / (12.0f * d), w = 0.5f * h;
    const float wma = wq - zm * h / 2.0f, wmb = -zm * h / 2.0f - wq;
    // Here point b lies below point a along axis 3. Word 75 + k is negated in place, so it must
    // already hold its value.
    if (wq < 0.0f) {
      r.set_wi(75 + k, -r.wi(75 + k));
      r.set_wf(5, -1.0f);
    }
    // The point lower on axis 3 always takes the first entry of the pair.
    const bool a_first = wq > 0.0f;
    for (int q = 0; q < 2; ++q) {
      const bool is_a = (q == 0) == a_first;
      // Entry numbers start at 1: the element with k = 1 fills entries 3 and 4.
      const int w0 = gsec_entry(2 * k + 1 + q);
      r.set_wi(w0, g[0]);
      r.set_wi(w0 + 1, g[1]);
      r.set_wi(w0 + 2, is_a ? ia[k] : ib[k]);
      r.set_wf(w0 + 3, w);
      r.set_wf(w0 + 4, is_a ? wma : wmb);
      for (int m = 0; m < 9; ++m) {
        r.set_wf(w0 + 5 + m, gij[m]);
        r.set_wf(w0 + 14 + m, gij[m]);
      }
    }
  }

  r.set_wi(GsecRec::NPOINT, 2 * n);
  r.set_wi(GsecRec::NELEM, n);
  for (int k = 0; k < n; ++k) {
    const int iel = group[static_cast<std::size_t>(k)][1];
    r.set_wi(GsecRec::ELEM_INT + k, iel);
    r.set_wi(GsecRec::ELEM_EXT + k, fe.external(iel));
  }
  const std::array<double, 12> tr = fe.transformation();
  for (int k = 0; k < 12; ++k) r.set_wf(1486 + k, static_cast<float>(tr[static_cast<std::size_t>(k)]));
  r.set_wf(6, thick);
  r.set_wf(1481, thick);
  // By now c is the centred point, halfway between the outer planes along axis 3.
  put3(r, GsecRec::XYZ, c);
  put3(r, GsecRec::AXES, a1);
  put3(r, GsecRec::AXES + 3, a2);
  put3(r, GsecRec::AXES + 6, a3);
}

}  // namespace ktr
