/*
 * Builds the version text from the three version numbers and the date and time texts from the
 * local clock, each joined from short fields.
 */
#include "program/run/version.h"

#include <cstdio>

#include "platform/edit.h"
#include "platform/os.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// The remainder cuts a year to its last two digits: 2024 gives "24".
std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

}  // namespace

std::string date9() {
  static constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const plat::DateTime t = plat::now_local();
  // A month outside 1 to 12 falls back to the first name, keeping the index inside the table.
  const int m = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
  return two(t.day) + "-" + MONTHS[m] + "-" + two(t.year);
}

std::string time8() {
  const plat::DateTime t = plat::now_local();
  return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

Text<11> make_version_text(std::string_view build_tag) {
  std::string v;
  for (int n : {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH}) {
    std::string f;
    plat::put_I(f, 2, n);
    // Padding blanks are cut so none stands between the dots.
    const std::size_t p = f.find_first_not_of(' ');
    if (!v.empty()) v.push_back('.');
    if (p != std::string::npos) v.append(f.substr(p));
  }
  if (len_trim(build_tag) != 0) v.append(".D");
  return Text<11>(v);
}

void PROG_VERS(Text<11>& text) { text = make_version_text(BUILD_TAG); }

}  // namespace ktr
