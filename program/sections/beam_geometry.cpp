// The beam-section geometry that the section force tables share with the beam-section run:
// the beam components of shell-section forces, and the width of an 8-node shell section
// (besec_width, BESEC_WIDTH).
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "program/common/olc_layout.h"
#include "program/common/olc_source.h"
#include "program/sections/beam_axes.h"
#include "program/sections/besec.h"

namespace ktr {

namespace {

constexpr std::string_view kBeamGeometryStmt = " ***ERROR found during execution of a BESEC stmt. :";

using beam::dot;
using beam::norm;
using beam::stop;

}  // namespace

// Row 0 of the rotated force tensor, with v1 and v2 as its (1,3) and (2,3) components and no (3,3)
// component. The moment tensor has in-plane components alone, so q has no such terms. When the
// axes coincide, p = (n1, n12, v1) and q = (m1, m12, 0).
void beam_components(const float r[3][3], const float f[8], float p[3], float q[3]) {
  const float n1 = f[0], n2 = f[1], n12 = f[2], m1 = f[3], m2 = f[4], m12 = f[5], v1 = f[6], v2 = f[7];
  for (int b = 0; b < 3; ++b) {
    p[b] = r[0][0] * r[b][0] * n1 + r[0][1] * r[b][1] * n2 + (r[0][0] * r[b][1] + r[0][1] * r[b][0]) * n12 +
           (r[0][0] * r[b][2] + r[0][2] * r[b][0]) * v1 + (r[0][1] * r[b][2] + r[0][2] * r[b][1]) * v2;
    q[b] = r[0][0] * r[b][0] * m1 + r[0][1] * r[b][1] * m2 + (r[0][0] * r[b][1] + r[0][1] * r[b][0]) * m12;
  }
}

namespace {
// The width of the 8-node shell element iel of superelement se.
float element_width(int se, int iel, const float b1[3]) {
  OlcModelSource& src = olc_model_source();
  // The node coordinates come from the FE model, so the run ends here before any element is asked
  // for.
  if (!src.kln_attached() && !src.aba_attached())
    stop({std::string(kBeamGeometryStmt), "    the width of an 8-node shell section needs its element nodes,",
          "    but neither a KLN nor an ABAQUS result file is attached"});
  const FeElement e = src.element(se, iel);
  const float scale = src.length_factor() * 0.001f;
  // Node numbers count from 1 in the calls below and are shifted to the array index here.
  auto point = [&](int n, float p[3]) {
    const std::array<float, 3> x = src.node_coords(se, e.nodes[static_cast<std::size_t>(n - 1)]);
    for (int c = 0; c < 3; ++c) p[c] = x[static_cast<std::size_t>(c)] * scale;
  };
  float n2[3], n4[3], n6[3], n8[3];
  point(2, n2);
  point(4, n4);
  point(6, n6);
  point(8, n8);
  float d1[3], d2[3];
  for (int c = 0; c < 3; ++c) {
    d1[c] = n6[c] - n2[c];
    d2[c] = n4[c] - n8[c];
  }
  // The span with the smaller component along b1 lies closer to the section plane. With b1 = (1,
  // 0, 0), d1 = (0, 0.4, 0) and d2 = (0.6, 0, 0), 0 <= 0.6 picks d1 and the width is 0.4. A tie
  // also takes d1.
  return std::fabs(dot(d1, b1)) <= std::fabs(dot(d2, b1)) ? norm(d1) : norm(d2);
}
}  // namespace

float besec_width(const OlcSection& sec, const float b1[3]) {
  // The first element stands for the whole section; a section without elements passes 0.
  return element_width(sec.superelement, sec.elems.empty() ? 0 : sec.elems[0], b1);
}

void BESEC_WIDTH(const float b1[3], float& w) {
  const GsecRec& g = olc().gsec;
  w = element_width(g.wi(GsecRec::SUPEL), g.wi(GsecRec::ELEM_INT), b1);
}

}  // namespace ktr
