/*
 * Builds small solid meshes, lays them down as solver input and computes reference element
 * matrices to compare with. The volume kernels share one path: rule gives the Gauss points, point
 * turns each into shape values, physical gradients and a volume weight, and the kernel sums over
 * them. The mesh builders return a SolidModel, which write_solid_model copies to the scratch units
 * and the global YQ_MODEL. hex20_face_load reads its coordinates from that global, so the model
 * must be laid down first. set_load_cases fills other globals and needs no mesh.
 */
#include "support/solid_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/units.h"
#include "program/feresults/olc_list.h"
#include "program/feresults/lores.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"

namespace testsupport {

namespace {

// Natural coordinates of the hexahedron's nodes: corners 1, 3, 5, 7 counter-clockwise at
// zeta = -1, 13, 15, 17, 19 above them, mid-side nodes between, 9 to 12 on the vertical edges.
const int kNat[20][3] = {{-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {1, 0, -1}, {1, 1, -1},
                         {0, 1, -1},   {-1, 1, -1}, {-1, 0, -1}, {-1, -1, 0}, {1, -1, 0},
                         {1, 1, 0},    {-1, 1, 0},  {-1, -1, 1}, {0, -1, 1},  {1, -1, 1},
                         {1, 0, 1},    {1, 1, 1},   {0, 1, 1},   {-1, 1, 1},  {-1, 0, 1}};

// Values n and natural derivatives dn of the 20 serendipity functions at p. Each s, u, w is a
// coordinate times the node's own sign, so one formula serves all eight corners: at its own node s
// = u = w = 1 and 0.125 * 8 * (3 - 2) = 1.
void shape(const double p[3], double n[20], double dn[20][3]) {
  for (int a = 0; a < 20; ++a) {
    const int* c = kNat[a];
    const double s = p[0] * c[0], u = p[1] * c[1], w = p[2] * c[2];
    if (c[0] != 0 && c[1] != 0 && c[2] != 0) {
      n[a] = 0.125 * (1 + s) * (1 + u) * (1 + w) * (s + u + w - 2);
      dn[a][0] = 0.125 * c[0] * (1 + u) * (1 + w) * (2 * s + u + w - 1);
      dn[a][1] = 0.125 * c[1] * (1 + s) * (1 + w) * (s + 2 * u + w - 1);
      dn[a][2] = 0.125 * c[2] * (1 + s) * (1 + u) * (s + u + 2 * w - 1);
    } else {
      // Mid-side node: the coordinate d along its edge has c[d] = 0.
      const int d = c[0] == 0 ? 0 : c[1] == 0 ? 1 : 2;
      // The factor along the edge becomes 1 - p[d]^2, which vanishes at both end corners. At the
      // node itself the product is 0.25 * 1 * 2 * 2 = 1.
      double f[3] = {1 + s, 1 + u, 1 + w};
      f[d] = 1 - p[d] * p[d];
      n[a] = 0.25 * f[0] * f[1] * f[2];
      for (int i = 0; i < 3; ++i) {
        // Product rule: g is the derivative of factor i, and the inner loop multiplies in the two
        // other factors unchanged.
        double g = i == d ? -2 * p[d] : c[i];
        double prod = 0.25 * g;
        for (int j = 0; j < 3; ++j)
          if (j != i) prod *= f[j];
        dn[a][i] = prod;
      }
    }
  }
}

// What a volume integral needs at one Gauss point; wdet already holds the rule's weight times the
// Jacobian determinant, so callers must not apply the weight again.
struct Point {
  double n[20];
  double g[20][3];   // physical gradients
  double wdet;
};

// Maps one Gauss point to physical space. x holds the node coordinates as x, y, z triples in
// kNat's order. j[r][c] is the derivative of coordinate c by natural direction r, so its inverse
// times the natural derivatives gives the physical gradients.
Point point(const double x[60], const double p[3], double weight) {
  Point pt;
  double dn[20][3];
  shape(p, pt.n, dn);
  double j[3][3] = {};
  for (int a = 0; a < 20; ++a)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) j[r][c] += dn[a][r] * x[3 * a + c];
  const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                     j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                     j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
  // Written as a negation so that a NaN determinant also throws. Zero or negative means a
  // flattened element or one numbered with the wrong orientation.
  if (!(det > 0)) throw std::runtime_error("hex20: Jacobian determinant not positive");
  double inv[3][3];
  inv[0][0] = (j[1][1] * j[2][2] - j[1][2] * j[2][1]) / det;
  inv[0][1] = (j[0][2] * j[2][1] - j[0][1] * j[2][2]) / det;
  inv[0][2] = (j[0][1] * j[1][2] - j[0][2] * j[1][1]) / det;
  inv[1][0] = (j[1][2] * j[2][0] - j[1][0] * j[2][2]) / det;
  inv[1][1] = (j[0][0] * j[2][2] - j[0][2] * j[2][0]) / det;
  inv[1][2] = (j[0][2] * j[1][0] - j[0][0] * j[1][2]) / det;
  inv[2][0] = (j[1][0] * j[2][1] - j[1][1] * j[2][0]) / det;
  inv[2][1] = (j[0][1] * j[2][0] - j[0][0] * j[2][1]) / det;
  inv[2][2] = (j[0][0] * j[1][1] - j[0][1] * j[1][0]) / det;
  for (int a = 0; a < 20; ++a)
    for (int i = 0; i < 3; ++i)
      pt.g[a][i] = inv[i][0] * dn[a][0] + inv[i][1] * dn[a][1] + inv[i][2] * dn[a][2];
  // For a unit cube j is 0.5 on the diagonal and det is 0.125, so the eight weights of 1 add up to
  // the volume 1.
  pt.wdet = weight * det;
  return pt;
}

// Gauss rule of 2 or 3 points per direction; 2 points are ordered as the element kernels
// number them (xi fastest, then eta, then zeta).
std::vector<std::pair<std::array<double, 3>, double>> rule(int points) {
  std::vector<std::pair<std::array<double, 3>, double>> r;
  if (points == 2) {
    const double a = 1.0 / std::sqrt(3.0);
    // Bit 0 of g picks the sign of xi, bit 1 of eta, bit 2 of zeta: g = 5 is (+a, -a, +a). The
    // order matters, since hex20_stress and hex20_eps0_load index their arrays by it.
    for (int g = 0; g < 8; ++g) r.push_back({{(g & 1) ? a : -a, (g & 2) ? a : -a, (g & 4) ? a : -a}, 1.0});
  } else {
    // Any count other than 2 ends here, with 27 points. The weights of one direction add up to 2,
    // so both rules give the natural cube's volume of 8.
    const double q[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) r.push_back({{q[i], q[j], q[k]}, w[i] * w[j] * w[k]});
  }
  return r;
}

// Lame constants from Young's modulus and Poisson's ratio. nu must stay below 0.5, where the
// divisor of lambda reaches zero. With e = 3.0e7 and nu = 0.25 both constants are 1.2e7.
void lame(double e, double nu, double& lambda, double& mu) {
  lambda = e * nu / ((1 + nu) * (1 - 2 * nu));
  mu = e / (2 * (1 + nu));
}

// Writes a whole record of Rec::BYTES bytes at number r, which the callers here count from 1. A
// failure throws, so a test cannot go on with a partly written model.
template <class Rec>
void write_rec(int unit, long long r, const Rec& rec) {
  if (plat::unit_write_rec(unit, r, rec.b.data(), Rec::BYTES) != 0) throw std::runtime_error("write failed");
}

// Opens the unit as an unformatted direct-access scratch file whose record length is given in
// words. Closing first lets one process write several models one after another on the same units.
void open_scratch(int unit, int words) {
  plat::unit_close(unit);
  plat::OpenSpec s;
  s.status = plat::OpenStatus::Scratch;
  s.form = plat::Form::Unformatted;
  s.access = plat::Access::Direct;
  s.recl_words = words;
  if (plat::unit_open(unit, s) != 0) throw std::runtime_error("scratch open failed");
}

}  // namespace

// Sums the 3 x 3 block of each node pair straight from the gradients, without forming a strain
// matrix. k is 60 x 60 stored by columns, with freedom 3 * a + i for direction i of node a, both
// from 0. Row 5 (a = 1, i = 2) and column 6 (b = 2, j = 0) meet at k[5 + 60 * 6] = k[365].
void hex20_stiffness(const double x[60], double e, double nu, int points, double k[3600]) {
  std::fill(k, k + 3600, 0.0);
  double lambda, mu;
  lame(e, nu, lambda, mu);
  for (const auto& [p, w] : rule(points)) {
    const Point pt = point(x, p.data(), w);
    for (int a = 0; a < 20; ++a)
      for (int b = 0; b < 20; ++b) {
        const double* ga = pt.g[a];
        const double* gb = pt.g[b];
        const double dot = ga[0] * gb[0] + ga[1] * gb[1] + ga[2] * gb[2];
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j)
            k[(3 * a + i) + 60 * (3 * b + j)] +=
                pt.wdet * (lambda * ga[i] * gb[j] + mu * ga[j] * gb[i] + (i == j ? mu * dot : 0.0));
      }
  }
}

// Stresses from the displacements u at the eight points of the 2-point rule, six values a point,
// so point g begins at sig[6 * g]. Their order is xx, yy, zz, xy, xz, yz.
void hex20_stress(const double x[60], const double u[60], double e, double nu, double sig[48]) {
  double lambda, mu;
  lame(e, nu, lambda, mu);
  int g = 0;
  for (const auto& [p, w] : rule(2)) {
    const Point pt = point(x, p.data(), w);
    double d[3][3] = {};   // d[i][j] = du_i / dx_j
    for (int a = 0; a < 20; ++a)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d[i][j] += u[3 * a + i] * pt.g[a][j];
    const double tr = d[0][0] + d[1][1] + d[2][2];
    double* s = sig + 6 * g++;
    s[0] = lambda * tr + 2 * mu * d[0][0];
    s[1] = lambda * tr + 2 * mu * d[1][1];
    s[2] = lambda * tr + 2 * mu * d[2][2];
    // The sum of both cross derivatives is the engineering shear strain, hence mu here and not 2 *
    // mu.
    s[3] = mu * (d[0][1] + d[1][0]);
    s[4] = mu * (d[0][2] + d[2][0]);
    s[5] = mu * (d[1][2] + d[2][1]);
  }
}

// Interpolates the nodal force density v to each point and spreads it back with the same shape
// functions. A uniform v on a straight-sided brick gives each corner -1/8 of the total and each
// mid-side node 1/6: 8 * (-1/8) + 12 * (1/6) = 1. Negative corner forces are therefore correct.
void hex20_body_load(const double x[60], const double v[60], double f[60]) {
  std::fill(f, f + 60, 0.0);
  for (const auto& [p, w] : rule(3)) {
    const Point pt = point(x, p.data(), w);
    double b[3] = {};
    for (int a = 0; a < 20; ++a)
      for (int i = 0; i < 3; ++i) b[i] += pt.n[a] * v[3 * a + i];
    for (int a = 0; a < 20; ++a)
      for (int i = 0; i < 3; ++i) f[3 * a + i] += pt.wdet * pt.n[a] * b[i];
  }
}

void hex20_eps0_load(const double x[60], const float eps0[8], double e, double nu, double f[60]) {
  std::fill(f, f + 60, 0.0);
  double lambda, mu;
  lame(e, nu, lambda, mu);
  int g = 0;
  for (const auto& [p, w] : rule(2)) {
    const Point pt = point(x, p.data(), w);
    // An equal strain in all three directions gives the same stress in each and no shear. With
    // lambda = mu = 1.2e7 the factor is 6.0e7, so a strain of 0.001 gives 6.0e4. The strains are
    // taken one per Gauss point, in rule's order.
    const double s0 = (3 * lambda + 2 * mu) * eps0[g++];
    for (int a = 0; a < 20; ++a)
      for (int i = 0; i < 3; ++i) f[3 * a + i] += pt.wdet * s0 * pt.g[a][i];
  }
}

// face must be 1 to 6, as it indexes the table unchecked. The second load set is integrated only
// when second > 0; otherwise f2 stays zero and p2 is not read. Forces come back as triples in the
// order of nodes, not in the element's own order.
void hex20_face_load(int face, int kind, int second, const double p1[8], const double p2[8],
                     const int32_t elem[24], const double tv[48], int32_t nodes[8], double f1[24],
                     double f2[24]) {
  // Face nodes in face order (corners 1, 3, 5, 7), their normal out of the element.
  static const int table[6][8] = {{7, 8, 1, 9, 13, 20, 19, 12},  {5, 11, 17, 16, 15, 10, 3, 4},
                                  {1, 2, 3, 10, 15, 14, 13, 9},  {7, 12, 19, 18, 17, 11, 5, 6},
                                  {7, 6, 5, 4, 3, 2, 1, 8},      {19, 20, 13, 14, 15, 16, 17, 18}};
  static const int st[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  std::fill(f1, f1 + 24, 0.0);
  std::fill(f2, f2 + 24, 0.0);
  const ktr::YqModel& m = ktr::YQ_MODEL();
  double x[8][3];
  for (int j = 0; j < 8; ++j) {
    // The element record has four leading words before its nodes, and the table counts from 1:
    // local node 7 is elem[10].
    nodes[j] = elem[4 + table[face - 1][j] - 1];
    for (int i = 0; i < 3; ++i) x[j][i] = m.node(nodes[j])[i];
  }
  const double g = 1.0 / std::sqrt(3.0);
  for (int q = 0; q < 4; ++q) {
    const double s = (q & 1) ? g : -g, t = (q & 2) ? g : -g;
    double n[8], ds[8], dt[8];
    for (int j = 0; j < 8; ++j) {
      const double sj = st[j][0], tj = st[j][1];
      if (sj != 0 && tj != 0) {
        n[j] = 0.25 * (1 + s * sj) * (1 + t * tj) * (s * sj + t * tj - 1);
        ds[j] = 0.25 * sj * (1 + t * tj) * (2 * s * sj + t * tj);
        dt[j] = 0.25 * tj * (1 + s * sj) * (s * sj + 2 * t * tj);
      } else if (sj == 0) {
        n[j] = 0.5 * (1 - s * s) * (1 + t * tj);
        ds[j] = -s * (1 + t * tj);
        dt[j] = 0.5 * (1 - s * s) * tj;
      } else {
        n[j] = 0.5 * (1 + s * sj) * (1 - t * t);
        ds[j] = 0.5 * sj * (1 - t * t);
        dt[j] = -t * (1 + s * sj);
      }
    }
    double as[3] = {}, at[3] = {};
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 3; ++i) {
        as[i] += ds[j] * x[j][i];
        at[i] += dt[j] * x[j][i];
      }
    // The cross product of the two surface tangents points along the face normal, and its length
    // is the area factor at this point. The 2 x 2 rule has weights of 1, so area alone scales the
    // sum.
    const double nv[3] = {as[1] * at[2] - as[2] * at[1], as[2] * at[0] - as[0] * at[2], as[0] * at[1] - as[1] * at[0]};
    const double area = std::sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]);
    for (int set = 0; set < (second > 0 ? 2 : 1); ++set) {
      double* f = set == 0 ? f1 : f2;
      double tr[3] = {};
      for (int j = 0; j < 8; ++j) {
        if (kind == 1) {
          const double p = (set == 0 ? p1 : p2)[j];
          // Pressure pushes against the outward normal, hence the minus. A pressure of 12 on a
          // flat unit square puts 4 into the element at each mid-side node and 1 outward at each
          // corner: 16 - 4 = 12.
          for (int i = 0; i < 3; ++i) tr[i] -= n[j] * p * nv[i] / area;
        } else {
          for (int i = 0; i < 3; ++i) tr[i] += n[j] * tv[24 * set + 3 * j + i];
        }
      }
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 3; ++i) f[3 * j + i] += n[j] * tr[i] * area;
    }
  }
}

// Returns node numbers from 1, ascending, not indices into nodes; the list is empty when no node
// lies on the plane.
std::vector<int> SolidModel::nodes_at(int axis, double v, double tol) const {
  std::vector<int> out;
  for (std::size_t k = 0; k < nodes.size(); ++k)
    if (std::abs(nodes[k][static_cast<std::size_t>(axis)] - v) <= tol) out.push_back(static_cast<int>(k) + 1);
  return out;
}

// Walks a grid of half element steps with x fastest and numbers the points it keeps. One element
// has 27 grid points, of which 6 face centres and 1 body centre drop out, leaving 20. Neighbours
// share nodes because both look up the same grid point.
SolidModel brick_mesh(int nx, int ny, int nz, double lx, double ly, double lz) {
  SolidModel m;
  std::map<std::tuple<int, int, int>, int> id;
  for (int k = 0; k <= 2 * nz; ++k)
    for (int j = 0; j <= 2 * ny; ++j)
      for (int i = 0; i <= 2 * nx; ++i) {
        // An odd index lies halfway along an element. One odd index is an edge middle, two a face
        // centre, three the body centre.
        if ((i & 1) + (j & 1) + (k & 1) > 1) continue;   // face and body centres
        id[{i, j, k}] = static_cast<int>(m.nodes.size()) + 1;
        m.nodes.push_back({lx * i / (2.0 * nx), ly * j / (2.0 * ny), lz * k / (2.0 * nz)});
      }
  for (int ez = 0; ez < nz; ++ez)
    for (int ey = 0; ey < ny; ++ey)
      for (int ex = 0; ex < nx; ++ex) {
        SolidModel::Element e;
        e.external = static_cast<int>(m.elements.size()) + 1;
        // The element's centre is the grid point with all three indices odd, and kNat steps from
        // there to each node. at() throws if the numbering above skipped a node that is needed
        // here.
        for (int a = 0; a < 20; ++a)
          e.nodes[static_cast<std::size_t>(a)] =
              id.at({2 * ex + 1 + kNat[a][0], 2 * ey + 1 + kNat[a][1], 2 * ez + 1 + kNat[a][2]});
        m.elements.push_back(e);
      }
  return m;
}

// Nodes are created on demand while the prisms are listed, so shared faces join by coordinates.
// The result has 35 nodes: three levels of 9 and two half levels of 4.
PrismColumn prism_column() {
  PrismColumn col;
  SolidModel& m = col.m;
  std::map<std::tuple<long, long, long>, int> ids;
  auto node = [&](double x, double y, double z) {
    // All coordinates are multiples of 0.5, so four times each is a whole number and equal places
    // give equal keys.
    const auto key = std::make_tuple(std::lround(4 * x), std::lround(4 * y), std::lround(4 * z));
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    m.nodes.push_back({x, y, z});
    return ids[key] = static_cast<int>(m.nodes.size());
  };
  const double tri[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
  for (int layer = 0; layer < 2; ++layer)
    for (const auto& t : tri) {
      SolidModel::Element el;
      el.type = 30;
      el.external = 101 + static_cast<int>(m.elements.size());
      for (int level = 0; level < 2; ++level)
        for (int c = 0; c < 3; ++c) {
          const auto &a = t[c], &b = t[(c + 1) % 3];
          // Positions 0 to 5 are the lower ring, corners and mid-sides alternating, 6 to 8 the
          // vertical edges, and 9 to 14 the upper ring. The last five entries of the array stay
          // zero.
          el.nodes[static_cast<std::size_t>(9 * level + 2 * c)] = node(a[0], a[1], layer + level);
          el.nodes[static_cast<std::size_t>(9 * level + 2 * c + 1)] = node((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, layer + level);
        }
      for (int c = 0; c < 3; ++c) el.nodes[static_cast<std::size_t>(6 + c)] = node(t[c][0], t[c][1], layer + 0.5);
      m.elements.push_back(el);
    }
  m.materials = {{3.0e7f, 0.25f, 2.5f, 0.0f, 1.0e-5f}};
  for (int k = 1; k <= static_cast<int>(m.nodes.size()); ++k) {
    const auto& p = m.nodes[static_cast<std::size_t>(k - 1)];
    // The exact comparison with zero holds because these coordinates are small multiples of 0.5,
    // free of rounding. A node on several planes gets one support with several flags.
    const int cx = p[0] == 0, cy = p[1] == 0, cz = p[2] == 0;
    if (cx || cy || cz) m.supports.push_back({k, cx, cy, cz});
  }
  m.gravity.push_back({1, {0.0, 0.0, -10.0}});
  return col;
}

// Overwrites the global model and reopens every unit it uses, including those for which the model
// has no records. Record numbers are the counts themselves.
void write_solid_model(const SolidModel& m) {
  using namespace ktr;
  YqModel& ym = YQ_MODEL();
  // Clearing first matters: the counters below are raised from zero, and leftovers of an earlier
  // model would shift the record numbers.
  ym = YqModel{};
  const int nnod = static_cast<int>(m.nodes.size());
  ym.NNOD = nnod;
  ym.NELM = static_cast<int>(m.elements.size());
  ym.NBC = static_cast<int>(m.supports.size());
  ym.NODC.resize(static_cast<std::size_t>(3 * nnod));
  open_scratch(NLI_GNODE, GnodeRec::WORDS);
  for (int k = 1; k <= nnod; ++k) {
    const int ext = m.external.empty() ? k : m.external[static_cast<std::size_t>(k - 1)];
    ym.MAXNOD = std::max(ym.MAXNOD, ext);
    GnodeRec r;
    r.set_i(1, k);
    r.set_i(2, ext);
    write_rec(NLI_GNODE, k, r);
    for (int i = 0; i < 3; ++i) ym.NODC[static_cast<std::size_t>(3 * (k - 1) + i)] = m.nodes[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)];
  }
  open_scratch(NLI_GELMT, GelmtRec::WORDS);
  open_scratch(NLI_GELRE, GelreRec::WORDS);
  for (int e = 1; e <= ym.NELM; ++e) {
    const SolidModel::Element& el = m.elements[static_cast<std::size_t>(e - 1)];
    GelmtRec r;
    r.set_i(1, el.external);
    r.set_i(2, e);
    r.set_i(3, el.type);
    // Type 30 has 15 nodes; any other type is written and counted as a 20-node element.
    const int cnt = el.type == 30 ? 15 : 20;
    r.set_i(4, cnt);
    for (int a = 0; a < cnt; ++a) r.set_i(5 + a, el.nodes[static_cast<std::size_t>(a)]);
    write_rec(NLI_GELMT, e, r);
    GelreRec g;
    g.set_i(1, e);
    g.set_i(2, el.material);
    write_rec(NLI_GELRE, e, g);
    if (el.type == 30) ++ym.N15;
    else ++ym.N20;
  }
  for (const auto& mt : m.materials) ym.MISO.push_back(MisoRec{mt[0], mt[1], mt[2], mt[3], mt[4]});
  open_scratch(NLI_BNBCD, BnbcdRec::WORDS);
  for (int i = 1; i <= ym.NBC; ++i) {
    const SolidModel::Support& s = m.supports[static_cast<std::size_t>(i - 1)];
    BnbcdRec r;
    r.set_i(1, s.node);
    r.set_i(2, 6);
    r.set_i(3, s.cx);
    r.set_i(4, s.cy);
    r.set_i(5, s.cz);
    // Counts fixed components, not supported nodes: a corner held in x, y and z adds 3, while NBC
    // rises by 1.
    ym.NFIXC += (s.cx > 0) + (s.cy > 0) + (s.cz > 0);
    write_rec(NLI_BNBCD, i, r);
  }
  open_scratch(NLI_BGRAV, BgravRec::WORDS);
  for (const auto& g : m.gravity) {
    BgravRec r;
    r.set_d(1, g.lc);
    for (int i = 0; i < 3; ++i) r.set_d(2 + i, g.g[static_cast<std::size_t>(i)]);
    write_rec(NLI_BGRAV, ++ym.n_bgrav, r);
  }
  open_scratch(NLI_BNACC, BnaccRec::WORDS);
  for (const auto& a : m.node_acc) {
    BnaccRec r;
    r.set_d(1, a.lc);
    r.set_d(2, a.complex);
    r.set_d(3, a.node);
    for (int i = 0; i < 3; ++i) {
      r.set_d(5 + i, a.a[static_cast<std::size_t>(i)]);
      r.set_d(8 + i, a.ai[static_cast<std::size_t>(i)]);
    }
    write_rec(NLI_BNACC, ++ym.n_bnacc, r);
  }
  open_scratch(NLI_BRIGA, BrigaRec::WORDS);
  for (const auto& g : m.rigid) {
    BrigaRec r;
    r.set_d(1, g.lc);
    r.set_d(2, g.complex);
    for (int i = 0; i < 3; ++i) {
      const auto u = static_cast<std::size_t>(i);
      r.set_d(3 + i, g.x0[u]);
      r.set_d(6 + i, g.a[u]);
      r.set_d(9 + i, g.w[u]);
      r.set_d(12 + i, g.ai[u]);
      r.set_d(15 + i, g.wi[u]);
    }
    write_rec(NLI_BRIGA, ++ym.n_briga, r);
  }
  // The real part goes into doubles 1 to 3 and the imaginary part into 4 to 6.
  open_scratch(NLI_BNLOA, BnloaRec::WORDS);
  for (const auto& l : m.node_loads) {
    BnloaRec r;
    r.set_i(1, l.lc);
    r.set_i(3, l.complex);
    r.set_i(4, l.node);
    r.set_i(5, 3);   // three values of each part
    for (int i = 0; i < 3; ++i) {
      r.set_d(1 + i, l.re[static_cast<std::size_t>(i)]);
      r.set_d(4 + i, l.im[static_cast<std::size_t>(i)]);
    }
    write_rec(NLI_BNLOA, ++ym.n_bnloa, r);
  }
  open_scratch(NLI_BEUSL, BeuslRec::WORDS);
  for (const auto& f : m.face_loads) {
    BeuslRec r;
    r.set_i(1, f.lc);
    r.set_i(2, 1);
    r.set_i(4, f.element);
    r.set_i(6, f.code);
    for (int j = 1; j <= 8; ++j) r.set_d(j, f.p);
    write_rec(NLI_BEUSL, ++ym.n_beusl, r);
  }
  open_scratch(NLI_BEIST, BeistRec::WORDS);
}

// Gives each load case its first column; a complex case takes two. With n = 3 and complex = {2}
// the first columns are 1, 2 and 4, and NLC becomes 4.
void set_load_cases(int n, const std::vector<int>& complex) {
  std::vector<int32_t>& lcol = ktr::LCOL();
  std::vector<ktr::LcnoRow>& lcno = ktr::LCNO();
  lcol.assign(static_cast<std::size_t>(n), 0);
  lcno.clear();
  int col = 0;
  for (int a = 1; a <= n; ++a) {
    const bool cx = std::find(complex.begin(), complex.end(), a) != complex.end();
    lcol[static_cast<std::size_t>(a - 1)] = ++col;
    lcno.push_back({1, a, a, cx ? 1 : 0, col, a});
    // Raised only after the row is stored, so that the row keeps the first of its two columns.
    if (cx) ++col;
  }
  ktr::NLC() = col;
  // The OLC list's index by OLC number (OLC a at position a).
  std::vector<int32_t>& pos = ktr::OLC_LIST().pos;
  // One entry more than there are cases, so that the number itself is the index; position 0 stays
  // 0.
  pos.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int a = 1; a <= n; ++a) pos[static_cast<std::size_t>(a)] = a;
  ktr::lores_replace(nullptr, 0, 0);
}

}  // namespace testsupport
