// What every block of a plot file shares: the request test of its result sections, the
// identifier scheme of nodes and elements across superelements, and the time-report line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ktr {

// A result section is on when the request text (PI=) is blank or holds its two-letter code
// anywhere; a strict section (LF) only when the code occurs.
bool plot_requested(std::string_view request, std::string_view code);
bool plot_requested_strict(std::string_view request, std::string_view code);

// The smallest power of ten above x; x below 1 counts as 1 (so 0 gives 10).
std::int64_t power_of_ten_above(std::int64_t x);

// Node identifier (s - 1)·mn + n for node n of superelement ordinal s; element identifiers
// offset per superelement by me (element numbers) or mf (element indices), at most one of
// them non-zero. With mf in use the element index is written for superelement 1 too, so
// that its identifiers cannot collide with those of superelement 2.
struct PlotIds {
  std::int64_t mn = 10, me = 0, mf = 0;
  std::int64_t node(int s, std::int64_t n) const { return (s - 1) * mn + n; }
  std::int64_t element(int s, std::int64_t number, std::int64_t index) const {
    if (mf > 0) return index + (s - 1) * mf;
    if (s <= 1) return number;
    return number + (s - 1) * me;
  }
};
// n_max: the largest node number, e_max and f_max the largest element number and element
// index of the ordinary parts' elements, superelements the number of superelements.
PlotIds plot_ids(std::int64_t n_max, std::int64_t e_max, std::int64_t f_max, int superelements);

// The identifier as the writer takes it (32 bits); a larger one stops the run naming the plot
// file of the plot-error context.
std::int32_t plot_id32(std::int64_t id);

// A time-report line: the label blank-filled to 42 characters, the seconds as F10.1 and,
// for a result section, its tag ("  (AX)").
std::string plot_timing_line(std::string_view label, double seconds, std::string_view tag = {});

}  // namespace ktr
