/*
 * Keeps a per-thread copy of a stop's lines, then writes them into the message buffer and ends the
 * run.
 */
#include "program/materials/mat_stop.h"

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

std::vector<std::string>& materials_last_stop() {
  thread_local std::vector<std::string> lines;
  return lines;
}

void materials_stop(const std::vector<std::string>& lines) {
  materials_last_stop() = lines;
  MessBuf& mb = mess_buf();
  int n = 1;
  for (const std::string& l : lines) {
    // Lines that do not fit the buffer are left out of the message; the copy keeps them.
    if (n + 1 > MESS_LINES) break;
    mb.set(++n, l);
  }
  ERROR_STOP(n);
}

}  // namespace ktr
