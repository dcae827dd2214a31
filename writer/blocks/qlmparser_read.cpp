// QLMParser: the read side. Recognising and opening a file, the header, the walk over the
// block heads, the block factory's use, the checks after a parse, the lazy reads of every
// block (ReadFile), the diagnostic listing (DumpFile) and the read primitives with their
// bounds.
#include <bzlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "writer/blocks/qlmblock.h"
#include "writer/blocks/qlmblockdb.h"
#include "writer/blocks/qlmblockfactory.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlfaults.h"
#include "writer/foundation/qlprogress.h"

// A macro and not a function, so that __LINE__ is the line of the place that records the error.
#define QLM_PARSER_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMParser", "N/A", __LINE__)

namespace {

// Passed to ReadString as the room in m_pszLineBuffer, so that buffer must hold at least this many
// bytes.
constexpr int kQlmparserReadLineBufferSize = 8192;
// The header line of a text file comes within its first lines; in the body no run of blank
// and comment lines is longer than this: past either the source is no QLM file.
constexpr int kHeaderSkipLimit = 1000;
// Takes over from the header limit once ReadHeader has accepted the "*QLM" line.
constexpr int kBodySkipLimit = 1000000;
// One text for PeekSectionSize, ReadDataSection and ReadStoredSection, so that a failed section
// reads alike whichever of them met it.
const char* const kSectionReadError = "Error reading data section of a block into memory";

// Whether the listing may take this name, as the program's own listings do: an old file or a
// symbolic link of that name is replaced (a link never written through), a name that may not be
// written is refused, and so is a device or a FIFO (or a link to one): the listing would take
// the node's place, and the copy to standard output reads the listing back. Returns the reason
// of a refusal, or nullptr.
const char* refuse_listing_name(const char* pszPath) {
  // lstat looks at the name itself, not at what a link leads to. ENOENT is the good case, as
  // nothing stands in the way; any other errno is the reason of the refusal.
  struct stat st;
  if (::lstat(pszPath, &st) != 0) return errno == ENOENT ? nullptr : std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  // stat follows links. A dangling link leaves bTarget false and passes, since the rename at the
  // end replaces the link and needs no target. A link to a folder is caught by the last test.
  struct stat target;
  const bool bTarget = ::stat(pszPath, &target) == 0;
  if (bTarget && !S_ISDIR(target.st_mode) && !S_ISREG(target.st_mode)) return "it is not a regular file";
  // The mode bits are tested besides access(), because access() grants write to the superuser even
  // on a file that has no write bit set.
  if (bTarget && (S_ISDIR(target.st_mode) || ::access(pszPath, W_OK) != 0 || (target.st_mode & 0222) == 0))
    return "it may not be written";
  return nullptr;
}

// The file a name leads to (the name itself, no link followed) is the file open at fd.
bool name_is_file(const char* pszPath, int fd) {
  // Device and inode together identify a file, so a different file put under the same name
  // compares unequal even with equal contents.
  struct stat atName, written;
  return ::lstat(pszPath, &atName) == 0 && ::fstat(fd, &written) == 0 && atName.st_dev == written.st_dev &&
         atName.st_ino == written.st_ino;
}

// A name that no longer leads to the listing written: the step's error, and its text.
constexpr int kNotTheListing = -1;
// This case has no errno, so DumpFile uses this text where it would otherwise call strerror.
const char* const kNotTheListingText =
    "the name is no longer the listing written: another file, a link or a FIFO was put there";

// Puts the whole listing on the disk, through `fd` (its descriptor, never its name opened
// again), and in its place, only while each name is that file. The errno of the step that
// failed (kNotTheListing where a name is another file), with the step's name, or 0.
int put_listing_in_place(int fd, const char* pszTemp, const char* pszFinal, const char** ppszStep) {
  *ppszStep = "syncing";
  // A nonzero result of a fault point is returned as the errno of the step, just as if the system
  // call had failed. The pointed-to step name is set beforehand, so the caller can tell which step
  // it was.
  if (const int e = QLFaultPoint(QLFaultOp::Fsync, pszTemp)) return e;
  // Synced before the rename, so that the final name does not come to lead to contents that are
  // not yet on the disk.
  if (::fsync(fd) != 0) return errno;
  *ppszStep = "renaming";
  if (!name_is_file(pszTemp, fd)) return kNotTheListing;
  if (const int e = QLFaultPoint(QLFaultOp::Rename, pszFinal)) return e;
  // Asked again directly before the rename, because rename works on the name and not on the
  // descriptor, and the name may have changed since the first check.
  if (!name_is_file(pszTemp, fd)) return kNotTheListing;
  if (::rename(pszTemp, pszFinal) != 0) return errno;
  // The rename reported success, but what counts is that the final name now leads to the file open
  // at fd.
  return name_is_file(pszFinal, fd) ? 0 : kNotTheListing;
}

inline QLuint swap32(QLuint u) { return __builtin_bswap32(u); }

// Unpacks a bzip2 stream that must yield exactly iExpected bytes. With pOut the bytes land
// there (the buffer grows with the output, so a damaged stream never costs more memory than it
// yields); without it they are only counted.
bool inflate_exactly(const char* pSource, QLuint uiSourceLen, QLint iExpected, QLMSectionBuffer* pOut) {
  // A zeroed stream makes bzlib use its default allocator. Once the init has succeeded, every way
  // out of the loop is a break, so that BZ2_bzDecompressEnd below releases the state.
  bz_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) return false;
  // bzlib declares its input pointer without const but does not write through it.
  stream.next_in = const_cast<char*>(pSource);
  stream.avail_in = uiSourceLen;
  char aScratch[1 << 16];
  QLint64 iCapacity = 0;
  QLint64 iProduced = 0;
  bool bOk = false;
  if (pOut) pOut->Clear();
  // Each round picks an output area, unpacks into it once and judges the result. There are three
  // areas: the growing buffer, the scratch array when only counting, and a single byte once
  // everything expected has come.
  for (;;) {
    char* pNext;
    QLint64 iRoom;
    if (iProduced < iExpected && pOut) {
      if (iProduced == iCapacity) {
        // For example, 1000 source bytes and 100000 expected give 65536 first; the doubling to
        // 131072 is then cut to 100000. With 20000 source bytes the first size is 160000, cut at
        // once to 100000.
        QLint64 iNew = iCapacity == 0 ? std::max<QLint64>(1 << 16, 8 * static_cast<QLint64>(uiSourceLen))
                                      : 2 * iCapacity;
        if (iNew > iExpected) iNew = iExpected;
        // The second argument keeps the bytes unpacked so far while the buffer grows; a failed
        // growth ends the loop with bOk still false.
        if (!pOut->SetSize(iNew, true)) break;
        iCapacity = iNew;
      }
      pNext = reinterpret_cast<char*>(pOut->Data() + iProduced);
      iRoom = iCapacity - iProduced;
    } else if (iProduced < iExpected) {
      pNext = aScratch;
      // Capped at what is still expected, so the count cannot run past iExpected here and a
      // surplus byte shows up in the one-byte round.
      iRoom = std::min<QLint64>(sizeof(aScratch), iExpected - iProduced);
    } else {
      // Every further byte would be one too many: a byte of room tells whether one comes.
      pNext = aScratch;
      // The round is needed even when all bytes are there, because the end mark may not have been
      // seen yet. An expected length of 0 comes straight here.
      iRoom = 1;
    }
    stream.next_out = pNext;
    stream.avail_out = static_cast<unsigned int>(iRoom);
    const int iStatus = BZ2_bzDecompress(&stream);
    const QLint64 iGot = iRoom - stream.avail_out;
    // A byte beyond the expected length: the stream is longer than stated and the result stays
    // false.
    if (iProduced >= iExpected && iGot > 0) break;
    iProduced += iGot;
    if (iStatus == BZ_STREAM_END) {
      // A proper end mark is not enough; a stream that ends with fewer bytes than expected fails
      // too.
      bOk = iProduced == iExpected;
      break;
    }
    if (iStatus != BZ_OK) break;
    // Without this test a cut-off stream could go round forever, since a call that neither reads
    // nor writes anything may still report BZ_OK.
    if (iGot == 0 && stream.avail_in == 0) break;  // the stream ends before its end mark
  }
  BZ2_bzDecompressEnd(&stream);
  // The caller gets either exactly iExpected bytes or an empty buffer, never a part.
  if (pOut) {
    if (bOk)
      pOut->SetSize(iExpected, true);
    else
      pOut->Clear();
  }
  return bOk;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

bool QLMParser::OpenInput() {
  // ParseFile, ReadFile and DumpBlocks each start here, so every walk begins at the first byte
  // whatever an earlier one left open.
  CloseInput();
  m_bLineUnread = false;
  m_iLineNumber = 0;
  // The tight limit holds until ReadHeader has found the header line.
  m_iSkipLimit = kHeaderSkipLimit;
  // ReadLine keeps returning empty lines while this is set, so a new opening has to clear it.
  m_bTextRefused = false;
  // Opened as binary whatever the kind, since the kind is found out from the bytes; ReadHeader
  // changes to a text file where needed.
  m_pInBin = new (std::nothrow) QLBinaryFile(m_sFileName, QL_FILE_READ, false);
  if (!m_pInBin) return false;
  if (!m_pInBin->Open()) {
    CloseInput();
    return false;
  }
  // Measured once; the binary reads and skips check themselves against this length and m_iInPos
  // instead of waiting for the system to report the end.
  m_iInLength = QLFile::GetFileLength(m_pInBin->GetFilePointer());
  m_iInPos = 0;
  return true;
}

// Judges the kind by the first 1024 bytes at most and goes back to the start. An empty file counts
// as text.
bool QLMParser::DetectFileKind(bool* pbBinary, bool* pbUnicode) {
  *pbBinary = false;
  *pbUnicode = false;
  if (!m_pInBin) return false;
  unsigned char aub[1024];
  const QLint64 iWant = m_iInLength < 1024 ? m_iInLength : 1024;
  int n = 0;
  if (iWant > 0) n = m_pInBin->Read(aub, 1, static_cast<int>(iWant));
  // ReadHeader reads the magic words from the start next, so both the file and its mirrored
  // position m_iInPos go back to 0.
  m_pInBin->SetPosition(0);
  m_iInPos = 0;
  // The two bytes of a little-endian UTF-16 mark. This comes before the scan, which would call the
  // file binary because of its 0xFF.
  if (n > 4 && aub[0] == 0xFF && aub[1] == 0xFE) {
    *pbUnicode = true;
    return true;
  }
  for (int i = 0; i < n; ++i) {
    const unsigned char c = aub[i];
    // Tab, line feed and carriage return are the control characters allowed in text. Bytes 128 to
    // 254 pass as well, so accented letters do not make a file binary.
    if ((c < 32 && c != 9 && c != 10 && c != 13) || c == 255) {
      *pbBinary = true;
      break;
    }
  }
  return true;
}

// Settles the kind, byte order, compression and version of the file, on which the later reads
// depend, and leaves the reader at the first block head. Must follow OpenInput.
bool QLMParser::ReadHeader() {
  if (!m_pInBin && !m_pInText) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_NOT_OPEN, "");
  if (m_pInBin) {
    // Before the binary file reads anything of its own.
    const bool bSwap = QLFile::DetectByteSwap(m_pInBin->GetFilePointer(), QLM_MAGIC_1, QLM_MAGIC_1);
    bool bBinary = false, bUnicode = false;
    DetectFileKind(&bBinary, &bUnicode);
    m_bBinary = bBinary;
    m_bUnicode = bUnicode;
    // Byte order means something for binary words only; for text the flag is forced off.
    m_bSwapBytes = bBinary && bSwap;
    if (!bBinary) {
      // The binary handle goes before the text file is opened on the same name; ReadLine then
      // reads through m_pInText.
      CloseInput();
      m_pInText = new (std::nothrow) QLASCIIFile(m_sFileName, QL_FILE_READ);
      if (!m_pInText) return RecordAllocError(QLM_PARSER_LOC);
      if (!m_pInText->Open()) {
        CloseInput();
        return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_OPEN,
                           QLString::Formatted("Error opening QLM file : %s", ~m_sFileName));
      }
      m_bLineUnread = false;
      m_iLineNumber = 0;
    }
  }
  m_bCompressed = false;
  if (m_bBinary) {
    // A failed ReadInt returns 0, which is also a legal value. Failures are therefore told by
    // whether the counter has moved since this mark, a pattern used throughout the reader.
    const int iMark = m_iFailures;
    const QLint i1 = ReadInt();
    const QLint i2 = ReadInt();
    const QLint i3 = ReadInt();
    // Wrong magic words record no error here; the callers answer a false with ReportHeaderError.
    if (m_iFailures != iMark || i1 != QLM_MAGIC_1 || i2 != QLM_MAGIC_2 || i3 != QLM_MAGIC_3)
      return false;
    m_iFormatVersion = ReadInt();
    if (m_iFailures != iMark || !ReadCompressionHeader()) return false;
  } else {
    // ReadLine passes over blank and comment lines, so the header need not be the first line of
    // the file.
    QLString sLine = ReadLine();
    // "*QLM-2.4" splits into "*QLM" and "2.4"; a plain "*QLM" has no dash and gets version 0.
    const int iDash = sLine.Find('-', 0);
    const QLString sBefore = iDash < 0 ? sLine : sLine.Left(iDash);
    if (sBefore != "*QLM") return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_HEADER, "");
    m_iSkipLimit = kBodySkipLimit;
    const QLString sAfter = iDash < 0 ? QLString("") : sLine.Mid(iDash + 1);
    // The fraction is cut off, so 2.9 becomes 2. Values below -1e9 become INT_MIN, because casting
    // a float outside the range of int is undefined.
    const float fVersion = sAfter.IsBlank() ? 0.0f : sAfter.ToFloat(0.0f);
    // A version that is no number below 3 (NaN, huge) counts as a newer format.
    m_iFormatVersion = !(fVersion < QLM_FORMAT_TOO_NEW)
                           ? QLM_FORMAT_TOO_NEW
                           : (fVersion < -1e9f ? INT_MIN : static_cast<int>(std::trunc(fVersion)));
  }
  if (m_iFormatVersion >= QLM_FORMAT_TOO_NEW)
    return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_NEWER_VERSION, "");
  return true;
}

// Reads a size word, then that many bytes, the first four of which are the flag word. A size of 12
// therefore means the flag and 8 more bytes to skip. Older versions have no such part, and
// m_bCompressed stays false as ReadHeader set it.
bool QLMParser::ReadCompressionHeader() {
  if (m_iFormatVersion < QLM_FORMAT_COMPRESSED) return true;
  const int iMark = m_iFailures;
  const QLint iSize = ReadInt();
  const QLint iFlag = ReadInt();
  if (m_iFailures != iMark) return false;
  // The low byte of the flag word decides; the upper bytes are ignored.
  m_bCompressed = (iFlag & 0xff) != 0;
  // Widened before the subtraction, so that a very negative size cannot overflow. Skip takes zero
  // or less as nothing to do.
  return Skip(static_cast<QLint64>(iSize) - 4);
}

// Handles a second file header between blocks, as in files joined end to end. Returns 0 if the
// word is no header, with nothing more read so that the caller can use it as a type word; 1 if the
// header was passed over; -1 after a recorded error.
int QLMParser::SkipEmbeddedHeader(QLint iWord) {
  if (iWord != QLM_MAGIC_1) return 0;
  const int iMark = m_iFailures;
  const QLint i2 = ReadInt();
  const QLint i3 = ReadInt();
  const QLint iVersion = ReadInt();
  if (m_iFailures != iMark) return -1;
  if (i2 != QLM_MAGIC_2 || i3 != QLM_MAGIC_3) {
    RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_HEADER,
                "An embedded QLM header with wrong magic words. " + GetPositionText());
    return -1;
  }
  // The embedded version is checked and used here but not stored; m_iFormatVersion keeps the value
  // of the first header.
  if (iVersion >= QLM_FORMAT_TOO_NEW) {
    RecordError(QLM_PARSER_LOC, QL_ERR_QLM_NEWER_VERSION, "");
    return -1;
  }
  // The embedded header's own version says whether a compression header follows.
  bool bCompressed = false;
  if (iVersion >= QLM_FORMAT_COMPRESSED) {
    const QLint iSize = ReadInt();
    const QLint iFlag = ReadInt();
    if (m_iFailures != iMark || !Skip(static_cast<QLint64>(iSize) - 4)) return -1;
    bCompressed = (iFlag & 0xff) != 0;
  }
  // One m_bCompressed governs how all data sections are read, so a part with the other setting
  // could not be unpacked correctly and is refused.
  if (bCompressed != m_bCompressed) {
    RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_HEADER,
                QLString::Formatted("An embedded QLM header with compression %d in a file with "
                                    "compression %d. ",
                                    bCompressed ? 1 : 0, m_bCompressed ? 1 : 0) +
                    GetPositionText());
    return -1;
  }
  return 1;
}

// Passes over the header without judging it, relying on m_bBinary and m_iFormatVersion being set
// already. Failed reads show in the recorded error, not in the result.
bool QLMParser::SkipFileHeader() {
  if (m_bBinary) {
    // Three magic words and the version.
    for (int i = 0; i < 4; ++i) ReadInt();
    if (m_iFormatVersion > 1) {
      const QLint iSize = ReadInt();
      // The size counts the flag word, so skipping the full size here covers the same bytes as the
      // flag read plus size minus 4 in ReadCompressionHeader.
      Skip(iSize);
    }
  } else {
    ReadLine();
  }
  return true;
}

// A quick look at a name with file objects of its own; an open parse, its position and its errors
// are not touched.
bool QLMParser::IsQLMFile(const QLString& sFileName) {
  QLBinaryFile file(sFileName, QL_FILE_READ, false);
  if (!file.Open()) return false;
  unsigned char aub[1024];
  const QLint64 iLength = QLFile::GetFileLength(file.GetFilePointer());
  const int n = iLength > 0 ? file.Read(aub, 1, static_cast<int>(iLength < 1024 ? iLength : 1024)) : 0;
  bool bBinary = false;
  // The same test for binary content as in DetectFileKind, with the UTF-16 mark again counted as
  // text.
  if (!(n > 4 && aub[0] == 0xFF && aub[1] == 0xFE))
    for (int i = 0; i < n && !bBinary; ++i)
      bBinary = (aub[i] < 32 && aub[i] != 9 && aub[i] != 10 && aub[i] != 13) || aub[i] == 255;
  file.Close();
  if (!bBinary) {
    QLASCIIFile text(sFileName, QL_FILE_READ);
    if (!text.Open()) return false;
    char szLine[1024];
    // A single line is read, and "*QLM-" may stand anywhere in it. ReadHeader instead passes over
    // comment lines first and also takes a header without the dash.
    const bool bRead = text.ReadString(szLine, 1023);
    text.Close();
    return bRead && std::strstr(szLine, "*QLM-") != nullptr;
  }
  // Six 4-byte words are copied below, so fewer bytes than 24 cannot fill them.
  if (n < 24) return false;
  QLint ai[6];
  std::memcpy(ai, aub, sizeof(ai));
  // If the first word does not match, the file may come from a machine of the other byte order:
  // all words are swapped and then compared once.
  if (ai[0] != QLM_MAGIC_1)
    for (QLint& v : ai) v = static_cast<QLint>(swap32(static_cast<QLuint>(v)));
  return ai[0] == QLM_MAGIC_1 && ai[1] == QLM_MAGIC_2 && ai[2] == QLM_MAGIC_3;
}

// Gives every header failure a message with the file name, including wrong binary magic words, for
// which ReadHeader itself records nothing.
bool QLMParser::ReportHeaderError() {
  return AddErrorMessage(QLM_PARSER_LOC, "QLM File : \"%s\"has an error in the header.",
                         ~m_sFileName);
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool QLMParser::ParseFile(QLProgress* pProgress) {
  if (m_sFileName.IsEmpty())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_NOT_FOUND, "QLM Parser: No file specified.");
  if (!OpenInput())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_OPEN,
                       QLString::Formatted("Error opening QLM file : %s", ~m_sFileName));
  if (!ReadHeader()) return ReportHeaderError();
  // Must be set before CheckAllReferences is called below: that method parses the file itself
  // while the flag is false, and the two would call each other without end.
  m_bFileParsed = ParseBlocks(pProgress);
  if (!m_bFileParsed) return false;
  if (!CheckBlockIDs()) {
    m_bFileParsed = false;
    return false;
  }
  // References can be checked only now, when all blocks are in the database, since a block may
  // refer to one further on in the file. With m_bReaderFlag set the check is left out.
  if (!m_bReaderFlag) m_bFileParsed = CheckAllReferences(pProgress);
  return m_bFileParsed;
}

// Returns null in two cases: a type without a class, which is recorded here, and a failed
// allocation, which is not. Callers tell them apart by m_iFailures.
QLMBlock* QLMParser::CreateBlock(int iBlockType, int iBlockID) {
  bool bNoClass = false;
  QLMBlock* pBlock = QLMCreateBlock(this, iBlockType, iBlockID, &bNoClass);
  if (!pBlock && bNoClass) RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_TYPE, "");
  return pBlock;
}

bool QLMParser::ParseBlocks(QLProgress* pProgress) {
  if (!m_pBlockDB) return RecordAllocError(QLM_PARSER_LOC);
  int iType = QLM_UNKNOWN, iID = -1;
  bool bEOF = false;
  if (!ReadNextBlockHeader(&iType, &iID, &bEOF)) return false;
  // The end of the file is an error before the first block; after one it is the normal end of the
  // loop.
  if (bEOF) return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_NO_BLOCKS, "");
  QLint64 iLength = m_iInLength;
  // m_iInLength was measured on the binary handle; a text file is asked through its own handle.
  // The length serves the progress display.
  if (!m_bBinary && m_pInText) iLength = QLFile::GetFileLength(m_pInText->GetFilePointer());
  if (pProgress) QLProgress::SetMessage(pProgress, QLString("Parsing QLM file..."));
  // No percentage is -1, so the first one, 0 included, is reported.
  int iLastPct = -1;
  for (;;) {
    if (bEOF) {
      if (pProgress) QLProgress::SetProgress(pProgress, 100);
      return true;
    }
    if (pProgress && iLength > 0) {
      QLFilePos pos = 0;
      GetFilePos(&pos);
      // Position 50 of 200 gives 25. The display, and with it the question whether to stop, is
      // reached only when the whole number changes.
      const int iPct = static_cast<int>(static_cast<float>(pos) / static_cast<float>(iLength) * 100.0f);
      if (iPct != iLastPct) {
        if (QLProgress::SetProgressCheckAbort(pProgress, iPct)) {
          // An aborted parse leaves no half-filled database behind.
          m_pBlockDB->RemoveAllBlocks();
          return RecordError(QLM_PARSER_LOC, QL_ERR_ABORTED, "");
        }
        iLastPct = iPct;
      }
    }
    const int iMark = m_iFailures;
    QLMBlock* pBlock = CreateBlock(iType, iID);
    if (!pBlock) return m_iFailures != iMark ? false : RecordAllocError(QLM_PARSER_LOC);
    // ParseBlock must leave the reader behind the block's body, since the next head is looked for
    // right there.
    if (!pBlock->ParseBlock()) {
      // The error is taken over before the delete, as the block that holds it is about to go. A
      // block without an error of its own gets a text with its type and ID.
      TakeBlockError(pBlock, 0,
                     pBlock->HasError()
                         ? QLString("")
                         : QLString::Formatted("Error parsing block\nBlock Type: %s. ID: %d",
                                               QLMBlockTypeKeyword(iType), iID));
      delete pBlock;
      return false;
    }
    bool bReplaced = false;
    // A block that was added belongs to the database; one that was refused still belongs to this
    // method and is deleted.
    if (!m_pBlockDB->AddBlock(pBlock, &bReplaced)) {
      delete pBlock;
      return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_TYPE,
                         "Error adding block to database");
    }
    if (bReplaced)
      ShowInfo(QLString::Formatted("Duplicate block replaced: Blocktype: %s, ID: %d",
                                   QLMBlockTypeKeyword(pBlock->GetType()), pBlock->GetBlockID()),
               QLString(""));
    bEOF = false;
    if (!ReadNextBlockHeader(&iType, &iID, &bEOF)) return false;
  }
}

// Passes over the rest of a block whose type and ID are already read: record size, data size,
// remaining record, data, end marker. The record size counts its two size words, so a record of 48
// with 100 bytes of data skips 40 + 100 = 140 bytes before the marker.
bool QLMParser::SkipBinaryBlockBody(QLint iTypeWord, QLint iBlockID) {
  const int iMark = m_iFailures;
  const QLint iRecordSize = ReadInt();
  const QLint iDataSize = ReadInt();
  if (m_iFailures != iMark) return false;
  // In 64 bits: neither the sum nor a negative size can move the reader backwards or past
  // the end of the file.
  const QLint64 iSkip = static_cast<QLint64>(iRecordSize) - 8 + static_cast<QLint64>(iDataSize);
  // The 4 bytes taken off the rest of the file are those of the end marker, which must still fit
  // behind the skip.
  if (iRecordSize < 8 || iRecordSize > QLM_MAX_RECORD_SIZE || iDataSize < 0 ||
      iSkip > GetBytesLeftInFile() - 4)
    return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_HEADER,
                       QLString::Formatted("Unknown block.\nType: %d, ID: %d. Record size %d and "
                                           "data size %d do not fit the file. ",
                                           iTypeWord, iBlockID, iRecordSize, iDataSize) +
                           GetPositionText());
  if (!Skip(iSkip)) return false;
  const QLint iMarker = ReadInt();
  if (m_iFailures != iMark) return false;
  // The marker confirms that the sizes were right; without it the next word could be taken for a
  // block type from the middle of data.
  if (!IsEndOfBlockMarker(iMarker))
    return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_MISSING_END_OF_BLOCK,
                       QLString::Formatted("Unknown block.\nType: %d, ID: %d. End marker found: "
                                           "%d. ",
                                           iTypeWord, iBlockID, iMarker) +
                           GetPositionText());
  return true;
}

// Finds the next block of a known type and leaves the reader behind its type and ID, or behind its
// keyword line. Returns true with *pbEOF set at the end of the file; *pbEOF is not reset here, so
// callers set it to false first. Unknown blocks on the way are reported and passed over.
bool QLMParser::ReadNextBlockHeader(int* piType, int* piID, bool* pbEOF) {
  *piType = QLM_UNKNOWN;
  *piID = -1;
  while (*piType == QLM_UNKNOWN) {
    if (m_bBinary) {
      const int iMark = m_iFailures;
      bool bEOF = false;
      QLint w = ReadInt(&bEOF);
      // The end marker of the block before may still be unread, depending on where its reading
      // stopped; it is passed over so that w is the type word.
      if (!bEOF && m_iFailures == iMark && IsEndOfBlockMarker(w)) w = ReadInt(&bEOF);
      if (bEOF) {
        *pbEOF = true;
        return true;
      }
      if (m_iFailures != iMark) return false;
      const int iEmbedded = SkipEmbeddedHeader(w);
      if (iEmbedded < 0) return false;
      if (iEmbedded > 0) {
        // Behind an embedded header stands either a type word or the end of the file.
        w = ReadInt(&bEOF);
        if (bEOF) {
          *pbEOF = true;
          return true;
        }
        if (m_iFailures != iMark) return false;
      }
      const int iType = QLMBlockTypeFromTypeWord(w);
      if (iType == QLM_ILLEGAL_BLOCK_TYPE)
        return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_TYPE,
                           QLString::Formatted("Illegal block type found: %d. Legal range: %d - %d",
                                               w, QLM_TYPE_WORD_BASE, QLM_MAX_TYPE_WORD));
      // The type word is in the legal range but names no known kind. The block can still be passed
      // over, because its sizes follow in the usual places.
      if (iType == QLM_UNKNOWN) {
        const QLint iID = ReadInt();
        if (m_iFailures != iMark || !SkipBinaryBlockBody(w, iID)) return false;
        ShowMessage(QLString::Formatted("An unknown block was found in the file.\nBlock Type: %d, "
                                        "ID: %d.",
                                        w, iID),
                    QLString(""));
        continue;
      }
      *piType = iType;
      *piID = ReadInt();
      // The type is already set, but the head is good only if the ID could be read too.
      return m_iFailures == iMark;
    }

    QLString sLine = ReadLine();
    while (QLMLineStartsWith(sLine, '*') && sLine.Find(QLString("*QLM-"), 0) == 0) sLine = ReadLine();
    // ReadLine never delivers a blank line, so an empty one means a refusal, a read error or the
    // end of the file. These are told apart in that order.
    if (sLine.IsEmpty()) {
      if (m_bTextRefused) return false;
      if (m_pInText && !m_pInText->HasError()) {
        ClearError();
        *pbEOF = true;
        return true;
      }
      return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
    }
    // Between blocks only keyword lines are expected; a data line here means that the block before
    // did not take all of its lines.
    if (!QLMLineStartsWith(sLine, '*'))
      return RecordError(QLM_PARSER_LOC, QL_ERR_QLM, "Block Not Found. " + GetPositionText());
    int iType = QLM_UNKNOWN, iID = -1;
    const bool bKnown = ParseKeywordLine(sLine, &iType, &iID);
    if (bKnown && iType != QLM_UNKNOWN) {
      *piType = iType;
      *piID = iID;
      return true;
    }
    if (!bKnown && iType == QLM_ILLEGAL_BLOCK_TYPE)
      return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_ILLEGAL_BLOCK_HEADER, GetPositionText());
    // A block of a kind this library does not know: its lines are passed over.
    ShowMessage(QLString::Formatted("An unknown block was found in the file.\nLine: %d: %s",
                                    m_iLineNumber, ~sLine),
                QLString(""));
    // Stops before the next keyword line, which the next round of the loop then reads.
    SkipBlockBody();
  }
  return true;
}

// Splits a line such as "*TESSRAGEOMETRY 1" into type and ID; an ID that is missing or no number
// becomes 0. False means that the word is no known keyword.
bool QLMParser::ParseKeywordLine(const QLString& sLine, int* piType, int* piID) {
  // Works on a copy, since GetFirstWord and GetNextWord are used one after the other and the
  // second goes on where the first ended.
  QLString s(sLine);
  const QLString sWord = s.GetFirstWord();
  const int iType = QLMBlockTypeFromKeyword(sWord);
  // The lookup answers QLM_UNKNOWN both for a word it does not find and for the unknown kind's own
  // keyword; comparing the words separates the two.
  if (iType == QLM_UNKNOWN && sWord != QLMBlockTypeKeyword(QLM_UNKNOWN)) {
    *piID = -1;
    *piType = QLMLineStartsWith(sLine, '*') ? QLM_UNKNOWN : QLM_ILLEGAL_BLOCK_TYPE;
    return false;
  }
  *piType = iType;
  *piID = s.GetNextWord().ToInt(0);
  return true;
}

// The two arguments matter for binary files, where they appear in error texts. For text the body
// ends at the next line starting with '*', or at the end of the file.
bool QLMParser::SkipBlockBody(QLint iTypeWord, QLint iBlockID) {
  if (m_bBinary) return SkipBinaryBlockBody(iTypeWord, iBlockID);
  for (;;) {
    const QLString sLine = ReadLine();
    if (sLine.IsEmpty()) return true;
    if (QLMLineStartsWith(sLine, '*')) {
      // The line is the head of the next block and must be delivered again by the next ReadLine.
      UnreadLine();
      return true;
    }
  }
}

bool QLMParser::CheckBlockIDs() {
  if (!m_pBlockDB) return false;
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t) {
    const int n = m_pBlockDB->GetNumBlocksByType(t);
    // Types with 50 or more blocks are left out of the check.
    if (n <= 0 || n >= 50) continue;
    for (int i = 1; i < n; ++i) {
      // Only neighbours are compared, so equal IDs are found where the database lists them next to
      // each other.
      const int iPrev = m_pBlockDB->GetBlockByType(t, i - 1)->GetBlockID();
      if (iPrev == m_pBlockDB->GetBlockByType(t, i)->GetBlockID())
        return RecordError(QLM_PARSER_LOC, QL_ERR_QLM,
                           QLString::Formatted("Duplicate block IDs found in %s blocks. ID: %d",
                                               QLMBlockTypeKeyword(t), iPrev));
    }
  }
  // Recorded without failing the check: the result is still true and the parse goes on.
  if (m_pBlockDB->GetNumBlocksByType(QLM_TESSRAGEOMETRY) > 1)
    RecordError(QLM_PARSER_LOC, QL_ERR_QLM,
                "More than one *TESSRAGEOMETRY block specified. A QLM file should only contain "
                "one *TESSRAGEOMETRY block with ID = 1.");
  return true;
}

bool QLMParser::CheckAllReferences(QLProgress* pProgress) {
  // ParseFile sets m_bFileParsed before it calls this method, so this branch is for calls from
  // elsewhere.
  if (!m_bFileParsed && !ParseFile(pProgress)) return false;
  const int n = GetNumBlocks();
  for (int i = 0; i < n; ++i) {
    QLMBlock* pBlock = GetBlock(i);
    // Stops at the first block whose references do not hold. An error the parser already has is
    // kept rather than overwritten.
    if (!pBlock->CheckReferences()) {
      // The block keeps its error; the parser holds a copy for its caller.
      if (pBlock->GetCurrentError() && !HasError())
        SetError(QLM_PARSER_LOC, *pBlock->GetCurrentError());
      return false;
    }
  }
  return true;
}

bool QLMParser::ReadFile(QLProgress* pProgress) {
  // The first walk creates the blocks; the second, below, fills them with their data.
  if (!m_bFileParsed && !ParseFile(pProgress)) return false;
  // The parse left the reader at the end of the file, so the second walk needs a fresh opening and
  // header.
  if (!OpenInput())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_OPEN,
                       QLString::Formatted("Error opening QLM file : %s", ~m_sFileName));
  if (!ReadHeader()) return ReportHeaderError();
  return ReadAllBlockData(pProgress);
}

bool QLMParser::ReadAllBlockData(QLProgress* /*pProgress*/) {
  int iType = QLM_UNKNOWN, iID = -1;
  bool bEOF = false;
  if (!ReadNextBlockHeader(&iType, &iID, &bEOF)) return false;
  if (bEOF) return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_NO_BLOCKS, "");
  while (!bEOF) {
    // Blocks held as unknown blocks are listed under type 36 and have nothing to read; the
    // properties blocks of both types are listed under type 29.
    QLMBlock* pBlock = GetBlockByID(iType == QLM_PROPERTIES_NEW ? QLM_PROPERTIES : iType, iID);
    // Saved right behind the head, because ReadBlockData may move the reader anywhere. A block
    // that is not in the database is simply passed over.
    QLMReadCursor cursor;
    if (!SaveCursor(&cursor)) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
    if (pBlock && !pBlock->ReadBlockData())
      return TakeBlockError(pBlock, QL_ERR_FILE_READ, "Error reading block. " + GetPositionText());
    // Wherever the block's read ended, the next head stands behind its body.
    if (!RestoreCursor(cursor) || !SkipBlockBody(QLMBlockTypeWord(iType), iID)) return false;
    bEOF = false;
    if (!ReadNextBlockHeader(&iType, &iID, &bEOF)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The diagnostic listing

bool QLMParser::DumpFile(bool bReadData, QLString* psPartial, int* piListing) {
  // Set first, so that every failing path leaves the caller without a descriptor to close.
  if (piListing) *piListing = -1;
  // "part.qlm" is listed in "part.qlm.txt" and written as "part.qlm.txt.new" until it is complete.
  const QLString sDumpName = m_sFileName + ".txt";
  if (const char* pszWhy = refuse_listing_name(~sDumpName))
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_CREATE,
                       QLString::Formatted("Error creating QLM file: %s (mode: %s): %s", ~sDumpName, "w", pszWhy));
  // The listing is written whole under another name and takes its own at the end, so that a
  // dump that fails (or is stopped) leaves the older listing as it was.
  const QLString sWriteName = sDumpName + ".new";
  // Way made for the listing under its temporary name (QLFile's temporary-file rule).
  if (const char* pszWhy = QLFile::ClearTempName(~sWriteName))
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_CREATE,
                       QLString::Formatted("Error creating QLM file: %s (mode: %s): %s", ~sWriteName, "w", pszWhy));
  // Made anew: a name there again (put there since it was cleared) is refused, never followed.
  // Read as well as written: a listing is handed back from the file made here, never from a
  // name opened again.
  QLASCIIFile dump(sWriteName, QL_FILE_WRITE | QL_FILE_NEW | (psPartial || piListing ? QL_FILE_READ : 0u));
  if (!dump.Open())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_CREATE,
                       QLString::Formatted("Error creating QLM file: %s (mode: %s): %s", ~sWriteName, "w",
                                           std::strerror(dump.GetOpenErrno())));
  // False where the listed file is damaged, which says nothing about the listing itself; the two
  // results are kept apart down to the end.
  const bool bListed = DumpBlocks(&dump, bReadData);
  // A listing that lost a write (a full disk, a file-size limit) is a half file: it goes, and
  // the failed write, with the system's reason, is the error of the call, in place of
  // whatever the listing met after it. A listing that ends in the error of a damaged file is
  // whole and stays.
  if (!dump.HasError()) dump.Flush();
  // Empty as long as nothing went wrong with the listing. Each later step runs only while it is
  // empty, so the first failure is the one reported.
  QLString sWhy;
  if (dump.HasError()) {
    QLError error;
    dump.GetError(&error, false);
    sWhy = error.GetMessage().IsBlank() ? error.GetErrorText(false, 0) : error.GetMessage();
  }
  if (sWhy.IsEmpty() && !bListed && psPartial) {
    // The listing of a file that could not be read whole: shown, never put in place.
    std::string text;
    std::FILE* pFile = dump.GetFilePointer();
    // Between writing and reading the same stream, C requires a flush or a seek; the seek also
    // goes back to the start of the listing.
    if (pFile && std::fflush(pFile) == 0 && std::fseek(pFile, 0, SEEK_SET) == 0) {
      char aBuf[1 << 16];
      size_t n;
      while ((n = std::fread(aBuf, 1, sizeof aBuf, pFile)) > 0) text.append(aBuf, n);
    }
    dump.Close();
    ::unlink(~sWriteName);
    *psPartial = QLString(text.c_str());
    // DumpBlocks has recorded the reason already. The older listing stays, and *piListing stays
    // -1.
    return false;
  }
  // The listing's own descriptor, kept across the close for its sync, its checks and the copy.
  std::FILE* pWritten = dump.GetFilePointer();
  // The duplicate outlives the Close below. It is numbered 3 or higher, so it cannot land on a
  // standard stream that happens to be closed, and it is not passed on to started programs.
  const int fd = pWritten ? ::fcntl(::fileno(pWritten), F_DUPFD_CLOEXEC, 3) : -1;
  // Kept because the Close in between may change errno.
  const int iDupErrno = errno;
  dump.Close();
  // The close can be the first to report a lost write, for example on a network file system.
  if (sWhy.IsEmpty() && dump.CloseFailed())
    sWhy = QLString::Formatted("Error writing file %s : %s", ~sWriteName, std::strerror(errno));
  if (sWhy.IsEmpty() && fd < 0)
    sWhy = QLString::Formatted("Error putting %s in place of %s : %s", ~sWriteName, ~sDumpName,
                               std::strerror(iDupErrno));
  if (sWhy.IsEmpty()) {
    const char* pszStep = "";
    if (const int e = put_listing_in_place(fd, ~sWriteName, ~sDumpName, &pszStep))
      sWhy = QLString::Formatted("Error putting %s in place of %s : when %s : %s", ~sWriteName, ~sDumpName, pszStep,
                                 e == kNotTheListing ? kNotTheListingText : std::strerror(e));
  }
  if (sWhy.IsEmpty()) {
    // Where the listing in place was once opened again by its name to be read back.
    if (piListing) QLFaultPoint(QLFaultOp::Open, ~sDumpName);
    // The caller now owns the descriptor and must close it. Its offset stands where the writing
    // ended, so a reader has to go back to the start.
    if (piListing) *piListing = fd;
    else ::close(fd);
    // A false here comes with a complete listing in place and the parser's error about the damaged
    // file.
    return bListed;
  }
  if (fd >= 0) ::close(fd);
  // The half listing goes where it is still under its temporary name (a link or a FIFO put
  // there by another goes too: only the name).
  ::unlink(~sWriteName);
  // Errors met while listing give way to the failed write, which is the result of this call.
  ClearError();
  return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, sWhy);
}

// Walks the file with blocks of its own: each is created, parsed, listed and deleted in turn, and
// none enters the database, so the dump does not depend on ParseFile.
bool QLMParser::DumpBlocks(QLASCIIFile* pDump, bool bReadData) {
  QLASCIIFile& dump = *pDump;
  dump.WriteFormatted("QLM File Dump\n=============\n\nFile: \"%s\"\n", ~m_sFileName);
  if (m_sFileName.IsEmpty())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_NOT_FOUND, "QLM Parser: No file specified.");
  if (!OpenInput())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_OPEN,
                       QLString::Formatted("Error opening QLM file : %s", ~m_sFileName));
  if (!ReadHeader()) return ReportHeaderError();
  dump.WriteLineFormatted("File version: %d", m_iFormatVersion);
  dump.WriteLineFormatted("Binary: %d", m_bBinary ? 1 : 0);
  dump.WriteLineFormatted("Byte swap: %d", m_bSwapBytes ? 1 : 0);
  dump.WriteLineFormatted("Compressed File: %d", m_bCompressed ? 1 : 0);
  dump.WriteLine(QLString("------------------------------------------------------------------"));
  dump.WriteLine(QLString(""));
  int iType = QLM_UNKNOWN, iID = -1;
  bool bEOF = false;
  if (!ReadNextBlockHeader(&iType, &iID, &bEOF)) return false;
  if (bEOF) {
    dump.WriteLine(QLString("### No blocks!"));
    return RecordError(QLM_PARSER_LOC, QL_ERR_QLM_NO_BLOCKS, "");
  }
  while (!bEOF) {
    // Printed for failures only; a good block describes itself through GetInfoString. The capture
    // by reference gives the type and ID of the current round.
    auto block_line = [&]() {
      dump.WriteFormatted("\n**** Block: %d: %s, ID: %d\n", iType, QLMBlockTypeKeyword(iType), iID);
    };
    const int iMark = m_iFailures;
    QLMBlock* pBlock = CreateBlock(iType, iID);
    if (!pBlock) {
      block_line();
      dump.WriteLine(QLString("### Alloc error 1"));
      if (m_iFailures == iMark) RecordAllocError(QLM_PARSER_LOC);
      return false;
    }
    // The parser takes the error before the block is deleted. The false it returns is passed on as
    // the result of the dump.
    auto take_error = [&]() {
      TakeBlockError(pBlock, 0, "");
      delete pBlock;
      return false;
    };
    if (!pBlock->ParseBlock()) {
      block_line();
      dump.WriteLine(QLString("### Error parsing block"));
      return take_error();
    }
    QLMReadCursor cursor;
    // Saved behind the parsed block, where the next head is looked for; reading the data may leave
    // the reader elsewhere.
    SaveCursor(&cursor);
    if (bReadData && iType != QLM_INDEXEDFACESET) {
      if (!pBlock->ReadBlockData()) {
        block_line();
        dump.WriteLine(QLString("### Error reading block"));
        return take_error();
      }
    }
    // Needed whether or not data was read, as GetInfoString runs next and the walk goes on from
    // this position.
    if (!RestoreCursor(cursor)) return take_error();
    dump.WriteString(pBlock->GetInfoString());
    dump.WriteString(QLString("\n\n"));
    delete pBlock;
    bEOF = false;
    if (!ReadNextBlockHeader(&iType, &iID, &bEOF)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Text primitives of the reader

QLString QLMParser::ReadLine() {
  // Delivers once more the line that UnreadLine gave back. The line number is not raised, since
  // the line was counted at its first reading.
  if (m_bLineUnread) {
    m_bLineUnread = false;
    return m_sCurrentLine;
  }
  if (!m_pInText || !m_pszLineBuffer) return m_sCurrentLine;
  // A refusal is final for this opening: with the flag set, every further call returns an empty
  // line, so callers that stop on one cannot read on into a wrong file.
  auto refuse = [this](const QLString& sWhy) {
    m_bTextRefused = true;
    RecordError(QLM_PARSER_LOC, QL_ERR_QLM, sWhy);
    m_sCurrentLine = "";
    return m_sCurrentLine;
  };
  if (m_bTextRefused) {
    m_sCurrentLine = "";
    return m_sCurrentLine;
  }
  // Starts at 0 in each call, so the limit applies to one run of skipped lines and not to the
  // whole file.
  int iSkipped = 0;
  for (;;) {
    if (!m_pInText->ReadString(m_pszLineBuffer, kQlmparserReadLineBufferSize)) {
      // End of file and read error both return an empty line; only the error is recorded.
      if (m_pInText->HasError()) RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
      m_sCurrentLine = "";
      return m_sCurrentLine;
    }
    ++m_iLineNumber;
    const char c = m_pszLineBuffer[0];
    // A line read without a single character holds a NUL byte first: text has none.
    if (c == '\0')
      return refuse(QLString::Formatted("Line %d begins with a NUL byte: %s is no QLM text file",
                                        m_iLineNumber, ~m_sFileName));
    // A comment mark counts in the first column only; an indented '#' is content.
    bool bBlank = c == '#' || c == '!' || c == ';';
    if (!bBlank) {
      bBlank = true;
      for (const char* p = m_pszLineBuffer; *p && bBlank; ++p)
        bBlank = *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n';
    }
    if (bBlank) {
      // With a limit of 1000 the 1001st skipped line in a row is refused.
      if (++iSkipped > m_iSkipLimit)
        return refuse(QLString::Formatted("%d blank or comment lines in a row up to line %d: %s is no "
                                          "QLM file",
                                          iSkipped, m_iLineNumber, ~m_sFileName));
      continue;
    }
    m_sCurrentLine = m_pszLineBuffer;
    return m_sCurrentLine;
  }
}

bool QLMParser::GetFilePos(QLFilePos* pPosition) {
  if (!pPosition) return false;
  if (m_pInBin) {
    *pPosition = m_iInPos;
    return true;
  }
  if (m_pInText) return m_pInText->GetPosition(pPosition);
  return false;
}

// Returns 0 on success and 1 on failure, the reverse of the bool methods around it.
int QLMParser::SetFilePos(QLFilePos position) {
  if (m_pInText) {
    // A line given back belongs to the old position and must not be delivered at the new one.
    // RestoreCursor therefore sets the flag again after this call.
    m_bLineUnread = false;
    return m_pInText->SetPosition(position) ? 0 : 1;
  }
  // A position equal to the length is allowed: it is the end of the file, where the next read
  // reports EOF.
  if (!m_pInBin || position < 0 || position > m_iInLength) return 1;
  if (!m_pInBin->SetPosition(position)) return 1;
  m_iInPos = position;
  return 0;
}

bool QLMParser::SaveCursor(QLMReadCursor* pCursor) {
  if (!GetFilePos(&pCursor->position)) return false;
  // In a text file the position alone is not enough: it stands behind the last line read, which
  // may still be waiting to be delivered again.
  pCursor->bLineUnread = m_bLineUnread;
  pCursor->sLine = m_sCurrentLine;
  pCursor->iLineNumber = m_iLineNumber;
  return true;
}

bool QLMParser::RestoreCursor(const QLMReadCursor& cursor) {
  // First, because SetFilePos clears m_bLineUnread; the saved flag would be lost in the other
  // order.
  if (SetFilePos(cursor.position) != 0) return false;
  m_bLineUnread = cursor.bLineUnread;
  m_sCurrentLine = cursor.sLine;
  m_iLineNumber = cursor.iLineNumber;
  return true;
}

QLString QLMParser::GetPositionText() {
  if (m_bBinary) return QLString::Formatted("Filepos: %lld", static_cast<long long>(m_iInPos));
  return QLString::Formatted("\nLine: %d\nContents: %s", m_iLineNumber, ~m_sCurrentLine);
}

// ---------------------------------------------------------------------------------------------
// Binary primitives of the reader

bool QLMParser::ReadFromFile(void* pBuffer, int iNumBytes, bool* pEOF) {
  if (iNumBytes <= 0) return true;
  if (!m_pInBin) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
  if (m_iInLength - m_iInPos < iNumBytes) {
    // A clean end needs two things: no byte left at all, and a caller that asked for it. It
    // records no error. With 3 bytes left of a wanted 4, the file is cut off and that is an error.
    if (pEOF && m_iInPos == m_iInLength) {
      *pEOF = true;
      return false;
    }
    if (pEOF) *pEOF = false;
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "Read past the end of the file");
  }
  const int n = m_pInBin->Read(pBuffer, 1, iNumBytes);
  if (n != iNumBytes) {
    // Keeps m_iInPos in step with the file even after a short read.
    if (n > 0) m_iInPos += n;
    if (pEOF) *pEOF = false;
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
  }
  m_iInPos += iNumBytes;
  return true;
}

// Returns a pointer into m_section and moves on behind the bytes. The pointer holds until the
// section is cleared or refilled, so callers copy from it at once. Null means an error that is
// already recorded.
const unsigned char* QLMParser::TakeSectionBytes(QLint64 iNumBytes) {
  static const unsigned char kNothing = 0;
  if (!IsReadingDataSection()) {
    RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "No data section is open");
    return nullptr;
  }
  if (iNumBytes < 0 || iNumBytes > GetSectionBytesLeft()) {
    RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "Read past the end of the data section");
    return nullptr;
  }
  // An empty read gets a real address, so that null stays the sign of failure even where the
  // section has no memory.
  if (iNumBytes == 0) return &kNothing;
  const unsigned char* p = m_section.Data() + m_iDataBlockPos;
  m_iDataBlockPos += static_cast<int>(iNumBytes);
  m_iByteCount += static_cast<int>(iNumBytes);
  return p;
}

QLint64 QLMParser::GetSectionBytesLeft() const {
  if (!IsReadingDataSection()) return 0;
  return static_cast<QLint64>(m_section.Size()) - m_iDataBlockPos;
}

bool QLMParser::ReadValues4(void* pValues, int iNumValues) {
  if (iNumValues <= 0) return true;
  // Computed in 64 bits: 600 million values need 2.4 billion bytes, more than an int holds, and
  // are refused instead of wrapping round.
  const QLint64 iBytes = 4 * static_cast<QLint64>(iNumValues);
  if (iBytes > INT_MAX) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
  // The same call serves both sources: while a section is open its bytes come from memory,
  // otherwise from the file. TakeSectionBytes counts the bytes itself, the file branch has to do
  // so here.
  if (m_bInDataBlock) {
    const unsigned char* p = TakeSectionBytes(iBytes);
    if (!p) return false;
    std::memcpy(pValues, p, static_cast<size_t>(iBytes));
  } else {
    if (!ReadFromFile(pValues, static_cast<int>(iBytes), nullptr)) return false;
    m_iByteCount += static_cast<int>(iBytes);
  }
  if (m_bSwapBytes) QLSwapBytes(pValues, 4, iNumValues);
  return true;
}

// Returns 0 on failure, so callers compare m_iFailures to know. Inside a data section pEOF is not
// used, since running out of bytes there is always an error. Where the end is reached, *pEOF
// becomes true; a good read leaves it alone.
QLint QLMParser::ReadInt(bool* pEOF) {
  QLint iValue = 0;
  if (m_bInDataBlock) {
    if (!ReadValues4(&iValue, 1)) return 0;
    return iValue;
  }
  if (!ReadFromFile(&iValue, 4, pEOF)) return 0;
  m_iByteCount += 4;
  if (m_bSwapBytes) iValue = static_cast<QLint>(swap32(static_cast<QLuint>(iValue)));
  return iValue;
}

float QLMParser::ReadFloat(bool* pEOF) {
  // The bits travel as an integer, so the byte swap is done on the word before it is seen as a
  // float.
  const QLint iBits = ReadInt(pEOF);
  float f;
  std::memcpy(&f, &iBits, 4);
  return f;
}

bool QLMParser::ReadVector(QLVector* pVector) {
  float af[3];
  if (!ReadValues4(af, 3)) return false;
  // Without a target the 12 bytes are still consumed, so the values can be passed over.
  if (pVector) pVector->Set(af[0], af[1], af[2]);
  return true;
}

bool QLMParser::ReadInts(QLint* piValues, int iNumValues) { return ReadValues4(piValues, iNumValues); }
bool QLMParser::ReadFloats(float* pfValues, int iNumValues) {
  return ReadValues4(pfValues, iNumValues);
}

// Raw bytes, never swapped.
bool QLMParser::ReadBytes(void* pBuffer, int iNumBytes) {
  if (!pBuffer) return false;
  if (iNumBytes <= 0) return true;
  if (m_bInDataBlock) {
    const unsigned char* p = TakeSectionBytes(iNumBytes);
    if (!p) return false;
    std::memcpy(pBuffer, p, static_cast<size_t>(iNumBytes));
    return true;
  }
  if (!ReadFromFile(pBuffer, iNumBytes, nullptr)) return false;
  m_iByteCount += iNumBytes;
  return true;
}

// Copies the whole field, so the target needs QLM_NAME_FIELD bytes and gets no closing NUL if the
// name fills the field.
bool QLMParser::ReadName80(char* pszName) { return ReadBytes(pszName, QLM_NAME_FIELD); }

QLString QLMParser::ReadString(bool* pEOF) {
  char aField[QLM_NAME_FIELD];
  if (m_bInDataBlock) {
    if (!ReadBytes(aField, QLM_NAME_FIELD)) return QLString("");
  } else {
    if (!ReadFromFile(aField, QLM_NAME_FIELD, pEOF)) return QLString("");
    m_iByteCount += QLM_NAME_FIELD;
  }
  // Stops at the field's end as well, because a name of full length has no NUL behind it.
  int n = 0;
  while (n < QLM_NAME_FIELD && aField[n]) ++n;
  QLString s;
  s.SetText(aField, n);
  return s;
}

bool QLMParser::Skip(QLint64 iNumBytes) {
  // A negative count is ignored, so a damaged size cannot move the reader backwards.
  if (iNumBytes <= 0) return true;
  if (m_bInDataBlock) {
    if (!TakeSectionBytes(iNumBytes)) return false;
    m_iByteCount -= static_cast<int>(iNumBytes);  // a skip delivers nothing
    return true;
  }
  if (!m_pInBin || iNumBytes > GetBytesLeftInFile())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "Skip past the end of the file");
  if (!m_pInBin->SetPosition(m_iInPos + iNumBytes))
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
  m_iInPos += iNumBytes;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The data section of a block being read

bool QLMParser::PeekSectionSize(int iDataSize, QLint64 iClaimedBytes, QLint64* piSize) {
  *piSize = 0;
  // Tells how large a section will be once unpacked, and leaves the reader where it was. Text
  // files and negative sizes give false without a recorded error.
  if (!m_bBinary || iDataSize < 0) return false;
  if (!m_bCompressed) {
    *piSize = iDataSize;
    return true;
  }
  if (iDataSize == 0) return true;
  if (iDataSize < 4)
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ,
                       QLString::Formatted("A compressed data section of %d bytes cannot hold its "
                                           "length prefix",
                                           iDataSize));
  // Taken before the prefix is read; position and byte count are put back at the end, so that the
  // peek leaves no trace.
  const QLint64 iStart = m_iInPos;
  const int iSavedCount = m_iByteCount;
  const int iMark = m_iFailures;
  // A compressed file's section starts with a 4-byte prefix: the unpacked length, or -1 for bytes
  // stored as they are. With 104 bytes and prefix -1 the size is 100.
  const QLint iPrefix = ReadInt();
  bool bOk = m_iFailures == iMark;
  if (bOk && iPrefix == -1) {
    *piSize = iDataSize - 4;
  } else if (bOk && (iPrefix < -1 || iPrefix > QLM_MAX_SECTION_BYTES)) {
    bOk = RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ,
                      QLString::Formatted("Illegal length prefix %d of a compressed data section",
                                          iPrefix));
  } else if (bOk) {
    *piSize = iPrefix;
    // The prefix alone is only a statement. If the caller claims more bytes than the stream itself
    // has, say 5000 from a stream of 100, the stream is unpacked once, counting only, before the
    // size is believed.
    if (iClaimedBytes > iDataSize - 4) {
      const int iStreamLen = iDataSize - 4;
      bOk = m_compressed.SetSize(iStreamLen, false) &&
            ReadFromFile(m_compressed.Data(), iStreamLen, nullptr);
      if (bOk && !inflate_exactly(reinterpret_cast<const char*>(m_compressed.Data()),
                                  static_cast<QLuint>(iStreamLen), iPrefix, nullptr))
        bOk = RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ,
                          QLString::Formatted("The compressed data section does not unpack to "
                                              "the %d bytes that its prefix states",
                                              iPrefix));
      m_compressed.Clear();
      // A failed SetSize has recorded nothing yet, unlike the other failures above.
      if (!bOk && m_iFailures == iMark)
        RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, kSectionReadError);
    }
  }
  m_iByteCount = iSavedCount;
  // Runs after a failure too, so the caller finds the reader at the start of the section either
  // way.
  if (SetFilePos(iStart) != 0) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, "");
  return bOk;
}

// Loads a whole section into memory and switches the read primitives over to it until
// EndReadDataSection. *piDataSize is the unpacked length. Sections do not nest.
bool QLMParser::ReadDataSection(int iDataSize, int* piDataSize) {
  if (piDataSize) *piDataSize = 0;
  if (!m_bBinary) return true;
  if (!QLCHECK(!m_bInDataBlock && iDataSize != -1))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA, "A data section is open already");
  // An empty section succeeds without being opened, so the primitives go on reading the file and
  // there is nothing to end.
  if (iDataSize <= 0) return true;
  // Every failure below is the block's own read error, not the primitive's.
  const bool bHadError = HasError();
  auto fail = [&]() {
    m_section.Clear();
    // The primitive's own error is dropped so that the section's text takes its place, but an
    // error from before this call is not thrown away.
    if (!bHadError) ClearError();
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, kSectionReadError);
  };
  // Checked before any memory is asked for, so a damaged size cannot cause an allocation larger
  // than the file.
  if (iDataSize > GetBytesLeftInFile()) return fail();
  int n = 0;
  if (!m_bCompressed) {
    if (!m_section.SetSize(iDataSize, false)) return RecordAllocError(QLM_PARSER_LOC);
    if (!ReadFromFile(m_section.Data(), iDataSize, nullptr)) return fail();
    n = iDataSize;
  } else {
    if (iDataSize < 4) return fail();
    const int iMark = m_iFailures;
    const QLint iPrefix = ReadInt();
    if (m_iFailures != iMark) return fail();
    const int iStreamLen = iDataSize - 4;
    // Stored as it is: the 4 bytes of the prefix come off, and 0 bytes may remain, in which case
    // an empty section is opened.
    if (iPrefix == -1) {
      n = iStreamLen;
      if (!m_section.SetSize(n, false)) return RecordAllocError(QLM_PARSER_LOC);
      if (n > 0 && !ReadFromFile(m_section.Data(), n, nullptr)) return fail();
    } else {
      if (iPrefix < -1 || iPrefix > QLM_MAX_SECTION_BYTES || iStreamLen <= 0) return fail();
      // The stream is read into the other buffer and unpacked into the section.
      if (!m_compressed.SetSize(iStreamLen, false)) return RecordAllocError(QLM_PARSER_LOC);
      if (!ReadFromFile(m_compressed.Data(), iStreamLen, nullptr)) return fail();
      // The stream must unpack to exactly the length of its prefix: a shorter one is damage.
      const bool bUnpacked = inflate_exactly(reinterpret_cast<const char*>(m_compressed.Data()),
                                             static_cast<QLuint>(iStreamLen), iPrefix, &m_section);
      // The packed bytes are needed no longer, so both copies are not held while the block is
      // read.
      m_compressed.Clear();
      if (!bUnpacked) return fail();
      n = iPrefix;
    }
  }
  if (piDataSize) *piDataSize = n;
  // Set last: until here ReadInt and ReadFromFile had to read the file, and from now on the
  // primitives read the section.
  m_bInDataBlock = true;
  m_bReadingDataBlock = 1;
  m_iDataBlockPos = 0;
  return true;
}

// Loads the bytes exactly as they stand in the file, with no prefix read and nothing unpacked even
// if the file is compressed. Unlike ReadDataSection it also opens a section of 0 bytes, so it has
// to be ended.
bool QLMParser::ReadStoredSection(int iDataSize) {
  if (!m_bBinary) return true;
  if (!QLCHECK(!m_bInDataBlock && iDataSize >= 0))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA, "A data section is open already");
  if (iDataSize > GetBytesLeftInFile()) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, kSectionReadError);
  if (!m_section.SetSize(iDataSize, false)) return RecordAllocError(QLM_PARSER_LOC);
  if (iDataSize > 0 && !ReadFromFile(m_section.Data(), iDataSize, nullptr)) {
    m_section.Clear();
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_READ, kSectionReadError);
  }
  m_bInDataBlock = true;
  m_bReadingDataBlock = 1;
  m_iDataBlockPos = 0;
  return true;
}

void QLMParser::EndReadDataSection() {
  // Text files never open a section, so block code can call this for either kind.
  if (!m_bBinary) return;
  QLASSERT(m_bInDataBlock && m_bReadingDataBlock == 1);
  // The primitives read the file again. Its position is already behind the section, because the
  // section was loaded whole, even if the block used only part of it.
  m_bInDataBlock = false;
  m_section.Clear();
  m_iDataBlockPos = 0;
  // Any value but 1 marks the section as ended for the assertion above.
  m_bReadingDataBlock = 255;
}
