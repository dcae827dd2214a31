#include "program/common/record_stops.h"

#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"

namespace ktr {

void section_range_stop(std::string_view first, int n, int last, std::string_view location) {
  MessBuf& mb = mess_buf();
  mb.set(2, first);
  mb.set(3, label_int("    shell section index out of range : ", 6, n));
  mb.set(4, label_int("    legal range is : 1 -", 6, last));
  mb.set(5, "    called from location : ", trimmed(location));
  mb.set(6, "    please contact program responsible");
  ERROR_STOP(6);
}

void section_io_lines(std::string_view first, long long rec, int ios, std::string_view location) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(first, 6, rec));
  mb.set(3, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
  mb.set(4, "    called from location : ", trimmed(location));
  mb.set(5, "    please contact program responsible");
}

void section_io_stop(std::string_view first, long long rec, int ios, std::string_view location) {
  section_io_lines(first, rec, ios, location);
  // 5 is the last line section_io_lines fills; the two change together.
  ERROR_STOP(5);
}

void node_range_stop(std::string_view first, int k, int width, int last, std::initializer_list<std::string> cause) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(first, width, k));
  mb.set(3, label_int("    node No. outside range              ", 8, last));
  mb.set(4, "    please contact program responsible");
  // Counts the last line filled: two cause lines go to 5 and 6, and ERROR_STOP gets 6; without a
  // cause it gets 4.
  int n = 4;
  for (const std::string& line : cause) mb.set(++n, line);
  ERROR_STOP(n);
}

void node_io_stop(std::string_view first, long long rec, int ios) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(first, 6, rec));
  mb.set(3, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
  mb.set(4, "    please contact program responsible");
  ERROR_STOP(4);
}

}  // namespace ktr
