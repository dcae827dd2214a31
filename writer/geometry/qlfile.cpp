/*
 * Wraps a stdio stream in a class that opens, reads, writes and positions a file, with a binary
 * and a line-oriented class built on it. The stream is opened in binary mode, and dropping the CR
 * of a CR LF is done by hand in the read helpers when the mode has QL_FILE_TEXT. QLBinaryFile
 * collects 4-byte values in m_aubPending; operations that read, write directly, move or report the
 * position call FlushPending first, so bytes reach the stream in call order. Failures are recorded
 * with SetError, so a false result without an error usually means the end of the file. Writes pass
 * through QLFaultPoint, which lets a failure be simulated.
 */
#include "writer/geometry/qlfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlfaults.h"
#include "writer/foundation/qlstringarray.h"

namespace {

// Line buffers are declared with kLineChunk + 1 bytes, 1024 in all, the last one for the
// terminating NUL.
constexpr int kLineChunk = 1023;

// fwrite through the fault point: true when all n bytes went. On a fault nothing (or, for a
// short write, the part the fault lets through) is written and errno tells why.
bool checked_fwrite(const void* pBuf, size_t n, std::FILE* pFile, const char* pszName) {
  size_t nAllowed = n;
  if (const int e = QLFaultPoint(QLFaultOp::Write, pszName, &nAllowed)) {
    errno = e;
    return false;
  }
  if (nAllowed < n) {
    // The part that was let through is really written, so the file ends up as it would after a
    // disk ran full in mid-write.
    std::fwrite(pBuf, 1, nAllowed, pFile);
    errno = ENOSPC;
    return false;
  }
  return std::fwrite(pBuf, 1, n, pFile) == n;
}

// fgets with our text mode: a CR that stands before the LF is dropped, also when the CR ends
// a full buffer and its LF is still in the stream.
char* text_fgets(char* szBuf, int n, std::FILE* pFile, bool bText) {
  char* p = std::fgets(szBuf, n, pFile);
  if (!p || !bText) return p;
  const size_t len = std::strlen(szBuf);
  // The normal case: the whole line end is in the buffer, and "ab\r\n" becomes "ab\n", one
  // character shorter than what fgets delivered.
  if (len >= 2 && szBuf[len - 2] == '\r' && szBuf[len - 1] == '\n') {
    szBuf[len - 2] = '\n';
    szBuf[len - 1] = '\0';
  } else if (len >= 1 && szBuf[len - 1] == '\r' && static_cast<int>(len) == n - 1) {
    // The buffer ended on a CR, so one byte of look-ahead decides: an LF is consumed and takes the
    // CR's place, anything else goes back to the stream and the CR stays. Without this, a line end
    // split over two calls would keep its CR.
    const int c = std::getc(pFile);
    if (c == '\n')
      szBuf[len - 1] = '\n';
    else if (c != EOF)
      std::ungetc(c, pFile);
  }
  return p;
}

// Reads up to n bytes in our text mode (CR before LF dropped); the count delivered.
size_t text_fread(unsigned char* pBuf, size_t n, std::FILE* pFile) {
  size_t i = 0;
  // n counts bytes delivered, not bytes taken from the file: with n = 3, "a\r\nb" gives "a\nb" and
  // uses up four bytes. A CR before another byte or at the end of the file is delivered as it is.
  while (i < n) {
    int c = std::getc(pFile);
    if (c == EOF) break;
    if (c == '\r') {
      const int c2 = std::getc(pFile);
      if (c2 == '\n') {
        c = '\n';
      } else if (c2 != EOF) {
        // One byte of push-back is enough here, and it is all that the C standard guarantees. In
        // "\r\r\n" the second CR goes back and is then paired with the LF, giving "\r\n".
        std::ungetc(c2, pFile);
      }
    }
    pBuf[i++] = static_cast<unsigned char>(c);
  }
  return i;
}

// Tab, LF, CR and 32 to 254 count as text, so UTF-8 and 8-bit character sets pass; NUL, the other
// control bytes below 32 and 255 do not.
bool is_text_byte(unsigned char ub) {
  return ub == 9 || ub == 10 || ub == 13 || (ub >= 32 && ub <= 254);
}

// The outcome of an fscanf of one field (n its count): true when the field was read; a read
// error, not the end of the file, is recorded on the file.
bool scanned(QLASCIIFile& file, std::FILE* pFile, int n) {
  if (n == 1) return true;
  if (n == EOF && std::ferror(pFile)) file.SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
  return false;
}

// Judges by the first 1024 bytes from the current position, which moves on by what was read. One
// byte outside the text range is enough for true; an empty file counts as text.
bool scan_binary(std::FILE* pFile) {
  unsigned char aub[1024];
  const size_t n = std::fread(aub, 1, sizeof(aub), pFile);
  for (size_t i = 0; i < n; ++i)
    if (!is_text_byte(aub[i])) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
void QLSwapBytes(void* pData, QLuint iSize, int iNum) {
  // Reverses each of iNum items in place: 01 02 03 04 becomes 04 03 02 01. Items larger than the
  // 32-byte scratch buffer are left unchanged, without any report, as are single bytes.
  if (!pData || iSize == 1 || iSize > 32 || iSize == 0) return;
  unsigned char* p = static_cast<unsigned char*>(pData);
  unsigned char aubScratch[32];
  for (int i = 0; i < iNum; ++i) {
    std::memcpy(aubScratch, p, iSize);
    for (QLuint k = 0; k < iSize; ++k) p[k] = aubScratch[iSize - 1 - k];
    p += iSize;
  }
}

// ---------------------------------------------------------------------------------------------
QLFile::QLFile(const QLString& sFileName, QLuint uiMode)
    : QLErrorBase(true), m_pFile(nullptr), m_uiMode(0) {
  // Reset clears the name and the mode, so both are stored after it. The constructor opens
  // nothing; that takes a call of Open or OpenFile.
  QLFile::Reset();
  m_sFileName = sFileName;
  m_uiMode = uiMode;
}

QLFile::~QLFile() { QLFile::Close(); }

// The mode is used by the next Open, so it may be changed only while no stream is open.
bool QLFile::SetAccessMode(QLuint uiMode) {
  QLASSERT(m_pFile == 0);
  QLASSERT(IsValidAccessMode(uiMode));
  m_uiMode = uiMode;
  return true;
}

void QLFile::SetFileName(const QLString& sFileName) {
  QLASSERT(m_pFile == 0);
  m_sFileName = sFileName;
}

// Closes the current file first, even when the new open then fails. Name and mode are taken over
// only on success, so after a failure the object still holds the earlier ones.
bool QLFile::OpenFile(const QLString& sFileName, QLuint uiMode) {
  Close();
  m_bCloseFailed = false;
  if (sFileName.IsEmpty())
    return SetError(QL_ERROR_LOC, QL_ERR_FILE, "Empty file name specified");
  // Cleared so that m_iOpenErrno is 0, not some older value, when FOpen gives up without a system
  // call having failed.
  errno = 0;
  m_pFile = FOpen(sFileName, uiMode);
  m_iOpenErrno = m_pFile ? 0 : errno;
  if (!m_pFile) {
    const char* pszAccess = "";
    const bool bRead = (uiMode & QL_FILE_READ) != 0, bWrite = (uiMode & QL_FILE_WRITE) != 0;
    if (bRead && bWrite)
      pszAccess = " for reading and writing";
    else if (bRead)
      pszAccess = " for reading";
    else if (bWrite)
      pszAccess = " for writing";
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_OPEN, "Error opening file %s%s", ~sFileName,
                    pszAccess);
  }
  m_sFileName = sFileName;
  m_uiMode = uiMode;
  MakeFullPath(sFileName, &m_sFullFileName);
  return true;
}

bool QLFile::Open() {
  // A copy, because OpenFile takes its name by reference and assigns to m_sFileName itself.
  const QLString sName = m_sFileName;
  return OpenFile(sName, m_uiMode);
}

// Name and mode stay, so Open can open the same file again. ClearError wipes the recorded error,
// which is why a failed close is kept apart in m_bCloseFailed; that flag lasts until the next
// OpenFile.
void QLFile::Close() {
  if (m_pFile) {
    // The stream's last bytes reach the file here: a failed close is a lost write.
    const int e = QLFaultPoint(QLFaultOp::Close, ~m_sFileName);
    if (std::fclose(m_pFile) != 0 || e != 0) m_bCloseFailed = true;
  }
  m_pFile = nullptr;
  m_sFullFileName = "";
  ClearError();
}

bool QLFile::SetNotOpenError() { return SetError(QL_ERROR_LOC, QL_ERR_FILE_NOT_OPEN, "%s", ""); }

// Returns the number of complete items, 0 to iNum. A short count at the end of the file records no
// error; only a stream error does.
int QLFile::Read(void* pBuf, int iSize, int iNum) {
  QLASSERT(pBuf);
  QLASSERT(iSize > 0);
  QLASSERT(iNum > 0);
  if (!m_pFile) {
    SetNotOpenError();
    return 0;
  }
  if (!FlushPending()) return 0;
  if (!pBuf || iSize <= 0 || iNum <= 0) return 0;
  size_t n;
  if (IsTextMode()) {
    // Multiplied as size_t, since the product of two ints can exceed the int range.
    const size_t nBytes = static_cast<size_t>(iSize) * static_cast<size_t>(iNum);
    const size_t nGot = text_fread(static_cast<unsigned char*>(pBuf), nBytes, m_pFile);
    // Bytes of an incomplete last item are in the buffer and consumed from the file but not
    // counted: with iSize = 4, ten bytes give 2 items.
    n = nGot / static_cast<size_t>(iSize);
  } else {
    n = std::fread(pBuf, static_cast<size_t>(iSize), static_cast<size_t>(iNum), m_pFile);
  }
  if (n != static_cast<size_t>(iNum) && std::ferror(m_pFile))
    SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
  return static_cast<int>(n);
}

// Returns iNum or 0, never a count between; after a 0, part of the data may still have reached the
// file. No line ends are translated, in text mode either.
int QLFile::Write(const void* pBuf, int iSize, int iNum) {
  QLASSERT(pBuf);
  QLASSERT(iSize > 0);
  QLASSERT(iNum > 0);
  if (!m_pFile) {
    SetNotOpenError();
    return 0;
  }
  if (!FlushPending()) return 0;
  if (!pBuf || iSize <= 0 || iNum <= 0) return 0;
  if (checked_fwrite(pBuf, static_cast<size_t>(iSize) * static_cast<size_t>(iNum), m_pFile,
                     ~m_sFileName))
    return iNum;
  SetError(QL_ERROR_LOC, QL_ERR_FILE_WRITE, "Error writing file %s : %s", ~m_sFileName,
           std::strerror(errno));
  return 0;
}

// Opens the file a second time by name, so the position of this object's own stream is not
// disturbed.
bool QLFile::IsBinaryFile() {
  QLFile file(m_sFileName, QL_FILE_READ);
  if (!file.Open())
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "Error reading from file %s", ~m_sFileName);
  const bool bBinary = scan_binary(file.GetFilePointer());
  file.Close();
  return bBinary;
}

// The caller owns the stream from here on and must close it. Reset forgets the pointer, so the
// destructor will not close it as well.
std::FILE* QLFile::DetachFilePointer() {
  std::FILE* pFile = m_pFile;
  Reset();
  return pFile;
}

// Forgets the stream without closing it; an open file must be closed or handed over before this.
void QLFile::Reset() {
  m_pFile = nullptr;
  m_sFileName = "";
  m_sFullFileName = "";
  m_uiMode = 0;
  ClearError();
}

bool QLFile::Flush() {
  if (!m_pFile) return SetNotOpenError();
  // Two buffers are emptied in order: the held-back values go into the stream, then fflush passes
  // the stream's buffer to the system.
  if (!FlushPending()) return false;
  if (const int e = QLFaultPoint(QLFaultOp::Write, ~m_sFileName))
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_IO, "Error writing file %s : %s", ~m_sFileName,
                    std::strerror(e));
  if (std::fflush(m_pFile) == EOF)
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_IO, "Error writing file %s : %s", ~m_sFileName,
                    std::strerror(errno));
  return true;
}

QLint64 QLFile::GetFileLength() const {
  // The length on disk counts the bytes still held back too.
  if (m_pFile) {
    const_cast<QLFile*>(this)->FlushPending();
    std::fflush(m_pFile);
  }
  // The length is taken through a second stream opened by name, which is why the bytes of this one
  // had to be flushed before. A file that can't be opened gives 0, like an empty one.
  return GetFileLength(~m_sFileName);
}

bool QLFile::GetPosition(QLFilePos* pPosition) {
  QLASSERT(pPosition);
  if (!m_pFile) return SetNotOpenError();
  // Held-back bytes must be in the stream before ftello, or the position would be too small by
  // their number.
  if (!FlushPending()) return false;
  if (!GetFilePos(m_pFile, pPosition))
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_POSITION, "%s", "");
  return true;
}

bool QLFile::SetPosition(QLFilePos position) {
  if (!m_pFile) return SetNotOpenError();
  if (!FlushPending()) return false;
  if (!SetFilePos(m_pFile, position))
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_POSITION, "%s", "");
  return true;
}

// Without an open file this is true, so a loop that runs until the end stops. With one, feof turns
// true only after a read has run into the end, not when the last byte has just been read.
bool QLFile::IsEOF() {
  if (!m_pFile) {
    SetError(QL_ERROR_LOC, QL_ERR_FILE_POSITION, "%s", "");
    return true;
  }
  FlushPending();
  return std::feof(m_pFile) != 0;
}

// ---------------------------------------------------------------------------------------------
bool QLFile::IsValidAccessMode(QLuint uiMode) {
  // At least one of read, write and append must be set and no bit above 0x1ff. QL_FILE_NEW also
  // requires write without append.
  return (uiMode & (QL_FILE_READ | QL_FILE_WRITE | QL_FILE_APPEND)) != 0 && uiMode <= 0x1ff &&
         (!(uiMode & QL_FILE_NEW) || (uiMode & (QL_FILE_WRITE | QL_FILE_APPEND)) == QL_FILE_WRITE);
}

QLString QLFile::GetModeText(QLuint uiMode, bool* pbRetry) {
  QLString sMode("");
  bool bRetry = false;
  const bool bRead = (uiMode & QL_FILE_READ) != 0, bWrite = (uiMode & QL_FILE_WRITE) != 0;
  // Append outranks the other flags. Otherwise "r+" needs an existing file and "w" or "w+" empties
  // one: read, write, create and text together give "w+t". With QL_FILE_KEEP_EXISTING the text is
  // "r+" and *pbRetry tells FOpen to create a missing file.
  if (uiMode & QL_FILE_APPEND) {
    sMode = bRead ? "a+" : "a";
  } else if (bRead && bWrite) {
    if (!(uiMode & QL_FILE_CREATE)) {
      sMode = "r+";
    } else if (uiMode & QL_FILE_KEEP_EXISTING) {
      sMode = "r+";
      bRetry = true;
    } else {
      sMode = "w+";
    }
  } else if (bWrite) {
    if (uiMode & QL_FILE_KEEP_EXISTING) {
      sMode = "r+";
      bRetry = true;
    } else {
      sMode = "w";
    }
  } else if (bRead) {
    sMode = "r";
  }
  sMode += (uiMode & QL_FILE_TEXT) ? "t" : "b";
  if (uiMode & QL_FILE_UNICODE) sMode += ",ccs=UNICODE";
  if (uiMode & QL_FILE_UTF16LE) sMode += ",ccs=UTF-16LE";
  if (pbRetry) *pbRetry = bRetry;
  return sMode;
}

// Null means the name is now free; otherwise the result is the reason as text. That text can come
// from strerror, so use it before the next strerror call.
const char* QLFile::ClearTempName(const char* pszPath) {
  struct stat st;
  // lstat looks at the name itself, so a symbolic link is removed and its target is left alone.
  if (::lstat(pszPath, &st) != 0) return errno == ENOENT ? nullptr : std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  // ENOENT here means the entry disappeared after the lstat, which serves the purpose just as
  // well.
  if (::unlink(pszPath) != 0 && errno != ENOENT) return std::strerror(errno);
  return nullptr;
}

std::FILE* QLFile::FOpen(const QLString& sFileName, QLuint uiMode) {
  QLASSERT(IsValidAccessMode(uiMode));
  QLASSERT(!sFileName.IsBlank());
  if (sFileName.IsEmpty()) return nullptr;
  bool bRetry = false;
  const QLString sMode = GetModeText(uiMode, &bRetry);
  QLASSERT(!sMode.IsBlank());
  if (uiMode & QL_FILE_NEW) {
    const bool bRead = (uiMode & QL_FILE_READ) != 0;
    // O_EXCL makes check and creation one step: the open fails if the name exists, even as a
    // symbolic link, so an existing file is never overwritten.
    const int fd = ::open(~sFileName, (bRead ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* pFile = ::fdopen(fd, bRead ? "w+" : "w");
    // fdopen takes over the descriptor only when it succeeds; on failure it has to be closed here
    // or it would leak.
    if (!pFile) ::close(fd);
    return pFile;
  }
  if (bRetry) {
    // "r+" that creates a missing file: one open that never truncates an existing file.
    const int fd = ::open(~sFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* pFile = ::fdopen(fd, "r+");
    if (!pFile) ::close(fd);
    return pFile;
  }
  // The stream itself is always binary: text mode is handled by the reading and writing
  // operations. The character-set suffixes appear in the mode text only; the bytes pass
  // through untranslated.
  std::string sPlatform;
  // Keeps the letters fopen needs and stops at the comma: "w+t,ccs=UNICODE" becomes "w+b".
  for (const char* p = ~sMode; *p && *p != ','; ++p)
    if (*p == 'r' || *p == 'w' || *p == 'a' || *p == '+') sPlatform += *p;
  sPlatform += 'b';
  return std::fopen(~sFileName, sPlatform.c_str());
}

QLint64 QLFile::GetFileLength(std::FILE* pFile) {
  if (!pFile) return 0;
  const int fd = ::fileno(pFile);
  if (fd < 0) return 0;
  // fstat sees only what the system has received, so buffered output is flushed first. A result of
  // 0 can mean an empty file or a failure.
  std::fflush(pFile);
  struct stat st;
  if (::fstat(fd, &st) != 0) return 0;
  return static_cast<QLint64>(st.st_size);
}

QLint64 QLFile::GetFileLength(const char* szFileName) {
  if (!szFileName || !*szFileName) return 0;
  std::FILE* pFile = std::fopen(szFileName, "rb");
  if (!pFile) return 0;
  const QLint64 iLength = GetFileLength(pFile);
  std::fclose(pFile);
  return iLength;
}

bool QLFile::GetFilePos(std::FILE* pFile, QLFilePos* pPosition) {
  QLASSERT(pPosition);
  if (!pFile || !pPosition) return false;
  const off_t pos = ::ftello(pFile);
  if (pos < 0) return false;
  *pPosition = static_cast<QLFilePos>(pos);
  return true;
}

bool QLFile::SetFilePos(std::FILE* pFile, QLFilePos position) {
  if (!pFile || position < 0) return false;
  return ::fseeko(pFile, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool QLFile::SeekToEnd(std::FILE* pFile) {
  return pFile && ::fseeko(pFile, 0, SEEK_END) == 0;
}

// Relative to the current position; a negative count moves back. From position 100, -150 gives a
// negative target, which SetFilePos refuses.
bool QLFile::SkipBytes(std::FILE* pFile, QLint64 iNumBytes) {
  QLFilePos pos;
  if (!GetFilePos(pFile, &pos)) return false;
  return SetFilePos(pFile, pos + iNumBytes);
}

// Leaves the stream at its start, wherever it stood before.
bool QLFile::IsBinaryStream(std::FILE* pFile) {
  if (!pFile) return false;
  std::rewind(pFile);
  const bool bBinary = scan_binary(pFile);
  std::rewind(pFile);
  return bBinary;
}

// Tells from the first 4-byte integer whether the file has the other byte order: 18 stored that
// way reads as 0x12000000, and swapped it is 18 again, inside a range such as 1 to 100. Only the
// swapped value is tested, so one that reads alike both ways, such as 0, also gives true if it
// lies in the range. The stream ends up at its start.
bool QLFile::DetectByteSwap(std::FILE* pFile, int iMin, int iMax) {
  if (!pFile) return false;
  std::rewind(pFile);
  QLint iStored = 0;
  const size_t n = std::fread(&iStored, 4, 1, pFile);
  std::rewind(pFile);
  if (n != 1) return false;
  QLint iSwapped = iStored;
  QLSwapBytes(&iSwapped, 4, 1);
  return iSwapped >= iMin && iSwapped <= iMax;
}

// ---------------------------------------------------------------------------------------------
QLBinaryFile::QLBinaryFile(const QLString& sFileName, QLuint uiMode, bool bSwapBytes)
    : QLFile(sFileName, uiMode), m_bSwapBytes(bSwapBytes) {}

// The base destructor closes the stream without looking at m_aubPending, so the held-back bytes
// must go out here.
QLBinaryFile::~QLBinaryFile() { FlushPending(); }

bool QLBinaryFile::FlushPending() {
  if (m_iPending == 0) return true;
  const size_t n = static_cast<size_t>(m_iPending);
  // Emptied before the write, so a block that failed is dropped and not written again by the next
  // call.
  m_iPending = 0;
  if (!m_pFile) return SetNotOpenError();
  if (!checked_fwrite(m_aubPending, n, m_pFile, ~m_sFileName))
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_WRITE, "Error writing file %s : %s", ~m_sFileName,
                    std::strerror(errno));
  return true;
}

int QLBinaryFile::Read(void* pBuf, int iSize, int iNum) {
  const int n = QLFile::Read(pBuf, iSize, iNum);
  // iSize is also the unit of swapping: ten ints must be read as iSize 4, iNum 10. As one item of
  // 40 bytes they would exceed the limit of QLSwapBytes and stay unswapped. n > 0 also guarantees
  // that m_pFile is not null.
  if (m_bSwapBytes && n > 0 && !std::ferror(m_pFile))
    QLSwapBytes(pBuf, static_cast<QLuint>(iSize), n);
  return n;
}

int QLBinaryFile::Write(const void* pBuf, int iSize, int iNum) {
  return QLFile::Write(pBuf, iSize, iNum);
}

void QLBinaryFile::Close() {
  FlushPending();
  QLFile::Close();
}

std::FILE* QLBinaryFile::GetFilePointer() {
  // The caller works on the stream itself: it gets every byte written so far.
  FlushPending();
  return m_pFile;
}

std::FILE* QLBinaryFile::DetachFilePointer() {
  // Must come before the stream is given away, since the held-back bytes could not be written
  // afterwards.
  FlushPending();
  return QLFile::DetachFilePointer();
}

bool QLBinaryFile::OpenFile(const QLString& sFileName, QLuint uiMode) {
  // The held-back bytes belong to the file still open, so they are written before it is replaced.
  FlushPending();
  return QLFile::OpenFile(sFileName, uiMode);
}

void QLBinaryFile::Reset() {
  // Held-back bytes are discarded here, not written; a caller that needs them in the file calls
  // FlushPending first.
  m_iPending = 0;
  m_bSwapBytes = false;
  QLFile::Reset();
}

// False without a recorded error means that fewer than 4 bytes were left.
bool QLBinaryFile::read4(void* p) {
  if (!m_pFile) return SetNotOpenError();
  if (!FlushPending()) return false;
  if (std::fread(p, 4, 1, m_pFile) == 1) {
    if (m_bSwapBytes) QLSwapBytes(p, 4, 1);
    return true;
  }
  if (std::ferror(m_pFile)) return SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
  return false;
}

// True means the value was accepted, not that it is in the file; a write error shows up in a later
// call that flushes.
bool QLBinaryFile::write4(const void* p) {
  if (!m_pFile) return SetNotOpenError();
  if (m_iPending + 4 > kPendingBytes && !FlushPending()) return false;
  unsigned char* aub = m_aubPending + m_iPending;
  std::memcpy(aub, p, 4);
  // Swapped in the buffer, so the caller's value keeps its byte order.
  if (m_bSwapBytes) QLSwapBytes(aub, 4, 1);
  m_iPending += 4;
  return true;
}

bool QLBinaryFile::ReadInt(int* piVal) {
  QLASSERT(piVal);
  if (!piVal) return false;
  return read4(piVal);
}

bool QLBinaryFile::ReadFloat(float* pfVal) {
  QLASSERT(pfVal);
  if (!pfVal) return false;
  return read4(pfVal);
}

bool QLBinaryFile::WriteInt(int iVal) { return write4(&iVal); }

bool QLBinaryFile::WriteFloat(float fVal) { return write4(&fVal); }

// ---------------------------------------------------------------------------------------------
QLASCIIFile::QLASCIIFile(const QLString& sFileName, QLuint uiMode)
    : QLFile(sFileName, uiMode | QL_FILE_TEXT) {}

QLASCIIFile::~QLASCIIFile() {}

bool QLASCIIFile::ReadLineChunk(char* szBuf, int iMaxNumCharsToRead, bool* pbReachedEndOfLine) {
  *pbReachedEndOfLine = false;
  // A marker at the last index fgets can reach. If it survives, the text was shorter than the
  // limit, so the line or the file ended; if it was overwritten by the NUL, the buffer is full and
  // the text itself must be examined. szBuf therefore needs iMaxNumCharsToRead + 1 bytes.
  szBuf[iMaxNumCharsToRead] = 1;
  if (text_fgets(szBuf, iMaxNumCharsToRead + 1, m_pFile, IsTextMode())) {
    if (szBuf[iMaxNumCharsToRead] == 1) {
      *pbReachedEndOfLine = true;
    } else {
      QLASSERT(szBuf[iMaxNumCharsToRead] == 0);
      // A CR LF that filled the buffer was shortened to LF by our text mode.
      *pbReachedEndOfLine = static_cast<int>(std::strlen(szBuf)) < iMaxNumCharsToRead ||
                            szBuf[iMaxNumCharsToRead - 1] == '\n';
    }
    return true;
  }
  if (!std::ferror(m_pFile)) {
    // Nothing was left to read: false with the end reported and no error recorded, which is how
    // callers tell it from a failed read.
    if (std::feof(m_pFile)) *pbReachedEndOfLine = true;
    return false;
  }
  return SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
}

bool QLASCIIFile::ReadLineLimited(QLString* psString, int iMaxNumCharsToCopy, bool bSkipRest) {
  *psString = "";
  int iCount = 0;
  bool bEndOfLine = false;
  char szBuf[kLineChunk + 1];
  while (!bEndOfLine) {
    // A limit of 1500 is read as chunks of 1023 and 477. Since a chunk never exceeds what remains,
    // iCount can't overflow even with the limit 0x7fffffff.
    const int iChunk = std::min(iMaxNumCharsToCopy - iCount, kLineChunk);
    if (iChunk < 1) break;
    if (ReadLineChunk(szBuf, iChunk, &bEndOfLine)) {
      *psString += szBuf;
      // Counts what was asked for, not what came. It serves the limit and tells that something was
      // read, so an empty line, a lone LF, still gives true.
      iCount += iChunk;
    } else {
      if (HasError()) return false;
      break;
    }
  }
  if (bSkipRest && !bEndOfLine) {
    // A false from SkipRestOfLine may just mean the end of the file, so only a recorded error
    // makes the read fail.
    if (!SkipRestOfLine() && HasError()) return false;
  }
  return iCount >= 1;
}

bool QLASCIIFile::ReadLinePart(QLString* psString, int iMaxNumCharsToRead) {
  QLASSERT(psString);
  return ReadLineChecked(psString, iMaxNumCharsToRead, false);
}

bool QLASCIIFile::ReadLine(QLString* psString, int iMaxNumCharsToCopy) {
  QLASSERT(psString);
  return ReadLineChecked(psString, iMaxNumCharsToCopy, true);
}

bool QLASCIIFile::ReadLineChecked(QLString* psString, int iMaxNumChars, bool bSkipRest) {
  if (!m_pFile) return SetNotOpenError();
  if (!psString) return false;
  // A negative limit means the whole line. The LF stays in the string and counts towards the
  // limit.
  if (iMaxNumChars < 0) iMaxNumChars = 0x7fffffff;
  if (ReadLineLimited(psString, iMaxNumChars, bSkipRest)) return true;
  if (HasError()) SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
  return false;
}

// szString must have room for iMaxNumCharsToCopy + 1 bytes, as the NUL comes on top of the limit.
// What doesn't fit is skipped, so the next read starts on a new line.
bool QLASCIIFile::ReadLine(char* szString, int iMaxNumCharsToCopy) {
  QLASSERT(szString);
  QLASSERT(iMaxNumCharsToCopy >= 1);
  if (!m_pFile) return SetNotOpenError();
  if (!szString || iMaxNumCharsToCopy < 1) return false;
  bool bReached = false;
  if (ReadLineChunk(szString, iMaxNumCharsToCopy, &bReached)) {
    if (!bReached && !SkipRestOfLine() && HasError())
      return SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
    return true;
  }
  if (HasError()) SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
  return false;
}

bool QLASCIIFile::SkipRestOfLine() {
  if (!m_pFile) return SetNotOpenError();
  char szBuf[kLineChunk + 1];
  bool bReached = false;
  while (ReadLineChunk(szBuf, kLineChunk, &bReached))
    if (bReached) return true;
  return false;
}

bool QLASCIIFile::ReadLines(QLStringArray* pasLines, int iMaxNumLines) {
  QLASSERT(pasLines);
  if (!pasLines) return false;
  // -1 asks for all lines; 0 and other negative values read nothing and succeed. Lines are
  // appended to what the array already holds, and running out of lines early is still success.
  if (iMaxNumLines == -1) iMaxNumLines = 0x7fffffff;
  if (iMaxNumLines <= 0) return true;
  QLString sLine;
  for (int i = 0; i < iMaxNumLines; ++i) {
    if (!ReadLine(&sLine, -1)) {
      if (HasError()) {
        SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
        return false;
      }
      return true;
    }
    if (!pasLines->Append(sLine)) return false;
  }
  return true;
}

bool QLASCIIFile::ReadString(char* szString, int iMaxNumCharsToRead) {
  QLASSERT(szString);
  if (!m_pFile) return SetNotOpenError();
  if (!szString || iMaxNumCharsToRead < 1) return false;
  // Here the limit includes the NUL, unlike in ReadLine: 10 delivers up to 9 characters. The rest
  // of a longer line stays for the next read.
  if (text_fgets(szString, iMaxNumCharsToRead, m_pFile, IsTextMode())) return true;
  if (std::ferror(m_pFile)) SetError(QL_ERROR_LOC, QL_ERR_FILE_READ, "%s", "");
  return false;
}

bool QLASCIIFile::ReadWord(char* szBuf, int iBufSize) {
  QLASSERT(szBuf);
  QLASSERT(iBufSize >= 2);
  if (!m_pFile) return SetNotOpenError();
  if (!szBuf || iBufSize < 2) return false;
  char szFormat[24];
  // The width leaves room for the NUL: a buffer of 64 bytes gives "%63s". Leading white space is
  // skipped, and the tail of a longer word is returned by the next call.
  std::snprintf(szFormat, sizeof(szFormat), "%%%ds", iBufSize - 1);
  return scanned(*this, m_pFile, std::fscanf(m_pFile, szFormat, szBuf));
}

bool QLASCIIFile::ReadFloat(float* pfFloat) {
  QLASSERT(pfFloat);
  if (!m_pFile) return SetNotOpenError();
  if (!pfFloat) return false;
  return scanned(*this, m_pFile, std::fscanf(m_pFile, "%g", pfFloat));
}

bool QLASCIIFile::ReadInt(int* piInt) {
  QLASSERT(piInt);
  if (!m_pFile) return SetNotOpenError();
  if (!piInt) return false;
  return scanned(*this, m_pFile, std::fscanf(m_pFile, "%d", piInt));
}

bool QLASCIIFile::WriteString(const QLString& sString) {
  if (!m_pFile) return SetNotOpenError();
  // An empty string succeeds, as zero bytes asked for equal zero bytes written.
  if (!checked_fwrite(~sString, static_cast<size_t>(sString.Length()), m_pFile, ~m_sFileName))
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_WRITE, "Error writing file %s : %s", ~m_sFileName,
                    std::strerror(errno));
  return true;
}

bool QLASCIIFile::WriteLine(const QLString& sLine) {
  if (!m_pFile) return SetNotOpenError();
  // Text and LF are joined so that they go out in one write. The line end is a plain LF in text
  // mode too.
  const std::string sText = std::string(~sLine, static_cast<size_t>(sLine.Length())) + '\n';
  if (!checked_fwrite(sText.data(), sText.size(), m_pFile, ~m_sFileName))
    return SetError(QL_ERROR_LOC, QL_ERR_FILE_WRITE, "Error writing file %s : %s", ~m_sFileName,
                    std::strerror(errno));
  return true;
}

bool QLASCIIFile::WriteFormatted(const char* szFormat, ...) {
  if (!m_pFile) return SetNotOpenError();
  va_list args;
  va_start(args, szFormat);
  const QLString s = QLString::FormattedV(szFormat, args);
  va_end(args);
  // The finished text is written as data, so a percent sign that came from an argument is not
  // interpreted again.
  return WriteString(s);
}

bool QLASCIIFile::WriteLineFormatted(const char* szFormat, ...) {
  if (!m_pFile) return SetNotOpenError();
  va_list args;
  va_start(args, szFormat);
  const QLString s = QLString::FormattedV(szFormat, args);
  va_end(args);
  return WriteLine(s);
}

bool QLASCIIFile::ConvertToUnix(const QLString& sFileName, QLString* psError) {
  return ConvertLineEnds(sFileName, false, psError);
}

bool QLASCIIFile::ConvertToDOS(const QLString& sFileName, QLString* psError) {
  return ConvertLineEnds(sFileName, true, psError);
}

bool QLASCIIFile::ConvertLineEnds(const QLString& sFileName, bool bToDOS, QLString* psError) {
  QLASCIIFile file(QLString(""), QL_FILE_READ | QL_FILE_TEXT);
  QLString sError("");
  auto fail = [&]() {
    // The error text is fetched before Close, which clears the error. A message in sError takes
    // precedence over the file's own.
    const QLError* pErr = file.GetCurrentError();
    if (pErr && pErr->IsError() && psError) *psError = pErr->GetErrorText(false, 0);
    if (!sError.IsBlank() && psError) *psError = sError;
    file.Close();
    return false;
  };
  // Binary, so that every CR byte is seen.
  if (!file.OpenFile(sFileName, QL_FILE_READ)) return fail();
  if (file.IsBinaryFile()) {
    sError = QLString::Formatted("The file '%s' is not an ASCII file.", ~sFileName);
    return fail();
  }
  const QLint64 iLength = QLFile::GetFileLength(file.GetFilePointer());
  if (iLength == 0) {
    file.Close();
    return true;
  }
  // Read takes the size as an int, so longer files can't be read in one piece.
  if (iLength > 0x7fffffff) {
    sError = QLString::Formatted("Couldn't allocate memory to read the file '%s' into.",
                                 ~sFileName);
    return fail();
  }
  std::string sIn;
  try {
    sIn.resize(static_cast<size_t>(iLength));
  } catch (...) {
    sError = QLString::Formatted("Couldn't allocate memory to read the file '%s' into.",
                                 ~sFileName);
    return fail();
  }
  // The whole file is read as a single item, so a short read gives 0 and counts as a failure.
  if (file.Read(sIn.data(), static_cast<int>(iLength), 1) != 1) {
    sError = QLString::Formatted("Error reading '%s'.", ~sFileName);
    return fail();
  }
  file.Close();

  std::string sOut;
  // Room for some added CRs, to save reallocations; the string still grows if there are more.
  sOut.reserve(sIn.size() + sIn.size() / 16 + 16);
  for (size_t i = 0; i < sIn.size(); ++i) {
    const char c = sIn[i];
    // To DOS, "a\nb\r\n" becomes "a\r\nb\r\n". To Unix, every CR goes, also one that stands alone:
    // "a\rb" becomes "ab".
    if (bToDOS) {
      // A line that already ends in CR LF keeps its single CR.
      if (c == '\n' && (i == 0 || sIn[i - 1] != '\r')) sOut += '\r';
      sOut += c;
    } else if (c != '\r') {
      sOut += c;
    }
  }

  // The new text goes to a file beside the old one, which it replaces only when complete.
  struct stat st;
  const bool bHaveMode = ::stat(~sFileName, &st) == 0;
  std::string sTemp = std::string(~sFileName) + ".XXXXXX";
  // mkstemp replaces the X's in sTemp with the name it chose. The same folder keeps both files on
  // one file system, which rename needs.
  const int fd = ::mkstemp(sTemp.data());
  if (fd < 0) {
    sError = QLString::Formatted("Error opening file %s for writing", sTemp.c_str());
    return fail();
  }
  // mkstemp creates the file for its owner only, so the old file's permissions are copied over.
  if (bHaveMode) ::fchmod(fd, st.st_mode & 07777);
  bool bOk = true;
  size_t nDone = 0;
  while (bOk && nDone < sOut.size()) {
    size_t nChunk = sOut.size() - nDone;
    if (QLFaultPoint(QLFaultOp::Write, ~sFileName, &nChunk) != 0) {
      bOk = false;
      break;
    }
    // write may take fewer bytes than offered; nDone advances by what went, and the loop offers
    // the rest. An interrupted call is repeated.
    const ssize_t n = ::write(fd, sOut.data() + nDone, nChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) bOk = false; else nDone += static_cast<size_t>(n);
  }
  if (QLFaultPoint(QLFaultOp::Close, ~sFileName) != 0) bOk = false;
  // Closed before the rename, because a write error can appear as late as the close, and the old
  // file must then stay in place.
  if (::close(fd) != 0) bOk = false;
  if (bOk && QLFaultPoint(QLFaultOp::Rename, ~sFileName) != 0) bOk = false;
  if (bOk && std::rename(sTemp.c_str(), ~sFileName) != 0) bOk = false;
  if (!bOk) {
    ::unlink(sTemp.c_str());
    sError = QLString::Formatted("Error writing '%s'.", ~sFileName);
    return fail();
  }
  return true;
}
