#include "writer/foundation/qlstring.h"

#include "writer/foundation/qlobject.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

char* alloc_chars(int iCount) { return new (std::nothrow) char[iCount]; }

int sign_of(int i) { return i < 0 ? -1 : (i > 0 ? 1 : 0); }

bool is_line_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char to_upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char to_lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Translates the caller's printf format for this platform's formatter: the size prefix "I64"
// becomes "ll", the near/far prefixes "F" and "N" are dropped, and "S" and "C" are the narrow
// conversions. False when the format holds "%n", which would write through an argument, or an
// argument position.
bool prepare_format(const char* pszFormat, std::string& sOut) {
  sOut.clear();
  const char* p = pszFormat;
  while (*p) {
    if (*p != '%') {
      sOut += *p++;
      continue;
    }
    size_t iConvStart = sOut.size();
    sOut += *p++;
    if (*p == '%') {
      sOut += *p++;
      continue;
    }
    // Flags, width and precision. Argument positions ("%2$d") are not part of this library's
    // formats, and would let a conversion reach past the check below: refused.
    while (*p && std::strchr("-+0 #'.*0123456789$", *p)) {
      if (*p == '$') {
        QLASSERT((QLbool) 0);
        return false;
      }
      sOut += *p++;
    }
    for (;;) {
      if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        QLASSERT((QLbool) 0);
        sOut += "ll";
        p += 3;
      } else if (*p == 'F' || *p == 'N') {
        ++p;
      } else if (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'z' || *p == 'j' || *p == 't' ||
                 *p == 'q') {
        sOut += *p++;
      } else {
        break;
      }
    }
    if (*p == 'n') {
      QLASSERT((QLbool) 0);
      return false;
    }
    if (*p == 'S') {
      sOut += 's';
      ++p;
    } else if (*p == 'C') {
      sOut += 'c';
      ++p;
    } else if (*p) {
      if (!std::strchr("cdiouxXeEfFgGaAsp", *p)) {
        // Unknown here: printed as plain text, so that the platform's formatter cannot read it
        // as one of its own conversions.
        QLASSERT((QLbool) 0);
        sOut.insert(iConvStart, 1, '%');
      }
      sOut += *p++;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction, assignment, access

QLString::QLString() : m_pdata(nullptr), m_iStringLength(0), m_iBufferLength(0), m_iSearchPos(0) {}

QLString::QLString(const char* pszText)
    : m_pdata(nullptr), m_iStringLength(0), m_iBufferLength(0), m_iSearchPos(0) {
  SetText(pszText);
}

QLString::QLString(const QLString& s)
    : m_pdata(nullptr), m_iStringLength(0), m_iBufferLength(0), m_iSearchPos(0) {
  if (s.m_pdata) SetText(s.m_pdata, s.Length());
}

QLString::QLString(QLString&& s) noexcept
    : m_pdata(s.m_pdata),
      m_iStringLength(s.m_iStringLength),
      m_iBufferLength(s.m_iBufferLength),
      m_iSearchPos(0) {
  s.m_pdata = nullptr;
  s.m_iStringLength = 0;
  s.m_iBufferLength = 0;
  s.m_iSearchPos = 0;
}

QLString::QLString(BSTR bstr)
    : m_pdata(nullptr), m_iStringLength(0), m_iBufferLength(0), m_iSearchPos(0) {
  SetFromBSTR(bstr);
}

QLString::~QLString() { Free(); }

void QLString::Free() {
  delete[] m_pdata;
  m_pdata = nullptr;
  m_iStringLength = 0;
  m_iBufferLength = 0;
}

QLString& QLString::operator=(const QLString& s) {
  if (this != &s) {
    if (s.m_pdata)
      SetText(s.m_pdata, s.Length());
    else
      Free();
  }
  m_iSearchPos = 0;
  return *this;
}

QLString& QLString::operator=(QLString&& s) noexcept {
  if (this != &s) {
    Free();
    m_pdata = s.m_pdata;
    m_iStringLength = s.m_iStringLength;
    m_iBufferLength = s.m_iBufferLength;
    s.m_pdata = nullptr;
    s.m_iStringLength = 0;
    s.m_iBufferLength = 0;
    s.m_iSearchPos = 0;
  }
  m_iSearchPos = 0;
  return *this;
}

QLString& QLString::operator=(const char* pszText) {
  SetText(pszText);
  m_iSearchPos = 0;
  return *this;
}

void QLString::SetText(const char* pszText, int iCount) {
  if (!pszText) {
    Free();
    return;
  }
  // Never read past the source's terminator, even when iCount says more.
  int iLen = iCount < 0 ? static_cast<int>(std::strlen(pszText))
                        : static_cast<int>(strnlen(pszText, static_cast<size_t>(iCount)));
  char* pNew = alloc_chars(iLen + 1);
  if (!pNew) {
    Free();
    QLASSERT(m_pdata);
    QLReportAllocError("", __FILE__, __LINE__);
    return;
  }
  std::memcpy(pNew, pszText, static_cast<size_t>(iLen));  // source may lie in the old buffer
  pNew[iLen] = '\0';
  delete[] m_pdata;
  m_pdata = pNew;
  m_iBufferLength = iLen + 1;
  m_iStringLength = -1;
  Length();
}

int QLString::Length() const {
  if (!m_pdata) return 0;
  if (m_iStringLength == -1) {
    // A caller writing through GetBuffer may have left no terminator: end the text at the last
    // position rather than read past the buffer.
    size_t n = strnlen(m_pdata, static_cast<size_t>(m_iBufferLength));
    if (n == static_cast<size_t>(m_iBufferLength)) {
      n = static_cast<size_t>(m_iBufferLength - 1);
      m_pdata[n] = '\0';
    }
    m_iStringLength = static_cast<int>(n);
    QLASSERT(m_iStringLength == 0 || m_iStringLength < m_iBufferLength);
  }
  return m_iStringLength;
}

bool QLString::IsNull() const {
  QLASSERT(m_pdata ? (m_iBufferLength > 0 && m_iStringLength >= -1)
                   : (m_iBufferLength == 0 && (m_iStringLength == 0 || m_iStringLength == -1)));
  return m_pdata == nullptr;
}

bool QLString::IsEmpty() const { return !m_pdata || Length() == 0; }

bool QLString::IsBlank() const {
  if (IsEmpty()) return true;
  for (const char* p = m_pdata; *p; ++p)
    if (!is_line_space(*p)) return false;
  return true;
}

char* QLString::GetBuffer() {
  if (m_pdata) m_iStringLength = -1;
  return m_pdata;
}

char QLString::GetAt(int iPos) const {
  QLASSERT(iPos >= 0);
  QLASSERT(iPos < m_iBufferLength);
  QLASSERT(iPos <= Length());
  if (!m_pdata || iPos < 0 || iPos >= m_iBufferLength) return '\0';
  return m_pdata[iPos];
}

void QLString::SetAt(int iPos, char cChr) {
  bool bInside = QLCHECK(iPos >= 0) && QLCHECK(iPos < m_iBufferLength);
  QLASSERT(iPos < Length() || (cChr == '\0' && iPos == Length()));
  if (!bInside || !m_pdata) return;
  m_pdata[iPos] = cChr;
  m_iStringLength = -1;
}

bool QLString::CopyTo(char* pszString, int iMaxLen) const {
  if (!QLCHECK(pszString) || !QLCHECK(iMaxLen >= 0)) return false;
  int iCopy = Length();
  if (iCopy > iMaxLen) iCopy = iMaxLen;
  if (iCopy > 0) std::memcpy(pszString, m_pdata, static_cast<size_t>(iCopy));
  std::memset(pszString + iCopy, 0, static_cast<size_t>(iMaxLen - iCopy) + 1);
  return true;
}

bool QLString::ResizeBuffer(int iLength) {
  if (!QLCHECK(iLength > 0)) return false;
  if (iLength == m_iBufferLength) return true;
  char* pNew = alloc_chars(iLength);
  if (!pNew) return QLReportAllocError("", __FILE__, __LINE__);
  int iCopy = Length();
  if (iCopy > iLength - 1) iCopy = iLength - 1;
  if (iCopy > 0) std::memcpy(pNew, m_pdata, static_cast<size_t>(iCopy));
  pNew[iCopy] = '\0';
  delete[] m_pdata;
  m_pdata = pNew;
  m_iBufferLength = iLength;
  m_iStringLength = -1;
  Length();
  return true;
}

void QLString::Compact() {
  if (!m_pdata) return;
  int iLen = Length();
  if (iLen + 1 == m_iBufferLength) return;
  ResizeBuffer(iLen + 1);
}

int QLString::FindTerminator() {
  if (!m_pdata || m_iBufferLength <= 0) return -1;
  for (int i = 0; i < m_iBufferLength; ++i)
    if (m_pdata[i] == '\0') return i;
  m_pdata[m_iBufferLength - 1] = '\0';
  m_iStringLength = -1;
  return m_iBufferLength - 1;
}

// ---------------------------------------------------------------------------------------------
// Concatenation

bool QLString::AppendText(const char* psz, int iLen) {
  if (!psz || iLen <= 0) return true;
  // In place when the length is counted and the buffer has spare room (after a truncation or
  // ResizeBuffer); a text whose length is not yet counted (written through GetBuffer) gets
  // a new exact-size buffer.
  const bool bCounted = m_iStringLength >= 0;
  int iOld = Length();
  if (m_pdata && bCounted && iOld + iLen < m_iBufferLength) {
    std::memmove(m_pdata + iOld, psz, static_cast<size_t>(iLen));
    m_pdata[iOld + iLen] = '\0';
    m_iStringLength = iOld + iLen;
    return true;
  }
  char* pNew = alloc_chars(iOld + iLen + 1);
  if (!pNew) return QLReportAllocError("", __FILE__, __LINE__);
  if (iOld > 0) std::memcpy(pNew, m_pdata, static_cast<size_t>(iOld));
  std::memcpy(pNew + iOld, psz, static_cast<size_t>(iLen));
  pNew[iOld + iLen] = '\0';
  delete[] m_pdata;
  m_pdata = pNew;
  m_iBufferLength = iOld + iLen + 1;
  m_iStringLength = iOld + iLen;
  return true;
}

QLString operator+(const QLString& a, const QLString& b) {
  if (a.IsNull()) return b;
  if (b.IsNull()) return a;
  int iA = a.Length(), iB = b.Length();
  QLString tmp;
  char* tmpstr = alloc_chars(iA + iB + 1);
  QLASSERT(tmpstr);
  if (!tmpstr) {
    QLReportAllocError("", __FILE__, __LINE__);
    return a;
  }
  std::memcpy(tmpstr, a.m_pdata, static_cast<size_t>(iA));
  std::memcpy(tmpstr + iA, b.m_pdata, static_cast<size_t>(iB));
  tmpstr[iA + iB] = '\0';
  tmp.m_pdata = tmpstr;
  tmp.m_iBufferLength = iA + iB + 1;
  tmp.m_iStringLength = iA + iB;
  return tmp;
}

QLString operator+(const QLString& a, const char* b) { return a + QLString(b); }
QLString operator+(const QLString& a, char c) { QLString s(a); s += c; return s; }
QLString operator+(const QLString& a, int i) { QLString s(a); s += i; return s; }
QLString operator+(const QLString& a, QLuint ui) { QLString s(a); s += ui; return s; }
QLString operator+(const QLString& a, bool b) { QLString s(a); s += b; return s; }
QLString operator+(const QLString& a, QLshort sh) { QLString s(a); s += sh; return s; }
QLString operator+(const QLString& a, float f) { QLString s(a); s += f; return s; }
QLString operator+(const QLString& a, double d) { QLString s(a); s += d; return s; }

QLString& QLString::operator+=(const QLString& s) {
  if (s.IsEmpty()) return *this;
  if (&s == this) {
    QLString copy(s);
    AppendText(copy.m_pdata, copy.Length());
  } else {
    AppendText(s.m_pdata, s.Length());
  }
  return *this;
}

QLString& QLString::operator+=(const char* psz) {
  if (!psz || !*psz) return *this;
  // psz may point into this string's own text: copy it first.
  QLString copy(psz);
  AppendText(copy.m_pdata, copy.Length());
  return *this;
}

QLString& QLString::operator+=(char c) {
  char sz[2] = {c, '\0'};
  if (c == '\0') {
    // "%c" of NUL formats one NUL, which ends the text: nothing visible is appended, but a
    // null string gains its buffer.
    if (!m_pdata) SetText("");
    return *this;
  }
  AppendText(sz, 1);
  return *this;
}

QLString& QLString::operator+=(int i) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%d", i);
  AppendText(sz, static_cast<int>(std::strlen(sz)));
  return *this;
}

QLString& QLString::operator+=(QLuint ui) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%u", ui);
  AppendText(sz, static_cast<int>(std::strlen(sz)));
  return *this;
}

QLString& QLString::operator+=(bool b) {
  const char* psz = b ? " TRUE " : " FALSE ";
  AppendText(psz, static_cast<int>(std::strlen(psz)));
  return *this;
}

QLString& QLString::operator+=(QLshort sh) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%i", static_cast<int>(sh));
  AppendText(sz, static_cast<int>(std::strlen(sz)));
  return *this;
}

QLString& QLString::operator+=(float f) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%g", static_cast<double>(f));
  AppendText(sz, static_cast<int>(std::strlen(sz)));
  return *this;
}

QLString& QLString::operator+=(double d) {
  *this += Formatted("%f", d);  // "%f" of a large double is long: no fixed scratch buffer
  return *this;
}

QLString QLString::FromInt(int i) { return Formatted("%d", i); }
QLString QLString::FromUint(QLuint ui) { return Formatted("%u", ui); }
QLString QLString::FromFloat(float f) { return Formatted("%g", static_cast<double>(f)); }

// ---------------------------------------------------------------------------------------------
// Comparison

int QLString::Compare(const QLString& s, int iCharCount) const {
  QLASSERT(iCharCount >= -1);
  if (m_pdata && s.m_pdata) {
    if (iCharCount < 0) return sign_of(std::strcmp(m_pdata, s.m_pdata));
    return sign_of(std::strncmp(m_pdata, s.m_pdata, static_cast<size_t>(iCharCount)));
  }
  if (!m_pdata && !s.m_pdata) return 0;
  return m_pdata ? 1 : -1;
}

int QLString::CompareNoCaseRaw(const char* psz, int iCharCount) const {
  const char* p = m_pdata;
  for (int i = 0; iCharCount < 0 || i < iCharCount; ++i) {
    if (p[i] == '\0' && psz[i] == '\0') return 0;
    if (p[i] == '\0') return -1;
    if (psz[i] == '\0') return 1;
    signed char a = static_cast<signed char>(to_upper(p[i]));
    signed char b = static_cast<signed char>(to_upper(psz[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

int QLString::CompareNoCase(const QLString& s, int iCharCount) const {
  QLASSERT(iCharCount >= -1);
  if (m_pdata && s.m_pdata) return CompareNoCaseRaw(s.m_pdata, iCharCount);
  if (!m_pdata && !s.m_pdata) return 0;
  return m_pdata ? 1 : -1;
}

bool QLString::StartsWith(const QLString& s) const { return Compare(s, s.Length()) == 0; }
bool QLString::StartsWithNoCase(const QLString& s) const {
  return CompareNoCase(s, s.Length()) == 0;
}
bool QLString::Contains(const QLString& s) const { return Find(s, 0, true, true) >= 0; }
bool QLString::ContainsNoCase(const QLString& s) const { return Find(s, 0, true, false) >= 0; }

bool QLString::operator<(const QLString& s) const {
  bool bThisEmpty = IsEmpty(), bOtherEmpty = s.IsEmpty();
  if (bThisEmpty && bOtherEmpty) return false;
  if (bThisEmpty) return true;
  if (bOtherEmpty) return false;
  return std::strcmp(m_pdata, s.m_pdata) < 0;
}

bool QLString::operator>(const QLString& s) const {
  bool bThisEmpty = IsEmpty(), bOtherEmpty = s.IsEmpty();
  if (bThisEmpty && bOtherEmpty) return false;
  if (bThisEmpty) return false;
  if (bOtherEmpty) return true;
  return std::strcmp(m_pdata, s.m_pdata) > 0;
}

bool QLString::operator==(const QLString& s) const {
  if (m_pdata && s.m_pdata) return std::strcmp(m_pdata, s.m_pdata) == 0;
  return !m_pdata && !s.m_pdata;
}

bool QLString::operator==(const char* psz) const {
  if (m_pdata && psz) return std::strcmp(m_pdata, psz) == 0;
  return !m_pdata && !psz;
}

// ---------------------------------------------------------------------------------------------
// Formatting

QLString& QLString::FormatV(const char* pszFormat, va_list args) {
  std::string sFormat;
  if (!pszFormat || !prepare_format(pszFormat, sFormat)) {
    SetText("");
    return *this;
  }
  // Most texts fit a scratch buffer: one formatting pass; longer ones are measured first.
  char szScratch[512];
  va_list first;
  va_copy(first, args);
  int iLen = std::vsnprintf(szScratch, sizeof szScratch, sFormat.c_str(), first);
  va_end(first);
  if (iLen < 0) {
    SetText("");
    return *this;
  }
  char* pNew = alloc_chars(iLen + 1);
  if (!pNew) {
    QLReportAllocError("", __FILE__, __LINE__);
    return *this;
  }
  if (iLen < static_cast<int>(sizeof szScratch)) {
    std::memcpy(pNew, szScratch, static_cast<size_t>(iLen) + 1);
  } else {
    int nMaxLen = iLen;
    int iNumWritten = std::vsnprintf(pNew, static_cast<size_t>(iLen) + 1, sFormat.c_str(), args);
    QLASSERT(iNumWritten <= nMaxLen);
    (void)iNumWritten;
    (void)nMaxLen;
  }
  pNew[iLen] = '\0';
  delete[] m_pdata;  // after formatting: an argument may be this string's own text
  m_pdata = pNew;
  m_iBufferLength = iLen + 1;
  m_iStringLength = -1;
  Length();
  Compact();  // a "%c" of NUL may have ended the text early
  return *this;
}

QLString& QLString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
  return *this;
}

QLString QLString::Formatted(const char* pszFormat, ...) {
  QLString s;
  va_list args;
  va_start(args, pszFormat);
  s.FormatV(pszFormat, args);
  va_end(args);
  return s;
}

QLString QLString::FormattedV(const char* pszFormat, va_list args) {
  QLString s;
  s.FormatV(pszFormat, args);
  return s;
}

// ---------------------------------------------------------------------------------------------
// BSTR

void QLString::SetFromBSTR(BSTR bstr) {
  if (!bstr) {
    Free();
    m_iSearchPos = 0;
    return;
  }
  int iLen = static_cast<int>(QLSysStringLen(bstr));
  char* pNew = alloc_chars(iLen + 1);
  if (!pNew) {
    QLReportAllocError("", __FILE__, __LINE__);
    Free();
    return;
  }
  for (int i = 0; i < iLen; ++i) pNew[i] = static_cast<char>(QLWideToAnsi(bstr[i]));
  pNew[iLen] = '\0';
  delete[] m_pdata;
  m_pdata = pNew;
  m_iBufferLength = iLen + 1;
  m_iStringLength = -1;
  Length();
}

void QLString::AppendBSTR(BSTR bstr) {
  QLString s(bstr);
  *this += s;
}

BSTR QLString::AllocSysString() const {
  int iLen = Length();
  BSTR bstr = QLSysAllocStringLen(nullptr, static_cast<std::uint32_t>(iLen));
  if (!bstr) return nullptr;
  for (int i = 0; i < iLen; ++i) bstr[i] = QLAnsiToWide(static_cast<unsigned char>(m_pdata[i]));
  return bstr;
}

// ---------------------------------------------------------------------------------------------
// Search and replace

int QLString::Find(const QLString& sFind, int iStartPos, bool bForward, bool bCaseSensitive) const {
  int L = Length(), n = sFind.Length();
  if (iStartPos == -1) iStartPos = L - n;
  if (L == 0 || n == 0 || iStartPos < 0 || iStartPos > L - 1 || iStartPos + n > L) return -1;
  const char* pf = sFind.m_pdata;
  auto match_at = [&](int i) {
    if (bCaseSensitive) return std::memcmp(m_pdata + i, pf, static_cast<size_t>(n)) == 0;
    for (int k = 0; k < n; ++k)
      if (to_upper(m_pdata[i + k]) != to_upper(pf[k])) return false;
    return true;
  };
  if (bForward) {
    for (int i = iStartPos; i <= L - n; ++i)
      if (match_at(i)) return i;
  } else {
    for (int i = iStartPos; i >= 0; --i)
      if (match_at(i)) return i;
  }
  return -1;
}

int QLString::Find(char cChr, int iStartPos, bool bForward, bool bCaseSensitive) const {
  int L = Length();
  if (iStartPos == -1) iStartPos = L - 1;
  if (iStartPos < 0 || iStartPos > L - 1) return -1;
  char cFind = bCaseSensitive ? cChr : to_upper(cChr);
  auto is_match = [&](int i) {
    return (bCaseSensitive ? m_pdata[i] : to_upper(m_pdata[i])) == cFind;
  };
  if (bForward) {
    for (int i = iStartPos; i < L; ++i)
      if (is_match(i)) return i;
  } else {
    for (int i = iStartPos; i >= 0; --i)
      if (is_match(i)) return i;
  }
  return -1;
}

int QLString::Replace(const QLString& sFind, const QLString& sReplace, int iMaxCount,
                      bool bCaseSensitive) {
  int iPos = Find(sFind, 0, true, bCaseSensitive);
  if (iPos < 0) return 0;
  int n = sFind.Length(), L = Length();
  std::string sOut;
  int iPrev = 0, iCount = 0;
  while (iPos >= 0) {
    if (iMaxCount != 0 && iCount == iMaxCount) break;
    sOut.append(m_pdata + iPrev, static_cast<size_t>(iPos - iPrev));
    sOut.append(~sReplace, static_cast<size_t>(sReplace.Length()));
    ++iCount;
    iPrev = iPos + n;
    iPos = iPrev < L ? Find(sFind, iPrev, true, bCaseSensitive) : -1;
  }
  sOut.append(m_pdata + iPrev, static_cast<size_t>(L - iPrev));
  SetText(sOut.c_str(), static_cast<int>(sOut.size()));
  return iCount;
}

int QLString::Replace(char cFind, char cReplace, int iMaxCount, bool bCaseSensitive) {
  int L = Length(), iCount = 0;
  char cF = bCaseSensitive ? cFind : to_upper(cFind);
  for (int i = 0; i < L; ++i) {
    char c = bCaseSensitive ? m_pdata[i] : to_upper(m_pdata[i]);
    if (c != cF) continue;
    m_pdata[i] = cReplace;
    ++iCount;
    if (iMaxCount > 0 && iCount >= iMaxCount) break;
  }
  if (iCount > 0) m_iStringLength = -1;  // cReplace may be NUL
  return iCount;
}

int QLString::CountChar(char cChr, int iStartPos, bool bForward) const {
  int L = Length();
  if (iStartPos == -1) iStartPos = L - 1;
  if (iStartPos < 0 || iStartPos > L - 1) return 0;
  int iCount = 0;
  if (bForward) {
    for (int i = iStartPos; i < L; ++i) iCount += (m_pdata[i] == cChr);
  } else {
    for (int i = iStartPos; i >= 0; --i) iCount += (m_pdata[i] == cChr);
  }
  return iCount;
}

int QLString::Remove(char cChr) {
  QLASSERT(cChr != '\0');
  int L = Length();
  if (L == 0 || cChr == '\0') return 0;
  int j = 0;
  for (int i = 0; i < L; ++i)
    if (m_pdata[i] != cChr) m_pdata[j++] = m_pdata[i];
  m_pdata[j] = '\0';
  m_iStringLength = j;
  if (j != L) Compact();
  return L - j;
}

QLString QLString::SubString(int iStart, int iEnd) const {
  int L = Length();
  if (iEnd == -1) iEnd = L - 1;
  if (iStart < 0 || iStart > iEnd || iEnd >= L) return QLString("");
  QLString s;
  s.SetText(m_pdata + iStart, iEnd - iStart + 1);
  return s;
}

QLString QLString::Mid(int iStart, int iCount) const {
  int L = Length();
  if (iStart < 0 || iStart >= L) return QLString("");
  int iAvail = L - iStart;
  if (iCount < 0 || iCount > iAvail) iCount = iAvail;
  QLString s;
  s.SetText(m_pdata + iStart, iCount);
  return s;
}

QLString QLString::Left(int iCount) const { return Mid(0, iCount); }

QLString QLString::Right(int iCount) const {
  if (iCount < 0) return QLString("");  // L - iCount would start past the end
  int L = Length();
  int iStart = L - iCount;
  if (iStart < 0) iStart = 0;
  return Mid(iStart, iCount);
}

bool QLString::TruncateAt(char cChr, int iStartPos, bool bForward) {
  int iPos = Find(cChr, iStartPos, bForward, true);
  if (iPos < 0) return false;
  Truncate(iPos);
  return true;
}

bool QLString::TruncateAt(const QLString& sText, int iStartPos, bool bForward) {
  int iPos = Find(sText, iStartPos, bForward, true);
  if (iPos < 0) return false;
  Truncate(iPos);
  return true;
}

int QLString::GetNumLines() const {
  int L = Length();
  if (L == 0) return 0;
  int iLines = 1 + CountChar('\n', 0, true);
  if (m_pdata[L - 1] == '\n') --iLines;
  return iLines;
}

int QLString::CountWords() const {
  int L = Length(), iWords = 0;
  for (int i = 0; i < L; ++i) {
    char c = m_pdata[i];
    if (is_line_space(c)) continue;
    char p = i > 0 ? m_pdata[i - 1] : ' ';
    if (i == 0 || p == ' ' || p == '\t' || p == ',') ++iWords;
  }
  return iWords;
}

// ---------------------------------------------------------------------------------------------
// Case and white space

void QLString::MakeUpper() {
  int L = Length();
  for (int i = 0; i < L; ++i) m_pdata[i] = to_upper(m_pdata[i]);
}

void QLString::MakeLower() {
  int L = Length();
  for (int i = 0; i < L; ++i) m_pdata[i] = to_lower(m_pdata[i]);
}

QLString QLString::ToUpper() const { QLString s(*this); s.MakeUpper(); return s; }
QLString QLString::ToLower() const { QLString s(*this); s.MakeLower(); return s; }
QLString QLString::Trimmed() const { QLString s(*this); s.Trim(false); return s; }

void QLString::CapitalizeWords() {
  int L = Length();
  for (int i = 0; i < L; ++i)
    m_pdata[i] = (i == 0 || m_pdata[i - 1] == ' ') ? to_upper(m_pdata[i]) : to_lower(m_pdata[i]);
}

void QLString::CapitalizeFirst() {
  int L = Length();
  for (int i = 0; i < L; ++i) m_pdata[i] = i == 0 ? to_upper(m_pdata[i]) : to_lower(m_pdata[i]);
}

namespace {
bool is_trimmed(char c, bool bControlChars) {
  if (static_cast<unsigned char>(c) & 0x80) return false;
  if (is_space(c)) return true;
  return bControlChars && std::iscntrl(static_cast<unsigned char>(c));
}
}  // namespace

void QLString::Trim(bool bControlChars) {
  if (!m_pdata) return;
  TrimLeft(bControlChars);
  TrimRight(bControlChars);
}

void QLString::TrimLeft(bool bControlChars) {
  int L = Length();
  int i = 0;
  while (i < L && is_trimmed(m_pdata[i], bControlChars)) ++i;
  if (i == 0) return;
  std::memmove(m_pdata, m_pdata + i, static_cast<size_t>(L - i) + 1);
  m_iStringLength = L - i;
}

void QLString::TrimRight(bool bControlChars) {
  int L = Length();
  int i = L;
  while (i > 0 && is_trimmed(m_pdata[i - 1], bControlChars)) --i;
  if (i == L) return;
  m_pdata[i] = '\0';
  m_iStringLength = i;
}

void QLString::CompactSpaces() {
  Trim(false);
  int L = Length(), j = 0;
  for (int i = 0; i < L; ++i) {
    char c = m_pdata[i] == '\t' ? ' ' : m_pdata[i];
    if (c == ' ' && j > 0 && m_pdata[j - 1] == ' ') continue;
    m_pdata[j++] = c;
  }
  if (m_pdata) {
    m_pdata[j] = '\0';
    m_iStringLength = j;
  }
}

bool QLString::PadToLength(int iLength, char cPadChr, bool bPadAtEnd, bool bTruncate) {
  QLASSERT(iLength >= 0);
  if (iLength < 0) return false;
  int iCurrLength = Length();
  if (iCurrLength == iLength) return true;
  if (iCurrLength > iLength) {
    if (bTruncate) Truncate(iLength);
    return true;
  }
  int iNumPadChars = iLength - iCurrLength;
  QLASSERT(iNumPadChars > 0);
  char* pPad = alloc_chars(iNumPadChars + 1);
  if (!pPad) return QLReportAllocError("", __FILE__, __LINE__);
  std::memset(pPad, cPadChr, static_cast<size_t>(iNumPadChars));
  pPad[iNumPadChars] = '\0';
  QLString sPadString;
  sPadString.m_pdata = pPad;
  sPadString.m_iBufferLength = iNumPadChars + 1;
  sPadString.m_iStringLength = iNumPadChars;
  QLASSERT(sPadString.Length() + iCurrLength == iLength);
  if (bPadAtEnd) {
    if (!m_pdata) SetText("");
    *this += sPadString;
  } else {
    *this = sPadString + *this;
  }
  return true;
}

bool QLString::Enclose(char cChr) {
  int L = Length();
  bool bStarts = L > 0 && m_pdata[0] == cChr;
  bool bEnds = L > 0 && m_pdata[L - 1] == cChr;
  QLString sResult("");
  if (!bStarts) sResult += cChr;
  sResult += *this;
  if (!bEnds) sResult += cChr;
  int iPos = m_iSearchPos;
  *this = sResult;
  m_iSearchPos = iPos;
  return true;
}

bool QLString::StripEnclosing(char cChr, bool bRequireBoth) {
  if (!m_pdata) return false;
  QLString sCopy(*this);
  sCopy.Trim(true);
  if (sCopy.IsBlank() || sCopy.m_pdata[0] != cChr) return false;
  int L = sCopy.Length();
  if (L == 1) {
    SetText("");
    return !bRequireBoth;
  }
  bool bBoth = false;
  if (sCopy.m_pdata[L - 1] == cChr) {
    sCopy.Truncate(L - 1);
    bBoth = true;
  }
  SetText(~sCopy + 1);
  return bRequireBoth ? bBoth : true;
}

void QLString::SetNewLinesCRLF() {
  QLString sResult("");
  QLString sCopy(*this);
  bool bFound = false;
  if (!sCopy.IsEmpty()) {
    QLString sLine = sCopy.GetFirstToken('\n', &bFound);
    while (!sLine.IsNull()) {
      sResult += sLine;
      sResult += "\r\n";
      sLine = sCopy.GetNextToken('\n', &bFound);
    }
  }
  *this = sResult;
}

// ---------------------------------------------------------------------------------------------
// Tokenizers and word scanner

namespace {

// True, and *pbFound false, when the search position has passed the text; else *pbFound true.
bool tokens_done(int iSearchPos, int L, bool* pbFound) {
  if (pbFound) *pbFound = true;
  if (iSearchPos < L) return false;
  if (pbFound) *pbFound = false;
  return true;
}

// The token from iStart up to iEnd; no separator found (iEnd < 0) makes it run to the end L
// (iEnd becomes L) and *pbFound false.
QLString token_to(const char* pData, int iStart, int& iEnd, int L, bool* pbFound) {
  if (iEnd < 0) {
    iEnd = L;
    if (pbFound) *pbFound = false;
  }
  QLString sToken;  // SetText of 0 characters gives "", not null
  sToken.SetText(pData + iStart, iEnd - iStart);
  return sToken;
}

}  // namespace

QLString QLString::GetFirstToken(char cSeparator, bool* pbFound) {
  m_iSearchPos = 0;
  return GetNextToken(cSeparator, pbFound);
}

QLString QLString::GetNextToken(char cSeparator, bool* pbFound) {
  int L = Length();
  if (tokens_done(m_iSearchPos, L, pbFound)) return QLString();
  int iEnd = Find(cSeparator, m_iSearchPos, true, true);
  QLString sToken = token_to(m_pdata, m_iSearchPos, iEnd, L, pbFound);
  m_iSearchPos = iEnd + 1;
  return sToken;
}

QLString QLString::GetFirstToken(const QLString& sSeparator, bool* pbFound) {
  m_iSearchPos = 0;
  return GetNextToken(sSeparator, pbFound);
}

QLString QLString::GetNextToken(const QLString& sSeparator, bool* pbFound) {
  int iNumCharsInSeparator = sSeparator.Length();
  QLASSERT(iNumCharsInSeparator > 0);
  int L = Length();
  if (tokens_done(m_iSearchPos, L, pbFound)) return QLString();
  const int iSep = Find(sSeparator, m_iSearchPos, true, true);
  int iEnd = iSep;
  QLString sToken = token_to(m_pdata, m_iSearchPos, iEnd, L, pbFound);
  m_iSearchPos = iSep < 0 ? L + 1 : iEnd + iNumCharsInSeparator;
  return sToken;
}

QLString QLString::GetFirstToken(char cSeparator, char cStartEscape, char cEndEscape,
                                 bool* pbFound) {
  m_iSearchPos = 0;
  return GetNextToken(cSeparator, cStartEscape, cEndEscape, pbFound);
}

QLString QLString::GetNextToken(char cSeparator, char cStartEscape, char cEndEscape,
                                bool* pbFound) {
  QLASSERT(cSeparator != cStartEscape);
  QLASSERT(cSeparator != cEndEscape);
  int L = Length();
  if (tokens_done(m_iSearchPos, L, pbFound)) return QLString();
  bool bInside = false;
  int iEnd = -1;
  for (int i = m_iSearchPos; i < L; ++i) {
    char c = m_pdata[i];
    if (!bInside && c == cStartEscape) {
      bInside = true;
    } else if (bInside && c == cEndEscape) {
      bInside = false;
    } else if (!bInside && c == cSeparator) {
      iEnd = i;
      break;
    }
  }
  QLString sToken = token_to(m_pdata, m_iSearchPos, iEnd, L, pbFound);
  m_iSearchPos = iEnd + 1;
  return sToken;
}

int QLString::CountTokens(char cSeparator, char cStartEscape, char cEndEscape) const {
  int iCount = 1, iLastSep = -1, iLastContent = -1;
  char cPrev = '\0';
  bool bInside = false;
  int L = Length();
  for (int i = 0; i < L; ++i) {
    char c = m_pdata[i];
    if (!bInside && c == cStartEscape) {
      bInside = true;
      iLastContent = i;
      cPrev = c;
      continue;
    }
    if (bInside) {
      if (c == cEndEscape) bInside = false;
      iLastContent = i;
      continue;
    }
    if (c == cSeparator) {
      if (cPrev != cSeparator) ++iCount;
      iLastSep = i;
    } else if (!std::iscntrl(static_cast<unsigned char>(c))) {
      iLastContent = i;
    }
    cPrev = c;
  }
  if (iLastContent < iLastSep) --iCount;
  return iCount;
}

QLString QLString::GetFirstWord() {
  m_iSearchPos = 0;
  return GetNextWord();
}

QLString QLString::GetNextWord() {
  int L = Length();
  while (m_iSearchPos < L && (m_pdata[m_iSearchPos] == ' ' || m_pdata[m_iSearchPos] == '\t'))
    ++m_iSearchPos;
  if (m_iSearchPos >= L) return QLString("");
  int iStart = m_iSearchPos;
  int iEnd = iStart + 1;
  while (iEnd < L && m_pdata[iEnd] != ' ' && m_pdata[iEnd] != '\t' && m_pdata[iEnd] != ',')
    ++iEnd;
  m_iSearchPos = iEnd + 1;
  int iLen = iEnd - iStart;
  auto is_eol = [](char c) { return c == '\n' || c == '\r'; };
  if (iLen > 0 && is_eol(m_pdata[iStart + iLen - 1])) {
    --iLen;
    if (iLen > 1 && is_eol(m_pdata[iStart + iLen - 1])) --iLen;
  }
  QLString sWord;
  sWord.SetText(m_pdata + iStart, iLen);
  return sWord;
}

QLString QLString::GetWordAt(int n) {
  QLString sWord = GetFirstWord();
  for (int i = 0; i < n && !sWord.IsEmpty(); ++i) sWord = GetNextWord();
  return sWord;
}

QLString QLString::GetRemainder() const {
  int L = Length();
  if (m_iSearchPos >= L) return QLString("");
  return QLString(m_pdata + m_iSearchPos);
}

int QLString::CountIntegerWords() {
  int iCount = 0;
  for (QLString w = GetFirstWord(); !w.IsEmpty(); w = GetNextWord())
    if (w.IsNumeric(false) && w.Find('.', 0) < 0) ++iCount;
  return iCount;
}

int QLString::CountRealWords() {
  int iCount = 0;
  for (QLString w = GetFirstWord(); !w.IsEmpty(); w = GetNextWord())
    if (w.IsNumeric(false) && w.Find('.', 0) >= 0) ++iCount;
  return iCount;
}

// ---------------------------------------------------------------------------------------------
// Numbers

bool QLString::IsNumeric(bool bAllowD) const {
  int L = Length();
  if (L == 0) return false;
  bool bSeenContent = false, bSpaceAfterContent = false;
  for (int i = 0; i < L; ++i) {
    char c = m_pdata[i];
    if (is_space(c)) {
      if (bSeenContent) bSpaceAfterContent = true;
      continue;
    }
    if (bSpaceAfterContent) return false;
    bSeenContent = true;
    if (is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') continue;
    if (bAllowD && (c == 'd' || c == 'D')) continue;
    return false;
  }
  return true;
}

namespace {
// Leading integer after white space, as " %d " reads it; false when none. Out-of-range values
// saturate instead of wrapping.
bool scan_integer(const char* psz, long long* pValue) {
  const char* p = psz;
  while (is_space(*p)) ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!is_digit(*q)) return false;
  errno = 0;
  *pValue = std::strtoll(p, nullptr, 10);
  return true;
}
}  // namespace

int QLString::ToInt(int iDefault) const {
  if (IsEmpty()) return iDefault;
  long long v;
  if (!scan_integer(m_pdata, &v)) return iDefault;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

QLint64 QLString::ToInt64(QLint64 iDefault) const {
  if (IsEmpty()) return iDefault;
  long long v;
  if (!scan_integer(m_pdata, &v)) return iDefault;
  return v;
}

double QLString::ToDouble(double dDefault) const {
  if (IsEmpty()) return dDefault;
  char* pEnd = nullptr;
  double d = std::strtod(m_pdata, &pEnd);
  for (const char* p = pEnd; *p; ++p)
    if (!is_space(*p)) return dDefault;
  return d;
}

float QLString::ToFloat(float fDefault) const {
  if (IsEmpty()) return fDefault;
  char* pEnd = nullptr;
  double d = std::strtod(m_pdata, &pEnd);
  for (const char* p = pEnd; *p; ++p)
    if (!is_space(*p)) return fDefault;
  return static_cast<float>(d);
}

QLbool QLString::ToBool(QLbool bDefault) const {
  if (IsBlank()) return 255;
  switch (m_pdata[0]) {
    case '0': case 'F': case 'N': case 'f': case 'n':
      return 0;
    case '1': case 'T': case 'Y': case 't': case 'y':
      return 1;
    default:
      return bDefault;
  }
}

int QLString::FindNumberStart() const {
  int L = Length();
  for (int i = 0; i < L; ++i) {
    if (!is_digit(m_pdata[i])) continue;
    if (i > 0 && (m_pdata[i - 1] == '-' || m_pdata[i - 1] == '+')) return i - 1;
    return i;
  }
  return -1;
}

float QLString::GetFloatAt(int iStart) const {
  int L = Length();
  if (iStart < 0) iStart = 0;
  int i = iStart;
  while (i < L && !is_digit(m_pdata[i])) ++i;
  if (i >= L) return QL_UNDEFINED_FLOAT;
  int iBegin = i;
  if (i > iStart && (m_pdata[i - 1] == '-' || m_pdata[i - 1] == '+')) iBegin = i - 1;
  int iEnd = i;
  while (iEnd < L) {
    char c = m_pdata[iEnd];
    if (is_digit(c) || c == '.' || c == 'e' || c == 'E') {
      ++iEnd;
    } else if ((c == '+' || c == '-') && (m_pdata[iEnd - 1] == 'e' || m_pdata[iEnd - 1] == 'E')) {
      ++iEnd;
    } else {
      break;
    }
  }
  QLString sNumber;
  sNumber.SetText(m_pdata + iBegin, iEnd - iBegin);
  return sNumber.ToFloat(QL_UNDEFINED_FLOAT);
}

bool QLString::IncrementTrailingNumber(int iIncrement) {
  int L = Length();
  int i = L;
  int iZeros = 0;
  while (i > 0 && is_digit(m_pdata[i - 1])) {
    if (m_pdata[i - 1] == '0')
      ++iZeros;
    else
      iZeros = 0;
    --i;
  }
  if (i == L || i == 0) return false;
  long long v = std::strtoll(m_pdata + i, nullptr, 10) + iIncrement;
  QLString sNew;
  sNew.SetText(m_pdata, i);
  for (int k = 0; k < iZeros; ++k) sNew += '0';
  sNew += Formatted("%lld", v);
  int iPos = m_iSearchPos;
  *this = sNew;
  m_iSearchPos = iPos;
  return true;
}
