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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "felib/drevel.h"
#include "felib/torven/dropped_cards.h"

namespace {

constexpr int32_t UNIT = 17;   // the sequential unit of the interface file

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

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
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

// The name a KLN file is written under until it is whole: beside it and of the same length
// ("<base>.new" for "<base>.KLN"), since the file library keeps the name it was opened with in
// the file, once; put_in_place writes the file's own name there before the rename.
std::string temp_name(const std::string& out) {
  const std::size_t slash = out.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string file = out.substr(start);
  if (file.size() >= 5 && file[file.size() - 4] == '.' && file.substr(file.size() - 4) != ".new")
    return out.substr(0, out.size() - 4) + ".new";
  return out.substr(0, start) + "#" + file.substr(1);
}

// Gives the finished file under `temp` its own name inside and moves it over `out`, its data
// on the disk first. An empty text, or what failed.
std::string put_in_place(const std::string& temp, const std::string& out) {
  const int fd = ::open(temp.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return "cannot open " + temp + ": " + std::strerror(errno);
  std::string head(64 * 1024, '\0');
  const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
  std::string why;
  const std::size_t at = n > 0 ? head.substr(0, static_cast<std::size_t>(n)).find(temp) : std::string::npos;
  if (at == std::string::npos)
    why = "the name " + temp + " is not found in its file";
  else if (::pwrite(fd, out.data(), out.size(), static_cast<off_t>(at)) != static_cast<ssize_t>(out.size()))
    why = "cannot write " + temp + ": " + std::strerror(errno);
  else if (::fsync(fd) != 0)
    why = "cannot sync " + temp + ": " + std::strerror(errno);
  if (::close(fd) != 0 && why.empty()) why = "cannot close " + temp + ": " + std::strerror(errno);
  if (why.empty() && std::rename(temp.c_str(), out.c_str()) != 0)
    why = "cannot rename " + temp + " to " + out + ": " + std::strerror(errno);
  return why;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "klf2kln: %s\n", what.c_str());
  return 1;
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
  if (!exists(in)) return fail("cannot read " + in);
  if (exists(out) && !(to_kln && exists(out + ".part"))) return fail(out + " exists; it is not replaced");
  if (in.size() > 500 || out.size() > 500) return fail("file names longer than 500 characters");

  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  if (ierr != 0) return fail("the file library did not start, status " + std::to_string(ierr));

  int32_t one = 1, unit = UNIT, iprint = quiet ? 0 : 1, zero = 0;
  if (to_kln) {
    set_extension(kind.c_str(), ip.ext);
    // The KLN file is written under a temporary name beside it and moved over its name when
    // whole, so a conversion that is killed leaves no half-written file under the name. A
    // temporary file left by such a conversion is removed and made anew, and so is a KLN file
    // marked unfinished (OUTPUT.part) by an earlier version of this program.
    const std::string mark = out + ".part";
    const std::string temp = temp_name(out);
    const auto failed = [&](const std::string& what) {
      std::remove(temp.c_str());
      return fail(what);
    };
    if (exists(mark)) {
      std::remove(out.c_str());
      if (std::remove(mark.c_str()) != 0) return fail("cannot remove " + mark + ", left by an earlier conversion");
      std::fprintf(stderr, "klf2kln: %s was left unfinished by an earlier conversion; it is made anew\n", out.c_str());
    }
    if (exists(out)) return fail(out + " exists; it is not replaced");
    if (exists(temp)) {
      if (std::remove(temp.c_str()) != 0) return fail("cannot remove " + temp + ", left by an earlier conversion");
      std::fprintf(stderr, "klf2kln: %s was left unfinished by an earlier conversion; it is made anew\n",
                   temp.c_str());
    }
    char status[8];
    std::memcpy(status, "NEW     ", 8);
    OPEN73(&one, "", temp.c_str(), "", status, 0, temp.size(), 0, sizeof status);
    if (std::strncmp(status, "ERROR", 5) == 0) return failed("cannot make " + out);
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
    if (const std::string why = put_in_place(temp, out); !why.empty()) return failed(why);
    return 0;
  }
  char status[8];
  std::memcpy(status, "READ    ", 8);
  OPEN73(&one, "", in.c_str(), "", status, 0, in.size(), 0, sizeof status);
  if (std::strncmp(status, "RESULTS", 7) != 0) return fail("cannot read " + in + " as a KLN file");
  CSEL73(&isup, &ierr);
  if (ierr != 0) return fail("superelement " + std::to_string(isup) + " of " + in + ": " + status_text(ierr));
  KLFMV2(&unit, op.dir.c_str(), op.base.c_str(), op.ext.c_str(), &ierr, op.dir.size(), op.base.size(),
         op.ext.size());
  int32_t cst = 0;
  CLOS73(&zero, &cst);
  if (ierr < 0) return fail("cannot write " + out + ": " + status_text(ierr));
  return 0;
}
