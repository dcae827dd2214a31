// Buffer-to-buffer bzip2 compression of the data sections of compressed binary QLM blocks.
// Fixed parameters: block size 9, verbosity 0, work factor 30; decompression with the fast
// (not small-memory) algorithm. No state; every failure is a false result.
#pragma once

#include "writer/foundation/qltypes.h"
#include "writer/foundation/qlunsignedarray.h"

// *puiDestLen: capacity on entry, compressed size on success. pbDidNotFit (may be null) is
// always written: true exactly when the output buffer was too small, the one failure that a
// larger buffer cures. pbNoMemory (may be null) is always written: true exactly when the
// compressor could not get its working memory.
bool QLCompressData(char* pDest, QLuint* puiDestLen, const char* pSource, QLuint uiSourceLen,
                    bool* pbDidNotFit, bool* pbNoMemory = nullptr);
// *puiDestLen: capacity on entry, uncompressed size on success.
bool QLUncompressData(char* pDest, QLuint* puiDestLen, const char* pSource, QLuint uiSourceLen);

// The whole source array into the destination (capacity 4 x the source, at least 64 bytes).
bool QLCompressData(const QLUbyteArray& aubSource, QLUbyteArray* paubDest);
// The destination ends up holding exactly iOriginalSize bytes. A stream that yields fewer
// (or more) bytes than iOriginalSize is damaged and answers false.
bool QLUncompressData(const QLUbyteArray& aubSource, QLUbyteArray* paubDest, int iOriginalSize);
bool QLUncompressData(QLUbyteArray* pubData, int iOriginalSize);
