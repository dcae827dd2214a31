// The element description table: look-ups, counts, surface starts, and the consistency of the
// topology lists with the counts of each row.
#include <gtest/gtest.h>

#include <set>

#include "writer/geometry/qlfemelement.h"

// Valid types run from 0 to 22, and both ends are probed together with their outside neighbours.
TEST(QLMEMTable, LookUps) {
  EXPECT_FALSE(QLMEMIsValidElementType(-1));
  EXPECT_FALSE(QLMEMIsValidElementType(23));
  EXPECT_TRUE(QLMEMIsValidElementType(0));
  EXPECT_TRUE(QLMEMIsValidElementType(22));
  struct Kw {
    const char* psz;
    int iType;
  };
  // Keywords must match in full and in case, so "%triangles_6" and "%BRICKS" miss. A miss returns
  // 22, the same number that "NULL" itself has.
  const Kw keywords[] = {{"%TRIANGLES_6", 3}, {"%triangles_6", 22}, {"NULL", 22},
                         {"%UNKNOWN", 21},    {"%BRICK", 14},       {"%BRICKS", 22},
                         {"%SHELL", 16},      {"%SHELLS", 22},      {"%HEXAHEDRONS_20", 11}};
  for (const Kw& k : keywords)
    EXPECT_EQ(QLMEMGetElementTypeFromKeyword(QLString(k.psz)), k.iType) << k.psz;
  EXPECT_EQ(QLMEMGetElementTypeFromKeyword(QLString()), 22);
  // Name look-ups are case-sensitive as well, but a miss falls back to 21 here, not to 22 as with
  // keywords. Code that tests for failure has to know which look-up it called.
  const Kw names[] = {{"Thick shell", 15}, {"Thick Shell", 21}, {"NULL", 22},
                      {"Beam_3", 1},       {"nothing", 21}};
  for (const Kw& n : names) EXPECT_EQ(QLMEMGetElementTypeFromName(QLString(n.psz)), n.iType);
  EXPECT_EQ(QLMEMGetElementTypeFromName(QLString()), 21);
  // Each row's keyword and name must lead back to that row. Two rows sharing a text would break
  // this, because a look-up can return only one of them.
  for (int t = 0; t < QLMEM_NUM_ELEMENT_TYPES; ++t) {
    EXPECT_EQ(QLMEMGetElementTypeFromKeyword(QLMEMGetElementKeyword(t)), t == 21 ? 21 : t);
    EXPECT_EQ(QLMEMGetElementTypeFromName(QLMEMGetElementName(t)), t);
  }
  EXPECT_EQ(QLMEMGetMaxNumNodes(), 20);
  EXPECT_EQ(QLMEMGetNumNodes(13), 15);
}

TEST(QLMEMTable, CountsAndSurfaceStarts) {
  EXPECT_EQ(QLMEMGetNumElementSurfaceNodes(0), 0);
  EXPECT_EQ(QLMEMGetNumElementSurfaceNodes(18), 0);
  EXPECT_EQ(QLMEMGetNumElementSurfaceNodes(21), 0);
  EXPECT_EQ(QLMEMGetNumElementSurfaceNodes(22), 0);
  // The total counts a node once for every face it lies on: six faces of 8 nodes give 48, although
  // the element has just 20 nodes.
  EXPECT_EQ(QLMEMGetNumElementSurfaceNodes(11), 48);
  EXPECT_EQ(QLMEMGetNumElementSurfaceNodes(6), 8);
  EXPECT_EQ(QLMEMGetNumSurfaceNodes(10, 2), 6);

  struct Poly {
    int iType, iSurface;
    bool bCorner;
    int iPolys, iConnects;
  };
  // Surface -1 asks for the whole element: type 11 has 36 triangles with 108 node entries, which
  // is six faces of 6 and 18. Corner mode reduces such a face to one polygon of 4 nodes. The two
  // line pieces of type 1 belong to no surface, so asking for surface 0 gives nothing.
  const Poly polys[] = {{11, -1, false, 36, 108}, {11, 2, false, 6, 18}, {10, 2, false, 2, 8},
                        {11, 2, true, 1, 4},      {1, -1, false, 2, 4},  {1, 0, false, 0, 0},
                        {13, 0, true, 1, 3}};
  for (const Poly& p : polys) {
    // Starting at -1 shows that both outputs are written even when the answer is 0.
    int n = -1, c = -1;
    QLMEMGetNumPolygons(p.iType, p.iSurface, &n, &c, p.bCorner);
    EXPECT_EQ(n, p.iPolys) << p.iType << " " << p.iSurface;
    EXPECT_EQ(c, p.iConnects) << p.iType << " " << p.iSurface;
  }

  QLIntArray starts;
  // The 77 is a marker: a type without surfaces must make the call fail and leave the caller's
  // array as it was.
  starts.Append(77);
  EXPECT_FALSE(QLMEMGetElementSurfaceStart(0, &starts));
  ASSERT_EQ(starts.GetNumItems(), 1);
  EXPECT_EQ(starts[0], 77);
  ASSERT_TRUE(QLMEMGetElementSurfaceStart(13, &starts));
  // Each start is the sum of the node counts of the faces before it: two faces of 6, then faces of
  // 8, so 0, 6, 12, 20, 28.
  const int penta[] = {0, 6, 12, 20, 28};
  ASSERT_EQ(starts.GetNumItems(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(starts[i], penta[i]);
  // The array still holds five entries from the call above; four afterwards prove that the result
  // replaces the old content.
  ASSERT_TRUE(QLMEMGetElementSurfaceStart(8, &starts));
  const int tet[] = {0, 6, 12, 18};
  ASSERT_EQ(starts.GetNumItems(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(starts[i], tet[i]);
}

// Every local node number lies inside the element, every polygon lies on an existing face,
// the stored connectivity count is the sum the rows say, a corner face holds the corners of
// its full face, and every node of a polygon lies on the face it names.
TEST(QLMEMTable, TopologyIsConsistent) {
  for (int t = 0; t < QLMEM_NUM_ELEMENT_TYPES; ++t) {
    const QLMEMElementDescription& d = QLMEM_ELEMENT_DESCRIPTIONS[t];
    SCOPED_TRACE(d.pszName);
    // The table is indexed directly by type number, so a row out of place would describe the wrong
    // element.
    EXPECT_EQ(d.iElementType, t);
    int iPolyNodes = 0, iSurfNodes = 0;
    for (int p = 0; p < d.ubNumPolygons; ++p) {
      const QLMEMPolygon& poly = d.pPolygons[p];
      // These two checks stop the test at once, because the count drives the loops over the node
      // list below.
      ASSERT_GE(poly.ubNumNodes, 1);
      ASSERT_LE(poly.ubNumNodes, 4);
      iPolyNodes += poly.ubNumNodes;
      // 255 marks a polygon that lies on no face. It must be excluded before the value is used as
      // an index into the surfaces.
      EXPECT_TRUE(poly.ubSurface == 255 || poly.ubSurface < d.ubNumSurfaces);
      for (int k = 0; k < poly.ubNumNodes; ++k) EXPECT_LT(poly.aubNodes[k], d.ubNumNodes);
      if (poly.ubSurface != 255 && t != 6) {  // the centre node of Quad_9 lies on no face list
        const QLMEMSurface& s = d.pSurfaces[poly.ubSurface];
        const std::set<int> face(s.aubNodes, s.aubNodes + s.ubNumNodes);
        for (int k = 0; k < poly.ubNumNodes; ++k) EXPECT_TRUE(face.count(poly.aubNodes[k]));
      }
    }
    for (int s = 0; s < d.ubNumSurfaces; ++s) {
      const QLMEMSurface& full = d.pSurfaces[s];
      // Full and corner faces are parallel lists: the same index must mean the same face in both.
      const QLMEMSurface& corner = d.pCornerSurfaces[s];
      iSurfNodes += full.ubNumNodes;
      const std::set<int> face(full.aubNodes, full.aubNodes + full.ubNumNodes);
      for (int k = 0; k < corner.ubNumNodes; ++k) {
        // Corner nodes are numbered before the others in an element, so a corner face may only use
        // numbers below the corner count.
        EXPECT_LT(corner.aubNodes[k], d.ubNumCornerNodes);
        EXPECT_TRUE(face.count(corner.aubNodes[k]));
      }
      for (int k = 0; k < full.ubNumNodes; ++k) EXPECT_LT(full.aubNodes[k], d.ubNumNodes);
    }
    for (int e = 0; e < d.ubNumEdges; ++e) {
      EXPECT_LT(d.pEdges[e].aubNodes[0], d.ubNumNodes);
      EXPECT_LT(d.pEdges[e].aubNodes[1], d.ubNumNodes);
    }
    // Solids store the sum of their face nodes, other elements the sum of their polygon nodes. The
    // choice matters: for type 11 these would be 48 and 108.
    EXPECT_EQ(d.ubNumConnects, d.bSolid ? iSurfNodes : iPolyNodes);
  }
}
