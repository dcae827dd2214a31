#include "program/loadcases/depar.h"

namespace ktr {

namespace {
int g_d_cod = DCOD_NS3473;
DecasRecord g_decas_cur{};
}  // namespace

int D_COD() { return g_d_cod; }
void set_D_COD(int code) { g_d_cod = code; }
void DEPAR_KEYS_INI() { g_d_cod = DCOD_NS3473; }
DecasRecord& DECAS_CUR() { return g_decas_cur; }

}  // namespace ktr
