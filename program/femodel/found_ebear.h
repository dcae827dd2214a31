// The FOUND and EBEAR statements: elastic foundations under element faces and elastomeric
// bearings of the in-house solver. FOUND_DMA appends one record per statement to FOUND_TAB,
// EBEAR_DMA one record per bearing element to EBEAR_TAB. The foundation routines
// (foundation.h), the element table set-up (NL_ELM_CRE), the non-linear iteration, the
// bearing update and the solid-element kernels read them.
//
// The EBEAR look-ups take the record's 1-based word numbers:
//   1 state (1 IN, 0 OUT), 2 external element, 3 internal element, 4-6 the bearing axis,
//   7 EMO, 8 GMO, 9 ARE, 10 EPI, 11 strain threshold, 12 current strain.
// Word 13 keeps the threshold SIT/EMO as the statement gave it, so that every design case
// starts from it again (the update sets word 11 to 0 when a bearing goes OUT).
#pragma once

#include "program/run/text.h"
#include <cstdint>

#include "program/common/word_record.h"
#include "program/run/stat_table.h"

namespace ktr {

struct FoundRec {
  int32_t lar = 0;   // -1 after LAR=BC
  int32_t loa = 0;   // LOA= analysis load case, 0 none
  double cnm = 0.0, ctm = 0.0, fco = 0.0, tnm = 0.0, tma = 0.0;
};
static_assert(sizeof(FoundRec) == 48);

inline constexpr int EBEAR_WORDS = 13;
using EbearRec = WordRecord<EBEAR_WORDS>;

// The tables ("FOUND_DMA-1/-2", "EBEAR_DMA-1/-2"); NFOUND and NEBEAR are their counts.
StatTable<FoundRec>& FOUND_TAB();
StatTable<EbearRec>& EBEAR_TAB();
int FOUND_COUNT();

// EBEAR record b (1 .. EBEAR_COUNT()), word w (1-based) as integer or real.
int EBEAR_COUNT();
int32_t EBEAR_I(int b, int word);
float EBEAR_F(int b, int word);
void EBEAR_SET_I(int b, int word, int32_t v);
void EBEAR_SET_F(int b, int word, float v);
// Record b belongs to internal element `element`; its axis is the first axis of the
// element's design section (words 3 to 6).
void EBEAR_BIND(int b, int element, const float axis[3]);

// The statement readers (the one reader signature of program/run/readers.h).
void FOUND_DMA(int count, Items& items, int len);
void EBEAR_DMA(int count, Items& items, int len);

}  // namespace ktr
