// klf2kln: converts an FE interface file to a KLN result file and back, through the exported
// routines of libdrevel.so only (see tools/klf2kln.md).
//
//   klf2kln [-q] [--flat] INPUT[.KLF|.KLU|.FEM] [OUTPUT.KLN]
//   klf2kln [-q] [-s ISUP] INPUT.KLN [OUTPUT.KLF|.KLU|.FEM]
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "felib/drevel.h"
#include "felib/environment/progenv.h"
#include "felib/torven/dropped_cards.h"
#include "platform/os.h"
#include "platform/units.h"

namespace {

constexpr int32_t UNIT = 17;   // the sequential unit of the interface file
// A KLN file keeps the name it was opened with, its first 80 characters.
constexpr std::size_t KEPT = 80;
// How a name through a descriptor of a folder begins (Linux's own names of open descriptors).
constexpr std::string_view FD_NAMES = "/proc/self/fd/";

struct Path {
  std::string dir, base, ext;   // dir ends in "/" or is empty; ext with its "." or empty
};

Path split(const std::string& p) {
  Path r;
  std::size_t slash = p.rfind('/');
  std::string file = p;
  if (slash != std::string::npos) {
    r.dir = p.substr(0, slash + 1);
    file = p.substr(slash + 1);
  }
  std::size_t dot = file.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    r.base = file.substr(0, dot);
    r.ext = file.substr(dot);
  } else {
    r.base = file;
  }
  return r;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Any name there, a link too (a dangling one is a name as well).
bool exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

std::string status_text(int32_t st) {
  char text[60];
  RINF73(&st, text, sizeof text);
  std::string t(text, sizeof text);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

int usage() {
  std::fprintf(stderr,
               "usage: klf2kln [-q] [--flat] INPUT[.KLF|.KLU|.FEM] [OUTPUT.KLN]\n"
               "       klf2kln [-q] [-s ISUP] INPUT.KLN [OUTPUT.KLF|OUTPUT.KLU|OUTPUT.FEM]\n"
               "INPUT without an extension is INPUT.KLF; OUTPUT defaults to INPUT's name with the\n"
               "other extension. An existing OUTPUT is not replaced.\n");
  return 2;
}

// The name a KLN file is written under until it is whole: beside it, hidden and ending in "~"
// (".design.K~" for "design.KLN"), a name no user's file is taken for, and of the same length,
// since the file library keeps the name it was opened with in the file, once; put_in_place
// writes the file's own name there before the rename.
std::string temp_name(const std::string& out) {
  const std::size_t slash = out.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string file = out.substr(start);
  if (file.size() < 2) return out.substr(0, start) + "~";
  return out.substr(0, start) + "." + file.substr(0, file.size() - 2) + "~";
}

std::string base_name(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The name the file library is given for the KLN file at `temp`, so that the name the file
// keeps of it is whole and leads to it: `temp` itself where it fits the 80 characters kept;
// past them, a name of just 80 characters of the output folder's file, the slashes after the
// folder filling it up, so that put_in_place has the 80 characters of the final name's kept
// copy to write: through the descriptor `dir` of the folder ("/proc/self/fd/5//.design.K~"),
// or, where that name does not lead to the folder (a system without /proc, a chroot or a
// container), from inside the folder (`inside`: ".////.design.K~", the file library then
// opening it while the folder is the current one, make_new_base). `temp` where even that name
// would be longer (a base name of more than 60 characters or so): its kept copy is then cut,
// and what a killed conversion leaves there is not known for its own.
std::string open_name(const std::string& temp, int dir, bool inside) {
  if (temp.size() <= KEPT || dir < 0) return temp;
  const std::string lead = inside ? std::string("./") : std::string(FD_NAMES) + std::to_string(dir) + "/";
  const std::string base = base_name(temp);
  if (lead.size() + base.size() > KEPT) return temp;
  return lead + std::string(KEPT - lead.size() - base.size(), '/') + base;
}

// True when `kept` is a name that open_name makes through a folder's descriptor or from inside
// the folder.
bool fd_name(std::string_view kept) {
  if (kept.substr(0, 2) == "./") {
    std::size_t i = 2;
    while (i < kept.size() && kept[i] == '/') ++i;
    return i < kept.size() && kept.find('/', i) == std::string_view::npos;
  }
  if (kept.substr(0, FD_NAMES.size()) != FD_NAMES) return false;
  std::size_t i = FD_NAMES.size();
  const std::size_t digits = i;
  while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') ++i;
  return i > digits && i < kept.size() && kept[i] == '/';
}

// Whether the system's name of the descriptor `dir` ("/proc/self/fd/N") leads to that folder.
bool fd_names_work(int dir) {
  struct stat a, b;
  const std::string name = std::string(FD_NAMES) + std::to_string(dir);
  return ::fstat(dir, &a) == 0 && ::stat(name.c_str(), &b) == 0 && S_ISDIR(b.st_mode) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Makes the KLN base under `temp` as a new file, never through a link: the file library makes
// it ("NEW": its create is exclusive, so a name there, a file or a link, is refused and never
// followed), and this program's own descriptor of it is opened without following a link and
// must be that regular file. The descriptor, or -1 with `why` set; `made` is the file the
// file library made (known where it made one), which a failure after it leaves for the caller
// to remove.
// The file library is given `name`, a name of the same file (open_name); where `inside` is a
// folder's descriptor, from inside that folder, the current folder `here` again after it (the
// file library takes the current folder's path to hold the file's: where the system cannot
// give it, `name` becomes `temp`, from the current folder).
int make_new_base(const std::string& temp, std::string& name, int inside, int here, plat::FileIdentity& made,
                  std::string& why) {
  int32_t one = 1;
  char status[8];
  std::memcpy(status, "NEW     ", 8);
  if (inside >= 0 && ::fchdir(inside) != 0) {
    why = "cannot make " + temp + ": cannot enter its folder: " + std::strerror(errno);
    return -1;
  }
  if (inside >= 0 && plat::current_dir().empty()) {
    name = temp;
    if (::fchdir(here) != 0) {
      why = std::string("cannot return to the current folder: ") + std::strerror(errno);
      return -1;
    }
    inside = -1;
  }
  OPEN73(&one, "", name.c_str(), "", status, 0, name.size(), 0, sizeof status);
  // By the name it was made under, from the folder it was made from.
  if (std::strncmp(status, "ERROR", 5) != 0) made = plat::file_identity(name);
  if (inside >= 0 && ::fchdir(here) != 0) {
    // Never a relative name of the user's taken from the wrong folder.
    why = std::string("cannot return to the current folder: ") + std::strerror(errno);
    return -1;
  }
  if (std::strncmp(status, "ERROR", 5) == 0) {
    why = "cannot make " + temp + " (see the messages above)";
    return -1;
  }
  // The one open again of a file just made (platform's rule: never through a link).
  const int fd = plat::reopen_same_file(temp, O_RDWR, plat::FileIdentity{});
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "cannot open " + temp + ": " + (fd < 0 ? std::strerror(-fd) : "not a regular file");
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Where a KLN file keeps its own name in its first block: the text of its FILENAME record (the
// name it was opened with, its first 80 characters at most), after the record's name, one word
// and the text's descriptor (the length in the bits above its lowest byte).
bool name_field(const std::string& head, std::size_t& at, std::size_t& len) {
  const std::size_t f = head.find("FILENAME");
  if (f == std::string::npos || f + 16 > head.size()) return false;
  std::uint32_t desc = 0;
  std::memcpy(&desc, head.data() + f + 12, 4);
  at = f + 16;
  len = desc >> 8;
  return len > 0 && at + len <= head.size();
}

// What is at the temporary name: a file this program left there, a KLN file whose kept name
// is cut (nothing in it then shows whose it is), or anything else.
enum class AtTemp { Own, Cut, Other };

// Tells a file this program left at `temp`: a regular file (no link) that starts as a KLN file
// does and whose own name, kept whole in its first record block, is a name of `temp`'s (a
// conversion writes the file under its temporary name and renames it only after that name is
// made the final one). A kept name is whole where it is shorter than the 80 characters kept,
// `temp` itself or a name through a folder's descriptor or from inside the folder (open_name
// makes no longer ones).
AtTemp own_leftover(const std::string& temp) {
  const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return AtTemp::Other;
  struct stat st;
  std::string head(64 * 1024, '\0');
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(fd, head.data(), head.size(), 0);
  ::close(fd);
  if (n < 24) return AtTemp::Other;
  head.resize(static_cast<std::size_t>(n));
  if (head.compare(4, 8, "TORVEN  ") != 0) return AtTemp::Other;
  std::size_t at = 0, len = 0;
  if (!name_field(head, at, len)) return AtTemp::Other;
  const std::string kept = head.substr(at, len);
  if (kept.size() >= KEPT && kept != temp && !fd_name(kept)) return AtTemp::Cut;
  return base_name(kept) == base_name(temp) ? AtTemp::Own : AtTemp::Other;
}

// True while `temp` is the file behind `fd` (no other file or link put there meanwhile).
bool still_ours(int fd, const std::string& temp) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(temp.c_str(), &b) == 0 && S_ISREG(b.st_mode) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Gives the finished file under `temp` (open on `fd`, made under `name`) its own name inside,
// the first characters of `out` in the room of `name`'s kept copy, and moves it over `out`,
// its data on the disk first. An empty text, or what failed.
std::string put_in_place(int fd, const std::string& temp, const std::string& name, const std::string& out) {
  std::string head(64 * 1024, '\0');
  const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
  head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::size_t at = 0, len = 0;
  if (!name_field(head, at, len) || len > out.size() || head.compare(at, len, name, 0, len) != 0)
    return "the name " + temp + " is not found in its file";
  if (::pwrite(fd, out.data(), len, static_cast<off_t>(at)) != static_cast<ssize_t>(len))
    return "cannot write " + temp + ": " + std::strerror(errno);
  if (::fsync(fd) != 0) return "cannot sync " + temp + ": " + std::strerror(errno);
  if (!still_ours(fd, temp)) return temp + " was replaced by another file while it was written";
  if (std::rename(temp.c_str(), out.c_str()) != 0)
    return "cannot rename " + temp + " to " + out + ": " + std::strerror(errno);
  return {};
}

// The system's reasons of the writes and closes that failed, one line each after the message.
std::string system_reasons() {
  std::string lines;
  for (const std::string& line : plat::file_failures()) lines += "\n  " + line;
  for (const std::string& line : plat::refusals()) lines += "\n  " + line;
  return lines;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "klf2kln: %s\n", what.c_str());
  return 1;
}

// Only a regular file is read as the input: a FIFO (one with no writer would hold the open
// for ever), a device, a socket or a folder, itself or behind a link, is refused naming what it
// is, before the file library opens the name. The refusal, or "".
std::string input_refusal(const std::string& in) {
  const std::string kind = plat::input_kind_refused(in);
  return kind.empty() ? kind : "the input file is " + kind + ", not a regular file: " + in;
}

// Sets the extension of a file kind to the one the user's file has (".klf" as well as ".KLF").
void set_extension(const char* kind, const std::string& ext) {
  std::string set = std::string("SET-") + kind;
  char field[20];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, ext.data(), std::min(ext.size(), sizeof field));
  KLFEXT(set.c_str(), field, set.size(), sizeof field);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG and takes the road of a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  bool quiet = false, flat = false;
  int32_t isup = 0;
  std::string in, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-q") {
      quiet = true;
    } else if (a == "--flat") {
      flat = true;
    } else if (a == "-s" && i + 1 < argc) {
      isup = static_cast<int32_t>(std::atoi(argv[++i]));
    } else if (a == "-h" || a == "--help") {
      return usage();
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (in.empty()) {
      in = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return usage();
    }
  }
  if (in.empty()) return usage();
  // Names are taken from the working folder: one that cannot be named stops before anything.
  if (const std::string why = plat::working_folder_refusal(); !why.empty()) return fail(why);
  Path ip = split(in);
  if (ip.ext.empty()) {
    ip.ext = ".KLF";
    in += ip.ext;
  }
  const std::string kind = upper(ip.ext).substr(1);
  const bool to_kln = kind != "KLN";
  if (to_kln && kind != "KLF" && kind != "KLU" && kind != "FEM")
    return fail("unknown kind of input file: " + in + " (.KLF, .KLU, .FEM or .KLN)");
  if (out.empty()) out = ip.dir + ip.base + (to_kln ? ".KLN" : ".KLF");
  Path op = split(out);
  // The longest name the file library opens; the card file's temporary name is two longer
  // than OUTPUT.
  const std::size_t out_max = drevel::PATH_MAX_LEN - (to_kln ? 0 : 2);
  if (in.size() > drevel::PATH_MAX_LEN)
    return fail("the name of INPUT has " + std::to_string(in.size()) + " characters, more than the " +
                std::to_string(drevel::PATH_MAX_LEN) + " the system opens: " + in);
  if (out.size() > out_max)
    return fail("the name of OUTPUT has " + std::to_string(out.size()) + " characters, more than the " +
                std::to_string(out_max) + " the system opens" + (to_kln ? "" : " for it and its temporary name") +
                ": " + out);
  if (!exists(in)) return fail("cannot read " + in);
  if (const std::string why = input_refusal(in); !why.empty()) return fail(why);
  if (exists(out)) return fail(out + " exists; it is not replaced");

  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  if (ierr != 0) return fail("the file library did not start, status " + std::to_string(ierr) + system_reasons());

  int32_t one = 1, unit = UNIT, iprint = quiet ? 0 : 1, zero = 0;
  if (to_kln) {
    set_extension(kind.c_str(), ip.ext);
    // The KLN file is written under a temporary name beside it and moved over its name when
    // whole, so a conversion that is killed leaves no half-written file under the name. What a
    // killed conversion left there is removed and made anew; anything else at that name is
    // not this program's to remove.
    const std::string temp = temp_name(out);
    if (exists(temp)) {
      struct stat st;
      const AtTemp there = own_leftover(temp);
      if (there == AtTemp::Cut)
        return fail(temp + " is in the way of the conversion: a KLN file whose kept name is cut, so that klf2kln "
                    "cannot tell it for its own; it is not removed (remove it if a stopped conversion left it)");
      if (there != AtTemp::Own) {
        // A conversion stopped before its first write leaves an empty file: nothing in it
        // shows whose it is.
        if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
          return fail(temp + " is in the way of the conversion: an empty file that klf2kln cannot tell for its own; "
                      "it is not removed (remove it if a stopped conversion left it)");
        return fail(temp + " is in the way of the conversion and is not a file klf2kln left; it is not removed");
      }
      if (std::remove(temp.c_str()) != 0)
        return fail("cannot remove " + temp + ", left by an earlier conversion: " + std::strerror(errno));
      std::fprintf(stderr, "klf2kln: %s was left unfinished by an earlier conversion; it is made anew\n",
                   temp.c_str());
    }
    // The output folder, open while the file library writes through a name of it (open_name).
    const std::string folder = op.dir.empty() ? "." : op.dir;
    const int dir = temp.size() > KEPT ? ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    if (temp.size() > KEPT && dir < 0) return fail("cannot open the folder " + folder + ": " + std::strerror(errno));
    // Without the system's names of descriptors, the file library makes the file from inside
    // its folder; where the current folder cannot be held to come back to, under `temp`.
    const bool by_fd = dir < 0 || fd_names_work(dir);
    const int here = by_fd ? -1 : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool inside = !by_fd && here >= 0;
    std::string name = by_fd || inside ? open_name(temp, dir, inside) : temp;
    std::string why;
    plat::FileIdentity made;
    const int fd = make_new_base(temp, name, inside && name != temp ? dir : -1, here, made, why);
    if (here >= 0) ::close(here);
    if (fd < 0) {
      int32_t cst = 0;
      CLOS73(&zero, &cst);
      // A file made before the failure (its open again refused: no descriptor left under a
      // low limit of open files) goes, only while it is still the one made.
      if (made.known && plat::file_identity(temp) == made) ::unlink(temp.c_str());
      if (dir >= 0) ::close(dir);
      return fail(why);
    }
    // Removes the temporary file after a failure, only while it is still the one made here.
    const auto failed = [&](const std::string& what) {
      if (still_ours(fd, temp)) ::unlink(temp.c_str());
      ::close(fd);
      if (dir >= 0) ::close(dir);
      return fail(what);
    };
    if (kind == "FEM" && !flat) {
      KLFHIR("", "", "UPDATE", ip.dir.c_str(), ip.base.c_str(), &zero, "NONE", &one, &unit, &iprint, &ierr, 0, 0,
             6, ip.dir.size(), ip.base.size(), 4);
      if (ierr == 1) ierr = 0;
    } else {
      KLFREH(ip.dir.c_str(), ip.base.c_str(), &zero, kind.c_str(), "NONE", &one, &unit, &iprint, &ierr,
             ip.dir.size(), ip.base.size(), kind.size(), 4);
    }
    int32_t cst = 0;
    CLOS73(&zero, &cst);
    if (ierr != 0) return failed("cannot convert " + in + " (see the messages above)");
    if (cst != 0) return failed("cannot write and close " + out + ": " + status_text(cst));
    // A conversion that left cards out is a failed one: its KLN file would lack their data.
    int32_t dropped = 0;
    drevel_dropped_cards(&dropped);
    if (dropped > 0)
      return failed("cannot convert " + in + ": " + std::to_string(dropped) +
                    (dropped == 1 ? " card" : " cards") + " left out (see the messages above)");
    if (const std::string why = put_in_place(fd, temp, name, out); !why.empty()) return failed(why);
    if (dir >= 0) ::close(dir);
    if (::close(fd) != 0) return fail("cannot close " + out + ": " + std::strerror(errno));
    return 0;
  }
  char status[8];
  std::memcpy(status, "READ    ", 8);
  OPEN73(&one, "", in.c_str(), "", status, 0, in.size(), 0, sizeof status);
  if (std::strncmp(status, "RESULTS", 7) != 0) return fail("cannot read " + in + " as a KLN file");
  CSEL73(&isup, &ierr);
  if (ierr != 0) return fail("superelement " + std::to_string(isup) + " of " + in + ": " + status_text(ierr));
  // The writer's lines of what it writes are notes: -q leaves them out, its warnings stay.
  if (quiet) {
    int32_t notes = 0;
    MSGLVL("OFF", &notes, 3);
  }
  // The card file is written under a hidden name beside OUTPUT and takes OUTPUT's name only
  // when whole, so that a conversion that is killed, or meets a full disk or a file-size
  // limit, leaves no cut file at OUTPUT. The writer tells the kind of file by the first four
  // characters of its extension: ".design.KLF~" is written as a KLF file.
  const std::string temp_dir = op.dir + ".", temp_ext = op.ext + "~";
  const std::string temp = temp_dir + op.base + temp_ext;
  if (exists(temp)) {
    // A card file carries no name of its own: a plain file of this user at the hidden name is
    // taken for what a stopped conversion left there; anything else is not removed.
    struct stat st;
    if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      return fail(temp + " is in the way of the conversion and is not a file klf2kln left; it is not removed");
    if (std::remove(temp.c_str()) != 0)
      return fail("cannot remove " + temp + ", left by an earlier conversion: " + std::strerror(errno));
    std::fprintf(stderr, "klf2kln: %s was left unfinished by an earlier conversion; it is made anew\n",
                 temp.c_str());
  }
  KLFMV2(&unit, temp_dir.c_str(), op.base.c_str(), temp_ext.c_str(), &ierr, temp_dir.size(), op.base.size(),
         temp_ext.size());
  int32_t cst = 0;
  CLOS73(&zero, &cst);
  // Every status counts: a warning of the writer (a positive status) is a file that may lack
  // records as well.
  std::string why;
  // -1: the writer could not make the file (the file and the system's reason follow, from the
  // refusals); its status has no text of its own.
  if (ierr == -1) why = "cannot write " + out + ": the file library could not create " + temp;
  else if (ierr != 0) why = "cannot write " + out + ": " + status_text(ierr);
  else if (cst != 0) why = "cannot close " + in + ": " + status_text(cst);
  if (why.empty()) {
    // The data on the disk before the file takes its name.
    if (const int err = plat::sync_own_file(temp); err == EEXIST)
      why = temp + " was replaced by another file while it was written";
    else if (err != 0)
      why = "cannot sync " + temp + ": " + std::strerror(err);
  }
  if (why.empty() && std::rename(temp.c_str(), out.c_str()) != 0)
    why = "cannot rename " + temp + " to " + out + ": " + std::strerror(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    return fail(why + system_reasons());
  }
  return 0;
}
