// The General Method's tables: TAB=DR under the General Method (TABLE_GM: per section and
// selected design case the stored response and the governing concrete, bar and stirrup
// results of the GM result records on unit 37) and TAB=DRV (TABLE_GV: the verification
// printout RESULT_VER of every selected section and design case). The entries are declared in
// table_entries.h; the block printer is here for direct use.
#pragma once

#include "program/generalmethod/gm_results.h"
#include "program/projectfiles/dec_layout.h"

namespace ktr {

// The block of design case c of the current section (SECTION_CUR) on its design-section
// record `dres` and its GM result record `res`: the GR layout of a normal-weight set (gr
// true) or the FR layout of a fibre-concrete set; force values with `decimals` (0 or 3).
void gm_table_block(int c, const DresRec& dres, const GmResultRecord& res, bool gr, int decimals);

}  // namespace ktr
