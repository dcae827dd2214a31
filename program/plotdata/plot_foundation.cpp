/*
 * Turns solver foundation faces into plot nodes and elements, and looks up the contact status of
 * their section points. Each accepted row is handled in one pass: its eight corner and mid-side
 * coordinates are fetched, the in-plane axes and normal are formed, the face is shifted, and then
 * nodes and Gauss points are derived from the shifted coordinates. The solver entry point feeds
 * the same routine from the solver's own tables.
 */
#include "program/plotdata/plot_foundation.h"

#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/plot_err.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"
#include "program/solver/foundation.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

std::string plot_foundation_num(std::int64_t v) {
  std::string s;
  plat::put_I(s, 0, v);
  return s;
}

// Serendipity shape functions of the 8-node quadrilateral, nodes in face order: corners 1, 3,
// 5, 7 at (-1,-1), (1,-1), (1,1), (-1,1), mid-side nodes 2, 4, 6, 8 between them.
std::array<float, 8> quad8_shape(float xi, float eta) {
  static constexpr float cx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  static constexpr float cy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  std::array<float, 8> n{};
  for (int i = 0; i < 8; ++i) {
    const float a = cx[i], b = cy[i];
    // A corner has both coordinates nonzero; a zero in one of them tells which pair of sides a
    // mid-side node lies on. At xi = eta = -0.577 node 1 gets 0.25 * 1.577 * 1.577 * 0.155 = 0.096
    // and node 3 gets -0.167, so single weights can be negative although the eight sum to 1.
    if (a != 0 && b != 0)
      n[static_cast<std::size_t>(i)] = 0.25f * (1 + xi * a) * (1 + eta * b) * (xi * a + eta * b - 1);
    else if (a == 0)
      n[static_cast<std::size_t>(i)] = 0.5f * (1 - xi * xi) * (1 + eta * b);
    else
      n[static_cast<std::size_t>(i)] = 0.5f * (1 + xi * a) * (1 - eta * eta);
  }
  return n;
}

}  // namespace

std::int64_t plot_foundation_part(std::span<const FoundationRow> rows, std::span<const double> nodc,
                                  std::int64_t first_node, std::int64_t first_elem, VqPart& part) {
  part.nodes.clear();
  part.elems.clear();
  part.npoints = 0;
  const std::int64_t nrows = static_cast<std::int64_t>(nodc.size() / 3);
  const float g = 1.0f / std::sqrt(3.0f);
  const float gauss[4][2] = {{-g, -g}, {g, -g}, {g, g}, {-g, g}};   // next to P1, P3, P5, P7
  // Starting at first_node makes the result first_node itself when no row has a positive face, so
  // a caller's numbering can go on unchanged.
  std::int64_t k = 0, last = first_node;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const FoundationRow& row = rows[r];
    // Skipped rows use up no numbers, because k counts accepted faces only.
    if (row[2] <= 0) continue;
    ++k;
    // With first_node 100 the second accepted face has k = 2 and N = 108; its nodes are 109 to
    // 116, and 116 is returned if it is the last.
    const std::int64_t N = first_node + 8 * (k - 1);
    std::array<PlotXyz, 8> p{};
    for (int i = 0; i < 8; ++i) {
      const std::int64_t node = row[static_cast<std::size_t>(3 + i)];
      if (node < 1 || node > nrows)
        stop_with_lines({" ***ERROR : foundation face row " + plot_foundation_num(static_cast<std::int64_t>(r) + 1) + " names node " + plot_foundation_num(node),
                         "    which is not in the node table (" + plot_foundation_num(nrows) + " nodes)",
                         "    plot file: " + plot_error_context().file.str()});
      // Node numbers count from 1 and each takes three doubles, so node 5 starts at nodc[12].
      const double* c = &nodc[static_cast<std::size_t>(3 * (node - 1))];
      p[static_cast<std::size_t>(i)] = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
    }
    double a1[3], a2[3], n[3], len = 0;
    // Half the distance between opposite mid-side nodes, 8 to 4 and 2 to 6, is exactly the tangent
    // of the 8-node shape at its centre; the corner terms cancel there.
    for (int c = 0; c < 3; ++c) {
      a1[c] = 0.5 * (static_cast<double>(p[3][static_cast<std::size_t>(c)]) - p[7][static_cast<std::size_t>(c)]);
      a2[c] = 0.5 * (static_cast<double>(p[5][static_cast<std::size_t>(c)]) - p[1][static_cast<std::size_t>(c)]);
    }
    VEC_CROSS_D(a1, a2, n, len);   // the unit normal (zero for a degenerate face)
    const float lift = 0.1f;
    // All eight nodes move by the same vector, so the axes computed above stay valid. The shift
    // must come before the nodes are stored and the Gauss points interpolated, or the two would
    // lie on different surfaces.
    for (PlotXyz& q : p)
      for (int c = 0; c < 3; ++c) q[static_cast<std::size_t>(c)] += lift * static_cast<float>(n[c]);
    for (int i = 0; i < 8; ++i) {
      VqNode v;
      v.se_id = 1001;
      v.se_ord = 1;
      v.number = N + 1 + i;
      v.xyz = p[static_cast<std::size_t>(i)];
      part.nodes.push_back(v);
    }
    last = N + 8;
    VqElem e;
    e.se_id = 1001;
    e.se_ord = 1;
    e.index = k;
    e.number = k + first_elem;
    e.qlm_type = 6;
    e.nnodes = 8;
    // The element lists corners first, then mid-side nodes, while the nodes were stored in face
    // order. For N = 108 this gives 109, 111, 113, 115, 110, 112, 114, 116.
    static constexpr int order[8] = {1, 3, 5, 7, 2, 4, 6, 8};
    for (int i = 0; i < 8; ++i) e.nodes[static_cast<std::size_t>(i)] = N + order[i];
    for (const auto& gp : gauss) {
      const std::array<float, 8> sh = quad8_shape(gp[0], gp[1]);
      PlotXyz x{0, 0, 0};
      for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 3; ++c) x[static_cast<std::size_t>(c)] += sh[static_cast<std::size_t>(i)] * p[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
      e.refs.push_back(0);
      e.points.push_back(x);
    }
    for (int c = 0; c < 3; ++c) {
      e.axes[static_cast<std::size_t>(c)] = static_cast<float>(a1[c]);
      e.axes[static_cast<std::size_t>(3 + c)] = static_cast<float>(a2[c]);
      e.axes[static_cast<std::size_t>(6 + c)] = static_cast<float>(n[c]);
    }
    part.elems.push_back(std::move(e));
    part.npoints += 4;
  }
  return last;
}

bool plot_foundation_from_solver(std::int64_t first_node, std::int64_t first_elem, VqPart& part, std::int64_t& last_node) {
  const std::vector<FouelEntry>& fouel = FOUEL();
  // On this exit neither part nor last_node is touched, so the caller must test the result before
  // using them.
  if (fouel.empty()) return false;
  last_node = plot_foundation_part(fouel, YQ_MODEL().NODC, first_node, first_elem, part);
  return true;
}

float plot_foundation_status(int j, int d) {
  // Four section points belong to each face, so three faces allow j from 1 to 12. The range is
  // checked before FOUSE is called.
  const int points = 4 * NFOUFACE(), cases = design_counts().ndc;
  if (j < 1 || j > points || d < 1 || d > cases)
    stop_with_lines({" ***ERROR : foundation status of section point " + plot_foundation_num(j) + " in design case " + plot_foundation_num(d),
                     "    is not in the solver's table (" + plot_foundation_num(points) + " points, " + plot_foundation_num(cases) + " cases)",
                     "    plot file: " + plot_error_context().file.str()});
  return static_cast<float>(FOUSE(j, d));
}

}  // namespace ktr
