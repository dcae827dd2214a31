#include "writer/blocks/qlmbeamblocks.h"

#include <cstdlib>

#include "writer/blocks/qlmcommon.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlmath.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {

const char* const kQlmbeamblocksReadError = "Error reading data section of a block into memory";
constexpr int kRecordSize = 12;
constexpr int kItemRecordSize = 20;
constexpr int kMinItemBytes = 12;

const struct {
  int iType;
  const char* pszKeyword;
  int iNumParameters;
} kTypes[] = {
    {QLM_CS_IORH, "IORH", 7},   {QLM_CS_PIPE, "PIPE", 2},     {QLM_CS_BOX, "BOX", 6},
    {QLM_CS_CYLINDER, "CYLINDER", 5}, {QLM_CS_L, "L", 6},      {QLM_CS_CHANNEL, "CHANNEL", 6},
    {QLM_CS_BAR, "BAR", 4},     {QLM_CS_UNSYMMETRIC_I, "UNSYMMETRIC_I", 9}, {QLM_CS_CONE, "CONE", 2},
};

bool is_zero_vector(const QLVector& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

const char* QLMCrossSectionKeyword(int iType) {
  for (const auto& t : kTypes)
    if (t.iType == iType) return t.pszKeyword;
  return "NONE";
}

int QLMCrossSectionTypeFromKeyword(const QLString& sKeyword) {
  for (const auto& t : kTypes)
    if (sKeyword == t.pszKeyword) return t.iType;
  return QLM_CS_NONE;
}

int QLMCrossSectionNumParameters(int iType) {
  for (const auto& t : kTypes)
    if (t.iType == iType) return t.iNumParameters;
  return -1;
}

int QLMCrossSection::GetNumEccentricities() const {
  for (int i = 2; i >= 0; --i)
    if (!is_zero_vector(avEccentricities[i])) return i + 1;
  return 0;
}

bool QLMCrossSection::HasOffsets() const { return !(QLIsFloatZero(fOffsetY) && QLIsFloatZero(fOffsetZ)); }

// ---------------------------------------------------------------------------------------------
// Cross-sections

QLMCrossections::QLMCrossections(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iNumCrossections(0) {
  SetClassName("QLMCrossections");
  m_iBlockType = QLM_CROSSECTIONS;
}

QLMCrossections::~QLMCrossections() {}

QLMCrossSection* QLMCrossections::At(int iCSIndex) const {
  QLASSERT((iCSIndex >= 0) && (iCSIndex < m_aCrossections.Size()));
  return (iCSIndex >= 0 && iCSIndex < m_aCrossections.Size()) ? m_aCrossections.At(iCSIndex) : nullptr;
}

bool QLMCrossections::SetNumCrossections(int n) {
  if (n < 0) return false;
  if (!m_aCrossections.Resize(n)) return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

const QLMCrossSection* QLMCrossections::GetCrossSection(int iCSIndex) const { return At(iCSIndex); }

bool QLMCrossections::SetCrossSectionType(int iType, int iCSIndex) {
  QLMCrossSection* p = At(iCSIndex);
  if (!p) return false;
  p->iType = QLMCommon::CrossSectionTypeToQLM(iType);
  return true;
}

int QLMCrossections::GetCrossSectionType(int iCSIndex) const {
  const QLMCrossSection* p = At(iCSIndex);
  return p ? p->iType : QLM_CS_NONE;
}

bool QLMCrossections::SetCrossSectionParameters(const QLFloatArray& afParameters, int iCSIndex) {
  QLMCrossSection* p = At(iCSIndex);
  if (!p) return false;
  p->afParameters = afParameters;
  if (p->afParameters.GetNumItems() != afParameters.GetNumItems()) return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

QLFloatArray QLMCrossections::GetCrossSectionParameters(int iCSIndex) const {
  const QLMCrossSection* p = At(iCSIndex);
  return p ? p->afParameters : QLFloatArray();
}

bool QLMCrossections::SetEccentricities(const QLVector& v1, const QLVector& v2, const QLVector& v3,
                                        int iCSIndex) {
  QLMCrossSection* p = At(iCSIndex);
  if (!p) return false;
  p->avEccentricities[0] = v1;
  p->avEccentricities[1] = v2;
  p->avEccentricities[2] = v3;
  return true;
}

QLVector QLMCrossections::GetEccentricity(int iIndex, int iCSIndex) const {
  QLASSERT(iIndex >= 0 && iIndex <= 2);
  const QLMCrossSection* p = At(iCSIndex);
  if (!p || iIndex < 0 || iIndex > 2) return QLVector(0, 0, 0);
  return p->avEccentricities[iIndex];
}

bool QLMCrossections::SetOffsets(float fY, float fZ, int iCSIndex) {
  QLMCrossSection* p = At(iCSIndex);
  if (!p) return false;
  p->fOffsetY = fY;
  p->fOffsetZ = fZ;
  return true;
}

float QLMCrossections::GetOffsetY(int iCSIndex) const {
  const QLMCrossSection* p = At(iCSIndex);
  return p ? p->fOffsetY : 0.0f;
}

float QLMCrossections::GetOffsetZ(int iCSIndex) const {
  const QLMCrossSection* p = At(iCSIndex);
  return p ? p->fOffsetZ : 0.0f;
}

bool QLMCrossections::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kRecordSize)) return false;
    const QLint n = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    if (!SkipToBlockEnd(iDataLength)) return false;
    if (!CheckSectionCount(n, kMinItemBytes, "cross-sections")) return false;
    m_iNumCrossections = n;
    m_bParsed = true;
    return true;
  }
  m_iNumCrossections = 0;
  m_aCrossections.Clear();
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%TYPE") {
        QLString sKeyword = sLine.GetNextWord();
        sKeyword.Trim();
        sKeyword.MakeUpper();
        if (m_iNumCrossections == 0x7fffffff || !m_aCrossections.Resize(m_iNumCrossections + 1))
          return SetAllocError(QLM_BLOCK_LOC);
        m_aCrossections.At(m_iNumCrossections++)->iType = QLMCrossSectionTypeFromKeyword(sKeyword);
      } else if (sWord == "%ECCENTRICITIES" || sWord == "%CENTER_YZ") {
        sLine = m_pParser->ReadLine();  // the values: read in the read pass
        if (QLMLineStartsWith(sLine, '*') || sLine.IsEmpty()) continue;
      } else {
        m_pParser->ShowMessage(QLString("Unknown identifier found in cross section result block."), QLString(""));
      }
    } else {
      if (m_iNumCrossections == 0) return SetParseError("No %TYPE identifier in block");
      const int iType = m_aCrossections.At(m_iNumCrossections - 1)->iType;
      const int iNeeded = QLMCrossSectionNumParameters(iType);
      if (!m_pParser->GetReaderFlag() && iNeeded >= 0 && sLine.CountWords() != iNeeded)
        return SetParseError(QLString::Formatted("Error in %s cross section. \n%d values must be provided on the first line.",
                                                 QLMCrossSectionKeyword(iType), iNeeded));
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

bool QLMCrossections::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (m_pParser->IsAsciiFile()) {
    // A read after ClearData reads the parameters again rather than adding them twice.
    for (int i = 0; i < m_aCrossections.Size(); ++i) m_aCrossections.At(i)->afParameters.Free();
    int iTypes = 0;
    enum { kNone, kEccentricities, kOffsets } state = kNone;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%TYPE") {
          ++iTypes;
          state = kNone;
        } else if (sWord == "%ECCENTRICITIES") {
          state = kEccentricities;
        } else if (sWord == "%CENTER_YZ") {
          state = kOffsets;
        }
      } else if (iTypes > 0 && iTypes <= m_aCrossections.Size()) {
        QLMCrossSection* p = m_aCrossections.At(iTypes - 1);
        if (state == kEccentricities) {
          float af[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
          const char* q = ~sLine;
          for (float& f : af) {
            char* pEnd = nullptr;
            const float v = std::strtof(q, &pEnd);
            if (pEnd == q) break;
            f = v;
            q = pEnd;
          }
          for (int k = 0; k < 3; ++k) p->avEccentricities[k] = QLVector(af[3 * k], af[3 * k + 1], af[3 * k + 2]);
        } else if (state == kOffsets) {
          const char* q = ~sLine;
          char* pEnd = nullptr;
          float fY = std::strtof(q, &pEnd);
          if (pEnd == q) fY = 0.0f;
          q = pEnd;
          float fZ = std::strtof(q, &pEnd);
          if (pEnd == q) fZ = 0.0f;
          p->fOffsetY = fY;
          p->fOffsetZ = fZ;
        } else {
          QLString sWord = sLine.GetFirstWord();
          while (!sWord.IsBlank()) {
            if (!p->afParameters.Append(sWord.ToFloat(0.0f))) return SetAllocError(QLM_BLOCK_LOC);
            sWord = sLine.GetNextWord();
          }
        }
        state = kNone;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_bRead = true;
    return true;
  }
  if (!SkipHeader()) return SetParseError("Error skipping header");
  QLMSectionGuard guard(m_pParser);
  if (!LoadSection(m_iNumCrossections, kMinItemBytes, kQlmbeamblocksReadError)) return false;
  if (!m_aCrossections.Resize(m_iNumCrossections)) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < m_iNumCrossections; ++i) {
    QLMCrossSection* p = m_aCrossections.At(i);
    const int iMark = m_pParser->GetFailureCount();
    const QLint iSize = m_pParser->ReadInt();
    const QLint iType = m_pParser->ReadInt();
    const QLint iNumParameters = m_pParser->ReadInt();
    QLint iNumEccentricities = 0, iOffsets = 0;
    if (iSize > kMinItemBytes) {
      iNumEccentricities = m_pParser->ReadInt();
      iOffsets = m_pParser->ReadInt();
      m_pParser->Skip(static_cast<QLint64>(iSize) - kItemRecordSize);
    }
    if (m_pParser->GetFailureCount() != iMark || iNumParameters < 0 || !CheckSectionBytes(iNumParameters, 4))
      return SetParseError(kQlmbeamblocksReadError);
    p->iType = QLMCommon::CrossSectionTypeToQLM(iType);
    p->afParameters.Free();
    if (iNumParameters > 0) {
      if (!p->afParameters.Alloc(iNumParameters, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
      m_pParser->ReadFloats(p->afParameters.GetDataMutable(), iNumParameters);
    }
    for (QLVector& v : p->avEccentricities) v = QLVector(0, 0, 0);
    if (iNumEccentricities > 0)
      for (QLVector& v : p->avEccentricities) m_pParser->ReadVector(&v);
    p->fOffsetY = p->fOffsetZ = 0.0f;
    if (iOffsets > 0) {
      p->fOffsetY = m_pParser->ReadFloat();
      p->fOffsetZ = m_pParser->ReadFloat();
    }
    if (m_pParser->GetFailureCount() != iMark) return SetParseError(kQlmbeamblocksReadError);
  }
  m_pParser->EndReadDataSection();
  m_bRead = true;
  return true;
}

bool QLMCrossections::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = m_aCrossections.Size();
  QLint64 iBytes = 0;
  for (int i = 0; i < n; ++i) {
    const QLMCrossSection* p = m_aCrossections.At(i);
    iBytes += kItemRecordSize + 4 * static_cast<QLint64>(p->afParameters.GetNumItems()) +
              (p->HasEccentricities() ? 36 : 0) + (p->HasOffsets() ? 8 : 0);
  }
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    for (int i = 0; i < n; ++i) {
      const QLMCrossSection* p = m_aCrossections.At(i);
      // A type outside the table is "NONE", as the binary form writes it: without a "%TYPE"
      // line its values would read back as the cross-section before.
      m_pParser->WriteLineFormatted("%%TYPE %s", QLMCrossSectionKeyword(p->iType));
      if (p->afParameters.GetNumItems() > 0) {
        QLString sLine("");
        for (int k = 0; k < p->afParameters.GetNumItems(); ++k) sLine += QLString::Formatted("%f ", p->afParameters[k]);
        m_pParser->WriteLine(sLine);
      }
      const int iEcc = p->GetNumEccentricities();
      if (iEcc > 0) {
        m_pParser->WriteLine(QLString("%ECCENTRICITIES"));
        QLString sLine("");
        for (int k = 0; k < iEcc; ++k) {
          const QLVector& v = p->avEccentricities[k];
          sLine += QLString::Formatted(k == 0 ? "%g %g %g" : " %g %g %g", v.x, v.y, v.z);
        }
        m_pParser->WriteLine(sLine);
      }
      if (p->HasOffsets()) {
        m_pParser->WriteLine(QLString("%CENTER_YZ"));
        m_pParser->WriteLineFormatted("%g %g", p->fOffsetY, p->fOffsetZ);
      }
    }
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < n; ++i) {
    const QLMCrossSection* p = m_aCrossections.At(i);
    const int iType = (p->iType >= 0 && p->iType <= 8) ? p->iType : QLM_CS_NONE;
    const QLint ai[5] = {kItemRecordSize, iType, p->afParameters.GetNumItems(), p->GetNumEccentricities(),
                         p->HasOffsets() ? 1 : 0};
    m_pParser->WriteInts(ai, 5);
    m_pParser->WriteFloats(p->afParameters.GetData(), p->afParameters.GetNumItems());
    if (p->HasEccentricities())
      for (const QLVector& v : p->avEccentricities) m_pParser->WriteVector(v);
    if (p->HasOffsets()) {
      m_pParser->WriteFloat(p->fOffsetY);
      m_pParser->WriteFloat(p->fOffsetZ);
    }
  }
  return FinishBinaryBlock([&](int iDataLength) {
    const QLint ai[3] = {kRecordSize, iDataLength, n};
    return m_pParser->WriteInts(ai, 3);
  });
}

// ---------------------------------------------------------------------------------------------
// Directions

QLMDirections::QLMDirections(QLMParser* pParser, int iBlockID) : QLMBlock(pParser, iBlockID), m_iNumDirections(0) {
  SetClassName("QLMDirections");
  m_iBlockType = QLM_DIRECTIONS;
}

QLMDirections::~QLMDirections() {}

bool QLMDirections::SetNumDirections(int n) {
  if (n < 0) return false;
  if (n == 0) {
    m_aDirections.Free();
    return true;
  }
  if (!m_aDirections.Alloc(n, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

bool QLMDirections::SetDirection(const QLVector& v, int iDirIndex) {
  QLASSERT((iDirIndex >= 0) && (iDirIndex < m_aDirections.GetNumItems()));
  if (iDirIndex < 0 || iDirIndex >= m_aDirections.GetNumItems()) return false;
  m_aDirections[iDirIndex] = v;
  return true;
}

QLVector QLMDirections::GetDirection(int iDirIndex) const {
  QLASSERT((iDirIndex >= 0) && (iDirIndex < m_aDirections.GetNumItems()));
  if (iDirIndex < 0 || iDirIndex >= m_aDirections.GetNumItems()) return QLVector(0, 0, 0);
  return m_aDirections[iDirIndex];
}

bool QLMDirections::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kRecordSize)) return false;
    const QLint n = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(n) * 12)) return false;
    if (!CheckSectionCount(n, 12, "directions")) return false;
    m_iNumDirections = n;
    m_bParsed = true;
    return true;
  }
  m_iNumDirections = 0;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      m_pParser->ShowMessage(QLString("Unknown Identifier found in directions block."), QLString(""));
    } else {
      if (!m_pParser->GetReaderFlag() && sLine.CountWords() != 3) return SetParseError("Error in Direction. ");
      if (m_iNumDirections == 0x7fffffff) return SetParseError("Too many directions in block.");
      ++m_iNumDirections;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

bool QLMDirections::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  const bool bAscii = m_pParser->IsAsciiFile();
  if (!SkipHeader() && !bAscii) return SetParseError("Error skipping header");
  const int n = m_iNumDirections;
  if (n > 0 && !m_aDirections.Alloc(n, -1, false)) return SetAllocError(QLM_BLOCK_LOC);
  if (n == 0) m_aDirections.Free();
  if (bAscii) {
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (!QLMLineStartsWith(sLine, '%') && m_aDirections.GetNumItems() < n) {
        const float x = sLine.GetFirstWord().ToFloat(0.0f);
        const float y = sLine.GetNextWord().ToFloat(0.0f);
        const float z = sLine.GetNextWord().ToFloat(0.0f);
        m_aDirections.Add(QLVector(x, y, z));
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else if (n > 0) {
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(n, 12, kQlmbeamblocksReadError)) return false;
    m_aDirections.SetNumItems(n);
    if (!m_pParser->ReadFloats(&m_aDirections.GetDataAt(0)->x, 3 * n)) return SetParseError(kQlmbeamblocksReadError);
    m_pParser->EndReadDataSection();
  }
  m_bRead = true;
  return true;
}

bool QLMDirections::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = m_aDirections.GetNumItems();
  if (static_cast<QLint64>(n) * 12 > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    for (int i = 0; i < n; ++i) {
      const QLVector& v = m_aDirections[i];
      m_pParser->WriteLineFormatted("%f %f %f", v.x, v.y, v.z);
    }
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(12 * n)) return SetAllocError(QLM_BLOCK_LOC);
  if (n > 0) m_pParser->WriteFloats(&m_aDirections.GetData()[0].x, 3 * n);
  return FinishBinaryBlock([&](int iDataLength) {
    const QLint ai[3] = {kRecordSize, iDataLength, n};
    return m_pParser->WriteInts(ai, 3);
  });
}
