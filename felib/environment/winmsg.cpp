// Message boxes as one line on standard error.
#include "felib/environment/winmsg.h"

#include <cstdio>
#include <string>

#include "platform/units.h"

namespace drevel {

void MSGBOX(int icode, std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0' || text[n - 1] == '\t' ||
                   text[n - 1] == '\r' || text[n - 1] == '\n'))
    --n;
  const char* caption = "";
  switch (icode) {
    case 100: caption = "Information"; break;
    case 101: caption = "Warning"; break;
    case 102: caption = "Error"; break;
    case 110: caption = "Help"; break;
    default: break;
  }
  std::string line;
  if (*caption) {
    line = caption;
    line += ": ";
  }
  // One line on standard error: line breaks and other control characters inside the text
  // become blanks.
  for (char c : text.substr(0, n)) line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  line += '\n';
  // What went to the units before the box must come out first.
  plat::unit_flush_all();
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

int WINCHK() { return 0; }

void WINLIN(std::string_view) {}

}  // namespace drevel
