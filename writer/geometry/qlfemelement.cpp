/*
 * Holds the fixed topology of the mesh element types and answers questions about it. Polygon,
 * surface and edge lists name nodes by their index within one element, and a description row per
 * type ties these lists to counts, a name and a keyword. The element type number is the row index,
 * so lookups by type check it and then read the row directly, while lookups by name or keyword
 * scan the rows. The tables are constant, so the functions can be called in any order.
 */
#include "writer/geometry/qlfemelement.h"

#include <iterator>

#include "writer/foundation/qlobject.h"

namespace {

constexpr std::uint8_t N = 255;  // polygon on no face

// ---- polygons
const QLMEMPolygon kBeamPolys[] = {{N, 2, {0, 1}}};
// The middle node is index 1 here, between the ends 0 and 2. In the other elements with mid-edge
// nodes, those nodes are numbered after the corners.
const QLMEMPolygon kBeam3Polys[] = {{N, 2, {0, 1}}, {N, 2, {1, 2}}};
const QLMEMPolygon kPointPolys[] = {{N, 1, {0}}};
const QLMEMPolygon kTriPolys[] = {{0, 3, {0, 1, 2}}};
// Nodes 3, 4 and 5 sit on edges 0-1, 1-2 and 2-0. Three triangles cut off the corners and the
// fourth, 3-4-5, fills the middle.
const QLMEMPolygon kTri6Polys[] = {
    {0, 3, {0, 3, 5}}, {0, 3, {3, 1, 4}}, {0, 3, {4, 2, 5}}, {0, 3, {3, 4, 5}}};
const QLMEMPolygon kQuadPolys[] = {{0, 4, {0, 1, 2, 3}}};
// Four triangles cut off the corners, and the inner quad 4-5-6-7 is split along 5-7, giving 6.
const QLMEMPolygon kQuad8Polys[] = {{0, 3, {0, 4, 7}}, {0, 3, {4, 1, 5}}, {0, 3, {5, 2, 6}},
                                    {0, 3, {6, 3, 7}}, {0, 3, {4, 5, 7}}, {0, 3, {5, 6, 7}}};
// The corner triangles match Quad_8, but the inner quad is fanned around centre node 8 into four
// triangles, giving 8.
const QLMEMPolygon kQuad9Polys[] = {{0, 3, {0, 4, 7}}, {0, 3, {4, 1, 5}}, {0, 3, {5, 2, 6}},
                                    {0, 3, {6, 3, 7}}, {0, 3, {4, 8, 7}}, {0, 3, {4, 5, 8}},
                                    {0, 3, {5, 6, 8}}, {0, 3, {6, 7, 8}}};
// Each row starts with the surface it belongs to, and that number must match the row position in
// the surface list. Node order carries the orientation: neighbouring faces run along their shared
// edge in opposite directions, as 0 to 2 in face 0 and 2 to 0 in face 3. Reversing a single row
// would flip that face against the rest.
const QLMEMPolygon kTetPolys[] = {
    {0, 3, {0, 2, 1}}, {1, 3, {0, 1, 3}}, {2, 3, {1, 2, 3}}, {3, 3, {0, 3, 2}}};
// Each six-node face becomes 4 triangles, so 4 faces give 16. All four keep the winding of the
// corner face they subdivide.
const QLMEMPolygon kTet10Polys[] = {
    {0, 3, {0, 6, 4}}, {0, 3, {6, 5, 4}}, {0, 3, {6, 2, 5}}, {0, 3, {4, 5, 1}},
    {1, 3, {0, 4, 7}}, {1, 3, {4, 8, 7}}, {1, 3, {4, 1, 8}}, {1, 3, {7, 8, 3}},
    {2, 3, {1, 5, 8}}, {2, 3, {5, 9, 8}}, {2, 3, {5, 2, 9}}, {2, 3, {8, 9, 3}},
    {3, 3, {2, 6, 9}}, {3, 3, {6, 7, 9}}, {3, 3, {6, 0, 7}}, {3, 3, {9, 7, 3}}};
const QLMEMPolygon kHexPolys[] = {{0, 4, {0, 3, 2, 1}}, {1, 4, {4, 5, 6, 7}},
                                  {2, 4, {0, 1, 5, 4}}, {3, 4, {1, 2, 6, 5}},
                                  {4, 4, {2, 3, 7, 6}}, {5, 4, {0, 4, 7, 3}}};
// Only the edges of faces 0 and 1 have mid nodes. Those two faces take 6 triangles each, and the
// four side faces are cut into 2 quads each: 12 + 8 = 20.
const QLMEMPolygon kHex16Polys[] = {
    {0, 3, {3, 10, 11}}, {0, 3, {10, 9, 11}}, {0, 3, {10, 2, 9}},    {0, 3, {11, 8, 0}},
    {0, 3, {11, 9, 8}},  {0, 3, {8, 9, 1}},   {1, 3, {4, 12, 15}},   {1, 3, {12, 13, 15}},
    {1, 3, {12, 5, 13}}, {1, 3, {15, 14, 7}}, {1, 3, {15, 13, 14}},  {1, 3, {14, 13, 6}},
    {2, 4, {0, 8, 12, 4}}, {2, 4, {8, 1, 5, 12}}, {3, 4, {1, 9, 13, 5}}, {3, 4, {9, 2, 6, 13}},
    {4, 4, {2, 10, 14, 6}}, {4, 4, {10, 3, 7, 14}}, {5, 4, {3, 11, 15, 7}},
    {5, 4, {11, 0, 4, 15}}};
// Nodes 16 to 19 lie on the edges 0-4, 1-5, 2-6 and 3-7, so all six faces have eight nodes and
// take 6 triangles each, 36 in total.
const QLMEMPolygon kHex20Polys[] = {
    {0, 3, {3, 10, 11}},  {0, 3, {10, 9, 11}},  {0, 3, {10, 2, 9}},   {0, 3, {11, 8, 0}},
    {0, 3, {11, 9, 8}},   {0, 3, {8, 9, 1}},    {1, 3, {4, 12, 15}},  {1, 3, {12, 13, 15}},
    {1, 3, {12, 5, 13}},  {1, 3, {15, 14, 7}},  {1, 3, {15, 13, 14}}, {1, 3, {14, 13, 6}},
    {2, 3, {0, 8, 16}},   {2, 3, {8, 17, 16}},  {2, 3, {8, 1, 17}},   {2, 3, {16, 12, 4}},
    {2, 3, {16, 17, 12}}, {2, 3, {12, 17, 5}},  {3, 3, {1, 9, 17}},   {3, 3, {9, 18, 17}},
    {3, 3, {9, 2, 18}},   {3, 3, {17, 13, 5}},  {3, 3, {17, 18, 13}}, {3, 3, {13, 18, 6}},
    {4, 3, {2, 10, 18}},  {4, 3, {10, 19, 18}}, {4, 3, {10, 3, 19}},  {4, 3, {18, 14, 6}},
    {4, 3, {18, 19, 14}}, {4, 3, {14, 19, 7}},  {5, 3, {3, 11, 19}},  {5, 3, {11, 16, 19}},
    {5, 3, {11, 0, 16}},  {5, 3, {19, 15, 7}},  {5, 3, {19, 16, 15}}, {5, 3, {15, 16, 4}}};
const QLMEMPolygon kPentaPolys[] = {{0, 3, {0, 2, 1}}, {1, 3, {3, 4, 5}}, {2, 4, {0, 1, 4, 3}},
                                    {3, 4, {1, 2, 5, 4}}, {4, 4, {0, 3, 5, 2}}};
// Two six-node faces with 4 triangles and three eight-node faces with 6 make 26.
const QLMEMPolygon kPenta15Polys[] = {
    {0, 3, {0, 8, 6}},   {0, 3, {8, 7, 6}},   {0, 3, {8, 2, 7}},   {0, 3, {6, 7, 1}},
    {1, 3, {5, 11, 10}}, {1, 3, {11, 9, 10}}, {1, 3, {11, 3, 9}},  {1, 3, {10, 9, 4}},
    {2, 3, {0, 6, 12}},  {2, 3, {6, 1, 13}},  {2, 3, {12, 6, 9}},  {2, 3, {6, 13, 9}},
    {2, 3, {12, 9, 3}},  {2, 3, {9, 13, 4}},  {3, 3, {1, 7, 13}},  {3, 3, {7, 2, 14}},
    {3, 3, {13, 7, 10}}, {3, 3, {7, 14, 10}}, {3, 3, {13, 10, 4}}, {3, 3, {10, 14, 5}},
    {4, 3, {2, 8, 14}},  {4, 3, {8, 0, 12}},  {4, 3, {14, 8, 11}}, {4, 3, {8, 12, 11}},
    {4, 3, {14, 11, 5}}, {4, 3, {11, 12, 3}}};
const QLMEMPolygon kPyrPolys[] = {{0, 4, {0, 3, 2, 1}}, {1, 3, {0, 1, 4}}, {2, 3, {1, 2, 4}},
                                  {3, 3, {2, 3, 4}}, {4, 3, {0, 4, 3}}};
// The eight-node base takes 6 triangles and the four six-node sides take 4 each, 22 in total.
const QLMEMPolygon kPyr13Polys[] = {
    {0, 3, {1, 5, 6}},   {0, 3, {5, 8, 6}},   {0, 3, {5, 0, 8}},  {0, 3, {6, 7, 2}},
    {0, 3, {6, 8, 7}},   {0, 3, {7, 8, 3}},   {1, 3, {0, 5, 9}},  {1, 3, {5, 10, 9}},
    {1, 3, {5, 1, 10}},  {1, 3, {9, 10, 4}},  {2, 3, {1, 6, 10}}, {2, 3, {6, 11, 10}},
    {2, 3, {6, 2, 11}},  {2, 3, {10, 11, 4}}, {3, 3, {2, 7, 11}}, {3, 3, {7, 12, 11}},
    {3, 3, {7, 3, 12}},  {3, 3, {11, 12, 4}}, {4, 3, {3, 8, 12}}, {4, 3, {8, 9, 12}},
    {4, 3, {8, 0, 9}},   {4, 3, {12, 9, 4}}};

// ---- surfaces
const QLMEMSurface kTriSurf[] = {{3, {0, 1, 2}}};
// Surfaces list their nodes around the outline, corner and mid-edge nodes alternating, unlike the
// element numbering, where corners come first.
const QLMEMSurface kTri6Surf[] = {{6, {0, 3, 1, 4, 2, 5}}};
const QLMEMSurface kQuadSurf[] = {{4, {0, 1, 2, 3}}};
// Also serves Quad_9: its centre node 8 is not on the outline, so eight entries are enough.
const QLMEMSurface kQuad8Surf[] = {{8, {0, 4, 1, 5, 2, 6, 3, 7}}};
const QLMEMSurface kTetSurf[] = {{3, {0, 2, 1}}, {3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {0, 3, 2}}};
const QLMEMSurface kTet10Surf[] = {{6, {0, 6, 2, 5, 1, 4}}, {6, {0, 4, 1, 8, 3, 7}},
                                   {6, {1, 5, 2, 9, 3, 8}}, {6, {0, 7, 3, 9, 2, 6}}};
const QLMEMSurface kHexSurf[] = {{4, {0, 3, 2, 1}}, {4, {4, 5, 6, 7}}, {4, {0, 1, 5, 4}},
                                 {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}}, {4, {0, 4, 7, 3}}};
// Side faces have six nodes because their edges between faces 0 and 1 carry no mid node. In 0, 8,
// 1, 5, 12, 4 the steps 1-5 and 4-0 go straight from corner to corner.
const QLMEMSurface kHex16Surf[] = {{8, {0, 11, 3, 10, 2, 9, 1, 8}}, {8, {4, 12, 5, 13, 6, 14, 7, 15}},
                                   {6, {0, 8, 1, 5, 12, 4}},        {6, {1, 9, 2, 6, 13, 5}},
                                   {6, {2, 10, 3, 7, 14, 6}},       {6, {0, 4, 15, 7, 3, 11}}};
const QLMEMSurface kHex20Surf[] = {
    {8, {0, 11, 3, 10, 2, 9, 1, 8}},   {8, {4, 12, 5, 13, 6, 14, 7, 15}},
    {8, {0, 8, 1, 17, 5, 12, 4, 16}},  {8, {1, 9, 2, 18, 6, 13, 5, 17}},
    {8, {2, 10, 3, 19, 7, 14, 6, 18}}, {8, {0, 16, 4, 15, 7, 19, 3, 11}}};
const QLMEMSurface kPentaSurf[] = {
    {3, {0, 2, 1}}, {3, {3, 4, 5}}, {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}}, {4, {0, 3, 5, 2}}};
const QLMEMSurface kPenta15Surf[] = {{6, {0, 8, 2, 7, 1, 6}},         {6, {3, 9, 4, 10, 5, 11}},
                                     {8, {0, 6, 1, 13, 4, 9, 3, 12}}, {8, {1, 7, 2, 14, 5, 10, 4, 13}},
                                     {8, {0, 12, 3, 11, 5, 14, 2, 8}}};
const QLMEMSurface kPyrSurf[] = {
    {4, {0, 3, 2, 1}}, {3, {0, 1, 4}}, {3, {1, 2, 4}}, {3, {2, 3, 4}}, {3, {0, 4, 3}}};
const QLMEMSurface kPyr13Surf[] = {{8, {0, 8, 3, 7, 2, 6, 1, 5}}, {6, {0, 5, 1, 10, 4, 9}},
                                   {6, {1, 6, 2, 11, 4, 10}},     {6, {2, 7, 3, 12, 4, 11}},
                                   {6, {0, 9, 4, 12, 3, 8}}};

// ---- edges
const QLMEMEdge kBeamEdges[] = {{{0, 1}}};
// Joins the two end nodes, which are 0 and 2 in this element; 1 is the middle.
const QLMEMEdge kBeam3Edges[] = {{{0, 2}}};
// An edge holds two corner nodes and no mid node, so the higher-order elements share the edge
// lists of their linear forms.
const QLMEMEdge kTriEdges[] = {{{0, 1}}, {{1, 2}}, {{2, 0}}};
const QLMEMEdge kQuadEdges[] = {{{0, 1}}, {{1, 2}}, {{2, 3}}, {{3, 0}}};
const QLMEMEdge kTetEdges[] = {{{0, 3}}, {{0, 1}}, {{1, 3}}, {{1, 2}}, {{0, 2}}, {{2, 3}}};
const QLMEMEdge kHexEdges[] = {{{1, 5}}, {{0, 1}}, {{0, 4}}, {{0, 3}}, {{1, 2}}, {{2, 6}},
                               {{5, 6}}, {{4, 5}}, {{4, 7}}, {{3, 7}}, {{6, 7}}, {{2, 3}}};
const QLMEMEdge kPentaEdges[] = {{{1, 4}}, {{0, 1}}, {{0, 3}}, {{0, 2}}, {{1, 2}},
                                 {{2, 5}}, {{4, 5}}, {{3, 4}}, {{3, 5}}};
const QLMEMEdge kPyrEdges[] = {{{0, 1}}, {{1, 2}}, {{2, 3}}, {{0, 3}},
                               {{0, 4}}, {{1, 4}}, {{2, 4}}, {{3, 4}}};

// The list lengths are the counts of the table rows below.
static_assert(std::size(kBeam3Polys) == 2 && std::size(kTri6Polys) == 4);
// The description rows hold plain pointers, from which a list's length cannot be recovered, so the
// loops trust the counts typed into the rows. These checks stop the build when a list changes
// length; the matching count in the description must then be updated by hand.
static_assert(std::size(kQuad8Polys) == 6 && std::size(kQuad9Polys) == 8);
static_assert(std::size(kTet10Polys) == 16 && std::size(kHex16Polys) == 20);
static_assert(std::size(kHex20Polys) == 36 && std::size(kPenta15Polys) == 26);
static_assert(std::size(kPyr13Polys) == 22 && std::size(kPentaPolys) == 5);
static_assert(std::size(kHexSurf) == 6 && std::size(kHex16Surf) == 6 && std::size(kHex20Surf) == 6);
static_assert(std::size(kPenta15Surf) == 5 && std::size(kPyr13Surf) == 5);
static_assert(std::size(kTet10Surf) == 4 && std::size(kHexEdges) == 12);
static_assert(std::size(kPentaEdges) == 9 && std::size(kPyrEdges) == 8);

}  // namespace

// Row position is the element type: each row's first number equals its index, and the functions
// index by type without searching. A new type must therefore go in at its own number. Hexahedron,
// Brick and Thick shell share the same lists and differ in number, name and keyword, as do Quad,
// Shell and Rigid Shell. Rows 21 and 22 are the fallbacks for failed searches; their zero counts
// keep loops from touching their null lists.
const QLMEMElementDescription QLMEM_ELEMENT_DESCRIPTIONS[QLMEM_NUM_ELEMENT_TYPES] = {
    {0, 2, 2, 1, 2, 0, 1, false, "Beam", "%BEAMS", kBeamPolys, nullptr, nullptr, kBeamEdges},
    {1, 3, 2, 2, 4, 0, 1, false, "Beam_3", "%BEAMS_3", kBeam3Polys, nullptr, nullptr, kBeam3Edges},
    {2, 3, 3, 1, 3, 1, 3, false, "Triangle", "%TRIANGLES", kTriPolys, kTriSurf, kTriSurf, kTriEdges},
    {3, 6, 3, 4, 12, 1, 3, false, "Triangle_6", "%TRIANGLES_6", kTri6Polys, kTri6Surf, kTriSurf,
     kTriEdges},
    {4, 4, 4, 1, 4, 1, 4, false, "Quad", "%QUADS", kQuadPolys, kQuadSurf, kQuadSurf, kQuadEdges},
    {5, 8, 4, 6, 18, 1, 4, false, "Quad_8", "%QUADS_8", kQuad8Polys, kQuad8Surf, kQuadSurf,
     kQuadEdges},
    {6, 9, 4, 8, 24, 1, 4, false, "Quad_9", "%QUADS_9", kQuad9Polys, kQuad8Surf, kQuadSurf,
     kQuadEdges},
    {7, 4, 4, 4, 12, 4, 6, true, "Tetrahedron", "%TETRAHEDRONS", kTetPolys, kTetSurf, kTetSurf,
     kTetEdges},
    {8, 10, 4, 16, 24, 4, 6, true, "Tetrahedron_10", "%TETRAHEDRONS_10", kTet10Polys, kTet10Surf,
     kTetSurf, kTetEdges},
    {9, 8, 8, 6, 24, 6, 12, true, "Hexahedron", "%HEXAHEDRONS", kHexPolys, kHexSurf, kHexSurf,
     kHexEdges},
    {10, 16, 8, 20, 40, 6, 12, true, "Hexahedron_16", "%HEXAHEDRONS_16", kHex16Polys, kHex16Surf,
     kHexSurf, kHexEdges},
    {11, 20, 8, 36, 48, 6, 12, true, "Hexahedron_20", "%HEXAHEDRONS_20", kHex20Polys, kHex20Surf,
     kHexSurf, kHexEdges},
    {12, 6, 6, 5, 18, 5, 9, true, "Pentahedron", "%PENTAHEDRONS", kPentaPolys, kPentaSurf,
     kPentaSurf, kPentaEdges},
    {13, 15, 6, 26, 36, 5, 9, true, "Pentahedron_15", "%PENTAHEDRONS_15", kPenta15Polys,
     kPenta15Surf, kPentaSurf, kPentaEdges},
    {14, 8, 8, 6, 24, 6, 12, true, "Brick", "%BRICK", kHexPolys, kHexSurf, kHexSurf, kHexEdges},
    {15, 8, 8, 6, 24, 6, 12, true, "Thick shell", "%THICKSHELL", kHexPolys, kHexSurf, kHexSurf,
     kHexEdges},
    {16, 4, 4, 1, 4, 1, 4, false, "Shell", "%SHELL", kQuadPolys, kQuadSurf, kQuadSurf, kQuadEdges},
    {17, 4, 4, 1, 4, 1, 4, false, "Rigid Shell", "%RIGIDSHELL", kQuadPolys, kQuadSurf, kQuadSurf,
     kQuadEdges},
    {18, 1, 1, 1, 1, 0, 0, false, "Point", "%POINTS", kPointPolys, nullptr, nullptr, nullptr},
    {19, 5, 5, 5, 16, 5, 8, true, "Pyramid", "%PYRAMIDS", kPyrPolys, kPyrSurf, kPyrSurf, kPyrEdges},
    {20, 13, 5, 22, 32, 5, 8, true, "Pyramid_13", "%PYRAMIDS_13", kPyr13Polys, kPyr13Surf,
     kPyrSurf, kPyrEdges},
    {21, 0, 0, 0, 0, 0, 0, false, "Unknown", "%UNKNOWN", nullptr, nullptr, nullptr, nullptr},
    {22, 0, 0, 0, 0, 0, 0, false, "NULL", "NULL", nullptr, nullptr, nullptr, nullptr},
};

QLString QLMEMGetElementName(int type) {
  QLASSERT(QLMEMIsValidElementType(type));
  // The range is tested again after the assertion, so a bad type yields an empty string, not a
  // read outside the table, whenever execution continues.
  if (!QLMEMIsValidElementType(type)) return QLString("");
  return QLString(QLMEM_ELEMENT_DESCRIPTIONS[type].pszName);
}

int QLMEMGetElementTypeFromName(QLString sName) {
  for (int t = 0; t < QLMEM_NUM_ELEMENT_TYPES; ++t)
    if (sName == QLMEM_ELEMENT_DESCRIPTIONS[t].pszName) return t;
  // An unmatched name gives the Unknown row, so the result is always a valid index. It cannot be
  // told apart from a search for "Unknown" itself.
  return 21;
}

QLString QLMEMGetElementKeyword(int type) {
  QLASSERT(QLMEMIsValidElementType(type));
  if (!QLMEMIsValidElementType(type)) return QLString("");
  return QLString(QLMEM_ELEMENT_DESCRIPTIONS[type].pszKeyword);
}

int QLMEMGetElementTypeFromKeyword(QLString sKeyword) {
  for (int t = 0; t < QLMEM_NUM_ELEMENT_TYPES; ++t)
    if (sKeyword == QLMEM_ELEMENT_DESCRIPTIONS[t].pszKeyword) return t;
  // Differs from the search by name: an unmatched keyword gives 22, the NULL row, while "%UNKNOWN"
  // is a real match and gives 21.
  return 22;
}

// Computed from the table so that a larger new element is picked up without a change here. At
// present Hexahedron_20 decides the result, 20.
int QLMEMGetMaxNumNodes() {
  int iMax = 0;
  for (int t = 0; t < QLMEM_NUM_ELEMENT_TYPES; ++t)
    if (QLMEM_ELEMENT_DESCRIPTIONS[t].ubNumNodes > iMax) iMax = QLMEM_ELEMENT_DESCRIPTIONS[t].ubNumNodes;
  return iMax;
}

int QLMEMGetNumElementSurfaceNodes(int type) {
  QLASSERT(QLMEMIsValidElementType(type));
  if (!QLMEMIsValidElementType(type)) return 0;
  const QLMEMElementDescription& d = QLMEM_ELEMENT_DESCRIPTIONS[type];
  int n = 0;
  // A node counts once for each surface that uses it: a Tetrahedron has 4 nodes but gives 4 x 3 =
  // 12, and Hexahedron_16 gives 8 + 8 + 4 x 6 = 40. Types without surfaces skip the loop, so their
  // null list is not read.
  for (int s = 0; s < d.ubNumSurfaces; ++s) n += d.pSurfaces[s].ubNumNodes;
  return n;
}

int QLMEMGetNumSurfaceNodes(int type, std::uint8_t ubSurface) {
  QLASSERT(QLMEMIsValidElementType(type));
  if (!QLMEMIsValidElementType(type)) return 0;
  const QLMEMElementDescription& d = QLMEM_ELEMENT_DESCRIPTIONS[type];
  QLASSERT(ubSurface < d.ubNumSurfaces);
  // The index is unsigned, so the upper bound is the only test needed. Beams and points have no
  // surfaces and answer 0 for any index.
  if (ubSurface >= d.ubNumSurfaces) return 0;
  return d.pSurfaces[ubSurface].ubNumNodes;
}

// Counts either the drawing polygons of one surface, or of the whole element with iSurface -1, or
// the single polygon formed by a face's corners. For surface 2 of Hexahedron_20 the first way
// gives 6 polygons and 18 connections, the corner way 1 and 4.
void QLMEMGetNumPolygons(int type, int iSurface, int* piNumPolys, int* piNumConnects,
                         bool bCornerSurface) {
  QLASSERT(piNumPolys && piNumConnects);
  QLASSERT(QLMEMIsValidElementType(type));
  // The output pointers are checked before the type, so that an invalid type still leaves both
  // counts at zero and not unset.
  if (!piNumPolys || !piNumConnects) return;
  *piNumPolys = 0;
  *piNumConnects = 0;
  if (!QLMEMIsValidElementType(type)) return;
  const QLMEMElementDescription& d = QLMEM_ELEMENT_DESCRIPTIONS[type];
  if (bCornerSurface) {
    // The face must exist: a face outside the element counts nothing.
    QLASSERT(iSurface >= 0 && iSurface < d.ubNumSurfaces);
    // Here -1 does not mean all surfaces; it is refused like any other index outside the element.
    if (iSurface < 0 || iSurface >= d.ubNumSurfaces) return;
    *piNumPolys = 1;
    *piNumConnects = d.pCornerSurfaces[iSurface].ubNumNodes;
    return;
  }
  for (int p = 0; p < d.ubNumPolygons; ++p) {
    // Beam and point polygons carry 255 as their surface, which does not equal -1, so they are
    // counted through the first test. For Pentahedron, -1 gives 5 polygons and 3 + 3 + 4 + 4 + 4 =
    // 18 connections.
    if (iSurface == -1 || iSurface == d.pPolygons[p].ubSurface) {
      ++*piNumPolys;
      *piNumConnects += d.pPolygons[p].ubNumNodes;
    }
  }
}

// Gives the offset of each surface's first node in a list that holds the nodes of all surfaces one
// after another. Pentahedron surfaces have 3, 3, 4, 4 and 4 nodes, so the offsets are 0, 3, 6, 10
// and 14.
bool QLMEMGetElementSurfaceStart(int type, QLIntArray* paiElementSurfaceStart) {
  QLASSERT(QLMEMIsValidElementType(type));
  QLASSERT(paiElementSurfaceStart);
  if (!QLMEMIsValidElementType(type) || !paiElementSurfaceStart) return false;
  const QLMEMElementDescription& d = QLMEM_ELEMENT_DESCRIPTIONS[type];
  const int n = d.ubNumSurfaces;
  // Types without surfaces answer false and leave the array as it was, so false does not always
  // mean an invalid argument or an allocation failure.
  if (n == 0) return false;
  if (!paiElementSurfaceStart->Alloc(n, -1, true)) {
    // The flag lets a caller tell running out of memory from the other false results.
    QLSetAllocErrorFlag(true);
    return false;
  }
  int iTotal = 0;
  for (int i = 0; i < n; ++i) {
    // Stored before this surface's nodes are added, so the first offset is 0. The final total is
    // not stored; QLMEMGetNumElementSurfaceNodes returns it.
    paiElementSurfaceStart->Set(i, iTotal);
    iTotal += d.pSurfaces[i].ubNumNodes;
  }
  return true;
}
