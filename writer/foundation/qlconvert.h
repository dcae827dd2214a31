// Conversion utilities: values from texts, integer lists such as 1,4,7-9, 8-bit texts to and
// from UTF-8 and 16-bit character buffers, fixed-size C text buffers and small number helpers.
// Buffers returned here are allocated with new[] and released by the caller with delete[].
#pragma once

#include "writer/foundation/qlstring.h"

class QLIntArray;
class QLVector;
class QLVectorD;
struct QLByteColor;

// sscanf-style: leading white space skipped, text after the last value ignored. False for a
// blank text (target unchanged) or when the whole value is not read.
bool QLStringToFloat(const QLString& sValue, float* pFloat);
bool QLStringToDouble(const QLString& sValue, double* pDouble);
bool QLStringToInt(const QLString& sValue, int* pInt);
bool QLStringToVector(const QLString& sValue, QLVector* pVec, bool bCommaSeparated);
bool QLStringToVectorD(const QLString& sValue, QLVectorD* pVec, bool bCommaSeparated);
// Each value limited to 0..255; a limited value fails unless bAllowClamp.
bool QLStringToByteColor(const QLString& sValue, QLByteColor* pColor, bool bCommaSeparated,
                         bool bAllowClamp);
// "5,1-6" gives 5, 1, 2, 3, 4, 6: items between commas, ranges from-to, each value once.
// The list may name at most 10^8 values.
bool QLStringToIntArray(const QLString& sValues, QLIntArray* paiValues);

// UTF-8 of the 8-bit text, NUL-terminated; *piNumBytes counts the terminator (-1 for null).
char* QLStringToUTF8(const QLString& sText, int* piNumBytes);
QLString QLStringFromUTF8(const char* pszUTF8, int iNumBytes);
// Two bytes per character, little-endian, no terminator; null and -1 for an empty text.
unsigned char* QLStringToWide(const QLString& sText, int* piNumBytes);
QLString QLStringFromWide(const unsigned char* pData, int iNumChars);

char* QLStrCat(char* pszBuffer, const char* pszText1, const char* pszText2, int iBufferSize,
               bool bCopy);
int QLStripNewLines(char* pszText);
float QLGetNiceNumber(float fValue);
int QLGetNumDigits(unsigned int uiValue);
bool QLBoolEqual(int a, int b);
bool QLConvertToZeroBased(int* piValues, int iNumValues);
bool QLIsBigEndian();
bool QLConstantTrue();
