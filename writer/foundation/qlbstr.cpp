/*
 * Allocates, measures and frees length-prefixed UTF-16 strings, and converts text between
 * Windows-1252, UTF-8 and UTF-16. The BSTR functions depend on one block layout: the allocator
 * writes the byte count in front of the units, and the length and free functions step back over it
 * through header_of. Both 1252 directions read the same table, so every byte survives the trip to
 * a unit and back. The two UTF functions decode to a code point first and leave only the encoding
 * to an append helper.
 */
#include "writer/foundation/qlbstr.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes without a character.
const char16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte count precedes the units; the allocation starts 4 bytes before the BSTR.
std::uint32_t* header_of(const char16_t* bstr) {
  return reinterpret_cast<std::uint32_t*>(
      reinterpret_cast<unsigned char*>(const_cast<char16_t*>(bstr)) - sizeof(std::uint32_t));
}

}  // namespace

// The count is stored in bytes without the closing 0 unit: 3 units take 4 + 4 * 2 = 12 bytes and
// store 6. The caller owns the result and releases it with QLSysFreeString.
BSTR QLSysAllocStringLen(const char16_t* pUnits, std::uint32_t iLength) {
  // Keeps the doubled length below 2^31, so neither the 32-bit count nor the allocation size can
  // wrap.
  if (iLength > 0x3FFFFFF0u) return nullptr;
  std::size_t nBytes = sizeof(std::uint32_t) + (static_cast<std::size_t>(iLength) + 1) * 2;
  auto* p = static_cast<unsigned char*>(std::malloc(nBytes));
  if (!p) return nullptr;
  std::uint32_t iByteCount = iLength * 2;
  std::memcpy(p, &iByteCount, sizeof iByteCount);
  BSTR bstr = reinterpret_cast<BSTR>(p + sizeof(std::uint32_t));
  if (pUnits)
    std::memcpy(bstr, pUnits, static_cast<std::size_t>(iLength) * 2);
  else
    std::memset(bstr, 0, static_cast<std::size_t>(iLength) * 2);
  bstr[iLength] = 0;
  return bstr;
}

// Reads the stored count instead of searching for a 0 unit, so zeros inside the string count as
// units.
std::uint32_t QLSysStringLen(const char16_t* bstr) {
  if (!bstr) return 0;
  std::uint32_t iByteCount;
  std::memcpy(&iByteCount, header_of(bstr), sizeof iByteCount);
  return iByteCount / 2;
}

void QLSysFreeString(BSTR bstr) {
  // The block begins at the header, so the BSTR itself must not be handed to free.
  if (bstr) std::free(header_of(bstr));
}

char16_t QLAnsiToWide(unsigned char cByte) {
  if (cByte >= 0x80 && cByte <= 0x9F) {
    char16_t w = kHigh1252[cByte - 0x80];
    return w ? w : static_cast<char16_t>(cByte);
  }
  return static_cast<char16_t>(cByte);
}

unsigned char QLWideToAnsi(char16_t wUnit, bool* pbMapped) {
  if (pbMapped) *pbMapped = true;
  if (wUnit < 0x80 || (wUnit >= 0xA0 && wUnit <= 0xFF)) return static_cast<unsigned char>(wUnit);
  for (int i = 0; i < 32; ++i) {
    char16_t w = kHigh1252[i];
    // The second test is the way back for the five empty entries: unit 0x81 gives byte 0x81, while
    // unit 0x80 has no match because byte 0x80 stands for 0x20AC.
    if (w == wUnit || (w == 0 && wUnit == 0x80 + i)) return static_cast<unsigned char>(0x80 + i);
  }
  if (pbMapped) *pbMapped = false;
  return '?';
}

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate. For example 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// For example 0x1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
void append_utf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

std::u16string QLUtf8ToUtf16(const char* pszUtf8, int iNumBytes) {
  std::u16string out;
  if (!pszUtf8) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
  std::size_t n = iNumBytes < 0 ? std::strlen(pszUtf8) : static_cast<std::size_t>(iNumBytes);
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    int iMore;
    char32_t c;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only start overlong forms, so they fall through to the replacement branch,
    // as do bytes above F4 and stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) {
      iMore = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      iMore = 2;
      c = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;  // no overlong forms
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      iMore = 3;
      c = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool bOk = true;
    for (int k = 0; k < iMore; ++k, ++j) {
      // The substitute 0 keeps the read inside the buffer when the input ends in the middle of a
      // sequence.
      unsigned char cb = j < n ? p[j] : 0;
      unsigned char cLo = k == 0 ? lo : 0x80, cHi = k == 0 ? hi : 0xBF;
      if (j >= n || cb < cLo || cb > cHi) {
        bOk = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (!bOk) {
      out += u'\uFFFD';  // the valid start of the sequence counts as one ill-formed part
      // The byte that failed is not consumed, as it may start a character of its own: E2 82 41
      // gives one U+FFFD and then 'A'.
      i = j;
      continue;
    }
    append_utf16(out, c);
    i = j;
  }
  return out;
}

std::string QLUtf16ToUtf8(const char16_t* pUnits, int iNumUnits) {
  std::string out;
  if (!pUnits || iNumUnits <= 0) return out;
  for (int i = 0; i < iNumUnits; ++i) {
    char32_t c = pUnits[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < iNumUnits && pUnits[i + 1] >= 0xDC00 &&
        pUnits[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (pUnits[i + 1] - 0xDC00);
      // Skips the low surrogate just consumed; the loop's own increment passes the high one.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}
