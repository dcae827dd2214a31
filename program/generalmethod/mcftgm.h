// The General Method's entry points for the design run: MCFTGM_INI builds the layer model of
// every design section and keeps it on the General-Method work file (unit 38, scratch, one
// record per design section); MCFTGM_DEC designs one section from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ktr {

inline constexpr int GM_WORK_UNIT = 38;
// A result record holds at most this many rebar and tendon layers of a section.
inline constexpr int GM_MAX_LAYERS = 30;

// Once per design run, before the section loop (D_COD 3), and by the FE analysis runs.
void MCFTGM_INI();
// Design section isec, after MCFTGM_INI of the same run: gm_read_section, gm_design_cases,
// gm_write_section. A loop over sections on the design threads runs the three as its read,
// solve and write (design_sections).
void MCFTGM_DEC(int isec);
// The section's layer model from the work file and its record (GET_DSEC).
void gm_read_section(int isec);
// The section's result records to the RES-file and its record (PUT_DSEC).
void gm_write_section(int isec);

// The work of MCFTGM_INI over nsec sections that load(n) makes current (SECTION_CUR,
// RLAY_SEC, TLAY_SEC, and GSEC_REC when zoned: the OLC-file holds sections).
void gm_ini_sections(int nsec, bool zoned, const std::function<void(int)>& load);

// The design cases of section n (MCFTGM_DEC between reading and writing the section): the
// membrane or the shell response of every ULS and ALS case into its design-section record,
// the result record of a shell case (a record of zeros for every other case), kept for the
// section's write when the section is solved apart.
void gm_design_cases(int n);
// True for a DTY=MB design case (designed as a membrane).
bool gm_membrane_design_case(int c);

// The work-file record layout of the last MCFTGM_INI: words per record and the rebar and
// tendon record counts it holds.
struct GmWorkLayout {
  int words = 0;
  int nr = 0, nt = 0;
};
const GmWorkLayout& gm_work_layout();

// Record n of the work file into the layer model (NLAY, the stirrup range, CLAY) and the
// RLAY_SEC and TLAY_SEC records; a failed read ends the run.
void gm_load_section(int n, std::string_view location = "    subr. MCFTGM_DEC");

}  // namespace ktr
