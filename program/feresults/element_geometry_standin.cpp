// Weak stand-ins of the element geometry (element_geometry.h) until its owner lands.
#include "program/feresults/element_geometry.h"

#include <string_view>

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {
[[noreturn]] void missing(std::string_view routine) {
  mess_buf().set(2, " ***ERROR : ", routine, " is not available in this build");
  ERROR_STOP(2);
}
}  // namespace

// At link time an ordinary definition replaces a weak one; elm_geometry.cpp defines ELMPLV that
// way.
__attribute__((weak)) void ELMPLV(int, int, std::array<float, 3>&, int&, int&, int&, std::array<int, 8>&) {
  missing("ELMPLV");
}
__attribute__((weak)) void ELMCE8(const std::array<float, 24>&, std::array<float, 3>&, float&) {
  missing("ELMCE8");
}
__attribute__((weak)) void ELMPLN(int, int, int&, int&, std::array<int, 8>&) { missing("ELMPLN"); }

}  // namespace ktr
