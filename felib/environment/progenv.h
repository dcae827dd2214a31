// Program environment of Drevel: parameter store, standard units, sequential files on the
// numbered units of the platform layer (one unit table with ktr), file-name and text helpers,
// I/O status texts, run parameters and the program end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drevel {

// Parameter store: "PUT" stores VALUE under NAME (at most 100 names, 90 characters each),
// "GET" returns the value (90 characters, blank-padded; blanks when none).
std::string QLPRMS(std::string_view option, std::string_view name, std::string_view value = {});

// Standard units: IOPT 1 stores, 2 returns; the second unit is the standard print unit.
void STDUNI(int iopt, int& iunit1, int& iunit2);
int std_print_unit();
// Writes one record on UNIT when it is open, otherwise on standard error, so that a report
// of a stop is never lost.
void write_report_line(int unit, std::string_view line);

// OPENSQ statuses: "OLD", "READ", "APPEND", "NEW", "PRINT" (both keep a replaced file as
// name.bak), "SCRATCH", "UNKNOWN". FORM "FORMATTED", "UNFORMATTED" or "IEEE-UNFORMATTED",
// optionally followed by "=" and a four-digit record length. Returns the I/O status of the
// open (0 success; the numbers of IOSTXT). An unknown status or form opens nothing and gives 45.
int OPENSQ(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status, std::string_view form);
int OPENRF(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status, std::string_view form);
int CLOSSQ(int iunit);
int OPNPRT(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status);
// Moves NAME to BAKNAME (an older BAKNAME is removed first). 0 moved, 1 NAME did not exist,
// -1 the move failed, -2 a name longer than PATH_MAX_LEN.
int BAKFIL(std::string_view name, std::string_view bakname);
// Opens the message file of a run (ID.MLG, or the parameter "OUTNAME"); fatal on failure.
void OPNMLG(std::string_view id, int iunit);

// The I/O status number reported by Drevel for a status of the platform layer.
int ios_code(int plat_status);

// The longest path the system opens (bytes, the closing NUL not counted). A longer name is
// refused where it is given, never cut: a cut name would name another file.
inline constexpr std::size_t PATH_MAX_LEN = 4095;

// PREFIX, NAME and EXT joined without trailing blanks and NULs, cut at LEN characters (a
// caller that opens the result passes more than PATH_MAX_LEN and refuses a longer name).
std::string CATFNM(std::string_view prefix, std::string_view name, std::string_view ext,
                   std::size_t len = PATH_MAX_LEN + 1);
int LENTRM(std::string_view text);
void UPCSTR(char* text, std::size_t n);
void UPCSTR(std::string& text);
std::string_view trimmed(std::string_view text);  // without trailing blanks and NULs

// The text of an I/O status number, blank-padded to LEN (72 by default).
std::string IOSTXT(int ios, std::size_t len = 72);

// Ends the program through the platform layer (units closed, hook for tests).
[[noreturn]] void EXITPG(int icode);

// Run parameters: the given list is empty in this system. PRMGET returns 0 found, 1 not
// given, 2 ambiguous, -4 too long for VALUE (LEN characters).
int PRMGET(std::string_view name, std::string& value, std::size_t len);
bool RUNBAT();
// Leading-part match of TEXT against LIST (word by word across hyphens): index 1.., -1
// ambiguous, -2 no match.
int KEYMAT(const std::vector<std::string>& list, std::string_view text);

int PIDGET();

}  // namespace drevel
