// Program environment: parameter store, standard units, sequential files, status texts.
#include "felib/environment/progenv.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "felib/environment/winmsg.h"
#include "platform/edit.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/units.h"

namespace drevel {

namespace {

// Keeps the named values and unit numbers of a run, and builds file opening, error texts and the
// program end on the numbered units of the platform layer. An open goes from OPENRF or OPNPRT,
// which only adapt the status word, into OPENSQ; that joins the name with CATFNM, checks form and
// status, moves a file to be replaced aside with BAKFIL, and turns the platform status into a
// number that IOSTXT can put into words. OPNMLG reads "OUTNAME" from the parameter store, so a PUT
// of it must come before. The store and the units are file-level state without locking.
constexpr std::size_t PRM_MAX = 100;
constexpr std::size_t PRM_LEN = 90;

// The first count entries are in use, and values[i] belongs to names[i]. Both are kept
// blank-padded to PRM_LEN, because QLPRMS compares whole strings: a name stored without padding
// would not be found again.
struct ParameterStore {
  std::string names[PRM_MAX];
  std::string values[PRM_MAX];
  std::size_t count = 0;
};
ParameterStore g_params;

// Zero until STDUNI stores something. write_report_line takes a unit below 1 as no unit, so
// reports made before that go to standard error.
int g_units[2] = {0, 0};

// Gives exactly len characters, like a fixed-length character field: with len 5, "AB" gets three
// blanks and "ABCDEFG" becomes "ABCDE".
std::string progenv_padded(std::string_view s, std::size_t len) {
  std::string out(s.substr(0, std::min(s.size(), len)));
  out.resize(len, ' ');
  return out;
}

// Status numbers of the texts below.
struct IosEntry {
  int code;
  const char* text;
};
// The numbers have gaps (58 and 65 are absent, and 600 follows 68), so IOSTXT searches for the
// code and does not use it as an index.
const IosEntry IOS_TABLE[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO RUN-TIME I/O LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};
// An entry lost or added by accident stops the build; a wanted change of the table needs this
// count changed with it.
static_assert(sizeof IOS_TABLE / sizeof IOS_TABLE[0] == 56);

constexpr int IOS_KEYWORD_VALUE = 45;

}  // namespace

// ---- parameter store and units ------------------------------------------------------------

std::string QLPRMS(std::string_view option, std::string_view name, std::string_view value) {
  // Names that agree in their first 90 characters share one entry, since the rest is cut before
  // the comparison. Case counts.
  const std::string key = progenv_padded(name, PRM_LEN);
  option = trimmed(option);
  if (option == "PUT") {
    for (std::size_t i = 0; i < g_params.count; ++i) {
      if (g_params.names[i] == key) {
        g_params.values[i] = progenv_padded(value, PRM_LEN);
        return {};
      }
    }
    // In a full store a new name is dropped without any sign to the caller, while the names
    // already there can still be given new values by the loop above.
    if (g_params.count < PRM_MAX) {
      g_params.names[g_params.count] = key;
      g_params.values[g_params.count] = progenv_padded(value, PRM_LEN);
      ++g_params.count;
    }
    return {};
  }
  if (option == "GET") {
    for (std::size_t i = 0; i < g_params.count; ++i)
      if (g_params.names[i] == key) return g_params.values[i];
    // A missing name gives 90 blanks and not an empty string, so a caller must trim before testing
    // for empty, as OPNMLG does. A stored blank value looks the same as a missing one.
    return std::string(PRM_LEN, ' ');
  }
  return {};
}

void STDUNI(int iopt, int& iunit1, int& iunit2) {
  // Any other iopt leaves the stored units and both arguments as they were.
  if (iopt == 1) {
    g_units[0] = iunit1;
    g_units[1] = iunit2;
  } else if (iopt == 2) {
    iunit1 = g_units[0];
    iunit2 = g_units[1];
  }
}

int std_print_unit() { return g_units[1]; }

void write_report_line(int unit, std::string_view line) {
  // A failed write falls through to standard error just as a closed unit does, so the line is
  // still reported when the print file cannot take it.
  if (unit >= 1 && plat::unit_is_open(unit) && plat::unit_write_line(unit, line) == 0) return;
  std::string text(line);
  text += '\n';
  std::fputs(text.c_str(), stderr);
}

// ---- names and texts ----------------------------------------------------------------------

std::string_view trimmed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  // The result looks into the caller's characters and lasts only as long as they do, so a
  // temporary string must not be trimmed into a view that is kept. Leading blanks stay.
  return text.substr(0, n);
}

int LENTRM(std::string_view text) { return static_cast<int>(trimmed(text).size()); }

// Changes only a to z, whatever the locale, and leaves other bytes alone.
void UPCSTR(char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void UPCSTR(std::string& text) { UPCSTR(text.data(), text.size()); }

std::string CATFNM(std::string_view prefix, std::string_view name, std::string_view ext,
                   std::size_t len) {
  std::string full;
  for (std::string_view part : {trimmed(prefix), trimmed(name), trimmed(ext)}) {
    if (full.size() >= len) break;
    // The cut counts over the joined name, not over one part: with len 6, "AB", "CDE" and ".MLG"
    // give "ABCDE.". The default len is one more than PATH_MAX_LEN, so a name that is too long
    // still shows by its size.
    full.append(part.substr(0, len - full.size()));
  }
  return full;
}

std::string IOSTXT(int ios, std::size_t len) {
  std::string text;
  for (const IosEntry& e : IOS_TABLE) {
    if (e.code == ios) {
      plat::put_I(text, 6, ios);
      text += ':';
      text += e.text;
      return progenv_padded(text, len);
    }
  }
  text = "OPERATING SYSTEM MESSAGE NO.:";
  // The fixed text has 29 characters; one blank and the six columns of the number make 36. In a
  // shorter field the number is left out, as a number cut in the middle would read as another one.
  if (len >= 36) {
    text.resize(30, ' ');
    plat::put_I(text, 6, ios);
  }
  return progenv_padded(text, len);
}

// Success is 0 and end of file is -1, so callers test for nonzero and not for a positive status.
int ios_code(int s) {
  switch (s) {
    case plat::IOS_OK: return 0;
    case plat::IOS_EOF: return -1;
    case plat::IOS_NOT_OPEN: return 26;
    case plat::IOS_ALREADY_OPEN: return 34;
    case plat::IOS_NO_FILE: return 29;
    case plat::IOS_FILE_EXISTS: return 601;
    case plat::IOS_OPEN_FAILED: return 30;
    case plat::IOS_BAD_RECL: return 37;
    case plat::IOS_BAD_RECORD: return 25;
    case plat::IOS_PAST_END: return 36;
    case plat::IOS_WRITE_FAILED: return 38;
    case plat::IOS_READ_FAILED: return 39;
    case plat::IOS_WRONG_ACCESS: return 31;
    case plat::IOS_WRONG_FORM: return 44;
    case plat::IOS_BAD_FRAME: return 35;
    case plat::IOS_READ_ONLY: return 47;
    case plat::IOS_BAD_UNIT: return 32;
    case plat::IOS_WRITE_ONLY: return 612;
    case plat::IOS_BAD_SPEC: return 46;
    case plat::IOS_FILE_IN_USE: return 21;
    case plat::IOS_CANNOT_POSITION: return 23;
    case plat::IOS_REC_TOO_LONG: return 66;
    // A status without a number of its own passes through unchanged; IOSTXT then gives the
    // operating system text unless the table happens to hold that number.
    default: return s;
  }
}

// ---- sequential files ---------------------------------------------------------------------

int BAKFIL(std::string_view name, std::string_view bakname) {
  const std::string_view n = trimmed(name);
  const std::string_view b = trimmed(bakname);
  if (n.size() > PATH_MAX_LEN || b.size() > PATH_MAX_LEN) return -2;
  if (!plat::file_exists(n)) return 1;
  // The older backup goes first to make room for the rename. The outcome of the removal is not
  // looked at; the result depends on the rename alone.
  if (plat::file_exists(b)) plat::remove_file(b);
  return plat::rename_file(n, b) == 0 ? 0 : -1;
}

int OPENSQ(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status, std::string_view form) {
  // A name cut at the field length would name another file: refuse it instead.
  const std::string full = CATFNM(prefix, name, ext);
  if (full.size() > PATH_MAX_LEN) return 43;  // a name too long for the system

  std::string form_text(trimmed(form).substr(0, 20));
  if (const std::size_t eq = form_text.find('='); eq != std::string::npos) {
    // A record length after "=" (four digits) bounds formatted records on other systems;
    // the sequential units here take records of any length, so it is checked and not kept.
    long long recl = 0;
    if (!plat::read_int_field(std::string_view(form_text).substr(eq + 1, 4), recl) || recl < 0)
      return IOS_KEYWORD_VALUE;
    // Only the word before "=" is left for the comparison below, so "FORMATTED=0132" is checked
    // for 132 and then opened just as "FORMATTED" is.
    form_text.resize(eq);
  }
  // The form may come in lower case; the status further down is compared as given, so "old" is an
  // unknown status and gives 45.
  UPCSTR(form_text);
  plat::OpenSpec how;
  how.path = full;
  how.access = plat::Access::Sequential;
  if (form_text == "FORMATTED")
    how.form = plat::Form::Formatted;
  else if (form_text == "UNFORMATTED" || form_text == "IEEE-UNFORMATTED")
    how.form = plat::Form::Unformatted;
  else
    return IOS_KEYWORD_VALUE;

  const std::string_view st = trimmed(status);
  bool backup = false;
  if (st == "OLD") {
    how.status = plat::OpenStatus::Old;
  } else if (st == "READ") {
    how.status = plat::OpenStatus::Old;
    how.action = plat::Action::Read;
  } else if (st == "APPEND") {
    how.status = plat::OpenStatus::Append;
  } else if (st == "NEW" || st == "PRINT") {
    how.status = plat::OpenStatus::New;
    // Only noted here. The file is moved after the form and the status have passed, so a refused
    // call leaves the existing file where it is.
    backup = !full.empty();
  } else if (st == "SCRATCH") {
    how.status = plat::OpenStatus::Scratch;
    // A scratch unit is opened without a path, so the joined name plays no part beyond the length
    // check above.
    how.path.clear();
  } else if (st == "UNKNOWN") {
    how.status = plat::OpenStatus::Unknown;
  } else {
    // An unknown status opens nothing; say so rather than report success.
    return IOS_KEYWORD_VALUE;
  }
  // This must come before the open, which asks for a new file under the same name. The result of
  // BAKFIL is not used; the status returned is that of the open.
  if (backup) BAKFIL(full, full + ".bak");
  const int ierr = ios_code(plat::unit_open(iunit, how));
  // APPEND is left out because a rewind would take the unit from the end of the file back to its
  // first record.
  if (ierr == 0 && st != "APPEND") plat::unit_rewind(iunit);
  return ierr;
}

int OPENRF(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status, std::string_view form) {
  const std::string_view st = trimmed(status);
  // Turns "OLD" into "READ", so an existing file is opened for reading only; other statuses pass
  // through unchanged.
  return OPENSQ(iunit, prefix, name, ext, st == "OLD" ? std::string_view("READ") : status, form);
}

int CLOSSQ(int iunit) { return ios_code(plat::unit_close(iunit)); }

int OPNPRT(int iunit, std::string_view prefix, std::string_view name, std::string_view ext,
           std::string_view status) {
  const std::string_view st = trimmed(status);
  // OPENSQ treats "NEW" and "PRINT" alike, so the file replaced here is kept as name.bak as well.
  return OPENSQ(iunit, prefix, name, ext, st == "NEW" ? std::string_view("PRINT") : status, "FORMATTED");
}

void OPNMLG(std::string_view id, int iunit) {
  // The trim makes a missing or blank "OUTNAME" empty, which selects the default name below. The
  // comparison with "NOOPEN", which opens no log at all, needs it too, since the store returns 90
  // characters.
  const std::string outname(trimmed(QLPRMS("GET", "OUTNAME")));
  std::string name;
  int ierr = 0;
  if (outname.empty()) {
    name = CATFNM("", id, ".MLG");
    ierr = OPNPRT(iunit, "", name, "", "NEW");
    // The run's own message log goes with the other work files at the end.
    if (ierr == 0) plat::note_work_file(plat::unit_path(iunit));
  } else if (outname == "NOOPEN") {
    return;
  } else {
    name = outname;
    // A file some unit already holds is not opened twice.
    const std::string wanted = plat::abs_path(name);
    // The unit found may be another than iunit, which is then left as it was. Both sides are
    // compared as absolute paths, since a relative name would not equal the path of the unit.
    for (int u = 0; u <= plat::MAX_UNIT; ++u)
      if (plat::unit_is_open(u) && plat::unit_path(u) == wanted) return;
    ierr = OPNPRT(iunit, "", name, "", "NEW");
  }
  if (ierr != 0) {
    MSGBOX(102, "Error opening " + name);
    const std::string text = IOSTXT(ierr);
    // In a batch run only the line with the file name is given, without the status text.
    if (!RUNBAT()) MSGBOX(102, text);
    EXITPG(1);
  }
}

[[noreturn]] void EXITPG(int icode) { plat::end_run(icode); }

// ---- run parameters -----------------------------------------------------------------------

namespace {
// values[i] belongs to names[i], so the two lists must grow together. While names is empty PRMGET
// returns 1 and RUNBAT gives false.
struct RunParameters {
  std::vector<std::string> names;   // no routine of this system gives any
  std::vector<std::string> values;
};
RunParameters g_run;

std::string upper(std::string_view s) {
  std::string u(s);
  UPCSTR(u);
  return u;
}

// An empty part matches any text; KEYMAT therefore deals with a blank text before it comes here.
bool leading_part(std::string_view part, std::string_view whole) {
  return part.size() <= whole.size() && whole.substr(0, part.size()) == part;
}

// Empty words are kept: "A--B" gives "A", "" and "B", and a text without a hyphen gives one word.
// The views look into s, which must outlive the result.
std::vector<std::string_view> hyphen_words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t h = s.find('-', start);
    words.push_back(s.substr(start, h == std::string_view::npos ? std::string_view::npos : h - start));
    if (h == std::string_view::npos) break;
    start = h + 1;
  }
  return words;
}
}  // namespace

// Counts full and partial matches separately over the whole list, because one partial match is
// good only when no entry matches in full. With "RUN" and "RUN-MODE" in the list, "RUN" gives 1,
// "RU" gives -1 and "R-M" gives 2.
int KEYMAT(const std::vector<std::string>& list, std::string_view text) {
  if (list.empty()) return -2;
  const std::string t = upper(trimmed(text));
  int full = 0, full_index = -2;
  int partial = 0, partial_index = -2;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string e = upper(trimmed(list[i]));
    if (e == t) {
      ++full;
      full_index = static_cast<int>(i + 1);
      continue;
    }
    // "EXIT" must be written out in full, so a short text such as "E" never selects it. A blank
    // text would be a leading part of any entry, so it can match only a blank one.
    if (e == "EXIT" || t.empty()) continue;
    bool match = leading_part(t, e);
    // The word by word test is for entries without blanks and texts with a hyphen. "R-M" is no
    // leading part of "RUN-MODE", but "R" begins "RUN" and "M" begins "MODE".
    if (!match && e.find(' ') == std::string::npos && t.find('-') != std::string::npos) {
      const auto tw = hyphen_words(t);
      const auto ew = hyphen_words(e);
      // The text may have fewer words than the entry but not more; this also keeps ew[k] in range.
      match = tw.size() <= ew.size();
      for (std::size_t k = 0; match && k < tw.size(); ++k) match = leading_part(tw[k], ew[k]);
    }
    if (match) {
      ++partial;
      partial_index = static_cast<int>(i + 1);
    }
  }
  if (full == 1) return full_index;
  // Two equal entries make even a full match ambiguous.
  if (full > 1) return -1;
  if (partial == 1) return partial_index;
  return partial > 1 ? -1 : -2;
}

int PRMGET(std::string_view name, std::string& value, std::size_t len) {
  // Done before any return, so value has len characters and is blank whenever the result is not 0.
  value.assign(len, ' ');
  if (g_run.names.empty()) return 1;
  const int k = KEYMAT(g_run.names, trimmed(name));
  if (k == -1) return 2;
  // KEYMAT counts from 1 and gives -2 for no match; after this test k - 1 is a valid index.
  if (k < 1) return 1;
  const std::string& v = g_run.values[static_cast<std::size_t>(k - 1)];
  if (v.size() > len) return -4;
  value.replace(0, v.size(), v);
  return 0;
}

bool RUNBAT() {
  // Worked out on the first call and kept for the rest of the run; a run mode given later has no
  // effect.
  static const bool batch = [] {
    std::string value;
    PRMGET("RUN-MODE", value, 80);
    return upper(trimmed(value)) == "BATCH";
  }();
  return batch;
}

int PIDGET() { return static_cast<int>(static_cast<unsigned>(::getpid()) & 0x7fffffffu); }

}  // namespace drevel
