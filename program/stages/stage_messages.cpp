/*
 * Lays out stage messages in the shared message buffer and formats the values they show. The
 * printing and stopping routines fill lines from the top and pass on the number of the last one,
 * overwriting what a caller had put there. The lookup of element words at the end stands apart and
 * only reads its table.
 */
#include "program/stages/stage_messages.h"

#include <charconv>
#include <vector>

#include "platform/edit.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/items.h"
#include "program/femodel/eltab.h"
#include "program/femodel/stage_tables.h"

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

void stage_heading(const StepcsRec& st, std::string_view kind, std::string_view time) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " " + std::string(70, '-'));
  mb.set(3, " Enter construction stage: " + std::to_string(rec_i(st, stpcs::CS)) + " Name: ", st.txt());
  SQUEEZE_BLANKS(120, mb.line(3).span());
  mb.set(4, kind);
  SQUEEZE_BLANKS(80, mb.line(4).span());
  mb.set(5, time);
  SQUEEZE_BLANKS(80, mb.line(5).span());
  mb.blank(6);
  MESS_PRI(6);
}

std::string i_field(int w, long long v) { return (plat::Line() << plat::I(w, v)).str(); }

std::string stepco_text(const StepcoRec& r) {
  std::string s = "STEPCO CS=" + std::to_string(rec_i(r, stpco::CS));
  auto add = [&s](std::string_view key, int v) {
    if (v != 0) s += " " + std::string(key) + std::to_string(v);
  };
  add("CSG=", rec_i(r, stpco::CSG));
  s += " IDA=" + std::to_string(rec_i(r, stpco::IDA));
  add("IDD=", rec_i(r, stpco::IDD));
  if (const float lf = rec_f(r, stpco::LF); lf != 1.0f) {
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float, so 0.35f shows as 0.35;
    // it writes no terminator, hence the end pointer.
    const auto end = std::to_chars(buf, buf + sizeof buf, lf).ptr;
    s += " LF=" + std::string(buf, end);
  }
  if (rec_i(r, stpco::GTYP) == 1) s += " TYP=G";
  add("BAS=", rec_i(r, stpco::BAS));
  add("OLC=", rec_i(r, stpco::OLC));
  return s;
}

int nl_word(int w, int e) {
  const std::vector<int32_t>& t = NL_ELM();
  // Both numbers count from 1: word 2 of element 3 lies at 2 * NL_ELM_WORDS + 1. An element
  // outside the table yields 0, but w is not checked against the row length, so callers must keep
  // it within the row.
  const std::size_t at = static_cast<std::size_t>(NL_ELM_WORDS) * static_cast<std::size_t>(e - 1) + w - 1;
  return e >= 1 && at < t.size() ? t[at] : 0;
}

}  // namespace ktr
