/*
 * Formats the fatal report of a plot-file write and a one-line description of the current section.
 * The function-local static context is shared state: PLOT_ERR reads its file and part at the
 * moment of failure, so whatever has been set there by then is what the block shows.
 */
#include "program/plotdata/plot_err.h"

#include <string>

#include "platform/edit.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

PlotErrorContext& plot_error_context() {
  static PlotErrorContext c;
  return c;
}

void PLOT_ERR(int status, std::string_view message, std::optional<int> site) {
  auto number = [](std::string_view label, int w, long long v) {
    std::string s(label);
    plat::put_I(s, w, v);
    return s;
  };
  const PlotErrorContext& c = plot_error_context();
  const SectionCurRecord& sec = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.set(2, "***Error met during creation of a VIMBLE plot file");
  mb.set(3, "   on location          : ", trimmed(message));
  mb.set(4, number("   runtime error No.    : ", 4, status));
  mb.set(5, "   plot file name       : ", c.file.view());
  mb.set(6, "   structural part name : ", c.part.view());
  mb.set(7, number("   F-section No.        : ", 6, sec.f_section()));
  mb.set(8, number("   H-section No.        : ", 6, sec.h_section()));
  // The argument matches the last message line filled, 8 here or 9 with a site, and *site is read
  // only past this test.
  if (!site) ERROR_STOP(8);
  mb.set(9, number("   DEBUG location       : ", 4, *site));
  ERROR_STOP(9);
}

std::string plot_section_where() {
  const SectionCurRecord& s = SECTION_CUR();
  // The name comes from the section record, not from the plot context, and its trailing blanks are
  // dropped.
  std::string part(s.part());
  while (!part.empty() && part.back() == ' ') part.pop_back();
  return "part " + part + " F-section " + std::to_string(s.f_section()) + " H-section " + std::to_string(s.h_section());
}

}  // namespace ktr
