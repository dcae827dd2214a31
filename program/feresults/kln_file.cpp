// RFILE_OPE, RFILE_ROP and RFILE_CLO: the KLN file as TORVEN result base 1.
#include "program/feresults/kln_file.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "platform/os.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/fe_source.h"
#include "program/feresults/kln_io.h"
#include "program/feresults/rfile.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

// State of the one attached KLN file, reached from outside through kln_state and KLN_STAMP.
KlnState g_kln;

// OPEN73 of the file that RFILE checked, as base 1 for reading; "RESULTS", "EMPTY" or "ERROR".
std::string open_base(std::string_view name) {
  // OPEN73 takes the wanted access from this field and returns its answer in it. The field is
  // blank-padded with no terminating null, so it is blanked first and trimmed afterwards.
  char status[20];
  std::memset(status, ' ', sizeof status);
  std::memcpy(status, "READ", 4);
  const std::int32_t base = 1;
  // The four lengths at the end belong to the four texts, in the same order.
  OPEN73(&base, "", name.data(), "", status, 0, name.size(), 0, sizeof status);
  return std::string(trimmed(std::string_view(status, sizeof status)));
}

[[noreturn]] void drevel_error(std::string_view text, int status) {
  MessBuf& mb = mess_buf();
  mb.set(2, text);
  mb.set(3, kln::rinf(status));
  ERROR_STOP(3);
}

// A card file begins with a card of text (after a UTF-8 byte-order mark and blank lines, which
// klf2kln passes over too); a KLN file with binary words.
bool first_card_is_text(std::string_view head) {
  // Three bytes for the byte-order mark, which would otherwise fail the test for printable
  // characters below.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  for (;;) {
    const std::size_t nl = head.find('\n');
    const std::string_view line = head.substr(0, nl);
    // Stops at the first line that is not blank, or at the last piece of the head when no line end
    // follows.
    if (line.find_first_not_of(" \t\r") != std::string_view::npos || nl == std::string_view::npos) break;
    head.remove_prefix(nl + 1);
  }
  const std::string_view card = head.substr(0, head.find('\n'));
  bool any = false;
  for (std::size_t i = 0; i < card.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(card[i]);
    // A carriage return is accepted only as the last character of the card, as in files with CR LF
    // line ends.
    if (c == '\r' && i + 1 == card.size()) break;
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return false;
    any = any || (c != ' ' && c != '\t');
  }
  // A card of blanks alone does not count as text.
  return any;
}

// Why OPEN73 did not take the file, as the file itself shows it (the file library says more
// on the console only): lines k + 1, ... of the stop; returns the last. The commonest case is
// the card file given in place of the KLN file that klf2kln makes of it.
int open_refusal_lines(int k, std::string_view status) {
  // k is raised before each line is set, so it is always the number of the last line and can go
  // straight to ERROR_STOP.
  const RfileData& d = rfile_data();
  MessBuf& mb = mess_buf();
  mb.set(++k, " ***ERROR the KLN result file cannot be read : ", kln_label());
  if (status == "EMPTY") {
    mb.set(++k, "    it holds no data groups");
    return k;
  }
  std::string head;
  // Only the first 256 bytes are looked at.
  const int err = plat::file_head(trimmed(d.kln_file.view()), 256, head);
  if (err == EINVAL) {
    mb.set(++k, "    it is not a plain file");
  } else if (err != 0) {
    mb.set(++k, "    ", std::strerror(err));
  } else if (head.empty()) {
    mb.set(++k, "    the file is empty");
  } else if (!first_card_is_text(head)) {
    mb.set(++k, "    it is not a KLN result file that the file library can read: its file catalogue is missing or damaged");
  } else {
    mb.set(++k, "    it is a card file (its first card is text), not a KLN result file");
    const std::string given(trimmed(d.kln_name.view())), base(trimmed(d.kln_base.view()));
    // The extension is what follows the base name in the name as given: RUN.fem with base RUN
    // leaves .fem, compared as .FEM. The min keeps substr in range when the base is the longer of
    // the two.
    std::string ext = given.substr(std::min(base.size(), given.size()));
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // klf2kln takes a card file by its extension and writes the KLN file beside it.
    const bool card_name = ext == ".KLF" || ext == ".FEM";
    // RUN.FEM is named as it stands. For RUN.TXT the advice is to rename it to RUN.KLF first.
    const std::string card = card_name ? given : base + ".KLF";
    mb.set(++k, "    klf2kln makes the KLN file from it" + (card_name ? std::string() : " when it is named " + card) +
                    ": run klf2kln " + card + " and name " + base + ".KLN in RFILE FNM=");
  }
  return k;
}

// Steps shared by the open and the open again: OPEN73, the current bases, the top level.
void open_and_select_top(std::string_view from) {
  // Stops the run on any failure, so callers may take the base as open with the top level selected
  // when it returns.
  RfileData& d = rfile_data();
  MessBuf& mb = mess_buf();
  // Earlier versions of klf2kln marked the KLN file they wrote with NAME.part until the file
  // was complete: a file found with its mark was left by a conversion that did not end and is
  // never read.
  if (const std::string mark = std::string(trimmed(d.kln_file.view())) + ".part";
      plat::file_exists(mark)) {
    mb.set(2, " ***ERROR KLN file is unfinished : ", trimmed(d.kln_file.view()));
    mb.set(3, "    the conversion that wrote it did not end (" + mark + " is there): convert again");
    ERROR_STOP(3);
  }
  const std::string st = open_base(d.kln_file.view());
  if (st == "ERROR" || st == "EMPTY") {
    mb.set(2, "***DREVEL STATUS=", st, std::string(" when calling OPEN73") + std::string(from));
    ERROR_STOP(open_refusal_lines(2, st));
  }
  // Set before the calls that can still stop the run, because RFILE_CLO closes the base at run end
  // only when open is true.
  g_kln.attached = true;
  g_kln.open = true;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(std::string(d.kln_file.view()), ec);
  // Size in four-byte words, 4096 bytes giving 1024, or 0 when the system cannot tell it.
  g_kln.file_words = ec ? 0 : static_cast<long long>(bytes / 4);
  // Makes the element readers drop the records they keep from before this open.
  ++fe_model().generation;
  std::int32_t in = 1, out = 1, iprint = 1, ierr = 0;
  // The two sixes are the lengths of the two TORVEN texts.
  SRES73(&in, "TORVEN", &out, "TORVEN", &iprint, &ierr, 6, 6);
  if (ierr != 0) drevel_error("***DREVEL ERROR message from SRES73 :", ierr);
  const int cst = kln::csel(0);
  if (cst < 0) drevel_error("***DREVEL ERROR message from CSEL73 :", cst);
}

// For a group that a superelement must have: names the group, the Drevel text and the
// superelement's reference number.
[[noreturn]] void count_stop(std::string_view group, int status, int ref) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR from GNRC73, IDGR = ", group);
  mb.set(3, kln::rinf(status));
  mb.set(4, label_int(" Superel. ref. No. :", 6, ref));
  ERROR_STOP(4);
}

// A group's record count in the selected superelement, checked against the file's size.
int counted(std::string_view group, int ref, int& status) {
  // The status goes back to the caller, which decides whether a missing group is a stop, a warning
  // or nothing.
  int n = 0;
  status = kln::gnrc(group, n);
  kln::check_count(std::string("number of ") + std::string(group) + " records", n, ref);
  return n;
}

std::string units_line(std::string_view text, const Text<2>& unit, float factor, std::string_view what) {
  // A unit name takes precedence. Otherwise the factor is printed in eight columns with two
  // decimals, 25.4 as 25.40.
  if (!unit.is_blank()) return std::string(text) + std::string(unit.raw());
  return (plat::Line() << plat::A(text) << plat::F(8, 2, factor) << plat::A(what)).str();
}

void print_date(const kln::TextRecord& t) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " KLN-file CHARACTERISTICS :");
  for (int k = 0; k < 4; ++k) mb.set(3 + k, t.lines[static_cast<std::size_t>(k)]);
  MESS_PRI(6);
}

// Columns count from 1 and both ends are included, so 19 to 23 gives five characters. A line that
// ends before column `to` gives an empty view. The view points into line and must not outlive it.
std::string_view cols(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < to) return {};
  return std::string_view(line).substr(from - 1, to - from + 1);
}

}  // namespace

KlnState& kln_state() { return g_kln; }
Text<22>& KLN_STAMP() { return g_kln.stamp; }

// Opens the file, fills FE_SUPEL with a row for each first-level superelement, sizes the tables,
// prints the file's characteristics, enters it in the file list and selects the first
// superelement. RFILE_ROP does only the opening part.
void RFILE_OPE() {
  RfileData& d = rfile_data();
  FeModel& m = fe_model();
  MessBuf& mb = mess_buf();
  open_and_select_top("");
  set_olc_model_source(&fe_model_source());

  // The first-level superelements, in the order the hierarchy walk meets them.
  int nhier = 0;
  // The HIERARCH count sizes the list that GESLST fills, with at least one entry so that there is
  // always storage to pass.
  kln::gnrc("HIERARCH", nhier);
  kln::check_count("number of HIERARCH records", nhier, 0);
  std::vector<std::int32_t> list;
  assign_or_stop(list, static_cast<std::size_t>(std::max(nhier, 1)), std::int32_t{0}, ALLOC_STATUS_NO_MEMORY,
                 "RFILE-IDUM");
  std::int32_t iha = 1, nsup = 0, ierr = 0;
  GESLST(&iha, list.data(), &nsup, &ierr);
  if (ierr < 0) drevel_error("***DREVEL ERROR message from GESLST :", ierr);
  // Keeps the loop below inside the list, whatever count came back.
  nsup = std::clamp<std::int32_t>(nsup, 0, static_cast<std::int32_t>(list.size()));
  m.supel.allocate(nsup, FE_SUPEL_COLS, "RFILE-ISEL");
  // No superelement counts as present until all rows are complete.
  m.nsup = 0;
  m.current = 0;

  int kept = 0;
  kln::Record rec;
  for (int i = 1; i <= nsup; ++i) {
    const int ref = list[static_cast<std::size_t>(i - 1)];
    // A successful csel also makes ref the selected superelement, which the group counts further
    // down rely on.
    if (kln::csel(ref) == 7345) continue;
    const int st = kln::gres("HIERARCH", {ref}, rec);
    if (st != 0) {
      mb.set(2, "***ERROR detected in subr. RFILE_OPE");
      mb.set(3, label_int("   superelement ref. No. : ", 6, ref));
      mb.set(4, "   Message from GRES73, IDGR = HIERARCH :");
      mb.set(5, kln::rinf(st));
      ERROR_STOP(5);
    }
    // Words 3, 4 and 5 of the record are type, index and hierarchy level. Other levels than the
    // first get no row.
    const long long type = rec.word_n(3), level = rec.word_n(5);
    long long index = rec.word_n(4);
    if (level != 1) continue;
    // A superelement without an index gets the next one of its type: after two kept rows of type 5
    // it becomes index 3, number 5003.
    if (index <= 0) {
      index = 1;
      for (int r = 1; r <= kept; ++r)
        if (m.supel.at(r, 2) / 1000 == type) ++index;
    }
    const long long id = 1000 * type + index;
    // The number is formed in long long, so one too large for the table is caught before it is
    // narrowed.
    if (type < 0 || id > INT32_MAX) kln::record_stop("GRES73", "HIERARCH", "    superelement type or index out of range", {ref});
    // The row is written at kept + 1 and counted only at the end, so superelements passed over
    // leave no gaps.
    std::int32_t* row = m.supel.row(kept + 1);
    row[0] = ref;
    row[1] = static_cast<std::int32_t>(id);
    int gst = 0;
    g_kln.rsum_count = counted("RSUMLOAD", ref, gst);
    // Element sets are optional: a negative answer is stored as 0.
    row[6] = std::max(counted("TDSETNAM", ref, gst), 0);
    row[7] = 0;
    row[2] = counted("GELMNT1", ref, gst);
    // Elements and nodes are required, whereas missing RDRESREF records below only give a warning.
    // For BNBCD a count of zero is accepted.
    if (row[2] <= 0) count_stop("GELMNT1", gst, ref);
    row[3] = counted("GNODE", ref, gst);
    if (row[3] <= 0) count_stop("GNODE", gst, ref);
    row[4] = counted("RDRESREF", ref, gst);
    if (row[4] <= 0) {
      mb.set(1, "*** Warning from GNRC73, IDGR = RDRESREF");
      mb.set(2, kln::rinf(gst));
      mb.set(3, label_int(" Superel. ref. No. :", 6, ref));
      MESS_PRI(3);
      ++run_info().warnings;
    }
    row[5] = counted("BNBCD", ref, gst);
    if (row[5] < 0) count_stop("BNBCD", gst, ref);
    ++kept;
  }
  m.nsup = kept;

  fe_size_tables("RFILE_OPE");
  assign_or_stop(m.rsum, static_cast<std::size_t>(m.maxlc) * FE_RSUM_COLS, 0.0, ALLOC_STATUS_NO_MEMORY,
                 "RFILE_OPE-4");

  mb.blank(1);
  mb.set(2, " Tavic Results Interface File :");
  mb.set(3, " NAME = ", d.kln_file.view());
  MESS_PRI(3);
  mb.set(1, units_line(" Length unit on KLN specified as ", d.length_unit, d.length_factor, "  mm in length unit"));
  mb.set(2, units_line(" Force  unit on KLN specified as ", d.force_unit, d.force_factor, "  Newton in force unit"));
  MESS_PRI(2);

  // The DATE texts: the second one (the solver's) is the file's stamp.
  kln::TextRecord date;
  date.lines.assign(4, std::string(80, ' '));
  kln::gtxt("DATE", 1, 4, date);
  print_date(date);
  // The second text takes the place of the first in date, so the line references below are taken
  // only after this read.
  kln::gtxt("DATE", 2, 4, date);
  print_date(date);
  const std::string& l1 = date.lines[0];
  const std::string& l2 = date.lines[1];
  const std::string& l4 = date.lines[3];

  Item doc;
  file_row_field(doc, FILE_TYPE_COL, FILE_TYPE_LEN, "Quonda result file");
  file_row_field(doc, FILE_NAME_COL, FILE_NAME_LEN, d.kln_name.view());
  file_row_field(doc, FILE_DATE_COL, FILE_DATE_LEN, cols(l1, 19, 30));
  file_row_field(doc, FILE_RESP_COL, FILE_RESP_LEN, cols(l4, 19, 23));
  PATH_ABS(d.kln_file.span());
  file_row_add(doc.raw(), d.kln_file.raw());

  // The later test wins when both texts occur in the line, and with neither the version stays as
  // it was.
  if (l2.find("8.") != std::string::npos) g_kln.solver_version = 8;
  if (l2.find("10.") != std::string::npos) g_kln.solver_version = 10;
  // The parts are 5, 9 and 8 characters long and together fill the 22 of the stamp.
  g_kln.stamp = std::string(cols(l4, 19, 23)) + std::string(cols(l1, 19, 27)) + std::string(cols(l1, 53, 60));

  if (kept < 1) {
    mb.set(2, " ***ERROR: could not find first level superelements");
    mb.set(3, "           the result file is closed");
    ERROR_STOP(3);
  }
  // Selection goes by the number in column 2, not by the reference number in column 1. The check
  // above ensures that row 1 exists.
  SUPELM_SEL(m.supel.at(1, 2));

  print_text({"", " some key data for stored first level superelements :", " hie : hierarchy reference number",
              " sup : 1000*type + index", " nel : number of elements", " nod : number of nodes",
              " nlc : number of loadcases", "     hie     sup     nel     nod     nlc"});
  // Columns 1 to 5 of FE_SUPEL are in the order of the heading, each eight wide to stand under it.
  for (int r = 1; r <= kept; ++r) {
    plat::Line l;
    for (int c = 1; c <= 5; ++c) l << plat::I(8, m.supel.at(r, c));
    mb.set(1, l.str());
    MESS_PRI(1);
  }
}

// The superelement tables of RFILE_OPE are kept, not built again.
void RFILE_ROP() {
  open_and_select_top(" from RFILE_ROP");
}

void RFILE_CLO() {
  // Makes a second call do nothing, such as the one at run end after an earlier close.
  if (!g_kln.open) return;
  // Only open is cleared. attached stays set, so the FE source still reports a KLN file and
  // RFILE_ROP can open it again.
  g_kln.open = false;
  // Records kept by the element readers no longer count as current once the file is closed.
  ++fe_model().generation;
  std::int32_t iopt = 0, ierr = 0;
  CLOS73(&iopt, &ierr);
  if (ierr == 0) return;
  MessBuf& mb = mess_buf();
  mb.set(1, " ***ERROR met when closing TAVIC Result file :");
  if (ierr == -7349) {
    mb.set(2, "    CLOS73 ERROR closing result file");
    mb.set(3, "    DREVEL abnormally stopped");
  } else if (ierr == -7311) {
    mb.set(2, "    CLOS73 Scratch array not located");
    mb.set(3, "    DREVEL abnormally stopped");
  } else {
    mb.set(2, "    ERROR message from CLOS73 :");
    mb.set(3, kln::rinf(ierr));
  }
  // A failed close is reported without a stop, as this routine also runs while a run is ending.
  MESS_PRI(3);
}

namespace {
// The result file stays open to the end of a run, normal or not.
const RunEndClose close_rfile(RFILE_CLO);
}  // namespace

namespace {
// Clears the flags, the stamp and the solver version of the run before. The file itself is closed
// by close_rfile.
const RunReset kln_file_reset_at_run_start([] { g_kln = KlnState{}; });
}  // namespace

// Passes on the stamp that RFILE_OPE stored, so it is of use only after that call.
void KLNST_CHK() { KLNST_CHK(KLN_STAMP()); }

}  // namespace ktr
