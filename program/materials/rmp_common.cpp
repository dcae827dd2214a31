/*
 * Words the three-line error stops for a set that cannot be found and for a property that is not
 * positive, both ending the run through materials_stop, and writes a grade as fixed-width text.
 */
#include "program/materials/rmp_common.h"

namespace ktr::rmp {

void missing_set(std::string_view what, int id, std::string_view stmt) {
  plat::Line l;
  l << plat::A("          wanted set No. ") << plat::I(6, id);
  materials_stop({" ***ERROR met concerning " + std::string(what) + " material property sets:",
                  l.str(), "          could not be found in " + std::string(stmt) + " data  "});
}

void not_positive(std::string_view family, std::string_view stmt, std::string_view what, int id,
                  int ls) {
  plat::Line l;
  l << plat::A("          ") << plat::A(stmt) << plat::A(" set No. ") << plat::I(6, id) << plat::A(" : ")
    << plat::A(what);
  // An ls of 0 marks a property that does not depend on the limit state, so the phrase is left
  // out.
  if (ls > 0) l << plat::A(" of limit state ") << plat::I(2, ls);
  l << plat::A(" is not > 0");
  materials_stop({" ***ERROR met concerning " + std::string(family) + " material property sets:", l.str(),
                  "          give it in the statement (or GR=)"});
}

std::string grade_text(int grade) {
  std::string s;
  plat::put_I(s, 5, grade);
  // Moves the right-aligned number to the left and pads it back to five characters: 35 becomes its
  // two digits and three blanks.
  const std::size_t first = s.find_first_not_of(' ');
  s = first == std::string::npos ? std::string() : s.substr(first);
  s.resize(5, ' ');
  return s;
}

}  // namespace ktr::rmp
