/*
 * Reads numbers, vectors, colours and integer lists from text, converts 8-bit text to and from
 * UTF-8 and two-byte characters, and edits fixed C buffers. The parsers turn away a null target or
 * blank text first and then judge success by how many values sscanf stored. The list parser works
 * in local arrays and touches the caller's array only once the whole list has been read. No state
 * is kept between calls.
 */
#include "writer/foundation/qlconvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "writer/foundation/qlbstr.h"
#include "writer/foundation/qlcolor.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlmath.h"
#include "writer/foundation/qlvector.h"

namespace {
bool printable_ascii(const char* p, int n) {
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}
char* copy_with_terminator(const char* p, int n) {
  char* q = new (std::nothrow) char[static_cast<size_t>(n) + 1];
  if (!q) return nullptr;
  if (n > 0) std::memcpy(q, p, static_cast<size_t>(n));
  q[n] = '\0';
  return q;
}
constexpr long long kMaxListValues = 100000000;
}  // namespace

bool QLStringToFloat(const QLString& sValue, float* pFloat) {
  QLASSERT(pFloat);
  if (!pFloat || sValue.IsBlank()) return false;
  return std::sscanf(~sValue, "%f", pFloat) == 1;
}

bool QLStringToDouble(const QLString& sValue, double* pDouble) {
  QLASSERT(pDouble);
  if (!pDouble || sValue.IsBlank()) return false;
  return std::sscanf(~sValue, "%lf", pDouble) == 1;
}

bool QLStringToInt(const QLString& sValue, int* pInt) {
  QLASSERT(pInt);
  if (!pInt || sValue.IsBlank()) return false;
  return std::sscanf(~sValue, "%d", pInt) == 1;
}

bool QLStringToVector(const QLString& sValue, QLVector* pVec, bool bCommaSeparated) {
  QLASSERT(pVec);
  if (!pVec || sValue.IsBlank()) return false;
  // A blank in the format matches any amount of white space, including none, so "1,2,3" and "1 , 2
  // , 3" both parse. Values are stored as they are read: "1,2" fails with x and y already set.
  const char* fmt = bCommaSeparated ? " %f , %f , %f " : " %f %f %f ";
  return std::sscanf(~sValue, fmt, &pVec->x, &pVec->y, &pVec->z) == 3;
}

bool QLStringToVectorD(const QLString& sValue, QLVectorD* pVec, bool bCommaSeparated) {
  QLASSERT(pVec);
  if (!pVec || sValue.IsBlank()) return false;
  const char* fmt = bCommaSeparated ? " %lf , %lf , %lf " : " %lf %lf %lf ";
  return std::sscanf(~sValue, fmt, &pVec->x, &pVec->y, &pVec->z) == 3;
}

bool QLStringToByteColor(const QLString& sValue, QLByteColor* pColor, bool bCommaSeparated,
                         bool bAllowClamp) {
  QLASSERT(pColor);
  if (!pColor || sValue.IsBlank()) return false;
  // Read as int so that a value outside a byte can be seen before it is narrowed; cast directly,
  // 300 would become 44.
  int c[3] = {0, 0, 0};
  const char* fmt = bCommaSeparated ? " %d , %d , %d " : " %d %d %d ";
  if (std::sscanf(~sValue, fmt, &c[0], &c[1], &c[2]) != 3) return false;
  bool bClamped = false;
  for (int& v : c) {
    if (v < 0) {
      v = 0;
      bClamped = true;
    } else if (v > 255) {
      v = 255;
      bClamped = true;
    }
  }
  if (bClamped && !bAllowClamp) return false;
  pColor->Set(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
  return true;
}

bool QLStringToIntArray(const QLString& sValues, QLIntArray* paiValues) {
  QLASSERT(paiValues);
  if (!paiValues || sValues.IsBlank()) return false;
  QLString sList(sValues);
  QLIntArray aiValues;
  bool bFirst = true;
  bool bFound = false;
  for (QLString sItem = sList.GetFirstToken(',', &bFound);;
       sItem = sList.GetNextToken(',', &bFound)) {
    if (sItem.IsBlank()) {
      if (bFirst) return false;
      break;  // the first blank item ends the list
    }
    bFirst = false;
    bool bDash = false;
    // For "7-9" the part before the dash is 7 and the remainder 9. An item such as "-3" has a
    // blank start, which QLStringToInt refuses.
    QLString sFrom = sItem.GetFirstToken('-', &bDash);
    int iFrom = 0;
    if (!bDash) {
      if (!QLStringToInt(sItem, &iFrom)) return false;
      if (!aiValues.Append(iFrom)) return false;
    } else {
      int iTo = 0;
      if (!QLStringToInt(sFrom, &iFrom) || !QLStringToInt(sItem.GetRemainder(), &iTo)) return false;
      if (iTo >= iFrom) {
        // Computed in long long: the width of 0-2147483647 is 2147483648, one more than an int
        // holds.
        if (static_cast<long long>(iTo) - iFrom + 1 + aiValues.GetNumItems() > kMaxListValues)
          return false;
        // An int counter could never pass iTo when iTo is the largest int.
        for (long long v = iFrom; v <= iTo; ++v)
          if (!aiValues.Append(static_cast<int>(v))) return false;
      }
    }
    if (!bFound) break;
  }
  QLASSERT(aiValues.GetNumItems() > 0);
  // Each value once, at its first place: a sort of (value, position) finds the repeats.
  const int n = aiValues.GetNumItems();
  std::pair<int, int>* pOrder =
      n > 0 ? new (std::nothrow) std::pair<int, int>[static_cast<size_t>(n)] : nullptr;
  if (n > 0 && !pOrder) return false;
  // For 5,1,5 the sorted pairs are (1,1), (5,0), (5,2). Equal values are now neighbours with the
  // earliest position first, so only position 2 is flagged 0 and the result is 5,1.
  for (int i = 0; i < n; ++i) pOrder[i] = {aiValues[i], i};
  std::sort(pOrder, pOrder + n);
  QLIntArray aiKeep;
  if (n > 0 && !aiKeep.Alloc(n, -1, true)) {
    delete[] pOrder;
    return false;
  }
  for (int i = 0; i < n; ++i)
    aiKeep[pOrder[i].second] = (i == 0 || pOrder[i].first != pOrder[i - 1].first) ? 1 : 0;
  delete[] pOrder;
  // Until here a failure leaves the caller's array as it was; a failed Append below leaves it
  // partly filled.
  paiValues->Free();
  for (int i = 0; i < n; ++i)
    if (aiKeep[i] && !paiValues->Append(aiValues[i])) return false;
  return true;
}

char* QLStringToUTF8(const QLString& sText, int* piNumBytes) {
  const int n = sText.Length();
  const char* p = ~sText;
  char* pcData = nullptr;
  if (printable_ascii(p, n)) {
    pcData = copy_with_terminator(p, n);
  } else {
    std::u16string units;
    units.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) units.push_back(QLAnsiToWide(static_cast<unsigned char>(p[i])));
    const std::string utf8 = QLUtf16ToUtf8(units.data(), static_cast<int>(units.size()));
    pcData = copy_with_terminator(utf8.data(), static_cast<int>(utf8.size()));
  }
  QLASSERT(0 != pcData);
  // An empty text still gives a buffer, holding just the terminator, with a count of 1.
  if (piNumBytes) *piNumBytes = pcData ? static_cast<int>(std::strlen(pcData)) + 1 : -1;
  return pcData;
}

QLString QLStringFromUTF8(const char* pszUTF8, int iNumBytes) {
  if (!pszUTF8 || iNumBytes <= 0) return QLString("");
  if (printable_ascii(pszUTF8, iNumBytes)) return QLString(pszUTF8);
  const std::u16string units = QLUtf8ToUtf16(pszUTF8, iNumBytes);
  std::string out;
  for (char16_t u : units) {
    // A count from QLStringToUTF8 includes the terminator, which ends the text here.
    if (u == 0) break;
    // One '_' is written per 16-bit unit, so a character stored as a surrogate pair gives two.
    out.push_back(u <= 254 ? static_cast<char>(static_cast<unsigned char>(u)) : '_');
  }
  return QLString(out.c_str());
}

unsigned char* QLStringToWide(const QLString& sText, int* piNumBytes) {
  const int n = sText.Length();
  if (n <= 0) {
    if (piNumBytes) *piNumBytes = -1;
    return nullptr;
  }
  unsigned char* pData = new (std::nothrow) unsigned char[2 * static_cast<size_t>(n)];
  if (!pData) {
    if (piNumBytes) *piNumBytes = -1;
    return nullptr;
  }
  const char* p = ~sText;
  for (int i = 0; i < n; ++i) {
    pData[2 * i] = static_cast<unsigned char>(p[i]);
    pData[2 * i + 1] = 0;
  }
  if (piNumBytes) *piNumBytes = 2 * n;
  return pData;
}

// iNumChars counts characters of two bytes, so a byte count from QLStringToWide has to be halved
// first.
QLString QLStringFromWide(const unsigned char* pData, int iNumChars) {
  if (!pData || iNumChars <= 0) return QLString("");
  std::string out;
  for (int i = 0; i < iNumChars; ++i) {
    const unsigned lo = pData[2 * i];
    const unsigned hi = pData[2 * i + 1];
    if (lo == 0 && hi == 0) break;
    out.push_back(hi != 0 ? '?' : static_cast<char>(lo));
  }
  return QLString(out.c_str());
}

char* QLStrCat(char* pszBuffer, const char* pszText1, const char* pszText2, int iBufferSize,
               bool bCopy) {
  if (!pszBuffer) return nullptr;
  if (iBufferSize <= 0) return pszBuffer;
  size_t iLen = 0;
  if (bCopy) {
    pszBuffer[0] = '\0';
  } else {
    while (iLen < static_cast<size_t>(iBufferSize) - 1 && pszBuffer[iLen] != '\0') ++iLen;
  }
  const size_t iMax = static_cast<size_t>(iBufferSize) - 1;
  // Text that does not fit is cut without notice: "ab" and "cd" in a buffer of 4 give "abc".
  for (const char* t : {pszText1, pszText2}) {
    if (!t) continue;
    while (*t && iLen < iMax) pszBuffer[iLen++] = *t++;
  }
  pszBuffer[iLen] = '\0';
  pszBuffer[iMax] = '\0';
  return pszBuffer;
}

// Each newline becomes a terminator, so the buffer turns into a row of C strings. The result is
// the original length: "a\nb" returns 3, with strings at offsets 0 and 2.
int QLStripNewLines(char* pszText) {
  if (!pszText) return 0;
  const int n = static_cast<int>(std::strlen(pszText));
  for (int i = 0; i < n; ++i)
    if (pszText[i] == '\n') pszText[i] = '\0';
  return n;
}

float QLGetNiceNumber(float fValue) {
  if (QLIsFloatZero(fValue) || fValue < 0.0f || !std::isfinite(fValue)) return 0.0f;
  const double x = fValue;
  const int e = static_cast<int>(std::floor(std::log10(x)));
  const double dPow = std::pow(10.0, e);
  const double f = x / dPow;
  // Rounds up to 1, 2, 5 or 10 times a power of ten: 37 has dPow 10 and f 3.7, so n is 5 and the
  // result 50.
  const double n = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0;
  return static_cast<float>(n * dPow);
}

// Zero has no digits here: the loop does not run and the result is 0.
int QLGetNumDigits(unsigned int uiValue) {
  int n = 0;
  while (uiValue > 0) {
    uiValue /= 10;
    ++n;
  }
  return n;
}

bool QLBoolEqual(int a, int b) { return (a == 0) == (b == 0); }

bool QLConvertToZeroBased(int* piValues, int iNumValues) {
  if (!piValues || iNumValues < 0) return false;
  // Unsigned subtraction wraps, so the smallest int does not run into signed overflow.
  for (int i = 0; i < iNumValues; ++i)
    piValues[i] = static_cast<int>(static_cast<unsigned>(piValues[i]) - 1u);
  return true;
}

bool QLIsBigEndian() {
  const unsigned char bytes[2] = {1, 0};
  unsigned short v = 0;
  // The bytes 1, 0 read as 1 when the low byte is stored first and as 256 otherwise.
  std::memcpy(&v, bytes, 2);
  return v != 1;
}

bool QLConstantTrue() { return true; }
