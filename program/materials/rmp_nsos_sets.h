// RMPNS and RMPOS: the rebar material sets after NS3473 and after QVR-ST-C502, their readers,
// look-ups and print. The two families share one 14-word record in which the FLS pair (MFF,
// EPF) stands after the SLS pair (MFS, EPS) for RMPNS and before it for RMPOS.
#pragma once

#include "program/materials/rmp_common.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

namespace rmp {

template <bool FlsFirst>
struct NsOsRec : WordRecord<14> {
  enum Word : int {
    ID = 0, GR = 1, FSY = 2, FSK = 3, ESK = 4, MFU = 5, EPU = 6, MFA = 7, EPA = 8,
    MFS = FlsFirst ? 11 : 9, EPS = FlsFirst ? 12 : 10, MFF = FlsFirst ? 9 : 11,
    EPF = FlsFirst ? 10 : 12, CCF = 13
  };
  static NsOsRec defaults() {
    NsOsRec r;
    put_rebar_words(r, FSY, {500000.0f, 500000.0f, 2.0e8f, 1.25f, 0.01f, 1.1f, 0.01f, 1.0f, 0.0025f, 1.0f});
    r.set_f(MFF, 1.1f);
    r.set_f(EPF, 0.0025f);
    return r;
  }
};

}  // namespace rmp

using RmpnsRec = rmp::NsOsRec<false>;
using RmposRec = rmp::NsOsRec<true>;
static_assert(sizeof(RmpnsRec) == 14 * 4 && sizeof(RmposRec) == 14 * 4);

// Each routine for both families, RMPNS first.
SetTable<RmpnsRec>& rmpns_table();
SetTable<RmposRec>& rmpos_table();
int& rmpns_print_flag();
int& rmpos_print_flag();

void RMPNS_DMA(int count, Items& items, int len);
void RMPOS_DMA(int count, Items& items, int len);
void RMPNS_PRI();
void RMPOS_PRI();
// Words 0 to 12 of the set (the CCF word is not copied).
void RMPNS_RET(int id, WordRecord<13>& rec);
void RMPOS_RET(int id, WordRecord<13>& rec);
// x*ESK/FSY of the set with that identity number, 0 when no stored set has it.
void RMPNS_RAT(int id, float x, float& out);
void RMPOS_RAT(int id, float x, float& out);

}  // namespace ktr
