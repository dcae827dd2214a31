/*
 * Supplies the answers of a source without OLC-files, chooses the source the design model reads
 * from, and holds the section record bound to each thread. The base methods clear their outputs,
 * so a caller that ignores a false result reads zeros.
 */
#include "program/common/dec_olc.h"
#include "program/common/walk_seal.h"

#include <algorithm>

#include "program/common/olc_layout.h"

namespace ktr {

int OlcSource::section_pfh(std::string_view, int, int, std::string_view, OlcSection& sec) {
  sec = OlcSection{};
  return 0;
}
bool OlcSource::section_planned(std::string_view, int, int, OlcPlanned&) { return false; }
void OlcSource::section_global(int, OlcSection& sec) { sec = OlcSection{}; }
void OlcSource::node(int, OlcNode& n) { n = OlcNode{}; }
bool OlcSource::olc_forces(int, float re[8], float im[8]) {
  std::fill(re, re + 8, 0.0f);
  std::fill(im, im + 8, 0.0f);
  return false;
}
bool OlcSource::olc_node_disp(int, float re[6], float im[6]) {
  std::fill(re, re + 6, 0.0f);
  std::fill(im, im + 6, 0.0f);
  return false;
}

namespace {
// Not owned: the bound record must outlive its use by the thread, and each thread sees just its
// own binding.
thread_local const OlcSectionAhead* t_ahead = nullptr;
}  // namespace

void bind_olc_section_ahead(const OlcSectionAhead* a) { t_ahead = a; }
const OlcSectionAhead* olc_section_ahead() {
  walk_seal_check("the section's OLC record");
  return t_ahead && t_ahead->set ? t_ahead : nullptr;
}

namespace {
OlcSource g_empty;
OlcSource* g_source = nullptr;
}  // namespace

OlcSource& olc_source() {
  // An installed source wins even when OLC-files are attached.
  if (g_source) return *g_source;
  if (olc().olc_present != 0 && olc().n_olc > 0) return attached_olc_source();
  return g_empty;
}
void set_olc_source(OlcSource* source) { g_source = source; }

int olc_files_count() { return olc().n_olc; }
int olc_file_supels(int m) {
  OlcState& s = olc();
  // A file number outside the list counts as having no superelements.
  if (m < 1 || m > static_cast<int>(s.files.size())) return 0;
  return s.tables(m).head.supels();
}

}  // namespace ktr
