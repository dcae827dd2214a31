// CMPEC: concrete sets after EC2 (strength class, lightweight by density), their reader,
// look-ups, print, the parabola-rectangle law and the strength-development factor.
#pragma once

#include <string>

#include "program/materials/concrete_result.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct CmpecRec : WordRecord<32> {
  enum Word : int {
    ID = 0, GR = 1, FCK = 2, FCN = 3, ECM = 4, EXPN = 5, EC2 = 6, EU2 = 7, ACC = 8, MFU = 9,
    MFA = 10, MFS = 11, RH = 12, FT07 = 13, FTM = 14, K1C = 15, K1T = 16, K2 = 17, COT = 18,
    ETA1 = 19, ETAE = 20, VMIN = 21, NU = 22, TSD = 23, TSP = 24, LA = 25, PA = 26, FS = 28,
    HS = 30
  };
  static CmpecRec defaults();
};
static_assert(sizeof(CmpecRec) == 32 * 4);

SetTable<CmpecRec>& cmpec_table();
int& cmpec_print_flag();

void CMPEC_DMA(int count, Items& items, int len);
void CMPEC_GRADE(CmpecRec& r);
void CMPEC_CHK();
void CMPEC_SEC(int& status);
void CMPEC_RET(int set, CmpecRec& out);
void CMPEC_TAB();
// The table of set i alone (TAB=CMP prints the sets the design used).
void CMPEC_TAB(int i);

void CMPEC_LAW(int set, int ls, float p, float eps, float eps2, ConcreteResult& r);
LawD CMPEC_LAWD(int set, double eps, double eps2);
// Strength-development factor beta-cc(t), t in days, by cement class code.
float CMPEC_BCC(float t, int cement);

void cmpec_law(const CmpecRec& s, int ls, float p, float eps, float eps2, float bs,
               ConcreteResult& r);
LawD cmpec_lawd(const CmpecRec& s, double eps, double eps2);

}  // namespace ktr
