// The project files as the section source of the solid-element kernels.
#include "program/elements/ihex_sections.h"

#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

// Forwards section requests to the project-file readers, which leave their results in shared work
// records rather than returning them. The kernels and checks reach it through
// ihex_section_source(), which prefers a source installed by set_ihex_section_source(). STEP
// sections take two stages, an index lookup and then the read by that index.
struct ProjectFiles final : IhexSectionSource {
  void design_section(int nsec, std::string_view location) override { GET_DSEC(nsec, location); }
  int step_index(std::string_view part, int f, int h) override {
    // Starts at -1 so that a lookup that sets nothing gives a value below 1, which step_section()
    // treats as not found.
    int index = -1;
    GET_STEPDSEC_IND(part, f, h, index);
    return index;
  }
  void step_section(std::string_view part, int f, int h, std::string_view location) override {
    const int index = step_index(part, f, h);
    if (index < 1) {
      auto& mb = mess_buf();
      mb.set(2, " ***ERROR: the STEP model has no design section for part ", part);
      mb.set(3, label_int("    F-section ", 6, f) + label_int("   H-section ", 6, h));
      mb.set(4, "    called from location : ", location);
      ERROR_STOP(4);
    }
    GET_STEPDSEC(index, location);
  }
  void olc_section(std::string_view part, int f, int h, std::string_view location) override {
    // GET_GSEC_PFH needs somewhere to put the section number; it is dropped here because callers
    // of this method want only the record.
    int number = 0;
    GET_GSEC_PFH(part, f, h, number, location);
  }
  void olc_section_number(int n, std::string_view location) override { GET_GSEC(n, location); }
};

ProjectFiles& project_files() {
  static ProjectFiles p;
  return p;
}

// Not owned: whoever installs a source must keep it alive until it is replaced or reset to
// nullptr.
IhexSectionSource* g_source = nullptr;

}  // namespace

void set_ihex_section_source(IhexSectionSource* s) { g_source = s; }
IhexSectionSource& ihex_section_source() { return g_source ? *g_source : project_files(); }

}  // namespace ktr
