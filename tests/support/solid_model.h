// Test models of the in-house solver: a structured mesh of 20-node hexahedra, the writer that
// lays a model down on the .NLI scratch files with the counts the T-file reader sets (the
// records of the T-file reader, written by hand), the load columns of its load cases, and a
// 20-node hexahedron kernel of our own (serendipity shape functions, isotropic blocks) that the
// tests take as an independent reference.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

struct SolidModel {
  struct Element {
    int type = 20;
    int external = 0;
    int material = 1;
    std::array<int, 20> nodes{};
  };
  struct Support { int node, cx, cy, cz; };
  struct NodeLoad { int lc, node, complex; std::array<double, 3> re, im; };
  struct Gravity { int lc; std::array<double, 3> g; };
  struct Rigid { int lc, complex; std::array<double, 3> x0, a, w, ai, wi; };
  struct NodeAcc { int lc, complex, node; std::array<double, 3> a, ai; };
  // A uniform pressure p (load type 1) on the face of code `code` (1, 10, ... 100000).
  struct FaceLoad { int lc, element, code; double p; };

  std::vector<std::array<double, 3>> nodes;   // internal node k at k-1
  std::vector<int> external;                  // external number of node k (default k)
  std::vector<Element> elements;
  std::vector<std::array<float, 5>> materials = {{3.0e7f, 0.2f, 0.0f, 0.0f, 1.0e-5f}};
  std::vector<Support> supports;
  std::vector<NodeLoad> node_loads;
  std::vector<Gravity> gravity;
  std::vector<Rigid> rigid;
  std::vector<NodeAcc> node_acc;
  std::vector<FaceLoad> face_loads;

  // Nodes with a coordinate within tol of v (axis 0, 1, 2).
  std::vector<int> nodes_at(int axis, double v, double tol = 1e-9) const;
};

// nx x ny x nz 20-node hexahedra filling [0, lx] x [0, ly] x [0, lz].
SolidModel brick_mesh(int nx, int ny, int nz, double lx, double ly, double lz);

// The unit square cut along its diagonal, corners counterclockwise seen from above, two
// layers of height 1: four 15-node prisms over 0 <= z <= 2 (external numbers 101 to 104), on
// rollers at x = 0, y = 0 and z = 0, load case 1 the weight of density 2.5 under g = 10.
struct PrismColumn {
  SolidModel m;
};
PrismColumn prism_column();

// Opens GNODE, GELMT, GELRE, BNBCD, BGRAV, BNACC, BRIGA, BNLOA, BEUSL and BEIST.NLI as
// scratch files on their units, writes the model's records and sets YQ_MODEL's counts,
// NODC and MISO: what the T-file reader makes of solid_tfile_text (support/solid_tfile.h).
void write_solid_model(const SolidModel& m);

// Load cases 1 .. n, each wanted, real (one column each, OLC number = load case) unless
// listed in `complex`: LCOL, LCNO and NLC.
void set_load_cases(int n, const std::vector<int>& complex = {});

// The 20-node hexahedron of our own: stiffness ("REDU" 2x2x2, "FULL" 3x3x3), Gauss-point
// stresses, consistent body loads and free-strain loads, in the element kernels' layout.
void hex20_stiffness(const double x[60], double e, double nu, int points, double k[3600]);
void hex20_stress(const double x[60], const double u[60], double e, double nu, double sig[48]);
void hex20_body_load(const double x[60], const double v[60], double f[60]);
void hex20_eps0_load(const double x[60], const float eps0[8], double e, double nu, double f[60]);
// Consistent nodal forces of pressures (kind 1, acting into the element) or traction vectors
// on face 1..6 of a hexahedron, 2 x 2 Gauss points, in the layout of the face kernel.
void hex20_face_load(int face, int kind, int second, const double p1[8], const double p2[8],
                     const int32_t elem[24], const double tv[48], int32_t nodes[8], double f1[24],
                     double f2[24]);

}  // namespace testsupport
