// The element description table: for each of the 23 internal element types (0 to 22) its name,
// the keyword of its element group in a QLM file, its node counts and its local topology
// (display polygons, faces with all their nodes and with their corner nodes, edges) in local
// node numbers. Read-only, built at compile time.
#pragma once

#include <cstdint>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlstring.h"

struct QLMEMPolygon {
  std::uint8_t ubSurface;  // the face the polygon lies in; 255: none (lines and points)
  std::uint8_t ubNumNodes;
  std::uint8_t aubNodes[8];
};

struct QLMEMSurface {
  std::uint8_t ubNumNodes;
  std::uint8_t aubNodes[8];  // round the face; corner, mid-side, corner ... on quadratic faces
};

struct QLMEMEdge {
  std::uint8_t aubNodes[2];
};

struct QLMEMElementDescription {
  std::int32_t iElementType;
  std::uint8_t ubNumNodes;
  std::uint8_t ubNumCornerNodes;
  std::uint8_t ubNumPolygons;
  std::uint8_t ubNumConnects;
  std::uint8_t ubNumSurfaces;
  std::uint8_t ubNumEdges;
  bool bSolid;
  const char* pszName;
  const char* pszKeyword;
  const QLMEMPolygon* pPolygons;
  const QLMEMSurface* pSurfaces;
  const QLMEMSurface* pCornerSurfaces;
  const QLMEMEdge* pEdges;
};

inline constexpr int QLMEM_NUM_ELEMENT_TYPES = 23;
extern const QLMEMElementDescription QLMEM_ELEMENT_DESCRIPTIONS[QLMEM_NUM_ELEMENT_TYPES];

inline bool QLMEMIsValidElementType(int type) { return type >= 0 && type <= 22; }
inline int QLMEMGetNumNodes(int type) {
  QLASSERT(QLMEMIsValidElementType(type));
  return QLMEMIsValidElementType(type) ? QLMEM_ELEMENT_DESCRIPTIONS[type].ubNumNodes : 0;
}

QLString QLMEMGetElementName(int type);
int QLMEMGetElementTypeFromName(QLString sName);        // 21 ("Unknown") when none matches
QLString QLMEMGetElementKeyword(int type);
int QLMEMGetElementTypeFromKeyword(QLString sKeyword);  // 22 when none matches
int QLMEMGetMaxNumNodes();
int QLMEMGetNumElementSurfaceNodes(int type);
int QLMEMGetNumSurfaceNodes(int type, std::uint8_t ubSurface);
// Polygons on face iSurface (-1: all); with bCornerSurface the face as one corner polygon.
void QLMEMGetNumPolygons(int type, int iSurface, int* piNumPolys, int* piNumConnects,
                         bool bCornerSurface);
// Start of each face's nodes in the list of all face nodes; false for types without faces.
bool QLMEMGetElementSurfaceStart(int type, QLIntArray* paiElementSurfaceStart);
