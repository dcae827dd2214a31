// The version text and the date and time texts of the run header and the project files.
#pragma once

#include <string>
#include <string_view>

#include "program/run/text.h"

namespace ktr {

// The 11-character version text: "6.4.3", or "6.4.3.D" for a development build.
void PROG_VERS(Text<11>& text);
Text<11> make_version_text(std::string_view build_tag);

// Date and time texts: dd-mmm-yy, hh:mm:ss, YYYYMMDD, hhmmss.sss.
std::string date9();
std::string time8();

}  // namespace ktr
