#include "program/run/messages.h"

#include <cstring>
#include <string>

#include "platform/units.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/version.h"

namespace ktr {

namespace {
MessBuf g_mess;

constexpr std::string_view RULE70 =
    "----------------------------------------------------------------------";
constexpr int STDOUT_UNIT = 6;

// Joins the parts straight into the fixed field when they fit, and builds a temporary string only
// when the tail has to go to `more`. The parts must not view the target line itself, because the
// field is overwritten while they are being copied.
void set_joined(MessLine& line, std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view p : parts) total += p.size();
  if (total <= line.size()) {
    std::size_t pos = 0;
    for (std::string_view p : parts) {
      if (!p.empty()) std::memcpy(line.data() + pos, p.data(), p.size());
      pos += p.size();
    }
    if (pos < line.size()) std::memset(line.data() + pos, ' ', line.size() - pos);
    // A longer text set earlier on this line would otherwise print its old tail after the new
    // text.
    line.more.clear();
    return;
  }
  std::string joined;
  joined.reserve(total);
  for (std::string_view p : parts) joined.append(p);
  line.assign(joined);
}

// Right-aligned integer field, asterisks when it does not fit.
std::string ifield(int w, long long v) {
  std::string s;
  plat::put_I(s, w, v);
  return s;
}
}  // namespace

namespace {
// Each thread has its own binding, so binding a capture in one thread leaves the output of the
// others alone.
thread_local MessCapture* t_capture = nullptr;
}  // namespace

// Threads without a capture share g_mess and nothing here locks it, so only one of them may
// compose and print at a time.
MessBuf& mess_buf() { return t_capture ? t_capture->buf : g_mess; }

// Only the pointer is kept: the capture must outlive the binding, and the thread has to bind
// nullptr before the capture goes away.
void bind_mess_capture(MessCapture* c) { t_capture = c; }
MessCapture* mess_capture() { return t_capture; }

void count_warning() {
  if (t_capture) ++t_capture->warnings;
  else ++run_info().warnings;
}

void mess_write_line(std::string_view text) {
  const MessBuf& mb = mess_buf();
  // A blank line still takes up a line of the listing, written as a single blank.
  if (text.empty()) text = " ";
  if (mb.screen_flag > 0) plat::unit_write_line(STDOUT_UNIT, text);
  if (mb.print_unit > 0) plat::unit_write_line(mb.print_unit, text);
}

// The base assign fills the field; the rest beyond its width goes to `more`, which is cleared
// first so that a short text leaves none behind.
void MessLine::assign(std::string_view s) {
  Item::assign(s);
  more.clear();
  if (s.size() > size()) more.assign(trimmed(s.substr(size())));
}

// Cuts a long line so that each piece fits the field width. With 164 columns and 200 characters in
// `more`, the 364 characters become 163 plus the mark, 163 plus the mark, and a last piece of 38.
std::vector<std::string> mess_pieces(std::string_view text, std::string_view more) {
  std::vector<std::string> out;
  if (more.empty()) {
    out.emplace_back(text);
    return out;
  }
  // The field is full where more follows it: its trailing blanks are part of the text.
  std::string all(text);
  all.resize(ITEM_LEN, ' ');
  all.append(more);
  const std::size_t piece = ITEM_LEN - 1;
  std::size_t pos = 0;
  // The test is against the full width, not the piece length: a rest of exactly 164 characters
  // needs no mark and goes out whole as the last piece.
  while (all.size() - pos > static_cast<std::size_t>(ITEM_LEN)) {
    out.push_back(all.substr(pos, piece) + MESS_MORE);
    pos += piece;
  }
  out.push_back(all.substr(pos));
  return out;
}

void MessBuf::set(int k, std::string_view a) { set_joined(line(k), {a}); }
void MessBuf::set(int k, std::string_view a, std::string_view b) { set_joined(line(k), {a, b}); }
void MessBuf::set(int k, std::string_view a, std::string_view b, std::string_view c) {
  set_joined(line(k), {a, b, c});
}
void MessBuf::blank_all() {
  for (auto& l : lines) l.blank();
}

// A count above MESS_LINES is cut to it, and a count of zero or less prints nothing. Under a
// capture each piece is stored as a line of its own, so writing them later with mess_write_line
// gives the same output as printing directly.
void MESS_PRI(int n) {
  MessBuf& mb = mess_buf();
  if (n > MESS_LINES) n = MESS_LINES;
  for (int k = 1; k <= n; ++k) {
    const MessLine& line = mb.line(k);
    if (line.more.empty()) {
      if (t_capture) t_capture->lines.emplace_back(line.view());
      else mess_write_line(line.view());
      continue;
    }
    for (const std::string& piece : mess_pieces(line.raw(), line.more)) {
      if (t_capture) t_capture->lines.push_back(piece);
      else mess_write_line(piece);
    }
  }
}

void MESS_SEP() {
  mess_buf().blank(1);
  mess_buf().set(2, "--------------");
  MESS_PRI(2);
}

void PAGE_HEAD() {
  MessBuf& mb = mess_buf();
  mb.blank_all();
  mb.set(2, RULE70);
  mb.set(3, mb.title.view());
  MESS_PRI(3);
  for (int i = 0; i < mb.heading_count - 1 && i < 3; ++i) {
    mb.set(1, mb.heading[static_cast<std::size_t>(i)].raw());
    MESS_PRI(1);
  }
  mb.set(1, "USER:   ", run_info().user.raw());
  mb.set(2, RULE70);
  MESS_PRI(2);
}

// Date and time are fixed when this runs; PAGE_HEAD prints the stored title, so later pages show
// the same time until it is called again.
void make_title_line() {
  std::string t;
  t.append(PRODUCT_NAME).append(": ").append(run_info().version.raw());
  t.append(" Run date: ").append(date9()).append(" Time: ").append(time8()).append("  ");
  mess_buf().title.assign(t);
}

void HEADL_DMA(int /*count*/, Items& items, int /*len*/) {
  MessBuf& mb = mess_buf();
  const Item& it2 = items(2);
  if (it2.starts_with("INI")) {
    mb.heading_count = 1;
    make_title_line();
    for (auto& h : mb.heading) h.blank();
  } else if (it2.starts_with("??")) {
    static constexpr std::string_view help[14] = {
        "",
        " HEADL data statement of Kestrun",
        " Purpose : give text for table headings",
        " Up to 3 lines/64 char. headlines will be printed.",
        " additional lines will replace the third line",
        " Example :",
        "   HEADL  this is headline no. 1",
        "   HEADL  this is headline no. 2",
        "   HEADL  this is headline no. 3",
        "   HEADL  this will also be headline no. 3",
        " Help text :",
        "   ?       : print a template line for HEADL data statement",
        "   ??      : print some  HELP text for HEADL data statement",
        "",
    };
    for (int k = 0; k < 14; ++k) mb.set(k + 1, help[k]);
    MESS_PRI(14);
  } else if (it2.starts_with("?")) {
    mb.set(1, "HEADL text up to 72 characters");
    MESS_PRI(1);
  } else if (items(1) == "HEADL") {
    // The first heading raises the count to 2 and goes to index 0, the third raises it to 4 and
    // goes to index 2. A fourth leaves the count at 4 and so replaces index 2.
    mb.heading_count = std::min(mb.heading_count + 1, 4);
    mb.heading[static_cast<std::size_t>(mb.heading_count - 2)].assign(it2.raw().substr(0, 72));
  } else {
    mb.set(2, " ***ERROR in HEADL data statement for item :");
    mb.set(3, it2.raw());
    ERROR_STOP(3);
  }
}

void ALLOC_ERR(int status, std::string_view label) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***Error met during allocation of memory");
  mb.set(3, "   on location : ", trimmed(label));
  mb.set(4, "   runtime error No. = ", ifield(4, status));
  mb.set(5, "   hint: maybe a bigger memory would help");
  ERROR_STOP(5);
}

// Without a reason line k is left as it was and may hold old text, so the caller must print only
// up to the returned number.
int open_reason(int k, int ios) {
  const int err = plat::unit_open_errno();
  if (ios != plat::IOS_OPEN_FAILED || err == 0) return k - 1;
  mess_buf().set(k, "    when opening " + plat::unit_open_failed_path() + " : " + std::strerror(err));
  return k;
}

namespace {
// blank_name_line is set for OPEN and clear for CLOSE. It also decides whether the system's reason
// is asked for, since that belongs to the last failed open.
[[noreturn]] void open_close_err(std::string_view head, bool blank_name_line, int unit,
                                 std::string_view name, int iostat, std::string_view location,
                                 const std::vector<std::string>& cause = {}) {
  MessBuf& mb = mess_buf();
  mb.set(2, head);
  mb.set(3, "    file unit No.                  = ", ifield(6, unit));
  if (blank_name_line && len_trim(name) == 0)
    mb.set(4, "    blank file name ");
  else
    mb.set(4, "    file name                      = ", trimmed(name));
  mb.set(5, "    FORTRAN status variable IOSTAT = ", ifield(6, iostat));
  mb.set(6, trimmed(location));
  mb.set(7, "    please contact program responsible");
  int n = blank_name_line ? open_reason(8, iostat) : 7;
  for (const std::string& line : cause)
    if (n + 1 < MESS_LINES) mb.set(++n, line);
  ERROR_STOP(n);
}

// Shared by READ_ERR and WRITE_ERR, which differ only in the headline; the record number takes the
// place of the file name.
[[noreturn]] void read_write_err(std::string_view head, int unit, long long record, int iostat,
                                 std::string_view location) {
  MessBuf& mb = mess_buf();
  mb.set(2, head);
  mb.set(3, "    file unit No.                  = ", ifield(6, unit));
  mb.set(4, "    file record No.                = ", ifield(6, record));
  mb.set(5, "    FORTRAN status variable IOSTAT = ", ifield(6, iostat));
  mb.set(6, "    location text:  ", trimmed(location));
  mb.set(7, "    please contact program responsible");
  ERROR_STOP(7);
}
}  // namespace

void OPEN_ERR(int unit, std::string_view name, int iostat, std::string_view location) {
  open_close_err(" ***ERROR found when trying to OPEN a file", true, unit, name, iostat, location);
}
void OPEN_ERR(int unit, std::string_view name, int iostat, std::string_view location,
              const std::vector<std::string>& cause) {
  open_close_err(" ***ERROR found when trying to OPEN a file", true, unit, name, iostat, location, cause);
}
void CLOSE_ERR(int unit, std::string_view name, int iostat, std::string_view location) {
  open_close_err(" ***ERROR found when trying to CLOSE a file", false, unit, name, iostat,
                 location);
}
void READ_ERR(int unit, long long record, int iostat, std::string_view location) {
  read_write_err(" ***ERROR found during an attempt to READ a file record", unit, record, iostat,
                 location);
}
void WRITE_ERR(int unit, long long record, int iostat, std::string_view location) {
  read_write_err(" ***ERROR found during an attempt to WRITE a file record", unit, record, iostat,
                 location);
}

// A return means the transfer succeeded, so callers need no status check. Under a capture the
// failure leaves as an exception, and cleanup in the callers must allow for that.
void read_rec_or_stop(int unit, long long rec, void* buf, std::size_t bytes, std::string_view location) {
  const int ios = plat::unit_read_rec(unit, rec, buf, bytes);
  if (ios != 0) READ_ERR(unit, rec, ios, location);
}

void write_rec_or_stop(int unit, long long rec, const void* buf, std::size_t bytes,
                       std::string_view location) {
  const int ios = plat::unit_write_rec(unit, rec, buf, bytes);
  if (ios != 0) WRITE_ERR(unit, rec, ios, location);
}

}  // namespace ktr

namespace ktr {

std::string label_int(std::string_view text, int w, long long v) {
  return (plat::Line() << plat::A(text) << plat::I(w, v)).str();
}

std::string label_list(std::string_view text, long long v) {
  std::string s(text);
  plat::put_list_int(s, v);
  return s;
}

void stop_with_lines(std::initializer_list<std::string> lines) {
  int k = 1;
  for (const std::string& l : lines) {
    if (k == MESS_LINES) break;
    mess_buf().set(++k, l);
  }
  ERROR_STOP(k);
}

void print_text(std::initializer_list<std::string_view> lines) {
  int k = 0;
  for (std::string_view l : lines) {
    if (k == MESS_LINES) break;
    mess_buf().set(++k, l);
  }
  MESS_PRI(k);
}

void syntax_stop(std::string_view message, std::string_view item) {
  MessBuf& mb = mess_buf();
  mb.set(2, message);
  mb.set(3, trimmed(item));
  ERROR_STOP(3);
}

}  // namespace ktr
