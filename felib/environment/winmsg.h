// The screen side of the message library. On this platform a message box is one line on
// standard error and no text window is registered, so the text-window routines do nothing.
#pragma once

#include <string_view>

namespace drevel {

// ICODE 100 "Information", 101 "Warning", 102 "Error", 110 "Help", other: no caption.
// The text without trailing blanks and NULs.
void MSGBOX(int icode, std::string_view text);
int WINCHK();
void WINLIN(std::string_view text);

}  // namespace drevel
