// LORES: the reader of the load resultants, the rebuild from the KLN file, LORES.INP and the
// print of the KLN resultants.
#include "program/feresults/lores.h"
#include "program/run/run_reset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/os.h"
#include "platform/units.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/feresults/olc_list.h"
#include "program/feresults/rfile.h"
#include "program/common/lc_messages.h"
#include "program/common/olcfi_data.h"
#include "program/run/filst.h"
#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

StatTable<LoresRec> g_lores_table("LORES_DMA");
// Maps a load-case number to its row in the table. The two are changed together through table_ini
// and append; a row added to the table alone would not be found by LORES_RET.
IdIndex g_by_lc;
// Number of resultants in each record, 0 while it is still open. The first record, a component
// line, the KLN file (always 6) or lores_replace sets it, and later input records must agree with
// it.
int g_components = 0;
bool g_kln = false, g_pri_olc = false, g_pri_alc = false;
std::array<bool, 6> g_selection{};   // X, Y, Z, RX, RY, RZ of the component line

constexpr std::string_view kTemplate = "LORES LC REAL/IMAG KLN= PRI=";

constexpr std::string_view kHelp[] = {
    "",
    " LORES data statement syntax :",
    " Purpose : define load resultants to be balanced,",
    "           needed together with REROV data if ELCs are wanted",
    "",
    " With the in-house solver (NONLI ... FEA=VAV) LORES data for a later run",
    " are produced by selecting one or more of  X Y Z RX RY RZ , example :",
    "   LORES  Z  RY",
    "",
    " Load resultants from the KLN-file :",
    "   LORES KLN=     : the load resultants are read from the KLN-file",
    "   LORES PRI=OLC  : list the OLC reaction forces defined by LOADC statements,",
    "                    the LORES data are also written to the file LORES.INP",
    "   LORES PRI=ALC  : list all reaction forces of the KLN-file",
    "",
    " Load resultants given as input (taken from QUONDA.LIS or produced in an earlier run) :",
    "   LORES  lc REAL/IMAG r1  r2  r3  r4  r5  r6",
    "     lc   : OLC number",
    "     REAL : real part of the load resultants",
    "     IMAG : imaginary part of the load resultants",
    "     ri   : load resultant No. i",
    "   the number of load resultants must lie between 1 and 6,",
    "   must be the same in all LORES statements and",
    "   must equal the number of REROV combinations",
    "",
    " Examples :",
    "%       lc  TYPE        FX           FY           FZ           MX           MY           MZ",
    "  LORES  1  REAL  -9.7283E+02   4.1105E-09   4.8136E+05  -8.2269E-03   2.5802E+06  -4.9957E-08",
    "  LORES  2  REAL   1.2000E+02   0.0000E+00   3.5000E+04   0.0000E+00   1.1000E+05   0.0000E+00",
    "  LORES  2  IMAG   4.0000E+01   0.0000E+00   1.5000E+03   0.0000E+00   2.0000E+04   0.0000E+00",
    "",
    "  LORES KLN=",
    "  LORES PRI=ALC",
    "",
    " Help text :",
    "   LORES ?  : print a template line for the LORES data statement",
    "   LORES ?? : print HELP text lines for the LORES data statement",
    "",
};
static_assert(std::size(kHelp) == 38);

// Empties the index with the table, since its entries are row numbers that mean nothing once the
// rows are gone.
void table_ini(int capacity = 0) {
  g_lores_table.ini(capacity);
  g_by_lc.clear();
}

void append(const LoresRec& r) {
  // The row goes in first, so that count() is already its own number, counted from 1, when the
  // index entry is made.
  g_lores_table.append(r);
  g_by_lc.add(r.lc, g_lores_table.count());
}

[[noreturn]] void bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in LORES data statement syntax for item: ", it);
}

// The items of the line, as the syntax message names a line.
std::string line_text(int count, const Items& items) {
  std::string s;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) s += ' ';
    s += items(k).view();
  }
  return s;
}

[[noreturn]] void bad_line(int count, const Items& items) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in LORES data statement syntax for item: ", line_text(count, items));
  ERROR_STOP(2);
}

[[noreturn]] void statement_stop(std::string_view line3) {
  lc::stop({" ***ERROR in LORES statement  :", std::string(line3)});
}

// Items from..to as 8-byte reals into v; the number of values.
int values(const Items& items, int from, int to, double* v) {
  // Stores the values from v[0] on without a bound of its own. The caller must see to it that
  // from..to spans no more than the six places of v; an empty span returns 0.
  int k = 0;
  for (int i = from; i <= to; ++i) {
    if (!plat::read_real_field(items(i).view(), v[k])) bad(items(i));
    ++k;
  }
  return k;
}

// The OLC-file name the run has been given (OLCFI NF=, MF= or OF=); blank when none.
std::string_view olc_file_name() {
  const OlcfiData& d = olcfi_data();
  for (const Name* it : {&d.nf_name, &d.mf_name, &d.of_name})
    if (!it->is_blank()) return it->view();
  return {};
}

// The name without its folder ("/" or "\").
std::string_view base_name(std::string_view name) {
  const std::size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// Columns as used here: 1 analysis load case, 2 complex flag (not zero for complex), 3 run, 4
// internal load-case number, 5 to 10 the real and 11 to 16 the imaginary resultants.
double rsum(int row, int col) { return fe_model().rsum_at(row, col); }

// An index read from the file as the message shows it: a whole number as such.
std::string index_text(double v) {
  // The size limit keeps the conversion to an integer in range, and the finite test comes first to
  // keep out NaN and infinities. 3.0 is shown as 3, while 2.5 goes through the G format below.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1.0e15) return std::to_string(static_cast<long long>(v));
  std::string t = (plat::Line() << plat::G(14, 6, v)).str();
  t.erase(0, t.find_first_not_of(' '));
  return std::string(trimmed(t));
}

// Rows of FE_RSUM of the current superelement.
int rsum_rows() {
  const FeModel& m = fe_model();
  // Takes the rows really stored into account, so that a table shorter than the case count is not
  // read past its end. The division drops an incomplete last row.
  const long long stored = static_cast<long long>(m.rsum.size()) / FE_RSUM_COLS;
  return static_cast<int>(std::min<long long>(m.case_count(), stored));
}

bool any_wave_olc() {
  const OlcList& l = OLC_LIST();
  for (int p = 1; p <= l.count(); ++p)
    if (l.wave(p) >= 1) return true;
  return false;
}

bool complex_heading() {
  // When OLCs are defined they alone decide whether the heading gets an imaginary half; the flags
  // of the file rows count only when there are none.
  if (OLC_LIST().count() > 0) return any_wave_olc();
  for (int r = 1; r <= rsum_rows(); ++r)
    if (rsum(r, 2) != 0.0) return true;
  return false;
}

std::string right(std::string_view s, int w) {
  // The length is made signed before the subtraction, so a text wider than w gives a negative
  // number that becomes no padding. In size_t it would wrap to a huge count.
  std::string out(static_cast<std::size_t>(std::max<int>(0, w - static_cast<int>(s.size()))), ' ');
  out += s;
  return out;
}

constexpr std::string_view kNames[6] = {"FX [kN]", "FY [kN]", "FZ [kN]", "MX [kNm]", "MY [kNm]", "MZ [kNm]"};

// Creates (or empties) the file in the work folder, never through a link and only as a
// regular file, and writes the text. 0, or the errno of the failure (EINVAL: not a regular
// file).
int write_regular_file(const std::string& name, const std::string& text) {
  struct stat before {};
  // Must be asked before the open, which creates the file; afterwards a new file could not be told
  // from an old one.
  const bool existed = ::lstat(name.c_str(), &before) == 0;
  // O_NOFOLLOW makes the open fail when the name itself is a symbolic link, and O_NONBLOCK keeps
  // it from waiting for a reader when the name is a FIFO.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  struct stat st {};
  // The type is taken from the open descriptor and not from the name, so it is that of the very
  // file that will be written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return EINVAL;
  }
  if (!existed) plat::note_file_created(plat::abs_path(name));
  std::size_t done = 0;
  while (done < text.size()) {
    // One call may accept only part of the text, so the loop goes on from what was taken. An
    // interrupted call is repeated and is not counted as a failure.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before the close, which may set errno itself and hide the cause.
      const int e = errno;
      ::close(fd);
      return e;
    }
    done += static_cast<std::size_t>(n);
  }
  // A delayed write error can show up only at the close, so its result counts as well.
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace

const StatTable<LoresRec>& lores_table() { return g_lores_table; }
int LORES_RET(int lc) { return g_by_lc.first(lc); }
int lores_components() { return g_components; }
bool lores_kln_request() { return g_kln; }
bool lores_pri_olc() { return g_pri_olc; }
bool lores_pri_alc() { return g_pri_alc; }

// Resets the table before copying, so recs must not point into lores_table(). The component count
// is taken as given and is not compared with the records.
void lores_replace(const LoresRec* recs, int count, int components) {
  table_ini(count);
  for (int k = 0; k < count; ++k) append(recs[k]);
  g_components = components;
}

// Drops the records and the KLN request. The component count, the selection and the PRI flags stay
// as they are.
void LORES_COUNT_CLEAR() {
  g_kln = false;
  table_ini();
}

// Builds the name from the OLC file, without folder and last extension: work/olc.v2.dat gives
// LORES_olc.v2.INP. An empty result means that no usable name exists, and LORES_INP stops on it.
std::string lores_inp_name() {
  std::string_view olc = olc_file_name();
  if (olc.empty()) return "LORES.INP";
  std::string_view base = base_name(olc);
  // A plain file name of the work folder: no ".." that could climb out of it.
  if (base.find("..") != std::string_view::npos) return "";
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  return "LORES_" + std::string(base) + ".INP";
}

// Replaces the table by one record for each FE_RSUM row of the current superelement. The optional
// outputs come last; LORES_INP takes its loads from OLC_LIST, so LOADC_CRE must have run before
// when PRI=OLC is set.
void LORES_KLN() {
  const int rows = rsum_rows();
  // The product is formed in 64 bits and checked before the table is sized, so a large row count
  // ends in the allocation message.
  if (static_cast<long long>(rows) * static_cast<long long>(sizeof(LoresRec)) > stat_table_byte_limit())
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "LORES_KLN");
  // The OLC number of an analysis load case: that of its first LOADC record.
  const bool loadc = loadc_request_count() > 0;
  std::unordered_map<int, int> olc_of_alc;
  if (loadc)
    for (int p = 1; p <= loadc_count(); ++p) olc_of_alc.try_emplace(loadc_record(p).alc, loadc_record(p).olc);
  table_ini(std::max(rows, 1));
  for (int i = 1; i <= rows; ++i) {
    // The internal index is file data: it must name a row of the table.
    const double pd = rsum(i, 4);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // With 12 rows, 0, 13 and NaN all stop the run.
    if (!(pd >= 1.0 && pd <= rows))
      lc::stop({" ***ERROR found when reading the load resultants of the KLN-file :",
                lc::fixed_num("    result-case row ", 6, i) + " has the internal load-case index " + index_text(pd),
                lc::fixed_num("    outside the rows 1 to ", 6, rows)});
    LoresRec r;
    if (loadc) {
      const auto it = olc_of_alc.find(static_cast<int>(rsum(i, 1)));
      // An analysis load case that no LOADC record names keeps its row in the table, under number
      // 0.
      r.lc = it == olc_of_alc.end() ? 0 : it->second;
    } else {
      r.lc = static_cast<int>(pd);
    }
    r.complex = rsum(i, 2) != 0.0 ? 1 : 0;
    for (int c = 0; c < 6; ++c) {
      r.re[c] = rsum(i, 5 + c);
      r.im[c] = rsum(i, 11 + c);
    }
    append(r);
  }
  g_components = 6;
  if (g_pri_olc) LORES_INP();
  if (g_pri_alc) LORES_PRI();
}

void LORES_INP() {
  MessBuf& mb = mess_buf();
  const std::string name = lores_inp_name();
  const std::string kln(trimmed(rfile_data().kln_file.view()));
  const bool complex = complex_heading();
  // Checked before anything is printed or written, so a bad name leaves no partial output.
  if (name.empty())
    lc::stop({"***ERROR when opening LORES : " + std::string(olc_file_name()),
              "    the OLC-file name gives no plain file name for LORES.INP",
              "   please contact program responsible if necessary"});
  mb.blank(1);
  mb.set(2, "OLC LOAD RESULTANTS READ FROM KLN FILE: ", kln);
  mb.set(3, "LOAD RESULTANTS SAVED TO FILE: ", name);
  if (complex) {
    mb.set(4, "OLC        FX [kN]     FY [kN]     FZ [kN]    MX [kNm]    MY [kNm]    MZ [kNm]     FX [kN]     "
              "FY [kN]     FZ [kN]    MX [kNm]    MY [kNm]    MZ [kNm] ");
    mb.set(5, "        <-------------------------------- REAL ------------------------------> "
              "<-------------------------- IMAGINARY -------------------------------->");
  } else {
    mb.set(4, "OLC        FX [kN]     FY [kN]     FZ [kN]    MX [kNm]    MY [kNm]    MZ [kNm] ");
    mb.set(5, "        <-------------------------------- REAL ------------------------------>");
  }
  MESS_PRI(5);

  // The whole file text is gathered here and written by one call at the end, while the print lines
  // go out as the loop runs.
  std::string out;
  auto line = [&](const std::string& l) {
    out += l;
    out += '\n';
  };
  line((plat::Line() << plat::A("FILST NAME=") << plat::A(name) << plat::A(" VERS=1.0    DATE=")
                     << plat::A(mb.run_date.raw()) << plat::A("   RESP=") << plat::A(run_info().user.raw()))
           .str());
  line(" ");
  const std::string_view olc = olc_file_name();
  for (int k = 1; k <= file_table_count(); ++k) {
    const FileRow& row = file_table_row(k);
    // The header block is written for each file table row whose path equals the KLN name, and a
    // blank KLN name matches none. The block starts its lines with % as the help example does for
    // its heading.
    if (kln.empty() || trimmed(row.text2.view()) != kln) continue;
    auto field = [&](int col, int len) { return std::string(file_row_field(row.text1, col, len)); };
    line(" % LOAD RESULTANTS READ FROM: ");
    line(" % File type :          " + field(FILE_TYPE_COL, FILE_TYPE_LEN));
    line(" % File path :          " + std::string(row.text2.view()));
    line(" % File name :          " + field(FILE_NAME_COL, FILE_NAME_LEN));
    line(" % File version :       " + field(FILE_VERS_COL, FILE_VERS_LEN));
    line(" % File revision date : " + field(FILE_DATE_COL, FILE_DATE_LEN));
    line(" % File responsible :   " + field(FILE_RESP_COL, FILE_RESP_LEN));
    line(" % ");
    if (!olc.empty()) line(" % Created for use with OLC: " + std::string(base_name(olc)));
    line(" % Created by Kestrun version:   " + std::string(run_info().version.raw()));
    line(" % ###################################### ");
    line(" ");
  }
  {
    // The heading lines up with the data lines: 6 characters, 6 for the number and 6 for the type,
    // then 18 for each component, as in the F(18,2) fields below.
    std::string l = "%     " + right("OLC", 6) + " TYPE ";
    for (std::string_view n : kNames) l += right(n, 18);
    line(l);
  }

  // The KLN rows of each (analysis load case, complex flag, run), in row order.
  std::map<std::tuple<int, int, int>, std::vector<int>> rows_of;
  // The complex flag is reduced to 0 or 1 for the key, so it can be compared with the wave flag of
  // an OLC whatever nonzero value the file holds.
  for (int r = 1; r <= rsum_rows(); ++r)
    rows_of[{static_cast<int>(rsum(r, 1)), rsum(r, 2) != 0.0 ? 1 : 0, static_cast<int>(rsum(r, 3))}].push_back(r);
  const bool loadc = loadc_request_count() > 0;
  const OlcList& list = OLC_LIST();
  for (int p = 1; p <= list.count(); ++p) {
    const OlcListRow& o = list.rows[static_cast<std::size_t>(p - 1)];
    const bool wave = o[3] >= 1;
    // The key takes ALC, wave and run from places 5, 3 and 0 of the row, the order in which
    // LOADC_CRE fills it. An OLC without matching rows is passed over and gets no line.
    const auto it = rows_of.find({o[5], wave ? 1 : 0, o[0]});
    if (it == rows_of.end()) continue;
    // With LOADC requests the line carries the OLC number, without them the analysis load-case
    // number.
    const int number = loadc ? o[2] : o[5];
    for (const int r : it->second) {
      float re[6], im[6];
      for (int c = 0; c < 6; ++c) {
        re[c] = static_cast<float>(rsum(r, 5 + c));
        im[c] = static_cast<float>(rsum(r, 11 + c));
      }
      plat::Line l;
      l << plat::I(6, number);
      for (float v : re) l << plat::E(12, 3, v);
      if (wave)
        for (float v : im) l << plat::E(12, 3, v);
      mb.set(1, l);
      MESS_PRI(1);
      auto data = [&](std::string_view kind, const float* v) {
        plat::Line d;
        d << plat::A("LORES ") << plat::I(6, number) << plat::A(kind);
        for (int c = 0; c < 6; ++c) d << plat::F(18, 2, v[c]);
        line(d.str());
      };
      // REAL has to come directly before IMAG: when the file is read back, LORES_DMA adds an IMAG
      // line to the record stored last.
      data(" REAL ", re);
      if (wave) data(" IMAG ", im);
    }
  }

  const int e = write_regular_file(name, out);
  if (e != 0) {
    mb.set(2, "***ERROR when opening LORES : ", name);
    // The number shown is the errno of the failed step; EINVAL gets a text because
    // write_regular_file returns it for something other than a regular file.
    mb.set(3, (plat::Line() << plat::A("    FORTRAN status variable IOSTAT      ") << plat::I(6, e)).str(),
           e == EINVAL ? "  (not a regular file)" : "");
    mb.set(4, "   please contact program responsible if necessary");
    ERROR_STOP(4);
  }
}

// Lists the FE_RSUM rows themselves, one line for each, without regard to which load cases LOADC
// has picked.
void LORES_PRI() {
  MessBuf& mb = mess_buf();
  const bool complex = any_wave_olc();
  mb.blank(1);
  mb.set(2, "LOAD RESULTANTS READ FROM KLN FILE: ", trimmed(rfile_data().kln_file.view()));
  std::string head = "ALC    ALCI  RN          FX          FY          FZ          MX          MY          MZ";
  std::string bracket = "                 <--------------------------------- REAL ------------------------------>";
  if (complex) {
    for (std::string_view n : {"FX", "FY", "FZ", "MX", "MY", "MZ"}) head += right(n, 12);
    head += ' ';
    bracket += " <-------------------------- IMAGINARY -------------------------------->";
  }
  mb.set(3, head);
  mb.set(4, bracket);
  MESS_PRI(4);
  for (int r = 1; r <= rsum_rows(); ++r) {
    const int alc = static_cast<int>(rsum(r, 1)), ialc = static_cast<int>(rsum(r, 4));
    const int run = static_cast<int>(rsum(r, 3));
    // Where the analysis and internal numbers are equal, the row number is shown instead: row 7
    // with both numbers 3 is listed as 7.
    std::string number = (plat::Line() << plat::I(6, ialc == alc ? r : alc)).str();
    number.erase(0, number.find_first_not_of(' '));
    plat::Line l;
    l << plat::A(number, 6) << plat::I(5, ialc) << plat::I(4, run);
    for (int c = 0; c < 6; ++c) l << plat::E(12, 3, static_cast<float>(rsum(r, 5 + c)));
    if (rsum(r, 2) != 0.0)
      for (int c = 0; c < 6; ++c) l << plat::E(12, 3, static_cast<float>(rsum(r, 11 + c)));
    mb.set(1, l);
    MESS_PRI(1);
  }
}

// One line does one thing: the kind is found from item 2 and each branch returns. Keywords are
// tried before the number is read, so only a line that matches none of them is taken as a record.
KTR_READER(LORES_DMA) {
  // Item 2 decides what the line is; LORES items are compared as written.
  const Item& it = items(2);
  if (it.starts_with("INI")) {
    table_ini();
    g_components = 0;
    g_selection.fill(false);
    return;
  }
  // Has to be tested before the single question mark, whose prefix test would match this item as
  // well.
  if (it.starts_with("??")) {
    reader::print_lines(kHelp);
    return;
  }
  if (it.starts_with("?")) {
    reader::print_line(kTemplate);
    return;
  }
  if (it.starts_with("KLN=")) {
    g_kln = true;
    return;
  }
  if (it.starts_with("PRI=")) {
    const std::string_view v = it.raw().substr(4, 3);
    if (v == "ALC") g_pri_alc = true;
    else if (v == "OLC") g_pri_olc = true;
    else lc::stop({" ***ERROR in LORES statement  :", "    use   PRI=ALC or PRI=OLC"});
    return;
  }
  // A line the table cannot hold stops the run: dropped silently, its OLC's ELC would equal
  // the OLC.
  if (count > 9) statement_stop("    too many data items given, max=9 ");
  // A load-case number cannot begin with one of these letters, so the first character is enough to
  // tell a component line from a record.
  const char c0 = it[0];
  if (c0 == 'R' || c0 == 'X' || c0 == 'Y' || c0 == 'Z') {
    // Each component line starts a new selection. LORES Z RY sets two flags and so a component
    // count of 2; a name given twice counts once, because the flags are counted and not the items.
    g_selection.fill(false);
    constexpr std::string_view kComp[6] = {"X", "Y", "Z", "RX", "RY", "RZ"};
    for (int k = 2; k <= count; ++k)
      for (int c = 0; c < 6; ++c)
        if (items(k) == kComp[c]) g_selection[static_cast<std::size_t>(c)] = true;
    g_components = static_cast<int>(std::count(g_selection.begin(), g_selection.end(), true));
    return;
  }
  long long lc = 0;
  // Read into 64 bits and compared with the int range before the cast below, so that a number too
  // large is refused and not cut. A blank item has its own test.
  if (!plat::read_int_field(it.view(), lc) || it.is_blank() || lc < INT32_MIN || lc > INT32_MAX) bad(it);
  const Item& kind = items(3);
  if (kind == "IMAG") {
    // The imaginary part completes the record stored last: there must be one.
    if (g_lores_table.empty()) bad_line(count, items);
    LoresRec& last = g_lores_table.last();
    // Starts at zero, so components left off the line get an imaginary part of 0. All six places
    // of the record are then overwritten.
    double v[6] = {};
    values(items, 4, count, v);
    for (int c = 0; c < 6; ++c) last.im[c] = v[c];
    last.complex = 1;
    return;
  }
  LoresRec r;
  r.lc = static_cast<int>(lc);
  // The word REAL may be left out: the values start at item 4 with it and at item 3 without it.
  // With at most nine items the short form could bring seven values, hence the check that follows,
  // which protects the six places of r.re.
  const int from = kind == "REAL" ? 4 : 3;
  // A record holds six components: a plain line of seven values has no room for them.
  if (count - from + 1 > 6) bad_line(count, items);
  const int k = values(items, from, count, r.re);
  // The first record fixes the count if nothing has set it before. After a record of three values,
  // one of two stops the run.
  if (g_components == 0) g_components = k;
  if (k != g_components) statement_stop("    different number of load resultants found ");
  append(r);
}

namespace {
// Puts the file-scope state of LORES back to its initial values, the KLN and PRI requests
// included. A new variable of this kind has to be added here, or its value stays set past the
// reset.
const RunReset lores_reset_flags([] {
  g_lores_table.ini();
  g_by_lc.clear();
  g_components = 0;
  g_kln = g_pri_olc = g_pri_alc = false;
  g_selection = {};
});
}  // namespace

}  // namespace ktr
