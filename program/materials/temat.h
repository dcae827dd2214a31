// TEMAT: tendon material sets of the section checks: reader, check, code-dependent default
// factors, look-ups, the design law and the print; TENDO_PRI prints TEMAT and TMPNL data.
#pragma once

#include <array>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct TematRec : WordRecord<11> {
  enum Word : int { ID = 0, TYP = 1, FSY = 2, ESK = 3, SPARE = 4, EPU = 5, FAM = 6, MFU = 7, MFA = 8, MFS = 9, MFF = 10 };
  static TematRec defaults();
};
static_assert(sizeof(TematRec) == 44);

SetTable<TematRec>& temat_table();
int& temat_print_flag();

void TEMAT_DMA(int count, Items& items, int len);
void TEMAT_CHE(TematRec& set);
// Stops the run when D_COD is 0; otherwise factors at most 0 get the defaults of the code.
void TEMAT_DEF(TematRec& set);
// TEMAT_DEF for every stored set, in order (the start of the design run).
void TEMAT_DEF_ALL();
// FSY, ESK, MFU, MFA, MFS, MFF of the set.
void TEMAT_RET(int id, std::array<float, 6>& out);
// out: stress, secant modulus, 0, design strength fyd, stress of the initial strain E*eps0.
void TEMAT_STR(int id, int ls, float eps0, float eps, std::array<float, 5>& out);
void temat_law(const TematRec& s, int ls, float eps0, float eps, std::array<float, 5>& out);
// The set with that identity number, or a stop naming it.
const TematRec& temat_set(int id);
bool temat_has(int id);
void TEMAT_PRI();
void TENDO_PRI();

}  // namespace ktr
