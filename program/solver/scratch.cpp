/*
 * Opens the solver's direct-access files and moves node lists between unit 70 and the shared
 * buffer nC. OAOPEN turns the Fortran words for form and status into an open request, and a
 * positive status from any step ends in the error report, which does not return. CNODE_RET and
 * CNODE_STO take their length from the opened unit, so the file must be open before either is
 * called. Each CNODE_RET overwrites the list that the previous one left in nC.
 */
#include "program/solver/scratch.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"

namespace ktr {

std::string subr_label(std::string_view name) { return "    subr. " + std::string(name); }

namespace {

// Prints nine lines when the system gave no reason (err = 0), such as for an unknown form;
// otherwise a tenth names the refused file and the system's message.
[[noreturn]] void oaopen_stop(std::string_view name, std::string_view form, std::string_view status,
                              int recl, int iostat, std::string_view caller, const std::string& failed, int err) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR met when trying to open a direct access file, subr. OAOPEN ");
  mb.set(3, "         file name:                ", name);
  mb.set(4, "         Fortran format:           ", form);
  mb.set(5, "         Fortran status:           ", status);
  mb.set(6, (plat::Line() << plat::A("         Fortran record length:    ") << plat::I(4, recl)).str());
  mb.set(7, (plat::Line() << plat::A("         Fortran IOSTAT parameter: ") << plat::I(4, iostat)).str());
  mb.set(8, "         called from:          ", caller);
  mb.set(9, "         please contact program responsible ");
  if (err == 0) ERROR_STOP(9);
  mb.set(10, "         when opening " + failed + " : " + std::strerror(err));
  ERROR_STOP(10);
}

bool link_or_file_exists(const std::string& path) {
  // lstat looks at the link itself, so a symbolic link whose target is gone still counts as
  // existing.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A new empty file made exclusively beside `path` and renamed over it.
int replace_beside(const std::string& path, std::string& failed, int& err) {
  // The temporary file is made in the target's own folder, so the rename stays within one file
  // system and swaps the name in one step. For /a/b.nli the folder is /a/ and the temporary name
  // starts with .b.nli.
  const std::string abs = plat::abs_path(path);
  const std::size_t slash = abs.rfind('/');
  const std::string dir = abs.substr(0, slash + 1);
  const std::string base = abs.substr(slash + 1);
  const std::string tmp = plat::make_unique_file(dir, "." + base + ".");
  if (tmp.empty()) {
    // errno is saved at once, before the string work below can change it.
    err = errno;
    failed = dir + "." + base + ".*";
    return plat::IOS_OPEN_FAILED;
  }
  if (const int e = plat::rename_file(tmp, abs); e != 0) {
    err = e;
    failed = tmp;
    // A failed rename must not leave the temporary file behind.
    plat::remove_file(tmp);
    return plat::IOS_OPEN_FAILED;
  }
  return 0;
}

}  // namespace

void OAOPEN(int unit, std::string_view name, std::string_view form, std::string_view status,
            int recl_words, std::string_view caller) {
  const std::string_view st = trimmed(status);
  const std::string_view fm = trimmed(form);
  const std::string path(trimmed(name));
  plat::OpenSpec req;
  req.path = path;
  req.access = plat::Access::Direct;
  req.recl_words = recl_words;
  int ios = 0;
  std::string failed;  // the file the system refused, and why (0: it gave no reason)
  int err = 0;
  if (fm == "UNFORMATTED") req.form = plat::Form::Unformatted;
  else if (fm == "FORMATTED") req.form = plat::Form::Formatted;
  else ios = plat::IOS_BAD_SPEC;

  if (ios == 0) {
    if (st == "NEW" || st == "REPLACE") {
      if (link_or_file_exists(path)) {
        ios = replace_beside(path, failed, err);
        // The new empty file is already in place by now, so the unit opens it as an existing one.
        req.status = plat::OpenStatus::Old;
      } else {
        req.status = plat::OpenStatus::New;
      }
    } else if (st == "SCRATCH") {
      req.status = plat::OpenStatus::Scratch;
    } else if (st == "OLD") {
      req.status = plat::OpenStatus::Old;
    } else if (st == "UNKNOWN") {
      req.status = plat::OpenStatus::Unknown;
    } else {
      ios = plat::IOS_BAD_SPEC;
    }
  }
  if (ios == 0) {
    // Reached only when no earlier step failed, so err and failed can be overwritten without
    // losing a reason.
    ios = plat::unit_open(unit, req);
    err = plat::unit_open_errno();
    failed = plat::unit_open_failed_path();
  }
  if (ios > 0) oaopen_stop(trimmed(name), fm, st, recl_words, ios, trimmed(caller), failed, err);
  if (req.status == plat::OpenStatus::Scratch) note_work_file(plat::unit_path(unit));
}

// The lists are as long as the records of unit 70: 1000 entries for the whole model, 120 in
// a construction stage.
static std::size_t cnode_words() {
  const int w = plat::unit_recl_words(NLI_CNODE);
  return w > 0 ? static_cast<std::size_t>(w) : CNODE_WORDS;
}

void CNODE_RET(int k) {
  EqSystem& q = EQ_SYS();
  q.nC.resize(cnode_words());
  read_rec_or_stop(NLI_CNODE, k, q.nC.data(), 4 * q.nC.size(), subr_label("CNODE_RET"));
}

void CNODE_STO(int k) {
  EqSystem& q = EQ_SYS();
  // A list shorter than the record is filled up with zeros, and a longer one is cut to the record
  // length.
  q.nC.resize(cnode_words());
  write_rec_or_stop(NLI_CNODE, k, q.nC.data(), 4 * q.nC.size(), subr_label("CNODE_STO"));
}

}  // namespace ktr
