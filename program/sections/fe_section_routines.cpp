// The shell-section records and generators behind the FE results' model source
// (program/feresults/fe_source.h), installed as the program loads.
#include "program/feresults/fe_source.h"
#include "program/sections/seset.h"
#include "program/sections/shext.h"
#include "program/sections/shsec.h"
#include "program/sections/shsec_gen.h"

namespace ktr {

namespace {

[[maybe_unused]] const bool g_installed = [] {
  set_fe_section_routines({&shsec_records, &shext_records, &seset_records, &generate_shell_sections});
  return true;
}();

}  // namespace

}  // namespace ktr
