#include "program/stages/stage_messages.h"

#include <vector>

#include "platform/edit.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eltab.h"

namespace ktr {

void stage_print(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int n = 0;
  for (const std::string& l : lines) {
    if (l.empty()) mb.blank(++n);
    else mb.set(++n, l);
  }
  MESS_PRI(n);
}

void stage_stop(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int n = 1;
  for (const std::string& l : lines) mb.set(++n, l);
  ERROR_STOP(n);
}

std::string i_field(int w, long long v) { return (plat::Line() << plat::I(w, v)).str(); }

int nl_word(int w, int e) {
  const std::vector<int32_t>& t = NL_ELM();
  const std::size_t at = static_cast<std::size_t>(NL_ELM_WORDS) * static_cast<std::size_t>(e - 1) + w - 1;
  return e >= 1 && at < t.size() ? t[at] : 0;
}

}  // namespace ktr
