// Environment services: walkback, scratch names, environment, memory size, windup state.
#include "felib/environment/services.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "felib/environment/ident.h"
#include "felib/environment/progenv.h"
#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"

namespace drevel {

namespace {
// Supplies run-wide services on top of the parameter store and the platform layer: scratch files,
// settings, number reading and the windup hook. SCRNAM builds a base name once from TMPDIR, the
// user and the process id, and create_scratch_file puts it before names without a folder. MSZGET
// looks up its keys through CFGGET, which splits a stored value into words, and reads them with
// TXTINT, which rests on TXTNUM. The scratch base and the windup state are file-level variables
// without locking.
std::string g_scratch_base;
bool g_scratch_built = false;
int g_windup_state = 0;
WindupRoutine g_windup = nullptr;

}  // namespace

void AUXWLK() {
  const int unit = std_print_unit();
  const std::string eight(8, ' ');
  write_report_line(unit, eight);
  write_report_line(unit, eight);
  write_report_line(unit, " %PROGRAM WALKBACK BY AUXLIB:WALK:");
  write_report_line(unit, " _________________________________");
  write_report_line(unit, eight);
  write_report_line(unit, " %NOT IMPLEMENTED");
}

std::string scratch_base_name(std::string_view tmpdir, std::string_view login, int pid) {
  std::string dir(trimmed(tmpdir));
  // The user name becomes part of a path: only plain name characters are kept.
  std::string user(trimmed(login));
  for (char& c : user)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) c = '_';
  if (user.empty()) user = "TMP";
  std::string id;
  plat::put_I(id, 10, pid, 10);
  // Takes the last four digits, so process 12345 adds "2345". Two processes can therefore share a
  // base name, which is why create_scratch_file tries further names.
  const std::string digits = id.substr(id.size() - 4);
  if (!dir.empty()) {
    // A folder that others may write without the sticky bit (as /tmp has) would let them swap
    // a file we made for one of theirs.
    std::string refusal = plat::scratch_dir_refusal(dir);
    // The 1 is for the "/" added below. A base of at most 4079 characters leaves 16 within
    // PATH_MAX_LEN for what is put after it.
    if (refusal.empty() && dir.size() + 1 + user.size() + digits.size() > PATH_MAX_LEN - 16)
      refusal = "its name is too long for the scratch names";
    if (!refusal.empty()) {
      std::fprintf(stderr, " TMPDIR %s cannot take scratch files (%s); the current folder is used.\n",
                   dir.c_str(), refusal.c_str());
      // An empty folder makes the base a relative name, which means the current folder.
      dir.clear();
    } else if (dir.back() != '/') {
      dir += '/';
    }
  }
  return CATFNM(dir, user, digits);
}

std::string SCRNAM() {
  // A later change of TMPDIR has no effect, so the scratch names of one run keep the same
  // beginning.
  if (!g_scratch_built) {
    g_scratch_base = scratch_base_name(plat::getenv_str("TMPDIR"), USERNM(), PIDGET());
    g_scratch_built = true;
  }
  return g_scratch_base;
}

int create_scratch_file(std::string_view name, std::string& made) {
  std::string base(trimmed(name));
  if (base.find('/') == std::string::npos) base = SCRNAM() + base;
  // The first round tries the plain name, the following ones add ".1" to ".99".
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = base;
    if (attempt > 0) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%d", attempt);
      made += suffix;
    }
    const int fd = plat::make_new_file(made, O_RDWR, 0600);
    if (fd >= 0) return fd;
    // Only a name already taken is worth another try; other errors would come back for the next
    // name too. In that case made still holds the path that failed, whereas it is empty after 100
    // taken names.
    if (fd != -EEXIST) return fd;
  }
  made.clear();
  return -EEXIST;
}

std::string ENVGET(std::string_view name, std::size_t len) {
  std::string value(len, ' ');
  const std::string key(trimmed(name));
  // A name with "=" or a NUL cannot be that of an environment variable; c_str() would also end at
  // the NUL and ask for another name.
  if (key.empty() || key.size() >= 80 || key.find('\0') != std::string::npos ||
      key.find('=') != std::string::npos)
    return value;
  std::string v;
  if (!plat::getenv_value(key.c_str(), v)) return value;
  const std::size_t n = std::min({v.size(), len, std::size_t{255}});
  value.replace(0, n, v, 0, n);
  return value;
}

std::vector<std::string> CFGGET(std::string_view option, std::string_view key, int maxval,
                                std::size_t len) {
  std::vector<std::string> values;
  if (trimmed(option) != "GET") return values;
  const std::string stored = QLPRMS("GET", trimmed(key));
  std::size_t p = 0;
  while (static_cast<int>(values.size()) < maxval) {
    p = stored.find_first_not_of(' ', p);
    if (p == std::string::npos) break;
    std::size_t e = stored.find(' ', p);
    if (e == std::string::npos) e = stored.size();
    // A word longer than len is cut and its rest skipped, since the search goes on from e, the end
    // of the whole word.
    values.push_back(stored.substr(p, std::min(e - p, len)));
    p = e;
  }
  return values;
}

// Reads the keys from the most special to the most general and takes the first nonzero number, a
// value for this computer before the general one. If "MSIZE-<id>" holds "200 HOST=500", the result
// is 500 on HOST and 200 elsewhere, unless the key with the item gives a number. A setting of 0
// counts as not set.
int MSZGET(std::string_view item) {
  const std::string id(trimmed(PRGNAM("GET")));
  const std::string computer(trimmed(COMPNM()));
  const std::size_t c = computer.size();
  std::vector<std::string> keys;
  if (!trimmed(item).empty()) keys.push_back(("MSIZE-" + id + "-" + std::string(trimmed(item))).substr(0, 50));
  keys.push_back(("MSIZE-" + id).substr(0, 50));
  keys.push_back("MSIZE");
  int first_keyed[3][2] = {{0, 0}, {0, 0}, {0, 0}};  // [key][computer, general]
  // Without an item there are only two keys; the shift puts them in rows 1 and 2, and row 0 stays
  // zero.
  const std::size_t offset = trimmed(item).empty() ? 1 : 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const auto values = CFGGET("GET", keys[k], 30, 50);
    if (values.empty()) continue;
    int st = 0;
    // The general value must be the first word. When that is a "HOST=500" entry the reading fails
    // and the general value is 0. A fraction sets a status too and is dropped the same way.
    int general = TXTINT(values[0], st);
    if (st != 0) general = 0;
    int mine = 0;
    for (const std::string& v : values) {
      if (c > 0 && v.size() > c && v.compare(0, c, computer) == 0 && v[c] == '=') {
        int st2 = 0;
        // The inner min keeps the unsigned subtraction from wrapping for a computer name longer
        // than 49 characters.
        int n = TXTINT(std::string_view(v).substr(c + 1, 49 - std::min<std::size_t>(c, 49)), st2);
        mine = st2 == 0 ? n : 0;
      }
    }
    first_keyed[k + offset][0] = mine;
    first_keyed[k + offset][1] = general;
  }
  for (auto& pair : first_keyed)
    for (int v : pair)
      if (v != 0) return v;
  return 0;
}

double TXTNUM(std::string_view text, int& status) {
  status = 0;
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  // A blank text is a valid 0 with status 0, unlike a text without digits.
  if (n == 0) return 0.0;
  bool digit = false;
  for (std::size_t i = 0; i < n && !digit; ++i) digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
  if (!digit) {
    status = -3;
    return 0.0;
  }
  double v = 0.0;
  // Infinity and NaN are refused here, so TXTINT can compare and convert what it gets.
  if (n > 99 || !plat::read_real_field(text.substr(0, n), v, 0) || !std::isfinite(v)) {
    status = 64;  // INPUT CONVERSION ERROR
    return 0.0;
  }
  return v;
}

int TXTINT(std::string_view text, int& status) {
  const double v = TXTNUM(text, status);
  if (status != 0) return 0;
  // The range must be checked before the cast, which is undefined for a double outside int. The
  // limit is the same on both sides, so -2147483648 also gives status -1 and the result
  // -2147483647.
  if (std::fabs(v) > 2147483647.0) {
    status = -1;
    return v < 0 ? -2147483647 : 2147483647;
  }
  const double t = std::trunc(v);
  // 2.7 gives 2 and -2.7 gives -2, both with status -2; the truncated number is still returned for
  // callers that accept it.
  status = t != v ? -2 : 0;
  return static_cast<int>(t);
}

void RWNDUP() { g_windup_state = 0; }
void SWNDUP() { g_windup_state = -1; }
int GWNDUP() { return g_windup_state; }

// There is one slot, so a new routine replaces the old one; the caller can keep the returned
// pointer to put it back.
WindupRoutine set_windup(WindupRoutine routine) {
  WindupRoutine previous = g_windup;
  g_windup = routine;
  return previous;
}

void run_windup() {
  // The windup state is neither tested nor set here; callers do that with GWNDUP and SWNDUP, or a
  // second call runs the routine again.
  if (g_windup) g_windup();
}


void AUXNOP(std::string_view, std::string_view, std::string_view) {}

int OPNSQF(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status, std::string_view form) {
  // Only the first 10 characters of the status count, so text after a blank-filled field of 10
  // does not spoil the comparison in OPENSQ.
  return OPENSQ(iunit, prefix, name, ext, status.substr(0, std::min<std::size_t>(status.size(), 10)), form);
}

int CLSUNI(int iunit) { return ios_code(plat::unit_close(iunit)); }

int CLSSQW(int iunit) { return CLOSSQ(iunit); }

void IFILLN(int n, std::int32_t value, std::int32_t* array) {
  // array must have room for n values; with n of 0 or less nothing is written.
  for (int i = 0; i < n; ++i) array[i] = value;
}


}  // namespace drevel
