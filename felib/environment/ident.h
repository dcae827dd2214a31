// Identification texts, dates and machine information: who, where and when, for file headers
// and reports. Machine texts come from uname, gethostname and the password database and are
// settled once per process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drevel {

// The four-line block (date and time, program and version, computer and installation, user
// and account), each line LEN characters, upper-cased; NLINES lines in all (blank when
// NLINES < 4 or LEN < 72).
std::vector<std::string> WRDATX(std::string_view prog, std::string_view vers, std::string_view vtext,
                                int nlines, std::size_t len);

struct MachineTexts {
  std::string installation, cpu, os;  // 50 characters each
  bool upper = false;
};
const MachineTexts& MACHID();

std::string COMPNM();   // host name, 80 characters; a blank when none
std::string CPUTYP();   // machine hardware name (uname), 80 characters
std::string OSVERS();   // system name and release (uname), 80 characters
std::string USERNM();   // log-in name from the password database, 20 characters; a blank when none
std::string ACCTXT();   // the account: always blank here (80 characters)
struct UserInfo {
  std::string user, account;
  bool batch;
};
UserInfo USRINF();
bool LTRCAS();

// Identification table (key:value lines of 70 characters); empty in this system.
// Returns NFOUND; VALUES get NVAL entries ("," where nothing was found).
int IDTGET(std::string_view option, std::string_view key, std::vector<std::string>& values, int nval);
// "PUT" writes VALUE as item N of TEXT (missing items as ","); other options read item N.
void WRDITM(std::string_view option, std::string& text, int n, std::string& value);

std::string DATRUN();  // YYYYMMDD
std::string DATTXT();  // DD-MON-YYYY
std::string TIMTXT();  // hh:mm:ss
// Converts YYMMDD, YYYYMMDD, DD-MON-YY and DD-MON-YYYY into each other by the length of IN;
// OUT (its size is the caller's length) is left as it is for other lengths or when too short.
void DATCNV(std::string_view in, std::string& out);

// Program name store (20 characters): an option beginning with "P" stores a non-blank VALUE;
// any other option returns the stored name.
std::string PRGNAM(std::string_view option, std::string_view value = {});
int PROCID();

}  // namespace drevel
