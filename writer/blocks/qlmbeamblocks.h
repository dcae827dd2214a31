// The two kinds that describe beam elements, named by element groups: the cross-section block
// ("*CROSSECTIONS", type 27: beam cross-sections, each a shape type with its parameters and
// optional eccentricity vectors and a y/z offset) and the directions block ("*DIRECTIONS",
// type 28: direction vectors). Entries are addressed by list index; an index outside the list
// is refused (setters change nothing, getters give the defaults).
#pragma once

#include "writer/blocks/qlmstepblock.h"
#include "writer/foundation/qlvectorarray.h"

// Cross-section shape types (the same codes in memory, in files and in the interface).
enum : int {
  QLM_CS_IORH = 0,
  QLM_CS_PIPE = 1,
  QLM_CS_BOX = 2,
  QLM_CS_CYLINDER = 3,
  QLM_CS_L = 4,
  QLM_CS_CHANNEL = 5,
  QLM_CS_BAR = 6,
  QLM_CS_UNSYMMETRIC_I = 7,
  QLM_CS_CONE = 8,
  QLM_CS_NONE = -999,
};
// The "%TYPE" word of a type ("NONE" for one outside the table), the type of a word
// (QLM_CS_NONE for one outside the table) and the number of parameters a type's line holds
// (-1 for NONE and types outside the table).
const char* QLMCrossSectionKeyword(int iType);
int QLMCrossSectionTypeFromKeyword(const QLString& sKeyword);
int QLMCrossSectionNumParameters(int iType);

struct QLMCrossSection {
  int iType = QLM_CS_NONE;
  QLFloatArray afParameters;
  QLVector avEccentricities[3] = {QLVector(0, 0, 0), QLVector(0, 0, 0), QLVector(0, 0, 0)};
  float fOffsetY = 0.0f;
  float fOffsetZ = 0.0f;

  bool HasEccentricities() const { return GetNumEccentricities() > 0; }
  // 3, 2 or 1 by the last vector that is not exactly zero; 0 when all are.
  int GetNumEccentricities() const;
  bool HasOffsets() const;
};

class QLMCrossections : public QLMBlock {
 public:
  QLMCrossections(QLMParser* pParser, int iBlockID);
  ~QLMCrossections() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  // The number of cross-sections the parse pass found (0 for a block made in memory).
  int GetNumItems() override { return m_iNumCrossections; }
  // The cross-sections stay; a read reads them again.
  void ClearData() override { m_bRead = false; }

  // The list itself (what is written).
  int GetNumCrossSections() const { return m_aCrossections.Size(); }
  bool SetNumCrossections(int n);
  const QLMCrossSection* GetCrossSection(int iCSIndex) const;
  bool SetCrossSectionType(int iType, int iCSIndex);
  int GetCrossSectionType(int iCSIndex) const;
  bool SetCrossSectionParameters(const QLFloatArray& afParameters, int iCSIndex);
  QLFloatArray GetCrossSectionParameters(int iCSIndex) const;
  bool SetEccentricities(const QLVector& v1, const QLVector& v2, const QLVector& v3, int iCSIndex);
  QLVector GetEccentricity(int iIndex, int iCSIndex) const;
  bool SetOffsets(float fY, float fZ, int iCSIndex);
  float GetOffsetY(int iCSIndex) const;
  float GetOffsetZ(int iCSIndex) const;

 private:
  QLMCrossSection* At(int iCSIndex) const;

  QLMOwnedList<QLMCrossSection> m_aCrossections;
  int m_iNumCrossections;
};

class QLMDirections : public QLMBlock {
 public:
  QLMDirections(QLMParser* pParser, int iBlockID);
  ~QLMDirections() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  // The number of directions the parse pass found (0 for a block made in memory).
  int GetNumItems() override { return m_iNumDirections; }
  void ClearData() override { m_bRead = false; }

  int GetNumDirections() const { return m_aDirections.GetNumItems(); }
  // n directions, not yet set (the ones held before are dropped); false when memory fails.
  bool SetNumDirections(int n);
  bool SetDirection(const QLVector& v, int iDirIndex);
  // (0, 0, 0) for an index outside.
  QLVector GetDirection(int iDirIndex) const;

 private:
  QLVectorArray m_aDirections;
  int m_iNumDirections;
};
