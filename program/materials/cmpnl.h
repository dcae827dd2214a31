// CMPNL: concrete sets of the program's own non-linear FE elements, their reader, selection,
// print, the uniaxial law and the material of the solid elements.
#pragma once

#include <array>
#include <string>

#include "program/materials/concrete_result.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct CmpnlRec : WordRecord<21> {
  enum Word : int {
    ID = 0, FCM = 1, ECM = 2, EC1 = 3, FCU = 4, ECU1 = 5, K = 6, CCC = 7, FTA = 8, FTM = 9,
    CSF = 10, CSL = 11, TSD = 12, TSP = 13, LA = 14, PA = 15, FS = 17, HS = 19
  };
  static CmpnlRec defaults();
};
static_assert(sizeof(CmpnlRec) == 21 * 4);
using CMPNL_REC = CmpnlRec;

SetTable<CmpnlRec>& cmpnl_table();
int& cmpnl_print_flag();

void CMPNL_DMA(int count, Items& items, int len);
void CMPNL_SEC();
void CMPNL_PRI();

// Fills the compression curve of a set from its mean strength f (kPa, 20000 to 98000).
void cmpnl_from_fcm(CmpnlRec& r, double f);

// Strain and stress vectors: xx, yy, zz, xy, yz, zx (engineering shear strains).
using Vec6 = std::array<double, 6>;
using Mat6 = std::array<std::array<double, 6>, 6>;

// Uniaxial law of set `set` for strain eps with eps2 the other principal strain.
LawD CMPNL_AST(int set, int zone, float tension_factor, double eps, double eps2);
// option 1: tangent matrix, option 2: secant matrix.
void CMPNL_STF(int set, int option, int zone, const Vec6& strain, Mat6& d);
void CMPNL_STR(int set, int zone, const Vec6& strain, Vec6& stress);
void CMPNL_STT(int set, int zone, float eps0, const Vec6& strain, Vec6& stress);

}  // namespace ktr
