#include "writer/foundation/qlbstr.h"

#include <cstdlib>
#include <cstring>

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

BSTR QLSysAllocStringLen(const char16_t* pUnits, std::uint32_t iLength) {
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

std::uint32_t QLSysStringLen(const char16_t* bstr) {
  if (!bstr) return 0;
  std::uint32_t iByteCount;
  std::memcpy(&iByteCount, header_of(bstr), sizeof iByteCount);
  return iByteCount / 2;
}

void QLSysFreeString(BSTR bstr) {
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
    if (w == wUnit || (w == 0 && wUnit == 0x80 + i)) return static_cast<unsigned char>(0x80 + i);
  }
  if (pbMapped) *pbMapped = false;
  return '?';
}
