/*
 * Keeps identifiers of different superelements apart: plot_ids fixes the offsets once from the
 * largest numbers, PlotIds applies them in 64 bits, and plot_id32 narrows a result to 32 bits or
 * stops the run; the request tests and the time line stand on their own.
 */
#include "program/plotfiles/plot_ids.h"

#include <limits>

#include "platform/edit.h"
#include "program/plotdata/plot_err.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"

namespace ktr {

bool plot_requested(std::string_view request, std::string_view code) {
  return len_trim(request) == 0 || plot_requested_strict(request, code);
}

bool plot_requested_strict(std::string_view request, std::string_view code) {
  return request.find(code) != std::string_view::npos;
}

std::int64_t power_of_ten_above(std::int64_t x) {
  // Strictly above x: 99 gives 100, 100 gives 1000. The bound max / 10 ends the loop before p *=
  // 10 could overflow.
  std::int64_t p = 10;
  while (p <= x && p <= std::numeric_limits<std::int64_t>::max() / 10) p *= 10;
  return p;
}

PlotIds plot_ids(std::int64_t n_max, std::int64_t e_max, std::int64_t f_max, int superelements) {
  PlotIds ids;
  ids.mn = power_of_ten_above(n_max);
  if (superelements <= 1) return ids;
  // Three superelements with e_max 4500 give t = 10000 and 30000 < 1.0e9, so me = 10000 and
  // element 12 of superelement 2 becomes 10012.
  const std::int64_t t = power_of_ten_above(e_max);
  // More than nine digits for superelements·t: element indices instead of numbers.
  if (static_cast<double>(superelements) * static_cast<double>(t) >= 1.0e9)
    ids.mf = power_of_ten_above(f_max);
  else
    ids.me = t;
  return ids;
}

std::int32_t plot_id32(std::int64_t id) {
  if (id > std::numeric_limits<std::int32_t>::max() || id < std::numeric_limits<std::int32_t>::min()) {
    std::string n;
    plat::put_I(n, 0, id);
    stop_with_lines({" ***ERROR : node or element identifier " + n + " is above 2147483647",
                     "    in QLM plot file : " + plot_error_context().file.str()});
  }
  return static_cast<std::int32_t>(id);
}

std::string plot_timing_line(std::string_view label, double seconds, std::string_view tag) {
  std::string s;
  plat::put_A(s, 42, label.substr(0, 42));
  plat::put_F(s, 10, 1, seconds);
  s += tag;
  return s;
}

}  // namespace ktr
