// File classes over standard I/O streams (QLFile, QLBinaryFile, QLASCIIFile), the stream-level
// helpers the QLM parser uses (positions, skipping, byte swapping, byte-order detection) and the
// path and file-system helpers. Failures are recorded in the object's error state (overwriting)
// and answered with false, 0 or a short count; the static helpers record nothing.
//
// Platform notes: positions are 64-bit byte offsets (fseeko/ftello). Text mode is our own:
// reads drop a CR that stands before an LF, writes put out what they are given (LF line ends).
// Path helpers split on both "/" and "\", write "/" and take a leading "/" as absolute.
#pragma once

#include <cstdio>

#include "writer/foundation/qlerror.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltypes.h"

class QLStringArray;

// Access-mode bits.
enum : QLuint {
  QL_FILE_READ = 0x01,
  QL_FILE_WRITE = 0x02,
  QL_FILE_APPEND = 0x04,
  QL_FILE_TEXT = 0x08,
  QL_FILE_CREATE = 0x10,
  QL_FILE_KEEP_EXISTING = 0x20,
  QL_FILE_UNICODE = 0x40,  // named in the mode text; bytes pass through untranslated
  QL_FILE_UTF16LE = 0x80,  // likewise
  // With QL_FILE_WRITE: a file of the caller's own made anew (O_CREAT | O_EXCL | O_NOFOLLOW):
  // an open that finds anything at the name, a link above all, fails and follows nothing.
  QL_FILE_NEW = 0x100,
};

// A stream position: the byte offset from the start of the file.
typedef QLint64 QLFilePos;

class QLFile : public QLErrorBase {
 public:
  QLFile(const QLString& sFileName, QLuint uiMode);
  virtual ~QLFile();

  virtual bool SetAccessMode(QLuint uiMode);
  virtual void SetFileName(const QLString& sFileName);
  virtual bool OpenFile(const QLString& sFileName, QLuint uiMode);
  virtual bool Open();
  virtual void Close();
  virtual int Read(void* pBuf, int iSize, int iNum);
  virtual int Write(const void* pBuf, int iSize, int iNum);
  virtual bool IsBinaryFile();
  virtual std::FILE* GetFilePointer() { return m_pFile; }
  virtual std::FILE* DetachFilePointer();
  virtual void Reset();

  const QLString& GetFileName() const { return m_sFileName; }
  const QLString& GetFullFileName() const { return m_sFullFileName; }
  QLuint GetAccessMode() const { return m_uiMode; }
  bool IsOpen() const { return m_pFile != nullptr; }
  // True after a Close whose stream could not hand its last bytes to the file (the file is
  // incomplete); the next Open clears it.
  bool CloseFailed() const { return m_bCloseFailed; }
  // The system's error number of the last open that failed (0 after one that succeeded), for
  // a message: the error state's own formatting may change errno meanwhile.
  int GetOpenErrno() const { return m_iOpenErrno; }
  bool Flush();
  QLint64 GetFileLength() const;
  bool GetPosition(QLFilePos* pPosition);
  bool SetPosition(QLFilePos position);
  bool SkipBytes(QLint64 iNumBytes) { return FlushPending() && SkipBytes(m_pFile, iNumBytes); }
  bool SeekToStart() { return FlushPending() && SeekToStart(m_pFile); }
  bool SeekToEnd() { return FlushPending() && SeekToEnd(m_pFile); }
  bool IsEOF();

  // ---- stream level
  static bool IsValidAccessMode(QLuint uiMode);
  // The mode text of the access bits ("rb", "r+b", "at,ccs=UNICODE" ...) and whether a failed
  // open may be retried with "w" in place of "r" (creating a missing file).
  static QLString GetModeText(QLuint uiMode, bool* pbRetry);
  // Opens with the mode text; the retry that creates the file happens only when the file does
  // not exist, so an existing file that failed for another reason is never truncated.
  static std::FILE* FOpen(const QLString& sFileName, QLuint uiMode);
  // The writer's temporary-file rule, the first half (the second is FOpen's QL_FILE_NEW, the
  // create with O_CREAT | O_EXCL | O_NOFOLLOW): whatever is at the name goes, a leftover of a
  // stopped run or a link (the link itself, never what it leads to), a folder never. The
  // reason of a refusal, or nullptr.
  static const char* ClearTempName(const char* pszPath);
  // Lexical: relative names are joined to the current directory, "." and ".." resolved;
  // nothing is checked on disk and there is no length limit. False for an empty name.
  static bool MakeFullPath(const QLString& sFileName, QLString* psFileNameWithPath);
  // Counts what the stream still holds in its buffer (the stream is flushed first).
  static QLint64 GetFileLength(std::FILE* pFile);
  static QLint64 GetFileLength(const char* szFileName);
  static bool GetFilePos(std::FILE* pFile, QLFilePos* pPosition);
  static bool SetFilePos(std::FILE* pFile, QLFilePos position);
  static bool SkipBytes(std::FILE* pFile, QLint64 iNumBytes);
  static bool SeekToStart(std::FILE* pFile) { return SetFilePos(pFile, 0); }
  static bool SeekToEnd(std::FILE* pFile);
  static bool IsBinaryStream(std::FILE* pFile);
  // True when the stream's first int32 lies in iMin..iMax only with its bytes reversed (also
  // when it lies there both ways); a stream shorter than 4 bytes answers false. The stream is
  // left at its start.
  static bool DetectByteSwap(std::FILE* pFile, int iMin, int iMax);

  // ---- path names
  static QLString DirectoryFromPath(const QLString& sPath, bool bWithTrailingSeparator);
  static QLString FileNameFromPath(const QLString& sPath, bool bKeepExtension);
  static QLString GetExtension(const QLString& sFileName);
  static void AddExtension(QLString* psFileName, QLString sExt, bool bReplaceExisting);
  static void ReplaceExtension(QLString* psFileName, QLString sExt);
  static bool RemoveExtension(QLString* psFileName);
  static QLString QuoteFileName(QLString sFileName);
  static QLString CombinePath(const QLString& sPath, const QLString& sFileName);
  static QLString GetPathSeparator();
  static QLString ToBackslashes(const QLString& sPath);
  static bool IsSamePath(QLString sPath1, QLString sPath2);
  static bool IsRelativePath(const QLString& sPathName);
  static QLString MakeRelativePath(const QLString& sPath, const QLString& sBasePath);
  static QLString MakeAbsolutePath(const QLString& sRelativePath, const QLString& sBasePath);
  static QLString GetAbsoluteDirectory(const char* szFileName);
  static QLString MakeDisplayName(const QLString& sFileName, const QLString& sCurrentDir,
                                  int iMaxLength);

  // ---- current directory and files
  static bool SetCurrentDir(const QLString& sPath, QLString* psNewPath);
  static bool GetCurrentDir(QLString* psPath);
  static void SetCurrentDirFromFile(const char* szFileName);
  // Kinds: 0 read, 1 write, 2 read and write, 3 exists; any other kind answers false.
  static bool Access(const char* szFileName, int iAccess);
  static bool FileExists(const char* szFileName, int iAccess);
  static QLint64 GetModificationTime(const QLString& sFileName);
  // Deletes the regular files in the pattern's folder whose names match its last component
  // (wildcards * ? [..] apply to the name only); the folder part is taken literally.
  static void DeleteFiles(const QLString& sFilePattern);

 protected:
  std::FILE* m_pFile;
  QLString m_sFileName;
  QLuint m_uiMode;
  QLString m_sFullFileName;
  bool m_bCloseFailed = false;
  int m_iOpenErrno = 0;

  bool IsTextMode() const { return (m_uiMode & QL_FILE_TEXT) != 0; }
  bool SetNotOpenError();
  // Hands bytes a derived class holds back (QLBinaryFile's value buffer) to the stream; every
  // operation on the stream calls it first. False when they could not be written.
  virtual bool FlushPending() { return true; }
};

// Values written one at a time (WriteInt, WriteFloat) are gathered in a buffer of the
// object's own and reach the stream in blocks: the same bytes as one write per value, at the
// cost of a block write. Every other operation hands the gathered bytes on first.
class QLBinaryFile : public QLFile {
 public:
  QLBinaryFile(const QLString& sFileName, QLuint uiMode, bool bSwapBytes);
  ~QLBinaryFile() override;

  int Read(void* pBuf, int iSize, int iNum) override;
  int Write(const void* pBuf, int iSize, int iNum) override;
  void Close() override;
  std::FILE* GetFilePointer() override;
  std::FILE* DetachFilePointer() override;
  bool OpenFile(const QLString& sFileName, QLuint uiMode) override;
  void Reset() override;
  virtual void SetSwapBytes(bool bSwapBytes) { m_bSwapBytes = bSwapBytes; }
  virtual bool GetSwapBytes() const { return m_bSwapBytes; }

  bool ReadInt(int* piVal);
  bool ReadFloat(float* pfVal);
  bool WriteInt(int iVal);
  bool WriteFloat(float fVal);

 protected:
  bool m_bSwapBytes;
  bool FlushPending() override;

 private:
  bool read4(void* p);
  bool write4(const void* p);
  static constexpr int kPendingBytes = 1 << 16;
  unsigned char m_aubPending[kPendingBytes];
  int m_iPending = 0;
};

class QLASCIIFile : public QLFile {
 public:
  QLASCIIFile(const QLString& sFileName, QLuint uiMode);
  ~QLASCIIFile() override;

  bool ReadString(char* szString, int iMaxNumCharsToRead);
  bool ReadLinePart(QLString* psString, int iMaxNumCharsToRead);
  bool ReadLine(QLString* psString, int iMaxNumCharsToCopy);
  bool ReadLine(char* szString, int iMaxNumCharsToCopy);
  bool SkipRestOfLine();
  bool ReadLines(QLStringArray* pasLines, int iMaxNumLines);
  // One whitespace-delimited word of at most iBufSize - 1 characters; a longer word is cut
  // there and its rest stays for the next read.
  bool ReadWord(char* szBuf, int iBufSize);
  bool ReadFloat(float* pfFloat);
  bool ReadInt(int* piInt);
  bool WriteString(const QLString& sString);
  bool WriteLine(const QLString& sLine);
  bool WriteFormatted(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  bool WriteLineFormatted(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

  static bool ConvertToUnix(const QLString& sFileName, QLString* psError);
  static bool ConvertToDOS(const QLString& sFileName, QLString* psError);
  // Rewrites a text file with CR LF (bToDOS) or LF line ends. The new text goes to a file
  // beside the old one, which is replaced only when everything was written.
  static bool ConvertLineEnds(const QLString& sFileName, bool bToDOS, QLString* psError);

 protected:
  bool ReadLineChunk(char* szBuf, int iMaxNumCharsToRead, bool* pbReachedEndOfLine);
  bool ReadLineLimited(QLString* psString, int iMaxNumCharsToCopy, bool bSkipRest);
  // The argument checks and error report of the two QLString line reads.
  bool ReadLineChecked(QLString* psString, int iMaxNumChars, bool bSkipRest);
};

// Reverses the byte order of each of iNum items of iSize bytes in place; sizes 1 and above 32
// leave the data alone.
void QLSwapBytes(void* pData, QLuint iSize, int iNum);
