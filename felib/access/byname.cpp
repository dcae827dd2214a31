// Opening a model by file name (DREVELREAD): the library started on first use, the name split
// into folder, base name and extension, a FEM, KLF or KLU file read into the base on TORVEN file
// 1 or a KLN file opened there, and the wanted superelement selected; CloseModelFile writes the
// base back and closes it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "felib/access/access.h"
#include "felib/access/byname.h"
#include "felib/environment/msg.h"
#include "felib/environment/progenv.h"
#include "platform/faults.h"
#include "platform/os.h"
#include "platform/run_lock.h"

namespace drevel {

namespace {

// The module's settings.
constexpr i32 MESSAGE_UNIT = 14;                  // print unit and message file of the library
constexpr i32 START_REPORT_UNIT = 14;
constexpr i32 CD_ARRAYS = 99;
constexpr i32 MASTER_UNITS[2] = {10, 11};
constexpr i32 MD_UNITS[1] = {12};
constexpr i32 TORVEN_FILE = 1;
constexpr i32 INTERFACE_UNIT = 17;

// The module's state.
struct ModelFile {
  bool started = false;
  bool new_base = false;   // a FEM, KLF or KLU file was read into the base
  bool read = false;
  // The last DREVELREAD read its model whole and selected the superelement: only such a
  // model may be written back over the file it came from.
  bool whole = false;
  i32 read_status = 0;     // what that DREVELREAD returned
  i32 num = 0;             // superelement number handed to the readers: the base name as it is
  i32 isup = 0;            // the superelement selected last
  std::string prefix, name, ext, status;
};
ModelFile& module() {
  static ModelFile m;
  return m;
}

std::string file_name(const ModelFile& m) { return m.prefix + m.name + m.ext; }

// The parts of FILENAME; false when the base name has no character before its digits.
bool split(std::string_view filename, std::string& prefix, std::string& name, std::string& ext) {
  const std::string f = trim_right(filename);
  const std::size_t dot = f.rfind('.');
  ext = dot == std::string::npos ? std::string() : f.substr(dot);
  const std::size_t end = dot == std::string::npos ? f.size() : dot;   // one past the base name
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = end;
  while (i > 0 && digit(f[i - 1])) --i;
  if (i > 0 && f[i - 1] == 'H') {
    --i;
    while (i > 0 && digit(f[i - 1])) --i;
  }
  if (i == 0) {
    prefix.clear();
    name.clear();
    return false;
  }
  // The name part starts at the character reached, so that T12, R3 and R3H5 stay whole.
  prefix = f.substr(0, i - 1);
  name = f.substr(i - 1, end - (i - 1));
  return true;
}

// The lines of a failed close of the bases.
void close_failed(i32 st, const std::string& f) {
  MSGPUT("Error from KLFmodel/CLOS73:");
  MSGAPI(1, st);
  MSGAPT(0, ": Error closing drevel ");
  MSGAPT(1, f);
}

void append_parts(const std::string& prefix, const std::string& name, const std::string& ext) {
  MSGAPT(1, prefix);
  MSGAPT(1, name);
  MSGAPT(1, ext);
}

}  // namespace

i32 SplitFileName(std::string_view filename, std::string& prefix, std::string& name, std::string& ext) {
  MSGPUT("Drevel: SplitFileName");
  MSGAPT(1, filename);
  split(filename, prefix, name, ext);
  append_parts(prefix, name, ext);
  MSGUSE(0);
  return -1;
}

namespace {
i32 read_model(std::string_view filename, i32 isup, bool& whole);
}  // namespace

i32 DREVELREAD(std::string_view filename, i32 isup) {
  ModelFile& m = module();
  bool whole = false;
  m.whole = false;
  const i32 st = read_model(filename, isup, whole);
  m.whole = st == 0 && whole;
  m.read_status = st;
  return st;
}

namespace {
i32 read_model(std::string_view filename, i32 isup, bool& whole) {
  ModelFile& m = module();
  if (!m.started) {
    OPNPRT(MESSAGE_UNIT, "", "DrevelRead", ".MLG", "NEW");
    int u5 = 5, u14 = MESSAGE_UNIT, nstars = 5, mstaru = 2;
    STDUNI(1, u5, u14);
    MESSAG(u14, nstars, mstaru);
    i32 nunits = CD_ARRAYS, ierr = 0;
    KLFTOL(MESSAGE_UNIT, START_REPORT_UNIT, nunits, MASTER_UNITS, 1, MD_UNITS, ierr);
    if (ierr != 0) {
      MSGPUT(status_text(ierr, 80));
      MSGPUT("Drevel initialization failed: ");
      MSGUSE(0);
      return -5;
    }
    m.started = true;
  } else {
    MSGPUT("Drevel is initialized already. ");
    MSGUSE(0);
  }
  const std::string f = trim_right(filename);
  MSGPUT("Drevel filename: ");
  MSGAPT(1, f);
  MSGAPI(1, static_cast<i32>(f.size()));
  MSGAPI(1, isup);
  MSGUSE(0);
  split(f, m.prefix, m.name, m.ext);
  MSGPUT("Drevel: SplitFileName");
  append_parts(m.prefix, m.name, m.ext);
  MSGUSE(0);
  m.isup = isup;

  const std::string& e = m.ext;
  if (e == ".FEM" || e == ".KLF" || e == ".KLU") {
    m.status = "NEW";
    m.new_base = true;
    i32 st = 0;
    if (e == ".FEM") {
      KLFHIR("U", m.prefix, m.name, m.num, "N", TORVEN_FILE, INTERFACE_UNIT, 0, st);
      if (st == 1) m.read = true;
      whole = st >= 0;
    } else {
      KLFREH(m.prefix, m.name, m.num, e.substr(1), "N", TORVEN_FILE, INTERFACE_UNIT, 0, st);
      if (st == 0) m.read = true;
      // A positive status is a read that stopped short of the file's end.
      if (st > 0) return 0;
      whole = st == 0;
    }
    if (st < 0) {
      MSGPUT("Could not read file: ");
      MSGAPT(1, f);
      return -2;
    }
  } else if (e == ".KLN" || e == ".kln") {
    m.status = "READ";
    i32 st = 0;
    CLOS73(1, st);
    if (st < 0) {
      close_failed(st, f);
      return -3;
    }
    std::string status = fixed_text(m.status, 8);
    OPEN73(TORVEN_FILE, m.prefix, m.name, m.ext, status);
    status = trim_right(status);
    if (status == "EMPTY" && m.new_base) status = "RESULTS";
    whole = status == "RESULTS" || status == "EMPTY";
    if (status == "RESULTS") {
      MSGPUT("Direct access interface file opened: ");
      MSGAPT(1, f);
      MSGUSE(0);
    } else if (status == "ERROR") {
      MSGPUT("Error opening file: ");
      MSGAPT(1, f);
      MSGAPT(1, status);
      MSGUSE(3);
      return -4;
    } else if (status != "EMPTY") {
      MSGPUT("Warning opening file: ");
      MSGAPT(1, f);
      MSGAPT(1, status);
      MSGUSE(3);
    }
  } else {
    MSGPUT("Unknown file type: ");
    MSGAPT(1, e);
    MSGUSE(3);
    return -1;
  }
  i32 a = TORVEN_FILE, b = TORVEN_FILE, st = 0;
  SRES73(a, "TORVEN", b, "TORVEN", 0, st);
  if (st < 0) return -6;
  i32 sup = isup;
  CSEL73(sup, st);
  // The wanted superelement must be there.
  if (st != 0) {
    MSGPUT("Superelement not selected: ");
    MSGAPI(1, isup);
    MSGAPT(1, f);
    MSGPUT(status_text(st, 80));
    MSGUSE(3);
    return -6;
  }
  return 0;
}

// Writes the base back as the interface file `f` of kind `ext`: whole under a temporary name
// beside it, on the disk, then the original kept as f.bak and the new file renamed over f. A
// write that fails leaves f (and an older f.bak) as they were. 0 or KLFMV2's status; `why`
// the system's reason of a failure after the write.
i32 write_back(const std::string& f, const std::string& ext, std::string& why) {
  const std::string temp = plat::abs_path(f) + ".new";
  i32 st = 0;
  write_interface_file_at(INTERFACE_UNIT, temp, ext, st);
  if (st == -1) {
    why = "when creating " + temp + " : " + std::strerror(errno);
    return st;
  }
  if (st != 0) {
    ::unlink(temp.c_str());
    return st;
  }
  // The file made above, opened again only to be synced: never through a link, and it must
  // still be a plain file of this process's own.
  int err = plat::layer_fault_point(plat::FaultOp::Fsync, temp);
  if (err == 0) err = plat::sync_own_file(temp);
  if (err == 0 && plat::file_exists(f)) {
    // The original is kept beside it only now that the new file is whole.
    const std::string bak = f + ".bak";
    if (plat::file_exists(bak)) plat::remove_file(bak);
    err = plat::rename_file(f, bak);
  }
  if (err == 0) err = plat::rename_file(temp, f);
  if (err != 0) {
    ::unlink(temp.c_str());
    why = "when putting " + temp + " in place of " + f + " : " + std::strerror(err);
    return -1;
  }
  // The rename that put the file in place survives a crash.
  plat::sync_folder_of(plat::abs_path(f));
  return 0;
}
}  // namespace

i32 CloseModelFile() {
  ModelFile& m = module();
  const std::string f = file_name(m);
  i32 result = 0;
  i32 st = 0;
  // Before the first DREVELREAD there is no model, no base and no message file.
  if (!m.started) return -4;
  if (!m.whole) {
    // A model that was not read, or only in part, is never written back: the file would lose
    // what was not read (and a cut file would be written whole with its end records).
    MSGPUT("Error from KLFmodel/CloseModelFile:");
    MSGAPI(1, m.read_status);
    MSGAPT(0, ": Model not read whole, nothing written back to ");
    MSGAPT(1, f);
    MSGUSE(3);
    CLOS73(1, st);
    return -4;
  }
  // A result file is brought up to date in place; an interface file is written anew. A KLN
  // file is never rewritten as an interface file over itself, whatever the case of ".kln".
  // A result file opened for reading only has nothing to update: its refusal is no failure.
  if (m.ext == ".KLN" || m.ext == ".kln") {
    PSEL73(m.isup, st);
    if (st < 0 && st != -7319) {
      MSGPUT("Error from KLFmodel/PSEL73:");
      MSGAPI(1, st);
      MSGAPT(0, ": Could not update header");
      MSGPUT(status_text(st, 80));
      MSGUSE(3);
      result = -1;
    }
  } else {
    std::string why;
    st = write_back(f, m.ext, why);
    // A warning of the writer is a file that may lack records as well: it is not put in place.
    if (st != 0) {
      MSGPUT("Error from KLFmodel/KLFMV2:");
      MSGAPI(1, st);
      MSGAPT(0, ": Could not create ");
      MSGAPT(1, f);
      MSGPUT(status_text(st, 80));
      if (!why.empty()) MSGPUT(why);
      MSGUSE(3);
      result = -2;
    }
  }
  // Written back or not, the model is closed: a second close has nothing to write.
  m.whole = false;
  m.read_status = 0;
  CLOS73(1, st);
  // The caller goes on: the name it wrote goes free now, as at the end of a run.
  plat::release_hold(f);
  if (st < 0) {
    close_failed(st, f);
    MSGPUT(status_text(st, 80));
    MSGUSE(3);
    return result != 0 ? result : -3;
  }
  MSGPUT(" ");
  MSGPUT("KLFmodel: Drevel file closed:");
  MSGUSE(0);
  return result;
}

void byname_reset() { module() = ModelFile(); }

}  // namespace drevel
