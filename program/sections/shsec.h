// SHSEC: the shell-section statements. Each orders the sections of a structural part cut out
// of the attached FE model: by a walk over a grid of F- and H-sections from a start element,
// by a range of triangular shells or prisms (TE=), or by an element set of the result file
// (ELSET=, ELSETNAM=). The OLC-file creation reads the records (OlcModelSource::shsec()) and
// writes SE= and ELSET= back; the generators (shsec_gen.h) read the rest.
#pragma once

#include "program/run/text.h"
#include <span>

#include "program/common/olc_source.h"
#include "program/run/stat_table.h"

namespace ktr {

// SHSEC_SETS ("SHSEC_DMA-1", "-2"), one record per statement in input order.
StatTable<ShsecRecord>& SHSEC_SETS();
std::span<ShsecRecord> shsec_records();

// VER= of the statements: the OLC number whose stresses SHSEC_FOR lists, 0 for none.
int shsec_verify_olc();
// The contact-element count: one for every ET=1, ET=2 and ET=3 item.
int contact_shsec_count();

// NE= above this stops the reader (the section record holds ten elements of a stack).
inline constexpr int SHSEC_MAX_STACK = 10;

// The statement reader (the one reader signature of program/run/readers.h).
void SHSEC_DMA(int count, Items& items, int len);

}  // namespace ktr
