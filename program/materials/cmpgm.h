// CMPGM: concrete sets of the General Method (normal weight by B grade, fibre reinforced by
// FR grade), their reader, look-ups, data sheet and the base-curve laws.
#pragma once

#include <string>

#include "program/materials/concrete_result.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct CmpgmRec : WordRecord<25> {
  enum Word : int {
    ID = 0, GR = 1, FR = 2, LA = 3, ECN = 4, PSI = 5, PEP = 6, UEP = 7, USI = 8, NPA = 9,
    KPA = 10, FTC = 11, EPC = 12, EPT = 13, MFU = 14, MFA = 15, MFS = 16, SP = 17, AGS = 18,
    PA = 19, FS = 21, HS = 23
  };
  static CmpgmRec defaults();
};
static_assert(sizeof(CmpgmRec) == 25 * 4);
using CMPGM_REC = CmpgmRec;

SetTable<CmpgmRec>& cmpgm_table();
int& cmpgm_print_flag();
// The current General-Method set of the calling thread: loaded by CMPGM_RET into it, by
// CMPGM_SOFT and CMPGM_TAB. Read-only for everyone else.
const CmpgmRec& GM_SET_CUR();

void CMPGM_DMA(int count, Items& items, int len);
void CMPGM_GRADE(CmpgmRec& r);
void CMPGM_SEC(int& status);
void CMPGM_RET(int set, CmpgmRec& out);
// Loads set `set` into GM_SET_CUR (the General-Method design before it evaluates a section).
void CMPGM_LOAD_CUR(int set);
void CMPGM_TAB();
// The table of set i alone (TAB=CMP prints the sets the design used).
void CMPGM_TAB(int i);

// c: tension-stiffening coefficient (500.0), crack: crack spacing (m), 0 for no shear limit.
void CMPGM_LAW(int set, int ls, float eps, float eps1, float c, float crack, ConcreteResult& r);
void CMPGM_SOFT(int set, int ls, float pass, float eps, float eps1, float c, float crack,
                ConcreteResult& r);

void cmpgm_law(const CmpgmRec& s, int ls, float eps, float eps1, float c, float crack,
               ConcreteResult& r);
void cmpgm_soft(const CmpgmRec& s, int ls, float pass, float eps, float eps1, float c,
                float crack, ConcreteResult& r);
// Word 0 (the stress) of cmpgm_soft alone, to the bit; the pass and crack terms do not enter it.
float cmpgm_soft_stress(const CmpgmRec& s, int ls, float eps, float eps1, float c);

}  // namespace ktr
