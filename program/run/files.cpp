#include "program/run/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/run/run_end.h"
#include "program/run/text.h"

namespace ktr {

namespace {

// The first `n` characters, without trailing blanks, upper-cased.
std::string word_of(std::string_view s, std::size_t n) {
  std::string w(trimmed(s.substr(0, std::min(n, s.size()))));
  for (char& c : w)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return w;
}

std::string form_of(std::string_view form) {
  std::string f = word_of(form, 11);
  const std::size_t eq = f.find('=');
  if (eq != std::string::npos) f.resize(eq);
  return std::string(trimmed(f));
}

plat::Form plat_form(const std::string& f) {
  return f == "UNFORMATTED" ? plat::Form::Unformatted : plat::Form::Formatted;
}

// Opens read-write and, when the file allows only reading, read-only (an input file that
// is write-protected must still be read).
int open_unit(int unit, plat::OpenSpec req) {
  int ios = plat::unit_open(unit, req);
  if (ios == plat::IOS_OPEN_FAILED && req.action == plat::Action::ReadWrite &&
      (req.status == plat::OpenStatus::Old || req.status == plat::OpenStatus::Unknown)) {
    req.action = plat::Action::Read;
    ios = plat::unit_open(unit, req);
  }
  if (ios == 0 && req.status == plat::OpenStatus::Scratch) note_work_file(plat::unit_path(unit));
  return ios;
}

bool status_word(const std::string& st, plat::OpenStatus& out) {
  if (st == "OLD") out = plat::OpenStatus::Old;
  else if (st == "NEW") out = plat::OpenStatus::New;
  else if (st == "REPLACE") out = plat::OpenStatus::Replace;
  else if (st == "SCRATCH") out = plat::OpenStatus::Scratch;
  else if (st == "UNKNOWN") out = plat::OpenStatus::Unknown;
  else return false;
  return true;
}

// True when the file is connected to a unit other than `unit`: "NEW" must not delete it
// from under its reader (a listing or a DATAV copy named like an input file).
bool connected_elsewhere(int unit, const std::string& path) {
  std::error_code ec;
  for (int u : plat::units_open()) {
    if (u == unit) continue;
    const std::string other = plat::unit_path(u);
    if (!other.empty() && std::filesystem::equivalent(other, path, ec)) return true;
  }
  return false;
}

std::string i10(long long v) {
  std::string s;
  plat::put_I(s, 10, v);
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

namespace {
std::string& refusal_text() {
  static std::string s;
  return s;
}

// The sequential open itself: its status, and in refusal_text why it failed.
int open_seq(int unit, plat::OpenSpec& req, const std::string& st) {
  std::string& why = refusal_text();
  if (st == "NEW" || st == "APP") {
    // /dev/stdout (a link to /proc/self/fd/1), or a link to it: the process's own open file,
    // written through its descriptor at the position the console lines share, never replaced.
    if (const int fd = plat::own_descriptor(req.path); fd >= 0) {
      req.status = st == "NEW" ? plat::OpenStatus::Old : plat::OpenStatus::Append;
      req.action = plat::Action::Write;
      req.descriptor = fd;
      return plat::unit_open(unit, req);
    }
  }
  if (st == "NEW") {
    // Written over from its first byte, a block device would lose what it holds; a socket
    // takes no file.
    why = plat::stream_refusal(req.path);
    if (!why.empty()) return plat::IOS_OPEN_FAILED;
  }
  if ((st == "NEW" || st == "APP") && plat::name_taken(req.path)) {
    // A dangling link, or a link to itself: the reason the system gives for the name.
    struct stat fs {};
    if (::stat(req.path.c_str(), &fs) != 0) {
      why = std::strerror(errno);
      return plat::IOS_OPEN_FAILED;
    }
  }
  if (st == "NEW" && plat::special_file(req.path)) {
    // A device or a pipe (or a link to one) is written where it is: removed and made anew it
    // would be a plain file in place of the device that every other program of the machine
    // writes to (/dev/null).
    if (connected_elsewhere(unit, req.path)) return (why = plat::iostat_text(plat::IOS_FILE_IN_USE), plat::IOS_FILE_IN_USE);
    if (plat::write_protected(req.path)) return (why = std::strerror(EACCES), plat::IOS_OPEN_FAILED);
    req.status = plat::OpenStatus::Old;
    req.action = plat::Action::Write;
  } else if (st == "NEW") {
    // NEW always starts an empty file: an old file of that name goes first, unless it may
    // not be written (removing and making it anew would get round its protection).
    if (plat::file_exists(req.path)) {
      if (connected_elsewhere(unit, req.path)) return (why = plat::iostat_text(plat::IOS_FILE_IN_USE), plat::IOS_FILE_IN_USE);
      if (plat::write_protected(req.path)) return (why = std::strerror(EACCES), plat::IOS_OPEN_FAILED);
      plat::remove_file(req.path);
    }
    req.status = plat::OpenStatus::New;
  } else if (st == "APP") {
    req.status = plat::OpenStatus::Append;
  } else if (!status_word(st, req.status)) {
    return plat::IOS_OPEN_FAILED;
  }
  errno = 0;
  const int ios = open_unit(unit, req);
  if (ios == plat::IOS_OPEN_FAILED && errno != 0) why = std::strerror(errno);
  else if (ios != 0) why = plat::iostat_text(ios);
  return ios;
}
}  // namespace

const std::string& open_refusal() { return refusal_text(); }

int OPEN_SEQ(int unit, std::string_view name, std::string_view form, std::string_view status) {
  std::string st = word_of(status, 7);
  const std::string fm = form_of(form);
  if (st == "PRINT") st = "NEW";
  plat::OpenSpec req;
  req.path = std::string(trimmed(name));
  req.form = plat_form(fm);
  req.access = plat::Access::Sequential;
  refusal_text().clear();
  return open_seq(unit, req, st);
}

int OPEN_DA(int unit, std::string_view name, std::string_view form, std::string_view status,
            int recl_words) {
  const std::string st = word_of(status, 7);
  plat::OpenSpec req;
  req.path = std::string(trimmed(name));
  req.form = plat_form(form_of(form));
  req.access = plat::Access::Direct;
  req.recl_words = recl_words;
  if (st == "NEW") {
    req.status = plat::file_exists(req.path) ? plat::OpenStatus::Replace : plat::OpenStatus::New;
  } else if (!status_word(st, req.status)) {
    return plat::IOS_OPEN_FAILED;
  }
  return open_unit(unit, req);
}

std::string PATH_ABS(std::string_view name, std::size_t length) {
  std::string_view n = trimmed(name);
  std::string out;
  if (!n.empty() && n.front() == '/') {
    out = std::string(n);
  } else {
    out = std::string(trimmed(plat::current_dir()));
    out.push_back('/');
    out.append(n);
  }
  if (out.size() > length) out.resize(length);
  return out;
}

void PATH_ABS(std::span<char> name) {
  const std::string full = PATH_ABS(std::string_view(name.data(), name.size()), name.size());
  fill_field(name, full);
}

RefusedTmpdir refused_tmpdir() {
  RefusedTmpdir r;
  r.folder = plat::getenv_str("TMPDIR");
  if (!r.folder.empty()) r.reason = plat::scratch_dir_refusal(r.folder);
  if (r.reason.empty()) r.folder.clear();
  return r;
}

std::string INT_TXT(int a, int b) {
  std::string t = i10(a);
  if (b != a) t.append("-").append(i10(b));
  return t;
}

void INT_TXT(int a, int b, std::span<char> text) { fill_field(text, INT_TXT(a, b)); }

std::string PFH_LABEL(std::string_view part, int f1, int f2, int h1, int h2) {
  std::string t = "Structure part : PA=";
  std::string p(part.substr(0, std::min<std::size_t>(part.size(), 8)));
  p.resize(8, ' ');
  t.append(p);
  t.resize(len_trim(t));
  t.append(4, ' ').append("FS=").append(i10(f1));
  if (f2 != 0 && f2 != f1) t.append("-").append(i10(f2));
  t.append(5, ' ').append("HS=").append(i10(h1));
  if (h2 != 0 && h2 != h1) t.append("-").append(i10(h2));
  return t;
}

void PFH_LABEL(std::string_view part, int f1, int f2, int h1, int h2, std::span<char> text) {
  fill_field(text, PFH_LABEL(part, f1, f2, h1, h2));
}

}  // namespace ktr
