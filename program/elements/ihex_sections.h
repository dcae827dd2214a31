// Where the solid-element kernels take a design section's records from when they read them
// themselves (the joint axes, the layered stiffness): by default the project files, through
// GET_DSEC, the STEP model's section index with GET_STEPDSEC, and GET_GSEC_PFH. Tests install a
// small stand-in that fills the same work records.
#pragma once

#include <string_view>

namespace ktr {

struct IhexSectionSource {
  virtual ~IhexSectionSource() = default;
  // Design section nsec of the DEC-file into SECTION_CUR, RLAY_SEC and TLAY_SEC.
  virtual void design_section(int nsec, std::string_view location) = 0;
  // The STEP model's design-section block of (part, F, H) into SECTION_CUR.
  virtual void step_section(std::string_view part, int f, int h, std::string_view location) = 0;
  // The OLC-file section record of (part, F, H) into GSEC_REC.
  virtual void olc_section(std::string_view part, int f, int h, std::string_view location) = 0;
};

// nullptr restores the project files.
void set_ihex_section_source(IhexSectionSource* s);
IhexSectionSource& ihex_section_source();

}  // namespace ktr
