// The one print block of the program and its printer, the page heading, and the standard
// reports that end the run after a failed allocation or file operation.
//
// Every printed block is composed in MESS_BUF lines 1..n and printed with MESS_PRI(n).
// A routine that ends the run writes lines 2..n and calls ERROR_STOP(n) (run_end.h): line 1
// is blanked there, so every error block starts with an empty line.
//
//   auto& mb = ktr::mess_buf();
//   mb.set(2, " ***ERROR : could not open file : ", name);
//   ktr::ERROR_STOP(2);
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/run/text.h"

namespace ktr {

constexpr int MESS_LINES = 160;
constexpr int LETTER_BASE_CODE = 64;  // code just below "A": letter = LETTER_BASE + 1..26

// A message line: the field of the listing's width (164 characters) and the text that goes on
// beyond it, which MESS_PRI prints in the lines that follow (`more`, blank when it fits).
struct MessLine : Item {
  std::string more;

  MessLine() = default;
  MessLine& operator=(std::string_view s) { assign(s); return *this; }
  MessLine& operator=(const Item& i) {
    Item::operator=(i);
    more.clear();
    return *this;
  }
  void assign(std::string_view s);
  void blank() {
    Item::blank();
    more.clear();
  }
};

// A line longer than the listing's width is printed in pieces of that width; every piece but
// the last ends with MESS_MORE in its last column, which stands for no character of the text.
constexpr char MESS_MORE = '&';
std::vector<std::string> mess_pieces(std::string_view text, std::string_view more);

struct MessBuf {
  float pi = 0.0f;             // 3.1415927
  float deg_per_rad = 0.0f;    // 180/pi
  float rad_per_deg = 0.0f;    // pi/180
  float pi_12 = 0.0f;          // pi/12
  int letter_base = 0;         // LETTER_BASE, 64
  Text<8> run_date;            // YYYYMMDD
  Text<72> title;              // product, version, run date and time (HEADL INI)
  std::array<Text<72>, 3> heading;  // HEADL texts
  int heading_count = 1;       // 1 + number of heading lines stored
  int print_unit = 0;          // listing unit; 0 when the listing is closed
  int screen_flag = 0;         // > 0: every printed line goes to standard output too
  std::array<MessLine, MESS_LINES> lines;

  // Line k, 1-based.
  MessLine& line(int k) { return lines[static_cast<std::size_t>(k - 1)]; }
  const MessLine& line(int k) const { return lines[static_cast<std::size_t>(k - 1)]; }
  // Line k becomes the joined texts, padded with blanks; what passes 164 characters goes on
  // in the lines that follow it when it is printed.
  void set(int k, std::string_view a);
  void set(int k, std::string_view a, std::string_view b);
  void set(int k, std::string_view a, std::string_view b, std::string_view c);
  void set(int k, const plat::Line& l) { set(k, std::string_view(l.str())); }
  void blank(int k) { line(k).blank(); }
  void blank_all();
};

// The run's one print block.
MessBuf& mess_buf();

// A thread that designs a section apart from the run's listing prints into a capture: its own
// message buffer (a copy of the run's) and the lines MESS_PRI would have written, which the
// run's thread writes later in section order (mess_write_line). An ERROR_STOP under a capture
// throws SectionStop with its lines instead of ending the run.
struct MessCapture {
  MessBuf buf;
  std::vector<std::string> lines;
  int warnings = 0;  // warnings printed with the lines, counted when they are written
};
void bind_mess_capture(MessCapture* c);   // nullptr: the run's buffer and listing
MessCapture* mess_capture();
// One warning more in the run's count; with a capture bound, in the capture's count.
void count_warning();
// One line to the listing (and the screen when the screen flag is on), as MESS_PRI writes it.
void mess_write_line(std::string_view text);
struct SectionStop {
  int n = 0;                       // the line count ERROR_STOP was given
  std::vector<MessLine> lines;     // message lines 1 .. n
};

// Prints lines 1..n: each up to its last non-blank (a blank line as one blank), a line longer
// than the listing's width in pieces (mess_pieces), to standard output when the screen flag is
// positive, then to the print unit when it is positive.
void MESS_PRI(int n);
// A blank line and 14 dashes.
void MESS_SEP();
// Rule, title line, heading lines, user line, rule.
void PAGE_HEAD();

// Rebuilds the title line from the version text and the current date and time.
void make_title_line();

// The text followed by v in an I field of width w (asterisks when v does not fit).
std::string label_int(std::string_view text, int w, long long v);
// The text followed by v in list-directed form (as a WRITE(*,*) of text and v gives it).
std::string label_list(std::string_view text, long long v);
// Message lines 2, 3, ... become the texts, then ERROR_STOP.
[[noreturn]] void stop_with_lines(std::initializer_list<std::string> lines);

// Fills lines 1..n with the texts and prints them (help texts and templates of a reader).
void print_text(std::initializer_list<std::string_view> lines);

// A statement reader's stop on an item it does not know: line 2 the statement's syntax
// message, line 3 the item, then ERROR_STOP(3).
[[noreturn]] void syntax_stop(std::string_view message, std::string_view item);

// Line k of a message on an open that failed with `ios` (its Part's lines end at k - 1): the
// file the system refused and its reason ("    when opening PATH : REASON") when the last
// unit_open gave one; the message's last line (k, or k - 1 without a reason).
int open_reason(int k, int ios);

// Standard reports; each composes its lines and ends the run through ERROR_STOP.
[[noreturn]] void ALLOC_ERR(int status, std::string_view label);
[[noreturn]] void OPEN_ERR(int unit, std::string_view name, int iostat, std::string_view location);
// The same, with the lines of its cause after the system's reason (what the caller knows of the
// file: that it does not exist, the statement that named it).
[[noreturn]] void OPEN_ERR(int unit, std::string_view name, int iostat, std::string_view location,
                           const std::vector<std::string>& cause);
[[noreturn]] void CLOSE_ERR(int unit, std::string_view name, int iostat, std::string_view location);
[[noreturn]] void READ_ERR(int unit, long long record, int iostat, std::string_view location);
[[noreturn]] void WRITE_ERR(int unit, long long record, int iostat, std::string_view location);
// One record read or written on a direct-access unit; a failed transfer ends the run through
// READ_ERR or WRITE_ERR with `location`.
void read_rec_or_stop(int unit, long long rec, void* buf, std::size_t bytes, std::string_view location);
void write_rec_or_stop(int unit, long long rec, const void* buf, std::size_t bytes,
                       std::string_view location);

// v.assign(n, value); when there is no memory for it the run ends through ALLOC_ERR.
template <class V, class T>
void assign_or_stop(V& v, std::size_t n, const T& value, int status, std::string_view label) {
  try {
    v.assign(n, value);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(status, label);
  }
}

// The HEADL reader: up to three heading lines (the reader signature of readers.h).
void HEADL_DMA(int count, Items& items, int len);

}  // namespace ktr
