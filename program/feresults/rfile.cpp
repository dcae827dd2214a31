// RFILE_DMA and DREVEL_START.
#include "program/feresults/rfile.h"
#include "program/run/run_reset.h"

#include <cstring>
#include <span>
#include <string>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "platform/os.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// Values stay from one RFILE statement to the next, so names and units may be spread over several
// statements until INI or a new run clears them.
RfileData g_rfile;
AbafiNames g_abafi;

constexpr std::string_view kRfileTemplate = "RFILE FNM= TFI= LFI= PRE= LUN= FUN= TYP= RDRESR=";

constexpr std::string_view kRfileHelp[] = {
    "",
    " RFILE data statement syntax :",
    " Purpose :  attach QUONDA analysis input and/or result files",
    " QUONDA result interface file",
    "   FNM=fnm  : example:  FNM=R1.KLN",
    " QUONDA input interface file(s)",
    "   TFI=fnm  : example: TFI=T1.FEM, when FEM-analysis",
    "   LFI=fnm  : example: LFI=L1.FEM  when FEM-analysis and load file",
    " If the files are stored outside work directory give the path here",
    "   PRE=path : path to folder containing .KLN and/or .FEM files",
    "              the file(s) will be copied to the work directory",
    "   Example : PRE=FEM-filer\\model1, relative or full path",
    "   obs ! directory names containing spaces must be enclosed by \" \"",
    "",
    " Length and force units used in FEM model:",
    "   LUN=n   : number of mm in length unit, 1000 mm = 1 m   [1000]",
    "   or",
    "   LUN=mm  : millimeter as length unit",
    "   LUN=m   : meter as length unit",
    "",
    "   FUN=n   : number of Newton in force unit, 1000 N = 1 kN [1000]",
    "   or",
    "   FUN=N   : newton as force unit",
    "   FUN=kN  : kilonewton as force unit",
    "   FUN=MN  : meganewton as force unit",
    "",
    " If FEM model contains both shell- and solid-elements, give:",
    "   TYP=SHE : if shell elements shall be used for creation of shell sections",
    "   TYP=SOL : if solid elements shall be used for creation of shell sections",
    "",
    "   RDRESR= : order print of RDRESREF data",
    "",
    " Help text :",
    "   ?       : print a template line for RFILE data statement",
    "   ??      : print HELP text lines for RFILE data statement"
};
const reader::ControlItems kRfileControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                    kRfileTemplate, kRfileHelp};

[[noreturn]] void rfile_item_error(const Item& it) {
  reader::syntax_stop(" ***ERROR in RFILE data statement for item :", it);
}

// Characters 5 to 164 of an item followed by four blanks.
std::string_view value_of(const Item& it) { return it.raw().substr(4); }

// Each unit factor is set together with its printed name, 1000 mm as m and 1000 N as kN. typ,
// rdresr_print, lun_place and the attached flag are not among the fields set here; the run reset
// at the end of the file renews them with the rest.
void rfile_ini() {
  RfileData& d = g_rfile;
  d.kln_base.blank();
  d.kln_file.blank();
  d.kln_given.blank();
  d.kln_name.blank();
  d.tfile.blank();
  d.lfile.blank();
  d.prefix.blank();
  g_abafi.file_name.blank();
  g_abafi.prefix.blank();
  g_abafi.suffix.blank();
  d.length_factor = 1000.0f;
  d.length_unit = "m ";
  d.force_factor = 1000.0f;
  d.force_unit = "kN";
  fe_model_ini();
}

// A unit by the start of its name after "LUN=" or "FUN=" (tried in order), or by its number:
// a positive real, named when it is one of the numbers listed, else the item error.
struct NamedUnit {
  std::string_view text;   // the start of the item's value / the unit printed
  float factor;
};
// The order matters because a value is matched by its start: MM must come before M, or LUN=mm
// would be taken as metres with factor 1000.
constexpr NamedUnit kLengthNames[] = {{"MM", 1.0f}, {"CM", 10.0f}, {"M", 1000.0f}};
constexpr NamedUnit kLengthUnits[] = {{"mm", 1.0f}, {"cm", 10.0f}, {"dm", 100.0f}, {"m ", 1000.0f}, {"km", 1.0e6f}};
constexpr NamedUnit kForceNames[] = {{"N", 1.0f}, {"KN", 1000.0f}, {"MN", 1.0e6f}};
constexpr NamedUnit kForceUnits[] = {{"N ", 1.0f}, {"kN", 1000.0f}, {"MN", 1.0e6f}};

void set_unit(Item& it, std::span<const NamedUnit> names, std::span<const NamedUnit> units, float& factor,
              Text<2>& unit) {
  UPCASE_KEY(ITEM_LEN, it);
  const std::string_view v = it.raw().substr(4);
  float f = 0.0f;
  bool named = false;
  for (const NamedUnit& n : names)
    if (v.starts_with(n.text)) {
      f = n.factor;
      named = true;
      break;
    }
  // A number is tried only when no name matched. The test is written !(f > 0) so that NaN is
  // refused along with 0 and negatives, and it comes before factor and unit are touched.
  if (!named && (!reader::realp_item(it, f) || !(f > 0.0f))) rfile_item_error(it);
  factor = f;
  unit.blank();
  // Exact comparison works because the listed factors are whole numbers that a float holds
  // exactly: LUN=10 gives cm. A factor not listed, such as LUN=25.4, is kept with a blank unit
  // name.
  for (const NamedUnit& u : units)
    if (u.factor == f) unit = u.text;
}

// KLN_FILE_NAME and KLN_BASE_NAME from the name given: a name with an extension is opened as
// it stands and its base is the part before the last "." of its file part (FNM=r1.kln opens
// r1.kln, FNM=run.1/R1 opens run.1/R1.KLN); a name without one gets ".KLN".
void derive_kln_names() {
  RfileData& d = g_rfile;
  if (d.kln_given.is_blank()) return;
  const std::string_view given = d.kln_given.view();
  const std::size_t slash = given.rfind('/');
  const std::size_t file_at = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = given.rfind('.');
  // A dot counts as the start of an extension only in the file part. For run.1/R1 the slash is at
  // 5, file_at is 6 and the last dot at 3, so .KLN is added; for r1.kln file_at is 0 and the dot
  // at 2, so the base is r1.
  if (dot != std::string_view::npos && dot >= file_at) {
    d.kln_name = given;
    d.kln_base = given.substr(0, dot);
  } else {
    d.kln_name = std::string(given) + ".KLN";
    d.kln_base = given;
  }
  d.kln_file = d.kln_name.view();
}

// A name that the PRE= copy may use as its target in the work folder.
bool rfile_plain_name(std::string_view n) {
  // Two dots together are refused anywhere in the name, so a..b.FEM is turned down as well as a
  // step to the parent folder.
  return !n.empty() && n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
         n.find("..") == std::string_view::npos;
}

struct FileTexts {
  std::string_view not_found, copy_failed, copy_location, copied;
};
constexpr FileTexts kKlnTexts{" ***ERROR : Quonda result interface file not found: ", " ***Error met when trying to copy: ",
                              "    found in subr. RFILE_DMA", " QUONDA result interface file copied: "};
constexpr FileTexts kTfileTexts{" ***ERROR : Quonda input interface file not found: ", "***ERROR met when trying to copy: ",
                                "   found in subr. RFILE_DMA", " QUONDA input  interface file copied: "};
// The first text is empty because QUONDA.INP is copied as optional, and copy_in then returns on a
// missing file before not_found can use it.
constexpr FileTexts kQuondaTexts{"", "***ERROR met when trying to copy: ", "   found in subr. RFILE_DMA",
                                 " QUONDA input            file copied: "};
constexpr FileTexts kLfileTexts{" ***ERROR : Quonda input interface file not found : ", "***Error found when trying to copy: ",
                                "   found in subr. RFILE_DMA", " QUONDA input  file copied: "};

[[noreturn]] void not_found(const FileTexts& t, std::string_view name) {
  mess_buf().set(2, t.not_found, name);
  ERROR_STOP(2);
}

// Copies folder/name into the work folder under its own name (never through a shell).
void copy_in(std::string_view folder, std::string_view name, const FileTexts& t, bool optional) {
  MessBuf& mb = mess_buf();
  // The name serves both as the end of the source path and as the target in the work folder, so a
  // folder part in it would put the copy elsewhere. With PRE=model1, FNM=sub/R1 stops here.
  if (!rfile_plain_name(name)) {
    mb.set(2, " ***ERROR in RFILE data statement: with PRE= a file name must be a plain name :");
    mb.set(3, name);
    mb.set(4, "    (no folder part and no ..; give the folder with PRE=)");
    ERROR_STOP(4);
  }
  const std::string source = std::string(folder) + "/" + std::string(name);
  if (!plat::file_exists(source)) {
    if (optional) return;
    not_found(t, name);
  }
  const std::string target = plat::abs_path(name);
  if (plat::copy_file(source, target) != 0) {
    mb.set(2, t.copy_failed, source);
    mb.set(3, t.copy_location);
    ERROR_STOP(3);
  }
  mb.blank(1);
  mb.set(2, t.copied, source);
  MESS_PRI(2);
}

// The PRE= folder as the copies use it: "/" for "\\" (folders written for another system) and
// no trailing separator.
std::string prefix_folder() {
  std::string folder = g_rfile.prefix.str();
  for (char& c : folder)
    if (c == '\\') c = '/';
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// With PRE= each named file must exist in that folder and is copied in; without it the names must
// already be found as they stand. It works on the stored names, so files given in an earlier RFILE
// are checked or copied again.
void attached_files() {
  RfileData& d = g_rfile;
  if (!d.prefix.is_blank()) {
    const std::string folder = prefix_folder();
    if (!d.kln_file.is_blank()) copy_in(folder, d.kln_file.view(), kKlnTexts, false);
    if (!d.tfile.is_blank()) copy_in(folder, d.tfile.view(), kTfileTexts, false);
    // Tried whenever PRE= is set, since no item names this file, and passed over without a message
    // when the folder has none.
    copy_in(folder, "QUONDA.INP", kQuondaTexts, true);
    if (!d.lfile.is_blank()) copy_in(folder, d.lfile.view(), kLfileTexts, false);
    return;
  }
  // Only existence is tested from here on, so without PRE= a name may hold a folder part.
  if (!d.kln_file.is_blank() && !plat::file_exists(d.kln_file.view())) not_found(kKlnTexts, d.kln_file.view());
  if (!d.tfile.is_blank() && !plat::file_exists(d.tfile.view())) not_found(kTfileTexts, d.tfile.view());
  if (!d.lfile.is_blank() && !plat::file_exists(d.lfile.view())) not_found(kLfileTexts, d.lfile.view());
}

}  // namespace

RfileData& rfile_data() { return g_rfile; }
AbafiNames& abafi_names() { return g_abafi; }

// With PRE= the label points to the source, not to the copy in the work folder: PRE=model1 FNM=R1
// gives model1/R1.KLN, and without PRE= it is R1.KLN.
std::string kln_label() {
  const RfileData& d = g_rfile;
  return d.prefix.is_blank() ? d.kln_file.str() : prefix_folder() + "/" + d.kln_name.str();
}

void DREVEL_START() {
  MessBuf& mb = mess_buf();
  std::int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  if (ierr != 0) {
    // The library's own report is on the console; the listing says where its scratch files
    // go, and the stop adds the file the system refused and why.
    const std::string folder = plat::scratch_dir();
    // Absolute paths are compared so that two spellings of the same folder count as equal. When
    // they are equal the scratch files go to the working folder, and the branches below tell a
    // refused TMPDIR from the remaining case.
    const bool tmpdir = plat::abs_path(folder) != plat::abs_path(plat::current_dir());
    const RefusedTmpdir refused = refused_tmpdir();
    mb.set(2, label_int(" ***DREVEL ERROR met calling KLFTOL, ISTAT =", 8, ierr));
    mb.set(3, "    the file library makes its scratch files in the folder : ", folder);
    int n = 4;
    if (tmpdir) {
      mb.set(4, "    (the folder TMPDIR names); the environment variable TMPDIR names another");
    } else if (!refused.folder.empty()) {
      mb.set(4, "    (the working folder); the environment variable TMPDIR named a refused folder : ", refused.folder);
      mb.set(5, "    " + refused.reason);
      n = 5;
    } else {
      mb.set(4, "    (the working folder); the environment variable TMPDIR names another");
    }
    ERROR_STOP(n);
  }
  char id[8], text[80], version[20], impl[20], note[20], date[20];
  // The buffer lengths follow after all the buffers and in the same order, so a change to one list
  // must be made in the other. id is fetched but not printed.
  VR3782(id, text, version, impl, note, date, sizeof id, sizeof text, sizeof version, sizeof impl, sizeof note,
         sizeof date);
  auto field = [](const char* p, std::size_t n) { return trimmed(std::string_view(p, n)); };
  mb.blank(1);
  mb.set(2, " DREVEL CHARACTERISTICS :");
  mb.set(3, " ", field(text, sizeof text));
  mb.set(4, " Version id.        : ", field(version, sizeof version));
  mb.set(5, " Implementation id. : ", field(impl, sizeof impl));
  mb.set(6, " Version note       : ", field(note, sizeof note));
  mb.set(7, " Version date       : ", field(date, sizeof date));
  MESS_PRI(7);
}

// Reads all items first and touches files only afterwards, so PRE= may stand before or after the
// names it applies to. The order then is: derive the KLN names, check or copy the files, refuse a
// second result set, start the library, open the file.
KTR_READER(RFILE_DMA) {
  RfileData& d = g_rfile;
  g_abafi.prefix.blank();
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A control item ends the statement here, before the names are derived, so the statement
    // checks, copies and opens no file.
    if (reader::control_item(it, k, kRfileControl, rfile_ini, [](int) {})) return;
    if (it.starts_with("PRE=")) {
      d.prefix.blank();
      STRIP_QUOTES(value_of(it), d.prefix.span());
    } else if (it.starts_with("FNM=") || it.starts_with("RFI=")) {
      // An empty name would attach no results at all and leave the run to fail far later.
      if (trimmed(value_of(it)).empty()) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in RFILE data statement for item :");
        mb.set(3, trimmed(it.view()));
        mb.set(4, "    the item names no KLN-file: give the model's file, e.g. FNM=R1.KLN");
        ERROR_STOP(4);
      }
      d.kln_given = value_of(it);
    } else if (it.starts_with("SUF=")) {
      g_abafi.suffix = it.raw().substr(4, 4);
    } else if (it.starts_with("TFI=")) {
      d.tfile = value_of(it);
    } else if (it.starts_with("LFI=")) {
      d.lfile = value_of(it);
    } else if (it.starts_with("RDR")) {
      d.rdresr_print = 1;
    } else if (it == "TYP=SHE") {
      d.typ = "SHE ";
    } else if (it == "TYP=SOL") {
      d.typ = "SOL ";
    } else if (it.starts_with("LUN=")) {
      set_unit(it, kLengthNames, kLengthUnits, d.length_factor, d.length_unit);
      d.lun_place = keep_statement_place();
    } else if (it.starts_with("FUN=")) {
      set_unit(it, kForceNames, kForceUnits, d.force_factor, d.force_unit);
    } else {
      rfile_item_error(it);
    }
  }
  // Must come before attached_files, which looks at kln_file and not at kln_given.
  derive_kln_names();
  attached_files();
  if (!d.kln_file.is_blank()) {
    // The model tables describe the ABAQUS results already attached.
    if (g_abafi.attached) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR : results are already attached to this run, RFILE cannot attach : ", d.kln_file.view());
      mb.set(3, "    attached ABAQUS results : ", g_abafi.file_name.view());
      mb.set(4, "    a run attaches one result file (RFILE or ABAFI/ODBFI) once");
      ERROR_STOP(4);
    }
    // DREVEL_START ends the run on a library error, so RFILE_OPE is reached only after a good
    // start. With no KLN name stored, as with TFI= or LFI= alone, neither is called.
    DREVEL_START();
    RFILE_OPE();
  }
}

namespace {
// The element kind chosen for a result file (RFILE TYP=) and the names of the files of the
// last run are that run's.
const RunReset rfile_reset_at_run_start([] {
  // Assigning fresh records also renews what rfile_ini leaves alone, among it the attached flag,
  // so results attached in one run do not block RFILE in the next.
  g_rfile = RfileData{};
  g_abafi = AbafiNames{};
});
}  // namespace

}  // namespace ktr
