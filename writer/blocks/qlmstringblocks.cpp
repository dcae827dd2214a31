/*
 * Carries a text, an unread user body or an image between a QLM file and memory in two passes.
 * ParseBlock notes the file position, checks what the block claims and steps over the body;
 * ReadBlockData later returns to that position and loads it, so a block must be parsed first. Once
 * m_bRead is set, a further read returns at once. Binary writing fills the data section first and
 * writes the record in a callback, because the record holds the section's length.
 */
#include "writer/blocks/qlmstringblocks.h"

#include <cstring>
#include <limits>
#include <new>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
constexpr int kStringRecordSize = 8;
// A full record is two size words, an 80-byte name, width, height and category: 4 + 4 + 80 + 4 + 4
// + 4 = 100 bytes. The shortest one accepted lacks the category.
constexpr int kTextureRecordSize = 100;
constexpr int kMinTextureRecordSize = 96;

// Reads the lines of an ASCII block up to the next block head (pushed back) or the end of the
// file; with psText the lines are collected, line ends included.
void read_ascii_lines(QLMParser* pParser, QLString* psText) {
  QLString sLine = pParser->ReadLine();
  // A blank line still holds its line end, so only the end of the file gives an empty string.
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (psText) *psText += sLine;
    sLine = pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) pParser->UnreadLine();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Internal string

QLMInternalStringBlock::QLMInternalStringBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID) {
  m_iBlockType = QLM_INTERNALSTRING;
}

QLMInternalStringBlock::~QLMInternalStringBlock() {}

QLString QLMInternalStringBlock::GetInfoString() {
  return QLMBlock::GetInfoString() + "\n" + m_sString;
}

bool QLMInternalStringBlock::ParseBlock() {
  if (!StoreFilePosition() || !ParseOpaqueBody(kStringRecordSize)) return false;
  m_bParsed = true;
  return true;
}

bool QLMInternalStringBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  // Collected in a local, so that a failed read leaves m_sString and m_bRead as they were.
  QLString sText("");
  if (m_pParser->IsAsciiFile()) {
    read_ascii_lines(m_pParser, &sText);
  } else if (m_iDataLength > 0) {
    QLMSectionGuard guard(m_pParser);
    int iBytes = 0;
    if (!m_pParser->ReadDataSection(m_iDataLength, &iBytes))
      return SetParseError("Error reading data section of a block into memory");
    if (iBytes > 0) {
      const unsigned char* p = m_pParser->TakeSectionBytes(iBytes);
      if (!p) return SetParseError("Error reading data section of a block into memory");
      // The text ends at the first zero byte or, without one, after iBytes: the five bytes a, b,
      // 0, c, d give "ab".
      sText.SetText(reinterpret_cast<const char*>(p),
                    static_cast<int>(strnlen(reinterpret_cast<const char*>(p), static_cast<size_t>(iBytes))));
    }
    m_pParser->EndReadDataSection();
  }
  m_sString = sText;
  m_bRead = true;
  return true;
}

bool QLMInternalStringBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    m_pParser->WriteLine(m_sString);
    return FinishAsciiBlock();
  }
  const int n = m_sString.Length();
  if (!m_pParser->BeginDataSection(n)) return SetAllocError(QLM_BLOCK_LOC);
  m_pParser->WriteBytes(~m_sString, n);
  // Runs once the section is complete, when iDataLength is known. The second write stands left of
  // && so that it is made even if the first one failed.
  return FinishBinaryBlock([&](int iDataLength) {
    const bool bOk = m_pParser->WriteInt(kStringRecordSize);
    return m_pParser->WriteInt(iDataLength) && bOk;
  });
}

// ---------------------------------------------------------------------------------------------
// User

QLMUserBlock::QLMUserBlock(QLMParser* pParser, int iBlockID) : QLMBlock(pParser, iBlockID) {
  m_iBlockType = QLM_USER;
}

QLMUserBlock::~QLMUserBlock() {}

bool QLMUserBlock::ParseBlock() {
  // No minimum beyond the two size words that every record begins with.
  if (!StoreFilePosition() || !ParseOpaqueBody(8)) return false;
  m_bParsed = true;
  return true;
}

bool QLMUserBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  // Nothing is kept from either form; the pass only moves the file behind the block.
  if (m_pParser->IsAsciiFile())
    read_ascii_lines(m_pParser, nullptr);
  else if (!SkipToBlockEnd(m_iDataLength))
    return false;
  m_bRead = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Texture

QLMTextureBlock::QLMTextureBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iWidth(0), m_iHeight(0), m_iCategory(0), m_pubPixels(nullptr) {
  SetClassName("QLMTextureBlock");
  m_iBlockType = QLM_TEXTURES;
}

QLMTextureBlock::~QLMTextureBlock() { delete[] m_pubPixels; }

QLString QLMTextureBlock::GetInfoString() {
  return QLMBlock::GetInfoString() +
         QLString::Formatted("\nName: %s\nSize: %d x %d\nCategory: %s (%d)", ~m_sName, m_iWidth,
                             m_iHeight, m_iCategory == 1 ? "Snapshot" : "Texture", m_iCategory);
}

int QLMTextureBlock::GetNumItems() {
  // One factor is widened first, as the product may not fit an int: 50000 x 50000 gives 2500000000
  // and is reported as 2147483647.
  const QLint64 n = static_cast<QLint64>(m_iWidth) * m_iHeight;
  return n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n);
}

void QLMTextureBlock::ClearData() {
  // Name, sizes and category stay, because the next ReadBlockData works out the number of bytes
  // from the sizes.
  delete[] m_pubPixels;
  m_pubPixels = nullptr;
  m_bRead = false;
}

QLint64 QLMTextureBlock::PixelBytes(int iWidth, int iHeight) {
  constexpr QLint64 kMax = std::numeric_limits<QLint64>::max();
  const QLint64 n = static_cast<QLint64>(iWidth) * iHeight;
  // The product of two ints fits in 64 bits, but three times it may not, so the limit is tested by
  // division before multiplying. 4 x 2 gives 24; 2147483647 x 2147483647 is above kMax / 3 and
  // gives kMax. Negative products are bounded too, as SetTexture calls this before it looks at the
  // signs.
  if (n > kMax / 3) return kMax;
  if (n < -(kMax / 3)) return -kMax;
  return 3 * n;
}

bool QLMTextureBlock::SetTexture(const QLString& sName, int iWidth, int iHeight, int iCategory,
                                 const unsigned char* pubPixels) {
  const QLint64 n = PixelBytes(iWidth, iHeight);
  // Each sign is tested by itself, since two negative sizes have a positive product. The byte
  // count must fit the int that WriteBlock casts it to: 30000 x 30000 needs 2700000000 bytes and
  // is refused.
  if (iWidth < 0 || iHeight < 0 || n > 0x7fffffff || (n > 0 && !pubPixels)) return false;
  unsigned char* pNew = n > 0 ? new (std::nothrow) unsigned char[static_cast<size_t>(n)] : nullptr;
  if (n > 0 && !pNew) return SetAllocError(QLM_BLOCK_LOC);
  if (n > 0) std::memcpy(pNew, pubPixels, static_cast<size_t>(n));
  // The old pixels go only after the copy is made, so a failed allocation keeps the old image and
  // pubPixels may point to this block's own pixels.
  delete[] m_pubPixels;
  m_pubPixels = pNew;
  m_sName = sName;
  m_iWidth = iWidth;
  m_iHeight = iHeight;
  m_iCategory = iCategory;
  return true;
}

bool QLMTextureBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile())
    return SetBlockError("ASCII version of Textures Block is not implemented yet.");
  m_pParser->ResetByteCount();
  const QLint iRecordSize = m_pParser->ReadInt();
  const QLint iDataLength = m_pParser->ReadInt();
  if (!CheckHeaderSize(iRecordSize, kMinTextureRecordSize)) return false;
  const QLString sName = m_pParser->ReadString();
  const QLint iWidth = m_pParser->ReadInt();
  const QLint iHeight = m_pParser->ReadInt();
  QLint iCategory = 0;
  // The count runs from the start of the record and stands at 96 here: a record of 96 bytes keeps
  // category 0, one of 100 has the category next.
  if (m_pParser->GetByteCount() < iRecordSize) iCategory = m_pParser->ReadInt();
  if (!m_pParser->Skip(iRecordSize - kTextureRecordSize))
    return SetParseError("End of block marker not found at expected position.");
  // Stored before the checks below, because PixelBytes() without arguments reads the members. Only
  // m_bParsed tells that the block passed them.
  m_sName = sName;
  m_iWidth = iWidth;
  m_iHeight = iHeight;
  m_iCategory = iCategory;
  if (!SkipToBlockEnd(iDataLength)) return false;
  if (iWidth < 0 || iHeight < 0) return SetParseError("Illegal texture size found.");
  if (!CheckSectionCount(PixelBytes(), 1, "pixel bytes")) return false;
  m_bParsed = true;
  return true;
}

bool QLMTextureBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  const QLint64 n = PixelBytes();
  QLMSectionGuard guard(m_pParser);
  if (!LoadSection(n, 1, "Error reading texture values")) return false;
  delete[] m_pubPixels;
  m_pubPixels = n > 0 ? new (std::nothrow) unsigned char[static_cast<size_t>(n)] : nullptr;
  if (n > 0 && !m_pubPixels) return SetBlockError("Error allocating memory texture");
  if (n > 0 && !m_pParser->ReadBytes(m_pubPixels, static_cast<int>(n))) {
    // No partly filled image stays behind, and m_bRead is still false, so a later call tries
    // again.
    delete[] m_pubPixels;
    m_pubPixels = nullptr;
    return SetParseError("Error reading texture values");
  }
  m_pParser->EndReadDataSection();
  m_bRead = true;
  return true;
}

bool QLMTextureBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (m_pParser->IsAsciiFile()) return SetBlockError("Cannot write ascii texture values");
  // Checked before the header, so that a refused block leaves nothing in the file.
  if (!m_pubPixels) return SetBlockError("No texture data available");
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  const int n = static_cast<int>(PixelBytes());
  if (!m_pParser->BeginDataSection(n)) return SetAllocError(QLM_BLOCK_LOC);
  m_pParser->WriteBytes(m_pubPixels, n);
  return FinishBinaryBlock([&](int iDataLength) {
    // The fields must add up to kTextureRecordSize and keep the order in which ParseBlock reads
    // them.
    bool bOk = m_pParser->WriteInt(kTextureRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    bOk = m_pParser->WriteInt(m_iWidth) && bOk;
    bOk = m_pParser->WriteInt(m_iHeight) && bOk;
    return m_pParser->WriteInt(m_iCategory) && bOk;
  });
}
