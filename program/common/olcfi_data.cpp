/*
 * Holds the one set of OLC-file names, built on the first call and shared by all callers.
 */
#include "program/common/olcfi_data.h"

namespace ktr {

OlcfiData& olcfi_data() {
  static OlcfiData d;
  return d;
}

}  // namespace ktr
