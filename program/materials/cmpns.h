// CMPNS: concrete sets after NS3473 (normal weight by B grade, lightweight by LB grade and
// density), their reader, look-ups, print and stress-strain laws.
#pragma once

#include <string>
#include <string_view>

#include "program/materials/concrete_result.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct CmpnsRec : WordRecord<28> {
  enum Word : int {
    ID = 0, LAW = 1, GR = 2, FCN = 3, FTK = 4, FTN = 5, CSD = 6, ECN = 7, EPO = 8, EPU = 9,
    EP6 = 10, M = 11, EXPO = 12, MFU = 13, MFA = 14, MFS = 15, MFF = 16, ECK = 17, RH = 18,
    LA = 19, TSD = 20, TSP = 21, PA = 22, FS = 24, HS = 26
  };
  static CmpnsRec defaults();
};
static_assert(sizeof(CmpnsRec) == 28 * 4);

SetTable<CmpnsRec>& cmpns_table();
int& cmpns_print_flag();

// Statement reader: items[0] is the statement word.
void CMPNS_DMA(int count, Items& items, int len);
void CMPNS_GRADE(CmpnsRec& r);
void CMPNS_LWGRADE(CmpnsRec& r);
void CMPNS_CHK(const CmpnsRec& r);
void CMPNS_SEC(int& status);
void CMPNS_RET(int set, CmpnsRec& out);
void CMPNS_TAB();
// The table of set i alone (TAB=CMP prints the sets the design used).
void CMPNS_TAB(int i);

// Design laws (law type 1 and 2) by set number; they clear the result first.
void CMPNS_LAW(int set, int ls, float p, float eps, float eps2, ConcreteResult& r);
void CMPNS_LAWLW(int set, int ls, float p, float eps, float eps2, ConcreteResult& r);
// Characteristic 64-bit laws for the non-linear FE concrete.
LawD CMPNS_LAWD(int set, double eps, double eps2);
LawD CMPNS_LAWLWD(int set, double eps, double eps2);

// The kernels over one record; bs is the mean tensile stress factor of the crack-width set
// (used only for CRW) and fa the fatigue pressure factor (used only for FLS).
void cmpns_law(const CmpnsRec& s, int ls, float p, float eps, float eps2, float bs, float fa,
               ConcreteResult& r);
void cmpns_lawlw(const CmpnsRec& s, int ls, float p, float eps, float eps2, float bs, float fa,
                 ConcreteResult& r);
LawD cmpns_lawd(const CmpnsRec& s, double eps, double eps2);
LawD cmpns_lawlwd(const CmpnsRec& s, double eps, double eps2);

// Derived words 10-12 (and ECN, EPO unless given) of a law type 1 record from its FCN.
void cmpns_derive(CmpnsRec& r, bool ecn_given, bool epo_given);

}  // namespace ktr
