/*
 * Reads and writes two kinds of QLM block, curves of x/y pairs and tables of variables by row, in
 * ASCII and binary files. Reading takes two passes: ParseBlock stores the file position and takes
 * in header and counts, then ReadBlockData seeks back, allocates from those counts and loads the
 * values. Both ASCII passes must count alike, because the first one sets the limits of the second.
 * For writing, SetNumSeries or SetNumVariables sizes the tables before values are added, and
 * WriteBlock checks counts and total size before it writes the header.
 */
#include "writer/blocks/qlm2dplotblocks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

// Has to stay a macro: __LINE__ then expands to the line that reports the error, where a function
// would give its own line each time.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {

const char* const kReadError = "Error reading data section of a block into memory";
// Two leading ints (8), three names of 80 (240), six axis floats (24) and the series count (4)
// make 276. ParseBlock and WriteBlock both depend on this sum.
constexpr int kSeriesRecordSize = 276;
constexpr int kSeriesBytes = 80 + 12 + 4;  // name, colour, count
// Two leading ints (8), one name of 80 and the two counts (8) make 96.
constexpr int kDataRecordSize = 96;
constexpr int kVariableBytes = 80 + 4;     // name, type
// The position in this table is also the index into m_afAxis and m_abAxisNotGiven, and the order
// of the six floats in the binary header, so entries can't be reordered on their own.
const char* const kAxisDirectives[6] = {"%XAXIS_MIN", "%XAXIS_MAX", "%XAXIS_UNIT",
                                        "%YAXIS_MIN", "%YAXIS_MAX", "%YAXIS_UNIT"};

// One float of a "%f" scan: blanks skipped, then a number; false when none stands there.
bool scan_float(const char*& p, float* pf) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
  // strtof reports "no number" only by leaving pEnd at the start. In that case *pf keeps the
  // caller's value, though p has already moved past the blanks.
  char* pEnd = nullptr;
  const float f = std::strtof(p, &pEnd);
  if (pEnd == p) return false;
  p = pEnd;
  *pf = f;
  return true;
}

// A float written as an integer with the fraction dropped (clamped to the int range).
int float_to_int(float f) {
  // Converting NaN or an out-of-range value to int is undefined in C++, so both are dealt with
  // before the cast.
  if (std::isnan(f)) return 0;
  // The limits are compared as double because a float can't hold 2147483647 exactly. The float
  // 2147483648 ends up at 2147483647, and -1.9 becomes -1.
  const double d = std::trunc(static_cast<double>(f));
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}

// Text of length 0 counts as blank, which for_each_token and the line building in WriteAsciiTable
// both rely on.
bool is_blank_text(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] != ' ' && p[i] != '\t' && p[i] != '\r' && p[i] != '\n') return false;
  return true;
}

// The tokens of a table line: split at the separator outside double quotes, taken up to the
// first blank token; each trimmed (control characters too) and stripped of its quotes.
template <class F>
void for_each_token(const QLString& sLine, char cSeparator, F&& take) {
  const char* p = ~sLine;
  const int n = sLine.Length();
  int iStart = 0;
  std::string sToken;
  while (iStart < n) {
    // The quote state starts afresh for each token. A quote left open hides the separators after
    // it, and the token then runs to the end of the line.
    bool bInside = false;
    int iEnd = n;
    for (int i = iStart; i < n; ++i) {
      const char c = p[i];
      if (c == '"') {
        bInside = !bInside;
      } else if (!bInside && c == cSeparator) {
        iEnd = i;
        break;
      }
    }
    // A pair of quotes with nothing between them is not blank text, so it doesn't end the line but
    // hands on an empty token.
    if (is_blank_text(p + iStart, iEnd - iStart)) return;
    int a = iStart, b = iEnd;
    // Bytes with the high bit set are never trimmed, so multi-byte characters at the edge of a
    // token stay whole.
    auto trimmed = [](char c) {
      return !(static_cast<unsigned char>(c) & 0x80) &&
             (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
              (static_cast<unsigned char>(c) < 32) || c == 127);
    };
    while (a < b && trimmed(p[a])) ++a;
    while (b > a && trimmed(p[b - 1])) --b;
    sToken.clear();
    // Quotes go after the trimming, so blanks inside them survive: " a " in quotes keeps both of
    // its blanks.
    for (int i = a; i < b; ++i)
      if (p[i] != '"') sToken.push_back(p[i]);
    if (!take(sToken)) return;
    // Steps over the separator. Without one, iEnd is n and the loop ends; after a trailing
    // separator iStart equals n, and no blank token is looked at.
    iStart = iEnd + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Plot series

QLM2DPlotSeriesBlock::QLM2DPlotSeriesBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID),
      m_iNumSeries(0),
      m_pafXValues(nullptr),
      m_pafYValues(nullptr),
      m_pSeriesColors(nullptr) {
  SetClassName("QLM2DPlotSeries");
  m_iBlockType = QLM_2DPLOTSERIES;
  m_sName = "";
  m_sXAxisName = "";
  m_sYAxisName = "";
  for (int i = 0; i < 6; ++i) {
    m_afAxis[i] = 0.0f;
    // An axis value counts as given only once SetAxisValue has run. Until then the ASCII writer
    // leaves out its directive, while the binary header carries the 0.
    m_abAxisNotGiven[i] = true;
  }
}

QLM2DPlotSeriesBlock::~QLM2DPlotSeriesBlock() { FreeTables(); }

// Names and units are not touched here, only the three arrays made by MakeTables. The null
// pointers make a repeated call harmless and let the writer see that there are no colours.
void QLM2DPlotSeriesBlock::FreeTables() {
  delete[] m_pafXValues;
  delete[] m_pafYValues;
  delete[] m_pSeriesColors;
  m_pafXValues = nullptr;
  m_pafYValues = nullptr;
  m_pSeriesColors = nullptr;
}

// Builds one x array, one y array and one colour per series, discarding the values held before, so
// this can't be used to grow a filled block. A count below 1 leaves the tables freed and returns
// false.
bool QLM2DPlotSeriesBlock::MakeTables(int n) {
  FreeTables();
  if (n < 1) return false;
  m_pafXValues = new (std::nothrow) QLFloatArray[static_cast<size_t>(n)];
  m_pafYValues = new (std::nothrow) QLFloatArray[static_cast<size_t>(n)];
  m_pSeriesColors = new (std::nothrow) QLColor[static_cast<size_t>(n)];
  const bool bNames = (m_aSeriesNames.GetNumAllocated() == n || m_aSeriesNames.Alloc(n, -1, true)) &&
                      (m_aSeriesUnits.GetNumAllocated() == n || m_aSeriesUnits.Alloc(n, -1, true));
  // The arrays exist together or not at all: when one allocation fails, the others are released as
  // well.
  if (!m_pafXValues || !m_pafYValues || !m_pSeriesColors || !bNames) {
    FreeTables();
    return false;
  }
  m_aSeriesNames.SetNumItems(n);
  m_aSeriesUnits.SetNumItems(n);
  // The triple of -1 marks a series without a colour; GetSeriesColor returns the same triple for a
  // series it doesn't have.
  for (int i = 0; i < n; ++i) m_pSeriesColors[i] = QLColor(-1.0f, -1.0f, -1.0f);
  return true;
}

void QLM2DPlotSeriesBlock::ClearData() {
  FreeTables();
  // With the flag reset, the next ReadBlockData loads the values from the file again instead of
  // returning at once.
  m_bRead = false;
}

void QLM2DPlotSeriesBlock::SetAxisValue(int iWhich, float fValue) {
  QLASSERT(iWhich >= 0 && iWhich < 6);
  if (iWhich < 0 || iWhich >= 6) return;
  m_afAxis[iWhich] = fValue;
  m_abAxisNotGiven[iWhich] = false;
}

float QLM2DPlotSeriesBlock::GetAxisValue(int iWhich) const {
  return (iWhich >= 0 && iWhich < 6) ? m_afAxis[iWhich] : QL_UNDEFINED_FLOAT;
}

bool QLM2DPlotSeriesBlock::IsAxisValueGiven(int iWhich) const {
  return iWhich >= 0 && iWhich < 6 && !m_abAxisNotGiven[iWhich];
}

// Sets the count before the tables are made, so after a failed allocation m_iNumSeries is still n
// while the tables are gone. A count below 1 is a valid way to empty the block.
bool QLM2DPlotSeriesBlock::SetNumSeries(int n) {
  m_iNumSeries = n;
  if (n < 1) {
    FreeTables();
    return true;
  }
  if (!MakeTables(n)) return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

bool QLM2DPlotSeriesBlock::SetSeriesName(int iSeries, const QLString& sName) {
  // The range comes from the name array itself, which gets its n items in MakeTables; before that,
  // every index is refused.
  QLASSERT(iSeries >= 0 && iSeries < m_aSeriesNames.GetNumItems());
  if (iSeries < 0 || iSeries >= m_aSeriesNames.GetNumItems()) return false;
  m_aSeriesNames[iSeries] = sName;
  return true;
}

bool QLM2DPlotSeriesBlock::SetSeriesUnit(int iSeries, const QLString& sUnit) {
  QLASSERT(iSeries >= 0 && iSeries < m_aSeriesUnits.GetNumItems());
  if (iSeries < 0 || iSeries >= m_aSeriesUnits.GetNumItems()) return false;
  m_aSeriesUnits[iSeries] = sUnit;
  return true;
}

bool QLM2DPlotSeriesBlock::SetSeriesColor(int iSeries, const QLColor& color) {
  QLASSERT(HasSeries(iSeries));
  if (!HasSeries(iSeries)) return false;
  m_pSeriesColors[iSeries] = color;
  return true;
}

QLColor QLM2DPlotSeriesBlock::GetSeriesColor(int iSeries) const {
  return HasSeries(iSeries) ? m_pSeriesColors[iSeries] : QLColor(-1.0f, -1.0f, -1.0f);
}

bool QLM2DPlotSeriesBlock::AddValue(int iSeries, float fX, float fY) {
  QLASSERT(HasSeries(iSeries));
  if (!HasSeries(iSeries)) return false;
  if (!m_pafXValues[iSeries].Append(fX)) return false;
  if (!m_pafYValues[iSeries].Append(fY)) {
    // Takes the x back when its y could not be stored. Both arrays must stay equally long, since
    // GetNumCurveValues reports the x count and the writers index y with it.
    m_pafXValues[iSeries].SetNumItems(m_pafXValues[iSeries].GetNumItems() - 1);
    return false;
  }
  return true;
}

// Replaces a whole curve; lists of unequal length are refused before anything changes.
bool QLM2DPlotSeriesBlock::SetValues(int iSeries, const QLFloatArray& afX, const QLFloatArray& afY) {
  QLASSERT(HasSeries(iSeries));
  if (!HasSeries(iSeries) || afX.GetNumItems() != afY.GetNumItems()) return false;
  // Both copies are made and their counts compared before the series is assigned, so running out
  // of memory here leaves the old curve in place.
  QLFloatArray x(afX), y(afY);
  if (x.GetNumItems() != afX.GetNumItems() || y.GetNumItems() != afY.GetNumItems())
    return SetAllocError(QLM_BLOCK_LOC);
  m_pafXValues[iSeries] = x;
  m_pafYValues[iSeries] = y;
  // The assignments are checked by count too. If one fell short, both arrays are emptied, as an x
  // list without its matching y list would break the pairing.
  if (m_pafXValues[iSeries].GetNumItems() != x.GetNumItems() ||
      m_pafYValues[iSeries].GetNumItems() != y.GetNumItems()) {
    m_pafXValues[iSeries].Free();
    m_pafYValues[iSeries].Free();
    return SetAllocError(QLM_BLOCK_LOC);
  }
  return true;
}

int QLM2DPlotSeriesBlock::GetNumCurveValues(int iSeries) const {
  return HasSeries(iSeries) ? m_pafXValues[iSeries].GetNumItems() : 0;
}

const QLFloatArray* QLM2DPlotSeriesBlock::GetCurveValuesX(int iSeries) const {
  return HasSeries(iSeries) ? &m_pafXValues[iSeries] : nullptr;
}

const QLFloatArray* QLM2DPlotSeriesBlock::GetCurveValuesY(int iSeries) const {
  return HasSeries(iSeries) ? &m_pafYValues[iSeries] : nullptr;
}

bool QLM2DPlotSeriesBlock::ParseBlock() {
  // Must come first: ReadBlockData returns to this position through SeekToBlock.
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kSeriesRecordSize)) return false;
    QLString asNames[3];
    for (QLString& s : asNames) s = m_pParser->ReadString();
    float af[6];
    for (float& f : af) f = m_pParser->ReadFloat();
    const QLint iNumSeries = m_pParser->ReadInt();
    // A header record longer than the 276 bytes known here has its extra bytes stepped over; a
    // record size of 300 skips 24.
    if (!m_pParser->Skip(iRecordSize - kSeriesRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    for (QLString& s : asNames) s.Trim();
    m_sName = asNames[0];
    m_sXAxisName = asNames[1];
    m_sYAxisName = asNames[2];
    for (int i = 0; i < 6; ++i) m_afAxis[i] = af[i];
    // Only a lower bound can be claimed at this point, 96 bytes for each series, because the
    // number of points stands inside the data section. The product is taken in 64 bits: 30,000,000
    // series would already exceed an int.
    if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(iNumSeries) * kSeriesBytes)) return false;
    if (!CheckSectionCount(iNumSeries, kSeriesBytes, "series")) return false;
    // The count is stored only after it has passed both checks, since ReadBlockData allocates from
    // it.
    m_iNumSeries = iNumSeries;
    m_bParsed = true;
    return true;
  }
  // Starts at 1, so a block with values but no "%SERIES" line holds one series.
  int iSeries = 1;
  bool bData = false;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      int iAxis = -1;
      for (int i = 0; i < 6; ++i)
        if (sWord == kAxisDirectives[i]) iAxis = i;
      if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%XAXIS_NAME") {
        m_sXAxisName = GetQuotedString(sLine);
      } else if (sWord == "%YAXIS_NAME") {
        m_sYAxisName = GetQuotedString(sLine);
      } else if (iAxis >= 0) {
        SetAxisValue(iAxis, sLine.GetNextWord().ToFloat(0.0f));
      } else if (sWord == "%SERIES") {
        // "%SERIES" opens a further series only after some value line has been seen, so the one
        // ahead of the first values adds nothing. bData is never reset: "%SERIES", values,
        // "%SERIES", "%SERIES", values counts 3. The number behind the directive is not read.
        if (bData) {
          if (iSeries == 0x7fffffff) return SetParseError("Too many series in block.");
          ++iSeries;
        }
      } else if (sWord != "%SERIES_NAME" && sWord != "%SERIES_UNIT" && sWord != "%SERIES_COLOR") {
        return SetParseError("Illegal directive found.");
      }
    } else {
      if (sLine.CountWords() != 2) return SetParseError("2 values (x y) must be specified on each line.");
      bData = true;
    }
    sLine = m_pParser->ReadLine();
  }
  // The line with '*' belongs to the next block and is put back for whoever reads on.
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_iNumSeries = iSeries;
  m_bParsed = true;
  return true;
}

bool QLM2DPlotSeriesBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  // The parsed count must be at least 1 here, because MakeTables makes no arrays for less.
  if (m_iNumSeries < 1 || !MakeTables(m_iNumSeries)) return SetBlockError("Error allocating memory");
  if (m_pParser->IsAsciiFile()) {
    // Counts from 0 where ParseBlock counts from 1, but moves on under the same condition, so the
    // last index is m_iNumSeries - 1.
    int iSeries = 0;
    bool bData = false;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%SERIES" && bData) ++iSeries;
        // Guards the three stores below, since the tables have exactly m_iNumSeries entries.
        const bool bSeries = iSeries < m_iNumSeries;
        if (sWord == "%SERIES_NAME" && bSeries) {
          m_aSeriesNames[iSeries] = GetQuotedString(sLine);
        } else if (sWord == "%SERIES_UNIT" && bSeries) {
          m_aSeriesUnits[iSeries] = GetQuotedString(sLine);
        } else if (sWord == "%SERIES_COLOR" && bSeries) {
          const float r = sLine.GetNextWord().ToFloat(0.0f);
          const float g = sLine.GetNextWord().ToFloat(0.0f);
          const float b = sLine.GetNextWord().ToFloat(0.0f);
          m_pSeriesColors[iSeries] = QLColor(r, g, b);
        }
        // A directive fetches its own next line. The value branch must not, because its inner loop
        // stops with sLine already holding the directive or block head that ended it.
        sLine = m_pParser->ReadLine();
        continue;
      }
      // Value lines, up to the next directive or block head.
      bData = true;
      if (iSeries >= m_iNumSeries) {
        ClearData();
        return SetParseError("More series found than the parse pass counted.");
      }
      while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*') && !QLMLineStartsWith(sLine, '%')) {
        const char* p = ~sLine;
        float x = QL_UNDEFINED_FLOAT, y = QL_UNDEFINED_FLOAT;
        // Each line adds one point even if a number can't be read: "5 abc" gives x = 5 with y
        // undefined, and "abc 5" leaves both undefined.
        if (scan_float(p, &x)) {
          if (!scan_float(p, &y)) y = QL_UNDEFINED_FLOAT;
        } else {
          x = QL_UNDEFINED_FLOAT;
        }
        if (!AddValue(iSeries, x, y)) {
          // Drops the curves loaded so far, so that a failed read never leaves a partly filled
          // block behind.
          ClearData();
          return SetBlockError("Error allocating memory");
        }
        sLine = m_pParser->ReadLine();
      }
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_bRead = true;
    return true;
  }
  if (!SkipHeader()) {
    ClearData();
    return SetParseError("Error skipping header");
  }
  QLMSectionGuard guard(m_pParser);
  if (!LoadSection(m_iNumSeries, kSeriesBytes, kReadError)) {
    ClearData();
    return false;
  }
  for (int i = 0; i < m_iNumSeries; ++i) {
    // The read calls return the value, not a status. Comparing the failure count with this mark
    // shows whether any read for this series went wrong.
    const int iMark = m_pParser->GetFailureCount();
    m_aSeriesNames[i] = m_pParser->ReadString();
    const float r = m_pParser->ReadFloat();
    const float g = m_pParser->ReadFloat();
    const float b = m_pParser->ReadFloat();
    m_pSeriesColors[i] = QLColor(r, g, b);
    const QLint n = m_pParser->ReadInt();
    // A point takes 8 bytes, two floats. The count is held against the section before Alloc, so a
    // damaged count is refused and doesn't lead to a huge allocation.
    if (m_pParser->GetFailureCount() != iMark || n < 0 || !CheckSectionBytes(n, 8)) {
      ClearData();
      return SetParseError(kReadError);
    }
    // A series without points is valid and keeps its empty arrays.
    if (n == 0) continue;
    if (!m_pafXValues[i].Alloc(n, -1, true) || !m_pafYValues[i].Alloc(n, -1, true)) {
      ClearData();
      return SetBlockError("Error allocating memory");
    }
    float* px = m_pafXValues[i].GetDataMutable();
    float* py = m_pafYValues[i].GetDataMutable();
    // The file alternates x and y, while memory keeps them in separate arrays.
    for (QLint k = 0; k < n; ++k) {
      px[k] = m_pParser->ReadFloat();
      py[k] = m_pParser->ReadFloat();
    }
    if (m_pParser->GetFailureCount() != iMark) {
      ClearData();
      return SetParseError(kReadError);
    }
  }
  m_pParser->EndReadDataSection();
  m_bRead = true;
  return true;
}

bool QLM2DPlotSeriesBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (m_iNumSeries <= 0) return SetBlockError("No series in block");
  // Adds up in 64 bits, because the length passed on is an int. Two series with 10 and 5 points
  // need 2 * 96 + 8 * 15 = 312 bytes. The limit applies to ASCII files as well, as the test stands
  // before the branch.
  QLint64 iBytes = 0;
  for (int i = 0; i < m_iNumSeries; ++i) iBytes += kSeriesBytes + 8 * static_cast<QLint64>(GetNumCurveValues(i));
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  // The name list may be shorter than m_iNumSeries, for instance after a failed SetNumSeries; such
  // series are written with an empty name.
  auto series_name = [&](int i) {
    return i < m_aSeriesNames.GetNumItems() ? m_aSeriesNames[i] : QLString("");
  };
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    if (!m_sXAxisName.IsBlank()) m_pParser->WriteLineFormatted("%%XAXIS_NAME \"%s\"", ~m_sXAxisName);
    if (!m_sYAxisName.IsBlank()) m_pParser->WriteLineFormatted("%%YAXIS_NAME \"%s\"", ~m_sYAxisName);
    for (int i = 0; i < 6; ++i)
      if (!m_abAxisNotGiven[i]) m_pParser->WriteLineFormatted("%s %f", kAxisDirectives[i], m_afAxis[i]);
    for (int i = 0; i < m_iNumSeries; ++i) {
      // Written even for a series without points. The number counts from 1 and is there for
      // people, as neither pass reads it.
      m_pParser->WriteLineFormatted("%%SERIES %d", i + 1);
      const QLString sName = series_name(i);
      if (!sName.IsBlank()) m_pParser->WriteLineFormatted("%%SERIES_NAME \"%s\"", ~sName);
      // Units go out only here; the binary entry for a series has a name, a colour, a count and
      // the points.
      if (i < m_aSeriesUnits.GetNumItems() && !m_aSeriesUnits[i].IsBlank())
        m_pParser->WriteLineFormatted("%%SERIES_UNIT \"%s\"", ~m_aSeriesUnits[i]);
      if (m_pSeriesColors) {
        const QLColor& c = m_pSeriesColors[i];
        m_pParser->WriteLineFormatted("%%SERIES_COLOR %d %d %d", float_to_int(c.r), float_to_int(c.g),
                                      float_to_int(c.b));
      }
      const int n = GetNumCurveValues(i);
      for (int k = 0; k < n; ++k)
        m_pParser->WriteLineFormatted("%f %f", m_pafXValues[i][k], m_pafYValues[i][k]);
    }
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  // The order of fields, name, colour, count, then x/y pairs, has to match the binary loop in
  // ReadBlockData.
  for (int i = 0; i < m_iNumSeries; ++i) {
    m_pParser->WriteString(series_name(i));
    const QLColor c = GetSeriesColor(i);
    m_pParser->WriteFloat(c.r);
    m_pParser->WriteFloat(c.g);
    m_pParser->WriteFloat(c.b);
    const int n = GetNumCurveValues(i);
    m_pParser->WriteInt(n);
    for (int k = 0; k < n; ++k) {
      m_pParser->WriteFloat(m_pafXValues[i][k]);
      m_pParser->WriteFloat(m_pafYValues[i][k]);
    }
  }
  // The header fields are written by a callback because it receives the data length. Each write
  // stands to the left of && so that it still runs after an earlier failure, and the result
  // remembers that failure.
  return FinishBinaryBlock([&](int iDataLength) {
    bool bOk = m_pParser->WriteInt(kSeriesRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    bOk = m_pParser->WriteName80(m_sXAxisName) && bOk;
    bOk = m_pParser->WriteName80(m_sYAxisName) && bOk;
    for (float f : m_afAxis) bOk = m_pParser->WriteFloat(f) && bOk;
    return m_pParser->WriteInt(m_iNumSeries) && bOk;
  });
}

// ---------------------------------------------------------------------------------------------
// Plot data

QLM2DPlotDataBlock::QLM2DPlotDataBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_cSeparator(' '), m_iNumVariables(0), m_iNumRows(0), m_pafData(nullptr) {
  // The blank set as separator above stays in force for files that have no "%SEPARATOR" line.
  SetClassName("QLM2DPlotDataBlock");
  m_iBlockType = QLM_2DPLOTDATA;
}

QLM2DPlotDataBlock::~QLM2DPlotDataBlock() { delete[] m_pafData; }

// Only the values go; names, types and the counts from the parse stay, so the table can be read
// again.
void QLM2DPlotDataBlock::ClearData() {
  delete[] m_pafData;
  m_pafData = nullptr;
  m_bRead = false;
}

// Gives the rows held in memory, taken from the first variable, and not the m_iNumRows found by
// the parse. It is 0 until values are read or added.
int QLM2DPlotDataBlock::GetNumRows() const {
  return (m_pafData && m_iNumVariables > 0) ? m_pafData[0].GetNumItems() : 0;
}

const QLFloatArray* QLM2DPlotDataBlock::GetVariableData(int iVariable) const {
  return HasVariable(iVariable) ? &m_pafData[iVariable] : nullptr;
}

// Discards all rows and sets each type to NONE. It has to run before names, types or rows are set,
// since those calls check their index against what is allocated here.
bool QLM2DPlotDataBlock::SetNumVariables(int n) {
  m_iNumVariables = n;
  delete[] m_pafData;
  m_pafData = nullptr;
  if (n < 1) {
    m_aVariableNames.Free();
    m_aiVariableTypes.Free();
    return true;
  }
  m_pafData = new (std::nothrow) QLFloatArray[static_cast<size_t>(n)];
  if (!m_pafData) return SetAllocError(QLM_BLOCK_LOC);
  if (!m_aVariableNames.Alloc(n, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
  if (!m_aiVariableTypes.Alloc(n, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
  m_aiVariableTypes.SetAll(QLM_2DPLOT_VARIABLE_NONE);
  return true;
}

bool QLM2DPlotDataBlock::SetVariableName(int iVariable, const QLString& sName) {
  QLASSERT(iVariable >= 0 && iVariable < m_aVariableNames.GetNumItems());
  // Checks both the array and m_iNumVariables, as the two can differ after a failed allocation.
  if (iVariable < 0 || iVariable >= m_aVariableNames.GetNumItems() || iVariable >= m_iNumVariables)
    return false;
  m_aVariableNames[iVariable] = sName;
  return true;
}

bool QLM2DPlotDataBlock::SetVariableType(int iVariable, int iType) {
  QLASSERT(iVariable >= 0 && iVariable < m_aiVariableTypes.GetNumItems());
  if (iVariable < 0 || iVariable >= m_aiVariableTypes.GetNumItems() || iVariable >= m_iNumVariables)
    return false;
  m_aiVariableTypes[iVariable] = iType;
  return true;
}

// Appends one undefined value to each variable; SetVariableValue then fills in this last row. A
// variable that is not set keeps QL_UNDEFINED_FLOAT.
bool QLM2DPlotDataBlock::AddRow() {
  // A count without a table means that an earlier allocation failed or the values were cleared,
  // and is reported as an error. With no variables the call just returns false.
  if (!m_pafData) return m_iNumVariables > 0 ? SetAllocError(QLM_BLOCK_LOC) : false;
  for (int i = 0; i < m_iNumVariables; ++i) {
    if (!m_pafData[i].Append(QL_UNDEFINED_FLOAT)) {
      // No half row: the variables appended to give their value back.
      for (int k = 0; k < i; ++k) m_pafData[k].SetNumItems(m_pafData[k].GetNumItems() - 1);
      return SetAllocError(QLM_BLOCK_LOC);
    }
  }
  return true;
}

bool QLM2DPlotDataBlock::SetVariableValue(int iVariable, float fValue) {
  QLASSERT(HasVariable(iVariable));
  if (!HasVariable(iVariable)) return false;
  QLFloatArray& a = m_pafData[iVariable];
  // There is no last row to write to before the first AddRow.
  if (a.GetNumItems() == 0) return SetError(QLM_BLOCK_LOC, QL_ERR_INCONSISTENT_DATA, "%s", "");
  a[a.GetNumItems() - 1] = fValue;
  return true;
}

// Together with SetAllVariableValues this is the way to fill the table by column: size all
// variables first, then hand over each column whole.
bool QLM2DPlotDataBlock::SetNumRows(int n) {
  if (!m_pafData) return m_iNumVariables > 0 ? SetAllocError(QLM_BLOCK_LOC) : false;
  for (int i = 0; i < m_iNumVariables; ++i) {
    if (n < 1) {
      m_pafData[i].Free();
    } else if (!m_pafData[i].Alloc(n, -1, true)) {
      // Empties every variable, including those already resized, so that the columns don't end up
      // with different lengths.
      for (int k = 0; k < m_iNumVariables; ++k) m_pafData[k].Free();
      return SetAllocError(QLM_BLOCK_LOC);
    }
  }
  return true;
}

bool QLM2DPlotDataBlock::SetAllVariableValues(int iVariable, const QLFloatArray& afValues) {
  QLASSERT(HasVariable(iVariable));
  if (!HasVariable(iVariable)) return false;
  QLFloatArray& a = m_pafData[iVariable];
  // The column must have exactly the current row count; it is neither cut nor padded, as the
  // writers need columns of equal length.
  if (afValues.GetNumItems() != a.GetNumItems())
    return SetError(QLM_BLOCK_LOC, QL_ERR_INCONSISTENT_DATA, "%s", "");
  // Empty columns skip the copy, since memcpy must not be given a null pointer even for 0 bytes.
  if (a.GetNumItems() > 0) std::memcpy(a.GetDataMutable(), afValues.GetData(), sizeof(float) * static_cast<size_t>(a.GetNumItems()));
  return true;
}

bool QLM2DPlotDataBlock::ParseSeparator(QLString sText) {
  sText.Trim();
  // Files carry the value in double quotes, as the writer puts it; the bare form is read too.
  const int n = sText.Length();
  // "TAB" with its quotes has n = 5 and is cut to the 3 characters between them. At least two
  // characters are needed, so that one quote can't serve as both ends.
  if (n >= 2 && (~sText)[0] == '"' && (~sText)[n - 1] == '"') sText = sText.SubString(1, n - 2);
  if (sText == "TAB") {
    m_cSeparator = '\t';
  } else if (sText == "SPACE") {
    m_cSeparator = ' ';
  } else if (sText.Length() == 1) {
    m_cSeparator = (~sText)[0];
  } else {
    return SetParseError("Illegal separator specified");
  }
  return true;
}

namespace {
// The part of the block that value lines belong to. Lines ahead of the first part fall under
// kModeNone and are neither counted nor stored.
enum TableMode { kModeNone, kModeNames, kModeTypes, kModeUnits, kModeData };

// An unknown word returns the current mode, so a line such as "%NAME" within a part doesn't end
// that part.
TableMode mode_of(const QLString& sWord, TableMode current, bool* pbKnown) {
  *pbKnown = true;
  if (sWord == "%VARIABLE_NAMES") return kModeNames;
  if (sWord == "%VARIABLE_TYPES") return kModeTypes;
  if (sWord == "%VARIABLE_UNITS") return kModeUnits;
  if (sWord == "%DATA") return kModeData;
  *pbKnown = false;
  return current;
}
}  // namespace

bool QLM2DPlotDataBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  // Reset first, so that after a failed parse ReadBlockData finds no variables and stops with its
  // "no data" error.
  m_iNumVariables = 0;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kDataRecordSize)) return false;
    const QLString sName = m_pParser->ReadString();
    const QLint iNumVariables = m_pParser->ReadInt();
    const QLint iNumRows = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kDataRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    if (iNumVariables < 0 || iNumRows < 0)
      return SetParseError(QLString::Formatted("Negative number of variables or rows found: %d, %d.",
                                               iNumVariables, iNumRows));
    // Both counts come from the file: their product is taken as "too many" before it could
    // leave 64 bits.
    const QLint64 iHeads = static_cast<QLint64>(iNumVariables) * kVariableBytes;
    // One float per variable. For 3 variables and 100 rows the claim is 3 * 84 + 12 * 100 = 1452
    // bytes.
    const QLint64 iPerRow = 4 * static_cast<QLint64>(iNumVariables);
    // Divides instead of multiplying, so the test itself can't overflow; two counts near 2^31
    // would give about 2^64. The test of iPerRow avoids a division by zero when there are no
    // variables.
    const QLint64 iClaimed = (iPerRow > 0 && iNumRows > (INT64_MAX - iHeads) / iPerRow)
                                 ? INT64_MAX
                                 : iHeads + iPerRow * iNumRows;
    if (!SkipToBlockEnd(iDataLength, iClaimed)) return false;
    // Unlike the series block, the whole size is known from the header, so a section too short for
    // the table is refused before anything is allocated.
    if (iClaimed > m_iSectionBytes)
      return SetParseError(QLString::Formatted(
          "The block's data section of %lld bytes cannot hold %d variables of %d rows.",
          static_cast<long long>(m_iSectionBytes), iNumVariables, iNumRows));
    m_sName = sName;
    m_iNumVariables = iNumVariables;
    m_iNumRows = iNumRows;
    m_bParsed = true;
    return true;
  }
  TableMode mode = kModeNone;
  // Sums over all lines of a part, as names and rows may each be spread over several lines.
  QLint64 iVariables = 0, iCells = 0;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      bool bMode = false;
      mode = mode_of(sWord, mode, &bMode);
      if (bMode) {
      } else if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%SEPARATOR") {
        // Takes effect for the lines counted after it, so it has to stand ahead of the names and
        // data. ReadAsciiTable doesn't read the directive again but uses the value kept from here.
        if (!ParseSeparator(sLine.GetRemainder())) return false;
      } else {
        m_pParser->ShowMessage(QLString("Unknown directive found."), QLString(""));
      }
    } else if (mode == kModeNames) {
      iVariables += sLine.CountTokens(m_cSeparator, '"', '"');
    } else if (mode == kModeData) {
      // One more cell than separators, so "1 2 3" counts 3. This is an upper estimate: a trailing
      // separator adds a cell for which for_each_token yields no token.
      iCells += sLine.CountChar(m_cSeparator, 0, true) + 1;
    }
    if (iVariables > 0x7fffffff) return SetParseError("Too many variables in block.");
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_iNumVariables = static_cast<int>(iVariables);
  // Whole rows only. With 3 variables, 12 cells give 4 rows, and so do 13; the value left over
  // then makes ReadAsciiTable fail, because its column is already full.
  const QLint64 iRows = m_iNumVariables > 0 ? iCells / m_iNumVariables : 0;
  m_iNumRows = iRows > 0x7fffffff ? 0x7fffffff : static_cast<int>(iRows);
  m_bParsed = true;
  return true;
}

bool QLM2DPlotDataBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return SetError(QLM_BLOCK_LOC, QL_ERR_FILE_READ, "%s", "");
  if (m_iNumVariables <= 0) return SetError(QLM_BLOCK_LOC, QL_ERR_NO_DATA, "%s", "");
  delete[] m_pafData;
  m_pafData = new (std::nothrow) QLFloatArray[static_cast<size_t>(m_iNumVariables)];
  // These lists need to start without items: both readers fill them with Add, and ReadAsciiTable
  // compares their item count with the limit.
  bool bOk = m_pafData && m_aiVariableTypes.Alloc(m_iNumVariables, -1, false) &&
             m_aVariableNames.Alloc(m_iNumVariables, -1, false) &&
             m_aVariableUnits.Alloc(m_iNumVariables, -1, false);
  for (int i = 0; bOk && i < m_iNumVariables && m_iNumRows > 0; ++i)
    bOk = m_pafData[i].Alloc(m_iNumRows, -1, false);
  if (!bOk) {
    ClearData();
    return SetAllocError(QLM_BLOCK_LOC);
  }
  if (!(m_pParser->IsAsciiFile() ? ReadAsciiTable() : ReadBinaryTable())) {
    ClearData();
    return false;
  }
  m_bRead = true;
  return true;
}

bool QLM2DPlotDataBlock::ReadAsciiTable() {
  TableMode mode = kModeNone;
  // The next variable to receive a value. It carries on from line to line: with 3 variables, the
  // lines "1 2" and "3 4 5 6" make two rows.
  int iColumn = 0;
  QLString sLastData;
  bool bInData = false;
  // The values of a "%DATA" part: its rows may run over several lines, so the columns are
  // checked when the part ends.
  auto end_data = [&]() {
    if (!bInData) return true;
    bInData = false;
    // Equal counts in all columns mean that the last row is complete, and that iColumn is back at
    // 0 for a further "%DATA" part.
    const int n = m_pafData[0].GetNumItems();
    for (int i = 1; i < m_iNumVariables; ++i)
      if (m_pafData[i].GetNumItems() != n)
        return SetError(QLM_BLOCK_LOC, QL_ERR_INVALID_FILE_STRUCTURE, "Illegal 2D plot line:\n%s", ~sLastData);
    return true;
  };
  auto illegal = [&](const QLString& sLine) {
    return SetError(QLM_BLOCK_LOC, QL_ERR_INVALID_FILE_STRUCTURE, "Illegal 2D plot line:\n%s", ~sLine);
  };
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      bool bMode = false;
      const TableMode next = mode_of(sLine.GetFirstWord(), mode, &bMode);
      if (bMode) {
        // Only a word that opens a part closes the one before; other directives may stand between
        // rows.
        if (!end_data()) return false;
        mode = next;
      }
      sLine = m_pParser->ReadLine();
      continue;
    }
    bool bOk = true;
    if (mode == kModeData) {
      bInData = true;
      sLastData = sLine;
    }
    for_each_token(sLine, m_cSeparator, [&](const std::string& sToken) {
      switch (mode) {
        case kModeNames:
          bOk = m_aVariableNames.GetNumItems() < m_iNumVariables && m_aVariableNames.Add(QLString(sToken.c_str()));
          break;
        case kModeTypes: {
          QLString s(sToken.c_str());
          s.MakeUpper();
          // Words other than TIME and STEP are taken as NONE and raise no error.
          const int t = s == "TIME" ? QLM_2DPLOT_VARIABLE_TIME : (s == "STEP" ? QLM_2DPLOT_VARIABLE_STEP : QLM_2DPLOT_VARIABLE_NONE);
          bOk = m_aiVariableTypes.GetNumItems() < m_iNumVariables && m_aiVariableTypes.Add(t);
          break;
        }
        case kModeUnits:
          bOk = m_aVariableUnits.GetNumItems() < m_iNumVariables && m_aVariableUnits.Add(QLString(sToken.c_str()));
          break;
        case kModeData: {
          QLFloatArray& a = m_pafData[iColumn];
          // The row count from the parse is a hard limit, and a value beyond it makes the line
          // illegal.
          bOk = a.GetNumItems() < m_iNumRows && a.Add(QLString(sToken.c_str()).ToFloat(0.0f));
          iColumn = iColumn + 1 < m_iNumVariables ? iColumn + 1 : 0;
          break;
        }
        case kModeNone:
          break;
      }
      return bOk;
    });
    // The callback's false only ends the token loop, so the failure is picked up here, where the
    // whole line can be reported.
    if (!bOk) return illegal(sLine);
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  // The last part has no directive after it, so its columns are checked here.
  return end_data();
}

bool QLM2DPlotDataBlock::ReadBinaryTable() {
  if (!SkipHeader()) return SetParseError("Error skipping header");
  QLMSectionGuard guard(m_pParser);
  if (!LoadSection(m_iNumVariables, kVariableBytes, kReadError)) return false;
  for (int i = 0; i < m_iNumVariables; ++i) m_aVariableNames.Add(m_pParser->ReadString());
  for (int i = 0; i < m_iNumVariables; ++i) m_aiVariableTypes.Add(m_pParser->ReadInt());
  const QLint64 iValues = static_cast<QLint64>(m_iNumVariables) * m_iNumRows;
  const unsigned char* p = m_pParser->TakeSectionBytes(4 * iValues);
  if (!p) return SetParseError(kReadError);
  const bool bSwap = m_pParser->IsSwapBytes();
  // ReadBlockData has only reserved the room. The item counts are set before the loop writes
  // through the raw pointers.
  for (int i = 0; i < m_iNumVariables; ++i) m_pafData[i].SetNumItems(m_iNumRows);
  // Row by row in the file, one array per variable in memory.
  for (QLint64 r = 0; r < m_iNumRows; ++r) {
    // The value of variable i in row r stands at byte 4 * (r * m_iNumVariables + i); with 3
    // variables, row 2 and variable 1 that is 28.
    for (int i = 0; i < m_iNumVariables; ++i, p += 4) {
      QLuint u;
      // Copied as an integer because p need not be aligned, and because swapped bytes are not a
      // meaningful float until they are turned round.
      std::memcpy(&u, p, 4);
      if (bSwap) u = __builtin_bswap32(u);
      std::memcpy(m_pafData[i].GetDataMutable() + r, &u, 4);
    }
  }
  m_pParser->EndReadDataSection();
  return true;
}

bool QLM2DPlotDataBlock::WriteAsciiTable() {
  if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
  // The separator line goes ahead of the names, since ParseBlock needs it to count them.
  const char* pszSeparator = m_cSeparator == '\t' ? "TAB" : (m_cSeparator == ' ' ? "SPACE" : nullptr);
  if (pszSeparator)
    m_pParser->WriteLineFormatted("%%SEPARATOR \"%s\"", pszSeparator);
  else
    m_pParser->WriteLineFormatted("%%SEPARATOR \"%c\"", m_cSeparator);
  // Items joined by the separator, a line written before it would grow beyond its limit.
  std::string sLine;
  // With a limit of 10, a line holding 6 characters and an item of 4 would need 6 + 1 + 4 = 11, so
  // the line is written first and the item starts a new one. No separator is left at the break,
  // where it could count as an extra cell.
  auto add = [&](const char* pItem, size_t n) {
    const bool bBlank = is_blank_text(sLine.data(), static_cast<int>(sLine.size()));
    if (!sLine.empty() && sLine.size() + (bBlank ? 0 : 1) + n > static_cast<size_t>(kMaxLineLength)) {
      m_pParser->WriteLine(QLString(sLine.c_str()));
      sLine.clear();
    }
    if (!is_blank_text(sLine.data(), static_cast<int>(sLine.size()))) sLine.push_back(m_cSeparator);
    sLine.append(pItem, n);
  };
  auto flush = [&]() {
    m_pParser->WriteLine(QLString(sLine.c_str()));
    sLine.clear();
  };
  m_pParser->WriteLine(QLString("%VARIABLE_NAMES"));
  for (int i = 0; i < m_iNumVariables; ++i) {
    const QLString s = i < m_aVariableNames.GetNumItems() ? m_aVariableNames[i] : QLString("");
    add(~s, static_cast<size_t>(s.Length()));
  }
  flush();
  m_pParser->WriteLine(QLString("%VARIABLE_TYPES"));
  for (int i = 0; i < m_iNumVariables; ++i) {
    const int t = i < m_aiVariableTypes.GetNumItems() ? m_aiVariableTypes[i] : QLM_2DPLOT_VARIABLE_NONE;
    const char* psz = t == QLM_2DPLOT_VARIABLE_TIME ? "TIME" : (t == QLM_2DPLOT_VARIABLE_STEP ? "STEP" : "NONE");
    add(psz, std::strlen(psz));
  }
  flush();
  m_pParser->WriteLine(QLString("%DATA"));
  const int iRows = GetNumRows();
  // Wide enough for any finite float: the largest has 39 digits, and with sign, point and 6
  // decimals "%f" gives 47 characters.
  char szValue[64];
  for (int r = 0; r < iRows; ++r) {
    for (int i = 0; i < m_iNumVariables; ++i) {
      const int n = std::snprintf(szValue, sizeof(szValue), "%f", m_pafData[i][r]);
      add(szValue, static_cast<size_t>(n));
    }
    flush();
  }
  return FinishAsciiBlock();
}

bool QLM2DPlotDataBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (m_iNumVariables <= 0) return SetBlockError("No series in block");
  const int iRows = GetNumRows();
  // Columns of different lengths can't be laid out as rows, and the loops below index each
  // variable up to iRows. Without a table iRows is 0 and no values are touched.
  for (int i = 1; i < m_iNumVariables && m_pafData; ++i)
    if (m_pafData[i].GetNumItems() != iRows) return SetBlockError("The variables hold different numbers of values");
  const QLint64 iBytes = static_cast<QLint64>(m_iNumVariables) * kVariableBytes +
                         4 * static_cast<QLint64>(m_iNumVariables) * iRows;
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (m_pParser->IsAsciiFile()) {
    // An item is never split across lines, so each name has to fit into one. This is checked
    // before the header goes out, so a refused block leaves nothing in the file.
    for (int i = 0; i < m_aVariableNames.GetNumItems(); ++i)
      if (m_aVariableNames[i].Length() > kMaxLineLength)
        return SetBlockError(QLString::Formatted("Variable name %d is longer than %d characters", i + 1,
                                                 kMaxLineLength));
    // A quote would clash with the quoting of tokens, and the other three would end the line or
    // the string early.
    if (m_cSeparator == '"' || m_cSeparator == '\n' || m_cSeparator == '\r' || m_cSeparator == '\0')
      return SetBlockError("Illegal separator specified");
  }
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) return WriteAsciiTable();
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < m_iNumVariables; ++i)
    m_pParser->WriteString(i < m_aVariableNames.GetNumItems() ? m_aVariableNames[i] : QLString(""));
  for (int i = 0; i < m_iNumVariables; ++i)
    m_pParser->WriteInt(i < m_aiVariableTypes.GetNumItems() ? m_aiVariableTypes[i] : QLM_2DPLOT_VARIABLE_NONE);
  // The values go straight into the reserved bytes, row by row, in the order in which
  // ReadBinaryTable takes them apart.
  unsigned char* p = m_pParser->ReserveSectionBytes(4 * static_cast<QLint64>(m_iNumVariables) * iRows);
  if (!p) return SetParseError("Error writing data block to file");
  for (int r = 0; r < iRows; ++r)
    for (int i = 0; i < m_iNumVariables; ++i, p += 4) std::memcpy(p, m_pafData[i].GetData() + r, 4);
  return FinishBinaryBlock([&](int iDataLength) {
    // Writes the 96 bytes in the order ParseBlock reads them, with iRows, the rows actually held,
    // as the last count.
    bool bOk = m_pParser->WriteInt(kDataRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    bOk = m_pParser->WriteInt(m_iNumVariables) && bOk;
    return m_pParser->WriteInt(iRows) && bOk;
  });
}
