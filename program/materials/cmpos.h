// CMPOS: concrete sets after QVR-ST-C502 (normal weight by C grade, lightweight by LC grade
// and density), their reader, look-ups, print and the Figure 6-1 / 6-3 laws.
#pragma once

#include <string>

#include "program/materials/concrete_result.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct CmposRec : WordRecord<30> {
  enum Word : int {
    ID = 0, LAW = 1, DIAG = 2, GR = 3, FCN = 4, FTK = 5, FTN = 6, AC1 = 7, AC2 = 8, CSD = 9,
    ECN = 10, EPO = 11, EPU = 12, EP6 = 13, M = 14, EXPO = 15, MFU = 16, MFA = 17, MFF = 18,
    MFS = 19, RHO = 20, LA = 21, TSD = 22, TSP = 23, PA = 24, FS = 26, HS = 28
  };
  static CmposRec defaults();
};
static_assert(sizeof(CmposRec) == 30 * 4);
using CMPOS_REC = CmposRec;

SetTable<CmposRec>& cmpos_table();
int& cmpos_print_flag();

void CMPOS_DMA(int count, Items& items, int len);
void CMPOS_GRADE(CmposRec& r);
void CMPOS_LWGRADE(CmposRec& r);
void CMPOS_CHK(const CmposRec& r);
void CMPOS_SEC(int& status);
void CMPOS_RET(int set, CmposRec& out);
void CMPOS_TAB();
// The table of set i alone (TAB=CMP prints the sets the design used).
void CMPOS_TAB(int i);

void CMPOS_LAW(int set, int ls, float t, float eps, float eps1, ConcreteResult& r);
void CMPOS_LAWLW(int set, int ls, float t, float eps, float eps1, ConcreteResult& r);
LawD CMPOS_LAWD(int set, double eps, double eps1);
LawD CMPOS_LAWD63(int set, double eps, double eps1);

// Kernels; bs and kt are the CRWOS factors of the design case (CRW only), h the section
// thickness (m, lightweight CRW only).
void cmpos_law(const CmposRec& s, int ls, float t, float eps, float eps1, float bs,
               ConcreteResult& r);
void cmpos_lawlw(const CmposRec& s, int ls, float t, float eps, float eps1, float bs, float kt,
                 float h, ConcreteResult& r);
LawD cmpos_lawd(const CmposRec& s, double eps, double eps1);
LawD cmpos_lawd63(const CmposRec& s, double eps, double eps1);

// Strength above which the lightweight Figure 6-1 curve cannot be rebuilt (kPa).
constexpr float kCmposRebuildLimit = 150000.0f;

}  // namespace ktr
