// qlmdump: lists or checks a QLM file through the writer library's parser.
//   qlmdump FILE            writes FILE.txt beside FILE (DumpFile) and copies it to standard output: the
//                           file's header and every block with its info text, the counts of
//                           what the block holds (nodes, elements, results, steps) read from
//                           the file; the values themselves are not listed. An old FILE.txt
//                           or a link of that name is replaced (never written through), a
//                           FILE.txt that may not be written, or that is a device or a FIFO,
//                           is refused
//   qlmdump --read FILE     the same listing (kept for the command lines that give it)
//   qlmdump --check FILE    parses the file and reads every block; prints "blocks: N"
//   qlmdump --properties-html PATH
//                           writes the viewer-property documentation page to PATH
// The listing reads the blocks' data, so a block's counts are those of the file, not the zeros
// of a block that was only parsed; an *INDEXEDFACESET block is listed without its data.
// Exit status 0 on success; on failure the parser's error text with its chained errors goes to
// standard error and the status is 1 (2 for a wrong command line). The listing is written as
// FILE.txt.new and takes the name FILE.txt when whole; one whose write fails (a full disk, a
// file-size limit) is removed, not shown, an older FILE.txt stays as it was, and the error
// names the system's reason. A dump of a file that cannot be read whole (missing, empty, cut,
// not a QLM file) ends with status 1 and leaves an older FILE.txt as it was: its listing, as
// far as it came, goes to standard output only.
// FILE is read only where it is a regular file: a FIFO, a device, a socket or a folder, itself
// or behind a link, is refused naming what it is, status 1, nothing written (never a wait on a
// FIFO with no writer).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os.h"
#include "writer/blocks/qlmparser.h"
#include "writer/properties/qlapiproperties.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qlmdump [--read] FILE         lists the header and every block with its counts\n"
               "                                     (FILE.txt and standard output; --read: the same)\n"
               "       qlmdump --check FILE          parses and reads every block, prints the block count\n"
               "       qlmdump --properties-html PATH  writes the viewer-property page\n"
               "qlmdump [--read] FILE writes the listing to FILE.txt beside FILE, replacing an old\n"
               "FILE.txt, and copies it to standard output.\n");
  return 2;
}

int fail(QLMParser& parser) {
  QLError error;
  if (parser.GetError(&error, false))
    std::fprintf(stderr, "qlmdump: %s\n", ~error.GetErrorText(false, -1));
  else
    std::fprintf(stderr, "qlmdump: %s failed\n", ~parser.GetFileName());
  return 1;
}

// Copies the listing to standard output from `fd`, the descriptor of the listing written (never
// its name opened again: another file may stand there by now); false, with the reason on
// standard error, when it could not be read or written. The descriptor is closed.
bool copy_to_stdout(int fd, const std::string& sPath) {
  char aBuf[1 << 16];
  int iWriteError = 0, iReadErrno = 0;
  bool bReadError = false;
  for (off_t at = 0; iWriteError == 0;) {
    const ssize_t n = ::pread(fd, aBuf, sizeof(aBuf), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bReadError = true;
      iReadErrno = errno;
      break;
    }
    if (n == 0) break;
    at += n;
    if (std::fwrite(aBuf, 1, static_cast<size_t>(n), stdout) != static_cast<size_t>(n)) iWriteError = errno;
  }
  ::close(fd);
  if (iWriteError == 0 && std::fflush(stdout) != 0) iWriteError = errno;
  if (bReadError && iWriteError == 0) {
    std::fprintf(stderr, "qlmdump: cannot read %s: %s\n", sPath.c_str(), std::strerror(iReadErrno));
    return false;
  }
  if (iWriteError != 0) {
    std::fprintf(stderr, "qlmdump: cannot write the listing to standard output: %s\n", std::strerror(iWriteError));
    return false;
  }
  return true;
}

// Only a regular file is read: a FIFO (one with no writer would hold the open for ever), a
// device, a socket or a folder, itself or behind a link, is refused naming what it is, before
// the parser opens the name. True, with the refusal on standard error, where the file is
// refused.
bool input_refused(const char* pszFile) {
  const std::string sKind = plat::input_kind_refused(pszFile);
  if (!sKind.empty())
    std::fprintf(stderr, "qlmdump: the input file is %s, not a regular file: %s\n", sKind.c_str(), pszFile);
  return !sKind.empty();
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG and takes the road of a full disk (the
  // reason named, the half listing removed) instead of ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc >= 2 && std::strcmp(argv[1], "--properties-html") == 0) {
    if (argc != 3) return usage();
    if (QLWriteAPIPropertiesHTML(QLString(argv[2]))) return 0;
    std::fprintf(stderr, "qlmdump: cannot write %s\n", argv[2]);
    return 1;
  }
  bool bRead = false, bCheck = false;
  const char* pszFile = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--read") == 0)
      bRead = true;
    else if (std::strcmp(argv[i], "--check") == 0)
      bCheck = true;
    else if (!pszFile && argv[i][0] != '-')
      pszFile = argv[i];
    else
      return usage();
  }
  if (!pszFile || (bRead && bCheck)) return usage();
  // The listing's name is made from the working folder: one that cannot be named (removed)
  // stops before anything is written.
  if (const std::string why = plat::working_folder_refusal(); !why.empty()) {
    std::fprintf(stderr, "qlmdump: %s\n", why.c_str());
    return 1;
  }
  if (input_refused(pszFile)) return 1;

  QLMParser parser(0, QLString(pszFile));
  if (bCheck) {
    if (!parser.ParseFile(nullptr) || !parser.ReadFile(nullptr)) return fail(parser);
    std::printf("blocks: %d\n", parser.GetNumBlocks());
    return 0;
  }
  // The blocks' data are read in either mode: a listing of parsed blocks alone would show
  // every full block with counts of 0.
  (void)bRead;
  // A dump that fails keeps an older FILE.txt as it was: the listing as far as it came (ending
  // in its error line) goes to standard output only. One that could not be made or written
  // is not shown at all.
  QLString sPartial;
  int iListing = -1;
  const bool bOk = parser.DumpFile(true, &sPartial, &iListing);
  if (!bOk) {
    if (iListing >= 0) ::close(iListing);
    if (!sPartial.IsEmpty()) {
      std::fwrite(~sPartial, 1, static_cast<size_t>(sPartial.Length()), stdout);
      std::fflush(stdout);
    }
    return fail(parser);
  }
  return copy_to_stdout(iListing, std::string(pszFile) + ".txt") ? 0 : 1;
}
