// ELMCEN, ELMPLV, ELMNOR, ELMCON, ELMGRP, ELMEDG, ELMTHV, ELMNEA and the element source.
#include "program/feresults/elm_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/fea_services.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/rfile.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

// The attached result files: KLN (ELMNOD, ELMSTT), the T-file model (ELMNOD_FEM, for ELMGRP),
// ABAQUS (ELMNOD_ABA, ELMPOI_ABA).
class AttachedFiles final : public ElementSource {
 public:
  // The order of the tests is the priority: KLN file, then the T-file when the caller allows it,
  // then ABAQUS. With none of them the type and node count stay 0, which callers meet as an
  // element without nodes.
  void element(int isup, int iel, bool with_tfile, ElementGeometry& g) override {
    g.type = g.nnod = 0;
    if (!rfile_data().kln_file.is_blank()) {
      ELMNOD(isup, iel, g.type, g.nnod, g.nodes, g.xyz);
    } else if (with_tfile && !rfile_data().tfile.is_blank()) {
      std::int32_t nodes[20] = {};
      analysis_services().element_nodes(iel, g.type, g.nnod, nodes, g.xyz.data());
      // Keeps the copy below within the 20 entries of the local buffer, whatever count came back.
      g.nnod = std::clamp(g.nnod, 0, 20);
      std::copy(nodes, nodes + g.nnod, g.nodes.begin());
    } else if (!abafi_names().file_name.is_blank()) {
      ELMNOD_ABA(isup, iel, g.type, g.nnod, g.nodes, g.xyz);
    }
  }
  // Gives the coordinates as a flat list of x, y, z for successive points. There is no T-file
  // branch, and the list stays empty when neither a KLN nor an ABAQUS file is attached.
  void stress_points(int isup, int iel, std::vector<float>& xyz) override {
    xyz.clear();
    if (!rfile_data().kln_file.is_blank()) {
      int nsp = 0, nax = 0;
      // ELMSTT also returns axes, which aren't passed on; the static vector keeps its storage from
      // call to call.
      static std::vector<float> axes;
      ELMSTT(isup, iel, 0, nsp, nax, xyz, axes);
    } else if (!abafi_names().file_name.is_blank()) {
      int nip = 0;
      std::array<float, 24> p{};
      ELMPOI_ABA(isup, iel, nip, p);
      // The buffer has room for 8 points, and the nip that were read are handed on: 8 points give
      // 24 values.
      xyz.assign(p.begin(), p.begin() + 3 * nip);
    }
  }
};

AttachedFiles g_files;
// Not null after set_element_source either, which puts g_files back for a null argument, so it is
// used without a test.
ElementSource* g_source = &g_files;
// Counts changes of source, so that the centres cached by ELMNEA are recognised as out of date.
std::uint64_t g_source_epoch = 0;
// One shared buffer. A reference returned by element_m shows another element after the next read,
// so use it up, or read the element again, before calling anything that reads one.
ElementGeometry g_elem;   // the element last read
bool g_chain = false;     // inside ELMGRP: its order of sources holds for ELMCON too

// The element with its coordinates in metres.
const ElementGeometry& element_m(int isup, int iel) {
  // The source has to fill the coordinates afresh on each call, because they are scaled in place
  // below; values left from the previous call would be scaled twice.
  g_source->element(isup, iel, g_chain, g_elem);
  g_elem.nnod = std::clamp(g_elem.nnod, 0, 20);
  // With a length factor of 1 a coordinate of 2500 becomes 2.5.
  const float f = 0.001f * rfile_data().length_factor;
  for (int k = 0; k < 3 * g_elem.nnod; ++k) g_elem.xyz[static_cast<std::size_t>(k)] *= f;
  return g_elem;
}

using Vec = std::array<float, 3>;

// Coordinates lie three to a node, so node 3 starts at index 6.
Vec point(const ElementGeometry& g, int node) {   // node 1-based
  const float* p = &g.xyz[static_cast<std::size_t>(3 * (node - 1))];
  return {p[0], p[1], p[2]};
}
// The node list must not be empty, as its length is the divisor.
Vec mean(const ElementGeometry& g, std::initializer_list<int> nodes) {
  Vec s{0, 0, 0};
  for (int n : nodes) {
    const Vec p = point(g, n);
    for (int k = 0; k < 3; ++k) s[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)];
  }
  const float c = static_cast<float>(nodes.size());
  for (float& v : s) v /= c;
  return s;
}
// Serves where two sums over equally many nodes are subtracted and then normalised: the missing
// division changes the length but not the direction.
Vec sum(const ElementGeometry& g, std::initializer_list<int> nodes) {
  Vec s{0, 0, 0};
  for (int n : nodes) {
    const Vec p = point(g, n);
    for (int k = 0; k < 3; ++k) s[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)];
  }
  return s;
}
Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec unit(Vec v) {
  float len = 0;
  VEC_NORM(v.data(), len);
  return v;
}
float dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec neg(const Vec& v) { return {-v[0], -v[1], -v[2]}; }

}  // namespace

// A null source brings back the attached files. The source isn't owned here, so it must outlive
// its use. The epoch rises even when the same source is set again.
void set_element_source(ElementSource* source) {
  g_source = source ? source : &g_files;
  ++g_source_epoch;
}
ElementSource& element_source() { return *g_source; }

// Computes the centre as a weighted sum of the node coordinates, in metres. The weights of a type
// add up to 1, apart from rounding, so that moving the element moves its centre by the same
// amount.
void ELMCEN(int isup, int iel, std::array<float, 3>& centre) {
  const ElementGeometry& g = element_m(isup, iel);
  const int t = g.type;
  if (t < 1 || t > 10)
    stop_with_lines({" ***input ERROR detected in subr. ELMCEN : ", label_list("    element type (ITYP) out of range : ", t),
                "    legal range : 1-11 ", "    please contact program responsible ! "});
  // Node count by element type; entry 0 is a filler, since type 0 has been stopped above.
  static constexpr int kNodes[11] = {0, 8, 6, 20, 15, 4, 3, 8, 6, 8, 6};
  float w[20];
  const int n = kNodes[t];
  for (int i = 1; i <= n; ++i) {
    float v = 0;
    switch (t) {
      case 1: v = 0.125f; break;
      case 2: v = 0.166666f; break;
      // Eight corner nodes, the odd ones of 1-8 and 13-20, weigh -0.25 and the other twelve 0.25:
      // -2 + 3 = 1.
      case 3: v = (i <= 8 && i % 2 == 1) || (i >= 13 && i % 2 == 1) ? -0.25f : 0.25f; break;
      // Nodes 10-15 repeat the pattern of 1-6, hence i - 9. The six negative and six positive
      // weights cancel, which leaves three times 0.33333 from nodes 7-9.
      case 4: v = (i >= 7 && i <= 9) ? 0.33333f : ((i <= 6 ? i : i - 9) % 2 == 1 ? -0.22222f : 0.22222f); break;
      case 5: v = 0.25f; break;
      case 6: v = 0.33333f; break;
      // Odd nodes are corners and even ones mid-side nodes: 4 * -0.25 + 4 * 0.5 = 1.
      case 7: case 9: v = i % 2 == 1 ? -0.25f : 0.5f; break;
      // Here the corners come first, as nodes 1-3: 3 * -1/9 + 3 * 4/9 = 1.
      default: v = i <= 3 ? -1.0f / 9.0f : 4.0f / 9.0f; break;
    }
    w[i - 1] = v;
  }
  centre = {0, 0, 0};
  // Also bounded by the nodes that were read, so coordinates left over from an earlier element
  // don't enter the sum.
  for (int i = 1; i <= std::min(n, g.nnod); ++i)
    for (int k = 0; k < 3; ++k) centre[static_cast<std::size_t>(k)] += w[i - 1] * g.xyz[static_cast<std::size_t>(3 * (i - 1) + k)];
}

// Builds the element's own unit axes from its nodes, picks a face by the products of dir with
// them, and has ELMPLN turn the face number into nodes. On return dir is the chosen axis, pointing
// to the picked side.
void ELMPLV(int isup, int iel, std::array<float, 3>& dir, int& type, int& face, int& nnod, std::array<int, 8>& nodes) {
  const ElementGeometry& g = element_m(isup, iel);
  type = g.type;
  const int t = type;
  // The node lists below use fixed node numbers, so an element with fewer nodes than its type
  // needs must not get past this point.
  if (t < 1 || t > 10 || g.nnod < fe_code_nodes(t))
    stop_with_lines({"***ERROR detected in subr. ELMPLV", label_list("   element type out of range ", t),
                "   please contact program responsible"});
  const Vec d = dir;
  Vec chosen{0, 0, 0};
  // For axis 2 a positive product gives face 4, and a negative or zero one face 3. It also sets
  // chosen, which becomes dir at the end.
  auto signed_face = [&](int k, const Vec& u) {   // face 2k along +u, 2k-1 along -u
    const float dk = dot(d, u);
    if (dk > 0) {
      chosen = u;
      return 2 * k;
    }
    chosen = neg(u);
    return 2 * k - 1;
  };
  if (t == 1 || t == 3) {
    Vec u1, u2, u3;
    if (t == 1) {
      u1 = unit(minus(mean(g, {5, 6, 7, 8}), mean(g, {1, 2, 3, 4})));
      u2 = unit(minus(mean(g, {3, 4, 7, 8}), mean(g, {1, 2, 5, 6})));
      u3 = unit(minus(mean(g, {2, 3, 6, 7}), mean(g, {1, 4, 5, 8})));
    } else {
      // The 20-node box uses its corner nodes for the axes; they carry odd numbers, while the
      // 8-node box has its corners at 1-8.
      u1 = unit(minus(mean(g, {13, 15, 17, 19}), mean(g, {1, 3, 5, 7})));
      u2 = unit(minus(mean(g, {5, 7, 17, 19}), mean(g, {1, 3, 13, 15})));
      u3 = unit(minus(mean(g, {3, 5, 15, 17}), mean(g, {1, 7, 13, 19})));
    }
    const float a1 = std::fabs(dot(d, u1)), a2 = std::fabs(dot(d, u2)), a3 = std::fabs(dot(d, u3));
    if (a1 > a2 && a1 > a3)
      face = signed_face(1, u1);
    else if (a1 < a2 && a2 > a3)
      face = signed_face(2, u2);
    else
      face = signed_face(3, u3);
  } else if (t == 2) {
    const Vec c = mean(g, {1, 2, 3, 4, 5, 6});
    // The axis between the two triangles, which are faces 1 and 2. It has a face at both ends, so
    // its absolute product competes with the others.
    const Vec u1 = unit(minus(sum(g, {4, 5, 6}), sum(g, {1, 2, 3})));
    // The three side axes run from the element's centre outwards to a side. Their products compete
    // with sign, as a side lies at the positive end: faces 3, 5 and 7.
    const Vec u2 = unit(minus(mean(g, {1, 2, 4, 5}), c));
    const Vec u3 = unit(minus(mean(g, {2, 3, 5, 6}), c));
    const Vec u4 = unit(minus(mean(g, {1, 3, 4, 6}), c));
    const float d1 = dot(d, u1), d2 = dot(d, u2), d3 = dot(d, u3), d4 = dot(d, u4), a1 = std::fabs(d1);
    if (a1 > d2 && a1 > d3 && a1 > d4) {
      face = signed_face(1, u1);
    } else if (d2 > a1 && d2 > d3 && d2 > d4) {
      face = 3;
      chosen = u2;
    } else if (d3 > a1 && d3 > d2 && d3 > d4) {
      face = 5;
      chosen = u3;
    } else {
      face = 7;
      chosen = u4;
    }
  } else if (t == 4) {
    const Vec u1 = unit(minus(sum(g, {10, 12, 14}), sum(g, {1, 3, 5})));
    // For the 15-node wedge a side axis runs from one of the nodes 7-9 to the middle of the other
    // two.
    const Vec u2 = unit(minus(mean(g, {8, 9}), point(g, 7)));
    const Vec u3 = unit(minus(mean(g, {7, 9}), point(g, 8)));
    const Vec u4 = unit(minus(mean(g, {7, 8}), point(g, 9)));
    const float a1 = std::fabs(dot(d, u1)), a2 = std::fabs(dot(d, u2)), a3 = std::fabs(dot(d, u3)),
                a4 = std::fabs(dot(d, u4));
    // Axis 4 is also the answer when no product is strictly the largest.
    int k = 4;
    if (a1 > a2 && a1 > a3 && a1 > a4)
      k = 1;
    else if (a2 > a1 && a2 > a3 && a2 > a4)
      k = 2;
    else if (a3 > a1 && a3 > a2 && a3 > a4)
      k = 3;
    const Vec* u[4] = {&u1, &u2, &u3, &u4};
    face = signed_face(k, *u[k - 1]);
    // Numbered as the face table numbers this element's faces: the triangles are 5 and 6,
    // the side directions of axes 2, 3 and 4 take 1-2, 3-4 and 7-8.
    static constexpr int kFace[9] = {0, 5, 6, 1, 2, 3, 4, 7, 8};
    // Example: a direction along positive u2 gives 4 from signed_face and face 2 from the table.
    face = kFace[face];
  } else if (t == 5 || t == 7 || t == 9) {
    // For four-sided shells the faces are the edges: 1 and 2 at the ends of u1, 3 and 4 at those
    // of u2. Equal products go to u2.
    Vec u1, u2;
    if (t == 5) {
      u1 = unit(minus(mean(g, {3, 4}), mean(g, {1, 2})));
      u2 = unit(minus(mean(g, {2, 3}), mean(g, {1, 4})));
    } else {
      u1 = unit(minus(mean(g, {5, 7}), mean(g, {1, 3})));
      u2 = unit(minus(mean(g, {3, 5}), mean(g, {1, 7})));
    }
    face = std::fabs(dot(d, u1)) > std::fabs(dot(d, u2)) ? signed_face(1, u1) : signed_face(2, u2);
  } else {
    // Triangles: each axis runs from the middle of one edge to the node opposite. The largest
    // signed product decides, and a tie for the largest goes to face 3.
    const Vec u1 = unit(minus(point(g, 3), mean(g, {1, 2})));
    const Vec u2 = unit(minus(point(g, 1), mean(g, {2, 3})));
    const Vec u3 = unit(minus(point(g, 2), mean(g, {1, 3})));
    const float d1 = dot(d, u1), d2 = dot(d, u2), d3 = dot(d, u3);
    if (d1 > d2 && d1 > d3) {
      face = 1;
      chosen = u1;
    } else if (d2 > d1 && d2 > d3) {
      face = 2;
      chosen = u2;
    } else {
      face = 3;
      chosen = u3;
    }
  }
  dir = chosen;
  std::array<int, 8> pos{};
  // ELMPLN takes the face number by reference, so it gets a copy and the caller's face stays as
  // chosen.
  int ipla = face;
  ELMPLN(1, t, ipla, nnod, pos);
  nodes.fill(0);
  // Positions count from 1 within the element's node list; entries past nnod stay 0.
  for (int i = 0; i < nnod; ++i) nodes[static_cast<std::size_t>(i)] = g.nodes[static_cast<std::size_t>(pos[i] - 1)];
}

// Crosses the two diagonals of a four-sided element: corners 1-5 and 3-7 with 8 nodes, 1-3 and 2-4
// with 4. With another node count normal is left untouched, so the caller must set it beforehand,
// as ELMCON does with zeros.
void ELMNOR(int isup, int iel, std::array<float, 3>& normal) {
  const ElementGeometry& g = element_m(isup, iel);
  Vec a, b;
  if (g.nnod == 8) {
    a = minus(point(g, 5), point(g, 1));
    b = minus(point(g, 7), point(g, 3));
  } else if (g.nnod == 4) {
    a = minus(point(g, 3), point(g, 1));
    b = minus(point(g, 4), point(g, 2));
  } else {
    return;
  }
  float n[3], len = 0;
  VEC_CROSS(a.data(), b.data(), n, len);
  normal = {n[0], n[1], n[2]};
}

// Steps from element iel to its neighbour of the same type across the ncom given nodes. On success
// the arguments describe the neighbour: its number, the face by which a chain leaves it and that
// face's nodes, ready for the next call. When there is no neighbour iel becomes 0 and the others
// are unchanged.
void ELMCON(int isup, int& iel, int& face, int& type, int& ncom, std::array<int, 8>& nodes) {
  const FeModel& m = fe_model();
  const int nc = std::clamp(ncom, 0, 8);
  if (nc < 1) {
    iel = 0;
    return;
  }
  // Looks up whether element e is in a node's list. Column 3 of the node table holds the count and
  // the elements follow from column 4; the count is capped at the columns that exist.
  auto listed = [&](int node, int e) {
    if (node < 1 || node > m.node.rows()) return false;
    const int n = std::min(m.node.at(node, 3), FE_NODE_MAX_ELEMS);
    for (int c = 1; c <= n; ++c)
      if (m.node.at(node, 3 + c) == e) return true;
    return false;
  };
  const int first = nodes[0];
  int candidates[FE_NODE_MAX_ELEMS];
  int count = 0;
  // A neighbour must hold all the common nodes, so the list of the first node already contains
  // every possible one.
  if (first >= 1 && first <= m.node.rows()) {
    const int n = std::min(m.node.at(first, 3), FE_NODE_MAX_ELEMS);
    for (int c = 1; c <= n; ++c) {
      const int e = m.node.at(first, 3 + c);
      // Leaves out the element we come from, numbers outside the table and other element types, so
      // a chain doesn't change type on its way.
      if (e == iel || e < 1 || e > m.elem.rows() || m.elem.at(e, 2) != type) continue;
      if (std::find(candidates, candidates + count, e) != candidates + count) continue;
      bool all = true;
      // Starts at the second node, since e was taken from the list of the first.
      for (int k = 1; k < nc && all; ++k) all = listed(nodes[static_cast<std::size_t>(k)], e);
      if (all) candidates[count++] = e;
    }
  }
  if (count == 0) {
    iel = 0;
    return;
  }
  int next = candidates[0];
  if (count > 1) {
    // With more than three common nodes a second neighbour is treated as an error; with up to
    // three the choice is made by the normals.
    if (nc > 3) {
      MessBuf& mb = mess_buf();
      mb.set(2, "***ERROR detected in subr. ELMCON");
      mb.set(3, label_int("   element number  : ", 6, iel));
      mb.set(4, label_int("   superelement ID : ", 6, isup));
      mb.set(5, "   more than one connected element found");
      mb.set(6, "   please contact program responsible");
      ERROR_STOP(6);
    }
    // A shell edge shared by several elements: the most nearly parallel one; the first when
    // no product is above 0 (triangles have no normal, perpendicular shells none above 0).
    std::array<float, 3> n0{0, 0, 0};
    ELMNOR(isup, iel, n0);
    float best = 0;
    for (int c = 0; c < count; ++c) {
      std::array<float, 3> nc3{0, 0, 0};
      ELMNOR(isup, candidates[c], nc3);
      // The absolute value makes the sense of a normal irrelevant: products of 0.4 and -0.9 pick
      // the second candidate.
      const float p = std::fabs(dot(n0, nc3));
      if (p > best) {
        best = p;
        next = candidates[c];
      }
    }
  }
  // Must be read here, after the ELMNOR calls, which leave another element in the shared buffer.
  const ElementGeometry& g = element_m(isup, next);
  std::array<int, 8> pos{};
  for (int k = 0; k < nc; ++k) {
    const int want = nodes[static_cast<std::size_t>(k)];
    int p = 0;
    for (int i = 0; i < g.nnod && p == 0; ++i)
      if (g.nodes[static_cast<std::size_t>(i)] == want) p = i + 1;
    // Reached when the node table lists the element but the element's own node list lacks the
    // node.
    if (p == 0)
      stop_with_lines({"***ERROR detected in subr. ELMCON", label_int("   element number  : ", 6, next),
                  label_int("   superelement ID : ", 6, isup), label_int("   node not in the element's node list : ", 8, want),
                  "   please contact program responsible"});
    pos[static_cast<std::size_t>(k)] = p;
  }
  int ipla = 0, nn = nc;
  // Goes in with the positions of the entry nodes and comes back with the leaving face in ipla and
  // its nodes in pos, which is how ELMGRP uses them.
  ELMPLN(2, g.type, ipla, nn, pos);
  const int out = g.type == 3 && nc == 6 ? 8 : nn;
  const ElementGeometry& h = g;
  nodes.fill(0);
  for (int i = 0; i < out; ++i)
    nodes[static_cast<std::size_t>(i)] = pos[i] >= 1 && pos[i] <= h.nnod ? h.nodes[static_cast<std::size_t>(pos[i] - 1)] : 0;
  // The results are written last because iel and the nodes are still needed above, by the search
  // and the messages.
  iel = next;
  face = ipla;
  type = h.type;
  ncom = out;
}

// Builds the chain of elements through the start row: one walk out of each of its two faces, then
// the first walk is turned round so that the rows run from one end to the other. A row holds
// superelement, element, axis, entry face and exit face. On entry rows[0] must describe the start
// element.
void ELMGRP(int n, int& nrows, std::span<ChainRow> rows) {
  nrows = 0;
  if (n < 1 || rows.empty()) return;
  n = std::min<int>(n, static_cast<int>(rows.size()));
  ChainRow& start = rows[0];
  // Copied out, because the start row is changed and moved further down.
  const int isup = start[0], el = start[1];
  const int face_first = start[3], face_second = start[4];
  auto face_nodes = [&](int face, int& type, int& nn, std::array<int, 8>& nodes) {
    const ElementGeometry& g = element_m(isup, el);
    type = g.type;
    std::array<int, 8> pos{};
    int ipla = face;
    ELMPLN(1, type, ipla, nn, pos);
    nodes.fill(0);
    for (int i = 0; i < nn; ++i)
      nodes[static_cast<std::size_t>(i)] = pos[i] >= 1 && pos[i] <= g.nnod ? g.nodes[static_cast<std::size_t>(pos[i] - 1)] : 0;
  };
  // Appends rows until the table is full or ELMCON finds no neighbour. cur, type, nn and nodes
  // carry the state from one step to the next.
  auto walk = [&](int face) {
    int type = 0, nn = 0, cur = el, exit = 0;
    std::array<int, 8> nodes{};
    face_nodes(face, type, nn, nodes);
    while (nrows < n) {
      ELMCON(isup, cur, exit, type, nn, nodes);
      if (cur == 0) return;
      ChainRow& r = rows[static_cast<std::size_t>(nrows++)];
      r[0] = isup;
      r[1] = cur;
      // Faces 2k-1 and 2k belong to axis k, so exit face 5 gives axis 3 and entry face 6.
      r[2] = (exit + 1) / 2;
      r[3] = exit % 2 == 1 ? exit + 1 : exit - 1;
      r[4] = exit;   // word 6 stays the caller's
    }
  };
  // The destructor clears the flag on whichever return is taken, so later reads go back to the
  // usual order of sources.
  struct Chain {
    Chain() { g_chain = true; }
    ~Chain() { g_chain = false; }
  } in_chain;
  // The first walk leaves through the start's entry face, so for that walk the two faces change
  // roles, as in the rows it adds.
  std::swap(start[3], start[4]);
  nrows = 1;
  walk(face_first);
  if (nrows >= n) return;
  // Rows 0 to first_walk - 1 are the start and the first walk; the second walk appends after them.
  const int first_walk = nrows;
  walk(face_second);
  // The first walk (start row included) from its far end to the start, entry faces first.
  for (int i = 0, j = first_walk - 1; i < j; ++i, --j)
    for (int w = 0; w < 5; ++w) std::swap(rows[static_cast<std::size_t>(i)][w], rows[static_cast<std::size_t>(j)][w]);
  // Reversing the order also reverses the sense of travel. With start S, first walk A, B and
  // second walk C the rows go from S A B C to B A S C, and this swap also gives S its original
  // faces back.
  for (int i = 0; i < first_walk; ++i) std::swap(rows[static_cast<std::size_t>(i)][3], rows[static_cast<std::size_t>(i)][4]);
}

// Gives the vector from the centre of the row's exit face to that of its entry face.
void ELMTHV(const ChainRow& row, std::array<float, 3>& v) {
  // Reads from the source directly and not through element_m, so the vector is in the source's own
  // length unit.
  g_source->element(row[0], row[1], false, g_elem);
  const ElementGeometry& g = g_elem;
  Vec c[2];
  for (int s = 0; s < 2; ++s) {
    int ipla = row[static_cast<std::size_t>(3 + s)], nn = 0;
    std::array<int, 8> pos{};
    ELMPLN(1, g.type, ipla, nn, pos);
    Vec corners{0, 0, 0}, mids{0, 0, 0};
    for (int i = 0; i < 8 && i < nn; ++i) {
      if (pos[i] < 1 || pos[i] > g.nnod) continue;
      const Vec p = point(g, pos[i]);
      // ELMPLN lists corners first, so positions 1-4 are summed as corners and 5-8 as mid-side
      // nodes. The weights below add up to 1 for eight nodes: 4 * -0.25 + 4 * 0.5.
      Vec& acc = i < 4 ? corners : mids;
      for (int k = 0; k < 3; ++k) acc[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)];
    }
    for (int k = 0; k < 3; ++k)
      c[s][static_cast<std::size_t>(k)] = -0.25f * corners[static_cast<std::size_t>(k)] + 0.5f * mids[static_cast<std::size_t>(k)];
  }
  v = minus(c[0], c[1]);
}

namespace {
// The centres of every element of the current superelement, kept while its tables, the
// length unit and the element source stay the same.
struct CentreCache {
  // Starting at the largest value makes the first comparison fail for ordinary counters, so the
  // first call fills the cache.
  std::uint64_t generation = ~std::uint64_t{0}, epoch = ~std::uint64_t{0};
  int superelement = 0;
  float factor = 0;
  std::vector<std::array<float, 3>> centre;
  // Marks the elements whose centre was computed; the others hold zeros and must not take part in
  // the search.
  std::vector<char> used;
} g_centres;
}  // namespace

// Finds the element whose centre lies nearest to the point, given in metres like the centres. iel
// is 0 when no superelement is current or no centre is near enough.
void ELMNEA(int isup, const std::array<float, 3>& point, int& iel) {
  iel = 0;
  const FeModel& m = fe_model();
  if (m.current < 1 || m.current > m.nsup) return;
  const int n = std::min(m.supel.at(m.current, 3), m.elem.rows());
  CentreCache& cc = g_centres;
  // Any difference in tables, source, superelement, length factor or element count rebuilds the
  // whole list.
  if (cc.generation != m.generation || cc.epoch != g_source_epoch || cc.superelement != isup ||
      cc.factor != rfile_data().length_factor || static_cast<int>(cc.centre.size()) != n) {
    cc.centre.assign(static_cast<std::size_t>(n), {0, 0, 0});
    cc.used.assign(static_cast<std::size_t>(n), 0);
    for (int e = 1; e <= n; ++e) {
      const int t = m.elem.at(e, 2);
      if (t < 1 || t > 11 || t == 4) continue;
      ELMCEN(isup, e, cc.centre[static_cast<std::size_t>(e - 1)]);
      cc.used[static_cast<std::size_t>(e - 1)] = 1;
    }
    // ELMCEN may have selected: the tables it read are the ones now current.
    cc.generation = m.generation;
    cc.epoch = g_source_epoch;
    cc.superelement = isup;
    cc.factor = rfile_data().length_factor;
  }
  // Compared with squared distances, so a centre 1000 or more away isn't taken.
  float best = 1000000.0f;
  for (int e = 1; e <= n; ++e) {
    if (!cc.used[static_cast<std::size_t>(e - 1)]) continue;
    const auto& c = cc.centre[static_cast<std::size_t>(e - 1)];
    const float dx = c[0] - point[0], dy = c[1] - point[1], dz = c[2] - point[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    // The strict comparison keeps the lowest element number among equal distances.
    if (d2 < best) {
      best = d2;
      iel = e;
    }
  }
}

// Follows four edges along a chain of box elements. The caller supplies edges[0] for the first
// row; the later entries are found from the one before, by looking for the edge that best
// continues the same line.
void ELMEDG(int n, std::span<const ChainRow> rows, std::span<std::array<int, 4>> edges) {
  // The box edges as pairs of stress points, numbered 1-12 in this order.
  static constexpr int kBox[12][2] = {{1, 2}, {1, 3}, {1, 5}, {2, 4}, {2, 6}, {3, 4},
                                      {3, 7}, {4, 8}, {5, 6}, {5, 7}, {6, 8}, {7, 8}};
  // The four parallel edges for axes 1, 2 and 3: those of axis 1 join points 1-5, 2-6, 3-7 and
  // 4-8.
  static constexpr int kAxis[3][4] = {{3, 5, 7, 8}, {2, 4, 10, 11}, {1, 6, 9, 12}};
  n = std::min<int>({n, static_cast<int>(rows.size()), static_cast<int>(edges.size())});
  if (n < 2) return;
  const int isup = rows[0][0];
  std::vector<float> prev, cur;
  // A point beyond the list comes back as the origin; need_box has already made sure of the 8
  // points used here.
  auto pt = [](const std::vector<float>& p, int k) -> Vec {
    const std::size_t at = static_cast<std::size_t>(3 * (k - 1));
    return at + 2 < p.size() ? Vec{p[at], p[at + 1], p[at + 2]} : Vec{0, 0, 0};
  };
  auto need_box = [&](const std::vector<float>& p, int e) {
    if (p.size() < 24)
      stop_with_lines({"***ERROR found in subr. ELMEDG ", label_int("   element without the 8 stress points of a box : ", 8, e),
                  "   please contact program responsible "});
  };
  // prev holds the points of the row before, cur those of the current row; the first row must be
  // loaded before the loop.
  g_source->stress_points(isup, rows[0][1], prev);
  need_box(prev, rows[0][1]);
  for (int b = 2; b <= n; ++b) {
    const ChainRow& row = rows[static_cast<std::size_t>(b - 1)];
    const int k = row[2];
    if (k < 1 || k > 3)
      stop_with_lines({"***ERROR found in subr. ELMEDG ", label_list("   axis number of the chain row out of range : ", k),
                  "   legal range : 1-3 ", "   please contact program responsible "});
    g_source->stress_points(isup, row[1], cur);
    need_box(cur, row[1]);
    const std::array<int, 4>& before = edges[static_cast<std::size_t>(b - 2)];
    std::array<int, 4>& answer = edges[static_cast<std::size_t>(b - 1)];
    for (int i = 0; i < 4; ++i) {
      answer[static_cast<std::size_t>(i)] = 0;
      const int e = before[static_cast<std::size_t>(i)];
      // An edge number outside 1-12 leaves the answer 0, and so the later rows have 0 in that
      // place as well.
      if (e < 1 || e > 12) continue;
      const Vec p = pt(prev, kBox[e - 1][0]), q = pt(prev, kBox[e - 1][1]);
      const Vec mid{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
      const Vec d = minus(q, p);
      // An upper limit as well as a start value: if no candidate is nearer than 1000, the answer
      // stays 0. Distances are in the unit of the stress points.
      float best = 1000.0f;
      for (int c : kAxis[k - 1]) {
        const Vec a = pt(cur, kBox[c - 1][0]), bq = pt(cur, kBox[c - 1][1]);
        const Vec cm{(a[0] + bq[0]) / 2, (a[1] + bq[1]) / 2, (a[2] + bq[2]) / 2};
        float u[3], dist = 0;
        int st = 0;
        // The previous edge is extended as a line through its midpoint, and a candidate is judged
        // by how far its own midpoint lies from that line.
        LINE_PERP(mid.data(), d.data(), cm.data(), u, dist, st);
        // An edge whose stress points coincide is a point: the distance to it.
        if (st != 0) dist = std::sqrt(dot(minus(cm, mid), minus(cm, mid)));
        if (dist < best) {
          best = dist;
          answer[static_cast<std::size_t>(i)] = c;
        }
      }
    }
    // The current points become the previous ones without another read; the old storage is
    // refilled in the next round.
    prev.swap(cur);
  }
}

}  // namespace ktr
