/*
 * Keeps the one shell-section record of the process, built on first use, and gives the section
 * reader a weak fallback that zeroes the number, reports the section and the caller's location,
 * and ends the run.
 */
#include "program/projectfiles/gsec_rec.h"

#include <string>

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

GsecCurrent& GSEC_REC() {
  static GsecCurrent rec;
  return rec;
}

__attribute__((weak)) void GET_GSEC_PFH(std::string_view part, int f_section, int h_section,
                                        int& number, std::string_view label) {
  number = 0;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : OLC-file section records are not available in this build");
  mb.set(3, "    section : PA=", std::string(part) + " FS=" + std::to_string(f_section) + " HS=" +
                                      std::to_string(h_section));
  mb.set(4, "    called from location : ", label);
  ERROR_STOP(4);
}

}  // namespace ktr
