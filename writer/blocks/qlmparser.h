// QLMParser: the one reader and writer of a QLM file. It owns the file (through the library's
// file classes), the block database, the current text line with its one-line push-back and the
// in-memory data section through which binary blocks write and read their values. Blocks never
// touch the file themselves.
//
// Reading is bounded by what the file holds: a binary read or skip past the end of the file or
// of the open data section fails with 1105, a data section must fit the bytes that follow its
// record, and a compressed section's length prefix is -1 or 0..QLM_MAX_SECTION_BYTES and must be
// the exact length that its stream unpacks to.
#pragma once

#include "writer/blocks/qlmtypes.h"
#include "writer/foundation/qlerror.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltime.h"
#include "writer/foundation/qlunsignedarray.h"
#include "writer/foundation/qlvector.h"
#include "writer/geometry/qlfile.h"

class QLMBlock;
class QLMBlockDB;
class QLMInternalStringBlock;
class QLProgress;

// Where the reader stands: the input position and, in an ASCII file, the line pushed back.
struct QLMReadCursor {
  QLFilePos position = 0;
  bool bLineUnread = false;
  QLString sLine;
  int iLineNumber = 0;
};

// The bytes of a data section. Its room is kept from block to block, so that a parser that
// writes or reads many blocks touches that memory once; it is given back by Release.
class QLMSectionBuffer {
 public:
  QLMSectionBuffer() = default;
  ~QLMSectionBuffer() { delete[] m_p; }
  QLMSectionBuffer(const QLMSectionBuffer&) = delete;
  QLMSectionBuffer& operator=(const QLMSectionBuffer&) = delete;

  // n bytes; their contents are undefined, but for the first bytes held before when bKeep is
  // set. False when the memory cannot be had (the buffer is then empty).
  bool SetSize(QLint64 iSize, bool bKeep);
  void Clear() { m_iSize = 0; }
  void Release();
  unsigned char* Data() { return m_p; }
  const unsigned char* Data() const { return m_p; }
  int Size() const { return m_iSize; }

 private:
  unsigned char* m_p = nullptr;
  int m_iSize = 0;
  int m_iCapacity = 0;
};

// The data section of a binary block packed ahead of its write (QLMPackSection), on any thread:
// the section's bytes and their bzip2 stream as a compressed file holds it. The parser takes
// the stream in place of packing the section itself when the section it is given is these
// very bytes (compared whole), so a packed section never changes what is written.
struct QLMPackedSection {
  QLMSectionBuffer raw;
  QLMSectionBuffer stream;
  bool bPacked = false;
};

// Packs the iSize bytes of pSource as the data section of a compressed file packs them (the
// same stream, the same output room tried): false when bzip2 fails or, with *pbNoMemory set,
// when the memory cannot be had. Holds no state: it may run on several threads at once.
bool QLMPackSection(const unsigned char* pSource, int iSize, QLMSectionBuffer* pStream, bool* pbNoMemory);

// Receives the parser's warnings and information texts (the parser itself shows nothing).
typedef void (*QLMMessageHook)(void* pContext, bool bInfo, const QLString& sMessage,
                               const QLString& sCaption);

class QLMParser final : public QLObject, public QLErrorBase {
 public:
  QLMParser(QLint64 lUserData, const QLString& sFileName);
  ~QLMParser() override;
  QLMParser(const QLMParser&) = delete;
  QLMParser& operator=(const QLMParser&) = delete;

  // ---- life cycle (reset closes the files and empties the database)
  virtual void Reset();
  virtual bool IsQLMFile(const QLString& sFileName);
  virtual bool IsEndOfBlockMarker(QLint iValue) const { return iValue == QLM_END_OF_BLOCK; }
  void SetOutputFileName(const QLString& sName) { m_sOutputFileName = sName; }
  // CreateFile makes the output file anew (QL_FILE_NEW): nothing may be at the name.
  void SetOutputNew(bool bNew) { m_bOutputNew = bNew; }
  void SetFileName(const QLString& sName) { m_sFileName = sName; }
  const QLString& GetFileName() const { return m_sFileName; }
  const QLString& GetOutputFileName() const { return m_sOutputFileName; }
  QLint64 GetUserData() const { return m_lUserData; }

  // ---- write side
  virtual bool CreateFile(bool bBinary, bool bCompressed);
  virtual bool AppendFile(const QLString& sFileName);
  virtual bool CloseFile();
  virtual bool WriteHeader();
  bool WriteCompressionHeader();
  bool HasOutputFile() const { return m_pOutBin || m_pOutText; }
  // A duplicate (close-on-exec) of the descriptor of the file open for writing, for the caller
  // to sync and tell the file by after its close; -1 (errno set) when none is open.
  int DuplicateOutputDescriptor() const;

  // Text primitives: a failed write records 1106 (the first error stays).
  virtual bool WriteLine(const QLString& sLine);
  virtual bool WriteLineFormatted(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  virtual bool WriteText(const QLString& sText);
  virtual bool WriteTextFormatted(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  // Flushes the output and reports whether everything written so far reached the file; a
  // failure records 1106. Called at the end of every block.
  bool CheckOutput();

  // Binary primitives: into the data section while one is open, else to the file.
  virtual bool WriteInt(QLint iValue);
  virtual bool WriteFloat(float fValue);
  virtual bool WriteVector(const QLVector& v);
  virtual bool WriteBytes(const void* pData, int iNumBytes);
  virtual bool WriteString(const QLString& sText);  // an 80-byte field, at most 80 characters
  virtual bool WriteEndOfBlock() { return WriteInt(QLM_END_OF_BLOCK); }
  // An 80-byte name field of a record: at most 79 characters, NUL-filled.
  bool WriteName80(const QLString& sName);
  // n values as they are held in memory (the file's byte order is the writer's own).
  bool WriteInts(const QLint* piValues, int iNumValues);
  bool WriteFloats(const float* pfValues, int iNumValues);

  // Room for the next n bytes of the data section being written, for a block to fill in
  // place (the write position moves past them); null with 1106 recorded when it lacks room.
  unsigned char* ReserveSectionBytes(QLint64 iNumBytes);
  bool BeginDataSection(int iDataSize);
  bool EndDataSection(int* piWrittenDataSize);
  bool FlushBlockBuffer();
  bool InDataBlock() const { return m_bInDataBlock; }
  // The section packed ahead for the next EndDataSection (null: none); that end takes its
  // stream when it closes the same bytes, and forgets it either way.
  void OfferPackedSection(const QLMPackedSection* pPacked) { m_pOffered = pPacked; }

  // A data section that goes straight to the file (an uncompressed binary file, the block's
  // record already written with the section's length): WriteBytes of a large piece writes it
  // from the caller's memory, smaller pieces and ReserveSectionBytes are gathered in a
  // staging buffer of kStreamChunk bytes kept from block to block, so that a section costs
  // no memory of its own size. The chunk is large because every write call that extends a
  // file has a cost of its own in the file system (64 KiB pieces take twice the time of one
  // write of the same bytes, 1 MiB pieces about a tenth more). EndStreamedSection writes
  // what is staged and checks that the block wrote exactly the bytes it announced.
  static constexpr int kStreamChunk = 1 << 20;
  bool CanStreamSections() const { return m_bBinary && !m_bCompressed && m_pOutBin; }
  bool BeginStreamedSection(QLint64 iDataSize);
  bool EndStreamedSection();
  bool InStreamedSection() const { return m_bStreaming; }
  int GetDataSectionSize() const { return m_bHeldCompressed ? m_compressed.Size() : m_section.Size(); }

  bool IsAsciiFile() const { return !m_bBinary; }
  bool IsBinaryFile() const { return m_bBinary; }
  bool IsCompressed() const { return m_bCompressed; }
  bool IsSwapBytes() const { return m_bSwapBytes; }
  bool IsUnicode() const { return m_bUnicode; }

  // ---- blocks
  bool AddBlock(QLMBlock* pBlock);
  int GetNextBlockID(int iBlockType) const;
  QLMBlock* GetBlock(int iIndex) const;
  QLMBlock* GetBlockByType(int iBlockType, int iIndex) const;
  QLMBlock* GetBlockByID(int iBlockType, int iBlockID) const;
  int FindBlockIndex(int iBlockType, int iBlockID) const;
  int GetNumBlocks() const;
  int GetNumBlocksByType(int iBlockType) const;
  QLMBlockDB* GetBlockDB() { return m_pBlockDB; }

  // ---- read side
  bool ParseFile(QLProgress* pProgress);
  bool ReadFile(QLProgress* pProgress);
  // Writes the listing of the file to <file>.txt: under <file>.txt.new, synced and renamed over
  // <file>.txt when whole (a device or FIFO of that name is refused). A write, sync or
  // rename of the listing that fails takes the half listing away, leaves an older <file>.txt
  // as it was and is the recorded error (QL_ERR_FILE_WRITE, with the system's reason).
  // With psPartial, a listing that ends in the error of the file it lists is not put in place
  // either: its text comes back in *psPartial, nothing stays under <file>.txt.new and an older
  // <file>.txt stays as it was (a dump that fails replaces no listing with a stub).
  // The listing is synced through the descriptor of its create, and renamed only while
  // <file>.txt.new is that file; a <file>.txt found after the rename to be another file (a
  // link or a FIFO put at the temporary name in between) is an error too. With piListing, a
  // listing put in place is handed back as a descriptor of the file written (the caller's to
  // close; -1 otherwise), to be read from there, never by its name.
  bool DumpFile(bool bReadData, QLString* psPartial = nullptr, int* piListing = nullptr);
  bool IsFileParsed() const { return m_bFileParsed; }
  int GetFormatVersion() const { return m_iFormatVersion; }
  bool GetReaderFlag() const { return m_bReaderFlag; }
  void SetReaderFlag(bool bFlag) { m_bReaderFlag = bFlag; }
  void ResetByteCount() { m_iByteCount = 0; }
  int GetByteCount() const { return m_iByteCount; }

  virtual bool ReadHeader();
  bool DetectFileKind(bool* pbBinary, bool* pbUnicode);
  bool ReadCompressionHeader();
  // 1: the word began an embedded header, which was skipped; 0: it did not; -1: it did and
  // could not be skipped (the error is recorded).
  int SkipEmbeddedHeader(QLint iWord);
  virtual bool SkipFileHeader();
  bool ReadNextBlockHeader(int* piType, int* piID, bool* pbEOF);
  bool ParseKeywordLine(const QLString& sLine, int* piType, int* piID);
  QLMBlock* CreateBlock(int iBlockType, int iBlockID);
  bool ParseBlocks(QLProgress* pProgress);
  bool CheckBlockIDs();
  bool CheckAllReferences(QLProgress* pProgress);
  bool ReadAllBlockData(QLProgress* pProgress);

  // Text primitives of the reader.
  virtual QLString ReadLine();
  const QLString& GetCurrentLine() const { return m_sCurrentLine; }
  int GetLineNumber() const { return m_iLineNumber; }
  virtual void UnreadLine() { m_bLineUnread = true; }
  virtual void ClearUnreadLine() { m_bLineUnread = false; }
  virtual bool GetFilePos(QLFilePos* pPosition);
  virtual int SetFilePos(QLFilePos position);
  bool SaveCursor(QLMReadCursor* pCursor);
  bool RestoreCursor(const QLMReadCursor& cursor);
  bool HasInputFile() const { return m_pInBin || m_pInText; }

  // Binary primitives of the reader: from the open data section, else from the file. A read
  // that fails records 1105; with pEOF given, a read that meets the end of the file exactly
  // sets *pEOF instead.
  virtual QLint ReadInt(bool* pEOF = nullptr);
  virtual float ReadFloat(bool* pEOF = nullptr);
  virtual bool ReadVector(QLVector* pVector);
  virtual bool ReadName80(char* pszName);
  virtual QLString ReadString(bool* pEOF = nullptr);
  virtual bool ReadBytes(void* pBuffer, int iNumBytes);
  virtual bool Skip(QLint64 iNumBytes);
  // n values of 4 bytes, byte-reversed when the file is of the other order.
  bool ReadInts(QLint* piValues, int iNumValues);
  bool ReadFloats(float* pfValues, int iNumValues);
  // Bytes left in the file behind the read position (binary input).
  QLint64 GetBytesLeftInFile() const { return m_iInLength - m_iInPos; }

  // Loads the data section that begins at the read position (iDataSize from the block
  // record); *piDataSize receives its uncompressed length.
  bool ReadDataSection(int iDataSize, int* piDataSize = nullptr);
  // The iDataSize bytes at the read position, as they stand (no prefix, never compressed),
  // opened as a data section for reading: the values that some blocks write behind their
  // record, so that their reads are bounded by the block as a section's are.
  bool ReadStoredSection(int iDataSize);
  void EndReadDataSection();
  bool IsReadingDataSection() const { return m_bInDataBlock && m_bReadingDataBlock == 1; }
  // Bytes of the open data section not yet read (0 when none is open for reading).
  QLint64 GetSectionBytesLeft() const;
  // The next n bytes of the open data section, in place (the read position moves past them);
  // null with 1105 recorded when the section holds fewer.
  const unsigned char* TakeSectionBytes(QLint64 iNumBytes);
  // The uncompressed length of the data section of iDataSize bytes that begins at the read
  // position, without loading it: the data size itself in an uncompressed file; in a
  // compressed one the length that its prefix states. When that is more than iClaimedBytes
  // can rest on (a block's record counts items that its compressed bytes alone could not
  // hold), the stream is unpacked, into nothing, to check the length. Leaves the position
  // where it was.
  bool PeekSectionSize(int iDataSize, QLint64 iClaimedBytes, QLint64* piSize);

  // ---- messages
  void ShowMessage(const QLString& sMessage, const QLString& sCaption);
  void ShowInfo(const QLString& sMessage, const QLString& sCaption);
  void SetMessageHook(QLMMessageHook pHook, void* pContext) {
    m_pMessageHook = pHook;
    m_pMessageContext = pContext;
  }
  QLString GetPositionText();

  // Records an error unless one is held already (the first error stays); returns false.
  // Every call counts as a failure, so that a caller can tell its own operations failed from
  // an error the parser held before (GetFailureCount before and after).
  bool RecordError(const QLString& sLocation, QLint iCode, const QLString& sMessage);
  bool RecordAllocError(const QLString& sLocation);
  // Takes over a block's error (chained below a new one of iCode, or of the block's own code
  // when iCode is 0); an error the parser held before gives way to it.
  bool TakeBlockError(QLMBlock* pBlock, QLint iCode, const QLString& sMessage);
  int GetFailureCount() const { return m_iFailures; }
  // The system's reason of the first failure recorded since ClearSystemError: ENOMEM for want
  // of memory, the error number (errno) of a failed file operation, 0 when the failure has none.
  int GetSystemError() const { return m_iSystemError; }
  void ClearSystemError() { m_iSystemError = 0; }

 private:
  // The listing's lines, into an open file; false on an error of the QLM file.
  bool DumpBlocks(QLASCIIFile* pDump, bool bReadData);
  void CloseInput();
  // False when a file could not be closed whole (its last bytes are lost).
  bool CloseOutput();
  bool OpenInput();
  bool ReadFromFile(void* pBuffer, int iNumBytes, bool* pEOF);
  bool ReadValues4(void* pValues, int iNumValues);
  bool WriteToFile(const void* pData, int iNumBytes);
  bool FlushStaged();
  bool WriteTextBytes(const char* pText, int iLength);
  bool ReportHeaderError();
  // Steps over a binary block's record and data section and checks its end marker; for
  // blocks of a type word this library does not know, and for ReadFile's walk.
  bool SkipBinaryBlockBody(QLint iTypeWord, QLint iBlockID);
  bool SkipBlockBody(QLint iTypeWord = 0, QLint iBlockID = 0);

  QLint64 m_lUserData;
  QLString m_sFileName;
  QLString m_sOutputFileName;
  bool m_bOutputNew = false;
  QLBinaryFile* m_pInBin;
  QLASCIIFile* m_pInText;
  QLBinaryFile* m_pOutBin;
  QLASCIIFile* m_pOutText;
  QLint64 m_iInPos;     // read position of the binary input
  QLint64 m_iInLength;  // length of the binary input when it was opened
  bool m_bBinary;
  bool m_bUnicode;
  bool m_bSwapBytes;
  int m_iByteCount;
  QLMBlockDB* m_pBlockDB;
  QLString m_sCurrentLine;
  int m_iLineNumber;
  bool m_bLineUnread;
  bool m_bFileParsed;
  int m_iFormatVersion;
  bool m_bReaderFlag;
  QLMSectionBuffer m_section;     // the data section being written or read
  QLMSectionBuffer m_compressed;  // its bzip2 stream, written in its place
  bool m_bHeldCompressed;
  QLMSectionBuffer m_staging;     // the staged bytes of a streamed section
  bool m_bStreaming;              // a streamed section is open
  int m_iStaged;                  // bytes staged, not yet written
  QLint64 m_iStreamSize;          // the streamed section's announced length
  QLint64 m_iStreamPos;           // bytes of it handed over so far (staged or written)
  bool m_bInDataBlock;
  int m_iDataBlockPos;
  QLint m_iDataBlockPrefix;
  const QLMPackedSection* m_pOffered = nullptr;
  QLubyte m_bReadingDataBlock;  // 0 writing, 1 reading, 255 neither
  bool m_bCompressed;
  QLMMessageHook m_pMessageHook;
  void* m_pMessageContext;
  char* m_pszLineBuffer;  // 8192 bytes for ReadLine
  int m_iFailures;
  int m_iSystemError = 0;
  // Blank and comment lines that ReadLine passes over in a row before the source is refused
  // as no QLM text (a pipe of blank lines, a device of NUL bytes), and whether it was.
  int m_iSkipLimit;
  bool m_bTextRefused;
};

// The writer's version text of a file made at the given local time (the text of the internal
// string block 40001 that starts every file the library creates), and the writing of that
// block right after the header.
inline constexpr int QLM_VERSION_BLOCK_ID = 40001;
QLString QLMGetVersionText(const QLDateTime& time);
// The version record of a file made now (the settable clock's local time), with one reference
// for the caller; null when memory fails.
QLMInternalStringBlock* QLMMakeVersionBlock(QLMParser* pParser);
bool QLMWriteVersionBlock(QLMParser* pParser);
