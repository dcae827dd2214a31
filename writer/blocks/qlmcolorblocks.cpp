/*
 * Handles three block kinds of the ASCII form in two passes over the file. ParseBlock stores where
 * the block starts and checks its lines; ReadBlockData goes back there later and loads what the
 * first pass left out. For colours the first pass just counts the lines, and the second allocates
 * by that count and scales the values. Materials and descriptions are complete after the first
 * pass, so their second pass merely moves the parser on. WriteBlock demands a parsed block, and
 * for colours loaded values too.
 */
#include "writer/blocks/qlmcolorblocks.h"

#include <new>
#include <string>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

namespace {

const char* const kUnknown = "Unknown Identifier found in block.";

float clamp01(float f) {
  if (f > 1.0f) return 1.0f;
  if (f < 0.0f) return 0.0f;
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colours

QLMColorBlock::QLMColorBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID),
      m_bWithIDs(false),
      m_bByteColors(true),
      m_pColors(nullptr),
      m_piIDs(nullptr),
      m_iNumColors(0) {
  SetClassName("QLMColorBlock");
  m_iBlockType = QLM_COLORS;
}

QLMColorBlock::~QLMColorBlock() { FreeColors(); }

// The count stays, since it belongs to the parse pass and ReadBlockData sizes its arrays by it.
// The pointers become null so that a second call, such as the destructor after ClearData, deletes
// nothing twice.
void QLMColorBlock::FreeColors() {
  delete[] m_pColors;
  m_pColors = nullptr;
  delete[] m_piIDs;
  m_piIDs = nullptr;
}

// The results of the parse pass are kept, so ReadBlockData can load the colours again without a
// new parse.
void QLMColorBlock::ClearData() {
  FreeColors();
  m_bRead = false;
}

// Directives and colour lines may be mixed, and a line's word count is checked against the ID mode
// in force at that point. The mode and value range left at the end are what ReadBlockData applies
// to the whole block.
bool QLMColorBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) return RefuseBinaryFile();
  m_iNumColors = 0;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    const QLString sWord = sLine.GetFirstWord();
    if (sWord == "%NO_ID") {
      m_bWithIDs = false;
    } else if (sWord == "%WITH_ID") {
      m_bWithIDs = true;
    } else if (sWord == "%BYTE_COLORS") {
      m_bByteColors = true;
    } else if (sWord == "%FLOAT_COLORS") {
      m_bByteColors = false;
    } else if (QLMLineStartsWith(sLine, '%')) {
      return SetParseError(kUnknown);
    } else {
      // Three values make a colour and an ID adds a fourth. The check is left out when the
      // parser's reader flag is set.
      if (!m_pParser->GetReaderFlag() && sLine.CountWords() != (m_bWithIDs ? 4 : 3))
        return SetParseError(m_bWithIDs ? "Error in colour values. \nEach line must contain 4 values when using %WITH_ID"
                                        : "Error in colour values. \nEach line must contain 3 values");
      // The count has reached the largest int; one more line would overflow it.
      if (m_iNumColors == 0x7fffffff) return SetParseError("Too many colour lines in block.");
      ++m_iNumColors;
    }
    sLine = m_pParser->ReadLine();
  }
  // The line with the star opens the next block, so it is given back to the parser.
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

// Reads the raw values into a temporary array and then converts them. The failure paths after the
// allocation free both the temporary and the members, so no half-filled colours stay visible
// through GetColors.
bool QLMColorBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  FreeColors();
  const int n = m_iNumColors;
  // A block with directives but no colour line passes the parse pass and is refused here.
  if (n <= 0) return SetBlockError("No colours in block. Cannot read block");
  QLVector* pValues = n > 0 ? new (std::nothrow) QLVector[static_cast<size_t>(n)] : nullptr;
  m_pColors = n > 0 ? new (std::nothrow) QLColor[static_cast<size_t>(n)] : nullptr;
  if (m_bWithIDs && n > 0) m_piIDs = new (std::nothrow) QLint[static_cast<size_t>(n)];
  if (n > 0 && (!pValues || !m_pColors || (m_bWithIDs && !m_piIDs))) {
    delete[] pValues;
    FreeColors();
    return SetBlockError("Error Allocation memory");
  }
  if (!SkipHeader()) {
    delete[] pValues;
    FreeColors();
    return SetParseError("Error skipping directives");
  }
  if (!ReadVectorValues(pValues, nullptr, n, m_piIDs)) {
    delete[] pValues;
    FreeColors();
    return SetParseError("Error reading the colour lines");
  }
  // Byte values are divided by 255, so 51 becomes 0.2, while 300 becomes about 1.18 and is cut to
  // 1. Float values are divided by 1 and just clamped.
  const float fDivisor = m_bByteColors ? 255.0f : 1.0f;
  for (int i = 0; i < n; ++i) {
    const QLVector& v = pValues[i];
    m_pColors[i] = QLColor(clamp01(v.x / fDivisor), clamp01(v.y / fDivisor), clamp01(v.z / fDivisor));
  }
  delete[] pValues;
  m_bRead = true;
  return true;
}

bool QLMColorBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (!m_bParsed) return SetBlockError("Block not parsed");
  // This is also the state after ClearData: the colours must be read again before the block can be
  // written.
  if (!m_pColors) return SetBlockError("No colours read: the block cannot be written");
  if (m_pParser->IsBinaryFile()) return SetBlockError("*COLORS blocks exist in ASCII files only.");
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  // A new block starts without IDs, so a file without the directive is read back in that mode.
  if (m_bWithIDs) m_pParser->WriteLine(QLString("%WITH_ID"));
  // The colours held run from 0 to 1 whatever the file said.
  m_pParser->WriteLine(QLString("%FLOAT_COLORS"));
  for (int i = 0; i < m_iNumColors; ++i) {
    const QLColor& c = m_pColors[i];
    if (m_bWithIDs)
      m_pParser->WriteLineFormatted("%d %g %g %g", m_piIDs[i], c.r, c.g, c.b);
    else
      m_pParser->WriteLineFormatted("%g %g %g", c.r, c.g, c.b);
  }
  // The results of the single line writes are not looked at; this one check at the end covers
  // them.
  if (!m_pParser->CheckOutput()) return SetParseError("Error writing data block to file");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Materials

QLMMaterialBlock::QLMMaterialBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID),
      m_ambient(0.2f, 0.2f, 0.2f),
      m_diffuse(0.8f, 0.8f, 0.8f),
      m_specular(0.0f, 0.0f, 0.0f),
      m_emissive(0.0f, 0.0f, 0.0f),
      m_fShininess(0.0f),
      m_fAlpha(1.0f) {
  SetClassName("QLMMaterialBlock");
  m_iBlockType = QLM_MATERIALS;
}

QLMMaterialBlock::~QLMMaterialBlock() {}

// The values go straight into the members, so a directive the file leaves out keeps the
// constructor's default, for example an alpha of 1.
bool QLMMaterialBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) return RefuseBinaryFile();
  struct ColorDirective {
    const char* pszWord;
    QLColor* pColor;
  };
  const ColorDirective kColors[] = {{"%AMBIENT", &m_ambient},
                                    {"%DIFFUSE", &m_diffuse},
                                    {"%SPECULAR", &m_specular},
                                    {"%EMISSIVE", &m_emissive}};
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    const QLString sWord = sLine.GetFirstWord();
    const int iWords = sLine.CountWords();
    bool bKnown = false;
    for (const ColorDirective& d : kColors) {
      if (sWord != d.pszWord) continue;
      bKnown = true;
      if (iWords != 4) return SetParseError(QLString::Formatted("Not 3 parameters to %s section", d.pszWord));
      // Three statements rather than three arguments, because C++ does not fix the order in which
      // arguments are evaluated and each call takes the next word.
      const float r = sLine.GetNextWord().ToFloat(0.0f);
      const float g = sLine.GetNextWord().ToFloat(0.0f);
      const float b = sLine.GetNextWord().ToFloat(0.0f);
      *d.pColor = QLColor(r, g, b);
    }
    if (!bKnown && (sWord == "%SHININESS" || sWord == "%ALPHA")) {
      bKnown = true;
      if (iWords != 2) return SetParseError(QLString::Formatted("Not 1 parameter to %s section", ~sWord));
      (sWord == "%ALPHA" ? m_fAlpha : m_fShininess) = sLine.GetNextWord().ToFloat(0.0f);
    }
    // Lines that do not start with a directive end here too, as a material block has no data
    // lines.
    if (!bKnown) return SetParseError(kUnknown);
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

bool QLMMaterialBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  SkipHeader();  // the values came with the parse pass
  m_bRead = true;
  return true;
}

bool QLMMaterialBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (!m_bParsed) return SetBlockError("Block not parsed");
  if (m_pParser->IsBinaryFile()) return SetBlockError("*MATERIALS blocks exist in ASCII files only.");
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  const struct {
    const char* pszWord;
    const QLColor& c;
  } kColors[] = {{"%AMBIENT", m_ambient}, {"%DIFFUSE", m_diffuse}, {"%SPECULAR", m_specular}, {"%EMISSIVE", m_emissive}};
  for (const auto& d : kColors) m_pParser->WriteLineFormatted("%s %g %g %g", d.pszWord, d.c.r, d.c.g, d.c.b);
  m_pParser->WriteLineFormatted("%%SHININESS %g", m_fShininess);
  m_pParser->WriteLineFormatted("%%ALPHA %g", m_fAlpha);
  if (!m_pParser->CheckOutput()) return SetParseError("Error writing data block to file");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Descriptions

QLMDescriptionBlock::QLMDescriptionBlock(QLMParser* pParser, int iBlockID) : QLMBlock(pParser, iBlockID) {
  SetClassName("QLMDescriptionBlock");
  m_iBlockType = QLM_DESCRIPTION;
  m_sText = "";
}

QLMDescriptionBlock::~QLMDescriptionBlock() {}

// Counts the line ends, plus one for a last line that has none: two lines give 2 whether or not
// the second one is terminated.
int QLMDescriptionBlock::GetNumItems() {
  const int n = m_sText.Length();
  if (n == 0) return 0;
  const char* p = ~m_sText;
  int iLines = 0;
  for (int i = 0; i < n; ++i)
    if (p[i] == '\n') ++iLines;
  return p[n - 1] == '\n' ? iLines : iLines + 1;
}

bool QLMDescriptionBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) return RefuseBinaryFile();
  QLString sLine = m_pParser->ReadLine();
  if (sLine.GetFirstWord() != "%BEGIN") return SetParseError("%BEGIN not found in *DESCRIPTION block");
  std::string sText;  // one growing text: a description may be long
  for (;;) {
    sLine = m_pParser->ReadLine();
    // A line of the text cannot start with a star: it would be taken for the header of the next
    // block and reported as a missing %END.
    if (sLine.IsEmpty() || QLMLineStartsWith(sLine, '*'))
      return SetParseError("No end of description block found. Missing %END");
    // Tested before the append, so the end mark does not become part of the text.
    if (sLine.GetFirstWord() == "%END") break;
    sText.append(~sLine, static_cast<size_t>(sLine.Length()));
  }
  m_sText = sText.c_str();
  m_bParsed = true;
  return true;
}

// Moves the parser past %END and stores nothing; the text was kept by the parse pass and survives
// ClearData.
bool QLMDescriptionBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (sLine.GetFirstWord() == "%END") break;
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bRead = true;
  return true;
}

bool QLMDescriptionBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (!m_bParsed) return SetBlockError("Block not parsed");
  if (m_pParser->IsBinaryFile()) return SetBlockError("*DESCRIPTION blocks exist in ASCII files only.");
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  m_pParser->WriteLine(QLString("%BEGIN"));
  m_pParser->WriteLine(m_sText);
  m_pParser->WriteLine(QLString("%END"));
  if (!m_pParser->CheckOutput()) return SetParseError("Error writing data block to file");
  return true;
}
