// Stand-ins for the check data the concrete laws read, as in a run that gave no crack-width,
// fatigue, crack-spacing or TIGHT statement. Weak: the readers of the section checks
// replace them with their real look-ups.
#include "program/checks/check_services.h"

#include <string>

#include "program/materials/mat_stop.h"
#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
float g_fa = 0.0f;

[[noreturn]] void not_found(const char* what, int identity) {
  const SectionCurRecord& s = SECTION_CUR();
  materials_stop({std::string(" ***ERROR : cannot find ") + what,
                  "    identity No. " + std::to_string(identity),
                  "    Part      " + std::string(s.part()),
                  "    F-section " + std::to_string(s.f_section()),
                  "    H-section " + std::to_string(s.h_section())});
}
}  // namespace

__attribute__((weak)) void CRWNS_RET(int identity, int, CrwnsValues&) {
  not_found("CRWNS data (subr. CRWNS_RET)", identity);
}
__attribute__((weak)) void CRWEC_RET(int identity, int, CrwecValues&) {
  not_found("CRWEC data (subr. CRWEC_RET)", identity);
}
__attribute__((weak)) void CRWOS_RET(int identity, int, CrwosValues&) {
  not_found("CRWOS data (subr. CRWOS_RET)", identity);
}
__attribute__((weak)) void CRASP_RET(int identity, CraspValues&) {
  not_found("CRASP data (subr. CRASP_RET)", identity);
}
__attribute__((weak)) float FA() { return g_fa; }
__attribute__((weak)) void set_FA(float fa) { g_fa = fa; }
__attribute__((weak)) int TIGHT_PRINT_FLAG() { return 0; }
__attribute__((weak)) void TIGHT_PRI() {}

}  // namespace ktr
