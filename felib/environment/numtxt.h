// Number texts for messages: the compact "Pretty" form of reals and caller formats, and the
// positions of the first and last significant characters of a text.
#pragma once

#include <string>
#include <string_view>

namespace drevel {

// Writes VALUE as a number text into OUT, a field of WIDTH characters (OUT is resized to WIDTH
// and blank-filled). STYLE beginning with "P" gives the compact form with NDIG significant
// digits (0: the default, 11 for 8-byte and 6 for 4-byte reals, at most 35); STYLE beginning with
// "(" is a format such as "(1PE12.4)"; anything else gives no text. JUST beginning with "C"
// centres, with "R" right-justifies (the length returned is then WIDTH); anything else puts
// the text at the start and returns its own length. A write that fails gives a row of
// asterisks (30, cut to WIDTH). Returns the length; 0 or less means no text.
int NUMTXD(double value, std::string_view just, std::string_view style, int ndig, std::string& out,
           int width);
int NUMTXR(float value, std::string_view just, std::string_view style, int ndig, std::string& out,
           int width);

// 1-based position of the last character that is neither blank nor NUL; 0 when none.
int LSTNBL(std::string_view text);
// 1-based position of the first character that is neither blank nor NUL; -1 when none.
int FSTNBN(std::string_view text);

// Fortran output editing used by the message fields: the text of VALUE in a field of W
// columns, or W asterisks when it does not fit. False when the edit cannot take the value.
//   kind 'E' with scale 1 (1PEw.d), 'F' (Fw.d), 'G' (Gw.d).
bool edit_real(std::string& out, char kind, int w, int d, double value);

}  // namespace drevel
