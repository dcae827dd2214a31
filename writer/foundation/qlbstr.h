// BSTR strings of the automation interface, in our own layout: UTF-16 code units preceded by a
// 4-byte byte count and followed by a 0 unit; a BSTR points at the first unit. The conversions
// between 8-bit texts and 16-bit units use the Windows-1252 code page.
#pragma once

#include <cstdint>
#include <string>

typedef char16_t* BSTR;

// A new BSTR of iLength units copied from pUnits (null: zero-filled); null when out of memory.
BSTR QLSysAllocStringLen(const char16_t* pUnits, std::uint32_t iLength);
std::uint32_t QLSysStringLen(const char16_t* bstr);  // 0 for null
void QLSysFreeString(BSTR bstr);

// Windows-1252 to UTF-16 and back. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character and
// map to the unit of the same value, as the system converter does. A unit without a byte in the
// code page becomes '?' (pbMapped, when given, tells whether it had one).
char16_t QLAnsiToWide(unsigned char cByte);
unsigned char QLWideToAnsi(char16_t wUnit, bool* pbMapped = nullptr);

// UTF-8 to UTF-16 units (iNumBytes < 0: up to the terminator). Each ill-formed sequence (a stray
// or missing continuation byte, an overlong form, an encoded surrogate, a value above U+10FFFF)
// becomes one U+FFFD per maximal ill-formed part, as the system converter does.
std::u16string QLUtf8ToUtf16(const char* pszUtf8, int iNumBytes);
// UTF-16 units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string QLUtf16ToUtf8(const char16_t* pUnits, int iNumUnits);
