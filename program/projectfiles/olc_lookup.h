// Section look-up by part and location, and by global section number, over every attached
// OLC-file. Both leave the section in GSEC_REC and FOLC (olc_layout.h); a request for a
// section of another file than the one on unit 34 switches files (CUR_OLC). Each attached
// file's tables (LCNO, SUPL, LCIN, element and node indexes) are built once and kept, and a
// file once opened stays open on a unit of its own (olc_bring), so a switch costs no open.
#pragma once

#include <string_view>

#include "program/projectfiles/olc_layout.h"

namespace ktr {

// Part name (8 characters compared), F- and H-section; `number` receives the section's
// number within its file. The label "INDEX" warns when the section is already defined.
void GET_GSEC_PFH(std::string_view part, int f, int h, int& number, std::string_view location);
// Global section number 1 .. total sections of all attached files.
void GET_GSEC_SEC(int global, std::string_view location);

// Reads header, LCNO and SUPL of the file on unit 34 into t and builds LCIN, ELM_REC and
// NODE_IND; `name` for the damaged-file report, `location` for the read reports.
void olc_load_tables(OlcFileTables& t, std::string_view name, std::string_view location);

}  // namespace ktr
