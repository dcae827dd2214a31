// Element topology and geometry of the attached FE model, for the section generators:
//  - the fixed tables: the faces (edges for shells) of the ten internal element types and
//    their opposite faces and common edges (ELMPLN), the stress-point patches (ELMSTP);
//  - geometry of one element: its centre (ELMCEN), the face a direction points to (ELMPLV),
//    the unit normal of a shell (ELMNOR), the vector between two opposite faces of a 20-node
//    solid (ELMTHV), the centre and area of an 8-node face (ELMCE8);
//  - walking the mesh: the neighbour across a face or edge (ELMCON, through the elements
//    that FE_NODE lists at the face's nodes, never a scan of all elements), the chain of
//    connected elements through a start element (ELMGRP), the patch edges carried along such
//    a chain (ELMEDG) and the element nearest to a point (ELMNEA).
//
// Elements are rows of FE_ELEM and nodes rows of FE_NODE of one superelement (fe_model.h);
// faces and node positions are those of the tables of ELMPLN. ELMCEN, ELMPLV, ELMCON, ELMGRP,
// ELMNOR and ELMNEA work in metres (coordinates times 0.001 LENGTH_FACTOR); ELMTHV and ELMEDG
// in the units of the file. An element's type, nodes and coordinates come from the attached
// KLN file (ELMNOD), else from the ABAQUS file (ELMNOD_ABA); ELMGRP tries the T-file model
// (ELMNOD_FEM) between the two. Tests and other callers may install their own ElementSource.
//
//   std::array<float, 3> d{0, 0, -1};
//   int type, face, n;
//   std::array<int, 8> nodes;
//   ktr::ELMPLV(isup, iel, d, type, face, n, nodes);        // the face below the element
//   int next = iel, ncom = n;
//   ktr::ELMCON(isup, next, face, type, ncom, nodes);        // the element below, 0 at the border
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ktr {

// ---- tables ----

// icas 1: the node positions of plane ipla of type ityp (nnod of them); 2: the plane opposite
// the one whose nnod positions are given (ipla, positions and nnod out; for type 3 with six
// positions nnod stays 6, with a corner triple ipla becomes 0); 3: the common edge of planes
// a and b given as ipla = 10a + b. Out-of-range arguments stop the run.
void ELMPLN(int icas, int ityp, int& ipla, int& nnod, std::array<int, 8>& pos);

// task 1: the patch (four edges or lines) for F-plane f and H-plane h; any other task: the
// two stress points (f, h out) of edge patch[0].
void ELMSTP(int task, int ityp, int& f, int& h, std::array<int, 4>& patch);

// One row of a chain of elements: superelement, element, axis number k (faces 2k-1 and 2k are
// crossed), entry face, exit face, a word for the caller.
using ChainRow = std::array<int, 6>;

// The patch edges of rows 2..n from those of row 1 (edges[0]), carried along the chain.
void ELMEDG(int n, std::span<const ChainRow> rows, std::span<std::array<int, 4>> edges);
// Centre of the face in row word 4 minus the centre of the face in word 5 (20-node solid).
void ELMTHV(const ChainRow& row, std::array<float, 3>& v);
// The element of superelement isup (expected to be current) whose centre lies nearest to the
// point (metres); 0 when none lies within 1000 m.
void ELMNEA(int isup, const std::array<float, 3>& point, int& iel);
// Centre and area of an 8-node quadrilateral face: corners p[0..11], mid-side nodes p[12..23].
void ELMCE8(const std::array<float, 24>& p, std::array<float, 3>& centre, float& area);

// ---- geometry and neighbours ----

void ELMCEN(int isup, int iel, std::array<float, 3>& centre);
// dir in: a direction (any length); out: the unit axis direction of the face chosen.
void ELMPLV(int isup, int iel, std::array<float, 3>& dir, int& type, int& face, int& nnod,
            std::array<int, 8>& nodes);
// In: element iel of type `type` and the ncom nodes of the face or edge to cross. Out: the
// neighbour (0 when there is none: then nothing else changes), its face opposite the common
// one, its type, and that face's nodes (ncom becomes their number as ELMPLN gives it).
// Several neighbours across a solid face stop the run; across a shell edge the one whose
// normal is most nearly parallel wins, the first of equal ones (also when no normal is
// defined, as for triangles). The current element is never its own neighbour.
void ELMCON(int isup, int& iel, int& face, int& type, int& ncom, std::array<int, 8>& nodes);
// Row 1 in (superelement, element, k, the face to walk through first, the other face of the
// pair); out: at most n rows from one end of the chain to the other, nrows of them.
void ELMGRP(int n, int& nrows, std::span<ChainRow> rows);
// Unit normal of a 4- or 8-node shell element; left as it is for other elements.
void ELMNOR(int isup, int iel, std::array<float, 3>& normal);

// ---- where the elements come from ----

struct ElementGeometry {
  int type = 0, nnod = 0;
  std::array<int, 20> nodes{};   // internal node numbers (rows of FE_NODE)
  std::array<float, 60> xyz{};   // coordinates in the file's units, node after node
};

class ElementSource {
 public:
  virtual ~ElementSource() = default;
  // Element iel of superelement isup; with_tfile: ELMGRP's order (KLN, T-file, ABAQUS).
  virtual void element(int isup, int iel, bool with_tfile, ElementGeometry& g) = 0;
  // The stress points of the element (three coordinates each), for ELMEDG.
  virtual void stress_points(int isup, int iel, std::vector<float>& xyz) = 0;
};
// Installs a source (not owned); nullptr goes back to the attached result files. Caches of
// the routines (the centres of ELMNEA) are dropped.
void set_element_source(ElementSource* source);
ElementSource& element_source();

}  // namespace ktr
