// The design model on the DEC-file: which design sections exist, their numbers and their
// geometry, the design-part table DEC_PART and the index DEC_INDX, built from the OLC-file
// sections (DEMOD_CR1), from the OLC-file sections DESEC selects (DEMOD_CR2) or from DESEC
// alone (DEMOD_CR3); DEMOD_CH1 gives FE-analysis sections their DESEC geometry; the design
// nodes (DENOD_CRE); the completion of the sections (DEMOD_CHE); the construction-step
// models on the STEP files (STEP_DEMOD_CR1, STEP_DEMOD_UPDATE).
#pragma once

#include "program/common/dec_olc.h"

namespace ktr {

void DEMOD_CR1();
void DEMOD_CR2();
void DEMOD_CR3();
void DEMOD_CH1();
void STEP_DEMOD_CR1();
void STEP_DEMOD_UPDATE();

// Fills the work record from a shell-section record (kind, part, F, H, thickness and
// gradients, area, coordinates, the nine reals after them, the element list).
void demod_fill_from_olc(const OlcSection& sec, int olc_number);

}  // namespace ktr
