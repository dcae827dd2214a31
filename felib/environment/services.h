// Environment services: walkback, scratch names, environment variables, the memory-size
// setting, number reading, the windup state, the TORVEN message log and small transfer hooks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drevel {

// Walkback notice of a fatal stop, on the standard print unit.
void AUXWLK();

// Scratch base name: checked TMPDIR (whole; a folder whose scratch names would pass the
// system's path length is refused) and "/", the log-in name (or "TMP") and the last four
// digits of the process id. Built once per run.
std::string SCRNAM();
// The rule behind SCRNAM, for given TMPDIR value, log-in name and process id.
std::string scratch_base_name(std::string_view tmpdir, std::string_view user, int pid);
// Creates a scratch file exclusively (O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600). A name without a
// folder gets the SCRNAM base in front. When the name is taken, ".1", ".2", ... are tried.
// Returns the open descriptor (the caller closes it) and the path made, or -errno.
int create_scratch_file(std::string_view name, std::string& made);

// Value of an environment variable, blank-padded to LEN (blanks when not set; names of 80
// characters or more give nothing; values cut at 255 characters).
std::string ENVGET(std::string_view name, std::size_t len);

// Memory-size setting for ITEM from the keys "MSIZE-<id>-<item>", "MSIZE-<id>", "MSIZE";
// 0 when none is set.
int MSZGET(std::string_view item);
// Settings lookup behind MSZGET: the blank-separated values stored for KEY in the parameter
// store (QLPRMS), at most MAXVAL, each cut at LEN characters.
std::vector<std::string> CFGGET(std::string_view option, std::string_view key, int maxval,
                                std::size_t len);

// Text to number: status 0, -3 (no digit), or the I/O status of a failed read.
double TXTNUM(std::string_view text, int& status);
// Status -1 beyond the 32-bit range (result +-2147483647), -2 with a fraction (truncated).
int TXTINT(std::string_view text, int& status);

// Windup state: 0 not yet run (or reset), -1 run.
void RWNDUP();
void SWNDUP();
int GWNDUP();
// The windup of the result-access layer (closes the TORVEN bases); the fatal stops call it.
// Returns the previous routine; nullptr means none is registered.
using WindupRoutine = void (*)();
WindupRoutine set_windup(WindupRoutine routine);
void run_windup();

// Transfer services of the interface-file routines.
void AUXNOP(std::string_view name1, std::string_view name2, std::string_view name3);
int OPNSQF(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status, std::string_view form);
int CLSUNI(int iunit);
int CLSSQW(int iunit);
void IFILLN(int n, std::int32_t value, std::int32_t* array);

}  // namespace drevel
