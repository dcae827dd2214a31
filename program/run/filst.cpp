/*
 * Keeps the run's table of attached files and the KLNST records, and prints them together with
 * listings of the input files. The FILST, LISTIN and KLNST statement handlers and the row-adding
 * functions fill file-scope state, which FILST_PRI and KLNST_CHK read later. Rows come either from
 * a FILST statement, parsed straight into a new row, or from the shared row of file_row(), which
 * FILST_ADD copies in. Messages go through the one buffer of mess_buf(): lines are set by number,
 * then MESS_PRI or ERROR_STOP is given how many to use, so a text must be printed before the next
 * one is built.
 */
#include "program/run/filst.h"

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "platform/os.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

// A row is exactly its two texts, with no padding; a member added to FileRow fails the build here.
static_assert(sizeof(FileRow) == ITEM_LEN + NAME_LEN);

// Rows 0 to count-1 are in use and the rest up to capacity are spare. No memory is held until
// files_ini or the first append.
struct FileTable {
  std::unique_ptr<FileRow[]> rows;
  int count = 0;
  int capacity = 0;
};

FileTable g_files;
// The row a caller prepares through file_row() before FILST_ADD copies it into the table.
FileRow g_file_row;
// 0 lists no input, 1 the main input file (LIST=MAIN), 2 the input files of the whole table
// (LIST=ALL).
int g_list_mode = 0;
// In text1 of a record, columns 1-4 hold RESP, 5-13 DATE and 14-21 TIME; text2 holds the input
// file the statement came from. KLNST_DMA writes this layout and KLNST_CHK cuts it apart again, so
// the two must change together.
std::array<FileRow, KLNST_MAX> g_klnst;
int g_klnst_count = 0;

// stat_counts() holds copies of these two numbers, so this has to follow every change of count or
// capacity.
void sync_counts() {
  stat_counts().file_count = g_files.count;
  stat_counts().file_capacity = g_files.capacity;
}

// The nothrow form gives null instead of an exception, so that a lack of memory is reported
// through ALLOC_ERR under the caller's label.
std::unique_ptr<FileRow[]> allocate_rows(int n, std::string_view label) {
  FileRow* p = new (std::nothrow) FileRow[static_cast<std::size_t>(n)];
  if (p == nullptr) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  return std::unique_ptr<FileRow[]>(p);
}

// The old rows are freed and both numbers zeroed before the new block is asked for, so a failed
// allocation leaves a table that reads as empty, not one that counts rows it no longer has.
void files_ini() {
  g_files.rows.reset();
  g_files.count = g_files.capacity = 0;
  g_files.rows = allocate_rows(StatTable<FileRow>::FIRST_CAPACITY, "FILST_DMA-1");
  g_files.capacity = StatTable<FileRow>::FIRST_CAPACITY;
  sync_counts();
}

// A new row at the end; the capacity doubles when the table is full.
FileRow& files_append(std::string_view grow_label) {
  if (g_files.count == g_files.capacity) {
    // Doubling stops here so that the capacity stays within int: 2^28 may still grow to 2^29,
    // anything larger is refused.
    if (g_files.capacity > (1 << 28)) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, grow_label);
    const int cap = g_files.capacity == 0 ? StatTable<FileRow>::FIRST_CAPACITY : 2 * g_files.capacity;
    std::unique_ptr<FileRow[]> bigger = allocate_rows(cap, grow_label);
    for (int k = 0; k < g_files.count; ++k) bigger[static_cast<std::size_t>(k)] = g_files.rows[static_cast<std::size_t>(k)];
    // The old block is freed here, so a row reference obtained before an append may dangle after
    // it; fetch the row again by its number.
    g_files.rows = std::move(bigger);
    g_files.capacity = cap;
  }
  FileRow& row = g_files.rows[static_cast<std::size_t>(g_files.count)];
  row.blank();
  ++g_files.count;
  sync_counts();
  return row;
}

// The characters after the "=" of an item, n of them (blank-padded).
std::string_view after_equal(const Item& item, std::size_t n) {
  // The first "=" divides key from value, so "NAME=a=b" gives "a=b". Without one the result is
  // empty. The view points into the item and must not outlive it.
  const std::string_view raw = item.raw();
  const std::size_t eq = raw.find('=');
  if (eq == std::string_view::npos) return {};
  return raw.substr(eq + 1, n);
}

// Array entry k goes to buffer line k+1, because buffer lines count from 1; whatever those lines
// held is overwritten.
void filst_print_lines(const std::string_view* lines, int n) {
  MessBuf& mb = mess_buf();
  for (int k = 0; k < n; ++k) mb.set(k + 1, lines[k]);
  MESS_PRI(n);
}

[[noreturn]] void item_error(std::string_view text, const Item& item) {
  MessBuf& mb = mess_buf();
  mb.set(2, text);
  mb.set(3, item.raw());
  ERROR_STOP(3);
}

// The number of lines is repeated as a literal where the help is printed, here and for the two
// help texts below; change both together.
constexpr std::string_view FILST_HELP[15] = {
    "",
    " FILST data statement syntax  :",
    " Purpose : give file status for input files",
    " NAME=name : file identity, max 48 characters",
    " VERS=vers : file version,  max 8 char.",
    " DATE=date : date of last revision, max 12 char.",
    " RESP=resp : file responsible, max 8 char.",
    " Print mode  :",
    "   PRI=        : print all current FILST lines",
    " Help text :",
    "   ?       : print a template line for FILST data statement",
    "   ??      : print this  HELP text for FILST data statement",
    " Example :",
    "   FILST NAME=RETYP_Lower_domes VERS=1.0 DATE=8jan-94 RESP=KTR",
    "",
};

constexpr std::string_view LISTIN_HELP[8] = {
    " LISTIN command syntax:",
    " Purpose: Print input-files to output file for documentation",
    "   ??      : print some HELP text  for LISTIN command",
    "   ?       : print a template line for LISTIN command",
    "  LIST=ALL : list all input files to output file",
    "  LIST=MAIN: list main input file to output file",
    " Comment: only input files containing a FILST line will be listed",
    " Example: LISTIN LIST=ALL",
};

constexpr std::string_view KLNST_HELP[12] = {
    "",
    " KLNST data statement syntax  :",
    " Purpose : give KLN-file status for input files",
    " RESP=resp : responsible, 4 char.",
    " DATE=date : date,        9 char.",
    " TIME=time : time,        8 char.",
    " Help text :",
    "   ?       : print a template line for KLNST data statement",
    "   ??      : print this  HELP text for KLNST data statement",
    " Example :",
    "   KLNST RESP=KTR DATE=12-Apr-07 TIME=16:41:41",
    "",
};

constexpr std::string_view MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// " 5-Mar-2025-14:07": 17 characters.
std::string last_saved_text(const plat::DateTime& t) {
  std::string s;
  s += t.day < 10 ? ' ' : char('0' + (t.day / 10) % 10);
  s += char('0' + t.day % 10);
  s += '-';
  s += (t.month >= 1 && t.month <= 12) ? MONTHS[t.month - 1] : std::string_view("???");
  s += '-';
  plat::put_I(s, 4, t.year, 4);
  s += '-';
  plat::put_I(s, 2, t.hour, 2);
  s += ':';
  plat::put_I(s, 2, t.minute, 2);
  return s;
}

}  // namespace

// Columns count from 1: col 5 with len 9 covers characters 4 to 12 of the text. Nothing checks the
// range here, so col + len - 1 must stay within the item.
void file_row_field(Item& text, int col, int len, std::string_view value) {
  fill_field(std::span<char>(text.data() + (col - 1), static_cast<std::size_t>(len)), value);
}

std::string_view file_row_field(const Item& text, int col, int len) {
  return text.raw().substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
}

FileRow& file_row() { return g_file_row; }

// The shared row keeps its contents after the copy, so a caller that fills only some fields next
// time should blank it first.
void FILST_ADD() {
  FileRow& row = files_append("FILST_ADD-2");
  row = g_file_row;
}

// Goes through the shared row, so anything a caller had prepared in file_row() is lost.
void file_row_add(std::string_view text1, std::string_view text2) {
  g_file_row.blank();
  g_file_row.text1 = text1;
  g_file_row.text2 = text2;
  FILST_ADD();
}

int file_table_count() { return g_files.count; }
int file_table_capacity() { return g_files.capacity; }
// k runs from 1 to file_table_count() and is not checked; the reference holds until the table
// grows or is started anew.
const FileRow& file_table_row(int k) { return g_files.rows[static_cast<std::size_t>(k - 1)]; }
int list_mode() { return g_list_mode; }
int klnst_count() { return g_klnst_count; }
const FileRow& klnst_record(int k) { return g_klnst[static_cast<std::size_t>(k - 1)]; }

void FILST_DMA(int count, Items& items, int /*len*/) {
  MessBuf& mb = mess_buf();
  // The statement's own keyword is item 1, so a count of 2 means a single word after it. Control
  // words are looked for in that case alone.
  if (count == 2) {
    // The control words are taken as written: "FILST ini" is an item, not INI.
    const Item& it2 = items(2);
    if (it2.starts_with("INI")) {
      files_ini();
      return;
    }
    if (it2.starts_with("??")) {
      filst_print_lines(FILST_HELP, 15);
      return;
    }
    if (it2.starts_with("?")) {
      mb.set(1, "FILST NAME= VERS= DATE= RESP=  % input file status data");
      MESS_PRI(1);
      return;
    }
  }
  // The row is in the table before its items are read, so a syntax error stops the run with a
  // partly filled row already counted.
  FileRow& row = files_append("FILST_DMA-2");
  file_row_field(row.text1, FILE_TYPE_COL, FILE_TYPE_LEN, "Input data");
  row.text2 = run_info().current_input.raw();
  for (int k = 2; k <= count; ++k) {
    Item& item = items(k);
    UPCASE_KEY(0, item);
    if (item.starts_with("NAME=")) {
      file_row_field(row.text1, FILE_NAME_COL, FILE_NAME_LEN, after_equal(item, FILE_NAME_LEN));
    } else if (item.starts_with("VERS=")) {
      file_row_field(row.text1, FILE_VERS_COL, FILE_VERS_LEN, after_equal(item, FILE_VERS_LEN));
    } else if (item.starts_with("DATE=")) {
      file_row_field(row.text1, FILE_DATE_COL, FILE_DATE_LEN, after_equal(item, FILE_DATE_LEN));
    } else if (item.starts_with("RESP=")) {
      file_row_field(row.text1, FILE_RESP_COL, 8, after_equal(item, 8));
    } else {
      item_error(" ***ERROR in FILST data statement syntax for item :", item);
    }
  }
}

void LISTIN_DMA(int count, Items& items, int /*len*/) {
  // A bare LISTIN changes nothing, and items after the second are not looked at.
  if (count < 2) return;
  Item& item = items(2);
  UPCASE_KEY(0, item);
  MessBuf& mb = mess_buf();
  if (item == "INI") {
    g_list_mode = 0;
  } else if (item == "??") {
    filst_print_lines(LISTIN_HELP, 8);
  } else if (item == "?") {
    mb.set(1, " LISTIN LIST= ? ??");
    MESS_PRI(1);
  } else if (item == "LIST=MAIN") {
    g_list_mode = 1;
  } else if (item == "LIST=ALL") {
    g_list_mode = 2;
  } else {
    mb.blank(1);
    mb.set(2, " ***ERROR in INPRI command for item :  ");
    mb.set(3, item.raw());
    mb.blank(4);
    // Printed before the help, which reuses the same buffer lines.
    MESS_PRI(4);
    filst_print_lines(LISTIN_HELP, 8);
    ERROR_STOP(1);
  }
}

void KLNST_DMA(int count, Items& items, int /*len*/) {
  MessBuf& mb = mess_buf();
  if (count == 2) {
    Item& it2 = items(2);
    UPCASE_KEY(0, it2);
    if (it2 == "INI") {
      g_klnst_count = 0;
      return;
    }
    if (it2 == "??") {
      filst_print_lines(KLNST_HELP, 12);
      return;
    }
    if (it2 == "?") {
      mb.set(1, "KLNST RESP= DATE= TIME=  % input file status data");
      MESS_PRI(1);
      return;
    }
  }
  // The array is fixed in size, so this must come before the record is taken. The limit is also
  // written out in the message text.
  if (g_klnst_count >= KLNST_MAX) {
    mb.set(2, " ***ERROR in KLNST data statement : more than 64 KLNST statements in the input");
    mb.set(3, " input file : ", run_info().current_input.view());
    ERROR_STOP(3);
  }
  FileRow& rec = g_klnst[static_cast<std::size_t>(g_klnst_count++)];
  rec.blank();
  rec.text2 = run_info().current_input.raw();
  for (int k = 2; k <= count; ++k) {
    Item& item = items(k);
    UPCASE_KEY(0, item);
    if (item.starts_with("RESP=")) {
      file_row_field(rec.text1, 1, 4, after_equal(item, 4));
    } else if (item.starts_with("DATE=")) {
      file_row_field(rec.text1, 5, 9, after_equal(item, 9));
    } else if (item.starts_with("TIME=")) {
      file_row_field(rec.text1, 14, 8, after_equal(item, 8));
    } else {
      item_error(" ***ERROR in KLNST data statement syntax for item :", item);
    }
  }
}

// Works on its own copy of the 22 characters: 5 of resp, 9 of date, 8 of time. Every KLNST record
// must agree in all three, and the first that differs stops the run; with no records nothing is
// checked.
void KLNST_CHK(Text<22> file) {
  for (char& ch : file.c)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  const std::string_view f = file.raw();
  const std::string_view f_resp = f.substr(0, 5), f_date = f.substr(5, 9), f_time = f.substr(14, 8);
  for (int k = 1; k <= g_klnst_count; ++k) {
    const FileRow& rec = g_klnst[static_cast<std::size_t>(k - 1)];
    const std::string_view r = rec.text1.raw();
    // The file's resp has 5 characters and the record's 4, so a blank is added: "KTR " becomes
    // "KTR  ". A file resp with a fifth character therefore matches no record.
    const std::string r_resp = std::string(r.substr(0, 4)) + " ";
    const std::string_view r_date = r.substr(4, 9), r_time = r.substr(13, 8);
    if (r_resp == f_resp && r_date == f_date && r_time == f_time) continue;
    MessBuf& mb = mess_buf();
    mb.set(2, "***ERROR : input file KLNST data not equal to corresponding KLN-file data :");
    mb.set(3, " KLN-file resp   :        ", f_resp);
    mb.set(4, " KLN-file date   :        ", f_date);
    mb.set(5, " KLN-file time   :        ", f_time);
    mb.set(6, " Input file name :        ", rec.text2.view());
    mb.set(7, " KLNST resp      :        ", r.substr(0, 4));
    mb.set(8, " KLNST date      :        ", r_date);
    mb.set(9, " KLNST time      :        ", r_time);
    ERROR_STOP(9);
  }
}

void INPUT_LIST(std::string_view name) {
  const std::string path(trimmed(name));
  // A name that is blank or has no file is passed over without a message.
  if (path.empty() || !plat::file_exists(path)) return;
  MessBuf& mb = mess_buf();
  const std::size_t l = path.size();
  mb.blank(1);
  // The stars match the width of the START line: for a path of 10 characters, "!" and 16 stars
  // equal the 17 of "!START " and the path. The END frame uses 4 in the same way.
  mb.set(2, "!", std::string(l + 6, '*'));
  mb.set(3, "!START ", path);
  mb.blank(4);
  MESS_PRI(4);
  // Read apart from the unit table: at an error stop the main input is still connected to
  // its own unit, and its reading position must not move.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The file is read as binary and getline removes just the line feed, so the carriage return of
    // a CRLF file is taken off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    mb.set(1, line);
    MESS_PRI(1);
  }
  mb.blank(1);
  mb.set(2, "!END ", path);
  mb.set(3, "!", std::string(l + 4, '*'));
  MESS_PRI(3);
}

void FILST_PRI() {
  MessBuf& mb = mess_buf();
  PAGE_HEAD();
  if (g_files.count > 0) {
    mb.blank(1);
    mb.set(2, " Status of attached files :");
    MESS_PRI(2);
    for (int k = 1; k <= g_files.count; ++k) {
      const FileRow& row = file_table_row(k);
      mb.blank(1);
      mb.set(2, " File type :          ", file_row_field(row.text1, FILE_TYPE_COL, FILE_TYPE_LEN));
      mb.set(3, " File path :          ", row.text2.raw());
      mb.set(4, " File name :          ", file_row_field(row.text1, FILE_NAME_COL, FILE_NAME_LEN));
      mb.set(5, " File version :       ", file_row_field(row.text1, FILE_VERS_COL, FILE_VERS_LEN));
      mb.set(6, " File revision date : ", file_row_field(row.text1, FILE_DATE_COL, FILE_DATE_LEN));
      mb.set(7, " File responsible :   ", file_row_field(row.text1, FILE_RESP_COL, FILE_RESP_LEN));
      MESS_PRI(7);
      // Scratch rows get no time of last saving. For the others it is looked up by the file name
      // field, not by the path, and the line is left out when the name is blank or no time is
      // found.
      if (row.text1.starts_with("scratch")) continue;
      const std::string_view name = trimmed(file_row_field(row.text1, FILE_NAME_COL, FILE_NAME_LEN));
      plat::DateTime when{};
      if (!name.empty() && plat::file_mtime(name, when)) {
        mb.set(1, " File last saved :    ", last_saved_text(when));
        MESS_PRI(1);
      }
    }
  }
  if (g_list_mode > 0) {
    PAGE_HEAD();
    mb.blank(1);
    mb.set(2, std::string(63, '*'));
    mb.set(3, "List of input:");
    mb.blank(4);
    MESS_PRI(4);
    // LIST=MAIN looks at the first row alone, so it lists something only if that row came from a
    // FILST statement. Under LIST=ALL an input file with two FILST statements has two rows and is
    // listed twice.
    const int rows = g_list_mode == 1 ? std::min(1, g_files.count) : g_files.count;
    for (int k = 1; k <= rows; ++k) {
      const FileRow& row = file_table_row(k);
      if (row.text1.starts_with("Input data")) INPUT_LIST(row.text2.raw());
    }
    mb.blank(1);
    mb.set(2, std::string(64, '*'));
    mb.set(3, "End of input");
    mb.blank(4);
    MESS_PRI(4);
    PAGE_HEAD();
  }
}

}  // namespace ktr
