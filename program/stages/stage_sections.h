// The OLC-file section records as the stage analysis reads and changes them: their number
// (NOSEC), a record by number into GSEC_REC (olc().gsec) and back, and a record by part, F-
// and H-section. By default GET_GSEC, PUT_GSEC and GET_GSEC_PFH on the attached OLC-files;
// a test installs its own records.
#pragma once

#include <string_view>

namespace ktr {

class StageSections {
 public:
  virtual ~StageSections() = default;
  virtual int count();
  // Section n (1 .. count) into GSEC_REC; GSEC_REC back as section n.
  virtual void get(int n, std::string_view label);
  virtual void put(int n, std::string_view label);
  // The number of the section of part, F, H (0 when the part has no section there), its
  // record in GSEC_REC; a part or place outside the model ends the run (GET_GSEC_PFH).
  virtual int find(std::string_view part, int f, int h, std::string_view label);
};

StageSections& stage_sections();
// Installs a source (not owned); nullptr restores the OLC-file routines.
void set_stage_sections(StageSections* s);

}  // namespace ktr
