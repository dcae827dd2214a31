// QLString: the writer library's text type. A heap buffer of 8-bit characters (Windows-1252)
// with a cached length and a built-in scan position. A null string (no buffer) differs from an
// empty one (a buffer holding only the terminator).
#pragma once

#include <cstdarg>

#include "writer/foundation/qltypes.h"
#include "writer/foundation/qlbstr.h"

class QLString {
 public:
  // ---- construction, assignment, access
  QLString();
  QLString(const char* pszText);
  QLString(const QLString& s);
  QLString(QLString&& s) noexcept;
  explicit QLString(BSTR bstr);
  ~QLString();

  QLString& operator=(const QLString& s);
  QLString& operator=(QLString&& s) noexcept;
  QLString& operator=(const char* pszText);

  // Copies iCount characters (iCount < 0: the whole text); a pointer into this string's own text
  // may be passed. A null pointer makes the string null.
  void SetText(const char* pszText, int iCount = -1);

  int Length() const;
  bool IsNull() const;
  bool IsEmpty() const;
  bool IsBlank() const;
  const char* operator~() const { return m_pdata ? m_pdata : ""; }
  const char* ShortChar() const { return m_pdata; }
  char* GetBuffer();  // marks the length as not yet counted
  char operator[](int iPos) const { return GetAt(iPos); }
  char GetAt(int iPos) const;
  void SetAt(int iPos, char cChr);
  void Truncate(int iPos) { SetAt(iPos, '\0'); }
  // Copies at most iMaxLen characters, NUL-pads those iMaxLen positions and writes a NUL at
  // iMaxLen: the target must hold iMaxLen + 1 characters.
  bool CopyTo(char* pszString, int iMaxLen) const;
  bool ResizeBuffer(int iLength);
  int GetBufferLength() const { return m_iBufferLength; }
  void Compact();
  int FindTerminator();

  // ---- concatenation
  friend QLString operator+(const QLString& a, const QLString& b);
  friend QLString operator+(const QLString& a, const char* b);
  friend QLString operator+(const QLString& a, char c);
  friend QLString operator+(const QLString& a, int i);
  friend QLString operator+(const QLString& a, QLuint ui);
  friend QLString operator+(const QLString& a, bool b);
  friend QLString operator+(const QLString& a, QLshort sh);
  friend QLString operator+(const QLString& a, float f);
  friend QLString operator+(const QLString& a, double d);
  QLString& operator+=(const QLString& s);
  QLString& operator+=(const char* psz);
  QLString& operator+=(char c);
  QLString& operator+=(int i);
  QLString& operator+=(QLuint ui);
  QLString& operator+=(bool b);
  QLString& operator+=(QLshort sh);
  QLString& operator+=(float f);
  QLString& operator+=(double d);
  static QLString FromInt(int i);
  static QLString FromUint(QLuint ui);
  static QLString FromFloat(float f);

  // ---- comparison
  int Compare(const QLString& s, int iCharCount = -1) const;
  int CompareNoCase(const QLString& s, int iCharCount = -1) const;
  bool StartsWith(const QLString& s) const;
  bool StartsWithNoCase(const QLString& s) const;
  bool Contains(const QLString& s) const;
  bool ContainsNoCase(const QLString& s) const;
  bool operator<(const QLString& s) const;
  bool operator>(const QLString& s) const;
  bool operator==(const QLString& s) const;
  bool operator==(const char* psz) const;
  bool operator!=(const QLString& s) const { return !(*this == s); }
  bool operator!=(const char* psz) const { return !(*this == psz); }

  // ---- formatting ("%n" is refused: the string becomes empty)
  QLString& Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  QLString& FormatV(const char* pszFormat, va_list args);
  static QLString Formatted(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
  static QLString FormattedV(const char* pszFormat, va_list args);

  // ---- BSTR (UTF-16 with a 4-byte length prefix) in Windows-1252
  void SetFromBSTR(BSTR bstr);
  void AppendBSTR(BSTR bstr);
  BSTR AllocSysString() const;  // release with QLSysFreeString

  // ---- search and replace
  int Find(const QLString& sFind, int iStartPos = -1, bool bForward = true,
           bool bCaseSensitive = true) const;
  int Find(char cChr, int iStartPos = -1, bool bForward = true, bool bCaseSensitive = true) const;
  int Replace(const QLString& sFind, const QLString& sReplace, int iMaxCount = 0,
              bool bCaseSensitive = true);
  int Replace(char cFind, char cReplace, int iMaxCount = 0, bool bCaseSensitive = true);
  int CountChar(char cChr, int iStartPos = -1, bool bForward = true) const;
  int Remove(char cChr);
  QLString SubString(int iStart, int iEnd = -1) const;
  QLString Mid(int iStart, int iCount = -1) const;
  QLString Left(int iCount) const;
  QLString Right(int iCount) const;
  bool TruncateAt(char cChr, int iStartPos = 0, bool bForward = true);
  bool TruncateAt(const QLString& sText, int iStartPos = 0, bool bForward = true);
  int GetNumLines() const;
  int CountWords() const;

  // ---- case and white space
  void MakeUpper();
  void MakeLower();
  QLString ToUpper() const;
  QLString ToLower() const;
  QLString Trimmed() const;
  void CapitalizeWords();
  void CapitalizeFirst();
  void Trim(bool bControlChars = false);
  void TrimLeft(bool bControlChars = false);
  void TrimRight(bool bControlChars = false);
  void CompactSpaces();
  bool PadToLength(int iLength, char cPadChr = ' ', bool bPadAtEnd = true, bool bTruncate = false);
  bool Enclose(char cChr);
  bool StripEnclosing(char cChr, bool bRequireBoth = false);
  void SetNewLinesCRLF();

  // ---- tokenizers and word scanner (use and advance the scan position)
  QLString GetFirstToken(char cSeparator, bool* pbFound = nullptr);
  QLString GetNextToken(char cSeparator, bool* pbFound = nullptr);
  QLString GetFirstToken(const QLString& sSeparator, bool* pbFound = nullptr);
  QLString GetNextToken(const QLString& sSeparator, bool* pbFound = nullptr);
  QLString GetFirstToken(char cSeparator, char cStartEscape, char cEndEscape,
                         bool* pbFound = nullptr);
  QLString GetNextToken(char cSeparator, char cStartEscape, char cEndEscape,
                        bool* pbFound = nullptr);
  int CountTokens(char cSeparator, char cStartEscape, char cEndEscape) const;
  QLString GetFirstWord();
  QLString GetNextWord();
  QLString GetWordAt(int n);
  QLString GetRemainder() const;
  int CountIntegerWords();
  int CountRealWords();
  int GetSearchPos() const { return m_iSearchPos; }

  // ---- numbers
  bool IsNumeric(bool bAllowD = false) const;
  int ToInt(int iDefault) const;
  QLint64 ToInt64(QLint64 iDefault) const;
  float ToFloat(float fDefault) const;
  double ToDouble(double dDefault) const;
  QLbool ToBool(QLbool bDefault) const;
  int FindNumberStart() const;
  float GetFloatAt(int iStart) const;
  bool IncrementTrailingNumber(int iIncrement);

 private:
  void Free();
  bool AppendText(const char* psz, int iLen);  // concatenation into an exact-size buffer
  int CompareNoCaseRaw(const char* psz, int iCharCount) const;

  char* m_pdata;
  mutable int m_iStringLength;  // -1: not yet counted
  int m_iBufferLength;          // characters including the terminator; 0 without a buffer
  int m_iSearchPos;
};
