/*
 * Holds the NONLI values in function-local statics, so callers read and write one shared copy.
 */
#include "program/common/nonli_data.h"

namespace ktr {

int& NONLI_NSR() {
  static int n = 0;
  return n;
}

Text<8>& NONLI_PROGRAM() {
  static Text<8> name;   // blank
  return name;
}

int& NONLI_PROGRAM_PLACE() {
  static int place = 0;
  return place;
}

}  // namespace ktr
