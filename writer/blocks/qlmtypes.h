// The QLM container's shared numbers: the 37 block types with their keywords and binary type
// words, the header's magic words, the end-of-block marker and the limits that every reader
// of a QLM file applies to what the file claims.
#pragma once

#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltypes.h"

enum QLMBlockType : int {
  QLM_NODES = 0,
  QLM_DUMMY1 = 1,
  QLM_COLORS = 2,
  QLM_MATERIALS = 3,
  QLM_DESCRIPTION = 4,
  QLM_INDEXEDFACESET = 5,
  QLM_ELEMENTS = 6,
  QLM_TESSRAGEOMETRY = 7,
  QLM_RESULTS = 8,
  QLM_TESSRASCALAR = 9,
  QLM_TESSRAVECTOR = 10,
  QLM_TESSRAVISIBILITY = 11,
  QLM_TRANSFORMATIONS = 12,
  QLM_VIEWPOINTS = 13,
  QLM_TESSRACOMMANDS = 14,
  QLM_2DPLOTSERIES = 15,
  QLM_PARTATTRIBUTES = 16,
  QLM_SETTINGS = 17,
  QLM_ITEMS = 18,
  QLM_TEXTURES = 19,
  QLM_USER = 20,
  QLM_INTERNALSTRING = 21,
  QLM_POSITIONRESULTS = 22,
  QLM_TESSRAPOSITIONRESULT = 23,
  QLM_DUMMY2 = 24,
  QLM_TRANSFORMATIONRESULT = 25,
  QLM_TESSRATRANSFORMATION = 26,
  QLM_CROSSECTIONS = 27,
  QLM_DIRECTIONS = 28,
  QLM_PROPERTIES = 29,
  QLM_TESSRASTATEINFO = 30,
  QLM_TESSRADISPLACEMENT = 31,
  QLM_SET = 32,
  QLM_2DPLOTDATA = 33,
  QLM_ELEMENTPROPERTIES = 34,
  QLM_PROPERTIES_NEW = 35,
  QLM_UNKNOWN = 36,
};
inline constexpr int QLM_NUM_BLOCK_TYPES = 37;
// The answer of the type-word map for a word that is no block type at all.
inline constexpr int QLM_ILLEGAL_BLOCK_TYPE = 500;

// Binary type word = block type + QLM_TYPE_WORD_BASE; words up to QLM_MAX_TYPE_WORD that name
// no type of this library are blocks of a later kind, skipped whole.
inline constexpr QLint QLM_TYPE_WORD_BASE = 1001;
inline constexpr QLint QLM_MAX_TYPE_WORD = 1500;

// The binary header: three magic words, the format version, and from version 2 on the size of
// the rest of the compression header and the compression flag.
inline constexpr QLint QLM_MAGIC_1 = 231272;
inline constexpr QLint QLM_MAGIC_2 = -160871;
inline constexpr QLint QLM_MAGIC_3 = 251271;
inline constexpr QLint QLM_FORMAT_UNCOMPRESSED = 1;
inline constexpr QLint QLM_FORMAT_COMPRESSED = 2;
inline constexpr QLint QLM_FORMAT_TOO_NEW = 3;  // this version and later are refused
inline constexpr QLint QLM_ASCII_FORMAT_VERSION = 1;

inline constexpr QLint QLM_END_OF_BLOCK = -999;
// A block record (and an element group record) is at most this long.
inline constexpr QLint QLM_MAX_RECORD_SIZE = 1024;
// Data sections of at most this many bytes are stored as they are in compressed files.
inline constexpr QLint QLM_STORED_SECTION_LIMIT = 4096;
// The largest uncompressed data section a reader accepts; a compressed section's prefix above
// it is damage, so that a few bytes of a file can never ask for more memory than this.
inline constexpr QLint QLM_MAX_SECTION_BYTES = 1 << 30;
// An ASCII ID range "a-b" may stand for at most this many IDs.
inline constexpr QLint64 QLM_MAX_RANGE_IDS = 1 << 22;
// Text fields of binary records.
inline constexpr int QLM_NAME_FIELD = 80;

// The keyword of a block type ("*UNKNOWN" for a number outside 0 to 36).
const char* QLMBlockTypeKeyword(int iBlockType);
// The type of a keyword (exact comparison), QLM_UNKNOWN when no row holds it.
int QLMBlockTypeFromKeyword(const QLString& sKeyword);
// 1001..1036 give the type, 1037..1500 QLM_UNKNOWN, anything else QLM_ILLEGAL_BLOCK_TYPE.
int QLMBlockTypeFromTypeWord(QLint iTypeWord);
inline QLint QLMBlockTypeWord(int iBlockType) { return iBlockType + QLM_TYPE_WORD_BASE; }
