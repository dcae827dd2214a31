// The fixed topology of the element types: ELMPLN (faces, opposite faces, common edges),
// ELMSTP (stress-point patches and edges) and ELMCE8 (centre and area of an 8-node face).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/feresults/elm_geometry.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

// A plane with n 0 fills an unused number so that later planes keep theirs: type 4 has real planes
// only at 5 and 6. Positions past n are zero, and opposite is a 1-based plane number within the
// same type. For triangular shells, which have no opposite edge, it names the next edge round: 1,
// 2, 3, then 1 again.
struct Plane {
  int n;
  std::array<int, 8> pos;
  int opposite;
};

// Plane tables of task 1 by type (index 0 unused); types 9 and 10 share those of 7 and 8.
const std::array<std::vector<Plane>, 9> kPlanes = {{
    {},
    {{4, {1, 2, 3, 4}, 2}, {4, {5, 6, 7, 8}, 1}, {4, {1, 2, 6, 5}, 4}, {4, {4, 3, 7, 8}, 3},
     {4, {1, 4, 8, 5}, 6}, {4, {2, 3, 7, 6}, 5}},
    {{3, {1, 2, 3}, 2}, {3, {4, 5, 6}, 1}, {4, {1, 2, 5, 4}, 4}, {2, {3, 6}, 3},
     {4, {2, 3, 6, 5}, 6}, {2, {1, 4}, 5}, {4, {1, 3, 6, 4}, 8}, {2, {2, 5}, 7}},
    {{8, {1, 3, 5, 7, 2, 4, 6, 8}, 2}, {8, {13, 15, 17, 19, 14, 16, 18, 20}, 1},
     {8, {1, 3, 15, 13, 2, 10, 14, 9}, 4}, {8, {7, 5, 17, 19, 6, 11, 18, 12}, 3},
     {8, {1, 7, 19, 13, 8, 12, 20, 9}, 6}, {8, {3, 5, 17, 15, 4, 11, 16, 10}, 5}},
    {{0, {}, 0}, {0, {}, 0}, {0, {}, 0}, {0, {}, 0}, {6, {1, 2, 3, 4, 5, 6}, 6}, {6, {10, 11, 12, 13, 14, 15}, 5},
     {0, {}, 0}, {0, {}, 0}},
    {{2, {1, 2}, 2}, {2, {3, 4}, 1}, {2, {1, 4}, 4}, {2, {2, 3}, 3}},
    {{2, {1, 2}, 2}, {2, {2, 3}, 3}, {2, {3, 1}, 1}},
    {{3, {1, 2, 3}, 2}, {3, {5, 6, 7}, 1}, {3, {7, 8, 1}, 4}, {3, {3, 4, 5}, 3}},
    {{3, {1, 4, 2}, 2}, {3, {2, 5, 3}, 3}, {3, {3, 6, 1}, 1}},
}};

// The result indexes kPlanes, kEdges and kEdgePlanes, which stop at 8, so a raw type of 9 or 10
// must pass through here first.
int table_of(int type) { return type == 9 ? 7 : type == 10 ? 8 : type; }

// The corner triples of the 20-node hexahedron, in pairs (1 with 2, 3 with 4, ...).
constexpr int kTriples[24][3] = {{1, 8, 9},    {3, 4, 10},   {1, 9, 2},    {7, 12, 6},   {1, 2, 8},    {13, 14, 20},
                                 {3, 2, 10},   {5, 6, 11},   {3, 4, 2},    {15, 16, 14}, {7, 12, 8},   {5, 11, 4},
                                 {7, 8, 6},    {19, 20, 18}, {5, 6, 4},    {17, 18, 16}, {13, 9, 20},  {15, 10, 16},
                                 {13, 14, 9},  {19, 18, 12}, {15, 10, 14}, {17, 11, 18}, {19, 20, 12}, {17, 16, 11}};

// Common edges of task 3: the pair a < b and its node positions.
struct Edge {
  int a, b, n;
  std::array<int, 3> pos;
};
// For types 2 and 4 the plane numbers here differ from those of kPlanes. In type 2, plane 4 here
// is the quadrilateral with positions 2, 3, 6, 5 (it meets plane 1 in edge 2-3), while plane 4 of
// kPlanes is the edge 3-6. A number obtained from task 1 or 2 therefore cannot be passed on to
// task 3 for these two types.
const std::array<std::vector<Edge>, 9> kEdges = {{
    {},
    {{1, 3, 2, {1, 2}}, {1, 4, 2, {3, 4}}, {1, 5, 2, {1, 4}}, {1, 6, 2, {2, 3}}, {2, 3, 2, {5, 6}}, {2, 4, 2, {7, 8}},
     {2, 5, 2, {5, 8}}, {2, 6, 2, {6, 7}}, {3, 5, 2, {1, 5}}, {3, 6, 2, {2, 6}}, {4, 5, 2, {4, 8}}, {4, 6, 2, {3, 7}}},
    {{1, 3, 2, {1, 2}}, {1, 4, 2, {2, 3}}, {1, 5, 2, {1, 3}}, {2, 3, 2, {4, 5}}, {2, 4, 2, {5, 6}}, {2, 5, 2, {4, 6}},
     {3, 4, 2, {2, 5}}, {3, 5, 2, {1, 4}}, {4, 5, 2, {3, 6}}},
    {{1, 3, 3, {1, 2, 3}},    {1, 4, 3, {5, 6, 7}},    {1, 5, 3, {1, 8, 7}},    {1, 6, 3, {3, 4, 5}},
     {2, 3, 3, {13, 14, 15}}, {2, 4, 3, {17, 18, 19}}, {2, 5, 3, {13, 20, 19}}, {2, 6, 3, {15, 16, 17}},
     {3, 5, 3, {1, 9, 13}},   {3, 6, 3, {3, 10, 15}},  {4, 5, 3, {7, 12, 19}},  {4, 6, 3, {5, 11, 17}}},
    {{1, 3, 3, {1, 2, 3}},   {1, 4, 3, {3, 4, 5}},   {1, 5, 3, {1, 6, 5}},   {2, 3, 3, {10, 11, 12}}, {2, 4, 3, {12, 13, 14}},
     {2, 5, 3, {10, 15, 14}}, {3, 4, 3, {3, 8, 12}}, {3, 5, 3, {1, 7, 10}}, {4, 5, 3, {5, 9, 14}}},
    {{1, 3, 1, {1}}, {1, 4, 1, {2}}, {2, 3, 1, {4}}, {2, 4, 1, {3}}},
    {{1, 2, 1, {2}}, {1, 3, 1, {1}}, {2, 3, 1, {3}}},
    {{1, 3, 1, {1}}, {1, 4, 1, {3}}, {2, 3, 1, {7}}, {2, 4, 1, {5}}},
    {{1, 2, 1, {2}}, {1, 3, 1, {1}}, {2, 3, 1, {3}}},
}};
// Planes of the task-3 numbering per table.
constexpr int kEdgePlanes[9] = {0, 6, 5, 6, 5, 4, 3, 4, 3};

[[noreturn]] void plane_range_stop(int ipla, int count) {
  stop_with_lines({"***ERROR detected in subr. ELMPLN : ", label_list("   plane No. (IPLA) out of range : ", ipla),
              label_list("   legal range : 1-", count), "   please contact program responsible  "});
}
[[noreturn]] void nnod_stop(int nnod, int legal) {
  stop_with_lines({"***ERROR detected in subr. ELMPLN : ", label_list("   number of nodes (NNOD) out of range  : ", nnod),
              label_list("   legal range : ", legal), "   please contact program responsible ! "});
}
[[noreturn]] void not_found_stop() {
  stop_with_lines({"***ERROR detected in subr. ELMPLN : ", "   element plane not found ", "   please contact program responsible ! "});
}

// The count must not exceed the number of rows kPlanes holds for the type, because ELMPLN indexes
// the table right after checking against it. Type 4 counts its unused planes too, so asking for
// one of them gives nnod 0 and zero positions instead of a stop.
int plane_count(int type) {
  switch (type) {
    case 1: case 3: return 6;
    case 2: case 4: return 8;
    case 5: case 7: case 9: return 4;
    default: return 3;
  }
}

// The sum does not depend on the order of the positions, so a caller may list a face starting at
// any node and in either direction. Where two planes of a type share a plain sum, the squares
// separate them.
long long key_of(const Plane& p, bool squares) {
  long long k = 0;
  for (int i = 0; i < p.n; ++i) k += squares ? static_cast<long long>(p.pos[i]) * p.pos[i] : p.pos[i];
  return k;
}

void answer(const Plane& p, int number, int& ipla, int& nnod, std::array<int, 8>& pos) {
  ipla = number;
  nnod = p.n;
  pos = p.pos;
}

// Finds the given plane by a sum over its positions instead of comparing them one by one, so the
// positions must really be those of one plane. The incoming ipla is not read. The choice between
// plain sum and squares per type has to keep the keys of that type's planes distinct; check this
// when a table changes.
void opposite_of(int type, int& ipla, int& nnod, std::array<int, 8>& pos) {
  const std::vector<Plane>& planes = kPlanes[static_cast<std::size_t>(table_of(type))];
  auto key = [&](bool squares) {
    long long k = 0;
    for (int i = 0; i < nnod; ++i) k += squares ? static_cast<long long>(pos[i]) * pos[i] : pos[i];
    return k;
  };
  // The plane whose key matches, and the answer: its opposite.
  auto by_key = [&](bool squares) {
    // The key is taken before answer() overwrites pos and nnod, which are input and output at
    // once.
    const long long k = key(squares);
    // Planes with n 0 are passed over: their opposite is 0, and o - 1 would then index before the
    // start of the table.
    for (std::size_t p = 0; p < planes.size(); ++p)
      if (planes[p].n > 0 && key_of(planes[p], squares) == k) {
        const int o = planes[p].opposite;
        answer(planes[static_cast<std::size_t>(o - 1)], o, ipla, nnod, pos);
        return;
      }
    not_found_stop();
  };
  switch (type) {
    case 1:
      if (nnod != 4) nnod_stop(nnod, 4);
      // Squares are needed here: faces 1-4-8-5 and 2-3-7-6 both add up to 18, but their squares
      // give 106 and 98.
      return by_key(true);
    case 2:
    case 4:
      // The limits keep key() inside the eight elements of pos. The count may change on the way
      // out: for type 2, the edge 3-6 has the key 9, which is plane 4, and its opposite is plane 3
      // with four positions.
      if (nnod < 1) not_found_stop();
      if (nnod > 8) nnod_stop(nnod, 8);
      return by_key(false);
    case 3:
      if (nnod == 8) return by_key(false);
      if (nnod == 6) {
        // Six positions are matched by membership, not by key. Two faces of the hexahedron share
        // just the three positions of an edge, so six different positions fit at most one face.
        // The answer puts all eight positions of the opposite face into pos.
        for (std::size_t p = 0; p < planes.size(); ++p) {
          const auto& face = planes[p].pos;
          const bool all = std::all_of(pos.begin(), pos.begin() + 6,
                                       [&](int v) { return std::find(face.begin(), face.end(), v) != face.end(); });
          if (!all) continue;
          const int o = planes[p].opposite;
          ipla = o;
          pos = planes[static_cast<std::size_t>(o - 1)].pos;
          return;   // nnod stays 6
        }
        not_found_stop();
      }
      if (nnod == 3) {
        // A corner triple is found by its squares in any order: 9, 1, 8 gives 146, the first row
        // of kTriples.
        const long long k = key(true);
        for (int t = 0; t < 24; ++t) {
          const int* a = kTriples[t];
          if (static_cast<long long>(a[0]) * a[0] + a[1] * a[1] + a[2] * a[2] != k) continue;
          // Flipping the lowest bit of the index goes to the other row of the pair, in both
          // directions: row 0 (1, 8, 9) answers with row 1 (3, 4, 10), and row 1 with row 0. Rows
          // must therefore be added to kTriples in pairs.
          const int* b = kTriples[t ^ 1];
          pos = {b[0], b[1], b[2]};
          ipla = 0;
          return;
        }
        not_found_stop();
      }
      // nnod_stop does not return, so control cannot run on into case 5.
      nnod_stop(nnod, 8);
    case 5:
      if (nnod != 2) nnod_stop(nnod, 2);
      // Edges 1-4 and 2-3 both add up to 5; their squares, 17 and 13, tell them apart.
      return by_key(true);
    case 6:
      if (nnod != 2) nnod_stop(nnod, 2);
      return by_key(false);
    case 7:
    case 9:
      if (nnod != 3) nnod_stop(nnod, 3);
      return by_key(false);
    default:   // 8, 10
      if (nnod != 3) nnod_stop(nnod, 3);
      // Squares again: 2, 5, 3 and 3, 6, 1 both add up to 10, but give 38 and 46.
      return by_key(true);
  }
}

}  // namespace

void ELMPLN(int icas, int ityp, int& ipla, int& nnod, std::array<int, 8>& pos) {
  if (icas < 1 || icas > 3)
    stop_with_lines({" ***ERROR detected in subr. ELMPLN : ", label_list("    task case (ICAS) out of range : ", icas),
                "    legal range : 1-3 ", "    please contact program responsible "});
  if (ityp < 1 || ityp > 10)
    stop_with_lines({" ***ERROR detected in subr. ELMPLN : ", label_list("    element type (ITYP) out of range : ", ityp),
                "    legal range : 1-11 ", "    please contact program responsible ! "});
  const int t = table_of(ityp);
  if (icas == 1) {
    const int count = plane_count(ityp);
    if (ipla < 1 || ipla > count) plane_range_stop(ipla, count);
    const Plane& p = kPlanes[static_cast<std::size_t>(t)][static_cast<std::size_t>(ipla - 1)];
    nnod = p.n;
    // Clearing first leaves zeros behind the nnod valid positions, so nothing of the caller's
    // earlier face remains.
    pos.fill(0);
    std::copy(p.pos.begin(), p.pos.begin() + p.n, pos.begin());
    return;
  }
  if (icas == 2) {
    opposite_of(ityp, ipla, nnod, pos);
    return;
  }
  // Task 3: both digits must be planes of the type's task-3 numbering, and the pair must
  // share an edge.
  const int a = ipla / 10, b = ipla % 10, count = kEdgePlanes[t];
  // Task 3 splits ipla into its decimal digits. For type 1, 35 and 53 both find the edge with
  // positions 1 and 5. A pair such as 12, two opposite faces, passes this range check but has no
  // common edge and stops further down.
  if (ipla < 0 || a < 1 || a > count || b < 1 || b > count) plane_range_stop(ipla, count);
  for (const Edge& e : kEdges[static_cast<std::size_t>(t)])
    if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) {
      nnod = e.n;
      pos.fill(0);
      std::copy(e.pos.begin(), e.pos.begin() + e.n, pos.begin());
      return;
    }
  not_found_stop();
}

namespace {

// Patches of the 8-node shells and of the hexahedra.
constexpr std::array<std::array<int, 4>, 8> kShellPatches = {
    {{4, 2, 3, 1}, {3, 1, 4, 2}, {2, 4, 1, 3}, {1, 3, 2, 4}, {4, 3, 2, 1}, {2, 1, 4, 3}, {3, 4, 1, 2}, {1, 2, 3, 4}}};
// Exchanging the F- and H-plane exchanges the two middle entries of a patch, here as in
// kShellPatches: F 1 with H 3 gives 12, 6, 9, 1, and F 3 with H 1 gives 12, 9, 6, 1. Keep this
// symmetry when editing a row.
constexpr std::array<std::array<int, 4>, 24> kHexPatches = {{
    {12, 6, 9, 1},  {9, 1, 12, 6},  {11, 4, 10, 2}, {10, 2, 11, 4}, {6, 12, 1, 9},  {1, 9, 6, 12},
    {4, 11, 2, 10}, {2, 10, 4, 11}, {12, 9, 6, 1},  {6, 1, 12, 9},  {8, 5, 7, 3},   {7, 3, 8, 5},
    {9, 12, 1, 6},  {1, 6, 9, 12},  {5, 8, 3, 7},   {3, 7, 5, 8},   {11, 10, 4, 2}, {4, 2, 11, 10},
    {8, 7, 5, 3},   {5, 3, 8, 7},   {10, 11, 2, 4}, {2, 4, 10, 11}, {7, 8, 3, 5},   {3, 5, 7, 8},
}};
// Patch number by (F-plane, H-plane): [h - 1][f - 1], 0 illegal.
constexpr int kShellPatch[4][4] = {{0, 0, 5, 7}, {0, 0, 6, 8}, {1, 3, 0, 0}, {2, 4, 0, 0}};
// The zeros are the pairs that span no patch: a plane with itself or with its opposite (1 with 2,
// 3 with 4, 5 with 6).
constexpr int kHexPatch[6][6] = {{0, 0, 9, 13, 17, 21}, {0, 0, 10, 14, 18, 22}, {1, 5, 0, 0, 19, 23},
                                 {2, 6, 0, 0, 20, 24},  {3, 7, 11, 15, 0, 0},   {4, 8, 12, 16, 0, 0}};
// The edges of the stress-point box.
constexpr int kBoxEdges[12][2] = {{1, 2}, {1, 3}, {1, 5}, {2, 4}, {2, 6}, {3, 4},
                                  {3, 7}, {4, 8}, {5, 6}, {5, 7}, {6, 8}, {7, 8}};

[[noreturn]] void pair_stop(std::string_view kind) {
  stop_with_lines({"***ERROR found in subr. ELMSTP for " + std::string(kind) + " element ",
              "   illegal plane Nos. in F- and H-direction found ", "   please check SHSEC-statmens or divide if required"});
}

[[noreturn]] void edge_stop(int e) {
  stop_with_lines({"***ERROR found in subr. ELMSTP ", label_list("   stress-point edge No. out of range : ", e),
              "   please contact program responsible "});
}

}  // namespace

// The direction of the arguments depends on the task: task 1 reads f and h and writes patch, the
// others read patch[0] and write f and h. Types 5 and 6 return with everything unchanged in both.
void ELMSTP(int task, int ityp, int& f, int& h, std::array<int, 4>& patch) {
  if (task == 1) {
    switch (ityp) {
      case 7:
      case 9: {
        // The range test comes before the lookup, so a plane number outside the table ends in the
        // same stop as an illegal pair. For F 1 and H 3 the table gives patch 1, the edges 4, 2,
        // 3, 1.
        const int p = f >= 1 && f <= 4 && h >= 1 && h <= 4 ? kShellPatch[h - 1][f - 1] : 0;
        if (p == 0) pair_stop("8-nodes shell");
        patch = kShellPatches[static_cast<std::size_t>(p - 1)];
        return;
      }
      case 1:
      case 3: {
        const int p = f >= 1 && f <= 6 && h >= 1 && h <= 6 ? kHexPatch[h - 1][f - 1] : 0;
        if (p == 0) pair_stop(ityp == 3 ? "20-nodes solid" : "8-nodes solid");
        patch = kHexPatches[static_cast<std::size_t>(p - 1)];
        return;
      }
      case 8:
      case 10:
        // A triangle has three edges whatever f and h say; the fourth entry keeps the caller's
        // value.
        patch = {1, 2, 3, patch[3]};
        return;
      case 2:
        stop_with_lines({"***ERROR found in subr. ELMSTP ", "   should not be called for 6-nodes solid element ",
                    "   please contact program responsible "});
      case 4:
        stop_with_lines({"***ERROR found in subr. ELMSTP ", "   should not be called for 15-nodes solid element ",
                    "   please contact program responsible "});
      default:
        return;
    }
  }
  const int e = patch[0];
  switch (ityp) {
    case 1:
    case 3:
      if (e < 1 || e > 12) edge_stop(e);
      f = kBoxEdges[e - 1][0];
      h = kBoxEdges[e - 1][1];
      return;
    case 7:
    case 9:
    case 8:
    case 10:
      // The second stress point is always four above the first, for triangles too: edge 2 joins
      // points 2 and 6. Only the highest edge number differs.
      if (e < 1 || e > (ityp == 7 || ityp == 9 ? 4 : 3)) edge_stop(e);
      f = e;
      h = e + 4;
      return;
    case 2:
      f = 1;
      h = 2;
      return;
    case 4:
      // The 15-node solid has one fixed pair whatever edge was asked for, and patch[0] is set to 3
      // to agree with it.
      f = 3;
      h = 7;
      patch[0] = 3;
      return;
    default:
      return;
  }
}

// The centre is the 8-node shape functions evaluated at the middle of the face: weight -1/4 per
// corner and 1/2 per mid-side node, together 1. For a square with corners at x = 0, 2, 2, 0 and
// mid-sides at 1, 2, 1, 0 this gives -1 + 2 = 1.
void ELMCE8(const std::array<float, 24>& p, std::array<float, 3>& centre, float& area) {
  for (int k = 0; k < 3; ++k) {
    const float corners = p[k] + p[3 + k] + p[6 + k] + p[9 + k];
    const float mids = p[12 + k] + p[15 + k] + p[18 + k] + p[21 + k];
    centre[static_cast<std::size_t>(k)] = -0.25f * corners + 0.5f * mids;
  }
  // The area uses the corners alone, as two triangles sharing the diagonal from the first to the
  // third corner. Curved sides count as straight, and the corners must follow each other round the
  // face. A 2 by 2 square gives (4 + 4) / 2 = 4.
  float a[3], b[3], c[3], n[3], l1 = 0, l2 = 0;
  for (int k = 0; k < 3; ++k) {
    a[k] = p[3 + k] - p[k];
    b[k] = p[6 + k] - p[k];
    c[k] = p[9 + k] - p[k];
  }
  VEC_CROSS(a, b, n, l1);
  VEC_CROSS(b, c, n, l2);
  area = (l1 + l2) / 2.0f;
}

}  // namespace ktr
