// File opening for every file of the program, path names, and two short number texts.
//
// OPEN_SEQ and OPEN_DA never print and never stop: they return the open's iostat (0 on
// success) so that the owner reports a failure with OPEN_ERR and its own location label:
//
//   int ios = ktr::OPEN_DA(34, name, "UNFORMATTED", "NEW", recl_words);
//   if (ios != 0) ktr::OPEN_ERR(34, name, ios, "OLCFI_CRE-1");
//
// Status words (first 7 characters, case-blind): OPEN_SEQ "OLD", "NEW" (an existing file
// is replaced by an empty one; one that may not be written is refused; a name that leads to a
// character device or a FIFO, a link to one included, is opened for writing where it is, never
// removed; a block device, a socket, a dangling link or a link to itself is refused; a name that
// stands for one of the process's own open descriptors, /dev/stdout or a link to it, is written
// through that descriptor), "PRINT" (as "NEW"), "SCRATCH" (the name is not used),
// "APP" (an existing file, written at its end; a descriptor's name as with "NEW"), "UNKNOWN",
// "REPLACE"; OPEN_DA "OLD", "NEW"
// (replaces an existing file), "SCRATCH", "UNKNOWN", "REPLACE". Forms "FORMATTED" and
// "UNFORMATTED"; direct-access record lengths count 4-byte words.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ktr {

int OPEN_SEQ(int unit, std::string_view name, std::string_view form, std::string_view status);
// Why the last OPEN_SEQ failed, for its caller's report: the system's reason, or why the name
// is refused ("it is a block device: ..."); "" after one that succeeded.
const std::string& open_refusal();
int OPEN_DA(int unit, std::string_view name, std::string_view form, std::string_view status,
            int recl_words);

// A name that does not begin with "/" gets the current folder and "/" in front; ".." is kept
// as written. The result is cut to the length of the field (or `length`): whole by default.
void PATH_ABS(std::span<char> name);
std::string PATH_ABS(std::string_view name, std::size_t length = std::string::npos);

// TMPDIR when it is set and names a folder refused for scratch files (then made in the working
// folder): the folder as given and why it is refused; both empty when TMPDIR is unset or usable.
struct RefusedTmpdir {
  std::string folder, reason;
};
RefusedTmpdir refused_tmpdir();

// "a", or "a-b" when b differs from a; each number in an I10 field without leading blanks.
std::string INT_TXT(int a, int b);
void INT_TXT(int a, int b, std::span<char> text);

// "Structure part : PA=<part>    FS=f1[-f2]     HS=h1[-h2]".
std::string PFH_LABEL(std::string_view part, int f1, int f2, int h1, int h2);
void PFH_LABEL(std::string_view part, int f1, int f2, int h1, int h2, std::span<char> text);

}  // namespace ktr
