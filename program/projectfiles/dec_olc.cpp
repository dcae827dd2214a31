/*
 * Hands out the OLC source in force, a shared pointer that starts at a source giving default
 * records; setting null returns to it, and ownership stays with the caller.
 */
#include "program/projectfiles/dec_olc.h"

namespace ktr {

int OlcSource::section_pfh(std::string_view, int, int, std::string_view, OlcSection& sec) {
  sec = OlcSection{};
  return 0;
}
void OlcSource::section_global(int, OlcSection& sec) { sec = OlcSection{}; }
void OlcSource::node(int, OlcNode& n) { n = OlcNode{}; }

namespace {
OlcSource g_empty;
OlcSource* g_source = &g_empty;
}  // namespace

OlcSource& olc_source() { return *g_source; }
void set_olc_source(OlcSource* source) { g_source = source ? source : &g_empty; }

}  // namespace ktr
