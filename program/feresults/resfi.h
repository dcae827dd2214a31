// The RES-file of the design code: a direct-access scratch file on unit 37 with one record per
// section and design case, 273 words for NS3473, EC2 and QVR-ST-C502 and 413 words for the
// General Method. The General-Method record of section n and design case c is record
// (n - 1) x (number of design cases) + c.
#pragma once

#include "program/common/design_code.h"

namespace ktr {

inline constexpr int RES_UNIT = 37;

// The record length of the RES-file of a design code in 4-byte words; 0 for a code that has none.
int resfi_record_words(DesignCode d_cod);
// Opens the RES-file for the current D_COD; does nothing for a code without one.
void RESFI_OPE();

}  // namespace ktr
