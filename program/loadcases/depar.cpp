#include "program/loadcases/depar.h"

namespace ktr {

int D_COD() { return DEPAR_BLOCK().word(DeparBlock::kDCod); }
void set_D_COD(int code) { DEPAR_BLOCK().word(DeparBlock::kDCod) = code; }
void DEPAR_KEYS_INI() { set_D_COD(DCOD_NS3473); }
DecasRec& DECAS_CUR() {
  static DecasRec current = DecasRec::defaults();
  return current;
}

}  // namespace ktr
