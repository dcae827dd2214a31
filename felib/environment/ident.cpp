// Identification texts, dates and machine information.
#include "felib/environment/ident.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "felib/environment/progenv.h"
#include "platform/os.h"

namespace drevel {

namespace {

// Three letters per month without separators: month m starts at 3 * (m - 1), so March is at offset
// 6.
constexpr std::string_view MONTHS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

std::string padded(std::string_view s, std::size_t len) {
  std::string out(s.substr(0, std::min(s.size(), len)));
  out.resize(len, ' ');
  return out;
}

// Lines of the identification table: "key:value", 70 characters. Nothing fills it here.
const std::vector<std::string>& id_table() {
  // While the table is empty, the loop in IDTGET does not run: a look-up finds 0 entries and its
  // values are all ",".
  static const std::vector<std::string> table;
  return table;
}

std::string g_program_name(20, ' ');

void put_at(std::string& line, std::size_t col, std::string_view text, std::size_t width) {
  // col is 1-based; the text is cut at the end of its range.
  const std::size_t n = std::min(text.size(), width);
  // As many characters are replaced as are put in, so the line keeps its length. The line must
  // reach the end of the range, or replace would lengthen it or throw.
  line.replace(col - 1, n, text.substr(0, n));
}

}  // namespace

// ---- machine texts ------------------------------------------------------------------------

std::string COMPNM() {
  // The static is set on the first call, so a host name changed later is not seen by this process.
  static const std::string name = [] {
    // The zeroed array and the size less one keep the name NUL-terminated even if gethostname cuts
    // it.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return padded(" ", 80);
    return padded(std::string_view(host).substr(0, 50), 80);
  }();
  return name;
}

std::string CPUTYP() {
  static const std::string text = [] {
    struct utsname u;
    if (::uname(&u) != 0) return padded("UNKNOWN", 80);
    return padded(u.machine, 80);
  }();
  return text;
}

std::string OSVERS() {
  static const std::string text = [] {
    struct utsname u;
    if (::uname(&u) != 0) return padded("UNKNOWN", 80);
    return padded(std::string(u.sysname) + " " + u.release, 80);
  }();
  return text;
}

std::string USERNM() {
  static const std::string name = [] {
    // The effective user counts, not the one who started the process. getpwuid answers storage
    // that a later call may overwrite, so the name is copied at once.
    const struct passwd* pw = ::getpwuid(::geteuid());
    if (!pw || !pw->pw_name || !*pw->pw_name) return padded(" ", 20);
    return padded(pw->pw_name, 20);
  }();
  return name;
}

std::string ACCTXT() { return std::string(80, ' '); }

UserInfo USRINF() { return {USERNM(), ACCTXT(), RUNBAT()}; }

bool LTRCAS() {
  std::vector<std::string> v;
  IDTGET("GET", "LETTER-CASE", v, 1);
  // v[0] exists because one value was asked for. Without an entry it is ",", which gives false.
  return trimmed(v[0]) == "UPPER";
}

const MachineTexts& MACHID() {
  static const MachineTexts texts = [] {
    MachineTexts t;
    std::vector<std::string> inst;
    IDTGET("GET", "INSTALLATION", inst, 1);
    std::string installation = padded(inst[0], 50);
    const std::size_t last = trimmed(installation).size();
    const std::string computer = COMPNM();
    const std::string_view host = trimmed(computer);
    // The host name goes after the installation text and one blank, cut so that the field stays 50
    // characters. With no table entry the text is ",", last is 1, and up to 48 characters of the
    // host start at index 2. From last = 49 on there is no room and the host is left out.
    if (last + 2 <= 50) installation.replace(last + 1, std::min(host.size(), 50 - last - 1), host.substr(0, 50 - last - 1));
    t.installation = padded(installation, 50);
    t.cpu = padded(CPUTYP(), 50);
    t.os = padded(OSVERS(), 50);
    t.upper = LTRCAS();
    return t;
  }();
  return texts;
}

// ---- identification table -----------------------------------------------------------------

int IDTGET(std::string_view option, std::string_view key, std::vector<std::string>& values, int nval) {
  values.assign(static_cast<std::size_t>(std::max(nval, 0)), std::string());
  int found = 0;
  const std::string_view k = trimmed(key);
  const std::string_view opt = trimmed(option);
  for (const std::string& line : id_table()) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string_view lkey = trimmed(std::string_view(line).substr(0, colon));
    const std::string_view tail = trimmed(std::string_view(line).substr(colon + 1));
    if (opt == "GET-TAIL") {
      // Unlike the other options, this one wants the key at the very start of the line with the
      // colon right behind it, and stops at the first hit. The size test guards the index after
      // it.
      if (line.compare(0, k.size(), k) == 0 && line.size() > k.size() && line[k.size()] == ':') {
        if (!values.empty()) values[0] = std::string(tail);
        found = 1;
        break;
      }
    } else if (lkey == k) {
      if (opt == "GET") {
        // GET takes one value from each line with this key, in table order, and ignores lines
        // beyond nval.
        if (found < nval) values[static_cast<std::size_t>(found++)] = std::string(tail);
      } else if (opt == "IDENTS") {
        std::string text(tail);
        // IDENTS splits the tail of the first matching line: a tail of A B with nval = 3 gives A,
        // B and ",", and found = 2.
        for (int n = 1; n <= nval; ++n) {
          std::string item;
          WRDITM("GET", text, n, item);
          if (!trimmed(item).empty()) {
            values[static_cast<std::size_t>(n - 1)] = item;
            found = n;
          }
        }
        break;
      }
    }
  }
  // A blank value would vanish in a blank-separated list and move later items forward; the comma
  // holds its place, as in WRDITM.
  for (std::string& v : values)
    if (trimmed(v).empty()) v = ",";
  return found;
}

void WRDITM(std::string_view option, std::string& text, int n, std::string& value) {
  std::vector<std::string> items;
  std::size_t p = 0;
  while ((p = text.find_first_not_of(' ', p)) != std::string::npos) {
    std::size_t e = text.find(' ', p);
    if (e == std::string::npos) e = text.size();
    items.push_back(text.substr(p, e - p));
    p = e;
  }
  if (n < 1) return;
  if (trimmed(option) == "PUT") {
    while (static_cast<int>(items.size()) < n) items.push_back(",");
    // Missing items were filled up first, so the index exists: putting D as item 4 into A B gives
    // A B , D.
    items[static_cast<std::size_t>(n - 1)] = std::string(trimmed(value));
    std::string joined;
    for (const std::string& it : items) {
      if (!joined.empty()) joined += ' ';
      joined += it;
    }
    const std::size_t len = text.size();
    text = joined;
    // The text is padded back to its old length but not cut, so it can come out longer than it
    // was. Reading an item below treats value the same way.
    if (text.size() < len) text.resize(len, ' ');
  } else {
    const std::size_t len = value.size();
    value = n <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(n - 1)] : std::string();
    if (value.size() < len) value.resize(len, ' ');
  }
}

// ---- dates ----------------------------------------------------------------------------------

std::string DATRUN() {
  const plat::DateTime t = plat::now_local();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year % 10000, t.month % 100, t.day % 100);
  return buf;
}

std::string DATTXT() {
  // The size is set beforehand because DATCNV writes only into a field that is long enough, here
  // 11 for an 8-digit date.
  std::string out(11, ' ');
  DATCNV(DATRUN(), out);
  return out;
}

std::string TIMTXT() {
  const plat::DateTime t = plat::now_local();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

void DATCNV(std::string_view in, std::string& out) {
  std::size_t len = trimmed(in).size();
  if (len > 1) {
    // Anything after the date is dropped: 20240307 12:00 counts as length 8. The search starts at
    // index 1 because a day may begin with a blank, which day below turns into 0.
    const std::size_t blank = in.find(' ', 1);
    if (blank != std::string_view::npos && blank < len) len = blank;
  }
  auto month_name = [](std::string_view mm) -> std::string {
    // Bad months give three blanks, and unknown names give 00 below, so the other parts of the
    // date keep their places.
    if (mm.size() != 2 || !std::isdigit(static_cast<unsigned char>(mm[0])) ||
        !std::isdigit(static_cast<unsigned char>(mm[1])))
      return "   ";
    const int m = (mm[0] - '0') * 10 + (mm[1] - '0');
    if (m < 1 || m > 12) return "   ";
    return std::string(MONTHS.substr(static_cast<std::size_t>(3 * (m - 1)), 3));
  };
  auto month_number = [](std::string_view name) -> std::string {
    std::string u(name);
    UPCSTR(u);
    // Comparing in steps of three avoids matches across two months, such as ANF.
    for (int m = 0; m < 12; ++m)
      if (MONTHS.substr(static_cast<std::size_t>(3 * m), 3) == u) {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%02d", m + 1);
        return buf;
      }
    return "00";
  };
  auto day = [](std::string_view dd) {
    std::string d(dd);
    if (d[0] == ' ') d[0] = '0';
    return d;
  };
  // Only the front of out is overwritten. The size test in each case keeps replace from
  // lengthening it.
  auto write = [&](const std::string& text) { out.replace(0, text.size(), text); };
  switch (len) {
    case 6:
      // 240307 becomes 07-MAR-24. A two-digit year stays two digits in both directions, as no
      // century is added.
      if (out.size() >= 9) write(day(in.substr(4, 2)) + "-" + month_name(in.substr(2, 2)) + "-" + std::string(in.substr(0, 2)));
      break;
    case 8:
      if (out.size() >= 11) write(day(in.substr(6, 2)) + "-" + month_name(in.substr(4, 2)) + "-" + std::string(in.substr(0, 4)));
      break;
    case 9:
      if (out.size() >= 6) write(std::string(in.substr(7, 2)) + month_number(in.substr(3, 3)) + day(in.substr(0, 2)));
      break;
    case 11:
      if (out.size() >= 8) write(std::string(in.substr(7, 4)) + month_number(in.substr(3, 3)) + day(in.substr(0, 2)));
      break;
    default:
      break;
  }
}

// ---- program name and identification block ----------------------------------------------------

std::string PRGNAM(std::string_view option, std::string_view value) {
  if (!option.empty() && (option[0] == 'P' || option[0] == 'p')) {
    // A blank value leaves the stored name alone, and the call then answers the old name.
    if (!trimmed(value).empty()) g_program_name = padded(value, 20);
    return g_program_name;
  }
  return g_program_name;
}

int PROCID() { return PIDGET(); }

std::vector<std::string> WRDATX(std::string_view prog, std::string_view vers, std::string_view vtext,
                                int nlines, std::size_t len) {
  std::vector<std::string> lines(static_cast<std::size_t>(std::max(nlines, 0)), std::string(len, ' '));
  // The last field starts in column 53 and is 20 wide, so it ends in column 72, and rows 0 to 3
  // are filled below. Returning here also skips the machine and user look-ups.
  if (nlines < 4 || len < 72) return lines;
  const std::string date = DATTXT().substr(0, 11);
  const std::string time = TIMTXT().substr(0, 8);
  const MachineTexts& m = MACHID();
  const std::string cpu(trimmed(m.cpu.substr(0, 16)));
  const std::string os(trimmed(m.os.substr(0, 16)));
  const std::string inst(m.installation.substr(0, 16));
  const UserInfo u = USRINF();

  // Labels fill columns 9 to 18 and 39 to 52, values 19 to 38 and 53 to 72, so a long value is cut
  // before it reaches the next label.
  put_at(lines[0], 9, "DATE:", 10);
  put_at(lines[0], 19, date, 20);
  put_at(lines[0], 39, "TIME:", 14);
  put_at(lines[0], 53, time, 20);

  put_at(lines[1], 9, "PROGRAM:", 10);
  // The prefix takes 6 of the 20 columns, which leaves 14 for the program name.
  put_at(lines[1], 19, "TAVIC " + std::string(trimmed(prog)), 20);
  put_at(lines[1], 39, "VERSION:", 14);
  put_at(lines[1], 53, std::string(trimmed(vers)) + " " + std::string(trimmed(vtext)), 20);

  put_at(lines[2], 9, "COMPUTER:", 10);
  // Each part has up to 16 characters, so together with the blank they can reach 33, and put_at
  // drops what goes beyond 20.
  put_at(lines[2], 19, cpu + " " + os, 20);
  put_at(lines[2], 39, "INSTALLATION:", 14);
  put_at(lines[2], 53, inst, 20);

  put_at(lines[3], 9, "USER:", 10);
  put_at(lines[3], 19, u.user.substr(0, 20), 20);
  put_at(lines[3], 39, "ACCOUNT:", 14);
  put_at(lines[3], 53, u.account.substr(0, 20), 20);

  // This comes last so that names taken from the system are upper-cased along with the labels.
  for (std::string& line : lines) UPCSTR(line);
  return lines;
}

}  // namespace drevel
