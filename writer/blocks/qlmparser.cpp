// QLMParser: life cycle, the write side (creating, appending, the header, the text and binary
// primitives, the data-section protocol), the block database's forwarding operations, the
// message sinks and the version record.
#include "writer/blocks/qlmparser.h"

#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <new>

#include "writer/blocks/qlmblock.h"
#include "writer/blocks/qlmblockdb.h"
#include "writer/blocks/qlmstringblocks.h"
#include "writer/foundation/qldebug.h"
#include "writer/geometry/qlcompress.h"

// Expanded where the error is reported, so __LINE__ gives that line.
#define QLM_PARSER_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMParser", "N/A", __LINE__)

namespace {
constexpr int kLineBufferSize = 8192;
}  // namespace

QLMParser::QLMParser(QLint64 lUserData, const QLString& sFileName)
    : QLErrorBase(false),
      m_lUserData(0),
      m_pInBin(nullptr),
      m_pInText(nullptr),
      m_pOutBin(nullptr),
      m_pOutText(nullptr),
      m_iInPos(0),
      m_iInLength(0),
      m_bBinary(false),
      m_bUnicode(false),
      m_bSwapBytes(false),
      m_iByteCount(0),
      m_pBlockDB(new (std::nothrow) QLMBlockDB()),
      m_iLineNumber(0),
      m_bLineUnread(false),
      m_bFileParsed(false),
      m_iFormatVersion(0),
      m_bReaderFlag(true),
      m_bHeldCompressed(false),
      m_bStreaming(false),
      m_iStaged(0),
      m_iStreamSize(0),
      m_iStreamPos(0),
      m_bInDataBlock(false),
      m_iDataBlockPos(0),
      m_iDataBlockPrefix(-1),
      m_bReadingDataBlock(255),
      m_bCompressed(false),
      m_pMessageHook(nullptr),
      m_pMessageContext(nullptr),
      m_pszLineBuffer(new (std::nothrow) char[kLineBufferSize]),
      m_iFailures(0),
      m_iSkipLimit(0),
      m_bTextRefused(false) {
  SetClassName("QLMParser");
  // Reset blanks m_sFileName, so the file name can be assigned only after it.
  Reset();
  m_lUserData = lUserData;
  m_sFileName = sFileName;
}

QLMParser::~QLMParser() {
  // Empties the block database and closes the files before the objects behind them are deleted.
  Reset();
  delete m_pBlockDB;
  delete[] m_pszLineBuffer;
}

// Returns the parser to the state of a fresh one without a file. The result of closing the output
// is dropped here, so a caller that must know whether the last bytes arrived has to call CloseFile
// first.
void QLMParser::Reset() {
  if (m_pBlockDB) m_pBlockDB->RemoveAllBlocks();
  CloseInput();
  CloseOutput();
  m_sFileName = "";
  m_bFileParsed = false;
  m_bLineUnread = false;
  m_bBinary = false;
  m_bSwapBytes = false;
  m_bCompressed = false;
  m_bInDataBlock = false;
  m_iLineNumber = 0;
  m_iByteCount = 0;
  m_iDataBlockPos = 0;
  m_bReaderFlag = true;
  // 255 means that no data section is open, and 0 that one is being written or held for writing.
  // The section methods below test this value before they change anything.
  m_bReadingDataBlock = 255;
  m_bHeldCompressed = false;
  m_bStreaming = false;
  m_iStaged = 0;
  m_iStreamSize = m_iStreamPos = 0;
  m_section.Release();
  m_compressed.Release();
  m_staging.Release();
}

// Sets the used size and allocates only when the capacity is too small, so a shrunken buffer keeps
// its room for later. Grown bytes are not initialised, and without bKeep a new allocation starts
// without the old content. If the allocation fails, the old content is gone as well.
bool QLMSectionBuffer::SetSize(QLint64 iSize, bool bKeep) {
  if (iSize < 0 || iSize > 0x7fffffff) return false;
  if (iSize > m_iCapacity) {
    unsigned char* pNew = new (std::nothrow) unsigned char[static_cast<size_t>(iSize)];
    if (!pNew) {
      Release();
      return false;
    }
    if (bKeep && m_iSize > 0) std::memcpy(pNew, m_p, static_cast<size_t>(m_iSize));
    delete[] m_p;
    m_p = pNew;
    m_iCapacity = static_cast<int>(iSize);
  }
  m_iSize = static_cast<int>(iSize);
  return true;
}

void QLMSectionBuffer::Release() {
  delete[] m_p;
  m_p = nullptr;
  m_iSize = m_iCapacity = 0;
}

// Compresses into pStream with up to two output sizes: first about 1.1 times the input, then four
// times, because some data grows when compressed. For 1000 bytes the tries have room for 1100 and
// 4000. The flag pbNoMemory lets the caller tell a lack of memory from other failures.
bool QLMPackSection(const unsigned char* pSource, int iSize, QLMSectionBuffer* pStream, bool* pbNoMemory) {
  *pbNoMemory = false;
  QLint64 iCapacity = static_cast<QLint64>(static_cast<float>(iSize) * 1.1f);
  for (int iTry = 0; iTry < 2; ++iTry) {
    if (!pStream->SetSize(iCapacity, false)) {
      *pbNoMemory = true;
      return false;
    }
    QLuint uiLen = static_cast<QLuint>(iCapacity);
    bool bDidNotFit = false;
    if (QLCompressData(reinterpret_cast<char*>(pStream->Data()), &uiLen, reinterpret_cast<const char*>(pSource),
                       static_cast<QLuint>(iSize), &bDidNotFit, pbNoMemory)) {
      // uiLen now holds the length actually produced; the buffer's used size is cut to it without
      // a new allocation.
      pStream->SetSize(uiLen, true);
      return true;
    }
    // The compressor's own working memory refused is a want of memory, as the stream's is.
    if (*pbNoMemory || !bDidNotFit || iTry == 1) break;
    iCapacity = 4 * static_cast<QLint64>(iSize);
    // An int-sized buffer cannot hold more, so the second try is capped at this size.
    if (iCapacity > 0x7fffffffLL) iCapacity = 0x7fffffffLL;
  }
  return false;
}

// Counts the failure and keeps the first error, because later ones are often just its
// consequences. It returns false so that callers can report and leave in one statement.
bool QLMParser::RecordError(const QLString& sLocation, QLint iCode, const QLString& sMessage) {
  // Saved first, since the calls below may change errno.
  const int iErrno = errno;
  ++m_iFailures;
  // The first system reason is kept as well. It is noted for memory and file errors; other codes
  // leave it at 0.
  if (m_iSystemError == 0) {
    if (iCode == QL_ERR_ALLOC)
      m_iSystemError = ENOMEM;
    else if (iCode == QL_ERR_FILE_WRITE || iCode == QL_ERR_FILE_IO || iCode == QL_ERR_FILE_OPEN)
      m_iSystemError = iErrno;
  }
  if (!HasError()) SetError(sLocation, iCode, sMessage);
  return false;
}

// Makes the error of a block the parser's own, replacing what the parser held. A block that is
// null or has no error gives a plain parser error instead, with QL_ERR_QLM when iCode is 0.
bool QLMParser::TakeBlockError(QLMBlock* pBlock, QLint iCode, const QLString& sMessage) {
  ++m_iFailures;
  if (!pBlock || !pBlock->HasError())
    return RecordError(QLM_PARSER_LOC, iCode ? iCode : QL_ERR_QLM, sMessage);
  ClearError();
  if (iCode) return SetErrorFrom(QLM_PARSER_LOC, pBlock, iCode, sMessage);
  return SetErrorFrom(QLM_PARSER_LOC, pBlock, sMessage);
}

bool QLMParser::RecordAllocError(const QLString& sLocation) {
  return RecordError(sLocation, QL_ERR_ALLOC, QLString(""));
}

void QLMParser::CloseInput() {
  if (m_pInBin) m_pInBin->Close();
  if (m_pInText) m_pInText->Close();
  delete m_pInBin;
  delete m_pInText;
  m_pInBin = nullptr;
  m_pInText = nullptr;
  m_iInPos = 0;
  m_iInLength = 0;
}

// Returns a second descriptor of the open output file, which the caller must close, or -1 with
// errno set. It shares the file position with the original, and nothing is flushed here, so bytes
// still buffered in the stream are not yet visible through it.
int QLMParser::DuplicateOutputDescriptor() const {
  QLFile* pFile = m_pOutBin ? static_cast<QLFile*>(m_pOutBin) : static_cast<QLFile*>(m_pOutText);
  std::FILE* pStream = pFile ? pFile->GetFilePointer() : nullptr;
  if (!pStream) {
    errno = EBADF;
    return -1;
  }
  // The lower bound 3 keeps the copy off the standard input, output and error numbers.
  return ::fcntl(::fileno(pStream), F_DUPFD_CLOEXEC, 3);
}

bool QLMParser::CloseOutput() {
  bool bOk = true;
  if (m_pOutBin) {
    // Closed explicitly before the delete, because the last buffered bytes may fail at this point
    // and CloseFailed can be asked only while the object exists.
    m_pOutBin->Close();
    bOk = !m_pOutBin->CloseFailed();
  }
  if (m_pOutText) {
    m_pOutText->Close();
    bOk = bOk && !m_pOutText->CloseFailed();
  }
  delete m_pOutBin;
  delete m_pOutText;
  m_pOutBin = nullptr;
  m_pOutText = nullptr;
  return bOk;
}

// ---------------------------------------------------------------------------------------------
// Creating, appending, closing

bool QLMParser::CreateFile(bool bBinary, bool bCompressed) {
  if (m_sOutputFileName.IsBlank()) return RecordError(QLM_PARSER_LOC, QL_ERR_NO_FILENAME, "");
  m_bBinary = bBinary;
  // Compression exists for binary files only, so the request is ignored for text.
  m_bCompressed = bBinary && bCompressed;
  CloseOutput();
  bool bOpen;
  // Copied out of the file object, which CloseOutput deletes before the message is made.
  int iOpenErrno = 0;
  const QLuint uiMode = QL_FILE_WRITE | (m_bOutputNew ? QL_FILE_NEW : 0u);
  if (bBinary) {
    m_pOutBin = new (std::nothrow) QLBinaryFile(m_sOutputFileName, uiMode, false);
    if (!m_pOutBin) return RecordAllocError(QLM_PARSER_LOC);
    bOpen = m_pOutBin->Open();
    iOpenErrno = m_pOutBin->GetOpenErrno();
  } else {
    m_pOutText = new (std::nothrow) QLASCIIFile(m_sOutputFileName, uiMode);
    if (!m_pOutText) return RecordAllocError(QLM_PARSER_LOC);
    bOpen = m_pOutText->Open();
    iOpenErrno = m_pOutText->GetOpenErrno();
  }
  if (!bOpen) {
    CloseOutput();
    if (m_bOutputNew && iOpenErrno != 0) {
      RecordError(QLM_PARSER_LOC, QL_ERR_FILE_CREATE,
                  QLString::Formatted("Error creating QLM file: %s (mode: %s): %s", ~m_sOutputFileName,
                                      bBinary ? "wb" : "w", std::strerror(iOpenErrno)));
      // The caller's errno is the system's reason of the create, whatever the record used.
      errno = iOpenErrno;
      return false;
    }
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_CREATE,
                       QLString::Formatted("Error creating QLM file: %s (mode: %s)",
                                           ~m_sOutputFileName, bBinary ? "wb" : "w"));
  }
  return WriteHeader();
}

bool QLMParser::WriteHeader() {
  // The single writes report through the failure count, so comparing it at the end covers all of
  // them without testing each result.
  const int iMark = m_iFailures;
  if (m_bBinary) {
    WriteInt(QLM_MAGIC_1);
    WriteInt(QLM_MAGIC_2);
    WriteInt(QLM_MAGIC_3);
    if (m_bCompressed) {
      WriteInt(QLM_FORMAT_COMPRESSED);
      WriteCompressionHeader();
    } else {
      WriteInt(QLM_FORMAT_UNCOMPRESSED);
    }
  } else {
    WriteLineFormatted("*QLM-%d.00", QLM_ASCII_FORMAT_VERSION);
    WriteLine(QLString(""));
  }
  return m_iFailures == iMark;
}

bool QLMParser::WriteCompressionHeader() {
  // The size in bytes of the value that follows.
  WriteInt(4);
  WriteInt(m_bCompressed ? 1 : 0);
  return true;
}

// Opens an existing file for more blocks. Its header is read first, since the choice between
// binary and text output below rests on m_bBinary; no new header is written.
bool QLMParser::AppendFile(const QLString& sFileName) {
  if (sFileName.IsEmpty())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_NOT_FOUND, "QLM Parser: No file specified.");
  m_sFileName = sFileName;
  m_iLineNumber = 0;
  if (!OpenInput())
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_OPEN,
                       QLString::Formatted("Append: File not found: %s", ~sFileName));
  if (!ReadHeader()) {
    CloseInput();
    return AddErrorMessage(QLM_PARSER_LOC, "QLM File : \"%s\"has an error in the header.",
                           ~sFileName);
  }
  // The input is closed before the same file is opened again for output.
  CloseInput();
  // Blocks are written in this machine's order: a file of the other order cannot take them.
  if (m_bSwapBytes)
    return RecordError(QLM_PARSER_LOC, QL_ERR_UNSUPPORTED_FORMAT,
                       QLString::Formatted("Append: File written in the other byte order: %s",
                                           ~sFileName));
  CloseOutput();
  bool bOpen;
  if (m_bBinary) {
    m_pOutBin = new (std::nothrow) QLBinaryFile(sFileName, QL_FILE_APPEND, false);
    bOpen = m_pOutBin && m_pOutBin->Open();
  } else {
    m_pOutText = new (std::nothrow) QLASCIIFile(sFileName, QL_FILE_APPEND | QL_FILE_READ);
    bOpen = m_pOutText && m_pOutText->Open();
  }
  if (!bOpen) {
    CloseOutput();
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_OPEN, "");
  }
  return true;
}

bool QLMParser::CloseFile() {
  if (!HasOutputFile()) return false;
  const bool bOk = CheckOutput();
  // CloseOutput stands first in the condition so that the file is closed even when the check
  // failed. The test of bOk keeps one failure from being reported twice, as CheckOutput has
  // already recorded its own.
  if (!CloseOutput() && bOk)
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE,
                       QLString::Formatted("Error closing QLM file: %s", ~m_sOutputFileName));
  return bOk;
}

bool QLMParser::CheckOutput() {
  bool bOk = true;
  // Flushing pushes out buffered bytes, so a full disk shows here and not only at the close.
  if (m_pOutBin) bOk = m_pOutBin->Flush() && !m_pOutBin->HasError();
  if (m_pOutText) bOk = m_pOutText->Flush() && !m_pOutText->HasError();
  if (!HasOutputFile()) bOk = false;
  if (!bOk) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Text primitives

bool QLMParser::WriteTextBytes(const char* pText, int iLength) {
  // Without a text output this returns false and records no error, unlike WriteToFile.
  if (!m_pOutText) return false;
  if (iLength <= 0) return true;
  // Items of one byte each, so the returned count is a byte count and anything less is a short
  // write.
  if (m_pOutText->Write(pText, 1, iLength) != iLength)
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  return true;
}

bool QLMParser::WriteLine(const QLString& sLine) {
  if (!m_pOutText) return false;
  const int iLength = sLine.Length();
  if (iLength > 0 && !WriteTextBytes(~sLine, iLength)) return false;
  return WriteTextBytes("\n", 1);
}

bool QLMParser::WriteText(const QLString& sText) {
  if (!m_pOutText) return false;
  return WriteTextBytes(~sText, sText.Length());
}

namespace {
// Formats into a buffer of the stack, or of the heap for a longer text; the length, -1 when
// the format is refused. bNewLine appends a line end.
int format_line(char* szStack, int iStackSize, char** ppHeap, bool bNewLine, const char* pszFormat,
                va_list args) {
  *ppHeap = nullptr;
  va_list copy;
  // The first vsnprintf uses up args, so the second pass over a long text needs its own copy.
  va_copy(copy, args);
  int n = std::vsnprintf(szStack, static_cast<size_t>(iStackSize), pszFormat, args);
  if (n < 0) {
    va_end(copy);
    return -1;
  }
  char* p = szStack;
  // Room for a line end and a terminator besides the text. With 512 bytes a text of 510 characters
  // still fits, while 511 goes to the heap.
  if (n + 2 > iStackSize) {
    *ppHeap = new (std::nothrow) char[static_cast<size_t>(n) + 2];
    if (!*ppHeap) {
      va_end(copy);
      return -1;
    }
    std::vsnprintf(*ppHeap, static_cast<size_t>(n) + 1, pszFormat, copy);
    p = *ppHeap;
  }
  va_end(copy);
  // Overwrites the terminator, so the result has to be used with its returned length and not as a
  // C string.
  if (bNewLine) p[n++] = '\n';
  return n;
}
}  // namespace

bool QLMParser::WriteLineFormatted(const char* pszFormat, ...) {
  if (!m_pOutText) return false;
  char szBuf[512];
  char* pHeap;
  va_list args;
  va_start(args, pszFormat);
  const int n = format_line(szBuf, sizeof(szBuf), &pHeap, true, pszFormat, args);
  va_end(args);
  if (n < 0) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  const bool bOk = WriteTextBytes(pHeap ? pHeap : szBuf, n);
  // Null for a text that fitted the stack buffer, and deleting null does nothing.
  delete[] pHeap;
  return bOk;
}

bool QLMParser::WriteTextFormatted(const char* pszFormat, ...) {
  if (!m_pOutText) return false;
  char szBuf[512];
  char* pHeap;
  va_list args;
  va_start(args, pszFormat);
  const int n = format_line(szBuf, sizeof(szBuf), &pHeap, false, pszFormat, args);
  va_end(args);
  if (n < 0) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  const bool bOk = WriteTextBytes(pHeap ? pHeap : szBuf, n);
  delete[] pHeap;
  return bOk;
}

// ---------------------------------------------------------------------------------------------
// Binary primitives

bool QLMParser::WriteToFile(const void* pData, int iNumBytes) {
  if (!m_pOutBin) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  if (iNumBytes <= 0) return true;
  if (m_pOutBin->Write(pData, 1, iNumBytes) != iNumBytes)
    return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  return true;
}

bool QLMParser::FlushStaged() {
  const int n = m_iStaged;
  // Cleared before the write, so that bytes whose write failed are not sent a second time.
  m_iStaged = 0;
  return WriteToFile(m_staging.Data(), n);
}

// The one entrance for binary values, with three destinations: the staging buffer while a section
// is streamed, the section buffer while one is collected, and otherwise the file itself. Block
// code therefore calls the same write methods for its record and its data.
bool QLMParser::WriteBytes(const void* pData, int iNumBytes) {
  if (iNumBytes <= 0) return true;
  if (!pData) return false;
  if (m_bStreaming) {
    // Tested against the announced size, so a surplus is refused before it reaches the file: in a
    // section of 16 bytes with 12 written, a piece of 8 fails.
    if (!QLCHECK(iNumBytes <= m_iStreamSize - m_iStreamPos))
      return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE,
                         "A block wrote more than its data section holds");
    m_iStreamPos += iNumBytes;
    // A large piece goes from the caller's memory; a small one joins the staged bytes.
    if (iNumBytes >= kStreamChunk) return FlushStaged() && WriteToFile(pData, iNumBytes);
    // After the flush the piece fits: it is smaller than a chunk and within the rest of the
    // section, and the staging buffer holds at least the lesser of the two.
    if (iNumBytes > m_staging.Size() - m_iStaged && !FlushStaged()) return false;
    std::memcpy(m_staging.Data() + m_iStaged, pData, static_cast<size_t>(iNumBytes));
    m_iStaged += iNumBytes;
    return true;
  }
  if (m_bInDataBlock && m_bReadingDataBlock == 0) {
    if (!QLCHECK(iNumBytes <= m_section.Size() - m_iDataBlockPos))
      return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE,
                         "A block wrote more than its data section holds");
    std::memcpy(m_section.Data() + m_iDataBlockPos, pData,
                static_cast<size_t>(iNumBytes));
    m_iDataBlockPos += iNumBytes;
    return true;
  }
  return WriteToFile(pData, iNumBytes);
}

// Hands out space in the open section to be filled directly, which saves a copy. The bytes count
// as written at once, so the caller must fill them all before the next write, which may flush the
// buffer or reuse its space. Null means failure.
unsigned char* QLMParser::ReserveSectionBytes(QLint64 iNumBytes) {
  static unsigned char kNothing = 0;
  if (m_bStreaming) {
    if (!QLCHECK(iNumBytes >= 0 && iNumBytes <= m_iStreamSize - m_iStreamPos)) {
      RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "A block wrote more than its data section holds");
      return nullptr;
    }
    // A valid address for an empty request, so that null stays the sign of a failure.
    if (iNumBytes == 0) return &kNothing;
    if (iNumBytes > m_staging.Size() - m_iStaged) {
      // The flush has to come before the widening below, which does not keep the buffer's content.
      if (!FlushStaged()) return nullptr;
      // A piece larger than the chunk widens the staging buffer, which keeps that room.
      if (iNumBytes > m_staging.Size() && !m_staging.SetSize(iNumBytes, false)) {
        RecordAllocError(QLM_PARSER_LOC);
        return nullptr;
      }
    }
    unsigned char* p = m_staging.Data() + m_iStaged;
    m_iStaged += static_cast<int>(iNumBytes);
    m_iStreamPos += iNumBytes;
    return p;
  }
  if (!QLCHECK(m_bInDataBlock && m_bReadingDataBlock == 0 && iNumBytes >= 0 &&
               iNumBytes <= m_section.Size() - m_iDataBlockPos)) {
    RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "A block wrote more than its data section holds");
    return nullptr;
  }
  if (iNumBytes == 0) return &kNothing;
  unsigned char* p = m_section.Data() + m_iDataBlockPos;
  m_iDataBlockPos += static_cast<int>(iNumBytes);
  return p;
}

// Values go out in the byte order of this machine, which is why AppendFile refuses a file in the
// other order.
bool QLMParser::WriteInt(QLint iValue) { return WriteBytes(&iValue, 4); }
bool QLMParser::WriteFloat(float fValue) { return WriteBytes(&fValue, 4); }

bool QLMParser::WriteVector(const QLVector& v) {
  return WriteFloat(v.x) && WriteFloat(v.y) && WriteFloat(v.z);
}

bool QLMParser::WriteInts(const QLint* piValues, int iNumValues) {
  if (iNumValues <= 0) return true;
  // The byte count must fit an int: 536870911 values give 2147483644 bytes and pass, one more
  // gives 2147483648 and is refused.
  if (static_cast<QLint64>(iNumValues) * 4 > 0x7fffffff) return false;
  return WriteBytes(piValues, iNumValues * 4);
}

bool QLMParser::WriteFloats(const float* pfValues, int iNumValues) {
  if (iNumValues <= 0) return true;
  if (static_cast<QLint64>(iNumValues) * 4 > 0x7fffffff) return false;
  return WriteBytes(pfValues, iNumValues * 4);
}

bool QLMParser::WriteString(const QLString& sText) {
  char aField[QLM_NAME_FIELD];
  std::memset(aField, 0, sizeof(aField));
  // A text as long as the field or longer fills it completely, with no terminating zero.
  // WriteName80 gives up one character to keep the terminator.
  const int n = sText.Length() < QLM_NAME_FIELD ? sText.Length() : QLM_NAME_FIELD;
  if (n > 0) std::memcpy(aField, ~sText, static_cast<size_t>(n));
  return WriteBytes(aField, QLM_NAME_FIELD);
}

bool QLMParser::WriteName80(const QLString& sName) {
  char aField[QLM_NAME_FIELD];
  std::memset(aField, 0, sizeof(aField));
  const int n = sName.Length() < QLM_NAME_FIELD - 1 ? sName.Length() : QLM_NAME_FIELD - 1;
  if (n > 0) std::memcpy(aField, ~sName, static_cast<size_t>(n));
  return WriteBytes(aField, QLM_NAME_FIELD);
}

// ---------------------------------------------------------------------------------------------
// The data section of a block being written

bool QLMParser::BeginDataSection(int iDataSize) {
  // Text files have no data sections, so callers need not tell the forms apart.
  if (!m_bBinary) return true;
  if (!QLCHECK(!m_bInDataBlock && m_bReadingDataBlock == 255 && iDataSize >= 0))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA,
                       "A data section was begun while another is open");
  m_bInDataBlock = true;
  m_bReadingDataBlock = 0;
  m_iDataBlockPos = 0;
  m_bHeldCompressed = false;
  // The buffer gets exactly the announced size, which EndDataSection compares with the bytes
  // written.
  if (!m_section.SetSize(iDataSize, false)) {
    m_bInDataBlock = false;
    m_bReadingDataBlock = 255;
    return RecordAllocError(QLM_PARSER_LOC);
  }
  return true;
}

// Closes the section for writing and gives the number of bytes it will take in the file, but keeps
// it in memory. The caller can then write a record with that length, and FlushBlockBuffer sends
// the section after it.
bool QLMParser::EndDataSection(int* piWrittenDataSize) {
  QLASSERT(piWrittenDataSize);
  if (!m_bBinary || !piWrittenDataSize) return false;
  if (!QLCHECK(m_bInDataBlock && m_bReadingDataBlock == 0))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA, "No data section is open");
  // From here WriteBytes goes straight to the file, while m_bReadingDataBlock stays 0 to mark the
  // section as held. That is how the record gets ahead of its data.
  m_bInDataBlock = false;
  const int c = m_section.Size();
  const int iWritten = m_iDataBlockPos;
  m_iDataBlockPos = 0;
  // A section whose announced size differs from what was written would carry undefined bytes.
  if (!QLCHECK(iWritten == c)) {
    m_section.Clear();
    m_bReadingDataBlock = 255;
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA,
                       QLString::Formatted("A block wrote %d of the %d bytes of its data section",
                                           iWritten, c));
  }
  const QLMPackedSection* pOffered = m_pOffered;
  // An offered stream serves one section only.
  m_pOffered = nullptr;
  if (!m_bCompressed) {
    *piWrittenDataSize = c;
    return true;
  }
  if (c <= QLM_STORED_SECTION_LIMIT) {
    // A small section is stored as it is, with the prefix -1 to say so. The 4 bytes added to the
    // length are the prefix.
    m_iDataBlockPrefix = -1;
    *piWrittenDataSize = c + 4;
    return true;
  }
  // A stream packed beforehand is used only when its source matches this section byte for byte;
  // otherwise the section is compressed here.
  const bool bAhead = pOffered && pOffered->bPacked && pOffered->raw.Size() == c &&
                      std::memcmp(pOffered->raw.Data(), m_section.Data(), static_cast<size_t>(c)) == 0;
  bool bPacked = false, bNoMemory = false;
  if (bAhead) {
    const int n = pOffered->stream.Size();
    bPacked = m_compressed.SetSize(n, false);
    bNoMemory = !bPacked;
    if (bPacked) std::memcpy(m_compressed.Data(), pOffered->stream.Data(), static_cast<size_t>(n));
  } else {
    bPacked = QLMPackSection(m_section.Data(), c, &m_compressed, &bNoMemory);
  }
  if (bPacked) {
    // The stream takes the section's place: one section and one stream at the peak.
    m_bHeldCompressed = true;
    // The prefix carries the uncompressed size. A section of 1000 bytes packed to 300 gets the
    // prefix 1000 and a written length of 304.
    m_iDataBlockPrefix = c;
    *piWrittenDataSize = m_compressed.Size() + 4;
    return true;
  }
  // Back to the state without a section, so that a later block can begin one.
  m_section.Clear();
  m_compressed.Clear();
  m_bReadingDataBlock = 255;
  if (bNoMemory) return RecordAllocError(QLM_PARSER_LOC);
  return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
}

bool QLMParser::BeginStreamedSection(QLint64 iDataSize) {
  // Streamed bytes may reach the file while the section is still open, so nothing can be put ahead
  // of them afterwards: the size must be known now and the record already written.
  if (!QLCHECK(CanStreamSections() && !m_bInDataBlock && m_bReadingDataBlock == 255 && iDataSize >= 0 &&
               iDataSize <= 0x7fffffff))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA,
                       "A data section was begun while another is open");
  // Room for the section or a chunk of it, whichever is less (a buffer kept from an earlier
  // block is not made again).
  if (!m_staging.SetSize(iDataSize < kStreamChunk ? iDataSize : kStreamChunk, false))
    return RecordAllocError(QLM_PARSER_LOC);
  m_bStreaming = true;
  m_bInDataBlock = true;
  m_bReadingDataBlock = 0;
  m_iStaged = 0;
  m_iStreamSize = iDataSize;
  m_iStreamPos = 0;
  return true;
}

bool QLMParser::EndStreamedSection() {
  if (!QLCHECK(m_bStreaming))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA, "No data section is open");
  // The remainder in the staging buffer has to go out before the section counts as ended.
  const bool bOk = FlushStaged();
  m_bStreaming = false;
  m_bInDataBlock = false;
  m_bReadingDataBlock = 255;
  // Tested after the state is reset, so that a short section does not block the next one.
  if (!QLCHECK(m_iStreamPos == m_iStreamSize))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA,
                       QLString::Formatted("A block wrote %lld of the %lld bytes of its data section",
                                           static_cast<long long>(m_iStreamPos),
                                           static_cast<long long>(m_iStreamSize)));
  return bOk;
}

// Sends the section held since EndDataSection, after the caller has written the record. Calling it
// without a held section is an error.
bool QLMParser::FlushBlockBuffer() {
  if (!m_bBinary) return false;
  if (!QLCHECK(!m_bInDataBlock && m_bReadingDataBlock == 0))
    return RecordError(QLM_PARSER_LOC, QL_ERR_INCONSISTENT_DATA, "No data section is held");
  bool bOk = true;
  // The section is no longer open, so this goes directly to the file in front of the data.
  if (m_bCompressed) bOk = WriteInt(m_iDataBlockPrefix);
  const QLMSectionBuffer& held = m_bHeldCompressed ? m_compressed : m_section;
  if (bOk && held.Size() > 0) bOk = WriteToFile(held.Data(), held.Size());
  // The section is released from the held state even when the write failed, so the next block
  // starts clean.
  m_section.Clear();
  m_compressed.Clear();
  m_bHeldCompressed = false;
  m_bReadingDataBlock = 255;
  if (!bOk) return RecordError(QLM_PARSER_LOC, QL_ERR_FILE_WRITE, "");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Blocks

bool QLMParser::AddBlock(QLMBlock* pBlock) {
  if (!pBlock || !m_pBlockDB) return false;
  // A second block of the same type and ID is refused rather than replacing the first, as other
  // blocks refer to blocks by these two values.
  if (m_pBlockDB->GetBlockByID(pBlock->GetType(), pBlock->GetBlockID())) return false;
  bool bReplaced = false;
  if (!m_pBlockDB->AddBlock(pBlock, &bReplaced)) return false;
  pBlock->SetParser(this);
  return true;
}

// The database is allocated without exceptions and may be null. This and the following queries
// then answer as for an empty one: ID 0, no block, index -1 or a count of 0.
int QLMParser::GetNextBlockID(int iBlockType) const {
  return m_pBlockDB ? m_pBlockDB->GetNextFreeBlockID(iBlockType) : 0;
}
QLMBlock* QLMParser::GetBlock(int iIndex) const {
  return m_pBlockDB ? m_pBlockDB->GetBlock(iIndex) : nullptr;
}
QLMBlock* QLMParser::GetBlockByType(int iBlockType, int iIndex) const {
  return m_pBlockDB ? m_pBlockDB->GetBlockByType(iBlockType, iIndex) : nullptr;
}
QLMBlock* QLMParser::GetBlockByID(int iBlockType, int iBlockID) const {
  return m_pBlockDB ? m_pBlockDB->GetBlockByID(iBlockType, iBlockID) : nullptr;
}
int QLMParser::FindBlockIndex(int iBlockType, int iBlockID) const {
  return m_pBlockDB ? m_pBlockDB->FindBlockIndex(iBlockType, iBlockID) : -1;
}
int QLMParser::GetNumBlocks() const { return m_pBlockDB ? m_pBlockDB->GetNumBlocks() : 0; }
int QLMParser::GetNumBlocksByType(int iBlockType) const {
  return m_pBlockDB ? m_pBlockDB->GetNumBlocksByType(iBlockType) : 0;
}

// ---------------------------------------------------------------------------------------------
// Messages

void QLMParser::ShowMessage(const QLString& sMessage, const QLString& sCaption) {
  // Without a hook the message is dropped. The second argument is false for a warning and true for
  // an information.
  if (m_pMessageHook)
    m_pMessageHook(m_pMessageContext, false, sMessage,
                   sCaption.IsEmpty() ? QLString("Warning!") : sCaption);
}

void QLMParser::ShowInfo(const QLString& sMessage, const QLString& sCaption) {
  if (m_pMessageHook)
    m_pMessageHook(m_pMessageContext, true, sMessage,
                   sCaption.IsEmpty() ? QLString("Info") : sCaption);
}

// ---------------------------------------------------------------------------------------------
// The version record

QLString QLMGetVersionText(const QLDateTime& time) {
  QLString sText("QLM Writer Version info:\n");
  sText += QLString::Formatted(" APP_INFO: %s: %s.%s%s-%s\n", "Tessra QLM Writer", "1", "3", "", "6");
  sText += QLString::Formatted(" TESSRA_API_VER: %s.%s%s-%s\n", "2", "4", "", "21");
  sText += QLString::Formatted(" EXPORT_DATE: %d-%02d-%02d %02d:%02d:%02d", time.iYear,
                               time.iMonth, time.iDay, time.iHour, time.iMinute, time.iSecond);
  return sText;
}

QLMInternalStringBlock* QLMMakeVersionBlock(QLMParser* pParser) {
  QLDateTime now;
  QLGetCurrentTime(&now, true);
  QLMInternalStringBlock* pBlock =
      new (std::nothrow) QLMInternalStringBlock(pParser, QLM_VERSION_BLOCK_ID);
  if (!pBlock) return nullptr;
  // The caller receives this reference and has to give it back with Release.
  pBlock->AddRef();
  pBlock->SetString(QLMGetVersionText(now));
  return pBlock;
}

bool QLMWriteVersionBlock(QLMParser* pParser) {
  if (!pParser) return false;
  QLMInternalStringBlock* pBlock = QLMMakeVersionBlock(pParser);
  if (!pBlock) return false;
  // The block is added before it is written, so an ID already taken is noticed while the file is
  // still untouched.
  if (!pParser->AddBlock(pBlock)) {
    pBlock->Release();
    return false;
  }
  const bool bOk = pBlock->WriteBlock();
  // The error has to be copied before the Release below, which may end the block's life.
  if (!bOk) pParser->TakeBlockError(pBlock, 0, "");
  pBlock->Release();
  return bOk;
}
