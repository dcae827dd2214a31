/*
 * Puts the caller's texts into the message block and ends the run.
 */
#include "program/common/lc_messages.h"

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr::lc {

void stop(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int n = 1;
  // Two texts leave n at 3.
  for (const std::string& l : lines) mb.set(++n, l);
  ERROR_STOP(n);
}

}  // namespace ktr::lc
