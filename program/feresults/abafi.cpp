// The ABAFI and ODBFI statements.
#include <filesystem>
#include <optional>

#include "platform/os.h"
#include "platform/units.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/rfile.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

constexpr std::string_view kAbafiHelp[] = {
    "",
    " ABAFI data statement syntax :",
    " Purpose   :  attach an ABAQUS analysis resultfile to the run",
    " File data :",
    "   PRE=path - prefix to filename",
    "   FNM=fnm  - filename for analysis result file",
    "   SUF=suf  - suffix to filename",
    " Help text :",
    "   ?       : print a template line for ABAFI data statement",
    "   ??      : print HELP text lines for ABAFI data statement",
    " Example :",
    " ABAFI PRE=C:\\RPLATE\\ FNM=Job-1 SUF=aba"};
constexpr std::string_view kOdbfiHelp[] = {
    "",
    " ABAFI data statement syntax :",
    " Purpose   :  attach an ABAQUS analysis ODB-file to the run",
    " File data :",
    "   PRE=path - prefix to filename",
    "   FNM=fnm  - filename for analysis result file",
    "   SUF=suf  - suffix to filename",
    " Help text :",
    "   ?       : print a template line for ODBFI data statement",
    "   ??      : print HELP text lines for ODBFI data statement",
    " Example :",
    " ODBFI PRE=C:\\RPLATE\\ FNM=Job-1 SUF=ODB"};
const reader::ControlItems kAbafiControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                         "ABAFI PRE= FNM= SUF=", kAbafiHelp};
const reader::ControlItems kOdbfiControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                         "ODBFI PRE= FNM= SUF=", kOdbfiHelp};

// Handed to the control items of both statements as their reset action. It blanks the three name
// parts and resets the model through fe_model_ini; it assigns neither the attached flag nor
// file_name, which ABAFI_DMA sets once a file is open.
void abafi_ini() {
  AbafiNames& a = abafi_names();
  a.prefix.blank();
  a.suffix.blank();
  aba_state().fnm.blank();
  fe_model_ini();
}

// The items shared by both statements; false when the item is none of them.
bool data_item(const Item& it) {
  // The keys are compared in upper case, so read_items upcases the key before it calls this. Two
  // values go to abafi_names(), the file name to aba_state().
  AbafiNames& a = abafi_names();
  if (it.starts_with("PRE=")) {
    a.prefix = it.raw().substr(4);
  } else if (it.starts_with("FNM=")) {
    aba_state().fnm = it.raw().substr(4);
  } else if (it.starts_with("SUF=")) {
    // At most four characters are kept here, and the name builders use the first three of them.
    a.suffix = it.raw().substr(4, 4);
  } else {
    return false;
  }
  return true;
}

// The item loop of both statements; false when a control item ended the statement.
bool read_items(int count, Items& items, const reader::ControlItems& control, std::string_view error, bool odb) {
  // Starts at item 2. Items are handled in the order given, so a repeated PRE=, FNM= or SUF=
  // overrides the earlier one.
  for (int k = 2; k <= count; ++k) {
    // Works on a copy, so upcasing the key leaves the stored item as it was; ODBFI_DMA passes the
    // same items on to ABAFI_DMA.
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, control, abafi_ini, [](int) {})) return false;
    if (!data_item(it)) reader::syntax_stop(error, it);
    // The suffix just stored still names the ODB file. The stored item is rewritten so that the
    // second reading, by ABAFI_DMA, takes the suffix of the converted file.
    if (odb && it.starts_with("SUF=")) items(k) = "SUF=aba";
  }
  return true;
}

// A file's last write, when it exists.
std::optional<std::filesystem::file_time_type> written(const std::string& name) {
  // The error_code overload reports a failure through ec instead of throwing; a time that can't be
  // read gives the same empty result as a missing file.
  std::error_code ec;
  if (!plat::file_exists(name)) return std::nullopt;
  const auto t = std::filesystem::last_write_time(name, ec);
  if (ec) return std::nullopt;
  return t;
}

}  // namespace

const Item& abafi_fnm() { return aba_state().fnm; }

std::string aba_base_name() {
  std::string p(abafi_names().prefix.view());
  for (char& c : p)
    if (c == '\\') c = '/';   // folders written for another system
  return p + std::string(aba_state().fnm.view());
}

// Trimming drops the blanks that a suffix shorter than three characters leaves at the end.
std::string aba_file_name() {
  return std::string(trimmed(aba_base_name() + "." + std::string(abafi_names().suffix.raw().substr(0, 3))));
}

// Checks run from the statement's text to the file and then to the run's state, so the file is
// opened after everything else has passed. ODBFI_DMA ends here too, with the file it has
// converted.
KTR_READER(ABAFI_DMA) {
  if (!read_items(count, items, kAbafiControl, " ***ERROR in ABAFI data statement for item :  ", false)) return;
  if (aba_state().fnm.is_blank()) stop_with_lines({" ***ERROR :No filename given for ABAQUS result file"});
  const std::string name = aba_file_name();
  if (!plat::file_exists(name)) {
    mess_buf().set(2, " ***ERROR : ABAQUS Result File (.aba) not found : ", name);
    ERROR_STOP(2);
  }
  // Results are attached once per run: the model tables describe one file.
  AbafiNames& a = abafi_names();
  // Either kind of result file blocks a second one, and the message names the one that is already
  // there.
  if (a.attached || kln_state().attached)
    stop_with_lines({" ***ERROR : results are already attached to this run, ABAFI cannot attach : " + name,
                a.attached ? "    attached ABAQUS results : " + a.file_name.str()
                           : "    attached KLN result file : " + rfile_data().kln_file.str(),
                "    a run attaches one result file (RFILE or ABAFI/ODBFI) once"});
  // The flag and the name are set after the open has returned. A file_name that isn't blank is
  // what makes the element source in elm_geometry.cpp read from the ABAQUS file.
  ABAFILE_OPE();
  a.attached = true;
  a.file_name = name;
}

// Converts the ODB file to an .aba file by running the ABAQUS command with a script, then attaches
// the result through ABAFI_DMA.
KTR_READER(ODBFI_DMA) {
  if (!read_items(count, items, kOdbfiControl, " ***ERROR in ODBFI data statement for item :  ", true)) return;
  // Without a file name the statement ends quietly, whereas ABAFI stops the run.
  if (aba_state().fnm.is_blank()) return;
  const std::string base = aba_base_name();
  // The suffix is the one typed for the ODB file; the converted file's name takes a fixed .aba in
  // the next line.
  const std::string odb = std::string(trimmed(base + "." + std::string(abafi_names().suffix.raw().substr(0, 3))));
  const std::string aba = base + ".aba";
  if (!plat::file_exists(odb)) {
    mess_buf().set(2, " ***ERROR : ABAQUS Result File (.odb) not found : ", odb);
    ERROR_STOP(2);
  }
  // The base name is one argument after "--"; one that begins with "-" could still be taken
  // for an option.
  if (base.starts_with("-"))
    stop_with_lines({" ***ERROR : the ODBFI base name must not begin with \"-\" : " + base,
                "    give the file with a folder, for example PRE=./"});
  // A script named in the environment wins over the built-in default.
  std::string script = plat::getenv_str(std::string(ODB_SCRIPT_SETTING).c_str());
  if (script.empty()) script = std::string(ODB_SCRIPT_DEFAULT);
  const std::string command = plat::find_in_path("abaqus");
  if (command.empty())
    stop_with_lines({" ***ERROR : the ABAQUS command (abaqus) is not found in the folders of PATH",
                " ***ERROR : ABAQUS Result file (.aba) has not been generated"});
  // Must be read before the command runs, since the comparison below needs the earlier time.
  const auto before = written(aba);
  // The arguments are handed over as separate strings, with the base name, folder included but
  // without suffix, as the one after "--".
  const int status = plat::run_program(command, {"cae", "-noGui", script, "--", base});
  plat::unit_write_line(6, "");
  const auto after = written(aba);
  // Only an .aba file that this command wrote counts: one left from an earlier conversion is
  // never attached after a failed one (and never removed).
  if (status != 0 || !after || (before && *before == *after)) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : ABAQUS Result file (.aba) has not been generated");
    mb.set(3, "\t\t\t  Please check the status file genereated in the ODB folder");
    // k is the last message line filled, which ERROR_STOP takes as its argument; an added line
    // raises it to 4.
    int k = 3;
    if (status != 0) mb.set(++k, label_int("    the ABAQUS command ended with exit status", 6, status));
    if (status == 0 && before && after) mb.set(++k, "    the .aba file found is the one of an earlier conversion : " + aba);
    ERROR_STOP(k);
  }
  // Reads the same items again, now with SUF=aba in place of the ODB suffix, and so checks, opens
  // and records the .aba file.
  ABAFI_DMA(count, items, len);
}

}  // namespace ktr
