// The message library: line buffer, "$$$$" fields, severities and the two fatal stops.
#include "felib/environment/msg.h"

#include <algorithm>
#include <cstring>

#include "felib/environment/numtxt.h"
#include "felib/environment/progenv.h"
#include "felib/environment/services.h"
#include "felib/environment/winmsg.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace drevel {

namespace {

// Composes messages in one process-wide buffer of fixed-width lines, fills the dollar-sign fields
// in them with values, and emits the result with a severity shown as stars. Text enters through
// add_lines or MSGAPT; the value routines ask FINDLC for the next field, which moves the shared
// cursor j forward, and append to the last line when no field is left. MSGUSE then hands the lines
// one by one to MSGOUT, closes the message with a code and empties the buffer. Misuse goes to
// MSGSTP, which prints a report and ends the run unless the one-shot abort_armed flag was lowered
// just before. MESSAG must come first, because it resets the settings that MSGSEV, MSGDSU, MSGFIL
// and MSGLVL change.
MSGBUF_T make_buffer() {
  MSGBUF_T b;
  b.area.fill(' ');
  return b;
}

MSGBUF_T g_buf = make_buffer();

// MSGOUT's own record of the message being emitted: with no text window here, its first line
// is what the closing message box shows.
struct MsgOutState {
  std::string first_line;
  int lines = 0;
};
MsgOutState g_out;

bool is_marker(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// Lines count from 1, so k = 2 covers offsets 80 to 159. The result is a view into g_buf: copy it
// before the buffer is shifted or rewritten.
std::string_view line_of(int k) {
  return std::string_view(g_buf.area.data() + (k - 1) * MSG_WIDTH, MSG_WIDTH);
}

std::size_t trailing_trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return n;
}

void set_line(int k, std::string_view text) {
  char* p = g_buf.area.data() + (k - 1) * MSG_WIDTH;
  // Blanking the whole line first removes what an earlier message left in this slot, since MSGCLR
  // does not wipe the area.
  std::memset(p, ' ', MSG_WIDTH);
  std::memcpy(p, text.data(), std::min<std::size_t>(text.size(), MSG_WIDTH));
}

// Adds TEXT as one or more lines; NAME is the routine named in the full-buffer notice.
void add_lines(std::string_view text, std::string_view name) {
  if (g_buf.count >= MSG_LINES) {
    // The notice comes before the clearing so that its report still prints the 24 lines about to
    // be lost.
    msg_notice(name, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", g_buf.count);
    MSGCLR();
  }
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  text = text.substr(0, n);
  // An empty text also passes here and takes up one blank line.
  if (n <= static_cast<std::size_t>(MSG_WIDTH)) {
    set_line(++g_buf.count, text);
    return;
  }
  // A long text is split into pieces of 80 columns joined by "&" marks. With 200 characters the
  // first line takes 78, the second 76 between two marks, and the third the remaining 46.
  std::string piece(text.substr(0, 78));
  piece += " &";
  set_line(++g_buf.count, piece);
  std::size_t pos = 78;
  while (pos < n) {
    if (g_buf.count >= MSG_LINES) return;  // the rest would pass line 24: dropped
    piece = "& ";
    if (n - pos > 78) {
      piece.append(text.substr(pos, 76));
      piece += " &";
      pos += 76;
    } else {
      piece.append(text.substr(pos));
      pos = n;
    }
    set_line(++g_buf.count, piece);
  }
}

void fill_field(int il, int ic, int nlen, std::string_view text) {
  const int start = (il - 1) * MSG_WIDTH + ic - 1;
  // The area is one continuous run of characters, so a field may cross a line end; only the end of
  // the whole area cuts it short.
  const int n = std::min(nlen, MSG_AREA - start);
  for (int k = 0; k < n; ++k)
    g_buf.area[static_cast<std::size_t>(start + k)] =
        k < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(k)] : ' ';
}

void star_field(int il, int ic, int nlen) { fill_field(il, ic, nlen, std::string(static_cast<std::size_t>(nlen), '*')); }

// The message-file writer: each emitted line as one record on the message-file unit.
void SAFLTX(int /*imode*/, std::string_view line) {
  if (g_buf.file_unit != 0) plat::unit_write_line(g_buf.file_unit, line);
}

void write_print(std::string_view line) {
  const int unit = g_buf.print_unit;
  if (unit < 1 || !plat::unit_is_open(unit)) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = line.find('\n', start);
    std::string_view piece = line.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // An empty piece is written as one blank so that it still yields a record: "a", two newlines
    // and "b" give three records.
    plat::unit_write_line(unit, piece.empty() ? std::string_view(" ") : piece);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

MSGBUF_T& MSGBUF() { return g_buf; }

// ---- set-up -------------------------------------------------------------------------------

void MESSAG(int& iprint, int& nstars, int& mstaru) {
  // The suppression counters cover severities 0 to 10, so a larger maximum would index past them.
  // Corrected values also go back to the caller through the references.
  if (mstaru > 10) {
    msg_notice("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", 10);
    mstaru = 10;
  }
  if (mstaru < 0) mstaru = 0;
  // The first line of a message has nstars columns for its stars, so that width may not be smaller
  // than the highest severity.
  if (nstars < mstaru) {
    msg_notice("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
    nstars = mstaru;
  }
  g_buf.print_unit = iprint;
  g_buf.nstars = nstars;
  g_buf.mstaru = mstaru;
  g_buf.file_unit = 0;
  g_buf.file_threshold = 0;
  g_buf.count = 0;
  g_buf.j = 1;
  g_buf.lstaru = 0;
  g_buf.suppressed.fill(0);
  MSGLVL("RESET", 0);
  MSGSEV(4, 2);
  g_buf.initialised = true;
  // Forgets a message that was begun but not closed, so its first line cannot turn up in a later
  // message box.
  g_out = MsgOutState{};
}

void msg_start(int iprint) {
  int nstars = 5, mstaru = 2;
  MESSAG(iprint, nstars, mstaru);
}

void MSGSEV(int ierr, int iwar) {
  // Equal limits are refused too, and a refused call leaves the previous pair in force.
  if (iwar < ierr) {
    g_buf.iwar = iwar;
    g_buf.ierr = ierr;
  } else {
    msg_notice("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
  }
}

void MSGDSU(int lstaru) {
  // The upper bound is the mstaru stored by MESSAG, which also sets lstaru back to 0; a default
  // chosen before MESSAG is therefore lost.
  const int used = std::clamp(lstaru, 0, g_buf.mstaru);
  if (used != lstaru) msg_notice("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", used);
  g_buf.lstaru = used;
}

void MSGFIL(int iunit, int isevf) {
  g_buf.file_unit = iunit;
  g_buf.file_threshold = isevf;
}

// OFF and ON work as nested counters, and MSGUSE drops a severity while its counter is at least 1.
// After two OFF calls for level 1, one ON still leaves severities 0 and 1 silent. RESET ignores
// the level, and a negative level makes OFF and ON do nothing.
void MSGLVL(std::string_view option, int level) {
  option = option.substr(0, trailing_trim(option));
  auto& c = g_buf.suppressed;
  const int top = std::min(level, 10);
  if (option == "OFF") {
    for (int s = 0; s <= top; ++s) ++c[static_cast<std::size_t>(s)];
  } else if (option == "RESET") {
    // Every severity, the largest included: a suppression left on the top severity would
    // silently swallow the errors.
    for (int s = 0; s <= std::min(g_buf.mstaru, 10); ++s) c[static_cast<std::size_t>(s)] = 0;
  } else if (option == "ON") {
    for (int s = 0; s <= top; ++s) {
      if (c[static_cast<std::size_t>(s)] == 0) {
        msg_notice("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
        return;
      }
      --c[static_cast<std::size_t>(s)];
    }
  } else {
    std::string text = "ILLEGAL VALUE OF OPTION = ";
    text.append(option);
    text.resize(79, ' ');
    MSGSTP("MSGLVL", text, 0);
  }
}

void MSGICK(int flag) {
  // Zero marks the library as ready without running MESSAG; other values only check, and stop the
  // run if the mark is missing and the stop is armed.
  if (flag == 0) {
    g_buf.initialised = true;
  } else if (!g_buf.initialised) {
    MSGSTP("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", 0);
  }
}

LibraryId VRMSGL() {
  // The build date, rewritten as DD-MON-YYYY.
  const std::string_view built = "Feb 26 2016";
  std::string month(built.substr(0, 3));
  UPCSTR(month);
  std::string day(built.substr(4, 2));
  // The day is padded with a blank in this layout, so " 5" has to become "05".
  if (day[0] == ' ') day[0] = '0';
  return {"MESSAG", "Message and simple error handling", "6.1-07", " ", " ",
          day + "-" + month + "-" + std::string(built.substr(7, 4))};
}

// ---- composing ----------------------------------------------------------------------------

void MSGPUT(std::string_view text) {
  MSGICK(1);
  // The cursor j stays where it is, so after two calls the first value still goes to the earliest
  // open field, even if that lies in the first line.
  add_lines(text, "MSGPUT");
}

// Appends to the last line in use, leaving nspace blanks after its last visible character, and
// breaks at a blank when the text does not fit. Blank text changes nothing, not even an empty
// buffer.
void MSGAPT(int nspace, std::string_view text) {
  MSGICK(1);
  std::size_t c = text.size();
  while (c > 0 && text[c - 1] == ' ') --c;
  if (c == 0) return;
  text = text.substr(0, c);
  int b = 0;
  if (g_buf.count == 0) {
    g_buf.count = 1;
    set_line(1, "");
  } else {
    b = LSTNBL(line_of(g_buf.count));
  }
  const int d = std::max(nspace, 0);
  const int s = b + d + 1;
  // MSGUSE puts a margin of nstars + 1 columns before each line. With nstars = 5 the text may end
  // at column 73, so the emitted line has at most 79 columns.
  const int e = std::min(78 - g_buf.nstars, MSG_WIDTH);
  char* line = g_buf.area.data() + (g_buf.count - 1) * MSG_WIDTH;
  auto copy_to_line = [&](std::string_view part) {
    for (int col = b + 1; col <= MSG_WIDTH; ++col) line[col - 1] = ' ';
    std::memcpy(line + (s - 1), part.data(), part.size());
  };
  if (b + d + static_cast<int>(c) <= e) {
    copy_to_line(text);
    return;
  }
  // k is the number of columns left for the text. With b = 60, d = 1 and e = 73, the text starts
  // at column 62 and k is 12, so the break is the last blank among its first 12 characters.
  const int k = e - s + 1;
  std::size_t brk = std::string_view::npos;
  if (k >= 1) {
    const std::string_view head = text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(k), c));
    brk = head.rfind(' ');
  }
  if (brk == std::string_view::npos) {
    // Without a blank to break at, the text moves whole to a new line and nspace no longer counts.
    add_lines(text, "MSGPUT");
    return;
  }
  copy_to_line(text.substr(0, brk + 1));
  add_lines(text.substr(brk + 1), "MSGPUT");
}

void MSGAPI(int nspace, std::int32_t i) {
  MSGICK(1);
  std::string field;
  // A 32-bit integer needs at most 11 characters, so 20 columns are enough; the leading blanks are
  // stripped before appending.
  plat::put_I(field, 20, i);
  const int p = FSTNBN(field);
  if (p > 0) MSGAPT(nspace, std::string_view(field).substr(static_cast<std::size_t>(p - 1)));
}

void MSGAPD(int nspace, double d, std::string_view style, int ndig) {
  MSGICK(1);
  std::string out;
  const int len = NUMTXD(d, "Left", style, ndig, out, 30);
  // An unknown style gives length 0 and appends nothing, while a malformed parenthesised format
  // appends 30 asterisks.
  if (len > 0) MSGAPT(nspace, std::string_view(out).substr(0, static_cast<std::size_t>(len)));
}

void MSGAPR(int nspace, float r, std::string_view style, int ndig) {
  MSGICK(1);
  std::string out;
  const int len = NUMTXR(r, "Left", style, ndig, out, 30);
  if (len > 0) MSGAPT(nspace, std::string_view(out).substr(0, static_cast<std::size_t>(len)));
}

// Finds the next field from the cursor and leaves the cursor just behind it, so successive calls
// fill fields in order. A blank type tells the caller that there is none.
void FINDLC(int& il, int& ic, int& nlen, int& ndec, char& type) {
  // The search stops at the lines in use: text left behind by earlier messages is not a field.
  const int limit = g_buf.count * MSG_WIDTH;
  const auto at = [](int pos) { return g_buf.area[static_cast<std::size_t>(pos - 1)]; };
  int p = std::max(g_buf.j, 1);
  type = ' ';
  il = ic = nlen = ndec = 0;
  for (;; ++p) {
    if (p > limit) {
      // The cursor stays beyond the lines in use, so a field in a line added later can still be
      // found.
      g_buf.j = p;
      msg_notice("FINDLC", "$$ FIELD NOT FOUND, J=", p);
      return;
    }
    const char c = at(p);
    if (c == '$') break;
    // A marker directly before a dollar sign belongs to the field: ".$$" is type F with width 3
    // and 2 decimals, and the last letter of "SIZE$$" is taken as type E. Put a blank between
    // words and fields.
    if (is_marker(c) && p < limit && at(p + 1) == '$') break;
  }
  il = (p - 1) / MSG_WIDTH + 1;
  ic = p - MSG_WIDTH * (il - 1);
  int q = p;
  while (q <= limit && at(q) == '$') ++q;
  const int run = q - p;
  if (q < limit && is_marker(at(q)) && at(q + 1) == '$') {
    type = at(q) == '.' ? 'F' : at(q);
    int r = q + 1;
    while (r <= limit && at(r) == '$') ++r;
    // For "$$$.$$" run is 3 and nlen is 6, which leaves 6 - 3 - 1 = 2 decimals.
    nlen = r - p;
    ndec = nlen - run - 1;
    g_buf.j = r;
    // A real field must be followed by something other than a marker: "$$.$$." stops the run when
    // the stop is armed, whereas a full stop after "$$" is plain text.
    if (r <= limit && is_marker(at(r))) MSGSTP("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
    return;
  }
  // A run of "$" not followed by a marker and a further "$" (a full stop after a field is
  // text): an integer-or-text field.
  type = 'I';
  nlen = run;
  ndec = 0;
  g_buf.j = q;
}

void MSGTXT(std::string_view text) {
  int il, ic, nlen, ndec;
  char type;
  FINDLC(il, ic, nlen, ndec, type);
  if (type == ' ') {
    MSGAPT(1, text);
    return;
  }
  // Text longer than its field becomes asterisks instead of being cut, so a shortened name cannot
  // pass for a complete one.
  const std::size_t n = trailing_trim(text);
  if (n <= static_cast<std::size_t>(nlen))
    fill_field(il, ic, nlen, text.substr(0, n));
  else
    star_field(il, ic, nlen);
}

void MSGINT(std::int32_t i) {
  const std::int32_t copy = i;
  MSGIN4(copy);
}

void MSGIN4(std::int32_t i) {
  int il, ic, nlen, ndec;
  char type;
  FINDLC(il, ic, nlen, ndec, type);
  if (type == ' ') {
    MSGAPI(1, i);
    return;
  }
  // The edit descriptor is built as "(I", I2, ")": a width of three digits cannot be built.
  std::string text;
  // A wider field leaves text empty, and the length check below then turns it into asterisks. The
  // field type is not looked at, so an integer uses the full width of "$$$.$$" as well.
  if (nlen <= 99) plat::put_I(text, nlen, i);
  if (static_cast<int>(text.size()) == nlen)
    fill_field(il, ic, nlen, text);
  else
    star_field(il, ic, nlen);
}

namespace {
void fill_real(double v, bool is_double) {
  int il, ic, nlen, ndec;
  char type;
  FINDLC(il, ic, nlen, ndec, type);
  if (type == ' ') {
    if (is_double)
      MSGAPD(1, v, "Pretty", 0);
    else
      MSGAPR(1, static_cast<float>(v), "Pretty", 0);
    return;
  }
  std::string text;
  // An integer field takes no real; widths and decimals of three digits cannot be built.
  const bool ok = type != 'I' && nlen <= 99 && ndec <= 99 && edit_real(text, type, nlen, ndec, v);
  // The edited text must match the field width exactly, because other text in the line stands
  // right behind it.
  if (ok && static_cast<int>(text.size()) == nlen)
    fill_field(il, ic, nlen, text);
  else
    star_field(il, ic, nlen);
}
}  // namespace

void MSGDBL(double d) { fill_real(d, true); }

void MSGREA(float r) { fill_real(static_cast<double>(r), false); }

void MSGOPR(int ios) {
  MSGICK(1);
  add_lines(IOSTXT(ios), "MSGOPR");
}

std::string MSGFTC(int& len) {
  std::string text(MSG_WIDTH, ' ');
  if (g_buf.count == 0) {
    len = -1;
    return text;
  }
  const std::string_view first = line_of(1);
  // Both the copy and the length must be taken before the memmove, since first is a view of the
  // line that it overwrites.
  text.assign(first);
  len = static_cast<int>(trailing_trim(first));
  std::memmove(g_buf.area.data(), g_buf.area.data() + MSG_WIDTH,
               static_cast<std::size_t>((g_buf.count - 1) * MSG_WIDTH));
  --g_buf.count;
  // The cursor moves up with the text: 100 becomes 20, while a cursor inside the removed line goes
  // back to 1.
  g_buf.j = std::max(g_buf.j - MSG_WIDTH, 1);
  return text;
}

void MSGCLR() {
  // Only the count and cursor change. Old characters stay in the area, where FINDLC ignores them
  // and set_line blanks them on reuse.
  g_buf.count = 0;
  g_buf.j = 1;
}

// ---- emitting and stopping ----------------------------------------------------------------

void MSGUSE(int isev) {
  int s;
  bool help = false;
  if (isev == -100) {
    s = 0;
    help = true;
  } else if (isev < -1) {
    msg_notice("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
    s = g_buf.lstaru;
  } else if (isev == -1 || isev == 99) {
    s = g_buf.lstaru;
  } else if (isev >= 100) {
    // Adding 100 to a severity asks for the same message with 100 added to its closing code.
    s = isev - 100;
  } else {
    s = isev;
  }
  // The cap at mstaru decides the severity; the range 0 to 10 keeps it a valid index into
  // suppressed.
  s = std::clamp(std::min(s, g_buf.mstaru), 0, 10);
  // A suppressed message is discarded, not kept for later, so the next one starts with an empty
  // buffer.
  if (g_buf.count == 0 || g_buf.suppressed[static_cast<std::size_t>(s)] >= 1) {
    MSGCLR();
    return;
  }
  const int mode =
      (!help && g_buf.file_unit != 0 && (g_buf.file_threshold == -1 || g_buf.file_threshold <= s)) ? 2 : -1;
  std::string out;
  for (int k = 1; k <= g_buf.count; ++k) {
    const std::string_view line = line_of(k);
    const std::size_t n = std::max<std::size_t>(trailing_trim(line), 1);
    if (k == 1) {
      // With nstars = 5 and severity 2 the line starts with three blanks, two stars and a blank.
      // Later lines get six blanks, which lines their text up with the first.
      out.assign(static_cast<std::size_t>(std::max(g_buf.nstars - s, 0)), ' ');
      out.append(static_cast<std::size_t>(s), '*');
      out += ' ';
    } else {
      out.assign(static_cast<std::size_t>(g_buf.nstars + 1), ' ');
    }
    out.append(line.substr(0, n));
    MSGOUT(-1, mode, out);
  }
  int code;
  if (help) {
    code = 110;
  } else {
    // With iwar = 2 and ierr = 4, severities 0 and 1 give code 0, 2 and 3 give 1, and from 4 on 2.
    code = s < g_buf.iwar ? 0 : (s < g_buf.ierr ? 1 : 2);
    if (isev >= 99) code += 100;
  }
  MSGOUT(code, mode, " ");
  MSGCLR();
}

// Code -1 emits one line; a code of 0 or more closes the message and resets the record of its
// first line. Each run of lines therefore needs one closing call, or its first line stays on
// record for the next message.
void MSGOUT(int icode, int imode, std::string_view text) {
  if (icode < -1) return;
  if (icode == -1) {
    // A blank text still produces one column, and longer lines are cut at 127.
    std::size_t n = std::clamp<std::size_t>(trailing_trim(text), 1, 127);
    std::string line(text.substr(0, std::min(n, text.size())));
    line.resize(n, ' ');
    if (imode >= 0) SAFLTX(imode, line);
    if (g_out.lines++ == 0) g_out.first_line = line;
    write_print(line);
    return;
  }
  // Code 102 opens the box, while 0 to 2, 100, 101 and the help code 110 only close the message.
  if (icode % 100 <= 2 && icode >= 102)
    MSGBOX(102, g_out.first_line.empty() ? std::string_view(" ") : std::string_view(g_out.first_line));
  g_out = MsgOutState{};
}

void MSGSTP(std::string_view name, std::string_view text, int ival) {
  if (name.substr(0, trailing_trim(name)) == "NO ABORT") {
    g_buf.abort_armed = false;
    return;
  }
  // The report goes to the unit from std_print_unit, not to the one stored by MESSAG, so it does
  // not depend on that set-up.
  const int unit = std_print_unit();
  write_report_line(unit, "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
  write_report_line(unit, std::string("      SUBROUTINE: ") + std::string(name));
  {
    std::string line = "      ";
    line.append(text);
    line += ' ';
    plat::put_I(line, 8, ival);
    write_report_line(unit, line);
  }
  if (g_buf.count == 0) {
    write_report_line(unit, "      MESSAGE BUFFER IS EMPTY.");
  } else {
    write_report_line(unit, "      CONTENTS OF MESSAGE BUFFER:");
    for (int k = 1; k <= g_buf.count; ++k) {
      const std::string_view line = line_of(k);
      const std::size_t n = trailing_trim(line);
      write_report_line(unit, n == 0 ? std::string(" ") : "      " + std::string(line.substr(0, n)));
    }
  }
  write_report_line(unit, " ");
  if (g_buf.abort_armed) {
    RWNDUP();
    run_windup();
    AUXWLK();
    EXITPG(1);
  }
  // The disarming covers one report only; without this line a later fatal misuse would merely
  // print and go on.
  g_buf.abort_armed = true;
}

void msg_notice(std::string_view name, std::string_view text, int ival) {
  // These two calls must stay together, since the first lowers the flag that the second uses up.
  MSGSTP("NO ABORT", " ", 0);
  MSGSTP(name, text, ival);
}

void MSGSYS(std::string_view name) {
  const int mode =
      (g_buf.file_unit != 0 && (g_buf.file_threshold == -1 || g_buf.file_threshold <= g_buf.nstars)) ? 2 : -1;
  const std::string stars(static_cast<std::size_t>(std::max(g_buf.nstars, 0)), '*');
  MSGOUT(-1, mode, stars + " SYSTEM ERROR IN ROUTINE: " + std::string(name.substr(0, trailing_trim(name))) +
                       " " + stars);
  const std::string margin(static_cast<std::size_t>(std::max(g_buf.nstars + 1, 0)), ' ');
  for (int k = 1; k <= g_buf.count; ++k) {
    const std::string_view line = line_of(k);
    MSGOUT(-1, mode, margin + std::string(line.substr(0, trailing_trim(line))));
  }
  MSGOUT(-1, mode, " ");
  // Closing with 102 shows the SYSTEM ERROR line in the message box, so it has to come before the
  // windup.
  MSGOUT(102, mode, " ");
  MSGCLR();
  // abort_armed is not consulted here: a system error ends the run even after "NO ABORT".
  run_windup();
  AUXWLK();
  EXITPG(1);
}

}  // namespace drevel
